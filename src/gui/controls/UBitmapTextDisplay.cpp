/*
 * Draws a value's text with a bitmap font, either straight to the view or by way of a turned
 * image. Both classes share drawBitmapText, which gathers the text, fills the background if a
 * brush was set, shortens and draws. The plain display calls it in draw, the rotated one from
 * renderImage, where the text goes into a temporary bitmap and is copied pixel by pixel into the
 * image that draw shows. attached makes that image and update refreshes it.
 */
#include "gui/controls/UBitmapTextDisplay.h"

#include <cstring>

#include "core/FString.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/UWindowRepaint.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "gui/views/ULanguageInfo.h"

namespace {

constexpr int32 kBitmapTextMargin = 4;
constexpr int16 kBitmapTextMode = 4;
// Texts shorter than this are never shortened.
constexpr int32 kShortenFromChars = 8;

// A missing font measures as 0, so shortenText leaves the text alone and sizeToContent keeps only
// the margins.
int32 bitmapTextWidth(UBitmapFont* font, const char* text)
{
    return font ? font->getStringWidth(text) : 0;
}

}  // namespace

// ---- the bitmap text display ------------------------------------------------------------------

UBitmapTextDisplay::UBitmapTextDisplay(const URect& frame, int32 style, UValue* value, UBitmapFont* font,
                                       const char* name, int32 textExtent)
    : UTextDisplay(frame, style, value, name, textExtent), bitmapFont(font)
{
    if (!value && getValue()->isKindOf("UStringValue"))
        static_cast<UStringValue*>(getValue())->setString(name ? name : "");
    if (bitmapFont)
        bitmapFont->addRef();
}

UBitmapTextDisplay::~UBitmapTextDisplay()
{
    if (bitmapFont)
        bitmapFont->release();
}

CmObject* UBitmapTextDisplay::clone() const
{
    auto* copy =
        new UBitmapTextDisplay(getFrame(), getStyle(), getValue(), bitmapFont, getName().text(), getDisplayWidth());
    copyDisplayTo(*copy);
    copy->ownBrush = ownBrush;
    return copy;
}

void UBitmapTextDisplay::setBitmapFont(UBitmapFont* font)
{
    if (font == bitmapFont)
        return;
    // The new font is referenced before the old one is released, and dependents hear of it only
    // once the pointer is in place.
    if (font)
        font->addRef();
    if (bitmapFont)
        bitmapFont->release();
    bitmapFont = font;
    changed(1);
}

void UBitmapTextDisplay::setBrush(const UBrush& newBrush)
{
    // From here on drawBitmapText fills the background before it draws the letters; nothing in
    // this class turns that off again.
    ownBrush = true;
    UTextDisplay::setBrush(newBrush);
}

// Cuts outwards from the middle until the text fits. With 10 characters half is 5: the first try
// keeps 3 at the front and the tail from position 7, the next keeps 2 and the tail from 8, down to
// the bare dots at i = 5. If no candidate is narrower than rect, the text stays whole.
void UBitmapTextDisplay::shortenText(FString& text, const URect& rect)
{
    const int32 n = doubleByteCharCount(text.text());
    if (n < kShortenFromChars || bitmapTextWidth(bitmapFont, text.text()) <= rect.getWidth())
        return;
    const int32 half = n / 2;
    for (int32 i = 2; i < n && half - i >= 0; ++i)
    {
        FString head;
        FString tail;
        doubleByteSubString(text.text(), 0, half - i, head);
        doubleByteSubString(text.text(), half + i, -1, tail);
        FString candidate(head);
        candidate.append("...");
        candidate.append(tail.text());
        if (bitmapTextWidth(bitmapFont, candidate.text()) < rect.getWidth())
        {
            text = candidate;
            return;
        }
    }
}

void UBitmapTextDisplay::drawBitmapText(UDrawDevice& device, const URect& rect)
{
    FString text;
    getText(text);
    if (ownBrush)
    {
        device.setBrush(*getBackgroundBrush());
        device.fillRect(rect);
    }
    // The display string is added before shortenText runs, so it counts towards the width; with
    // kHideInactive it is left out while the value is disabled.
    if ((getValue()->isEnabled() || !(getStyle() & kHideInactive)) && !getDisplayString().isEmpty())
    {
        text.append(" ");
        text.append(getDisplayString().text());
    }
    if (getStyle() & kFitString)
        shortenText(text, rect);
    if (bitmapFont)
        bitmapFont->drawString(text.text(), &device, rect, getAlignment(), kBitmapTextMargin, kBitmapTextMode);
}

bool UBitmapTextDisplay::draw(const URect&)
{
    UDrawPort port(this);
    drawBitmapText(port, URect(0, 0, getWidth(), getHeight()));
    return true;
}

