/*
 * Checks bitmap knobs in two ways: RecordingBitmap lists which part of a bitmap was copied to
 * where, and ViewPixels gives the colours that were drawn. A drawing leaves state behind in the
 * knob, such as the last handle position or frame, and later repaints depend on it, so the order
 * of the draw calls is part of each test. The knobs live on the stack, while values and bitmaps
 * are reference counted and released by the test that made them.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "core/FDependencies.h"
#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UBitmapKnob.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"

namespace {

// Kept as float so that the expected angles are computed in the precision of the Case field that
// holds them.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32 kBlue = 0x0000ff;
constexpr uint32 kRed = 0xff0000;

}  // namespace

TEST(UBitmapKnobTest, AHandleShortensThePointerRadius)
{
    auto* handle = controltest::solidBitmap(20, 20, kRed);
    auto* background = controltest::solidBitmap(60, 60, kBlue);
    UBitmapKnob knob(URect(0, 0, 60, 60), 0, nullptr, handle, background, UPoint(0, 0));
    // Half the face less half the handle, 30 - 10 = 20, which keeps the handle inside the frame at
    // every angle. Without a handle the full 30 is left.
    EXPECT_EQ(knob.getRadius(), 20);
    UBitmapKnob bare(URect(0, 0, 60, 60), 0, nullptr, nullptr, background, UPoint(0, 0));
    EXPECT_EQ(bare.getRadius(), 30);
    EXPECT_TRUE(knob.isKindOf("UBitmapKnob") && knob.isKindOf("UKnob"));
    handle->release();
    background->release();
}

TEST(UBitmapKnobTest, WithoutAHandleTheBackgroundPartAndTheLinePointerShow)
{
    auto* background = new RecordingBitmap(200, 200);
    auto* value = new UFloatValue(0.0f, 1.0f);
    value->setNormalized(0.5f);
    UBitmapKnob knob(URect(0, 0, 40, 40), 0, value, nullptr, background, UPoint(30, 50));
    ViewPixels pixels(&knob, 40, 40);
    knob.draw(URect(0, 0, 40, 40));
    ASSERT_EQ(background->pieces.size(), 1u);
    // The offset (30, 50) picks the part of the larger bitmap: a 40 by 40 face copies from (30,
    // 50) to (70, 90).
    EXPECT_EQ(background->pieces[0], (Piece{URect(30, 50, 70, 90), URect(0, 0, 40, 40)}));
    // The middle of the range points straight up, so the line ends at the horizontal centre of a
    // 40 wide knob. The pixel tested next, (20, 8), lies on that line.
    EXPECT_EQ(knob.getLastIndicator().h, 20) << "the line pointer's end";
    EXPECT_GT(pixels.pixel(20, 8).a, 0);
    value->release();
    background->release();
}

TEST(UBitmapKnobTest, AContentRepaintCoversOnlyThePreviousHandle)
{
    auto* background = new RecordingBitmap(200, 200);
    auto* handle = controltest::solidBitmap(10, 10, kRed);
    auto* value = new UFloatValue(0.0f, 1.0f);
    value->setNormalized(0.5f);
    UBitmapKnob knob(URect(0, 0, 50, 50), 0, value, handle, background, UPoint(5, 5));
    ViewPixels pixels(&knob, 50, 50);
    {
        // The inner block ends the port's life before the knob is drawn by other means.
        UDrawPort port(&knob);
        knob.drawContent(port, true);
    }
    ASSERT_EQ(background->pieces.size(), 1u) << "nothing drawn yet: the whole face";
    knob.draw(URect(0, 0, 50, 50));
    const UPoint last = knob.getLastIndicator();
    // Here the indicator is the handle's top-left corner. The centre is 25 and the radius 25 - 5 =
    // 20, so the handle's middle sits at (25, 5) and its corner at (20, 0).
    EXPECT_EQ(last.h, 20);
    EXPECT_EQ(last.v, 0);
    // Forgets the copies made so far, so that the next count covers the content repaint alone.
    background->pieces.clear();
    {
        UDrawPort port(&knob);
        knob.drawContent(port, true);
    }
    ASSERT_EQ(background->pieces.size(), 1u);
    // The 10 by 10 handle at (20, 0) is restored with one extra pixel to the right and below, up
    // to (31, 11). The source is the same area moved by the background offset (5, 5).
    EXPECT_EQ(background->pieces[0], (Piece{URect(25, 5, 36, 16), URect(20, 0, 31, 11)}));

    // A knob that follows its parent's height leaves its face to the content repaint.
    knob.setSizeMode(UView::kAttachBottom);
    background->pieces.clear();
    knob.draw(URect(0, 0, 50, 50));
    EXPECT_TRUE(background->pieces.empty());
    value->release();
    handle->release();
    background->release();
}

// The handle sweeps 3π/2 from a start of 5π/4, in proportion to the raw value within its range.
// Value 10 in 0..10 gives 5π/4 + 6π/4 = 11π/4, and 0 in -5..5 is halfway, 5π/4 + 3π/4 = 2π.
TEST(UBitmapKnobTest, ARotatedHandleTurnsWithTheRawRangeAndWhiteIsTransparent)
{
    auto* background = controltest::solidBitmap(60, 60, kBlue);
    auto* handle = controltest::solidBitmap(20, 20, kRed);
    struct Case
    {
        int32 min, max, value;
        float angle;
    };
    // Equal ends have no range to divide: the minimum's angle.
    for (const Case& c : {Case{0, 10, 0, 5 * kPi / 4}, Case{0, 10, 10, 11 * kPi / 4}, Case{-5, 5, 0, 2 * kPi},
                          Case{3, 3, 3, 5 * kPi / 4}})
    {
        auto* value = new UIntValue(c.min, c.max);
        value->setValue(c.value);
        UBitmapKnob knob(URect(0, 0, 60, 60), UKnob::kRotateHandle, value, handle, background, UPoint(0, 0));
        EXPECT_NEAR(knob.getHandleAngle(), c.angle, 1e-5f) << c.min << ".." << c.max << " at " << c.value;
        ViewPixels pixels(&knob, 60, 60);
        knob.draw(URect(0, 0, 60, 60));
        const UPoint at = knob.getLastIndicator();
        // True for the first case alone, so one snapshot is written.
        if (c.max == 10 && c.value == 0)
            pixels.writeSnapshot("knob-rotated-handle");
        // The square turned by 45 degrees (or 135) leaves its corners white,
        // so the background shows there; its centre is the handle.
        const auto corner = pixels.pixel(at.h + 1, at.v + 1);
        // The handle is 20 pixels square, so 10 in from its corner is the middle, which stays red
        // at any angle.
        const auto centre = pixels.pixel(at.h + 10, at.v + 10);
        // At 2π the square stands upright and its corners are red, so the corner check does not
        // apply. The exact float comparison works because both sides come from the same
        // expression.
        if (c.angle != 2 * kPi)
        {
            EXPECT_EQ(corner.b, 255) << "White is transparent";
            EXPECT_EQ(corner.r, 0);
        }
        EXPECT_EQ(centre.r, 255);
        EXPECT_EQ(centre.b, 0);
        value->release();
    }
    handle->release();
    background->release();
}

TEST(UBitmapKnobTest, ShowValueDrawsTheTextOverTheKnob)
{
    auto* background = controltest::solidBitmap(60, 60, kBlue);
    auto* value = new UIntValue(0, 100);
    value->setValue(88);
    UBitmapKnob knob(URect(0, 0, 60, 60), UKnob::kShowValue, value, nullptr, background, UPoint(0, 0));
    ViewPixels pixels(&knob, 60, 60);
    knob.draw(URect(0, 0, 60, 60));
    int32 white = 0;
    for (int32 y = 0; y < 60; ++y)
        for (int32 x = 0; x < 60; ++x)
        {
            const auto p = pixels.pixel(x, y);
            // The blue background has no red or green and cannot be counted. Asking for more than
            // 200 instead of 255 also accepts slightly softened text pixels.
            white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    EXPECT_GT(white, 0) << "the value's text in White";
    value->release();
    background->release();
}

TEST(UAnimatedKnobTest, ShowsTheFrameNearestTheValue)
{
    auto* source = new RecordingBitmap(10, 310);
    // The 310 pixel high source divides into 31 frames of 10 pixels each.
    auto* strip = new UFilmStrip(source, 31, UFilmStrip::kVertical, 0, 0);
    auto* value = new UFloatValue(0.0f, 1.0f);
    UAnimatedKnob knob(URect(0, 0, 10, 10), 0, value, strip);
    ViewPixels pixels(&knob, 10, 10);
    // The frame is the normalized value times 30, the last index: 0.5 gives frame 15, whose top is
    // at 150, and 1.0 gives frame 30 at 300.
    for (const auto& [normalized, top] : {std::pair{0.5f, 150}, std::pair{0.0f, 0}, std::pair{1.0f, 300}})
    {
        value->setNormalized(normalized);
        source->pieces.clear();
        knob.draw(URect(0, 0, 10, 10));
        ASSERT_EQ(source->pieces.size(), 1u);
        EXPECT_EQ(source->pieces[0], (Piece{URect(0, top, 10, top + 10), URect(0, 0, 10, 10)})) << normalized;
    }
    // Nothing to show draws nothing.
    UAnimatedKnob empty(URect(0, 0, 10, 10), 0, value, nullptr);
    // Without a strip the call just has to return; there is no bitmap whose copies could be
    // checked.
    empty.draw(URect(0, 0, 10, 10));
    value->release();
    strip->release();
    source->release();
}

TEST(UAnimatedKnobTest, AValueChangeRepaintsOnlyWhenTheFrameOrTheEnabledStateChanges)
{
    struct CountingKnob : UAnimatedKnob
    {
        using UAnimatedKnob::UAnimatedKnob;
        // Counts the requests and paints nothing, so a frame becomes the drawn one only when the
        // test calls draw itself.
        bool redraw(const URect&) override
        {
            ++repaints;
            return true;
        }
        int repaints = 0;
    };
    auto* source = new RecordingBitmap(10, 310);
    auto* strip = new UFilmStrip(source, 31, UFilmStrip::kVertical, 0, 0);
    auto* value = new UFloatValue(0.0f, 1.0f);
    value->setNormalized(0.5f);
    CountingKnob knob(URect(0, 0, 10, 10), 0, value, strip);
    const auto deliver = [] { FDependencies::instance()->deliverDeferredChanges(); };
    // 0.501 × 30 = 15.03 is still frame 15, the same as for 0.5. It repaints all the same, because
    // no frame has been drawn that it could be compared with.
    value->setNormalizedNotify(0.501f, true);
    deliver();
    EXPECT_EQ(knob.repaints, 1) << "before the first drawing every change repaints";
    ViewPixels pixels(&knob, 10, 10);
    knob.draw(URect(0, 0, 10, 10));
    struct Step
    {
        float normalized;
        int repaints;  // the count after the change
    };
    // After frame 15 is drawn, 0.505 (15.15) stays on it and adds nothing, while 0.6 reaches frame
    // 18 and adds one. Repeating 0.6 adds none, although nothing was drawn in between.
    const Step steps[] = {{0.505f, 1}, {0.6f, 2}, {0.6f, 2}};
    for (const Step& step : steps)
    {
        value->setNormalizedNotify(step.normalized, true);
        deliver();
        EXPECT_EQ(knob.repaints, step.repaints) << step.normalized;
    }
    // Draws frame 18 in the enabled state, so that the enabled state is the one difference left
    // for the next notice.
    knob.draw(URect(0, 0, 10, 10));
    value->setEnabled(false);
    deliver();
    EXPECT_EQ(knob.repaints, 3) << "the same frame, disabled";
    value->setEnabled(true);
    value->release();
    strip->release();
    source->release();
}

// There are no expectations here: the test passes by reaching its end. It combines a value with
// equal ends, a handle larger than the frame and a missing background.
TEST(UBitmapKnobTest, EmptyFramesAndMissingBitmapsDrawWithoutFault)
{
    auto* value = new UIntValue(4, 4);
    auto* handle = controltest::solidBitmap(30, 30, kRed);
    UBitmapKnob tooSmall(URect(0, 0, 0, 0), UKnob::kRotateHandle, value, handle, nullptr, UPoint(0, 0));
    tooSmall.draw(URect(0, 0, 0, 0));
    // Right and bottom lie before left and top, so width and height come out as -10, and both the
    // rotation and the text have to cope with that.
    UBitmapKnob inverted(URect(10, 10, 0, 0), UKnob::kRotateHandle | UKnob::kShowValue, value, handle, nullptr,
                         UPoint(0, 0));
    UPoint point;
    // Called for the calculation alone; the point it gives for such a frame is not checked.
    inverted.getIndicatorPoint(point);
    ViewPixels pixels(&inverted, 10, 10);
    inverted.draw(URect(0, 0, 10, 10));
    handle->release();
    value->release();
}
