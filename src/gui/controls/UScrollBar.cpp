/*
 * Binds a value to a scroll-bar control of the window layer and carries changes both ways. User
 * actions arrive as part codes in onAction and become edits of the value in performPart; the
 * value's change comes back through update, which pushes the numbers that differ into the control.
 * Wheel events take another path: onControlEvent packs them into a "Wheel" message and notify
 * turns that into a step. The control is made in attached and is a child of the window's root
 * view, not of the bar's parent, so its place is computed in window coordinates whenever the bar
 * moves, resizes or draws.
 */
#include "gui/controls/UScrollBar.h"

#include <algorithm>
#include <array>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/controls/UScrollValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"
#include "platform/draw/DrawContext.h"
#include "platform/window/ScrollBarControl.h"

namespace tp = tw::platform;

namespace {

// onControlEvent is called for these events alone, so a new case there also needs its entry here.
constexpr std::array<tp::EventTypeSpec, 4> kBarEvents{{
    {tp::kEventClassControl, tp::kEventControlTrack},
    {tp::kEventClassControl, tp::kEventControlDraw},
    {tp::kEventClassControl, tp::kEventControlGetClickActivation},
    {tp::kEventClassMouse, tp::kEventMouseWheelMoved},
}};

// The view feature that gives the control the focus on a click, and the
// opaque one, which the bar never claims.
constexpr uint64 kGetsFocusOnClick = uint64(1) << 8;
constexpr uint64 kIsOpaque = uint64(1) << 25;

// A value made here carries the reference of its creation, which the caller has to drop once
// somebody else holds the value. The result does not tell the two cases apart, so the caller tests
// its own argument again.
UValue* ownValueIfNone(UValue* value)
{
    return value ? value : new UScrollValue;
}

}  // namespace

UScrollBar::UScrollBar(const URect& frameRect, int32 orientation, UValue* value)
    : UDialogControl(frameRect, nullptr, ownValueIfNone(value)), vertical(orientation == 1)
{
    // The base took its own reference to a value made here.
    if (!value)
        getValue()->release();
    UScheme* scheme = getScheme();
    const int32 width = scheme ? scheme->getMetric(UScheme::kScrollBarWidth)
                               : UScheme::getDefaultMetric(UScheme::kScrollBarWidth);
    // Just the thickness is replaced, the top left corner and the length stay: with a metric of
    // 15, a vertical bar whose left is 100 gets the right edge 115.
    URect r(frame);
    if (vertical)
        r.right = r.left + width;
    else
        r.bottom = r.top + width;
    setFrameRect(r);
}

// The frame stays empty here; the scheme's thickness is not applied.
UScrollBar::UScrollBar() : UDialogControl(URect(), nullptr, nullptr) {}

UScrollBar::~UScrollBar()
{
    // The control keeps this bar's address as its owner and as the user data of its event handler,
    // so it has to go before the bar does.
    disposeNativeControl();
}

CmObject* UScrollBar::clone() const
{
    // The copy is bound to the same value object, so an edit through one bar shows in the other.
    // It gets a native control of its own when it is attached.
    auto* copy = new UScrollBar(frame, vertical ? 1 : 0, getValue());
    copy->flags = flags;
    copy->setName(getName().text());
    copy->setStyle(getStyle());
    return copy;
}

// ---- numbers -------------------------------------------------------------------------

int32 UScrollBar::getLineStep() const
{
    UValue* value = getValue();
    // The type test guards the cast: a bar may be bound to a value that has no line step.
    return value->isKindOf("UScrollValue") ? static_cast<UScrollValue*>(value)->getLineStep() : kDefaultLineStep;
}

int32 UScrollBar::getPageStep() const
{
    UValue* value = getValue();
    return value->isKindOf("UScrollValue") ? static_cast<UScrollValue*>(value)->getPageStep() : kDefaultPageStep;
}

int32 UScrollBar::getViewSize() const
{
    UValue* value = getValue();
    return value->isKindOf("UScrollValue") ? static_cast<UScrollValue*>(value)->getVisibleSize()
                                           : kDefaultViewSize;
}

