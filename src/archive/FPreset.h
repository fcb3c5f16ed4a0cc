#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

// One named preset: a name, one stored object (any framework object; the
// preset holds one reference to it) and two flags, modifiable and renamed.
// Presets live in preset lists (FPresetList), which own them. Factory
// presets are made not modifiable: they can be neither renamed nor removed
// and are never written back. Sorting compares names in the strings' global
// case mode, an empty name after every other. Main thread only.
class FPreset : public CmObject
{
    CM_REGISTERED_CLASS(FPreset, CmObject)

public:
    static constexpr uint32 kModifiable = 0x01;
    static constexpr uint32 kRenamed = 0x02;

    // Empty name, no object, flags 0.
    FPreset();
    // Adopts the caller's reference to the object; modifiable, not renamed.
    FPreset(CmObject* object, const char* name);
    // The same name and flags, sharing the object (one more reference).
    FPreset(const FPreset& other);
    FPreset& operator=(const FPreset&) = delete;
    ~FPreset() override;

    // Lent; may be null.
    CmObject* getObject() const { return object; }
    // Drops the held object and adopts the caller's reference to the new one.
    void adoptObject(CmObject* newObject);
    const FString& getName() const { return name; }
    // Renames and marks renamed when modifiable; else nothing.
    void setName(const char* newName);
    // Sets the name whatever the flags say (lists use it when they build
    // presets or rename the file behind one).
    void assignName(const char* newName) { name = newName ? newName : ""; }

    uint32 getFlags() const { return flags; }
    void setFlags(uint32 newFlags) { flags = newFlags; }
    bool isModifiable() const { return (flags & kModifiable) != 0; }
    bool isRenamed() const { return (flags & kRenamed) != 0; }
    void setModifiable(bool state);
    void setRenamed(bool state);

    int32 compare(const CmObject* other) const override;

    // Name, object (shared form), flags (uint32).
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // "Name", "Object" (when there is one), "No Modify" and "Unrenamed"
    // (each 1, only when the flag is clear). A set without the flag keys
    // restores a modifiable, renamed preset.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    FString name;
    CmObject* object = nullptr;
    uint32 flags = 0;
};
