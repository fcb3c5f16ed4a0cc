/*
 * Steers a drag package over the views of one window and decides at each step which view is its
 * target. A step either keeps the target and asks it again through onDragOver, or leaves it and
 * searches the window's tree from the root in the same call. The bits in state carry the outcome
 * from step to step: whether the target accepts, which axis is locked, and whether the feedback or
 * the outline is on screen. beginReceive has to come before dragWithin, which does nothing without
 * a targetWindow.
 */
#include <cstdlib>
#include <vector>

#include "containers/CmContainer.h"
#include "core/FMessage.h"
#include "editing/IDragFeedback.h"
#include "editing/UDragPack.h"
#include "frame/UController.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"

// How a drag follows the mouse over the views of a window: the window's root
// view calls beginReceive when a drag enters, dragWithin as it moves (and
// every 10 ms while it rests), the target's onDrop when the button goes up
// over an accepting view, and dragLeave when it leaves.

void UDragPack::beginReceive(tw::platform::Drag* drag, UWindow* window)
{
    if (UDragPack* pack = getCurrent())
    {
        // The package already running is used again; this reference is matched by the release at
        // the end of dragLeave.
        pack->incRef();
        // An own drag keeps its platform drag; the event's is the same one
        // or, from the test glue, a stand-in.
        if (!pack->ownsDrag)
            pack->dragRef = drag;
        pack->targetWindow = window;
        return;
    }
    auto* pack = new UDragPack(drag);
    pack->targetWindow = window;
}

// The point is in the coordinates of view. A view is asked before its sub-views, so a parent that
// takes the drag in onDragEnter keeps it from its children, and a disabled view shuts out its
// whole branch.
void UDragPack::findTarget(UView* view, const UPoint& point)
{
    if (!view || !view->isEnabled())
        return;
    URect visible;
    if (view->getVisibleRect(visible) && visible.pointInside(point))
    {
        // Made the target before it is asked, so that onDragEnter already finds the view set in
        // the package; a refusal takes it back.
        setTargetView(view);
        if (view->onDragEnter(point, this))
        {
            // Entering and accepting are separate answers: a view that refuses here stays the
            // target and is asked again at the next step.
            if (view->onDragOver(point, this))
                state |= kAccepted;
            else
                state &= ~kAccepted;
            UController::getMouseLocation(mousePosition);
            if (!(state & kOutlineShown) && (state & kAccepted))
                showFeedback();
            return;
        }
        if (targetView)
            setTargetView(nullptr);
    }
    CmIterator* walk = view->newSubViewIterator();
    if (!walk)
        return;
    std::vector<UView*> children;
    while (!walk->isDone())
        children.push_back(static_cast<UView*>(walk->next()));
    delete walk;
    // Top-most first: the sub-view added last lies on top.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        UPoint local(point);
        (*child)->parentToLocal(local);
        findTarget(*child, local);
        if (targetView)
            return;
    }
}

// Needs a target. The view hears of the leaving first, then the feedback goes while targetView is
// still set, and only then is the target cleared.
void UDragPack::leaveTarget(const UPoint& global, bool dropped)
{
    UView* left = targetView;
    UPoint local(global);
    left->globalToLocal(local);
    left->onDragLeave(local, this);
    // The view may have ended the drag's visit itself.
    if (targetView != left)
        return;
    hideFeedback();
    removeFeedback();
    // A target left forgets its axis: it is decided again in the source view.
    state &= ~(kAccepted | kVerticalOnly | kHorizontalOnly);
    if (!isSourceView(left) && !dropped)
        scroller.reset();
    setTargetView(nullptr);
}

void UDragPack::constrain(UPoint& global)
{
    if (!(state & (kCanConstrain | kCanConstrainToo)) || !isSourceView(targetView))
        return;
    // With kConstrainAlways the axis is chosen anew at each step; otherwise the first choice holds
    // until the modifier is let go.
    if (state & kConstrainAlways)
        state &= ~(kVerticalOnly | kHorizontalOnly);
    else if (!isConstrained(modifiers))
    {
        state &= ~(kVerticalOnly | kHorizontalOnly);
        return;
    }
    if (!(state & (kVerticalOnly | kHorizontalOnly)))
    {
        UPoint mouse;
        sourceView->getMousePosition(mouse);
        // With the start at (100, 100), a mouse at (130, 110) gives dx 30 and dy 10: horizontal,
        // so v is held at the start's value. Equal distances choose vertical.
        const int32 dx = std::abs(mouse.h - startPositionLocal.h);
        const int32 dy = std::abs(mouse.v - startPositionLocal.v);
        state |= dx > dy ? kHorizontalOnly : kVerticalOnly;
    }
    UPoint start(startPositionLocal);
    sourceView->localToGlobal(start);
    if (state & kVerticalOnly)
        global.h = start.h;
    else
        global.v = start.v;
}

// Needs a target. It runs on resting steps too, so the content goes on scrolling under a still
// mouse.
void UDragPack::autoScroll(const UPoint& global)
{
    if (targetView->getFlags() & UView::kNoDragAutoScroll)
        return;
    // The buttons as the platform holds them now: no mouse events reach the
    // controller while the platform's drag runs.
    if (UCarbonEventHandler::getHeldMouseButtons() == 0 || !scroller.computeStep(targetView))
        return;
    const bool accepted = isAccepted();
    // The feedback leaves the screen while the content moves under it, so
    // that nothing of it is scrolled along.
    const bool hidden = feedback && accepted && (state & kFeedbackShown);
    if (hidden)
        hideFeedback();
    scroller.scroll();
    if (feedback && accepted && !(state & kFeedbackShown))
        showFeedback();
    if (!targetView)
        return;
    UPoint local(global);
    targetView->globalToLocal(local);
    // Other content may now lie under the same point, so the view is asked again; only a changed
    // answer touches the flag and the feedback.
    const bool again = targetView->onDragOver(local, this);
    if (again == accepted)
        return;
    if (again)
    {
        state |= kAccepted;
        showFeedback();
    }
    else
    {
        state &= ~kAccepted;
        hideFeedback();
    }
}

