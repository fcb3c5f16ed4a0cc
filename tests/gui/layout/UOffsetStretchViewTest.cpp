// Offset and stretch views: their arithmetic, the values they listen to and
// their creators.
#include <gtest/gtest.h>

#include "core/FDependencies.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UOffsetView.h"
#include "gui/layout/UStretchView.h"
#include "gui/values/IController.h"
#include "gui/values/UFloatValue.h"
#include "skin/FControlNode.h"
#include "skin/UIWizard.h"

using namespace layouttest;

namespace {

// With a range of 0 to 1 the normalized and the plain value are the same number. The caller owns
// the returned value and must release it.
UFloatValue* at(float x)
{
    auto* value = new UFloatValue(0.0f, 1.0f);
    value->setNormalized(x);
    return value;
}

// Hands out pointers to its own members, so it has to outlive the views built with it. Names other
// than "x" and "y" give null.
class AxisController : public IController
{
public:
    UValue* findValue(const char* name) override
    {
        const std::string n(name);
        return n == "x" ? &x : n == "y" ? &y : nullptr;
    }
    UFloatValue x{0.0f, 1.0f};
    UFloatValue y{0.0f, 1.0f};
};

// Changes to a value reach its listeners only when the deferred queue is delivered, so tests call
// this between setting a value and checking a frame.
void deliverAxisChanges()
{
    FDependencies::instance()->deliverDeferredChanges();
}

}  // namespace

