/*
 * Checks a menu used as the value behind a control, numbered either by position or by tag, and the
 * pop-up menus made from such a value or from a plain integer range. The tests build a small menu,
 * hand it to a UMenuValue and read back range, text and steps. Pop-ups run without a user:
 * answerNextPopup sets the pick, and popupValueMenu must come after it. Menus and values are
 * reference counted, so a test releases what it made, and stack observers are detached before they
 * go.
 */
#include <gtest/gtest.h>

#include "core/FHostClasses.h"
#include "frame/UMenu.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UMenuValue.h"
#include "gui/values/IValue.h"
#include "platform/window/MenuWindows.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

std::string textOf(const UValue& value)
{
    FString text;
    value.getText(text);
    return text.text();
}

// A, B and a sub-menu S with C and D.
UMenu* nestedMenu()
{
    auto* menu = new UMenu;
    menu->appendItem("A", 0, nullptr, nullptr, 0);
    menu->appendItem("B", 0, nullptr, nullptr, 0);
    auto* sub = new UMenu("S");
    sub->appendItem("C", 0, nullptr, nullptr, 0);
    sub->appendItem("D", 0, nullptr, nullptr, 0);
    menu->addItem(sub);
    return menu;
}

// Tag 10, a separator with tag 0, tag 20.
UMenu* taggedMenu()
{
    auto* menu = new UMenu;
    menu->appendItem("Ten", 10, nullptr, nullptr, 0);
    menu->appendItem("~-~", 0, nullptr, nullptr, 0);
    menu->appendItem("Twenty", 20, nullptr, nullptr, 0);
    return menu;
}

}  // namespace

class UMenuValueTest : public ControlFixture
{
};

TEST_F(UMenuValueTest, IndexModeCountsTheLeavesOfSubMenus)
{
    UMenu* menu = nestedMenu();
    // Positions run through the sub-menu: A is 0, B 1, C 2 and D 3. S takes no number of its own,
    // so the maximum is 3.
    auto* value = new UMenuValue(menu, false);
    // The value holds its own reference, so the menu lives on until value->release().
    menu->release();
    EXPECT_EQ(value->getMin(), 0);
    EXPECT_EQ(value->getMax(), 3);
    EXPECT_TRUE(value->getUMenu()->getItemFlags() & 0x400) << "no access letters";
    value->setValue(2);
    EXPECT_EQ(textOf(*value), "C");
    // Stepping down from C at 2 leaves the sub-menu and lands on B at 1.
    value->decrement();
    EXPECT_EQ(value->getValue(), 1);
    value->setValue(3);
    value->increment();
    EXPECT_EQ(value->getValue(), 3) << "no wrap";
    value->release();
}

TEST_F(UMenuValueTest, TagModeSkipsSeparatorsAndTakesAnyInteger)
{
    UMenu* menu = taggedMenu();
    auto* value = new UMenuValue(menu, true);
    menu->release();
    // The minimum is 0 although the lowest tag on a real entry is 10; the maximum is the highest
    // tag.
    EXPECT_EQ(value->getMin(), 0);
    EXPECT_EQ(value->getMax(), 20);
    value->setValue(20);
    EXPECT_EQ(textOf(*value), "Twenty");
    // The step goes by entries, not by numbers: from 20 it passes the separator and lands on 10. A
    // second step finds no entry before that and leaves the value alone.
    value->decrement();
    EXPECT_EQ(value->getValue(), 10);
    value->decrement();
    EXPECT_EQ(value->getValue(), 10);
    // No entry carries 15, so the text is the placeholder " - " and a step has no starting place.
    value->setValue(15);
    EXPECT_EQ(textOf(*value), " - ");
    value->increment();
    EXPECT_EQ(value->getValue(), 15) << "no entry to step from";
    value->setValue(65536);
    EXPECT_EQ(value->getValue(), 65536) << "tag mode does not clamp";
    value->release();
}

TEST_F(UMenuValueTest, AnEmptyMenuHasAnEmptyRange)
{
    // A null menu is accepted. Tag mode then reports 0 to 0, while position mode reports 0 to -1,
    // the entry count less one, so a loop over that range runs zero times.
    auto* tagged = new UMenuValue(nullptr, true);
    EXPECT_EQ(tagged->getMin(), 0);
    EXPECT_EQ(tagged->getMax(), 0);
    auto* indexed = new UMenuValue(nullptr, false);
    EXPECT_EQ(indexed->getMin(), 0);
    EXPECT_EQ(indexed->getMax(), -1);
    // With no entries there is nothing to pick, and the result is -1, the same as for a dismissed
    // pop-up.
    EXPECT_EQ(popupValueMenu(UPoint(10, 10), indexed, false, false), -1);
    tagged->release();
    indexed->release();
}

