#pragma once
#include "gui/layout/UMatrixDef.h"

class UColorTheme;
class UColorThemeItem;

// The table of the theme panel: one row per item of the theme (a swatch of
// its colour, its name), then a row that adds an item. A click on a swatch
// edits the item's colour in a colour selector, live; a click on a name
// renames the item or, with an empty name, removes it; a click on the last
// row (or below it) asks for a new item's name. Renaming, adding and
// removing do not apply the theme. The theme is not counted. Main thread.
class UThemeMatrixDef : public UMatrixDef
{
    CM_CLASS(UThemeMatrixDef, UMatrixDef)

public:
    static constexpr int32 kSwatchColumn = 0;
    static constexpr int32 kNameColumn = 1;

    explicit UThemeMatrixDef(UColorTheme* theme);
    UThemeMatrixDef(const UThemeMatrixDef& other) = default;

    UColorTheme* getTheme() const { return theme; }
    // The item whose colour the selector edits; null between edits.
    UColorThemeItem* getEditedItem() const { return editedItem; }

    // Item count + 1.
    int32 countRows() const;
    bool updateRowCount() override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;
    // The colour selector's changes while an item is under edit: the item
    // takes the colour and the theme is applied with it.
    void update(CmObject* changedObject, int32 message) override;

private:
    void renameOrRemove(UColorThemeItem* item, int32 row);
    void addItem();
    void editColor(UColorThemeItem* item);

    UColorTheme* theme;
    UColorThemeItem* editedItem = nullptr;
};
