// Custom group views: sharing the extent when items are shown and hidden,
// sizable items and their template minimum, limits of nested groups, and
// the splitter between two neighbours.
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/layout/CustomViewTestSupport.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UCustomGroupView.h"
#include "gui/layout/UCustomSettingsGroup.h"
#include "platform/window/EventManager.h"

using namespace customviewtest;
using namespace layouttest;

namespace {

// Runs column groups without a window. An item is tied to its template by name, so
// makeItem("Small", ...) picks up the "Small" limits, while "Plain" and "Other" have no template.
// The tests release the columns they create; the fixture releases the items and the group.
class CustomGroupViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "Small" may shrink to 10 pixels high, "Tall" only to 90.
        ASSERT_TRUE(UIWizard::instance()->parseDescription(
            "<skin><templates>"
            "<template name=\"Small\" size=\"0,0,100,10\"/>"
            "<template name=\"Tall\" size=\"0,0,100,90\"/>"
            "<template name=\"Limited\" size=\"0,0,100,50\" sizelimit=\"20,30,400,300\"/>"
            "</templates></skin>"));
        group = new UCustomSettingsGroup("G", "", UCustomSettingsGroup::kVertical, 0);
    }
    void TearDown() override
    {
        for (UExtCustomSettingsItem* item : items)
            item->release();
        group->release();
    }
    UExtCustomSettingsItem* makeItem(const char* name, int32 width, int32 height, int16 flags = 0)
    {
        auto* item = new UExtCustomSettingsItem(name, name, flags);
        item->groupName = "G";
        // The view starts at the item's current size, which can differ from the template's size;
        // the limits are worked out from both.
        item->view = new UView(URect(0, 0, width, height), name);
        items.push_back(item);
        return item;
    }
    // A column of the given items, stacked as the settings build it.
    UCustomGroupView* makeColumn(std::initializer_list<UExtCustomSettingsItem*> shown)
    {
        // The items are both registered with appendItem and added as views, in the same order. The
        // column grows with them: heights of 50 and 30 make it 80 high.
        auto* column = new UCustomGroupView(group, false);
        for (UExtCustomSettingsItem* item : shown)
        {
            column->appendItem(item);
            column->addSubView(item->view);
        }
        return column;
    }

    // Constructed before SetUp parses the templates and destroyed after TearDown, so it spans the
    // whole use of the description.
    FreshDescription description;
    UCustomSettingsGroup* group = nullptr;
    std::vector<UExtCustomSettingsItem*> items;
};

}  // namespace

TEST_F(CustomGroupViewTest, GroupIsTheViewOfItsGroupUntilItDies)
{
    auto* column = new UCustomGroupView(group, true);
    EXPECT_EQ(group->groupView, column);
    EXPECT_TRUE(column->isColumn());
    EXPECT_TRUE(column->hasSplitters());
    // The column holds a counted reference to its group, but the group's pointer back is not
    // counted, so the column must clear it when it dies.
    EXPECT_EQ(group->getRefCount(), 2);
    column->release();
    EXPECT_EQ(group->groupView, nullptr);
    EXPECT_EQ(group->getRefCount(), 1);
}

