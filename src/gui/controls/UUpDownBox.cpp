#include "gui/controls/UUpDownBox.h"

#include "gui/graphics/UDrawPort.h"
#include "gui/values/UValue.h"

UUpDownBox::UUpDownBox(const URect& frame, int32 style, UValue* value, const char* title)
    : UControl(frame, title, value)
{
    UControl::setStyle(style);
    syncBounds();
}

CmObject* UUpDownBox::clone() const
{
    auto* copy = new UUpDownBox(getFrame(), getStyle(), getValue(), getName().isEmpty() ? nullptr : getName().text());
    copy->background = background;
    return copy;
}

void UUpDownBox::decrement()
{
    if (UValue* stepped = getValue())
        stepped->decrement();
}

void UUpDownBox::increment()
{
    if (UValue* stepped = getValue())
        stepped->increment();
}

bool UUpDownBox::draw(const URect&)
{
    UDrawPort port(this);
    URect local;
    getLocalRect(local);
    port.setBrush(background);
    port.fillRect(local);
    return true;
}

bool UUpDownBox::onMouseDown(const UPoint& where)
{
    const URect& bounds = getBounds();
    if (getStyle() & kUpDown)
    {
        if (where.v < bounds.top + getHeight() / 2)
            increment();
        else
            decrement();
    }
    else if (getStyle() & kLeftRight)
    {
        if (where.h >= bounds.left + getWidth() / 2)
            increment();
        else
            decrement();
    }
    return true;
}
