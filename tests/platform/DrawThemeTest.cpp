/*
 * Checks the theme drawing functions in three ways: by the numbers they answer, by the pixels they
 * leave in a small bitmap and by the lines they enter in a call log. The lookups take bare
 * integers and report an unknown one by returning false. Pixel tests draw through a flipped
 * context and then probe single points or compare whole bitmaps. Log tests attach a DrawCallLog,
 * draw, detach it and compare the recorded text exactly, so a change in argument order or enum
 * values shows up there.
 */
#include <gtest/gtest.h>

#include "platform/DrawTestBitmap.h"
#include "platform/draw/DrawTheme.h"

using namespace tw::platform;
using Pixel = DrawTestBitmap::Pixel;

// Known numbers must succeed and unknown ones must fail without touching the output, so a caller
// can preset a default and ignore the result.
TEST(DrawThemeTest, AnswersTheNumbersTheDrawingLayerAsksFor)
{
    for (int brush : {1, 7, 10, 15, 19, 26, 29, 32, 33, 34, 35, 49, 54, -3})
    {
        // The odd starting colour acts as a marker: if the lookup returned true without writing,
        // the comparison below would catch it.
        RgbColor16 color{1, 2, 3};
        EXPECT_TRUE(getThemeBrushColor(brush, color)) << brush;
        EXPECT_NE(color, (RgbColor16{1, 2, 3})) << brush;
    }
    for (int text : {1, 2, 22})
    {
        RgbColor16 color;
        EXPECT_TRUE(getThemeTextColor(text, color)) << text;
    }
    RgbColor16 untouched{7, 8, 9};
    EXPECT_FALSE(getThemeBrushColor(999, untouched));
    EXPECT_FALSE(getThemeTextColor(-1, untouched));
    EXPECT_EQ(untouched, (RgbColor16{7, 8, 9}));

    RgbColor16 highlight;
    // Brush -3 and getHighlightColor must agree, since both name the same highlight.
    ASSERT_TRUE(getThemeBrushColor(-3, highlight));
    EXPECT_EQ(getHighlightColor(), highlight);

    int32_t value = -1;
    EXPECT_TRUE(getThemeMetric(0, value));
    EXPECT_EQ(value, 15);
    EXPECT_TRUE(getThemeMetric(10, value));
    EXPECT_EQ(value, 23);
    // Metric 5 is unknown here, so value still holds the 23 written by the lookup of metric 10.
    EXPECT_FALSE(getThemeMetric(5, value));
    EXPECT_EQ(value, 23);
    EXPECT_FALSE(getThemeSystemFontName().empty());
}

// The fill function is looked up by name and may be absent, in which case callers need
// eraseWithThemeBackground to give the same result. Both ways paint the same area, and the two
// bitmaps are compared byte for byte.
TEST(DrawThemeTest, ThemeFillAndItsFallbackPaintTheSame)
{
    DrawTestBitmap direct(20, 20);
    {
        auto context = direct.flippedContext();
        auto fill = reinterpret_cast<SetThemeFillFunction>(findDrawFunction("setThemeFill"));
        ASSERT_NE(fill, nullptr);
        // The theme fill changes the context's state, so it is set between a save and a restore.
        context->saveState();
        EXPECT_TRUE(fill(*context, 1));
        context->fillRect({2, 3, 10, 5});
        context->restoreState();
        EXPECT_FALSE(fill(*context, 12345));
    }
    // Hiding makes the lookup return null, as if the function did not exist. The setting outlives
    // this context, so it is switched back at once for the tests that follow.
    setDrawFunctionHidden("setThemeFill", true);
    EXPECT_EQ(findDrawFunction("setThemeFill"), nullptr);
    setDrawFunctionHidden("setThemeFill", false);

    DrawTestBitmap fallback(20, 20);
    {
        auto context = fallback.flippedContext();
        context->translate(100, 100);  // the fallback works in pixels whatever the transform
        // The edges come in the order top, left, bottom, right: 3, 2, 8, 12 means rows 3 to 7 and
        // columns 2 to 11, the same area as the rectangle {2, 3, 10, 5} above.
        EXPECT_TRUE(eraseWithThemeBackground(*context, 1, 3, 2, 8, 12));
        EXPECT_FALSE(eraseWithThemeBackground(*context, 12345, 0, 0, 20, 20));
    }
    EXPECT_EQ(direct.memory, fallback.memory);
    // Column 2 is the first one filled and column 12 the first one beyond, because 2 + 10 = 12 is
    // exclusive.
    EXPECT_EQ(direct.pixel(2, 3), (Pixel{255, 0xEC, 0xEC, 0xEC}));
    EXPECT_EQ(direct.pixel(12, 3), (Pixel{0, 0, 0, 0}));
}

