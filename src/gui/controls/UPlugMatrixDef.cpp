/*
 * Answers a table view's requests by passing them, as a row number and a column name, to the
 * component's callback. Drawing, clicks and finished edits all go through cellColumn first, which
 * yields a column only while a callback is set; the code behind it therefore uses the callback
 * unchecked. Editing a text cell takes two steps: onCellAction opens the editor with this
 * definition as its receiver, and update later stores the text for the cell that has the focus.
 * Check cells are read, flipped and redrawn in one step. No cell content is kept here.
 */
#include "gui/controls/UPlugMatrixDef.h"

#include <cstdio>

#include "core/FComponentText.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/controls/IMatrix.h"
#include "gui/controls/UMatrixValue.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UStringValue.h"
#include "skin/FlagWords.h"

namespace {

constexpr int32 kCellMargin = 3;
constexpr int32 kCheckBoxSize = 13;
constexpr int32 kBlue = 18;  // named colour index
constexpr int16 kBitmapTransfer = 3;

// The entry with the null word ends the table, so new words go before it.
const FlagWord kColumnWords[] = {
    {"text", UPlugColDef::kText},
    {"counter", UPlugColDef::kCounter},
    {"checkbox", UPlugColDef::kCheckBox},
    {"checkmark", UPlugColDef::kCheckMark},
    {"bitmap", UPlugColDef::kBitmap},
    {"edit", UPlugColDef::kEdit},
    {"doubleclick", UPlugColDef::kDoubleClick},
    {nullptr, 0},
};

// The callback's text of a cell, copied at once; false when it refuses or
// gives none.
bool cellText(IMatrixCallback* callback, int32 row, const UPlugColDef& column, FString& text)
{
    // A non-zero result and a null text both count as no text, and the caller's string then stays
    // as it was.
    const char* given = nullptr;
    if (callback->getCellText(row, column.getName().text(), &given) != 0 || !given)
        return false;
    text = copyComponentText(given);
    return true;
}

bool cellState(IMatrixCallback* callback, int32 row, const UPlugColDef& column, bool& state)
{
    // Read into a local first, so a refusing callback cannot change the caller's state.
    bool given = false;
    if (callback->getCellState(row, column.getName().text(), &given) != 0)
        return false;
    state = given;
    return true;
}

}  // namespace

// ---- UPlugColDef -------------------------------------------------------------------------------

UPlugColDef::UPlugColDef(const char* columnName, uint32 columnFlags, int32 columnAlignment, UBitmap* columnBitmap)
    : name(columnName ? columnName : ""), flags(columnFlags), alignment(columnAlignment), bitmap(columnBitmap)
{
    if (bitmap)
        bitmap->addRef();
}

UPlugColDef::UPlugColDef(const UPlugColDef& other)
    : CmObject(other), name(other.name), flags(other.flags), alignment(other.alignment), bitmap(other.bitmap)
{
    if (bitmap)
        bitmap->addRef();
}

UPlugColDef::~UPlugColDef()
{
    if (bitmap)
        bitmap->release();
}

CmObject* UPlugColDef::clone() const
{
    return new UPlugColDef(*this);
}

uint32 UPlugColDef::parseStyle(const char* words)
{
    return uint32(parseFlagWords(words, kColumnWords));
}

// ---- UPlugMatrixDef ----------------------------------------------------------------------------

UPlugMatrixDef::UPlugMatrixDef(UMatrixValue* owner) : value(owner)
{
    // The array owns its columns: removing them destroys them, and each then releases its bitmap.
    columns.setOwnership(CmContainer::kOwned);
}

// The copy shares the callback under a reference of its own and points to the same value, but
// clones each column, because both arrays own what they hold.
UPlugMatrixDef::UPlugMatrixDef(const UPlugMatrixDef& other)
    : UMatrixDef(other), callback(other.callback), value(other.value), rowCount(other.rowCount)
{
    if (callback)
        callback->addRef();
    columns.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < other.columns.getCount(); ++i)
        columns.add(other.columns.at(i)->clone());
}

UPlugMatrixDef::~UPlugMatrixDef()
{
    if (callback)
        callback->release();
}

CmObject* UPlugMatrixDef::clone() const
{
    return new UPlugMatrixDef(*this);
}

void UPlugMatrixDef::addColumn(const char* name, uint32 flags, int32 alignment, UBitmap* bitmap)
{
    columns.add(new UPlugColDef(name, flags, alignment, bitmap));
}

int32 UPlugMatrixDef::findColumn(const char* name) const
{
    // A null name is searched as an empty one, which is also how the column's constructor stores
    // it.
    const char* wanted = name ? name : "";
    for (int32 i = 0; i < columns.getCount(); ++i)
        if (static_cast<UPlugColDef*>(columns.at(i))->getName().compare(wanted, 0) == 0)
            return i;
    return -1;
}

void UPlugMatrixDef::removeAllColumns()
{
    columns.removeAll();
}

UPlugColDef* UPlugMatrixDef::getColumn(int32 index) const
{
    return index >= 0 && index < columns.getCount() ? static_cast<UPlugColDef*>(columns.at(index)) : nullptr;
}

UPlugColDef* UPlugMatrixDef::cellColumn(int32 index) const
{
    return callback ? getColumn(index) : nullptr;
}

void UPlugMatrixDef::setCallback(IMatrixCallback* newCallback)
{
    // The object is asked for the interface rather than trusted to be one.
    IMatrixCallback* checked = nullptr;
    if (newCallback) {
        // The answer already carries a reference for the caller, so none is added. The old
        // callback is released only after the query, so setting the same object again cannot drop
        // its last reference in between.
        void* answer = nullptr;
        if (newCallback->queryInterface(IMatrixCallback::iid.bytes(), &answer) == 0 && answer)
            checked = static_cast<IMatrixCallback*>(answer);
    }
    if (callback)
        callback->release();
    callback = checked;
}

