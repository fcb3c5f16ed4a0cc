/*
 * Turns mouse, wheel and keyboard input into changes of one UValue, and paints the arrows, value
 * bar and border around the number. syncBounds shrinks the text field within the frame, so a click
 * on the number reaches onMouseDown while one on the arrows or the lower bar reaches
 * onMouseDownOutsideBounds. Both hand over to loops that track the held button, or to the pop-up
 * slider; typed text goes to the cell, which opens when the box gains focus. The mouse mode is one
 * variable shared by all boxes. setUp has to end each construction, because it attaches the cell
 * to a value that must already exist.
 */
#include "gui/controls/UValueBox.h"

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UPopupSlider.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"

namespace {

int32 valueBoxMouseMode = UValueBox::kTextInputMode;

// Width taken from the field by syncBounds and added back by getArrowArea and drawBackground.
// sizeToContent repeats the LED width as a plain 7, so a new kLedArrowWidth has to be entered
// there too.
constexpr int32 kArrowWidth = 13;
constexpr int32 kLedArrowWidth = 7;
constexpr int32 kValueBarHeight = 7;
// A click this close above the field's bottom is a click on the bar.
constexpr int32 kBarClickZone = 6;
// The application's slider mode that moves a handle only where it is touched.
constexpr int32 kTouchSliderMode = 1;

// Secondary and third buttons as the controller reports them.
constexpr int32 kPrimaryButton = 1;
constexpr int32 kThirdButton = 2;
constexpr int32 kSecondaryButton = 4;

// Repeats: the first step at once, then after these delays.
constexpr int32 kArrowFirstRepeat = 200;
// A held arrow thus steps at about 0, 200, 250 and 300 ticks.
constexpr int32 kArrowRepeat = 50;
// A held click speeds up in stages: with these three delays it steps at about 0, 300, 400, 430 and
// 460 ticks.
constexpr int32 kClickSecondRepeat = 300;
constexpr int32 kClickThirdRepeat = 100;
constexpr int32 kClickRepeat = 30;

// A skin may lack any of the bar's colours; the fixed fallback keeps the bar visible then.
UColor skinColorOrGreen(UScheme& scheme, const char* name)
{
    UColor color;
    if (!scheme.findSkinColor(name, color))
        color = UColor(15);
    return color;
}

}  // namespace

// The constructor is given this box's own value object, and copyDisplayTo runs only after the
// copy's setUp has finished.
CmObject* UValueBox::clone() const
{
    auto* copy = new UValueBox(getFrame(), getStyle(), getValue(), getName().text(), getDisplayWidth());
    copyDisplayTo(*copy);
    return copy;
}

UValueBox::UValueBox(const URect& frame, int32 style, UValue* value, const char* title, int32 displayWidth)
    : UTextDisplay(frame, style, value ? value : nullptr, title, displayWidth)
{
    if (!value)
    {
        // The base setValue is named explicitly: the override would also pass the value to the
        // cell, which setUp has not attached yet. The release drops the creator's reference, so
        // from here on the display's hold on the value keeps it alive.
        auto* own = new UIntValue(0, 100);
        UTextDisplay::setValue(own);
        own->release();
    }
    setUp();
}

UValueBox::UValueBox(const URect& frame, int32 style, int32 initial, int32 min, int32 max, const char* title,
                     int32 displayWidth)
    : UTextDisplay(frame, style, nullptr, title, displayWidth)
{
    auto* own = new UIntValue(min, max);
    UTextDisplay::setValue(own);
    own->setValue(initial);
    own->release();
    // Nobody is told of the box's own start.
    if (FDependencies* dependencies = FDependencies::instance())
        dependencies->cancelDeferredChanges(own);
    setUp();
}

UValueBox::~UValueBox()
{
    // The cell was attached to this box, so it is closed while the box is still whole rather than
    // during member destruction.
    cell.close();
}

// Order matters: sizeToContent may change the frame, syncBounds derives the field from the final
// frame, and only then is the cell attached.
void UValueBox::setUp()
{
    if (hasTitle() && !(getStyle() & kSizeDisplay))
        sizeToContent(0, 0);
    syncBounds();
    cell.attach(this, getValue());
    cell.setFlag(UTextEditCell::kCloseWindow, (getStyle() & kCloseOnReturnEscape) != 0);
    setFocusable(true);
    setFlag(0x8, true);
}

int32 UValueBox::getMouseMode()
{
    return valueBoxMouseMode;
}