// ---- the native control ----------------------------------------------------------------

bool UScrollBar::attached(UView* newParent)
{
    UView::attached(newParent);
    UView* window = getWindow();
    if (!window)
        return false;
    if (!nativeControl && window->isKindOf("UWindow"))
    {
        tp::NativeView* root = static_cast<UWindow*>(window)->getRootView();
        UPoint origin(0, 0);
        localToWindow(origin);
        tp::NativeView* control =
            root ? tp::createScrollBarControl({float(origin.h), float(origin.v), float(getWidth()), float(getHeight())},
                                              0, 0, 0, 0, tp::ScrollBarTracking::Live, onAction)
                 : nullptr;
        if (control)
        {
            // 0 means not read yet; the width is shared by all bars. It must be set before
            // chooseVariant, which would otherwise compare with 0 and find no bar thin enough for
            // the small variant.
            if (themeWidth == 0)
                themeWidth = tp::kScrollBarWidth;
            tp::setScrollBarIdleProc(onTrackingPass);
            nativeControl = control;
            tp::setScrollBarOwner(control, this);
            chooseVariant();
            tp::installEventHandler(tp::getViewEventTarget(control), onControlEvent, kBarEvents, this, nullptr);
            tp::addSubview(root, control);
            tp::changeViewFeatures(control, kGetsFocusOnClick, kIsOpaque);
        }
    }
    // The control was created with zeros for its numbers; this pass gives it the real ones.
    // Without a control it does nothing.
    update(getValue(), 1);
    return true;
}

bool UScrollBar::detached(UView* oldParent)
{
    if (!nativeControl)
        return true;
    disposeNativeControl();
    return UView::detached(oldParent);
}

void UScrollBar::disposeNativeControl()
{
    if (!nativeControl)
        return;
    // The owner is cleared first, so an action that still arrives during the removal finds no bar
    // in onAction and is dropped.
    tp::setScrollBarOwner(nativeControl, nullptr);
    tp::removeFromSuperview(nativeControl);
    // Its handlers go with it.
    tp::releaseView(nativeControl);
    // Makes a second call harmless: the destructor calls this again after detached has done the
    // work.
    nativeControl = nullptr;
}

void UScrollBar::chooseVariant()
{
    if (!nativeControl)
        return;
    // The thickness is measured across the scrolling direction. With a theme width of 15, a bar 11
    // thick gets the small variant, one of 15 or more the normal one.
    const int32 thickness = vertical ? getWidth() : getHeight();
    const tp::ScrollBarSize size = thickness < themeWidth ? tp::ScrollBarSize::Small : tp::ScrollBarSize::Normal;
    if (tp::getScrollBarSize(nativeControl) != size)
        tp::setScrollBarSize(nativeControl, size);
}

void UScrollBar::placeNativeControl()
{
    if (!nativeControl)
        return;
    // An ancestor that moved does not tell the bar: the window redraws the
    // bar's new place, and the control follows it when drawn.
    UPoint origin(0, 0);
    localToWindow(origin);
    const tp::FloatRect at{float(origin.h), float(origin.v), float(getWidth()), float(getHeight())};
    if (!(tp::getViewFrame(nativeControl) == at))
        tp::setViewFrame(nativeControl, at);
    // Marked even when the frame is unchanged, because drawBackground relies on this call to get
    // the control painted.
    tp::setViewNeedsDisplay(nativeControl, true);
}

bool UScrollBar::onMoved()
{
    placeNativeControl();
    return UDialogControl::onMoved();
}

bool UScrollBar::onSizeChanged(const URect& oldBounds)
{
    if (!nativeControl)
        return true;
    chooseVariant();
    placeNativeControl();
    return UDialogControl::onSizeChanged(oldBounds);
}

