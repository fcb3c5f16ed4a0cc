#pragma once
#include "gui/controls/USwitch.h"

// An on/off switch that blinks, alternating its normal and pressed frames
// about every 250 ms, while it is on and a second value (the blink value)
// is at its minimum. It listens to the blink value without holding it; when
// that value goes away it stays a plain switch. The phase comes from the
// controller's millisecond clock, so all blink switches blink in step.
// Main thread.
class UBlinkSwitch : public USwitch
{
    CM_CLASS(UBlinkSwitch, USwitch)

public:
    // The view flag set while the switch blinks.
    static constexpr uint32 kBlinking = 0x10000;
    // The blink period and the part of it in the normal look.
    static constexpr uint32 kBlinkPeriod = 500;
    static constexpr uint32 kBlinkNormal = 251;

    UBlinkSwitch(const URect& frame, CmObject* image, UValue* value, UValue* blinkValue);
    UBlinkSwitch(const UBlinkSwitch&) = delete;
    UBlinkSwitch& operator=(const UBlinkSwitch&) = delete;
    ~UBlinkSwitch() override;

    bool isBlinking() const { return (getFlags() & kBlinking) != 0; }
    UValue* getBlinkValue() const { return blinkValue; }

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;

private:
    void stopBlinking();

    UValue* blinkValue = nullptr;
};
