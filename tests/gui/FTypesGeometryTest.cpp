/*
 * Checks integer points and rectangles by exact value, from building and moving them to set
 * operations, centring and line clipping. Nothing is shared between the tests, so each builds its
 * own rectangles, mostly 10 or 100 units square at the origin. Many of the operations change the
 * object they are called on, which is why the table loops start every row from a fresh copy.
 * Results are compared edge by edge in the order left, top, right, bottom, and failing table rows
 * are printed in that same order.
 */
#include <gtest/gtest.h>

#include "gui/graphics/FTypesGeometry.h"

using FTypes::Point;
using FTypes::Rect;

namespace {

// Prints the edges in the order the four-argument constructor takes them, so "1,2,5,7" in a
// failure message can be copied straight into a table row.
std::string show(const Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

TEST(FTypesRectTest, ConstructorsFillTheEdges)
{
    EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
    // Two plain numbers are a width and a height from the origin, two points are opposite corners,
    // and a point with two numbers is a corner and a size: 1 + 10 gives right 11, 2 + 20 gives
    // bottom 22.
    EXPECT_EQ(Rect(30, 20), Rect(0, 0, 30, 20));
    EXPECT_EQ(Rect(Point(1, 2), Point(5, 7)), Rect(1, 2, 5, 7));
    EXPECT_EQ(Rect(Point(1, 2), 10, 20), Rect(1, 2, 11, 22));
    EXPECT_EQ(Rect(0, 0, 10, 20).getWidth(), 10);
    EXPECT_EQ(Rect(0, 0, 10, 20).getHeight(), 20);
}

TEST(FTypesRectTest, EmptinessCountsInvertedRectanglesAsEmpty)
{
    EXPECT_FALSE(Rect(0, 0, 1, 1).isEmpty());
    EXPECT_TRUE(Rect(0, 0, 0, 10).isEmpty());
    EXPECT_TRUE(Rect(0, 0, 10, 0).isEmpty());
    // This inverted rectangle is the starting value for collecting a bounding box; the union table
    // below joins it with a real one.
    EXPECT_TRUE(Rect(30000, 30000, -30000, -30000).isEmpty());
}

TEST(FTypesRectTest, OffsetMoveAndInset)
{
    Rect r(0, 0, 10, 10);
    r.offset(5, -3);
    EXPECT_EQ(r, Rect(5, -3, 15, 7));
    r.offset(Point(-5, 3));
    EXPECT_EQ(r, Rect(0, 0, 10, 10));
    // Unlike offset, moveTo takes the new top left corner itself and keeps the size of 10 by 10.
    r.moveTo(Point(100, 200));
    EXPECT_EQ(r, Rect(100, 200, 110, 210));
    r = Rect(0, 0, 10, 10);
    r.inset(2);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    // The axes are independent and a negative amount grows: left 2 - 1 and right 8 + 1 widen,
    // while top 2 + 1 and bottom 8 - 1 shrink.
    r.inset(-1, 1);
    EXPECT_EQ(r, Rect(1, 3, 9, 7));
    // One amount per edge: left 1 + 1, top 3 + 2, right 9 - 3, bottom 7 - 4. The top at 5 ends up
    // below the bottom at 3.
    r.inset(1, 2, 3, 4);
    EXPECT_EQ(r, Rect(2, 5, 6, 3));  // never normalised
}

// One row per pair: join, in-place intersect and intersection into a result.
TEST(FTypesRectTest, UnionAndIntersectionTable)
{
    // Each expected rectangle is followed by the return value of its operation: join, then
    // intersect, then intersection. The last flag is for intersects, which writes nothing.
    struct Case
    {
        Rect a, b;
        Rect joined;
        bool joinResult;
        Rect intersected;
        bool intersectResult;
        Rect intersection;
        bool intersectionResult;
        bool intersects;
    };
    const Case cases[] = {
        // overlapping
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {0, 0, 15, 15}, true, {5, 5, 10, 10}, true, {5, 5, 10, 10}, true, true},
        // touching at an edge: intersects, yet the in-place form is empty
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 20, 10}, true, {10, 0, 10, 10}, false, {10, 0, 10, 10}, true, true},
        // disjoint: the in-place form collapses at the far edge, the other clears
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, true, {20, 20, 20, 20}, false, {0, 0, 0, 0}, false, false},
        // joining with the empty origin rectangle pulls the union to the origin
        {{5, 5, 10, 10}, {0, 0, 0, 0}, {0, 0, 10, 10}, true, {5, 5, 5, 5}, false, {0, 0, 0, 0}, false, false},
        // the inverted bounding start leaves the other unchanged
        {{30000, 30000, -30000, -30000}, {1, 2, 3, 4}, {1, 2, 3, 4}, true, {30000, 30000, 30000, 30000}, false,
         {0, 0, 0, 0}, false, false},
        // contained
        {{0, 0, 100, 100}, {10, 10, 20, 20}, {0, 0, 100, 100}, true, {10, 10, 20, 20}, true, {10, 10, 20, 20}, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.a) + " with " + show(c.b));
        Rect joined = c.a;
        EXPECT_EQ(joined.join(c.b), c.joinResult);
        EXPECT_EQ(joined, c.joined) << show(joined);
        Rect intersected = c.a;
        EXPECT_EQ(intersected.intersect(c.b), c.intersectResult);
        EXPECT_EQ(intersected, c.intersected) << show(intersected);
        // Starts with a value no row expects, so a result that was cleared to zeros can be told
        // from one that was never written.
        Rect out(9, 9, 9, 9);
        EXPECT_EQ(c.a.intersection(c.b, out), c.intersectionResult);
        EXPECT_EQ(out, c.intersection) << show(out);
        EXPECT_EQ(c.a.intersects(c.b), c.intersects);
    }
}