void UValueBox::setMouseMode(int32 mode)
{
    valueBoxMouseMode = mode;
}

namespace {

UTranslatableString kTextMouseModePreference("Value Box/Time Control Mode");
UTranslatableString kTextMouseModeText("Text Input on Left-Click");
UTranslatableString kTextMouseModeClicks("Increment/Decrement on Left/Right-Click");
UTranslatableString kTextMouseModeDrag("Increment/Decrement on Left-Click and Drag");

// The preference's owner tag: the callback acts only for it.
constexpr int32 kMouseModePreferenceTag = 123;

// Works in both directions: mode 0 loads the current mouse mode into the preference, any other
// mode writes the preference's choice back to the boxes.
void mouseModeCallback(UValue* value, int32 mode)
{
    if (!value || value->getTag() != kMouseModePreferenceTag)
        return;
    if (mode == 0)
        value->setValue(UValueBox::getMouseMode());
    else
        UValueBox::setMouseMode(value->getValue());
}

}  // namespace

void UValueBox::registerMouseModePreference()
{
    GPreferenceManager* preferences = GPreferenceManager::instance();
    if (!preferences)
        return;
    // The index of a string is used directly as the mouse mode, so the order must follow
    // kTextInputMode (0), kClickStepMode (1) and kDragStepMode (2).
    auto* modes = new UStringListValue;
    for (UTranslatableString* text : {&kTextMouseModeText, &kTextMouseModeClicks, &kTextMouseModeDrag})
        modes->addString(text->getText());
    auto* preference = new GPreferenceValue(GPreferenceValue::kChoice, kTextMouseModePreference.getText(),
                                            mouseModeCallback, kMouseModePreferenceTag, modes);
    preference->setDefaultsKey("UValueBox", "Mouse Mode");
    const char* path[] = {"Editing", "Controls", nullptr};
    preferences->addValue(preference, path);
}

// Stays 0 when there is no pool or no such group. It is read afresh at each click, so a changed
// setting needs no notification.
int32 UValueBox::sliderMode()
{
    int32 mode = 0;
    if (FDefaultPool* pool = FDefaultPool::instance())
        if (FDefaults* group = pool->getGroup("GApplication", 0, false))
            group->getInt("Slider Mode", mode);
    return mode;
}

// The base computes the full field first; the arrows and the bar's margins are then cut from it. A
// field of 0 to 60 by 0 to 20 with plain arrows and a bar becomes 0 to 47 by 2 to 16. drawValueBar
// reverses the 2 and 4 when it clears the background.
void UValueBox::syncBounds()
{
    UTextDisplay::syncBounds();
    URect field(getBounds());
    if (!(getStyle() & kNoUpDown))
        field.right -= getStyle() & kLed ? kLedArrowWidth : kArrowWidth;
    if (getStyle() & kHorizValueBar)
    {
        field.top += 2;
        field.bottom -= 4;
    }
    setBounds(field);
}

void UValueBox::sizeToContent(int32, int32)
{
    if (!hasTitle())
        return;
    const int32 style = getStyle();
    const int32 w = getBounds().getWidth() + UFont::getStringWidth(titleFont(), getName().text()) + 4;
    const int32 width =
        style & kLed ? w + 7 : w + 2 * currentScheme().getMetric(UScheme::kDataFieldBorder) + kArrowWidth;
    const int32 height = getFrame().getHeight() + (style & kHorizValueBar ? kValueBarHeight : 0);
    if (width == getFrame().getWidth() && !(style & kHorizValueBar))
        return;
    const URect frame(getFrame().left, getFrame().top, getFrame().left + width, getFrame().top + height);
    // A parent places the box itself, so that it can take part in the change; without one the
    // frame is simply set.
    if (UView* parent = getParent())
        parent->placeSubView(this, frame, isVisible());
    else
        setFrame(frame, false);
}

// A continuous value with a span above 149 moves by hundredths of its range, or by a twentieth of
// that with the user flag set: at 500 in 0 to 1000, step(10) goes from 0.5 to 0.6, with the flag
// to 0.505. Others move in n single increments or decrements. The span is taken in 64 bits because
// max minus min can overflow 32.
void UValueBox::step(int32 n)
{
    UValue* value = getValue();
    if (!value->isDiscrete() && int64(value->getMax()) - value->getMin() > 149)
    {
        const double f = value->getUserFlag() ? 0.05 : 1.0;
        double x = double(value->getNormalized()) + n * f * 0.01;
        x = x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
        value->setNormalized(float(x));
        value->notifyOwner();
        return;
    }
    for (int32 i = 0; i < (n < 0 ? -n : n); ++i)
        if (n < 0)
            value->decrement();
        else
            value->increment();
}

