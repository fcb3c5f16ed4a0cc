#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class UCustomGroupView;

// A group of extended custom view settings: a row or column of items and
// nested groups inside its parent group (none: the top level), the edges
// its view follows, and the view made for it while the settings are shown
// (cleared by that view when it dies). Main thread.
class UCustomSettingsGroup : public CmObject
{
    CM_CLASS(UCustomSettingsGroup, CmObject)

public:
    static constexpr int16 kVertical = 0x1;

    UCustomSettingsGroup() = default;
    UCustomSettingsGroup(const char* name, const char* parentName, int16 style, uint32 attach);
    // Copies name, parent, style and attach; the copy has no view.
    UCustomSettingsGroup(const UCustomSettingsGroup& other);

    bool isVertical() const { return (style & kVertical) != 0; }

    FString name;
    FString parentName;
    uint32 attach = 0;
    UCustomGroupView* groupView = nullptr;
    int16 style = 0;
};
