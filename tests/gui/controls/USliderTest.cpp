/*
 * Checks the slider and the popup slider that opens from it: where the handle lies, what presses,
 * drags and keys do to the value, what is repainted, and how the popup is built, placed and
 * closed. Most sliders here are 116 pixels long with a 16-pixel handle, which leaves 100 pixels of
 * travel, so with a range of 0 to 100 a pixel is one step. Presses and popups block in an event
 * loop of their own, so whatever must happen meanwhile is scheduled on a script first. The click
 * mode is shared by all sliders and is set back around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UPopupSlider.h"
#include "gui/controls/USlider.h"
#include "gui/controls/UValueBox.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UDesktop.h"
#include "platform/window/Cursors.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/InputState.h"
#include "skin/SkinTemplateScope.h"

using namespace controltest;

class USliderTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
        USlider::setSliderMode(USlider::kModeJump);
    }
    void TearDown() override
    {
        USlider::setSliderMode(USlider::kModeJump);
        ControlFixture::TearDown();
    }
    // The window takes the slider, so tests release only the value they made.
    USlider* add(UValue* value, int32 style, const URect& frame = URect(10, 10, 126, 30))
    {
        auto* slider = new USlider(frame, style, value);
        window->addSubView(slider);
        return slider;
    }
    bool drag(USlider* slider, const std::vector<UPoint>& path, uint32 modifiers = 0)
    {
        // The first point of the path is the press, and later ones are drags. A path of one point
        // is a plain click.
        return pressDragRelease(*controller, slider, path, [&] { return slider->onMouseDown(path.front()); },
                                modifiers);
    }
    DocWindow* window = nullptr;
};

// Travel is the length less the handle, and less 24 with ramps: 134 - 24 - 10 = 100 for the small
// ramp slider, whose handle starts behind the first 12-pixel zone. Position 0 lies at the left or
// the bottom, and the reversed styles swap the ends.
TEST_F(USliderTest, TheHandleLiesWhereTheValueAndDirectionSay)
{
    struct Case
    {
        const char* what;
        int32 style;
        URect frame;
        float position;
        URect handle;
        int32 travel;
    };
    const Case cases[] = {
        {"horizontal, the middle", USlider::kHorizontal, URect(0, 0, 116, 20), 0.5f, URect(50, 0, 66, 20), 100},
        {"horizontal small: a 10-pixel handle", USlider::kHorizontalSmall, URect(0, 0, 110, 20), 1.0f,
         URect(100, 0, 110, 20), 100},
        {"reversed: the minimum at the right", USlider::kHorizontalSmallReversed, URect(0, 0, 110, 20), 0.0f,
         URect(100, 0, 110, 20), 100},
        {"vertical: 0 at the bottom", USlider::kVertical, URect(0, 0, 20, 116), 0.0f, URect(0, 100, 20, 116), 100},
        {"vertical reversed: 0 at the top", USlider::kVerticalSmallReversed, URect(0, 0, 20, 110), 0.0f,
         URect(0, 0, 20, 10), 100},
        {"small ramp: 24 pixels less travel", USlider::kHorizontalSmall | USlider::kRamp, URect(0, 0, 134, 20), 0.0f,
         URect(12, 0, 22, 20), 100},
    };
    for (const Case& c : cases) {
        USlider slider(c.frame, c.style, nullptr);
        URect handle;
        int32 travel = 0;
        // The handle is computed from the position passed in, so no value is needed. The travel
        // pointer may be null, as the next test does.
        slider.computeHandle(handle, c.position, &travel);
        EXPECT_EQ(handle, c.handle) << c.what;
        EXPECT_EQ(travel, c.travel) << c.what;
    }
}

// A vertical slider normally has 0 at the bottom. With a choice list it turns round so that entry
// 0 comes first, unless the no-reverse style keeps the usual direction.
TEST_F(USliderTest, AChoiceListRunsTheOtherWayUnlessNoReverse)
{
    auto* list = new UIntValue(0, 1);
    list->setKind(UValue::kChoiceListKind);
    USlider reversed(URect(0, 0, 20, 116), USlider::kVertical, list);
    USlider kept(URect(0, 0, 20, 116), USlider::kVertical | USlider::kNoReverse, list);
    URect handle;
    reversed.computeHandle(handle, 0.0f, nullptr);
    EXPECT_EQ(handle.top, 0) << "the first entry at the top";
    kept.computeHandle(handle, 0.0f, nullptr);
    EXPECT_EQ(handle.top, 100);
    list->release();
}

TEST_F(USliderTest, DraggingFollowsTheMouseAndFineDragMovesATenth)
{
    auto* value = new UIntValue(0, 100);
    USlider* slider = add(value, USlider::kHorizontal);
    // Travel 100; a horizontal handle is grabbed 7 pixels in (half its 16,
    // less one).
    EXPECT_TRUE(drag(slider, {UPoint(58, 10), UPoint(88, 10)}));
    EXPECT_EQ(value->getValue(), 81) << "a jump to the click, then the drag";
    // The handle now starts at 81, so a press at 88 is already at the grab point and doesn't move
    // it. The ten pixels that follow count a tenth each under Shift.
    EXPECT_TRUE(drag(slider, {UPoint(88, 10), UPoint(98, 10)}, tp::shiftKey));
    EXPECT_EQ(value->getValue(), 82) << "with Shift ten pixels are one step";
    value->release();
}

TEST_F(USliderTest, TheDefaultIsHitExactly)
{
    // 0..1000 over 100 pixels: a pixel is 10 steps; the default 455 lies
    // between two pixels.
    auto* value = new UIntDefValue(0, 1000, 455);
    USlider* slider = add(value, USlider::kHorizontal);
    // The pixels on either side of the default stand for 450 and 460, so the exact 455 can only
    // come from the slider catching the default as the handle comes near it.
    EXPECT_TRUE(drag(slider, {UPoint(8, 10), UPoint(53, 10)}));
    EXPECT_EQ(value->getValue(), 455);
    value->release();
}

// The value starts at 0, so its handle covers 0 to 16 and a press at 88 is well beside it. A jump
// gives 88 - 7 = 81. In the touch cases the press is still taken, which is why answer and result
// are checked apart.
TEST_F(USliderTest, ClickModesDecideWhatAClickBesideTheHandleDoes)
{
    struct Case
    {
        const char* what;
        int32 style;
        int16 mode;
        bool answer;
        int32 result;
    };
    const Case cases[] = {
        {"jump", USlider::kHorizontal, USlider::kModeJump, true, 81},
        {"touch: nothing", USlider::kHorizontal, USlider::kModeTouch, true, 0},
        {"the touch option", USlider::kHorizontal | USlider::kTouch, USlider::kModeJump, true, 0},
        {"relative: counts as inside the handle", USlider::kHorizontal, USlider::kModeRelative, true, 0},
        {"mouse transparent: not taken", USlider::kHorizontal | USlider::kMouseTransparent, USlider::kModeJump, false,
         0},
    };
    for (const Case& c : cases) {
        USlider::setSliderMode(c.mode);
        auto* value = new UIntValue(0, 100);
        // Sliders of earlier cases stay in the window at the same place, but the press goes
        // straight to the new one.
        USlider* slider = add(value, c.style);
        EXPECT_EQ(drag(slider, {UPoint(88, 10)}), c.answer) << c.what;
        EXPECT_EQ(value->getValue(), c.result) << c.what;
        value->release();
    }
    USlider::setSliderMode(USlider::kModeRelative);
    auto* value = new UIntValue(0, 100);
    USlider* slider = add(value, USlider::kHorizontal);
    drag(slider, {UPoint(88, 10), UPoint(98, 10)});
    EXPECT_EQ(value->getValue(), 11) << "relative: ten pixels to the right move ten steps";
    value->release();
}

TEST_F(USliderTest, RampingStepsWaitOnTheClock)
{
    auto* value = new UIntValue(0, 100);
    // A small ramp slider: the right ramp zone starts at x = 122.
    USlider* slider = add(value, USlider::kHorizontalSmall | USlider::kRamp, URect(10, 10, 144, 30));
    // The zones are 12 pixels wide, so the right one covers 122 to 134 and 128 is its middle.
    const UPoint zone(128, 10);
    UPoint global(zone);
    slider->localToGlobal(global);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(global.h, global.v), 1, 0);
    tp::flushEventQueue();
    Script script;
    std::vector<int32> seen;
    // Steps fall at 0, 500, 550 and 600 ms, and each sample is taken between two of them. The
    // release at 630 ms comes before the step due at 650, so the value ends at 4. Moving any of
    // these times across a step changes the result.
    for (double t : {0.1, 0.52, 0.56, 0.62})
        script.at(t, [&] { seen.push_back(value->getValue()); });
    script.at(0.63, [&] { Script::mouse(tp::kEventMouseUp, global.h, global.v); });
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(slider->onMouseDown(zone));
    EXPECT_EQ(seen, (std::vector<int32>{1, 2, 3, 4})) << "a step at once, after 500 ms, then every 50 ms";
    EXPECT_EQ(value->getValue(), 4) << "the release ends it";
    // The track between the zones jumps (grabbed at 5 - 1 + 12 pixels).
    EXPECT_TRUE(drag(slider, {UPoint(67, 10)}));
    EXPECT_EQ(value->getValue(), 51);
    value->release();
}

// The arguments after the style are value, minimum and maximum, with an optional default as the
// last one.
TEST_F(USliderTest, TheRangeFormsMakeAValueOfTheirOwn)
{
    USlider ranged(URect(0, 0, 116, 20), USlider::kHorizontal, 30, 10, 50);
    EXPECT_EQ(ranged.getValue()->getValue(), 30);
    EXPECT_EQ(ranged.getValue()->getMin(), 10);
    EXPECT_EQ(ranged.getValue()->getMax(), 50);
    USlider withDefault(URect(0, 0, 116, 20), USlider::kHorizontal, 30, 10, 50, 20);
    withDefault.getValue()->resetToDefault();
    EXPECT_EQ(withDefault.getValue()->getValue(), 20);
}

// The keys build on each other, so the order of the cases matters. From 50, page down gives 40, up
// 41 and left 40; space goes to the default 30, home to the maximum 100 and end to the minimum 0,
// and page up then adds 10.
TEST_F(USliderTest, KeysStepJumpAndReset)
{
    auto* value = new UIntDefValue(0, 100, 30);
    value->setValue(50);
    USlider* slider = add(value, USlider::kHorizontal);
    EXPECT_FALSE(slider->onKeyDown(UKeyCode(0, UVirtualKeys::kPageDown, 0))) << "not focusable";
    slider->setFocusable(true);
    struct Case
    {
        uint8 key;
        int32 result;
    };
    for (const Case c : {Case{UVirtualKeys::kPageDown, 40}, Case{UVirtualKeys::kUp, 41}, Case{UVirtualKeys::kLeft, 40},
                         Case{UVirtualKeys::kSpace, 30}, Case{UVirtualKeys::kHome, 100}, Case{UVirtualKeys::kEnd, 0},
                         Case{UVirtualKeys::kPageUp, 10}}) {
        EXPECT_TRUE(slider->onKeyDown(UKeyCode(0, c.key, 0))) << int(c.key);
        EXPECT_EQ(value->getValue(), c.result) << int(c.key);
    }
    EXPECT_FALSE(slider->onKeyDown(UKeyCode(0, UVirtualKeys::kUp, 1))) << "with a modifier";
    EXPECT_FALSE(slider->onKeyDown(UKeyCode('a', 0, 0)));
    value->release();
}

TEST_F(USliderTest, ARedrawPaintsOnlyWhereTheHandleWas)
{
    auto* value = new UIntValue(0, 100);
    USlider* slider = add(value, USlider::kHorizontal);
    // The first render gives the slider a last position; the later change is drawn from there
    // without another full render.
    render(window);
    EXPECT_EQ(slider->getLastPosition(), 0.0f);
    const URect windowRect(10, 10, 126, 30);
    const uint32 trackBefore = rgbAt(window, 100, 20);
    value->setValue(50);
    deliver();
    EXPECT_EQ(slider->getLastPosition(), 0.5f);
    // At value 50 the handle covers 50 to 66 in the slider, so its middle is at 58, while 4 lies
    // where the handle was at value 0. The slider starts at 10 in the window, hence the added 10.
    EXPECT_NE(rgbAt(window, 10 + 58, 20), rgbAt(window, 10 + 4, 12)) << "the handle drawn at its new place";
    EXPECT_EQ(rgbAt(window, 100, 20), trackBefore) << "the track beyond untouched";
    value->setEnabled(false);
    deliver();
    EXPECT_EQ(slider->getLastPosition(), -1.0f) << "no handle while disabled";
    value->release();
}

// The press doesn't return until the popup closes, so what holds only while it is open is recorded
// inside the script and checked afterwards.
TEST_F(USliderTest, APopupSliderOpensCentredHidesThePointerAndPutsItBack)
{
    auto* value = new UIntValue(0, 100);
    USlider* slider = add(value, USlider::kHorizontal | USlider::kPopup, URect(10, 10, 60, 30));
    const UPoint press(5, 5);
    UPoint global(press);
    slider->localToGlobal(global);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(global.h, global.v), 1, 0);
    tp::flushEventQueue();
    Script script;
    int32 depth = -1;
    URect popupFrame;
    UPoint onHandle;
    script.at(0.05, [&] {
        depth = tp::getPointerHiddenDepth();
        auto* open = static_cast<UWindow*>(desktop->findWindowForModel("UPopupSlider", nullptr));
        // A failed assertion leaves only this lambda. The release below still runs and ends the
        // popup's loop.
        ASSERT_NE(open, nullptr);
        popupFrame = open->getFrame();
        // The popup moves the pointer onto its own handle, so the drag must start from where the
        // pointer is now and not from the press. The release reuses this point, which is why it
        // lives outside the lambda.
        onHandle = UMouseTracking::getGlobalMouse();
        Script::mouse(tp::kEventMouseDragged, onHandle.h + 36, onHandle.v);
    });
    script.at(0.1, [&] { Script::mouse(tp::kEventMouseUp, onHandle.h + 36, onHandle.v); });
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(slider->onMouseDown(press));
    EXPECT_EQ(depth, 1) << "hidden while the popup drags";
    EXPECT_EQ(tp::getPointerHiddenDepth(), 0);
    // Centred on (slider centre, slider bottom + 5) in global coordinates.
    UPoint anchor(25, 25);
    slider->localToGlobal(anchor);
    EXPECT_EQ(popupFrame.getWidth(), 150);
    EXPECT_EQ(popupFrame.left, anchor.h - 75);
    // The popup's slider is 144 pixels wide inside the 150-pixel window, and 144 - 16 leaves the
    // 128 of travel. 36 / 128 of the range is 28.1, stored as 28.
    EXPECT_EQ(value->getValue(), 28) << "36 pixels of a 128-pixel travel";
    const UPoint back = UMouseTracking::getGlobalMouse();
    EXPECT_EQ(back, global) << "the pointer back where the click was";
    EXPECT_EQ(desktop->findWindowForModel("UPopupSlider", nullptr), nullptr);
    value->release();
}

// The frame is the last subview and covers the window, while the slider is set in by 3 pixels on
// each side so that the border stays visible around it.
TEST_F(USliderTest, ThePopupsSchemeSliderSitsInsideAGroupBoxFrame)
{
    auto* value = new UIntValue(0, 100);
    auto* popup = new UPopupSlider(value, UPopupSlider::kHorizontal);
    ASSERT_EQ(popup->countSubViews(), 2);
    UView* frame = popup->getLastSubView();
    ASSERT_TRUE(frame->isKindOf("UFrame"));
    EXPECT_EQ(static_cast<UFrame*>(frame)->getFrameStyle(), UFrame::kDialogFrame);
    EXPECT_EQ(frame->getFrame(), URect(0, 0, 150, 20)) << "over the whole window";
    EXPECT_EQ(popup->getSliderView()->getFrame(), URect(3, 3, 147, 17)) << "the slider inside the frame";
    popup->show();
    render(popup);
    // The group box's one-pixel border in the window's outermost pixels.
    for (const UPoint& edge : {UPoint(0, 10), UPoint(75, 0), UPoint(149, 10), UPoint(75, 19)})
        EXPECT_EQ(rgbAt(popup, edge.h, edge.v), 0xB0B0B0u) << edge.h << "," << edge.v;
    EXPECT_NE(rgbAt(popup, 1, 10), 0xB0B0B0u) << "one pixel wide";
    popup->close();
    value->release();
}

// Template sizes are left, top, width and height, while a URect holds edges: "2,2,100,16" becomes
// URect(2, 2, 102, 18). The popup finds its control by the name popupSlider and takes the window's
// size from the template.
TEST_F(USliderTest, TheSkinsPopupSliderTemplatesReplaceTheFallback)
{
    SkinTemplateScope skin(R"(<skin><templates>
        <template name="PopupSliderHorizontal" size="0,0,104,20"><slider name="popupSlider" title="wide" size="2,2,100,16"/></template>
        <template name="PopupSliderVertical" size="0,0,24,90"><text name="popupSlider" size="0,0,24,10"/></template>
        </templates></skin>)");
    struct Case
    {
        int32 style;
        URect window;
        URect slider;
        const char* sliderClass;
    };
    const Case cases[] = {
        // The template's slider, bound to the edited value, in a window of the template's size.
        {UPopupSlider::kHorizontal, URect(0, 0, 104, 20), URect(2, 2, 102, 18), "USlider"},
        // A template's view of that name need not be a slider.
        {UPopupSlider::kVertical, URect(0, 0, 24, 90), URect(0, 0, 24, 10), "UTextDisplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sliderClass);
        auto* value = new UIntValue(0, 100);
        auto* popup = new UPopupSlider(value, c.style);
        EXPECT_EQ(popup->getFrame().getWidth(), c.window.getWidth());
        EXPECT_EQ(popup->getFrame().getHeight(), c.window.getHeight());
        UView* slider = popup->getSliderView();
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(slider->isA(c.sliderClass));
        EXPECT_EQ(slider->getFrame(), c.slider);
        // Whatever class the template's view has, it must be bound to the value being edited and
        // not to one of its own.
        EXPECT_EQ(static_cast<UControl*>(slider)->getValue(), value);
        EXPECT_TRUE(popup->getFirstSubView()->isKindOf("UBaseView")) << "the template's view, not the fallback";
        // Closing gives the window's reference back; its template's views
        // hold none that would keep it alive.
        popup->close();
        value->release();
    }
}

// The template has the right name but no view called popupSlider, so the popup must fall back to
// its built-in form, 150 pixels wide with the slider set in by 3.
TEST_F(USliderTest, APopupSliderTemplateWithoutItsSliderIsNotUsed)
{
    SkinTemplateScope skin(R"(<skin><templates><template name="PopupSliderHorizontal" size="0,0,104,20">
        <slider name="other" size="2,2,100,16"/></template></templates></skin>)");
    auto* value = new UIntValue(0, 100);
    auto* popup = new UPopupSlider(value, UPopupSlider::kHorizontal);
    EXPECT_EQ(popup->getFrame().getWidth(), 150);
    ASSERT_NE(popup->getSliderView(), nullptr);
    EXPECT_EQ(popup->getSliderView()->getFrame(), URect(3, 3, 147, 17));
    popup->close();
    value->release();
}

namespace {

// A slider view whose press throws.
class ThrowingView : public UView
{
public:
    explicit ThrowingView(const URect& frame) : UView(frame) {}
    bool onMouseDown(const UPoint&) override { throw std::runtime_error("press"); }
};

// This has the signature the popup's hook expects. The value and style are ignored, since the view
// exists only to throw.
UView* makeThrowingView(const URect& rect, UValue*, int32)
{
    return new ThrowingView(rect);
}

}  // namespace

// The exception passes through the popup's own press handling, after the pointer has been dealt
// with and the window opened. Both have to be undone on the way out: no hide may be left counted,
// and the window must be gone.
TEST_F(USliderTest, AThrowInsideThePopupNeverLeavesThePointerHidden)
{
    auto* value = new UIntValue(0, 100);
    UPopupSlider::setCreateSliderHook(makeThrowingView);
    EXPECT_THROW(UPopupSlider::popup(nullptr, UPoint(200, 200), value, UPopupSlider::kHorizontal),
                 std::runtime_error);
    // The hook is shared by all popups, so it is cleared before any check; left set, it would put
    // the throwing view into later popups.
    UPopupSlider::setCreateSliderHook(nullptr);
    EXPECT_EQ(tp::getPointerHiddenDepth(), 0);
    EXPECT_TRUE(tp::isCursorVisible());
    EXPECT_EQ(desktop->findWindowForModel("UPopupSlider", nullptr), nullptr) << "the window closed";
    value->release();
}

TEST_F(USliderTest, APopupStaysWithinTheDesktop)
{
    auto* value = new UIntValue(0, 100);
    const URect& d = UDesktop::getDesktopRect();
    struct Case
    {
        const char* what;
        UPoint point;
        int32 style;
        // Each case checks just the edge it is about, using the frame recorded while the popup was
        // open.
        std::function<bool(const URect&)> holds;
    };
    // A horizontal popup is 150 wide and centred on its point, so 10 pixels from the left edge it
    // would start at 10 - 75 = -65 and has to be moved in to 0.
    const Case cases[] = {
        {"near the left edge a horizontal popup starts at 0", UPoint(d.left + 10, 200), UPopupSlider::kHorizontal,
         [](const URect& f) { return f.left == 0; }},
        {"near the bottom a vertical popup ends at the desktop's height", UPoint(200, d.bottom - 10),
         UPopupSlider::kVertical, [&](const URect& f) { return f.bottom == d.getHeight(); }},
    };
    for (const Case& c : cases) {
        Script script;
        URect frame;
        script.at(0.01, [&] {
            // The frame must be read now, because the window is closed by the time popup()
            // returns. The release at 0.02 s is what lets that call return.
            if (auto* open = desktop->findWindowForModel("UPopupSlider", nullptr))
                frame = open->getFrame();
        });
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(c.point.h, c.point.v), 1, 0);
        tp::flushEventQueue();
        script.at(0.02, [&] { Script::mouse(tp::kEventMouseUp, c.point.h, c.point.v); });
        Watchdog watchdog(*controller, nullptr, 5000);
        UPopupSlider::popup(nullptr, c.point, value, c.style);
        EXPECT_TRUE(c.holds(frame)) << c.what;
    }
    value->release();
}
