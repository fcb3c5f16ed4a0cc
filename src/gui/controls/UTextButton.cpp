/*
 * Draws a push button with the platform theme and turns a click or the Return key into an edit of
 * its value. The hilite state links the parts: the tracking loop in onMouseDown sets it,
 * getThemeState reads it and draw shows the result. attached notes the pulse start and creates a
 * timer, notify redraws a default button on each tick, and draw hands the theme the start and the
 * current time. stopPulse runs on detaching and in the destructor, since the timer was given this
 * button.
 */
#include "gui/controls/UTextButton.h"

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UThemeButtonDrawing.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"
#include "platform/system/SecondsClock.h"

namespace {

namespace tp = tw::platform;

constexpr int32 kTextButtonInset = 3;
constexpr uint32 kPulseMilliseconds = 100;
constexpr uint8 kTextButtonReturnKey = 4;
constexpr int32 kTextButtonFontSize = 13;
constexpr int32 kTextButtonTitleMargin = 28;

// The theme's push button heights, read once for every button.
int32 pushButtonHeight = -1;
int32 smallPushButtonHeight = -1;

// -1 means not read yet; once both heights are in, a call costs two comparisons.
void readPushButtonMetrics()
{
    if (pushButtonHeight < 0)
        pushButtonHeight = getThemeMetricOr(19, 20);
    if (smallPushButtonHeight < 0)
        smallPushButtonHeight = getThemeMetricOr(35, 17);
}

// The theme gives 16 bits per channel and the high byte is kept: 0xFFFF becomes 0xFF. Without a
// theme colour the text is black.
UColor textButtonTextColor(bool enabled)
{
    tp::RgbColor16 color;
    if (!tp::getThemeTextColor(enabled ? 12 : 13, color))
        return UColor(0, 0, 0);
    return UColor(color.red >> 8, color.green >> 8, color.blue >> 8);
}

int32 textButtonMetric(UScheme* scheme, const char* key)
{
    const int32 id = UScheme::getMetricId(key);
    return scheme ? scheme->getMetric(id) : UScheme::getDefaultMetric(id);
}

}  // namespace

UTextButton::UTextButton(const URect& frame, int32 style, UValue* value, const char* title)
    : UDialogControl(frame, title, value)
{
    setStyle(style);
    setFocusable(true);
    readPushButtonMetrics();
    if (frame.isEmpty())
    {
        UScheme* scheme = getScheme();
        // The base version is named so that the button's own setFrame, which invalidates the old
        // area, is skipped.
        UView::setFrame(URect(0, 0, textButtonMetric(scheme, "buttonwidth"), textButtonMetric(scheme, "buttonheight")),
                        false);
    }
}

UTextButton::UTextButton() : UDialogControl(URect(), nullptr, nullptr)
{
    setFocusable(true);
    readPushButtonMetrics();
}

UTextButton::~UTextButton()
{
    stopPulse();
}

CmObject* UTextButton::clone() const
{
    // The timer is not copied; the copy gets its own when it is attached.
    auto* copy = new UTextButton(getFrame(), getStyle(), getValue(), getTitle());
    copy->isDefault = isDefault;
    copy->active = active;
    copy->pulseStart = pulseStart;
    return copy;
}

// Each height is a lower limit: were they 20 and 17, a height of 20 or more would give push, 17 to
// 19 small and 16 mini. The metrics are read here too, because a static call may come before any
// button exists.
int32 UTextButton::themeKindForHeight(int32 height)
{
    readPushButtonMetrics();
    if (height >= pushButtonHeight)
        return int32(tp::ThemeButtonKind::PushButton);
    if (height >= smallPushButtonHeight)
        return int32(tp::ThemeButtonKind::SmallPushButton);
    return int32(tp::ThemeButtonKind::MiniPushButton);
}

