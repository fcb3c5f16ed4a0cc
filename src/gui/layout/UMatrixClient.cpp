/*
 * Draws the rows and cells of a matrix view, turns clicks and keys into selection, focus or cell
 * actions, and hosts the control that edits a cell. The matrix view supplies rows, columns, style
 * and selection; its UMatrixDef draws the contents and answers cell actions. A click runs through
 * cellAt, then the selection, then onCellAction, while keys pass the definition and the type-ahead
 * selector before they navigate. Mouse and key code share focusRow, focusColumn and anchorRow.
 * focusColumn holds a column number, but showCell and getCellRect expect a position among the
 * visible columns.
 */
#include "gui/layout/UMatrixClient.h"

#include <algorithm>

#include "containers/CmBitSet.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "editing/UDragPack.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UScale.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixDef.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"

namespace {

constexpr int32 kShiftBit = 1;
constexpr int32 kCommandBit = 4;
constexpr int32 kSecondaryButton = 4;
constexpr int32 kNamedGreen = 15;
constexpr uint32 kAutoScrollPauseMilliseconds = 100;

UWindow* cellAreaWindow(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

void drawLine(UDrawPort& port, const UColor& color, int32 x0, int32 y0, int32 x1, int32 y1)
{
    port.setPen(UPen(color));
    port.moveTo(UPoint(x0, y0));
    port.lineTo(UPoint(x1, y1));
}

}  // namespace

UMatrixClient::UMatrixClient(const URect& frame, UMatrixView* owner, bool withKeySelector)
    : UView(frame), matrixView(owner)
{
    // The order gives each index its use: 0 background, 1 text outside the sorting column, 2
    // selection fill, 3 selected text, 4 other text, 5 and 6 grid lines, 7 focus, 8 striped rows.
    // setColor takes the same indices.
    static constexpr int32 kSchemeColors[kColorCount] = {
        UScheme::kListBack, UScheme::kListFore, UScheme::kListSelect, UScheme::kListSelectText, UScheme::kListFore,
        UScheme::kFrameBottom, UScheme::kFrameTop, UScheme::kFocus, UScheme::kFrameBottom};
    if (UScheme* scheme = owner ? owner->getScheme() : UScheme::getScheme())
        for (int32 i = 0; i < kColorCount; ++i)
            colors[i] = scheme->getColor(kSchemeColors[i]);
    backBrush = UBrush(colors[0]);
    setFocusable(true);
    if (withKeySelector)
        keySelector = new UKeySelector(this);
}

UMatrixClient::~UMatrixClient()
{
    setEditControl(nullptr, true);
    if (keySelector) {
        keySelector->setOwner(nullptr);
        keySelector->release();
    }
    // update can have posted a ResetEditControl that is still waiting; it must not be delivered to
    // a destroyed client.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this);
}

CmObject* UMatrixClient::clone() const
{
    return nullptr;
}

void UMatrixClient::setColor(int32 index, const UColor& color)
{
    if (index >= 0 && index < kColorCount)
        colors[index] = color;
    // The background also exists as a brush, here and in the matrix view, so a new colour 0 has to
    // renew both.
    if (index == 0) {
        backBrush = UBrush(color);
        matrixView->setClientBackground(backBrush);
    }
}

// ---- geometry -------------------------------------------------------------------------------------

UMatrixClient::RowGeometry UMatrixClient::rowGeometry(int32 row) const
{
    // The bottom is the next row's position, so rows meet without gap or overlap. If rows 2 and 3
    // start at 40 and 60, row 2 covers 40 up to, but not including, 60.
    RowGeometry geometry;
    UScale* scale = matrixView->getScale();
    scale->getPosition(row, geometry.top);
    scale->getPosition(row + 1, geometry.bottom);
    return geometry;
}

// An extended last column fills the client but isn't cut to it: left 150 and width 80 give 300 in
// a client 300 wide, and 230 in one 200 wide.
int32 UMatrixClient::columnRight(int32 left, int32 width, bool last) const
{
    if (last && matrixView->extendsLastColumn())
        return std::max(left + width, getWidth());
    return left + width;
}

int32 UMatrixClient::visibleColumnPosition(int32 number) const
{
    return matrixView->getColumnList()->getVisibleIndex(number);
}

// Reports the column's number, not its visible position. On failure the outputs hold 0, 0 and an
// empty rectangle, so callers must test the result before using them.
bool UMatrixClient::cellAt(const UPoint& where, int32& column, int32& row, URect& cell)
{
    column = 0;
    row = 0;
    cell = URect(0, 0, 0, 0);
    const int32 rows = matrixView->getRowCount();
    if (rows <= 0)
        return false;
    int32 hit = 0;
    matrixView->getScale()->getRowAt(where.v, hit);
    if (where.v < 0 || hit < 0 || hit >= rows)
        return false;
    UColumnList* columns = matrixView->getColumnList();
    const int32 visible = columns->countVisible();
    int32 x = 0;
    // The available width is turned into client coordinates: with 300 available and the client's
    // left at -40, the limit is 340.
    const int32 limit = matrixView->getAvailableWidth() - getFrame().left;
    for (int32 i = 0, n = 0; i < columns->getCount(); ++i) {
        const UColumn* walked = columns->getColumn(i);
        if (!walked->is(UColumn::kVisible))
            continue;
        // Hidden columns take no room. With widths 50, hidden 30 and 70, a point at 60 lies past
        // the first column's edge and falls in the third, which spans 50 to 120.
        const int32 right = columnRight(x, walked->width, ++n == visible);
        if (right > where.h && where.h >= 0) {
            const RowGeometry geometry = rowGeometry(hit);
            column = walked->number;
            row = hit;
            // The inner max keeps the right edge from lying left of x when the column starts
            // beyond the limit; the cell is then empty, not inverted.
            cell = URect(x, geometry.top, std::min(right, std::max(limit, x)), geometry.bottom);
            return true;
        }
        if (right >= getWidth())
            break;
        x = right;
    }
    return false;
}

// Takes a visible position, unlike cellAt, which reports a number. An unknown column or row leaves
// rect untouched; a cell cut away by the available width sets rect but still returns false.
bool UMatrixClient::getCellRect(int32 column, int32 row, URect& rect)
{
    UColumnList* columns = matrixView->getColumnList();
    UColumn* visible = columns->getVisibleColumn(column);
    if (!visible || row < 0 || row >= matrixView->getRowCount())
        return false;
    int32 left = 0;
    int32 right = 0;
    columns->getColumnExtent(visible->number, left, right);
    right = columnRight(left, visible->width, column == columns->countVisible() - 1);
    right = std::min(right, matrixView->getAvailableWidth() - getFrame().left);
    const RowGeometry geometry = rowGeometry(row);
    rect = URect(left, geometry.top, right, geometry.bottom);
    return !rect.isEmpty();
}

// The column is a visible position, and a negative one means the first. If no such column exists,
// the row is still scrolled into view, with a horizontal extent of 0 to 0.
void UMatrixClient::showCell(int32 column, int32 row)
{
    int32 left = 0;
    int32 right = 0;
    if (!matrixView->getColumnList()->getExtentAt(column < 0 ? 0 : column, left, right))
        left = right = 0;
    const RowGeometry geometry = rowGeometry(row);
    URect cell(left, geometry.top, right, geometry.bottom);
    URect seen;
    getVisibleRect(seen);
    if (cell.bottom > seen.bottom) {
        // The row becomes the first visible one.
        const int32 shift = seen.getHeight() - (geometry.bottom - geometry.top);
        cell.top += shift;
        cell.bottom += shift;
    }
    scrollRectIntoView(cell);
}

// ---- drawing --------------------------------------------------------------------------------------

bool UMatrixClient::isFocusCell(int32 column, int32 row) const
{
    // The focus cell isn't marked while an edit control is open. Otherwise the mark needs the
    // keyboard focus, unless kFocusAlwaysShown is set.
    if (!(matrixView->getStyle() & UMatrixView::kFocusCell) || editControl || row != focusRow ||
        column != focusColumn)
        return false;
    return UController::getFocusView() == this || (matrixView->getStyle() & UMatrixView::kFocusAlwaysShown);
}

UColor UMatrixClient::focusColor() const
{
    if (UController::getFocusView() != this)
        return UColor(kNamedGreen);
    // On a selected row a focus mark in the selection colour would vanish, so red takes its place.
    if (colors[7] == colors[2])
        return UColor(UColor::kRed);
    return colors[7];
}

void UMatrixClient::drawHorizontalLines(UDrawPort& port, URect& rowRect)
{
    const uint64 style = matrixView->getStyle();
    if (!(style & UMatrixView::kHorizontalLines))
        return;
    const int32 last = rowRect.bottom - 1;
    if (style & UMatrixView::kLinePairs) {
        drawLine(port, colors[5], rowRect.left, rowRect.top, rowRect.right, rowRect.top);
        drawLine(port, colors[6], rowRect.left, last, rowRect.right, last);
    } else {
        drawLine(port, colors[5], rowRect.left, last, rowRect.right, last);
    }
    // The caller's rectangle is shortened, so later fills stop above the lower line: a row from 40
    // to 60 gets its line at 59 and keeps 40 to 59. Call this before filling the row.
    rowRect.bottom = last;
}

// Paints the cells that meet the area, left to right. drawRow sets gridPerCell because it paints
// one row by itself; draw leaves it off and rules the vertical lines in one pass afterwards.
void UMatrixClient::drawCells(UDrawPort& port, const URect& rowRect, int32 row, const URect& area, bool gridPerCell)
{
    UMatrixDef* definition = matrixView->getMatrixDef();
    UColumnList* columns = matrixView->getColumnList();
    const uint64 style = matrixView->getStyle();
    const uint32 options = matrixView->getDrawOptions();
    const bool selected = matrixView->isRowSelected(row);
    UScheme* scheme = getScheme();
    UFont font = scheme ? scheme->getFont(UScheme::kListFont) : UFont();
    int32 sorting = columns->getSortingColumn();
    if (sorting < 0)
        sorting = 0;
    const int32 visible = columns->countVisible();
    URect saved;
    port.getClipRect(saved);
    int32 x = 0;
    for (int32 i = 0, n = 0; i < columns->getCount() && x <= area.right; ++i) {
        const UColumn* column = columns->getColumn(i);
        if (!column->is(UColumn::kVisible))
            continue;
        const bool last = ++n == visible;
        const int32 right = columnRight(x, column->width, last);
        if (right < area.left) {
            x = right;
            continue;
        }
        URect cell(x, rowRect.top, right, rowRect.bottom);
        if (style & UMatrixView::kHorizontalLines)
            cell.right -= 1;
        if (gridPerCell && (style & UMatrixView::kVerticalLines) && !(last && matrixView->extendsLastColumn())) {
            drawLine(port, colors[5], right - 1, rowRect.top, right - 1, rowRect.bottom - 1);
            if (style & UMatrixView::kLinePairs)
                drawLine(port, colors[6], right, rowRect.top, right, rowRect.bottom - 1);
        }
        UFont cellFont(font);
        cellFont.setStyle((options & UMatrixView::kBoldFirstColumn) && column->number == 0 ? UFont::kBold : int16(0));
        UColor text = selected ? colors[3] : colors[4];
        // With the highlight on, the sorting column keeps the normal text colour and the others
        // take colors[1]. Selected rows are exempt, since their text must suit the selection fill.
        if (!selected && (options & UMatrixView::kHighlightSortColumn) && columns->hasFlag(UColumnList::kSort) &&
            column->number != sorting)
            text = colors[1];
        cellFont.setColor(text);
        port.setFont(cellFont);
        URect clip(cell);
        clip.intersect(saved);
        port.setClipRect(clip);
        const bool focused = isFocusCell(column->number, row);
        // A filled focus mark goes under the cell's content. The framed one comes after it, once
        // the clip is restored, because the frame may reach one pixel past the cell.
        if (focused && (options & UMatrixView::kFillFocusCell)) {
            port.setBrush(UBrush(focusColor()));
            port.fillRect(cell);
        }
        if (definition)
            definition->drawCell(port, cell, column->number, row);
        port.setClipRect(saved);
        if (focused && !(options & UMatrixView::kFillFocusCell)) {
            URect frame(cell);
            if (!(last && matrixView->extendsLastColumn()))
                frame.right += 1;
            port.setPen(UPen(focusColor()));
            port.drawRect(frame);
        }
        x = right;
    }
}

bool UMatrixClient::draw(const URect& updateRect)
{
    // The row count may have shrunk since the focus was set. With no rows the focus row becomes
    // -1.
    const int32 rows = matrixView->getRowCount();
    if (focusRow >= rows)
        focusRow = rows - 1;
    UMatrixDef* definition = matrixView->getMatrixDef();
    const uint64 style = matrixView->getStyle();
    const uint32 options = matrixView->getDrawOptions();
    {
        UDrawPort port(this);
        // The definition is told of each row passed, drawn or not, so one that reads its rows in
        // sequence stays in step. An update starting in row 5 calls nextRow five times before row
        // 5 is drawn.
        if (definition)
            definition->beginRows();
        const int32 width = getWidth();
        int32 lastBottom = 0;
        UScale* scale = matrixView->getScale();
        int32 first = 0;
        // Rows above the update area are only stepped over.
        scale->getRowAt(updateRect.top, first);
        first = std::max(0, std::min(first, rows));
        for (int32 row = 0; row < first; ++row)
            if (definition)
                definition->nextRow();
        for (int32 row = first; row < rows; ++row) {
            const RowGeometry geometry = rowGeometry(row);
            if (geometry.bottom <= updateRect.top) {
                if (definition)
                    definition->nextRow();
                continue;
            }
            if (geometry.top >= updateRect.bottom)
                break;
            URect rowRect(0, geometry.top, width, geometry.bottom);
            lastBottom = geometry.bottom;
            drawHorizontalLines(port, rowRect);
            if ((options & UMatrixView::kStripedRows) && (row & 1)) {
                port.setBrush(UBrush(colors[8]));
                port.fillRect(rowRect);
            }
            // The selection goes over the stripe, so the order matters. The default fill is used
            // unless the definition reports that it drew the selection itself.
            if (matrixView->isRowSelected(row) && !(definition && definition->drawSelection(port, rowRect, row))) {
                port.setBrush(UBrush(colors[2]));
                port.fillRect(rowRect);
            }
            drawCells(port, rowRect, row, updateRect, false);
            if (definition)
                definition->nextRow();
        }
        if (definition)
            definition->endRows();
        // The loop may stop early or draw no row, so the end of the rows is asked from the scale.
        if (rows > 0) {
            int32 end = 0;
            scale->getPosition(rows, end);
            lastBottom = end;
        }
        // Lines end at the last row's bottom, or at the client's with kLinesToBottom, but not past
        // the update area. Visible widths of 50 and 70 put lines at 49 and 119; an extended last
        // column has none.
        if (style & UMatrixView::kVerticalLines) {
            int32 end = (style & UMatrixView::kLinesToBottom) ? getHeight() : lastBottom;
            end = std::min(end, updateRect.bottom);
            if ((style & UMatrixView::kLinePairs) && updateRect.left == 0)
                drawLine(port, colors[6], 0, updateRect.top, 0, end);
            UColumnList* columns = matrixView->getColumnList();
            const int32 visible = columns->countVisible();
            int32 x = 0;
            for (int32 i = 0, n = 0; i < columns->getCount(); ++i) {
                const UColumn* column = columns->getColumn(i);
                if (!column->is(UColumn::kVisible))
                    continue;
                const bool last = ++n == visible;
                if (last && matrixView->extendsLastColumn())
                    break;
                x += column->width;
                if (updateRect.top < end) {
                    drawLine(port, colors[5], x - 1, updateRect.top, x - 1, end);
                    if (style & UMatrixView::kLinePairs)
                        drawLine(port, colors[6], x, updateRect.top, x, end);
                }
            }
        }
    }
    UView::draw(updateRect);
    return true;
}

// Paints a single row directly when it can and otherwise invalidates it. Row numbers out of range
// are ignored, so callers may pass -1.
void UMatrixClient::drawRow(int32 row)
{
    if (!isVisible())
        return;
    const int32 rows = matrixView->getRowCount();
    if (focusRow >= rows)
        focusRow = rows - 1;
    if (row < 0 || row >= rows)
        return;
    const RowGeometry geometry = rowGeometry(row);
    URect rowRect(0, geometry.top, getWidth(), geometry.bottom);
    UWindow* window = cellAreaWindow(this);
    const bool editorOnRow = editControl && editControl->getFrame().intersects(rowRect);
    // Direct painting would run over an edit control on the row, and a transparent client needs
    // what lies behind it painted first. The transparent case then redraws the window at once,
    // unless drawing is deferred.
    if (!window || isDrawingDeferred() || editorOnRow || (matrixView->getStyle() & UMatrixView::kTransparent)) {
        invalidate(rowRect);
        if (window && (matrixView->getStyle() & UMatrixView::kTransparent) && !isDrawingDeferred())
            window->redrawWindow(true);
        return;
    }
    UMatrixDef* definition = matrixView->getMatrixDef();
    const uint32 options = matrixView->getDrawOptions();
    UDrawPort port(this);
    URect seen;
    getVisibleRect(seen);
    URect clip(rowRect);
    clip.intersect(seen);
    if (clip.isEmpty())
        return;
    port.setClipRect(clip);
    drawHorizontalLines(port, rowRect);
    const bool odd = (options & UMatrixView::kStripedRows) && (row & 1);
    // No update has cleared the row, so its background must be painted here, before stripe and
    // cells.
    if (!matrixView->isRowSelected(row)) {
        port.setBrush(getBackColor());
        port.fillRect(rowRect);
        if (odd) {
            port.setBrush(UBrush(colors[8]));
            port.fillRect(rowRect);
        }
    } else {
        if (odd) {
            port.setBrush(UBrush(colors[8]));
            port.fillRect(rowRect);
        }
        if (!(definition && definition->drawSelection(port, rowRect, row))) {
            port.setBrush(getBackColor());
            port.fillRect(rowRect);
            port.setBrush(UBrush(colors[2]));
            port.fillRect(rowRect);
        }
    }
    // The visible area limits the columns drawn, and the vertical lines come with the cells, since
    // no later pass adds them.
    drawCells(port, rowRect, row, seen, true);
}

bool UMatrixClient::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (isDrawingDeferred())
        return invalidate(rect);
    // draw leaves the background of plain rows alone, so with neither scroll bar style the area is
    // filled here first.
    if (!(matrixView->getStyle() & (UMatrixView::kHorizontalBar | UMatrixView::kVerticalBar))) {
        UDrawPort port(this);
        port.setBrush(matrixView->getClientBackground());
        port.fillRect(rect);
    }
    return draw(rect);
}