// The kind check has to come before the cast, since getWindow returns a plain UView.
void UValueBox::closeAfterChange()
{
    if (!(getStyle() & kCloseAfterChange))
        return;
    if (UView* window = getWindow(); window && window->isKindOf("UWindow"))
        UWindow::postClose(static_cast<UWindow*>(window));
}

void UValueBox::bracketedStep(int32 n)
{
    UValue* value = getValue();
    // Read once, so that beginEdit and endEdit stay paired even if the step causes the setting to
    // change.
    const bool bracket = value->isNotifyOnEdit();
    if (bracket)
        value->beginEdit();
    step(n);
    if (bracket)
        value->endEdit();
    closeAfterChange();
}

void UValueBox::openPopupSlider(bool horizontal)
{
    const URect& b = getBounds();
    // The anchor is relative to the field until localToGlobal converts it. For a field 40 by 16 it
    // is (20, 21), just below the middle, or (50, 8), to the right at half height.
    UPoint anchor = horizontal ? UPoint(b.getWidth() / 2, b.getHeight() + 5) : UPoint(b.getWidth() + 10, b.getHeight() / 2);
    localToGlobal(anchor);
    UPopupSlider::popup(this, anchor, getValue(), horizontal ? UPopupSlider::kHorizontal : UPopupSlider::kVertical);
}

void UValueBox::update(CmObject* subject, int32 code)
{
    // The bar is painted before the base handles the change, because drawValueBar also fills the
    // field behind the number when the box is not transparent.
    if (subject == getValue() && code == 1 && isVisible() && (getStyle() & kHorizValueBar))
    {
        UDrawPort port(this);
        port.enterFrameCoordinates();
        drawValueBar(port);
    }
    UControl::update(subject, code);
}

// One wheel message makes one step whatever its distance, and a distance of 0 counts as downward.
// Choice lists run the other way. Messages for a disabled value or for axis 2 are consumed without
// effect.
int32 UValueBox::notify(FMessage* message)
{
    if (!message || !message->is("Wheel"))
        return UTextDisplay::notify(message);
    UValue* value = getValue();
    if (!value->isEnabled() || message->getIntAttr("Axis") == 2)
        return 1;
    int64 distance = message->getIntAttr("Distance");
    if (value->getKind() == UValue::kChoiceListKind)
        distance = -distance;
    // Telling the owner may lead to the value being replaced, so a reference is held until endEdit
    // has returned.
    value->addRef();
    value->beginEdit();
    step(distance < 1 ? -1 : 1);
    // Each notch is a whole gesture for the owner.
    value->endEdit();
    value->release();
    return 1;
}

bool UValueBox::draw(const URect& rect)
{
    // An open cell shows the text being typed; the display's own drawing would cover it, so it is
    // left out here and in redraw.
    if (cell.isOpen())
    {
        invalidateAll();
        return true;
    }
    return UTextDisplay::draw(rect);
}

bool UValueBox::redraw(const URect& rect)
{
    if (cell.isOpen())
    {
        cell.refresh();
        return true;
    }
    return UTextDisplay::redraw(rect);
}

// The modifiers must match exactly: an arrow key with Shift held is no step and goes to the cell.
// Steps here are single increments even for wide continuous ranges, so Page Up means ten
// increments and not the ten hundredths that step(10) would give.
bool UValueBox::onKeyDown(const UKeyCode& key)
{
    const bool plain = key.modifiers == 0;
    const bool command = key.modifiers == UKeyCode::kCommand;
    int32 n = 0;
    if ((plain && key.virtualKey == UVirtualKeys::kUp) || (command && key.character == '+'))
        n = 1;
    else if ((plain && key.virtualKey == UVirtualKeys::kDown) || (command && key.character == '-'))
        n = -1;
    else if (plain && key.virtualKey == UVirtualKeys::kPageUp)
        n = 10;
    else if (plain && key.virtualKey == UVirtualKeys::kPageDown)
        n = -10;
    if (n == 0)
        return cell.handleKey(key) || cell.typeKey(key);
    UValue* value = getValue();
    const bool bracket = value->isNotifyOnEdit();
    if (bracket)
        value->beginEdit();
    for (int32 i = 0; i < (n < 0 ? -n : n); ++i)
        if (n < 0)
            value->decrement();
        else
            value->increment();
    if (bracket)
        value->endEdit();
    closeAfterChange();
    return true;
}

