/*
 * Checks a switch that blinks while it is on and its second value is at the minimum. Time comes
 * from a virtual clock that runIdle advances in small steps, calling the idle handlers after each
 * one. The look must therefore follow the clock's phase, and the number of registered idle
 * handlers shows whether blinking has really started or stopped.
 */
#include <gtest/gtest.h>

#include "frame/UController.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UBlinkSwitch.h"
#include "platform/window/WindowSystem.h"

using namespace controltest;
namespace tp = tw::platform;

class UBlinkSwitchTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // Remembers who turned the virtual clock on, so that TearDown goes back to the real one
        // only if this fixture made the change.
        if (!tp::HeadlessWindowing::isClockVirtual()) {
            tp::HeadlessWindowing::useVirtualClock();
            ownClock = true;
        }
        window = makeWindow(URect(100, 100, 300, 200));
        value = new UValue;
        blink = new UValue;
    }
    void TearDown() override
    {
        // One test releases the blink value itself and clears the pointer, so it may be null here.
        if (blink)
            blink->release();
        value->release();
        ControlFixture::TearDown();
        if (ownClock)
            tp::HeadlessWindowing::useRealClock();
    }
    // Idle steps every 10 ms of the event clock; the looks seen, and
    // whether each matched the clock's phase.
    int32 runIdle(UBlinkSwitch* button, int32 steps, bool& inPhase)
    {
        int32 changes = 0;
        bool last = button->isHilited();
        inPhase = true;
        for (int32 i = 0; i < steps; ++i) {
            tp::HeadlessWindowing::advanceClock(0.01);
            controller->onIdle();
            const bool pressed = button->isHilited();
            // A period is 500 ms: the normal look up to 250, the pressed one from 251 on. A single
            // step out of phase makes the result false for good.
            inPhase = inPhase && pressed == (UController::getCurrentTicks() % 500 >= 251);
            changes += pressed != last ? 1 : 0;
            last = pressed;
        }
        return changes;
    }
    bool ownClock = false;
    DocWindow* window = nullptr;
    UValue* value = nullptr;
    UValue* blink = nullptr;
};

TEST_F(UBlinkSwitchTest, BlinksEvery250MillisecondsWhileOnAndTheBlinkValueIsAtItsMinimum)
{
    auto* button = new UBlinkSwitch(URect(10, 10, 40, 30), nullptr, value, blink);
    window->addSubView(button);
    EXPECT_EQ(button->getStyle(), USwitchBase::kOnOff | USwitchBase::kImmediate);
    EXPECT_FALSE(button->isBlinking()) << "off: no blinking";
    const int32 handlers = controller->countIdleHandlers();
    value->setValue(1);
    // The switch learns of the new value only when deferred changes are delivered.
    FDependencies::instance()->deliverDeferredChanges();
    ASSERT_TRUE(button->isBlinking());
    EXPECT_EQ(controller->countIdleHandlers(), handlers + 1);
    bool inPhase = false;
    const int32 changes = runIdle(button, 100, inPhase);  // one second
    EXPECT_TRUE(inPhase);
    // One second holds four half periods of 250 ms, so four changes are expected, give or take one
    // for where the run starts.
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 5);

    blink->setValue(1);
    FDependencies::instance()->deliverDeferredChanges();
    EXPECT_FALSE(button->isBlinking());
    EXPECT_FALSE(button->isHilited()) << "stopped in the normal look";
    EXPECT_EQ(controller->countIdleHandlers(), handlers);
    // 600 ms is longer than a full period, so blinking that went on would show at least one
    // change.
    EXPECT_EQ(runIdle(button, 60, inPhase), 0);
}

TEST_F(UBlinkSwitchTest, ABlinkValueGoneMidBlinkLeavesAPlainSwitch)
{
    value->setValue(1);
    auto* button = new UBlinkSwitch(URect(10, 10, 40, 30), nullptr, value, blink);
    window->addSubView(button);
    ASSERT_TRUE(button->isBlinking()) << "started at construction";
    // Goes to the start of the next period and 300 ms into it. From phase 120 that is 0.38 + 0.3 =
    // 0.68 seconds, ending at phase 300, in the pressed half.
    tp::HeadlessWindowing::advanceClock(0.5 - (UController::getCurrentTicks() % 500) / 1000.0 + 0.3);
    controller->onIdle();
    ASSERT_TRUE(button->isHilited()) << "in the pressed half";
    // Dropping the last reference mid-blink must clear the switch's pointer and restore the normal
    // look at once, without an idle step.
    blink->release();
    blink = nullptr;
    EXPECT_EQ(button->getBlinkValue(), nullptr);
    EXPECT_FALSE(button->isBlinking());
    EXPECT_FALSE(button->isHilited());
    bool inPhase = false;
    EXPECT_EQ(runIdle(button, 60, inPhase), 0);
}