// The argument isn't needed: drawRow finds out through isFocusCell whether this view has the focus
// now.
void UMatrixClient::drawFocus(bool)
{
    if ((matrixView->getStyle() & UMatrixView::kFocusCell) && focusRow >= 0 && !editControl)
        drawRow(focusRow);
}

// ---- the edit control -----------------------------------------------------------------------------

void UMatrixClient::setEditControl(UView* control, bool focus)
{
    // An open control is closed before another takes its place. The member is cleared first, so
    // that a focus or update call coming back during the removal finds nothing left to close.
    if (editControl) {
        UView* closing = editControl;
        editControl = nullptr;
        editing = false;
        closing->removeDependent(this);
        removeSubView(closing);
        closing->release();
        if (UController* controller = UController::getController())
            controller->onIdle();
    }
    if (!control)
        return;
    // No reference is added, and closing releases one, so the caller's reference passes to the
    // client. As a dependent, the client hears of the control's changes in update.
    editControl = control;
    editing = true;
    editControl->addDependent(this);
    addSubView(editControl);
    if (focus)
        if (UController* controller = UController::getController())
            controller->setFocusView(editControl);
}

void UMatrixClient::onFocusGained()
{
    setEditControl(nullptr, true);
    UView::onFocusGained();
}

bool UMatrixClient::onMoved()
{
    // The control was placed over a cell, so moving the client closes it unless kKeepEditing lets
    // it stay.
    if (!(matrixView->getStyle() & UMatrixView::kKeepEditing))
        setEditControl(nullptr, true);
    return UView::onMoved();
}

