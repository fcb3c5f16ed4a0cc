#pragma once
#include "core/FString.h"
#include "gui/controls/UControl.h"
#include "gui/layout/UMatrixDef.h"

class UMatrixView;
class UListBox;

// A control that shows every value of its integer value as a row of a
// one-column table and lets the user pick one: row r stands for minimum + r,
// its text the value's own text for that number (a string-list value's
// strings). Main thread.
class UListBox : public UControl
{
    CM_CLASS(UListBox, UControl)

public:
    // A range wider than this shows only its first kMaxRows values: a table
    // of two billion rows would take minutes to measure and nobody could
    // pick from it.
    static constexpr int32 kMaxRows = 10000;

    // The title is also the control's name and the column's title.
    UListBox(const URect& frame, int32 style, const char* title, UValue* value);
    UListBox(const UListBox&) = delete;
    UListBox& operator=(const UListBox&) = delete;
    ~UListBox() override;

    // The value changed: the table follows and is redrawn unless the user's
    // own pick made the change.
    void update(CmObject* subject, int32 message) override;

    UMatrixView* getTable() const { return table; }
    // Rows of the table the value's range asks for, at most kMaxRows.
    int32 countRows() const;
    // Set while the user's pick is on its way through the value.
    void markOwnSelection() { ownSelection = true; }

private:
    void syncFromValue();

    UMatrixView* table = nullptr;
    bool ownSelection = false;
};

// The rows of a list box: the value's text of each number.
class UListBoxDef : public UMatrixDef
{
    CM_CLASS(UListBoxDef, UMatrixDef)

public:
    explicit UListBoxDef(UListBox* owner) : listBox(owner) {}
    UListBoxDef(const UListBoxDef& other) = default;

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    bool onRowSelected(int32 row) override;
    const char* getCellText(int32 row) override;

private:
    UListBox* listBox;
    FString textBuffer;
};
