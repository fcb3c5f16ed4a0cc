/*
 * Runs a two-state box: it draws the title beside whatever drawBox paints, and turns clicks and
 * Space into edits of the value. onMouseDown stays in a loop until the button is up, with the
 * highlight serving both as the pressed look and as the record of whether the pointer is inside.
 * Drawing, focus frame and width all build on getBoxWidth, which is 0 here and, like drawBox, left
 * for derived classes to override.
 */
#include "gui/controls/UCheckBoxBase.h"

#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UDialog.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"
#include "platform/draw/DrawTheme.h"

namespace {

UScheme* checkBoxScheme(UView* view)
{
    UScheme* scheme = view->getScheme();
    return scheme ? scheme : UScheme::getScheme();
}

UWindow* checkBoxWindow(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

}  // namespace

CmObject* UCheckBoxBase::clone() const
{
    return copySettingsInto(new UCheckBoxBase(getFrame(), getValue(), getTitle()));
}

CmObject* UCheckBoxBase::copySettingsInto(UCheckBoxBase* copy) const
{
    copy->font = font;
    copy->flags = flags;
    return copy;
}

UCheckBoxBase::UCheckBoxBase(const URect& frame, UValue* value, const char* boxTitle)
    : UControl(frame, 0, value, boxTitle)
{
    setFocusable(true);
}

UCheckBoxBase::UCheckBoxBase() = default;

UCheckBoxBase::~UCheckBoxBase() = default;

bool UCheckBoxBase::isChecked() const
{
    return getControlValue() != getControlMin();
}

int32 UCheckBoxBase::getThemeState() const
{
    // A box in an inactive window looks inactive even while it is pressed.
    const bool live = isEnabled() && (flags & kWindowActive);
    if (live && isHilited())
        return int32(tw::platform::ThemeState::Pressed);
    return int32(live ? tw::platform::ThemeState::Active : tw::platform::ThemeState::Inactive);
}

void UCheckBoxBase::drawBox(UDrawPort&) {}

int32 UCheckBoxBase::getBoxWidth()
{
    return 0;
}

void UCheckBoxBase::setFont(const UFont& newFont)
{
    font = newFont;
    flags |= kOwnFont;
}

UFont UCheckBoxBase::getTitleFont()
{
    if (flags & kOwnFont)
        return font;
    UScheme* scheme = checkBoxScheme(this);
    return scheme ? scheme->getFont(UScheme::kLabelFont) : UFont();
}

bool UCheckBoxBase::draw(const URect&)
{
    UDrawPort port(this);
    drawBox(port);
    UFont title = getTitleFont();
    UScheme* scheme = checkBoxScheme(this);
    // The disabled colour wins even over a font set with setFont; an enabled title in such a font
    // keeps the font's own colour.
    if (!isEnabled())
        title.setColor(scheme ? scheme->getColor(UScheme::kLabelColorInactive) : UColor(0x80, 0x80, 0x80));
    else if (!(flags & kOwnFont) && scheme)
        title.setColor(scheme->getColor(UScheme::kLabelColor));
    title.setMode(0);
    port.setFont(title);
    UFontInfo metrics;
    port.getFontMetrics(metrics);
    // Baseline of a vertically centred line: ascent 12, descent 4 and height 20 give 12 + (20 -
    // 16) / 2 = 14.
    const int32 y = metrics.ascent + (getHeight() - metrics.ascent - metrics.descent) / 2;
    port.drawStringAt(getTitle(), UPoint(getBoxWidth() + kTitleOffset, y));
    return true;
}

bool UCheckBoxBase::onActivate(bool state)
{
    if (state)
        flags |= kWindowActive;
    else
        flags &= uint16(~kWindowActive);
    invalidateAll();
    return UView::onActivate(state);
}

bool UCheckBoxBase::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred())
        return invalidate(rect);
    // For an immediate redraw the area is first invalidated, then the window is told to redraw;
    // without a UWindow neither happens.
    if (UWindow* window = checkBoxWindow(this))
    {
        invalidate(rect);
        window->redrawWindow(false);
    }
    return true;
}

void UCheckBoxBase::redrawBox()
{
    redraw(URect(0, 0, getWidth(), getHeight()));
}

bool UCheckBoxBase::onMouseDown(const UPoint&)
{
    if (!isEnabled())
        return true;
    setHilite(true);
    redrawBox();
    // The pointer is read at least once, so a release already queued counts
    // where it happened.
    while (true)
    {
        UPoint where;
        getMousePosition(where);
        const bool inside = containsPoint(where);
        if (inside != isHilited())
        {
            setHilite(inside);
            redrawBox();
        }
        if (!UMouseTracking::isButtonDown())
            break;
        UMouseTracking::pause();
    }
    // Must be read before the highlight is cleared, since the highlight is what remembers where
    // the pointer was.
    const bool releasedInside = isHilited();
    setHilite(false);
    UValue* value = getValue();
    // A radio box that is already checked ignores the click, so a click cannot switch it off.
    if (!((flags & kRadio) && isChecked()) && releasedInside)
    {
        // Push behaviour sends both edits in turn, and the last one asks for the minimum again.
        if (flags & kPush)
        {
            value->edit(getControlMax());
            value->edit(getControlMin());
        }
        else
            value->edit(isChecked() ? getControlMin() : getControlMax());
    }
    redrawBox();
    return true;
}

bool UCheckBoxBase::onKeyDown(const UKeyCode& key)
{
    if (key.virtualKey != UVirtualKeys::kSpace || !getValue())
        return false;
    // A disabled box swallows Space; an enabled one outside a modal dialog returns false, leaving
    // the key unhandled.
    if (!isEnabled())
        return true;
    UView* window = getWindow();
    if (!window || !window->isKindOf("UModalDialog"))
        return false;
    if ((flags & kRadio) && isChecked())
        return true;
    getValue()->edit(isChecked() ? getControlMin() : getControlMax());
    return true;
}

void UCheckBoxBase::onFocusGained()
{
    invalidateAll();
}

void UCheckBoxBase::onFocusLost()
{
    invalidateAll();
    if (UWindow* window = checkBoxWindow(this); window && !isDrawingDeferred())
        window->redrawWindow(false);
}

void UCheckBoxBase::drawFocus(bool on)
{
    // Nothing is drawn to take the frame away; onFocusLost invalidates the view instead.
    if (!on || !isEnabled())
        return;
    UDrawPort port(this);
    port.setFont(getTitleFont());
    URect text;
    port.getStringRect(getTitle(), text);
    text.offset(getBoxWidth() + kTitleOffset, (getHeight() - text.getHeight()) / 2);
    drawDottedFrame(port, text, true);
}

void UCheckBoxBase::sizeToContent(int32, int32)
{
    int32 width = getBoxWidth() + 1;
    if (!getName().isEmpty())
    {
        UScheme* scheme = UDialog::getDialogScheme();
        if (!scheme)
            scheme = checkBoxScheme(this);
        const UFont label = scheme ? scheme->getFont(UScheme::kLabelFont) : UFont();
        // Box width 13 and a title of 40 give 13 + 10 + 40 = 63, which leaves 5 free to the right
        // of a title drawn at offset 5.
        width = getBoxWidth() + kTitleGap + UFont::getStringWidth(label, getTitle());
    }
    URect frame(getFrame());
    // An unchanged width ends here, so the parent is not asked to place the box again.
    if (frame.getWidth() == width)
        return;
    frame.right = frame.left + width;
    if (UView* parent = getParent())
        parent->placeSubView(this, frame, isVisible());
    else
        setFrame(frame, false);
}
