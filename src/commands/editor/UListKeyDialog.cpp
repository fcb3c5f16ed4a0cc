/*
 * Shows a caller's key records in a table whose column layout outlives the dialog. The constructor
 * takes the columns from the settings group through newStoredColumns, and the destructor writes
 * the table's current ones back. The record list is borrowed by both the table and its definition,
 * so it must stay alive as long as they use it.
 */
#include "commands/editor/UListKeyDialog.h"

#include <cstring>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/editor/PKeyWindowDef.h"
#include "commands/editor/UMatrixKeyView.h"
#include "containers/CmLinkedList.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/values/UValue.h"

namespace {

UTranslatableString textKeys("Keys");
UTranslatableString textCategories("Categories");
UTranslatableString textCommands("Commands");

constexpr uint32 kListWindowFlags = 0x3000;
constexpr uint64 kListTableStyle = 0x808001A;
constexpr uint32 kColumnFlags = 0x7;

FDefaults* listGroup()
{
    FDefaultPool* pool = FDefaultPool::instance();
    return pool ? pool->getGroup(UListKeyDialog::kGroup, 0, true) : nullptr;
}

}  // namespace

UColumnList* UListKeyDialog::newDefaultColumns()
{
    auto* columns = new UColumnList(kColumnFlags);
    columns->addColumn(100, textKeys.getText(), 50, 0);
    columns->addColumn(100, textCategories.getText(), 50, 0);
    columns->addColumn(150, textCommands.getText(), 50, 0);
    return columns;
}

UColumnList* UListKeyDialog::newStoredColumns(bool nullWithoutColumns)
{
    // No group and an empty group both give the default columns, whatever the argument; it matters
    // only for a group that holds values but no columns.
    FDefaults* group = listGroup();
    if (!group || group->isEmpty())
        return newDefaultColumns();
    // The caller gets a copy, so changes made in a table do not reach the stored object until the
    // destructor saves them.
    if (CmObject* stored = group->getObject(kColumnsKey, "UColumnList"))
        return new UColumnList(*static_cast<UColumnList*>(stored));
    return nullWithoutColumns ? nullptr : newDefaultColumns();
}

UListKeyDialog::UListKeyDialog(const URect& frame, uint32 windowFlags, const char* title, CmLinkedList* records)
    : UModalDialog(frame, windowFlags | kListWindowFlags, title)
{
    UScheme* scheme = getScheme();
    auto metric = [scheme](int32 id) { return scheme ? scheme->getMetric(id) : UScheme::getDefaultMetric(id); };
    const int32 margin = metric(UScheme::kMargin);
    const int32 buttonHeight = metric(UScheme::kButtonHeight);
    const int32 buttonWidth = metric(UScheme::kButtonWidth);
    const int32 rowHeight = metric(UScheme::kListRowHeight);
    // Null here means no table at all, which is why the later steps and the destructor test the
    // member first.
    if (UColumnList* columns = newStoredColumns(true)) {
        // Leaves a strip for the buttons at the bottom: height 400, margin 10 and button height 20
        // put the table's lower edge at 400 - 20 - 20 = 360.
        const URect tableFrame(margin, margin, getWidth() - margin, getHeight() - buttonHeight - 2 * margin);
        // Definition and view get the same list, so the row selectKey finds is the row drawn for
        // that record.
        table = new UMatrixKeyView(tableFrame, kListTableStyle, new PKeyWindowDef(records), columns,
                                   metric(UScheme::kColumnHeaderHeight), records);
        table->setRowHeight(rowHeight);
        table->setScrollUnits(0, rowHeight);
        table->setSizeMode(0xF00);
        table->setRowCount(records ? records->getCount() : 0);
        addSubView(table);
    }
    addHelpButton("keycommands");
    addStandardButtons(kOkTag, -2);
    // The least width holds two buttons and three margins: margin 10 and button width 80 give 30 +
    // 160 = 190.
    setSizeLimits(URect(3 * margin + 2 * buttonWidth, 80, 5000, 5000));
    if (table)
        setFocusView(table->getClient() ? static_cast<UView*>(table->getClient()) : table);
}

UListKeyDialog::~UListKeyDialog()
{
    // Without a table nothing is saved, so a group that had no columns stays that way.
    if (!table)
        return;
    if (FDefaults* group = listGroup(); group && table->getColumnList())
        group->setObject(kColumnsKey, new UColumnList(*table->getColumnList()));
}

bool UListKeyDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UListKeyDialog") == 0;
}

bool UListKeyDialog::isKindOf(const char* name) const
{
    return UListKeyDialog::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* UListKeyDialog::clone() const
{
    return nullptr;  // a dialog over a caller's records is not copied
}

void UListKeyDialog::update(CmObject* subject, int32 code)
{
    // The kind is checked before the cast, since only a UValue has the tag read below.
    if (!subject || code != 1 || !subject->isKindOf("UValue"))
        return;
    if (static_cast<UValue*>(subject)->getTag() == kOkTag)
        close();
}
