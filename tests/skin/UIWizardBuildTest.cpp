// The view elements built into views: the class each element makes, its
// frame with the scheme's default sizes, and the finishing steps (value,
// tip, focus, attach flags, the controller's say).
#include <gtest/gtest.h>

#include <string>

#include "gui/controls/UControl.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/bitmaps/ULabel.h"
#include "frame/ULinkView.h"
#include "gui/views/UView.h"
#include "skin/FControlNode.h"
#include "skin/UIWizard.h"
#include "skin/WizardTestSupport.h"

using wizardtest::Builder;
using wizardtest::TestController;

namespace {

UView* makeTestControl(FControlNode* node, IController*)
{
    return new UView(URect(0, 0, 7, 7), node->getAttribute("label"));
}

UView* makeTestView(FViewNode* node, IController*)
{
    return new UView(node->getRect(), "from class");
}

struct ElementCase
{
    const char* element;
    const char* className;
    URect frame;
};

int32 metric(int32 id)
{
    return UScheme::getDefaultMetric(id);
}

}  // namespace

TEST(UIWizardBuild, EachElementMakesItsViewAtItsFrame)
{
    UIWizard::registerControlClass("BuildTestControl", makeTestControl);
    UIWizard::registerViewClass("BuildTestView", makeTestView);
    const int32 bw = metric(UScheme::kButtonWidth);
    const int32 bh = metric(UScheme::kButtonHeight);
    const int32 dw = metric(UScheme::kDataFieldWidth);
    const int32 dh = metric(UScheme::kDataFieldHeight);
    const ElementCase cases[] = {
        {R"(<button title="OK" size="5,6,0,0"/>)", "UTextButton", URect(5, 6, 5 + bw, 6 + bh)},
        {R"(<text name="level" size="1,2,50,20"/>)", "UTextDisplay", URect(1, 2, 51, 22)},
        {R"(<text name="level" size="1,2,0,0"/>)", "UTextDisplay", URect(1, 2, 1 + dw, 2 + dh)},
        {R"(<edit name="level" size="0,0,40,20"/>)", "UTextEdit", URect(0, 0, 40, 20)},
        {R"(<valuebox name="level" size="0,0,40,20"/>)", "UValueBox", URect(0, 0, 40, 20)},
        {R"(<optmenu name="level" size="0,0,40,20"/>)", "UOptionMenu", URect(0, 0, 40, 20)},
        {R"(<opttoggle name="level" size="0,0,40,20"/>)", "UOptionToggle", URect(0, 0, 40, 20)},
        {R"(<label title="Hi" size="0,0,40,12"/>)", "ULabel", URect(0, 0, 40, 12)},
        {R"(<align size="0,0,30,30"/>)", "UAlignView", URect(0, 0, 30, 30)},
        {R"(<decor title="Group" size="0,0,50,50"/>)", "UFrame", URect(0, 0, 50, 50)},
        {R"(<rowcol style="vertical" size="0,0,50,50"/>)", "URowColumn", URect(0, 0, 50, 50)},
        // The cross box answers as its base class.
        {R"(<checkbox name="level" title="x" style="cross" size="0,0,20,20"/>)", "UCheckBoxBase", URect(0, 0, 20, 20)},
        // The scheme's check box fits its text itself.
        {R"(<checkbox name="level" title="x" size="0,0,20,20"/>)", "UCheckBox", URect()},
        {R"(<knob name="level" size="0,0,20,20"/>)", "UKnob", URect(0, 0, 20, 20)},
        {R"(<switch name="level" size="0,0,20,20"/>)", "UTransparentButton", URect(0, 0, 20, 20)},
        {R"(<switch name="level" title="Go" style="push" size="0,0,60,30"/>)", "UTextSwitch", URect(0, 0, 60, 30)},
        {R"(<switch title="Go" style="push" size="0,0,60,0"/>)", "UTextButton", URect(0, 0, 60, bh)},
        {R"(<updownbox name="level" size="0,0,0,0"/>)", "UUpDownBox", URect(0, 0, bh, bh)},
        {R"(<listbox name="level" size="0,0,80,60"/>)", "UListBox", URect(0, 0, 80, 60)},
        {R"(<progressbar name="level" size="0,0,80,10"/>)", "UNativeProgressBar", URect(0, 0, 80, 10)},
        {R"(<sizehandle size="0,0,8,8"/>)", "USizeHandle", URect(0, 0, 8, 8)},
        {R"(<a href="https://example.org/" size="0,0,50,12"/>)", "ULinkView", URect(0, 0, 50, 12)},
        {R"(<texteditor name="level" size="0,0,200,100"/>)", "UTextEditorView", URect(0, 0, 200, 100)},
        {R"(<pathselector name="level" title="Folder" size="0,0,200,20"/>)", "UPathSelectorView", URect(0, 0, 200, 20)},
        {R"(<view name="BuildTestView" size="3,4,10,10"/>)", "UView", URect(3, 4, 13, 14)},
        {R"(<view name="NoSuchThing" title="plain" size="3,4,10,10"/>)", "UView", URect(3, 4, 13, 14)},
    };
    for (const ElementCase& c : cases)
    {
        SCOPED_TRACE(c.element);
        TestController controller;
        controller.addValue("level", new UIntValue(0, 10));
        Builder builder(c.element);
        UView* root = builder.build(&controller);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->countSubViews(), 1);
        UView* view = root->getFirstSubView();
        EXPECT_STREQ(view->getClassName(), c.className);
        if (!c.frame.isEmpty())
        {
            EXPECT_EQ(view->getFrame(), c.frame);
        }
        if (view->isKindOf("UControl") && std::string(c.element).find("name=\"level\"") != std::string::npos)
        {
            EXPECT_EQ(static_cast<UControl*>(view)->getValue(), controller.findValue("level"));
        }
    }
}

