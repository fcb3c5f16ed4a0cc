/*
 * Checks when a pad that reacts to the mouse switches its value on and off. The tests call the
 * enter, move and leave handlers directly, while the mouse position, the modifier keys and the
 * time come from the headless event system with a virtual clock. One active pad is kept for the
 * whole class, so activating one switches off another. The fixture clears that shared state after
 * each test.
 */
#include <gtest/gtest.h>

#include <span>

#include "core/FMessage.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UHoverPad.h"
#include "gui/controls/UTextEdit.h"
#include "gui/values/UIntValue.h"
#include "platform/window/EventManager.h"

namespace {

namespace tp = tw::platform;
using controltest::Script;

// Pads in a shown window that is the controller's active one.
class UHoverPadTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // Remembers whether this fixture switched the clock, so that TearDown undoes only its own
        // change.
        if (!tp::HeadlessWindowing::isClockVirtual())
        {
            tp::HeadlessWindowing::useVirtualClock();
            ownClock = true;
        }
        window = makeWindow(URect(100, 100, 400, 300));
        controller->setActiveDocumentWindow(window, true);
    }
    void TearDown() override
    {
        // The active pad is static and would otherwise still point at a pad of this test; it is
        // cleared before the base class tears down.
        UHoverPad::setActivePad(nullptr);
        ControlFixture::TearDown();
        if (ownClock)
            tp::HeadlessWindowing::useRealClock();
    }
    // Hands the value out through the parameter but gives up the test's reference. The pointer is
    // therefore good only while the pad, held by the window, keeps the value alive.
    UHoverPad* pad(const URect& frame, int32 options, UIntValue*& value)
    {
        value = new UIntValue(0, 1);
        auto* made = new UHoverPad(frame, value, options);
        window->addSubView(made);
        value->release();
        return made;
    }
    // The posted state has to pass through the event queue before the controller reads the
    // modifiers, so the three calls keep this order.
    static void modifiers(uint32 keys)
    {
        tp::HeadlessWindowing::postModifiers(keys);
        tp::flushEventQueue();
        UController::updateKeyModifiers();
    }
    // The mouse moved to a point of the pad's, then the event clock runs on.
    void moveAndWait(UView* view, const UPoint& local, double seconds)
    {
        // localToGlobal changes the point in place, so it works on a copy.
        UPoint global(local);
        view->localToGlobal(global);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseMoved, Script::point(global.h, global.v), 0, 0);
        tp::flushEventQueue();
        for (int32 i = 0; i < int32(seconds * 100); ++i)
        {
            tp::HeadlessWindowing::advanceClock(0.01);
            // Asking for an event no one sends fires the timers that are due.
            const tp::EventTypeSpec none{0xFFFFFFFFu, 0xFFFFFFFFu};
            tp::EventRef event = nullptr;
            // A timeout of zero returns without waiting, and events in the queue stay there.
            tp::receiveNextEvent(std::span<const tp::EventTypeSpec>(&none, 1), 0.0, tp::EventPull::LeaveInQueue, &event);
        }
    }
    DocWindow* window = nullptr;
    bool ownClock = false;
};

}  // namespace

TEST_F(UHoverPadTest, EnteringActivatesAndLeavingDeactivates)
{
    UIntValue* value = nullptr;
    UHoverPad* plain = pad(URect(0, 0, 50, 50), 0, value);
    plain->onMouseEnter();
    EXPECT_EQ(value->getValue(), 1);
    EXPECT_EQ(UHoverPad::getActivePad(), plain);
    plain->onMouseLeave();
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(UHoverPad::getActivePad(), nullptr);
    FMessage wheel("Wheel");
    EXPECT_EQ(plain->notify(&wheel), 0) << "the wheel reaches the views behind";
}

TEST_F(UHoverPadTest, MovingFromOnePadToAnotherSwitchesTheActivePad)
{
    UIntValue* a = nullptr;
    UIntValue* b = nullptr;
    UHoverPad* first = pad(URect(0, 0, 50, 50), 0, a);
    UHoverPad* second = pad(URect(50, 0, 100, 50), 0, b);
    first->onMouseEnter();
    first->onMouseLeave();
    second->onMouseEnter();
    EXPECT_EQ(a->getValue(), 0);
    EXPECT_EQ(b->getValue(), 1);
    // Activating without a leave takes over too.
    first->onMouseEnter();
    // The second pad never got a leave; its value drops because the first one took over.
    EXPECT_EQ(a->getValue(), 1);
    EXPECT_EQ(b->getValue(), 0);
}

