/*
 * Exercises a bitmap scroll bar in three ways: by its computed geometry, by what it draws and by
 * how it changes its value. Drawing is checked through the source and destination rectangles that
 * recording bitmaps collect, and in the last test through real pixels. The tracking tests queue a
 * mouse press, script the later moves and the release against the clock, then enter onMouseDown,
 * which tracks until the release. Many bars are 100 pixels long with arrows of 12, so their
 * expected numbers rest on a track of 100 - 2 × 12 = 76.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/FMessage.h"
#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UBitmapScrollBar.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UScrollValue.h"
#include "gui/values/UIntValue.h"
#include "platform/window/EventManager.h"

namespace {

namespace tp = tw::platform;
using controltest::Script;

// A collection of count recording bitmaps: the arrows 16 × 24 (vertical)
// or 24 × 16 (horizontal), the thumb caps 5 pixels long, everything else
// 16 × 16.
UBitmapCollection* makeScrollBitmaps(int32 count, int32 thumbCap = 5)
{
    auto* collection = new UBitmapCollection;
    // The index decides a bitmap's role. For a vertical bar 0 and 1 are the arrows, 2 the track, 3
    // the thumb's body, 4 and 5 its caps; 6 to 11 repeat that order with the long side turned for
    // a horizontal bar.
    for (int32 i = 0; i < count; ++i)
    {
        int32 width = 16;
        int32 height = 16;
        if (i == 0 || i == 1)
            height = 24;
        else if (i == 6 || i == 7)
            width = 24;
        else if (i == 4 || i == 5)
            height = thumbCap;
        else if (i == 10 || i == 11)
            width = thumbCap;
        collection->add(new RecordingBitmap(width, height));
    }
    return collection;
}

// The cast is unchecked, so the collection must come from makeScrollBitmaps and the index must lie
// below its count.
RecordingBitmap* recorded(UBitmapCollection* collection, int32 index)
{
    return static_cast<RecordingBitmap*>(collection->getAt(index));
}

}  // namespace

TEST(UBitmapScrollBarTest, GeometryFollowsTheArrowBitmap)
{
    UBitmapCollection* bitmaps = makeScrollBitmaps(12);
    auto* value = new UIntValue(0, 152);
    // The arrow bitmap's 24 rows hold two looks, normal above pressed, so one arrow is 12 long.
    // The given width of 30 gives way to the bitmap's 16.
    UBitmapScrollBar bar(URect(0, 0, 30, 100), bitmaps, UBitmapScrollBar::kVertical, value);
    EXPECT_TRUE(bar.isVertical());
    EXPECT_EQ(bar.getThickness(), 16);
    EXPECT_EQ(bar.getArrowLength(), 12);
    EXPECT_EQ(bar.getTrackLength(), 76);
    EXPECT_EQ(bar.getFrame().getWidth(), 16) << "narrowed to the arrows";
    EXPECT_EQ(bar.getLineStep(), 2);
    EXPECT_EQ(bar.getPageStep(), 10);
    EXPECT_FALSE(bar.getStyle() & UBitmapScrollBar::kTrackCaps) << "12 bitmaps carry no caps";
    UBitmapCollection* sixteen = makeScrollBitmaps(16);
    // Style 0 means horizontal. The track caps flag is not passed in; the bar sets it itself on
    // finding 16 bitmaps.
    UBitmapScrollBar capped(URect(0, 0, 100, 40), sixteen, 0, nullptr);
    EXPECT_FALSE(capped.isVertical());
    EXPECT_TRUE(capped.getStyle() & UBitmapScrollBar::kTrackCaps);
    EXPECT_EQ(capped.getFrame().getHeight(), 16);
    EXPECT_TRUE(capped.getValue()->isKindOf("UScrollValue")) << "a value of its own";
    value->release();
    bitmaps->release();
    sixteen->release();
}

TEST(UBitmapScrollBarTest, TheThumbIsProportionalAtLeastItsCapsAndMissingWithoutARange)
{
    struct Case
    {
        int32 max, visible, cap, value;
        int32 length, start;
        bool noThumb;
    };
    // The length is track × visible / (range + visible), rounded down: 76 × 20 / 120 = 12. It
    // never falls below both caps plus 2, so caps of 10 give 22. The thumb starts after the arrow
    // at 12 and can travel 76 - 12 = 64, which puts it at 76 for the value 100. In the last case 1
    // + -1 = 0 would be the divisor, so there must be no thumb.
    const Case cases[] = {
        {100, 20, 5, 0, 12, 12, false},   // 76 × 20 / 120
        {100, 20, 10, 0, 22, 12, false},  // raised to the caps plus 2
        {100, 20, 5, 100, 12, 76, false},
        {0, 20, 5, 0, 76, 0, true},
        {1, -1, 5, 0, 76, 0, true},  // a visible size that cancels the range
    };
    for (const Case& c : cases)
    {
        UBitmapCollection* bitmaps = makeScrollBitmaps(12, c.cap);
        auto* value = new UScrollValue(0, c.max);
        value->setVisibleSize(c.visible);
        value->setValue(c.value);
        UBitmapScrollBar bar(URect(0, 0, 16, 100), bitmaps, UBitmapScrollBar::kVertical, value);
        const URect thumb = bar.computeThumb();
        EXPECT_EQ(bar.hasNoThumb(), c.noThumb) << c.max << " " << c.visible;
        EXPECT_EQ(bar.getThumbLength(), c.length) << c.max << " " << c.visible;
        // Without a thumb the rectangle is the whole bar, arrows included, while the reported
        // length stays that of the track, 76.
        if (!c.noThumb)
            EXPECT_EQ(thumb.top, c.start) << c.value;
        else
            EXPECT_EQ(thumb, URect(0, 0, 16, 100));
        value->release();
        bitmaps->release();
    }
}

TEST(UBitmapScrollBarTest, DrawsTrackThumbAndArrowsOrOnlyTheArrowsWhenShort)
{
    UBitmapCollection* bitmaps = makeScrollBitmaps(12);
    auto* value = new UScrollValue(0, 100);
    value->setVisibleSize(20);
    UBitmapScrollBar bar(URect(0, 0, 16, 100), bitmaps, UBitmapScrollBar::kVertical, value);
    {
        ViewPixels pixels(&bar, 16, 100);
        bar.draw(bar.getBounds());
    }
    // Each piece pairs the source rectangle in the bitmap with its destination in the bar. Only
    // rows 0 to 12 of an arrow are taken, the normal look, as nothing is pressed.
    EXPECT_EQ(recorded(bitmaps, 0)->pieces, (std::vector<Piece>{{URect(0, 0, 16, 12), URect(0, 0, 16, 12)}}));
    EXPECT_EQ(recorded(bitmaps, 1)->pieces, (std::vector<Piece>{{URect(0, 0, 16, 12), URect(0, 88, 16, 100)}}));
    // At the value 0 the thumb covers 12 to 24, directly below the first arrow, so the track is
    // drawn in one piece from 24. A second piece in the list would fail the comparison.
    EXPECT_EQ(recorded(bitmaps, 2)->pieces, (std::vector<Piece>{{URect(0, 0, 16, 16), URect(0, 24, 16, 89)}}))
        << "the track after the thumb; nothing before it at the top";
    EXPECT_EQ(recorded(bitmaps, 4)->pieces, (std::vector<Piece>{{URect(0, 0, 16, 5), URect(0, 12, 16, 17)}}));
    EXPECT_EQ(recorded(bitmaps, 5)->pieces, (std::vector<Piece>{{URect(0, 0, 16, 5), URect(0, 19, 16, 24)}}));
    // The body fills what the caps leave: 12 + 5 = 17 up to 24 - 5 = 19. These two pixels are the
    // 2 in the minimum thumb length.
    EXPECT_EQ(recorded(bitmaps, 3)->pieces, (std::vector<Piece>{{URect(0, 0, 16, 16), URect(0, 17, 16, 19)}}));

    // The recordings add up over draws, so they are emptied before the short bar is drawn.
    for (int32 i = 0; i < bitmaps->getCount(); ++i)
        recorded(bitmaps, i)->pieces.clear();
    // Two arrows of 12 need 24 rows and the bar now has 20. Each arrow gets half, 10 rows, with
    // its full 12 source rows squeezed into them, and no track is left to draw.
    bar.setFrame(URect(0, 0, 16, 20), false);
    {
        ViewPixels pixels(&bar, 16, 20);
        bar.draw(bar.getBounds());
    }
    EXPECT_TRUE(bar.isArrowsOnly());
    EXPECT_EQ(recorded(bitmaps, 0)->pieces, (std::vector<Piece>{{URect(0, 0, 16, 12), URect(0, 0, 16, 10)}}));
    EXPECT_EQ(recorded(bitmaps, 1)->pieces, (std::vector<Piece>{{URect(0, 0, 16, 12), URect(0, 10, 16, 20)}}));
    EXPECT_TRUE(recorded(bitmaps, 2)->pieces.empty());
    value->release();
    bitmaps->release();
}

TEST(UBitmapScrollBarTest, TooFewBitmapsAndEmptyFramesDrawWithoutFault)
{
    // The counts stop before the arrows are complete, before the thumb has its bitmaps, and one
    // past the full set of 12. Each meets a normal, an empty and a negative frame; there are no
    // expectations, as reaching the end is the result.
    for (int32 count : {0, 1, 3, 13})
    {
        UBitmapCollection* bitmaps = makeScrollBitmaps(count);
        for (const URect& frame : {URect(0, 0, 16, 100), URect(0, 0, 0, 0), URect(0, 0, 16, -5)})
        {
            UBitmapScrollBar bar(frame, bitmaps, UBitmapScrollBar::kVertical, nullptr);
            ViewPixels pixels(&bar, 16, 100);
            bar.draw(bar.getBounds());
            bar.computeThumb();
        }
        bitmaps->release();
    }
    // No collection at all is accepted too, so neither the constructor nor draw may rely on an
    // arrow bitmap for sizes.
    UBitmapScrollBar none(URect(0, 0, 100, 16), nullptr, 0, nullptr);
    ViewPixels pixels(&none, 100, 16);
    none.draw(none.getBounds());
}

TEST(UBitmapScrollBarTest, TheWheelStepsSmallRangesAndSlidesLargeOnes)
{
    UBitmapCollection* bitmaps = makeScrollBitmaps(12);
    auto* small = new UIntValue(0, 100);
    small->setValue(50);
    // The same wheel message serves both bars. The range of 100 moves by a single unit, 50 to 49,
    // and notify returns 1 to show that the message was handled.
    UBitmapScrollBar vertical(URect(0, 0, 16, 100), bitmaps, UBitmapScrollBar::kVertical, small);
    FMessage wheel("Wheel");
    wheel.setIntAttr("Distance", 1);
    EXPECT_EQ(vertical.notify(&wheel), 1);
    EXPECT_EQ(small->getValue(), 49) << "a vertical bar's wheel up scrolls back";
    auto* large = new UIntValue(0, 1000);
    // The range of 1000 moves by 10 for the same distance, and a horizontal bar moves forward
    // where the vertical one goes back.
    UBitmapScrollBar horizontal(URect(0, 0, 100, 16), bitmaps, 0, large);
    EXPECT_EQ(horizontal.notify(&wheel), 1);
    EXPECT_EQ(large->getValue(), 10);
    small->release();
    large->release();
    bitmaps->release();
}

// Tracking in a shown window with the mouse and clock scripted.
class UBitmapScrollBarTrackingTest : public controltest::ControlFixture
{
protected:
    // Presses at a point in the bar's own coordinates and returns after the release, given in
    // seconds of the script. The steps are handed over before onMouseDown is entered, because that
    // call keeps control until the tracking ends.
    void press(UBitmapScrollBar* bar, const UPoint& local, const std::function<void(Script&)>& steps,
               double release)
    {
        UPoint global(local);
        bar->localToGlobal(global);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(global.h, global.v), 1, 0);
        // The queued press is worked off first, so that tracking starts with the mouse at the
        // pressed point.
        tp::flushEventQueue();
        Script script;
        steps(script);
        // The release is posted wherever the mouse is by then, so it adds no movement of its own
        // after a scripted drag.
        script.at(release, [] {
            const UPoint mouse = UMouseTracking::getGlobalMouse();
            tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(mouse.h, mouse.v), 1, 0);
        });
        controller->setMouseButtons(1, 1);
        // Ends a tracking loop that misses its release, which would otherwise hang the test run.
        controltest::Watchdog watchdog(*controller, nullptr, 10000);
        EXPECT_TRUE(bar->onMouseDown(local));
        controller->setMouseButtons(0, 0);
        // Clears events left over from this press, so that a second press in the same test starts
        // with an empty queue.
        tp::flushEventQueue();
    }
    static void moveTo(UBitmapScrollBar* bar, const UPoint& local)
    {
        UPoint global(local);
        bar->localToGlobal(global);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDragged, Script::point(global.h, global.v), 1, 0);
    }
};

TEST_F(UBitmapScrollBarTrackingTest, AHeldArrowStepsAtOnceAfterHalfASecondAndThenEveryTwentyMilliseconds)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    UBitmapCollection* bitmaps = makeScrollBitmaps(12);
    auto* value = new UIntValue(0, 1000);
    auto* bar = new UBitmapScrollBar(URect(10, 10, 26, 110), bitmaps, UBitmapScrollBar::kVertical, value);
    window->addSubView(bar);
    const int32 line = bar->getLineStep();
    std::vector<int32> seen;
    int32 pressed = 0;
    // Row 95 lies in the second arrow, which covers 88 to 100. The samples fall on both sides of
    // the 500 ms delay, and dividing by the line step turns values into numbers of steps.
    press(bar, UPoint(8, 95), [&](Script& script) {
        for (double t : {0.25, 0.49, 0.515, 0.6})
            script.at(t, [&] {
                seen.push_back(value->getValue() / line);
                pressed = bar->getPressedPart();
            });
    }, 0.6);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], 1) << "one step at once";
    EXPECT_EQ(seen[1], 1) << "nothing more before 500 ms";
    EXPECT_EQ(seen[2], 2) << "the first repeat";
    // Repeats from 500 ms at 20 ms apart give about five or six by 600 ms, plus the first step.
    // The bounds leave room for one tick either way.
    EXPECT_GE(seen[3], 5) << "then every 20 ms";
    EXPECT_LE(seen[3], 7);
    EXPECT_EQ(pressed, UBitmapScrollBar::kSecondArrow);
    EXPECT_EQ(bar->getPressedPart(), UBitmapScrollBar::kNoPart);
    EXPECT_LE(value->getValue() / line, 8) << "the release ends the repeats";
    value->release();
    bitmaps->release();
}

TEST_F(UBitmapScrollBarTrackingTest, PagingTurnsIntoADragWhenTheThumbReachesTheMouse)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    UBitmapCollection* bitmaps = makeScrollBitmaps(12);
    auto* value = new UScrollValue(0, 100);
    value->setLineStep(1);
    value->setPageStep(5);
    value->setVisibleSize(20);
    auto* bar = new UBitmapScrollBar(URect(10, 10, 26, 110), bitmaps, UBitmapScrollBar::kVertical, value);
    window->addSubView(bar);
    int32 partWhenReached = 0;
    // The thumb starts at 12 to 24, so row 50 is in the track after it. A page of 5 moves it 5 ×
    // 64 / 100 = 3.2 pixels; after nine pages, at 45, it starts near 40 and its 12 pixels cover
    // the mouse.
    press(bar, UPoint(8, 50), [&](Script& script) {
        script.at(1.5, [&] { partWhenReached = bar->getPressedPart(); });
        // Moving from row 50 to 20 is 30 pixels up, worth about 30 × 100 / 64 = 47 units, enough
        // to bring a value near 45 well below 30.
        script.at(1.6, [&] { moveTo(bar, UPoint(8, 20)); });
    }, 1.8);
    EXPECT_EQ(partWhenReached, UBitmapScrollBar::kThumb);
    EXPECT_LT(value->getValue(), 30) << "the mouse drags the thumb back up";
    value->release();
    bitmaps->release();
}

TEST_F(UBitmapScrollBarTrackingTest, WithoutAThumbArrowsStepAndTheTrackCentres)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    // Caps of 40 need 2 × 40 + 2 = 82 pixels, more than the track's 76, so the bar has no thumb
    // although its range is not empty.
    UBitmapCollection* bitmaps = makeScrollBitmaps(12, 40);
    auto* value = new UIntValue(0, 50);
    auto* bar = new UBitmapScrollBar(URect(10, 10, 26, 110), bitmaps, UBitmapScrollBar::kVertical, value);
    window->addSubView(bar);
    // Row 60 is below the middle, yet the value goes to 50 / 2 = 25: the place of the press in the
    // track does not count.
    press(bar, UPoint(8, 60), [](Script&) {}, 0.05);
    EXPECT_EQ(value->getValue(), 25);
    // The release after 50 ms comes long before the first repeat at 500 ms, so exactly one line
    // step is added.
    press(bar, UPoint(8, 95), [](Script&) {}, 0.05);
    EXPECT_EQ(value->getValue(), 25 + bar->getLineStep());
    value->release();
    bitmaps->release();
}

TEST(UBitmapScrollBarTest, PixelsOfArrowsTrackAndThumb)
{
    // Arrows red over green (normal over pressed), the track grey, the thumb
    // blue with black caps.
    auto* collection = new UBitmapCollection;
    for (int32 i = 0; i < 6; ++i)
    {
        UDIBitmap* bitmap = nullptr;
        if (i < 2)
        {
            bitmap = controltest::solidBitmap(16, 24, 0xff0000);
            // Repaints the lower 12 rows, the pressed look, in green. No probe expects green, so
            // drawing from the wrong half shows up at once.
            for (int32 y = 12; y < 24; ++y)
                for (int32 x = 0; x < 16; ++x)
                {
                    uint8* pixel = bitmap->getBits() + size_t(y) * bitmap->getRowBytes() + size_t(x) * 4;
                    pixel[1] = 0;
                    pixel[2] = 255;
                }
            // The bytes were written directly, so the bitmap has to be told before it is drawn.
            bitmap->pixelsChanged();
        }
        else if (i == 2)
            bitmap = controltest::solidBitmap(16, 16, 0x808080);
        else if (i == 3)
            bitmap = controltest::solidBitmap(16, 16, 0x0000ff);
        else
            bitmap = controltest::solidBitmap(16, 3, 0x000000);
        collection->add(bitmap);
    }
    auto* value = new UScrollValue(0, 100);
    // A visible size equal to the range gives a thumb of half the track: 76 × 100 / 200 = 38.
    value->setVisibleSize(100);
    value->setValue(50);
    UBitmapScrollBar bar(URect(0, 0, 16, 100), collection, UBitmapScrollBar::kVertical, value);
    ViewPixels pixels(&bar, 16, 100);
    bar.draw(bar.getBounds());
    pixels.writeSnapshot("bitmap-scroll-bar");
    // Track 76 long, thumb 38 long from 12 + 19 = 31 to 69.
    struct Probe
    {
        int32 y;
        uint32 rgb;
    };
    // The caps are 3 rows long, so 32 falls in the first, 31 to 34, and 67 in the last, 66 to 69.
    // Rows 20 and 80 show the track on both sides of the thumb.
    for (const Probe& p : {Probe{5, 0xff0000}, Probe{95, 0xff0000}, Probe{20, 0x808080}, Probe{32, 0x000000},
                           Probe{50, 0x0000ff}, Probe{67, 0x000000}, Probe{80, 0x808080}})
    {
        const auto px = pixels.pixel(8, p.y);
        EXPECT_EQ((uint32(px.r) << 16) | (uint32(px.g) << 8) | uint32(px.b), p.rgb) << "row " << p.y;
    }
    value->release();
    collection->release();
}
