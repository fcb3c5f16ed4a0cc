/*
 * Does the integer arithmetic behind points and rectangles: moving, combining, hit testing,
 * clipping and centring. Two notions of the edge run side by side: pointInside excludes right and
 * bottom, while the outcodes, boundPoint and the intersects tests accept them. Line clipping
 * classifies both ends by outcode, then moves an outside end from edge to edge along the line
 * until it is inside or both ends share an outer side.
 */
#include "gui/graphics/FTypesGeometry.h"

#include <algorithm>
#include <cmath>

namespace FTypes {

bool Point::bound(const Rect& rect)
{
    rect.boundPoint(*this);
    return true;
}

bool Point::isInside(const Rect& rect) const
{
    return rect.pointInside(*this);
}

double Point::distance(const Point& other) const
{
    // Widened before subtracting, so points at opposite ends of the 32-bit range do not overflow.
    const double dh = double(other.h) - double(h);
    const double dv = double(other.v) - double(v);
    return std::sqrt(dh * dh + dv * dv);
}

void Rect::moveTo(const Point& topLeft)
{
    offset(topLeft.h - left, topLeft.v - top);
}

void Rect::inset(int32 d)
{
    inset(d, d, d, d);
}

void Rect::inset(int32 dx, int32 dy)
{
    inset(dx, dy, dx, dy);
}

void Rect::inset(int32 l, int32 t, int32 r, int32 b)
{
    // Positive values shrink and negative ones grow. Nothing stops the edges from crossing:
    // insetting a width of 10 by 6 on both sides leaves a width of -2.
    left += l;
    top += t;
    right -= r;
    bottom -= b;
}

bool Rect::join(const Rect& other)
{
    // An empty rectangle still takes part: joining 0, 0, 0, 0 with 10, 10, 20, 20 gives 0, 0, 20,
    // 20.
    top = std::min(top, other.top);
    left = std::min(left, other.left);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
    return left < right && top < bottom;
}

bool Rect::intersection(const Rect& other, Rect& out) const
{
    // Built apart from out, so out may be this rectangle or other.
    Rect result(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom));
    if (result.right >= result.left && result.bottom >= result.top) {
        out = result;
        return true;
    }
    out = Rect();
    return false;
}

bool Rect::intersects(const Rect& other) const
{
    return intersectsH(other) && intersectsV(other);
}

bool Rect::intersectsH(const Rect& other) const
{
    return std::min(right, other.right) >= std::max(left, other.left);
}

bool Rect::intersectsV(const Rect& other) const
{
    return std::min(bottom, other.bottom) >= std::max(top, other.top);
}

bool Rect::pointInside(const Point& point) const
{
    return left <= point.h && point.h < right && top <= point.v && point.v < bottom;
}

bool Rect::rectInside(const Rect& other) const
{
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
}

bool Rect::lineInside(const Point& a, const Point& b) const
{
    // An end lying on the right or bottom edge makes this false, because pointInside excludes
    // those edges.
    return pointInside(a) && pointInside(b);
}

bool Rect::lineIntersects(const Point& a, const Point& b) const
{
    // Works on copies because clipLine moves its arguments.
    Point first = a;
    Point second = b;
    return clipLine(first, second);
}

namespace {

enum : int32
{
    kBelow = 1,
    kAbove = 2,
    kRightOf = 4,
    kLeftOf = 8,
};

int32 outcode(const Rect& rect, const Point& point)
{
    int32 code = 0;
    // Strict comparisons give a point on an edge the code 0, which lets moveOntoEdge finish by
    // placing a point exactly on right or bottom.
    if (point.v > rect.bottom)
        code |= kBelow;
    if (point.v < rect.top)
        code |= kAbove;
    if (point.h > rect.right)
        code |= kRightOf;
    if (point.h < rect.left)
        code |= kLeftOf;
    return code;
}

// Truncation toward zero into the 32-bit range; a slope of a nearly
// vertical line can carry a value far outside it, and converting such a
// double would be undefined.
int32 toCoordinate(double value)
{
    // NaN is the one value unequal to itself; it would slip past both range tests below and reach
    // the cast.
    if (!(value == value))
        return 0;
    value = std::trunc(value);
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32>(value);
}

// Moves the point onto the edge its outcode names first; answers its new
// outcode.
int32 moveOntoEdge(const Rect& rect, Point& point, int32 code, double slope, double intercept)
{
    if (code & kBelow) {
        point.v = rect.bottom;
        point.h = toCoordinate((rect.bottom - intercept) / slope);
    } else if (code & kAbove) {
        point.v = rect.top;
        point.h = toCoordinate((rect.top - intercept) / slope);
    } else if (code & kRightOf) {
        point.h = rect.right;
        point.v = toCoordinate(rect.right * slope + intercept);
    } else if (code & kLeftOf) {
        point.h = rect.left;
        point.v = toCoordinate(rect.left * slope + intercept);
    }
    return outcode(rect, point);
}

}  // namespace

