// Tabs in a row: inactive states, separator adornments and the row's ends.
#include <gtest/gtest.h>

#include "platform/DrawTestBitmap.h"
#include "platform/draw/DrawTheme.h"
#include "platform/system/SystemVersion.h"

using namespace tw::platform;

// Each row of the table fixes a style, adornment and row position and gives the greys expected at
// four probe points. The tab covers the whole 30 by 16 bitmap, so columns 0 and 29 are its side
// edges and row 15 is the side that meets the pane.
TEST(DrawThemeTabRowTest, StateAdornmentAndPositionDecideWhatIsDrawn)
{
    struct Case
    {
        ThemeTabStyle style;
        int adornment;
        ThemeTabPosition position;
        int fill;       // grey inside the tab
        int leftEdge;   // grey of the left column, mid-height
        int rightEdge;  // grey of the right column, mid-height
        int paneSide;   // grey of the row next to the pane
    };
    // A side edge is painted when a separator asks for it or the tab ends the row there; otherwise
    // the fill runs through. NonFront with First gives 0x9A at column 0 but plain fill 0xD8 at
    // column 29, and Only gives both edges. The front styles keep their fill on the pane side,
    // while the others have a line there.
    const Case cases[] = {
        {ThemeTabStyle::Front, 0, ThemeTabPosition::Middle, 0xF5, 0xF5, 0xF5, 0xF5},
        {ThemeTabStyle::Front, kThemeTabLeadingSeparator | kThemeTabTrailingSeparator, ThemeTabPosition::Middle,
         0xF5, 0x9A, 0x9A, 0xF5},
        {ThemeTabStyle::NonFront, kThemeTabLeadingSeparator, ThemeTabPosition::Middle, 0xD8, 0x9A, 0xD8, 0x9A},
        {ThemeTabStyle::NonFront, 0, ThemeTabPosition::First, 0xD8, 0x9A, 0xD8, 0x9A},
        {ThemeTabStyle::NonFront, 0, ThemeTabPosition::Last, 0xD8, 0xD8, 0x9A, 0x9A},
        {ThemeTabStyle::FrontInactive, 0, ThemeTabPosition::Only, 0xEE, 0xC0, 0xC0, 0xEE},
        {ThemeTabStyle::NonFrontInactive, 0, ThemeTabPosition::Middle, 0xE4, 0xE4, 0xE4, 0xC0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.style) << " " << c.adornment << " " << int(c.position));
        DrawTestBitmap bitmap(30, 16);
        {
            auto context = bitmap.flippedContext();
            drawThemeTabAt(*context, {0, 0, 30, 16}, c.style, ThemeTabDirection::North, 0, c.adornment, c.position);
        }
        EXPECT_EQ(bitmap.pixel(15, 8).r, c.fill);
        EXPECT_EQ(bitmap.pixel(0, 8).r, c.leftEdge);
        EXPECT_EQ(bitmap.pixel(29, 8).r, c.rightEdge);
        EXPECT_EQ(bitmap.pixel(15, 15).r, c.paneSide);
        // The outer edge depends on active or inactive alone: front and non-front tabs share 0x9A,
        // and their inactive forms share 0xC0.
        EXPECT_EQ(bitmap.pixel(15, 0).r, c.style == ThemeTabStyle::Front || c.style == ThemeTabStyle::NonFront
                                             ? 0x9A : 0xC0);  // the outer edge
    }
}

// South mirrors North: the open side is now row 0, which shows the fill, and the outer edge lies
// in row 15.
TEST(DrawThemeTabRowTest, SouthTabsAreOpenAtTheTop)
{
    DrawTestBitmap bitmap(30, 16);
    {
        auto context = bitmap.flippedContext();
        drawThemeTabAt(*context, {0, 0, 30, 16}, ThemeTabStyle::Front, ThemeTabDirection::South, 0, 0,
                       ThemeTabPosition::Only);
    }
    EXPECT_EQ(bitmap.pixel(15, 0).r, 0xF5);
    EXPECT_EQ(bitmap.pixel(15, 15).r, 0x9A);
    bitmap.writeSnapshot("theme-tab-south");
}

// A zero width and a negative height both count as empty. The call still logs its arguments
// unchanged, but no fillRect follows.
TEST(DrawThemeTabRowTest, LogsItsSettingsAndDrawsNothingWhenEmpty)
{
    DrawTestBitmap bitmap(20, 20);
    auto context = bitmap.flippedContext();
    DrawCallLog log;
    context->setCallLog(&log);
    drawThemeTabAt(*context, {2, 3, 0, 10}, ThemeTabStyle::FrontInactive, ThemeTabDirection::South, 0,
                   kThemeTabLeadingSeparator, ThemeTabPosition::Last);
    drawThemeTabAt(*context, {2, 3, 10, -4}, ThemeTabStyle::Front, ThemeTabDirection::North, 0, 0,
                   ThemeTabPosition::Only);
    // The log is destroyed before the context, being declared after it, so it is detached while
    // both exist.
    context->setCallLog(nullptr);
    EXPECT_EQ(log.named("themeTabAt"), (std::vector<std::string>{"themeTabAt(2, 3, 0, 10, 4, 1, 0, 8, 2)",
                                                                  "themeTabAt(2, 3, 10, -4, 3, 0, 0, 0, 3)"}));
    EXPECT_EQ(log.count("fillRect"), 0);
}

TEST(DrawThemeTabRowTest, SystemVersionIsAtLeastTheStraddlingTabRowsAndSettable)
{
    EXPECT_GE(getSystemVersion(), 0x1040u);
    setSystemVersion(0x1039);
    EXPECT_EQ(getSystemVersion(), 0x1039u);
    // Setting 0 brings back the default 0x1040, which also keeps 0x1039 from leaking into later
    // tests.
    setSystemVersion(0);
    EXPECT_EQ(getSystemVersion(), 0x1040u);
}
