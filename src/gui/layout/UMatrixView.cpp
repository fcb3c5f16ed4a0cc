/*
 * Joins a column list, a scale for row positions, a definition and a cell area into one scrolling
 * table. Changes of the columns or the scale arrive in update(), which resizes the cell area
 * through placeContent and has it redrawn, while a new row count or row height goes through
 * updateContentFrame. The row selection lives either in the bit set here or, with
 * kDefinitionSelects, in the definition, and the selection methods branch on that style first.
 * Focus row, focus column and anchor row are held by the cell area, so client must exist before
 * nearly everything else here is called.
 */
#include "gui/layout/UMatrixView.h"

#include <algorithm>

#include "core/FMessenger.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/UScale.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnView.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixDef.h"
#include "gui/layout/UScrollClient.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UWindow.h"

namespace {

UWindow* tableWindow(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

// Without a scheme, or with a metric of 0 or less, rows are 16 high, so a new table does not start
// with rows of no height.
int32 schemeRowHeight(UView* view)
{
    UScheme* scheme = view->getScheme();
    const int32 height = scheme ? scheme->getMetric(UScheme::kListRowHeight) : 0;
    return height > 0 ? height : 16;
}

// The scroll-view word of a table's options: "vlines to the bottom" implies
// "vlines", and a header follows horizontal scrolling.
uint32 tableScrollStyle(uint64 style)
{
    if (style & UMatrixView::kLinesToBottom)
        style |= UMatrixView::kVerticalLines;
    if (style & UScrollView::kHeader)
        style |= UScrollView::kHeaderFollows;
    return uint32(style);
}

}  // namespace

// Takes over the caller's references to definition and columns: neither gets an addRef here, yet
// the destructor releases both. The 64-bit style is split, the low word going through
// tableScrollStyle and the high word to the base class as it is.
UMatrixView::UMatrixView(const URect& frame, uint64 tableStyle, UMatrixDef* definition, UColumnList* columns,
                         int32 titleHeight, uint32 options)
    : UScrollView(frame, tableScrollStyle(tableStyle), uint32(tableStyle >> 32), nullptr,
                  (tableStyle & kHeader) ? titleHeight : 0),
      columnList(columns), drawOptions(options)
{
    // The rest of the class uses columnList without a null check, so a table created without
    // columns gets a single one, 100 wide.
    if (!columnList) {
        columnList = new UColumnList(UColumnList::kMove | UColumnList::kSize);
        columnList->addColumn(100, nullptr, -1, 0);
    }
    columnList->addDependent(this);
    scale = new UScale(1.0, 0.0, 1.0);
    scale->setNotify(false);
    scale->setDefaultSize(schemeRowHeight(this));
    scale->setNotify(true);
    scale->addDependent(this);
    const int32 width = std::max(getAvailableWidth(), columnList->getVisibleWidth());
    // From here on client is valid, which placeContent and the focus accessors rely on. The height
    // of 100 is provisional; updateContentFrame below works out the real one.
    client = new UMatrixClient(URect(0, 0, width, 100), this, hasStyle(kTypeAhead));
    client->setFocusable(hasStyle(kFocusCell | kSelect));
    setContentView(client);
    // The definition is asked before setMatrixDef has given it this view, so an isCellFocusable
    // override must cope with getMatrixView() still being null.
    if (hasStyle(kFocusCell) && definition && definition->isCellFocusable(0, 0)) {
        client->setFocusColumn(0);
        client->setFocusRow(0);
    }
    if (hasStyle(kHeader))
        setHeaderView(new UColumnView(URect(0, 0, getWidth(), getHeaderHeight()), columnList, client));
    updateContentFrame();
    if (definition)
        setMatrixDef(definition);
}

UMatrixView::~UMatrixView()
{
    if (matrixDef) {
        // The definition's pointer to the view is not counted, and others may still hold the
        // definition, so it is cleared before the reference is given up.
        matrixDef->setMatrixView(nullptr);
        matrixDef->release();
    }
    scale->removeDependent(this);
    scale->release();
    columnList->removeDependent(this);
    columnList->release();
    // Messages still queued for this table must not be delivered once it is gone.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this);
}

CmObject* UMatrixView::clone() const
{
    // Tables are not copied: a copy would have to share or duplicate its
    // definition, scale and columns.
    return nullptr;
}

// Runs the action with window drawing deferred, then redraws once. Only the call that switched
// deferral on switches it off, so a nested use, such as deselectAll inside selectAll through an
// exclusive selectRow, leaves the outer one in force. Without a UWindow the action simply runs.
template <typename Action>
void UMatrixView::withDrawingDeferred(Action action)
{
    UWindow* window = tableWindow(this);
    const bool wasDeferred = window && window->isDrawingDeferred();
    if (window && !wasDeferred)
        window->setDrawingDeferred(true);
    action();
    if (window && !wasDeferred) {
        window->setDrawingDeferred(false);
        window->redrawWindow(true);
    }
}

int32 UMatrixView::getColumnCount() const
{
    return int16(columnList->getCount());
}

void UMatrixView::setRowCount(int32 count)
{
    if (count < 0 || count == rowCount)
        return;
    // The replacement row is picked while the selection still has its old size, because afterwards
    // a cut-off row could no longer be found. With 10 rows and row 8 the first selected, shrinking
    // to 5 gives chosen = 4; had row 2 been the first, nothing would be chosen.
    int32 chosen = -1;
    if (count >= 1) {
        if (!hasStyle(kDefinitionSelects) && hasStyle(kSelectAlways)) {
            if (rowCount == 0)
                chosen = 0;
            else if (count < rowCount) {
                const int32 first = getFirstSelectedRow();
                if (first >= count)
                    chosen = count - 1;
            }
        } else if (hasStyle(kDefinitionSelects) && matrixDef) {
            // An existing focus row is left alone. Otherwise the first row the definition reports
            // as selected gets the focus, and row 0 is chosen only if there is none, the style
            // demands a selection and the table was empty.
            if (client->getFocusRow() < 0) {
                int32 found = -1;
                for (int32 row = 0; row < count && found < 0; ++row)
                    if (matrixDef->isRowSelected(row))
                        found = row;
                if (found >= 0)
                    client->setFocusRow(found);
                else if (hasStyle(kSelectAlways) && rowCount == 0)
                    chosen = 0;
            }
        }
    }
    // Count and bit set must both have the new size before selectRow below, which refuses rows
    // outside rowCount and sets a bit in selection.
    rowCount = count;
    selection.setSize(count);
    // A count of 0 turns the focus row into -1, meaning none. The anchor is dropped, not moved to
    // the last row.
    if (client->getFocusRow() >= count)
        client->setFocusRow(count - 1);
    if (client->getAnchorRow() >= count)
        client->setAnchorRow(-1);
    if (chosen >= 0) {
        // selectRow gives the focus to its row only when there is no focus row, so the old one is
        // cleared first.
        client->setFocusRow(-1);
        selectRow(chosen);
    }
    updateContentFrame();
    deferChanged(1);
}

// Takes the height before zooming, whereas getRowHeight returns it zoomed, so the two can differ
// once the scale is zoomed.
void UMatrixView::setRowHeight(int32 height)
{
    scale->setDefaultSize(height);
    updateContentFrame();
}

int32 UMatrixView::getRowHeight() const
{
    return scale->toZoomed(scale->getDefaultSize());
}

bool UMatrixView::isRowSelected(int32 row) const
{
    if (row < 0)
        return false;
    if (hasStyle(kDefinitionSelects))
        return matrixDef && matrixDef->isRowSelected(row);
    return row < selection.getSize() && selection.test(row);
}

void UMatrixView::selectRow(int32 row)
{
    if (row < 0 || row >= rowCount)
        return;
    // deselectAll also clears the focus row, so in an exclusive table without kDefinitionSelects
    // the focus follows the newly selected row.
    if (hasStyle(kExclusive))
        deselectAll();
    // The definition owns the state here, so it is merely told: the bit set, anchor and focus stay
    // untouched, and neither the redraw nor the change message below happens.
    if (hasStyle(kDefinitionSelects)) {
        if (matrixDef)
            matrixDef->onRowSelected(row);
        return;
    }
    // Tested before the bit is set: the first row of a new selection becomes the anchor, and later
    // additions leave it in place.
    if (selection.isEmpty())
        client->setAnchorRow(row);
    selection.set(row);
    if (matrixDef)
        matrixDef->onRowSelected(row);
    if (client->getFocusRow() < 0)
        client->setFocusRow(row);
    client->drawRow(row);
    deferChanged(1);
}

void UMatrixView::deselectRow(int32 row)
{
    if (row < 0)
        return;
    if (hasStyle(kDefinitionSelects)) {
        if (matrixDef)
            matrixDef->onRowDeselected(row);
        return;
    }
    if (row < selection.getSize())
        selection.clear(row);
    // The focus goes only if it was on this row; the anchor stays.
    if (client->getFocusRow() == row)
        client->setFocusRow(-1);
    if (matrixDef)
        matrixDef->onRowDeselected(row);
    client->drawRow(row);
    deferChanged(1);
}

void UMatrixView::selectAll()
{
    // While drawing is deferred, drawRow only invalidates, so a long table is painted once at the
    // end. Rows already selected are skipped and cause no second onRowSelected.
    withDrawingDeferred([this] {
        for (int32 row = 0; row < rowCount; ++row)
            if (!isRowSelected(row))
                selectRow(row);
    });
}

void UMatrixView::deselectAll()
{
    withDrawingDeferred([this] {
        for (int32 row = 0; row < rowCount; ++row)
            if (isRowSelected(row))
                deselectRow(row);
        // deselectRow clears the focus only on a selected row it handles itself. A focus on an
        // unselected row, or in a table with kDefinitionSelects, can outlast the loop and is
        // removed here, with its row redrawn to erase it.
        const int32 focus = client->getFocusRow();
        client->setFocusRow(-1);
        if (focus >= 0)
            client->drawRow(focus);
    });
}

void UMatrixView::showCell(int32 column, int32 row)
{
    client->showCell(column, row);
}

void UMatrixView::redrawRow(int32 row)
{
    // Row -1 stands for the whole cell area and is painted at once unless drawing is deferred;
    // other rows out of range are ignored.
    if (row == -1) {
        client->invalidateAll();
        if (UWindow* window = tableWindow(this); window && !window->isDrawingDeferred())
            window->redrawWindow(true);
        return;
    }
    if (row < 0 || row >= rowCount)
        return;
    client->drawRow(row);
}

int32 UMatrixView::getFirstSelectedRow() const
{
    if (hasStyle(kDefinitionSelects)) {
        // Asks the definition row by row, so the cost grows with the table; callers in a loop
        // should keep the result.
        for (int32 row = 0; matrixDef && row < rowCount; ++row)
            if (matrixDef->isRowSelected(row))
                return row;
        return -1;
    }
    const int32 first = selection.findFirstSet();
    return first >= 0 ? first : -1;
}

int32 UMatrixView::countSelectedRows() const
{
    if (hasStyle(kDefinitionSelects)) {
        int32 count = 0;
        for (int32 row = 0; matrixDef && row < rowCount; ++row)
            count += matrixDef->isRowSelected(row) ? 1 : 0;
        return count;
    }
    return selection.countSet();
}

UDIBitmap* UMatrixView::createDragImage()
{
    const int32 selected = countSelectedRows();
    if (selected <= 0 || !matrixDef)
        return nullptr;
    // Only the first selected rows up to the limit are shown. Three selected rows of height 20
    // give an image 60 high; column 0 is drawn across the full width and the other columns are
    // left out.
    const int32 rows = std::min(selected, kMaxDragImageRows);
    const int32 height = getRowHeight();
    const int32 width = getWidth();
    if (width <= 0 || height <= 0)
        return nullptr;
    auto* image = new UDIBitmap(FTypes::Point(width, height * rows), 32);
    auto* offscreen = new UOffscreen(image);
    if (offscreen->getContext()) {
        // A view of the image's size whose device is the offscreen: the
        // definition draws through an ordinary port, in image coordinates.
        UView canvas(URect(0, 0, width, height * rows));
        canvas.setDrawDevice(offscreen);
        UDrawPort port(&canvas);
        port.getTransform().reset();
        port.setClipRect(URect(0, 0, width, height * rows));
        if (UScheme* scheme = getScheme())
            port.setFont(scheme->getFont(UScheme::kListFont));
        int32 y = 0;
        for (int32 row = 0; row < rowCount && y < height * rows; ++row) {
            if (!isRowSelected(row))
                continue;
            matrixDef->drawCell(port, URect(0, y, width, y + height), 0, row);
            y += height;
        }
        // Detached before the canvas goes out of scope and before the offscreen is released, so
        // the view never refers to a released device.
        canvas.setDrawDevice(nullptr);
    }
    offscreen->release();
    return image;
}

// Adds a reference of its own, unlike setMatrixDef and setColumnList, which take over the
// caller's.
void UMatrixView::setScale(UScale* newScale)
{
    if (!newScale || newScale == scale)
        return;
    scale->removeDependent(this);
    scale->release();
    scale = newScale;
    scale->addRef();
    scale->addDependent(this);
    updateContentFrame();
}

// Takes over the caller's reference. Null is ignored, so a definition can be replaced but not
// removed, and the row count is left as it was.
void UMatrixView::setMatrixDef(UMatrixDef* definition)
{
    if (!definition || definition == matrixDef)
        return;
    if (matrixDef) {
        matrixDef->setMatrixView(nullptr);
        matrixDef->release();
    }
    matrixDef = definition;
    matrixDef->setMatrixView(this);
}

void UMatrixView::setColumnList(UColumnList* list)
{
    if (!list)
        return;
    if (list != columnList) {
        columnList->removeDependent(this);
        columnList->release();
        columnList = list;
        columnList->addDependent(this);
    }
    // Called by hand as if the list had sent a change, so a new list goes through the same
    // resizing and redrawing as an edited one.
    update(columnList, 1);
    if (UColumnView* header = getHeaderView())
        header->setColumnList(columnList);
}

int32 UMatrixView::getAvailableWidth()
{
    int32 width = getWidth();
    if (hasStyle(kVerticalBar))
        if (UScheme* scheme = getScheme())
            width -= scheme->getMetric(UScheme::kScrollBarWidth);
    return width;
}

bool UMatrixView::extendsLastColumn() const
{
    return hasStyle(kExtendLastColumn) || columnList->countVisible() == 1;
}

void UMatrixView::getContentRect(URect& rect)
{
    // Starting from the current frame keeps left and top, and with them the scroll position; only
    // right and bottom are recalculated.
    rect = client->getFrame();
    const int32 width = std::max(getAvailableWidth(), columnList->getVisibleWidth());
    int32 height = 0;
    scale->getPosition(rowCount, height);
    // The cell area fills the visible part, and a click below the last row
    // still lands in it.
    int32 least = getHeight() - getRowHeight();
    if (UView* bar = getHorizontalBar())
        least -= bar->getFrame().getHeight();
    if (UView* header = UScrollView::getHeaderView())
        least -= header->getFrame().getHeight();
    // In a view 300 high without header or bar, rows of 20 give a least height of 280: five rows
    // ending at 100 are stretched to 280, while thirty rows ending at 600 stay at 600.
    height = std::max(height, least);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

void UMatrixView::placeContent()
{
    URect content;
    getContentRect(content);
    if (content != client->getFrame())
        client->setFrame(content, true);
    updateScrollBars();
}

void UMatrixView::updateContentFrame()
{
    placeContent();
    invalidateAll();
}

// The cast relies on the header being the UColumnView the constructor installs; a header of
// another class would break the callers. Null without kHeader.
UColumnView* UMatrixView::getHeaderView() const
{
    return static_cast<UColumnView*>(UScrollView::getHeaderView());
}

void UMatrixView::update(CmObject* subject, int32 message)
{
    if (subject != columnList && subject != scale) {
        // The scroll values, in practice: the cell area moves, then the
        // definition hears of it.
        UScrollView::update(subject, message);
        if (matrixDef)
            matrixDef->update(subject, message);
        return;
    }
    // The definition hears of changed sorting before the cells are redrawn below, so it can put
    // its rows in order first.
    if (subject == columnList && columnList->hasFlag(UColumnList::kSortingChanged) && matrixDef)
        matrixDef->update(subject, message);
    withDrawingDeferred([this] {
        placeContent();
        if (hasStyle(kTransparent))
            invalidateAll();
        else
            client->update(columnList, 1);
    });
}

void UMatrixView::setName(const char* text)
{
    // With a header and exactly one column, the table's name doubles as that column's name and
    // title.
    UColumnView* header = getHeaderView();
    if (header && columnList->getCount() == 1) {
        columnList->getColumn(0)->name = text ? text : "";
        columnList->getColumn(0)->title = text ? text : "";
        header->invalidateAll();
    }
    UView::setName(text);
}

bool UMatrixView::onSizeChanged(const URect& oldBounds)
{
    UScrollView::onSizeChanged(oldBounds);
    if (UColumnView* header = getHeaderView()) {
        const URect& frame = header->getFrame();
        // The header is only ever widened here, so its background reaches the right edge; a
        // narrower table leaves its width alone.
        if (frame.getWidth() < getWidth())
            header->setFrame(URect(frame.left, frame.top, frame.left + getWidth(), frame.bottom), false);
    }
    URect content;
    getContentRect(content);
    if (content != client->getFrame()) {
        client->setFrame(content, true);
        updateScrollBars();
        if (isAttached())
            client->redrawVisible();
    }
    return true;
}

void UMatrixView::setEditControl(UView* control, bool focus)
{
    client->setEditControl(control, focus);
}

UView* UMatrixView::getEditControl() const
{
    return client->getEditControl();
}

// The editor is fully set up before it is handed over, since setEditControl takes the reference
// and is asked to focus it at once.
void UMatrixView::openTextEditor(const URect& rect, const char* text, CmObject* controller, int32 tag,
                                 int32 alignment)
{
    auto* edit = new UTextEdit(rect, 1, text, nullptr, 0);
    if (UScheme* scheme = getScheme())
        edit->setFont(scheme->getFont(UScheme::kListFont));
    edit->setBrush(UBrush(client->getColor(0)));
    edit->setAlignment(alignment);
    edit->setController(controller, tag);
    client->setEditControl(edit, true);
}

// Moves the anchor along with the focus, unlike the cell area's own setter that selectRow uses.
// Nothing is range-checked or redrawn.
void UMatrixView::setFocusRow(int32 row)
{
    client->setFocusRow(row);
    client->setAnchorRow(row);
}

void UMatrixView::setFocusColumn(int32 column)
{
    client->setFocusColumn(column);
}

int32 UMatrixView::getFocusRow() const
{
    return client->getFocusRow();
}

int32 UMatrixView::getFocusColumn() const
{
    return client->getFocusColumn();
}

const UColor& UMatrixView::getColor(int32 index) const
{
    return client->getColor(index);
}

void UMatrixView::setColor(int32 index, const UColor& color)
{
    client->setColor(index, color);
}

void UMatrixView::setColorByName(int32 index, const char* name)
{
    UScheme* scheme = UScheme::getScheme();
    UColor color;
    // An unknown name leaves the colour as it was.
    if (scheme && name && scheme->findSkinColor(name, color))
        client->setColor(index, color);
}

bool UMatrixView::getCellRect(int32 column, int32 row, URect& rect)
{
    return client->getCellRect(column, row, rect);
}

bool UMatrixView::cellAtPoint(const UPoint& where, int32& column, int32& row)
{
    // Only where the clip view shows the cells: a point on the header or a
    // bar is no cell, whatever lies scrolled out beneath it.
    if (!getClientView()->getFrame().pointInside(where) || !contentContainsPoint(where))
        return false;
    // Two steps, in this order: from the table into the clip view, then into the cell area, whose
    // frame moves with scrolling.
    UPoint local(where);
    getClientView()->parentToLocal(local);
    client->parentToLocal(local);
    URect cell;
    return client->cellAt(local, column, row, cell);
}

bool UMatrixView::findCell(const UPoint& where, int32* column, int32* row)
{
    // When cellAtPoint refuses the point early, the caller receives 0 and 0, which looks like a
    // real cell, so the return value must be checked. Either pointer may be null.
    int32 c = 0;
    int32 r = 0;
    const bool found = cellAtPoint(where, c, r);
    if (column)
        *column = c;
    if (row)
        *row = r;
    return found;
}
