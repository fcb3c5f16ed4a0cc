/*
 * Checks that a stored setup puts a column list's order, widths and visibility back, also when the
 * setup is damaged. The tests build a setup by hand with setupOf, or save one from a changed list,
 * and apply it to the list fourColumns returns. Entries find their columns by number, so the tests
 * compare the order of the numbers and look columns up with findColumn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "gui/layout/ColumnTestSupport.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnSetup.h"

using columntest::numbersOf;

namespace {

struct EntrySpec
{
    int32 number;
    int32 width;    // -1: no "width"
    int32 visible;  // -1: no "visible"
};

// The caller releases the result. Each entry is handed to the setup and not released here, and a
// field of -1 leaves its key out, which is not the same as storing -1.
FAttributes* setupOf(std::initializer_list<EntrySpec> entries)
{
    auto* setup = new FAttributes;
    for (const EntrySpec& spec : entries) {
        auto* entry = new FAttributes;
        entry->setInt("number", spec.number);
        if (spec.width != -1)
            entry->setInt("width", spec.width);
        if (spec.visible != -1)
            entry->setInt("visible", spec.visible);
        setup->appendSubAttributes("columns", entry);
    }
    return setup;
}

// Four columns 100 wide (minimum 30), numbers 0 to 3; column 3 cannot hide.
UColumnList* fourColumns()
{
    auto* list = new UColumnList(0x1F);
    for (int32 i = 0; i < 4; ++i)
        list->addColumn(100, "Column", 30, i == 3 ? 0x10 : 0);
    return list;
}

TEST(UColumnSetup, NamedColumnsComeFirstTheOthersKeepTheirOrder)
{
    UColumnList* list = fourColumns();
    // Column 2 comes first with width 80. Column 0 follows, hidden, and keeps its 100 because the
    // entry has no width. Columns 1 and 3 are not named and come after in their old order.
    FAttributes* setup = setupOf({{2, 80, 1}, {0, -1, 0}});
    UColumnSetup::apply(*list, *setup);
    EXPECT_EQ((std::vector<int32>{2, 0, 1, 3}), numbersOf(*list));
    EXPECT_EQ(80, list->findColumn(2)->width);
    EXPECT_EQ(100, list->findColumn(0)->width);
    EXPECT_FALSE(list->findColumn(0)->is(UColumn::kVisible));
    for (int32 i = 0; i < list->getCount(); ++i)
        EXPECT_EQ(1, list->getColumn(i)->getRefCount());
    setup->release();
    list->release();
}

TEST(UColumnSetup, ADamagedSetupLeavesAUsableList)
{
    UColumnList* list = fourColumns();
    // Column 3 gets 30 for the 5 below its minimum. Number 9 does not exist and is passed over.
    // The second entry for 3 has no effect, or its width would be 70. The -40 for column 1 becomes
    // 30 as well.
    FAttributes* setup = setupOf({{3, 5, 0}, {9, 50, 1}, {3, 70, 1}, {1, -40, 1}});
    // An entry without a number must be skipped and not be read as column 0, which would otherwise
    // come third with this width.
    auto* numberless = new FAttributes;
    numberless->setInt("width", 10);
    setup->appendSubAttributes("columns", numberless);
    UColumnSetup::apply(*list, *setup);
    EXPECT_EQ((std::vector<int32>{3, 1, 0, 2}), numbersOf(*list));
    EXPECT_EQ(30, list->findColumn(3)->width);  // raised to the minimum
    EXPECT_TRUE(list->findColumn(3)->is(UColumn::kVisible));  // cannot hide
    EXPECT_EQ(30, list->findColumn(1)->width);
    setup->release();
    // "columns" holding no sets at all changes nothing.
    auto* numbers = new FAttributes;
    // Puts a plain number where a set is expected; apply must pass over it and keep the order from
    // before.
    numbers->appendInt("columns", 2);
    UColumnSetup::apply(*list, *numbers);
    EXPECT_EQ((std::vector<int32>{3, 1, 0, 2}), numbersOf(*list));
    numbers->release();
    list->release();
}

TEST(UColumnSetup, SavedAndRestoredThroughTheSettingsPool)
{
    UColumnList* list = fourColumns();
    list->moveColumn(0, 2);
    list->showColumn(1, false);
    // The 2 is the column's number and not its place: after the move that column stands at
    // position 1.
    list->setColumnWidth(2, 64);
    UColumnSetup::save(*list, "ColumnSetupTest");
    // A second list in the starting state, so a matching order can only have come from the pool.
    UColumnList* fresh = fourColumns();
    EXPECT_TRUE(UColumnSetup::restore(*fresh, "ColumnSetupTest"));
    EXPECT_EQ(numbersOf(*list), numbersOf(*fresh));
    EXPECT_EQ(64, fresh->findColumn(2)->width);
    EXPECT_FALSE(fresh->findColumn(1)->is(UColumn::kVisible));
    // A name with nothing stored under it gives false.
    EXPECT_FALSE(UColumnSetup::restore(*fresh, "NoSuchTable"));
    EXPECT_FALSE(UColumnSetup::restore(*fresh, ""));
    // The pool is shared by the whole process, so the group is removed or it would still be there
    // for later tests.
    FDefaultPool::instance()->removeGroup("ColumnSetupTest", 0);
    fresh->release();
    list->release();
}

}  // namespace