bool UValueBox::onKeyUp(const UKeyCode& key)
{
    if (key.virtualKey == UVirtualKeys::kDel)
        cell.syncImmediate();
    return true;
}

// Gaining focus opens the cell for typing, so focus is refused wherever a click has another
// meaning: in the stepping modes, with a pop-up slider style, and on the value bar.
bool UValueBox::isFocusable()
{
    if (!UTextDisplay::isFocusable())
        return false;
    if (valueBoxMouseMode != kTextInputMode || (getStyle() & (kPopupSlider | kPopupVertiSlider)))
        return false;
    if (!(getStyle() & kHorizValueBar))
        return true;
    // Without a primary click the last mouse position says nothing about the bar, so focus is
    // allowed.
    if (UController::getEventMouseButtons() != kPrimaryButton)
        return true;
    UPoint last;
    UController::getLastMousePosition(last);
    globalToLocal(last);
    // Must use the same limit as onMouseDown. In a field 14 high, rows 0 to 7 take the focus and
    // rows 8 to 13 belong to the bar.
    return last.v < getBounds().getHeight() - kBarClickZone;
}

void UValueBox::onFocusGained()
{
    // Set at every opening, before the cell opens, so that a style changed since the last time
    // takes effect.
    cell.setFlag(UTextEditCell::kNoNavigation, (getStyle() & kNoNavigation) != 0);
    cell.open(*getFont(), *getBackgroundBrush(), getAlignment());
}

void UValueBox::onFocusLost()
{
    cell.close();
}

void UValueBox::setValue(UValue* newValue)
{
    UTextDisplay::setValue(newValue);
    // The cell keeps its own link to the value; without this line typing would still go to the
    // previous one.
    cell.setValue(getValue());
}

// Steps on every pass while the button is held. The direction comes from the position relative to
// the starting point, not from the last movement, and is kept when the mouse returns to the
// starting height. A mouse that has not moved counts up; Shift doubles the steps.
void UValueBox::trackVertically()
{
    UValue* value = getValue();
    const bool bracket = value->isNotifyOnEdit();
    if (bracket)
        value->beginEdit();
    const UPoint start = UMouseTracking::getGlobalMouse();
    int32 direction = 1;
    while (UMouseTracking::isButtonDown() && UController::processPending())
    {
        const UPoint now = UMouseTracking::getGlobalMouse();
        if (now.v < start.v)
            direction = 1;
        else if (now.v > start.v)
            direction = -1;
        const int32 times = (UController::getKeyModifiers() & UKeyCode::kShift) ? 2 : 1;
        for (int32 i = 0; i < times; ++i)
            if (direction > 0)
                value->increment();
            else
                value->decrement();
        UMouseTracking::pause();
    }
    if (bracket)
        value->endEdit();
    closeAfterChange();
}

void UValueBox::clickStepping(bool secondary)
{
    UValue* value = getValue();
    const bool bracket = value->isNotifyOnEdit();
    if (bracket)
        value->beginEdit();
    int32 n = secondary ? 1 : -1;
    if (value->getKind() == UValue::kChoiceListKind)
        n = -n;
    int64 due = UController::getCurrentTicks();
    int32 steps = 0;
    // The test stands at the end so that even a click released at once makes its first step.
    do
    {
        const int64 now = UController::getCurrentTicks();
        if (now >= due)
        {
            step(n);
            ++steps;
            due = now + (steps == 1 ? kClickSecondRepeat : (steps == 2 ? kClickThirdRepeat : kClickRepeat));
        }
        UMouseTracking::pause();
    } while (UMouseTracking::isButtonDown() && UController::processPending());
    if (bracket)
        value->endEdit();
    closeAfterChange();
}

