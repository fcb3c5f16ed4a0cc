/*
 * Checks where a text display places its field, which text and font it shows, how it answers
 * clicks and what it draws. The display takes its text and state from a bound value, so the tests
 * change the value and then ask the display again. Without a value it makes one of its own. Except
 * for the last test, which reads back window pixels, the displays are plain locals and need no
 * window.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"

using namespace controltest;

class UTextDisplayTest : public ControlFixture
{
};

TEST_F(UTextDisplayTest, TheDataFieldLiesWhereTheStyleSays)
{
    // The title takes its measured width plus 4 pixels. The size-display and no-title cases need
    // this sum for their expected edges.
    const int32 title = UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kLabelFont), "Gain") + 4;
    struct Case
    {
        const char* name;
        int32 style;
        int32 width;  // frame width
        const char* title;
        int32 displayWidth;
        URect bounds;
        int32 alignment;
    };
    const int32 b = UScheme::getDefaultMetric(UScheme::kDataFieldBorder);
    // A display width of -1 leaves the choice to the control: 100 beside a title, but at most the
    // frame width less 20, so a frame of 100 gives 80. A given width of 60 at the right end of 200
    // runs from 140 to 200. With a border, both edges move in by b first. Alignment 1 belongs to a
    // field at the left with its title beside it.
    const Case cases[] = {
        {"a title makes the field 100 wide", 0, 200, "Gain", -1, URect(0, 0, 100, 20), 1},
        {"at most the width less 20", 0, 100, "Gain", -1, URect(0, 0, 80, 20), 1},
        {"no title: the whole frame", 0, 200, nullptr, -1, URect(0, 0, 200, 20), 0},
        {"title at the right end", UTextDisplay::kTitleRight, 200, "Gain", 60, URect(140, 0, 200, 20), 0},
        {"a border insets first", UTextDisplay::kTitleRight | UTextDisplay::kBorder, 200, "Gain", 60,
         URect(200 - b - 60, b, 200 - b, 20 - b), 0},
        {"the led border takes one pixel", UTextDisplay::kBorder | UTextDisplay::kLed, 200, nullptr, -1,
         URect(0, 0, 199, 19), 0},
        {"size-display leaves the title its width", UTextDisplay::kSizeDisplay, 200, "Gain", -1,
         URect(0, 0, 200 - title, 20), 1},
        {"no-title keeps room for a right title", UTextDisplay::kTitleRight | UTextDisplay::kNoTitle, 200, "Gain", -1,
         URect(title, 0, 200, 20), 0},
    };
    for (const Case& c : cases) {
        UTextDisplay display(URect(10, 10, 10 + c.width, 30), c.style,
                             nullptr, c.title, c.displayWidth);
        // The bounds are relative to the display itself, so the frame's offset of 10 does not show
        // up in them.
        EXPECT_EQ(display.getBounds(), c.bounds) << c.name;
        EXPECT_EQ(display.getAlignment(), c.alignment) << c.name;
        EXPECT_FALSE(display.isEditable()) << c.name;
    }
}

TEST_F(UTextDisplayTest, WithoutAValueItShowsAnEmptyTextOfItsOwn)
{
    UTextDisplay display(URect(0, 0, 100, 20), 0, nullptr, nullptr, -1);
    ASSERT_TRUE(display.getValue()->isA("UStringValue"));
    // The display holds the only reference, so this value goes away with it, and getValue adds
    // none for the caller.
    EXPECT_EQ(display.getValue()->getRefCount(), 1);
    display.setText("hello");
    FString shown;
    display.getText(shown);
    EXPECT_STREQ(shown.text(), "hello");
}

TEST_F(UTextDisplayTest, TheUnitTextFollowsAfterOneBlank)
{
    auto* value = new UStringValue("120");
    UTextDisplay display(URect(0, 0, 100, 20), UTextDisplay::kHideInactive, value, nullptr, -1);
    FString shown;
    display.getShownText(shown);
    // As long as no unit is set, no blank is appended either.
    EXPECT_STREQ(shown.text(), "120");
    display.setDisplayString("ms");
    display.getShownText(shown);
    EXPECT_STREQ(shown.text(), "120 ms");
    value->setEnabled(false);
    display.getShownText(shown);
    EXPECT_STREQ(shown.text(), "") << "hide-inactive hides the units too";
    // The call is ignored, since the value was disabled just above; the stored text is read from
    // the value because the display shows nothing in this state.
    display.setText("99");
    FString stored;
    value->getText(stored);
    EXPECT_STREQ(stored.text(), "120") << "a disabled value is not edited";
    value->release();
}

TEST_F(UTextDisplayTest, LongTextsAreCutAroundTheirMiddle)
{
    UFont font(0, 10, 0, 0, 1.0f);  // 5 pixels a character
    struct Case
    {
        const char* text;
        int32 width;
        const char* expected;
    };
    // At 5 pixels a character, "Oscillator One" needs 70 and is too wide for 60, while "Osci...
    // One" with 11 characters needs 55. "Seventh" would need 35 in a width of 10 and is still left
    // whole because it is so short. When no cut fits, the full text comes back and not a partly
    // shortened one.
    const Case cases[] = {
        {"Seventh", 10, "Seventh"},               // under 8 characters: never cut
        {"Fits well", 100, "Fits well"},          // narrower than the field
        {"Oscillator One", 60, "Osci... One"},    // cut until it fits
        {"Oscillator One", 5, "Oscillator One"},  // no cut fits
    };
    for (const Case& c : cases) {
        FString text(c.text);
        UTextDisplay::abbreviate(text, c.width, font);
        EXPECT_STREQ(text.text(), c.expected) << c.text << " in " << c.width;
    }
}

TEST_F(UTextDisplayTest, TheFontFollowsTheValuesState)
{
    UScheme& scheme = *UScheme::getScheme();
    // The third number is the default: the value 3 gets the colour for defaults, and 5 gets the
    // normal one.
    auto* value = new UIntDefValue(0, 10, 3);
    UTextDisplay display(URect(0, 0, 100, 20), UTextDisplay::kTransparent | UTextDisplay::kShowDefault, value,
                         nullptr, -1);
    value->setValue(5);
    UFont* font = display.getFont();
    EXPECT_EQ(font->getColor(), scheme.getColor(UScheme::kLabelColor));
    EXPECT_EQ(font->getMode(), 0);
    value->setValue(3);
    EXPECT_EQ(display.getFont()->getColor(), UTextDisplay::getDefaultTextColor());
    // Moves away from the default again, so that the next check looks at the disabled state alone.
    value->setValue(5);
    value->setEnabled(false);
    font = display.getFont();
    EXPECT_EQ(font->getColor(), scheme.getColor(UScheme::kDataFieldForeInactive));
    EXPECT_EQ(font->getMode(), 0);
    value->release();
}

TEST_F(UTextDisplayTest, AClickIsTheOwnersToTake)
{
    auto* value = new UStringValue("x");
    UTextDisplay display(URect(0, 0, 100, 20), 0, value, nullptr, -1);
    EXPECT_FALSE(display.onMouseDown(UPoint(5, 5))) << "no owner";
    Owner owner;
    value->setController(&owner, 7, false);
    EXPECT_FALSE(display.onMouseDown(UPoint(5, 5)));
    // The owner is asked even though it declines; its answer is then what onMouseDown returns.
    EXPECT_EQ(owner.log, std::vector<std::string>{"TD Mouse Down"});
    owner.answer = 1;
    EXPECT_TRUE(display.onMouseDown(UPoint(5, 5)));
    value->setEnabled(false);
    // The owner would still answer 1, so the refusal comes from the disabled value. A text button,
    // by contrast, consumes such a click.
    EXPECT_FALSE(display.onMouseDown(UPoint(5, 5)));
    // The owner was declared last and is destroyed before the display, so the value must not point
    // to it any longer.
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UTextDisplayTest, TheWheelIsNotForADisplay)
{
    UTextDisplay display(URect(0, 0, 100, 20), 0, nullptr, nullptr, -1);
    FMessage wheel("Wheel");
    wheel.setIntAttr("Distance", 1);
    // A display leaves the wheel alone, with or without a value given to it.
    EXPECT_EQ(display.notify(&wheel), 0);
}

TEST_F(UTextDisplayTest, DrawsTheFieldTheTextAndTheTitle)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    auto* value = new UStringValue("WWWW");
    auto* display = new UTextDisplay(URect(10, 10, 190, 30), UTextDisplay::kBorder, value, "Gain", 80);
    // From here on the display's own reference keeps the value alive, and the drawing below
    // depends on it.
    value->release();
    UFont black(0, 12, 0, 1, 1.0f);
    display->setFont(black);
    display->setBrush(UBrush(UColor(0x00FFFF00u)));
    display->setAlignment(UDrawDevice::kAlignLeft);
    window->addSubView(display);
    render(window);
    writeWindowSnapshot(window, "text-display");
    const int32 b = UScheme::getDefaultMetric(UScheme::kDataFieldBorder);
    // The field (after the border) is yellow at its right end, past the text.
    EXPECT_EQ(rgbAt(window, 10 + b + 78, 20), 0xFFFF00u);
    // Four blank-free characters of 6 pixels from the left margin (3): ink.
    bool ink = false;
    // Covers the 24 columns of the text in row 20, halfway down the frame. Any colour other than
    // the field's yellow counts as ink.
    for (int32 h = 10 + b + 3; h < 10 + b + 27; ++h)
        ink = ink || rgbAt(window, h, 20) != 0xFFFF00u;
    EXPECT_TRUE(ink) << "the text is drawn";
    // The title starts right of the field with its margin.
    bool titleInk = false;
    // Starts after the field's 80 pixels and a margin of 3. The colour at 195, 5 lies outside the
    // display and stands for the bare background.
    for (int32 h = 10 + b + 80 + 3; h < 10 + b + 80 + 30; ++h)
        for (int32 v = 12; v < 28; ++v)
            titleInk = titleInk || rgbAt(window, h, v) != rgbAt(window, 195, 5);
    EXPECT_TRUE(titleInk) << "the title is drawn beside the field";
}
