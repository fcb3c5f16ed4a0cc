/*
 * Runs pop-up selectors through their modal popup() call, first with a string list as content and
 * then with a tree view. Since popup() returns only when the user picks or cancels, a test first
 * schedules its mouse and key events on a Script, and these fire while popup() is waiting. A
 * Watchdog set up before the call keeps a selector that never closes from hanging the run.
 * Afterwards the test compares the returned flag, the row and column written through the pointers,
 * and the selection left in the content. Each fixture holds its own reference to the content and
 * destroys the selector before letting that reference go.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UPopupSelector.h"
#include "gui/controls/UStringList.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UWindowPlane.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

constexpr uint32 kEscapeCode = 0x35;
constexpr uint32 kReturnCode = 0x24;

// A list of count rows "Row 0", "Row 1", ... (the scheme's 14 pixels a row).
UStringList* makeList(int32 count)
{
    // The frame is exactly as high as its rows, so ten rows give 140 pixels, the height that the
    // placement test expects of the open window.
    auto* list = new UStringList(URect(0, 0, 120, count * 14), UStringList::kPopupListStyle, 0, 0, nullptr);
    for (int32 i = 0; i < count; ++i)
        list->addString(("Row " + std::to_string(i)).c_str());
    return list;
}

}  // namespace

class UPopupSelectorTest : public ControlFixture
{
protected:
    // The list is made once the scheme that gives its row height is set.
    void SetUp() override
    {
        ControlFixture::SetUp();
        list = makeList(10);
        selectorOwned = std::make_unique<UMatrixPopupSelector>(list);
    }
    void TearDown() override
    {
        // The selector was built on the list's raw pointer, so it goes first; the release then
        // drops the fixture's own reference, and the base class is torn down last.
        selectorOwned.reset();
        list->release();
        ControlFixture::TearDown();
    }
    // The pop-up's window while it is open.
    UWindow* openWindow() { return static_cast<UWindow*>(desktop->getPopupPlane()->getFirstSubView()); }

    // What a pop-up at (100, 100) answered to two mouse events, at 0.1 and
    // 0.2 s, and whether it was still open for the Esc that follows at 0.4 s.
    struct Run
    {
        // These defaults describe a pop-up that did nothing: a row still at -1 afterwards means
        // that popup() wrote none.
        bool picked = false;
        int32 row = -1;
        bool openForEscape = false;
    };
    // The two events fire while popup() blocks. If neither closes the pop-up, the step at 0.4 s
    // notes that it is still open and sends Esc, which makes popup() return false. If the second
    // event picked a row, popup() has already returned and openForEscape keeps its false.
    Run popUpWith(const std::function<void()>& first, const std::function<void()>& second)
    {
        Run run;
        Script script;
        script.at(0.1, first);
        script.at(0.2, second);
        script.at(0.4, [&] {
            run.openForEscape = UPopupSelector::isOpen();
            Script::key(kEscapeCode, 0x1B);
        });
        Watchdog watchdog(*controller, nullptr, 5000);
        int32 column = -1;
        run.picked = selector().popup(UPoint(100, 100), &run.row, &column, 0);
        return run;
    }
    UStringList* list = nullptr;
    std::unique_ptr<UMatrixPopupSelector> selectorOwned;
    UMatrixPopupSelector& selector() { return *selectorOwned; }
};

TEST_F(UPopupSelectorTest, AReleaseOverARowPicksIt)
{
    Script script;
    // The list's top is at 100 and a row is 14 pixels high, so y = 110 is 10 pixels down, in row
    // 0, and y = 150 is 50 pixels down, in row 3, which spans 42 to 56.
    script.at(0.1, [] { Script::mouse(tp::kEventMouseDown, 110, 110); });  // row 0
    script.at(0.2, [] { Script::mouse(tp::kEventMouseMoved, 110, 150); });  // row 3
    script.at(0.3, [] { Script::mouse(tp::kEventMouseUp, 110, 150); });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_TRUE(selector().popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 0);
    // The pick also has to move the list's own selection: the row pressed first must not stay
    // selected beside the row of the release.
    EXPECT_TRUE(list->isRowSelected(3));
    EXPECT_FALSE(list->isRowSelected(0));
    EXPECT_FALSE(UPopupSelector::isOpen());
    EXPECT_EQ(list->getRefCount(), 1) << "the list goes back to its owner";
}

TEST_F(UPopupSelectorTest, AReleaseOutsideTheListKeepsItOpenAndEscCancels)
{
    // The list covers (100, 100) to (220, 240), so the press falls on row 0 and the release at
    // (400, 400) well outside. Only the Esc sent by popUpWith ends this run.
    const Run run = popUpWith([] { Script::mouse(tp::kEventMouseDown, 110, 110); },
                              [] { Script::mouse(tp::kEventMouseUp, 400, 400); });
    EXPECT_FALSE(run.picked);
    EXPECT_TRUE(run.openForEscape);
}

// The pop-up opened by a press under the pointer, as a list that covers its
// button: the release of that click leaves it open for the next click; the
// press dragged onto a row and released there picks the row. Opened
// without a press, a release picks nothing.
TEST_F(UPopupSelectorTest, TheReleaseOfTheOpeningPressPicksOnlyAfterADrag)
{
    struct Case
    {
        const char* what;
        bool openedByPress;
        // With the list's top at 100, a release at 106 is still on row 0, while 150 is on row 3.
        int32 releaseV;  // the pointer is dragged there first
        bool picked;
    };
    const Case cases[] = {
        {"the click's release", true, 106, false},
        {"a release after a drag onto row 3", true, 150, true},
        {"a release without the opening press", false, 150, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one list, and the drag case leaves row 3 selected, so each case starts
        // without a selection.
        list->deselectAll();
        // The pointer and button state must be in place before popup() opens, because they tell
        // the selector whether a press is already under way.
        tp::HeadlessWindowing::setPointer(Script::point(110, 105), c.openedByPress ? 1 : 0, 0);  // on row 0
        // In the first case the pointer goes from (110, 105) to (111, 106), one pixel each way,
        // which must still count as a click and not as a drag.
        const Run run = popUpWith([&] { Script::mouse(tp::kEventMouseDragged, 111, c.releaseV); },
                                  [&] { Script::mouse(tp::kEventMouseUp, 111, c.releaseV); });
        EXPECT_EQ(run.picked, c.picked);
        EXPECT_EQ(run.openForEscape, !c.picked);
        if (c.picked)
            EXPECT_EQ(run.row, 3);
        EXPECT_FALSE(UPopupSelector::isOpen());
    }
}

TEST_F(UPopupSelectorTest, ReturnPicksTheSelectionAndASecondPopupIsRefused)
{
    // No mouse event follows, so the row that Return picks can only come from this selection.
    list->selectRow(5);
    Script script;
    // Starting at true makes the final check meaningful: only a nested popup() that really
    // returned false can clear it.
    bool second = true;
    script.at(0.1, [&] {
        // This selector shares the list with the one already open. Its popup() has to return at
        // once, since the Return key that ends the outer pop-up is sent only after it.
        UMatrixPopupSelector other(list);
        int32 r = 0;
        int32 c = 0;
        second = other.popup(UPoint(0, 0), &r, &c, 0);
        Script::key(kReturnCode, '\r');
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_TRUE(selector().popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_EQ(row, 5);
    EXPECT_FALSE(second);
}

TEST_F(UPopupSelectorTest, AClickOutsideTheWindowCancels)
{
    Script script;
    // The press alone cancels, with no release needed, unlike a release outside after a press
    // inside, which leaves the pop-up open.
    script.at(0.1, [] { Script::mouse(tp::kEventMouseDown, 700, 700); });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_FALSE(selector().popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_FALSE(UPopupSelector::isOpen());
}

TEST_F(UPopupSelectorTest, NearTheScreensBottomThePopupMovesUp)
{
    Script script;
    URect placed;
    script.at(0.1, [&] {
        // The frame is read while the pop-up is open, because its window is gone from the pop-up
        // plane once popup() has returned.
        placed = openWindow()->getFrame();
        Script::key(kEscapeCode, 0x1B);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    // Opened at y = 850, the 140 pixel list would reach down to 990; it is expected to end 8
    // pixels above the screen's bottom instead.
    selector().popup(UPoint(300, 850), &row, &column, 0);
    const URect screen = UDesktop::getMainScreenRect();
    EXPECT_EQ(placed.bottom, screen.bottom - 8);
    // The full ten rows of 14 pixels remain, so the window was shifted and not shortened.
    EXPECT_EQ(placed.getHeight(), 140);
}

TEST_F(UPopupSelectorTest, ScrollingSpeedsUpWithTheDistance)
{
    // A smaller interval means faster scrolling. The interval falls from 105 at distance 5 to 60
    // at 30, and is held at 5 from 70 on, so even a distance of 500 never gives zero or a negative
    // interval.
    EXPECT_EQ(UPopupSelectorWindow::scrollInterval(30), 60);
    EXPECT_EQ(UPopupSelectorWindow::scrollInterval(5), 105);
    EXPECT_EQ(UPopupSelectorWindow::scrollInterval(70), 5);
    EXPECT_EQ(UPopupSelectorWindow::scrollInterval(500), 5);
}

// ---- a tree view as the pop-up's content ----

namespace {

// Root (hidden) with the folder "Alpha" (a1, a2, collapsed) and the leaves
// "Beta" and "Gamma": rows 16 pixels high from y = 6, a first-level label
// at x = 26 with its expand box left of it.
class GTreeViewPopupSelectorTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        auto* tree = new GTree("Root", nullptr, 0);
        informer = new GTreeInformer(tree, 0);
        // The informer keeps the tree alive from here on, which is why the tree can still be
        // filled after the fixture has dropped its reference.
        tree->release();
        alpha = tree->addEntry(tree->getRoot(), "Alpha");
        for (const char* name : {"a1", "a2"})
            tree->addEntry(alpha, name)->setFlag(GTreeEntry::kMayHaveEntries, false);
        beta = tree->addEntry(tree->getRoot(), "Beta");
        gamma = tree->addEntry(tree->getRoot(), "Gamma");
        for (GTreeEntry* leaf : {beta, gamma})
            leaf->setFlag(GTreeEntry::kMayHaveEntries, false);
        view = new GTreeView(URect(0, 0, 150, 100), informer, 0x2, 0, 0);  // hideRoot
        selector = std::make_unique<GTreeViewPopupSelector>(view);
    }
    void TearDown() override
    {
        // Teardown runs against the order of construction: the selector uses the view, and the
        // view uses the informer.
        selector.reset();
        view->release();
        informer->release();
        ControlFixture::TearDown();
    }
    // The middle of row index on the screen, the pop-up opened at (100, 100).
    static UPoint rowPoint(int32 index, int32 x = 120) { return UPoint(100 + x, 100 + 6 + 16 * index + 8); }
    std::vector<GTreeEntry*> selected() const
    {
        std::vector<GTreeEntry*> out;
        // The caller owns the iterator and deletes it, while the collected entries are borrowed
        // pointers that stay valid only as long as the tree holds them.
        CmIterator* it = view->getViewer()->getTreeSelection()->getEntries().newIterator();
        while (CmObject* entry = it->next())
            out.push_back(static_cast<GTreeEntry*>(entry));
        delete it;
        return out;
    }

    GTreeInformer* informer = nullptr;
    GTreeView* view = nullptr;
    GTreeEntry* alpha = nullptr;
    GTreeEntry* beta = nullptr;
    GTreeEntry* gamma = nullptr;
    std::unique_ptr<GTreeViewPopupSelector> selector;
};

}  // namespace

TEST_F(GTreeViewPopupSelectorTest, AnExpandBoxOpensTheFolderAndAReleaseOverARowPicksIt)
{
    Script script;
    bool openAfterExpanding = false;
    // This gives (116, 114): 16 pixels into the view, left of the label at 26, and in the middle
    // of the first row.
    const UPoint box = rowPoint(0, 16);
    // This gives y = 100 + 6 + 32 + 8 = 146. While Alpha is collapsed the same point lies on
    // Gamma, so picking a2 also proves that the folder opened first.
    const UPoint a2 = rowPoint(2);  // once Alpha is open: Alpha, a1, a2, Beta, Gamma
    script.at(0.1, [&] { Script::mouse(tp::kEventMouseDown, box.h, box.v); });
    script.at(0.2, [&] {
        Script::mouse(tp::kEventMouseUp, box.h, box.v);
        openAfterExpanding = UPopupSelector::isOpen();
    });
    script.at(0.3, [&] { Script::mouse(tp::kEventMouseDown, a2.h, a2.v); });
    script.at(0.4, [&] { Script::mouse(tp::kEventMouseUp, a2.h, a2.v); });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_TRUE(selector->popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_TRUE(openAfterExpanding) << "the expand box picks nothing";
    EXPECT_TRUE(alpha->hasFlag(GTreeEntry::kExpanded));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 0);
    EXPECT_STREQ(view->getCurrent()->getName(), "a2");
    EXPECT_EQ(selected(), (std::vector<GTreeEntry*>{view->getCurrent()}));
}

TEST_F(GTreeViewPopupSelectorTest, TheCurrentEntryIsTheSelectionReturnPicks)
{
    // With Alpha collapsed the rows are Alpha 0, Beta 1 and Gamma 2, hence the expected row 2.
    view->setCurrent(gamma);
    int32 row = -1;
    int32 column = 0;
    EXPECT_TRUE(selector->getSelection(&row, &column));
    EXPECT_EQ(row, 2);

    Script script;
    script.at(0.1, [] { Script::key(kReturnCode, '\r'); });
    Watchdog watchdog(*controller, nullptr, 5000);
    // Resetting the row keeps the 2 left by getSelection() from satisfying the check after
    // popup().
    row = -1;
    EXPECT_TRUE(selector->popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(view->getCurrent(), gamma);

    // Without a current entry there is no selection, and Return does nothing.
    view->setCurrent(nullptr);
    // A failed query still writes its result: the row, 2 until now, becomes -1.
    EXPECT_FALSE(selector->getSelection(&row, &column));
    EXPECT_EQ(row, -1);
}

TEST_F(GTreeViewPopupSelectorTest, HoveringHighlightsTheRowUnderTheMouseAlone)
{
    Script script;
    // These points hide the fixture's entries of the same names, so the checks below reach the
    // entries through this->.
    const UPoint beta = rowPoint(1);
    const UPoint gamma = rowPoint(2);
    std::vector<GTreeEntry*> overBeta;
    script.at(0.1, [&] { Script::mouse(tp::kEventMouseMoved, beta.h, beta.v); });
    script.at(0.2, [&] {
        // The selection is copied before the next move, because hovering over Gamma replaces it.
        overBeta = selected();
        Script::mouse(tp::kEventMouseMoved, gamma.h, gamma.v);
    });
    script.at(0.3, [] { Script::key(kEscapeCode, 0x1B); });
    Watchdog watchdog(*controller, nullptr, 5000);
    int32 row = -1;
    int32 column = -1;
    EXPECT_FALSE(selector->popup(UPoint(100, 100), &row, &column, 0));
    EXPECT_EQ(overBeta, (std::vector<GTreeEntry*>{this->beta}));
    EXPECT_EQ(selected(), (std::vector<GTreeEntry*>{this->gamma}));
    // Esc makes popup() return false, yet the row is still written: the caller must go by the
    // returned flag, as a row other than -1 does not mean a pick.
    EXPECT_EQ(row, 2);
}
