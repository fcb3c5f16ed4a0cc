#pragma once
#include "gui/layout/UDialogController.h"
#include "gui/layout/UMatrixDef.h"
#include "gui/values/UValueContainer.h"

class UCustomSettingsItem;
class UCustomViewSettings;
class UMatrixView;
class UPresetController;

// The rows of one table of the customise dialog: the items of the settings
// that are not fixed and are shown (list kind 0) or hidden (list kind 1),
// in item order. Draws each row's title, grey when the item is
// unavailable. The settings are not referenced. Main thread.
class UCustomItemsDef : public UMatrixDef
{
public:
    static constexpr uint8 kShownItems = 0;
    static constexpr uint8 kHiddenItems = 1;

    UCustomItemsDef(UCustomViewSettings* settings, uint8 listKind);

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;

    // The row-th item of the list; null out of range.
    UCustomSettingsItem* getItemAt(int32 row) const;
    int32 countRows() const;
    // Sets the table's row count when it changed; with force an unchanged
    // count redraws every row.
    void refreshRows(bool force);

private:
    UCustomViewSettings* settings;
    uint8 listKind;
};

// The controller of the customise dialog ("CustomViewSetup"): two tables,
// the shown and the hidden items, command values that move the selected
// items between them and up and down ("showItems", "hideItems", "moveUp",
// "moveDown"), and a preset area (the sub-controller "Preset"). Every change
// goes to the settings and the custom view at once. A dependent of the
// settings, which it does not reference. Main thread.
class UCustomSettingsDlgController : public UDialogController
{
public:
    static constexpr int32 kShowItemsTag = 100;
    static constexpr int32 kHideItemsTag = 101;
    static constexpr int32 kMoveUpTag = 102;
    static constexpr int32 kMoveDownTag = 103;

    UCustomSettingsDlgController(const char* templateName, UCustomViewSettings* settings);
    UCustomSettingsDlgController(const UCustomSettingsDlgController&) = delete;
    UCustomSettingsDlgController& operator=(const UCustomSettingsDlgController&) = delete;
    ~UCustomSettingsDlgController() override;

    void update(CmObject* subject, int32 message) override;
    UValue* lookupValue(const char* name, int32 flags) override;
    // "visibleItems" and "hiddenItems": the two tables.
    UView* createView(FViewNode* node, UIDescription* description) override;
    // "Preset": the preset controller, made on first request when the
    // settings have a name.
    IController* getController(const char* name) override;

    UMatrixView* getShownTable() const;
    UMatrixView* getHiddenTable() const;
    UCustomItemsDef* getShownDefinition() const { return shownDefinition; }
    UCustomItemsDef* getHiddenDefinition() const { return hiddenDefinition; }

private:
    // Toggles the hidden flag of the selected items of the table.
    void moveBetweenTables(UCustomItemsDef* source);
    void moveInOrder(bool up);
    void refreshTables(bool force);

    UValueContainer values;
    UPresetController* presetController = nullptr;
    UCustomItemsDef* shownDefinition = nullptr;
    UCustomItemsDef* hiddenDefinition = nullptr;
    UCustomViewSettings* settings = nullptr;
};