void UTextButton::stopPulse()
{
    if (!pulseTimer)
        return;
    if (UController* controller = UController::getController())
        controller->destroyTimer(pulseTimer);
    // Cleared even without a controller, so that the destructor after detached does not destroy
    // the timer a second time.
    pulseTimer = nullptr;
}

// A button without a value counts as disabled. With withActivation false the window's state is
// left out, as setFrame needs for measuring the old button.
int32 UTextButton::getThemeState(bool withActivation) const
{
    const bool enabled = getValue() && getValue()->isEnabled();
    const bool activated = !withActivation || active;
    if (enabled && activated && isHilited())
        return int32(tp::ThemeState::Pressed);
    if (enabled && activated)
        return int32(tp::ThemeState::Active);
    return int32(tp::ThemeState::Inactive);
}

int32 UTextButton::notify(FMessage* message)
{
    if (message && message->is("Timer"))
    {
        // Attaching creates the timer whether or not the button is the default, so becoming the
        // default needs no new one: the next tick redraws it.
        if (!isDefault)
            return 0;
        redraw(getBounds());
        return 1;
    }
    if (message && message->is("Wheel"))
        return 0;
    return UDialogControl::notify(message);
}

bool UTextButton::draw(const URect&)
{
    UDrawPort port(this);
    URect rect(0, 0, getWidth(), getHeight());
    rect.inset(kTextButtonInset, kTextButtonInset);

    tp::ThemeButtonInfo info;
    info.state = tp::ThemeState(getThemeState(true));
    // The kind depends on the height after the port's transform: a frame 26 high is 20 after the
    // inset, and 40 at double scale.
    FTypes::Rect device(rect);
    port.getTransform().transform(device);
    info.kind = tp::ThemeButtonKind(themeKindForHeight(device.bottom - device.top));
    info.value = 1;
    const bool pressed = info.state == tp::ThemeState::Pressed;
    if (isDefault && !pressed)
        info.adornment |= tp::kThemeAdornmentDefault;
    if (hasFocus())
        info.adornment |= tp::kThemeAdornmentFocus;
    if (isDefault)
    {
        info.animationStart = pulseStart;
        info.animationNow = tp::currentSeconds();
    }
    drawThemeButtonInPort(port, rect, info);

    UFontTable* table = UFontTable::instance();
    UFont font = table && table->getDefaultFont() ? *table->getDefaultFont() : UFont();
    // If the scheme's height is 20, a button 18 high gets size 11; one 12 high gets 11 and is then
    // capped at 12 - 2 = 10.
    int32 size = kTextButtonFontSize;
    const int32 height = getHeight();
    if (height < textButtonMetric(getScheme(), "buttonheight"))
        size -= 2;
    if (height - 2 < size)
        size = height - 2;
    font.setSize(size);
    font.setColor(textButtonTextColor(info.state != tp::ThemeState::Inactive));
    font.setMode(0);
    port.setFont(font);
    URect textRect(rect);
    textRect.top += 1;
    port.drawString(getTitle(), textRect, 0, 0);
    return true;
}

bool UTextButton::drawBackground(const URect&)
{
    return true;
}

bool UTextButton::onActivate(bool state)
{
    active = state;
    invalidateAll();
    return UView::onActivate(state);
}

bool UTextButton::invalidate(const URect& rect)
{
    return UView::invalidate(rect);
}

bool UTextButton::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred())
        return invalidate(rect);
    invalidate(rect);
    // The tracking loop in onMouseDown does not return between redraws, so the window is told to
    // draw at once. The kind is tested first because the cast holds only for a UWindow.
    if (UView* window = getWindow(); window && window->isKindOf("UWindow"))
        static_cast<UWindow*>(window)->redrawWindow(false);
    return true;
}

void UTextButton::redrawNow()
{
    URect local;
    getLocalRect(local);
    redraw(local);
}

