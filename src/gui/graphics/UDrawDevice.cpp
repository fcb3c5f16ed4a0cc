/*
 * Holds the parts of the drawing interface that belong to no single device: the class name tests,
 * the table of optional platform functions and the theme background fill. A start-up object runs
 * the lookup once and leaves the results in two static pointers. The fill reads one of them on
 * each call and chooses between the theme's own fill and a plain colour, so the lookup has to come
 * first for the theme fill to be used.
 */
#include "gui/graphics/UDrawDevice.h"

#include <cstring>

#include "core/FInitializer.h"
#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/graphics/URect.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawTheme.h"

void* UDrawDevice::strokeLineSegmentsFunction = nullptr;
void* UDrawDevice::setThemeFillFunction = nullptr;

namespace {

bool initializeDrawDevice()
{
    UDrawDevice::lookupPlatformFunctions();
    return true;
}

bool terminateDrawDevice()
{
    return true;
}

const FInitializer drawDeviceInitializer(initializeDrawDevice, "UDrawDevice", nullptr);
const FTerminator drawDeviceTerminator(terminateDrawDevice, "UDrawDevice");

}  // namespace

bool UDrawDevice::isA(const char* name) const
{
    return name && std::strcmp(name, "UDrawDevice") == 0;
}

bool UDrawDevice::isKindOf(const char* name) const
{
    // The qualified call keeps this test on this class's name; a virtual call would run a
    // subclass's isA and miss it.
    return UDrawDevice::isA(name) || CmObject::isKindOf(name);
}

UDrawDevice::~UDrawDevice() = default;

void UDrawDevice::lookupPlatformFunctions()
{
    strokeLineSegmentsFunction = tw::platform::findDrawFunction("strokeLineSegments");
    setThemeFillFunction = tw::platform::findDrawFunction("setThemeFill");
}

void UDrawDevice::fillThemeBackground(UDrawDevice* device, const URect& rect)
{
    UPhysicalDrawDevice* physical = device ? device->asPhysicalDevice() : nullptr;
    tw::platform::DrawContext* context = physical ? physical->getContext() : nullptr;
    if (!context)
        return;
    const tw::platform::DrawRect area{double(rect.left), double(rect.top), double(rect.getWidth()),
                                      double(rect.getHeight())};
    const int kDialogBackground = 1;
    // Save and restore bracket both branches, and no return may come between them, or the context
    // would keep an extra saved state.
    context->saveState();
    if (setThemeFillFunction)
    {
        auto setThemeFill = reinterpret_cast<tw::platform::SetThemeFillFunction>(setThemeFillFunction);
        if (setThemeFill(*context, kDialogBackground))
            context->fillRect(area);
    }
    else
    {
        // Without the theme fill the theme's colour of the same brush is
        // filled plainly.
        tw::platform::RgbColor16 color;
        if (tw::platform::getThemeBrushColor(kDialogBackground, color))
        {
            // Theme colours have 16 bits a channel, the context takes 0.0 to 1.0: 65535 becomes
            // 1.0 and 0 stays 0.0.
            context->setFillColor({color.red / 65535.0, color.green / 65535.0, color.blue / 65535.0, 1.0});
            context->fillRect(area);
        }
    }
    context->restoreState();
    // The fill colour went behind the device's cache; the restore took it
    // back, so the cache still describes the context.
}
