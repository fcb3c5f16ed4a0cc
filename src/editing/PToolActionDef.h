#pragma once
#include "gui/layout/UMatrixDef.h"

class GEditModifiers;

// The data source of the edit-modifier page's table: one row per action of
// the category shown, column 0 the action's name, column 1 its combination
// ("(none)" for 0). Main thread.
class PToolActionDef : public UMatrixDef
{
    CM_CLASS(PToolActionDef, UMatrixDef)

public:
    PToolActionDef() = default;
    PToolActionDef(const PToolActionDef& other) = default;

    // Not referenced; null shows nothing.
    void setCategory(GEditModifiers* shown) { category = shown; }
    GEditModifiers* getCategory() const { return category; }

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;

    // The text of a combination as the page shows it: the key names, or the
    // translated "(none)" for 0.
    static FString getModifierDisplayText(int32 modifiers);

private:
    GEditModifiers* category = nullptr;
};
