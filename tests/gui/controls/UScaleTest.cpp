/*
 * Checks how a scale maps rows to pixels and back, and how its zoom is tied to a zoom value. Rows
 * have a default size that tabs override for single rows; tabs number rows from 1, while the
 * look-ups getPosition and getRowAt number them from 0. Helpers build a scale from a list of tabs
 * and read the tabs back for comparison, and a listener records what the scale sends out. The zoom
 * tests go through the scale first and then through the zoom value alone, whose position runs from
 * 0 to 10000.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/FMessage.h"
#include "gui/controls/UScale.h"
#include "gui/controls/UZoomValue.h"
#include "gui/values/UIntValue.h"

namespace {

struct TabSpec
{
    // Counted from 1: the tab {1, 50} sizes the row that the look-ups call row 0.
    int32 row;
    int32 size;
};

// A scale with the given tabs, set while announcements are off.
UScale* scaleWith(std::initializer_list<TabSpec> tabs, int32 defaultSize = 20)
{
    auto* scale = new UScale(1.0, 0.0, 1.0);
    scale->setNotify(false);
    scale->setDefaultSize(defaultSize);
    // Tabs have to be listed in ascending row order, since a tab at a new row pushes those behind
    // it down: {4, 10} followed by {2, 30} would leave the first at row 5.
    for (const TabSpec& tab : tabs)
        scale->setTab(tab.row, tab.size);
    scale->setNotify(true);
    return scale;
}

// Copies the tabs in index order into pairs, which can be compared with == where TabSpec cannot,
// so one EXPECT_EQ covers the whole list.
std::vector<std::pair<int32, int32>> tabsOf(const UScale& scale)
{
    std::vector<std::pair<int32, int32>> result;
    for (int32 i = 0; i < scale.countTabs(); ++i)
        result.emplace_back(scale.getTab(i).row, scale.getTab(i).size);
    return result;
}

// Serves both as a dependent, where update() counts only announcements with message 1, and as an
// edit listener, where notify() keeps the ids in order of arrival.
class Listener : public CmObject
{
public:
    CmObject* clone() const override { return new Listener; }
    void update(CmObject*, int32 message) override { changes += message == 1 ? 1 : 0; }
    int32 notify(FMessage* message) override
    {
        ids.emplace_back(message->getID());
        scale = message->getObjectAttr("Scale");
        return 1;
    }
    int changes = 0;
    std::vector<std::string> ids;
    // Taken from the latest message and not owned; it is only compared by address.
    CmObject* scale = nullptr;
};

struct LookupCase
{
    const char* what;
    std::vector<TabSpec> tabs;
    int32 row;        // getPosition(row) gives position
    int32 position;
    int32 pixel;      // getRowAt(pixel) gives rowAt and inTabs
    int32 rowAt;
    // True while the pixel lies before the end of the last tabbed row: with the tab {1, 50}, pixel
    // 49 is inside and pixel 50 is not. Without tabs it is false.
    bool inTabs;
};

class ScaleLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(ScaleLookup, PositionAndRowAgreeWithTheTabs)
{
    const LookupCase& c = GetParam();
    auto* scale = new UScale(1.0, 0.0, 1.0);
    for (const TabSpec& tab : c.tabs)
        scale->setTab(tab.row, tab.size);
    int32 pixels = -1;
    EXPECT_TRUE(scale->getPosition(c.row, pixels));
    EXPECT_EQ(c.position, pixels) << c.what;
    int32 row = -1;
    // The row is filled in even when the answer is false, so it is compared in either case.
    EXPECT_EQ(c.inTabs, scale->getRowAt(c.pixel, row)) << c.what;
    EXPECT_EQ(c.rowAt, row) << c.what;
    scale->release();
}

// In the last case the rows measure 20, 5, 20, 100 and 20, so row 5 begins at 165, and pixel 130
// falls in row 3, which covers 45 to 144.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleLookup,
                         ::testing::Values(LookupCase{"no tabs, row 3", {}, 3, 60, 59, 2, false},
                                           LookupCase{"no tabs, pixel on an edge", {}, 0, 0, 60, 3, false},
                                           LookupCase{"no tabs, just above the top", {}, -4, 0, -19, 0, false},
                                           LookupCase{"first row 50", {{1, 50}}, 1, 50, 49, 0, true},
                                           LookupCase{"first row 50, behind it", {{1, 50}}, 3, 90, 50, 1, false},
                                           LookupCase{"third row 50, before it", {{3, 50}}, 2, 40, 45, 2, true},
                                           LookupCase{"third row 50, behind it", {{3, 50}}, 3, 90, 95, 3, false},
                                           LookupCase{"gap before a tab", {{3, 50}}, 1, 20, 25, 1, true},
                                           LookupCase{"two tabs", {{2, 5}, {4, 100}}, 5, 165, 130, 3, true}),
                         [](const ::testing::TestParamInfo<LookupCase>& info) {
                             // Test names may not contain the spaces and commas found in the
                             // descriptions, so the index names the case.
                             return "case" + std::to_string(info.index);
                         });

// Every look-up agrees with a plain walk over the rows, near tabs and far
// behind them, with the rows' tops kept or searched.
TEST(UScale, LookUpsAgreeWithAWalkOverTheRows)
{
    for (const int32 farRow : {0, 300000}) {
        auto* scale = new UScale(1.0, 0.0, 1.0);
        std::vector<int32> sizes(700, 20);
        // The fixed seed gives the same tabs on every run, and unsigned arithmetic makes the
        // overflow in the generator well defined.
        uint32 seed = 12345;
        for (int32 i = 0; i < 60; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int32 row = int32(seed % 500) + 1;
            // Sizes run from 0 to 39, so rows without any pixel are possible.
            const int32 size = int32((seed >> 16) % 40);
            scale->setTab(row, size);
            scale->removeTab(row + 1);  // keeps the numbering of the others
            sizes[size_t(row - 1)] = size;
        }
        // A removeTab renumbers the tabs behind it: rebuild the expected
        // sizes from the scale's own tabs.
        std::fill(sizes.begin(), sizes.end(), 20);
        for (int32 i = 0; i < scale->countTabs(); ++i)
            sizes[size_t(scale->getTab(i).row - 1)] = scale->getTab(i).size;
        // Set only after the sizes are copied, because index 299999 would lie outside the 700
        // entries. The walk ends before row 650, so this tab must not alter any expected value.
        if (farRow)
            scale->setTab(farRow, 7);
        int64 top = 0;
        for (int32 row = 0; row < 650; ++row) {
            int32 pixels = -1;
            scale->getPosition(row, pixels);
            ASSERT_EQ(top, pixels) << "row " << row << " far " << farRow;
            const int32 size = sizes[size_t(row)];
            // The last pixel of a row is probed because the next one already belongs to another
            // row. A row of size 0 has no pixel to hit.
            if (size > 0) {
                int32 hit = -1;
                scale->getRowAt(int32(top + size - 1), hit);
                ASSERT_EQ(row, hit) << "pixel of row " << row << " far " << farRow;
            }
            top += size;
        }
        scale->release();
    }
}

TEST(UScale, SettingATabInsertsARowOrChangesItsSize)
{
    UScale* scale = scaleWith({{1, 40}, {4, 10}});
    Listener listener;
    scale->addDependent(&listener);
    // Row 2 has no tab yet, so a row is inserted: the tab at 1 stays and the one at 4 moves to 5.
    scale->setTab(2, 30);
    EXPECT_EQ((std::vector<std::pair<int32, int32>>{{1, 40}, {2, 30}, {5, 10}}), tabsOf(*scale));
    scale->setTab(2, 35);
    EXPECT_EQ((std::vector<std::pair<int32, int32>>{{1, 40}, {2, 35}, {5, 10}}), tabsOf(*scale));
    scale->setTab(2, 35);  // unchanged: no announcement
    EXPECT_EQ(2, listener.changes);
    // The argument counts from 0, so 1 leads to the tab of row 2.
    EXPECT_EQ(35, scale->getTabSize(1));
    scale->removeDependent(&listener);
    scale->release();
}

TEST(UScale, RemovingARowMovesTheTabsBehindItUp)
{
    UScale* scale = scaleWith({{1, 40}, {3, 10}});
    // Row 2 carries no tab, yet removing it still moves the tab of row 3 up. Below, row 2 has one,
    // which disappears as well.
    scale->removeTab(2);
    EXPECT_EQ((std::vector<std::pair<int32, int32>>{{1, 40}, {2, 10}}), tabsOf(*scale));
    scale->release();
    scale = scaleWith({{1, 40}, {2, 30}, {3, 10}});
    scale->removeTab(2);
    EXPECT_EQ((std::vector<std::pair<int32, int32>>{{1, 40}, {2, 10}}), tabsOf(*scale));
    int32 pixels = 0;
    scale->getPosition(2, pixels);
    EXPECT_EQ(50, pixels);  // the look-ups follow the change
    scale->release();
}

TEST(UScale, RowsOfSizeZeroDivideByNothing)
{
    UScale* scale = scaleWith({{2, 30}}, 0);
    int32 row = -1;
    // Row 0 has no height, so row 1 covers pixels 0 to 29 and is the one hit.
    EXPECT_TRUE(scale->getRowAt(10, row));
    EXPECT_EQ(1, row);
    // Behind the last tab the row would come from dividing by the default size; with 0 the answer
    // stays at the first row behind the tab.
    EXPECT_FALSE(scale->getRowAt(500, row));
    EXPECT_EQ(2, row);
    int32 pixels = -1;
    scale->getPosition(1000, pixels);
    EXPECT_EQ(30, pixels);
    scale->release();
}

TEST(UScale, ZoomClampsAndPositionsTheZoomValue)
{
    auto* scale = new UScale(1.0, 0.0, 1.0);
    UIntValue* value = scale->getZoomValue();
    EXPECT_EQ(scale, value->getController());
    scale->setZoom(5.0);
    EXPECT_EQ(1.0, scale->getZoom());
    EXPECT_EQ(10000, value->getValue());
    // The position goes with the square root of the zoom within 0 to 1: the root of 0.25 is 0.5,
    // which is 5000 of 10000.
    scale->setZoom(0.25);
    EXPECT_EQ(5000, value->getValue());
    // Equal and reversed ends change nothing.
    scale->setZoomRange(1.0, 1.0);
    scale->setZoomRange(2.0, 1.0);
    EXPECT_EQ(0.0, scale->getMinZoom());
    EXPECT_EQ(1.0, scale->getMaxZoom());
    // A user edit of the zoom value reaches the scale.
    value->edit(10000);
    EXPECT_DOUBLE_EQ(1.0, scale->getZoom());
    scale->release();
}

TEST(UScale, ARangeWithEqualEndsDividesByNothing)
{
    auto* scale = new UScale(2.0, 2.0, 2.0);
    EXPECT_EQ(2.0, scale->getZoom());
    EXPECT_EQ(0, scale->getZoomValue()->getValue());
    EXPECT_EQ(5, scale->fromZoomed(10));
    // 10.9 times 2 is 21.8, and the fraction is dropped.
    EXPECT_EQ(21, scale->toZoomed(10.9));
    scale->release();
    auto* flat = new UScale(0.0, 0.0, 1.0);
    EXPECT_EQ(7, flat->fromZoomed(7));  // zoom 0: nothing to divide by
    flat->release();
}

TEST(UScale, EditMessagesGoToTheListenerOnlyForItsOwnValue)
{
    auto* scale = new UScale(1.0, 0.0, 1.0);
    Listener listener;
    scale->setEditListener(&listener);
    scale->setEditMessages(true);
    EXPECT_TRUE(scale->hasEditMessages());
    UIntValue* value = scale->getZoomValue();
    value->beginEdit();
    value->endEdit();
    EXPECT_EQ((std::vector<std::string>{"BeginEdit", "EndEdit"}), listener.ids);
    EXPECT_EQ(scale, listener.scale);
    UIntValue other(0, 10);
    FMessage message("BeginEdit");
    message.setObjectAttr("Value", &other, 0);
    // The message names a value other than the scale's own, so it is answered with 0 and not
    // passed on; the listener still has its two ids.
    EXPECT_EQ(0, scale->notify(&message));
    EXPECT_EQ(2u, listener.ids.size());
    scale->release();
}

TEST(UScale, CloneSharesTheZoomValueAndComparesEqual)
{
    UScale* scale = scaleWith({{1, 40}, {3, 10}});
    auto* copy = static_cast<UScale*>(scale->clone());
    EXPECT_TRUE(copy->isEqual(scale));
    EXPECT_EQ(scale->getZoomValue(), copy->getZoomValue());
    // The tabs, unlike the zoom value, belong to the copy alone, so this change makes the two
    // scales differ.
    copy->setTab(3, 11);
    EXPECT_FALSE(copy->isEqual(scale));
    scale->release();  // the copy keeps the shared value alive
    EXPECT_EQ(0, copy->getZoomValue()->getMin());
    copy->release();
}

TEST(UZoomValue, PositionAndZoomFollowTheQuadraticLaw)
{
    UZoomValue value(0.5, 4);
    EXPECT_EQ(1.0, value.getZoom());
    value.setValue(5000);
    // Half the travel squared is 0.25, and 0.5 + 3.5 * 0.25 = 1.375.
    EXPECT_DOUBLE_EQ(1.375, value.getZoom());
    value.setZoom(4.0);
    EXPECT_EQ(10000, value.getValue());
    value.setZoom(0.5 + 3.5 * 0.25);
    EXPECT_EQ(5000, value.getValue());
    value.setZoomRange(1.0, 1.0);  // ignored
    // The zoom of 1.375 lies below the new range and is raised to its lower end, position 0.
    value.setZoomRange(2.0, 3.0);
    EXPECT_EQ(2.0, value.getZoom());
    EXPECT_EQ(0, value.getValue());
    auto* copy = static_cast<UZoomValue*>(value.clone());
    EXPECT_EQ(2.0, copy->getZoom());
    copy->release();
}

}  // namespace
