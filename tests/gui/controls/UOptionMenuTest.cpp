/*
 * Drives a drop-down control through its mouse, wheel and key handlers and checks the value behind
 * it, the messages its owner hears, and its layout and drawing. Menu pop-ups are answered ahead of
 * time with answerNextPopup, whereas the list pop-up runs its own loop and is worked by a timed
 * Script while onMouseDown is still waiting. The fixture opens one window per test, and the add
 * helper puts a menu on it. Values created by a test stay the test's to release, and owners on the
 * stack are detached before they go out of scope.
 */
#include <gtest/gtest.h>

#include "frame/UMenu.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UMenuValue.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/MenuWindows.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

// A string list whose owner hears the edit brackets.
class BracketedList : public UStringListValue
{
public:
    explicit BracketedList(const char** strings) : UStringListValue(strings) { setFlag(kEditMessages, true); }
};

// Sends a Wheel message straight to the menu's notify and returns its result, which is 1 when the
// menu has taken the message. The Axis attribute is left out for 0, so the default call also
// covers a message without one.
int32 wheel(UOptionMenu& menu, int64 distance, int64 axis = 0)
{
    FMessage message("Wheel");
    message.setIntAttr("Distance", distance);
    if (axis)
        message.setIntAttr("Axis", axis);
    return menu.notify(&message);
}

}  // namespace

class UOptionMenuTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
    }
    // Places the menu at 10, 10 in the window, which keeps it from then on: callers do not release
    // the menu, only the value they passed in.
    UOptionMenu* add(UValue* value, int32 style)
    {
        auto* menu = new UOptionMenu(URect(10, 10, 150, 30), style, value, nullptr, -1);
        window->addSubView(menu);
        return menu;
    }
    DocWindow* window = nullptr;
};

TEST_F(UOptionMenuTest, AStringListPopsUpItsTextsWithSeparatorsAndBracketsEveryPick)
{
    const char* strings[] = {"A", "~-~", "B", nullptr};
    auto* value = new BracketedList(strings);
    Owner owner;
    value->setController(&owner, 1, false);
    UOptionMenu* menu = add(value, 0);
    // The separator counts as a row, so answer 3 is B, whose index in the list is 2.
    tp::HeadlessMenus::answerNextPopup(nullptr, 3);
    // The pop-up runs to its end inside this call, so value and log can be checked right after it.
    EXPECT_TRUE(menu->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ(value->getValue(), 2);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"BeginEdit", "update", "EndEdit"}));
    owner.log.clear();
    tp::HeadlessMenus::answerNextPopup(nullptr, 3);  // B again: no edit, still a bracket
    menu->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
    EXPECT_FALSE(menu->isMenuOpen());
    // The owner lives on the stack, so the value must let go of it before the function ends.
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UOptionMenuTest, TheWheelStepsOverSeparatorsOneNotchAtATime)
{
    const char* strings[] = {"A", "~-~", "B", nullptr};
    auto* value = new UStringListValue(strings);
    value->setValue(2);
    UOptionMenu* menu = add(value, 0);
    // A distance of 3 still moves by one entry. From B at 2 that entry is A at 0, since the
    // separator at 1 is stepped over.
    EXPECT_EQ(wheel(*menu, 3), 1);
    EXPECT_EQ(value->getValue(), 0) << "down one, past the separator";
    EXPECT_EQ(wheel(*menu, 1, 2), 1);
    EXPECT_EQ(value->getValue(), 0) << "the horizontal wheel changes nothing";
    value->release();
}

