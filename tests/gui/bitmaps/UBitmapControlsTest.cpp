/*
 * Checks UBitmapDisplay and UBitmapScale by the rectangles and modes they pass to their bitmaps,
 * and by the values that clicks and drags set. Drawing tests give the view a RecordingBitmap, draw
 * it once into an offscreen through Drawn and then inspect what was recorded. Mouse tests call
 * onMouseDown directly and read the value back. Views, values and bitmaps are reference counted,
 * so the tests end by releasing what they still hold.
 */
#include <gtest/gtest.h>

#include "core/FMessage.h"
#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "platform/window/EventManager.h"
#include "gui/bitmaps/UBitmapControls.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"

namespace {

// A display or scale drawn into an offscreen, recording what it takes from
// its bitmaps.
struct Drawn
{
    // The 200 x 200 target is larger than the views drawn here. The destructor of pixels resets
    // the view's draw device, so a Drawn must end before its view is released; the tests use an
    // inner scope for that.
    explicit Drawn(UView* view) : pixels(view, 200, 200) {}
    void draw(UView* view) { view->draw(URect(0, 0, view->getWidth(), view->getHeight())); }
    ViewPixels pixels;
};

struct DisplayCase
{
    int32 bitmapHeight;
    int32 viewHeight;
    int32 value;
    URect source;
};

}  // namespace

TEST(UBitmapDisplayTest, PicksThePictureOfTheValueAndShowsTheViewsSize)
{
    // The range 0 to 4 has five values, so 100 rows give 20 per picture and value 3 starts at row
    // 60. A view 30 high still takes its full height, rows 60 to 90. For 101 rows the share is cut
    // to 20, so value 2 starts at row 40.
    const DisplayCase cases[] = {
        {100, 20, 3, URect(0, 60, 20, 80)},
        {100, 30, 3, URect(0, 60, 20, 90)},
        {101, 20, 2, URect(0, 40, 20, 60)},
    };
    for (const DisplayCase& c : cases)
    {
        auto* bitmap = new RecordingBitmap(20, c.bitmapHeight);
        auto* value = new UIntValue(0, 4);
        value->setValue(c.value);
        auto* display = new UBitmapDisplay(URect(0, 0, 20, c.viewHeight), value, bitmap, 0);
        EXPECT_FALSE(display->isEditable());
        EXPECT_TRUE(display->isKindOf("UControl"));
        {
            Drawn drawn(display);
            drawn.draw(display);
        }
        // Stops the test on a wrong count, because the next lines read element 0.
        ASSERT_EQ(bitmap->pieces.size(), 1u) << c.bitmapHeight << "/" << c.viewHeight;
        EXPECT_EQ(bitmap->pieces[0], (Piece{c.source, URect(0, 0, 20, c.viewHeight)}));
        EXPECT_EQ(bitmap->modes[0], 4);
        display->release();
        value->release();
        bitmap->release();
    }
}

TEST(UBitmapDisplayTest, DisabledValuesAreDimmedOrNotDrawn)
{
    auto* bitmap = new RecordingBitmap(20, 100);
    auto* value = new UIntValue(0, 4);
    value->setEnabled(false);
    auto* dimmed = new UBitmapDisplay(URect(0, 0, 20, 20), value, bitmap, UBitmapDisplay::kInactiveDimmed);
    auto* hidden = new UBitmapDisplay(URect(0, 0, 20, 20), value, bitmap, UBitmapDisplay::kInactiveNoDraw);
    {
        Drawn drawn(dimmed);
        drawn.draw(dimmed);
    }
    // Both displays share one bitmap, so the count after the first drawing is the baseline for the
    // second.
    const size_t dimmedDrawings = bitmap->modes.size();
    {
        Drawn drawn(hidden);
        drawn.draw(hidden);
    }
    EXPECT_EQ(bitmap->modes.size(), dimmedDrawings) << "inactive-nodraw draws nothing";
    // Two equal counts could both be zero; this proves that the dimmed display did draw, and makes
    // modes[0] valid to read.
    ASSERT_FALSE(bitmap->modes.empty());
    EXPECT_EQ(bitmap->modes[0], 5);
    // The clone must point to the same bitmap and value, not to copies of them.
    auto* copy = static_cast<UBitmapDisplay*>(dimmed->clone());
    EXPECT_EQ(copy->getBitmap(), bitmap);
    EXPECT_EQ(copy->getValue(), value);
    copy->release();
    dimmed->release();
    hidden->release();
    value->release();
    bitmap->release();
}

TEST(UBitmapDisplayTest, AnEmptyOrInvertedRangeDrawsNothing)
{
    auto* bitmap = new RecordingBitmap(20, 100);
    auto* value = new UIntValue(0, 4);
    auto* display = new UBitmapDisplay(URect(0, 0, 20, 20), value, bitmap, 0);
    // With a minimum of 5 above a maximum of 3 there is no number of pictures to divide the bitmap
    // into.
    value->setMin(5);
    value->setMax(3);
    {
        Drawn drawn(display);
        drawn.draw(display);
    }
    EXPECT_TRUE(bitmap->pieces.empty());
    display->release();
    value->release();
    bitmap->release();
}

