/*
 * Checks how the text of a view's geometry becomes a rectangle. An expression has four terms for
 * left, top, width and height, while the result is given as edges, so right and bottom are sums.
 * Some tests call evalRectExpression directly and read the rectangle it fills; others set
 * expressions on views and let root.resolve or evaluateRect store the result. Names are looked up
 * through the view's template, the root's definitions and the default scheme. The scheme and the
 * case sensitivity are shared by the process, so the tests that change them save and restore them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gui/graphics/FTypesGeometry.h"
#include "gui/graphics/UScheme.h"
#include "skin/FDefinitionNode.h"
#include "skin/FDefinitionsNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplateNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/FViewNode.h"
#include "skin/RectExpression.h"

namespace {

constexpr int32 kMax = std::numeric_limits<int32>::max();
constexpr int32 kMin = std::numeric_limits<int32>::min();

// A skin root with the definition rowheight = 16 and a template "Main"
// holding the view "self" (at 10,10, 0 wide, 30 high) and "knob1"
// (5,6,40,50).
class RectExpression : public ::testing::Test
{
protected:
    // Runs before each test on a fresh root, so expressions set in one test do not reach another.
    void SetUp() override
    {
        root.getDefinitions()->appendChild(new FDefinitionNode("rowheight", 16));
        owner = new FTemplateNode;
        owner->setName("Main");
        // From here on the tree holds the template; owner, self and knob are only borrowed
        // pointers into it.
        root.getTemplates()->appendChild(owner);
        self = addView("self", URect(10, 10, 10, 40));
        knob = addView("knob1", URect(5, 6, 45, 56));
    }

    FViewNode* addView(const char* name, const URect& rect)
    {
        auto* view = new FViewNode(name, rect);
        owner->appendChild(view);
        return view;
    }

    FSkinNode root;
    FTemplateNode* owner = nullptr;
    FViewNode* self = nullptr;
    FViewNode* knob = nullptr;
};

}  // namespace

TEST_F(RectExpression, EvaluatesLeftToRightWithWordsDefinitionsAndViews)
{
    struct Case
    {
        const char* text;
        FTypes::Rect rect;  // left, top, right, bottom
    };
    // Operators apply strictly from left to right: 2+3*4 is 20, and 7/2 is cut to 3. Dividing by
    // zero leaves the value, so 100/0 is 100. A term that opens with a minus sign ends after its
    // number, so -5+3 stays -5. A doubled operator counts once: 3--1 is 2. Missing terms and
    // unknown names are 0, and a fifth term is ignored. With self 0 wide and at left 10,
    // "width-20" gives right 10-20 = -10. Sums and products stop at the 32-bit limits.
    for (const Case& c : {Case{"10,10,width-20,def.rowheight", {10, 10, -10, 26}},
                          Case{"-5,0,10,10", {-5, 0, 5, 10}},
                          Case{"-5+3,0,10,10", {-5, 0, 5, 10}},
                          Case{"0,0,100/0,10", {0, 0, 100, 10}},
                          Case{"2+3*4,7/2,-7,0", {20, 3, 13, 3}},
                          Case{"1,2", {1, 2, 1, 2}},
                          Case{"10 + 5, 1 ,2, 3", {15, 1, 17, 4}},
                          Case{"0,0,knob1.width,knob1.height", {0, 0, 40, 50}},
                          Case{"knob1.right+5,knob1.bottom,height,right", {50, 56, 80, 66}},
                          Case{"nosuch.left+1,def.nosuch,bogus,x7", {1, 0, 1, 0}},
                          Case{"1,2,3,4,5", {1, 2, 4, 6}},
                          Case{"2147483647+1,-2147483647-5,2147483647*2,1", {kMax, kMin + 1, kMax, kMin + 2}},
                          Case{"0-2147483647-2147483647,0,0,0", {kMin, 0, kMin, 0}},
                          Case{"1++2,3--1,2**3,8//2", {3, 2, 9, 6}}})
    {
        SCOPED_TRACE(c.text);
        // Starts at -1 so that an edge the call did not write cannot pass for a computed 0.
        FTypes::Rect rect(-1, -1, -1, -1);
        ASSERT_TRUE(evalRectExpression(self, c.text, rect, 0));
        EXPECT_EQ(rect.left, c.rect.left);
        EXPECT_EQ(rect.top, c.rect.top);
        EXPECT_EQ(rect.right, c.rect.right);
        EXPECT_EQ(rect.bottom, c.rect.bottom);
    }
}

TEST_F(RectExpression, SchemeMetricsComeFromTheDefaultScheme)
{
    UScheme scheme;
    // The local scheme is about to become the default for the whole process, so the previous
    // pointer is kept and put back before the local one is destroyed.
    UScheme* saved = UScheme::getDefaultScheme();
    UScheme::setDefaultScheme(&scheme);
    scheme.setMetric(UScheme::getMetricId("buttonheight"), 23);
    FTypes::Rect rect;
    ASSERT_TRUE(evalRectExpression(self, "scheme.buttonheight,scheme.nosuch,0,0", rect, 0));
    EXPECT_EQ(rect.left, 23);
    EXPECT_EQ(rect.top, 0);
    // With no default scheme a metric is worth 0, like an unknown metric name, and the evaluation
    // still succeeds.
    UScheme::setDefaultScheme(nullptr);
    ASSERT_TRUE(evalRectExpression(self, "scheme.buttonheight,0,0,0", rect, 0));
    EXPECT_EQ(rect.left, 0);
    UScheme::setDefaultScheme(saved);
}

TEST_F(RectExpression, EmptyTextAndDepthBeyondTenFail)
{
    FTypes::Rect rect(1, 2, 3, 4);
    EXPECT_FALSE(evalRectExpression(self, "", rect, 0));
    // The last argument is the nesting depth: 10 is the deepest level accepted and 11 is refused.
    // A refused call leaves the rectangle alone, which is why right is still 3.
    EXPECT_FALSE(evalRectExpression(self, "1,1,1,1", rect, 11));
    EXPECT_EQ(rect.right, 3);
    EXPECT_TRUE(evalRectExpression(self, "1,1,1,1", rect, 10));
}

TEST_F(RectExpression, ReferencedViewIsEvaluatedFirst)
{
    // self comes before knob1 in the template, yet it must get 30 by 40 from the new expression
    // and not the 40 by 50 that knob1 had before.
    knob->setRectExpression("1,2,30,40");
    self->setRectExpression("0,0,knob1.width,knob1.height");
    root.resolve();
    EXPECT_STREQ(self->getRectExpression(), "");
    EXPECT_EQ(self->getWidth(), 30);
    EXPECT_EQ(self->getHeight(), 40);
}

TEST_F(RectExpression, ViewsReferringToEachOtherStopAfterTenLevels)
{
    // The two widths refer to each other, while the height 10 is a plain number. The widths
    // therefore settle on self's old width of 0, and the 10 passes through to both views.
    knob->setRectExpression("0,0,self.width,10");
    self->setRectExpression("0,0,knob1.width,knob1.height");
    root.resolve();
    // Ten levels down the chain gives up and keeps self as it was (0 wide);
    // every level above takes the values reached from there.
    EXPECT_STREQ(self->getRectExpression(), "");
    EXPECT_STREQ(knob->getRectExpression(), "");
    EXPECT_EQ(knob->getWidth(), 0);
    EXPECT_EQ(knob->getHeight(), 10);
    EXPECT_EQ(self->getWidth(), 0);
    EXPECT_EQ(self->getHeight(), 10);
    self->setRectExpression("1,1,1,1");
    // evaluateRect obeys the same depth limit as evalRectExpression.
    EXPECT_FALSE(self->evaluateRect(11));
    // A view naming itself uses its geometry as it stands.
    auto* own = addView("own", URect(3, 0, 10, 10));
    // Its rect (3,0,10,10) gives left 3+1 = 4 and width 7. Both terms use the old values, so the
    // new left does not shrink the width.
    own->setRectExpression("own.left+1,0,own.width,1");
    EXPECT_TRUE(own->evaluateRect(0));
    EXPECT_EQ(own->getPosition().h, 4);
    EXPECT_EQ(own->getWidth(), 7);
}

// Neither the view nor the definition can be reached without a template and a root. Both terms
// become 0, and the call still reports success.
TEST_F(RectExpression, ViewOutsideATemplateNamesNoOtherView)
{
    FViewNode loose("loose", URect());
    FTypes::Rect rect;
    ASSERT_TRUE(evalRectExpression(&loose, "knob1.width,def.rowheight,0,0", rect, 0));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
}

TEST_F(RectExpression, AResolvePassFindsTheViewsTheWalkFinds)
{
    // A view nested in another, a second "knob1" after the first, a name
    // longer than the short buffer of a term.
    auto* group = addView("group", URect(0, 0, 100, 100));
    auto* deep = new FViewNode("deep", URect(7, 8, 9, 10));
    group->appendChild(deep);
    // The duplicate has to lose: the expected left is 5, from the first knob1, not 900.
    addView("knob1", URect(900, 900, 901, 901));
    const std::string longName(100, 'n');
    addView(longName.c_str(), URect(3, 4, 5, 6));
    struct Case
    {
        std::string text;
        int32 caseSensitivity;
        FTypes::Rect rect;
    };
    // In the first row deep is (7,8,9,10), so its width is 2 and right is 5+2 = 7. The same
    // mixed-case text stands twice: it finds the views with case sensitivity off and gives zeros
    // with it on.
    const std::vector<Case> cases = {
        {"knob1.left,deep.top,deep.width,0", 1, {5, 8, 7, 8}},
        {"KNOB1.left,Deep.top,0,0", 0, {5, 8, 5, 8}},
        {"KNOB1.left,Deep.top,0,0", 1, {0, 0, 0, 0}},
        {longName + ".left," + longName + ".top,0,0", 1, {3, 4, 3, 4}},
        {"nosuch.left+1,group.right,0,0", 1, {1, 100, 1, 100}},
    };
    // This setting is global, so it is saved here and restored after the loop.
    const int32 wasSensitive = FTypes::String::getCaseSensitivity();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        FTypes::String::setCaseSensitivity(c.caseSensitivity);
        for (bool inPass : {false, true})
        {
            // The scope object marks a resolve pass for as long as it lives; a null pointer means
            // the ordinary walk. It is created after the case sensitivity is set and destroyed
            // before the next case, so no pass spans two settings.
            std::unique_ptr<RectResolveScope> pass(inPass ? new RectResolveScope : nullptr);
            FTypes::Rect rect(-1, -1, -1, -1);
            ASSERT_TRUE(evalRectExpression(self, c.text.c_str(), rect, 0));
            EXPECT_EQ(rect.left, c.rect.left) << inPass;
            EXPECT_EQ(rect.top, c.rect.top) << inPass;
            EXPECT_EQ(rect.right, c.rect.right) << inPass;
            EXPECT_EQ(rect.bottom, c.rect.bottom) << inPass;
        }
    }
    FTypes::String::setCaseSensitivity(wasSensitive);
}