// All elements share one bitmap but lie apart, so a painted pixel in a gap would mean that one of
// them drew outside its frame.
TEST(DrawThemeTest, ElementsStayInsideTheirFrames)
{
    DrawTestBitmap bitmap(200, 60);
    auto context = bitmap.flippedContext();
    // Frames are drawn just outside the content rectangle, as the drawing
    // layer insets by 2 to make room for them.
    drawThemeFrame(*context, {12, 12, 30, 16}, ThemeFrameKind::ListBox, ThemeState::Active, false);
    drawThemeFrame(*context, {52, 12, 30, 16}, ThemeFrameKind::SquareTextField, ThemeState::Active, true);
    drawThemeButton(*context, {92, 10, 30, 20}, ThemeState::Active, 8, 1, 0);
    drawThemeGroupBox(*context, {130, 10, 30, 20}, ThemeState::Active, 0);
    drawThemeTabPane(*context, {10, 40, 40, 15}, ThemeState::Active, ThemeTabDirection::North, 0);
    drawThemeTab(*context, {60, 40, 30, 15}, ThemeTabStyle::Front, ThemeTabDirection::North, 0, 0);
    drawThemeSeparator(*context, {100, 45, 40, 4}, ThemeState::Active);
    drawThemeFocusRect(*context, {170, 40, 20, 10}, false);
    bitmap.writeSnapshot("theme-elements");

    EXPECT_GT(bitmap.pixel(11, 20).a, 0);    // the list box frame, one pixel outside
    // The content starts at column 12, so column 9 is three pixels out and beyond the two-pixel
    // margin.
    EXPECT_EQ(bitmap.pixel(9, 20).a, 0);
    EXPECT_GT(bitmap.pixel(100, 20).a, 0);   // the button's face
    // The button fills rows 10 to 29; row 31 lies below it and must stay empty.
    EXPECT_EQ(bitmap.pixel(92, 31).a, 0);
    EXPECT_EQ(bitmap.pixel(175, 45).a, 0);   // an unfocused ring draws nothing
    EXPECT_GT(bitmap.pixel(120, 47).a, 0);   // the separator's line
}

// The log text starts with x, y, width and height, followed by the settings as numbers. Comparing
// whole vectors also proves that an element logs itself once, since a second line would make the
// vector longer.
TEST(DrawThemeTest, EachElementEntersOneLineInTheCallLog)
{
    DrawTestBitmap bitmap(100, 40);
    auto context = bitmap.flippedContext();
    DrawCallLog log;
    context->setCallLog(&log);
    drawThemeFrame(*context, {2, 3, 20, 10}, ThemeFrameKind::SquareTextField, ThemeState::Inactive, false);
    drawThemeGroupBox(*context, {1, 1, 30, 20}, ThemeState::Active, 1);
    drawThemeButton(*context, {5, 5, 30, 20}, ThemeState::Active, 8, 1, 0);
    drawThemeTabPane(*context, {0, 10, 40, 15}, ThemeState::Active, ThemeTabDirection::South, 0);
    drawThemeTab(*context, {0, 0, 30, 15}, ThemeTabStyle::Front, ThemeTabDirection::North, 0, 0);
    drawThemeSeparator(*context, {0, 30, 40, 4}, ThemeState::Active);
    context->setCallLog(nullptr);
    EXPECT_EQ(log.named("themeFrame"), (std::vector<std::string>{"themeFrame(2, 3, 20, 10, 0, 0, 0)"}));
    EXPECT_EQ(log.named("themeGroupBox"), (std::vector<std::string>{"themeGroupBox(1, 1, 30, 20, 1, 1)"}));
    EXPECT_EQ(log.named("themeButton"), (std::vector<std::string>{"themeButton(5, 5, 30, 20, 1, 8, 1, 0)"}));
    // After the rectangle come Active as 1, South as 1 and the last argument, 0.
    EXPECT_EQ(log.named("themeTabPane"), (std::vector<std::string>{"themeTabPane(0, 10, 40, 15, 1, 1, 0)"}));
    // The name is matched whole: the themeTabPane line recorded earlier must not turn up under
    // themeTab.
    EXPECT_EQ(log.named("themeTab"), (std::vector<std::string>{"themeTab(0, 0, 30, 15, 3, 0, 0, 0)"}));
    EXPECT_EQ(log.named("themeSeparator"), (std::vector<std::string>{"themeSeparator(0, 30, 40, 4, 1)"}));
    EXPECT_GT(log.count("fillRect"), 0);  // the drawing follows its line
}

