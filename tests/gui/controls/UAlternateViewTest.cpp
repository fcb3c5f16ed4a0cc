// Alternate views: the page the value picks, focus leaving a hidden page,
// resizing to the page and its ancestors, messages, and both creators.
#include <gtest/gtest.h>

#include "core/FMessage.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UAlternateView.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/IController.h"
#include "gui/values/UIntValue.h"
#include "skin/FControlNode.h"
#include "skin/UIWizard.h"

using namespace controltest;

namespace {

// A page that records the messages it hears.
class HearingPage : public UView
{
public:
    explicit HearingPage(const URect& frame) : UView(frame) {}
    CmObject* clone() const override { return nullptr; }
    // Answers 1 so that a test can tell a message handled by a page from one the alternate view
    // answers with 0 itself.
    int32 notify(FMessage* message) override
    {
        heard.emplace_back(message->getID());
        return 1;
    }
    std::vector<std::string> heard;
};

// Gives one letter per page in subview order: "S" for shown and enabled, "h" for hidden and
// disabled, "?" when the two states disagree. With the second of three pages selected the result
// is "hSh".
std::string shownPages(const UAlternateView& view)
{
    std::string pages;
    for (UView* page = view.getFirstSubView(); page; page = view.getNextSubView(page))
        pages += page->isShown() && page->isEnabled() ? "S" : (!page->isShown() && !page->isEnabled() ? "h" : "?");
    return pages;
}

class PageController : public IController
{
public:
    // Hands out the address of a member, so the controller has to outlive the views created with
    // it. Names other than "page" find nothing.
    UValue* findValue(const char* name) override { return std::string(name) == "page" ? &page : nullptr; }
    UIntValue page{0, 2};
};

}  // namespace

TEST(UAlternateViewTest, TheValueShowsOnePageAndHidesTheOthers)
{
    struct Case
    {
        int32 min, max, value, style;
        const char* shown;
    };
    // The page position is the value minus its minimum: 1 in 1..3 and -1 in -1..1 both give
    // position 0, the first page. Value 5 in 0..5 points past three pages, so all stay hidden
    // unless kLimitLast falls back to the last one.
    const Case cases[] = {
        {0, 2, 1, 0, "hSh"},
        {1, 3, 1, 0, "Shh"},
        {0, 5, 5, 0, "hhh"},
        {0, 5, 5, UAlternateView::kLimitLast, "hhS"},
        {-1, 1, -1, 0, "Shh"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " = " << c.value);
        auto* value = new UIntValue(c.min, c.max);
        value->setValue(c.value);
        auto* view = new UAlternateView(URect(0, 0, 100, 100), value, c.style);
        for (int i = 0; i < 3; ++i)
            view->addSubView(new UView(URect(0, 0, 50, 50)));
        // No change notice is delivered before this check, so adding a page must itself settle
        // which page is shown. Under kLimitLast the choice moves along as each added page becomes
        // the last.
        EXPECT_EQ(shownPages(*view), c.shown);
        view->release();
        value->release();
    }
}

TEST(UAlternateViewTest, FollowsTheValuesEnabledStateUnlessAlwaysActive)
{
    auto* value = new UIntValue(0, 1);
    auto* follows = new UAlternateView(URect(0, 0, 10, 10), value, 0);
    auto* always = new UAlternateView(URect(0, 0, 10, 10), value, UAlternateView::kAlwaysActive);
    value->setEnabled(false);
    // Calls update directly with the change code, so the test does not depend on deferred
    // delivery.
    follows->update(value, 1);
    always->update(value, 1);
    // The qualified call reads the state kept by UView itself, past any override further down.
    EXPECT_FALSE(follows->UView::isEnabled());
    EXPECT_TRUE(always->UView::isEnabled());
    EXPECT_FALSE(follows->isEditable());
    follows->release();
    always->release();
    value->release();
}

TEST(UAlternateViewTest, ResizesToThePageAndFitsItsAncestors)
{
    auto* value = new UIntValue(0, 1);
    auto* view = new UAlternateView(URect(10, 20, 110, 120), value,
                                    UAlternateView::kResizeToChild | UAlternateView::kResizeParents);
    view->addSubView(new UView(URect(0, 0, 200, 100)));
    view->addSubView(new UView(URect(0, 0, 300, 50)));
    // The first page, 200 by 100, sets the size while the corner stays at (10, 20), giving right
    // 210 and bottom 120. The hidden 300 by 50 page has no influence.
    EXPECT_EQ(view->getFrame(), URect(10, 20, 210, 120));
    auto* parent = new UView(URect(0, 0, 50, 50));
    parent->addSubView(view);
    auto* column = new URowColumn(URect(0, 0, 400, 400), 0);
    column->addSubView(parent);
    auto* below = new UView(URect(0, 0, 30, 30));
    column->addSubView(below);
    // Taken while the parent still has its height of 50, as the base for the shift checked below.
    const int32 belowTop = below->getFrame().top;

    value->setValue(1);
    // The view learns of the new value through a deferred notice, so the frames are compared only
    // after this delivery.
    FDependencies::instance()->deliverDeferredChanges();
    EXPECT_EQ(view->getFrame(), URect(10, 20, 310, 70)) << "the same top-left corner";
    // The parent must reach the view's far edges: 10 + 300 = 310 wide and 20 + 50 = 70 high.
    // Growing from 50 to 70 is also what pushes the view below down by 20.
    EXPECT_EQ(parent->getFrame().getWidth(), 310);
    EXPECT_EQ(parent->getFrame().getHeight(), 70) << "a plain ancestor fits its children";
    EXPECT_EQ(below->getFrame().top, belowTop + 20) << "the row/column laid out again";
    EXPECT_EQ(view->getShownView(), view->getLastSubView());
    // The column holds the whole tree of views, so this single release is enough for them; the
    // value has its own.
    column->release();
    value->release();
}