void UMatrixClient::update(CmObject* subject, int32 message)
{
    if (subject && subject == matrixView->getColumnList()) {
        // Changed columns shift the cells, so a control placed over an old cell rectangle is
        // closed and the visible part redrawn.
        if (isAttached()) {
            setEditControl(nullptr, true);
            redrawVisible();
        }
        return;
    }
    // The control is the sender here and closing releases it, so that is left to a posted message,
    // handled in notify, instead of being done inside the control's own call. Message 11 doesn't
    // end the editing.
    if (subject && subject == editControl && message != 11)
        if (FMessenger* messenger = FMessenger::instance())
            messenger->post(this, new FMessage("ResetEditControl"), true);
}

int32 UMatrixClient::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("ResetEditControl")) {
        setEditControl(nullptr, true);
        return 1;
    }
    if (message->is("RequestFocus")) {
        if (UController* controller = UController::getController())
            controller->setFocusView(this);
        return 1;
    }
    UMatrixDef* definition = matrixView->getMatrixDef();
    if (message->is("ContextMenu")) {
        CmObject* where = message->getObjectAttr("Where");
        if (!where || !where->isKindOf("UPoint") || !definition)
            return 0;
        const auto* point = static_cast<UPoint*>(where);
        int32 column = 0;
        int32 row = 0;
        URect cell;
        if (!cellAt(*point, column, row, cell))
            return 0;
        // The definition also gets the point relative to the cell: 130, 45 in a cell starting at
        // 100, 40 becomes 30, 5.
        message->setIntAttr("Column", column);
        message->setIntAttr("Row", row);
        message->setObjectAttr("CellPoint", new UPoint(point->h - cell.left, point->v - cell.top), 1);
        message->setObjectAttr("CellRect", new URect(cell), 1);
        return definition->notify(message);
    }
    if (message->is("MenuSelect"))
        return definition ? definition->notify(message) : 0;
    return UView::notify(message);
}

