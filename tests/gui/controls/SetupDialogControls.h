/*
 * Turns edits made through a window's controls into a readable log: a control changes its value,
 * the value calls update on the owner, and the owner appends one string to heard. The values are
 * created first because the controls look them up by name while they are being built. One instance
 * must outlive the window it filled, and detach has to run before that window is torn down.
 */
#pragma once
// The set-up dialog's controls built in code over its value table (tags
// 1000-1008): option menus "asioDevice" and "midiInput", value boxes
// "tempo", "sigNumerator" and "sigDenominator", push switches, the check box
// and labels, in a window of the caller's. The owner records every user edit
// by tag, as the dialog's controller hears them.
#include <string>
#include <vector>

#include "gui/controls/UCheckBox.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/controls/UValueBox.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueContainer.h"

namespace controltest {

class SetupOwner : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    // Code 1 is the one logged; other notices are dropped. Moving the tempo from 120 to 122
    // therefore adds "1004=122".
    void update(CmObject* subject, int32 code) override
    {
        if (code != 1)
            return;
        // The cast is unchecked, so this owner may be given to UValue subjects only.
        auto* value = static_cast<UValue*>(subject);
        heard.push_back(std::to_string(value->getTag()) + "=" + std::to_string(value->getValue()));
    }
    std::vector<std::string> heard;
};

class SetupDialogControls
{
public:
    static constexpr int32 kValueBoxStyle =
        UTextDisplay::kBorder | UValueBox::kPopupSlider | UValueBox::kHorizValueBar | UTextDisplay::kSizeDisplay;
    static constexpr int32 kMenuStyle = UTextDisplay::kBorder;

    // The values, then the controls over them in `window` (360 × 300).
    void build(UWindow* window)
    {
        // The closing nullptr ends the list, since addStrings gets no count. Positions start at 0,
        // so picking "JACK" is logged as "1000=1".
        const char* drivers[] = {"Dummy", "JACK", "ALSA", nullptr};
        values.newStringListValue(&owner, 1000, "asioDevice")->addStrings(drivers);
        values.newValue(&owner, 1001, "asioControlPanel");
        const char* ports[] = {"All MIDI Inputs", "Keyboard", nullptr};
        values.newStringListValue(&owner, 1002, "midiInput")->addStrings(ports);
        values.newValue(&owner, 1003, "midiReset");
        // The starting values set here do not show up in heard; the test's expected log begins
        // with the first scripted edit.
        values.newIntValue(20, 240, &owner, 1004, "tempo")->setValue(120);
        values.newIntValue(2, 16, &owner, 1005, "sigNumerator")->setValue(4);
        values.newIntValue(2, 16, &owner, 1006, "sigDenominator")->setValue(4);
        values.newValue(&owner, 1007, "close");
        values.newValue(&owner, 1008, "hybridMode");

        asioMenu = new UOptionMenu(URect(10, 10, 310, 32), kMenuStyle, values.findValue("asioDevice"), "ASIO Device", 200);
        window->addSubView(asioMenu);
        // A push switch reports both halves of a press: one Return key on it logs "1001=1" and
        // then "1001=0".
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
        // Gives up the creation reference; from here the text display keeps the label alive.
        label->release();
        tempo = new UValueBox(URect(60, 130, 109, 155), kValueBoxStyle, values.findValue("tempo"), nullptr, -1);
        window->addSubView(tempo);
        numerator = new UValueBox(URect(150, 130, 195, 155), kValueBoxStyle, values.findValue("sigNumerator"), nullptr, -1);
        window->addSubView(numerator);
        denominator =
            new UValueBox(URect(200, 130, 245, 155), kValueBoxStyle, values.findValue("sigDenominator"), nullptr, -1);
        window->addSubView(denominator);
        closeSwitch = new UTextSwitch(URect(250, 260, 340, 282), nullptr, "Close", USwitchBase::kPush,
                                      values.findValue("close"));
        window->addSubView(closeSwitch);
    }

    // Before the window goes: the values forget their owner.
    void detach()
    {
        // Reaches the values by index, so a value added to build later is covered without a change
        // here.
        for (int32 i = 0; i < values.countValues(); ++i)
            static_cast<UValue*>(values.valueAt(i))->setController(nullptr, 0, false);
    }

    // Declared before the container, so it is destroyed after it and the values never outlast
    // their owner.
    SetupOwner owner;
    UValueContainer values;
    // These pointers are null until build runs. They are borrowed: the window holds the controls,
    // so nothing here releases them and they must not be used after it is gone.
    UOptionMenu* asioMenu = nullptr;
    UOptionMenu* midiMenu = nullptr;
    UTextSwitch* controlPanel = nullptr;
    UTextSwitch* closeSwitch = nullptr;
    UCheckBox* hybrid = nullptr;
    UValueBox* tempo = nullptr;
    UValueBox* numerator = nullptr;
    UValueBox* denominator = nullptr;
};

}  // namespace controltest
