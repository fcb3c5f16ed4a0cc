#pragma once
#include "core/FString.h"
#include "gui/values/UValue.h"

class PDeviceNode;
class PPresetBank;

// A device node's current preset as an observable value: the preset's
// global index in the node's first preset bank. The value follows its bank:
// when presets are inserted or removed before it the index moves along, when
// its own preset goes it falls back to the bank's current preset, and when
// the bank dies the value forgets it. Its text is the preset's name (or a
// display text set for the moment). Neither node nor bank is retained.
// Main thread.
class PPresetChoiceValue : public UValue
{
    CM_REGISTERED_CLASS(PPresetChoiceValue, UValue)

public:
    // Unbound: no node, no bank, index 0.
    PPresetChoiceValue();
    PPresetChoiceValue(PDeviceNode* node, PPresetBank* bank, int32 index);
    // Copies index, node, bank and display text; the copy does not follow
    // the bank.
    PPresetChoiceValue(const PPresetChoiceValue& other);
    ~PPresetChoiceValue() override;

    void setValue(int32 value) override;
    int32 getValue() const override;
    int32 getMax() const override;
    void getText(FString& text) const override;
    // Renames the current preset when its bank allows it.
    void setText(const char* text) override;
    // 1: an integer.
    int32 getNumberType() const override;
    void update(CmObject* changedObject, int32 message) override;

    // False without bank or node; else binds to the bank with that index.
    bool setBank(PPresetBank* bank, int32 index);
    // Null counts as "".
    void setDisplayText(const char* text);

    PDeviceNode* getNode() const { return node; }
    PPresetBank* getBank() const { return bank; }
    using UValue::getDisplayText;
    const FString& getDisplayText() const { return displayText; }

private:
    // Stops following the bank (when this value follows it).
    void leaveBank();

    int32 index = 0;
    PDeviceNode* node = nullptr;
    PPresetBank* bank = nullptr;
    FString displayText;
    // Registered with the bank as a dependent; a copy is not.
    bool bound = false;
};
