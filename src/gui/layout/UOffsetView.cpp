/*
 * Slides its sub-views as one block inside its frame, to a position given by two values, one for
 * each axis. layout measures the box around the sub-views, turns each value into a fraction and
 * moves every sub-view by the same distance. The rest builds the view from a skin node and
 * registers that factory under a class name.
 */
#include "gui/layout/UOffsetView.h"

#include <algorithm>

#include "core/FInitializer.h"
#include "core/FString.h"
#include "gui/values/UValue.h"
#include "skin/FControlNode.h"
#include "skin/FlagWords.h"
#include "skin/UIWizard.h"

namespace {

constexpr FlagWord offsetStyleWords[] = {
    {"invert-xvalue", UOffsetView::kInvertX},
    {"invert-yvalue", UOffsetView::kInvertY},
    {nullptr, 0},
};

const FInitializer offsetViewRegistration(UOffsetView::registerControlClass, "UOffsetView", nullptr);

}  // namespace

UOffsetView::UOffsetView(const URect& frame, UValue* xValue, UValue* yValue, int32 style)
    : UAxisValuesControl(frame, xValue, yValue), offsetStyle(style)
{
    layout();
}

UOffsetView::~UOffsetView() = default;

// The copy is built on the same two values; sub-views are not added to it here.
CmObject* UOffsetView::clone() const
{
    auto* copy = new UOffsetView(getFrame(), getXValue(), getYValue(), offsetStyle);
    copy->setName(getName().text());
    return copy;
}

void UOffsetView::layout()
{
    // Without sub-views the box would keep its inverted start values, whose width overflows an
    // int32.
    if (countSubViews() == 0)
        return;
    URect all(0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF);
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        const URect& r = view->getFrame();
        all = URect(std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                    std::max(all.bottom, r.bottom));
    }
    // An axis without a value keeps its distance of 0, so the sub-views stay where they are along
    // it.
    int32 dx = 0;
    int32 dy = 0;
    if (UValue* x = getXValue())
    {
        const float a = UAxisValuesControl::fractionOf(x, (offsetStyle & kInvertX) != 0);
        // Fraction 0 aligns the left edges and 1 the right ones. For a frame 100 wide and content
        // 300 wide at left 0, fraction 0.5 gives 0.5 * (100 - 300) - 0 = -100. Subtracting
        // all.left makes the target absolute: a second run finds left at -100 and yields 0.
        dx = int32(a * float(getFrame().getWidth() - all.getWidth()) - float(all.left));
    }
    if (UValue* y = getYValue())
    {
        const float a = UAxisValuesControl::fractionOf(y, (offsetStyle & kInvertY) != 0);
        dy = int32(a * float(getFrame().getHeight() - all.getHeight()) - float(all.top));
    }
    if (dx == 0 && dy == 0)
        return;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        URect r(view->getFrame());
        r.offset(dx, dy);
        view->setFrame(r, true);
    }
}

UView* UOffsetView::create(FControlNode* node, IController* controller)
{
    if (!node)
        return nullptr;
    FString words;
    node->copyAttribute("style", words);
    return new UOffsetView(node->getRect(), UAxisValuesControl::findNamed(node, controller, "xvalue"),
                           UAxisValuesControl::findNamed(node, controller, "yvalue"),
                           parseFlagWords(words.text(), offsetStyleWords));
}

bool UOffsetView::registerControlClass()
{
    UIWizard::registerControlClass("uoffsetview", create);
    return true;
}
