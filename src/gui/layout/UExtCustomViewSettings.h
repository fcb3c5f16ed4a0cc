#pragma once
#include "gui/layout/UCustomViewSettings.h"

class UCustomGroupView;
class UCustomSettingsGroup;
class UExtCustomSettingsItem;

// Custom view settings with groups, commands, visibility values and
// floating items: the items sit in nested rows and columns
// (UCustomGroupView) whose space they share, every item's visibility is the
// value "customview.visible." + its name and the condition named after it,
// items can be application commands with shortcuts, "floating" items open
// in windows of their own, and the position of the view's window is
// remembered ("WindowPos"). Items are UExtCustomSettingsItems; the groups
// are owned. Main thread.
class UExtCustomViewSettings : public UCustomViewSettings
{
    CM_CLASS(UExtCustomViewSettings, UCustomViewSettings)

public:
    // The owner tag of the visibility values.
    static constexpr int32 kVisibleValueTag = 10000;
    static constexpr const char* kVisiblePrefix = "customview.visible.";
    static constexpr int32 kVisiblePrefixLength = 19;
    // Whether a value name begins with kVisiblePrefix.
    static bool hasVisiblePrefix(const char* name);

    UExtCustomViewSettings(const char* name, const char* title);
    UExtCustomViewSettings(const UExtCustomViewSettings& other);
    // Tells the dependents that the settings die (changed 2), leaves the
    // command handlers and drops pending messages first.
    ~UExtCustomViewSettings() override;

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool registerCommands() override;
    void resetView() override;
    bool loadState() override;
    void saveState() override;
    void buildItems(URect& rect) override;
    void setItemVisible(UCustomSettingsItem* item, bool visible) override;
    bool getItemShortcut(UCustomSettingsItem* item, UKeyCode& key) override;
    void updateItemValues() override;
    UValue* findValue(const char* name) override;
    bool checkCondition(const char* name) override;
    int32 notifyController(FMessage* message) override;

    // Takes over the caller's reference.
    void addGroup(UCustomSettingsGroup* group);
    UCustomSettingsGroup* findGroup(const char* name) const;
    int32 countGroups() const { return int32(groups.size()); }
    UCustomSettingsGroup* getGroup(int32 index) const;
    void setCategory(const char* text) { category = text ? text : ""; }
    const FString& getCategory() const { return category; }

    // The item's visibility value with these settings as owner; null for a
    // name that no item or variant has.
    UValue* findItemValue(const char* itemName);
    int32 countVisibleBefore(UExtCustomSettingsItem* item) const;
    void closeFloatingWindows();
    void showFloatingItem(UExtCustomSettingsItem* item, bool show);

private:
    static UExtCustomSettingsItem* asExt(UCustomSettingsItem* item);
    UExtCustomSettingsItem* findItemByValue(const CmObject* value) const;
    int32 indexOfVariantValue(const CmObject* value) const;
    UExtCustomSettingsItem* findItemByCommand(const char* commandName) const;
    // The group view an item of that group goes to: its group's, else the
    // first top-level group's; null when neither has a view.
    UCustomGroupView* targetGroupView(UExtCustomSettingsItem* item) const;
    void hideDependents(UExtCustomSettingsItem* hidden);
    void postToSelf(FMessage* message);

    FString category;
    std::vector<UCustomSettingsGroup*> groups;
    bool handlesCommands = false;
};
