/*
 * Shows a view in a pop-up window and runs an event loop of its own until the user picks a row or
 * gives up. The loop in popup lasts while openSelectorWindow points to its window, and close
 * clears that pointer, so closing the window also ends the loop. The window turns mouse and key
 * input into hover and finish, while the selectors translate points, rows and selections for a
 * matrix or a tree. The window reports through pointers to the caller's row and column and to a
 * local of popup, so finish must run before popup returns.
 */
#include "gui/controls/UPopupSelector.h"

#include <cstring>
#include <utility>

#include "containers/CmArray.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "frame/UController.h"
#include "gui/bitmaps/IWindowShape.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UMatrixView.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindowEventHandler.h"

namespace {

// Both the sign that a pop-up is open and the condition of the loops in popup and track.
UPopupSelectorWindow* openSelectorWindow = nullptr;

// Room the pop-up keeps from the screen's edges.
constexpr int32 kScreenMargin = 8;

}  // namespace

// ---- the selector ---------------------------------------------------------------------------

bool UPopupSelector::isOpen()
{
    return openSelectorWindow != nullptr;
}

bool UPopupSelector::popup(const UPoint& anchor, int32* row, int32* column, int32 windowStyle)
{
    // A second pop-up is refused while one is open, and row and column are then left untouched.
    if (openSelectorWindow || !view || !row || !column)
        return false;
    // The view moves to the origin, its place inside the window; the same size moved to the anchor
    // becomes the window's rectangle.
    URect frame(0, 0, view->getFrame().getWidth(), view->getFrame().getHeight());
    view->setFrame(frame, false);
    URect rect(frame);
    rect.offset(anchor.h, anchor.v);
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->moveRectOntoScreen(anchor, rect, kScreenMargin);

    bool result = false;
    auto* window = new UPopupSelectorWindow(this, uint32(windowStyle), view, rect, row, column, &result);
    // With the button still down, the next release belongs to the press that opened the pop-up,
    // and onMouseUp has to know that.
    if (UMouseTracking::isButtonDown())
        window->setOpeningPress(UMouseTracking::getGlobalMouse());
    // Set before show, so a close during show already clears it and the loop does not start.
    openSelectorWindow = window;
    window->show();
    UController* app = UController::getController();
    if (app)
        app->setFocusView(window);
    // Tracking has to run inside the loop; a suspension found here is put back afterwards.
    const bool wasSuspended = app ? app->suspendMouseTracking(false) : false;
    // Another pop-up may hold the capture, so it gets it back at the end.
    UWindow* previousCapture = UWindowEventHandler::getCapturingPopup();
    UWindowEventHandler::setCapturingPopup(window);
    while (openSelectorWindow == window)
        if (!UController::processPending())
        {
            window->finish(false);
            break;
        }
    UWindowEventHandler::setCapturingPopup(previousCapture);
    if (app && wasSuspended)
        app->suspendMouseTracking(true);
    return result;
}

UMatrixPopupSelector::UMatrixPopupSelector(UMatrixView* matrix) : UPopupSelector(matrix) {}

bool UMatrixPopupSelector::hitTest(const UPoint& where, int32* row, int32* column)
{
    // findCell takes the column before the row, the reverse of hitTest. Both are int32 pointers,
    // so the compiler would not notice a swap.
    return static_cast<UMatrixView*>(view)->findCell(where, column, row);
}

void UMatrixPopupSelector::select(int32 row, int32, bool on)
{
    auto* matrix = static_cast<UMatrixView*>(view);
    if (on)
        matrix->selectRow(row);
    else
        matrix->deselectRow(row);
}

bool UMatrixPopupSelector::getSelection(int32* row, int32*)
{
    *row = static_cast<UMatrixView*>(view)->getFirstSelectedRow();
    return *row >= 0;
}

GTreeViewPopupSelector::GTreeViewPopupSelector(GTreeView* treeView) : UPopupSelector(treeView) {}

GTreeView* GTreeViewPopupSelector::getTreeView() const
{
    return static_cast<GTreeView*>(view);
}

bool GTreeViewPopupSelector::hitTest(const UPoint& where, int32* row, int32* column)
{
    GTreeEntry* entry = nullptr;
    int32 index = -1;
    if (!getTreeView()->getEntryAtPoint(where, &entry, &index))
        return false;
    *row = index;
    *column = 0;
    return true;
}

void GTreeViewPopupSelector::select(int32 row, int32, bool on)
{
    GTreeViewer* viewer = getTreeView()->getViewer();
    GTreeRow found;
    // Only the index is set; findRow looks up the entry. An index that has no row any more is
    // skipped.
    found.index = row;
    if (viewer && row >= 0 && viewer->findRow(found))
        getTreeView()->setEntrySelected(found.entry, on);
}

