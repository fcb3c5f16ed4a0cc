/*
 * Draws a switch face in two layers: the film strip, when there is an image, then whatever the
 * caller's function paints over it. The base switch keeps the value, style and image, and clone
 * rebuilds a switch from them.
 */
#include "gui/controls/UCustomSwitch.h"

#include "commands/GAction.h"
#include "gui/graphics/UDrawPort.h"

CmObject* UCustomSwitch::clone() const
{
    auto* copy = new UCustomSwitch(getFrame(), getValue(), drawFunction, getStyle(), getImage());
    // The constructor takes no command, so the copy gets its own by category and name.
    if (GAction* action = getCommand())
        copy->setCommand(action->getCategory(), action->getName());
    return copy;
}

UCustomSwitch::UCustomSwitch(const URect& frame, UValue* value, DrawFunction function, int32 style,
                             CmObject* image)
    : USwitch(frame, value, image, style), drawFunction(function)
{
}

UCustomSwitch::UCustomSwitch(const URect& frame, DrawFunction function, int32 style, CmObject* image)
    : UCustomSwitch(frame, nullptr, function, style, image)
{
}

bool UCustomSwitch::draw(const URect& rect)
{
    if (getImage())
        USwitch::draw(rect);
    if (drawFunction)
    {
        UDrawPort port(this);
        // The function gets the whole face from 0, 0, whatever part was asked for.
        URect local(0, 0, getWidth(), getHeight());
        drawFunction(&port, &local, getPressedFrame() == 1, getValue());
    }
    return true;
}
