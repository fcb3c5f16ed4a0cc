#pragma once
#include "core/FString.h"
#include "core/FUnknown.h"

class CmObject;

// Supplies the name of a preset about to be stored, so that a preset list
// value stores without asking the user. Main thread.
class IPresetNameCallback : public FUnknown
{
public:
    // True, with the name in out, when a name is at hand; false otherwise.
    virtual bool getPresetName(CmObject* owner, FString& name) = 0;

    static const FUID iid;

protected:
    ~IPresetNameCallback() = default;
};