TEST_F(CustomGroupViewTest, ShowingAnItemShrinksTheSizableItemWhenItsMinimumAllows)
{
    // The expected column height is the content's height after the insertion. "Small" gives up 100
    // of its 120 pixels and keeps 20, so 20 + 100 makes 120. "Tall" would fall below its 90, so it
    // keeps 120 and the column ends at 120 + 100 = 220.
    struct Case
    {
        const char* sizableTemplate;
        const char* expectedSizable;
        int32 expectedColumnHeight;
    };
    // 40 pixels are free: the 100-pixel item takes 100 from the sizable item
    // when it can give them, else the column grows by 60 and then fits its
    // content.
    for (const Case& test : {Case{"Small", "0,0,100,20", 120}, Case{"Tall", "0,0,100,120", 220}})
    {
        SCOPED_TRACE(test.sizableTemplate);
        UExtCustomSettingsItem* sizable = makeItem(test.sizableTemplate, 100, 120, UCustomSettingsItem::kSizable);
        UCustomGroupView* column = makeColumn({sizable});
        // Stretches the column beyond its 120 pixels of content to leave 40 free.
        column->setFrame(URect(0, 0, 100, 160));
        EXPECT_EQ(column->freeExtent(), 40);

        UExtCustomSettingsItem* shown = makeItem("Plain", 100, 100);
        column->insertItem(shown, 1);
        EXPECT_EQ(rectText(sizable->view->getFrame()), test.expectedSizable);
        EXPECT_EQ(column->getHeight(), test.expectedColumnHeight);
        EXPECT_EQ(column->findItemByView(shown->view), shown);
        EXPECT_EQ(column->countItems(), 2);
        // Released within the pass, so the next pass starts with a group that has no view.
        column->release();
    }
}

TEST_F(CustomGroupViewTest, HidingGivesTheExtentToTheSizableItemOrShrinksTheGroup)
{
    UExtCustomSettingsItem* sizable = makeItem("Small", 100, 50, UCustomSettingsItem::kSizable);
    UExtCustomSettingsItem* plain = makeItem("Plain", 100, 30);
    UCustomGroupView* column = makeColumn({sizable, plain});
    EXPECT_EQ(column->getHeight(), 80);
    UView* gone = plain->view;
    // Keeps the view alive past its removal. A count of 1 afterwards shows that both the item and
    // the column have let go of it.
    gone->incRef();
    column->removeItem(plain);
    EXPECT_EQ(plain->view, nullptr);
    EXPECT_EQ(gone->getRefCount(), 1);
    gone->release();
    // The sizable item takes over the 30 pixels set free, 50 + 30, and the column stays 80 high.
    EXPECT_EQ(rectText(sizable->view->getFrame()), "0,0,100,80");
    EXPECT_EQ(column->getHeight(), 80);
    EXPECT_EQ(column->countItems(), 1);

    UExtCustomSettingsItem* onlyPlain = makeItem("Plain", 100, 30);
    UExtCustomSettingsItem* other = makeItem("Other", 100, 20);
    UCustomGroupView* fixed = makeColumn({onlyPlain, other});
    fixed->removeItem(onlyPlain);
    // Without a sizable item nothing can take the 30 pixels, so the column shrinks from 50 to 20.
    EXPECT_EQ(fixed->getHeight(), 20);
    fixed->release();
    column->release();
}

TEST_F(CustomGroupViewTest, LimitsComeFromTemplatesAndAddUpAlongTheGroup)
{
    UExtCustomSettingsItem* limited = makeItem("Limited", 100, 50, UCustomSettingsItem::kSizable);
    UExtCustomSettingsItem* small = makeItem("Small", 100, 40, UCustomSettingsItem::kSizable);
    UExtCustomSettingsItem* plain = makeItem("Plain", 100, 30);
    small->view->setSizeMode(UView::kAttachRight);
    UCustomGroupView* column = makeColumn({limited, small, plain});

    // Joins the limits as minimum width, minimum height, maximum width and maximum height, so one
    // comparison checks all four.
    auto text = [](const UCustomGroupView::Limits& l) {
        return std::to_string(l.minWidth) + "," + std::to_string(l.minHeight) + "," + std::to_string(l.maxWidth) +
               "," + std::to_string(l.maxHeight);
    };
    EXPECT_EQ(text(column->getSubViewLimits(limited->view)), "20,30,400,300");
    // Without "sizelimit": the smaller of the current size and the
    // template's, up to the current size, the width unlimited as it
    // follows the parent.
    EXPECT_EQ(text(column->getSubViewLimits(small->view)), "100,10,2147483647,40");
    // An item that is not sizable has its current size as both minimum and maximum.
    EXPECT_EQ(text(column->getSubViewLimits(plain->view)), "100,30,100,30");
    // The minimum heights add up, 30 + 10 + 30 = 70, while the maximum height equals the largest
    // one, 300. Across the group, the width runs from the smallest minimum, 20, to the smallest
    // maximum, 100.
    EXPECT_EQ(text(column->getGroupLimits()), "20,70,100,300");

    // A view without a group or items must still answer, with zeros.
    UCustomGroupView empty(nullptr, false);
    EXPECT_EQ(text(empty.getGroupLimits()), "0,0,0,0");
    column->release();
}

