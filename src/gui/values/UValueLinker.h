#pragma once
#include "containers/CmBitSet.h"
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class CmArray;
class UValue;

// Keeps values in step with a master value: whenever the master changes,
// each linked value is set to the master's normalised position as a user
// edit (its owner is told). The linker is a dependent of its master, lets
// it go when it dies, and counts neither the master nor the linked values.
// A copy links the same values to the same master and is a dependent of
// its own. Main thread.
class UValueLinker : public CmObject
{
    CM_CLASS(UValueLinker, CmObject)

public:
    UValueLinker();
    UValueLinker(const UValueLinker& other);
    ~UValueLinker() override;

    // Stops following the old master, follows the new one and pushes its
    // position.
    void setMaster(UValue* value);
    UValue* getMaster() const { return master; }
    // Nothing for a value linked already.
    void addLinkedValue(UValue* value);
    void removeLinkedValue(UValue* value);
    int32 countLinkedValues() const { return linked.getCount(); }
    void syncLinked();

    // The master's change: code 2 lets it go, any other code pushes.
    void update(CmObject* subject, int32 message) override;

private:
    UValue* master = nullptr;
    CmLinkedList linked;  // not owned
};

// Disables a group of values and later restores exactly those it changed:
// setAllEnabled(state) remembers which values it switched, restore switches
// them back. The values are not counted. Main thread.
class UValueEnabler
{
public:
    UValueEnabler() = default;
    UValueEnabler(const UValueEnabler&) = delete;
    UValueEnabler& operator=(const UValueEnabler&) = delete;

    void add(UValue* value);
    // Every element of the array that is a value.
    void addAll(const CmArray& values);
    void setAllEnabled(bool state);
    void restore();

private:
    CmLinkedList values;  // not owned
    CmBitSet changed;
    bool lastState = false;
};
