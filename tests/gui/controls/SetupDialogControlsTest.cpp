// The set-up dialog's controls built in code over its value table: option
// menus "asioDevice" and "midiInput", value boxes "tempo", "sigNumerator" and
// "sigDenominator", push switches, the check box and labels. Scripted use
// gives exactly the tagged owner updates the dialog's controller handles.
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/controls/UValueBox.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueContainer.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/MenuWindows.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

// The dialog's controller as the test sees it: every user edit by tag.
class SetupOwner : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    void update(CmObject* subject, int32 code) override
    {
        if (code != 1)
            return;
        auto* value = static_cast<UValue*>(subject);
        heard.push_back(std::to_string(value->getTag()) + "=" + std::to_string(value->getValue()));
    }
    std::vector<std::string> heard;
};

constexpr int32 kValueBoxStyle = UTextDisplay::kBorder | UValueBox::kPopupSlider | UValueBox::kHorizValueBar;
constexpr int32 kMenuStyle = UTextDisplay::kBorder;

}  // namespace

class SetupDialogControlsTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        const char* drivers[] = {"Dummy", "JACK", "ALSA", nullptr};
        auto* asio = values.newStringListValue(&owner, 1000, "asioDevice");
        asio->addStrings(drivers);
        values.newValue(&owner, 1001, "asioControlPanel");
        const char* ports[] = {"All MIDI Inputs", "Keyboard", nullptr};
        values.newStringListValue(&owner, 1002, "midiInput")->addStrings(ports);
        values.newValue(&owner, 1003, "midiReset");
        values.newIntValue(20, 240, &owner, 1004, "tempo")->setValue(120);
        values.newIntValue(2, 16, &owner, 1005, "sigNumerator")->setValue(4);
        values.newIntValue(2, 16, &owner, 1006, "sigDenominator")->setValue(4);
        values.newValue(&owner, 1007, "close");
        values.newValue(&owner, 1008, "hybridMode");

        window = makeWindow(URect(100, 100, 460, 400));
        asioMenu = new UOptionMenu(URect(10, 10, 310, 32), kMenuStyle, values.findValue("asioDevice"), "ASIO Device", 200);
        window->addSubView(asioMenu);
        controlPanel = new UTextSwitch(URect(10, 40, 170, 62), nullptr, "ASIO Control Panel", USwitchBase::kPush,
                                       values.findValue("asioControlPanel"));
        window->addSubView(controlPanel);
        hybrid = new UCheckBox(URect(10, 70, 300, 88), values.findValue("hybridMode"),
                               "Enable Hybrid Rewire Mode (it requires restart!)");
        window->addSubView(hybrid);
        midiMenu = new UOptionMenu(URect(10, 95, 310, 117), kMenuStyle, values.findValue("midiInput"), "MIDI Input", 200);
        window->addSubView(midiMenu);
        auto* label = new UStringValue("Tempo");
        window->addSubView(new UTextDisplay(URect(10, 130, 60, 155), UTextDisplay::kTransparent, label, nullptr, -1));
        label->release();
        tempo = new UValueBox(URect(60, 130, 109, 155), kValueBoxStyle | UTextDisplay::kSizeDisplay,
                              values.findValue("tempo"), nullptr, -1);
        window->addSubView(tempo);
        numerator = new UValueBox(URect(150, 130, 195, 155), kValueBoxStyle | UTextDisplay::kSizeDisplay,
                                  values.findValue("sigNumerator"), nullptr, -1);
        window->addSubView(numerator);
        denominator = new UValueBox(URect(200, 130, 245, 155), kValueBoxStyle | UTextDisplay::kSizeDisplay,
                                    values.findValue("sigDenominator"), nullptr, -1);
        window->addSubView(denominator);
        closeSwitch = new UTextSwitch(URect(250, 260, 340, 282), nullptr, "Close", USwitchBase::kPush,
                                      values.findValue("close"));
        window->addSubView(closeSwitch);
    }
    void TearDown() override
    {
        for (int32 i = 0; i < values.countValues(); ++i)
            static_cast<UValue*>(values.valueAt(i))->setController(nullptr, 0, false);
        ControlFixture::TearDown();
    }
    SetupOwner owner;
    UValueContainer values;
    DocWindow* window = nullptr;
    UOptionMenu* asioMenu = nullptr;
    UOptionMenu* midiMenu = nullptr;
    UTextSwitch* controlPanel = nullptr;
    UTextSwitch* closeSwitch = nullptr;
    UCheckBox* hybrid = nullptr;
    UValueBox* tempo = nullptr;
    UValueBox* numerator = nullptr;
    UValueBox* denominator = nullptr;
};

TEST_F(SetupDialogControlsTest, ScriptedUseGivesTheTaggedOwnerUpdates)
{
    tp::HeadlessMenus::answerNextPopup(nullptr, 2);  // "JACK"
    asioMenu->onMouseDown(UPoint(5, 5));
    tp::HeadlessMenus::answerNextPopup(nullptr, 2);  // "Keyboard"
    midiMenu->onMouseDown(UPoint(5, 5));
    FMessage notch("Wheel");
    notch.setIntAttr("Distance", 1);
    tempo->notify(&notch);  // a wide range: a hundredth of it
    numerator->onKeyDown(UKeyCode(0, 12, 0));    // up
    denominator->onKeyDown(UKeyCode(0, 14, 0));  // down
    // A click released inside (Space toggles check boxes in modal dialogs only).
    tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(115, 180), 1, 0);
    hybrid->onMouseDown(UPoint(5, 9));
    closeSwitch->onKeyDown(UKeyCode(0, 4, 0));  // Return
    controlPanel->onKeyDown(UKeyCode(0, 4, 0));
    const std::vector<std::string> expected = {"1000=1", "1002=1", "1004=122", "1005=5", "1006=3",
                                               "1008=1", "1007=1", "1007=0", "1001=1", "1001=0"};
    EXPECT_EQ(owner.heard, expected);

    render(window);
    writeWindowSnapshot(window, "setup-dialog-controls");
    FString shown;
    asioMenu->getText(shown);
    EXPECT_STREQ(shown.text(), "JACK");
}