TEST(UAlternateViewTest, AResizeWithoutAPageLeavesAnEmptyView)
{
    auto* value = new UIntValue(0, 5);
    value->setValue(4);
    auto* view = new UAlternateView(URect(5, 5, 105, 105), value, UAlternateView::kResizeToChild);
    view->addSubView(new UView(URect(0, 0, 20, 20)));
    // Value 4 asks for a fifth page where there is one, so the frame shrinks to zero size at its
    // own top-left corner instead of keeping the old 100 by 100.
    EXPECT_EQ(view->getFrame(), URect(5, 5, 5, 5));
    EXPECT_EQ(view->getShownView(), nullptr);
    view->release();
    value->release();
}

TEST(UAlternateViewTest, MessagesReachOnlyTheSelectedPageAndTheWheelIsRefused)
{
    auto* value = new UIntValue(0, 2);
    value->setValue(1);
    auto* view = new UAlternateView(URect(0, 0, 100, 100), value, 0);
    auto* first = new HearingPage(URect(0, 0, 10, 10));
    auto* second = new HearingPage(URect(0, 0, 10, 10));
    view->addSubView(first);
    view->addSubView(second);
    FMessage timer("Timer");
    // Position 1 is the second page, and the 1 it answers comes back through the alternate view.
    EXPECT_EQ(view->notify(&timer), 1);
    FMessage wheel("Wheel");
    wheel.setIntAttr("Axis", 1);
    wheel.setIntAttr("Distance", 3);
    // The wheel is neither passed to the page, whose log holds just "Timer", nor used to step the
    // value, which stays at 1.
    EXPECT_EQ(view->notify(&wheel), 0);
    EXPECT_EQ(value->getValue(), 1);
    EXPECT_TRUE(first->heard.empty());
    EXPECT_EQ(second->heard, std::vector<std::string>{"Timer"});
    // Position 2 lies past the two pages, so there is nobody to pass the next message to.
    value->setValue(2);
    FDependencies::instance()->deliverDeferredChanges();
    EXPECT_EQ(view->notify(&timer), 0) << "no page at that position: the control's answer";
    view->release();
    value->release();
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F under one suite name. The
// fixture brings the window and controller that focus needs.
class UAlternateViewWindowTest : public ControlFixture
{
};

TEST_F(UAlternateViewWindowTest, AFocusInsideAHiddenPageIsDropped)
{
    DocWindow* window = makeWindow(URect(100, 100, 400, 300));
    auto* value = new UIntValue(0, 1);
    auto* view = new UAlternateView(URect(0, 0, 200, 100), value, 0);
    auto* page = new UView(URect(0, 0, 200, 100));
    auto* field = new UView(URect(10, 10, 60, 30));
    field->setFocusable(true);
    page->addSubView(field);
    view->addSubView(page);
    view->addSubView(new UView(URect(0, 0, 200, 100)));
    window->addSubView(view);
    controller->setFocusView(field);
    // Without this precondition the null checks further down would pass even if the field had
    // never had the focus.
    ASSERT_EQ(UController::getFocusView(), field);
    value->setValue(1);
    deliver();
    // The focused field is a child of the page being hidden, not the page itself, so the view has
    // to look for the focus at any depth below it. Both the controller and the window must forget
    // it.
    EXPECT_EQ(UController::getFocusView(), nullptr);
    EXPECT_EQ(window->getFocusView(), nullptr);
    EXPECT_FALSE(page->isShown());
    value->release();
}

TEST(UAlternateViewTest, TheControlClassReadsItsOwnWordsAndTheElementOthers)
{
    // Registering twice must do no harm: the creations below still have to yield a UAlternateView.
    UAlternateView::registerControlClass();
    UAlternateView::registerControlClass();
    PageController controller;
    controller.page.setValue(2);
    struct Case
    {
        const char* words;
        int32 style;
    };
    // In this route "resizeToParents" is the word for kResizeParents. The last case shows that
    // "resizeParents" and "limitLast" are passed over here, while "resizeToChild" beside them
    // still counts.
    const Case cases[] = {
        {nullptr, 0},
        {"resizeToChild resizeToParents", UAlternateView::kResizeToChild | UAlternateView::kResizeParents},
        {"resizeToChild resizeParents limitLast", UAlternateView::kResizeToChild},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.words ? c.words : "(none)");
        FControlNode node("page", URect(3, 4, 23, 24));
        if (c.words)
            node.setAttribute("style", c.words);
        UView* view = UIWizard::createControl("alternative", &node, &controller);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isKindOf("UAlternateView"));
        auto* alternate = static_cast<UAlternateView*>(view);
        // The node's name "page" is what leads to this value, looked up through the controller.
        EXPECT_EQ(alternate->getValue(), &controller.page);
        // Three pages under a style with resizeToChild shrink to the third.
        for (int i = 0; i < 3; ++i)
            alternate->addSubView(new UView(URect(0, 0, 10 + i, 10)));
        // The pages are 10, 11 and 12 wide and value 2 picks the third, hence 12. Without resizing
        // the node's own width remains, 23 - 3 = 20.
        EXPECT_EQ(alternate->getFrame().getWidth(), (c.style & UAlternateView::kResizeToChild) ? 12 : 20);
        view->release();
    }
    // Bars and spaces both separate words, and the four words together set the four lowest bits.
    EXPECT_EQ(UAlternateView::parseStyle("resizeToChild|resizeParents alwaysActive limitLast"), 0xF);
    EXPECT_EQ(UAlternateView::parseStyle("resizeToParents"), 0) << "the element's word is resizeParents";
    EXPECT_EQ(UAlternateView::parseStyle(nullptr), 0);
}
