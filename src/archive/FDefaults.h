#pragma once
#include "archive/FAttributeList.h"
#include "core/CmObject.h"
#include "core/FString.h"

// One settings group: a name, a layout version chosen by the code that owns
// the group, and its values in a name-sorted attribute list. Groups are equal,
// and order, by their names compared without regard to case. A copy (clone)
// has the same name and version and copies of the values, except those
// marked no-copy. Made by the settings pool; main thread.
class FDefaults : public CmObject
{
    CM_CLASS(FDefaults, CmObject)

public:
    FDefaults(const char* name, int32 version = 0);
    FDefaults(const FDefaults& other) = default;
    FDefaults& operator=(const FDefaults&) = delete;
    ~FDefaults() override;

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;

    const FString& getName() const { return name; }
    int32 getVersion() const { return version; }
    FAttributeList& getValues() { return values; }
    bool isEmpty() const { return values.isEmpty(); }

    // TODO: the typed setters and getters of a group, and its attribute form
    // ("Group", "Version", "Values"), come with the settings issue.

private:
    FString name;
    FAttributeList values;
    int32 version;
};
