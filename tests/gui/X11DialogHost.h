#pragma once
// Dialogs on an Xvfb server: a running application with a real controller
// (keys reach the views) and a document window behind the dialogs, and a
// window's pixels read back from the server.
#include <filesystem>
#include <string>
#include <vector>

#include "X11TestSupport.h"

#include "frame/UController.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/EventManager.h"
#include "platform/window/X11Windowing.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tw::test {

class X11DialogHost : public ApplicationObjects
{
public:
    X11DialogHost()
    {
        make();
        UDialog::setDialogScheme(scheme);
        window = new UDocWindow(URect(60, 80, 420, 300), 0x10, "host");
        UWindowEventHandler::installWindowHandler(window);
        window->show();
        runLoop();
    }
    ~X11DialogHost()
    {
        UModalDialog::setBeginHook(nullptr);
        window->close();
        UDialog::setDialogScheme(nullptr);
        end();
    }
    X11DialogHost(const X11DialogHost&) = delete;
    X11DialogHost& operator=(const X11DialogHost&) = delete;

    void runLoop()
    {
        tw::platform::X11Windowing::sync();
        for (int i = 0; i < 200 && glue->hasPendingEvents(); ++i)
            glue->runEventLoopPass();
    }

    UDocWindow* window = nullptr;
};

// Needs TW_DRAW_SNAPSHOT_DIR, where the PNG goes.
// The window's pixels on the server as 0xRRGGBB, written beside as a PNG.
struct WindowShot
{
    WindowShot(Display* client, UWindow* window, const std::string& name)
    {
        const Window id = tw::platform::X11Windowing::windowId(window->getWindowRef());
        XWindowAttributes attributes{};
        if (!id || !XGetWindowAttributes(client, id, &attributes))
            return;
        viewable = attributes.map_state == IsViewable;
        width = attributes.width;
        height = attributes.height;
        const std::vector<uint8> argb = tw::test::serverPixels(client, id, width, height);
        if (argb.empty())
            return;
        pixels.resize(size_t(width) * size_t(height));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (uint32(argb[i * 4 + 1]) << 16) | (uint32(argb[i * 4 + 2]) << 8) | argb[i * 4 + 3];
        std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
        tw::test::writePng(argb, width, height, std::string(TW_DRAW_SNAPSHOT_DIR) + "/" + name + ".png");
    }
    uint32 at(int32 x, int32 y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * size_t(width) + size_t(x)] : 0xFFFFFFFF;
    }
    bool viewable = false;
    int32 width = 0;
    int32 height = 0;
    std::vector<uint32> pixels;
};

}  // namespace tw::test
