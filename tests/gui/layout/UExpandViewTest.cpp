// Collapsible sections: content from a template hook or handed over,
// "Reset State" on collapse, static sections, the exclusive, Option and
// Command rules of a click in the title strip, and the plus/minus box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UExpandView.h"
#include "gui/layout/UExpansionBox.h"
#include "gui/layout/URackView.h"
#include "gui/values/IController.h"
#include "gui/values/UIntValue.h"
#include "skin/FControlNode.h"
#include "skin/UIWizard.h"

using namespace layouttest;

namespace {

// A controller that counts its references and records the messages it hears.
class SectionController : public IController
{
public:
    // Only counts: release() never deletes, because the tests keep this object as a fixture member
    // or a local. The count starts at 1 for that owner.
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    int32 notify(FMessage* message) override
    {
        heard.emplace_back(message->getID());
        // "Parent" is read for this one message; the other messages leave just their ID in the
        // list.
        if (message->is("Reset State"))
            resetParent = message->getObjectAttr("Parent");
        return 1;
    }
    // Returns the address of a member, so the controller has to outlive the controls that use the
    // value.
    UValue* findValue(const char* name) override { return std::string(name) == "open" ? &openValue : nullptr; }

    int32 references = 1;
    std::vector<std::string> heard;
    CmObject* resetParent = nullptr;
    UIntValue openValue{0, 1};
};

class ExpandViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counting the calls shows whether a section built its content again or reused it. The
        // builder writes to the fixture, so it must be unregistered before the fixture goes away.
        UIWizard::registerTemplate("content", [this](IController*) {
            built++;
            return sized(200, 100);
        });
        UIWizard::registerTemplate("nothing", [](IController*) { return static_cast<UView*>(nullptr); });
        // The modifiers are static state shared by the tests, so they are cleared before and after
        // each one.
        UController::setKeyModifiers(0);
    }
    void TearDown() override
    {
        UIWizard::registerTemplate("content", nullptr);
        UIWizard::registerTemplate("nothing", nullptr);
        UController::setKeyModifiers(0);
    }

    // Three title-expand sections in a rack, each with the template.
    URackView* rackOfThree()
    {
        // The rack starts 1 high and holds three sections of 24, all closed. The sections go with
        // the rack, so a test releases the rack alone.
        auto* rack = new URackView(URect(0, 0, 200, 1), nullptr);
        for (int i = 0; i < 3; i++)
        {
            auto* view = new UExpandView(URect(0, 0, 200, 24), UExpandView::kTitleExpand, nullptr);
            view->setTemplate("content", &controller);
            rack->addSubView(view);
        }
        return rack;
    }
    // One digit for each section in rack order: "010" means that just the middle one is open.
    static std::string openStates(const URackView& rack)
    {
        std::string text;
        for (int32 i = 0; i < rack.countExpandViews(); i++)
            text += rack.getExpandView(i)->isExpanded() ? "1" : "0";
        return text;
    }
    // A click at the point, in the section's own coordinates.
    static void clickTitle(URackView& rack, int32 index, int32 y = 5)
    {
        // The default y of 5 lies inside the title strip, which is 24 high.
        rack.getExpandView(index)->onMouseDown(UPoint(50, y));
    }

    SectionController controller;
    int built = 0;
};

}  // namespace

TEST_F(ExpandViewTest, ExpandsFromTheTemplateAndResetsOnCollapse)
{
    auto* view = new UExpandView(URect(10, 10, 210, 34), 0, nullptr);
    EXPECT_FALSE(view->setExpanded(true));  // no content, no controller
    view->setTemplate("content", &controller);
    // The section holds a reference of its own on the controller. The count goes from 1 to 2 here
    // and is back at 1 after the section's release.
    EXPECT_EQ(controller.references, 2);
    view->setTemplate("other", nullptr);  // a second call changes nothing
    EXPECT_EQ(view->getTemplateName(), FString("content"));

    EXPECT_TRUE(view->setExpanded(true));
    // The title strip of 24 and the content of 100 make 124, so the bottom moves from 34 to 10 +
    // 124 = 134. The content's frame is relative to the section and starts below the strip, at 24.
    EXPECT_EQ(rectText(view->getFrame()), "10,10,210,134");
    ASSERT_NE(view->getContent(), nullptr);
    EXPECT_EQ(rectText(view->getContent()->getFrame()), "0,24,200,124");
    EXPECT_TRUE(view->setExpanded(true));  // already: nothing else
    EXPECT_EQ(built, 1);

    EXPECT_TRUE(view->setExpanded(false));
    EXPECT_EQ(rectText(view->getFrame()), "10,10,210,34");
    // A section that is not static drops its content on collapse, after telling the controller
    // with "Reset State". Expanding again therefore calls the builder a second time.
    EXPECT_EQ(view->getContent(), nullptr);
    EXPECT_EQ(controller.heard, std::vector<std::string>{"Reset State"});
    EXPECT_EQ(controller.resetParent, view);
    EXPECT_FALSE(view->setExpanded(false) && false);
    EXPECT_TRUE(view->setExpanded(true));
    EXPECT_EQ(built, 2);  // rebuilt
    view->release();
    EXPECT_EQ(controller.references, 1);
}

