#pragma once
// A bitmap font whose letters are easy to find in drawn pixels.
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/bitmaps/UDIBitmap.h"

namespace controltest {

// The standard set in 95 cells of 10 × 20; only the cell of 'A' is opaque
// red, every other glyph transparent. Created referenced.
inline UBitmapFont* redLetterAFont()
{
    auto* glyphs = new UDIBitmap(FTypes::Point(950, 20), 32);
    const int32 cell = 'A' - 0x20;
    for (int32 y = 0; y < 20; ++y)
        for (int32 x = cell * 10; x < cell * 10 + 10; ++x)
        {
            uint8* pixel = glyphs->getBits() + size_t(y) * glyphs->getRowBytes() + size_t(x) * 4;
            pixel[0] = 255;
            pixel[1] = 255;
            pixel[2] = 0;
            pixel[3] = 0;
        }
    glyphs->pixelsChanged();
    UBitmapFont* font = new UBitmapStandardFont(glyphs, 95);
    glyphs->release();
    return font;
}

}  // namespace controltest
