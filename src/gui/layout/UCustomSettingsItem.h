#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"

class UView;

// One part of a customisable view: the template it is built from (and a
// second one tried when the first builds nothing), its title in menus and
// lists, the condition under which it is available, and the user's choice
// whether it is shown. Main thread.
class UCustomSettingsItem : public CmObject
{
    CM_CLASS(UCustomSettingsItem, CmObject)

public:
    // Flag bits, as the skin's item style words give them.
    static constexpr int16 kFixed = 0x1;     // "fixed": never listed, moved or toggled by the user
    static constexpr int16 kHidden = 0x2;    // "hidden"
    static constexpr int16 kVariant = 0x8;   // "variant": a whole alternative content
    static constexpr int16 kSizable = 0x10;  // "sizable": gives and takes space in its group
    static constexpr int16 kFloating = 0x20; // "floating": shown in a window of its own

    UCustomSettingsItem() = default;
    UCustomSettingsItem(const char* name, const char* title, int16 flags);
    UCustomSettingsItem(const UCustomSettingsItem& other) = default;

    FString name;
    FString alternative;
    FString title;
    FString condition;
    int16 groupNumber = 0;
    // The position the item was added at; -1 until added.
    int16 defaultIndex = -1;
    int16 flags = 0;

    bool isFixed() const { return (flags & kFixed) != 0; }
    bool isHidden() const { return (flags & kHidden) != 0; }
    bool isSizable() const { return (flags & kSizable) != 0; }
    bool isFloating() const { return (flags & kFloating) != 0; }
    void setHidden(bool state) { flags = int16(state ? (flags | kHidden) : (flags & ~kHidden)); }
};

// The item of extended settings: its group by name, its current view (in
// its group or its floating window; not owned), the command that toggles it
// with its shortcut, and the value that shows and sets whether it is
// visible (owned by the item; handed out with the settings as owner).
class UExtCustomSettingsItem : public UCustomSettingsItem
{
    CM_CLASS(UExtCustomSettingsItem, UCustomSettingsItem)

public:
    UExtCustomSettingsItem() = default;
    UExtCustomSettingsItem(const char* name, const char* title, int16 flags);
    // Copies the texts, flags and shortcut; the copy has no view and a
    // visibility value of its own.
    UExtCustomSettingsItem(const UExtCustomSettingsItem& other);
    ~UExtCustomSettingsItem() override;

    FString groupName;
    UView* view = nullptr;
    FString commandName;
    UKeyCode shortcut;

    UValue& getVisibleValue() { return *visibleValue; }

private:
    UValue* visibleValue = new UValue;
};
