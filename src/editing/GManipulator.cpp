/*
 * Holds what manipulations have in common: view, start point, interpreter, hooks and overlay.
 * State reports go through notifyHooks, and drawing goes through the overlay, by default over the
 * manipulator's own view. The base version tracks nothing and succeeds at once, so its result
 * rests on the interpreter alone.
 */
#include "editing/GManipulator.h"

#include "containers/CmArray.h"
#include "editing/GInterpreter.h"
#include "editing/GManipulationHook.h"
#include "editing/GViewer.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/graphics/UDrawPort.h"

namespace {

// Hooks are held with counted references: a manipulator and its copies
// share them, and the last one to go releases them.
CmArray* newHookList()
{
    auto* list = new CmArray(0, 10);
    list->setOwnership(CmContainer::kShared);
    return list;
}

}  // namespace

GManipulator::GManipulator() : hooks(newHookList()) {}

GManipulator::GManipulator(GViewer* view, const UPoint& point, CmObject* context)
    : view(view), context(context), startPoint(point), hooks(newHookList()), state(kBegin),
      options(kBracket)
{
}

GManipulator::GManipulator(GViewer* view, int32 options)
    : view(view), hooks(newHookList()), options(int16(options))
{
}

// ownsInterpreter is not copied and keeps its default false, so only the original deletes an
// interpreter both refer to; the copy must not use it after that.
GManipulator::GManipulator(const GManipulator& other)
    : CmObject(other), attributes(other.attributes), view(other.view), interpreter(other.interpreter),
      context(other.context), startPoint(other.startPoint), hooks(newHookList()),
      state(other.state), options(other.options)
{
    // The copy lists the same hooks, each with a reference of its own, so
    // no hook is released twice whichever of the two goes first.
    for (int32 i = 0; i < other.countHooks(); ++i)
        hooks->add(other.getHook(i));
    overlay.setMode(other.overlay.getMode());
}

CmObject* GManipulator::clone() const
{
    return new GManipulator(*this);
}

GManipulator::~GManipulator()
{
    overlay.setWindow(nullptr);
    hooks->release();
    if (ownsInterpreter)
        delete interpreter;
}

bool GManipulator::track()
{
    return true;
}

bool GManipulator::finish()
{
    return interpreter ? interpreter->interpret(this) : false;
}

GViewer* GManipulator::getView() const
{
    return view;
}

void GManipulator::setView(GViewer* newView)
{
    view = newView;
}

bool GManipulator::snapEnabled()
{
    return true;
}

void GManipulator::setInterpreter(GInterpreter* newInterpreter, bool owned)
{
    // Setting the same interpreter again only changes who owns it; going on to the delete below
    // would destroy the very object being stored. Null is never owned.
    if (newInterpreter == interpreter)
    {
        ownsInterpreter = owned && newInterpreter;
        return;
    }
    if (ownsInterpreter)
        delete interpreter;
    interpreter = newInterpreter;
    ownsInterpreter = owned && newInterpreter;
}

void GManipulator::addHook(GManipulationHook* hook)
{
    if (!hook)
        return;
    hooks->add(hook);
    hook->release();  // the list's own reference stands for the caller's
}

int32 GManipulator::countHooks() const
{
    return hooks->getCount();
}

GManipulationHook* GManipulator::getHook(int32 index) const
{
    return static_cast<GManipulationHook*>(hooks->at(index));
}

void GManipulator::notifyHooks(const UPoint& point, int32 newState, bool toViewer)
{
    // Stored first, so a viewer or hook that asks getState sees the new state.
    state = newState;
    if (toViewer && view)
        view->onManipulatorState(this, newState);
    for (int32 i = 0; i < hooks->getCount(); ++i)
        getHook(i)->onManipulation(this, point);
}

void GManipulator::updateStringFeedback(bool visible, const UPoint& point)
{
    // The state is only borrowed for the calls: from state 1 with visible false, the text hooks
    // see 3, and afterwards getState answers 1 again. The viewer is not told.
    const int32 previous = state;
    state = visible ? kMoving : kEnd;
    for (int32 i = 0; i < hooks->getCount(); ++i)
        if (getHook(i)->isKindOf("GStringFeedbackManipHook"))
            getHook(i)->onManipulation(this, point);
    state = previous;
}

UDrawPort* GManipulator::getOverlayPort(UView* onView)
{
    return overlay.getPort(onView ? onView : view);
}

void GManipulator::eraseOverlay(const URect& rect, UView* onView)
{
    overlay.restore(rect, onView ? onView : view, true);
}

bool GManipulator::stillTracking()
{
    // The pause comes before the button is read, so the answer is the state after the wait.
    UMouseTracking::pause();
    return UMouseTracking::isButtonDown();
}

UPoint GManipulator::mousePoint()
{
    UPoint point;
    if (view)
        view->getMousePosition(point);
    return point;
}
