/*
 * Mirrors a value's range as table rows and carries changes both ways. A change of the value
 * arrives in update, which resizes and reselects the table through syncFromValue; a pick in the
 * table arrives in UListBoxDef::onRowSelected, which edits the value. That edit can come back
 * through update, so markOwnSelection has to run before it, and onRowSelected ignores a row the
 * value already holds.
 */
#include "gui/controls/UListBox.h"

#include <algorithm>

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UStringValue.h"

namespace {

constexpr int32 kListBoxHeaderHeight = 16;

}  // namespace

UListBox::UListBox(const URect& frame, int32 style, const char* title, UValue* value)
    : UControl(frame, title, value)
{
    UColumnList* columns = nullptr;
    if (title) {
        columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
        columns->addColumn(100, title, -1, 0);
    }
    const uint64 tableStyle = UMatrixView::styleFromSkin(style) | UMatrixView::kTypeAhead;
    table = new UMatrixView(URect(0, 0, frame.getWidth(), frame.getHeight()), tableStyle, new UListBoxDef(this),
                            columns, kListBoxHeaderHeight, 0);
    table->setSizeMode(0xF00);
    addSubView(table);
    UScheme* scheme = getScheme();
    int32 height = scheme ? scheme->getMetric(UScheme::kListRowHeight) : 0;
    if (height <= 0)
        height = 16;
    table->setRowHeight(height);
    table->setScrollUnits(-1, height);
    syncFromValue();
    if (UValue* bound = getValue())
        table->showCell(0, bound->getValue() - bound->getMin());
}

UListBox::~UListBox() = default;

CmObject* UListBox::clone() const
{
    return nullptr;
}

int32 UListBox::countRows() const
{
    UValue* bound = getValue();
    if (!bound)
        return 0;
    // Minimum 3 and maximum 7 give 5 rows. The sum is done in 64 bits because a full int32 range
    // would overflow before the clamp could cut it.
    const int64 rows = bound->isKindOf("UStringListValue")
                           ? int64(static_cast<UStringListValue*>(bound)->countStrings())
                           : int64(bound->getMax()) - int64(bound->getMin()) + 1;
    return int32(std::clamp<int64>(rows, 0, kMaxRows));
}

void UListBox::syncFromValue()
{
    UValue* bound = getValue();
    if (!bound || !table)
        return;
    const int32 rows = countRows();
    table->setRowCount(rows);
    const int32 row = bound->getValue() - bound->getMin();
    // A row outside the table, possible when the range was cut at kMaxRows, leaves the selection
    // as it is.
    if (table->getFirstSelectedRow() != row && row >= 0 && row < rows) {
        table->deselectAll();
        table->selectRow(row);
    }
    UScheme* scheme = getScheme();
    if (!scheme)
        return;
    const UFont& font = scheme->getFont(UScheme::kListFont);
    int32 widest = 0;
    FString text;
    for (int32 r = 0; r < rows; ++r) {
        bound->formatValue(bound->getMin() + r, text);
        widest = std::max(widest, UFont::getStringWidth(font, text.text()) + 6);
    }
    UColumnList* columns = table->getColumnList();
    // The column only ever grows: shorter texts after a change do not narrow it again.
    if (widest > columns->getVisibleWidth())
        columns->setColumnWidth(columns->getVisibleColumnNumber(0), widest);
}

void UListBox::update(CmObject* subject, int32 message)
{
    if (subject && subject == getValue() && message == 1) {
        syncFromValue();
        if (!ownSelection)
            redraw(URect(0, 0, getWidth(), getHeight()));
        // The mark covers a single update, so the next change from elsewhere redraws the table
        // again.
        ownSelection = false;
        changed(1);
        return;
    }
    UControl::update(subject, message);
}

bool UListBoxDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    if (column != 0)
        return false;
    port.drawString(getCellText(row), cell, 1, 3);
    return true;
}

bool UListBoxDef::onRowSelected(int32 row)
{
    UValue* bound = listBox->getValue();
    if (!bound || bound->getValue() == row + bound->getMin())
        return true;
    listBox->markOwnSelection();
    bound->edit(row + bound->getMin());
    return true;
}

const char* UListBoxDef::getCellText(int32 row)
{
    UValue* bound = listBox->getValue();
    if (!bound)
        return "";
    // Each call overwrites textBuffer, so a returned pointer must be used before the next call.
    bound->formatValue(row + bound->getMin(), textBuffer);
    return textBuffer.text();
}

CmObject* UListBoxDef::clone() const
{
    return new UListBoxDef(*this);
}