TEST_F(UOptionMenuTest, PopupSelectShowsAListOfTheRange)
{
    auto* value = new UIntValue(3, 6);
    value->setValue(5);
    UOptionMenu* menu = add(value, UOptionMenu::kPopupSelect);
    Script script;
    int32 rows = 0;
    int32 selected = -1;
    // onMouseDown does not return while the list is open, so the list has to be examined and
    // clicked from a timed step. What it finds is copied to locals because the checks run after
    // the list has closed.
    script.at(0.1, [&] {
        auto* popup = static_cast<UWindow*>(desktop->getPopupPlane()->getFirstSubView());
        ASSERT_NE(popup, nullptr);
        auto* list = static_cast<UMatrixView*>(popup->getFirstSubView());
        rows = list->getRowCount();
        selected = list->getFirstSelectedRow();
        const URect frame = popup->getFrame();
        // Five pixels inside the top left corner lies on row 0, so the click picks the minimum, 3.
        Script::mouse(tp::kEventMouseDown, frame.left + 5, frame.top + 5);
        Script::mouse(tp::kEventMouseUp, frame.left + 5, frame.top + 5);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    menu->onMouseDown(UPoint(5, 5));
    // The range 3 to 6 gives four rows, and the value 5 sits on row 5 - 3 = 2.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(value->getValue(), 3);
    value->release();
}

// The list pop-up of a tag-mode value selects the first row with the
// value's tag, row 0 included, and row 0 when no row has it.
TEST_F(UOptionMenuTest, TheListPopupOfTagsSelectsTheFirstRowWithTheTag)
{
    // Tag 7 is on rows 0 and 2 and the first wins; tag 3 is on row 1; tag 5 is on none, so row 0
    // is selected. That fallback is for display: the value must still be 5 afterwards.
    for (const auto& [tag, row] : {std::pair{7, 0}, std::pair{3, 1}, std::pair{5, 0}}) {
        auto* entries = new UMenu;
        entries->appendItem("Seven", 7, nullptr, nullptr, 0);
        entries->appendItem("Three", 3, nullptr, nullptr, 0);
        entries->appendItem("Seven again", 7, nullptr, nullptr, 0);
        auto* menu = new UOptionMenu(URect(10, 10, 150, 30), UOptionMenu::kPopupSelect, entries, nullptr, -1, true);
        // The option menu keeps the entries alive through its value, so the test can drop its own
        // reference at once.
        entries->release();
        window->addSubView(menu);
        menu->getValue()->setValue(tag);
        Script script;
        int32 selected = -1;
        script.at(0.1, [&] {
            auto* popup = static_cast<UWindow*>(desktop->getPopupPlane()->getFirstSubView());
            ASSERT_NE(popup, nullptr);
            selected = static_cast<UMatrixView*>(popup->getFirstSubView())->getFirstSelectedRow();
            // A click beside the list picks nothing and leaves the pointer
            // off the next case's list.
            const URect frame = popup->getFrame();
            Script::mouse(tp::kEventMouseDown, frame.right + 40, frame.bottom + 40);
            Script::mouse(tp::kEventMouseUp, frame.right + 40, frame.bottom + 40);
        });
        Watchdog watchdog(*controller, nullptr, 5000);
        menu->onMouseDown(UPoint(5, 5));
        EXPECT_EQ(selected, row) << "tag " << tag;
        EXPECT_EQ(menu->getValue()->getValue(), tag) << "tag " << tag;
        // Taking the view off the window hands it back to the test, which then has to release it.
        // The next case puts its menu in the same place.
        window->removeSubView(menu);
        menu->release();
    }
}

TEST_F(UOptionMenuTest, MenuValuesInTagModeEditTheTag)
{
    auto* entries = new UMenu;
    entries->appendItem("Low", 10, nullptr, nullptr, 0);
    // 65536 has nothing in its low 16 bits, so a tag cut to 16 bits anywhere on the way would come
    // out as 0.
    entries->appendItem("High", 65536, nullptr, nullptr, 0);
    auto* menu = new UOptionMenu(URect(10, 10, 150, 30), 0, entries, nullptr, -1, true);
    entries->release();
    window->addSubView(menu);
    menu->getValue()->setValue(10);
    tp::HeadlessMenus::answerNextPopup(nullptr, 2);
    menu->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(menu->getValue()->getValue(), 65536) << "the whole tag, not its low half";
    FString shown;
    menu->getText(shown);
    EXPECT_STREQ(shown.text(), "High");
}

TEST_F(UOptionMenuTest, ACommandMenuShowsItsTitleAndAppliesEveryPick)
{
    auto* entries = new UMenu("Actions");
    entries->appendItem("One", 0, nullptr, nullptr, 0);
    entries->appendItem("Two", 0, nullptr, nullptr, 0);
    // With kCommandMenu the field shows the title of the menu, "Actions", and not the text of the
    // current entry.
    auto* menu = new UOptionMenu(URect(10, 10, 150, 30), UOptionMenu::kCommandMenu, entries, nullptr, -1, false);
    entries->release();
    window->addSubView(menu);
    Owner owner;
    menu->getValue()->setController(&owner, 1, false);
    FString shown;
    menu->getText(shown);
    EXPECT_STREQ(shown.text(), "Actions");
    // Position 1 is value 0, which is already set. In an ordinary menu picking the current entry
    // sends no update, as the string list test shows; a command has to run again, so here the
    // update is expected.
    tp::HeadlessMenus::answerNextPopup(nullptr, 1);  // the current entry
    menu->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"});
    EXPECT_EQ(wheel(*menu, 1), 1);
    EXPECT_EQ(menu->getValue()->getValue(), 0) << "no wheel for a command menu";
    // The window and its menu outlast this function, so the value must not keep a pointer to the
    // owner on the stack.
    menu->getValue()->setController(nullptr, 0, false);
}

TEST_F(UOptionMenuTest, KeysStepWithoutModifiers)
{
    auto* value = new UIntValue(0, 9);
    value->setValue(5);
    UOptionMenu* menu = add(value, 0);
    EXPECT_TRUE(menu->onKeyDown(UKeyCode(0, UVirtualKeys::kHome, 0)));
    EXPECT_EQ(value->getValue(), 0);
    // Up lowers the value. At the minimum it changes nothing, yet the key still counts as handled.
    EXPECT_TRUE(menu->onKeyDown(UKeyCode(0, UVirtualKeys::kUp, 0)));
    EXPECT_EQ(value->getValue(), 0);
    // With a modifier the same key is refused, which leaves it to other handlers.
    EXPECT_FALSE(menu->onKeyDown(UKeyCode(0, UVirtualKeys::kUp, UKeyCode::kShift)));
    EXPECT_TRUE(menu->onKeyDown(UKeyCode(0, UVirtualKeys::kEnd, 0)));
    EXPECT_EQ(value->getValue(), 9);
    EXPECT_TRUE(menu->onKeyDown(UKeyCode(0, UVirtualKeys::kPadMinus, 0)));
    EXPECT_EQ(value->getValue(), 8);
    EXPECT_FALSE(menu->onKeyDown(UKeyCode('x', 0, 0)));
    value->release();
}

TEST_F(UOptionMenuTest, TheArrowAreaNarrowsTheFieldByStyle)
{
    struct Case
    {
        int32 style;
        int32 arrow;
    };
    // For a width of 140 the right edge becomes 128 for the plain style, 133 for the LED style and
    // 140 without a drop-down. The border style is first inset by 2 to 138 and then loses 15,
    // giving 123.
    const Case cases[] = {{0, 12}, {UTextDisplay::kBorder, 15}, {UTextDisplay::kLed, 7}, {UOptionMenu::kNoDropDown, 0}};
    for (const Case& c : cases) {
        UOptionMenu menu(URect(0, 0, 140, 20), c.style | UTextDisplay::kSizeDisplay, nullptr, nullptr, -1);
        EXPECT_EQ(menu.getArrowWidth(), c.arrow);
        URect expected(0, 0, 140, 20);
        if (c.style & UTextDisplay::kBorder)
            expected.inset(2, 2);
        expected.right -= c.arrow;
        EXPECT_EQ(menu.getBounds(), expected) << c.style;
    }
    // This menu has kRollover and no kSizeDisplay, and its bounds stay the full rectangle.
    UOptionMenu rollover(URect(0, 0, 140, 20), UOptionMenu::kRollover, nullptr, nullptr, -1);
    EXPECT_EQ(rollover.getBounds(), URect(0, 0, 140, 20));
}

TEST_F(UOptionMenuTest, HideFirstShowsOnlyTheBackgroundAtTheMinimum)
{
    auto* value = new UIntValue(0, 3);
    UOptionMenu* menu = add(value, UOptionMenu::kHideFirst);
    // A pure green background makes the check simple: a pixel of another colour must come from
    // text.
    menu->setBrush(UBrush(UColor(0x0000FF00u)));
    render(window);
    writeWindowSnapshot(window, "option-menu-hidden");
    bool ink = false;
    // Samples the middle row of the field, from just inside its left edge at 10 and well short of
    // the arrow on the right.
    for (int32 h = 12; h < 60; ++h)
        ink = ink || rgbAt(window, h, 20) != 0x00FF00u;
    EXPECT_FALSE(ink);
    // Away from the minimum the text is drawn again, so at least one sample must differ from
    // green.
    value->setValue(2);
    render(window);
    writeWindowSnapshot(window, "option-menu-shown");
    for (int32 h = 12; h < 60; ++h)
        ink = ink || rgbAt(window, h, 20) != 0x00FF00u;
    EXPECT_TRUE(ink);
    value->release();
}
