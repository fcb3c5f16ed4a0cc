/*
 * Checks the integer transform and the polygon built on a flat array of coordinates. A transform
 * scales first and then adds its offset, and its inverse undoes this in the opposite order. A
 * polygon counts coordinates, two per point, and widens its bounds as points arrive. Its binary
 * reader must keep the count within the capacity, whatever the record claims.
 */
#include <gtest/gtest.h>

#include "core/FClassRegistry.h"
#include "gui/GraphicsArchive.h"
#include "gui/graphics/UPolygon.h"
#include "gui/graphics/UTransform2D.h"

using namespace graphicstest;

TEST(UTransform2DTest, MapsAndMapsBack)
{
    UTransform2D transform(FTypes::Point(10, 20));
    transform.scale(FTypes::Point(2, 3));
    FTypes::Point p(1, 1);
    transform.transform(p);
    // Scale first, then offset: 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23.
    EXPECT_EQ(p.h, 12);
    EXPECT_EQ(p.v, 23);
    transform.untransform(p);
    EXPECT_EQ(p.h, 1);
    EXPECT_EQ(p.v, 1);

    FTypes::Rect r(1, 2, 3, 4);
    transform.transform(r);
    EXPECT_EQ(r, FTypes::Rect(12, 26, 16, 32));
    transform.untransform(r);
    EXPECT_EQ(r, FTypes::Rect(1, 2, 3, 4));

    // division truncates toward zero
    FTypes::Point between(13, 21);
    // (13 - 10) / 2 gives 1 and (21 - 20) / 3 gives 0, so a point between grid steps does not
    // survive the way back and forth.
    transform.untransform(between);
    EXPECT_EQ(between.h, 1);
    EXPECT_EQ(between.v, 0);
}

TEST(UTransform2DTest, UnitScaleIsPureOffsetAndResetIsIdentity)
{
    UTransform2D transform;
    transform.translate(FTypes::Point(-5, 7));
    // Offsets add up to (-4, 8), which takes (100, 100) to (96, 108).
    transform.translate(FTypes::Point(1, 1));
    FTypes::Point p(100, 100);
    transform.transform(p);
    EXPECT_EQ(p.h, 96);
    EXPECT_EQ(p.v, 108);
    transform.reset();
    transform.transform(p);
    EXPECT_EQ(p.h, 96);
    UTransform2D* copy = static_cast<UTransform2D*>(transform.clone());
    EXPECT_EQ(copy->getRefCount(), 1);
    EXPECT_EQ(copy->getScale().h, 1);
    copy->release();
}

TEST(UTransform2DTest, ZeroScaleNeverDividesByZero)
{
    UTransform2D transform(FTypes::Point(4, 4));
    transform.scale(FTypes::Point(0, 0));
    FTypes::Point p(9, 9);
    transform.transform(p);
    // 9 * 0 + 4 leaves just the offset. The way back has no answer with a zero scale and gives 0
    // instead of dividing.
    EXPECT_EQ(p.h, 4);
    transform.untransform(p);
    EXPECT_EQ(p.h, 0);
}

TEST(UPolygonTest, FactoryPolygonGrowsByAFixedStep)
{
    CmObject* made = FClassRegistry::instance()->createInstance("UPolygon");
    ASSERT_NE(made, nullptr);
    auto* polygon = static_cast<UPolygon*>(made);
    // Capacity is counted in coordinates: 48 is room for 24 points. The 25th makes the array grow
    // by 512 to 560, so single points rarely cause a new allocation.
    EXPECT_EQ(polygon->getCapacity(), 48);
    for (int32 i = 0; i < 24; ++i)
        polygon->addPoint(FTypes::Point(i, -i));
    EXPECT_EQ(polygon->getCapacity(), 48);
    polygon->addPoint(FTypes::Point(24, -24));
    EXPECT_EQ(polygon->getCapacity(), 560);
    EXPECT_EQ(polygon->getPointCount(), 25);
    EXPECT_EQ(polygon->getPoint(24).h, 24);
    EXPECT_EQ(polygon->getPoint(0).v, 0);
    EXPECT_EQ(polygon->getBounds(), FTypes::Rect(0, -24, 24, 0));
    made->release();
}

TEST(UPolygonTest, BoundsHoldTheExtremesAndAreNeverReset)
{
    UPolygon polygon;
    polygon.setStart(FTypes::Point(5, 7));
    EXPECT_EQ(polygon.getBounds(), FTypes::Rect(5, 7, 5, 7));

    UPolygon triangle;
    triangle.setStart(FTypes::Point(0, 0));
    triangle.addPoint(FTypes::Point(10, 0));
    triangle.addPoint(FTypes::Point(10, 10));
    EXPECT_EQ(triangle.getBounds(), FTypes::Rect(0, 0, 10, 10));

    // offset moves the points but not the bounds, which still describe the old place.
    triangle.offset(10, 0);
    EXPECT_EQ(triangle.getPoint(0).h, 10);
    EXPECT_EQ(triangle.getBounds(), FTypes::Rect(0, 0, 10, 10));

    UPolygon moved;
    moved.setStart(FTypes::Point(100, 100));
    // clear drops the points and keeps the bounds, so the old (100, 100) still stretches them
    // after the new start at (0, 0). setBounds is the way to replace them.
    moved.clear();
    moved.setStart(FTypes::Point(0, 0));
    EXPECT_EQ(moved.getCount(), 2);
    EXPECT_EQ(moved.getBounds(), FTypes::Rect(0, 0, 100, 100));
    moved.setBounds(URect(1, 1, 2, 2));
    EXPECT_EQ(moved.getBounds(), FTypes::Rect(1, 1, 2, 2));
}

