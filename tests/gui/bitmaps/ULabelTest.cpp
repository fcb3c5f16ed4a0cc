/*
 * Checks labels through their frames, their redraw requests, their fonts and their drawn pixels.
 * Expected frames are worked out from the text's extent as UFont measures it, so they hold
 * whatever the typeface's metrics are. Two tests install a scheme from their own stack as the
 * global default and take it out again before it goes. The blinking test steps the headless clock
 * by hand, so the phase of each step is known rather than timed.
 */
#include <gtest/gtest.h>

#include "core/FMessage.h"
#include "frame/ControllerTestSupport.h"
#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/graphics/UScheme.h"

namespace {

// The text's measured size in the label's font.
FTypes::Rect measured(const ULabel& label)
{
    FTypes::Rect extent;
    UFont::getStringRect(label.getFont(), label.getName().text(), extent);
    return extent;
}

// Counts invalidations of a label.
class CountingLabel : public ULabel
{
public:
    using ULabel::ULabel;
    // Counts first, then hands on to ULabel, so the label still behaves as usual while being
    // watched.
    bool invalidate(const URect& rect) override
    {
        ++invalidations;
        return ULabel::invalidate(rect);
    }
    int invalidations = 0;
};

}  // namespace

TEST(ULabel, SizedToTheTextByItsAlignment)
{
    UScheme scheme;
    UScheme::setDefaultScheme(&scheme);
    struct Case
    {
        int32 alignment;
        bool keepsLeft, keepsRight;
    };
    // Bits 1 and 2 hold the left or right edge, 0x10 and 0x20 the top or bottom. A direction with
    // neither bit shrinks about its centre.
    const Case cases[] = {{1, true, false}, {2, false, true}, {0, false, false}, {0x11, true, false}, {0x21, true, false}};
    for (const Case& c : cases)
    {
        ULabel label(URect(10, 10, 200, 30), "Level meter", c.alignment, ULabel::kSizeToText);
        const FTypes::Rect text = measured(label);
        // The fitted frame is two pixels wider than the text but exactly as high.
        const int32 w = text.getWidth() + 2;
        const int32 h = text.getHeight();
        URect expected(10, 10, 200, 30);
        if (c.keepsLeft)
            expected.right = 10 + w;
        else if (c.keepsRight)
            expected.left = 200 - w;
        else
        {
            // 210 is left plus right. A text 60 wide gives w = 62, so the frame runs from (210 -
            // 62) / 2 = 74 to 136. The right edge is derived from the left, so an odd remainder
            // never changes the width.
            expected.left = (210 - w) / 2;
            expected.right = expected.left + w;
        }
        if (c.alignment & 0x10)
            expected.bottom = 10 + h;
        else if (c.alignment & 0x20)
            expected.top = 30 - h;
        else
        {
            expected.top = (40 - h) / 2;
            expected.bottom = expected.top + h;
        }
        EXPECT_EQ(expected, label.getFrame()) << c.alignment;
    }
    // No text: the frame stays.
    ULabel empty(URect(10, 10, 200, 30), "", 1, ULabel::kSizeToText);
    EXPECT_EQ(URect(10, 10, 200, 30), empty.getFrame());
    // The default is a plain pointer to a local object, so it must be cleared before this scope
    // ends.
    UScheme::setDefaultScheme(nullptr);
}

