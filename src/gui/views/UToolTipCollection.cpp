/*
 * Runs a three-state machine for tool tips on one shared collection. mouseMoved makes the view
 * under the mouse the candidate, stamps the time and registers for idle messages (kWaiting); once
 * the delay is over, notify unregisters, checks the candidate again and shows its text (kShown);
 * hide leads back to kIdle. Being an idle handler goes with kWaiting, so code that leaves that
 * state must also unregister. Views and displays are held as plain pointers, so viewRemoved and
 * removeDisplay must be called before they die.
 */
#include "gui/views/UToolTipCollection.h"

#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"
#include "platform/window/HelpTags.h"

namespace tp = tw::platform;

UToolTipCollection::~UToolTipCollection()
{
    // The idle list must not keep the collection past its life.
    if (state == kWaiting)
        if (UController* app = UController::getController())
            app->removeIdleHandler(this);
}

CmObject* UToolTipCollection::clone() const
{
    auto* copy = new UToolTipCollection;
    copy->tagView = tagView;
    copy->state = state;
    copy->options = options;
    copy->displays.addAll(displays);
    copy->candidate = candidate;
    copy->delay = delay;
    copy->candidateTime = candidateTime;
    copy->hideTime = hideTime;
    return copy;
}

UToolTipCollection& UToolTipCollection::instance()
{
    static UToolTipCollection collection;
    return collection;
}

UView* UToolTipCollection::findToolTipView(UView* root, const UPoint& point)
{
    if (!root)
        return nullptr;
    // The list only borrows the views, so its end leaves them alone. It is read from the back,
    // where the deepest views are.
    CmLinkedList list;
    list.setOwnership(CmContainer::kNotOwned);
    root->collectViewsAt(point, list, true);
    for (int32 i = list.getCount() - 1; i >= 0; --i)
    {
        auto* view = static_cast<UView*>(list.at(i));
        if (view->hasToolTip())
            return view;
    }
    return nullptr;
}

int32 UToolTipCollection::mouseMoved(UView* window, const UPoint& point)
{
    UToolTipCollection& self = instance();
    UView* view = findToolTipView(window, point);
    if (!view)
    {
        if (self.state != kIdle)
            self.hide();
        return 1;
    }
    if (view == UController::getEditView())
        return 1;
    if (self.state == kShown)
    {
        if (view == self.candidate)
            return 1;
        tp::hideHelpTag();
        self.shownText = "";
        self.state = kIdle;
        self.tagView = nullptr;
    }
    const int64 now = UController::getCurrentTicks();
    // The short delay would follow a recent hide; the reference time stays 0.
    self.delay = now - self.hideTime < 250 ? kShortDelay : kDelay;
    self.candidate = view;
    // Each move restarts the wait, even over the same view: with a delay of 600, moves at ticks
    // 1000 and 1400 put the tip off until after 2000.
    self.candidateTime = now;
    if (self.state != kWaiting && (self.options & kShowHelpTags))
        if (UController* app = UController::getController())
        {
            app->addIdleHandler(&self);
            self.state = kWaiting;
        }
    if ((self.options & kForwardToDisplays) && !self.displays.isEmpty())
    {
        // A display may add or remove itself while it is called, so the loop walks a copy.
        CmTLinkedList<IToolTipDisplay*> copy(self.displays);
        for (int32 i = 0; i < copy.getCount(); ++i)
            copy.at(i)->showToolTip(window, point, view);
    }
    return 1;
}

int32 UToolTipCollection::hideToolTip()
{
    instance().hide();
    return 1;
}

void UToolTipCollection::viewRemoved(UView* view)
{
    UToolTipCollection& collection = instance();
    // If a wait is running, notify later finds the null candidate and ends it without touching the
    // removed view.
    if (collection.candidate == view)
        collection.candidate = nullptr;
    if (view && view == collection.tagView)
        collection.hide();
}

void UToolTipCollection::hide()
{
    if (state == kIdle)
        return;
    if (state == kWaiting)
        if (UController* app = UController::getController())
            app->removeIdleHandler(this);
    tp::hideHelpTag();
    shownText = "";
    state = kIdle;
    tagView = nullptr;
}

int32 UToolTipCollection::notify(FMessage* message)
{
    if (!message || !message->is("Idle"))
        return 0;
    const int64 now = UController::getCurrentTicks();
    if (now - candidateTime <= delay)
        return 1;
    UController* app = UController::getController();
    // The wait is over whatever the checks below find, so handler and state are reset first; an
    // early return then leaves the collection idle.
    if (app)
        app->removeIdleHandler(this);
    state = kIdle;
    tagView = nullptr;
    if (!(options & kShowHelpTags))
        return 1;
    UPoint mouse;
    UController::getMouseLocation(mouse);
    UDesktop* desktop = UDesktop::getDesktop();
    UWindow* window = desktop ? desktop->findWindowAt(mouse) : nullptr;
    // Windows and mouse may have moved during the wait, so the tip is dropped unless the
    // candidate's window is the one under the mouse.
    if (!window || !candidate || window != candidate->getWindow())
        return 1;
    UPoint local(mouse);
    candidate->globalToLocal(local);
    if (!candidate->isVisible() || !candidate->containsPoint(local))
    {
        candidate = nullptr;
        return 1;
    }
    FString text;
    candidate->getToolTip(text);
    // With an empty text or a button held down no tag appears, yet the state still becomes kShown,
    // so mouseMoved does not start another wait while the mouse stays on this view.
    if (!text.isEmpty() && UController::getCurrentMouseButtons() == 0)
        showTag();
    state = kShown;
    tagView = candidate;
    return 1;
}

void UToolTipCollection::showTag()
{
    FString text;
    candidate->getToolTip(text);
    URect visible;
    candidate->getVisibleRect(visible);
    // The visible part is in the view's own coordinates; adding the view's global origin moves it
    // to the screen. A part of 0,0 to 80,20 in a view at 300,200 gives 300,200 to 380,220.
    UPoint origin(0, 0);
    candidate->localToGlobal(origin);
    visible.offset(origin.h, origin.v);
    tp::ShortRect hot;
    hot.left = int16(visible.left);
    hot.top = int16(visible.top);
    hot.right = int16(visible.right);
    hot.bottom = int16(visible.bottom);
    tp::displayHelpTag(text.text(), hot);
    shownText = text;
}

void UToolTipCollection::getToolTipText(UView* view, const UPoint& point, FString& text)
{
    text = "";
    if (!view)
        return;
    UPoint local(point);
    view->windowToLocal(local);
    view->getToolTip(text);
}

void UToolTipCollection::updateDisplays(UView* view)
{
    UToolTipCollection& self = instance();
    if (!view || self.displays.isEmpty())
        return;
    UPoint mouse;
    UController::getMouseLocation(mouse);
    view->globalToLocal(mouse);
    if (UView* tip = findToolTipView(view, mouse))
    {
        CmTLinkedList<IToolTipDisplay*> copy(self.displays);
        for (int32 i = 0; i < copy.getCount(); ++i)
            copy.at(i)->showToolTip(view, mouse, tip);
    }
}

void UToolTipCollection::addDisplay(IToolTipDisplay* display)
{
    // Registering a display twice has no effect, so it is told once per move.
    if (display && !displays.contains(display))
        displays.append(display);
}

void UToolTipCollection::removeDisplay(IToolTipDisplay* display)
{
    displays.remove(display);
}
