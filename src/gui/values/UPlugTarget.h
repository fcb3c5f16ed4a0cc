#pragma once
#include "core/CmObject.h"

// A component object as the owner of a value: what setPlugTarget makes. It
// passes the value's user edits on to the component's IPlugValueTarget and
// the value's "BeginEdit" and "EndEdit" messages to its IValueEditHandler;
// a component that answers neither interface hears nothing. The component
// is not counted: it outlives the values it owns. The value that owns the
// plug target holds its one reference. Main thread.
class UPlugTarget : public CmObject
{
    CM_CLASS(UPlugTarget, CmObject)

public:
    explicit UPlugTarget(FUnknown* target) : target(target) {}
    UPlugTarget(const UPlugTarget& other) = default;

    // A "UValue" subject: the target's valueEdited with its face and tag.
    void update(CmObject* subject, int32 message) override;
    // "BeginEdit"/"EndEdit" with a "UValue" under "Value": the target's edit
    // handler hears of it; 1 then, 0 for everything else.
    int32 notify(FMessage* message) override;

    FUnknown* getTarget() const { return target; }

private:
    FUnknown* target;
};
