/*
 * Passes theme buttons to the platform, placed and clipped as the port demands, and looks up theme
 * metrics.
 */
#include "gui/controls/UThemeButtonDrawing.h"

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPhysicalDrawDevice.h"

bool drawThemeButtonInPort(UDrawPort& port, const URect& rect, const tw::platform::ThemeButtonInfo& info)
{
    UPhysicalDrawDevice* device = port.getDevice() ? port.getDevice()->asPhysicalDevice() : nullptr;
    if (!device)
        return false;
    FTypes::Rect r(rect);
    port.getTransform().transform(r);
    device->applyClip();
    tw::platform::DrawContext* context = device->getContext();
    if (!context)
        return false;
    // The platform takes an origin and a size, not four edges: left 10 and right 30 become x 10
    // and width 20.
    const tw::platform::DrawRect box{double(r.left), double(r.top), double(r.right - r.left),
                                     double(r.bottom - r.top)};
    tw::platform::drawThemeButton(*context, box, info);
    return true;
}

int32 getThemeMetricOr(int metric, int32 fallback)
{
    int32_t value = 0;
    return tw::platform::getThemeMetric(metric, value) ? int32(value) : fallback;
}
