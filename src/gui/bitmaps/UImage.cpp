/*
 * Shows one bitmap out of a list, and adds views that repeat or tile it. The list holds the
 * references; the shown pointer holds none of its own, so it has to be null or point to an entry
 * of the list. Adding, selecting and replacing keep to that and invalidate the view when the shown
 * bitmap changes. Each drawBackground here returns false when nothing is shown, and otherwise
 * draws in frame coordinates through a port opened for that call.
 */
#include "gui/bitmaps/UImage.h"

#include <cstring>

#include "core/FMessage.h"
#include "gui/bitmaps/UAnimatedImage.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UBitmapResource.h"
#include "gui/bitmaps/UCustomImage.h"
#include "gui/bitmaps/UScaledImage.h"
#include "gui/graphics/UDrawPort.h"

namespace {

// A frame whose empty width or height takes the bitmap's.
URect frameFor(const URect& frame, UBitmap* bitmap)
{
    // Each axis is decided alone: the frame (10, 10, 10, 10) with a 32 × 16 bitmap becomes (10,
    // 10, 42, 26), while a frame with a width but no height keeps its width.
    URect result(frame);
    if (!bitmap)
        return result;
    if (result.right <= result.left)
        result.right = result.left + bitmap->getWidth();
    if (result.bottom <= result.top)
        result.bottom = result.top + bitmap->getHeight();
    return result;
}

}  // namespace

CmObject* UImage::clone() const
{
    return new UImage(*this);
}

UImage::UImage() : bitmaps(5, 5)
{
    bitmaps.setOwnership(CmContainer::kShared);
}

UImage::UImage(const URect& frame, UBitmap* shown) : UView(frameFor(frame, shown)), bitmaps(5, 5)
{
    bitmaps.setOwnership(CmContainer::kShared);
    // During construction this runs the version of UImage, not an override: a tiled view's
    // syncBounds does not take part until its own constructor has been entered.
    syncBounds();
    if (shown)
    {
        bitmaps.add(shown);
        bitmap = shown;
    }
}

UImage::UImage(const URect& frame, int32 firstId, int16 count, const FNPath* bundle) : UView(frame), bitmaps(5, 5)
{
    bitmaps.setOwnership(CmContainer::kShared);
    for (int16 i = 0; i < count; ++i)
    {
        auto* picture = new UBitmapResource(firstId + i, bundle);
        bitmaps.add(picture);
        // Drops the reference that came with new, leaving the list's as the one that keeps the
        // picture alive.
        picture->release();
    }
    bitmap = static_cast<UBitmap*>(bitmaps.at(0));
}

// The copy shows the same bitmap object and reports to the same listener. Size mode and tool tip
// are set by hand because the base is built from the frame and name alone.
UImage::UImage(const UImage& other)
    : UView(other.getFrame(), other.getName().text()), bitmap(other.bitmap), bitmaps(other.bitmaps),
      listener(other.listener), transferMode(other.transferMode)
{
    setSizeMode(other.getSizeMode());
    FString tip;
    const_cast<UImage&>(other).getToolTip(tip);
    if (!tip.isEmpty())
        setToolTip(tip.text());
}

UImage::~UImage()
{
    // Gives back the list's references. The shown bitmap needs no release of its own.
    bitmaps.removeAll();
}

UImage* UImage::create(const URect& frame, UBitmap* bitmap, int32 style)
{
    // The low byte chooses the class and the higher bits are options: 0x101 makes a UScaledImage
    // with option 0x100. A combination not listed, such as 0x3, gets a plain UImage.
    switch (style & 0xFF)
    {
    case kScale:
        return new UScaledImage(frame, bitmap, style & ~0xFF);
    case kRepeatH:
    case kRepeatV:
    case kRepeatH | kRepeatV:
        // The whole style word is passed on, since the repeat bits themselves are the options that
        // drawBackground tests.
        return new URepeatedImage(frame, bitmap, style);
    case kAnimate:
        return new UAnimatedImage(frame, bitmap, UAnimatedImage::kAutoStart, nullptr, 17);
    case kCustom:
    case kCustom | kScale:
        // The one case that can return null: a custom image is not made without a bitmap, so
        // callers have to check the result.
        return bitmap ? new UCustomImage(frame, bitmap, style, nullptr) : nullptr;
    case kTiledMargin:
        return new UTiledMarginImage(frame, bitmap, style, 18);
    case kTiledBorder:
        return new UTiledBorderImage(frame, bitmap, style, 18);
    default:
        return new UImage(frame, bitmap);
    }
}

bool UImage::drawBackground(const URect& updateRect)
{
    if (!bitmap)
        return false;
    // The same clipped rectangle serves as source and destination, so the pixels stay unscaled. A
    // 32 × 32 bitmap with the update (20, 20, 100, 100) draws just (20, 20, 32, 32).
    URect r(0, 0, bitmap->getWidth(), bitmap->getHeight());
    if (r.intersect(updateRect))
    {
        UDrawPort port(this);
        port.enterFrameCoordinates();
        port.drawBitmapRect(bitmap, r, r, transferMode);
    }
    return true;
}

bool UImage::tellListener(const char* message, const UPoint& point)
{
    if (!listener)
        return false;
    // The message lives on the stack, so a listener must not keep a pointer to it after notify
    // returns.
    FMessage sent(message);
    sent.setObjectAttr("Where", new UPoint(point), 1);
    sent.setObjectAttr("View", this, 0);
    listener->notify(&sent);
    return true;
}

