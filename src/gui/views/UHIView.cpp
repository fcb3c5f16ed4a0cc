/*
 * Connects a framework window to the native view system. createRootView registers the view class
 * if needed and sends the window pointer along in an initialize event; the construct event makes
 * the UHIView, and initialize then picks the pointer up and installs the same handler on the
 * window. From there onHIObjectEvent sorts incoming events by class and passes them to
 * UWindowEventHandler. A drag runs from enter through within to leave or receive, with a timer
 * filling the pauses; dragInside and the current UDragPack tie these steps together.
 */
#include "gui/views/UHIView.h"

#include <array>
#include <cstdio>

#include "core/FMessage.h"
#include "editing/UDragPack.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UTimer.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

// The root-view class's events, in registration order.
constexpr std::array<tp::EventTypeSpec, 13> kRootViewEvents{{
    {tp::kEventClassHIObject, tp::kEventHIObjectConstruct},
    {tp::kEventClassHIObject, tp::kEventHIObjectInitialize},
    {tp::kEventClassHIObject, tp::kEventHIObjectDestruct},
    {tp::kEventClassControl, tp::kEventControlDragEnter},
    {tp::kEventClassControl, tp::kEventControlDragWithin},
    {tp::kEventClassControl, tp::kEventControlDragLeave},
    {tp::kEventClassControl, tp::kEventControlDragReceive},
    {tp::kEventClassControl, tp::kEventControlInitialize},
    {tp::kEventClassControl, tp::kEventControlDraw},
    {tp::kEventClassControl, tp::kEventControlHitTest},
    {tp::kEventClassControl, tp::kEventControlGetPartRegion},
    {tp::kEventClassControl, tp::kEventControlBoundsChanged},
    {tp::kEventClassControl, tp::kEventControlGetClickActivation},
}};

// Feature bits the root view turns on (1, 8, 9 and 25).
constexpr uint64 kRootViewFeatures = 33555714;

// The modifier word of the drag last seen (255: none since the last leave).
uint32 lastDragModifiers = 255;

// The drag's mouse position and modifiers. The headless drag carries them on
// the event itself (mouse location and key modifiers).
bool getDragMouse(tp::EventRef event, UPoint& where)
{
    // On failure the caller's point stays as it was. On success the cast drops the fraction
    // towards zero, so 12.7 becomes 12.
    tp::FloatPoint location;
    if (event->get(tp::kEventParamMouseLocation, tp::typeHIPoint, location) != tp::noErr)
        return false;
    where = UPoint(int32(location.x), int32(location.y));
    return true;
}

bool getDragModifiers(tp::EventRef event, uint32& modifiers)
{
    return event->get(tp::kEventParamKeyModifiers, tp::typeUInt32, modifiers) == tp::noErr;
}

}  // namespace

// ---- the class registration ----------------------------------------------------------

CmObject* HIClassRegisterer::clone() const
{
    // There is nothing to copy: two objects holding the same viewClass would both unregister it in
    // their destructors.
    return nullptr;
}

