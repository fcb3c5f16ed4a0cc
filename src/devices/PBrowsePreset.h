#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class PPresetBank;

// One preset as an entry of a preset tree: its bank (not retained: the tree
// holds the bank's own entry above it), a copy of its name when the entry
// was made and its position in the bank. Main thread.
class PBrowsePreset : public CmObject
{
    CM_CLASS(PBrowsePreset, CmObject)

public:
    PBrowsePreset(PPresetBank* bank, const char* name, int32 index) : bank(bank), name(name ? name : ""), index(index)
    {
    }
    PBrowsePreset(const PBrowsePreset& other) = default;
    PBrowsePreset& operator=(const PBrowsePreset&) = delete;

    PPresetBank* getBank() const { return bank; }
    const FString& getName() const { return name; }
    void setName(const char* text) { name.assign(text ? text : ""); }
    int32 getIndex() const { return index; }

private:
    PPresetBank* bank;
    FString name;
    int32 index;
};
