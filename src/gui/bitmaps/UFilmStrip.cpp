/*
 * Presents one frame of a strip of equally large frames as a bitmap of its own. Choosing a frame
 * stores its offset in a transform, and the bitmap operations that take a rectangle shift it by
 * that offset before passing it to the source. The drawing helpers for a frame index, a value or a
 * leading run compute their rectangles directly and leave the current frame alone. Pixels, depth
 * and transparent colour are those of the whole source, which copies of a strip share.
 */
#include "gui/bitmaps/UFilmStrip.h"

#include <cmath>

#include "gui/graphics/UDrawDevice.h"

CmObject* UFilmStrip::clone() const
{
    return new UFilmStrip(*this);
}

// A missing source is replaced by a new empty bitmap, which already carries the reference the
// destructor releases; only a bitmap passed in needs addRef. The frame count is at least 1 because
// the frame size divides by it.
UFilmStrip::UFilmStrip(UBitmap* from, int32 count, int32 stripOrientation, int32 frameInterval, int32 initialFrame)
    : source(from ? from : new UBitmap), frameCount(count > 0 ? count : 1),
      orientation(stripOrientation == kHorizontal ? kHorizontal : kVertical), interval(frameInterval)
{
    if (from)
        source->addRef();
    // Needs source, frameCount and orientation in place, since the offset is computed from the
    // frame size.
    setFrame(initialFrame);
}

UFilmStrip::UFilmStrip(const UFilmStrip& other)
    : UBitmap(), source(other.source), frameCount(other.frameCount), orientation(other.orientation),
      currentFrame(other.currentFrame), interval(other.interval), frameTransform(other.frameTransform)
{
    source->addRef();
}

UFilmStrip::~UFilmStrip()
{
    source->release();
}

int32 UFilmStrip::getFrameWidth() const
{
    const int32 width = source->getWidth();
    return orientation == kHorizontal ? width / frameCount : width;
}

int32 UFilmStrip::getFrameHeight() const
{
    const int32 height = source->getHeight();
    return orientation == kHorizontal ? height : height / frameCount;
}

// The offset is fixed here: with a 40 × 200 source and 5 frames one above the other, index 3 gives
// (0, 120). If the source changes size, it stays as it was until the next call. The index is not
// checked against the frame count.
void UFilmStrip::setFrame(int32 index)
{
    currentFrame = index;
    frameTransform.reset();
    if (orientation == kHorizontal)
        frameTransform.translate(FTypes::Point(index * getFrameWidth(), 0));
    else
        frameTransform.translate(FTypes::Point(0, index * getFrameHeight()));
}

URect UFilmStrip::getFrameRect(int32 index) const
{
    if (orientation == kHorizontal)
    {
        const int32 width = getFrameWidth();
        return URect(index * width, 0, (index + 1) * width, source->getHeight());
    }
    const int32 height = getFrameHeight();
    return URect(0, index * height, source->getWidth(), (index + 1) * height);
}

int32 UFilmStrip::getFrameForValue(float value) const
{
    // A value that is not a number fails both comparisons, and converting it to an integer would
    // be undefined, so it is tested by name.
    if (std::isnan(value) || value < 0)
        value = 0;
    if (value > 1)
        value = 1;
    // Adding 0.5 before truncation rounds to the nearest frame. With 5 frames, 0.6 gives 2.9 and
    // frame 2, 0.625 gives 3.0 and frame 3, and 1 gives 4.5 and frame 4, the last.
    return int32(value * float(frameCount - 1) + 0.5f);
}

URect UFilmStrip::getFrameRectForValue(float value) const
{
    return getFrameRect(getFrameForValue(value));
}

void UFilmStrip::drawFrame(UDrawDevice* device, const UPoint& topLeft, int32 index, int16 mode)
{
    if (!device)
        return;
    const URect frame = getFrameRect(index);
    device->drawBitmapRect(source, frame, URect(topLeft, frame.getWidth(), frame.getHeight()), mode);
}

void UFilmStrip::drawFrameForValue(UDrawDevice* device, const URect& where, float value, int16 mode)
{
    drawFrame(device, UPoint(where.left, where.top), getFrameForValue(value), mode);
}

void UFilmStrip::drawLeadingFrames(UDrawDevice* device, const UPoint& topLeft, float fraction)
{
    if (!device)
        return;
    // Only complete frames count: 10 frames at 0.35 give 3, and at 0.05 none, which the empty test
    // below catches.
    const int32 count = int32(float(frameCount) * fraction);
    const URect part = orientation == kHorizontal ? URect(0, 0, count * getFrameWidth(), source->getHeight())
                                                  : URect(0, 0, source->getWidth(), count * getFrameHeight());
    if (part.isEmpty())
        return;
    device->drawBitmapRect(source, part, URect(topLeft, part.getWidth(), part.getHeight()), 4);
}

URect UFilmStrip::mapped(const URect& rect) const
{
    URect result(rect);
    frameTransform.transform(result);
    return result;
}

void* UFilmStrip::getPixels()
{
    return source->getPixels();
}

void UFilmStrip::getRect(URect& rect) const
{
    rect = URect(0, 0, getFrameWidth(), getFrameHeight());
}

int32 UFilmStrip::getDepth() const
{
    return source->getDepth();
}

void UFilmStrip::setTransparentColor(const UColor& color)
{
    source->setTransparentColor(color);
}

void UFilmStrip::clearTransparentColor()
{
    source->clearTransparentColor();
}

bool UFilmStrip::hasTransparentColor() const
{
    return source->hasTransparentColor();
}

const UColor* UFilmStrip::getTransparentColor() const
{
    return source->getTransparentColor();
}

bool UFilmStrip::drawInto(UBitmap* from, const URect& sourceRect, const URect& destRect, int32 mode)
{
    // Only the destination is shifted into the current frame; sourceRect is in the coordinates of
    // the bitmap drawn from.
    return source->drawInto(from, sourceRect, mapped(destRect), mode);
}

bool UFilmStrip::pixelsChanged()
{
    return source->pixelsChanged();
}

// Filled through the source: the current frame only.
void UFilmStrip::fill(const UColor& color)
{
    // Filling the source itself would colour every frame, so the current one is copied out, filled
    // and drawn back in the same place.
    UBitmap* frame = source->copyPart(mapped(URect(0, 0, getFrameWidth(), getFrameHeight())));
    if (frame)
    {
        frame->fill(color);
        const URect whole(0, 0, getFrameWidth(), getFrameHeight());
        source->drawInto(frame, whole, mapped(whole), 0);
        // The copy from copyPart belongs to this method and is released once it has been drawn
        // back.
        frame->release();
    }
    markChanged();
}

UBitmap* UFilmStrip::copyPart(const URect& rect)
{
    return source->copyPart(mapped(rect));
}

void UFilmStrip::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    source->draw(device, mapped(sourceRect), destRect, mode);
}
