/*
 * Plays animations against a view that logs what it is told, and checks film strip geometry and
 * drawn pixels. A test gives the view its animation, calls play, and lets the event loop wait for
 * a number of ticks; each refresh then reaches the view as an invalidate, and the end as an
 * "AnimationDone" message. The strip's frames differ in their red value, so a single pixel tells
 * which frame was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/FMessage.h"
#include "gui/EventGlueTestSupport.h"
#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UFilmStrip.h"

namespace tp = tw::platform;
using Pixel = DrawTestBitmap::Pixel;

namespace {

// A view that records, at each refresh, the frame its animation shows, and
// counts "AnimationDone".
class AnimatedView : public UView
{
public:
    AnimatedView() : UView(URect(0, 0, 20, 20)) {}
    bool invalidate(const URect& rect) override
    {
        if (auto* strip = dynamic_cast<UFilmStripAnimation*>(animation))
            frames.push_back(strip->getFrame());
        else
            ++refreshes;
        return UView::invalidate(rect);
    }
    int32 notify(FMessage* message) override
    {
        if (message->is("AnimationDone") && message->getObjectAttr("Animation") == animation)
        {
            ++done;
            return 1;
        }
        return UView::notify(message);
    }
    // Must be set before play: while it is null the dynamic_cast in invalidate gives null too, and
    // refreshes are counted instead of frames logged.
    UAnimation* animation = nullptr;
    std::vector<int32> frames;
    int refreshes = 0;
    int done = 0;
};

class Animations : public EventGlueFixture
{
protected:
    // Lets the event loop wait for the ticks of an animation.
    static void runTicks(int count, int32 interval)
    {
        // The wait is count * interval in seconds plus half a millisecond, so that it ends after
        // the last tick is due and not on it: 5 ticks of 10 ms wait 0.0505 s.
        tp::EventRef event = nullptr;
        tp::receiveNextEvent({}, count * interval / 1000.0 + 0.0005, tp::EventPull::Remove, &event);
        if (event)
            event->release();
    }
    // Three 10 × 10 frames side by side.
    UFilmStrip* makeStrip(int32 initialFrame = 0)
    {
        UBitmap* source = makeTestBitmap(30, 10, {255, 0, 0, 0});
        // x / 10 is the frame number, which gives red 10, 90 and 170 for frames 0, 1 and 2.
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 10; ++y)
                setTestPixel(source, x, y, {255, 80 * (x / 10) + 10, 0, 0});
        auto* strip = new UFilmStrip(source, 3, UFilmStrip::kHorizontal, 10, initialFrame);
        source->release();
        return strip;
    }
};

}  // namespace

TEST(UFilmStrip, FramesAndValues)
{
    // 31 pixels do not divide by 3: each frame is 10 wide and the last column belongs to none.
    UBitmap* source = makeTestBitmap(31, 10, {255, 1, 1, 1});
    auto* strip = new UFilmStrip(source, 3, UFilmStrip::kHorizontal, 50, 0);
    EXPECT_EQ(10, strip->getWidth());
    EXPECT_EQ(10, strip->getHeight());
    EXPECT_EQ(URect(20, 0, 30, 10), strip->getFrameRect(2));
    strip->release();

    auto* four = new UFilmStrip(source, 4, UFilmStrip::kVertical, 50, 1);
    // The value is clamped to 0..1, multiplied by the last frame number, 3, and rounded: 0.5 gives
    // 1.5 and so frame 2, 0.16 gives 0.48 and frame 0, 0.17 gives 0.51 and frame 1. NaN counts as
    // 0.
    const std::pair<float, int32> values[] = {{0.5f, 2}, {-1.0f, 0}, {2.0f, 3}, {0.16f, 0}, {0.17f, 1}, {NAN, 0}};
    for (const auto& [value, frame] : values)
        EXPECT_EQ(frame, four->getFrameForValue(value)) << value;
    EXPECT_EQ(URect(0, 2, 31, 4), four->getFrameRectForValue(0.4f));
    // A count of 0 is taken as 1, so the single frame has the full height of the source.
    auto* none = new UFilmStrip(source, 0, UFilmStrip::kVertical, 50, 0);
    EXPECT_EQ(1, none->getFrameCount());
    EXPECT_EQ(10, none->getHeight());
    none->release();
    four->release();
    source->release();
}

TEST_F(Animations, StripAsABitmapShowsItsCurrentFrame)
{
    UFilmStrip* strip = makeStrip(1);
    GreyDevice grey(30, 10);
    strip->draw(grey.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), 4);
    EXPECT_EQ((Pixel{255, 90, 0, 0}), grey.bitmap.pixel(5, 5));
    strip->drawFrameForValue(grey.device, URect(10, 0, 99, 99), 1.0f, 4);
    EXPECT_EQ((Pixel{255, 170, 0, 0}), grey.bitmap.pixel(15, 5));
    // Draws frame 0 at x 0 and frame 1 beside it at x 10, so pixel 15 changes from 170 to 90.
    strip->drawLeadingFrames(grey.device, UPoint(0, 0), 0.67f);
    EXPECT_EQ((Pixel{255, 10, 0, 0}), grey.bitmap.pixel(5, 5));
    EXPECT_EQ((Pixel{255, 90, 0, 0}), grey.bitmap.pixel(15, 5));
    strip->release();
}

TEST_F(Animations, FilmStripAnimationsPlayTheirModes)
{
    struct Case
    {
        const char* what;
        uint16 flags;
        int ticks;
        std::vector<int32> frames;
        int done;
    };
    // Bit 0x01 repeats, 0x10 is forwards, 0x20 backwards, and both together go there and back,
    // showing the turning frame 2 once. With 0x40 the strip runs forwards even though 0x20 is set.
    // The play-once cases wait for more ticks than they have frames, to show that nothing follows
    // the end.
    const Case cases[] = {
        {"once forwards", 0x10, 5, {0, 1, 2}, 1},
        {"repeating backwards", 0x21, 6, {2, 1, 0, 2, 1, 0}, 0},
        {"ping-pong once", 0x30, 7, {0, 1, 2, 1, 0}, 1},
        {"interrupt bit plays forwards", 0x60, 4, {0, 1, 2}, 1},
    };
    for (const Case& c : cases)
    {
        UFilmStrip* strip = makeStrip();
        AnimatedView view;
        auto* animation = new UFilmStripAnimation(&view, strip);
        view.animation = animation;
        animation->setFlags(c.flags);
        animation->play();
        runTicks(c.ticks, 10);
        EXPECT_EQ(c.frames, view.frames) << c.what;
        EXPECT_EQ(c.done, view.done) << c.what;
        if (c.done)
        {
            EXPECT_FALSE(animation->isRunning()) << c.what;
            EXPECT_EQ(0, animation->getFrame()) << c.what;
        }
        // Released before the view, whose address it was given, leaves scope.
        animation->release();
        strip->release();
    }
}

TEST_F(Animations, StopsRequestedAndImmediate)
{
    UFilmStrip* strip = makeStrip(2);
    AnimatedView view;
    auto* animation = new UFilmStripAnimation(&view, strip);
    view.animation = animation;
    // Before its first play it draws the strip's current frame.
    GreyDevice grey(20, 20);
    EXPECT_TRUE(animation->draw(grey.device, URect(0, 0, 20, 20), URect(0, 0, 20, 20)));
    EXPECT_EQ((Pixel{255, 170, 0, 0}), grey.bitmap.pixel(10, 10));
    EXPECT_EQ(GreyDevice::kGrey, grey.bitmap.pixel(4, 4));  // centred

    animation->setFlags(0x11);  // repeating forwards
    animation->play();
    // Frames 0 and 1 are shown by now. After the request the third tick still shows frame 2, and
    // the fourth, where a repeat would start again at 0, sends the message instead.
    runTicks(2, 10);
    animation->requestStop();
    GreyDevice hidden(20, 20);
    EXPECT_TRUE(animation->draw(hidden.device, URect(0, 0, 20, 20), URect(0, 0, 20, 20)));
    EXPECT_EQ(GreyDevice::kGrey, hidden.bitmap.pixel(10, 10));  // drawn as nothing while stopping
    runTicks(1, 10);
    EXPECT_EQ(0, view.done);  // it passes its end first
    runTicks(1, 10);
    EXPECT_EQ(1, view.done);
    EXPECT_EQ((std::vector<int32>{0, 1, 2}), view.frames);

    view.frames.clear();
    // With 0x40 set a requested stop takes effect at the next tick, without playing on to the last
    // frame.
    animation->setFlags(0x51);  // with the interrupt bit
    animation->play();
    runTicks(1, 10);
    animation->requestStop();
    runTicks(1, 10);
    EXPECT_EQ(2, view.done);

    animation->play();
    runTicks(1, 10);
    animation->stop();
    runTicks(5, 10);
    EXPECT_EQ(2, view.done);  // stop sends nothing
    animation->release();
    strip->release();
}

TEST_F(Animations, BlendPulsesUntilAStopAfterFadingBackIn)
{
    UBitmap* source = makeTestBitmap(4, 4, {255, 0, 0, 255});
    auto* animated = new UAnimatedBitmap(source);
    AnimatedView view;
    EXPECT_EQ(nullptr, UAnimation::create("Blend", &view, animated));
    EXPECT_EQ(nullptr, UAnimation::create("blend", &view, source));
    UAnimation* blend = UAnimation::create("blend", &view, animated);
    ASSERT_TRUE(blend && blend->isA("UBlendAnimation"));
    EXPECT_EQ(0x30, blend->getFlags());
    EXPECT_EQ(20, blend->getInterval());
    view.animation = blend;
    animated->setAnimation(blend);
    blend->play();
    runTicks(32, 20);
    EXPECT_EQ(0, static_cast<UBlendAnimation*>(blend)->getAlpha());
    runTicks(32, 20);
    EXPECT_EQ(255, static_cast<UBlendAnimation*>(blend)->getAlpha());
    // One pulse is 64 ticks, 32 out and 32 in. The stop is requested at tick 68, so the second
    // pulse has to run on to tick 128: after 40 more ticks (108) nothing is sent yet, after
    // another 40 (148) the message has come.
    runTicks(4, 20);  // fading out again
    blend->requestStop();
    runTicks(40, 20);
    EXPECT_EQ(0, view.done);  // only once it has faded back in
    runTicks(40, 20);
    EXPECT_EQ(1, view.done);
    EXPECT_EQ(255, static_cast<UBlendAnimation*>(blend)->getAlpha());
    // Drawn at its alpha over a clear device.
    DeviceFixture clear(4, 4);
    animated->draw(clear.device, URect(0, 0, 4, 4), URect(0, 0, 4, 4), 4);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), clear.bitmap.pixel(1, 1));
    // Cuts the bitmap's link to its animation before either of them is released.
    animated->setAnimation(nullptr);
    blend->release();
    animated->release();
    source->release();
}

TEST_F(Animations, RotateTurnsOnceIn63Ticks)
{
    UBitmap* source = makeTestBitmap(8, 8, {255, 0, 200, 0});
    auto* animated = new UAnimatedBitmap(source);
    AnimatedView view;
    UAnimation* rotate = UAnimation::create("rotate", &view, animated);
    ASSERT_TRUE(rotate && rotate->isA("URotateAnimation"));
    EXPECT_TRUE(rotate->isKindOf("UAnimation"));
    view.animation = rotate;
    rotate->play();
    runTicks(10, 10);
    DeviceFixture clear(8, 8);
    EXPECT_TRUE(rotate->draw(clear.device, URect(0, 0, 8, 8), URect(0, 0, 8, 8)));
    EXPECT_EQ((Pixel{255, 0, 200, 0}), clear.bitmap.pixel(4, 4));
    // 70 ticks have been waited for in all, so exactly 63 refreshes show that the animation ended
    // by itself and refreshed nothing afterwards.
    runTicks(60, 10);
    EXPECT_EQ(63, view.refreshes);
    EXPECT_EQ(1, view.done);
    rotate->release();
    animated->release();
    source->release();
}