TEST(UOffsetViewTest, PlacesTheContentAtTheValuesFractionOfTheFreeRoom)
{
    struct Case
    {
        float x;
        int32 style;
        URect content;
        int32 left;
    };
    // The left edge is the fraction times the free room: 0.5 * (200 - 50) = 75. Inverting turns
    // 0.25 into 0.75, and 112.5 becomes 112. Content wider than the view has negative room, 200 -
    // 300 = -100, and moves left. The last case shows that the content's own start of 30 is not
    // added.
    const Case cases[] = {
        {0.5f, 0, URect(0, 0, 50, 20), 75},
        {0.25f, UOffsetView::kInvertX, URect(0, 0, 50, 20), 112},
        {1.0f, 0, URect(0, 0, 300, 20), -100},
        {0.0f, 0, URect(30, 0, 80, 20), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        UFloatValue* x = at(c.x);
        auto* view = new UOffsetView(URect(0, 0, 200, 100), x, nullptr, c.style);
        view->addSubView(new UView(c.content));
        view->layout();
        EXPECT_EQ(view->getFirstSubView()->getFrame().left, c.left);
        // A second pass must not shift the content again: the position comes from the value, not
        // from the previous position.
        view->layout();
        EXPECT_EQ(view->getFirstSubView()->getFrame().left, c.left) << "stable";
        EXPECT_EQ(view->getFirstSubView()->getFrame().top, c.content.top) << "no y value";
        view->release();
        x->release();
    }
}

TEST(UOffsetViewTest, MovesAllSubViewsTogetherOnAChangeOfEitherValue)
{
    UFloatValue* x = at(0.0f);
    UFloatValue* y = at(0.0f);
    auto* view = new UOffsetView(URect(0, 0, 200, 100), x, y, 0);
    view->addSubView(new UView(URect(0, 0, 20, 10)));
    view->addSubView(new UView(URect(30, 20, 50, 40)));
    y->setNormalized(1.0f);
    deliverAxisChanges();
    // The sub views are placed as one block, 40 high in all, so the free height is 100 - 40 = 60.
    // Both move down by 60 and keep their distance; x at 0 leaves the left edges alone.
    EXPECT_EQ(subViewFrames(*view), (std::vector<std::string>{"0,60,20,70", "30,80,50,100"}));
    view->update(x, 2);  // another message changes nothing
    EXPECT_EQ(view->getFirstSubView()->getFrame().top, 60);
    view->release();
    // Only the test's own reference is left, which shows that the released view has given up its
    // hold on the value.
    EXPECT_EQ(x->getRefCount(), 1);
    x->release();
    y->release();
}

TEST(UStretchViewTest, StretchesTheFirstSubViewFromItsEdges)
{
    struct Case
    {
        int32 style;
        float x;
        float minFraction;
        URect content;
        const char* expected;
    };
    // At 0 the minimum fraction of the available length is used, at 1 all of it. Stretching right
    // from 20 leaves 180, so 0.1 gives 18 and a right edge of 38. Stretching left keeps the right
    // edge at 100 and puts the left one at 90. With both, half of 200 is centred as 50 to 150. The
    // top case has no y value and stays unchanged.
    const Case cases[] = {
        {UStretchView::kStretchRight, 0.0f, 0.1f, URect(20, 0, 60, 10), "20,0,38,10"},
        {UStretchView::kStretchRight, 1.0f, 0.1f, URect(20, 0, 60, 10), "20,0,200,10"},
        {UStretchView::kStretchLeft, 0.0f, 0.1f, URect(20, 0, 100, 10), "90,0,100,10"},
        {UStretchView::kStretchLeft, 1.0f, 0.1f, URect(20, 0, 100, 10), "0,0,100,10"},
        {UStretchView::kStretchLeft | UStretchView::kStretchRight, 0.0f, 0.5f, URect(0, 0, 10, 10), "50,0,150,10"},
        {UStretchView::kStretchLeft | UStretchView::kStretchRight, 1.0f, 0.5f, URect(0, 0, 10, 10), "0,0,200,10"},
        {UStretchView::kStretchTop, 1.0f, 0.1f, URect(20, 0, 60, 10), "20,0,60,10"},
        {UStretchView::kStretchRight | UStretchView::kInvertX, 1.0f, 0.1f, URect(20, 0, 60, 10), "20,0,38,10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.x);
        UFloatValue* x = at(c.x);
        auto* view = new UStretchView(URect(0, 0, 200, 100), x, nullptr, c.style, c.minFraction, 0);
        view->addSubView(new UView(c.content));
        view->layout();
        EXPECT_EQ(rectText(view->getFirstSubView()->getFrame()), c.expected);
        view->release();
        x->release();
    }
}

TEST(UStretchViewTest, AMinimumOfZeroTakesTheValuesRangeRatio)
{
    // The minimum fraction passed below is 0, so it is taken from this range: 0.2 / 1.0 = 0.2. Of
    // a height of 100 that is 20, hence 40 to 60. There is no x value, so the width stays whole
    // despite kStretchAll.
    auto* y = new UFloatValue(0.2f, 1.0f);
    y->setNormalized(0.0f);
    auto* view = new UStretchView(URect(0, 0, 200, 100), nullptr, y, UStretchView::kStretchAll, 0, 0);
    view->addSubView(new UView(URect(0, 0, 200, 100)));
    view->layout();
    EXPECT_EQ(rectText(view->getFirstSubView()->getFrame()), "0,40,200,60") << "0.2 of the height about the centre";
    view->release();
    y->release();

    auto* zero = new UFloatValue(0.0f, 0.0f);
    auto* degenerate = new UStretchView(URect(0, 0, 200, 100), zero, nullptr, UStretchView::kStretchRight, 0, 0);
    degenerate->addSubView(new UView(URect(10, 0, 20, 10)));
    degenerate->layout();  // a range with equal ends: no ratio, no division by nothing
    // The exact width is left open; the right edge just may not fall before the left edge at 10.
    EXPECT_GE(degenerate->getFirstSubView()->getFrame().right, 10);
    degenerate->release();
    zero->release();
}

TEST(UOffsetStretchCreatorsTest, ReadTheirValuesWordsAndPercentages)
{
    // Registration has to come first, since createControl() looks the classes up by name.
    UOffsetView::registerControlClass();
    UStretchView::registerControlClass();
    AxisController controller;
    FControlNode offsetNode("offset", URect(0, 0, 200, 100));
    // The attribute holds a name, which the controller's findValue() resolves to its member.
    offsetNode.setAttribute("xvalue", "x");
    offsetNode.setAttribute("style", "invert-yvalue");
    UView* offset = UIWizard::createControl("uoffsetview", &offsetNode, &controller);
    ASSERT_NE(offset, nullptr);
    // This check and the one for null guard the static_cast below.
    ASSERT_TRUE(offset->isKindOf("UOffsetView"));
    EXPECT_TRUE(offset->isKindOf("UControl"));
    EXPECT_EQ(static_cast<UOffsetView*>(offset)->getOffsetStyle(), UOffsetView::kInvertY);
    offset->release();

    FControlNode stretchNode("stretch", URect(0, 0, 200, 100));
    stretchNode.setAttribute("yvalue", "y");
    stretchNode.setAttribute("style", "stretch-all invert-xvalue");
    stretchNode.setAttribute("xminpercent", "25");
    UView* stretch = UIWizard::createControl("ustretchview", &stretchNode, &controller);
    ASSERT_NE(stretch, nullptr);
    auto* view = static_cast<UStretchView*>(stretch);
    EXPECT_EQ(view->getStretchStyle(), UStretchView::kStretchAll | UStretchView::kInvertX);
    EXPECT_FLOAT_EQ(view->getXMinFraction(), 0.25f);
    // No y minimum was given, so it stays 0, the setting that makes the view use the value's range
    // ratio.
    EXPECT_FLOAT_EQ(view->getYMinFraction(), 0.0f);
    // Released while the controller, whose member y the view was given, is still in scope.
    stretch->release();
}
