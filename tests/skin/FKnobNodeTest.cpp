/*
 * Checks how a knob element turns attribute texts into style bits, an offset and the knob mode.
 * Style bits and offset are kept in the node, while the mode goes to a setting shared by all
 * knobs, so the test saves it first and puts it back last.
 */
#include <gtest/gtest.h>

#include "gui/controls/UKnob.h"
#include "skin/FKnobNode.h"

TEST(FKnobNodeTest, StyleWordsCountOnlyWhole)
{
    struct Case
    {
        const char* style;
        int32 bits;
    };
    // Blanks and commas both separate words. "showvalues" gives 0 because the known word is only
    // part of it.
    for (const Case& c : {Case{"popup-slider", UKnob::kPopupSlider},
                          Case{"alphaDial rotate-handle", UKnob::kAlphaDial | UKnob::kRotateHandle},
                          Case{"showvalue,popup-slider", UKnob::kShowValue | UKnob::kPopupSlider},
                          Case{"showvalues", 0}, Case{"", 0}, Case{nullptr, 0}})
    {
        FKnobNode node("gain", URect(0, 0, 40, 40));
        node.setStyle(c.style);
        EXPECT_EQ(node.getKnobStyle(), c.bits) << (c.style ? c.style : "(null)");
    }
}

TEST(FKnobNodeTest, OffsetAndKnobMode)
{
    FKnobNode node("gain", URect(0, 0, 40, 40));
    node.setOffset("12,-3");
    EXPECT_EQ(node.getOffset().h, 12);
    EXPECT_EQ(node.getOffset().v, -3);
    // A text without numbers resets the offset, so the earlier 12 must not survive.
    node.setOffset("twelve");
    EXPECT_EQ(node.getOffset().h, 0);
    const int16 saved = UKnob::getKnobMode();
    node.setKnobMode("linear");
    EXPECT_EQ(UKnob::getKnobMode(), UKnob::kLinear);
    node.setKnobMode("relativ-circular");
    EXPECT_EQ(UKnob::getKnobMode(), UKnob::kRelativeCircular);
    node.setKnobMode("spiral");
    EXPECT_EQ(UKnob::getKnobMode(), UKnob::kRelativeCircular) << "an unknown word leaves the mode";
    node.setKnobMode("circular");
    EXPECT_EQ(UKnob::getKnobMode(), UKnob::kCircular) << "not found inside relativ-circular";
    // The EXPECT checks above do not leave the test when they fail, so this line is still reached.
    UKnob::setKnobMode(saved);
}
