// Rubber bands on the headless window system: how each mode follows the
// mouse, the limits, and the one overlay that the bands of a window share.
#include <gtest/gtest.h>

#include "editing/TransWindowConnection.h"
#include "editing/URubberBand.h"
#include "gui/WindowEventsTestSupport.h"
#include "gui/graphics/UTransparentWindow.h"

namespace {

// Drives rubber bands over a view in a headless window and reads back their rectangle, mode and
// shown state after each mouse position. The fixture supplies one window with one 300 by 200 view,
// and bands take their points in that view's coordinates. Two tests also watch the records of
// TransWindowConnection, which outlive a single test, so they compare with a count taken at their
// own start instead of a fixed number.
class URubberBandTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
        view = new FillView(URect(0, 0, 300, 200), 0x3060C0, "canvas");
        window->addSubView(view);
    }
    static URect rectOf(URubberBand& band)
    {
        URect r;
        band.getRect(r);
        return r;
    }
    DocWindow* window = nullptr;
    FillView* view = nullptr;
};

TEST_F(URubberBandTest, EachModeFollowsTheMouseItsWay)
{
    struct Case
    {
        const char* what;
        int32 mode;
        URect start;
        // The distance from the grab point to the rectangle is what a move keeps: grabbed at (20,
        // 15), 10 right of and 5 below the corner (10, 10), and taken to (60, 65), the corner
        // lands on (50, 60) and the 30 by 20 size gives (80, 80).
        UPoint grab;
        UPoint to;
        URect expected;
        // Turning over changes the band's mode, here from 0x8028 to 0x8014, because the edges that
        // follow the mouse are then the opposite ones.
        int32 modeAfter;
    } cases[] = {
        {"selection: right and bottom follow", 0x8028, {50, 50, 50, 50}, {50, 50}, {90, 80}, {50, 50, 90, 80}, 0x8028},
        {"dragged up and left it turns over", 0x8028, {50, 50, 50, 50}, {50, 50}, {20, 30}, {20, 30, 50, 50}, 0x8014},
        {"without turning over the edge stops", 0x28, {50, 50, 50, 50}, {50, 50}, {20, 80}, {50, 50, 50, 80}, 0x28},
        {"a line's end follows", 0x1, {10, 10, 10, 10}, {10, 10}, {70, 40}, {10, 10, 70, 40}, 0x1},
        {"moving keeps the size and the grab point", 0x2, {10, 10, 40, 30}, {20, 15}, {60, 65}, {50, 60, 80, 80}, 0x2},
    };
    for (const Case& c : cases)
    {
        URubberBand band(view, c.start, c.grab, c.mode);
        // No show call comes first: moveTo alone must bring the band up once it has a size.
        band.moveTo(c.to);
        EXPECT_EQ(rectOf(band), c.expected) << c.what;
        EXPECT_EQ(band.getMode(), c.modeAfter) << c.what;
        EXPECT_TRUE(band.isShown()) << c.what;
        band.hide();
        EXPECT_FALSE(band.isShown()) << c.what;
    }
}

TEST_F(URubberBandTest, MovingStaysWithinTheLimits)
{
    URubberBand band(view, URect(10, 10, 40, 30), UPoint(10, 10), URubberBand::kMove);
    band.setLimits(URect(0, 0, 100, 100));
    // Unlimited, the band would reach from (90, 95) to (120, 115); it is pushed back by 20 and 15
    // so that it ends at (100, 100) with its size kept.
    band.moveTo(UPoint(90, 95));
    EXPECT_EQ(rectOf(band), URect(70, 80, 100, 100));
    band.moveTo(UPoint(-50, -50));
    EXPECT_EQ(rectOf(band), URect(0, 0, 30, 20));
    // Wider than the limits: the right edge ends on the right limit.
    URubberBand wide(view, URect(0, 0, 150, 10), UPoint(0, 0), URubberBand::kMove);
    wide.setLimits(URect(0, 0, 100, 100));
    wide.moveTo(UPoint(5, 5));
    EXPECT_EQ(rectOf(wide).right, 100);
}

TEST_F(URubberBandTest, AnEmptyBandIsNotPaintedUntilItHasSize)
{
    URubberBand band(view, URect(30, 30, 30, 30), UPoint(30, 30), URubberBand::kSelectionMode);
    band.show();
    // isShown tells whether something is painted, not whether show was called.
    EXPECT_FALSE(band.isShown());
    band.moveTo(UPoint(30, 30));
    EXPECT_FALSE(band.isShown()) << "the same point again paints nothing new";
    band.moveTo(UPoint(60, 50));
    EXPECT_TRUE(band.isShown());
}

TEST_F(URubberBandTest, TheBandsOfAWindowShareOneOverlay)
{
    const int32 before = TransWindowConnection::countRecords();
    auto* first = new URubberBand(view, URect(0, 0, 10, 10), UPoint(0, 0), 0x8028);
    auto* second = new URubberBand(view, URect(0, 0, 10, 10), UPoint(0, 0), 0x8028);
    // This must stop the test on failure, since two null overlays would compare equal in the next
    // check.
    ASSERT_NE(first->getOverlay(), nullptr);
    EXPECT_EQ(first->getOverlay(), second->getOverlay());
    EXPECT_EQ(TransWindowConnection::countRecords(), before + 1);
    // The record lasts as long as one band still uses it, so the order of the releases does not
    // matter to the count.
    first->release();
    EXPECT_EQ(TransWindowConnection::countRecords(), before + 1) << "the second band still uses it";
    second->release();
    EXPECT_EQ(TransWindowConnection::countRecords(), before);
}

TEST_F(URubberBandTest, AClosedWindowsRecordIsDroppedAndNeverHandedToAnother)
{
    const int32 before = TransWindowConnection::countRecords();
    auto* overlay = new UTransparentWindow(URect(0, 0, 10, 10), 0, true);
    TransWindowConnection::add(window, overlay);
    EXPECT_EQ(TransWindowConnection::findOverlay(window), overlay);
    window->close();
    windows.clear();
    EXPECT_EQ(TransWindowConnection::countRecords(), before) << "the window's record went with it";
    // A new window may be given the memory address of the closed one, so a record left behind
    // under that address would hand the wrong overlay to it.
    DocWindow* other = makeWindow(URect(100, 100, 400, 300));
    EXPECT_EQ(TransWindowConnection::findOverlay(other), nullptr);
    // Dropping the record leaves the test's own reference in place, so it is given up here.
    overlay->release();
}

TEST_F(URubberBandTest, BandsAreNotCloned)
{
    URubberBand band(view, URect(0, 0, 10, 10), UPoint(0, 0), 0x8028);
    EXPECT_EQ(band.clone(), nullptr);
}

}  // namespace