void UScrollBar::update(CmObject* subject, int32 message)
{
    if (message == 2)
    {
        UControl::update(subject, 2);
        return;
    }
    if (!nativeControl)
        return;
    bool set = false;
    // The range goes in before the value, so that a new value does not meet the old limits.
    if (tp::getScrollBarMinimum(nativeControl) != getControlMin())
    {
        tp::setScrollBarMinimum(nativeControl, getControlMin());
        set = true;
    }
    if (tp::getScrollBarMaximum(nativeControl) != getControlMax())
    {
        tp::setScrollBarMaximum(nativeControl, getControlMax());
        set = true;
    }
    if (tp::getScrollBarValue(nativeControl) != getControlValue())
    {
        tp::setScrollBarValue(nativeControl, getControlValue());
        set = true;
    }
    if (tp::getScrollBarViewSize(nativeControl) != getViewSize())
    {
        tp::setScrollBarViewSize(nativeControl, getViewSize());
        set = true;
    }
    // Ends the round trip of a thumb drag: performPart has just edited the value to the control's
    // own position, so usually nothing differs here and no redraw follows.
    if (!set)
        return;
    if (isDrawingDeferred())
        invalidateAll();
    else
        drawBackground(URect());
}

bool UScrollBar::drawBackground(const URect&)
{
    placeNativeControl();
    return true;
}

bool UScrollBar::onActivate(bool)
{
    return true;
}

bool UScrollBar::onKeyDown(const UKeyCode&)
{
    return true;
}

bool UScrollBar::onKeyUp(const UKeyCode&)
{
    return true;
}

// ---- user actions ------------------------------------------------------------------------

void UScrollBar::sendToWindow(const char* id)
{
    if (UView* window = getWindow())
    {
        FMessage message(id);
        window->notify(&message);
    }
}

void UScrollBar::performPart(int16 part)
{
    UValue* value = getValue();
    // The steps count from the bound value, not from the control's position. At 10 with a line
    // step of 3, the down button edits the value to 13, and update then moves the thumb.
    const int32 current = value->getValue();
    switch (part)
    {
    case tp::kScrollBarUpButton:
        value->edit(current - getLineStep());
        break;
    case tp::kScrollBarDownButton:
        value->edit(current + getLineStep());
        break;
    case tp::kScrollBarPageUp:
        value->edit(current - getPageStep());
        break;
    case tp::kScrollBarPageDown:
        value->edit(current + getPageStep());
        break;
    case tp::kScrollBarThumb:
        // While the thumb is dragged the control's position is ahead of the value, so it is read
        // from there.
        if (nativeControl)
            value->edit(tp::getScrollBarValue(nativeControl));
        break;
    default:
        break;
    }
}

void UScrollBar::onAction(tp::NativeView* control, int16 part)
{
    if (auto* bar = static_cast<UScrollBar*>(tp::getScrollBarOwner(control)))
        bar->performPart(part);
}

void UScrollBar::onTrackingPass()
{
    UController::updateModifiers();
}

