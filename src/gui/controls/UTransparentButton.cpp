/*
 * Paints a switch in layers: face and border, icon, title, then the focus mark. The value, the
 * pressed frame and the style decide which layers appear. Where no face is filled the window
 * behind shows through, so redraw repaints by way of the window instead of drawing the button
 * alone.
 */
#include "gui/controls/UTransparentButton.h"

#include "commands/GAction.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"

namespace {

// The named colour of a hovered face when the skin names none ("Gray 30").
constexpr int32 kHoverFaceColor = 5;
// Transfer modes of an icon, and of a greyed one.
constexpr int16 kButtonIconMode = 3;
constexpr int16 kButtonIconDisabledMode = 8;
// Space between the icon and the edge and between the icon and the title.
constexpr int32 kIconGap = 3;

}  // namespace

CmObject* UTransparentButton::clone() const
{
    auto* copy = new UTransparentButton(getFrame(), getValue(), getImage(), getStyle(), getName().text());
    // The command is no constructor argument, so the copy gets it again by category and name.
    if (GAction* action = getCommand())
        copy->setCommand(action->getCategory(), action->getName());
    return copy;
}

UTransparentButton::UTransparentButton(const URect& frame, CmObject* image, int32 style)
    : UTransparentButton(frame, nullptr, image, style, nullptr)
{
}

UTransparentButton::UTransparentButton(const URect& frame, const char* title, int32 style)
    : UTransparentButton(frame, nullptr, nullptr, style, title)
{
}

UTransparentButton::UTransparentButton(const URect& frame, UValue* value, CmObject* image, int32 style,
                                       const char* name)
    : USwitchBase(frame, value, image, style)
{
    if (name)
        setName(name);
}

bool UTransparentButton::draw(const URect&)
{
    const int32 style = getStyle();
    const bool rollover = (style & kRollover) != 0;
    const bool noDraw = (style & kNoDraw) != 0;
    // This leaves out the icon and the title too, not just the face.
    if (noDraw && !rollover)
        return true;
    UValue* value = getValue();
    const int32 pressed = getPressedFrame();
    // On means above the minimum: in a range of 0 to 3 a value of 2 is on. Pressed frame 1 also
    // shows as on, before the value has changed.
    const bool on = value->getValue() > value->getMin() || pressed == 1;
    // In kMultiple mode being on does not make the button active; only a press does.
    const bool active = pressed > 0 || (getMode() != kMultiple && on);
    if (noDraw && !active && !on)
        return true;
    const bool titled = !getName().isEmpty();
    UDrawPort port(this);
    UScheme* scheme = getScheme();
    const URect local(0, 0, getWidth(), getHeight());
    URect border(local);
    border.right -= 1;
    border.bottom -= 1;
    if (!noDraw || titled)
    {
        bool face = true;
        // An inactive button can be on here only in kMultiple mode; it then gets a border but no
        // fill, so what lies behind stays visible.
        if (rollover && !active)
        {
            if (on && scheme)
                scheme->drawButtonBorder(port, border, on);
            face = false;
        }
        else if (rollover)
        {
            UColor fill(kHoverFaceColor);
            if (UScheme* skin = UScheme::getScheme())
                skin->findSkinColor("rolloverButton", fill);
            port.setBrush(UBrush(fill));
            port.fillRect(local);
        }
        else if (scheme)
        {
            port.setBrush(scheme->getBrush(UScheme::kButtonFace));
            port.fillRect(local);
        }
        if (face && scheme && (!rollover || active || on))
            scheme->drawButtonBorder(port, border, on);
    }
    int32 textLeft = 0;
    if (UBitmap* icon = bitmapOf(getImage()))
    {
        // Centres the icon: 16 wide in a button of 40 starts at 12. With a title it moves to 3 and
        // the title starts at 3 + 16 + 3 = 22.
        UPoint corner((local.getWidth() - icon->getWidth()) / 2, (local.getHeight() - icon->getHeight()) / 2);
        if (titled)
        {
            corner.h = kIconGap;
            textLeft = corner.h + icon->getWidth() + kIconGap;
        }
        // The icon shifts one pixel right and down while on, so it looks pushed in; a rollover
        // button that draws its face keeps it still.
        if (on && (!rollover || noDraw))
            corner = UPoint(corner.h + 1, corner.v + 1);
        port.drawBitmap(icon, corner, value->isEnabled() ? kButtonIconMode : kButtonIconDisabledMode);
    }
    if (titled && scheme)
    {
        // A copy, so the mode and colour set here do not reach the scheme's own font.
        UFont font(scheme->getFont(UScheme::kSmallLabelFont));
        font.setMode(0);
        font.setColor(scheme->getColor(value->isEnabled() ? UScheme::kLabelColor : UScheme::kLabelColorInactive));
        port.setFont(font);
        port.drawString(getName().text(), URect(textLeft, 0, local.getWidth(), local.getHeight()),
                        getImage() ? 1 : 0, 0);
    }
    if (hasFocus())
        drawFocus(true);
    return true;
}

bool UTransparentButton::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    invalidate(rect);
    // While drawing is deferred the area is only marked, and no repaint is forced here.
    if (!isDrawingDeferred())
        if (UWindow* window = getControlWindow())
            window->redrawWindow(true);
    return true;
}
