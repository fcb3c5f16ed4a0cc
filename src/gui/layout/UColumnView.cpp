/*
 * Draws the header cells from a shared column list and turns mouse input into changes of that
 * list. Mouse moves work out whether the pointer is on a column edge or a title and keep the
 * answer in sizingColumn or hotColumn; a press relies on it and starts a sizing, a sort or a
 * column drag. Both drags poll the mouse in a loop of their own until the button is up. Changes of
 * the list come back through update, which drops column pointers that are no longer listed and
 * redraws. The kTracking bit keeps pointer events from changing the two columns during a press.
 */
#include "gui/layout/UColumnView.h"

#include "core/FDependencies.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/USprite.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnSetup.h"
#include "gui/layout/UScrollView.h"
#include "gui/views/UWindow.h"

CM_REGISTER_CLASS(UColumnView, CmObject, 0);

namespace {

constexpr uint32 kTracking = 0x1;

// Null when the header is in no window or in one that is not a UWindow. The class check makes the
// cast valid, and callers must test the result.
UWindow* windowOfHeader(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

bool scrollsWithoutScreenCopy(const UView* view)
{
    const UView* scroller = view->findScrollView();
    return scroller && (static_cast<const UScrollView*>(scroller)->getStyle() & UScrollView::kNoScreenCopy) != 0;
}

}  // namespace

UColumnView::UColumnView() : UView(URect(0, 0, 0, 0)) {}

UColumnView::UColumnView(const URect& frame, UColumnList* list, UView* content)
    : UView(frame), contentView(content), columnList(list)
{
    if (UScheme* scheme = UScheme::getScheme())
        font = scheme->getFont(UScheme::kColumnFont);
    if (columnList) {
        columnList->addRef();
        columnList->addDependent(this);
    }
    if (contentView) {
        contentView->addRef();
        contentView->addDependent(this);
    }
}

// Hover and tracking state is not copied, so the clone starts with no column under the mouse. The
// group name is, so the clone also saves the list's set-up when it is destroyed.
UColumnView::UColumnView(const UColumnView& other, int32)
    : UView(other.getFrame()), contentView(other.contentView), columnList(other.columnList), font(other.font),
      setupName(other.setupName)
{
    if (columnList) {
        columnList->addRef();
        columnList->addDependent(this);
    }
    if (contentView) {
        contentView->addRef();
        contentView->addDependent(this);
    }
}

UColumnView::~UColumnView()
{
    // Saving must come before the release below, which may drop the last reference to the list.
    if (columnList && !setupName.isEmpty())
        UColumnSetup::save(*columnList, setupName.text());
    if (columnList) {
        columnList->removeDependent(this);
        columnList->release();
    }
    if (contentView) {
        contentView->removeDependent(this);
        contentView->release();
    }
}

CmObject* UColumnView::clone() const
{
    return new UColumnView(*this, 0);
}

void UColumnView::setColumnList(UColumnList* list)
{
    // This return also matters for lifetime: the release below comes before the addRef, so setting
    // the same list again could destroy it if this view held the last reference.
    if (list == columnList)
        return;
    // Both point to columns that the old list owns, so they are cleared before it is released.
    sizingColumn = nullptr;
    hotColumn = nullptr;
    if (columnList) {
        columnList->removeDependent(this);
        columnList->release();
    }
    columnList = list;
    if (columnList) {
        columnList->addRef();
        columnList->addDependent(this);
    }
    if (getWindow())
        refresh();
}

void UColumnView::refresh()
{
    // The area is invalidated even while drawing is deferred; redrawDeferred counts on the early
    // return below and redraws the window itself at the end.
    invalidateAll();
    if (isDrawingDeferred() || !isVisible())
        return;
    if (UWindow* window = windowOfHeader(this))
        window->redrawWindow(true);
}

void UColumnView::restoreSetup(const char* name)
{
    // The name is kept even when nothing is stored under it, so the destructor can write the first
    // set-up there. Restoring announces nothing, so no redraw follows from here.
    setupName = name ? name : "";
    if (columnList && !setupName.isEmpty())
        UColumnSetup::restore(*columnList, setupName.text());
}

void UColumnView::update(CmObject* subject, int32 message)
{
    if (subject && subject == columnList) {
        // A column under the mouse that went with the change is forgotten.
        const auto listed = [this](UColumn* column) {
            // Compares addresses without looking into the column, since one that was removed may
            // already be destroyed.
            for (int32 i = 0; column && i < columnList->getCount(); ++i)
                if (columnList->getColumn(i) == column)
                    return true;
            return false;
        };
        if (!listed(sizingColumn))
            sizingColumn = nullptr;
        if (!listed(hotColumn))
            hotColumn = nullptr;
        refresh();
    } else if (subject && subject == contentView && message == 11) {
        followContentWidth();
    }
}

int32 UColumnView::notify(FMessage*)
{
    return 0;
}

void UColumnView::followContentWidth()
{
    if (!contentView || !columnList)
        return;
    // The header takes the content view's width and keeps its left, top and bottom. With at most
    // one visible column it is 30 wider: content 200 wide gives a header of 230.
    int32 width = contentView->getFrame().getWidth();
    if (columnList->countVisible() <= 1)
        width += 30;
    const URect& frame = getFrame();
    if (width != frame.getWidth())
        setFrame(URect(frame.left, frame.top, frame.left + width, frame.bottom), true);
}

bool UColumnView::draw(const URect& updateRect)
{
    if (!columnList)
        return true;
    UScheme* scheme = getScheme();
    if (!scheme)
        return true;
    UDrawPort port(this);
    // Inside a scroll view that copies no pixels the window's background
    // already shows behind the header.
    if (!scrollsWithoutScreenCopy(this)) {
        if (UWindow* window = windowOfHeader(this))
            port.setBrush(window->getBackColor());
        port.fillRect(updateRect);
    }
    port.setFont(font);
    const URect whole(0, 0, getFrame().getWidth(), getFrame().getHeight());
    const int32 visible = columnList->countVisible();
    if (visible == 0) {
        scheme->drawRaisedBevel(port, whole);
        return true;
    }
    // A sole visible column fills the whole header whatever its own width, and gets no sort mark.
    if (visible == 1) {
        scheme->drawRaisedBevel(port, whole);
        scheme->drawLabel(port, whole, columnList->getVisibleColumn(0)->title.text());
        return true;
    }
    URect saved;
    port.getClipRect(saved);
    int32 x = 0;
    // Here x is the left edge of the next visible cell; the walk ends once that lies past the
    // header's right end.
    for (int32 i = 0; i < columnList->getCount() && x <= whole.right; ++i) {
        const UColumn* column = columnList->getColumn(i);
        if (!column->is(UColumn::kVisible))
            continue;
        const URect cell(x, 0, x + column->width, whole.bottom);
        // The previous cell left the clip narrowed to its title, so the full clip must return
        // before this bevel is drawn.
        port.setClipRect(saved);
        scheme->drawRaisedBevel(port, cell);
        URect text(cell);
        if (columnList->hasFlag(UColumnList::kSort) && column->number == columnList->getSortingColumn()) {
            // The mark sits in a square at the cell's left end. For a cell at x 100 and 20 high
            // the inset is 5, the square runs from 105 to 115 across and 5 to 15 down, and the
            // title starts at 120.
            const int32 inset = cell.getHeight() / 4;
            const URect square(cell.left + inset, cell.top + inset, cell.left + cell.getHeight() - inset,
                               cell.bottom - inset);
            scheme->drawTriangleMark(port, square, !columnList->hasFlag(UColumnList::kReverseSort));
            text.left += cell.getHeight();
        }
        URect clip(cell);
        // Long titles are cut 5 pixels before the cell's right edge; the intersection keeps them
        // inside the clip the port had at the start.
        clip.right -= 5;
        clip.intersect(saved);
        port.setClipRect(clip);
        scheme->drawLabel(port, text, column->title.text());
        x = cell.right;
    }
    port.setClipRect(saved);
    // Space right of the last cell gets an empty bevel: columns adding up to 250 in a header 300
    // wide leave one from 250 to 300.
    if (x < whole.right)
        scheme->drawRaisedBevel(port, URect(x, 0, whole.right, whole.bottom));
    return true;
}

bool UColumnView::onMouseEnter()
{
    // Entering counts as a move to the present position, so a press without further movement
    // already finds its column.
    UPoint where;
    getMousePosition(where);
    return onMouseMove(where);
}

bool UColumnView::onMouseMove(const UPoint& where)
{
    // Without kSize on the list, or with fewer than two columns (hidden ones count), this sets
    // neither sizingColumn nor hotColumn, so titles are not picked out for sorting or moving
    // either.
    if ((trackFlags & kTracking) || !columnList || !columnList->hasFlag(UColumnList::kSize) ||
        columnList->getCount() < 2)
        return false;
    const bool hadZone = sizingColumn != nullptr;
    const bool hadMovable = hotColumn != nullptr && hotColumn->is(UColumn::kMovable);
    sizingColumn = nullptr;
    hotColumn = nullptr;
    int32 left = 0;
    for (int32 i = 0; i < columnList->getCount(); ++i) {
        UColumn* column = columnList->getColumn(i);
        if (!column->is(UColumn::kVisible))
            continue;
        const int32 right = left + column->width;
        // With a zone of 3, a right edge at 100 is caught from 97 to 103. The test comes before
        // the one for titles, so the edge wins over the end of its own title and the first pixels
        // of the next.
        if (where.h >= right - kSizeZone && where.h <= right + kSizeZone && !column->is(UColumn::kFixedWidth)) {
            sizingColumn = column;
            break;
        }
        // The list's option and the column's own bit must both be set, for moving as for sorting.
        const bool grabbable = (columnList->hasFlag(UColumnList::kMove) && column->is(UColumn::kMovable)) ||
                               (columnList->hasFlag(UColumnList::kSort) && column->is(UColumn::kSortable));
        if (grabbable && left < where.h && where.h < right) {
            hotColumn = column;
            break;
        }
        if (where.h < right + kSizeZone)
            break;
        left = right;
    }
    // The cursor is set only when the state differs from what the previous call found. A title
    // that can be sorted but not moved gets no cursor of its own.
    if (sizingColumn) {
        if (!hadZone)
            setCursor(kCursorSplitHorizontal);
    } else if (hotColumn && hotColumn->is(UColumn::kMovable)) {
        if (!hadMovable)
            setCursor(kCursorMoveHand);
    } else if (hadZone || hadMovable) {
        setCursor(-1);
    }
    return true;
}

bool UColumnView::onMouseLeave()
{
    // A drag may leave the header, and its column must stay set until the button is up.
    if (trackFlags & kTracking)
        return false;
    if (sizingColumn || hotColumn)
        setCursor(-1);
    sizingColumn = nullptr;
    hotColumn = nullptr;
    return true;
}

bool UColumnView::onMouseDown(const UPoint&)
{
    if (!columnList)
        return false;
    // The press acts on what the last move found, not on the position passed in. The bit stays set
    // until the chosen action returns, so moves arriving meanwhile are ignored.
    trackFlags |= kTracking;
    UController* controller = UController::getController();
    if (sizingColumn) {
        if (controller && controller->isDoubleClick()) {
            if (IColumnWidthProvider* provider = columnList->getWidthProvider()) {
                // The provider's answer is raised to the column's minimum: 25 with a minimum of 40
                // gives 40. Without a provider a double-click on an edge changes nothing.
                int32 width = provider->getColumnWidth(sizingColumn->number);
                if (width < sizingColumn->minWidth)
                    width = sizingColumn->minWidth;
                if (width != sizingColumn->width) {
                    sizingColumn->width = width;
                    redrawDeferred();
                }
            }
        } else {
            sizeColumn(sizingColumn);
        }
    } else if (hotColumn && (columnList->hasFlag(UColumnList::kMove) || columnList->hasFlag(UColumnList::kSort))) {
        clickTitle(hotColumn);
    }
    trackFlags &= ~kTracking;
    return true;
}

// Gathers the effects of one width change into a single redraw. The announcement reaches update
// and refresh, which stops after invalidating while drawing is deferred; pending changes are
// delivered before the deferral ends, so their effects show in the same redraw. Needs a list.
void UColumnView::redrawDeferred()
{
    UWindow* window = windowOfHeader(this);
    if (window)
        window->setDrawingDeferred(true);
    columnList->changed(1);
    if (FDependencies* dependencies = FDependencies::instance())
        dependencies->deliverDeferredChanges();
    if (window) {
        window->setDrawingDeferred(false);
        window->redrawWindow(true);
    }
}

// Returns only when the button is up. The width changes during the drag, with an announcement for
// each new value, so the table follows the mouse.
void UColumnView::sizeColumn(UColumn* column)
{
    if (!windowOfHeader(this))
        return;
    const int32 startWidth = column->width;
    URect seen;
    getVisibleRect(seen);
    const int32 startLeft = seen.left;
    UPoint start;
    getMousePosition(start);
    int32 lastH = start.h;
    int32 offset = 0;
    while (UMouseTracking::isButtonDown()) {
        UMouseTracking::pause();
        UPoint mouse;
        getMousePosition(mouse);
        // The height is pinned to the starting one, so bringing the point into view does not
        // follow vertical movement.
        mouse.v = start.v;
        if (mouse.h < seen.left || mouse.h > seen.right) {
            scrollPointIntoView(mouse);
            getVisibleRect(seen);
        }
        // Positions are in the header's own coordinates, which shift under a resting mouse when
        // the view scrolls. If the visible left edge went from 0 to 50, 50 is taken off, so
        // scrolling alone does not change the width.
        mouse.h -= seen.left - startLeft;
        if (mouse.h == lastH)
            continue;
        offset += mouse.h - lastH;
        lastH = mouse.h;
        // The width comes from the total offset, not from the last width. Starting at 100 with a
        // minimum of 40, a drag 80 to the left stays at 40, and the mouse must come back 20 before
        // the column grows again.
        int32 width = startWidth + offset;
        if (width < column->minWidth)
            width = column->minWidth;
        if (width != column->width) {
            column->width = width;
            redrawDeferred();
            // The announcement can change the layout around the header, so the visible part is
            // read again.
            getVisibleRect(seen);
        }
    }
}

void UColumnView::clickTitle(UColumn* column)
{
    if (columnList->getCount() < 2)
        return;
    UController* controller = UController::getController();
    // Asked only of a sortable title: the question waits for the mouse.
    if (columnList->hasFlag(UColumnList::kSort) && column->is(UColumn::kSortable) &&
        !(controller && controller->isDragStarted())) {
        uint16 state = UColumnList::kSortingChanged;
        // A click on the sorting column flips the direction; a click on another makes that one the
        // sorting column and clears kReverseSort. With column 2 sorting, clicking 2 reverses it,
        // and clicking 3 then sorts by 3 unreversed.
        if (column->number == columnList->getSortingColumn()) {
            columnList->setFlags(uint16(columnList->getFlags() ^ UColumnList::kReverseSort));
            state |= UColumnList::kDirectionToggled;
        } else {
            columnList->setSortingColumn(column->number);
            columnList->setFlags(uint16(columnList->getFlags() & ~UColumnList::kReverseSort));
        }
        // The setters above announce nothing, so dependents hear of the change once, with column
        // and direction both in place.
        columnList->announce(state);
        return;
    }
    if (column->is(UColumn::kMovable))
        moveColumnByDrag(column);
}

// Paints the sprite that moveColumnByDrag creates; the sprite's user data is the dragged column.
void UColumnView::drawDraggedTitle(UDrawPort& port, USprite& sprite)
{
    URect cell(sprite.getRect());
    cell.left += 1;
    cell.top += 1;
    if (UView* host = sprite.getHostView())
        if (UView* window = host->getWindow())
            port.setBrush(window->getBackColor());
    port.fillRect(cell);
    if (const auto* column = static_cast<const UColumn*>(sprite.getUserData())) {
        URect clip(cell);
        clip.right -= 5;
        URect saved;
        port.getClipRect(saved);
        clip.intersect(saved);
        port.setClipRect(clip);
        port.drawString(column->title.text(), cell, 1, 5);
        // The clip is restored before the frame is drawn, or the frame's right side would be cut
        // off with the title.
        port.setClipRect(saved);
    }
    UPen pen{UColor(0x000000u)};
    pen.setWidth(2);
    port.setPen(pen);
    port.drawRect(cell);
}

void UColumnView::moveColumnByDrag(UColumn* column)
{
    int32 left = 0;
    int32 right = 0;
    if (!columnList->getColumnExtent(column->number, left, right))
        return;
    // The origin is a place in the full list, hidden columns included, as is the count made after
    // the drag.
    int32 origin = 0;
    while (origin < columnList->getCount() && columnList->getColumn(origin) != column)
        ++origin;
    const int32 height = getFrame().getHeight();
    UPoint start;
    getMousePosition(start);
    auto* sprite = new USprite(this, URect(left, 0, right, height), 0, drawDraggedTitle, UPoint(left, 0), column);
    sprite->setPosition(UPoint(left, 0));
    sprite->show();
    URect seen;
    getVisibleRect(seen);
    int32 lastH = start.h;
    while (UMouseTracking::isButtonDown()) {
        UMouseTracking::pause();
        UPoint mouse;
        getMousePosition(mouse);
        if (mouse.h < seen.left || mouse.h > seen.right) {
            // The sprite is off the screen while the view scrolls and reappears at its new place.
            sprite->hide();
            scrollPointIntoView(mouse);
            getVisibleRect(seen);
            // Unlike in sizeColumn, scrolling is not taken out: the sprite and the column edges
            // share the header's coordinates, so the distance must include the scrolled part.
            sprite->moveTo(UPoint(left + mouse.h - start.h, 0));
            sprite->show();
        } else if (mouse.h != lastH) {
            sprite->moveTo(UPoint(left + mouse.h - start.h, 0));
        }
        lastH = mouse.h;
    }
    sprite->hide();
    sprite->release();
    const int32 offset = lastH - start.h;
    if (offset == 0)
        return;
    const int32 target = left + offset;
    int32 count = 0;
    int32 edge = 0;
    // Counts the columns whose left edge is at or before the dragged cell's new left edge. Hidden
    // columns add no width but are counted, since the result is a place in the full list.
    for (int32 i = 0; i < columnList->getCount(); ++i) {
        if (edge > target)
            break;
        ++count;
        const UColumn* walked = columnList->getColumn(i);
        if (walked->is(UColumn::kVisible))
            edge += walked->width;
    }
    // When the dragged column is itself among those counted, its place is one less. With three
    // columns of 100, dragging the first by 120 gives target 120, count 2 and destination 1;
    // dragging the last by -150 gives target 50, count 1 and destination 1. A target left of 0
    // gives destination 0.
    const int32 destination = origin >= count ? count : count - 1;
    columnList->moveColumn(origin, destination);
}