bool UTextButton::onMouseDown(const UPoint&)
{
    UValue* value = getValue();
    if (!value)
        return false;
    if (!value->isEnabled())
        return true;
    setHilite(true);
    redrawNow();
    while (UMouseTracking::isButtonDown())
    {
        UPoint where;
        getMousePosition(where);
        const bool inside = containsPoint(where);
        // Draws when the mouse crosses the edge, not on each pass of the loop.
        if (inside != isHilited())
        {
            setHilite(inside);
            redrawNow();
        }
        UMouseTracking::pause();
    }
    // Read before the hilite is cleared. The edit comes last, so that the button is redrawn as
    // released before anything reacts to the value.
    const bool releasedInside = isHilited();
    setHilite(false);
    redrawNow();
    if (releasedInside)
        value->edit(getControlMax());
    return true;
}

bool UTextButton::onKeyDown(const UKeyCode& key)
{
    UValue* value = getValue();
    if (!value || key.virtualKey != kTextButtonReturnKey)
        return false;
    value->edit(getControlMax());
    return true;
}

void UTextButton::onFocusGained()
{
    redrawNow();
}

void UTextButton::onFocusLost()
{
    redrawNow();
}

void UTextButton::setName(const char* title)
{
    UDialogControl::setName(title);
    redraw(getBounds());
}

bool UTextButton::setFrame(const URect& frame, bool redrawNew)
{
    // The old area must be marked before the base call replaces the frame. The theme's bounds are
    // relative to the button: a window offset of 50 and a covered x of -4 give a left edge of 46.
    if (frame != getFrame() && isVisible())
    {
        // What the theme drew around the old button goes too.
        tp::ThemeButtonInfo info;
        info.state = tp::ThemeState(getThemeState(false));
        info.kind = tp::ThemeButtonKind::PushButton;
        info.value = 1;
        info.adornment = hasFocus() ? tp::kThemeAdornmentFocus : tp::kThemeAdornmentNone;
        const URect& bounds = getBounds();
        tp::DrawRect covered;
        UView* window = getWindow();
        if (window && window != this &&
            tp::getThemeButtonBackgroundBounds({0, 0, double(bounds.getWidth()), double(bounds.getHeight())}, info,
                                               covered))
        {
            UPoint offset(0, 0);
            getWindowOffset(offset);
            const int32 left = offset.h + int32(covered.x);
            const int32 top = offset.v + int32(covered.y);
            window->invalidate(URect(left, top, left + int32(covered.width), top + int32(covered.height)));
        }
    }
    return UView::setFrame(frame, redrawNew);
}

bool UTextButton::onMoved()
{
    return UDialogControl::onMoved();
}

bool UTextButton::onSizeChanged(const URect&)
{
    return true;
}

// A title 60 wide asks for a frame of 88; an empty name leaves the frame alone.
void UTextButton::sizeToContent(int32, int32)
{
    if (getName().isEmpty())
        return;
    UScheme* scheme = getScheme();
    const UFont font = scheme ? scheme->getFont(UScheme::kMessageFont) : UFont();
    widenFrameTo(UFont::getStringWidth(font, getTitle()) + kTextButtonTitleMargin);
}

bool UTextButton::detached(UView* oldParent)
{
    stopPulse();
    return UDialogControl::detached(oldParent);
}

bool UTextButton::attached(UView* newParent)
{
    const bool result = UDialogControl::attached(newParent);
    pulseStart = tp::currentSeconds();
    // An earlier timer has to go first, or its pointer would be overwritten and the timer could no
    // longer be destroyed from here.
    stopPulse();
    if (UController* controller = UController::getController())
        pulseTimer = controller->createTimer(this, 0, kPulseMilliseconds);
    return result;
}

void UTextButton::setDefaultButton(bool state)
{
    isDefault = state;
}

bool UTextButton::isDefaultButton() const
{
    return isDefault;
}

void UTextButton::setEnabled(bool on)
{
    UDialogControl::setEnabled(on);
}
