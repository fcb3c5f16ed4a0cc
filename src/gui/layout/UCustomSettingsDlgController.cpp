#include "gui/layout/UCustomSettingsDlgController.h"

#include "archive/FPresetPool.h"
#include "gui/dialogs/UPresetController.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UCustomViewSettings.h"
#include "gui/layout/UMatrixView.h"
#include "gui/layout/UWindowDrawingPause.h"
#include "gui/values/UValue.h"
#include "skin/FViewNode.h"

namespace {

// Rows selectable, the frame inset by 2, a vertical scroll bar.
constexpr uint64 kItemTableStyle = 0x80012;
constexpr int32 kItemTableHeaderHeight = 16;
constexpr int32 kGray50 = 7;
constexpr int32 kTitleInset = 3;

}  // namespace

// ---- UCustomItemsDef --------------------------------------------------------------------

UCustomItemsDef::UCustomItemsDef(UCustomViewSettings* shown, uint8 kind) : settings(shown), listKind(kind) {}

UCustomSettingsItem* UCustomItemsDef::getItemAt(int32 row) const
{
    if (!settings || row < 0)
        return nullptr;
    for (int32 i = 0; i < settings->countItems(); ++i)
    {
        UCustomSettingsItem* item = settings->getItem(i);
        if (item->isFixed() || item->isHidden() != (listKind == kHiddenItems))
            continue;
        if (row-- == 0)
            return item;
    }
    return nullptr;
}

int32 UCustomItemsDef::countRows() const
{
    int32 count = 0;
    for (int32 i = 0; settings && i < settings->countItems(); ++i)
    {
        UCustomSettingsItem* item = settings->getItem(i);
        if (!item->isFixed() && item->isHidden() == (listKind == kHiddenItems))
            ++count;
    }
    return count;
}

void UCustomItemsDef::refreshRows(bool force)
{
    UMatrixView* table = getMatrixView();
    if (!table)
        return;
    const int32 rows = countRows();
    if (rows != table->getRowCount())
        table->setRowCount(rows);
    else if (force)
        table->redrawRow(-1);
}

bool UCustomItemsDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    UCustomSettingsItem* item = getItemAt(row);
    if (!item || column != 0)
        return false;
    const UFont saved(port.getFont());
    const bool grey = !settings->isItemEnabled(item) && saved.getColor() == UColor(UColor::kBlack);
    if (grey)
    {
        UFont greyFont(saved);
        greyFont.setColor(UColor(kGray50));
        port.setFont(greyFont);
    }
    URect text(cell);
    text.left += kTitleInset;
    port.drawString(item->title.text(), text, UDrawDevice::kAlignLeft, 0);
    if (grey)
        port.setFont(saved);
    return true;
}

// ---- UCustomSettingsDlgController ----------------------------------------------------------

UCustomSettingsDlgController::UCustomSettingsDlgController(const char* templateName, UCustomViewSettings* edited)
    : UDialogController(templateName, nullptr), settings(edited)
{
    values.newValue(this, kShowItemsTag, "showItems");
    values.newValue(this, kHideItemsTag, "hideItems");
    values.newValue(this, kMoveUpTag, "moveUp");
    values.newValue(this, kMoveDownTag, "moveDown");
    if (settings)
        settings->addDependent(this);
}

UCustomSettingsDlgController::~UCustomSettingsDlgController()
{
    if (presetController)
        presetController->release();
    if (settings)
        settings->removeDependent(this);
    values.removeAll();
    for (UCustomItemsDef* definition : {shownDefinition, hiddenDefinition})
        if (definition)
            definition->release();
}

UValue* UCustomSettingsDlgController::lookupValue(const char* name, int32)
{
    return values.findValue(name);
}

UMatrixView* UCustomSettingsDlgController::getShownTable() const
{
    return shownDefinition ? shownDefinition->getMatrixView() : nullptr;
}

UMatrixView* UCustomSettingsDlgController::getHiddenTable() const
{
    return hiddenDefinition ? hiddenDefinition->getMatrixView() : nullptr;
}

