/*
 * Checks how a ticker scrolls its text: how far it runs before it repeats, how ticks, clicks,
 * drags and text changes move it, and which pixels end up on screen. The fixture builds displays
 * over a fixed-width font and hands them timer messages itself, so positions follow from counted
 * ticks. Where a test changes the text or mode through a value object, it calls deliver() before
 * it checks the display.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/FMessage.h"
#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/controls/BitmapFontTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UScrollDisplay.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"

namespace {

// Tickers over a bitmap font of 10-pixel cells whose 'A' is red.
class UScrollDisplayTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        font = controltest::redLetterAFont();
    }
    void TearDown() override
    {
        font->release();
        ControlFixture::TearDown();
    }
    UScrollDisplay* ticker(const char* text, int32 width, UIntValue* mode = nullptr)
    {
        auto* value = new UStringValue(text);
        auto* display =
            new UScrollDisplay(URect(0, 0, width, 20), value, 0, new UBitmapScrollDisplayDef(font), mode, nullptr);
        // Tests still reach this value through getValue() later, so from here on it lives on the
        // display's reference.
        value->release();
        return display;
    }
    static void tick(UScrollDisplay* display)
    {
        FMessage timer("Timer");
        EXPECT_EQ(display->notify(&timer), 1);
    }
    UBitmapFont* font = nullptr;
};

}  // namespace

// The period is the larger of the text's width plus a 10-pixel gap and the display's width. Ten
// cells give 100 + 10 = 110; three give only 40 and so get 80, as an empty text does.
TEST_F(UScrollDisplayTest, TheSecondCopyFollowsAfterTheGapOrTheDisplaysWidth)
{
    struct Case
    {
        const char* text;
        int32 period;
    };
    for (const Case& c : {Case{"0123456789", 110}, Case{"012", 80}, Case{"", 80}})
    {
        UScrollDisplay* display = ticker(c.text, 80);
        EXPECT_EQ(display->getWrapPeriod(), c.period) << c.text;
        EXPECT_EQ(display->getFirstText()->getFrame().left, 0);
        EXPECT_EQ(display->getScrollValue()->getMax(), c.period + display->getFirstText()->getWidth());
        EXPECT_TRUE(display->isRunning()) << "it starts at once";
        display->release();
    }
}

TEST_F(UScrollDisplayTest, TicksRunThroughThePeriodAndWrapToTheStart)
{
    UScrollDisplay* display = ticker("0123456789", 80);
    // 109 is the last position inside a period of 110; one more tick reaches 110, which counts as
    // 0.
    for (int32 i = 0; i < 109; ++i)
        tick(display);
    EXPECT_EQ(display->getPosition(), 109);
    tick(display);
    EXPECT_EQ(display->getPosition(), 0) << "the period looks as its start";
    EXPECT_TRUE(display->isRunning());
    display->release();
}

TEST_F(UScrollDisplayTest, ASinglePassRunsThreeStepsATickAndStopsAtTheStart)
{
    auto* mode = new UIntValue(0, 1);
    UScrollDisplay* display = ticker("0123456789", 80, mode);
    EXPECT_EQ(display->getTimerPeriod(), 150);
    display->setMode(UScrollDisplay::kSinglePass);
    deliver();
    EXPECT_EQ(display->getTimerPeriod(), 15);
    EXPECT_EQ(display->getPosition(), 30) << "the text's end has just left the display";
    tick(display);
    EXPECT_EQ(display->getPosition(), 33);
    // The pass starts at 110 - 80 = 30. At three pixels a tick, 26 ticks reach 108 and the 27th
    // passes 110, landing on 0 and not on the remainder 1. The limit of 100 ends the loop if the
    // display never stops.
    int32 ticks = 1;
    while (display->isRunning() && ticks < 100)
    {
        tick(display);
        ++ticks;
    }
    EXPECT_FALSE(display->isRunning());
    EXPECT_EQ(display->getPosition(), 0);
    EXPECT_EQ(ticks, 27);
    display->release();
    mode->release();
}

TEST_F(UScrollDisplayTest, AMissingOrTinyRateGetsTheFloorPeriod)
{
    UScrollDisplay* display = ticker("A", 80);
    struct Case
    {
        int32 rate, mode, period;
    };
    // Mode 1 takes a tenth of the rate: 150 gives 15, while 5 gives 0 in whole numbers and so gets
    // the floor, as a rate of 0 does.
    for (const Case& c : {Case{0, 0, UScrollDisplay::kFloorPeriod}, Case{5, 1, UScrollDisplay::kFloorPeriod},
                          Case{150, 1, 15}, Case{40, 0, 40}})
    {
        display->setRate(c.rate);
        display->setMode(c.mode);
        EXPECT_EQ(display->getTimerPeriod(), c.period) << c.rate << " in mode " << c.mode;
    }
    display->release();
}

TEST_F(UScrollDisplayTest, ClicksToggleAndTextChangesRestartAtTheStart)
{
    UScrollDisplay* display = ticker("0123456789", 80);
    EXPECT_TRUE(display->onMouseDown(UPoint(5, 5)));
    EXPECT_FALSE(display->isRunning());
    // A stopped display still advances when it is handed a timer message directly.
    tick(display);
    tick(display);
    EXPECT_EQ(display->getPosition(), 2);
    static_cast<UStringValue*>(display->getValue())->setString("AAAA");
    deliver();
    EXPECT_TRUE(display->isRunning());
    EXPECT_EQ(display->getPosition(), 0);
    EXPECT_EQ(display->getWrapPeriod(), 80);
    EXPECT_TRUE(display->onMouseDown(UPoint(5, 5)));
    EXPECT_FALSE(display->isRunning());
    display->release();
}

// The result is start plus dx modulo the period, never negative: 100 + 30 wraps to 20 and 5 - 10
// to 105. A period of 0 yields 0 instead of a division by zero, and the sums near INT32_MAX need
// 64 bits on the way.
TEST(UScrollDisplayDragTest, DragsWrapAroundThePeriodWithoutOverflowOrAnEmptyPeriod)
{
    struct Case
    {
        int32 start;
        int64 dx;
        int32 period;
        int32 expected;
    };
    const Case cases[] = {
        {0, 30, 110, 30},  // from x = 50 to x = 20
        {100, 30, 110, 20},
        {5, -10, 110, 105},
        {5, -1000000, 110, (5 + 110 * 10000 - 1000000) % 110},
        {0, 40, 0, 0},
        {INT32_MAX - 1, INT32_MAX, INT32_MAX, int32((int64(INT32_MAX) - 1 + INT32_MAX) % INT32_MAX)},
        {0, -int64(INT32_MAX) * 3, 7, int32(((-int64(INT32_MAX) * 3) % 7 + 7) % 7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UScrollDisplay::dragPosition(c.start, c.dx, c.period), c.expected) << c.start << " " << c.dx;
}

TEST_F(UScrollDisplayTest, TheStripShowsTheTextAtTheScrollPosition)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    UScrollDisplay* display = ticker("A", 80);
    window->addSubView(display);
    display->setRunning(false);
    ViewPixels pixels(window, 200, 100);
    const auto red = [&](int32 x) {
        const auto p = pixels.pixel(x, 10);
        return p.r == 255 && p.g == 0 && p.b == 0;
    };
    struct Frame
    {
        int32 ticks;
        int32 redFrom, redTo;  // the first copy's columns
    };
    // "A" is 10 pixels wide: copies at 0 and 80.
    int32 done = 0;
    // Position 5 leaves columns 0 to 4 of the first copy. At 75 that copy is gone and the second
    // stands at 80 - 75 = 5, hence columns 5 to 14. The ticks add up across the frames through
    // done.
    for (const Frame& f : {Frame{0, 0, 9}, Frame{5, 0, 4}, Frame{75, 5, 14}})
    {
        for (; done < f.ticks; ++done)
            tick(display);
        deliver();
        render(window);
        if (f.ticks == 75)
            pixels.writeSnapshot("ticker-75");
        EXPECT_TRUE(red(f.redFrom)) << f.ticks;
        EXPECT_TRUE(red(f.redTo)) << f.ticks;
        EXPECT_FALSE(red(f.redTo + 1)) << f.ticks;
    }
}
