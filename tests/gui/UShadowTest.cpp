/*
 * Checks a shadow's values, its equality and its two stored forms, binary fields and named
 * attributes. The device colour is derived from the colour and the alpha, so the tests look at it
 * again after construction, setColor, assignment and both kinds of reading, where a stale value
 * could remain.
 */
#include <gtest/gtest.h>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "core/FClassRegistry.h"
#include "gui/GraphicsArchive.h"
#include "gui/graphics/UShadow.h"

using namespace graphicstest;

TEST(UShadowTest, DefaultIsABlackShadowOnePixelRightAndDown)
{
    CmObject* made = FClassRegistry::instance()->createInstance("UShadow");
    ASSERT_NE(made, nullptr);
    const auto* shadow = static_cast<UShadow*>(made);
    EXPECT_EQ(shadow->getOffset().h, 1);
    EXPECT_EQ(shadow->getOffset().v, 1);
    EXPECT_EQ(shadow->getColor().getRGB(), 0u);
    EXPECT_FLOAT_EQ(shadow->getAlpha(), 0.333f);
    EXPECT_FLOAT_EQ(shadow->getBlurFactor(), 0.0f);
    // The alpha is held as a float, so the expected value is the widened float; the double 0.333
    // would differ slightly.
    EXPECT_DOUBLE_EQ(shadow->getCGColor().alpha, double(0.333f));
    EXPECT_DOUBLE_EQ(shadow->getCGColor().red, 0.0);
    made->release();

    UShadow offsetOnly(UPoint(-2, 5));
    EXPECT_EQ(offsetOnly.getOffset().h, -2);
    EXPECT_FLOAT_EQ(offsetOnly.getAlpha(), 0.333f);
}

TEST(UShadowTest, DeviceColourFollowsColourAndAlpha)
{
    UShadow shadow(UPoint(2, 2), UColor(0x8000, 0, 0), 3.0f, 0.5f);
    EXPECT_FLOAT_EQ(shadow.getBlurFactor(), 3.0f);
    // Components run to 65536: 0x8000 / 65536 = 0.5, and 0x4000 below gives 0.25.
    EXPECT_DOUBLE_EQ(shadow.getCGColor().red, 0.5);
    EXPECT_DOUBLE_EQ(shadow.getCGColor().alpha, 0.5);
    shadow.setColor(UColor(0, 0x4000, 0));
    EXPECT_DOUBLE_EQ(shadow.getCGColor().red, 0.0);
    EXPECT_DOUBLE_EQ(shadow.getCGColor().green, 0.25);
}

TEST(UShadowTest, AssignmentAndEquality)
{
    UShadow source(UPoint(3, 4), UColor(UColor::kRed), 2.0f, 0.75f);
    UShadow target;
    // Raises the target's count to 2 while the source stays at 1, so the check below shows that
    // assignment leaves the reference count alone.
    target.addRef();
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.getRefCount(), 2);
    EXPECT_EQ(target.getCGColor(), source.getCGColor());
    target.release();

    UShadow blurred(source);
    EXPECT_TRUE(blurred == source);
    // Differs from the source in blur alone, and the next one in the vertical offset alone, so
    // each field must take part in the comparison.
    UShadow other(UPoint(3, 4), UColor(UColor::kRed), 2.5f, 0.75f);
    EXPECT_FALSE(other == source);
    UShadow moved(UPoint(3, 5), UColor(UColor::kRed), 2.0f, 0.75f);
    EXPECT_TRUE(moved != source);
}

TEST(UShadowTest, BinaryRoundTrip)
{
    UShadow shadow(UPoint(-1, 2), UColor(0x1100, 0x2200, 0x3300), 4.0f, 0.25f);
    const Bytes written = fieldsOf(shadow);
    // Two 32-bit offsets, three 16-bit colour components, then 8 bytes for blur and alpha, 22 in
    // all. The device colour is not stored and has to be rebuilt on reading.
    ASSERT_EQ(written.size(), 8u + 6u + 8u);
    // The colour is written as red, blue, green, which is why 0x3300 comes before 0x2200.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 14), be32({-1, 2}) + be16({0x1100, 0x3300, 0x2200}));
    UShadow back;
    EXPECT_TRUE(readFields(back, written));
    EXPECT_TRUE(back == shadow);
    EXPECT_EQ(back.getCGColor(), shadow.getCGColor());
    // Cut to 16 bytes, the data holds only 2 of the last 8, and reading must report failure.
    EXPECT_FALSE(readFields(back, Bytes(written.begin(), written.begin() + 16)));

    archivetest::Bytes first, second;
    auto copy = archivetest::roundTrip(&shadow, first, second);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(*static_cast<UShadow*>(copy.get()) == shadow);
}

TEST(UShadowTest, AttributeForm)
{
    UShadow shadow(UPoint(6, 7), UColor(UColor::kRed), 1.5f, 0.5f);
    FAttributes attributes;
    EXPECT_TRUE(shadow.storeAttributes(attributes));
    // Offset and colour are nested members, checked for null before their values are read.
    ASSERT_NE(attributes.getMember("Offset"), nullptr);
    EXPECT_EQ(attributes.getMember("Offset")->getInt64("H"), 6);
    ASSERT_NE(attributes.getMember("Color"), nullptr);
    EXPECT_EQ(attributes.getMember("Color")->getInt64("Red"), 0xFF00);
    EXPECT_DOUBLE_EQ(attributes.getFloat("BlurFactor"), 1.5);

    UShadow restored;
    EXPECT_TRUE(restored.restoreAttributes(attributes));
    EXPECT_TRUE(restored == shadow);
    // Full red is 0xFF00 here, so the device value is 65280 / 65536 = 0.99609375 and not 1.
    EXPECT_DOUBLE_EQ(restored.getCGColor().red, 0xFF00 / 65536.0);
    EXPECT_DOUBLE_EQ(restored.getCGColor().alpha, 0.5);
}
