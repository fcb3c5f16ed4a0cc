// The preferences editor on an Xvfb server of the test's own: the dialog
// appears (a screenshot is written as a PNG snapshot), and a check box
// clicked through XTest changes only the working copy until Apply.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceEditor.h"
#include "frame/GPreferenceManager.h"
#include "frame/UController.h"
#include "gui/controls/UCheckBox.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/EventManager.h"
#include "platform/window/X11Windowing.h"
#include "gui/X11TestSupport.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace tp = tw::platform;
namespace fs = std::filesystem;

namespace {

using X11PreferenceEditor = tw::test::XvfbClientSuite;

struct OneShot
{
    std::function<void()> action;
    tp::EventLoopTimerRef timer = nullptr;
    static void fire(tp::EventLoopTimerRef, void* self) { static_cast<OneShot*>(self)->action(); }
    void after(double seconds) { tp::installEventLoopTimer(seconds, 0, fire, this, &timer); }
    ~OneShot()
    {
        if (timer)
            tp::removeEventLoopTimer(timer);
    }
};

// Whether the window is mapped; its pixels written as a PNG snapshot.
bool screenshot(Display* client, UWindow* window, const std::string& name)
{
    const Window id = tp::X11Windowing::windowId(window->getWindowRef());
    XWindowAttributes attributes{};
    if (!id || !XGetWindowAttributes(client, id, &attributes))
        return false;
    XImage* image =
        XGetImage(client, id, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    std::vector<uint8> argb(size_t(attributes.width) * size_t(attributes.height) * 4);
    for (int32 y = 0; y < attributes.height; ++y)
        for (int32 x = 0; x < attributes.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            uint8* out = &argb[(size_t(y) * size_t(attributes.width) + size_t(x)) * 4];
            out[0] = 255;
            out[1] = uint8(p >> 16);
            out[2] = uint8(p >> 8);
            out[3] = uint8(p);
        }
    XDestroyImage(image);
    fs::create_directories(TW_DRAW_SNAPSHOT_DIR);
    tw::test::writePng(argb, attributes.width, attributes.height,
                       std::string(TW_DRAW_SNAPSHOT_DIR) + "/" + name + ".png");
    return attributes.map_state == IsViewable;
}

// A running application with a real controller and a document window.
class Host
{
public:
    Host()
    {
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        UDialog::setDialogScheme(scheme);
        window = new UDocWindow(URect(60, 80, 420, 300), 0x10, "host");
        UWindowEventHandler::installWindowHandler(window);
        window->show();
        runLoop();
    }
    ~Host()
    {
        UModalDialog::setBeginHook(nullptr);
        window->close();
        glue->removeHandlers();
        glue->release();
        desktop->release();
        UDialog::setDialogScheme(nullptr);
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
        controller->release();
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    void runLoop()
    {
        tp::X11Windowing::sync();
        for (int i = 0; i < 200 && glue->hasPendingEvents(); ++i)
            glue->runEventLoopPass();
    }

    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
    UDocWindow* window = nullptr;
};

void click(Display* client, UView* view, int32 h, int32 v)
{
    UPoint point(h, v);
    view->localToGlobal(point);
    XTestFakeMotionEvent(client, 0, point.h, point.v, CurrentTime);
    XTestFakeButtonEvent(client, 1, True, CurrentTime);
    XTestFakeButtonEvent(client, 1, False, CurrentTime);
    XSync(client, False);
}

}  // namespace

TEST_F(X11PreferenceEditor, AClickedCheckBoxReachesTheLiveValueOnlyOnApply)
{
    Host host;
    if (setUpStopped())
        return;
    FDefaultPool::instance()->removeGroup(GPreferenceEditor::kSettingsGroup, 0);
    auto* manager = new GPreferenceManager;
    bool snap = false;
    const char* path[] = {"Editing", nullptr};
    auto* preference = new GPrefBoolValue("Snap to grid", &snap);
    manager->addValue(preference, path);

    bool viewable = false;
    bool editedBeforeApply = false;
    bool liveBeforeApply = true;
    int looks = 0;
    OneShot clickBox;
    OneShot apply;
    OneShot giveUp;
    UModalDialog::setBeginHook([&](UModalDialog* dialog) {
        auto* editor = static_cast<GPreferenceEditor*>(dialog);
        clickBox.action = [&, editor] {
            host.runLoop();
            tp::X11Windowing::present();
            host.runLoop();
            viewable = screenshot(client, editor, "x11-preferences-editor");
            if (!viewable && ++looks < 30) {
                tp::setEventLoopTimerNextFireTime(clickBox.timer, 0.1);
                return;
            }
            clickBox.timer = nullptr;
            const Window id = tp::X11Windowing::windowId(editor->getWindowRef());
            XSetInputFocus(client, id, RevertToParent, CurrentTime);
            UView* page = editor->getCurrentPage();
            UView* box = page ? page->getFirstSubView() : nullptr;
            if (box)
                click(client, box, 6, box->getFrame().getHeight() / 2);
            apply.after(0.5);
        };
        apply.action = [&, editor] {
            apply.timer = nullptr;
            host.runLoop();
            editedBeforeApply = preference->getEditValue() && preference->getEditValue()->getValue() == 1;
            liveBeforeApply = snap;
            UModalDialog::pressControl(editor->findControlWithTag(GPreferenceEditor::kApplyTag));
            editor->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
        };
        giveUp.action = [&, editor] {
            giveUp.timer = nullptr;
            editor->close();
        };
        clickBox.after(0.3);
        giveUp.after(15.0);
    });
    manager->showEditor("Editing");
    EXPECT_TRUE(viewable);
    EXPECT_TRUE(editedBeforeApply) << "the click reached the check box's working copy";
    EXPECT_FALSE(liveBeforeApply) << "nothing reached the program before Apply";
    EXPECT_TRUE(snap) << "Apply put the edit into effect";
    manager->release();
    FDefaultPool::instance()->removeGroup(GPreferenceEditor::kSettingsGroup, 0);
}