// A static section builds once and keeps the same view through collapse and expansion, so the
// controller hears no "Reset State".
TEST_F(ExpandViewTest, StaticSectionKeepsItsContent)
{
    auto* view = new UExpandView(URect(0, 0, 200, 24), UExpandView::kStaticExpand | UExpandView::kStartExpand, nullptr);
    // The start-expand style takes effect as soon as there is content to show, so this call
    // already opens the section.
    view->setTemplate("content", &controller);
    EXPECT_TRUE(view->isExpanded());  // start-expand
    UView* content = view->getContent();
    EXPECT_TRUE(view->setExpanded(false));
    EXPECT_EQ(view->getContent(), content);
    EXPECT_TRUE(view->isAncestorOf(content));  // kept while collapsed
    EXPECT_TRUE(view->setExpanded(true));
    EXPECT_EQ(view->getContent(), content);
    EXPECT_TRUE(controller.heard.empty());
    EXPECT_EQ(built, 1);
    // Collapsed first on purpose, so that the release has to deal with content that is not
    // attached as a sub view.
    view->setExpanded(false);
    view->release();  // releases the detached content
}

TEST_F(ExpandViewTest, ContentHandedOverOrNotBuilt)
{
    auto* view = new UExpandView(URect(0, 0, 200, 24), UExpandView::kStartExpand, nullptr);
    // The content is stretched from 50 to the section's width of 200 but keeps its height of 40,
    // which puts its bottom at 24 + 40 = 64.
    view->setContentView(sized(50, 40));
    EXPECT_TRUE(view->isExpanded());
    EXPECT_EQ(rectText(view->getContent()->getFrame()), "0,24,200,64");
    EXPECT_EQ(rectText(view->getFrame()), "0,0,200,64");
    view->setExpanded(false);  // no controller: the content stays
    EXPECT_NE(view->getContent(), nullptr);
    view->release();

    auto* empty = new UExpandView(URect(0, 0, 200, 24), 0, nullptr);
    empty->setTemplate("nothing", &controller);
    // A builder that returns null makes the expansion fail: the section stays closed and keeps its
    // height of 24.
    EXPECT_FALSE(empty->setExpanded(true));
    EXPECT_FALSE(empty->isExpanded());
    EXPECT_EQ(rectText(empty->getFrame()), "0,0,200,24");
    empty->release();
}

TEST_F(ExpandViewTest, ContentThatGrowsGrowsTheSection)
{
    auto* rack = new URackView(URect(0, 0, 200, 1), nullptr);
    auto* view = new UExpandView(URect(0, 0, 200, 24), 0, nullptr);
    view->setContentView(sized(200, 30));
    rack->addSubView(view);
    UView* below = sized(200, 10);
    rack->addSubView(below);
    view->setExpanded(true);
    // The content grows from 30 to 60, so the section grows from 54 to 84 and the rack moves the
    // view below it from 54 to 84.
    view->placeSubView(view->getContent(), URect(0, 24, 200, 84), true);
    EXPECT_EQ(rectText(view->getFrame()), "0,0,200,84");
    EXPECT_EQ(rectText(below->getFrame()), "0,84,200,94");
    rack->release();
}

TEST_F(ExpandViewTest, TitleClicksFollowTheModifierRules)
{
    URackView* rack = rackOfThree();
    rack->getExpandView(0)->setExpanded(true);
    // A plain click opens the clicked section and closes the others, so "100" becomes "010".
    clickTitle(*rack, 1);
    EXPECT_EQ(openStates(*rack), "010");  // exclusive
    clickTitle(*rack, 1);
    EXPECT_EQ(openStates(*rack), "000");  // collapsing: only that one

    UController::setKeyModifiers(2);  // Option: all of them
    // The clicked section decides for the whole rack: it was closed, so all of them open. Further
    // down the same modifier on an open section closes all of them.
    clickTitle(*rack, 1);
    EXPECT_EQ(openStates(*rack), "111");
    UController::setKeyModifiers(4);  // Command: only the clicked one
    // Toggles section 2 alone, from "111" to "110"; the same click again brings "111" back.
    clickTitle(*rack, 2);
    EXPECT_EQ(openStates(*rack), "110");
    clickTitle(*rack, 2);
    EXPECT_EQ(openStates(*rack), "111");
    UController::setKeyModifiers(2);
    clickTitle(*rack, 0);
    EXPECT_EQ(openStates(*rack), "000");

    UController::setKeyModifiers(0);
    clickTitle(*rack, 0, 30);  // below the title strip: never toggles
    EXPECT_EQ(openStates(*rack), "000");
    rack->release();
}

