/*
 * Runs scroll bars inside headless windows and checks the value, the native control and the scroll
 * messages against each other. Most tests attach a bar to a logging document window, change its
 * value or post mouse and wheel events, and then compare all sides. Mouse tests post the press
 * first and script the later events by time, because the press is tracked while the event loop
 * runs. Native controls exist only while a bar is attached and shown, so tests fetch the control
 * or its parts again after such changes. Tests release the values they create but leave attached
 * bars to their window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "gui/controls/UScrollBar.h"
#include "gui/controls/UScrollValue.h"
#include "platform/window/ScrollBarControl.h"

using namespace controltest;

namespace {

// A document window that logs the scroll messages it is sent.
class ScrollLogWindow : public DocWindow
{
public:
    using DocWindow::DocWindow;
    int32 notify(FMessage* message) override
    {
        const std::string id = message->getID();
        // The substring catches both the message sent while scrolling, such as "VerticalScroll",
        // and the closing "ScrollDone"; other messages stay out of the log.
        if (id.find("Scroll") != std::string::npos)
            log.push_back(id);
        // Logged messages still go on to the document window, so recording does not change how
        // they are handled.
        return DocWindow::notify(message);
    }
    std::vector<std::string> log;
};

class UScrollBarTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = addWindow<ScrollLogWindow>(UDesktop::kDocumentPlane, URect(100, 100, 400, 400), 0x10);
        UWindowEventHandler::installWindowHandler(window);
        window->show();
    }
    // The bar belongs to the window's view tree from here on, and callers do not release it. The
    // value remains the caller's to release.
    UScrollBar* addBar(const URect& frame, int32 orientation, UValue* value)
    {
        auto* bar = new UScrollBar(frame, orientation, value);
        window->addSubView(bar);
        return bar;
    }
    // A scroll value over 0..max at value with its steps and page.
    static UScrollValue* scrollValue(int32 max, int32 value, int32 line, int32 page, int32 visible)
    {
        // The steps are set explicitly because a scroll value left as constructed reports 0 for
        // both, and its arrows and track would then move nothing.
        auto* v = new UScrollValue(0, max);
        v->setValue(value);
        v->setLineStep(line);
        v->setPageStep(page);
        v->setVisibleSize(visible);
        return v;
    }
    // A press at a point of the bar held for `seconds`, moving to `to`
    // (bar coordinates) halfway, through the window's event path.
    void press(UScrollBar* bar, const UPoint& at, double seconds, const UPoint& to)
    {
        // Points are converted on copies, since localToGlobal changes its argument in place and
        // the events are posted in global coordinates.
        UPoint start(at);
        bar->localToGlobal(start);
        UPoint end(to);
        bar->localToGlobal(end);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(start.h, start.v), 1, 0);
        Script script;
        // The lambdas capture locals by reference, which holds because pump() runs them before
        // this method returns.
        script.at(seconds / 2, [&] { Script::mouse(tp::kEventMouseDragged, end.h, end.v); });
        script.at(seconds, [&] { Script::mouse(tp::kEventMouseUp, end.h, end.v); });
        Watchdog watchdog(*controller, nullptr, 5000);
        pump();
        deliver();
    }
    // The drag event halfway still comes, but at the starting point, so the pointer is held
    // without moving.
    void press(UScrollBar* bar, const UPoint& at, double seconds) { press(bar, at, seconds, at); }
    ScrollLogWindow* window = nullptr;
};

TEST_F(UScrollBarTest, TakesTheSchemeThicknessAndAValueOfItsOwn)
{
    const int32 width = UScheme::getScheme()->getMetric(UScheme::kScrollBarWidth);
    auto* vertical = new UScrollBar(URect(10, 20, 210, 320), 1, nullptr);
    // The 200 pixels of width asked for give way to the scheme's thickness, while the origin and
    // the length stay. A horizontal bar has its height replaced in the same way.
    EXPECT_EQ(vertical->getFrame(), URect(10, 20, 10 + width, 320));
    EXPECT_TRUE(vertical->isVertical());
    // Given no value, the bar makes a scroll value for itself.
    EXPECT_TRUE(vertical->getValue()->isKindOf("UScrollValue"));
    EXPECT_EQ(vertical->getNativeControl(), nullptr);  // not attached
    auto* horizontal = new UScrollBar(URect(0, 0, 100, 50), 0, nullptr);
    EXPECT_EQ(horizontal->getFrame(), URect(0, 0, 100, width));
    auto* copy = static_cast<UScrollBar*>(vertical->clone());
    EXPECT_TRUE(copy->isVertical());
    // The clone refers to the same value object, so both bars would scroll together.
    EXPECT_EQ(copy->getValue(), vertical->getValue());
    EXPECT_EQ(copy->getFrame(), vertical->getFrame());
    copy->release();
    horizontal->release();
    vertical->release();
}

TEST_F(UScrollBarTest, StepsComeFromAScrollValueOrThePlainDefaults)
{
    struct Case
    {
        const char* what;
        UValue* value;
        int32 line;
        int32 page;
        int32 view;
    };
    auto* plain = new UIntValue(0, 100);
    auto* fresh = new UScrollValue;
    auto* set = scrollValue(50, 0, 3, 17, 20);
    // A plain value has no steps of its own, so the bar supplies 1, 5 and 1. A scroll value is
    // taken at its word even when nothing was set, hence 0, 0 and -1.
    const Case cases[] = {
        {"plain", plain, 1, 5, 1},
        {"fresh scroll value", fresh, 0, 0, -1},
        {"scroll value", set, 3, 17, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The bar is local to the loop body, so it is gone before the values are released below.
        UScrollBar bar(URect(0, 0, 15, 100), 1, c.value);
        EXPECT_EQ(bar.getLineStep(), c.line);
        EXPECT_EQ(bar.getPageStep(), c.page);
        EXPECT_EQ(bar.getViewSize(), c.view);
    }
    set->release();
    fresh->release();
    plain->release();
}

TEST_F(UScrollBarTest, TheNativeControlFollowsTheValueOnlyWhereItDiffers)
{
    auto* value = scrollValue(200, 40, 1, 10, 50);
    UScrollBar* bar = addBar(URect(10, 10, 25, 210), 1, value);
    tp::NativeView* control = bar->getNativeControl();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(tp::isScrollBarControl(control));
    EXPECT_EQ(tp::getScrollBarOwner(control), bar);
    EXPECT_EQ(tp::getScrollBarValue(control), 40);
    EXPECT_EQ(tp::getScrollBarMaximum(control), 200);
    EXPECT_EQ(tp::getScrollBarViewSize(control), 50);
    EXPECT_EQ(tp::getScrollBarSize(control), tp::ScrollBarSize::Normal);
    // The counter goes up with each write to the control, which shows whether an update wrote
    // anything at all and not just whether the result is right.
    const int32 before = tp::countScrollBarChanges(control);
    bar->update(value, 1);  // nothing differs: nothing is written
    EXPECT_EQ(tp::countScrollBarChanges(control), before);
    value->setValue(60);
    deliver();
    EXPECT_EQ(tp::getScrollBarValue(control), 60);
    EXPECT_EQ(tp::countScrollBarChanges(control), before + 1);
    value->setMax(300);
    value->setVisibleSize(70);
    deliver();
    EXPECT_EQ(tp::getScrollBarMaximum(control), 300);
    EXPECT_EQ(tp::getScrollBarViewSize(control), 70);
    // Maximum and view size add one write each to the one made for the value 60.
    EXPECT_EQ(tp::countScrollBarChanges(control), before + 3);

    // Hidden, the control goes; shown again, a new one takes the value.
    bar->hide();
    EXPECT_EQ(bar->getNativeControl(), nullptr);
    bar->show();
    ASSERT_NE(bar->getNativeControl(), nullptr);
    EXPECT_EQ(tp::getScrollBarValue(bar->getNativeControl()), 60);
    value->release();
}

TEST_F(UScrollBarTest, TheControlFollowsItsBarWhenAnAncestorMoves)
{
    auto* panel = new UView(URect(10, 10, 110, 210));
    window->addSubView(panel);
    auto* bar = new UScrollBar(URect(5, 5, 20, 105), 1, nullptr);
    panel->addSubView(bar);
    ASSERT_NE(bar->getNativeControl(), nullptr);
    // The control is placed in window coordinates: the panel's 10 plus the bar's 5 gives 15,
    // followed by the width of 15 and the height of 100.
    EXPECT_EQ(tp::getViewFrame(bar->getNativeControl()), (tp::FloatRect{15, 15, 15, 100}));
    // Only the panel's frame changes. The bar stays at 5, 5 inside it, yet its control has to move
    // to 55, 35.
    panel->setFrame(URect(50, 30, 150, 230));
    render(window);
    EXPECT_EQ(tp::getViewFrame(bar->getNativeControl()), (tp::FloatRect{55, 35, 15, 100}));
}

TEST_F(UScrollBarTest, WheelArithmetic)
{
    struct Case
    {
        const char* what;
        int32 orientation;
        int32 max;
        int32 axis;
        int32 distance;
        int32 expected;  // from 500 (or 50 for the narrow range)
    };
    // A notch moves the value by a hundredth of a wide range, 10 of 1000, and by at least 1 in a
    // narrow one. Turning up lowers a vertical bar's value but raises a horizontal one's, so -2 on
    // the vertical bar gives 500 + 20. Axis 1 is the vertical wheel, 2 the horizontal one, and 3
    // is accepted by either bar.
    const Case cases[] = {
        {"vertical, wide range: a notch up lowers by a hundredth", 1, 1000, 1, 1, 490},
        {"vertical, wide range, down", 1, 1000, 1, -2, 520},
        {"vertical, narrow range: one unit", 1, 100, 1, 1, 49},
        {"vertical ignores the horizontal axis", 1, 1000, 2, 1, 500},
        {"horizontal ignores the vertical axis", 0, 1000, 1, 1, 500},
        {"horizontal, wide range", 0, 1000, 2, 1, 510},
        {"horizontal, narrow range", 0, 100, 2, -1, 49},
        {"another axis reaches both", 0, 100, 3, 1, 51},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* value = new UIntValue(0, c.max);
        // Starting in the middle leaves room both ways, so no result is cut off by an end of the
        // range.
        value->setValue(c.max == 1000 ? 500 : 50);
        UScrollBar bar(URect(0, 0, 100, 100), c.orientation, value);
        FMessage wheel("Wheel");
        wheel.setIntAttr("Axis", c.axis);
        wheel.setIntAttr("Distance", c.distance);
        // The wheel message counts as handled even when the bar ignores its axis and the value
        // stays put.
        EXPECT_EQ(bar.notify(&wheel), 1);
        EXPECT_EQ(value->getValue(), c.max == 1000 ? c.expected : c.expected);
        // The bar is destroyed after this, at the end of the block, so it must not depend on the
        // test's reference to the value.
        value->release();
    }
    // A disabled value does not move; a choice list turns the other way.
    auto* value = new UIntValue(0, 100);
    value->setValue(50);
    UScrollBar bar(URect(0, 0, 100, 15), 0, value);
    FMessage wheel("Wheel");
    wheel.setIntAttr("Axis", 2);
    wheel.setIntAttr("Distance", 1);
    value->setEnabled(false);
    EXPECT_EQ(bar.notify(&wheel), 1);
    EXPECT_EQ(value->getValue(), 50);
    value->setEnabled(true);
    value->setKind(UValue::kChoiceListKind);
    bar.notify(&wheel);
    // The same message would take an ordinary value on this horizontal bar from 50 to 51.
    EXPECT_EQ(value->getValue(), 49);
    value->release();
}

TEST_F(UScrollBarTest, ThinBarsUseTheSmallVariantUntilWidened)
{
    UScrollBar* bar = addBar(URect(10, 10, 25, 210), 1, nullptr);
    ASSERT_NE(bar->getNativeControl(), nullptr);
    EXPECT_EQ(UScrollBar::getThemeWidth(), tp::kScrollBarWidth);
    // Unlike the constructor, setFrame keeps the thickness it is given, and the control already
    // attached changes its variant.
    bar->setFrame(URect(10, 10, 21, 210));  // 11 wide
    EXPECT_EQ(tp::getScrollBarSize(bar->getNativeControl()), tp::ScrollBarSize::Small);
    EXPECT_EQ(tp::getViewFrame(bar->getNativeControl()).width, 11.0f);
    bar->setFrame(URect(10, 10, 26, 210));
    EXPECT_EQ(tp::getScrollBarSize(bar->getNativeControl()), tp::ScrollBarSize::Normal);
}

TEST_F(UScrollBarTest, ABarWithoutNativeControlDrawsNothingAndIgnoresUpdates)
{
    // A window that never made its native window: no control can be made.
    auto* bare = new UWindow(URect(0, 0, 100, 100), 0, "bare");
    auto* value = scrollValue(100, 10, 1, 5, 10);
    auto* bar = new UScrollBar(URect(0, 0, 15, 100), 1, value);
    bare->addSubView(bar);
    // Attaching succeeds although no control could be made; only a missing window, as below, makes
    // it fail.
    EXPECT_TRUE(bar->attached(bare));
    EXPECT_EQ(bar->getNativeControl(), nullptr);
    // The change reaches a bar that has no control to write to, and must neither fail nor create
    // one.
    value->setValue(30);
    deliver();
    EXPECT_TRUE(bar->drawBackground(URect(0, 0, 15, 100)));
    EXPECT_EQ(bar->getNativeControl(), nullptr);
    EXPECT_TRUE(bar->detached(bare));

    // Without a window nothing is made and the attach fails.
    auto* lone = new UScrollBar(URect(0, 0, 15, 100), 1, value);
    EXPECT_FALSE(lone->attached(nullptr));
    // This bar was never added to a view, so the test releases it itself.
    lone->release();
    bare->release();
    value->release();
}

TEST_F(UScrollBarTest, ArrowsRepeatWhileHeldAndTheTrackPages)
{
    auto* value = scrollValue(500, 100, 2, 30, 50);
    UScrollBar* bar = addBar(URect(20, 20, 35, 220), 1, value);
    ASSERT_NE(bar->getNativeControl(), nullptr);
    render(window);

    // Held 0.52 s on the down arrow: at once, after 0.4 s, then every 50 ms.
    press(bar, UPoint(7, 195), 0.52);
    // Steps fall at 0, 0.4, 0.45 and 0.5 s, four in all, which gives 108. The bounds allow one
    // step fewer or more because the timing is not exact.
    EXPECT_GE(value->getValue(), 100 + 2 * 3);
    EXPECT_LE(value->getValue(), 100 + 2 * 5);
    // However many steps the press makes, the log holds one scroll message, and "ScrollDone"
    // follows once the button is up.
    EXPECT_EQ(window->log, (std::vector<std::string>{"VerticalScroll", "ScrollDone"}));
    EXPECT_EQ(tp::getScrollBarHilite(bar->getNativeControl()), tp::kScrollBarNoPart);

    // A short click on the up arrow: one line.
    int32 at = value->getValue();
    // 0.05 s is well short of the 0.4 s delay, so the step cannot repeat.
    press(bar, UPoint(7, 5), 0.05);
    EXPECT_EQ(value->getValue(), at - 2);

    // The track below the thumb pages down once for a short click.
    at = value->getValue();
    // Read only now, because the thumb has moved with the value since the bar was first drawn.
    const tp::ScrollBarParts parts = tp::getScrollBarParts(bar->getNativeControl());
    ASSERT_FALSE(parts.thumb.isEmpty());
    press(bar, UPoint(7, parts.thumb.bottom + 5), 0.05);
    EXPECT_EQ(value->getValue(), at + 30);
    at = value->getValue();
    // 16 is just past the up arrow's 15 pixels, so the press lands in the track.
    press(bar, UPoint(7, 16), 0.05);  // above the thumb
    EXPECT_EQ(value->getValue(), at - 30);
    value->release();
}

TEST_F(UScrollBarTest, TheThumbFollowsThePointerLive)
{
    auto* value = scrollValue(1000, 0, 1, 10, 100);
    UScrollBar* bar = addBar(URect(20, 20, 35, 220), 1, value);
    render(window);
    tp::ScrollBarParts parts = tp::getScrollBarParts(bar->getNativeControl());
    // The thumb's top can travel only this far, and that distance stands for the whole range of
    // 1000.
    const int32 room = parts.track.height() - parts.thumb.height();
    const int32 grabAt = parts.thumb.top + 3;
    // Half the room down: half the range.
    press(bar, UPoint(7, grabAt), 0.1, UPoint(7, grabAt + room / 2));
    // One pixel of travel is worth 1000 / room units, so the result can be off by that much, plus
    // 1 for rounding.
    EXPECT_NEAR(value->getValue(), 500, 1000 / room + 1);
    parts = tp::getScrollBarParts(bar->getNativeControl());
    // The thumb was gripped 3 pixels below its top and keeps that offset, so its top moves by
    // exactly the pointer's distance from 15, where the track begins.
    EXPECT_EQ(parts.thumb.top, 15 + room / 2);
    // Beyond the end: the maximum.
    press(bar, UPoint(7, parts.thumb.top + 2), 0.1, UPoint(7, 400));
    EXPECT_EQ(value->getValue(), 1000);
    value->release();

    // A fresh scroll value never got steps: arrows and track move nothing,
    // the thumb still works.
    auto* fresh = new UScrollValue(0, 100);
    UScrollBar* other = addBar(URect(60, 20, 75, 220), 1, fresh);
    press(other, UPoint(7, 195), 0.05);
    press(other, UPoint(7, 150), 0.05);
    EXPECT_EQ(fresh->getValue(), 0);
    parts = tp::getScrollBarParts(other->getNativeControl());
    // Dragging derives the value from the thumb's place and not from the steps, so it works
    // although both are 0.
    press(other, UPoint(7, parts.thumb.top + 1), 0.1, UPoint(7, 300));
    EXPECT_EQ(fresh->getValue(), 100);
    fresh->release();
}

// A document window that answers to the added-window class name (its
// native window is a document window's), logging the scroll messages.
class AddedWindow : public ScrollLogWindow
{
public:
    using ScrollLogWindow::ScrollLogWindow;
    bool isA(const char* className) const override
    {
        // strcmp must not be given a null pointer, so a null name goes straight to the base class,
        // as does any other name.
        return (className && std::strcmp(className, "UAddedWindow") == 0) || ScrollLogWindow::isA(className);
    }
};

TEST_F(UScrollBarTest, InAnAddedWindowTheBarTracksItsOwnClicks)
{
    auto* added = addWindow<AddedWindow>(UDesktop::kDocumentPlane, URect(500, 100, 700, 400), 0x10);
    UWindowEventHandler::installWindowHandler(added);
    added->show();
    auto* value = scrollValue(100, 50, 3, 10, 20);
    auto* bar = new UScrollBar(URect(10, 10, 25, 210), 1, value);
    added->addSubView(bar);
    ASSERT_NE(bar->getNativeControl(), nullptr);
    Script script;
    UPoint global(7, 195);
    bar->localToGlobal(global);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(global.h, global.v), 1, 0);
    // The release has to be scheduled before onMouseDown is called, because the bar tracks the
    // press inside that call.
    script.at(0.05, [&] { Script::mouse(tp::kEventMouseUp, global.h, global.v); });
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(bar->onMouseDown(UPoint(7, 195)));
    // One line step of 3 from 50, already visible without running the event loop.
    EXPECT_EQ(value->getValue(), 53);
    EXPECT_EQ(added->log, (std::vector<std::string>{"VerticalScroll"}));  // no "ScrollDone" here

    // In another window the click is the native control's own business.
    UScrollBar* other = addBar(URect(20, 20, 35, 220), 1, value);
    // The click is still reported as handled, but the bar neither moves the value nor sends a
    // message itself.
    EXPECT_TRUE(other->onMouseDown(UPoint(7, 195)));
    EXPECT_EQ(value->getValue(), 53);
    EXPECT_TRUE(window->log.empty());
    value->release();
}

TEST_F(UScrollBarTest, WheelOverTheControlReachesTheBar)
{
    auto* value = scrollValue(100, 50, 1, 10, 20);
    UScrollBar* bar = addBar(URect(20, 20, 35, 220), 1, value);
    UPoint global(7, 100);
    bar->localToGlobal(global);
    tp::HeadlessWindowing::postWheel(Script::point(global.h, global.v), tp::kEventMouseWheelAxisY, 1);
    pump();
    // The range of 100 is narrow, so one notch up takes the vertical bar down by a single unit.
    EXPECT_EQ(value->getValue(), 49);
    value->release();
}

TEST_F(UScrollBarTest, SnapshotsOfBothVariants)
{
    auto* value = scrollValue(100, 0, 1, 10, 100);
    UScrollBar* normal = addBar(URect(20, 20, 35, 220), 1, value);
    UScrollBar* small = addBar(URect(60, 20, 71, 220), 1, value);
    // The constructor puts the scheme's thickness in place of the one given, so the 11 pixels have
    // to be set again afterwards to get the small variant.
    small->setFrame(URect(60, 20, 71, 220));
    UScrollBar* wide = addBar(URect(100, 250, 280, 265), 0, value);
    render(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "scroll-bars"));
    ASSERT_EQ(tp::getScrollBarSize(small->getNativeControl()), tp::ScrollBarSize::Small);
    const tp::ScrollBarParts parts = tp::getScrollBarParts(normal->getNativeControl());
    // The parts are in the bar's own coordinates, and the bar begins 20 pixels down the window.
    // The small bar has the same length and value, so this height serves it too.
    const int32 thumbMiddle = 20 + (parts.thumb.top + parts.thumb.bottom) / 2;
    struct Probe
    {
        const char* what;
        int32 h;
        int32 v;
        uint32 rgb;
    };
    // The probes at 22 and 62 both lie 2 pixels inside their bars. The normal thumb begins there,
    // while the small one is inset by 3 and still shows the track. With the value at 0 the
    // horizontal thumb begins right behind the 15-pixel arrow.
    const Probe probes[] = {
        {"normal: frame", 20, 100, 0xB4B4B4},
        {"normal: thumb", 27, thumbMiddle, 0x8C8C8C},
        {"normal: thumb inset 2", 22, thumbMiddle, 0x8C8C8C},
        {"normal: track below the thumb", 27, 20 + parts.thumb.bottom + 10, 0xEBEBEB},
        {"normal: up arrow's triangle", 27, 28, 0x4A4A4A},
        {"normal: up arrow's button", 22, 23, 0xDCDCDC},
        {"small: thumb", 65, thumbMiddle, 0x8C8C8C},
        {"small: thumb inset 3", 62, thumbMiddle, 0xEBEBEB},
        {"horizontal: left arrow's triangle", 107, 257, 0x4A4A4A},
        {"horizontal: thumb", 100 + 15 + 5, 257, 0x8C8C8C},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(rgbAt(window, p.h, p.v), p.rgb) << p.what;
    (void)wide;
    value->release();
}

}  // namespace
