/*
 * Drives the scroll bar control in a headless window system and checks where its arrows, thumb and
 * page areas lie, which setter calls count as changes, and how a press on the thumb is tracked.
 * The bars come from makeBar, which empties the shared actions list and installs recordAction, so
 * the list holds only the parts reported since the newest bar was asked for. The tests own the
 * bars and release them themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/WindowTestSupport.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/ScrollBarControl.h"

namespace tp = tw::platform;

namespace {

using ScrollBarControlTest = tp::test::HeadlessWindowTest;

// The parts the action procedure was called with.
std::vector<int16> actions;
void recordAction(tp::NativeView*, int16 part)
{
    actions.push_back(part);
}

tp::NativeView* makeBar(const tp::FloatRect& frame, int32 value, int32 max, int32 view,
                        tp::ScrollBarTracking tracking = tp::ScrollBarTracking::Live)
{
    actions.clear();
    return tp::createScrollBarControl(frame, value, 0, max, view, tracking, recordAction);
}

TEST_F(ScrollBarControlTest, PartsLieWhereTheValueAndViewSizePutThem)
{
    // 15 x 200, range 0..100, a page of 100: the thumb is half the track.
    tp::NativeView* bar = makeBar({0, 0, 15, 200}, 0, 100, 100);
    // The arrows take 15 at each end and leave a track of 170, from 15 to 185. The thumb's share
    // is the page over range plus page, 100 / (100 + 100), so it is 85 long and lies at 15..100
    // for the value 0.
    ASSERT_NE(bar, nullptr);
    tp::ScrollBarParts parts = tp::getScrollBarParts(bar);
    EXPECT_TRUE(parts.vertical);
    EXPECT_EQ(parts.upArrow, (tp::IntRect{0, 0, 15, 15}));
    EXPECT_EQ(parts.downArrow, (tp::IntRect{0, 185, 15, 200}));
    EXPECT_EQ(parts.thumb, (tp::IntRect{0, 15, 15, 100}));
    // Here v runs along the bar, with 7 across it throughout. The far edge is outside: 195 is
    // still the down button, but 200, where the bar ends, hits nothing, just like -1.
    const struct
    {
        float v;
        int16 part;
    } hits[] = {{3, tp::kScrollBarUpButton},
                {50, tp::kScrollBarThumb},
                {150, tp::kScrollBarPageDown},
                {195, tp::kScrollBarDownButton},
                {-1, tp::kScrollBarNoPart},
                {200, tp::kScrollBarNoPart}};
    for (const auto& h : hits)
        EXPECT_EQ(tp::hitTestScrollBar(bar, {7, h.v}), h.part) << h.v;
    tp::setScrollBarValue(bar, 100);
    // At the maximum the 85 long thumb touches the down arrow, so 50, which hit the thumb before,
    // now lies in the page-up area.
    parts = tp::getScrollBarParts(bar);
    EXPECT_EQ(parts.thumb, (tp::IntRect{0, 100, 15, 185}));
    EXPECT_EQ(tp::hitTestScrollBar(bar, {7, 50}), tp::kScrollBarPageUp);

    // The value stays in the range; equal ends leave no thumb and no track
    // parts (nothing divides by the empty range).
    tp::setScrollBarValue(bar, 500);
    EXPECT_EQ(tp::getScrollBarValue(bar), 100);
    // Lowering the maximum to 0 must pull the value of 100 down with it.
    tp::setScrollBarMaximum(bar, 0);
    EXPECT_EQ(tp::getScrollBarValue(bar), 0);
    EXPECT_TRUE(tp::getScrollBarParts(bar).thumb.isEmpty());
    EXPECT_EQ(tp::hitTestScrollBar(bar, {7, 50}), tp::kScrollBarNoPart);
    EXPECT_EQ(tp::hitTestScrollBar(bar, {7, 3}), tp::kScrollBarUpButton);
    tp::releaseView(bar);

    // Wider than tall: horizontal; too short for two arrows: halves.
    tp::NativeView* flat = makeBar({0, 0, 20, 15}, 0, 10, 1);
    parts = tp::getScrollBarParts(flat);
    EXPECT_FALSE(parts.vertical);
    // Two arrows of 15 would need 30, but the bar is 20 long, so each gets 10 and no track remains
    // for a thumb.
    EXPECT_EQ(parts.upArrow, (tp::IntRect{0, 0, 10, 15}));
    EXPECT_EQ(parts.downArrow, (tp::IntRect{10, 0, 20, 15}));
    EXPECT_TRUE(parts.thumb.isEmpty());
    tp::releaseView(flat);
}

TEST_F(ScrollBarControlTest, SettersCountOnlyChangesAndTheOwnerIsAFullPointer)
{
    tp::NativeView* bar = makeBar({0, 0, 15, 200}, 10, 100, 20);
    // Comparing with the count after creation keeps the test independent of whatever creation
    // itself counts.
    const int32 start = tp::countScrollBarChanges(bar);
    // These five calls repeat what the bar already holds, so none may count.
    tp::setScrollBarValue(bar, 10);
    tp::setScrollBarMaximum(bar, 100);
    tp::setScrollBarViewSize(bar, 20);
    tp::setScrollBarMinimum(bar, 0);
    tp::setScrollBarSize(bar, tp::ScrollBarSize::Normal);
    EXPECT_EQ(tp::countScrollBarChanges(bar), start);
    tp::setScrollBarValue(bar, 11);
    tp::setScrollBarSize(bar, tp::ScrollBarSize::Small);
    EXPECT_EQ(tp::countScrollBarChanges(bar), start + 2);
    // The value needs more than 32 bits, so an owner squeezed into a 32-bit field would come back
    // changed. It is only compared here, never followed.
    void* far = reinterpret_cast<void*>(uintptr_t(0x7ABC12345678ull));
    tp::setScrollBarOwner(bar, far);
    EXPECT_EQ(tp::getScrollBarOwner(bar), far);
    tp::NativeView* plain = tp::createView();
    EXPECT_FALSE(tp::isScrollBarControl(plain));
    EXPECT_EQ(tp::getScrollBarOwner(plain), nullptr);
    tp::releaseView(plain);
    tp::releaseView(bar);
}

TEST_F(ScrollBarControlTest, AThumbTrackedOnReleaseReportsOnce)
{
    // Tracking runs an event loop inside trackScrollBar until the button comes up, so the drag and
    // the release have to come from timers that fire during that call.
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {100, 100, 400, 300});
    tp::showWindow(window);
    tp::NativeView* bar = makeBar({0, 0, 15, 200}, 0, 100, 100, tp::ScrollBarTracking::OnRelease);
    tp::addSubview(tp::getRootView(window), bar);
    const tp::FloatPoint thumb = tp::convertPoint({7, 20}, bar, nullptr);
    // The posted point takes its vertical coordinate first, unlike FloatPoint.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, {int16(thumb.y), int16(thumb.x)}, 1, 0);
    struct Step
    {
        // Carries a lambda through the timer's plain function pointer: the Step's own address is
        // the user data, so it must outlive its timer.
        std::function<void()> action;
        static void fire(tp::EventLoopTimerRef, void* self) { static_cast<Step*>(self)->action(); }
    };
    Step move{[&] { tp::HeadlessWindowing::postMouse(tp::kEventMouseDragged, {int16(thumb.y + 40), int16(thumb.x)}, 1, 0); }};
    // The thumb can travel 170 - 85 = 85, so a release 85 below the press takes the value from 0
    // to 100.
    Step up{[&] { tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, {int16(thumb.y + 85), int16(thumb.x)}, 1, 0); }};
    tp::EventLoopTimerRef t1 = nullptr;
    tp::EventLoopTimerRef t2 = nullptr;
    tp::installEventLoopTimer(0.05, 0, Step::fire, &move, &t1);
    tp::installEventLoopTimer(0.1, 0, Step::fire, &up, &t2);
    EXPECT_EQ(tp::trackScrollBar(bar, {7, 20}), tp::kScrollBarThumb);
    tp::removeEventLoopTimer(t1);
    tp::removeEventLoopTimer(t2);
    // The value followed the thumb, but the action came once, at the end.
    EXPECT_EQ(actions, (std::vector<int16>{tp::kScrollBarThumb}));
    EXPECT_EQ(tp::getScrollBarValue(bar), 100);
    EXPECT_EQ(tp::getScrollBarHilite(bar), tp::kScrollBarNoPart);
    // A press where no part lies runs no loop.
    EXPECT_EQ(tp::trackScrollBar(bar, {40, 20}), tp::kScrollBarNoPart);
    tp::releaseView(bar);
    tp::disposeWindow(window);
}

}  // namespace