bool GTreeViewPopupSelector::getSelection(int32* row, int32*)
{
    GTreeEntry* current = getTreeView()->getCurrent();
    *row = current ? getTreeView()->getRowOfEntry(current) : -1;
    return *row >= 0;
}

bool GTreeViewPopupSelector::handleClick(const UPoint& where)
{
    return getTreeView()->clickExpanderAt(where);
}

// ---- the selector's window ------------------------------------------------------------------

UPopupSelectorWindow::UPopupSelectorWindow(UPopupSelector* owner, uint32 windowStyle, UView* content,
                                           const URect& frame, int32* rowOut, int32* columnOut, bool* resultOut)
    : UPopupWindow(frame, windowStyle, nullptr), selector(owner), row(rowOut), column(columnOut), result(resultOut)
{
    // The scroll view that track moves: the single one inside the content, or else the content
    // itself if it is one.
    CmArray scrollViews;
    content->findSubViewsOfClass("UScrollView", scrollViews, true);
    if (scrollViews.getCount() == 1)
        scrollView = static_cast<UScrollView*>(scrollViews.at(0));
    else if (content->isKindOf("UScrollView"))
        scrollView = static_cast<UScrollView*>(content);
    if (IWindowShape* shape = selector->getWindowShape())
        setShape(shape);
    // The content stays its owner's: the window holds a reference of its own.
    content->addRef();
    addSubView(content);
    *result = false;
    setFocusable(true);
    // Starts from the present selection, so the first hover over another row can take the old mark
    // off.
    selector->getSelection(row, column);
}

bool UPopupSelectorWindow::isA(const char* className) const
{
    return className && std::strcmp(className, "UPopupSelectorWindow") == 0;
}

bool UPopupSelectorWindow::isKindOf(const char* className) const
{
    // The qualified call checks this class's own name even when a subclass overrides isA.
    return UPopupSelectorWindow::isA(className) || UPopupWindow::isKindOf(className);
}

UView* UPopupSelectorWindow::getContent()
{
    return getFirstSubView();
}

// A pick counts only when a row or column is known: row 4, column 0 gives true, while -1 and -1
// give false even when picked is set. The result is written before the window closes.
void UPopupSelectorWindow::finish(bool picked)
{
    *result = picked && !(*row < 0 && *column < 0);
    deactivate();
}

bool UPopupSelectorWindow::deactivate()
{
    close();
    return true;
}

void UPopupSelectorWindow::close()
{
    // However the window ends, the loop of popup ends with it.
    if (openSelectorWindow == this)
        openSelectorWindow = nullptr;
    // The content goes back to its owner, who keeps using it.
    if (UView* content = getContent())
    {
        // The release balances the reference taken in the constructor. A second close finds no
        // content, so it happens only once.
        removeSubView(content);
        content->release();
    }
    UPopupWindow::close();
}

void UPopupSelectorWindow::hover(const UPoint& windowPoint)
{
    UView* content = getContent();
    if (!content)
        return;
    UPoint point(windowPoint);
    content->windowToLocal(point);
    int32 r = -1;
    int32 c = -1;
    URect local;
    content->getLocalRect(local);
    // Outside the content the selector is not asked, and both numbers become -1, which clears the
    // mark.
    if (!local.pointInside(point) || !selector->hitTest(point, &r, &c))
        r = c = -1;
    if (r == *row && c == *column)
        return;
    // The old row is unmarked before the new one is marked: going from row 2 to row 3 calls select
    // for 2 with false, then for 3 with true.
    if (*row != -1 || *column != -1)
        selector->select(*row, *column, false);
    *row = r;
    *column = c;
    if (r != -1 || c != -1)
        selector->select(r, c, true);
}

void UPopupSelectorWindow::setOpeningPress(const UPoint& global)
{
    openingPress = true;
    dragged = false;
    pressedAt = global;
}

bool UPopupSelectorWindow::onMouseMove(const UPoint& where)
{
    if (openingPress && !dragged)
    {
        UPoint global(where);
        localToGlobal(global);
        // Once set, the drag mark stays, so moving back to the starting point does not turn the
        // drag into a click.
        dragged = UMouseTracking::isDrag(pressedAt, global);
    }
    UPoint inWindow(where);
    localToWindow(inWindow);
    hover(inWindow);
    return true;
}