TEST(UPolygonTest, SetRectGivesFourClockwisePoints)
{
    UPolygon polygon;
    polygon.setRect(FTypes::Rect(0, 0, 10, 5));
    EXPECT_EQ(polygon.getCount(), 8);
    // The points run from top left over top right and bottom right to bottom left, without
    // repeating the first.
    const int32 expected[] = {0, 0, 10, 0, 10, 5, 0, 5};
    for (int32 i = 0; i < 8; ++i)
        EXPECT_EQ(polygon.getCoords()[i], expected[i]) << i;
    EXPECT_EQ(polygon.getBounds(), FTypes::Rect(0, 0, 10, 5));
}

// A polygon made without room for a point grows instead of writing past
// its array.
TEST(UPolygonTest, SetStartGrowsAnEmptyPolygon)
{
    UPolygon empty(0);
    EXPECT_EQ(empty.getCapacity(), 0);
    empty.setStart(FTypes::Point(3, 4));
    EXPECT_EQ(empty.getCount(), 2);
    EXPECT_GE(empty.getCapacity(), 2);
    EXPECT_EQ(empty.getPoint(0).v, 4);

    // An odd capacity of 3 has room for one point and a half. The check has to ask for both
    // coordinates of the new point, or the second would be written past the end.
    UPolygon odd(3);
    odd.setStart(FTypes::Point(1, 1));
    odd.addPoint(FTypes::Point(2, 2));  // would land at 2..3 of 3
    EXPECT_EQ(odd.getPointCount(), 2);
    EXPECT_EQ(odd.getPoint(1).h, 2);
}

TEST(UPolygonTest, CopyKeepsCapacityAndPoints)
{
    UPolygon polygon;
    polygon.setRect(FTypes::Rect(1, 2, 3, 4));
    polygon.addRef();
    UPolygon copy(polygon);
    EXPECT_EQ(copy.getRefCount(), 1);
    EXPECT_EQ(copy.getCapacity(), polygon.getCapacity());
    EXPECT_EQ(copy.getCount(), 8);
    EXPECT_EQ(copy.getPoint(2).h, 3);
    EXPECT_EQ(copy.getBounds(), polygon.getBounds());
    // Takes back the extra reference, which the copy did not inherit.
    polygon.release();
}

TEST(UPolygonTest, BinaryFormIsCountAndCoordinates)
{
    UPolygon polygon;
    polygon.setStart(FTypes::Point(1, -2));
    polygon.addPoint(FTypes::Point(3, 4));
    // The leading 4 is the number of coordinates, so it stands for two points.
    EXPECT_EQ(fieldsOf(polygon), be32({4, 1, -2, 3, 4}));

    UPolygon back;
    EXPECT_TRUE(readFields(back, be32({4, 1, -2, 3, 4})));
    EXPECT_EQ(back.getCount(), 4);
    EXPECT_EQ(back.getPoint(1).v, 4);
    // the bounds are not read
    EXPECT_EQ(back.getBounds(), FTypes::Rect(32000, 32000, -32000, -32000));
}

TEST(UPolygonTest, ArchivedCountBeyondTheCapacityGrowsTheArray)
{
    graphicstest::Bytes bytes = be32({100});
    for (int32 i = 0; i < 100; ++i)
        bytes = bytes + be32({i});
    // The array starts with room for 4 values and has to grow to 100 before the coordinates are
    // read into it.
    UPolygon polygon(4);
    EXPECT_TRUE(readFields(polygon, bytes));
    EXPECT_EQ(polygon.getCount(), 100);
    EXPECT_GE(polygon.getCapacity(), 100);
    EXPECT_EQ(polygon.getCoords()[99], 99);
}

// Counts from outside that no polygon could have are refused, and the
// polygon stays as it was.
TEST(UPolygonTest, BrokenArchivedCountsAreRefused)
{
    const graphicstest::Bytes records[] = {
        be32({-2, 1, 2}),          // negative
        be32({3, 1, 2, 3}),        // odd
        be32({0x7FFFFFFE, 1, 2}),  // absurdly large
        be32({6, 1, 2}),           // ends short
    };
    for (const auto& record : records) {
        UPolygon polygon;
        polygon.setStart(FTypes::Point(9, 9));
        EXPECT_FALSE(readFields(polygon, record));
        // Whatever a refused record leaves behind, the count must not exceed the array.
        EXPECT_LE(polygon.getCount(), polygon.getCapacity());
    }
    UPolygon polygon;
    polygon.setStart(FTypes::Point(9, 9));
    // A negative count is refused before anything is stored, so the point (9, 9) is still there.
    EXPECT_FALSE(readFields(polygon, be32({-2})));
    EXPECT_EQ(polygon.getCount(), 2);
    EXPECT_EQ(polygon.getPoint(0).h, 9);
}
