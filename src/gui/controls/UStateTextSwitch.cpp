/*
 * Lets the base class paint the strip, then draws one of two texts over it. The choice runs from
 * draw() through getShownText() to showsOn(), which reads the switch's mode and frame, so no state
 * is stored here beyond texts, fonts and rectangle.
 */
#include "gui/controls/UStateTextSwitch.h"

#include "commands/GAction.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"

CmObject* UStateTextSwitch::clone() const
{
    auto* copy = new UStateTextSwitch(getFrame(), getImage(), offText.text(), onText.text(), getValue(), getStyle());
    // The constructor has just set default fonts and a full-size text rectangle, so the current
    // ones are copied over them.
    copy->onFont = onFont;
    copy->offFont = offFont;
    copy->textRect = textRect;
    if (GAction* action = getCommand())
        copy->setCommand(action->getCategory(), action->getName());
    return copy;
}

UStateTextSwitch::UStateTextSwitch(const URect& frame, CmObject* image, const char* off, const char* on,
                                   UValue* value, int32 style)
    : USwitch(frame, value, image, style), onText(on ? on : ""), offText(off ? off : ""),
      textRect(0, 0, getWidth(), getHeight())
{
    if (UScheme* scheme = UScheme::getScheme())
        onFont = scheme->getFont(UScheme::kLargeDataFont);
    onFont.setColor(UColor(UColor::kBlack));
    onFont.setMode(0);
    offFont = onFont;
}

UStateTextSwitch::UStateTextSwitch(const URect& frame, CmObject* image, const char* off, const char* on,
                                   int32 style)
    : UStateTextSwitch(frame, image, off, on, nullptr, style)
{
}

bool UStateTextSwitch::showsOn() const
{
    const int32 mode = getMode();
    if (mode == kOnOff || mode == kOn)
    {
        // In these two modes frames 1 and 2 count as on, and 0 or anything above 2 as off. The
        // other modes go by the pressed frame.
        const int32 frameIndex = getFrameIndex();
        return frameIndex == 1 || frameIndex == 2;
    }
    return getPressedFrame() != 0;
}

const FString* UStateTextSwitch::getShownText() const
{
    const int32 mode = getMode();
    if (mode != kPush && mode != kButton && mode != kOnOff && mode != kOn)
        return nullptr;
    return showsOn() ? &onText : &offText;
}

bool UStateTextSwitch::draw(const URect& rect)
{
    USwitch::draw(rect);
    const FString* shown = getShownText();
    if (!shown || !getValue()->isEnabled())
        return true;
    UDrawPort port(this);
    // Compares addresses, not contents, so the right font is used even when both texts are equal.
    port.setFont(shown == &onText ? onFont : offFont);
    port.drawString(shown->text(), textRect, 0, 0);
    return true;
}
