/*
 * Maps a theme's items to table rows and turns clicks on cells into edits of the theme. Painting
 * and clicking both look the row up with getItem and treat a null result as the adding row. Adding
 * and removing an item both update the row count before the table is repainted. A colour edit is
 * split in two: editColor registers this object with a selector and runs it, and update receives
 * the selector's changes for as long as editedItem is set.
 */
#include "skin/theme/UThemeMatrixDef.h"

#include <string>
#include <vector>

#include "frame/UTranslatableString.h"
#include "gui/dialogs/UColorSelector.h"
#include "gui/dialogs/UCommonDialog.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UMatrixView.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemeManager.h"

namespace {

UTranslatableString textAddItem("Add Item");
UTranslatableString textRenameItem("Rename Item");
UTranslatableString textItemName("Name:");

// Text drawing as the table's cells use it: left aligned, 2 pixels in,
// vertically centred.
constexpr int kTextAlignment = 1;
constexpr int kTextMargin = 2;
// The scheme font and named colour of the adding row.
constexpr int32 kAddRowFont = 9;
constexpr int kAddRowColor = 7;

}  // namespace

UThemeMatrixDef::UThemeMatrixDef(UColorTheme* edited) : theme(edited) {}

CmObject* UThemeMatrixDef::clone() const
{
    // The defaulted copy constructor copies the pointer, so the clone shows the same theme and not
    // a copy of it.
    return new UThemeMatrixDef(*this);
}

int32 UThemeMatrixDef::countRows() const
{
    // The adding row exists even without a theme: five items give 6 rows, a null theme gives 1.
    return (theme ? theme->countItems() : 0) + 1;
}

bool UThemeMatrixDef::updateRowCount()
{
    if (UMatrixView* view = getMatrixView())
        view->setRowCount(countRows());
    return true;
}

bool UThemeMatrixDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    // The adding row's index is countItems(), one past the last item, so the code below depends on
    // getItem giving null there.
    UColorThemeItem* item = theme ? theme->getItem(row) : nullptr;
    if (item)
    {
        if (column == kSwatchColumn)
        {
            UColor color;
            item->toColor(color);
            port.setBrush(UBrush(color));
            port.fillRect(cell);
        }
        else if (column == kNameColumn)
        {
            port.drawString(item->getName(), cell, kTextAlignment, kTextMargin);
        }
        return true;
    }
    if (column != kNameColumn)
        return true;
    std::string text = "<";
    text += textAddItem.getText();
    text += "...>";
    UMatrixView* view = getMatrixView();
    // Without a view or a scheme the text is drawn in the font the port already has.
    if (UScheme* scheme = view ? view->getScheme() : nullptr)
    {
        UFont font(scheme->getFont(kAddRowFont));
        font.setColor(UColor(kAddRowColor));
        port.setFont(font);
    }
    port.drawString(text.c_str(), cell, kTextAlignment, kTextMargin);
    return true;
}

bool UThemeMatrixDef::onCellAction(const URect&, int32 column, int32 row, bool)
{
    // The keyboard flag is ignored, so a key press on a cell does the same as a click.
    UColorThemeItem* item = theme ? theme->getItem(row) : nullptr;
    if (column == kNameColumn)
    {
        if (item)
            renameOrRemove(item, row);
        else
            addItem();
    }
    else if (column == kSwatchColumn && item)
    {
        editColor(item);
    }
    return true;
}

void UThemeMatrixDef::renameOrRemove(UColorThemeItem* item, int32 row)
{
    FString name;
    name = item->getName();
    // A dialog that returns false ends here, so only an accepted empty name reaches the removal
    // below.
    if (!UCommonDialog::askString(textRenameItem.getText(), textItemName.getText(), item->getName(), name))
        return;
    UMatrixView* view = getMatrixView();
    if (!name.isEmpty())
    {
        item->setName(name.text());
        if (view)
            view->redrawRow(row);
        return;
    }
    // The theme needs no null test, because the item came from it. Later rows move up by one, so
    // the whole table is repainted and not just this row.
    theme->removeItem(item);
    updateRowCount();
    if (view)
        view->invalidateAll();
}

void UThemeMatrixDef::addItem()
{
    if (!theme)
        return;
    std::vector<std::string> names;
    std::vector<const char*> offered;
    for (int32 id = 0; id < UScheme::kColorCount; ++id)
        names.push_back(std::string("scheme.") + UScheme::getColorName(id));
    // The pointers are taken in a second loop, once names is complete: a push_back could move the
    // strings and leave earlier pointers dangling.
    for (const std::string& text : names)
        offered.push_back(text.c_str());
    FString name;
    if (!UCommonDialog::askStringWithList(textAddItem.getText(), textItemName.getText(), "", name, offered.data(),
                                          int32(offered.size())) ||
        name.isEmpty())
        return;
    theme->findItem(name.text(), true);
    updateRowCount();
    if (UMatrixView* view = getMatrixView())
        view->invalidateAll();
}

void UThemeMatrixDef::editColor(UColorThemeItem* item)
{
    // Must be set before the selector runs, because update passes the selector's messages to the
    // base class while this is null.
    editedItem = item;
    UColor start;
    item->toColor(start);
    auto* selector = new UColorSelector(start, false);
    selector->addDependent(this);
    selector->run();
    // The dependency is undone before the release, so the selector keeps no pointer to this
    // object.
    selector->removeDependent(this);
    selector->release();
    editedItem = nullptr;
}

void UThemeMatrixDef::update(CmObject* changedObject, int32 message)
{
    if (!changedObject || !changedObject->isA("UColorSelector") || !editedItem)
    {
        UMatrixDef::update(changedObject, message);
        return;
    }
    const UColor& chosen = static_cast<UColorSelector*>(changedObject)->getColor();
    UColor now;
    editedItem->toColor(now);
    // Only the high bytes are compared, since the item is set from nothing finer. A red of 0x80FF
    // against 0x8000 is 0x80 on both sides, so the theme is not applied again.
    if (chosen.getRed() >> 8 == now.getRed() >> 8 && chosen.getGreen() >> 8 == now.getGreen() >> 8 &&
        chosen.getBlue() >> 8 == now.getBlue() >> 8)
        return;
    // Scales each high byte to the range 0 to 1: 0x8000 becomes 128 / 255, about 0.502, and 0xFF00
    // becomes 1.
    editedItem->set(float(chosen.getRed() >> 8) / 255.0f, float(chosen.getGreen() >> 8) / 255.0f,
                    float(chosen.getBlue() >> 8) / 255.0f);
    if (UColorThemeManager* manager = UColorThemeManager::instance())
        manager->applyTheme(theme, editedItem);
    // No row is stored with editedItem, so the focus row is taken as the row being edited.
    if (UMatrixView* view = getMatrixView())
        view->redrawRow(view->getFocusRow());
}