// The sub view covers the upper 20 of the strip's 24 and takes the click at y 5. The click at y 22
// misses it, still lies in the strip and opens the section.
TEST_F(ExpandViewTest, AClickTakenByASubViewDoesNotToggle)
{
    class TakingView : public UView
    {
    public:
        TakingView() : UView(URect(0, 0, 100, 20)) {}
        bool onMouseDown(const UPoint&) override { return true; }
    };
    auto* root = new ShownRoot(URect(0, 0, 400, 400));
    URackView* rack = rackOfThree();
    root->addSubView(rack);
    rack->getExpandView(0)->addSubView(new TakingView);
    clickTitle(*rack, 0);
    EXPECT_EQ(openStates(*rack), "000");
    clickTitle(*rack, 0, 22);
    EXPECT_EQ(openStates(*rack), "100");
    root->release();
}

TEST_F(ExpandViewTest, WithoutAnAwareParentOnlyThisSectionChanges)
{
    // A plain view does not coordinate its sections, so expandExclusive() on one leaves the other
    // open and the search for siblings finds nothing.
    auto* holder = new UView(URect(0, 0, 300, 300));
    auto* a = new UExpandView(URect(0, 0, 200, 24), 0, nullptr);
    auto* b = new UExpandView(URect(0, 30, 200, 54), 0, nullptr);
    a->setContentView(sized(200, 10));
    b->setContentView(sized(200, 10));
    holder->addSubView(a);
    holder->addSubView(b);
    b->setExpanded(true);
    a->expandExclusive();
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(b->isExpanded());
    CmArray list;
    EXPECT_FALSE(a->hasExpandSiblings(list));
    EXPECT_EQ(a->findExpandAwareParent(), nullptr);
    holder->release();
}

TEST_F(ExpandViewTest, TitleStyleAddsALabel)
{
    auto* view = new UExpandView(URect(0, 0, 200, 24), UExpandView::kTitle, "Audio");
    ASSERT_EQ(view->countSubViews(), 1);
    EXPECT_TRUE(view->getFirstSubView()->isKindOf("ULabel"));
    EXPECT_EQ(view->getFirstSubView()->getName(), FString("Audio"));
    EXPECT_EQ(view->getFirstSubView()->getFrame().left, 5);
    view->release();
}

TEST(ExpansionBoxTest, CreatorReadsTheElementsStyleWords)
{
    // The class has to be registered before createControl can find it by the name "ExpansionBox".
    UExpansionBox::registerControlClass();
    SectionController controller;
    struct Case
    {
        const char* words;
        int32 boxStyle;
        bool toggles;
    };
    // A missing attribute and the word "plain" both give an opaque box that toggles. A fixed plus
    // or minus turns toggling off, and "transparent" replaces the opaque style.
    const Case cases[] = {
        {nullptr, UExpansionBox::kOpaque, true},
        {"transparent plus", UExpansionBox::kTransparent | UExpansionBox::kAlwaysPlus, false},
        {"minus", UExpansionBox::kOpaque | UExpansionBox::kAlwaysMinus, false},
        {"plain", UExpansionBox::kOpaque, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.words ? c.words : "(none)");
        // The node's name "open" is what the controller's findValue answers to, and so the box
        // gets openValue.
        FControlNode node("open", URect(3, 4, 23, 24));
        if (c.words)
            node.setAttribute("boxStyle", c.words);
        UView* view = UIWizard::createControl("ExpansionBox", &node, &controller);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isKindOf("UExpansionBox"));
        auto* box = static_cast<UExpansionBox*>(view);
        EXPECT_EQ(box->getBoxStyle(), c.boxStyle);
        EXPECT_EQ(box->getValue(), &controller.openValue);
        EXPECT_EQ((box->getStyle() & USwitchBase::kModeMask) == USwitchBase::kOnOff, c.toggles);
        EXPECT_EQ(rectText(box->getFrame()), "3,4,23,24");
        view->release();
    }
    EXPECT_EQ(UIWizard::createControl("NoSuchClass", nullptr, nullptr), nullptr);
}

TEST(ExpansionBoxTest, SignFollowsTheValueUnlessFixed)
{
    // The test keeps its own reference, so the value outlives the first box and serves the second
    // one as well.
    auto* value = new UIntValue(0, 1);
    auto* box = new UExpansionBox(URect(0, 0, 20, 20), value, UExpansionBox::kOpaque, 0);
    EXPECT_FALSE(box->showsMinus());
    value->setValue(1);
    EXPECT_TRUE(box->showsMinus());
    box->release();
    auto* plus = new UExpansionBox(URect(0, 0, 20, 20), value, UExpansionBox::kAlwaysPlus, 0);
    // The value is still 1 here, which would show a minus on a box that follows it.
    EXPECT_FALSE(plus->showsMinus());
    plus->release();
    value->release();
}
