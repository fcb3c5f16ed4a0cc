/*
 * Exercises a column header against its column list by calling the header's mouse handlers
 * directly and reading the results back from the list, the controller's cursor or the window's
 * pixels. The fixture puts a content view below the header, and makeHeader joins list, header and
 * content. Handlers run in the order of real input: onMouseMove settles which column is hot or can
 * be sized, and onMouseDown acts on that choice. The fixture's list pointer is borrowed from the
 * header, so it is valid only while that header lives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "archive/FDefaultPool.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/layout/ColumnTestSupport.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnSetup.h"
#include "gui/layout/UColumnView.h"
#include "platform/window/EventManager.h"

using namespace controltest;
using columntest::numbersOf;
namespace tp = tw::platform;

namespace {

// Logs the column of each request, so a test can prove that one double click asks once and for the
// right column.
struct BestWidths : IColumnWidthProvider
{
    int32 getColumnWidth(int32 column) override
    {
        asked.push_back(column);
        return answer;
    }
    std::vector<int32> asked;
    int32 answer = 150;
};

// Counts the list's notifications and whether the window deferred drawing
// while they came.
class ListWatcher : public CmObject
{
public:
    explicit ListWatcher(UWindow* window) : window(window) {}
    CmObject* clone() const override { return nullptr; }
    void update(CmObject* subject, int32 message) override
    {
        if (message != 1)
            return;
        // Read inside the notice because the change bits do not last: the sorting test finds 0x1C0
        // clear once the click has returned.
        flags.push_back(static_cast<UColumnList*>(subject)->getFlags());
        deferred.push_back(window->isDrawingDeferred());
    }
    UWindow* window;
    std::vector<uint16> flags;
    std::vector<bool> deferred;
};

class ColumnViewTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 300));
        content = new UView(URect(0, 20, 300, 200));
        window->addSubView(content);
    }
    // A header over three columns 100 wide (minimum 40) at the window's top.
    UColumnView* makeHeader(uint16 flags)
    {
        list = new UColumnList(flags);
        // The columns cover 0-100, 100-200 and 200-300, so the inner edges the tests aim at lie at
        // 100 and 200.
        for (int32 i = 0; i < 3; ++i)
            list->addColumn(100, i == 0 ? "One" : i == 1 ? "Two" : "Three", 40, 0);
        auto* header = new UColumnView(URect(0, 0, 300, 20), list, content);
        window->addSubView(header);
        list->release();  // the header holds it
        return header;
    }
    // Presses at from, drags to to (header coordinates) and releases there.
    void drag(UColumnView* header, const UPoint& from, const UPoint& to)
    {
        // localToGlobal converts its argument in place, so both points are copied; from is still
        // needed in header coordinates for the handler calls.
        UPoint start = from;
        header->localToGlobal(start);
        UPoint target = to;
        header->localToGlobal(target);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(start.h, start.v), 1, 0);
        tp::flushEventQueue();
        // Motion and release are scheduled before onMouseDown is called, because they have to
        // arrive while that call is running. The steps capture target by reference, which works as
        // it is declared before the script and outlives it.
        Script script;
        script.at(0.1, [&] { Script::mouse(tp::kEventMouseDragged, target.h, target.v); });
        script.at(0.2, [&] { Script::mouse(tp::kEventMouseUp, target.h, target.v); });
        controller->setMouseButtons(1, 1);
        Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(header->onMouseMove(from));
        EXPECT_TRUE(header->onMouseDown(from));
        controller->setMouseButtons(0, 0);
    }
    DocWindow* window = nullptr;
    UView* content = nullptr;
    UColumnList* list = nullptr;
};

TEST_F(ColumnViewTest, SizeZonesAndHotColumnsSetTheCursor)
{
    UColumnView* header = makeHeader(0x3);
    // The edge lies at 100: 97 and 103 both size column 0, although 103 is already over column 1's
    // title. One pixel further, at 104, column 1 becomes hot.
    header->onMouseMove(UPoint(97, 5));
    EXPECT_EQ(list->findColumn(0), header->getSizingColumn());
    EXPECT_EQ(UColumnView::kCursorSplitHorizontal, controller->getCursor());
    header->onMouseMove(UPoint(103, 5));  // the earlier column's zone wins
    EXPECT_EQ(list->findColumn(0), header->getSizingColumn());
    header->onMouseMove(UPoint(104, 5));
    EXPECT_EQ(list->findColumn(1), header->getHotColumn());
    EXPECT_EQ(UColumnView::kCursorMoveHand, controller->getCursor());
    list->findColumn(1)->flags |= UColumn::kFixedWidth;
    // 200 is the right edge of column 1, which now has a fixed width, so there is nothing to size.
    header->onMouseMove(UPoint(200, 5));
    EXPECT_EQ(nullptr, header->getSizingColumn());
    header->onMouseLeave();
    EXPECT_EQ(nullptr, header->getHotColumn());
}

TEST_F(ColumnViewTest, WithoutTheSizeOptionNothingIsHot)
{
    // Unlike the other headers here, this one lacks bit 0x2; neither the edge at 100 nor the title
    // at 50 responds then.
    UColumnView* header = makeHeader(0x1 | 0x8);
    EXPECT_FALSE(header->onMouseMove(UPoint(100, 5)));
    EXPECT_FALSE(header->onMouseMove(UPoint(50, 5)));
    EXPECT_EQ(nullptr, header->getSizingColumn());
    EXPECT_EQ(nullptr, header->getHotColumn());
}

TEST_F(ColumnViewTest, ClickingTitlesChoosesAndTogglesTheSorting)
{
    UColumnView* header = makeHeader(0x2 | 0x8);
    ListWatcher watcher(window);
    list->addDependent(&watcher);
    header->onMouseMove(UPoint(150, 5));
    header->onMouseDown(UPoint(150, 5));
    EXPECT_EQ(1, list->getSortingColumn());
    // Column 1 already sorts, so the same click flips the direction. The later click on column 2
    // picks a new column and starts unreversed.
    header->onMouseDown(UPoint(150, 5));
    EXPECT_TRUE(list->hasFlag(UColumnList::kReverseSort));
    header->onMouseMove(UPoint(250, 5));
    header->onMouseDown(UPoint(250, 5));
    EXPECT_EQ(2, list->getSortingColumn());
    EXPECT_FALSE(list->hasFlag(UColumnList::kReverseSort));
    ASSERT_EQ(3u, watcher.flags.size());
    EXPECT_EQ(UColumnList::kSortingChanged, watcher.flags[0] & 0xC0);
    EXPECT_EQ(UColumnList::kSortingChanged | UColumnList::kDirectionToggled, watcher.flags[1] & 0xC0);
    EXPECT_EQ(0, list->getFlags() & 0x1C0);
    // The watcher lives on this test's stack while the list lives on with the header, so it must
    // be detached before the test returns.
    list->removeDependent(&watcher);
}

TEST_F(ColumnViewTest, DoubleClickOnAnEdgeTakesTheBestWidthWithDeferredDrawing)
{
    UColumnView* header = makeHeader(0x3);
    ListWatcher watcher(window);
    list->addDependent(&watcher);
    header->onMouseMove(UPoint(100, 5));
    controller->setClickCount(2);
    header->onMouseDown(UPoint(100, 5));  // no provider: nothing
    EXPECT_EQ(100, list->findColumn(0)->width);
    BestWidths best;
    list->setWidthProvider(&best);
    controller->resetDoubleClick();
    header->onMouseDown(UPoint(100, 5));
    EXPECT_EQ(150, list->findColumn(0)->width);
    EXPECT_EQ(std::vector<int32>{0}, best.asked);
    // One width change sends one notice, and drawing is deferred only while it is delivered.
    ASSERT_EQ(1u, watcher.deferred.size());
    EXPECT_TRUE(watcher.deferred[0]);
    EXPECT_FALSE(window->isDrawingDeferred());
    best.answer = 10;  // below the minimum
    controller->resetDoubleClick();
    // The edge moved from 100 to 150 with the accepted width, so the press is made there. The
    // answer 10 is raised to the minimum of 40, not ignored.
    header->onMouseDown(UPoint(150, 5));
    controller->setClickCount(1);
    EXPECT_EQ(40, list->findColumn(0)->width);
    list->removeDependent(&watcher);
}

TEST_F(ColumnViewTest, DraggingAnEdgeSizesDownToTheMinimum)
{
    UColumnView* header = makeHeader(0x3);
    drag(header, UPoint(100, 5), UPoint(130, 5));
    EXPECT_EQ(130, list->findColumn(0)->width);
    // Starts at the edge's new place. 130 less 120 pixels would be 10, which stops at the minimum
    // of 40.
    drag(header, UPoint(130, 5), UPoint(10, 5));
    EXPECT_EQ(40, list->findColumn(0)->width);
}

TEST_F(ColumnViewTest, DraggingATitleMovesTheColumnWhereItIsDropped)
{
    UColumnView* header = makeHeader(0x3);
    // 110 is already over the second column, yet the order stays, so the pointer's column alone
    // does not decide the drop.
    drag(header, UPoint(50, 5), UPoint(110, 5));  // 60 pixels: stays
    EXPECT_EQ((std::vector<int32>{0, 1, 2}), numbersOf(*list));
    drag(header, UPoint(50, 5), UPoint(170, 5));  // 120 pixels: behind the second
    EXPECT_EQ((std::vector<int32>{1, 0, 2}), numbersOf(*list));
    drag(header, UPoint(150, 5), UPoint(150, 5));  // released where it started
    EXPECT_EQ((std::vector<int32>{1, 0, 2}), numbersOf(*list));
}

TEST_F(ColumnViewTest, WidthFollowsTheContentPlusThirtyForOneColumn)
{
    UColumnView* header = makeHeader(0x3);
    content->setFrame(URect(0, 20, 250, 200), true);
    EXPECT_EQ(250, header->getFrame().getWidth());
    list->showColumn(1, false);  // not hideable: stays
    // The list refuses to hide columns, so the visible bits are cleared directly; the next content
    // resize then finds one visible column, and 260 + 30 gives 290.
    list->findColumn(1)->flags &= ~UColumn::kVisible;
    list->findColumn(2)->flags &= ~UColumn::kVisible;
    content->setFrame(URect(0, 20, 260, 200), true);
    EXPECT_EQ(290, header->getFrame().getWidth());
}

TEST_F(ColumnViewTest, TheSetupIsSavedWhenTheHeaderGoesAndRestoredByName)
{
    UColumnView* header = makeHeader(0x3);
    header->restoreSetup("ColumnViewTest");  // nothing saved yet
    EXPECT_EQ((std::vector<int32>{0, 1, 2}), numbersOf(*list));
    list->moveColumn(2, 0);
    list->setColumnWidth(1, 77);
    // Removal leaves the header with a reference that the test must release. That release destroys
    // it, and the list goes too, so list must not be read until makeHeader sets it again.
    window->removeSubView(header);
    header->release();  // the header goes and saves

    UColumnView* next = makeHeader(0x3);
    next->restoreSetup("ColumnViewTest");
    EXPECT_EQ((std::vector<int32>{2, 0, 1}), numbersOf(*list));
    EXPECT_EQ(77, list->findColumn(1)->width);
    next->restoreSetup("");
    window->removeSubView(next);
    next->release();
    // The default pool outlives this test; a setup left in it would break the "nothing saved yet"
    // check on another run in the same process.
    FDefaultPool::instance()->removeGroup("ColumnViewTest", 0);
}

TEST_F(ColumnViewTest, DrawsCellsAndTheSortMarker)
{
    UColumnView* header = makeHeader(0x3 | 0x8);
    list->setSortingColumn(1);
    drawAll(window);
    writeWindowSnapshot(window, "column-header-sorted");
    // The bevel's light top edge in each cell, the marker's dark pixels
    // inside the second cell's square, none in the first.
    const uint32 first = rgbAt(window, 5 + 5, 10);
    bool markerDrawn = false;
    // A marker pixel must differ from both the second cell's background, sampled at 140, and the
    // first cell's colour. The sampled square starts 5 pixels into the second cell, which begins
    // at 100.
    for (int32 x = 105; x < 115 && !markerDrawn; ++x)
        for (int32 y = 5; y < 15 && !markerDrawn; ++y)
            markerDrawn = rgbAt(window, x, y) != rgbAt(window, 140, 10) && rgbAt(window, x, y) != first;
    EXPECT_TRUE(markerDrawn);
    (void)header;
}

}  // namespace
