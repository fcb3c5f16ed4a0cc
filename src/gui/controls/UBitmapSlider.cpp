/*
 * Draws a slider from reference-counted bitmaps on top of USlider, which supplies the value, the
 * style and the handle size. Both constructors end in initBitmaps, which takes the bitmap
 * references and sets the handle size and strip colour that drawing relies on. Painting has two
 * hooks: drawValueBarBack picks one background layout from the style bits, and drawValueBar adds
 * the light strip, the handle bitmap and the value text. The lit boundary of a split or segmented
 * background is computed from the normalized value at each draw, so no cached position has to be
 * kept in step. redraw chooses between painting directly and going through the window.
 */
#include "gui/controls/UBitmapSlider.h"

#include <algorithm>
#include <cmath>

#include "core/FString.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"

namespace {

// Bitmaps are copied onto the slider with their transparency.
constexpr int16 kBitmapSliderTransfer = 4;
// The handle's room along the travel when no handle bitmap gives it.
constexpr int32 kMissingHandleExtent = 10;
// Padding around the value text in a widened horizontal handle.
constexpr int32 kValueTextPadding = 12;
// How far a centred split's lit span reaches past its ends.
constexpr int32 kCenteredSpanWidening = 3;
constexpr int32 kCenteredSpanWideningVertical = 2;
// The named colour of a light strip in a skin without "lightstrip".
constexpr int kDefaultStripColor = 15;

// Prefers the view's own scheme and falls back to the shared one. The result can still be null, so
// callers test it before use.
UScheme* bitmapSliderScheme(UView* view)
{
    UScheme* scheme = view->getScheme();
    return scheme ? scheme : UScheme::getScheme();
}

// Dropping empty rectangles here lets the layouts pass zero-length pieces without testing them,
// such as the part before a lit span that starts at 0. Source and destination may differ in size,
// as they do for kScale.
void blit(UDrawPort& port, UBitmap* bitmap, const URect& source, const URect& destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    port.drawBitmapRect(bitmap, source, destination, kBitmapSliderTransfer);
}

}  // namespace

UBitmapSlider::UBitmapSlider(const URect& frame, int32 style, UValue* value, UBitmap* handle, UBitmap* background,
                             const UPoint& offset)
    : USlider(frame, style, value), backgroundBitmap(background), backgroundOffset(offset), handleBitmap(handle)
{
    // Runs after the initializer list because it reads both bitmap pointers and the style held by
    // the base. The pointers stored above carry no reference until this call.
    initBitmaps();
}

UBitmapSlider::UBitmapSlider(const URect& frame, int32 style, int32 initial, int32 min, int32 max, UBitmap* handle,
                             UBitmap* background, const UPoint& offset)
    : USlider(frame, style, initial, min, max), backgroundBitmap(background), backgroundOffset(offset),
      handleBitmap(handle)
{
    initBitmaps();
}

UBitmapSlider::~UBitmapSlider()
{
    // Balances the addRef calls in initBitmaps. Either bitmap may be null for the slider's whole
    // life.
    if (backgroundBitmap)
        backgroundBitmap->release();
    if (handleBitmap)
        handleBitmap->release();
}

CmObject* UBitmapSlider::clone() const
{
    // The constructor takes the copy's own references on the two bitmaps, so original and copy can
    // be destroyed in either order.
    auto* copy = new UBitmapSlider(getFrame(), getSliderStyle(), getValue(), handleBitmap, backgroundBitmap,
                                   backgroundOffset);
    // Has to follow construction, since initBitmaps has just set the copy's strip colour from the
    // scheme and would hide a colour given through setStripColor.
    copy->stripColor = stripColor;
    return copy;
}

void UBitmapSlider::initBitmaps()
{
    if (backgroundBitmap)
        backgroundBitmap->addRef();
    if (handleBitmap)
        handleBitmap->addRef();
    // The handle size is measured along the travel: the bitmap's height for a vertical slider, its
    // width for a horizontal one.
    if (handleBitmap)
        setHandleSize(isVertical() ? handleBitmap->getHeight() : handleBitmap->getWidth());
    else
        setHandleSize(1);
    UScheme* scheme = bitmapSliderScheme(this);
    const int32 style = getSliderStyle();
    if ((style & kHorizontal) && (style & kShowValue) && scheme)
    {
        // The handle is widened to hold the widest value text.
        const UFont& font = scheme->getFont(UScheme::kSmallDataFont);
        UValue* value = getValue();
        FString text;
        // Only the texts of the two range ends are measured, and the wider one counts. The size
        // set here replaces the one taken from the bitmap, so this block must come after it.
        value->formatValue(value->getMin(), text);
        int32 width = UFont::getStringWidth(font, text.text());
        value->formatValue(value->getMax(), text);
        width = std::max(width, UFont::getStringWidth(font, text.text())) + kValueTextPadding;
        setHandleSize(width + width % 8);
    }
    // Set before the lookup so that the colour is defined even when there is no scheme.
    stripColor = UColor(kDefaultStripColor);
    if (scheme)
        scheme->getSkinColor("lightstrip", kDefaultStripColor, stripColor);
}

