/*
 * Checks the number object behind a scroll bar: its limits and steps, which changes it announces,
 * what a clone carries over, and how its animation moves it. The last test ties it to a real
 * scroll view, where a request to reveal a rectangle starts the animation and timer events carry
 * the value to its target while the content follows.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "gui/controls/UScrollValue.h"
#include "gui/layout/UScrollView.h"

using namespace controltest;

namespace {

class UScrollValueTest : public ControlFixture
{
};

TEST_F(UScrollValueTest, StartsEmptyAndClampsItsSteps)
{
    auto* value = new UScrollValue;
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(value->getMin(), 0);
    EXPECT_EQ(value->getMax(), 0);
    EXPECT_EQ(value->getVisibleSize(), -1);
    EXPECT_EQ(value->getLineStep(), 0);
    EXPECT_EQ(value->getPageStep(), 0);
    EXPECT_TRUE(value->isKindOf("UScrollValue"));
    EXPECT_TRUE(value->isKindOf("UIntValue"));

    // The setters raise anything below 1 to 1, so a step of 0 exists only on a fresh value that
    // was never given one.
    const struct
    {
        int32 given;
        int32 stored;
    } steps[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}};
    for (const auto& s : steps)
    {
        value->setLineStep(s.given);
        value->setPageStep(s.given);
        EXPECT_EQ(value->getLineStep(), s.stored) << s.given;
        EXPECT_EQ(value->getPageStep(), s.stored) << s.given;
    }

    // Content 7 units, 2 visible: the maximum is 5.
    value->setMax(5);
    value->setValue(9);
    EXPECT_EQ(value->getValue(), 5);
    value->setValue(-2);
    EXPECT_EQ(value->getValue(), 0);
    value->release();
}

TEST_F(UScrollValueTest, OnlyAChangedVisibleSizeIsAnnounced)
{
    auto* value = new UScrollValue;
    ChangeCounter counter;
    value->addDependent(&counter);
    // -1 is what a fresh value already holds, so setting it is no change.
    value->setVisibleSize(-1);
    deliver();
    EXPECT_EQ(counter.changes, 0);
    value->setVisibleSize(12);
    deliver();
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(value->getVisibleSize(), 12);
    value->setVisibleSize(12);
    value->setLineStep(3);  // the steps announce nothing
    value->setPageStep(9);
    deliver();
    EXPECT_EQ(counter.changes, 1);
    // The counter lives on this test's stack and must be unhooked before it goes out of scope.
    value->removeDependent(&counter);
    value->release();
}

TEST_F(UScrollValueTest, ACloneKeepsTheNumbers)
{
    UScrollValue value(0, 50);
    value.setValue(20);
    value.setVisibleSize(10);
    value.setLineStep(2);
    value.setPageStep(9);
    value.setAnimated(true);
    auto* copy = static_cast<UScrollValue*>(value.clone());
    EXPECT_EQ(copy->getValue(), 20);
    EXPECT_EQ(copy->getMax(), 50);
    EXPECT_EQ(copy->getVisibleSize(), 10);
    EXPECT_EQ(copy->getLineStep(), 2);
    EXPECT_EQ(copy->getPageStep(), 9);
    ASSERT_NE(copy->getAnimation(), nullptr);
    // The clone needs an animation of its own; with a shared one, running either value's animation
    // would touch the other.
    EXPECT_NE(copy->getAnimation(), value.getAnimation());
    copy->release();
}

// The duration falls in a straight line from 500 ms at factor 0 to 50 ms at factor 1, so 0.5 gives
// 500 - 225 = 275. Factors outside 0 to 1 count as the nearer end: -2 gives 500 and 7 gives 50.
TEST_F(UScrollValueTest, TheAnimationLastsByItsFactorAndRefusesWhileRunning)
{
    UScrollValue value(0, 1000);
    EXPECT_FALSE(value.startAnimation(0.5));  // none attached
    value.setAnimated(true);
    const struct
    {
        double factor;
        int32 duration;
    } cases[] = {{0.0, 500}, {0.5, 275}, {1.0, 50}, {-2.0, 500}, {7.0, 50}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(value.startAnimation(c.factor)) << c.factor;
        EXPECT_EQ(value.getAnimation()->getDuration(), c.duration) << c.factor;
        EXPECT_FALSE(value.startAnimation(c.factor));  // still running
        // Going 20 ms past the end lets the animation finish; otherwise the next case's start
        // would be refused.
        tp::HeadlessWindowing::advanceClock(c.duration / 1000.0 + 0.02);
    }
}

// The item ends at 420 and the view shows 100 pixels, so its bottom edge comes into view at 420 -
// 100 = 320.
TEST_F(UScrollValueTest, RevealingARectangleMovesStepByStep)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    auto* content = new UView(URect(0, 0, 100, 1000));
    auto* scroller = new UScrollView(URect(0, 0, 100, 100), 0, 0, content);
    window->addSubView(scroller);
    auto* value = static_cast<UScrollValue*>(scroller->getVerticalScrollValue());
    value->setAnimated(true);
    auto* item = new UView(URect(0, 400, 100, 420));
    content->addSubView(item);

    // 320 pixels below: the animation runs 50 ms (factor above 1) in frames.
    EXPECT_TRUE(item->scrollRectIntoView(URect(0, 0, 100, 20)));
    // The value has already moved when the call returns, but has not arrived: the rest of the way
    // needs timer events.
    const int32 first = value->getValue();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 320);
    // A second request while it runs is refused and changes nothing.
    EXPECT_FALSE(item->scrollRectIntoView(URect(0, 0, 100, 20)));
    std::vector<int32> seen{first};
    for (int i = 0; i < 20 && value->getValue() != 320; ++i)
    {
        // One frame's wait of the event loop: the animation's timer fires.
        tp::EventRef event = nullptr;
        if (tp::receiveNextEvent({}, UScrollAnimation::kFrameMilliseconds / 1000.0, tp::EventPull::Remove,
                                 &event) == tp::noErr)
            event->release();
        deliver();
        seen.push_back(value->getValue());
    }
    EXPECT_EQ(value->getValue(), 320);
    // More than two recorded values rule out a single jump to the target, and the loop below rules
    // out a step backwards.
    EXPECT_GT(seen.size(), 2u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]);
    // The content followed the value.
    EXPECT_EQ(content->getFrame().top, -320);
}

}  // namespace