bool Rect::clipLine(Point& a, Point& b) const
{
    int32 codeA = outcode(*this, a);
    int32 codeB = outcode(*this, b);
    if (codeA == 0 && codeB == 0)
        return true;
    // A shared bit means both ends lie beyond the same edge, so no part of the segment can reach
    // the rectangle.
    if (codeA & codeB)
        return false;
    // Callers clip axis-parallel segments themselves; one that arrives here
    // anyway has no slope to follow (the edge formulas would divide by zero),
    // so it is clipped by clamping along its axis. The outcodes above share
    // no bit, so the segment crosses the rectangle.
    if (a.h == b.h || a.v == b.v) {
        boundPoint(a);
        boundPoint(b);
        return true;
    }
    const double slope = (double(b.v) - double(a.v)) / (double(b.h) - double(a.h));
    // In 0, 0, 10, 10 the segment (-10, -5) to (10, 15) has slope 1 and intercept 5. The first end
    // has code 10: the top edge moves it to (-5, 0), then the left edge to (0, 5). The second end
    // has code 1 and moves to (5, 10).
    const double intercept = double(a.v) - double(a.h) * slope;
    // A point needs at most two moves (one per axis); the bound keeps
    // rounding at a corner from moving it back and forth for ever.
    for (int32 step = 0; codeA != 0 && step < 4; ++step) {
        codeA = moveOntoEdge(*this, a, codeA, slope, intercept);
        // After a move the ends can share a side they did not share before; the line then passes
        // outside a corner.
        if (codeA & codeB)
            return false;
    }
    for (int32 step = 0; codeB != 0 && step < 4; ++step) {
        codeB = moveOntoEdge(*this, b, codeB, slope, intercept);
        if (codeA & codeB)
            return false;
    }
    return codeA == 0 && codeB == 0;
}

void Rect::boundPoint(Point& point) const
{
    // The upper limit is applied last, so in an inverted rectangle the point ends on right or
    // bottom.
    point.h = std::min(std::max(point.h, left), right);
    point.v = std::min(std::max(point.v, top), bottom);
}

void Rect::centerH(const Rect& other)
{
    const int32 width = getWidth();
    // The width is taken before left changes. Halving truncates toward zero: a width of 10 centred
    // in 0 to 15 starts at 2, not 2.5.
    left = other.left + (other.getWidth() - width) / 2;
    right = left + width;
}

void Rect::centerV(const Rect& other)
{
    const int32 height = getHeight();
    top = other.top + (other.getHeight() - height) / 2;
    bottom = top + height;
}

void Rect::center(const Rect& other)
{
    centerH(other);
    centerV(other);
}

bool Rect::moveInside(const Rect& other)
{
    // Sizes are tested before anything moves. Once this fits, pulling in one side cannot push the
    // opposite side out.
    if (other.getWidth() < getWidth() || other.getHeight() < getHeight())
        return false;
    if (left < other.left)
        offset(other.left - left, 0);
    else if (right > other.right)
        offset(other.right - right, 0);
    if (top < other.top)
        offset(0, other.top - top);
    else if (bottom > other.bottom)
        offset(0, other.bottom - bottom);
    return true;
}

void Rect::subtract(const Rect& other)
{
    if (other.rectInside(*this)) {
        *this = Rect();
        return;
    }
    const int32 maxTop = std::max(top, other.top);
    // The bottom is held at or below maxTop's level, so rectangles apart vertically give height 0;
    // those apart horizontally give a negative width. Both stop at the next test.
    const Rect covered(std::max(left, other.left), maxTop, std::min(right, other.right),
                       std::max(std::min(bottom, other.bottom), maxTop));
    if (covered.getWidth() <= 0 || covered.getHeight() <= 0)
        return;
    // The covered part spans the full width, so a horizontal cut leaves a rectangle: 0, 0, 10, 10
    // less 0, 0, 10, 4 becomes 0, 4, 10, 10. A covered corner passes neither this test nor the
    // next and changes nothing.
    if (covered.getWidth() >= getWidth()) {
        if (top < covered.top)
            bottom = covered.top;
        else if (covered.bottom < bottom)
            top = covered.bottom;
    }
    // After a horizontal cut this can hold as well, but the covered part then reaches both sides
    // and neither branch applies.
    if (covered.getHeight() >= getHeight()) {
        if (left < covered.left)
            right = covered.left;
        else if (covered.right < right)
            left = covered.right;
    }
}

}  // namespace FTypes