HIClassRegisterer::HIClassRegisterer()
{
    char text[64];
    // The address is printed in decimal, so an object at 0x1000 gets the suffix 4096. The prefix
    // has 24 characters and a 64-bit number at most 20 digits, which fits the buffer with its
    // closing zero.
    std::snprintf(text, sizeof(text), "com.tonewright.rootview.%llu",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
    classId = text;
}

HIClassRegisterer::~HIClassRegisterer()
{
    if (viewClass)
        tp::unregisterViewClass(viewClass);
    viewClass = nullptr;
}

HIClassRegisterer& HIClassRegisterer::instance()
{
    // The window system's class table is made first, so that it is still
    // there when the registerer unregisters at exit.
    static HIClassRegisterer& registerer = []() -> HIClassRegisterer& {
        tp::unregisterViewClass(nullptr);
        static HIClassRegisterer made;
        return made;
    }();
    return registerer;
}

bool HIClassRegisterer::ensureRegistered()
{
    if (viewClass)
        return true;
    // A failed registration leaves viewClass null, so the next call tries again instead of
    // reporting success.
    if (tp::registerViewClass(classId, UHIView::onHIObjectEvent, kRootViewEvents, &viewClass) != tp::noErr)
        viewClass = nullptr;
    return viewClass != nullptr;
}

bool HIClassRegisterer::registerAgain()
{
    // The window system forgot its classes (a reset of the headless system):
    // the old record is gone with them.
    viewClass = nullptr;
    return ensureRegistered();
}

// ---- the root view -------------------------------------------------------------------

CmObject* UHIView::clone() const
{
    return nullptr;
}

UHIView::~UHIView()
{
    // The timer was created with this object as its receiver, so it has to stop before the object
    // goes away.
    stopDragTimer();
    // The window's handlers go with its native window; only a window that
    // is still valid has one left to remove.
    tp::WindowRef native = view ? tp::getViewWindow(view) : nullptr;
    if (windowHandler && native && tp::isValidWindow(native))
        tp::removeEventHandler(windowHandler);
    windowHandler = nullptr;
    // The window may already have been given another root view; only a reference to this one is
    // cleared.
    if (window && window->getRootView() == view)
        window->setRootView(nullptr);
}

tp::EventStatus UHIView::createRootView(tp::NativeView*& out, UWindow* forWindow)
{
    // The caller sees null on each early return, before any view has been asked for.
    out = nullptr;
    HIClassRegisterer& registerer = HIClassRegisterer::instance();
    if (!registerer.ensureRegistered())
        return tp::paramErr;
    tp::EventRef init = tp::PlatformEvent::create(tp::kEventClassHIObject, tp::kEventHIObjectInitialize);
    if (!init)
        return tp::paramErr;
    void* pointer = forWindow;
    // The window travels as a plain pointer inside the event, because the UHIView that needs it
    // does not exist yet. initialize reads it back under the same parameter name and type.
    init->set(UWindowEventHandler::kWindowParam, tp::typeVoidPtr, pointer);
    tp::EventStatus status = tp::createViewOfClass(registerer.getClassId(), init, &out);
    // Creation can fail although viewClass is set, namely when the window system has lost its
    // classes since. One new registration and one more attempt cover that case; a second failure
    // goes back to the caller.
    if (status != tp::noErr && registerer.registerAgain())
        status = tp::createViewOfClass(registerer.getClassId(), init, &out);
    init->release();
    return status;
}

tp::EventStatus UHIView::onHIObjectEvent(tp::EventHandlerCallRef next, tp::EventRef event, void* userData)
{
    // For the view class this is the object made by the construct event; for the handler on the
    // window target it is the "this" given at installation. It can be null, so each use below is
    // guarded.
    auto* self = static_cast<UHIView*>(userData);
    if (event->getClass() == tp::kEventClassHIObject)
    {
        switch (event->getKind())
        {
        case tp::kEventHIObjectConstruct: {
            tp::NativeView* instance = nullptr;
            if (event->get(tp::kEventParamHIObjectInstance, tp::typeHIObjectRef, instance) != tp::noErr)
                return tp::paramErr;
            void* created = new UHIView(instance);
            // The reply goes into the same parameter that brought the native view in, now as a
            // plain pointer to the new object.
            event->set(tp::kEventParamHIObjectInstance, tp::typeVoidPtr, created);
            return tp::noErr;
        }
        case tp::kEventHIObjectInitialize: {
            // The next handler runs first, so the platform's own initialisation is done before
            // initialize changes the view's features. "Not handled" counts as success here: it
            // only means that no other handler took the event.
            const tp::EventStatus status = tp::callNextEventHandler(next, event);
            if ((status == tp::noErr || status == tp::eventNotHandledErr) && self)
                self->initialize(event);
            return status;
        }
        case tp::kEventHIObjectDestruct:
            // Gives up the reference that came with the construct event. The event is still
            // reported as not handled, so that handling of the destruction can continue.
            if (self)
                self->CmObject::release();
            return tp::eventNotHandledErr;
        default:
            return tp::eventNotHandledErr;
        }
    }
    if (!self)
        return tp::eventNotHandledErr;
    if (event->getClass() == tp::kEventClassControl)
        return UWindowEventHandler::onRootControlEvent(self, next, event);
    return UWindowEventHandler::onRootViewEvent(self, next, event);
}

void UHIView::initialize(tp::EventRef event)
{
    void* pointer = nullptr;
    if (event->get(UWindowEventHandler::kWindowParam, tp::typeVoidPtr, pointer) == tp::noErr && pointer)
    {
        window = static_cast<UWindow*>(pointer);
        // The handler can only be installed when the window already has its native window. Without
        // one the window pointer is kept and windowHandler stays null.
        if (tp::WindowRef native = window->getWindowRef())
            tp::installEventHandler(tp::getWindowEventTarget(native), onHIObjectEvent,
                                    UWindowEventHandler::getRootWindowEvents(window->isKindOf("UChildWindow")),
                                    this, &windowHandler);
    }
    if (view)
        tp::changeViewFeatures(view, kRootViewFeatures, 0);
}

int32 UHIView::notify(FMessage* message)
{
    // Only a timer tick during a drag is taken. dragInside is false while the within event is
    // working on the pack, so a tick arriving in the middle of that work is ignored.
    if (!message || !message->is("Timer"))
        return 0;
    UDragPack* pack = UDragPack::getCurrent();
    if (!dragInside || !pack)
        return 0;
    UPoint where;
    // This is the position the last within event stored in the controller, so a resting mouse
    // still produces drag-over calls at the right place.
    UController::getMouseLocation(where);
    pack->dragWithin(where);
    // The drag's picture follows the keys held: copy or move.
    UDragPack::drawDragRegion(UDragPack::kDrawIdle, where, where, pack);
    return 1;
}

void UHIView::stopDragTimer()
{
    if (!dragTimer)
        return;
    // A timer belongs to the controller that created it; the direct release serves the case where
    // the controller is already gone. Clearing the pointer afterwards makes a repeated call
    // harmless.
    if (UController* controller = UController::getController())
        controller->destroyTimer(dragTimer);
    else
        dragTimer->CmObject::release();
    dragTimer = nullptr;
}

tp::EventStatus UHIView::onDragEvent(tp::EventRef event)
{
    void* drag = nullptr;
    if (event->get(tp::kEventParamDragRef, tp::typeDragRef, drag) != tp::noErr)
        return tp::eventNotHandledErr;
    UPoint where;
    uint32 modifiers = 0;
    switch (event->getKind())
    {
    case tp::kEventControlDragEnter: {
        getDragMouse(event, where);
        UDragPack::beginReceive(static_cast<tw::platform::Drag*>(drag), window);
        event->set(tp::kEventParamControlWouldAcceptDrop, tp::typeBoolean, true);
        // A second enter without a leave in between would otherwise overwrite the pointer to a
        // running timer.
        stopDragTimer();
        if (UController* controller = UController::getController())
            dragTimer = controller->createTimer(this, 0, 10);
        dragInside = true;
        if (UDragPack* pack = UDragPack::getCurrent(); pack && getDragModifiers(event, modifiers))
            pack->setModifiers(UCarbonEventHandler::translateModifiers(modifiers));
        return tp::noErr;
    }
    case tp::kEventControlDragWithin: {
        if (getDragMouse(event, where))
        {
            // The mouse position is the last one the controller knows, for
            // the timer's drag-over while the mouse rests.
            if (UController* controller = UController::getController())
                controller->setMouseLocation(where);
        }
        UDragPack* pack = UDragPack::getCurrent();
        // Closes the gate for timer ticks until dragWithin has returned, so that the pack is not
        // entered twice.
        dragInside = false;
        if (pack)
            pack->dragWithin(where);
        dragInside = true;
        // Tells the platform whether a drop here would be taken (a drag
        // from another program answers its source with it).
        event->set(tp::kEventParamControlWouldAcceptDrop, tp::typeBoolean, pack != nullptr && pack->canDrop());
        // The cursor is set only when the keys change. After a leave the stored word is 255, so a
        // first event with 0 sets the arrow, and a following one with 0 does nothing.
        if (pack && getDragModifiers(event, modifiers) && modifiers != lastDragModifiers)
        {
            const uint8 bits = UCarbonEventHandler::translateModifiers(modifiers);
            // A drop that would copy shows the copy arrow.
            if (pack->isCopy(bits))
                UCursor(UCursor::kCopyArrow).show();
            else
                UCursor::showArrow();
            lastDragModifiers = modifiers;
            pack->setModifiers(bits);
        }
        return tp::noErr;
    }
    case tp::kEventControlDragLeave: {
        getDragMouse(event, where);
        if (UDragPack* pack = UDragPack::getCurrent())
            pack->dragLeave(where);
        UCursor::showArrow();
        lastDragModifiers = 255;
        stopDragTimer();
        dragInside = false;
        return tp::noErr;
    }
    case tp::kEventControlDragReceive: {
        UDragPack* pack = UDragPack::getCurrent();
        // The drop is refused before any state changes, and the target view is used only after
        // canDrop has agreed.
        if (!pack || !pack->canDrop())
            return tp::eventNotHandledErr;
        stopDragTimer();
        dragInside = false;
        if (getDragModifiers(event, modifiers))
            pack->setModifiers(UCarbonEventHandler::translateModifiers(modifiers));
        getDragMouse(event, where);
        UView* target = pack->getTargetView();
        target->globalToLocal(where);
        // The feedback is taken away before onDrop runs, so the target does not change its
        // contents underneath it.
        pack->hideFeedback();
        pack->setDropResult(target->onDrop(where, pack));
        // Only a drop the target accepted, one with a result other than 0, raises the window.
        if (pack->getDropResult() != 0 && window)
            window->bringToFront();
        return tp::noErr;
    }
    default:
        return tp::eventNotHandledErr;
    }
}