void UBitmapSlider::setStripColor(const UColor& color)
{
    // Stores the colour without invalidating, so it shows from the next draw on. The value text
    // uses the same colour.
    stripColor = color;
}

bool UBitmapSlider::onSizeChanged(const URect&)
{
    // The strip, the scaled layout and the tiles all depend on the bounds, so a partial update
    // after a resize would leave old pixels behind.
    invalidateAll();
    return true;
}

bool UBitmapSlider::redraw(const URect& rect)
{
    const bool transparent = (handleBitmap && handleBitmap->hasTransparentColor()) ||
                             (backgroundBitmap && backgroundBitmap->hasTransparentColor());
    UView* view = getWindow();
    UWindow* window = view && view->isKindOf("UWindow") ? static_cast<UWindow*>(view) : nullptr;
    // Direct drawing needs an opaque background that covers the old handle position. It is also
    // the fallback when the slider is detached or has no UWindow to do the painting.
    if ((backgroundBitmap && !transparent) || !isAttached() || !window)
        return USlider::redraw(rect);
    // Nothing opaque lies under the handle: the window paints what is behind.
    const bool wasDeferred = window->isDrawingDeferred();
    window->setDrawingDeferred(true);
    USlider::redraw(rect);
    // Restores the saved state instead of clearing it, so a caller that had already deferred
    // drawing keeps it deferred.
    window->setDrawingDeferred(wasDeferred);
    invalidate(rect);
    window->redrawWindow(true);
    return true;
}

// The handle's centre in background pixels. The handle travels over the length minus its own
// extent, and half the extent is added to reach its middle. With a background 100 long, a handle
// of 20 and a value of 0.25, a horizontal slider gives 80 * 0.25 + 10 = 30.
int32 UBitmapSlider::getSplitPosition() const
{
    if (!backgroundBitmap)
        return 0;
    const float v = getValue()->getNormalized();
    const int32 bw = backgroundBitmap->getWidth();
    const int32 bh = backgroundBitmap->getHeight();
    if (isVertical())
    {
        const int32 hh = handleBitmap ? handleBitmap->getHeight() : 0;
        // Vertical positions count from the top while the value grows upwards, hence the
        // subtraction: the same numbers give 80 - 20 + 10 = 70.
        return int32(std::trunc(float(bh - hh) - v * float(bh - hh) + float(hh / 2)));
    }
    const int32 hw = handleBitmap ? handleBitmap->getWidth() : 0;
    const int32 c = int32(std::trunc(float(bw - hw) * v + float(hw / 2)));
    // Mirrors the position for a reversed slider, so 30 of 100 becomes 70.
    return (getSliderStyle() & kHorizontalSmallReversed) ? bw - c : c;
}

void UBitmapSlider::drawValueBarBack(UDrawPort& port, const URect& rect, bool)
{
    if (!backgroundBitmap)
        return;
    const int32 style = getSliderStyle();
    // The layout bits are tested in a fixed order and the first match wins: scale, tiles, split,
    // segments. These four draw the whole background whatever rect is; only the plain copy at the
    // end is limited to rect.
    if (style & kScale)
    {
        blit(port, backgroundBitmap, URect(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight()),
             getBounds());
        return;
    }
    if (style & kTiled)
    {
        drawTiled(port);
        return;
    }
    if (style & kSplit)
    {
        drawSplit(port);
        return;
    }
    if (style & kSegments)
    {
        drawSegments(port);
        return;
    }
    URect source(rect);
    // Moves from slider to bitmap coordinates. With an offset of (5, 3), the slider's point (10,
    // 0) shows the bitmap's pixel (15, 3).
    source.offset(backgroundOffset.h, backgroundOffset.v);
    blit(port, backgroundBitmap, source, rect);
}

