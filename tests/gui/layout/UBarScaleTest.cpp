// Bar scales: the parts painted for plain and centred bars in both
// directions, the peak mark, the wheel and a peak value that dies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessage.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UBarScale.h"
#include "gui/values/UIntValue.h"

using namespace layouttest;

namespace {

using Painted = std::vector<std::string>;

// One scale to paint and the calls its callback must receive, in order. Each string is the part
// number, 1 for the bar or peak mark and 0 for the background, then left, top, right and bottom.
struct BarCase
{
    const char* name;
    int32 style;
    URect frame;
    int32 value;  // of 0..100
    int32 peak;   // of 0..100, -1 for no peak value
    Painted expected;
};

// A vertical bar grows from the bottom: 25 of 100 in a height of 120 is 30, so it covers 90 to
// 120. A centred bar runs between the middle and the value, with background on both sides: 75 of
// 100 paints 50 to 75. The peak mark is 2 thick and comes last, over the other parts. At 80 it
// covers 78 to 80 horizontally, and at 50 in a height of 120 it covers 60 to 62. Parts without any
// extent are not reported at all.
const BarCase kBarCases[] = {
    {"vertical at a quarter", UBarScale::kVertical, URect(0, 0, 16, 120), 25, -1, {"1 0,90,16,120", "0 0,0,16,90"}},
    {"horizontal at 0.3", 0, URect(0, 0, 100, 10), 30, -1, {"1 0,0,30,10", "0 30,0,100,10"}},
    {"full: no background", UBarScale::kVertical, URect(0, 0, 16, 120), 100, -1, {"1 0,0,16,120"}},
    {"empty: no bar", 0, URect(0, 0, 100, 10), 0, -1, {"0 0,0,100,10"}},
    {"centred horizontal at the middle", UBarScale::kCentered, URect(0, 0, 100, 10), 50, -1,
     {"0 0,0,50,10", "0 50,0,100,10"}},
    {"centred horizontal above", UBarScale::kCentered, URect(0, 0, 100, 10), 75, -1,
     {"1 50,0,75,10", "0 0,0,50,10", "0 75,0,100,10"}},
    {"centred horizontal below", UBarScale::kCentered, URect(0, 0, 100, 10), 20, -1,
     {"1 20,0,50,10", "0 0,0,20,10", "0 50,0,100,10"}},
    {"centred vertical above", UBarScale::kCentered | UBarScale::kVertical, URect(0, 0, 10, 100), 75, -1,
     {"1 0,25,10,50", "0 0,0,10,25", "0 0,50,10,100"}},
    {"centred vertical below", UBarScale::kCentered | UBarScale::kVertical, URect(0, 0, 10, 100), 25, -1,
     {"1 0,50,10,75", "0 0,0,10,50", "0 0,75,10,100"}},
    {"vertical peak", UBarScale::kVertical, URect(0, 0, 16, 120), 25, 50,
     {"1 0,90,16,120", "0 0,0,16,90", "1 0,60,16,62"}},
    {"horizontal peak", 0, URect(0, 0, 100, 10), 30, 80, {"1 0,0,30,10", "0 30,0,100,10", "1 78,0,80,10"}},
    {"a peak at 0 paints no mark", UBarScale::kVertical, URect(0, 0, 16, 120), 25, 0,
     {"1 0,90,16,120", "0 0,0,16,90"}},
};

}  // namespace

TEST(UBarScaleTest, PaintsThePartsOfEachCase)
{
    for (const BarCase& c : kBarCases)
    {
        SCOPED_TRACE(c.name);
        // The callback holds this by reference, so it must outlive the scale; a fresh one for each
        // case keeps the cases apart.
        Painted painted;
        auto* value = new UIntValue(0, 100);
        value->setValue(c.value);
        UIntValue* peak = nullptr;
        // Only a negative peak leaves the pointer null. A peak of 0 still makes a value object,
        // which is how having no peak and a peak at 0 are told apart.
        if (c.peak >= 0)
        {
            peak = new UIntValue(0, 100);
            peak->setValue(c.peak);
        }
        auto* scale = new UBarScale(
            c.frame, c.style,
            [&painted](int32 part, UBarScale*, UDrawPort&, const URect& rect) {
                painted.push_back(std::to_string(part) + " " + rectText(rect));
            },
            value, peak);
        // The rectangle to draw is in the scale's own coordinates, so it starts at 0,0 whatever
        // the frame's position.
        scale->draw(URect(0, 0, c.frame.getWidth(), c.frame.getHeight()));
        EXPECT_EQ(painted, c.expected);
        // The scale goes first, while the test still holds its references to both values.
        scale->release();
        if (peak)
            peak->release();
        value->release();
    }
}

TEST(UBarScaleTest, FrameBackgroundWheelAndEditing)
{
    Painted painted;
    auto* value = new UIntValue(0, 100);
    value->setValue(40);
    auto* scale = new UBarScale(
        URect(5, 5, 21, 125), UBarScale::kVertical,
        [&painted](int32 part, UBarScale*, UDrawPort&, const URect& rect) {
            painted.push_back(std::to_string(part) + " " + rectText(rect));
        },
        value, nullptr);
    scale->drawBackground(URect(0, 0, 16, 120));
    // The background is a single call with part 2, and its rectangle starts at 0,0 although the
    // frame starts at 5,5.
    EXPECT_EQ(painted, Painted{"2 0,0,16,120"});
    EXPECT_FALSE(scale->isEditable());
    EXPECT_EQ(scale->getPeakPosition(), 0.0f);

    FMessage wheel("Wheel");
    wheel.setIntAttr("Axis", 1);
    wheel.setIntAttr("Distance", 3);
    // The scale is not editable: notify answers 1 for the wheel message, yet the value stays at
    // 40.
    EXPECT_EQ(scale->notify(&wheel), 1);
    EXPECT_EQ(value->getValue(), 40);
    EXPECT_FALSE(scale->redraw(URect(0, 0, 16, 120)));  // not visible
    scale->release();
    value->release();

    // Built without any value, the scale must answer 0 and not reach through a null pointer.
    UBarScale empty;
    EXPECT_EQ(empty.getBarPosition(), 0.0f);
}

TEST(UBarScaleTest, ForgetsAPeakValueThatDies)
{
    auto* peak = new UIntValue(0, 100);
    peak->setValue(60);
    // Neither a callback nor a main value is given, so only the peak can supply a position: 60 of
    // 0 to 100 is 0.6.
    auto* scale = new UBarScale(URect(0, 0, 16, 120), UBarScale::kVertical, nullptr, nullptr, peak);
    EXPECT_EQ(scale->getPeakValue(), peak);
    EXPECT_FLOAT_EQ(scale->getPeakPosition(), 0.6f);
    scale->update(peak, 1);  // a change redraws; invisible here, so nothing
    // This drops the last reference, which shows that the scale keeps none of its own. It must
    // clear its pointer when the value dies, or the calls below would use a dead object.
    peak->release();
    EXPECT_EQ(scale->getPeakValue(), nullptr);
    EXPECT_EQ(scale->getPeakPosition(), 0.0f);
    scale->draw(URect(0, 0, 16, 120));  // no callback, no peak: nothing to do
    scale->release();
}
