#pragma once
#include "core/FUnknown.h"

class CmObject;

// What a preset list value asks of the one who keeps the presets: the object
// to store as a new preset for an owner, and how to apply a stored object
// back to the owner. Objects come with one reference for the caller;
// answers are booleans, as the preset list value expects them. Main thread.
class IPresetStorage : public FUnknown
{
public:
    // The object to keep as the owner's preset, with one reference; null
    // when the owner offers nothing storable.
    virtual CmObject* createPresetObject(CmObject* owner) = 0;
    // True when the object was applied to the owner.
    virtual bool applyPresetObject(CmObject* owner, CmObject* object) = 0;

    static const FUID iid;

protected:
    ~IPresetStorage() = default;
};