void UDragPack::dragWithin(const UPoint& where)
{
    if (!targetWindow)
        return;
    modifiers = UController::updateKeyModifiers();
    UPoint global(where);
    if (targetView)
    {
        UPoint local(global);
        targetView->globalToLocal(local);
        URect visible;
        // Tested with the real mouse, before constrain: a drag held to one axis still leaves the
        // view once the mouse itself is outside.
        const bool inside = targetView->getVisibleRect(visible) && visible.pointInside(local);
        if (!inside || targetView->getWindow() != targetWindow)
        {
            // No return here: the search at the end looks for a new target in the same step.
            leaveTarget(global, false);
        }
        else
        {
            constrain(global);
            local = global;
            targetView->globalToLocal(local);
            const bool accepted = targetView->onDragOver(local, this);
            if (accepted)
                state |= kAccepted;
            else
                state &= ~kAccepted;
            if (!targetView)
                return;
            if (accepted)
            {
                // A resting mouse repeats the step with the same point, so a feedback on screen is
                // moved only when the point has changed.
                if (feedback && !(state & kFeedbackShown))
                {
                    mousePosition = global;
                    showFeedback();
                }
                else if (feedback && (global.h != mousePosition.h || global.v != mousePosition.v))
                    feedback->move(this, targetView, global);
            }
            else
                hideFeedback();
            mousePosition = global;
            autoScroll(global);
            return;
        }
    }
    UPoint local(global);
    targetWindow->globalToLocal(local);
    findTarget(targetWindow, local);
}

void UDragPack::dragLeave(const UPoint& global)
{
    if (targetView)
        leaveTarget(global, dropResult != 0);
    targetWindow = nullptr;
    scroller.reset();
    state &= ~kAccepted;
    // Comes last because it may free the package; no member may be touched after it.
    release();
}

int32 UDragPack::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Idle"))
        return 1;
    if (!message->is("Drop"))
        return UDataPackage::notify(message);
    UDragPack* pack = getCurrent();
    auto* view = static_cast<UView*>(message->getObjectAttr("View"));
    if (!pack || !view || !view->isKindOf("UView"))
        return 0;
    UPoint local;
    pack->getMousePosition(local);
    view->globalToLocal(local);
    // The drop result is read only after onDrop has run; a result of 0 leaves the window's place
    // in the stack alone.
    view->onDrop(local, pack);
    if (UView* window = view->getWindow(); window && window->isKindOf("UWindow") && pack->getDropResult() != 0)
        static_cast<UWindow*>(window)->bringToFront();
    pack->release();
    return 0;
}

void UDragPack::update(CmObject* changedObject, int32 message)
{
    // A target destroyed during the drag: forget it, nothing dangles.
    if (message == 2 && changedObject && changedObject == targetView)
    {
        targetView->removeDependent(this);
        targetView = nullptr;
        state &= ~kAccepted;
    }
    UDataPackage::update(changedObject, message);
}

// ---- the outline drawn without a feedback ---------------------------------------------------

int32 UDragPack::drawDragRegion(int32 message, const UPoint& showOrigin, const UPoint& hideOrigin, void* package)
{
    auto* pack = static_cast<UDragPack*>(package);
    if (!pack)
        return -1;
    switch (message)
    {
    case kDrawIdle:
        // A modifier pressed or released while the mouse rests must still change the feedback, so
        // the keys are compared with those last seen and the feedback is moved to where it already
        // is.
        if (pack->feedback && (pack->state & kFeedbackShown))
        {
            const int32 keys = UController::getKeyModifiers();
            const bool copy = (pack->state & kCopyAllowed) ? pack->isCopy(keys) : false;
            if (copy != ((pack->state & kCopyShown) != 0) || keys != pack->modifiers)
            {
                if (copy)
                    pack->state |= kCopyShown;
                else
                    pack->state &= ~kCopyShown;
                pack->modifiers = keys;
                pack->feedback->move(pack, pack->targetView, pack->mousePosition);
            }
        }
        break;
    case kDrawShow:
        if (!pack->feedback)
        {
            // Drawing the outline a second time at the same point takes it off, as the hide case
            // does too. So hideOrigin must be the point it was last drawn at.
            if (pack->state & kOutlineShown)
                pack->drawOutline(hideOrigin);
            pack->drawOutline(showOrigin);
            pack->state |= kOutlineShown;
            break;
        }
        // With a feedback no outline is wanted: one still on screen is taken off by the hide case.
        [[fallthrough]];
    case kDrawHide:
        if (pack->state & kOutlineShown)
        {
            pack->drawOutline(hideOrigin);
            pack->state &= ~kOutlineShown;
        }
        break;
    default:
        break;
    }
    return 0;
}

void UDragPack::drawOutline(const UPoint& point)
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop)
        return;
    UDrawPort port(desktop);
    UPen pen;
    pen.setWidth(2);
    pen.setMode(2);
    pen.setStyle(2);
    port.setPen(pen);
    // Only the size of dragRect counts. A grab offset of (5, 5) and a point of (100, 80) put the
    // frame's corner at (95, 75).
    URect frame(0, 0, dragRect.getWidth(), dragRect.getHeight());
    frame.offset(point.h - grabOffset.h, point.v - grabOffset.v);
    port.drawRect(frame);
}
