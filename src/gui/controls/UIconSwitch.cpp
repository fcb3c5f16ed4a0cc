/*
 * Draws a switch in two layers, the film strip frame from the base class and then a centred icon,
 * and manages the icon's reference. The constructor and setIcon take a reference, and setIcon and
 * the destructor give it back.
 */
#include "gui/controls/UIconSwitch.h"

#include "commands/GAction.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/values/UValue.h"

namespace {

// Transfer modes of the draw port: the film strip, an icon, a greyed icon.
constexpr int16 kStripMode = 4;
constexpr int16 kIconMode = 3;
constexpr int16 kIconDisabledMode = 8;

}  // namespace

CmObject* UIconSwitch::clone() const
{
    // The constructor takes neither the offset nor the command, so both are set afterwards; the
    // command is looked up again by category and name.
    auto* copy = new UIconSwitch(getFrame(), getImage(), icon, getStyle(), getValue());
    copy->iconOffset = iconOffset;
    if (GAction* action = getCommand())
        copy->setCommand(action->getCategory(), action->getName());
    return copy;
}

UIconSwitch::UIconSwitch() : UIconSwitch(URect(), nullptr, nullptr, 0, nullptr)
{
}

UIconSwitch::UIconSwitch(const URect& frame, CmObject* image, CmObject* switchIcon, int32 style, UValue* value)
    : USwitch(frame, value, image, style), icon(switchIcon)
{
    if (icon)
        icon->addRef();
}

UIconSwitch::UIconSwitch(const URect& frame, CmObject* image, CmObject* switchIcon, int32 style)
    : UIconSwitch(frame, image, switchIcon, style, nullptr)
{
}

UIconSwitch::~UIconSwitch()
{
    if (icon)
        icon->release();
}

void UIconSwitch::setIcon(CmObject* newIcon)
{
    // The new icon is referenced before the old one is released, so setting the same icon again
    // cannot destroy it in between.
    if (newIcon)
        newIcon->addRef();
    if (icon)
        icon->release();
    icon = newIcon;
    if (isAttached() && isVisible())
        draw(URect(0, 0, getWidth(), getHeight()));
}

bool UIconSwitch::draw(const URect&)
{
    UDrawPort port(this);
    drawFrame(port, kStripMode);
    if (UBitmap* bitmap = bitmapOf(icon))
    {
        // Integer division: a 17 wide bitmap in a 40 wide switch starts at (40 - 17) / 2 = 11, or
        // at 13 with an offset of 2. A bitmap larger than the switch gets a negative start.
        const int32 h = (getWidth() - bitmap->getWidth()) / 2 + iconOffset.h;
        const int32 v = (getHeight() - bitmap->getHeight()) / 2 + iconOffset.v;
        port.drawBitmap(bitmap, UPoint(h, v), getValue()->isEnabled() ? kIconMode : kIconDisabledMode);
    }
    return true;
}