// ---- type-ahead -----------------------------------------------------------------------------------

const char* UMatrixClient::getFirstItem(int32& index, void*&)
{
    // getNextItem doesn't repeat this test, so a search has to begin here and stop if the answer
    // is null. It starts at the first selected row, or at row 0 without a selection.
    if (matrixView->getRowCount() <= 0 || !matrixView->getMatrixDef())
        return nullptr;
    index = std::max(0, matrixView->getFirstSelectedRow());
    return matrixView->getMatrixDef()->getCellText(index);
}

const char* UMatrixClient::getNextItem(int32& index, void*)
{
    // Wraps round: with 5 rows, 4 is followed by 0. There is no end mark, so the caller has to
    // notice when it is back at its start.
    index = index + 1 >= matrixView->getRowCount() ? 0 : index + 1;
    return matrixView->getMatrixDef()->getCellText(index);
}

void UMatrixClient::selectItem(int32 index, void*)
{
    if (index < 0 || index >= matrixView->getRowCount())
        return;
    matrixView->deselectAll();
    matrixView->showCell(0, index);
    matrixView->selectRow(index);
}

// ---- the mouse ------------------------------------------------------------------------------------

bool UMatrixClient::closeEnclosing(int32 tag)
{
    // Tag 1 comes from a double click or Return, -1 from Escape. A modal dialog receives the tag
    // through update in a temporary value, a popup goes to postClose for either tag, and another
    // UWindow is told of -1 only.
    UWindow* window = cellAreaWindow(this);
    if (!window)
        return false;
    if (window->isKindOf("UModalDialog")) {
        UIntValue answer(0, 1);
        answer.setTag(tag);
        answer.setValue(1);
        window->update(&answer, 1);
        return true;
    }
    if (window->isKindOf("UPopupWindow")) {
        UWindow::postClose(window);
        return true;
    }
    if (tag == -1) {
        UIntValue answer(0, 1);
        answer.setTag(tag);
        answer.setValue(1);
        window->update(&answer, 1);
        return true;
    }
    return false;
}

