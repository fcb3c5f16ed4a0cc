// The set-up dialog's controls built in code over its value table: option
// menus "asioDevice" and "midiInput", value boxes "tempo", "sigNumerator" and
// "sigDenominator", push switches, the check box and labels. Scripted use
// gives exactly the tagged owner updates the dialog's controller handles.
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/SetupDialogControls.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/MenuWindows.h"

using namespace controltest;
namespace tp = tw::platform;

class SetupDialogControlsTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 460, 400));
        dialog.build(window);
    }
    void TearDown() override
    {
        dialog.detach();
        ControlFixture::TearDown();
    }
    SetupDialogControls dialog;
    DocWindow* window = nullptr;
};

TEST_F(SetupDialogControlsTest, ScriptedUseGivesTheTaggedOwnerUpdates)
{
    tp::HeadlessMenus::answerNextPopup(nullptr, 2);  // "JACK"
    dialog.asioMenu->onMouseDown(UPoint(5, 5));
    tp::HeadlessMenus::answerNextPopup(nullptr, 2);  // "Keyboard"
    dialog.midiMenu->onMouseDown(UPoint(5, 5));
    FMessage notch("Wheel");
    notch.setIntAttr("Distance", 1);
    dialog.tempo->notify(&notch);  // a wide range: a hundredth of it
    dialog.numerator->onKeyDown(UKeyCode(0, 12, 0));    // up
    dialog.denominator->onKeyDown(UKeyCode(0, 14, 0));  // down
    // A click released inside (Space toggles check boxes in modal dialogs only).
    tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(115, 180), 1, 0);
    dialog.hybrid->onMouseDown(UPoint(5, 9));
    dialog.closeSwitch->onKeyDown(UKeyCode(0, 4, 0));  // Return
    dialog.controlPanel->onKeyDown(UKeyCode(0, 4, 0));
    const std::vector<std::string> expected = {"1000=1", "1002=1", "1004=122", "1005=5", "1006=3",
                                               "1008=1", "1007=1", "1007=0", "1001=1", "1001=0"};
    EXPECT_EQ(dialog.owner.heard, expected);

    render(window);
    writeWindowSnapshot(window, "setup-dialog-controls");
    FString shown;
    dialog.asioMenu->getText(shown);
    EXPECT_STREQ(shown.text(), "JACK");
}
