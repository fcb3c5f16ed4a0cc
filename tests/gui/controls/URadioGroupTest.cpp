// Radio groups: the group value and the buttons' values kept consistent in
// both directions, owned and unowned group values, the enabled state, and the
// group that builds its buttons from a string list.
#include <gtest/gtest.h>

#include <string>

#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/URadioButton.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/USwitch.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"

using namespace controltest;

namespace {

// Supplies a window to hold the groups and helpers to build and read buttons. Values pass their
// changes on as messages, so the tests call deliver() after an edit before they look at the other
// side.
class URadioGroupTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
    }
    // A radio button of its own 0..1 value, switched on or off.
    static URadioButton* button(int32 top, bool on)
    {
        auto* value = new UIntValue(0, 1);
        value->setValue(on ? 1 : 0);
        auto* made = new URadioButton(URect(0, top, 80, top + 20), value, "Choice");
        // The button holds its own reference, so after this release the value lives as long as the
        // controls that use it.
        value->release();
        return made;
    }
    // "1" for a button that is on, "0" for one that is off.
    static std::string states(const URadioGroup& group)
    {
        std::string out;
        // A button counts as on when its value is at its maximum, which is 1 for the buttons made
        // here.
        for (int32 i = 0; i < group.countButtons(); ++i)
            out += group.getButtonValue(i)->getValue() == group.getButtonValue(i)->getMax() ? '1' : '0';
        return out;
    }
    DocWindow* window = nullptr;
};

TEST_F(URadioGroupTest, AnUnownedGroupTakesTheIndexOfTheButtonThatIsOn)
{
    auto* value = new UIntValue(0, 10);
    auto* group = new URadioGroup(URect(10, 10, 110, 90), "Group", value, 0);
    // The value was made with the range 0 to 10, but the group cuts the maximum to the last
    // button's index, which is 0 while there is no button.
    EXPECT_EQ(group->getControlMax(), 0);
    group->addSubView(button(0, false));
    group->addSubView(button(20, true));
    group->addSubView(button(40, false));
    EXPECT_EQ(group->countButtons(), 3);
    EXPECT_EQ(group->getControlMax(), 2);
    // The value started at 0 and moved to 1 because the second button arrived switched on.
    EXPECT_EQ(value->getValue(), 1);
    // A control whose value is already in the group is not adopted twice.
    auto* again = new URadioButton(URect(0, 60, 80, 80), group->getButtonValue(0), "Again");
    // It may still become a sub-view; only the group's list of button values leaves it out.
    group->addSubView(again);
    EXPECT_EQ(group->countButtons(), 3);
    window->addSubView(group);
    value->release();
}

