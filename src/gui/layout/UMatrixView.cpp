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
#include "gui/values/UIntValue.h"
#include "gui/views/UWindow.h"

namespace {

UWindow* tableWindow(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

int32 schemeRowHeight(UView* view)
{
    UScheme* scheme = view->getScheme();
    const int32 height = scheme ? scheme->getMetric(UScheme::kListRowHeight) : 0;
    return height > 0 ? height : 16;
}

}  // namespace

UMatrixView::UMatrixView(const URect& frame, uint64 tableStyle, UMatrixDef* definition, UColumnList* columns,
                         int32 titleHeight, uint32 options)
    : UScrollView(frame), columnList(columns), drawOptions(options), style(tableStyle)
{
    if (style & kLinesToBottom)
        style |= kVerticalLines;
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
    headerHeight = (style & kTitle) ? titleHeight : 0;
    const int32 width = std::max(getAvailableWidth(), columnList->getVisibleWidth());
    client = new UMatrixClient(URect(0, headerHeight, width, headerHeight + 100), this, (style & kTypeAhead) != 0);
    client->setFocusable((style & (kFocusCell | kSelect)) != 0);
    addSubView(client);
    if ((style & kFocusCell) && definition && definition->isCellFocusable(0, 0)) {
        client->setFocusColumn(0);
        client->setFocusRow(0);
    }
    if (style & kTitle) {
        style |= kHeaderFollows;
        headerView = new UColumnView(URect(0, 0, getWidth(), headerHeight), columnList, client);
        addSubView(headerView);
    }
    getVerticalScrollValue()->addDependent(this);
    getHorizontalScrollValue()->addDependent(this);
    updateContentFrame();
    if (definition)
        setMatrixDef(definition);
}

UMatrixView::~UMatrixView()
{
    getVerticalScrollValue()->removeDependent(this);
    getHorizontalScrollValue()->removeDependent(this);
    if (matrixDef) {
        matrixDef->setMatrixView(nullptr);
        matrixDef->release();
    }
    scale->removeDependent(this);
    scale->release();
    columnList->removeDependent(this);
    columnList->release();
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this);
}

CmObject* UMatrixView::clone() const
{
    // Tables are not copied: a copy would have to share or duplicate its
    // definition, scale and columns.
    return nullptr;
}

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
    int32 chosen = -1;
    if (count >= 1) {
        if (!(style & kDefinitionSelects) && (style & kSelectAlways)) {
            if (rowCount == 0)
                chosen = 0;
            else if (count < rowCount) {
                const int32 first = getFirstSelectedRow();
                if (first >= count)
                    chosen = count - 1;
            }
        } else if ((style & kDefinitionSelects) && matrixDef) {
            if (client->getFocusRow() < 0) {
                int32 found = -1;
                for (int32 row = 0; row < count && found < 0; ++row)
                    if (matrixDef->isRowSelected(row))
                        found = row;
                if (found >= 0)
                    client->setFocusRow(found);
                else if ((style & kSelectAlways) && rowCount == 0)
                    chosen = 0;
            }
        }
    }
    rowCount = count;
    selection.setSize(count);
    if (client->getFocusRow() >= count)
        client->setFocusRow(count - 1);
    if (client->getAnchorRow() >= count)
        client->setAnchorRow(-1);
    if (chosen >= 0) {
        client->setFocusRow(-1);
        selectRow(chosen);
    }
    updateContentFrame();
    deferChanged(1);
}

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
    if (style & kDefinitionSelects)
        return matrixDef && matrixDef->isRowSelected(row);
    return row < selection.getSize() && selection.test(row);
}

void UMatrixView::selectRow(int32 row)
{
    if (row < 0 || row >= rowCount)
        return;
    if (style & kExclusive)
        deselectAll();
    if (style & kDefinitionSelects) {
        if (matrixDef)
            matrixDef->onRowSelected(row);
        return;
    }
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
    if (style & kDefinitionSelects) {
        if (matrixDef)
            matrixDef->onRowDeselected(row);
        return;
    }
    if (row < selection.getSize())
        selection.clear(row);
    if (client->getFocusRow() == row)
        client->setFocusRow(-1);
    if (matrixDef)
        matrixDef->onRowDeselected(row);
    client->drawRow(row);
    deferChanged(1);
}

void UMatrixView::selectAll()
{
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
    if (style & kDefinitionSelects) {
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
    if (style & kDefinitionSelects) {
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
        canvas.setDrawDevice(nullptr);
    }
    offscreen->release();
    return image;
}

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
    update(columnList, 1);
    if (headerView)
        headerView->setColumnList(columnList);
}

int32 UMatrixView::getAvailableWidth()
{
    int32 width = getWidth();
    if (style & 0x2)
        if (UScheme* scheme = getScheme())
            width -= scheme->getMetric(UScheme::kScrollBarWidth);
    return width;
}

