#pragma once
#include <memory>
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
    // The common part; an empty rectangle (all zero) when there is none.
    IntRect intersection(const IntRect& other) const
    {
        const IntRect r{left > other.left ? left : other.left, top > other.top ? top : other.top,
                        right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
        return r.isEmpty() ? IntRect{} : r;
    }
    bool operator==(const IntRect&) const = default;
};

// A set of pixels kept as non-overlapping rectangles: the dirty area of a
// native view and the region a draw event hands out. rectangles() lists them
// top rows first, then left to right, the order draw handlers walk them in.
// Adding a rectangle cuts it by the rectangles it meets; past a few dozen
// rectangles a grid of cells over the region finds those (invalidating a
// thousand controls one by one stays linear). A plain value; copies leave the
// grid behind. One thread at a time.
class PixelRegion
{
public:
    PixelRegion();
    explicit PixelRegion(const IntRect& rect);
    PixelRegion(const PixelRegion& other);
    PixelRegion(PixelRegion&& other) noexcept;
    PixelRegion& operator=(const PixelRegion& other);
    PixelRegion& operator=(PixelRegion&& other) noexcept;
    ~PixelRegion();

    void add(const IntRect& rect);
    void add(const PixelRegion& other);
    void subtract(const IntRect& rect);
    void intersect(const IntRect& rect);
    void offset(int32 dh, int32 dv);
    void clear();

    bool isEmpty() const { return rects.empty(); }
    IntRect bounds() const;
    bool contains(int32 h, int32 v) const;
    int64 area() const;
    std::vector<IntRect> rectangles() const;  // sorted top, then left

private:
    struct Grid;
    void addUnindexed(const IntRect& rect);
    void addIndexed(const IntRect& rect);

    std::vector<IntRect> rects;  // never overlapping, never empty
    std::unique_ptr<Grid> grid;  // over `rects` while it has many; null otherwise
};

}  // namespace tw::platform
