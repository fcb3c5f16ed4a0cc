#pragma once
#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UOffscreen.h"

// Pixels a view draws into: an offscreen over a bitmap set as the view's
// draw device, read back pixel by pixel.
struct ViewPixels
{
    ViewPixels(UView* drawn, int32 width, int32 height)
        : view(drawn), target(new UDIBitmap(FTypes::Point(width, height), 32))
    {
        offscreen = new UOffscreen(target);
        view->setDrawDevice(offscreen);
    }
    ~ViewPixels()
    {
        view->setDrawDevice(nullptr);
        offscreen->release();
        target->release();
    }
    ViewPixels(const ViewPixels&) = delete;
    ViewPixels& operator=(const ViewPixels&) = delete;

    DrawTestBitmap::Pixel pixel(int32 x, int32 y) const
    {
        const uint8* p = target->getBits() + size_t(y) * target->getRowBytes() + size_t(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixels as a PNG in the build folder, for a look at the scene.
    void writeSnapshot(const char* name) const
    {
        DrawTestBitmap copy(target->getWidth(), target->getHeight());
        for (int32 y = 0; y < target->getHeight(); ++y)
            for (int32 x = 0; x < target->getWidth(); ++x)
                copy.setPixel(x, y, pixel(x, y));
        copy.writeSnapshot(name);
    }

    UView* view;
    UDIBitmap* target;
    UOffscreen* offscreen;
};