// Changes a row only if its state differs, which avoids needless selection calls. From 6 to 3 with
// 9 kept selects rows 3 to 6, leaves 9 as it was and deselects the others.
void UMatrixClient::bringSelectionTo(int32 from, int32 to, const CmBitSet& kept)
{
    const int32 low = std::min(from, to);
    const int32 high = std::max(from, to);
    for (int32 row = 0; row < matrixView->getRowCount(); ++row) {
        const bool inside = row >= low && row <= high;
        const bool selected = matrixView->isRowSelected(row);
        if (inside && !selected)
            matrixView->selectRow(row);
        else if (!inside && selected && !(row < kept.getSize() && kept.test(row)))
            matrixView->deselectRow(row);
    }
}

// Applies the press to the selection, then follows the mouse until the button is released. True
// means a plain press that ended on its starting row, and onMouseDown goes on to the cell's
// action; false ends the click there.
bool UMatrixClient::trackSelection(int32 row, bool grabbed, int32 modifiers)
{
    const uint64 style = matrixView->getStyle();
    UWindow* window = cellAreaWindow(this);
    CmBitSet kept(matrixView->getRowCount());
    // Matched by setTracking(false) at the end, so an early return added in between would leave
    // the matrix view tracking.
    matrixView->setTracking(true);
    const auto deferred = [&](auto action) {
        // Many rows may change in one step, so drawing is held back and done once. An outer
        // deferral is respected and left for its owner to end.
        const bool was = window && window->isDrawingDeferred();
        if (window && !was)
            window->setDrawingDeferred(true);
        action();
        if (window && !was) {
            window->setDrawingDeferred(false);
            window->redrawWindow(true);
        }
    };
    deferred([&] {
        if (style & UMatrixView::kExclusive) {
            matrixView->selectRow(row);
        } else if ((modifiers & kShiftBit) && anchorRow >= 0) {
            const int32 low = std::min(anchorRow, row);
            const int32 high = std::max(anchorRow, row);
            // Rows already selected in the range are remembered, so the drag below doesn't
            // deselect them when the range shrinks. The anchor is put back afterwards, and further
            // Shift clicks extend from the same row.
            for (int32 r = low; r <= high; ++r)
                if (matrixView->isRowSelected(r))
                    kept.set(r);
            const int32 anchor = anchorRow;
            bringSelectionTo(anchor, row, CmBitSet(matrixView->getRowCount()));
            anchorRow = anchor;
        } else if (!grabbed) {
            // A grabbed row skips this, which leaves a multiple selection intact until the mouse
            // reaches another row.
            matrixView->deselectAll();
            matrixView->selectRow(row);
            anchorRow = row;
        }
    });
    int32 current = row;
    uint32 lastScroll = 0;
    bool scrolled = false;
    while (UMouseTracking::isButtonDown()) {
        UMouseTracking::pause();
        // After a scroll step, tracking rests for 100 milliseconds, or the rows would race past
        // under a mouse held outside the visible area.
        if (scrolled && UController::getCurrentTicks() - lastScroll < kAutoScrollPauseMilliseconds)
            continue;
        scrolled = false;
        UPoint mouse;
        getMousePosition(mouse);
        int32 under = current;
        matrixView->getScale()->getRowAt(mouse.v, under);
        // A mouse above the client moves up one row per pass; one below the last row is held to
        // that row.
        if (mouse.v < 0)
            under = std::max(0, current - 1);
        under = std::max(0, std::min(under, matrixView->getRowCount() - 1));
        if (under == current)
            continue;
        const bool down = under > current;
        deferred([&] {
            if (style & UMatrixView::kExclusive) {
                matrixView->selectRow(under);
            } else {
                bringSelectionTo(anchorRow >= 0 ? anchorRow : row, under, kept);
            }
        });
        current = under;
        const RowGeometry geometry = rowGeometry(under);
        const bool moved = down ? scrollPointIntoView(UPoint(0, geometry.bottom + 2))
                                : scrollPointIntoView(UPoint(0, geometry.top));
        if (moved) {
            scrolled = true;
            lastScroll = UController::getCurrentTicks();
        }
    }
    matrixView->setTracking(false);
    return current == row && !(modifiers & (kShiftBit | kCommandBit));
}

