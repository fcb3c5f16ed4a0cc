#pragma once
#include "core/FUnknown.h"

class PDeviceNode;
class UValue;

// Implemented by the host of an automation system and set on a device node
// with PDeviceNode::setController. Nodes below the node that holds it (up to
// the next automation scope) report parameter edits through recordAutomation
// and tell it when sub-nodes come and go and when their write and read
// switches change. The framework itself has no implementation. Main thread.
class IAutomationHandler : public FUnknown
{
public:
    // One automation point of the value at the time (seconds).
    virtual int32 recordAutomation(double time, PDeviceNode* node, UValue* value) = 0;
    virtual void nodeRemoved(PDeviceNode* child) = 0;
    virtual void nodeAdded(PDeviceNode* child) = 0;
    virtual void writeEnableChanged(bool on) = 0;
    virtual void readEnableChanged(bool on) = 0;

    static const FUID iid;

protected:
    ~IAutomationHandler() = default;
};