TEST(UIWizardBuild, RegisteredClassesBuildViewAndControlElements)
{
    UIWizard::registerControlClass("BuildTestControl", makeTestControl);
    UIWizard::registerViewClass("BuildTestView", makeTestView);
    Builder builder(R"(<control class="BuildTestControl" label="made" attach="left top"/>
                       <view name="BuildTestView" size="0,0,10,10" attach="right"/>
                       <control class="NoSuchControlClass"/>)");
    UView* root = builder.build();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 2);
    UView* control = root->getFirstSubView();
    EXPECT_EQ(control->getName(), FString("made"));
    EXPECT_EQ(control->getSizeMode(), uint32(UView::kAttachLeft | UView::kAttachTop));
    UView* view = root->getLastSubView();
    EXPECT_EQ(view->getName(), FString("from class"));
    EXPECT_EQ(view->getSizeMode(), uint32(UView::kAttachRight));
}

TEST(UIWizardBuild, FinishingAppliesTipFocusAndTheControllersSay)
{
    const char body[] = R"(<for variable="$i" range="1,2"><edit name="level" tip="Level $i" size="0,0,10,10"/></for>
                           <edit name="level" focus="no" size="0,0,10,10"/>
                           <text name="gone" size="0,0,10,10"/>
                           <image bitmap="missing" size="0,0,10,10"/>)";
    TestController controller;
    controller.addValue("level", new UIntValue(0, 10));
    controller.dropped = "gone";
    Builder builder(body);
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    // The dropped view and the image without bitmap are not there.
    ASSERT_EQ(root->countSubViews(), 3);
    FString tip;
    root->getFirstSubView()->getToolTip(tip);
    EXPECT_EQ(tip, FString("Level 1"));
    root->getNextSubView(root->getFirstSubView())->getToolTip(tip);
    EXPECT_EQ(tip, FString("Level 2"));
    EXPECT_TRUE(root->getFirstSubView()->isFocusable());
    EXPECT_FALSE(root->getLastSubView()->isFocusable());
    // The controller heard of every view built, the dropped one too.
    EXPECT_EQ(controller.created.size(), 4u);
}

TEST(UIWizardBuild, ViewsWithoutSizeFitTheirChildren)
{
    Builder builder(R"(<view title="box" size="4,4,0,0"><view title="a" size="0,0,30,10"/><view title="b" size="10,20,10,15"/></view>)");
    UView* root = builder.build();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 1);
    EXPECT_EQ(root->getFirstSubView()->getFrame(), URect(4, 4, 34, 39));
}

TEST(UIWizardBuild, LinksShowTheirTitleAndOpenTheirAddress)
{
    TestController controller;
    controller.addValue("where", new UStringValue("https://example.org/bound"));
    Builder builder(R"(<a href="https://example.org/" title="Go to %url" size="0,0,300,12"/>
                       <a name="where" href="https://example.org/" size="0,0,50,12"/>)");
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->countSubViews(), 2);
    auto* titled = static_cast<ULinkView*>(root->getFirstSubView());
    EXPECT_STREQ(titled->getAddress(), "https://example.org/");
    ASSERT_NE(titled->getLabel(), nullptr);
    EXPECT_EQ(titled->getLabel()->getName(), FString("Go to https://example.org/"));
    auto* bound = static_cast<ULinkView*>(root->getLastSubView());
    EXPECT_STREQ(bound->getAddress(), "https://example.org/bound");
}
