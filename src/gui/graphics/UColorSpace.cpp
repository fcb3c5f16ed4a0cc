/*
 * Works out the pixel format of the deepest screen once, at construction, and passes the use and
 * release of colours on to a palette it owns. The default constructor publishes the object through
 * the static instance, and the destructor clears that pointer only when it still refers to the
 * object being destroyed, so a clone can go without disturbing it.
 */
#include "gui/graphics/UColorSpace.h"

#include <algorithm>

#include "gui/graphics/UPalette.h"
#include "platform/window/NativeWindows.h"

UColorSpace* UColorSpace::instance = nullptr;

CmObject* UColorSpace::clone() const
{
    return new UColorSpace(*this);
}

UColorSpace::UColorSpace()
{
    instance = this;
    scanScreens();
    palette = new UPalette(256);
}

// A second palette is needed because the destructor of each object releases its own.
UColorSpace::UColorSpace(const UColorSpace& other)
    : CmObject(other), palette(other.palette ? new UPalette(*other.palette) : nullptr), colorCount(other.colorCount),
      depth(other.depth), pixelSize(other.pixelSize), pixelType(other.pixelType),
      componentCount(other.componentCount), componentSize(other.componentSize)
{
}

UColorSpace::~UColorSpace()
{
    if (palette)
        palette->release();
    palette = nullptr;
    if (instance == this)
        instance = nullptr;
}

// The deepest screen's pixels: indexed up to 8 bits, direct colour (red,
// green and blue of equal size) above; at least 8 bits.
void UColorSpace::scanScreens()
{
    depth = std::max(8, tw::platform::getDeepestDisplayDepth());
    if (depth <= 8)
    {
        pixelSize = 8;
        pixelType = 0;
        componentCount = 1;
        componentSize = 8;
    }
    else
    {
        pixelSize = depth <= 16 ? 16 : 32;
        pixelType = kDirectPixels;
        componentCount = 3;
        componentSize = int16(depth <= 16 ? 5 : 8);
    }
    // Depth 8 gives 256 colours and depth 24 gives 16777216. Above that the count is -1, which
    // also keeps a depth of 32 from shifting an int32 by its full width.
    colorCount = depth <= 24 ? int32(1) << depth : -1;
}

void UColorSpace::getPixelFormat(int16& outPixelSize, int16& outPixelType, int16& outComponentCount,
                                 int16& outComponentSize) const
{
    outPixelSize = pixelSize;
    outPixelType = pixelType;
    outComponentCount = componentCount;
    outComponentSize = componentSize;
}

int32 UColorSpace::useColor(uint32 color)
{
    return palette ? palette->useColor(color) : 0;
}

int32 UColorSpace::releaseColor(uint32 color)
{
    return palette ? palette->releaseColor(color) : 0;
}

void UColorSpace::freeBitmapColors(void*) {}

void UColorSpace::refresh() {}