bool UPopupSelectorWindow::onMouseUp(const UPoint& where)
{
    // The release of the press that opened the pop-up: after a click it
    // leaves the pop-up open for the next click, after a drag it picks the
    // row under it. A press in the pop-up tracks its own release.
    if (!std::exchange(openingPress, false) || !dragged)
        return true;
    UView* content = getContent();
    if (!content)
        return true;
    UPoint inWindow(where);
    localToWindow(inWindow);
    UPoint inContent(inWindow);
    content->windowToLocal(inContent);
    URect local;
    content->getLocalRect(local);
    if (local.pointInside(inContent))
    {
        // Brings row and column up to the point of release before finish reads them.
        hover(inWindow);
        finish(true);
    }
    return true;
}

bool UPopupSelectorWindow::onMouseEnter()
{
    UPoint where;
    getMousePosition(where);
    return onMouseMove(where);
}

int32 UPopupSelectorWindow::scrollInterval(int32 distance)
{
    // The further outside the pointer is, the shorter the wait: distances 0 to 9 give 105 ticks,
    // 35 gives 105 - 45 = 60, and from 70 on the result would be 0 or less, so 5 is used.
    const int32 interval = 105 - 15 * (distance / 10);
    return interval < 4 ? 5 : interval;
}

bool UPopupSelectorWindow::onMouseDown(const UPoint& where)
{
    openingPress = false;
    UView* content = getContent();
    if (!content)
        return true;
    UPoint point(where);
    localToWindow(point);
    content->windowToLocal(point);
    URect local;
    content->getLocalRect(local);
    if (!local.pointInside(point))
        return true;
    // The selector comes first, so a click on a tree's expander is used up there and picks no row.
    if (selector->handleClick(point))
        return true;
    UView* hit = content->findSubViewAt(point, true);
    // A control inside the content gets the press through the content's own handling; any other
    // spot starts the tracking of rows.
    if (hit && hit != content && hit->isKindOf("UControl"))
        return content->onMouseDown(point);
    track();
    return true;
}

void UPopupSelectorWindow::track()
{
    // The window may close inside the loop; it stays alive until the end.
    addRef();
    // Counting from the press delays the first scroll step by one full interval.
    int64 lastScroll = UController::getCurrentTicks();
    while (openSelectorWindow == this)
    {
        // Not null here: close clears openSelectorWindow before it takes the content out, so the
        // loop condition covers it.
        UView* content = getContent();
        UPoint global = UMouseTracking::getGlobalMouse();
        UPoint inContent(global);
        content->globalToLocal(inContent);
        URect local;
        content->getLocalRect(local);
        // The row under the pointer is the one a release picks, even when
        // the button went up before the first poll.
        UPoint inWindow(global);
        globalToLocal(inWindow);
        localToWindow(inWindow);
        hover(inWindow);
        if (!UMouseTracking::isButtonDown())
        {
            // A release outside the content picks nothing and leaves the window open.
            if (local.pointInside(inContent))
                finish(true);
            break;
        }
        if (scrollView && (inContent.v < 0 || inContent.v > local.getHeight()))
        {
            const bool above = inContent.v < 0;
            const int32 distance = above ? -inContent.v : inContent.v - local.getHeight();
            const int64 now = UController::getCurrentTicks();
            if (now - lastScroll > scrollInterval(distance))
            {
                UScheme* scheme = UScheme::getScheme();
                // A vertical unit of 2 or more moves the value by 1 per step; a smaller one moves
                // it by the scheme's list row height, or by 1 without a scheme.
                const int32 step = scrollView->getVerticalUnit() >= 2
                                       ? 1
                                       : (scheme ? scheme->getMetric(UScheme::kListRowHeight) : 1);
                if (UValue* position = scrollView->getVerticalScrollValue())
                    position->setValue(position->getValue() + (above ? -step : step));
                lastScroll = now;
            }
        }
        UMouseTracking::pause();
        // Checked again after the pause, so finish runs only on a window that is still open.
        if (openSelectorWindow == this && UController::isUserCancel())
        {
            finish(false);
            break;
        }
    }
    release();
}

bool UPopupSelectorWindow::offerKey(UView* target, const UKeyCode& key)
{
    if (target->onKeyDown(key))
        return true;
    // A view is offered the key before its subviews, depth first, until one takes it.
    for (UView* sub = target->getFirstSubView(); sub; sub = target->getNextSubView(sub))
        if (offerKey(sub, key))
            return true;
    return false;
}

bool UPopupSelectorWindow::onKeyDown(const UKeyCode& key)
{
    if (key.virtualKey == UVirtualKeys::kEscape)
        finish(false);
    else if (key.virtualKey == UVirtualKeys::kReturn)
    {
        // Keys move the selection without hover, so row and column are read afresh. With nothing
        // selected, Return leaves the pop-up open.
        if (selector->getSelection(row, column))
            finish(true);
    }
    else if (UView* content = getContent())
        offerKey(content, key);
    // Keys nobody used also count as handled and go no further.
    return true;
}
