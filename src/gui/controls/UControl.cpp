/*
 * Ties a view to one value object and keeps the two in step. Edits go into the value through the
 * setters, the wheel step and the reset click; the value's announcement comes back through
 * update(), which copies the enabled state and redraws. Rebinding runs through unbind() and then
 * bind(), so that the reference and the dependent entry are given up and taken together. A dying
 * value is the exception: update() drops it without a release and binds a fresh one.
 */
#include "gui/controls/UControl.h"

#include "core/CmString.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "editing/GEditModifiers.h"
#include "frame/UController.h"
#include "gui/controls/IModifierClickHandler.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/URect.h"
#include "gui/values/IController.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UWindow.h"

constinit const FUID IModifierClickHandler::iid(0x4D675C54, 0x8A934D4C, 0xA071DF05, 0x84A61872);

namespace {

const FInitializer controlModifiersInitializer(UControl::registerEditModifiers, "UControl", nullptr);

// Below this range a value that is not discrete moves by whole steps.
constexpr int32 kContinuousWheelRange = 149;

}  // namespace

CmObject* UControl::clone() const
{
    // The copy is bound to the same value object, not to a copy of it, so both controls show and
    // edit one state.
    auto* copy = new UControl(getFrame(), style, value, getName().text());
    return copy;
}

UControl::UControl(const URect& frame, const char* name, UValue* controlValue) : UView(frame, name)
{
    if (controlValue)
        controlValue->addRef();
    // bind() takes over a reference and adds none. A value lent by the caller therefore needs the
    // addRef() above, while a newly made one brings its own.
    bind(controlValue ? controlValue : new UIntValue(0, 100));
    // Calls the view's setter by name, because the control's own setEnabled() would write the
    // state back into the value it was just read from.
    UView::setEnabled(value->isEnabled());
}

UControl::UControl(const URect& frame, int32 controlStyle, UValue* controlValue, const char* name)
    : UView(frame, name), style(controlStyle)
{
    if (controlValue)
        controlValue->addRef();
    bind(controlValue ? controlValue : new UValue);
    UView::setEnabled(value->isEnabled());
}

UControl::UControl(const URect& frame, const char* name, int32 initial, int32 min, int32 max)
    : UView(frame, name)
{
    auto* own = new UIntValue(min, max);
    own->setValue(initial);
    bind(own);
    UView::setEnabled(value->isEnabled());
}

UControl::UControl(const URect& frame, const char* name, int32 initial, int32 min, int32 max, int32 defaultValue)
    : UView(frame, name)
{
    auto* own = new UIntDefValue(min, max, defaultValue);
    own->setValue(initial);
    bind(own);
    UView::setEnabled(value->isEnabled());
}

UControl::UControl() : value(new UIntValue(0, 100)) {}

UControl::~UControl()
{
    unbind();
}

void UControl::bind(UValue* newValue)
{
    // Overwrites the pointer without releasing what it held, so a value bound before must have
    // gone through unbind() first.
    value = newValue;
    value->addDependent(this);
}

void UControl::unbind()
{
    if (!value)
        return;
    UValue* old = value;
    // Cleared before the calls on the old value: if one of them leads back into update(), the
    // subject no longer matches and is ignored.
    value = nullptr;
    old->removeDependent(this);
    old->release();
}

void UControl::setValue(UValue* newValue)
{
    // The new reference comes first: rebinding the value already bound must
    // not let it die in between.
    if (newValue)
        newValue->addRef();
    else
        newValue = new UIntValue(0, 100);
    unbind();
    bind(newValue);
    // The announcement goes through the value, so the redraw takes the same path through update()
    // as a later change, and the value's other dependents hear of it too.
    if (isAttached())
        value->changed(1);
}

// The base keeps no default-button state: the call is ignored and isDefaultButton() stays false
// unless a subclass overrides them.
void UControl::setDefaultButton(bool) {}

