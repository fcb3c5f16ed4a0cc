/*
 * Draws key command records as rows of key, category and name, from a list it does not own. A pass
 * over the rows calls beginRows, then nextRow after each row, then endRows; meanwhile recordAt
 * takes the current row from the iterator instead of searching the list from the index. Rows asked
 * for outside a pass, or out of step with it, are looked up by index.
 */
#include "commands/editor/PKeyWindowDef.h"

#include "commands/GKeyCommand.h"
#include "commands/editor/UMatrixKeyView.h"
#include "containers/CmLinkedList.h"
#include "core/FString.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/URect.h"

namespace {

constexpr int32 kKeyCellAlignment = 1;
constexpr int32 kTextIndent = 3;

}  // namespace

PKeyWindowDef::PKeyWindowDef(CmLinkedList* list) : records(list) {}

// The copy shares the list but not the iterator, which each definition deletes for itself.
PKeyWindowDef::PKeyWindowDef(const PKeyWindowDef& other) : UMatrixDef(other), records(other.records) {}

PKeyWindowDef::~PKeyWindowDef()
{
    delete rows;
}

CmObject* PKeyWindowDef::clone() const
{
    return new PKeyWindowDef(*this);
}

GKeyCommand* PKeyWindowDef::recordAt(int32 row) const
{
    // While a pass walks the rows, its iterator stands at the drawn row.
    if (rows && row == iteratorRow)
        return static_cast<GKeyCommand*>(rows->current());
    return records ? static_cast<GKeyCommand*>(records->at(row)) : nullptr;
}

// False means that the row has no record; a column past the third counts as drawn, though it stays
// empty.
bool PKeyWindowDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    GKeyCommand* record = recordAt(row);
    if (!record)
        return false;
    FString text;
    if (column == 0)
        record->getKey().toText(text, true);
    else if (column == 1)
        text = record->getCategory();
    else if (column == 2)
        text = record->getName();
    else
        return true;
    URect inside = cell;
    inside.left += kTextIndent;
    port.drawString(text.text(), inside, kKeyCellAlignment, 0);
    return true;
}

const char* PKeyWindowDef::getCellText(int32 row)
{
    GKeyCommand* record = recordAt(row);
    return record ? record->getName() : "";
}

bool PKeyWindowDef::onKey(const UKeyCode& key)
{
    UMatrixView* view = getMatrixView();
    return view && view->isKindOf("UMatrixKeyView") && static_cast<UMatrixKeyView*>(view)->selectKey(key);
}

void PKeyWindowDef::beginRows()
{
    // Frees the iterator of a pass that was not closed with endRows.
    delete rows;
    rows = records ? records->newIterator() : nullptr;
    // A new iterator stands on the first record.
    iteratorRow = rows && !rows->isDone() ? 0 : -1;
}

void PKeyWindowDef::nextRow()
{
    if (!rows || iteratorRow < 0)
        return;
    rows->next();
    // With 3 records the row goes 0, 1, 2 and then -1, after which further calls do nothing.
    iteratorRow = rows->isDone() ? -1 : iteratorRow + 1;
}

void PKeyWindowDef::endRows()
{
    delete rows;
    // Cleared because the destructor and beginRows delete it again.
    rows = nullptr;
    iteratorRow = -1;
}
