#pragma once
#include "core/CmObject.h"
#include "gui/layout/UMatrixDef.h"
#include "gui/values/UValueContainer.h"

class UColumnList;
class UColumnsController;
class UMatrixView;

// The "Choose Columns" dialog's controller: the values its template binds
// to ("up", "down", "show", "hide", "ok", "cancel", "width") and a working
// copy of a table's column list shown in the dialog's own table, one row per
// column with a check box and the title. In copy mode OK copies the result
// into the caller's list and Cancel leaves it alone; in edit-in-place mode
// every change reaches the caller's list at once and Cancel (or closing the
// dialog any other way) restores it. Create it with the table's list, run
// runChooseColumnsDialog, release it. Main thread.
class UColumnsController : public CmObject, public UValueContainer
{
    CM_CLASS(UColumnsController, CmObject)

public:
    enum Tag : int32
    {
        kUp = 100,
        kDown = 101,
        kShow = 102,
        kHide = 103,
        kWidth = 104,
        kOk = 1,
        kCancel = -1,
    };

    // Takes a reference to the list (null: an empty list is edited).
    UColumnsController(UColumnList* list, bool editInPlace);
    UColumnsController(const UColumnsController&) = delete;
    UColumnsController& operator=(const UColumnsController&) = delete;
    ~UColumnsController() override;

    // Counted through the CmObject face only.
    using CmObject::addRef;
    using CmObject::release;

    // The list the dialog shows and changes.
    UColumnList* getWorkingList() const { return workingList; }
    // The dialog's table; null outside a run.
    UMatrixView* getListView() const { return listView; }
    bool isEditInPlace() const { return editInPlace; }
    // The table's lowest selected row: -2 without a selection, -1 without a
    // table.
    int32 getSelectedRow() const;
    // After a row is selected and after each visibility toggle.
    void updateControls(int32 row);
    // Shows or hides the column in the row unless it cannot hide.
    void toggleVisibility(int32 row);
    // The table leaves: nothing refers to it any more.
    void forgetListView() { listView = nullptr; }

    // IController
    CmObject* getObject() override { return this; }
    // The dialog's table for the view named "columns", while there is none.
    UView* createView(FViewNode* node, UIDescription* description) override;
    // The template carries its own OK and Cancel buttons.
    bool checkCondition(const char* name) override;

    void update(CmObject* subject, int32 message) override;

private:
    friend bool runChooseColumnsDialog(UColumnsController* controller);
    void finish(bool accepted);

    bool editInPlace;
    UColumnList* workingList = nullptr;
    UColumnList* savedList = nullptr;
    UMatrixView* listView = nullptr;
    // OK or Cancel answered during the current run.
    bool answered = false;
};

// The table of the dialog: a check box and the title of each column of the
// controller's working list. Tells the controller when the table goes.
class UColumnsDef : public UMatrixDef
{
    CM_CLASS(UColumnsDef, UMatrixDef)

public:
    explicit UColumnsDef(UColumnsController* owner);
    ~UColumnsDef() override;

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;
    bool onRowSelected(int32 row) override;
    void setMatrixView(UMatrixView* view) override;
    void forgetController() { controller = nullptr; }

private:
    UColumnsController* controller;
};

// Runs the "Choose Columns" dialog for the controller until it closes;
// true when the user confirmed it with OK.
bool runChooseColumnsDialog(UColumnsController* controller);
