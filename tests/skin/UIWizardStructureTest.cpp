// The structural elements of templates built into views: variants, "set",
// "controller", "for", "mutable", "separated" and row or column frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/USeparatorView.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UBaseView.h"
#include "skin/SkinTestSupport.h"
#include "skin/UIWizard.h"
#include "skin/WizardTestSupport.h"

using wizardtest::Builder;
using wizardtest::TestController;

namespace {

// "name@left,top" of each direct sub-view.
std::string layoutOf(UView* view)
{
    std::string text;
    for (UView* sub = view->getFirstSubView(); sub; sub = view->getNextSubView(sub))
    {
        if (!text.empty())
            text += " ";
        // Only the left and top edges are written, so a wrong width or height does not show in
        // this text.
        text += std::string(sub->getName().text()) + "@" + std::to_string(sub->getFrame().left) + "," +
                std::to_string(sub->getFrame().top);
    }
    return text;
}

// One template body and the layout it must give, as written by layoutOf; an empty text means that
// no view was built.
struct StructureCase
{
    const char* what;
    const char* body;
    const char* expected;
};

}  // namespace

TEST(UIWizardStructure, ElementsBuildTheirChildrenAsTheirAttributesSay)
{
    // The end of a range belongs to it at step 1: "0,3" makes four passes, while "0,4" by 2 gives
    // only 0 and 2. A range such as "2,0" counts down by itself; a step of 0 or below builds
    // nothing. The offset adds up from pass to pass: with "10,20" a view at 1,2 stands at 11,22 in
    // the second pass and at 21,42 in the third.
    const StructureCase cases[] = {
        {"for 0..3", R"(<for variable="$i" range="0,3"><view title="v$i" size="0,0,5,5"/></for>)",
         "v0@0,0 v1@0,0 v2@0,0 v3@0,0"},
        {"for by 2", R"(<for variable="$i" range="0,4" step="2"><view title="v$i" size="0,0,5,5"/></for>)",
         "v0@0,0 v2@0,0"},
        {"for downwards", R"(<for variable="$i" range="2,0"><view title="v$i" size="0,0,5,5"/></for>)",
         "v2@0,0 v1@0,0 v0@0,0"},
        {"for with offsets",
         R"(<for variable="$i" range="1,3" offset="10,20"><view title="v$i" size="1,2,5,5"/></for>)",
         "v1@1,2 v2@11,22 v3@21,42"},
        {"for step 0", R"(<for variable="$i" range="0,3" step="0"><view title="v$i" size="0,0,5,5"/></for>)", ""},
        {"for negative step", R"(<for variable="$i" range="0,3" step="-1"><view title="v$i" size="0,0,5,5"/></for>)",
         ""},
        {"for ends at a false pass",
         R"(<for variable="$i" range="0,3" offset="10,0" condition="NOT c$i"><view title="v$i" size="0,0,5,5"/></for>)",
         "v0@0,0"},
        {"for skips a false pass",
         R"(<for variable="$i" range="0,3" offset="10,0" condition="NOT c$i" style="failskip"><view title="v$i" size="0,0,5,5"/></for>)",
         "v0@0,0 v2@10,0 v3@20,0"},
        {"for leaves the space of a false pass",
         R"(<for variable="$i" range="0,3" offset="10,0" condition="NOT c$i" style="failspace"><view title="v$i" size="0,0,5,5"/></for>)",
         "v0@0,0 v2@20,0 v3@30,0"},
        {"nested for", R"(<for variable="$i" range="0,1"><for variable="$j" range="0,1"><view title="v$i$j" size="0,0,5,5"/></for></for>)",
         "v00@0,0 v01@0,0 v10@0,0 v11@0,0"},
        {"mutable", R"(<mutable variable="$a | $b|$c" setting="x|y"><view title="[$a$b$c]" size="0,0,5,5"/></mutable>)",
         "[xy]@0,0"},
        {"mutable names end with it", R"(<mutable variable="$a" setting="x"/><view title="$a" size="0,0,5,5"/>)",
         "$a@0,0"},
        {"variant", R"(<variant condition="c1"><view title="yes" size="0,0,5,5"/></variant><variant condition="NOT c1"><view title="no" size="0,0,5,5"/></variant>)",
         "yes@0,0"},
        {"variant asks the controller first", R"(<variant condition="fromController"><view title="yes" size="0,0,5,5"/></variant>)",
         "yes@0,0"},
        {"set holds while its children are built",
         R"(<set condition="extra"><variant condition="extra"><view title="in" size="0,0,5,5"/></variant></set><variant condition="extra"><view title="after" size="0,0,5,5"/></variant>)",
         "in@0,0"},
        {"set removes a name listed before it",
         R"(<set condition="c1"/><variant condition="c1"><view title="after" size="0,0,5,5"/></variant>)", ""},
        {"controller", R"(<controller name="sub"><variant condition="subOnly"><view title="sub" size="0,0,5,5"/></variant></controller>)",
         "sub@0,0"},
        {"missing controller", R"(<controller name="none"><view title="x" size="0,0,5,5"/></controller>)", ""},
    };
    for (const StructureCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both controllers are made anew for each case, so nothing one case leaves behind can
        // decide the next.
        TestController sub;
        // Known to the sub-controller alone: the view in the "controller" case appears only if
        // conditions inside that element are put to "sub".
        sub.addCondition("subOnly");
        TestController controller;
        controller.addCondition("fromController");
        controller.addController("sub", &sub);
        Builder builder(c.body);
        // The only listed name of the form c$i, so "NOT c$i" is false just for $i = 1. Without a
        // style the loop ends there and leaves v0. With "failskip" the pass takes no offset and v2
        // stands at 10; with "failspace" its offset is kept and v2 stands at 20.
        builder.wizard->addCondition("c1");
        UView* root = builder.build(&controller);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(layoutOf(root), c.expected);
        // Each "for" and "mutable" has to take its variables off again, or later elements would
        // have them substituted in their titles.
        EXPECT_EQ(builder.wizard->countVariables(), 0);
        // A "set" takes its name away at its end, even one that was listed before, as the case
        // with c1 shows: names are not counted.
        EXPECT_EQ(builder.wizard->hasCondition("extra"), false);
    }
}