TEST_F(UHoverPadTest, AHesitatingPadNeedsTheMouseStillInsideAfter75Ms)
{
    UIntValue* value = nullptr;
    UHoverPad* slow = pad(URect(10, 10, 60, 60), UHoverPad::kHesitate, value);
    // Puts the mouse inside before entering, without letting time pass.
    moveAndWait(slow, UPoint(5, 5), 0.0);
    slow->onMouseEnter();
    EXPECT_TRUE(slow->isHesitating());
    // 30 ms is short of the 75 ms delay, so the leave that follows ends the wait before the timer
    // is due. The 100 ms after it would have been enough to fire it.
    moveAndWait(slow, UPoint(5, 5), 0.03);
    slow->onMouseLeave();
    moveAndWait(slow, UPoint(-20, -20), 0.1);
    EXPECT_EQ(value->getValue(), 0) << "left within 75 ms";
    EXPECT_FALSE(slow->isHesitating());

    slow->onMouseEnter();
    moveAndWait(slow, UPoint(5, 5), 0.1);
    EXPECT_EQ(value->getValue(), 1) << "still inside after 75 ms";
    EXPECT_FALSE(slow->isHesitating()) << "the timer fires once";

    // A timer that finds the mouse gone activates nothing.
    slow->onMouseLeave();
    slow->onMouseEnter();
    // No leave is sent this time. The timer does fire, and has to look at the mouse position
    // itself to find it outside.
    moveAndWait(slow, UPoint(-20, -20), 0.1);
    EXPECT_EQ(value->getValue(), 0);
}

TEST_F(UHoverPadTest, AModifiedPadFollowsTheModifiersOnMovesAndClicks)
{
    UIntValue* value = nullptr;
    // The pad looks at the modifiers when it gets a mouse event, so each change of keys below is
    // followed by a move or a click before the value is checked. Shift and option both count.
    UHoverPad* keyed = pad(URect(0, 0, 50, 50), UHoverPad::kModified, value);
    keyed->onMouseEnter();
    EXPECT_EQ(value->getValue(), 0) << "no modifier held";
    modifiers(tp::shiftKey);
    keyed->onMouseMove(UPoint(5, 5));
    EXPECT_EQ(value->getValue(), 1);
    modifiers(0);
    keyed->onMouseMove(UPoint(6, 5));
    EXPECT_EQ(value->getValue(), 0);
    modifiers(tp::optionKey);
    keyed->onMouseDown(UPoint(6, 5));
    EXPECT_EQ(value->getValue(), 1);
    // Lets go of the key, so that it is not still held in the next test.
    modifiers(0);
}

TEST_F(UHoverPadTest, OnlyAPadOfTheActiveWindowBecomesActive)
{
    UIntValue* value = nullptr;
    UHoverPad* here = pad(URect(0, 0, 50, 50), 0, value);
    here->onMouseEnter();
    DocWindow* other = makeWindow(URect(500, 100, 700, 300));
    auto* otherValue = new UIntValue(0, 1);
    auto* elsewhere = new UHoverPad(URect(0, 0, 50, 50), otherValue, 0);
    other->addSubView(elsewhere);
    // Set again after the second window exists, so the test does not rest on which window is
    // active after makeWindow.
    controller->setActiveDocumentWindow(window, true);
    elsewhere->onMouseEnter();
    EXPECT_EQ(otherValue->getValue(), 0);
    EXPECT_EQ(value->getValue(), 0) << "asking only deactivated the current pad";
    EXPECT_EQ(UHoverPad::getActivePad(), nullptr);
    // Released last, since the value is read after the pad was entered.
    otherValue->release();
}

TEST_F(UHoverPadTest, DestroyingAPadLeavesAnotherActivePadActive)
{
    UIntValue* a = nullptr;
    UIntValue* b = nullptr;
    UHoverPad* active = pad(URect(0, 0, 50, 50), 0, a);
    UHoverPad* doomed = pad(URect(50, 0, 100, 50), UHoverPad::kHesitate, b);
    active->onMouseEnter();
    // This pad hesitates, so entering it only starts its timer and the first pad stays active. The
    // clock is not advanced, so it is destroyed while still waiting.
    doomed->onMouseEnter();
    window->removeSubView(doomed);
    doomed->release();
    EXPECT_EQ(UHoverPad::getActivePad(), active);
    EXPECT_EQ(a->getValue(), 1);
}

TEST_F(UHoverPadTest, LeavingWhileTypingKeepsThePadActiveUntilTheFieldChanges)
{
    UIntValue* value = nullptr;
    UHoverPad* shows = pad(URect(0, 0, 50, 50), 0, value);
    auto* field = new UTextEdit(URect(60, 0, 160, 20), 0, "", nullptr, 0);
    window->addSubView(field);
    shows->onMouseEnter();
    // The field has to be the edit view before the mouse leaves, because the pad decides at that
    // moment whether to stay on and watch it.
    controller->setEditView(field);
    shows->onMouseLeave();
    EXPECT_EQ(value->getValue(), 1);
    EXPECT_EQ(UHoverPad::getWatchedEditView(), field);
    controller->setEditView(nullptr);
    // The watched field reports a change, and once messages are delivered the pad switches off and
    // stops watching.
    field->changed(1);
    deliver();
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(UHoverPad::getWatchedEditView(), nullptr);
}
