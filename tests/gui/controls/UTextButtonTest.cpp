/*
 * Checks text buttons from the value a press edits down to the theme calls that draw them. Tests
 * in the fixture put a CountingButton into a window and judge it by its value, the owner's log,
 * its answers and its count of drawings. The last test uses no fixture: it draws into a logging
 * device and compares the recorded themeButton lines. The window takes over the reference to an
 * added button, while a test keeps and releases the value it created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/DrawDeviceTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTextButton.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UKeyCode.h"
#include "platform/draw/DrawTheme.h"

using namespace controltest;

namespace {

// A button that counts its drawings.
class CountingButton : public UTextButton
{
public:
    using UTextButton::UTextButton;
    bool draw(const URect& rect) override
    {
        ++draws;
        return UTextButton::draw(rect);
    }
    int draws = 0;
};

// The numbers of the theme button lines in a call log.
std::vector<std::string> themeButtonLines(const tw::platform::DrawCallLog& log)
{
    return log.named("themeButton");
}

}  // namespace

class UTextButtonTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
    }
    CountingButton* add(UValue* value, const URect& frame = URect(10, 10, 110, 36), const char* title = "OK")
    {
        auto* button = new CountingButton(frame, 0, value, title);
        window->addSubView(button);
        return button;
    }
    // The callback starts tracking at the first point, so path must not be empty. A path of one
    // point presses and releases at the same place.
    void click(CountingButton* button, const std::vector<UPoint>& path)
    {
        EXPECT_TRUE(pressDragRelease(*controller, button, path, [&] { return button->onMouseDown(path.front()); }));
    }
    DocWindow* window = nullptr;
};

TEST_F(UTextButtonTest, TheThemeKindFollowsTheHeight)
{
    // The tallest kind that still fits is taken: 20 reaches the push button's 19, 18 and 17 give
    // the small kind, and 15 is left with the mini one.
    EXPECT_EQ(UTextButton::themeKindForHeight(20), 0) << "push button from metric 19 up";
    EXPECT_EQ(UTextButton::themeKindForHeight(18), 26) << "small from metric 35 up";
    EXPECT_EQ(UTextButton::themeKindForHeight(17), 26);
    EXPECT_EQ(UTextButton::themeKindForHeight(15), 27) << "mini below";
}

TEST_F(UTextButtonTest, OnlyAReleaseInsidePresses)
{
    struct Case
    {
        const char* what;
        std::vector<UPoint> path;
        bool pressed;
    };
    const Case cases[] = {
        {"released inside", {UPoint(20, 10)}, true},
        {"dragged out and released outside", {UPoint(20, 10), UPoint(200, 100)}, false},
        {"dragged out and back in", {UPoint(20, 10), UPoint(200, 100), UPoint(30, 12)}, true},
    };
    for (const Case& c : cases) {
        // With a maximum of 5, a press shows that the button sets the value to its maximum and not
        // simply to 1.
        auto* value = new UIntValue(0, 5);
        Owner owner;
        value->setController(&owner, 1, false);
        CountingButton* button = add(value);
        click(button, c.path);
        EXPECT_EQ(value->getValue(), c.pressed ? 5 : 0) << c.what;
        // Exactly one entry for a press: unlike a push switch, the button does not follow up with
        // an edit back to 0.
        EXPECT_EQ(owner.log.size(), c.pressed ? 1u : 0u) << c.what;
        EXPECT_FALSE(button->isHilited()) << c.what;
        // The button stays in the window after this case, but the owner ends with it, so the value
        // must let go of the owner first.
        value->setController(nullptr, 0, false);
        value->release();
    }
}

TEST_F(UTextButtonTest, ADisabledValueSwallowsTheClick)
{
    auto* value = new UIntValue(0, 1);
    value->setEnabled(false);
    CountingButton* button = add(value);
    // The click is answered as handled, yet it leaves the value untouched.
    EXPECT_TRUE(button->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ(value->getValue(), 0);
    value->release();
}

TEST_F(UTextButtonTest, ReturnPressesSpaceDoesNot)
{
    auto* value = new UIntValue(0, 3);
    CountingButton* button = add(value);
    EXPECT_FALSE(button->onKeyDown(UKeyCode(' ', 7, 0)));
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_TRUE(button->onKeyDown(UKeyCode('\r', 4, 0)));
    // Return acts like a full click and takes the value to its maximum, 3.
    EXPECT_EQ(value->getValue(), 3);
    value->release();
}

TEST_F(UTextButtonTest, TheWheelIsNotHandled)
{
    CountingButton* button = add(nullptr);
    auto* wheel = new FMessage("Wheel");
    wheel->setIntAttr("Axis", 1);
    wheel->setIntAttr("Distance", 1);
    // An answer of 0 means the button has not taken the message.
    EXPECT_EQ(button->notify(wheel), 0);
    wheel->release();
}

TEST_F(UTextButtonTest, AnEmptyFrameTakesTheSchemesButtonSize)
{
    UTextButton button(URect(), 0, nullptr, "OK");
    UScheme* current = UScheme::getScheme();
    // The empty rectangle is replaced during construction, with the origin at 0, 0; neither a
    // window nor a value is needed.
    EXPECT_EQ(button.getFrame(), URect(0, 0, current->getMetric(UScheme::kButtonWidth),
                                       current->getMetric(UScheme::kButtonHeight)));
}

TEST_F(UTextButtonTest, SizeToContentWidensByTheAttachedSide)
{
    // The title "abcdefgh" measures 8 characters of the message font.
    const int32 title = UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kMessageFont), "abcdefgh");
    // The button wants 28 pixels beyond the width of its title.
    const int32 needed = title + 28;
    struct Case
    {
        const char* what;
        uint32 sizeMode;
        int32 width;
        URect frame;
    };
    // The old frame runs from 100 to 120 with its centre at 110. If the title measured 48, needed
    // would be 76: centred gives 72 to 148, attached left 100 to 176, and attached right 44 to
    // 120. The last case starts 10 pixels wider than needed and shows that a frame is not shrunk.
    const Case cases[] = {
        {"centred on the old frame", 0, 20, URect(110 - needed / 2, 10, 110 - needed / 2 + needed, 30)},
        {"attached left", UView::kAttachLeft, 20, URect(100, 10, 100 + needed, 30)},
        {"attached right", UView::kAttachRight, 20, URect(120 - needed, 10, 120, 30)},
        {"both sides: centred", UView::kAttachLeft | UView::kAttachRight, 20,
         URect(110 - needed / 2, 10, 110 - needed / 2 + needed, 30)},
        {"wide enough: kept", 0, needed + 10, URect(100, 10, 110 + needed, 30)},
    };
    for (const Case& c : cases) {
        const int32 width = c.width;
        UTextButton button(URect(100, 10, 100 + width, 30), 0, nullptr, "abcdefgh");
        button.setSizeMode(c.sizeMode);
        button.sizeToContent(0, 0);
        EXPECT_EQ(button.getFrame(), c.frame) << c.what;
    }
    UTextButton untitled(URect(100, 10, 110, 30), 0, nullptr, "");
    untitled.sizeToContent(0, 0);
    EXPECT_EQ(untitled.getFrame().getWidth(), 10) << "no title: unchanged";
}

TEST_F(UTextButtonTest, OnlyADefaultButtonPulsesWhileAttached)
{
    CountingButton* button = add(nullptr);
    // An attached button has the timer even when it is not the default one; whether it pulses is
    // decided when the Timer message arrives.
    EXPECT_TRUE(button->hasPulseTimer());
    // Gets the first drawing out of the way before the counter is set to 0.
    render(window);
    auto* timer = new FMessage("Timer");
    button->draws = 0;
    EXPECT_EQ(button->notify(timer), 0) << "not the default button";
    EXPECT_EQ(button->draws, 0);
    button->setDefaultButton(true);
    EXPECT_EQ(button->notify(timer), 1);
    // The redraw is looked for after pending work has been delivered, not directly after notify.
    deliver();
    EXPECT_GE(button->draws, 1) << "redrawn on the timer";
    timer->release();
    window->removeSubView(button);  // hands the window's reference back
    EXPECT_FALSE(button->hasPulseTimer()) << "detached: no timer";
    // Gives up the reference that removeSubView handed back. It comes last because the check above
    // still needs the button.
    button->release();
}

TEST(UTextButtonDrawing, TheThemeButtonShowsStateAdornmentAndPulse)
{
    DeviceFixture device(200, 100);
    auto* window = new TestWindow(URect(0, 0, 200, 100));
    // Set before the button is added, so its drawing goes to the logging device.
    window->setDrawDevice(device.device);
    auto* value = new UIntValue(0, 1);
    auto* button = new UTextButton(URect(10, 10, 110, 36), 0, value, "OK");
    window->addSubView(button);
    struct Case
    {
        const char* what;
        std::function<void()> set;
        std::string prefix;  // rectangle, state, kind, value, adornment
    };
    // The cases build on each other and must keep this order: the third undoes the hilite of the
    // second, and the fourth reactivates the button before it disables the value. The frame of 100
    // by 26 loses 3 pixels on each side, which gives 13, 13, 94, 20.
    const Case cases[] = {
        {"active", [] {}, "themeButton(13, 13, 94, 20, 1, 0, 1, 0, 0, 0)"},
        {"pressed", [&] { button->setHilite(true); }, "themeButton(13, 13, 94, 20, 2, 0, 1, 0, 0, 0)"},
        {"inactive window", [&] { button->setHilite(false); button->onActivate(false); },
         "themeButton(13, 13, 94, 20, 0, 0, 1, 0, 0, 0)"},
        {"disabled", [&] { button->onActivate(true); value->setEnabled(false); },
         "themeButton(13, 13, 94, 20, 0, 0, 1, 0, 0, 0)"},
    };
    for (const Case& c : cases) {
        c.set();
        device.log.clear();
        button->draw(button->getBounds());
        EXPECT_EQ(themeButtonLines(device.log), std::vector<std::string>{c.prefix}) << c.what;
    }
    // The last case left the value disabled, which would hide the default adornment's active
    // state.
    value->setEnabled(true);
    button->setDefaultButton(true);
    device.log.clear();
    button->draw(button->getBounds());
    const std::vector<std::string> lines = themeButtonLines(device.log);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this compares the prefix
    // and leaves out the last two numbers, which change with the pulse.
    EXPECT_EQ(lines[0].rfind("themeButton(13, 13, 94, 20, 1, 0, 1, 1, ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0], "themeButton(13, 13, 94, 20, 1, 0, 1, 1, 0, 0)") << "the pulse's times";
    button->setHilite(true);
    device.log.clear();
    button->draw(button->getBounds());
    EXPECT_EQ(themeButtonLines(device.log)[0].rfind("themeButton(13, 13, 94, 20, 2, 0, 1, 0, ", 0), 0u)
        << "a pressed default button has no default adornment";
    // The window goes before the device it draws on, which is a local declared first and therefore
    // destroyed last.
    window->release();
    value->release();
}