TEST(FTypesRectTest, IntersectionMayWriteIntoItself)
{
    Rect r(0, 0, 10, 10);
    // The receiver is also the output, so clearing or filling the output before all input edges
    // are read would spoil the result.
    EXPECT_TRUE(r.intersection(Rect(5, 5, 20, 20), r));
    EXPECT_EQ(r, Rect(5, 5, 10, 10));
}

TEST(FTypesRectTest, OneAxisIntersections)
{
    const Rect r(0, 0, 10, 10);
    // Only the named axis counts: these two are far apart vertically. A shared edge at 10 is a
    // hit, while a start at 11 is a miss.
    EXPECT_TRUE(r.intersectsH(Rect(10, 50, 20, 60)));
    EXPECT_FALSE(r.intersectsH(Rect(11, 0, 20, 10)));
    EXPECT_TRUE(r.intersectsV(Rect(50, 10, 60, 20)));
    EXPECT_FALSE(r.intersectsV(Rect(0, 11, 10, 20)));
}

TEST(FTypesRectTest, PointsInsideExcludeRightAndBottomButBoundingReachesThem)
{
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.pointInside(Point(0, 0)));
    EXPECT_TRUE(r.pointInside(Point(9, 9)));
    EXPECT_FALSE(r.pointInside(Point(10, 0)));
    EXPECT_FALSE(r.pointInside(Point(0, 10)));
    EXPECT_FALSE(Rect(5, 5, 0, 0).pointInside(Point(2, 2)));

    Point p(15, -4);
    // Clamping includes the right and bottom edges, so 15,-4 becomes 10,0, a point that
    // pointInside refuses above. Code that needs an inside point can't rely on bounding alone.
    r.boundPoint(p);
    EXPECT_EQ(p.h, 10);
    EXPECT_EQ(p.v, 0);
    Point q(-3, 99);
    EXPECT_TRUE(q.bound(r));
    EXPECT_EQ(q.h, 0);
    EXPECT_EQ(q.v, 10);
    EXPECT_TRUE(Point(3, 3).isInside(r));
    EXPECT_DOUBLE_EQ(Point(0, 0).distance(Point(3, 4)), 5.0);
}

TEST(FTypesRectTest, RectAndLineInside)
{
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.rectInside(Rect(0, 0, 10, 10)));
    // Rectangles may share the outer edges, and an empty one still counts as inside when its
    // corners fit.
    EXPECT_TRUE(r.rectInside(Rect(5, 5, 5, 5)));
    EXPECT_FALSE(r.rectInside(Rect(5, 5, 11, 6)));
    EXPECT_TRUE(r.lineInside(Point(0, 0), Point(9, 9)));
    // The line ends follow the exclusive rule of pointInside, so an end at 10 is already outside.
    EXPECT_FALSE(r.lineInside(Point(0, 0), Point(10, 9)));
}

TEST(FTypesRectTest, CentringTruncatesTowardZero)
{
    Rect small(0, 0, 2, 2);
    // Half the spare width is the new offset: (5 - 2) / 2 gives 1, so an odd spare unit falls on
    // the right.
    small.centerH(Rect(0, 0, 5, 5));
    EXPECT_EQ(small, Rect(1, 0, 3, 2));
    Rect large(0, 0, 5, 5);
    large.centerH(Rect(0, 0, 2, 2));
    EXPECT_EQ(large, Rect(-1, 0, 4, 5));  // -3 / 2 truncates to -1
    Rect both(0, 0, 4, 2);
    // Horizontally 10 + (10 - 4) / 2 is 13, vertically 20 + (10 - 2) / 2 is 24; the size stays 4
    // by 2.
    both.center(Rect(10, 20, 20, 30));
    EXPECT_EQ(both, Rect(13, 24, 17, 26));
    Rect vertical(0, 0, 4, 2);
    vertical.centerV(Rect(10, 20, 20, 30));
    EXPECT_EQ(vertical, Rect(0, 24, 4, 26));
}

