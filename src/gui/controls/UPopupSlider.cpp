#include "gui/controls/UPopupSlider.h"

#include "gui/controls/UControl.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/graphics/URect.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"

namespace {

constexpr int32 kSliderThickness = 16;
constexpr int32 kSliderScreenMargin = 4;

}  // namespace

float UPopupSlider::positionFor(float start, int32 offset)
{
    const float x = start + float(offset) / float(kTravel);
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

void UPopupSlider::popup(UControl*, const UPoint& global, UValue* value, int32 style)
{
    if (!value || !value->isEnabled())
        return;
    const bool horizontal = style != kVertical;
    URect rect = horizontal ? URect(global.h - kTravel / 2, global.v, global.h + kTravel / 2, global.v + kSliderThickness)
                            : URect(global.h, global.v - kTravel / 2, global.h + kSliderThickness, global.v + kTravel / 2);
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->moveRectOntoScreen(global, rect, kSliderScreenMargin);
    auto* window = new UPopupWindow(rect, 0, nullptr);
    window->show();
    value->addRef();
    value->beginEdit();
    const float start = value->getNormalized();
    const UPoint origin = UMouseTracking::getGlobalMouse();
    while (UMouseTracking::isButtonDown())
    {
        const UPoint now = UMouseTracking::getGlobalMouse();
        // Up and right raise the value.
        const int32 offset = horizontal ? now.h - origin.h : origin.v - now.v;
        const float x = positionFor(start, offset);
        if (x != value->getNormalized())
        {
            value->setNormalized(x);
            value->notifyOwner();
        }
        UMouseTracking::pause();
    }
    value->endEdit();
    value->release();
    window->close();
}
