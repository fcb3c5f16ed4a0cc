// A value box's popup slider on an Xvfb server of the test's own: a press
// made through XTest opens the popup, the pointer is hidden and moved onto
// the slider's handle, the drag reaches the value, and after the release the
// pointer is back where the press was (XQueryPointer).
#include <gtest/gtest.h>

#include "gui/controls/UValueBox.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "platform/window/EventManager.h"
#include "platform/window/InputState.h"
#include "platform/window/WindowSystem.h"
#include "RunningApplicationTestSupport.h"
#include "X11TestSupport.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tp = tw::platform;

namespace {

using X11PopupSlider = tw::test::XvfbClientSuite;

// Fires once on the event loop's clock.
struct OneShot
{
    std::function<void()> action;
    tp::EventLoopTimerRef timer = nullptr;
    bool fired = false;
    static void fire(tp::EventLoopTimerRef, void* self)
    {
        auto* shot = static_cast<OneShot*>(self);
        shot->fired = true;
        shot->action();
    }
};

TEST_F(X11PopupSlider, APressOnAValueBoxDragsThePopupAndGivesThePointerBack)
{
    RunningApplication app(URect(60, 80, 420, 300), "popup", false);
    UDesktop* desktop = app.desktop;
    UDocWindow* window = app.window;
    window->show();
    auto* value = new UIntValue(0, 100);
    value->setValue(50);
    auto* box = new UValueBox(URect(20, 20, 80, 40), UValueBox::kPopupSlider, value, nullptr, -1);
    window->addSubView(box);
    auto runLoop = [&] { app.runLoop(); };
    runLoop();

    UPoint press(10, 10);
    box->localToGlobal(press);
    XTestFakeMotionEvent(client, 0, press.h, press.v, CurrentTime);
    XSync(client, False);
    runLoop();
    int depthWhileOpen = -1;
    bool popupOpen = false;
    OneShot drag{[&] {
        depthWhileOpen = tp::getPointerHiddenDepth();
        popupOpen = desktop->findWindowForModel("UPopupSlider", nullptr) != nullptr;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XQueryPointer(client, DefaultRootWindow(client), &root, &child, &rootX, &rootY, &x, &y, &mask);
        XTestFakeMotionEvent(client, 0, rootX + 30, rootY, CurrentTime);
        XSync(client, False);
    }};
    OneShot release{[&] {
        XTestFakeButtonEvent(client, 1, False, CurrentTime);
        XSync(client, False);
    }};
    tp::installEventLoopTimer(0.3, 0, OneShot::fire, &drag, &drag.timer);
    tp::installEventLoopTimer(0.6, 0, OneShot::fire, &release, &release.timer);
    XTestFakeButtonEvent(client, 1, True, CurrentTime);
    XSync(client, False);
    const int before = value->getValue();
    // The press opens the popup inside this pass; its drag loop runs until
    // the release.
    for (int pass = 0; pass < 300 && !release.fired; ++pass)
    {
        runLoop();
        tp::EventRef event = nullptr;
        tp::receiveNextEvent({}, 0.01, tp::EventPull::LeaveInQueue, &event);
    }
    runLoop();
    tp::removeEventLoopTimer(drag.timer);
    tp::removeEventLoopTimer(release.timer);

    EXPECT_TRUE(popupOpen) << "the press opened the popup slider";
    EXPECT_EQ(depthWhileOpen, 1) << "the pointer hidden while it drags";
    EXPECT_EQ(tp::getPointerHiddenDepth(), 0);
    EXPECT_GT(value->getValue(), before) << "dragged to the right";
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XSync(client, False);
    XQueryPointer(client, DefaultRootWindow(client), &root, &child, &rootX, &rootY, &x, &y, &mask);
    EXPECT_EQ(rootX, press.h) << "the pointer back where the press was";
    EXPECT_EQ(rootY, press.v);

    value->release();
}

}  // namespace
