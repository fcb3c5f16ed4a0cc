/*
 * Holds a node's preset choice as one global index counted across a bank and its sub-banks, and
 * maps it to a name through PPresetBank::findBankOfGlobalIndex. The value is a dependent of its
 * bank, and update uses the bank's change hints to keep the index on the same preset when others
 * are inserted or removed. The flag bound records whether that registration exists, so leaveBank
 * undoes it just once.
 */
#include "devices/PPresetChoiceValue.h"

#include "core/FDependencies.h"
#include "devices/PPresetBank.h"

CM_REGISTER_CLASS(PPresetChoiceValue, UValue, 0);

namespace {

constexpr int32 kPresetKind = 4;
constexpr int32 kIntegerNumber = 1;

}  // namespace

PPresetChoiceValue::PPresetChoiceValue()
{
    setDiscrete(true);
    setKind(kPresetKind);
}

PPresetChoiceValue::PPresetChoiceValue(PDeviceNode* node, PPresetBank* bank, int32 index)
    : index(index), node(node), bank(node ? bank : nullptr)
{
    setDiscrete(true);
    setKind(kPresetKind);
    if (this->bank) {
        this->bank->addDependent(this);
        bound = true;
    }
}

PPresetChoiceValue::PPresetChoiceValue(const PPresetChoiceValue& other)
    : UValue(other), index(other.index), node(other.node), bank(other.bank), displayText(other.displayText)
{
}

PPresetChoiceValue::~PPresetChoiceValue()
{
    leaveBank();
    // A change still queued would reach the dependents after the value died.
    if (FDependencies* registry = FDependencies::instance())
        registry->cancelDeferredChanges(this);
}

CmObject* PPresetChoiceValue::clone() const
{
    return new PPresetChoiceValue(*this);
}

// Must run while bank still points to the old bank, so callers clear or replace the pointer
// afterwards.
void PPresetChoiceValue::leaveBank()
{
    if (bank && bound)
        bank->removeDependent(this);
    bound = false;
}

void PPresetChoiceValue::setValue(int32 value)
{
    const int32 limited = limit(value);
    if (limited == index)
        return;
    // A display text takes precedence over the preset's name in getText, so it has to go when
    // another preset is chosen.
    displayText = "";
    index = limited;
    changed(1);
}

int32 PPresetChoiceValue::getValue() const
{
    return index;
}

int32 PPresetChoiceValue::getMax() const
{
    if (!node || !bank)
        return 0;
    return PPresetBank::countAllPresets(bank) - 1;
}

void PPresetChoiceValue::getText(FString& text) const
{
    if (!displayText.isEmpty()) {
        text = displayText;
        return;
    }
    if (!bank || PPresetBank::countAllPresets(bank) == 0) {
        text = "";
        return;
    }
    int32 local = 0;
    if (PPresetBank* holder = PPresetBank::findBankOfGlobalIndex(bank, index, local)) {
        const char* name = holder->getPresetName(local);
        text = name ? name : "";
    }
}

void PPresetChoiceValue::setText(const char* text)
{
    if (!bank || PPresetBank::countAllPresets(bank) == 0)
        return;
    int32 local = 0;
    PPresetBank* holder = PPresetBank::findBankOfGlobalIndex(bank, index, local);
    if (holder && holder->canRenamePresets() && holder->renamePreset(text, local))
        changed(1);
}

int32 PPresetChoiceValue::getNumberType() const
{
    return kIntegerNumber;
}

void PPresetChoiceValue::update(CmObject* changedObject, int32 message)
{
    if (!bank || changedObject != bank)
        return;
    if (message == 2) {
        leaveBank();
        bank = nullptr;
        return;
    }
    int32 position = 0;
    int32 delta = 0;
    bank->getChangeHint(position, delta);
    if (delta == 0)
        return;
    if (delta > 0) {
        // Inserting 2 presets at position 5 moves index 5 to 7 and leaves index 4 alone.
        if (index >= position)
            index += delta;
    } else if (index >= position) {
        // delta is negative, so position - delta is the first index after the removed range.
        // Position 5 and delta -3 remove 5 to 7: index 6 falls back to the node's current preset,
        // index 9 becomes 6.
        if (index < position - delta)
            index = node ? bank->getCurrentPreset(node) : 0;
        else
            index += delta;
    }
    changed(1);
}

bool PPresetChoiceValue::setBank(PPresetBank* newBank, int32 newIndex)
{
    if (!newBank || !node)
        return false;
    leaveBank();
    bank = newBank;
    // Stored as given, without the limiting that setValue applies, so the caller must pass an
    // index that fits the new bank.
    index = newIndex;
    bank->addDependent(this);
    bound = true;
    changed(1);
    return true;
}

void PPresetChoiceValue::setDisplayText(const char* text)
{
    displayText = text ? text : "";
}
