#pragma once
#include "gui/values/FController.h"

class CmLinkedList;
class UStringValue;

// A controller that owns named values: each value is kept under its name with
// one reference and is found through findValue. Derived controllers add
// their values with newStringValue (or addValue) and answer updates from
// them. Main thread.
// TODO: the values layer adds the other value kinds, removal and the
// archive of the values.
class UValueContainer : public FController
{
    CM_CLASS(UValueContainer, FController)

public:
    UValueContainer();
    UValueContainer(const UValueContainer&) = delete;
    UValueContainer& operator=(const UValueContainer&) = delete;
    ~UValueContainer() override;

    UValue* findValue(const char* name) override;

    // A new empty string value with owner and tag, kept under the name; the
    // container holds its reference. Null without a name.
    UStringValue* newStringValue(CmObject* owner, int32 tag, const char* name);
    // Keeps the value under the name, taking over the caller's reference.
    bool addValue(const char* name, UValue* value);
    int32 countValues() const;

private:
    CmLinkedList* values = nullptr;  // CmString names and values, in pairs
};
