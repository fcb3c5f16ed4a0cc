#pragma once
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// The small geometry records of the window layer. Window bounds travel as
// 16-bit rectangles (top, left, bottom, right), as the framework reads and
// writes them; native views measure in 32-bit floats; screens in 32-bit
// integers. Right and bottom edges are excluded everywhere.

struct ShortPoint
{
    int16 v = 0;
    int16 h = 0;
    bool operator==(const ShortPoint&) const = default;
};

struct ShortRect
{
    int16 top = 0;
    int16 left = 0;
    int16 bottom = 0;
    int16 right = 0;
    int32 width() const { return int32(right) - left; }
    int32 height() const { return int32(bottom) - top; }
    bool contains(ShortPoint p) const { return p.h >= left && p.h < right && p.v >= top && p.v < bottom; }
    bool operator==(const ShortRect&) const = default;
};

struct FloatPoint
{
    float x = 0;
    float y = 0;
    bool operator==(const FloatPoint&) const = default;
};

struct FloatRect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool contains(FloatPoint p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const FloatRect&) const = default;
};

struct IntRect
{
    int32 left = 0;
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;
    int32 width() const { return right - left; }
    int32 height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int32 h, int32 v) const { return h >= left && h < right && v >= top && v < bottom; }
    IntRect intersection(const IntRect& other) const;
    bool operator==(const IntRect&) const = default;
};

// A set of pixels kept as non-overlapping rectangles: the dirty area of a
// native view and the region a draw event hands out. rectangles() lists them
// top rows first, then left to right, the order draw handlers walk them in.
// A plain value; one thread at a time.
class PixelRegion
{
public:
    PixelRegion() = default;
    explicit PixelRegion(const IntRect& rect) { add(rect); }

    void add(const IntRect& rect);
    void add(const PixelRegion& other);
    void subtract(const IntRect& rect);
    void intersect(const IntRect& rect);
    void offset(int32 dh, int32 dv);
    void clear() { rects.clear(); }

    bool isEmpty() const { return rects.empty(); }
    IntRect bounds() const;
    bool contains(int32 h, int32 v) const;
    int64 area() const;
    std::vector<IntRect> rectangles() const;  // sorted top, then left

private:
    std::vector<IntRect> rects;  // never overlapping, never empty
};

}  // namespace tw::platform