TEST(DrawThemeTest, ButtonMetricsAndTextColours)
{
    struct Metric
    {
        int number;
        int32_t value;
    };
    for (const Metric m : {Metric{19, 20}, Metric{35, 17}, Metric{50, 14}, Metric{2, 14}, Metric{52, 14}})
    {
        // No expected metric is negative, so -1 reveals a lookup that succeeds without writing.
        int32_t value = -1;
        EXPECT_TRUE(getThemeMetric(m.number, value)) << m.number;
        EXPECT_EQ(value, m.value) << m.number;
    }
    RgbColor16 active, inactive;
    ASSERT_TRUE(getThemeTextColor(12, active));
    ASSERT_TRUE(getThemeTextColor(13, inactive));
    EXPECT_NE(active, inactive);
}

// The numbers after the rectangle are state, kind, value and adornment, and then the two animation
// times where they apply. For the first button that reads 2 for Pressed, 26 for SmallPushButton,
// 1, 1 for the default adornment, 2.5 and 3.25.
TEST(DrawThemeTest, ButtonsLogKindStateValueAdornmentAndTimes)
{
    DrawTestBitmap bitmap(100, 40);
    auto context = bitmap.flippedContext();
    DrawCallLog log;
    context->setCallLog(&log);
    drawThemeButton(*context, {5, 5, 60, 20},
                    {ThemeState::Pressed, ThemeButtonKind::SmallPushButton, 1, kThemeAdornmentDefault, 2.5, 3.25});
    drawThemeButton(*context, {70, 5, 14, 14},
                    {ThemeState::Inactive, ThemeButtonKind::RadioButton, 0, kThemeAdornmentFocus, 0, 0});
    // This line ends after the adornment, without times. Zero times alone do not shorten a line,
    // as the radio button above logs its "0, 0".
    drawThemeButton(*context, {5, 30, 20, 8}, {ThemeState::Active, ThemeButtonKind::SmallBevelButton, 1, 0, 0, 0});
    context->setCallLog(nullptr);
    EXPECT_EQ(log.named("themeButton"), (std::vector<std::string>{
                                             "themeButton(5, 5, 60, 20, 2, 26, 1, 1, 2.5, 3.25)",
                                             "themeButton(70, 5, 14, 14, 0, 2, 0, 4, 0, 0)",
                                             "themeButton(5, 30, 20, 8, 1, 8, 1, 0)",
                                         }));
}