bool UMatrixView::extendsLastColumn() const
{
    return (style & kExtendLastColumn) != 0 || columnList->countVisible() == 1;
}

void UMatrixView::getContentRect(URect& rect)
{
    rect = client->getFrame();
    const int32 width = std::max(getAvailableWidth(), columnList->getVisibleWidth());
    int32 height = 0;
    scale->getPosition(rowCount, height);
    // The cell area fills the visible part, and a click below the last row
    // still lands in it.
    const int32 least = getHeight() - getRowHeight() - headerHeight;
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
    layoutScrolling();
}

// TODO: the completed scroll view's clip view and bars scroll the content;
// until then the table keeps its scroll values' ranges and moves its cell
// area (and header) itself.
void UMatrixView::layoutScrolling()
{
    const int32 visibleHeight = std::max(0, getHeight() - headerHeight);
    const int32 unitV = getVerticalUnit() > 0 ? getVerticalUnit() : 1;
    const int32 rangeV = std::max(0, client->getFrame().getHeight() - visibleHeight);
    getVerticalScrollValue()->setMax((rangeV + unitV - 1) / unitV);
    const int32 unitH = getHorizontalUnit() > 0 ? getHorizontalUnit() : 1;
    const int32 rangeH = std::max(0, client->getFrame().getWidth() - getWidth());
    getHorizontalScrollValue()->setMax((rangeH + unitH - 1) / unitH);
}

void UMatrixView::updateContentFrame()
{
    placeContent();
    invalidateAll();
}

void UMatrixView::update(CmObject* subject, int32 message)
{
    if (subject == getVerticalScrollValue() || subject == getHorizontalScrollValue()) {
        if (message != 1)
            return;
        const int32 unitV = getVerticalUnit() > 0 ? getVerticalUnit() : 1;
        const int32 unitH = getHorizontalUnit() > 0 ? getHorizontalUnit() : 1;
        const int32 top = headerHeight - getVerticalScrollValue()->getValue() * unitV;
        const int32 left = -getHorizontalScrollValue()->getValue() * unitH;
        const URect& frame = client->getFrame();
        if (frame.top != top || frame.left != left) {
            client->setFrame(URect(left, top, left + frame.getWidth(), top + frame.getHeight()), true);
            if (headerView && (style & kHeaderFollows)) {
                const URect& header = headerView->getFrame();
                headerView->setFrame(URect(left, header.top, left + header.getWidth(), header.bottom), true);
            }
        }
        if (matrixDef)
            matrixDef->update(subject, message);
        return;
    }
    if (subject != columnList && subject != scale) {
        if (matrixDef)
            matrixDef->update(subject, message);
        return;
    }
    if (subject == columnList && columnList->hasFlag(UColumnList::kSortingChanged) && matrixDef)
        matrixDef->update(subject, message);
    withDrawingDeferred([this] {
        placeContent();
        if (style & kInvalidateOnChange)
            invalidateAll();
        else
            client->update(columnList, 1);
    });
}

void UMatrixView::setName(const char* text)
{
    if (headerView && columnList->getCount() == 1) {
        columnList->getColumn(0)->name = text ? text : "";
        columnList->getColumn(0)->title = text ? text : "";
        headerView->invalidateAll();
    }
    UView::setName(text);
}

bool UMatrixView::onSizeChanged(const URect& oldBounds)
{
    UScrollView::onSizeChanged(oldBounds);
    if (headerView) {
        const URect& header = headerView->getFrame();
        if (header.getWidth() < getWidth())
            headerView->setFrame(URect(header.left, header.top, header.left + getWidth(), header.bottom), false);
    }
    URect content;
    getContentRect(content);
    if (content != client->getFrame()) {
        client->setFrame(content, true);
        layoutScrolling();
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
    if (scheme && name && scheme->findSkinColor(name, color))
        client->setColor(index, color);
}

bool UMatrixView::getCellRect(int32 column, int32 row, URect& rect)
{
    return client->getCellRect(column, row, rect);
}

bool UMatrixView::cellAtPoint(const UPoint& where, int32& column, int32& row)
{
    const URect& frame = client->getFrame();
    if (where.v < headerHeight || where.h < 0 || where.v >= getHeight() || where.h >= getWidth())
        return false;
    UPoint local(where.h - frame.left, where.v - frame.top);
    URect cell;
    return client->cellAt(local, column, row, cell);
}

bool UMatrixView::findCell(const UPoint& where, int32* column, int32* row)
{
    int32 c = 0;
    int32 r = 0;
    const bool found = cellAtPoint(where, c, r);
    if (column)
        *column = c;
    if (row)
        *row = r;
    return found;
}