bool UMatrixClient::onMouseDown(const UPoint& where)
{
    if (UView::onMouseDown(where))
        return true;
    if (!matrixView->isEnabled())
        return true;
    UMatrixDef* definition = matrixView->getMatrixDef();
    const uint64 style = matrixView->getStyle();
    int32 column = 0;
    int32 row = 0;
    URect cell;
    if (!cellAt(where, column, row, cell)) {
        setEditControl(nullptr, true);
        if (definition) {
            definition->onCellFocus(-1, -1, false);
            const int32 rows = matrixView->getRowCount();
            // The column reported for a click outside the cells: -1 without rows, the column
            // number under the mouse below the last row, otherwise 0. The row is passed as -1,
            // which tells the definition that no cell was hit.
            int32 below = -1;
            if (rows > 0) {
                int32 end = 0;
                matrixView->getScale()->getPosition(rows, end);
                below = where.v >= end ? matrixView->getColumnList()->getColumnNumberAt(where.h) : 0;
            }
            if (definition->onCellAction(URect(0, 0, 0, 0), below, -1, false))
                return true;
        }
        if ((style & UMatrixView::kClickBelowDeselects) && !(style & UMatrixView::kSelectAlways))
            matrixView->deselectAll();
        return false;
    }
    // onCellFocus takes the row before the column, onCellAction the column before the row; a
    // mix-up still compiles.
    if (definition)
        definition->onCellFocus(row, column, true);
    setEditControl(nullptr, true);
    const int32 selectionColumn = matrixView->getSelectionColumn();
    bool multipleKept = false;
    // The click selects no row if the style doesn't allow it or the selection column was missed.
    // The focus cell may still move, unless the definition refuses the cell, which ends the click.
    if (!(style & UMatrixView::kSelect) || (selectionColumn >= 0 && selectionColumn != column)) {
        if ((style & UMatrixView::kFocusCell) && (column != focusColumn || row != focusRow)) {
            if (definition && !definition->isCellFocusable(column, row))
                return true;
            moveFocusCell(column, row);
        }
    } else {
        const int32 modifiers = UController::getKeyModifiers();
        const bool selected = matrixView->isRowSelected(row);
        // With kClickBelowDeselects or the secondary button, a press on a selected row leaves the
        // selection as it is for now.
        const bool grabbed = selected && ((style & UMatrixView::kClickBelowDeselects) ||
                                          UController::getEventMouseButtons() == kSecondaryButton);
        if ((style & UMatrixView::kPlainClickSelects) && !(modifiers & (kShiftBit | kCommandBit))) {
            if (grabbed || selected) {
                // Of several selected rows the pressed one is to remain alone, but that waits
                // until the definition has had the click. If onCellAction takes it, the group
                // stays selected.
                multipleKept = matrixView->countSelectedRows() > 1;
            } else {
                matrixView->deselectAll();
                matrixView->selectRow(row);
                anchorRow = row;
            }
        } else if (modifiers & kCommandBit) {
            // The command modifier toggles a single row and ends the click, so neither focusRow
            // nor the cell's action follows.
            if (selected)
                matrixView->deselectRow(row);
            else
                matrixView->selectRow(row);
            return true;
        } else if (!trackSelection(row, grabbed, modifiers)) {
            return true;
        }
    }
    UController* controller = UController::getController();
    if ((style & UMatrixView::kClose) && controller && controller->isDoubleClick())
        if (closeEnclosing(1))
            return true;
    // The focus fields move in all styles, since key handling reads them too; the redraw is needed
    // just where a focus cell is shown.
    const int32 oldFocus = focusRow;
    focusColumn = column;
    focusRow = row;
    if (style & UMatrixView::kFocusCell)
        redrawFocusRows(oldFocus, row);
    if (definition && definition->onCellAction(cell, column, row, false)) {
        // The action may have opened an edit control under the mouse; giving the click to the base
        // class again lets it reach that control.
        UView::onMouseDown(where);
        return true;
    }
    if (multipleKept) {
        matrixView->deselectAll();
        matrixView->selectRow(row);
    }
    return false;
}

bool UMatrixClient::onMouseMove(const UPoint& where)
{
    if (!matrixView->isEnabled())
        return true;
    int32 column = 0;
    int32 row = 0;
    URect cell;
    UMatrixDef* definition = matrixView->getMatrixDef();
    if (definition && cellAt(where, column, row, cell))
        return definition->onMouseOverCell(column, row);
    return false;
}

// ---- keys -----------------------------------------------------------------------------------------

int32 UMatrixClient::pageRow(bool down) const
{
    // Down goes to the first row past a full page; up leaves the present top row at the bottom of
    // the page. With 100 pixels seen, rows 20 high and row 10 on top, down gives 15 and up gives
    // 6.
    URect seen;
    const_cast<UMatrixClient*>(this)->getVisibleRect(seen);
    int32 top = 0;
    matrixView->getScale()->getRowAt(seen.top, top);
    // At least 1, to keep the division below valid.
    const int32 height = std::max(1, matrixView->getRowHeight());
    const int32 page = seen.getHeight() / height;
    if (down)
        return std::min(top + page, matrixView->getRowCount() - 1);
    return std::max(0, top - page + 1);
}

// Call it after the focus fields have changed: drawRow reads them, so the old row loses its mark
// and the new one gains it. A negative row means none.
void UMatrixClient::redrawFocusRows(int32 oldRow, int32 newRow)
{
    if (oldRow >= 0 && oldRow != newRow)
        drawRow(oldRow);
    if (newRow >= 0)
        drawRow(newRow);
}

void UMatrixClient::moveFocusCell(int32 column, int32 row)
{
    const int32 oldRow = focusRow;
    focusColumn = column;
    focusRow = row;
    redrawFocusRows(oldRow, row);
}

