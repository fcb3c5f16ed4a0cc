/*
 * Sizes the first sub-view from two values, one per axis. layout turns each value into a fraction,
 * picks the minimum size and lets stretchAxis move the edges that the style names; an axis without
 * a value or without a stretch flag keeps its edges. Controls come either from the constructor or
 * from create, which reads the same settings from a skin node and is registered under a class
 * name.
 */
#include "gui/layout/UStretchView.h"

#include "core/FInitializer.h"
#include "core/FString.h"
#include "gui/values/UValue.h"
#include "skin/FControlNode.h"
#include "skin/FlagWords.h"
#include "skin/UIWizard.h"

namespace {

constexpr FlagWord stretchStyleWords[] = {
    {"invert-xvalue", UStretchView::kInvertX},   {"invert-yvalue", UStretchView::kInvertY},
    {"stretch-left", UStretchView::kStretchLeft}, {"stretch-top", UStretchView::kStretchTop},
    {"stretch-right", UStretchView::kStretchRight}, {"stretch-bottom", UStretchView::kStretchBottom},
    {"stretch-all", UStretchView::kStretchAll},   {nullptr, 0},
};

const FInitializer stretchViewRegistration(UStretchView::registerControlClass, "UStretchView", nullptr);

// The smallest size as a fraction: the given one, or the value's own range
// ratio when it is 0 (a range ending at 0 gives no ratio).
float minimumFractionOf(UValue* value, float given)
{
    // For a range of 20 to 80 and no given fraction, the result is 0.25.
    if (given != 0.0f)
        return given;
    const float max = value->getFloatMax();
    return max != 0.0f ? value->getFloatMin() / max : 0.0f;
}

// One axis of the stretch: lo and hi are the sub-view's edges along it,
// extent the view's. Stretching both ways grows it about the centre.
void stretchAxis(int32& lo, int32& hi, int32 extent, float a, float m, bool fromLo, bool fromHi)
{
    if (fromLo && fromHi)
    {
        const int32 h = extent / 2;
        // k is half the smallest size. With extent 200 and m 0.5, h is 100 and k is 50: a = 0
        // gives 50 to 150, a = 0.5 gives 25 to 175, a = 1 gives 0 to 200.
        const int32 k = int32(m * float(h));
        hi = int32(float(k + h) + float(h - k) * a);
        lo = 2 * h - hi;
    }
    else if (fromLo)
    {
        // hi stays fixed and lo runs down to 0. With hi 100 and m 0.2, a = 0 gives lo 80 and a = 1
        // gives lo 0.
        const int32 k = int32(m * float(hi));
        lo = int32(float(hi - k) - float(hi - k) * a);
    }
    else if (fromHi)
    {
        // lo stays fixed and hi runs up to the extent. With lo 40, extent 200 and m 0.25, f is 160
        // and k is 40, so a = 0 gives hi 80 and a = 0.5 gives hi 140.
        const int32 f = extent - lo;
        const int32 k = int32(m * float(f));
        hi = int32(float(k + lo) + float(f - k) * a);
    }
}

}  // namespace

UStretchView::UStretchView(const URect& frame, UValue* xValue, UValue* yValue, int32 style, float xMinFraction,
                           float yMinFraction)
    : UAxisValuesControl(frame, xValue, yValue), stretchStyle(style),
      xMinFraction(xMinFraction), yMinFraction(yMinFraction)
{
    layout();
}

UStretchView::~UStretchView() = default;

CmObject* UStretchView::clone() const
{
    auto* copy =
        new UStretchView(getFrame(), getXValue(), getYValue(), stretchStyle, xMinFraction, yMinFraction);
    copy->setName(getName().text());
    return copy;
}

void UStretchView::layout()
{
    UView* content = getFirstSubView();
    if (!content)
        return;
    // Starts from the current frame because a one-sided stretch uses the opposite edge as its
    // anchor.
    URect r(content->getFrame());
    if (UValue* x = getXValue())
        stretchAxis(r.left, r.right, getFrame().getWidth(),
                    UAxisValuesControl::fractionOf(x, (stretchStyle & kInvertX) != 0), minimumFractionOf(x, xMinFraction),
                    (stretchStyle & kStretchLeft) != 0, (stretchStyle & kStretchRight) != 0);
    if (UValue* y = getYValue())
        stretchAxis(r.top, r.bottom, getFrame().getHeight(),
                    UAxisValuesControl::fractionOf(y, (stretchStyle & kInvertY) != 0), minimumFractionOf(y, yMinFraction),
                    (stretchStyle & kStretchTop) != 0, (stretchStyle & kStretchBottom) != 0);
    content->setFrame(r, true);
}

UView* UStretchView::create(FControlNode* node, IController* controller)
{
    if (!node)
        return nullptr;
    FString words;
    node->copyAttribute("style", words);
    // Whole percentages: 25 becomes 0.25, and 0 falls back to the value's range ratio.
    FString xPercent(node->getAttribute("xminpercent"));
    FString yPercent(node->getAttribute("yminpercent"));
    return new UStretchView(node->getRect(), UAxisValuesControl::findNamed(node, controller, "xvalue"),
                            UAxisValuesControl::findNamed(node, controller, "yvalue"),
                            parseFlagWords(words.text(), stretchStyleWords), float(xPercent.getInt64()) / 100.0f,
                            float(yPercent.getInt64()) / 100.0f);
}

bool UStretchView::registerControlClass()
{
    UIWizard::registerControlClass("ustretchview", create);
    return true;
}
