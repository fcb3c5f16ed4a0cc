#pragma once
#include "devices/PPortSetupDef.h"

class PMergedMidiInput;

// The port set-up table of the system MIDI ports: the base table without
// its device column, and a seventh column "In 'All Inputs'" whose check box
// tells, for each MIDI input of the computer, whether "All MIDI Inputs"
// merges it; a click flips it. Without an "All MIDI Inputs" device the
// column is inert. Main thread.
class PMidiPortMatrixDef : public PPortSetupDef
{
    CM_CLASS(PMidiPortMatrixDef, PPortSetupDef)

public:
    static constexpr int32 kMergedColumn = 6;

    explicit PMidiPortMatrixDef(const PPortQuery& query);
    PMidiPortMatrixDef(const PMidiPortMatrixDef& other) = default;

    // The base table's columns with the device column hidden, and the
    // merged column (the caller's reference).
    UColumnList* makeColumns();

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    // A click (not from the keyboard) on the merged column flips the row's
    // port in or out of "All MIDI Inputs".
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;

    PMergedMidiInput* getMerged() const { return merged; }

private:
    // The studio's "All MIDI Inputs" device (not referenced), or null.
    PMergedMidiInput* merged = nullptr;
};