void UPlugMatrixDef::setRowCount(int32 count)
{
    rowCount = count;
    if (UMatrixView* view = getMatrixView())
        view->setRowCount(count);
}

int32 UPlugMatrixDef::getRowCount() const
{
    if (UMatrixView* view = getMatrixView())
        return view->getRowCount();
    return rowCount;
}

void UPlugMatrixDef::setMatrixView(UMatrixView* view)
{
    UMatrixDef::setMatrixView(view);
    // A null view detaches; the stored count stays for the next view.
    if (view)
        view->setRowCount(rowCount);
}

bool UPlugMatrixDef::drawCell(UDrawPort& port, const URect& cell, int32 index, int32 row)
{
    // Without a callback even counter cells stay empty, though their numbers need no answer from
    // it.
    const UPlugColDef* column = cellColumn(index);
    if (!column)
        return true;
    switch (column->getKind()) {
    case UPlugColDef::kText: {
        FString text;
        if (cellText(callback, row, *column, text))
            port.drawString(text.text(), cell, column->getAlignment(), kCellMargin);
        return true;
    }
    case UPlugColDef::kCounter: {
        char number[16];
        // Rows count from 0 but show from 1, so row 0 prints "1". An int32 takes at most 11
        // characters, which fits with the end mark.
        std::snprintf(number, sizeof number, "%d", row + 1);
        port.drawString(number, cell, column->getAlignment(), kCellMargin);
        return true;
    }
    default:
        break;
    }
    // Only kinds that show a state get this far. With no view attached, the default scheme draws
    // them.
    UMatrixView* view = getMatrixView();
    UScheme* scheme = view ? view->getScheme() : UScheme::getDefaultScheme();
    bool state = false;
    // A refused state leaves the cell blank instead of drawing it as off.
    if (!scheme || !cellState(callback, row, *column, state))
        return true;
    switch (column->getKind()) {
    case UPlugColDef::kCheckBox:
        scheme->drawCheckBox(port, cell, state, UColor(kBlue), kCheckBoxSize);
        break;
    case UPlugColDef::kCheckMark:
        if (state)
            scheme->drawCheckMark(port, cell, UColor(UColor::kBlack));
        break;
    case UPlugColDef::kBitmap:
        if (UBitmap* bitmap = column->getBitmap(); state && bitmap) {
            // Centres the bitmap: in a cell from 10 to 50, one 16 wide starts at 10 + 20 - 8 = 22.
            // One wider than the cell sticks out on both sides.
            const int32 x = cell.left + (cell.right - cell.left) / 2 - bitmap->getWidth() / 2;
            const int32 y = cell.top + (cell.bottom - cell.top) / 2 - bitmap->getHeight() / 2;
            port.drawBitmap(bitmap, UPoint(x, y), kBitmapTransfer);
        }
        break;
    default:
        break;
    }
    return true;
}

bool UPlugMatrixDef::clickAccepted(const UPlugColDef& column)
{
    // Columns without the double-click option accept any click. The others need the controller to
    // report a double click, so with no controller they refuse.
    if (!(column.getFlags() & UPlugColDef::kDoubleClick))
        return true;
    UController* controller = UController::getController();
    return controller && controller->isDoubleClick();
}

bool UPlugMatrixDef::onCellAction(const URect& cell, int32 index, int32 row, bool)
{
    const UPlugColDef* column = cellColumn(index);
    // A definition without a value counts as enabled; a disabled value blocks all editing.
    if (!column || !(column->getFlags() & UPlugColDef::kEdit) || (value && !value->isEnabled()))
        return false;
    switch (column->getKind()) {
    case UPlugColDef::kText: {
        FString text;
        if (!cellText(callback, row, *column, text) || !clickAccepted(*column))
            return false;
        // The editor starts with the callback's present text and reports back to update when the
        // edit ends.
        if (UMatrixView* view = getMatrixView())
            view->openTextEditor(cell, text.text(), this, 0, column->getAlignment());
        return true;
    }
    case UPlugColDef::kCounter:
        return false;
    default: {
        bool state = false;
        if (!cellState(callback, row, *column, state) || !clickAccepted(*column))
            return false;
        // Flips what the callback has just answered, not what was last drawn. If it accepts, the
        // whole row is redrawn, so other cells that depend on this state are asked for again.
        if (callback->setCellState(row, column->getName().text(), !state) == 0)
            if (UMatrixView* view = getMatrixView())
                view->redrawRow(row);
        return true;
    }
    }
}

bool UPlugMatrixDef::onRowSelected(int32)
{
    if (value)
        value->notifyOwner();
    return true;
}

void UPlugMatrixDef::update(CmObject* subject, int32)
{
    UMatrixView* view = getMatrixView();
    if (!subject || !subject->isKindOf("UStringValue") || !view)
        return;
    // The notice does not say which cell was edited, so the focus decides: it must still be on
    // that cell when the edit ends.
    const int32 row = view->getFocusRow();
    const UPlugColDef* column = cellColumn(view->getFocusColumn());
    if (!column || column->getKind() != UPlugColDef::kText)
        return;
    FString text;
    static_cast<UStringValue*>(subject)->getText(text);
    // The row is redrawn from the callback's own answer, so a text it has adjusted shows as it was
    // stored.
    if (callback->setCellText(row, column->getName().text(), text.text()) == 0)
        view->redrawRow(row);
}