void UBitmapSlider::drawTiled(UDrawPort& port)
{
    // Without a handle bitmap the caps are empty and the tiles are whole.
    const bool vertical = isVertical();
    const int32 along = vertical ? backgroundBitmap->getHeight() : backgroundBitmap->getWidth();
    const int32 across = vertical ? backgroundBitmap->getWidth() : backgroundBitmap->getHeight();
    const int32 length = vertical ? getHeight() : getWidth();
    const int32 handleExtent = handleBitmap ? (vertical ? handleBitmap->getHeight() : handleBitmap->getWidth()) : 0;
    const int32 k = handleExtent / 2;
    // The band from one place along the travel to another.
    auto band = [vertical, across](int32 from, int32 to) {
        return vertical ? URect(0, from, across, to) : URect(from, 0, to, across);
    };
    blit(port, backgroundBitmap, band(0, k), band(0, k));
    const int32 step = along - 2 * k;
    // A step of zero or less would keep the loop from ever reaching its end, so a bitmap no longer
    // than its two caps draws no tiles.
    if (step > 0)
        for (int32 at = k; at < length - k; at += step)
        {
            // The last tile is cut off, not squeezed. With a bitmap of 30, a handle of 10 and a
            // slider of 100, k is 5 and step 20: tiles start at 5, 25, 45, 65 and 85, and the last
            // is 10 long.
            const int32 piece = std::min(step, length - k - at);
            blit(port, backgroundBitmap, band(k, k + piece), band(at, at + piece));
        }
    blit(port, backgroundBitmap, band(along - k, along), band(length - k, length));
}

void UBitmapSlider::drawSplit(UDrawPort& port)
{
    const int32 bw = backgroundBitmap->getWidth();
    const int32 bh = backgroundBitmap->getHeight();
    const int32 style = getSliderStyle();
    const bool vertical = isVertical();
    const int32 c = getSplitPosition();
    // The travel's length in one state, and the lit state's offset.
    const int32 length = vertical ? bh : bw;
    const int32 middle = length / 2;
    int32 litFrom = 0;
    int32 litTo = 0;
    if (style & kSplitCentered)
    {
        // The lit span joins the middle and the handle, whichever comes first. For a horizontal
        // length of 100 and c = 30 it runs from 27 to 53. At c = 50 it is still 6 pixels wide, so
        // a centred value stays visible.
        const int32 widening = vertical ? kCenteredSpanWideningVertical : kCenteredSpanWidening;
        litFrom = std::max(0, std::min(c, middle) - widening);
        litTo = std::min(length, std::max(c, middle) + widening);
    }
    else if (style & kSplitReversed)
    {
        litFrom = vertical ? 0 : c;
        litTo = vertical ? c : length;
    }
    else
    {
        // The lit part starts at the travel's low end: the left of a horizontal slider, the bottom
        // of a vertical one. The reversed case above lights the other side of c.
        litFrom = vertical ? c : 0;
        litTo = vertical ? length : c;
    }
    // Keeps 0 <= litFrom <= litTo <= length, so the three pieces below meet without gaps or
    // overlap.
    litFrom = std::clamp(litFrom, 0, length);
    litTo = std::clamp(litTo, litFrom, length);
    // Each piece is drawn where the unlit state lies: horizontal states are
    // stacked (lit below), vertical ones side by side (lit to the right).
    auto piece = [&](int32 from, int32 to, bool lit) {
        if (vertical)
        {
            const int32 half = bw / 2;
            const int32 shift = lit ? half : 0;
            blit(port, backgroundBitmap, URect(shift, from, shift + half, to), URect(0, from, half, to));
        }
        else
        {
            const int32 half = bh / 2;
            const int32 shift = lit ? half : 0;
            blit(port, backgroundBitmap, URect(from, shift, to, shift + half), URect(from, 0, to, half));
        }
    };
    piece(0, litFrom, false);
    piece(litFrom, litTo, true);
    piece(litTo, length, false);
}

void UBitmapSlider::drawSegments(UDrawPort& port)
{
    const int32 bw = backgroundBitmap->getWidth();
    const int32 bh = backgroundBitmap->getHeight();
    const float v = getValue()->getNormalized();
    if (!isVertical())
    {
        // Stacked states: unlit above, lit below; lit up to the value.
        const int32 lit = int32(float(bw) * v);
        // The lit half is copied up into the place of the unlit one at the same horizontal
        // position. A bitmap 120 wide at value 0.5 is lit from 0 to 60.
        blit(port, backgroundBitmap, URect(0, bh / 2, lit, bh), URect(0, 0, lit, bh / 2));
        blit(port, backgroundBitmap, URect(lit, 0, getWidth(), bh / 2), URect(lit, 0, getWidth(), bh / 2));
        return;
    }
    // Side by side: unlit at the left, lit at the right; lit from the
    // bottom up to the value.
    const int32 half = bw / 2;
    // With a height of 80 and a value of 0.25, top is 60: rows 0 to 60 are unlit and 60 to 80 lit.
    const int32 top = bh - int32(float(bh) * v);
    blit(port, backgroundBitmap, URect(0, 0, half, top), URect(0, 0, half, top));
    blit(port, backgroundBitmap, URect(half, top, bw, bh), URect(0, top, half, bh));
}