TEST(UIWizardStructure, SeparatorsGoBetweenTheViewsBuilt)
{
    TestController controller;
    // The view "before" stands outside the "separated" element and gets no separator; the three
    // views inside need two.
    Builder builder(R"(<view title="before" size="0,0,5,5"/><separated style="vertical">
        <view title="a" size="0,0,100,40"/><view title="b" size="0,45,100,85"/><view title="c" size="0,90,100,130"/>
        </separated>)");
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    std::vector<std::string> classes;
    for (UView* sub = root->getFirstSubView(); sub; sub = root->getNextSubView(sub))
        classes.emplace_back(sub->getClassName());
    // Separators lie between the views on screen only. In the list of sub-views they come last,
    // after all views: four views and then two separators.
    const std::vector<std::string> expected = {"UView", "UView", "UView", "UView", "USeparatorView",
                                               "USeparatorView"};
    EXPECT_EQ(classes, expected);
    // The controller heard of the four views and of each separator.
    EXPECT_EQ(controller.created.size(), 6u);
}

TEST(UIWizardStructure, SeparatorsTheControllerDropsAreNotAdded)
{
    TestController controller;
    Builder builder(R"(<separated name="drop"><view title="a" size="0,0,100,40"/><view title="b" size="0,45,100,85"/></separated>)");
    // Set before the build, when the controller is asked about each view. It matches the name of
    // the "separated" element, which its separator carries.
    controller.dropped = "drop";
    UView* root = builder.build(&controller);
    ASSERT_NE(root, nullptr);
    // Just the two views: the single separator between them was built and then refused.
    EXPECT_EQ(root->countSubViews(), 2);
}

namespace {

// One row or column element and what must come of it: the frame itself and, by layoutOf, where its
// children went.
struct FrameCase
{
    const char* what;
    const char* body;
    // The whole style is compared, so a flag that is lost shows as much as one that is added.
    int32 style;
    URect frame;
    uint32 sizeMode;
    const char* children;
};

}  // namespace

TEST(UIWizardStructure, FramesStackTheirChildrenAndKeepTheirOrientation)
{
    // For the row with margin 2 and spacing 3, a starts at 2 and ends at 12, b starts at 15 and
    // ends at 35, and the margin makes 37. The height is the taller child's 10 and twice the
    // margin, 14. In the column b starts at 10 + 4 = 14 and ends at 19, while the wider child
    // gives 20. A width and height on the element act as a lower bound: 10 by 10 of content still
    // gives 100 by 50.
    const FrameCase cases[] = {
        {"row", R"(<row margin="2" spacing="3" title="r"><view title="a" size="0,0,10,10"/><view title="b" size="0,0,20,5"/></row>)",
         UViewLayouter::kRow, URect(0, 0, 37, 14), 0, "a@2,2 b@15,2"},
        {"col", R"(<col margin="0" spacing="4" attach="left right"><view title="a" size="0,0,10,10"/><view title="b" size="0,0,20,5"/></col>)",
         UViewLayouter::kColumn, URect(0, 0, 20, 19), UView::kAttachLeft | UView::kAttachRight, "a@0,0 b@0,14"},
        {"at least its size", R"(<col margin="0" spacing="0" width="100" height="50"><view title="a" size="0,0,10,10"/></col>)",
         UViewLayouter::kColumn, URect(0, 0, 100, 50), 0, "a@0,0"},
        {"noautosize stays", R"(<row margin="0" spacing="0" style="noautosize"><view title="a" size="0,0,10,10"/></row>)",
         UViewLayouter::kRow | UViewLayouter::kNoAutoSize, URect(0, 0, 10, 10), 0, "a@0,0"},
    };
    for (const FrameCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Builder builder(c.body);
        UView* root = builder.build();
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->countSubViews(), 1);
        UView* frame = root->getFirstSubView();
        // Fatal because the cast below is only valid for this class.
        ASSERT_TRUE(frame->isKindOf("URowColumn"));
        auto* stack = static_cast<URowColumn*>(frame);
        EXPECT_EQ(stack->getStyle(), c.style);
        EXPECT_EQ(frame->getFrame(), c.frame);
        EXPECT_EQ(frame->getSizeMode(), c.sizeMode);
        EXPECT_EQ(layoutOf(frame), c.children);
    }
}
