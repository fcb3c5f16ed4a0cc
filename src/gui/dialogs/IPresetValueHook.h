#pragma once
#include "core/FUnknown.h"

class CmObject;
class IPresetStorage;

// Further commands at the end of a preset list value's menu: after the
// presets each hook gets a separator and its commands. executeCommand gets
// the command's position among the hook's own, or -1 for the separator,
// which the hook ignores. Main thread.
class IPresetValueHook : public FUnknown
{
public:
    virtual int32 countCommands() = 0;
    virtual const char* getCommandTitle(int32 index) = 0;
    virtual int32 executeCommand(int32 index, CmObject* context, IPresetStorage* storage) = 0;

    static const FUID iid;

protected:
    ~IPresetValueHook() = default;
};