TEST_F(CustomGroupViewTest, SplitterIsFoundBetweenTwoNeighboursOnly)
{
    UExtCustomSettingsItem* top = makeItem("Small", 100, 50, UCustomSettingsItem::kSizable);
    UExtCustomSettingsItem* bottom = makeItem("Plain", 100, 30);
    auto* column = new UCustomGroupView(group, true);
    column->appendItem(top);
    column->addSubView(top->view);
    column->appendItem(bottom);
    column->addSubView(bottom->view);
    auto* stranger = new UView(URect(0, 80, 100, 100), "Stranger");
    // The qualified call goes straight to the base class, so the stranger becomes a subview
    // without being an item.
    column->UView::addSubView(stranger);

    UView* first = nullptr;
    UView* second = nullptr;
    // The border between the items lies at 50, and 52 is close enough to hit it. first gets the
    // view above the border and second the one below.
    EXPECT_TRUE(column->findSplitter(UPoint(50, 52), first, second));
    EXPECT_EQ(first, top->view);
    EXPECT_EQ(second, bottom->view);
    EXPECT_FALSE(column->findSplitter(UPoint(50, 20), first, second));
    // A view that is no item of the group is no neighbour.
    EXPECT_FALSE(column->findSplitter(UPoint(50, 82), first, second));
    column->release();
}

namespace {

namespace tp = tw::platform;

// Group views in a window: splitter drags and the window's size limits.
class CustomGroupWindowTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        ASSERT_TRUE(UIWizard::instance()->parseDescription(
            "<skin><templates>"
            "<template name=\"Small\" size=\"0,0,100,10\"/>"
            "<template name=\"Limited\" size=\"0,0,100,50\" sizelimit=\"20,30,400,300\"/>"
            "</templates></skin>"));
        group = new UCustomSettingsGroup("G", "", UCustomSettingsGroup::kVertical, 0);
        window = makeWindow(URect(100, 100, 400, 400), 0x11);
    }
    void TearDown() override
    {
        // The window still holds the column at this point, and the column keeps its own reference
        // to the group, so the group survives until the base class takes the window down.
        for (UExtCustomSettingsItem* item : items)
            item->release();
        group->release();
        ControlFixture::TearDown();
    }
    UExtCustomSettingsItem* makeItem(const char* name, int32 width, int32 height, int16 flags = 0)
    {
        auto* item = new UExtCustomSettingsItem(name, name, flags);
        item->groupName = "G";
        item->view = new UView(URect(0, 0, width, height), name);
        items.push_back(item);
        return item;
    }
    UCustomGroupView* column(bool splitters, std::initializer_list<UExtCustomSettingsItem*> shown)
    {
        auto* view = new UCustomGroupView(group, splitters);
        for (UExtCustomSettingsItem* item : shown)
        {
            view->appendItem(item);
            view->addSubView(item->view);
        }
        // The window takes the column over, so the tests here do not release it.
        window->addSubView(view);
        return view;
    }
    // Coordinates are the view's own. No onMouseMove comes first, unlike a header drag: the press
    // itself has to find the splitter.
    void drag(UView* view, const UPoint& from, const UPoint& to)
    {
        UPoint start = from;
        view->localToGlobal(start);
        UPoint target = to;
        view->localToGlobal(target);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, controltest::Script::point(start.h, start.v), 1, 0);
        tp::flushEventQueue();
        // The drag and the release are queued first because onMouseDown has to receive them while
        // it runs.
        controltest::Script script;
        script.at(0.1, [&] { controltest::Script::mouse(tp::kEventMouseDragged, target.h, target.v); });
        script.at(0.2, [&] { controltest::Script::mouse(tp::kEventMouseUp, target.h, target.v); });
        controller->setMouseButtons(1, 1);
        controltest::Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(view->onMouseDown(from));
        controller->setMouseButtons(0, 0);
    }

    FreshDescription description;
    UCustomSettingsGroup* group = nullptr;
    DocWindow* window = nullptr;
    std::vector<UExtCustomSettingsItem*> items;
};

}  // namespace

