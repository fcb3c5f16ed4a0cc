/*
 * Bitmaps that hold no pixels of their own but pass calls on to a source bitmap, which they keep
 * alive by a reference. The animated kind lets an animation draw in place of the source, and the
 * section kind shows a rectangle of it under coordinates starting at zero. Since the source is
 * shared, a change made through one wrapper shows in others over the same source.
 */
#include "gui/bitmaps/UDelegatedBitmap.h"

#include <cstring>

#include "gui/bitmaps/UAnimation.h"
#include "gui/graphics/UPhysicalDrawDevice.h"

CmObject* UDelegatedBitmap::clone() const
{
    // Copies the wrapper alone; both then refer to the same source.
    return new UDelegatedBitmap(*this);
}

// The source is never null, so the forwarding methods need no test. A bitmap created here already
// carries the reference that the destructor releases; one passed in needs its own.
UDelegatedBitmap::UDelegatedBitmap(UBitmap* from) : source(from ? from : new UBitmap)
{
    if (from)
        source->addRef();
}

UDelegatedBitmap::UDelegatedBitmap(const UDelegatedBitmap& other) : UBitmap(), source(other.source)
{
    source->addRef();
}

UDelegatedBitmap::~UDelegatedBitmap()
{
    source->release();
}

void* UDelegatedBitmap::getPixels()
{
    return source->getPixels();
}

void UDelegatedBitmap::getRect(URect& rect) const
{
    source->getRect(rect);
}

int32 UDelegatedBitmap::getWidth() const
{
    return source->getWidth();
}

int32 UDelegatedBitmap::getHeight() const
{
    return source->getHeight();
}

int32 UDelegatedBitmap::getDepth() const
{
    return source->getDepth();
}

void UDelegatedBitmap::setTransparentColor(const UColor& color)
{
    // Alters the shared source, not a setting private to this wrapper.
    source->setTransparentColor(color);
}

void UDelegatedBitmap::clearTransparentColor()
{
    source->clearTransparentColor();
}

bool UDelegatedBitmap::hasTransparentColor() const
{
    return source->hasTransparentColor();
}

const UColor* UDelegatedBitmap::getTransparentColor() const
{
    return source->getTransparentColor();
}

bool UDelegatedBitmap::loadPixels()
{
    // Nothing to load here: the pixels belong to the source.
    return true;
}

bool UDelegatedBitmap::drawInto(UBitmap* from, const URect& sourceRect, const URect& destRect, int32 mode)
{
    return source->drawInto(from, sourceRect, destRect, mode);
}

bool UDelegatedBitmap::pixelsChanged()
{
    return source->pixelsChanged();
}

// Filled through the source itself: an offscreen over this object would take
// the source's pixel form (a device-independent bitmap answers an image,
// not memory) for its own.
void UDelegatedBitmap::fill(const UColor& color)
{
    source->fill(color);
    markChanged();
}

UBitmap* UDelegatedBitmap::copyPart(const URect& rect)
{
    return source->copyPart(rect);
}

void UDelegatedBitmap::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    source->draw(device, sourceRect, destRect, mode);
}

// ---- animated ---------------------------------------------------------------

UAnimatedBitmap::UAnimatedBitmap(UBitmap* from) : UDelegatedBitmap(from) {}

UAnimatedBitmap::UAnimatedBitmap(const UAnimatedBitmap& other) : UDelegatedBitmap(other), animation(other.animation)
{
}

CmObject* UAnimatedBitmap::clone() const
{
    return new UAnimatedBitmap(*this);
}

bool UAnimatedBitmap::isA(const char* name) const
{
    return name && std::strcmp(name, "UAnimatedBitmap") == 0;
}

bool UAnimatedBitmap::isKindOf(const char* name) const
{
    // The qualified call tests this class's own name, whatever a subclass overrides; other names
    // go to UBitmap.
    return UAnimatedBitmap::isA(name) || UBitmap::isKindOf(name);
}

void UAnimatedBitmap::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    // The source is drawn when there is no animation or when it reports that it drew nothing. The
    // animation is not told the mode.
    if (animation && animation->draw(device, sourceRect, destRect))
        return;
    UDelegatedBitmap::draw(device, sourceRect, destRect, mode);
}

// ---- sections ---------------------------------------------------------------

CmObject* UBitmapSection::clone() const
{
    return new UBitmapSection(*this);
}

UBitmapSection::UBitmapSection(UBitmap* from, const URect& part) : UDelegatedBitmap(from), section(part) {}

UBitmapSection::UBitmapSection(const UBitmapSection& other) : UDelegatedBitmap(other), section(other.section) {}

// Shifts without clipping: in a section starting at (10, 20), the rectangle (0, 0, 5, 5) becomes
// (10, 20, 15, 25). Callers must stay within the section's size, or they reach neighbouring pixels
// of the source.
URect UBitmapSection::toSource(const URect& rect) const
{
    URect moved(rect);
    moved.offset(section.left, section.top);
    return moved;
}

void UBitmapSection::getRect(URect& rect) const
{
    rect = URect(0, 0, section.getWidth(), section.getHeight());
}

int32 UBitmapSection::getWidth() const
{
    return section.getWidth();
}

int32 UBitmapSection::getHeight() const
{
    return section.getHeight();
}

bool UBitmapSection::drawInto(UBitmap* from, const URect& sourceRect, const URect& destRect, int32 mode)
{
    // Here the section is the target, so destRect is moved; sourceRect belongs to the other bitmap
    // and stays.
    return source->drawInto(from, sourceRect, toSource(destRect), mode);
}

// The part is addressed in this bitmap's coordinates, as every rectangle
// given to it: it is moved into the section before the source copies it.
UBitmap* UBitmapSection::copyPart(const URect& rect)
{
    return source->copyPart(toSource(rect));
}

void UBitmapSection::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    // The reverse of drawInto: the section is read, so sourceRect is moved, while destRect is in
    // the device's coordinates.
    source->draw(device, toSource(sourceRect), destRect, mode);
}
