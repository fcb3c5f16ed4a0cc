#pragma once
#include "core/CmObject.h"

class IMenuTarget;

// A component's menu target as an item's target: "MenuSelect" becomes
// menuSelect and "MenuCanSelect" menuCanSelect (0 -> 1 enabled, 3 -> 100
// unchanged, anything else -> 0 disabled); without a wrapped target both
// answer -1 so that the message can go on. Holds one reference to the
// target (a copy takes its own). Main thread.
class UPluginMenuTarget : public CmObject
{
    CM_CLASS(UPluginMenuTarget, CmObject)

public:
    explicit UPluginMenuTarget(IMenuTarget* target);
    UPluginMenuTarget(const UPluginMenuTarget& other);
    ~UPluginMenuTarget() override;

    IMenuTarget* getTarget() const { return target; }
    int32 notify(FMessage* message) override;

private:
    IMenuTarget* target;
};