TEST_F(CustomGroupWindowTest, SplitterDragStopsAtTheMinimumWhileTheNeighbourFollows)
{
    UExtCustomSettingsItem* upper = makeItem("Small", 100, 50, UCustomSettingsItem::kSizable);
    UExtCustomSettingsItem* lower = makeItem("Limited", 100, 50, UCustomSettingsItem::kSizable);
    UCustomGroupView* view = column(true, {upper, lower});
    drag(view, UPoint(50, 50), UPoint(50, 20));
    // The border follows the pointer up by 30: the upper view shrinks from 50 to 20 and the lower
    // one grows from 50 to 80, together still 100.
    EXPECT_EQ(rectText(upper->view->getFrame()), "0,0,100,20");
    EXPECT_EQ(rectText(lower->view->getFrame()), "0,20,100,100");
    drag(view, UPoint(50, 20), UPoint(50, 0));
    // The upper view stops at its template's 10, while the lower view's top goes with the pointer
    // to 0.
    EXPECT_EQ(rectText(upper->view->getFrame()), "0,0,100,10");
    EXPECT_EQ(rectText(lower->view->getFrame()), "0,0,100,100");
}

TEST_F(CustomGroupWindowTest, WithoutSplittersOrAwayFromABorderADragDoesNothing)
{
    UExtCustomSettingsItem* upper = makeItem("Small", 100, 50, UCustomSettingsItem::kSizable);
    UExtCustomSettingsItem* lower = makeItem("Limited", 100, 50, UCustomSettingsItem::kSizable);
    UCustomGroupView* view = column(false, {upper, lower});
    // 50 is exactly on the border, so only the missing splitter option can make the press fail. No
    // release is scripted, because a refused press must return at once.
    EXPECT_FALSE(view->onMouseDown(UPoint(50, 50)));
    EXPECT_FALSE(view->onMouseMove(UPoint(50, 50)));
}

TEST_F(CustomGroupWindowTest, TwoUnlimitedMaximaGiveTheWindowAZoomBox)
{
    UExtCustomSettingsItem* stretching = makeItem("Small", 100, 50, UCustomSettingsItem::kSizable);
    // Following the parent's right and bottom edges lifts the maximum in both directions, which is
    // what the zoom box depends on.
    stretching->view->setSizeMode(UView::kAttachRight | UView::kAttachBottom);
    UCustomGroupView* view = column(false, {stretching});
    view->updateSizeLimits();
    EXPECT_TRUE(window->getStyle() & UWindow::kZoomBox);

    UExtCustomSettingsItem* plain = makeItem("Plain", 100, 30);
    // The plain item is fixed at 100 by 30, so the group's width is no longer unlimited and the
    // zoom box goes. insertItem refreshes the window's limits itself; updateSizeLimits is not
    // called again.
    view->insertItem(plain, 1);
    EXPECT_FALSE(window->getStyle() & UWindow::kZoomBox);
    URect limits;
    window->getSizeLimits(limits);
    // The column's minimum height (10 + 30) plus the room the window keeps
    // below it.
    EXPECT_EQ(limits.top, 40 + (window->getHeight() - view->getFrame().bottom));
}
