// gui-demo: builds a document window with a tree of the colour scheme's
// standard elements (group box, buttons, check boxes, fields, bars, tabs)
// and draws it through the window's draw event. On the headless window
// system it then writes the window's pixels to a PNG file; on X11 (DISPLAY
// set) the window opens on the display and the event loop runs until the
// window is closed, the application quits, or for the given number of
// seconds. When the display goes away it ends with status 1 (the window
// system says why on standard error).
//
//   gui-demo                 writes gui-demo.png, or shows the window
//   gui-demo out.png         writes out.png
//   gui-demo --seconds 5     on X11: closes the window after 5 seconds
//   gui-demo --setup         the set-up page instead of the elements
//   gui-demo --routing       the routing table page instead of the elements
//   gui-demo --tabs          the tabs and panes page instead of the elements
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "frame/UController.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "tools/gui-demo/ElementView.h"
#include "tools/gui-demo/SetupPage.h"
#include "tools/gui-demo/RoutingTablePage.h"
#include "tools/gui-demo/TabsPage.h"
#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windowing.h"

namespace tp = tw::platform;

namespace {

void add(UView* parent, const URect& frame, const char* name, ElementView::Painter painter)
{
    parent->addSubView(new ElementView(frame, name, std::move(painter)));
}

// The demo's tree: a group box holding buttons, check boxes and a field,
// and beside it bars, a tab pane and a separator.
void buildTree(UWindow* window)
{
    auto* group = new ElementView(URect(10, 10, 250, 230), "group",
                                  [](UScheme& s, UDrawPort& p, const URect& r) { s.drawGroupBox(p, r, "Settings"); });
    window->addSubView(group);
    add(group, URect(15, 30, 115, 55), "button",
        [](UScheme& s, UDrawPort& p, const URect& r) { s.drawButton(p, r); });
    add(group, URect(125, 30, 225, 55), "default",
        [](UScheme& s, UDrawPort& p, const URect& r) { s.drawDefaultButton(p, r); });
    add(group, URect(15, 70, 31, 86), "check on", [](UScheme& s, UDrawPort& p, const URect& r) {
        s.drawCheckBox(p, r, true, UColor(0, 0, 0), 14);
    });
    add(group, URect(15, 95, 31, 111), "check off", [](UScheme& s, UDrawPort& p, const URect& r) {
        s.drawCheckBox(p, r, false, UColor(0, 0, 0), 14);
    });
    add(group, URect(40, 70, 220, 92), "field",
        [](UScheme& s, UDrawPort& p, const URect& r) { s.drawTextFieldFrame(p, r); });
    add(group, URect(15, 125, 225, 145), "data",
        [](UScheme& s, UDrawPort& p, const URect& r) { s.drawDataField(p, r, true); });
    add(group, URect(15, 160, 225, 200), "bevel",
        [](UScheme& s, UDrawPort& p, const URect& r) { s.drawBevel(p, r, true); });

    add(window, URect(270, 20, 470, 40), "bar", [](UScheme& s, UDrawPort& p, const URect& r) {
        s.drawValueBar(p, r, 0.6f, "60 %", UBrush(UColor(0x2878DCu)), UFont());
    });
    add(window, URect(270, 55, 470, 57), "separator",
        [](UScheme& s, UDrawPort& p, const URect& r) { s.drawSeparator(p, r); });
    add(window, URect(270, 70, 470, 230), "tabs",
        [](UScheme& s, UDrawPort& p, const URect& r) { s.drawTabPane(p, r, true); });
    add(window, URect(280, 72, 350, 94), "tab",
        [](UScheme& s, UDrawPort& p, const URect& r) { s.drawTab(p, r, true); });
}

}  // namespace

int main(int argc, char** argv)
{
    std::string path = "gui-demo.png";
    double seconds = -1;  // on the display: until the window closes
    bool setupPage = false;
    bool routing = false;
    bool tabsPage = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--setup") == 0)
            setupPage = true;
        else if (std::strcmp(argv[i], "--routing") == 0)
            routing = true;
        else if (std::strcmp(argv[i], "--tabs") == 0)
            tabsPage = true;
        else
            path = argv[i];
    }
    auto* controller = new UController;
    auto* desktop = new UDesktop;
    auto* glue = new UCarbonEventHandler;
    // The application's default colour scheme (the theme's defaults).
    auto* scheme = new UScheme;
    UScheme::setDefaultScheme(scheme);

    auto* window = new UDocWindow(URect(60, 80, 540, 330), 0x10, "gui-demo");
    UWindowEventHandler::installWindowHandler(window);  // no change when the window has its handlers already
    window->setTitle("gui-demo");
    if (tabsPage)
        TabsPage::addTo(window);
    else if (setupPage)
        SetupPage::addTo(window);
    else if (routing)
        routingdemo::addRoutingTable(window, URect(10, 10, 470, 240));
    else
        buildTree(window);
    window->show();

    // The platform's draw event draws the whole tree.
    window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
    tp::renderView(window->getRootView());

    int result = 0;
    if (tp::selectedWindowBackend() == tp::WindowBackendKind::Headless)
    {
        if (tp::writeWindowPng(window->getWindowRef(), path))
            std::printf("gui-demo: wrote %s (%d x %d)\n", path.c_str(), window->getWidth(), window->getHeight());
        else
        {
            std::fprintf(stderr, "gui-demo: could not write %s\n", path.c_str());
            result = 1;
        }
    }
    else
    {
        std::printf("gui-demo: the window is on the display\n");
        std::fflush(stdout);
        glue->installApplicationHandlers();
        // Closing the window (the window manager's close button) ends the loop.
        const tp::EventTypeSpec closed[] = {{tp::kEventClassWindow, tp::kEventWindowClose}};
        bool closing = false;
        tp::installEventHandler(
            tp::getWindowEventTarget(window->getWindowRef()),
            [](tp::EventHandlerCallRef, tp::EventRef, void* flag) -> tp::EventStatus {
                *static_cast<bool*>(flag) = true;
                return tp::eventNotHandledErr;
            },
            closed, &closing, nullptr);
        // A quit ends the loop too: the user's, or the one the window system
        // asks for when the display goes away.
        const double end = tp::getCurrentEventTime() + seconds;
        while (!closing && !UController::isQuitRequested() && (seconds < 0 || tp::getCurrentEventTime() < end))
            glue->runEventLoopPass();
        // The window system has reported a lost display already.
        if (!tp::X11Windowing::isConnected())
            result = 1;
    }

    window->close();
    glue->release();
    desktop->release();
    UScheme::setDefaultScheme(nullptr);
    UScheme::setCurrentScheme(nullptr);
    scheme->release();
    controller->release();
    return result;
}