// Closes the edit control and looks in the key's direction for a cell whose action the definition
// accepts, as when it opens a new control there. Refused cells are passed over.
bool UMatrixClient::navigateEditing(uint8 key, bool shift)
{
    using namespace UVirtualKeys;
    setEditControl(nullptr, true);
    if (UController* controller = UController::getController())
        controller->setFocusView(this);
    UColumnList* columns = matrixView->getColumnList();
    UMatrixDef* definition = matrixView->getMatrixDef();
    const int32 rows = matrixView->getRowCount();
    const int32 visible = columns->countVisible();
    const int32 startColumn = focusColumn;
    const int32 startRow = focusRow;
    int32 position = std::max(0, visibleColumnPosition(focusColumn));
    int32 row = std::max(0, focusRow);
    // Bounds the walk if the start cell isn't met again: 3 rows of 4 visible columns allow 13
    // passes.
    for (int32 guard = 0; guard < rows * std::max(1, visible) + 1; ++guard) {
        int32 nextPosition = position;
        int32 nextRow = row;
        if (key == kUp)
            nextRow = std::max(0, row - 1);
        else if (key == kDown)
            nextRow = std::min(rows - 1, row + 1);
        else if (key == kPageUp)
            nextRow = pageRow(false);
        else if (key == kPageDown)
            nextRow = pageRow(true);
        else if (!shift) {
            // Tab runs in reading order: with 3 visible columns, position 2 of row 4 leads to
            // position 0 of row 5. In the last row the position is put back, so the walk ends
            // below. Shift mirrors this towards row 0.
            if (++nextPosition >= visible) {
                nextPosition = 0;
                nextRow = std::min(rows - 1, row + 1);
                if (nextRow == row)
                    nextPosition = position;
            }
        } else if (--nextPosition < 0) {
            nextPosition = visible - 1;
            nextRow = std::max(0, row - 1);
            if (nextRow == row)
                nextPosition = position;
        }
        const int32 nextColumn = columns->getVisibleColumnNumber(nextPosition);
        // No further cell, or back at the start: the focus returns to where editing began, with no
        // control open.
        if ((nextPosition == position && nextRow == row) || (nextColumn == startColumn && nextRow == startRow)) {
            focusColumn = startColumn;
            focusRow = startRow;
            return true;
        }
        if (nextRow != focusRow) {
            if (matrixView->getStyle() & UMatrixView::kSelect) {
                matrixView->deselectRow(focusRow);
                matrixView->selectRow(nextRow);
            } else if (matrixView->getStyle() & UMatrixView::kFocusCell) {
                redrawFocusRows(focusRow, nextRow);
            }
        }
        focusColumn = nextColumn;
        focusRow = nextRow;
        position = nextPosition;
        row = nextRow;
        // Scrolling has to come before the rectangle and the action: the rectangle's right edge
        // depends on the client's position, and onMoved could close a control that the action had
        // just opened.
        showCell(position, row);
        URect cell;
        getCellRect(position, row, cell);
        if (definition && definition->onCellAction(cell, nextColumn, nextRow, true))
            return true;
    }
    return true;
}

bool UMatrixClient::navigateSelection(uint8 key, bool shift)
{
    using namespace UVirtualKeys;
    const int32 rows = matrixView->getRowCount();
    const uint64 style = matrixView->getStyle();
    UMatrixDef* definition = matrixView->getMatrixDef();
    int32 result = -1;
    const int32 first = matrixView->getFirstSelectedRow();
    int32 lastSelected = -1;
    for (int32 r = rows - 1; r >= 0 && lastSelected < 0; --r)
        if (matrixView->isRowSelected(r))
            lastSelected = r;
    switch (key) {
    case kEnd:
        if (matrixView->isRowSelected(rows - 1))
            return true;
        result = rows - 1;
        break;
    case kHome:
        if (matrixView->isRowSelected(0))
            return true;
        result = 0;
        break;
    case kUp:
        // The moving end is the one away from the anchor. With rows 3 to 6 selected, anchor 3
        // makes Up give 5 and Down 7, while anchor 6 makes them 2 and 4. Without a selection both
        // give 0.
        result = first < 0 ? 0 : (first == anchorRow ? lastSelected - 1 : first - 1);
        break;
    case kDown:
        result = first < 0 ? 0 : (first == anchorRow ? lastSelected + 1 : first + 1);
        break;
    case kPageUp:
        result = pageRow(false);
        break;
    case kPageDown:
        result = pageRow(true);
        break;
    default:
        return UView::onKeyDown(UKeyCode(0, key, shift ? UKeyCode::kShift : 0));
    }
    // Past the first or last row there is no target: the selection stays, focusRow becomes -1 and
    // the key counts as handled. The next arrow key starts from the selection, not from focusRow.
    if (result < 0 || result >= rows)
        result = -1;
    if (result != focusRow && definition)
        definition->onCellFocus(result, -1, false);
    focusRow = result;
    if (result < 0)
        return true;
    if (!matrixView->isRowSelected(result) && definition)
        definition->onKeySelect(result);
    UWindow* window = cellAreaWindow(this);
    const bool was = window && window->isDrawingDeferred();
    if (window && !was)
        window->setDrawingDeferred(true);
    if (!shift || (style & UMatrixView::kExclusive)) {
        for (int32 r = 0; r < rows; ++r)
            if (matrixView->isRowSelected(r))
                matrixView->deselectRow(r);
    }
    showCell(0, result);
    if (!shift || anchorRow < 0) {
        matrixView->selectRow(result);
        anchorRow = result;
    } else {
        bringSelectionTo(anchorRow, result, CmBitSet(rows));
    }
    focusRow = result;
    if (window && !was) {
        window->setDrawingDeferred(false);
        window->redrawWindow(true);
    }
    return true;
}

// Moves the focus cell in the key's direction, past cells the definition declares not focusable.
// The fields change once a target is accepted, so a failed search leaves the focus as it was.
bool UMatrixClient::navigateFocusCell(uint8 key)
{
    using namespace UVirtualKeys;
    UColumnList* columns = matrixView->getColumnList();
    UMatrixDef* definition = matrixView->getMatrixDef();
    const int32 rows = matrixView->getRowCount();
    const int32 visible = columns->countVisible();
    if (visible <= 0)
        return true;
    const int32 startColumn = focusColumn;
    const int32 startRow = focusRow;
    int32 position = std::max(0, visibleColumnPosition(focusColumn));
    int32 row = std::max(0, focusRow);
    for (int32 guard = 0; guard <= rows * visible; ++guard) {
        int32 nextPosition = position;
        int32 nextRow = row;
        switch (key) {
        case kEnd: nextRow = rows - 1; break;
        case kHome: nextRow = 0; break;
        case kUp: nextRow = std::max(0, row - 1); break;
        case kDown: nextRow = std::min(rows - 1, row + 1); break;
        case kPageUp: nextRow = pageRow(false); break;
        case kPageDown: nextRow = pageRow(true); break;
        case kLeft:
            // Left from the first column goes to the last column of the row above: of 3 visible
            // columns, position 0 in row 2 leads to position 2 in row 1. Right does the reverse.
            if (position > 0)
                --nextPosition;
            else if (row > 0) {
                nextPosition = visible - 1;
                --nextRow;
            }
            break;
        case kRight:
            if (position < visible - 1)
                ++nextPosition;
            else if (row < rows - 1) {
                nextPosition = 0;
                ++nextRow;
            }
            break;
        default:
            return false;
        }
        const int32 nextColumn = columns->getVisibleColumnNumber(nextPosition);
        if (nextPosition == position && nextRow == row) {
            focusColumn = startColumn;
            focusRow = startRow;
            return true;
        }
        position = nextPosition;
        row = nextRow;
        if (definition && !definition->isCellFocusable(nextColumn, nextRow)) {
            // These keys jump to one target, so another pass would find the same refused cell.
            if (key == kEnd || key == kHome || key == kPageUp || key == kPageDown)
                return true;
            continue;
        }
        const int32 oldRow = focusRow;
        focusColumn = nextColumn;
        focusRow = nextRow;
        showCell(position, row);
        redrawFocusRows(oldRow, row);
        return true;
    }
    focusColumn = startColumn;
    focusRow = startRow;
    return true;
}