bool UControl::isDefaultButton() const
{
    return false;
}

void UControl::setControlValue(int32 state)
{
    value->setValue(state);
}

int32 UControl::getControlValue() const
{
    return value->getValue();
}

int32 UControl::getControlMin() const
{
    return value->getMin();
}

void UControl::setControlMin(int32 min)
{
    value->setMin(min);
}

int32 UControl::getControlMax() const
{
    return value->getMax();
}

void UControl::setControlMax(int32 max)
{
    value->setMax(max);
}

int32 UControl::limitControlValue(int32 state) const
{
    return value->limit(state);
}

void UControl::setEnabled(bool on)
{
    // The value comes first because it holds the state that isEnabled() reports; an update() set
    // off by this call already reads the new state.
    value->setEnabled(on);
    setViewEnabled(on);
}

void UControl::setViewEnabled(bool on)
{
    UView::setEnabled(on);
}

bool UControl::isEnabled() const
{
    return value->isEnabled();
}

void UControl::setController(CmObject* owner, int32 tag)
{
    value->setController(owner, tag, false);
}

void UControl::setTag(int32 tag)
{
    value->setTag(tag);
}

int32 UControl::getTag() const
{
    return value->getTag();
}

bool UControl::isEditable() const
{
    return true;
}

// The out parameter is left untouched, so a caller may read it only after true.
bool UControl::getShortcut(UKeyCode&) const
{
    return false;
}