TEST(FTypesRectTest, MoveInside)
{
    Rect wide(0, 0, 50, 10);
    // A rectangle wider than the target can't fit, so the call answers false and has to leave it
    // where it was.
    EXPECT_FALSE(wide.moveInside(Rect(0, 0, 40, 100)));
    EXPECT_EQ(wide, Rect(0, 0, 50, 10));
    Rect corner(-5, 95, 5, 105);
    // Both axes move at once by the least distance: left goes from -5 to 0, and bottom from 105 to
    // 100, which takes top to 90.
    EXPECT_TRUE(corner.moveInside(Rect(0, 0, 100, 100)));
    EXPECT_EQ(corner, Rect(0, 90, 10, 100));
    Rect right(95, 0, 105, 10);
    EXPECT_TRUE(right.moveInside(Rect(0, 0, 100, 100)));
    EXPECT_EQ(right, Rect(90, 0, 100, 10));
}

TEST(FTypesRectTest, SubtractTable)
{
    // The answer has to be a single rectangle, so something is cut only where the other one spans
    // the full width or height. A partial bite would leave an L or a ring, and then the rectangle
    // stays whole.
    struct Case
    {
        Rect other;
        Rect expected;
    };
    const Case cases[] = {
        {{-5, -5, 15, 4}, {0, 4, 10, 10}},    // top band removed
        {{-5, 6, 15, 15}, {0, 0, 10, 6}},     // bottom band removed
        {{-5, -5, 15, 15}, {0, 0, 0, 0}},     // covered wholly
        {{3, 3, 6, 6}, {0, 0, 10, 10}},       // a hole: unchanged
        {{-5, -5, 4, 15}, {4, 0, 10, 10}},    // left band removed
        {{6, -5, 15, 15}, {0, 0, 6, 10}},     // right band removed
        {{-5, 2, 4, 8}, {0, 0, 10, 10}},      // covers no whole band
        {{20, 20, 30, 30}, {0, 0, 10, 10}},   // disjoint
        {{10, 0, 20, 10}, {0, 0, 10, 10}},    // touching only
    };
    for (const Case& c : cases) {
        Rect r(0, 0, 10, 10);
        r.subtract(c.other);
        EXPECT_EQ(r, c.expected) << "minus " << show(c.other) << " gives " << show(r);
    }
}

TEST(FTypesRectTest, ClipLine)
{
    const Rect r(0, 0, 100, 100);
    // wholly inside: unchanged
    Point a(10, 20), b(30, 50);
    // clipLine moves its two points in place, which is why the ends are checked after each call.
    EXPECT_TRUE(r.clipLine(a, b));
    EXPECT_EQ(a.h, 10);
    EXPECT_EQ(b.v, 50);
    // both beyond the same edge
    Point c(-10, -5), d(-20, 50);
    EXPECT_FALSE(r.clipLine(c, d));
    // a diagonal crossing the whole rectangle is cut at its corners
    Point e(-50, -50), f(150, 150);
    EXPECT_TRUE(r.clipLine(e, f));
    EXPECT_EQ(e.h, 0);
    EXPECT_EQ(e.v, 0);
    EXPECT_EQ(f.h, 100);
    EXPECT_EQ(f.v, 100);
    // one end outside the bottom edge
    Point g(50, 50), h(60, 150);
    EXPECT_TRUE(r.clipLine(g, h));
    EXPECT_EQ(h.v, 100);
    // The cut end slides along the line: 50 of the 100 vertical units remain, so h is 50 + 10 * 50
    // / 100 = 55.
    EXPECT_EQ(h.h, 55);
    // passing by the corner outside the rectangle
    Point i(-10, 5), j(5, -10);
    // One end is left of the rectangle and the other above it, so no single edge rules the line
    // out. It meets h = 0 at v = -5, and only that shows the miss.
    EXPECT_FALSE(r.clipLine(i, j));
    // lineIntersects leaves its points alone
    const Point k(-50, -50), l(150, 150);
    EXPECT_TRUE(r.lineIntersects(k, l));
    EXPECT_FALSE(r.lineIntersects(Point(-10, 5), Point(5, -10)));
}

// Callers clip axis-parallel lines themselves; one that arrives anyway is
// clamped rather than divided by a zero slope.
TEST(FTypesRectTest, ClipLineCopesWithAxisParallelSegments)
{
    const Rect r(0, 0, 100, 100);
    Point a(50, -20), b(50, 300);
    EXPECT_TRUE(r.clipLine(a, b));
    EXPECT_EQ(a.v, 0);
    EXPECT_EQ(b.v, 100);
    Point c(-20, 40), d(300, 40);
    EXPECT_TRUE(r.clipLine(c, d));
    EXPECT_EQ(c.h, 0);
    EXPECT_EQ(d.h, 100);
    Point e(150, -20), f(150, 300);
    // Both ends are right of 100, so clamping must not pull this vertical line onto the edge.
    EXPECT_FALSE(r.clipLine(e, f));
}
