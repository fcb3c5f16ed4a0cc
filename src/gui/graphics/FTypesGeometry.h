#pragma once
#include "core/FTypes.h"

namespace FTypes {

struct Rect;

// A point in integer pixels: h grows to the right, v downwards. A plain
// value without virtual operations; UPoint wraps it as a framework object.
struct Point
{
    int32 h = 0;
    int32 v = 0;

    constexpr Point() = default;
    constexpr Point(int32 horizontal, int32 vertical) : h(horizontal), v(vertical) {}

    void set(int32 horizontal, int32 vertical)
    {
        h = horizontal;
        v = vertical;
    }

    // Clamps the point into the rectangle with its right and bottom edges
    // reachable (as Rect::boundPoint); always true.
    bool bound(const Rect& rect);
    bool isInside(const Rect& rect) const;
    double distance(const Point& other) const;
};

// A rectangle in integer pixels whose right and bottom edges are excluded:
// width = right - left, height = bottom - top. It is empty unless left < right
// and top < bottom; inverted rectangles are legal values (bounding
// computations start from one) and count as empty. No operation swaps edges,
// and none checks for overflow. A plain value; URect wraps it as an object.
struct Rect
{
    int32 left = 0;
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int32 l, int32 t, int32 r, int32 b) : left(l), top(t), right(r), bottom(b) {}
    constexpr Rect(int32 width, int32 height) : right(width), bottom(height) {}
    constexpr Rect(const Point& topLeft, const Point& bottomRight)
        : left(topLeft.h), top(topLeft.v), right(bottomRight.h), bottom(bottomRight.v)
    {
    }
    constexpr Rect(const Point& topLeft, int32 width, int32 height)
        : left(topLeft.h), top(topLeft.v), right(topLeft.h + width), bottom(topLeft.v + height)
    {
    }
    constexpr Rect(const Rect& other) = default;
    Rect& operator=(const Rect& other) = default;

    int32 getWidth() const { return right - left; }
    int32 getHeight() const { return bottom - top; }

    // Inline: drawing calls this and intersect several times for every view.
    void offset(int32 dx, int32 dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void offset(const Point& delta) { offset(delta.h, delta.v); }
    void moveTo(const Point& topLeft);
    void inset(int32 d);
    void inset(int32 dx, int32 dy);
    void inset(int32 l, int32 t, int32 r, int32 b);

    // Union without emptiness tests; true when the result is not empty.
    bool join(const Rect& other);
    // In place; a disjoint pair leaves a zero-width or zero-height rectangle
    // at the far edge, never an inverted one. True when not empty.
    bool intersect(const Rect& other)
    {
        left = left > other.left ? left : other.left;
        top = top > other.top ? top : other.top;
        right = right < other.right ? right : other.right;
        bottom = bottom < other.bottom ? bottom : other.bottom;
        if (bottom < top)
            bottom = top;
        if (right < left)
            right = left;
        return left < right && top < bottom;
    }
    // True when the edges do not cross (touching gives true and a zero-sized
    // result); otherwise out becomes 0, 0, 0, 0 and the result is false.
    bool intersection(const Rect& other, Rect& out) const;
    // Touching rectangles count as intersecting.
    bool intersects(const Rect& other) const;
    bool intersectsH(const Rect& other) const;
    bool intersectsV(const Rect& other) const;

    bool pointInside(const Point& point) const;
    bool rectInside(const Rect& other) const;
    bool lineInside(const Point& a, const Point& b) const;
    bool lineIntersects(const Point& a, const Point& b) const;
    // Clips a slanted segment in place (callers clip axis-parallel segments
    // themselves); true when part of it lies in the rectangle.
    bool clipLine(Point& a, Point& b) const;
    // Clamps with the right and bottom edges reachable.
    void boundPoint(Point& point) const;

    bool isEmpty() const { return !(left < right && top < bottom); }
    bool operator==(const Rect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }
    void copyTo(Rect& target) const { target = *this; }

    void center(const Rect& other);
    void centerH(const Rect& other);
    void centerV(const Rect& other);
    // False, nothing moved, when other is narrower or lower than this.
    bool moveInside(const Rect& other);
    // Removes the part covered by other where the rest stays a rectangle.
    void subtract(const Rect& other);
};

}  // namespace FTypes
