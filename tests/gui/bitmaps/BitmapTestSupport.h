/*
 * Builds bitmaps with known pixels and records how drawing code uses them. Tests fill a bitmap,
 * draw it and compare single pixels, or hand over a RecordingBitmap and compare its Pieces with
 * the expected rectangles. The pixel helpers share one layout: four bytes per pixel in A,R,G,B
 * order, rows without padding.
 */
#pragma once
#include <cstring>
#include <ostream>
#include <vector>

#include "gui/DrawDeviceTestSupport.h"
#include "gui/bitmaps/UBitmap.h"

// A base bitmap of the given size whose pixels are set one by one in
// A,R,G,B order (premultiplied), for exact comparisons after drawing.
inline UBitmap* makeTestBitmap(int32 width, int32 height, DrawTestBitmap::Pixel fillPixel)
{
    auto* bitmap = new UBitmap(FTypes::Point(width, height));
    auto* pixels = static_cast<uint8*>(bitmap->getPixels());
    for (int32 i = 0; i < width * height; ++i)
    {
        pixels[i * 4 + 0] = uint8(fillPixel.a);
        pixels[i * 4 + 1] = uint8(fillPixel.r);
        pixels[i * 4 + 2] = uint8(fillPixel.g);
        pixels[i * 4 + 3] = uint8(fillPixel.b);
    }
    // The bytes were written directly through getPixels, so the bitmap has to be told that they
    // changed.
    bitmap->invalidate();
    return bitmap;
}

inline void setTestPixel(UBitmap* bitmap, int32 x, int32 y, DrawTestBitmap::Pixel value)
{
    // With width 20, pixel (3, 2) starts at byte (2 * 20 + 3) * 4 = 172. x and y must lie inside
    // the bitmap.
    auto* pixel = static_cast<uint8*>(bitmap->getPixels()) + (size_t(y) * size_t(bitmap->getWidth()) + size_t(x)) * 4;
    pixel[0] = uint8(value.a);
    pixel[1] = uint8(value.r);
    pixel[2] = uint8(value.g);
    pixel[3] = uint8(value.b);
    bitmap->invalidate();
}

inline DrawTestBitmap::Pixel testPixelOf(UBitmap* bitmap, int32 x, int32 y)
{
    const auto* pixel =
        static_cast<const uint8*>(bitmap->getPixels()) + (size_t(y) * size_t(bitmap->getWidth()) + size_t(x)) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// A device over pixels filled with one opaque grey, for drawing onto.
struct GreyDevice : DeviceFixture
{
    // The base has built the bitmap before this body runs, so its pixels can be overwritten here.
    explicit GreyDevice(int width = 40, int height = 40) : DeviceFixture(width, height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.setPixel(x, y, kGrey);
    }
    static constexpr DrawTestBitmap::Pixel kGrey{255, 128, 128, 128};
};

struct Piece
{
    URect source;
    URect dest;
    bool operator==(const Piece& other) const { return source == other.source && dest == other.dest; }
};

// Lets a failed expectation print readable rectangles, such as (0,60,20,80)->(0,0,20,20).
inline std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    const URect& s = piece.source;
    const URect& d = piece.dest;
    return out << "(" << s.left << "," << s.top << "," << s.right << "," << s.bottom << ")->(" << d.left << ","
               << d.top << "," << d.right << "," << d.bottom << ")";
}

// A bitmap that records every drawing of it (source and destination).
class RecordingBitmap : public UBitmap
{
public:
    RecordingBitmap(int32 width, int32 height) : UBitmap(FTypes::Point(width, height)) {}
    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override
    {
        // Recorded once per call, before the real drawing, so pieces[i] and modes[i] describe the
        // same draw.
        pieces.push_back({sourceRect, destRect});
        modes.push_back(mode);
        UBitmap::draw(device, sourceRect, destRect, mode);
    }
    std::vector<Piece> pieces;
    std::vector<int32> modes;
};
