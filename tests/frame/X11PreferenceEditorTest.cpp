// The preferences editor on an Xvfb server of the test's own: the dialog
// appears (a screenshot is written as a PNG snapshot), and a check box
// clicked through XTest changes only the working copy until Apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceEditor.h"
#include "frame/GPreferenceManager.h"
#include "gui/controls/UCheckBox.h"
#include "gui/values/UValue.h"
#include "platform/window/X11Windowing.h"
#include "gui/X11DialogHost.h"
#include "gui/X11TestSupport.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace tp = tw::platform;

namespace {

using X11PreferenceEditor = tw::test::XvfbClientSuite;

using tw::test::OneShot;
using Host = tw::test::X11DialogHost;

// Clicks at a point given in the view's own coordinates. localToGlobal() changes the point in
// place to the screen position XTest needs. XSync waits until the server has taken the input, but
// the program sees the click only when its event loop runs.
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
    // Settings left by an earlier editor must not influence this one; the same group is removed
    // again at the end.
    FDefaultPool::instance()->removeGroup(GPreferenceEditor::kSettingsGroup, 0);
    auto* manager = new GPreferenceManager;
    bool snap = false;
    const char* path[] = {"Editing", nullptr};
    // The preference keeps the address of snap, so snap has to outlive the editor and the manager.
    auto* preference = new GPrefBoolValue("Snap to grid", &snap);
    manager->addValue(preference, path);

    // Each flag starts at the value that fails its expectation, so a step that never runs cannot
    // pass unnoticed.
    bool viewable = false;
    bool editedBeforeApply = false;
    bool liveBeforeApply = true;
    int looks = 0;
    OneShot clickBox;
    OneShot apply;
    OneShot giveUp;
    // showEditor() returns only when the dialog has closed, so the steps are scheduled from this
    // hook as timers.
    UModalDialog::setBeginHook([&](UModalDialog* dialog) {
        auto* editor = static_cast<GPreferenceEditor*>(dialog);
        clickBox.action = [&, editor] {
            host.runLoop();
            tp::X11Windowing::present();
            host.runLoop();
            viewable = tw::test::WindowShot(client, editor, "x11-preferences-editor").viewable;
            // Looks up to 30 times, 0.1 seconds apart, by setting the same timer again. After the
            // last look the test goes on, and the viewable check fails.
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
            // Handles the click first, so that the working copy is up to date when it is read.
            host.runLoop();
            editedBeforeApply = preference->getEditValue() && preference->getEditValue()->getValue() == 1;
            // Must be read before Apply is pressed, which changes it.
            liveBeforeApply = snap;
            UModalDialog::pressControl(editor->findControlWithTag(GPreferenceEditor::kApplyTag));
            // Escape closes the dialog after Apply, and the applied value must survive that.
            editor->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
        };
        giveUp.action = [&, editor] {
            giveUp.timer = nullptr;
            editor->close();
        };
        clickBox.after(0.3);
        // Ends the modal run if the other steps never do; otherwise the test would hang.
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