UWindow* UControl::getControlWindow()
{
    UView* window = getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

void UControl::update(CmObject* subject, int32 code)
{
    if (!subject || subject != value)
        return;
    if (code == 1)
    {
        // Code 1 does not tell what changed in the value, so the enabled state is copied each
        // time.
        setViewEnabled(value->isEnabled());
        // A disabled control must not go on receiving keys, so it gives up the focus if it holds
        // it.
        if (!value->isEnabled())
            if (UWindow* window = getControlWindow(); window && window->getFocusView() == this)
                window->setFocusView(nullptr);
        redraw(URect(0, 0, getWidth(), getHeight()));
    }
    else if (code == 2)
    {
        // The value is inside its destructor: it is forgotten, never
        // released, whatever its count says.
        value->removeDependent(this);
        value = nullptr;
        // Bound at once, so that the other methods can keep using the pointer without a null
        // check.
        bind(new UIntValue(0, 100));
    }
}

int32 UControl::notify(FMessage* message)
{
    if (!message || !message->is("Wheel"))
        return 0;
    if (message->getIntAttr("Axis") == 2)
        return 1;
    // A disabled value or a switch is left alone and the message answered as not handled.
    if (!value->isEnabled() || value->getKind() == UValue::kSwitchKind)
        return 0;
    // The value may lose its last other holder while its owner hears of the
    // edit; the step finishes on a value that is still alive.
    UValue* edited = value;
    edited->addRef();
    edited->beginEdit();
    int64 distance = message->getIntAttr("Distance");
    if (edited->getKind() == UValue::kChoiceListKind)
        distance = -distance;
    // Subtracted in 64 bits, since the full int32 range would overflow. A range of 0 to 149 still
    // goes by whole steps, 0 to 150 by fractions. In whole steps only the sign of the distance
    // counts: a distance of 5 is one increment() call.
    if (!edited->isDiscrete() && int64(edited->getMax()) - edited->getMin() > kContinuousWheelRange)
    {
        // A fraction of the range per unit of distance, five times finer with modifier bit 1: from
        // 0.50 a distance of 3 leads to 0.53, or to 0.506 with the bit set.
        const float step = (UController::getKeyModifiers() & 1) ? 0.002f : 0.01f;
        float x = edited->getNormalized() + float(distance) * step;
        x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
        edited->setNormalized(x);
        edited->notifyOwner();
    }
    else if (distance < 0)
        edited->decrement();
    else
        edited->increment();
    // The step is a whole gesture: an owner that heard it begin hears it end.
    edited->endEdit();
    edited->release();
    return 1;
}

void UControl::getToolTip(FString& text)
{
    if (UWindow* window = getControlWindow())
        if (IController* controller = window->getController())
            if (CmObject* object = controller->getObject())
            {
                auto* result = new CmString;
                UPoint where;
                getMousePosition(where);
                auto* message = new FMessage("GetToolTip");
                message->setObjectAttr("control", this, 0);
                message->setObjectAttr("result", result, 0);
                // The address of a local variable: it is valid only while notify() runs, so the
                // object that answers must not keep it.
                message->setPointerAttr("where", &where);
                const int32 answer = object->notify(message);
                message->release();
                if (answer == 1)
                {
                    // Taken over before the release, as the text belongs to the result object.
                    // With another answer the result is dropped and the view's own tool tip is
                    // used.
                    text = result->text();
                    result->release();
                    return;
                }
                result->release();
            }
    UView::getToolTip(text);
}

bool UControl::tryResetToDefault()
{
    // Used when the pool has no such group; the same number registerEditModifiers() enters for it.
    int32 modifiers = 4;
    if (GEditModifiers* group = GEditModifierPool::instance().findGroup(kModifierGroup))
        modifiers = group->getModifiers(kResetEntry);
    // The modifiers must match exactly, not merely include the wanted ones: with 4 wanted, a click
    // with 5 resets nothing.
    if (UController::getEventMouseButtons() != 1 || UController::getKeyModifiers() != modifiers)
        return false;
    return value->resetToDefault();
}

void UControl::sendModifierClick()
{
    CmObject* owner = value->getController();
    if (!owner)
        return;
    IModifierClickHandler* handler = nullptr;
    if (owner->queryInterface(IModifierClickHandler::iid.bytes(), reinterpret_cast<void**>(&handler)) != 0 || !handler)
        return;
    handler->onModifierClick(value->getFace(), UController::getKeyModifiers());
    // A successful queryInterface() hands out a counted reference, which is given back here.
    handler->release();
}

bool UControl::registerEditModifiers()
{
    auto* group = new GEditModifiers(kModifierGroup);
    group->addEntry(kResetEntry, 4);
    GEditModifierPool::instance().addGroup(group);
    return true;
}

void UControl::widenFrameTo(int32 needed)
{
    URect frame(getFrame());
    if (frame.getWidth() >= needed)
        return;
    // With a frame from 10 to 50 and 60 needed, left only gives 10 to 70 and right only -10 to 50.
    // Both edges or neither give a left edge of (10 + 50 - 60) / 2 = 0, so 0 to 60.
    const uint32 sides = getSizeMode() & (kAttachLeft | kAttachRight);
    if (sides == kAttachLeft)
        frame.right = frame.left + needed;
    else if (sides == kAttachRight)
        frame.left = frame.right - needed;
    else
    {
        frame.left = (frame.left + frame.right - needed) / 2;
        // Derived from the new left edge, so the width is exact even when the division above
        // rounds.
        frame.right = frame.left + needed;
    }
    if (UView* parent = getParent())
        parent->placeSubView(this, frame, isVisible());
    else
        setFrame(frame, false);
}

void UControl::drawDottedFrame(UDrawPort& port, const URect& rect, bool antialias)
{
    constexpr int16 kDottedPenStyle = 10;
    UPen pen{UColor(0, 0, 0)};
    pen.setStyle(kDottedPenStyle);
    pen.setAntialias(antialias);
    // The port's former pen is not restored, so a caller that draws on has to set its own again.
    port.setPen(pen);
    port.moveTo(UPoint(rect.left, rect.top));
    port.lineTo(UPoint(rect.right, rect.top));
    port.lineTo(UPoint(rect.right, rect.bottom));
    port.lineTo(UPoint(rect.left, rect.bottom));
    port.lineTo(UPoint(rect.left, rect.top));
}