tp::EventStatus UScrollBar::onControlEvent(tp::EventHandlerCallRef next, tp::EventRef event, void* userData)
{
    auto* bar = static_cast<UScrollBar*>(userData);
    // The switch below looks at the kind alone, so mouse events have to be sorted out by their
    // class first.
    if (event->getClass() == tp::kEventClassMouse)
    {
        uint16 axis = tp::kEventMouseWheelAxisY;
        int32 delta = 0;
        if (event->get(tp::kEventParamMouseWheelAxis, tp::typeMouseWheelAxis, axis) != tp::noErr ||
            event->get(tp::kEventParamMouseWheelDelta, tp::typeSInt32, delta) != tp::noErr)
            return tp::eventNotHandledErr;
        const bool horizontal = axis == tp::kEventMouseWheelAxisX;
        FMessage wheel("Wheel");
        // With the sign change for vertical bars in notify, a positive delta lowers an ordinary
        // value on both axes: 1 on Y stays 1 and is negated there, 1 on X becomes -1 here and is
        // kept.
        wheel.setIntAttr("Distance", horizontal ? -delta : delta);
        wheel.setIntAttr("Axis", horizontal ? 2 : 1);
        return bar->notify(&wheel) ? tp::noErr : tp::eventNotHandledErr;
    }
    switch (event->getKind())
    {
    case tp::kEventControlTrack: {
        if (UController::getEditView())
            if (UController* controller = UController::getController())
                controller->endEditView(nullptr);
        // The bar may go during the tracking: it is held until the end.
        bar->addRef();
        bar->sendToWindow(bar->vertical ? "VerticalScroll" : "HorizontalScroll");
        UCarbonEventHandler* glue = UCarbonEventHandler::getHandler();
        if (glue)
            glue->retainIdleTimer();
        // The tracking runs inside this call, with onAction called along the way; the idle timer
        // is retained around it.
        const tp::EventStatus status = tp::callNextEventHandler(next, event);
        if (glue)
            glue->releaseIdleTimer();
        bar->sendToWindow("ScrollDone");
        // This may destroy the bar, so nothing after it touches the bar.
        bar->release();
        return status;
    }
    // The control hangs directly under the root view, so the bar's ancestors do not clip it; the
    // drawing is limited to the bar's visible part here.
    case tp::kEventControlDraw: {
        void* context = nullptr;
        if (event->get(tp::kEventParamCGContextRef, tp::typeCGContextRef, context) != tp::noErr || !context)
            return tp::eventNotHandledErr;
        URect visible;
        bar->getVisibleRect(visible);
        static_cast<tp::DrawContext*>(context)->clipToRect(
            {double(visible.left), double(visible.top), double(visible.getWidth()), double(visible.getHeight())});
        return tp::callNextEventHandler(next, event);
    }
    case tp::kEventControlGetClickActivation:
        // The default handler runs first, so that the answer set afterwards is the one that
        // stands.
        tp::callNextEventHandler(next, event);
        event->set(tp::kEventParamClickActivation, tp::typeClickActivationResult, tp::kActivateAndHandleClick);
        return tp::noErr;
    default:
        return tp::eventNotHandledErr;
    }
}

int32 UScrollBar::notify(FMessage* message)
{
    if (!message || !message->is("Wheel"))
        return UControl::notify(message);
    const auto axis = int32(message->getIntAttr("Axis"));
    // A wheel movement across the bar's direction counts as handled but changes nothing.
    if ((vertical && axis == 2) || (!vertical && axis == 1))
        return 1;
    UValue* value = getValue();
    if (!value->isEnabled() || value->getKind() == UValue::kSwitchKind)
        return 1;
    auto distance = int32(message->getIntAttr("Distance"));
    if (value->getKind() == UValue::kChoiceListKind)
        distance = -distance;
    if (vertical)
        distance = -distance;
    // Widened to 64 bits because the difference of two int32 limits can overflow. A range of 0 to
    // 149 still moves by units, 0 to 150 by hundredths.
    if (int64(value->getMax()) - value->getMin() > kWheelRangeLimit)
    {
        // The distance counts here, 3 moving the value by 0.03 of its range, while the unit steps
        // below use just its sign. The edit then submits the resulting value as a user action.
        value->setNormalized(std::clamp(value->getNormalized() + float(distance) * 0.01f, 0.0f, 1.0f));
        value->edit(value->getValue());
    }
    else if (distance < 0)
        value->decrement();
    else
        value->increment();
    return 1;
}

bool UScrollBar::onMouseDown(const UPoint& point)
{
    UView* window = getWindow();
    // In other windows the click is left to the control's own track event.
    if (!window || !window->isA("UAddedWindow"))
        return true;
    UPoint global(point);
    localToGlobal(global);
    sendToWindow(vertical ? "VerticalScroll" : "HorizontalScroll");
    focusEnclosingController(this);
    tp::NativeView* root = static_cast<UWindow*>(window)->getRootView();
    tp::NativeView* hit = root ? tp::getViewAt(root, {float(global.h), float(global.v)}) : nullptr;
    // Another view may lie over the bar at this point; the click is then not the bar's to track.
    if (!nativeControl || hit != nativeControl)
        return false;
    tp::trackScrollBar(nativeControl, tp::convertPoint({float(global.h), float(global.v)}, nullptr, nativeControl));
    return true;
}