TEST_F(UMenuValueTest, ACopySharesTheMenuAndComponentsSeeTheOptionMenuFace)
{
    UMenu* menu = nestedMenu();
    auto* value = new UMenuValue(menu, false);
    auto* copy = static_cast<UMenuValue*>(value->clone());
    EXPECT_EQ(copy->getUMenu(), menu);
    // One reference from new, one from the value and one from its clone make 3; releasing the last
    // two brings it back to 1.
    EXPECT_EQ(menu->getRefCount(), 3);
    copy->release();
    value->release();
    EXPECT_EQ(menu->getRefCount(), 1);
    menu->release();

    runStartupFunctions();
    FUnknown* made = FHostClasses::findClass(UMenuValue::classId.bytes());
    ASSERT_NE(made, nullptr);
    void* face = nullptr;
    // A successful queryInterface adds a reference, which is why both options and made are
    // released below.
    ASSERT_EQ(made->queryInterface(IOptionMenu::iid.bytes(), &face), 0);
    auto* options = static_cast<IOptionMenu*>(face);
    EXPECT_FALSE(options->isUseTags());
    options->setUseTags(true);
    EXPECT_TRUE(options->isUseTags());
    EXPECT_NE(options->getMenu(), nullptr);
    options->release();
    made->release();
}

TEST_F(UMenuValueTest, APopupPickIsOneBracketedUserEdit)
{
    UMenu* menu = taggedMenu();
    auto* value = new UMenuValue(menu, true);
    menu->release();
    value->setValue(10);
    Owner owner;
    value->setController(&owner, 1, false);
    // Answers count from 1 and include the separator: Ten is 1, the separator 2, Twenty 3. The
    // result counts from 0, hence 2, while the value takes the tag 20.
    tp::HeadlessMenus::answerNextPopup(nullptr, 3);  // "Twenty"
    EXPECT_EQ(popupValueMenu(UPoint(50, 50), value, false, false), 2);
    EXPECT_EQ(value->getValue(), 20);
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"});
    EXPECT_FALSE(value->getUMenu()->getItem(0)->isChecked()) << "the mark goes again";

    owner.log.clear();
    // Answer 0 dismisses the pop-up: the result is -1, the value stays and the owner hears
    // nothing.
    tp::HeadlessMenus::answerNextPopup(nullptr, 0);
    EXPECT_EQ(popupValueMenu(UPoint(50, 50), value, false, false), -1);
    EXPECT_EQ(value->getValue(), 20);
    EXPECT_TRUE(owner.log.empty());
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UMenuValueTest, PlainValuesPopUpTheirOwnTexts)
{
    auto* value = new UIntValue(5, 9);
    value->setValue(6);
    // The fourth row of 5 to 9 is 5 + 3 = 8. Unlike the menu value above, the call returns the new
    // value here and not the row.
    tp::HeadlessMenus::answerNextPopup(nullptr, 4);
    EXPECT_EQ(popupValueMenu(UPoint(50, 50), value, false, false), 8) << "minimum + position";
    EXPECT_EQ(value->getValue(), 8);
    value->release();
}

TEST_F(UMenuValueTest, BuildingAValueMenuNeverMovesTheLiveValue)
{
    auto* value = new UIntValue(1, 4);
    value->setValue(3);
    // Flushes the change from setValue(3) before the counter is attached; otherwise it could be
    // counted as one made by the menu building.
    deliver();
    ChangeCounter counter;
    value->addDependent(&counter);
    Owner target;
    UMenu* menu = buildValueMenu(value, &target, true, false);
    deliver();
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(value->getValue(), 3);
    ASSERT_EQ(menu->getItemCount(), 4);
    // Rows follow the range from its minimum: row 0 is 1, row 3 carries tag 4, and the check sits
    // on row 2 because the value is 3.
    EXPECT_STREQ(menu->getItem(0)->getTitle(), "1");
    EXPECT_EQ(menu->getItem(3)->getTag(), 4);
    EXPECT_EQ(menu->getItem(0)->getTarget(), &target);
    EXPECT_TRUE(menu->getItem(2)->isChecked());
    EXPECT_FALSE(menu->getItem(1)->isChecked());
    EXPECT_TRUE(menu->getItemFlags() & 4) << "menu break";
    menu->release();
    value->removeDependent(&counter);
    value->release();
}

TEST_F(UMenuValueTest, AHugeRangeMakesABoundedMenu)
{
    // This range has 4294967296 values, more than an int32 can count, so the number of rows has to
    // be capped without overflowing.
    auto* value = new UIntValue(INT32_MIN, INT32_MAX);
    UMenu* menu = buildValueMenu(value, nullptr, false, true);
    EXPECT_EQ(menu->getItemCount(), kMaxValueMenuEntries);
    menu->release();
    value->setMin(5);
    value->setMax(2);  // inverted
    // With 5 as minimum and 2 as maximum the menu has no rows, but it is still a real object that
    // must be released.
    menu = buildValueMenu(value, nullptr, false, true);
    EXPECT_EQ(menu->getItemCount(), 0);
    menu->release();
    value->release();
}