TEST(ULabel, TextAndSizeChangesInvalidateOnlyWhenTheTextMoves)
{
    auto* label = new CountingLabel(URect(0, 0, 100, 20), "same", 1, 0);
    // Setting the text it already has must not cost a redraw.
    label->setName("same");
    EXPECT_EQ(0, label->invalidations);
    label->setName("other");
    EXPECT_EQ(1, label->invalidations);

    struct Case
    {
        int32 alignment;
        URect frame;
        bool invalidated;
    };
    // What counts is whether the anchor point moves. Alignment 1 centres vertically, so growing
    // from 20 to 30 high shifts the text by 5. 0x11 pins the top left corner, so both sizes may
    // grow freely.
    const Case cases[] = {
        {1, URect(0, 0, 150, 20), false},  // left, centred vertically: width does not move it
        {1, URect(0, 0, 100, 30), true},
        {2, URect(0, 0, 150, 20), true},
        {0x10, URect(0, 0, 150, 20), true},
        {0x11, URect(0, 0, 150, 40), false},
        {0, URect(5, 0, 100, 20), true},
    };
    for (const Case& c : cases)
    {
        auto* moving = new CountingLabel(URect(0, 0, 100, 20), "text", c.alignment, 0);
        // Drops whatever was counted before, so that only setFrame is judged.
        moving->invalidations = 0;
        moving->setFrame(c.frame, false);
        EXPECT_EQ(c.invalidated, moving->invalidations > 0) << c.alignment;
        moving->release();
    }
    label->release();
}

TEST(ULabel, FontComesFromTheSchemeAndClonesKeepIt)
{
    UScheme scheme;
    UScheme::setDefaultScheme(&scheme);
    ULabel label(URect(0, 0, 100, 20), "text", 1, 0);
    EXPECT_EQ(scheme.getFont(UScheme::kLabelFont).getSize(), label.getFont().getSize());
    EXPECT_EQ(scheme.getColor(UScheme::kLabelColor), label.getFont().getColor());
    UFont big(0, 24, 0, 0, 1.0f);
    label.setFont(big);
    auto* copy = static_cast<ULabel*>(label.clone());
    EXPECT_EQ(24, copy->getFont().getSize());
    EXPECT_STREQ("text", copy->getName().text());
    copy->release();
    UScheme::setDefaultScheme(nullptr);
}

using UBlinkLabels = controllertest::ControllerFixture;
namespace tp = tw::platform;

TEST_F(UBlinkLabels, BlinksInPhaseWithTheMillisecondClock)
{
    auto* label = new UBlinkLabel(URect(0, 0, 50, 20), "REC", 1, 0);
    // A blinking label does not answer to its own class name, only to ULabel's, so a check by name
    // cannot tell the two apart.
    EXPECT_FALSE(label->isKindOf("UBlinkLabel"));
    EXPECT_TRUE(label->isA("ULabel"));
    label->setBlinking(true);
    FMessage idle("Idle");
    for (int step = 0; step < 12; ++step)
    {
        const uint32 ticks = UController::getCurrentTicks();
        EXPECT_EQ(1, label->notify(&idle));
        // The phase comes from the absolute clock, not from when blinking began: 700 ticks leave
        // 200, hidden; 800 leave 300, shown. Exactly 250 is still hidden.
        EXPECT_EQ(250 < ticks % 500, label->isShown()) << ticks;
        tp::HeadlessWindowing::advanceClock(0.1);
    }
    // Off while hidden: shown again.
    while (250 < UController::getCurrentTicks() % 500)
        tp::HeadlessWindowing::advanceClock(0.05);
    // The loop above stopped in the hidden part of the period, so this idle call hides the label.
    label->notify(&idle);
    ASSERT_FALSE(label->isShown());
    label->setBlinking(false);
    EXPECT_TRUE(label->isShown());
    label->setBlinking(true);
    label->release();  // still blinking: leaves the idle handlers
}

TEST(ULabel, DrawsItsTextInItsFontAndColour)
{
    auto* label = new ULabel(URect(0, 0, 120, 20), "Cutoff 440 Hz", 0, 0);
    UFont font(0, 12, 0, 0, 1.0f);
    // Pure blue ink lets the count below look at one channel; faint edge pixels count too.
    font.setColor(UColor(0x0000FFu));
    label->setFont(font);
    {
        ViewPixels pixels(label, 120, 20);
        EXPECT_TRUE(label->draw(URect(0, 0, 120, 20)));
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x)
                inked += pixels.pixel(x, y).b > 0 ? 1 : 0;
        EXPECT_GT(inked, 40);
        pixels.writeSnapshot("label");
    }
    label->release();
}
