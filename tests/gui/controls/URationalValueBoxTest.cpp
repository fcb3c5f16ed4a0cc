/*
 * Tests a control that shows a fraction as a text field between two arrow boxes, one for the
 * numerator and one for the denominator. All three parts work on one URationalValue: an arrow
 * click or typed text changes the fraction, and after deliver() the other parts show the new
 * state. The helpers compare fractions as plain pairs, so 5/5 and 1/1 count as different. The
 * tests also cover the limits, the disabled state and a value that is not a fraction.
 */
#include <gtest/gtest.h>

#include <utility>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/URationalValueBox.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/values/URationalValue.h"
#include "gui/values/UStringValue.h"

using namespace controltest;

namespace {

using Fraction = std::pair<int32, int32>;

Fraction fractionOf(URationalValue* value)
{
    return {value->getNumerator(), value->getDenominator()};
}

Fraction arrowsOf(URationalValueBox* box)
{
    return {box->getNumeratorBox()->getControlValue(), box->getDenominatorBox()->getControlValue()};
}

void clickUp(UUpDownBox* arrows)
{
    // One pixel below the top edge lies in the upper arrow; the press alone makes the step,
    // without a release.
    arrows->onMouseDown(UPoint(arrows->getBounds().left + 2, arrows->getBounds().top + 1));
}

void clickDown(UUpDownBox* arrows)
{
    arrows->onMouseDown(UPoint(arrows->getBounds().left + 2, arrows->getBounds().bottom - 1));
}

std::string textOf(UTextDisplay* display)
{
    FString text;
    display->getText(text);
    // The characters are copied into the returned string, since the local FString is gone once the
    // function returns.
    return text.text();
}

}  // namespace

class URationalValueBoxTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
    }
    // The window takes the new box over, so a test releases only the value it made itself.
    URationalValueBox* add(UValue* value, int32 style = 0)
    {
        auto* box = new URationalValueBox(URect(10, 10, 70, 28), style, nullptr, value);
        window->addSubView(box);
        return box;
    }
    DocWindow* window = nullptr;
};

TEST_F(URationalValueBoxTest, ComposesTheFieldAndBothArrowBoxes)
{
    auto* value = new URationalValue;
    value->setRational(3, 4);
    URationalValueBox* box = add(value);
    EXPECT_EQ(arrowsOf(box), Fraction(3, 4));
    EXPECT_EQ(textOf(box->getTextField()), "3/4");
    // The box is 60 by 18. The field overlaps the numerator arrows by one pixel, 9 against 10, and
    // the denominator arrows reach one pixel past the box's width and height.
    EXPECT_EQ(box->getTextField()->getFrame(), URect(9, 0, 51, 18));
    EXPECT_EQ(box->getNumeratorBox()->getFrame(), URect(0, 0, 10, 19));
    EXPECT_EQ(box->getDenominatorBox()->getFrame(), URect(51, 0, 61, 19));
    EXPECT_EQ(box->getNumeratorBox()->getValue()->getTag(), URationalValueBox::kNumeratorTag);
    EXPECT_EQ(box->getDenominatorBox()->getValue()->getTag(), URationalValueBox::kDenominatorTag);
    EXPECT_EQ(box->getDenominatorBox()->getControlMin(), 1);
    EXPECT_TRUE(box->getNumeratorBox()->getValue()->isDiscrete());
    EXPECT_TRUE(box->isEditable());
    EXPECT_TRUE(box->isKindOf("UTextDisplay"));
    value->release();

    URationalValueBox* own = add(nullptr, UTextDisplay::kLed);
    ASSERT_NE(own->getTarget(), nullptr);
    // Without a value the box makes its own fraction, which starts at 1/1 so that the denominator
    // is valid.
    EXPECT_EQ(fractionOf(own->getTarget()), Fraction(1, 1));
    EXPECT_EQ(own->getTarget()->getRefCount(), 2) << "only the box and its field hold the fraction";
    EXPECT_EQ(own->getTextField()->getFrame(), URect(7, 0, 53, 18));
}

