#pragma once
#include "gui/layout/UMatrixDef.h"

class CmIterator;
class CmLinkedList;
class GKeyCommand;

// The table definition of the key list and the command search: one row per
// key-command record (GKeyCommand) of a list it does not own; column 0 the
// key's short text, column 1 the category, column 2 the command. In a
// UMatrixKeyView a pressed key selects the row that has it. Main thread.
class PKeyWindowDef : public UMatrixDef
{
    CM_CLASS(PKeyWindowDef, UMatrixDef)

public:
    explicit PKeyWindowDef(CmLinkedList* records);
    PKeyWindowDef(const PKeyWindowDef& other);
    ~PKeyWindowDef() override;

    // The record of the row, null when there is none.
    GKeyCommand* recordAt(int32 row) const;

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    const char* getCellText(int32 row) override;
    bool onKey(const UKeyCode& key) override;
    // A drawing pass walks the list once instead of seeking every row.
    void beginRows() override;
    void nextRow() override;
    void endRows() override;

private:
    CmLinkedList* records;
    CmIterator* rows = nullptr;
    int32 iteratorRow = -1;
};