// Looks are compared in pairs, not against fixed colours, so the theme's palette can change
// without breaking the test as long as the states remain distinguishable.
TEST(DrawThemeTest, ButtonStatesLookDifferent)
{
    // Each case draws one button into a fresh bitmap; the pixel at the probe
    // tells the looks apart.
    struct Case
    {
        const char* what;
        ThemeButtonInfo info;
        int x, y;  // the probe
    };
    const DrawRect rect{10, 10, 60, 20};
    const DrawRect box{10, 10, 14, 14};
    // A new bitmap for each call keeps one button's pixels from showing through in the next probe.
    auto render = [](const DrawRect& r, const ThemeButtonInfo& info, int x, int y) {
        DrawTestBitmap bitmap(90, 40);
        auto context = bitmap.flippedContext();
        drawThemeButton(*context, r, info);
        return bitmap.pixel(x, y);
    };
    using K = ThemeButtonKind;
    using S = ThemeState;
    // The two halves of a pair share their probe and differ in one setting, so a difference in the
    // pixel can come from that setting alone. Probe (40, 8) lies two rows above the push button's
    // top at 10, where the focus ring is expected; (17, 17) is the middle of the 14 by 14 box.
    const Case pairs[][2] = {
        {{"push active", {S::Active, K::PushButton, 1, 0, 0, 0}, 40, 20},
         {"push pressed", {S::Pressed, K::PushButton, 1, 0, 0, 0}, 40, 20}},
        {{"push active", {S::Active, K::PushButton, 1, 0, 0, 0}, 40, 20},
         {"push inactive", {S::Inactive, K::PushButton, 1, 0, 0, 0}, 40, 20}},
        {{"default at the pulse's start", {S::Active, K::PushButton, 1, kThemeAdornmentDefault, 5, 5}, 40, 20},
         {"default half a period on", {S::Active, K::PushButton, 1, kThemeAdornmentDefault, 5, 5 + kThemePulsePeriod / 2},
          40, 20}},
        {{"no focus", {S::Active, K::PushButton, 1, 0, 0, 0}, 40, 8},
         {"focus ring outside", {S::Active, K::PushButton, 1, kThemeAdornmentFocus, 0, 0}, 40, 8}},
        {{"check box off", {S::Active, K::CheckBox, 0, 0, 0, 0}, 16, 20},
         {"check box on", {S::Active, K::CheckBox, 1, 0, 0, 0}, 16, 20}},
        {{"check box active", {S::Active, K::CheckBox, 0, 0, 0, 0}, 17, 17},
         {"check box pressed", {S::Pressed, K::CheckBox, 0, 0, 0, 0}, 17, 17}},
        {{"radio off", {S::Active, K::RadioButton, 0, 0, 0, 0}, 17, 17},
         {"radio on", {S::Active, K::RadioButton, 1, 0, 0, 0}, 17, 17}},
        {{"radio on", {S::Active, K::RadioButton, 1, 0, 0, 0}, 17, 17},
         {"radio on, inactive", {S::Inactive, K::RadioButton, 1, 0, 0, 0}, 17, 17}},
    };
    for (const auto& pair : pairs)
    {
        // Both halves of a pair have the same kind, so the first one decides the rectangle for
        // both.
        const bool push = pair[0].info.kind == K::PushButton;
        const DrawRect& r = push ? rect : box;
        EXPECT_NE(render(r, pair[0].info, pair[0].x, pair[0].y), render(r, pair[1].info, pair[1].x, pair[1].y))
            << pair[0].what << " / " << pair[1].what;
    }
    const ThemeButtonInfo pulsing{S::Active, K::PushButton, 1, kThemeAdornmentDefault, 5, 5};
    ThemeButtonInfo later = pulsing;
    // The pulse depends on the time since its start: 0 and one full period must give the same
    // pixel, while half a period, in the table above, must not.
    later.animationNow = 5 + kThemePulsePeriod;
    EXPECT_EQ(render(rect, pulsing, 40, 20), render(rect, later, 40, 20)) << "one period later the pulse is back";
}

// Callers use these bounds to know how much to erase or redraw around a button, so nothing may be
// painted beyond them.
TEST(DrawThemeTest, TheBackgroundBoundsHoldTheFocusRing)
{
    DrawRect bounds;
    ASSERT_TRUE(getThemeButtonBackgroundBounds({10, 10, 60, 20},
                                               {ThemeState::Active, ThemeButtonKind::PushButton, 1,
                                                kThemeAdornmentFocus | kThemeAdornmentDefault, 0, 0},
                                               bounds));
    // The bounds reach three pixels past the button on either side: 10 - 3 = 7 and 60 + 2 * 3 =
    // 66.
    EXPECT_EQ(bounds.x, 7);
    EXPECT_EQ(bounds.width, 66);
    DrawTestBitmap bitmap(90, 40);
    auto context = bitmap.flippedContext();
    drawThemeButton(*context, {10, 10, 60, 20},
                    {ThemeState::Active, ThemeButtonKind::PushButton, 1, kThemeAdornmentFocus, 0, 0});
    // The limits are the same bounds written out: columns 7 to 72, as 7 + 66 = 73, and rows 7 to
    // 32, as 10 + 20 + 3 = 33.
    for (int x = 0; x < 90; ++x)
        for (int y = 0; y < 40; ++y)
            if (x < 7 || x >= 73 || y < 7 || y >= 33) {
                // ASSERT ends the test at the first stray pixel and so avoids a failure message
                // for each one.
                ASSERT_EQ(bitmap.pixel(x, y).a, 0) << x << ", " << y;
            }
    // A small bevel button has no such bounds, and the function says so by returning false.
    EXPECT_FALSE(getThemeButtonBackgroundBounds(
        {0, 0, 10, 10}, {ThemeState::Active, ThemeButtonKind::SmallBevelButton, 0, 0, 0, 0}, bounds));
}