// The first movement gives one step however small it is, and its distance stays in the account;
// after that every 3 pixels give a step. Moving up 2 steps once and leaves 2; up 2 more makes 4,
// which is one step with 1 left over. A click without movement changes nothing.
void UValueBox::dragStepping()
{
    UValue* value = getValue();
    const bool bracket = value->isNotifyOnEdit();
    if (bracket)
        value->beginEdit();
    const int32 sign = value->getKind() == UValue::kChoiceListKind ? -1 : 1;
    int32 previous = UMouseTracking::getGlobalMouse().v;
    int32 accumulated = 0;
    bool moved = false;
    while (UMouseTracking::isButtonDown() && UController::processPending())
    {
        UController::updateKeyModifiers();
        const int32 now = UMouseTracking::getGlobalMouse().v;
        if (now != previous)
        {
            // Upward movement counts positive.
            accumulated += previous - now;
            previous = now;
            if (!moved)
            {
                moved = true;
                step(sign * (accumulated > 0 ? 1 : -1));
            }
            else if (accumulated / 3 != 0)
            {
                step(sign * (accumulated / 3));
                accumulated %= 3;
            }
        }
        UMouseTracking::pause();
    }
    if (bracket)
        value->endEdit();
    closeAfterChange();
}

// The tests run by priority: disabled value, reset, bar, Option slider, third button, and only
// then the mouse mode. Moving one changes which action wins when several apply.
bool UValueBox::onMouseDown(const UPoint& where)
{
    UValue* value = getValue();
    if (!value->isEnabled())
        return true;
    if (tryResetToDefault())
        return true;
    const int32 buttons = UController::getEventMouseButtons();
    const int32 style = getStyle();
    if ((style & kHorizValueBar) && buttons == kPrimaryButton && where.v >= getBounds().getHeight() - kBarClickZone)
    {
        // In this mode a click inside the field is no touch of the handle, so it is left
        // unhandled.
        if (sliderMode() == kTouchSliderMode)
            return false;
        openPopupSlider(true);
        return true;
    }
    if (UController::getKeyModifiers() == UKeyCode::kOption && !(style & kNoSlider))
    {
        openPopupSlider(false);
        return true;
    }
    if (buttons == kThirdButton)
    {
        trackVertically();
        return true;
    }
    UController* app = UController::getController();
    const bool secondary = buttons == kSecondaryButton;
    switch (valueBoxMouseMode)
    {
        case kTextInputMode:
            if (style & (kPopupSlider | kPopupVertiSlider))
            {
                if (secondary)
                    cell.activateOnClick();
                else
                    openPopupSlider(!(style & kPopupVertiSlider));
                return true;
            }
            if (secondary)
                return false;
            return cell.activateOnClick();
        case kClickStepMode:
            // The first click of the pair has already stepped the value by the time the second one
            // opens the cell.
            if (app && app->isDoubleClick())
            {
                cell.activateOnClick();
                return true;
            }
            clickStepping(secondary);
            return true;
        // Catches drag stepping and also any unknown number, since setMouseMode stores its
        // argument unchecked.
        default:
            if (secondary || (app && app->isDoubleClick()))
            {
                cell.activateOnClick();
                return true;
            }
            dragStepping();
            return true;
    }
}

// In frame coordinates. Plain arrows start 3 past the field, LED arrows directly at it. With the
// field ending at 47 and a border metric of 2, plain arrows span 50 to 61 and reach 1 above and
// below the field. The left edge is set last because the inset has moved it.
URect UValueBox::getArrowArea()
{
    const URect& b = getBounds();
    const bool led = getStyle() & kLed;
    URect area(b.right, b.top, b.right + (led ? kLedArrowWidth : kArrowWidth), b.bottom);
    if (getStyle() & kBorder)
    {
        const int32 grow = currentScheme().getMetric(UScheme::kDataFieldBorder) - 1;
        area.inset(-grow, -grow);
    }
    area.left = led ? b.right : b.right + 3;
    return area;
}