bool UImage::onMouseDown(const UPoint& point)
{
    // The result is ignored: the view's own handling follows whether or not there is a listener.
    // Mouse up and mouse move work the same way.
    tellListener("MouseDown", point);
    return UView::onMouseDown(point);
}

bool UImage::onMouseUp(const UPoint& point)
{
    tellListener("MouseUp", point);
    return UView::onMouseUp(point);
}

bool UImage::onMouseMove(const UPoint& point)
{
    tellListener("MouseMove", point);
    return UView::onMouseMove(point);
}

bool UImage::onMouseEnter()
{
    // Sends no message and does not call the base; the answer depends on the listener alone.
    return listener != nullptr;
}

bool UImage::addBitmap(UBitmap* added)
{
    if (!added)
        return false;
    bitmaps.add(added);
    if (!bitmap)
    {
        // Entry 0 is shown, which is the added bitmap when the list was empty. With A left in the
        // list and nothing shown, adding B shows A.
        bitmap = static_cast<UBitmap*>(bitmaps.at(0));
        invalidateAll();
    }
    return true;
}

bool UImage::addBitmapResource(int32 id, const FNPath* bundle)
{
    auto* picture = new UBitmapResource(id, bundle);
    addBitmap(picture);
    picture->release();
    return true;
}

bool UImage::selectBitmap(int16 index)
{
    // An index outside the list selects null, which blanks the view; the result is still true.
    auto* selected = static_cast<UBitmap*>(bitmaps.at(index));
    if (selected != bitmap)
    {
        bitmap = selected;
        invalidateAll();
    }
    return true;
}

bool UImage::setBitmap(UBitmap* newBitmap)
{
    // The old one goes before the new one is taken: a caller that sets the
    // bitmap already shown keeps its own reference across the call.
    if (bitmap)
        bitmaps.remove(bitmap);
    bitmap = nullptr;
    if (newBitmap)
    {
        // The new bitmap goes to the end, so indexes shift: with A shown in A, B, C, setting D
        // leaves B, C, D, and selectBitmap(0) then shows B.
        bitmaps.add(newBitmap);
        bitmap = newBitmap;
    }
    invalidateAll();
    return true;
}

// ---- repeated ---------------------------------------------------------------

CmObject* URepeatedImage::clone() const
{
    return new URepeatedImage(*this);
}

URepeatedImage::URepeatedImage(const URect& frame, UBitmap* shown, int32 repeatOptions)
    : UImage(frame, shown), options(repeatOptions)
{
}

URepeatedImage::URepeatedImage(const URepeatedImage& other) : UImage(other), options(other.options) {}

bool URepeatedImage::drawBackground(const URect& updateRect)
{
    if (!bitmap)
        return false;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    const URect bounds = getDrawBounds();
    // Down is the fallback, used even when neither repeat bit is set. The transfer mode is not
    // passed to these calls.
    if (!(options & kRepeatH))
        UBitmap::drawRepeatedV(&port, bitmap, bounds, updateRect);
    else if (options & kRepeatV)
        UBitmap::drawRepeated(&port, bitmap, bounds, updateRect);
    else
        UBitmap::drawRepeatedH(&port, bitmap, bounds, updateRect);
    return true;
}

// ---- tiled with margins -----------------------------------------------------

CmObject* UTiledMarginImage::clone() const
{
    return new UTiledMarginImage(*this);
}

UTiledMarginImage::UTiledMarginImage(const URect& frame, UBitmap* shown, int32, const URect& tileMargins)
    : UImage(frame, shown), margins(tileMargins)
{
}

// The rectangle holds four distances, not corners: a margin of 18 gives (18, 18, 18, 18), whose
// width is 0, so it must not be tested for being empty. The style word is accepted but not kept.
UTiledMarginImage::UTiledMarginImage(const URect& frame, UBitmap* shown, int32, int32 margin)
    : UImage(frame, shown), margins(margin, margin, margin, margin)
{
}

UTiledMarginImage::UTiledMarginImage(const UTiledMarginImage& other) : UImage(other), margins(other.margins) {}

bool UTiledMarginImage::drawBackground(const URect&)
{
    if (!bitmap)
        return false;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    // Draws the whole view whatever the update rectangle, as the position of the parts follows
    // from the full bounds.
    UBitmap::drawTiledMargin(&port, getDrawBounds(), bitmap, margins);
    return true;
}

void UTiledMarginImage::syncBounds()
{
    invalidateAll();
    UImage::syncBounds();
}

UTiledBorderImage::UTiledBorderImage(const URect& frame, UBitmap* shown, int32 options, const URect& tileMargins)
    : UTiledMarginImage(frame, shown, options, tileMargins)
{
}

UTiledBorderImage::UTiledBorderImage(const URect& frame, UBitmap* shown, int32 options, int32 margin)
    : UTiledMarginImage(frame, shown, options, margin)
{
}

UTiledBorderImage::UTiledBorderImage(const UTiledBorderImage& other) : UTiledMarginImage(other) {}

CmObject* UTiledBorderImage::clone() const
{
    return new UTiledBorderImage(*this);
}

bool UTiledBorderImage::isA(const char* name) const
{
    return name && std::strcmp(name, "UTiledBorderImage") == 0;
}

bool UTiledBorderImage::isKindOf(const char* name) const
{
    // The test goes on at UImage, so the name of the direct base UTiledMarginImage is not matched
    // here.
    return UTiledBorderImage::isA(name) || UImage::isKindOf(name);
}

bool UTiledBorderImage::drawBackground(const URect&)
{
    if (!bitmap)
        return false;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    UBitmap::drawTiledBorder(&port, getDrawBounds(), bitmap, margins);
    return true;
}
