#pragma once
#include "gui/dialogs/UModalDialog.h"

class CmLinkedList;
class UColumnList;
class UMatrixKeyView;

// "List of key commands": a table of key-command records (key, category,
// command; the caller's, not owned) with an OK button. Pressing a listed
// key selects its row. The table's columns come from the settings group
// "ListKeyDialog" ("Columns") and go back there when the dialog goes;
// without anything stored the default columns serve, and a group that holds
// other values but no columns gets no table. The command search dialog
// shares the stored columns. The creator runs and releases it. Main thread.
class UListKeyDialog : public UModalDialog
{
public:
    static constexpr const char* kGroup = "ListKeyDialog";
    static constexpr const char* kColumnsKey = "Columns";
    static constexpr int32 kOkTag = 0;

    UListKeyDialog(const URect& frame, uint32 windowFlags, const char* title, CmLinkedList* records);
    ~UListKeyDialog() override;

    const char* getClassName() const override { return "UListKeyDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // OK (a value with tag 0) closes the dialog.
    void update(CmObject* subject, int32 code) override;

    UMatrixKeyView* getTable() const { return table; }

    // "Keys" 100, "Categories" 100, "Commands" 150, each at least 50 wide.
    static UColumnList* newDefaultColumns();
    // A copy of the stored columns; the default ones when the group holds
    // nothing; null when it holds values but no columns (only with
    // nullWithoutColumns, else the default ones then too).
    static UColumnList* newStoredColumns(bool nullWithoutColumns);

private:
    UMatrixKeyView* table = nullptr;
};