// The order decides who gets a key: the definition, the type-ahead selector, Return and Escape,
// then navigation. The qualified UView calls run the base handler on the matrix view, not an
// override of it.
bool UMatrixClient::onKeyDown(const UKeyCode& key)
{
    using namespace UVirtualKeys;
    UMatrixDef* definition = matrixView->getMatrixDef();
    if (definition && definition->onKey(key))
        return true;
    if (keySelector && keySelector->onKey(key))
        return true;
    const uint64 style = matrixView->getStyle();
    const uint8 v = key.virtualKey;
    if (v == kReturn || v == kEnter) {
        if (style & UMatrixView::kClose)
            return closeEnclosing(1) || true;
        if ((style & UMatrixView::kFocusCell) && focusRow >= 0 && focusRow < matrixView->getRowCount() &&
            focusColumn >= 0 && definition) {
            URect cell;
            // getCellRect wants a visible position, while onCellAction gets the column's number.
            // Its last argument is true for actions from the keyboard and false for those from the
            // mouse.
            getCellRect(std::max(0, visibleColumnPosition(focusColumn)), focusRow, cell);
            return definition->onCellAction(cell, focusColumn, focusRow, true);
        }
        return false;
    }
    if (v == kEscape && (style & UMatrixView::kClose))
        return closeEnclosing(-1) || true;
    if ((key.modifiers & ~UKeyCode::kShift) != 0)
        return matrixView->UView::onKeyDown(key);
    const bool shift = (key.modifiers & UKeyCode::kShift) != 0;
    // With a control open, Left and Right are not taken for moving between cells.
    const bool navigation = v == kTab || v == kEnd || v == kHome || v == kUp || v == kDown || v == kPageUp ||
                            v == kPageDown || (!editControl && (v == kLeft || v == kRight));
    if (navigation) {
        if (matrixView->getRowCount() <= 0)
            return true;
        if (editControl)
            return navigateEditing(v, shift);
        if (style & UMatrixView::kSelect) {
            // Whole rows are selected here, so keys that move sideways have no target and go on to
            // the base handler.
            if (v == kTab || v == kLeft || v == kRight)
                return matrixView->UView::onKeyDown(key);
            return navigateSelection(v, shift);
        }
        if (style & UMatrixView::kFocusCell)
            return navigateFocusCell(v);
    }
    return matrixView->UView::onKeyDown(key);
}

bool UMatrixClient::onKeyUp(const UKeyCode& key)
{
    return matrixView->UView::onKeyUp(key);
}

// ---- drag and drop --------------------------------------------------------------------------------

void UMatrixClient::dropCellUnderMouse(int32& column, int32& row)
{
    // Asks for the mouse position itself, so the point passed to the drag handlers isn't used.
    // Away from the cells both values become -1, not the zeros cellAt leaves.
    UPoint where;
    getMousePosition(where);
    URect cell;
    if (!cellAt(where, column, row, cell)) {
        column = -1;
        row = -1;
    }
}

bool UMatrixClient::onDragEnter(const UPoint&, UDragPack* drag)
{
    if (!(matrixView->getStyle() & UMatrixView::kDragAndDrop))
        return false;
    int32 column = -1;
    int32 row = -1;
    dropCellUnderMouse(column, row);
    UMatrixDef* definition = matrixView->getMatrixDef();
    // Decided once, with the cell under the mouse at entry; onDragOver and onDragLeave repeat this
    // answer without asking the definition.
    dragAccepted = definition && definition->canDrop(drag, column, row);
    return dragAccepted;
}

bool UMatrixClient::onDragOver(const UPoint&, UDragPack*)
{
    return (matrixView->getStyle() & UMatrixView::kDragAndDrop) && dragAccepted;
}

bool UMatrixClient::onDragLeave(const UPoint&, UDragPack*)
{
    return (matrixView->getStyle() & UMatrixView::kDragAndDrop) && dragAccepted;
}

int32 UMatrixClient::onDrop(const UPoint&, UDragPack* drag)
{
    if (!(matrixView->getStyle() & UMatrixView::kDragAndDrop))
        return 0;
    int32 column = -1;
    int32 row = -1;
    dropCellUnderMouse(column, row);
    if (UMatrixDef* definition = matrixView->getMatrixDef())
        definition->drop(drag, column, row);
    if (drag)
        drag->setDropResult(2);
    return 2;
}

// ---- attachment -----------------------------------------------------------------------------------

bool UMatrixClient::attached(UView* newParent)
{
    const bool result = UView::attached(newParent);
    // The row count is brought up to date before the definition prepares, and both follow the base
    // class's attachment.
    if (UMatrixDef* definition = matrixView->getMatrixDef()) {
        definition->updateRowCount();
        definition->prepare();
    }
    matrixView->setClientBackground(backBrush);
    // Takes the focus only when no view holds it, so attaching doesn't pull it away from another
    // control.
    if (cellAreaWindow(this))
        if (UController* controller = UController::getController(); controller && !UController::getFocusView())
            controller->setFocusView(this);
    return result;
}
