// Activation scopes, counted window groups, live-handle tests and the opaque
// part of a window's pixels, for overlay windows and windows grouped with a host.
#include "platform/window/OverlayWindows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/window/WindowInternals.h"
#include "platform/window/WindowPort.h"

namespace tw::platform {

EventStatus setWindowActivationScope(WindowRef window, WindowActivationScope scope)
{
    if (!isValidWindow(window))
        return errInvalidWindowRef;
    window->activationScope = uint32(scope);
    if (scope == WindowActivationScope::None && window->active)
        activateWindow(window, false);
    return noErr;
}

WindowActivationScope getWindowActivationScope(WindowRef window)
{
    if (!isValidWindow(window))
        return WindowActivationScope::Independent;
    return WindowActivationScope(window->activationScope);
}

void retainWindowGroup(WindowGroupRef group)
{
    if (group != nullptr && group->classOfGroup == 0)
        ++group->references;
}

int32 getWindowGroupRetainCount(WindowGroupRef group)
{
    if (group == nullptr)
        return 0;
    return group->classOfGroup != 0 ? 1 : group->references;
}

WindowGroupRef getWindowGroupParent(WindowGroupRef group)
{
    return group != nullptr ? group->parent : nullptr;
}

bool isLiveWindow(WindowRef window)
{
    if (window == nullptr)
        return false;
    // Only the addresses are compared: the handle itself may be long freed.
    const std::vector<WindowRef> windows = windowsFrontToBack();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

PixelRegion getWindowOpaqueRegion(WindowRef window)
{
    PixelRegion region;
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    if (!copyWindowPixels(window, pixels, width, height))
        return region;
    // Runs of drawn pixels, row by row (alpha is a pixel's first byte); rows
    // with the same runs as the row above join it in one band of rectangles.
    std::vector<std::pair<int32, int32>> band;
    std::vector<std::pair<int32, int32>> runs;
    int32 bandTop = 0;
    auto flush = [&](int32 bottom) {
        for (const auto& [left, right] : band)
            region.add(IntRect{left, bandTop, right, bottom});
    };
    for (int32 y = 0; y < height; ++y)
    {
        const uint8* row = pixels.data() + size_t(y) * size_t(width) * 4;
        runs.clear();
        for (int32 x = 0; x < width;)
        {
            while (x < width && row[size_t(x) * 4] == 0)
                ++x;
            const int32 start = x;
            while (x < width && row[size_t(x) * 4] != 0)
                ++x;
            if (x > start)
                runs.emplace_back(start, x);
        }
        if (runs != band)
        {
            flush(y);
            band = runs;
            bandTop = y;
        }
    }
    flush(height);
    return region;
}

}  // namespace tw::platform