TEST_F(URationalValueBoxTest, ArrowsEditTheFractionAndFollowIt)
{
    auto* value = new URationalValue;
    value->setRational(3, 4);
    Owner owner;
    value->setController(&owner, 1, false);
    URationalValueBox* box = add(value);
    clickUp(box->getDenominatorBox());
    deliver();
    EXPECT_EQ(fractionOf(value), Fraction(3, 5));
    EXPECT_EQ(arrowsOf(box), Fraction(3, 5));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"update"})) << "the owner hears one user edit";
    clickDown(box->getNumeratorBox());
    deliver();
    EXPECT_EQ(fractionOf(value), Fraction(2, 5));
    EXPECT_EQ(textOf(box->getTextField()), "2/5");
    clickUp(box->getNumeratorBox());
    clickUp(box->getNumeratorBox());
    clickUp(box->getNumeratorBox());
    deliver();
    // Three clicks queued before one deliver() add up, from 2 to 5, and the result stays 5/5
    // without being reduced.
    EXPECT_EQ(fractionOf(value), Fraction(5, 5));
    EXPECT_EQ(arrowsOf(box), Fraction(5, 5));
    // Puts the denominator at its lower limit, so that the next click down has nowhere to go.
    value->setRational(3, 1);
    deliver();
    clickDown(box->getDenominatorBox());
    deliver();
    EXPECT_EQ(fractionOf(value), Fraction(3, 1)) << "the denominator stops at 1";
    value->setRational(10000, 1);
    deliver();
    clickUp(box->getNumeratorBox());
    deliver();
    EXPECT_EQ(fractionOf(value), Fraction(10000, 1)) << "the numerator stops at 10000";
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(URationalValueBoxTest, TypedTextIsStoredAndTheArrowsFollow)
{
    auto* value = new URationalValue;
    URationalValueBox* box = add(value);
    box->getTextField()->setText("7/8");
    deliver();
    EXPECT_EQ(fractionOf(value), Fraction(7, 8));
    EXPECT_EQ(arrowsOf(box), Fraction(7, 8));
    value->release();
}

TEST_F(URationalValueBoxTest, ADisabledFractionDisablesTheBoxAndFreezesTheArrows)
{
    auto* value = new URationalValue;
    value->setRational(3, 4);
    URationalValueBox* box = add(value);
    value->setEnabled(false);
    // The fraction itself accepts 5/8 while disabled, but the arrows keep showing 3/4 until it is
    // enabled again and they catch up.
    value->setRational(5, 8);
    deliver();
    EXPECT_FALSE(box->UView::isEnabled());
    EXPECT_EQ(arrowsOf(box), Fraction(3, 4));
    value->setEnabled(true);
    deliver();
    EXPECT_TRUE(box->UView::isEnabled());
    EXPECT_EQ(arrowsOf(box), Fraction(5, 8));
    value->release();
}

TEST_F(URationalValueBoxTest, StyleAndOtherValues)
{
    auto* text = new UStringValue("x");
    URationalValueBox* box = add(text);
    // A string value is no fraction, so there is no target, though the box still shows its text.
    EXPECT_EQ(box->getTarget(), nullptr);
    const int32 before = box->getDenominatorBox()->getControlValue();
    clickUp(box->getDenominatorBox());
    EXPECT_EQ(box->getDenominatorBox()->getControlValue(), before + 1) << "without a fraction only the arrow moves";
    EXPECT_EQ(textOf(box), "x");
    box->setStyle(UTextDisplay::kBorder | UTextDisplay::kLed);
    EXPECT_EQ(box->getStyle() & (UTextDisplay::kBorder | UTextDisplay::kLed),
              UTextDisplay::kBorder | UTextDisplay::kLed);
    // Only the LED style is handed on to the inner field; the border stays with the box, so it is
    // not drawn twice.
    EXPECT_EQ(box->getTextField()->getStyle() & UTextDisplay::kBorder, 0);
    EXPECT_NE(box->getTextField()->getStyle() & UTextDisplay::kLed, 0);
    text->release();
}