bool UBitmapTextDisplay::redraw(const URect& rect)
{
    // Bitmap lettering may leave what lies behind it showing.
    return UWindowRepaint::redrawWithBackground(*this, rect, true);
}

void UBitmapTextDisplay::sizeToContent(int32 marginH, int32 marginV)
{
    FString text;
    getText(text);
    const int32 height = bitmapFont ? bitmapFont->getSize() : 0;
    const URect& frame = getFrame();
    setFrame(URect(frame.left, frame.top, frame.left + bitmapTextWidth(bitmapFont, text.text()) + marginH,
                   frame.top + height + marginV),
             true);
}

void UBitmapTextDisplay::syncBounds()
{
    setBounds(URect(0, 0, getFrame().getWidth(), getFrame().getHeight()));
}

// ---- the rotated bitmap text display ----------------------------------------------------------

UBitmapRotateTextDisplay::UBitmapRotateTextDisplay(const URect& frame, int32 style, UValue* value, UBitmapFont* font,
                                                   const char* name, int32 textExtent)
    : UBitmapTextDisplay(frame, style, value, font, name, textExtent)
{
}

UBitmapRotateTextDisplay::~UBitmapRotateTextDisplay()
{
    if (image)
        image->release();
}

CmObject* UBitmapRotateTextDisplay::clone() const
{
    auto* copy = new UBitmapRotateTextDisplay(getFrame(), getStyle(), getValue(), getBitmapFont(), getName().text(),
                                              getDisplayWidth());
    copyDisplayTo(*copy);
    // The copy shares the image under its own reference, so its attached() finds one and does not
    // make another.
    copy->image = image;
    if (image)
        image->addRef();
    return copy;
}

// Draws the text unturned into a bitmap of its own, then moves each pixel to its turned place in
// the image. For a quarter turn the sides swap: an image 20 wide and 100 high needs a text area of
// 100 by 20. With kRotate90 the text pixel (0, 0) lands at (0, 99) and (99, 0) at (0, 0), so the
// line reads upwards.
void UBitmapRotateTextDisplay::renderImage()
{
    if (!image)
        return;
    const int32 w = image->getWidth();
    const int32 h = image->getHeight();
    const bool quarter = (getStyle() & (kRotate90 | kRotate270)) != 0;
    const int32 areaWidth = quarter ? h : w;
    const int32 areaHeight = quarter ? w : h;
    if (areaWidth <= 0 || areaHeight <= 0)
        return;
    auto* text = new UDIBitmap(FTypes::Point(areaWidth, areaHeight), 32);
    text->setDrawAlpha(image->getAlpha());
    {
        auto* offscreen = new UOffscreen(text);
        drawBitmapText(*offscreen, URect(0, 0, areaWidth, areaHeight));
        offscreen->release();
    }
    const uint8* from = static_cast<const UDIBitmap*>(text)->getBits();
    uint8* to = image->getBits();
    const size_t fromRow = size_t(text->getRowBytes());
    const size_t toRow = size_t(image->getRowBytes());
    const int32 style = getStyle();
    for (int32 y = 0; y < areaHeight; ++y)
        for (int32 x = 0; x < areaWidth; ++x)
        {
            int32 tx = x;
            int32 ty = y;
            if (style & kRotate90)
            {
                tx = y;
                ty = areaWidth - 1 - x;
            }
            else if (style & kRotate180)
            {
                tx = areaWidth - 1 - x;
                ty = areaHeight - 1 - y;
            }
            else if (style & kRotate270)
            {
                tx = areaHeight - 1 - y;
                ty = x;
            }
            // A pixel takes 4 bytes in both bitmaps; the row sizes are kept apart because the
            // widths differ after a quarter turn.
            std::memcpy(to + size_t(ty) * toRow + size_t(tx) * 4, from + size_t(y) * fromRow + size_t(x) * 4, 4);
        }
    image->pixelsChanged();
    text->release();
}

void UBitmapRotateTextDisplay::update(CmObject* subject, int32 code)
{
    // Rendering comes first, so a redraw from the base class already shows the new text.
    if (subject == getValue() && code == 1)
        renderImage();
    UBitmapTextDisplay::update(subject, code);
}

bool UBitmapRotateTextDisplay::draw(const URect&)
{
    if (!image)
        return true;
    UDrawPort port(this);
    port.drawBitmap(image, UPoint(0, 0), kBitmapTextMode);
    return true;
}

bool UBitmapRotateTextDisplay::attached(UView* newParent)
{
    // A view without area gets no image yet; a later attachment tries again. An existing image is
    // kept, even if the view has since changed size.
    if (!image && getWidth() > 0 && getHeight() > 0)
    {
        image = new UDIBitmap(FTypes::Point(getWidth(), getHeight()), 32);
        image->setDrawAlpha((getStyle() & kOpaqueImage) ? 255 : -1);
        renderImage();
    }
    return UBitmapTextDisplay::attached(newParent);
}
