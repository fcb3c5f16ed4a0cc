/*
 * Makes a switch blink by listening to two values and to the controller's idle messages. On a
 * change of either value, update compares both with their minimums and adds or removes the switch
 * as an idle handler; while it is one, notify picks the look from the clock. The kBlinking flag
 * keeps it from being added twice.
 */
#include "gui/controls/UBlinkSwitch.h"

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/values/UValue.h"

CmObject* UBlinkSwitch::clone() const
{
    return new UBlinkSwitch(getFrame(), getImage(), getValue(), blinkValue);
}

UBlinkSwitch::UBlinkSwitch(const URect& frame, CmObject* image, UValue* value, UValue* blink)
    : USwitch(frame, value, image, kOnOff | kImmediate), blinkValue(blink)
{
    if (blinkValue)
    {
        blinkValue->addDependent(this);
        // Runs the check once by hand, so a blink value already at its minimum starts the blinking
        // without waiting for a change.
        update(blinkValue, 1);
    }
}

UBlinkSwitch::~UBlinkSwitch()
{
    // The controller must not keep an idle handler that is being destroyed.
    stopBlinking();
    if (blinkValue)
        blinkValue->removeDependent(this);
}

void UBlinkSwitch::stopBlinking()
{
    if (!isBlinking())
        return;
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    setFlag(kBlinking, false);
}

void UBlinkSwitch::update(CmObject* subject, int32 code)
{
    if (blinkValue && subject == blinkValue && code == 2)
    {
        // Gone mid-blink: back to the normal look, not stuck pressed.
        if (isBlinking())
        {
            stopBlinking();
            setHilite(false);
            redrawWhole();
        }
        blinkValue->removeDependent(this);
        blinkValue = nullptr;
        return;
    }
    UValue* value = getValue();
    if (blinkValue && code == 1 && value)
    {
        const bool switchOn = value->getValue() != value->getMin();
        const bool blinkAtMinimum = blinkValue->getValue() == blinkValue->getMin();
        if (!isBlinking())
        {
            if (switchOn && blinkAtMinimum)
            {
                if (UController* controller = UController::getController())
                    controller->addIdleHandler(this);
                setFlag(kBlinking, true);
            }
        }
        else if (!switchOn || !blinkAtMinimum)
        {
            stopBlinking();
            setHilite(false);
            redrawWhole();
        }
    }
    USwitchBase::update(subject, code);
}

int32 UBlinkSwitch::notify(FMessage* message)
{
    if (message && message->is("Idle"))
    {
        // At tick 1250 the remainder is 250 and the look is normal; at 1251 it is 251 and the look
        // is pressed, until 1500.
        const bool pressedLook = UController::getCurrentTicks() % kBlinkPeriod >= kBlinkNormal;
        if (pressedLook != isHilited())
        {
            setHilite(pressedLook);
            redrawWhole();
        }
        return 1;
    }
    return USwitch::notify(message);
}