// Runs until the button is released, each step being an edit of its own. Sliding off the arrows
// pauses the stepping; sliding back resumes it, at once if the delay has run out meanwhile. Choice
// lists reverse the direction.
void UValueBox::trackArrows(const UPoint& where)
{
    UValue* value = getValue();
    const int32 half = getFrame().getHeight() / 2;
    const int32 sign = value->getKind() == UValue::kChoiceListKind ? -1 : 1;
    const URect& b = getBounds();
    // Gives 0 for outside, 1 for the upper half and 2 for the lower, the same numbers that
    // drawArrows expects.
    const auto partAt = [&](const UPoint& p) {
        if (p.h < b.right || p.h >= b.right + kArrowWidth || p.v < 0 || p.v >= getFrame().getHeight())
            return 0;
        return p.v < half ? 1 : 2;
    };
    const auto frameMouse = [&]() {
        UPoint p = UMouseTracking::getGlobalMouse();
        globalToLocal(p);
        // globalToLocal yields a point relative to the field, while partAt compares in frame
        // coordinates; adding the field's origin converts it.
        p.h += b.left;
        p.v += b.top;
        return p;
    };
    int32 pressed = partAt(where);
    // No part has the number -1, so the first pass always draws.
    int32 shown = -1;
    int64 due = UController::getCurrentTicks();
    int32 steps = 0;
    // A step may close the window, and the box with it; the reference keeps the members valid
    // until the loop ends.
    addRef();
    do
    {
        if (pressed != shown && !(getStyle() & kLed))
        {
            UDrawPort port(this);
            port.enterFrameCoordinates();
            drawArrows(port, pressed);
            shown = pressed;
        }
        const int64 now = UController::getCurrentTicks();
        if (pressed != 0 && now >= due)
        {
            bracketedStep(pressed == 1 ? sign : -sign);
            ++steps;
            due = now + (steps == 1 ? kArrowFirstRepeat : kArrowRepeat);
        }
        UMouseTracking::pause();
        pressed = partAt(frameMouse());
    } while (UMouseTracking::isButtonDown());
    // A box removed from its parent during the tracking has nowhere left to draw the released
    // arrows.
    if (!(getStyle() & kLed) && getParent())
    {
        UDrawPort port(this);
        port.enterFrameCoordinates();
        drawArrows(port, 0);
    }
    release();
}

bool UValueBox::onMouseDownOutsideBounds(const UPoint& where)
{
    UValue* value = getValue();
    if (!value->isEnabled())
        return true;
    if (tryResetToDefault())
        return false;
    const URect& b = getBounds();
    if (!(getStyle() & kNoUpDown) && where.h >= b.right && where.h < b.right + kArrowWidth && where.v >= 0 &&
        where.v < getFrame().getHeight())
    {
        trackArrows(where);
        return true;
    }
    if (getStyle() & kHorizValueBar)
    {
        URect bar(1, b.bottom, b.right - b.left - 1, b.bottom + kValueBarHeight);
        if (getStyle() & kBorder)
        {
            const int32 grow = currentScheme().getMetric(UScheme::kDataFieldBorder) - 1;
            bar.inset(-grow, -grow);
        }
        if (!bar.pointInside(where))
            return false;
        const int32 handle = getHandleLeft(bar);
        // The handle is 3 wide: with its left edge at 21, only 21, 22 and 23 count as touching it.
        if (sliderMode() == kTouchSliderMode && (where.h < handle || where.h >= handle + 3))
            return false;
        openPopupSlider(true);
        return true;
    }
    return false;
}