TEST_F(URadioGroupTest, AnOwnedGroupValueSetsTheButtonsAsTheyArrive)
{
    auto* value = new UIntValue(0, 2);
    Owner owner;
    // The controller is set before the group is built, since having one is what makes the value
    // owned: the group then follows the value and not the buttons.
    value->setController(&owner, 1, false);
    value->setValue(2);
    auto* group = new URadioGroup(URect(10, 10, 110, 90), "Group", value, URadioGroup::kRespectValue);
    // Button 0 arrives on while the value says 2, so it has to be switched off, and button 2,
    // which arrives off, has to be switched on: "0010".
    for (int32 i = 0; i < 4; ++i)
        group->addSubView(button(i * 20, i == 0));
    EXPECT_EQ(states(*group), "0010");
    EXPECT_EQ(value->getValue(), 2);
    window->addSubView(group);
    // Respecting the value, the maximum is the last button's index.
    EXPECT_EQ(group->getControlMax(), 3);
    deliver();
    // Bringing the buttons into line is not a user edit, so the owner hears nothing.
    EXPECT_TRUE(owner.log.empty());
    // The owner is a local object, while the value is still used by the group in the window, so
    // the link is cut before the owner goes away.
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(URadioGroupTest, ButtonsAndValueFollowEachOther)
{
    auto* value = new UIntValue(0, 10);
    Owner owner;
    auto* group = new URadioGroup(URect(10, 10, 110, 90), "Group", value, 0);
    for (int32 i = 0; i < 3; ++i)
        group->addSubView(button(i * 20, i == 0));
    window->addSubView(group);
    // The controller comes only after the buttons, so the value was unowned while they arrived and
    // took index 0 from the first button.
    value->setController(&owner, 1, false);
    deliver();

    // A button switched on becomes the choice, as a user edit.
    group->getButtonValue(2)->setValue(1);
    deliver();
    EXPECT_EQ(value->getValue(), 2);
    EXPECT_EQ(states(*group), "001");
    // Exactly one message, although the edit also made the group switch button 0 off; the log is
    // never cleared, so setting up the group sent none either.
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"});

    // A button switched off changes nothing.
    group->getButtonValue(2)->setValue(0);
    // The group does not look for another choice: the value stays at 2 even though button 2 was
    // just switched off.
    deliver();
    EXPECT_EQ(value->getValue(), 2);

    // The value picks its button, which switches the others off.
    value->setValue(1);
    deliver();
    EXPECT_EQ(states(*group), "010");
    EXPECT_EQ(value->getValue(), 1);

    // A value past the last button is held to the group's maximum.
    value->setValue(7);
    // Three buttons give a maximum index of 2, so 7 ends as 2 and the last button is on.
    deliver();
    EXPECT_EQ(value->getValue(), 2);
    EXPECT_EQ(states(*group), "001");
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(URadioGroupTest, TheGroupValuesEnabledStateReachesEveryButton)
{
    auto* value = new UIntValue(0, 10);
    // Disabled before the group exists, so the first button has to take the state over as it is
    // added, without any message being delivered.
    value->setEnabled(false);
    auto* group = new URadioGroup(URect(10, 10, 110, 90), "Group", value, 0);
    group->addSubView(button(0, false));
    EXPECT_FALSE(group->getButtonValue(0)->isEnabled());
    group->addSubView(button(20, false));
    window->addSubView(group);
    value->setEnabled(true);
    deliver();
    // The qualified call asks the view's own flag and bypasses any override, so it shows that the
    // group passed the value's state on to the view itself.
    EXPECT_TRUE(group->UView::isEnabled());
    EXPECT_TRUE(group->getButtonValue(0)->isEnabled());
    EXPECT_TRUE(group->getButtonValue(1)->isEnabled());
    value->setEnabled(false);
    deliver();
    EXPECT_FALSE(group->UView::isEnabled());
    EXPECT_FALSE(group->getButtonValue(1)->isEnabled());
    value->release();
}

TEST_F(URadioGroupTest, ACloneHoldsTheSameButtonValues)
{
    auto* value = new UIntValue(0, 10);
    auto* group = new URadioGroup(URect(10, 10, 110, 90), "Group", value, 0);
    group->addSubView(button(0, false));
    group->addSubView(button(20, false));
    auto* copy = static_cast<URadioGroup*>(group->clone());
    EXPECT_EQ(copy->countButtons(), 2);
    // The same pointer, not an equal value: the clone shares the button values with the original.
    EXPECT_EQ(copy->getButtonValue(1), group->getButtonValue(1));
    group->release();
    EXPECT_EQ(value->getMax(), 1);
    // With the original and its buttons gone, the copy's reference is the only one left on the
    // value.
    EXPECT_EQ(copy->getButtonValue(1)->getRefCount(), 1);
    // Messages still pending from before the release are run here, when the original group no
    // longer exists.
    deliver();
    // The copy keeps the values alive and still follows them.
    copy->getButtonValue(1)->setValue(1);
    deliver();
    EXPECT_EQ(value->getValue(), 1);
    copy->release();
    value->release();
}

// Adds nothing to the base fixture; it only gives the tests of the string list group and the value
// group a suite name of their own.
class URadioGroupControlTest : public URadioGroupTest
{
};

TEST_F(URadioGroupControlTest, OneButtonPerStringInEqualCells)
{
    struct Case
    {
        int32 style;
        // Right edges are not compared, so they are left at 0 here.
        URect first, third;
    };
    // The group is 240 by 60 with three strings. As a column each cell is 60 / 3 = 20 high, so the
    // third spans 40 to 60; as a row each is 240 / 3 = 80 wide, so the third starts at 160.
    const Case cases[] = {
        {URadioGroupControl::kColumn, URect(0, 0, 0, 20), URect(0, 40, 0, 60)},
        {URadioGroupControl::kRow, URect(0, 0, 0, 60), URect(160, 0, 0, 60)},
    };
    const char* strings[] = {"Low", "Mid", "High", nullptr};
    for (const Case& c : cases) {
        auto* value = new UStringListValue(strings);
        // The last string is chosen beforehand, to show that building the buttons, which start
        // without a choice of their own, does not reset the list value.
        value->setValue(2);
        auto* group = new URadioGroupControl(URect(0, 0, 240, 60), c.style, value, nullptr);
        ASSERT_EQ(group->countSubViews(), 3);
        EXPECT_EQ(value->getValue(), 2);
        UView* first = group->getFirstSubView();
        UView* third = group->getNextSubView(group->getNextSubView(first));
        EXPECT_STREQ(first->getName().text(), "Low");
        EXPECT_STREQ(third->getName().text(), "High");
        EXPECT_EQ(first->getFrame().left, c.first.left);
        EXPECT_EQ(first->getFrame().top, c.first.top);
        EXPECT_EQ(first->getFrame().bottom, c.first.bottom);
        EXPECT_EQ(third->getFrame().left, c.third.left);
        EXPECT_EQ(third->getFrame().top, c.third.top);
        EXPECT_EQ(third->getFrame().bottom, c.third.bottom);
        // This group was never put into a window, so the test itself has to release it.
        group->release();
        value->release();
    }
}

TEST_F(URadioGroupControlTest, TheListValueAndTheButtonsFollowEachOther)
{
    const char* strings[] = {"A", "B", "C", nullptr};
    auto* value = new UStringListValue(strings);
    Owner owner;
    value->setController(&owner, 1, false);
    auto* group = new URadioGroupControl(URect(10, 10, 110, 70), URadioGroupControl::kColumn, value, nullptr);
    window->addSubView(group);
    auto buttonAt = [&](int32 index) {
        UView* view = group->getFirstSubView();
        // The count is tested before it is lowered, so index 2 makes two steps and index 0 none.
        // The walk has no check for the end, so the index must be below the number of sub-views.
        while (index-- > 0)
            view = group->getNextSubView(view);
        return static_cast<UControl*>(view);
    };
    auto shown = [&] {
        std::string out;
        for (int32 i = 0; i < 3; ++i)
            out += buttonAt(i)->getControlValue() != buttonAt(i)->getControlMin() ? '1' : '0';
        return out;
    };
    value->setValue(1);
    deliver();
    EXPECT_EQ(shown(), "010");
    // Setting the list value from code sends the owner nothing, while switching a button on below
    // counts as an edit and sends one "update".
    EXPECT_TRUE(owner.log.empty());

    // Switching a button on edits the list value.
    buttonAt(2)->getValue()->setValue(buttonAt(2)->getValue()->getMax());
    deliver();
    EXPECT_EQ(value->getValue(), 2);
    EXPECT_EQ(shown(), "001");
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"});

    // A button's value replaced and gone takes nothing else with it.
    buttonAt(0)->setValue(nullptr);
    deliver();
    EXPECT_EQ(group->countSubViews(), 3);
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(URadioGroupControlTest, WithoutAValueThereAreNoButtons)
{
    auto* group = new URadioGroupControl(URect(0, 0, 100, 60), URadioGroupControl::kColumn, nullptr, nullptr);
    EXPECT_EQ(group->countSubViews(), 0);
    // Given no value, the group makes an empty string list value of its own and holds the only
    // reference, so releasing the group frees both.
    EXPECT_TRUE(group->getValue()->isA("UStringListValue"));
    EXPECT_EQ(group->getValue()->getRefCount(), 1);
    group->release();
}

TEST_F(URadioGroupControlTest, BitmapSwitchesTakeTheirImageSizeAndAShortCollectionLeavesThemEmpty)
{
    const char* strings[] = {"A", "B", "C", nullptr};
    auto* value = new UStringListValue(strings);
    auto* bitmaps = new UBitmapCollection;
    bitmaps->add(solidBitmap(16, 24, 0xFF0000));
    // Two images for three strings, so the third switch gets none.
    bitmaps->add(solidBitmap(18, 24, 0x00FF00));
    auto* group = new URadioGroupControl(URect(0, 0, 90, 30), URadioGroupControl::kRow, value, bitmaps);
    ASSERT_EQ(group->countSubViews(), 3);
    UView* view = group->getFirstSubView();
    EXPECT_TRUE(view->isA("USwitch"));
    EXPECT_EQ(view->getWidth(), 16);
    view = group->getNextSubView(view);
    // Each cell is 90 / 3 = 30 wide. A switch starts at its cell's left edge but is only as wide
    // as its image, 16 and 18 here; the one without an image fills its whole 30 by 30 cell.
    EXPECT_EQ(view->getFrame().left, 30);
    EXPECT_EQ(view->getWidth(), 18);
    view = group->getNextSubView(view);
    EXPECT_EQ(view->getFrame().left, 60);
    EXPECT_EQ(view->getWidth(), 30);
    EXPECT_EQ(view->getHeight(), 30);
    window->addSubView(group);
    // Drawing the window includes the switch that has no image to show.
    render(window);
    // Even without an image the third switch still works as a choice and moves the list value to
    // 2.
    static_cast<UControl*>(view)->getValue()->setValue(1);
    deliver();
    EXPECT_EQ(value->getValue(), 2);
    bitmaps->release();
    value->release();
}

TEST_F(URadioGroupControlTest, AValueGroupWithoutViewsKeepsOneEntryOn)
{
    auto* group = new URadioValueGroup;
    UIntValue* entries[3];
    for (UIntValue*& entry : entries)
        entry = new UIntValue(0, 1);
    group->addEntry(entries[0], "Low");
    // An entry without a name is listed under its index, here "1".
    group->addEntry(entries[1], nullptr);
    group->addEntry(entries[2], "High");
    UStringListValue* index = group->getIndexValue();
    EXPECT_EQ(index->countStrings(), 3);
    EXPECT_STREQ(index->getStringAt(1), "1");
    EXPECT_EQ(group->findValue("index"), index);
    // Lookup takes "index" or an entry's number as text. Numbers outside 0 to 2 and the entries'
    // names, such as "High", find nothing.
    EXPECT_EQ(group->findValue("2"), entries[2]);
    EXPECT_EQ(group->findValue("3"), nullptr);
    EXPECT_EQ(group->findValue("-1"), nullptr);
    EXPECT_EQ(group->findValue("High"), nullptr);

    // Editing the index switches its entry on, and the others off.
    entries[0]->setValue(1);
    deliver();
    // The begin, edit and end calls change the index the way a control does for a user, in
    // contrast to the plain setValue() used on the entries.
    index->beginEdit();
    index->edit(2);
    index->endEdit();
    deliver();
    EXPECT_EQ(entries[2]->getValue(), 1);
    EXPECT_EQ(entries[0]->getValue(), 0);

    // An entry switched on moves the index.
    entries[1]->setValue(1);
    deliver();
    EXPECT_EQ(index->getValue(), 1);
    EXPECT_EQ(entries[2]->getValue(), 0);

    // The index value outlives the group without reaching it.
    index->addRef();
    group->release();
    // The group must clear itself as controller when it goes, or a later change of the surviving
    // index would call into a destroyed object.
    EXPECT_EQ(index->getController(), nullptr);
    index->release();
    for (UIntValue* entry : entries) {
        // The group took its own references and gave them back, so the one from new remains and is
        // released here.
        EXPECT_EQ(entry->getRefCount(), 1);
        entry->release();
    }
}

}  // namespace
