/*
 * Checks how points and rectangles are stored, restored, copied and compared. Values go out as
 * big-endian fields, as named attributes or through the object archive, and are read back into a
 * second object. Reference counts belong to each object and take no part in its value.
 */
#include <gtest/gtest.h>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "core/FClassRegistry.h"
#include "gui/GraphicsArchive.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

using namespace graphicstest;

TEST(URectTest, BinaryFormIsTopLeftBottomRight)
{
    URect rect(1, 2, 3, 4);
    // The constructor takes left, top, right, bottom, but the binary form puts top before left and
    // bottom before right, so 1, 2, 3, 4 is written as 2, 1, 4, 3.
    EXPECT_EQ(fieldsOf(rect), be32({2, 1, 4, 3}));

    URect back;
    EXPECT_TRUE(readFields(back, be32({2, 1, 4, 3})));
    EXPECT_EQ(back, FTypes::Rect(1, 2, 3, 4));
}

TEST(URectTest, ShortBinaryFormFails)
{
    URect rect(7, 7, 7, 7);
    // Two of the four fields are not enough, and reading reports failure.
    EXPECT_FALSE(readFields(rect, be32({2, 1})));
}

TEST(URectTest, RoundTripThroughTheObjectArchive)
{
    URect rect(-5, 6, 70000, -8);
    archivetest::Bytes first, second;
    auto copy = archivetest::roundTrip(&rect, first, second);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->isA("URect"));
    EXPECT_EQ(*static_cast<URect*>(copy.get()), rect);
    // Archiving the copy again must give the same bytes as the first pass.
    EXPECT_EQ(first, second);
}

TEST(URectTest, AttributesAreLTRBAndAbsentKeysKeepTheirEdge)
{
    URect rect(1, -2, 3, 4);
    FAttributes attributes;
    EXPECT_TRUE(rect.storeAttributes(attributes));
    EXPECT_EQ(attributes.getInt64("L"), 1);
    EXPECT_EQ(attributes.getInt64("T"), -2);
    EXPECT_EQ(attributes.getInt64("R"), 3);
    EXPECT_EQ(attributes.getInt64("B"), 4);

    FAttributes onlyLeft;
    onlyLeft.setInt("L", 42);
    URect restored(10, 20, 30, 40);
    EXPECT_TRUE(restored.restoreAttributes(onlyLeft));
    EXPECT_EQ(restored, FTypes::Rect(42, 20, 30, 40));
}

TEST(URectTest, CopiesStartWithTheirOwnCount)
{
    URect rect(1, 2, 3, 4);
    rect.addRef();
    rect.addRef();
    // A new object starts at 1, and two addRef calls make 3.
    ASSERT_EQ(rect.getRefCount(), 3);
    URect copy(rect);
    EXPECT_EQ(copy.getRefCount(), 1);
    EXPECT_EQ(copy, rect);
    CmObject* clone = rect.clone();
    EXPECT_EQ(clone->getRefCount(), 1);
    EXPECT_EQ(*static_cast<URect*>(clone), rect);
    clone->release();

    URect target(9, 9, 9, 9);
    target.addRef();
    target = rect;
    // Assignment copies the edges but keeps the target's own count of 2, since its holders have
    // not changed.
    EXPECT_EQ(target.getRefCount(), 2);
    EXPECT_EQ(target, rect);
    // Brings the stack objects back to a count of 1 before they are destroyed.
    rect.release();
    rect.release();
    target.release();
}

TEST(URectTest, ObjectEqualityIsIdentity)
{
    URect a(1, 2, 3, 4), b(1, 2, 3, 4);
    // isEqual asks whether it is the same object, while == compares the edges.
    EXPECT_FALSE(a.isEqual(&b));
    EXPECT_TRUE(a == b);
}

TEST(UPointTest, FormsAndFactory)
{
    UPoint point(-3, 70000);
    EXPECT_EQ(fieldsOf(point), be32({-3, 70000}));
    UPoint back;
    EXPECT_TRUE(readFields(back, be32({5, -6})));
    EXPECT_EQ(back.h, 5);
    EXPECT_EQ(back.v, -6);

    FAttributes attributes;
    EXPECT_TRUE(point.storeAttributes(attributes));
    EXPECT_EQ(attributes.getInt64("H"), -3);
    EXPECT_EQ(attributes.getInt64("V"), 70000);
    FAttributes onlyV;
    onlyV.setInt("V", 8);
    EXPECT_TRUE(back.restoreAttributes(onlyV));
    EXPECT_EQ(back.h, 5);
    EXPECT_EQ(back.v, 8);

    for (const char* name : {"UPoint", "URect"}) {
        CmObject* made = FClassRegistry::instance()->createInstance(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->isA(name));
        EXPECT_TRUE(made->isKindOf("CmObject"));
        // The caller owns the one reference of a factory object and has to release it.
        EXPECT_EQ(made->getRefCount(), 1);
        made->release();
    }
}
