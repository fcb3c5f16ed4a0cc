/*
 * Checks two kinds of palette: a table of fixed size whose entries hold a colour, a use count and
 * share one changed flag, and an RGB palette in which a colour is its own index. In the table,
 * useColor and releaseColor look an entry up by colour, while addUse and removeUse take its index.
 * The tests clear the flag before a step to see whether that step sets it.
 */
#include <gtest/gtest.h>

#include "gui/graphics/UColor.h"
#include "gui/graphics/UPalette.h"

TEST(UPaletteTest, NewPaletteHasBlackAtOneAndEveryOtherEntryFree)
{
    UPalette palette;
    EXPECT_EQ(palette.getSize(), 256);
    EXPECT_EQ(palette.getUsedCount(), 0);
    // Black is present in entry 1 without being in use: the used count looks at use counts, not at
    // stored colours.
    EXPECT_EQ(palette.getColor(1), 0u);
    EXPECT_EQ(palette.getColor(0), UAbstractPalette::kFree);
    EXPECT_EQ(palette.getColor(255), UAbstractPalette::kFree);
    EXPECT_EQ(palette.findColor(0xFFFFFFFF), 0);
    EXPECT_EQ(palette.findColor(0), 1);
    EXPECT_EQ(palette.getHandle(), 0u);
    // A new palette already counts as changed, which is why other tests clear the flag first.
    EXPECT_TRUE(palette.isChanged());
    EXPECT_TRUE(palette.isKindOf("UAbstractPalette"));
    EXPECT_TRUE(palette.isKindOf("CmObject"));
}

TEST(UPaletteTest, UseCounts)
{
    UPalette palette;
    palette.setChanged(false);
    // The 0 for an absent colour looks like index 0; findColor tells them apart by returning -1.
    EXPECT_EQ(palette.useColor(0x123456), 0);  // absent: 0, nothing allocated
    EXPECT_EQ(palette.getUseCount(0), 0);
    EXPECT_EQ(palette.getUsedCount(), 0);
    EXPECT_FALSE(palette.isChanged());

    palette.setColor(0x123456, 5);
    EXPECT_TRUE(palette.isChanged());
    EXPECT_EQ(palette.getUseCount(5), 1);
    EXPECT_EQ(palette.useColor(0x123456), 5);
    EXPECT_EQ(palette.getUseCount(5), 2);
    // This counts entries in use, not uses: entry 5 has two uses and counts once.
    EXPECT_EQ(palette.getUsedCount(), 1);

    palette.setChanged(false);
    // The result is the number of uses left, here 2 - 1 = 1. The flag stays clear until the count
    // reaches 0.
    EXPECT_EQ(palette.releaseColor(0x123456), 1);
    EXPECT_FALSE(palette.isChanged());
    EXPECT_EQ(palette.removeUse(5), 0);
    EXPECT_TRUE(palette.isChanged());  // fell out of use
    palette.setChanged(false);
    EXPECT_EQ(palette.removeUse(5), 0);  // already 0: nothing changes
    EXPECT_FALSE(palette.isChanged());
    EXPECT_EQ(palette.getUseCount(5), 0);
    EXPECT_EQ(palette.releaseColor(0xABCDEF), 0);

    // setting the same colour again does not mark a change
    palette.setColor(0x123456, 5);
    // Entry 5 kept its colour when its count fell to 0, so storing the same colour is no change.
    EXPECT_FALSE(palette.isChanged());
    // The count is set to 7 outright, not added to the existing one.
    palette.setColorAndUse(0x654321, 5, 7);
    EXPECT_TRUE(palette.isChanged());
    EXPECT_EQ(palette.getUseCount(5), 7);
    EXPECT_EQ(palette.getColor(5), 0x654321u);
    palette.setUseCount(5, 3);
    EXPECT_EQ(palette.getUseCount(5), 3);
    palette.setColorAt(0x111111, 6);
    EXPECT_EQ(palette.getColor(6), 0x111111u);
    EXPECT_EQ(palette.getUseCount(6), 0);
}

TEST(UPaletteTest, IndexesOutsideTheTableChangeNothing)
{
    UPalette palette(4);
    palette.setChanged(false);
    // Covers just below and just past the four entries, a distant index and the lowest int32.
    // Reading gives 0 rather than kFree.
    for (int32 index : {-1, 4, 1000, int32(0x80000000)}) {
        EXPECT_EQ(palette.getColor(index), 0u) << index;
        EXPECT_EQ(palette.addUse(index), 0) << index;
        EXPECT_EQ(palette.removeUse(index), 0) << index;
        EXPECT_EQ(palette.getUseCount(index), 0) << index;
        palette.setColor(0x123456, index);
        palette.setColorAndUse(0x123456, index, 3);
        palette.setColorAt(0x123456, index);
        palette.setUseCount(index, 9);
    }
    EXPECT_FALSE(palette.isChanged());
    EXPECT_EQ(palette.findColor(0x123456), -1);

    UPalette empty(0);
    EXPECT_EQ(empty.getSize(), 0);
    EXPECT_EQ(empty.findColor(0xFFFFFFFF), -1);
    EXPECT_EQ(empty.getUsedCount(), 0);
    EXPECT_EQ(empty.useColor(0), 0);
    UPalette negative(-5);
    EXPECT_EQ(negative.getSize(), 0);
    // With one entry there is no index 1 to hold black, so only a free entry remains.
    UPalette single(1);
    EXPECT_EQ(single.getColor(0), UAbstractPalette::kFree);
}

TEST(UPaletteTest, CloneCopiesTheTables)
{
    UPalette palette(8);
    palette.setColor(0x010203, 2);
    // The clone starts with one reference, which the caller must release.
    auto* clone = static_cast<UPalette*>(palette.clone());
    EXPECT_EQ(clone->getRefCount(), 1);
    EXPECT_EQ(clone->getSize(), 8);
    EXPECT_EQ(clone->getColor(2), 0x010203u);
    EXPECT_EQ(clone->getUseCount(2), 1);
    clone->setColor(0x999999, 2);
    EXPECT_EQ(palette.getColor(2), 0x010203u);
    clone->release();
}

TEST(URgbPaletteTest, EveryColourIsItsOwnIndex)
{
    URgbPalette palette;
    EXPECT_EQ(palette.getSize(), 0x1000000);
    EXPECT_EQ(palette.getUsedCount(), 0x1000000);
    for (uint32 color : {0u, 0x123456u, 0xFFFFFFu}) {
        EXPECT_EQ(palette.findColor(color), int32(color));
        EXPECT_EQ(palette.useColor(color), int32(color));
        EXPECT_EQ(palette.getColor(int32(color)), color);
    }
    // Use counts are fixed at 1, so releasing, adding and removing all return 1.
    EXPECT_EQ(palette.releaseColor(5), 1);
    EXPECT_EQ(palette.addUse(5), 1);
    EXPECT_EQ(palette.removeUse(5), 1);
    EXPECT_EQ(palette.getUseCount(5), 1);
    // The call returns true but leaves its argument alone; the preset 0x112233 would reveal a
    // write.
    UColor color(uint32(0x112233));
    EXPECT_TRUE(palette.getColorInto(3, color));
    EXPECT_EQ(color.getRGB(), 0x112233u);  // not filled
    auto* clone = static_cast<URgbPalette*>(palette.clone());
    EXPECT_EQ(clone->getHandle(), 0u);
    clone->release();
}