namespace {

struct ScaleCase
{
    int32 style;
    int32 barWidth;
    int32 barHeight;
    float value;
    int32 segmentSize;
    float maximum;  // below 0: none
    std::vector<Piece> bar;
    std::vector<Piece> background;
};

}  // namespace

TEST(UBitmapScaleTest, DrawsBarRestAndMarker)
{
    // Case one: 0.37 of 100 columns is 37, cut to 36 by segments of 4; the background fills on to
    // the view's width of 120, but only 10 rows high like the bar. Case two grows from the bottom:
    // 0.5 of 50 rows covers 25 to 50, and the maximum 0.8 is 40 rows up, a marker one row high at
    // row 10. In case three a maximum of 0 gives no marker.
    const ScaleCase cases[] = {
        {UBitmapScale::kHorizontal, 100, 10, 0.37f, 4, -1.0f,
         {{URect(0, 0, 36, 10), URect(0, 0, 36, 10)}},
         {{URect(36, 0, 120, 10), URect(36, 0, 120, 10)}}},
        {UBitmapScale::kVertical, 10, 50, 0.5f, 1, 0.8f,
         {{URect(0, 25, 10, 50), URect(0, 25, 10, 50)}, {URect(0, 10, 10, 11), URect(0, 10, 10, 11)}},
         {{URect(0, 0, 10, 25), URect(0, 0, 10, 25)}}},
        {UBitmapScale::kVertical, 10, 50, 0.5f, 1, 0.0f,
         {{URect(0, 25, 10, 50), URect(0, 25, 10, 50)}},
         {{URect(0, 0, 10, 25), URect(0, 0, 10, 25)}}},
    };
    for (const ScaleCase& c : cases)
    {
        auto* bar = new RecordingBitmap(c.barWidth, c.barHeight);
        auto* background = new RecordingBitmap(200, 200);
        auto* value = new UFloatValue(0.0f, 1.0f);
        value->setFloatValue(c.value, false);
        // Zero still creates a maximum object; only a negative number passes null to the scale.
        auto* maximum = c.maximum >= 0.0f ? new UFloatValue(0.0f, 1.0f) : nullptr;
        if (maximum)
            maximum->setFloatValue(c.maximum, false);
        auto* scale = new UBitmapScale(URect(0, 0, 120, 60), value, maximum, c.style, bar, background, UPoint(0, 0));
        scale->setSegmentSize(c.segmentSize);
        {
            Drawn drawn(scale);
            drawn.draw(scale);
        }
        // Comparing whole vectors also checks the order: the bar first, then the marker.
        EXPECT_EQ(bar->pieces, c.bar) << c.value;
        EXPECT_EQ(background->pieces, c.background) << c.value;
        scale->release();
        if (maximum)
            maximum->release();
        value->release();
        bar->release();
        background->release();
    }
}

TEST(UBitmapScaleTest, ForgetsADyingMaximumAndIgnoresTheWheel)
{
    auto* bar = new RecordingBitmap(100, 10);
    auto* value = new UIntValue(0, 10);
    value->setValue(4);
    auto* maximum = new UIntValue(0, 10);
    maximum->setValue(8);
    auto* scale = new UBitmapScale(URect(0, 0, 100, 10), value, maximum, UBitmapScale::kManipulate, bar, nullptr,
                                   UPoint(0, 0));
    EXPECT_TRUE(scale->isEditable());
    // This release ends the maximum while the scale still refers to it, so the scale must drop its
    // pointer and report 0 instead of 0.8.
    maximum->release();
    EXPECT_EQ(scale->getMaximum(), nullptr);
    EXPECT_EQ(scale->getNormalizedMaximum(), 0.0f);
    FMessage wheel("Wheel");
    scale->notify(&wheel);
    EXPECT_EQ(value->getValue(), 4);
    scale->release();
    value->release();
    bar->release();
}

TEST(UBitmapScaleTest, AClickOnAManipulateScaleSetsTheNearestStep)
{
    auto* bar = new RecordingBitmap(100, 10);
    auto* value = new UIntValue(0, 10);
    auto* scale = new UBitmapScale(URect(0, 0, 100, 10), value, UBitmapScale::kManipulate, bar, nullptr, UPoint(0, 0));
    // 25 of 100 pixels over a range of 10 is 2.5, which becomes 3.
    EXPECT_TRUE(scale->onMouseDown(UPoint(25, 5)));
    EXPECT_EQ(value->getValue(), 3);
    auto* vertical = new UBitmapScale(URect(0, 0, 10, 100), value, UBitmapScale::kManipulate | UBitmapScale::kVertical,
                                      bar, nullptr, UPoint(0, 0));
    // A vertical scale counts from the bottom: row 20 of 100 leaves 80 below it, so the shared
    // value goes from 3 to 8.
    EXPECT_TRUE(vertical->onMouseDown(UPoint(5, 20)));
    EXPECT_EQ(value->getValue(), 8);
    auto* plain = new UBitmapScale(URect(0, 0, 100, 10), value, UBitmapScale::kHorizontal, bar, nullptr, UPoint(0, 0));
    // The click would mean 9 on a manipulate scale. It still returns true here, though the value
    // stays.
    EXPECT_TRUE(plain->onMouseDown(UPoint(90, 5)));
    EXPECT_EQ(value->getValue(), 8) << "without manipulate a click changes nothing";
    plain->release();
    vertical->release();
    scale->release();
    value->release();
    bar->release();
}