float UValueBox::barPosition()
{
    UValue* value = getValue();
    // An empty or inverted range has no position to show.
    if (value->getMax() <= value->getMin())
        return 0.0f;
    const float x = value->getNormalized();
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// The handle travels the width less its own 3, so it never leaves the bar. In a bar from 1 to 44
// the position 0.5 gives 1 + int(20.5) = 21, and 1.0 gives 41, ending exactly at 44.
int32 UValueBox::getHandleLeft(const URect& bar)
{
    return bar.left + int32(barPosition() * float(bar.getWidth() - 3) + 0.5f);
}

URect UValueBox::getValueBarRect()
{
    URect bar(getBounds());
    if (getStyle() & kBorder)
    {
        const int32 grow = currentScheme().getMetric(UScheme::kDataFieldBorder) - 1;
        bar.inset(-grow, -grow);
        bar.right -= 1;
    }
    const int32 top = getBounds().bottom;
    // Only the horizontal growth for the border survives; top and bottom are set anew from the
    // field. A borderless field from 0 to 47 with its bottom at 16 gives the strip 1 to 46 by 17
    // to 19, two rows high.
    bar = URect(bar.left, top, bar.right, top + kValueBarHeight);
    return URect(bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 4);
}

void UValueBox::drawValueBar(UDrawPort& port)
{
    UScheme& scheme = currentScheme();
    if (!(getStyle() & kTransparent))
    {
        // Clearing the whole area removes the handle's old position, but also the number, which
        // therefore has to be painted after the bar.
        URect back(getBounds());
        back.top -= 2;
        back.bottom += 4;
        port.setBrush(*getBackgroundBrush());
        port.fillRect(back);
    }
    const URect strip = getValueBarRect();
    port.setBrush(UBrush(skinColorOrGreen(scheme, "valuebarback")));
    port.fillRect(strip);
    const int32 handle = getHandleLeft(strip);
    port.setBrush(UBrush(skinColorOrGreen(scheme, "valuebar")));
    if (getStyle() & kBilinear)
    {
        // Uses the handle's travel and not the full width, so that the centre matches the handle
        // at 0.5. In a strip from 1 to 44 the centre is 21: position 0.25 fills 11 to 21, 0.75
        // fills 21 to 31, and 0.5 fills nothing.
        const int32 middle = strip.left + (strip.getWidth() - 3) / 2;
        port.fillRect(handle < middle ? URect(handle, strip.top, middle, strip.bottom)
                                      : URect(middle, strip.top, handle, strip.bottom));
    }
    else
        port.fillRect(URect(strip.left, strip.top, handle, strip.bottom));
    port.setBrush(UBrush(skinColorOrGreen(scheme, "valuebarhandle")));
    port.fillRect(URect(handle, strip.top, handle + 3, strip.bottom));
}

void UValueBox::drawArrows(UDrawPort& port, int32 pressed)
{
    UScheme& scheme = currentScheme();
    const URect area = getArrowArea();
    const int32 middle = area.top + area.getHeight() / 2;
    const URect up(area.left, area.top, area.right, middle);
    const URect down(area.left, middle, area.right, area.bottom);
    if (getStyle() & kLed)
    {
        if (!(getStyle() & kTransparent))
        {
            URect fill(area);
            if (getStyle() & kHorizValueBar)
                fill.inset(0, -4);
            port.setBrush(*getBackgroundBrush());
            port.fillRect(fill);
        }
        port.setPen(UPen(getLedGadgetColor()));
    }
    else
    {
        port.setBrush(scheme.getBrush(UScheme::kButtonFace));
        port.fillRect(area);
        scheme.drawElement(port, up, pressed == 1 ? 10 : 9, nullptr);
        scheme.drawElement(port, down, pressed == 2 ? 10 : 9, nullptr);
        port.setPen(getValue()->isEnabled() ? UPen(UColor(0)) : scheme.getPen(UScheme::kLabelColorInactive));
    }
    const auto line = [&](int32 h, int32 v, int32 half) {
        port.moveTo(UPoint(h - half, v));
        port.lineTo(UPoint(h + half, v));
    };
    const int32 h = area.left + area.getWidth() / 2;
    const int32 upMiddle = up.top + up.getHeight() / 2;
    // Each triangle is three lines with half-widths 0, 1 and 2, widening downward here and
    // narrowing downward for the lower arrow.
    line(h, upMiddle - 2, 0);
    line(h, upMiddle - 1, 1);
    line(h, upMiddle, 2);
    const int32 downMiddle = down.top + down.getHeight() / 2;
    line(h, downMiddle - 1, 2);
    line(h, downMiddle, 1);
    line(h, downMiddle + 1, 0);
}

bool UValueBox::drawBackground(const URect&)
{
    const int32 style = getStyle();
    const bool arrows = !(style & kNoUpDown);
    if (!arrows && !(style & (kBorder | kHorizValueBar)) && !hasTitle())
        return true;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    UScheme& scheme = currentScheme();
    URect r(getBounds());
    if (style & kHorizValueBar)
        r.bottom += kValueBarHeight;
    // LED arrows lie inside the border, so the area is widened before the border is drawn. Plain
    // arrows stay outside it and are added afterwards, for the title alone. With the field ending
    // at 47, the LED border ends at 54, while the plain one is built around 47 and its title gets
    // 60.
    if ((style & kLed) && arrows)
    {
        r.right += kLedArrowWidth;
        drawArrows(port, 0);
    }
    if (style & kBorder)
    {
        if (style & kLed)
        {
            port.setPen(UPen(UTextDisplay::getFont()->getColor()));
            port.drawRect(r);
        }
        else
        {
            const int32 border = scheme.getMetric(UScheme::kDataFieldBorder);
            URect outer(r);
            outer.inset(-border, -border);
            scheme.drawElement(port, outer, getValue()->isEnabled() ? 7 : 8, nullptr);
        }
    }
    if (!(style & kLed) && arrows)
        drawArrows(port, 0);
    if (style & kHorizValueBar)
        drawValueBar(port);
    if (!(style & kLed) && arrows)
        r.right += kArrowWidth;
    drawTitle(port, r);
    return true;
}
