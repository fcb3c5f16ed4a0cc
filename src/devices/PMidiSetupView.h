#pragma once
#include "gui/views/UView.h"

class PDevice;
class PMidiInput;
class PMidiOutput;
class PPortValue;

// The set-up view of a MIDI device: the option menus "MIDI Input" and
// "MIDI Output" (one for each of the device's first input and output port)
// offer the ports it may be connected to. The choice is held by two private
// ports of the view that are connected only to show it; "Apply" stores it in
// the settings under the device's node name and reopens the device, which
// then connects its own ports. Main thread.
class PMidiSetupView : public UView
{
    CM_REGISTERED_CLASS(PMidiSetupView, UView)

public:
    static constexpr int32 kInputTag = 1000;
    static constexpr int32 kOutputTag = 1001;

    // The device is not referenced: the view lives while its window shows it.
    explicit PMidiSetupView(PDevice* device = nullptr);
    PMidiSetupView(const PMidiSetupView&) = delete;
    PMidiSetupView& operator=(const PMidiSetupView&) = delete;
    ~PMidiSetupView() override;

    // A menu's choice connects the private port of its side.
    void update(CmObject* changedObject, int32 code) override;
    // "Apply" with a device: stores the choice and reopens the device.
    int32 notify(FMessage* message) override;

    PDevice* getDevice() const { return device; }
    PPortValue* getInputValue() const { return inputValue; }
    PPortValue* getOutputValue() const { return outputValue; }

protected:
    // Stores the four texts of the current choice and reopens the device.
    void apply();

private:
    void build();

    PDevice* device = nullptr;
    PMidiOutput* fakeOutput = nullptr;
    PMidiInput* fakeInput = nullptr;
    PPortValue* outputValue = nullptr;
    PPortValue* inputValue = nullptr;
};

// A MIDI set-up view whose menus carry other titles and tool tips, one
// label for each option menu in sub-view order, in the given style and with
// the given text extent.
class PMidiCustomSetupView : public PMidiSetupView
{
    CM_CLASS(PMidiCustomSetupView, PMidiSetupView)

public:
    struct Label
    {
        const char* title;
        const char* toolTip;
    };

    // labels holds labelCount pairs; menus beyond them keep their own texts.
    PMidiCustomSetupView(PDevice* device, const Label* labels, int32 labelCount, int32 style, int32 textExtent);
};