void UBitmapSlider::getLightStripRect(const URect& handle, URect& strip)
{
    // Starts from the full bounds and trims them along the travel. Styles in the first mask trim
    // left and right, those in the second top and bottom; with neither, the bounds are returned
    // unchanged.
    strip = getBounds();
    const int32 style = getSliderStyle();
    if (style & 0x38)
    {
        if (style & kLightStripLinear)
            strip.right = handle.left;
        else if (style & kLightStripLinearMax)
            strip.left = handle.right;
        else if (style & kLightStripBilinear)
        {
            // The strip fills the gap between the middle and the handle's nearer edge. In bounds
            // from 0 to 100 with a handle 10 wide, a handle at 20 gives 30 to 50 and a handle at
            // 70 gives 50 to 70.
            const int32 middle = strip.left + strip.getWidth() / 2;
            if (handle.left < middle)
            {
                strip.left = handle.left + (handleBitmap ? handleBitmap->getWidth() : kMissingHandleExtent);
                strip.right = middle;
            }
            else
            {
                strip.left = middle;
                strip.right = handle.left;
            }
        }
        strip.inset(0, 2);
        // Keeps a thin slider's strip at least 2 pixels high after the inset, so it doesn't
        // vanish.
        if (strip.getHeight() < 2)
            strip.bottom = strip.top + 2;
        return;
    }
    if (style & 0x7)
    {
        const int32 extent = handleBitmap ? handleBitmap->getHeight() : kMissingHandleExtent;
        if (style & kLightStripLinear)
            strip.top = handle.top + extent;
        else if (style & kLightStripLinearMax)
            strip.bottom = handle.top;
        else if (style & kLightStripBilinear)
        {
            const int32 middle = strip.top + strip.getHeight() / 2;
            if (handle.top < middle)
            {
                strip.top = handle.top + extent;
                strip.bottom = middle;
            }
            else
            {
                strip.top = middle;
                strip.bottom = handle.top;
            }
        }
        strip.inset(2, 0);
    }
}

void UBitmapSlider::drawValueBar(UDrawPort& port, const URect& handle, bool)
{
    const int32 style = getSliderStyle();
    if (style & kLightStrips)
    {
        URect strip;
        getLightStripRect(handle, strip);
        // The strip is empty when the handle leaves no room on its side, for instance at the end
        // of the travel.
        if (!strip.isEmpty())
        {
            port.setBrush(UBrush(stripColor));
            port.fillRect(strip);
        }
    }
    // Without a handle bitmap no handle is drawn.
    if (!handleBitmap)
        return;
    const int32 hw = handleBitmap->getWidth();
    const int32 hh = handleBitmap->getHeight();
    if ((style & kShowValue) && (style & kHorizontal))
    {
        // A narrow bitmap stretches over the widened handle: its two halves
        // go to the two ends.
        const int32 k = handle.getWidth() / 2;
        const int32 left = std::min(k, hw);
        blit(port, handleBitmap, URect(0, 0, left, hh), URect(handle.left, handle.top, handle.left + left, handle.top + hh));
        const int32 right = std::min(k, hw);
        // The right piece is taken from the bitmap's right edge and ends at handle.left + 2 * k.
        // With a handle 40 wide and a bitmap of 30, columns 0 to 20 fill the left half and columns
        // 10 to 30 the right, so both end caps stay unscaled.
        blit(port, handleBitmap, URect(hw - right, 0, hw, hh),
             URect(handle.left + k + (k - right), handle.top, handle.left + 2 * k, handle.top + hh));
        drawValueText(port, URect(handle.left, handle.top, handle.right, handle.top + hh));
        return;
    }
    port.drawBitmap(handleBitmap, UPoint(handle.left, handle.top), kBitmapSliderTransfer);
    if ((style & kShowValue) && isVertical())
    {
        // Without a background the text has the handle's width.
        const int32 width = backgroundBitmap ? backgroundBitmap->getWidth() : hw;
        drawValueText(port, URect(handle.left, handle.top, handle.left + width, handle.bottom));
    }
}

void UBitmapSlider::drawValueText(UDrawPort& port, const URect& area)
{
    UScheme* scheme = bitmapSliderScheme(this);
    if (!scheme)
        return;
    // Works on a local font object, so the strip colour is set on that and not through the
    // scheme's reference.
    UFont font(scheme->getFont(UScheme::kSmallDataFont));
    font.setColor(stripColor);
    port.setFont(font);
    FString text;
    getValue()->getText(text);
    port.drawString(text.text(), area, 0, 0);
}