TEST(UBitmapScaleTest, EmptyAndInvertedRangesNeitherDivideNorOverdraw)
{
    auto* bar = new RecordingBitmap(100, 10);
    auto* value = new UIntValue(0, 10);
    auto* scale = new UBitmapScale(URect(0, 0, 100, 10), value, UBitmapScale::kManipulate, bar, nullptr, UPoint(0, 0));
    // A view of zero width tests the division by the view's length; the equal minimum and maximum
    // set below test the one by the range.
    auto* flat = new UBitmapScale(URect(0, 0, 0, 10), value, UBitmapScale::kManipulate, bar, nullptr, UPoint(0, 0));
    value->setMin(4);
    value->setMax(4);
    EXPECT_TRUE(scale->onMouseDown(UPoint(60, 5)));
    EXPECT_EQ(value->getValue(), 4);
    EXPECT_TRUE(flat->onMouseDown(UPoint(0, 5)));
    value->setMin(10);
    value->setMax(0);
    {
        Drawn drawn(scale);
        drawn.draw(scale);
    }
    // No piece may reach past the bar's 100 columns. Drawing nothing passes too.
    for (const Piece& piece : bar->pieces)
        EXPECT_LE(piece.source.right, 100) << piece;
    EXPECT_TRUE(scale->onMouseDown(UPoint(60, 5)));
    flat->release();
    scale->release();
    value->release();
    bar->release();
}

// Dragging in a shown window, with the mouse scripted on the event clock.
class UBitmapScaleDragTest : public controltest::ControlFixture
{
};

TEST_F(UBitmapScaleDragTest, DraggingFollowsThePointerAndShiftAdjustsFinely)
{
    namespace tp = tw::platform;
    using controltest::Script;
    DocWindow* window = makeWindow(URect(100, 100, 400, 300));
    auto* bar = new RecordingBitmap(100, 10);
    auto* value = new UIntValue(0, 10);
    auto* scale = new UBitmapScale(URect(0, 0, 100, 10), value, UBitmapScale::kManipulate, bar, nullptr, UPoint(0, 0));
    window->addSubView(scale);
    // Posted mouse events take global positions, while onMouseDown is called with the scale's own
    // coordinates.
    const auto at = [&](int32 h) {
        UPoint point(h, 5);
        scale->localToGlobal(point);
        return point;
    };
    struct Case
    {
        uint32 modifiers;
        int32 expected;
    };
    // The press at 50 sets 5. Dragging on to 100 gives 10, but with shift the same 50 pixels are
    // too little to leave 5.
    for (const Case& c : {Case{0, 10}, Case{tp::shiftKey, 5}})
    {
        value->setValue(0);
        const UPoint press = at(50);
        const UPoint moved = at(100);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(press.h, press.v), 1, 0);
        tp::flushEventQueue();
        Script script;
        std::vector<int32> seen;
        // The modifiers are posted before the drag event, so that shift already counts when the
        // pointer moves. The callbacks capture locals by reference and must run within this pass
        // of the loop.
        script.at(0.05, [&] { tp::HeadlessWindowing::postModifiers(c.modifiers); });
        script.at(0.1, [&] {
            // Read before the drag is posted, so it holds what the press alone has set.
            seen.push_back(value->getValue());
            tp::HeadlessWindowing::postMouse(tp::kEventMouseDragged, Script::point(moved.h, moved.v), 1, c.modifiers);
        });
        script.at(0.3, [&] {
            tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(moved.h, moved.v), 1, c.modifiers);
        });
        // The button has to read as held before onMouseDown starts tracking, and the script must
        // be in place by then to supply the mouse-up.
        controller->setMouseButtons(1, 1);
        controltest::Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(scale->onMouseDown(UPoint(50, 5)));
        // Puts buttons and modifiers back and empties the queue, so that shift or a leftover event
        // can't reach the next case or test.
        controller->setMouseButtons(0, 0);
        tp::HeadlessWindowing::postModifiers(0);
        tp::flushEventQueue();
        UController::updateKeyModifiers();
        EXPECT_EQ(seen, std::vector<int32>{5}) << "the press sets the nearest step";
        EXPECT_EQ(value->getValue(), c.expected) << c.modifiers;
    }
    value->release();
    bar->release();
}
