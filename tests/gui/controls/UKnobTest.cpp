/*
 * Checks how a knob turns angles into values and back, how it draws its pointer and how mouse
 * drags change its value. The plain tests build a knob on the stack and call its geometry, wheel
 * and drawing methods directly. The drag tests put it in a shown window, script the moves and the
 * release on the event clock and then enter onMouseDown, which tracks the mouse until that
 * release. The knob mode belongs to the whole process, so each test that sets it holds a guard
 * that puts the old one back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/FMessage.h"
#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UKnob.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "platform/window/EventManager.h"

namespace {

namespace tp = tw::platform;
using controltest::Script;

// The plain knob of 41 pixels: radius 20, centre (20, 20).
constexpr int32 kKnobSize = 41;

struct IndicatorCase
{
    // 0 is the plain knob with 270 degrees of travel; kAlphaDial uses the full 360.
    int32 style;
    float value;
    UPoint expected;
};

struct PointCase
{
    int32 style;
    // In the knob's own coordinates with v growing downwards, so (20, 0) is 12 o'clock and (0, 20)
    // is 9 o'clock.
    UPoint point;
    float expected;
};

// Restores the process-wide knob mode a test changed.
struct KnobModeGuard
{
    // The guard has to be declared before the test sets its own mode, or it would save the changed
    // one. Its destructor also runs when a failed ASSERT leaves the test early.
    KnobModeGuard() : saved(UKnob::getKnobMode()) {}
    ~KnobModeGuard() { UKnob::setKnobMode(saved); }
    int16 saved;
};

}  // namespace

TEST(UKnobTest, ThePointerRunsFromHalfPastSevenToHalfPastFourOrRoundFromSix)
{
    // The plain travel starts 45 degrees left of straight down. 20 * sin 45 is about 14, so value
    // 0 ends at (20 - 14, 20 + 14) = (6, 34), and value 1 mirrors it at (34, 34). The alpha dial
    // starts straight down, at (20, 40).
    const IndicatorCase cases[] = {
        {0, 0.0f, UPoint(6, 34)},
        {0, 0.5f, UPoint(20, 0)},
        {0, 1.0f, UPoint(34, 34)},
        {UKnob::kAlphaDial, 0.0f, UPoint(20, 40)},
        {UKnob::kAlphaDial, 0.5f, UPoint(20, 0)},
    };
    for (const IndicatorCase& c : cases)
    {
        auto* value = new UFloatValue(0.0f, 1.0f);
        value->setNormalized(c.value);
        UKnob knob(URect(0, 0, kKnobSize, kKnobSize), c.style, value);
        EXPECT_EQ(knob.getRadius(), 20);
        UPoint point;
        knob.getIndicatorPoint(point);
        EXPECT_EQ(point.h, c.expected.h) << c.style << " at " << c.value;
        EXPECT_EQ(point.v, c.expected.v) << c.style << " at " << c.value;
        value->release();
    }
}

TEST(UKnobTest, PointsMapToValuesWithADeadZoneAtTheBottom)
{
    // 9 o'clock lies 45 degrees past the plain knob's start, which gives 45 / 270 = 1/6; the alpha
    // dial counts from 6 o'clock and gets 90 / 360 = 0.25. At 3 o'clock the same sums are 225 /
    // 270 = 5/6 and 270 / 360 = 0.75.
    const PointCase cases[] = {
        {0, UPoint(20, 0), 0.5f},
        {0, UPoint(0, 20), 1.0f / 6.0f},
        {0, UPoint(40, 20), 5.0f / 6.0f},
        {0, UPoint(6, 34), 0.0f},
        {0, UPoint(25, 40), 1.0f},  // right of 6 o'clock in the dead zone
        {0, UPoint(15, 40), 0.0f},  // left of it
        {UKnob::kAlphaDial, UPoint(20, 0), 0.5f},
        {UKnob::kAlphaDial, UPoint(40, 20), 0.75f},
        {UKnob::kAlphaDial, UPoint(0, 20), 0.25f},
    };
    for (const PointCase& c : cases)
    {
        UKnob knob(URect(0, 0, kKnobSize, kKnobSize), c.style, nullptr);
        EXPECT_NEAR(knob.valueFromPoint(c.point), c.expected, 1e-5f) << c.style << " (" << c.point.h << ", "
                                                                      << c.point.v << ")";
    }
    // The factor is the change of the normalized value per pixel. Passing true selects the fine
    // one, where the full range takes 350 pixels instead of 200; the linear drag test below relies
    // on both.
    EXPECT_FLOAT_EQ(UKnob::getLinearFactor(false), 1.0f / 200.0f);
    EXPECT_NEAR(UKnob::getLinearFactor(true), 1.0f / 350.0f, 1e-9f);
}

TEST(UKnobTest, OnlyTheInscribedCircleIsTheKnob)
{
    // Here (3, 3) is 17 pixels from the centre on both axes, about 24 in a straight line, so it is
    // in the rectangle but outside the radius of 20. (20, 0) is exactly 20 away and still counts:
    // the rim belongs to the knob.
    UKnob knob(URect(0, 0, 40, 40), 0, nullptr);
    EXPECT_TRUE(knob.containsPoint(UPoint(20, 20)));
    EXPECT_TRUE(knob.containsPoint(UPoint(20, 0)));
    EXPECT_TRUE(knob.containsPoint(UPoint(0, 20)));
    EXPECT_FALSE(knob.containsPoint(UPoint(0, 0)));
    EXPECT_FALSE(knob.containsPoint(UPoint(3, 3)));
    EXPECT_FALSE(knob.containsPoint(UPoint(39, 39)));
}

TEST(UKnobTest, AHorizontalWheelTurnsTheKnobLikeAVerticalOne)
{
    auto* value = new UIntValue(0, 100);
    value->setValue(50);
    UKnob knob(URect(0, 0, kKnobSize, kKnobSize), 0, value);
    for (int64 axis : {1, 2})
    {
        // A distance of 1 moves the integer value by one step, so the two axes take it from 50 to
        // 51 and then 52. An axis that was ignored would leave 51.
        FMessage wheel("Wheel");
        wheel.setIntAttr("Distance", 1);
        wheel.setIntAttr("Axis", axis);
        EXPECT_EQ(knob.notify(&wheel), 1);
    }
    EXPECT_EQ(value->getValue(), 52);
    value->release();
}

TEST(UKnobTest, KnobModeWordsAndTheRangeForm)
{
    EXPECT_EQ(UKnob::knobModeForWord("circular"), UKnob::kCircular);
    EXPECT_EQ(UKnob::knobModeForWord("relativ-circular"), UKnob::kRelativeCircular);
    EXPECT_EQ(UKnob::knobModeForWord("Relative Circular"), UKnob::kRelativeCircular);
    EXPECT_EQ(UKnob::knobModeForWord("linear"), UKnob::kLinear);
    // An unknown word gives -1, so a caller has to test for it before setting a mode.
    EXPECT_EQ(UKnob::knobModeForWord("spiral"), -1);
    // With no value passed in, the knob makes one of its own from the last two arguments.
    UKnob knob(URect(0, 0, 30, 30), UKnob::kAlphaDial, nullptr, -10, 10);
    EXPECT_EQ(knob.getValue()->getMin(), -10);
    EXPECT_EQ(knob.getValue()->getMax(), 10);
    EXPECT_EQ(knob.getRadius(), 15);
    // -1 stands for no pointer drawn yet; draw stores the real end.
    EXPECT_EQ(knob.getLastIndicator().h, -1);
    EXPECT_TRUE(knob.isKindOf("UKnob") && knob.isKindOf("UControl") && knob.isKindOf("UView"));
}

TEST(UKnobTest, DrawsACircleAndAPointerAndRemembersItsEnd)
{
    auto* value = new UFloatValue(0.0f, 1.0f);
    value->setNormalized(0.5f);
    UKnob knob(URect(0, 0, kKnobSize, kKnobSize), 0, value);
    ViewPixels pixels(&knob, kKnobSize, kKnobSize);
    knob.draw(URect(0, 0, kKnobSize, kKnobSize));
    pixels.writeSnapshot("knob-half");
    EXPECT_EQ(knob.getLastIndicator().h, 20);
    EXPECT_EQ(knob.getLastIndicator().v, 0);
    // The pointer runs from (20, 20) to (20, 0), so (20, 10) is its middle. (10, 10) is about 14
    // pixels from the centre, well inside the circle, and stays transparent because the face is
    // not filled.
    const auto pointer = pixels.pixel(20, 10);
    const auto beside = pixels.pixel(10, 10);
    EXPECT_GT(pointer.a, 0) << "the pointer goes straight up";
    EXPECT_EQ(beside.a, 0) << "inside the circle, off the pointer, nothing";
    EXPECT_GT(pixels.pixel(2, 20).a, 0) << "the circle";
    EXPECT_EQ(pixels.pixel(0, 0).a, 0) << "the corner";
    value->release();
}

// Clicks and drags in a shown window, the mouse scripted on the event clock.
class UKnobDragTest : public controltest::ControlFixture
{
protected:
    struct Drag
    {
        uint32 modifiers = 0;
        UPoint press;
        // Knob coordinates, like press. They may lie outside the knob, since a drag goes on there.
        std::vector<UPoint> moves;
        // Modifiers posted before the second move, when not ~0.
        uint32 laterModifiers = ~0u;
    };

    // Presses at press, moves through moves and releases; answers the values
    // seen after each move.
    std::vector<float> drag(UKnob* knob, UValue* value, const Drag& d)
    {
        // Events are posted in screen coordinates. localToGlobal changes its argument, so it works
        // on a copy.
        const auto global = [&](const UPoint& local) {
            UPoint p(local);
            knob->localToGlobal(p);
            return p;
        };
        // The modifiers have to pass through the event queue before updateKeyModifiers picks them
        // up; otherwise the press would still see the old keys.
        tp::HeadlessWindowing::postModifiers(d.modifiers);
        tp::flushEventQueue();
        UController::updateKeyModifiers();
        const UPoint press = global(d.press);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(press.h, press.v), 1, d.modifiers);
        tp::flushEventQueue();
        Script script;
        std::vector<float> seen;
        // Moves come at 0.05, 0.15, 0.25 and so on, and each value is read 0.04 later. Changed
        // modifiers are posted at 0.13, after the first reading at 0.09 and before the second
        // move, so they cannot disturb the first result.
        double at = 0.05;
        for (size_t i = 0; i < d.moves.size(); ++i)
        {
            const UPoint p = global(d.moves[i]);
            const uint32 modifiers = (i >= 1 && d.laterModifiers != ~0u) ? d.laterModifiers : d.modifiers;
            if (i == 1 && d.laterModifiers != ~0u)
                script.at(at - 0.02, [=] { tp::HeadlessWindowing::postModifiers(modifiers); });
            script.at(at, [=] {
                tp::HeadlessWindowing::postMouse(tp::kEventMouseDragged, Script::point(p.h, p.v), 1, modifiers);
            });
            script.at(at + 0.04, [&seen, value] { seen.push_back(value->getNormalized()); });
            at += 0.1;
        }
        // Without moves the release comes where the pointer is: a popup slider
        // moves it onto its handle, and a release there leaves the value.
        const bool releaseWherePointerIs = d.moves.empty();
        const UPoint last = releaseWherePointerIs ? press : global(d.moves.back());
        script.at(at, [=] {
            const UPoint at = releaseWherePointerIs ? UMouseTracking::getGlobalMouse() : last;
            tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(at.h, at.v), 1, d.modifiers);
        });
        // onMouseDown does not return until the scripted release, so the script must be complete
        // and the button down before the call. The values in seen are filled in while it runs.
        controller->setMouseButtons(1, 1);
        controltest::Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(knob->onMouseDown(d.press));
        controller->setMouseButtons(0, 0);
        // Leaves no key held for the next drag, which may run in the same test.
        tp::HeadlessWindowing::postModifiers(0);
        tp::flushEventQueue();
        UController::updateKeyModifiers();
        return seen;
    }
};

TEST_F(UKnobDragTest, ACircularClickJumpsAndTheDeadZonePinsTheEndItCameFrom)
{
    KnobModeGuard guard;
    UKnob::setKnobMode(UKnob::kCircular);
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    auto* value = new controltest::EditMessagesValue(0, 1000);
    controltest::Owner owner;
    value->setController(&owner, 0);
    auto* knob = new UKnob(URect(10, 10, 10 + kKnobSize, 10 + kKnobSize), 0, value);
    window->addSubView(knob);

    // (34, 34) is the maximum. By position alone (15, 40) and (6, 34) would both mean 0, but a
    // drag that enters the dead zone from the maximum stays there instead of jumping to the other
    // end.
    Drag fromMaximum;
    fromMaximum.press = UPoint(34, 34);
    fromMaximum.moves = {UPoint(25, 40), UPoint(15, 40), UPoint(6, 34)};
    const std::vector<float> seen = drag(knob, value, fromMaximum);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 1.0f);
    EXPECT_FLOAT_EQ(seen[1], 1.0f) << "crossing the dead zone keeps the maximum";
    EXPECT_FLOAT_EQ(seen[2], 1.0f);
    ASSERT_FALSE(owner.log.empty());
    EXPECT_EQ(owner.log.front(), "BeginEdit");
    EXPECT_EQ(owner.log.back(), "EndEdit");

    Drag click;
    click.press = UPoint(20, 0);
    drag(knob, value, click);
    EXPECT_EQ(value->getValue(), 500) << "the click sets the value at once";
    // The owner is a local object, so the value must let go of it before the test ends.
    value->setController(nullptr, 0);
    value->release();
}

TEST_F(UKnobDragTest, LinearDragsMoveByTwoHundredPixelsOrThreeHundredFiftyWithShift)
{
    KnobModeGuard guard;
    UKnob::setKnobMode(UKnob::kLinear);
    DocWindow* window = makeWindow(URect(100, 100, 600, 600));
    auto* value = new UFloatValue(0.0f, 1.0f);
    auto* knob = new UKnob(URect(200, 200, 200 + kKnobSize, 200 + kKnobSize), 0, value);
    window->addSubView(knob);

    Drag up;
    up.press = UPoint(20, 20);
    up.moves = {UPoint(20, -80)};
    drag(knob, value, up);
    EXPECT_NEAR(value->getNormalized(), 0.5f, 1e-4f) << "100 pixels up";

    value->setNormalized(0.0f);
    Drag fine = up;
    fine.modifiers = tp::shiftKey;
    // Right counts like up: 175 / 350 = 0.5.
    fine.moves = {UPoint(20 + 175, 20)};
    drag(knob, value, fine);
    EXPECT_NEAR(value->getNormalized(), 0.5f, 1e-4f) << "175 pixels right with Shift";

    value->setNormalized(0.0f);
    // 40 pixels up give 40 / 200 = 0.2. The second move is the first one with Shift, so it only
    // sets a new starting point; its own 35 pixels add nothing. The third adds 35 / 350 = 0.1.
    Drag switching;
    switching.press = UPoint(20, 20);
    switching.moves = {UPoint(20, -20), UPoint(20, -20 - 35), UPoint(20, -20 - 70)};
    switching.laterModifiers = tp::shiftKey;
    const std::vector<float> seen = drag(knob, value, switching);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.2f, 1e-4f);
    EXPECT_NEAR(seen[1], 0.2f, 1e-4f) << "pressing Shift restarts from here: no jump";
    EXPECT_NEAR(seen[2], 0.3f, 1e-4f) << "35 fine pixels add 0.1";
    value->release();
}

TEST_F(UKnobDragTest, RelativeDragsTurnFromTheCurrentValue)
{
    KnobModeGuard guard;
    UKnob::setKnobMode(UKnob::kRelativeCircular);
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    auto* value = new UFloatValue(0.0f, 1.0f);
    value->setNormalized(0.5f);
    auto* knob = new UKnob(URect(10, 10, 10 + kKnobSize, 10 + kKnobSize), 0, value);
    window->addSubView(knob);
    // A press at 9 o'clock leaves the value; a quarter turn clockwise to 12
    // adds a third (90 of 270 degrees).
    Drag turn;
    turn.press = UPoint(0, 20);
    turn.moves = {UPoint(20, 0)};
    const std::vector<float> seen = drag(knob, value, turn);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.5f + 1.0f / 3.0f, 0.02f);

    // Shift turns the relative mode absolute: the press jumps.
    value->setNormalized(0.5f);
    Drag absolute;
    absolute.modifiers = tp::shiftKey;
    absolute.press = UPoint(0, 20);
    drag(knob, value, absolute);
    EXPECT_NEAR(value->getNormalized(), 1.0f / 6.0f, 1e-4f);
    value->release();
}

TEST_F(UKnobDragTest, OptionOpensThePopupSliderAndOptionShiftInvertsTheLinearChoice)
{
    KnobModeGuard guard;
    UKnob::setKnobMode(UKnob::kLinear);
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    auto* value = new UFloatValue(0.0f, 1.0f);
    struct Case
    {
        uint32 modifiers;
        int32 style;
        float expected;
    };
    // A press at 12 o'clock: circular drags set 0.5, linear ones and the
    // popup slider (released at once) leave the value.
    for (const Case& c : {Case{tp::optionKey, 0, 0.0f}, Case{tp::optionKey | tp::shiftKey, 0, 0.5f},
                          Case{0, 0, 0.0f}, Case{0, UKnob::kPopupSlider, 0.0f}})
    {
        value->setNormalized(0.0f);
        auto* styled = new UKnob(URect(60, 10, 60 + kKnobSize, 10 + kKnobSize), c.style, value);
        window->addSubView(styled);
        Drag press;
        press.modifiers = c.modifiers;
        press.press = UPoint(20, 0);
        drag(styled, value, press);
        EXPECT_FLOAT_EQ(value->getNormalized(), c.expected) << c.modifiers << " style " << c.style;
        // Taking the knob out of the window hands its reference back, so it is released here. In
        // the other drag tests the window keeps the knob.
        window->removeSubView(styled);
        styled->release();
    }
    value->release();
}

// Each row also checks a point on another value's pointer: (20, 10) belongs to 0.5, (27, 27) to 1
// and (13, 27) to 0. A pointer that ignored the value would therefore fail.
TEST(UKnobTest, SnapshotsAtSeveralValuesShowThePointerWhereTheAngleSays)
{
    struct Case
    {
        float value;
        const char* name;
        UPoint onPointer;
        UPoint offPointer;
    };
    // Half way along the pointer from the centre (20, 20), and a point the
    // other pointers cross.
    for (const Case& c : {Case{0.0f, "knob-minimum", UPoint(13, 27), UPoint(20, 10)},
                          Case{0.25f, "knob-quarter", UPoint(11, 18), UPoint(27, 27)},
                          Case{1.0f, "knob-maximum", UPoint(27, 27), UPoint(13, 27)}})
    {
        auto* value = new UFloatValue(0.0f, 1.0f);
        value->setNormalized(c.value);
        UKnob knob(URect(0, 0, kKnobSize, kKnobSize), 0, value);
        ViewPixels pixels(&knob, kKnobSize, kKnobSize);
        knob.draw(URect(0, 0, kKnobSize, kKnobSize));
        pixels.writeSnapshot(c.name);
        EXPECT_GT(pixels.pixel(c.onPointer.h, c.onPointer.v).a, 0) << c.name;
        EXPECT_EQ(pixels.pixel(c.offPointer.h, c.offPointer.v).a, 0) << c.name;
        value->release();
    }
}
