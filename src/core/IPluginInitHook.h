#pragma once
#include "core/FTypes.h"

class FDefaults;
class FModule;
struct FPlugClassInfo2;

// Told about each module class as the component registry describes it: from
// the settings cache (classRestored) or from the module's live factory
// (classStored), with the module, the class record, the class index and the
// module's settings group. Added with FComponentRegistry::addInitHook; the
// registry does not own it. Main thread.
class IPluginInitHook
{
public:
    virtual void classRestored(FModule* module, FPlugClassInfo2* record, int32 index, FDefaults* group) = 0;
    virtual void classStored(FModule* module, FPlugClassInfo2* record, int32 index, FDefaults* group) = 0;

protected:
    ~IPluginInitHook() = default;
};
