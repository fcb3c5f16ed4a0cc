/*
 * Takes a sprite through showing, moving, hiding and cloning, and reads pixels back from its
 * overlay and from the window below to see what was painted where. The fixture nests a host view
 * at (20, 30) in a holder 120 wide, so host coordinates gain (20, 30) in the pixel reads and the
 * host is cut at window h 120. The draw callback fills the sprite's rectangle and counts its calls
 * in a file-wide counter that SetUp zeroes for each test.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/USprite.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UTransparentWindow.h"

using namespace controltest;

namespace {

constexpr uint32 kSpriteColour = 0xFF2060C0u;
constexpr uint32 kClear = 0x00000000u;

int drawCount = 0;

void fillSprite(UDrawPort& port, USprite& sprite)
{
    ++drawCount;
    // The mask drops the top byte, leaving 0x2060C0 for the brush, while the overlay pixels are
    // compared with the full 0xFF2060C0.
    port.setBrush(UBrush(UColor(kSpriteColour & 0xFFFFFF)));
    port.fillRect(sprite.getRect());
}

class USpriteTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        drawCount = 0;
        window = makeWindow(URect(100, 100, 400, 300));
        // A view at (20, 30) whose right part lies beyond its parent.
        holder = new UView(URect(0, 0, 120, 200));
        window->addSubView(holder);
        host = new UView(URect(20, 30, 180, 130));
        holder->addSubView(host);
        drawAll(window);
    }
    DocWindow* window = nullptr;
    UView* holder = nullptr;
    UView* host = nullptr;
};

TEST_F(USpriteTest, ShowsMovesAndKeepsItsSize)
{
    // The hot spot is the given point less the rectangle's top left: 15 - 10 = 5.
    auto* sprite = new USprite(host, URect(10, 10, 40, 30), 7, fillSprite, UPoint(15, 15), nullptr);
    UTransparentWindow* overlay = sprite->getOverlay();
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(UPoint(5, 5).h, sprite->getHotSpot().h);
    EXPECT_EQ(0, drawCount);
    sprite->setPosition(UPoint(15, 15));
    sprite->show();
    EXPECT_EQ(1, drawCount);
    EXPECT_EQ(kSpriteColour, pixelAt(overlay, 20 + 12, 30 + 12));
    EXPECT_EQ(rgbAt(window, 20 + 12, 30 + 12), rgbAt(window, 5, 5)) << "the view below is untouched";

    sprite->moveTo(UPoint(15, 15));  // the current position: nothing drawn
    EXPECT_EQ(1, drawCount);
    // Positions are those of the hot spot, so (45, 25) less (5, 5) puts the top left at (40, 20),
    // and the size of 30 by 20 stays.
    sprite->moveTo(UPoint(45, 25));
    EXPECT_EQ(2, drawCount);
    EXPECT_EQ(URect(40, 20, 70, 40), sprite->getRect());
    EXPECT_EQ(kClear, pixelAt(overlay, 20 + 12, 30 + 12));
    EXPECT_EQ(kSpriteColour, pixelAt(overlay, 20 + 45, 30 + 25));

    sprite->hide();
    sprite->moveTo(UPoint(65, 45));  // hidden: only the rectangle moves
    EXPECT_EQ(2, drawCount);
    EXPECT_EQ(URect(60, 40, 90, 60), sprite->getRect());
    // This is the size the sprite already has, so the rectangle must come out unchanged.
    sprite->setSize(UPoint(30, 20));
    EXPECT_EQ(URect(60, 40, 90, 60), sprite->getRect());
    sprite->show();
    EXPECT_EQ(kSpriteColour, pixelAt(overlay, 20 + 65, 30 + 45));
    EXPECT_EQ(kClear, pixelAt(overlay, 20 + 45, 30 + 25));
    sprite->release();
}

TEST_F(USpriteTest, DrawsOnlyWithinTheVisiblePartOfItsView)
{
    // Of the host's width only 0 to 100 shows, since 20 + 100 reaches the holder's edge at 120.
    // The sprite spans 80 to 120, so 95 is painted and 105 is not.
    auto* sprite = new USprite(host, URect(80, 10, 120, 30), 0, fillSprite, UPoint(80, 10), nullptr);
    sprite->setPosition(UPoint(80, 10));
    sprite->show();
    UTransparentWindow* overlay = sprite->getOverlay();
    EXPECT_EQ(kSpriteColour, pixelAt(overlay, 20 + 95, 30 + 15));
    EXPECT_EQ(kClear, pixelAt(overlay, 20 + 105, 30 + 15)) << "beyond the holder's right edge";
    // The clone shares the overlay instead of making its own, so releasing the original must not
    // take the picture away.
    auto* copy = static_cast<USprite*>(sprite->clone());
    EXPECT_EQ(overlay, copy->getOverlay());
    sprite->release();
    EXPECT_EQ(kSpriteColour, pixelAt(overlay, 20 + 95, 30 + 15)) << "the copy keeps the overlay";
    copy->release();
}

TEST_F(USpriteTest, SplitsAnOldRectangleAroundANewOne)
{
    URect strip1;
    URect strip2;
    URect overlap;
    // The old rectangle falls into the full-width strip above the new one, the strip to its left
    // and the shared part: 200 + 150 + 450 = 800, the whole 40 by 20.
    USprite::splitRects(URect(0, 0, 40, 20), URect(10, 5, 50, 25), strip1, strip2, overlap);
    EXPECT_EQ(URect(0, 0, 40, 5), strip1);
    EXPECT_EQ(URect(0, 5, 10, 20), strip2);
    EXPECT_EQ(URect(10, 5, 40, 20), overlap);
    // With nothing shared, the whole old rectangle comes back as the overlap, so a filled overlap
    // does not by itself mean that the two rectangles meet.
    USprite::splitRects(URect(0, 0, 40, 20), URect(100, 100, 140, 120), strip1, strip2, overlap);
    EXPECT_TRUE(strip1.isEmpty());
    EXPECT_TRUE(strip2.isEmpty());
    EXPECT_EQ(URect(0, 0, 40, 20), overlap);
}

}  // namespace