UView* UCustomSettingsDlgController::createView(FViewNode* node, UIDescription*)
{
    if (!node || !settings)
        return nullptr;
    UCustomItemsDef** kept = nullptr;
    uint8 kind = UCustomItemsDef::kShownItems;
    if (std::strcmp(node->getName(), "visibleItems") == 0)
        kept = &shownDefinition;
    else if (std::strcmp(node->getName(), "hiddenItems") == 0)
    {
        kept = &hiddenDefinition;
        kind = UCustomItemsDef::kHiddenItems;
    }
    else
        return nullptr;
    auto* definition = new UCustomItemsDef(settings, kind);
    // The controller keeps a reference of its own: the table may go first.
    definition->incRef();
    if (*kept)
        (*kept)->release();
    *kept = definition;
    auto* table = new UMatrixView(node->getRect(), kItemTableStyle, definition, nullptr, kItemTableHeaderHeight, 0);
    definition->refreshRows(false);
    return table;
}

IController* UCustomSettingsDlgController::getController(const char* name)
{
    if (!name || std::strcmp(name, "Preset") != 0)
        return UDialogController::getController(name);
    if (presetController)
        return presetController;
    if (!settings || settings->getName().isEmpty())
        return nullptr;
    FPresetList* list = FPresetPool::instance()->getList(settings->getName().text(), 0);
    if (!list)
        return nullptr;
    auto* value = new UPresetListValue(settings, list, static_cast<IPresetStorage*>(settings));
    presetController = new UPresetController(value);
    return presetController;
}

void UCustomSettingsDlgController::refreshTables(bool force)
{
    if (hiddenDefinition)
        hiddenDefinition->refreshRows(force);
    if (shownDefinition)
        shownDefinition->refreshRows(force);
}

void UCustomSettingsDlgController::moveBetweenTables(UCustomItemsDef* source)
{
    UMatrixView* table = source ? source->getMatrixView() : nullptr;
    if (!table || !getShownTable() || !getHiddenTable())
        return;
    std::vector<UCustomSettingsItem*> chosen;
    for (int32 row = 0; row < table->getRowCount(); ++row)
        if (table->isRowSelected(row))
            if (UCustomSettingsItem* item = source->getItemAt(row); item && !item->isFixed())
                chosen.push_back(item);
    if (chosen.empty())
        return;
    for (UCustomSettingsItem* item : chosen)
        item->setHidden(!item->isHidden());
    getShownTable()->deselectAll();
    getHiddenTable()->deselectAll();
    refreshTables(false);
    settings->setVariant(-1);
    settings->rebuildView();
}

void UCustomSettingsDlgController::moveInOrder(bool up)
{
    UMatrixView* table = getShownTable();
    if (!table)
        return;
    const int32 rows = table->getRowCount();
    int32 first = -1, last = -1;
    for (int32 row = 0; row < rows; ++row)
        if (table->isRowSelected(row))
        {
            if (first < 0)
                first = row;
            last = row;
        }
    if (first < 0)
        return;
    UCustomSettingsItem* anchor = shownDefinition->getItemAt(up ? first - 1 : last + 1);
    if (!anchor)
        return;
    std::vector<UCustomSettingsItem*> moved;
    for (int32 row = 0; row < rows; ++row)
        if (table->isRowSelected(row))
            if (UCustomSettingsItem* item = shownDefinition->getItemAt(row); item && !item->isFixed())
                moved.push_back(item);
    if (up)
        settings->moveItemsBefore(anchor, moved);
    else
    {
        std::reverse(moved.begin(), moved.end());
        settings->moveItemsAfter(anchor, moved);
    }
    {
        UWindowDrawingPause pause(table);
        table->deselectAll();
        for (int32 row = 0; row < rows; ++row)
            if (std::find(moved.begin(), moved.end(), shownDefinition->getItemAt(row)) != moved.end())
                table->selectRow(row);
    }
    table->redrawRow(-1);
    settings->setVariant(-1);
    settings->rebuildView();
}

void UCustomSettingsDlgController::update(CmObject* subject, int32 message)
{
    if (!subject || message == 2)
        return;
    if (subject == settings)
    {
        refreshTables(true);
        return;
    }
    if (!subject->isKindOf("UValue"))
        return;
    switch (static_cast<UValue*>(subject)->getTag())
    {
        case kOkTag: closeDialog(); break;
        case kShowItemsTag: moveBetweenTables(hiddenDefinition); break;
        case kHideItemsTag: moveBetweenTables(shownDefinition); break;
        case kMoveUpTag: moveInOrder(true); break;
        case kMoveDownTag: moveInOrder(false); break;
        default: break;
    }
}
