/*
 * Clicks a toggle control and checks how its value moves on, for string lists, booleans and
 * integers, and when the edit bracket around a click closes. Most clicks call onMouseDown directly
 * on a toggle that is in no window. The bracket test needs a window, a held button and a timed
 * release, because the handler waits for the button to come up before it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UOptionToggle.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "platform/window/EventManager.h"

namespace {

namespace tp = tw::platform;
using controltest::Script;

class UOptionToggleTest : public controltest::ControlFixture
{
};

std::string toggleText(UOptionToggle& toggle)
{
    FString text;
    toggle.getText(text);
    return text.text();
}

}  // namespace

TEST_F(UOptionToggleTest, AClickWrapsAtTheMaximumTogglesBooleansAndStepsTheRest)
{
    const char* entries[] = {"Selected", "Cascaded", "All", nullptr};
    struct Case
    {
        UValue* value;
        int32 start;
        int32 expected;
    };
    auto* list = new UStringListValue(entries);
    auto* boolean = new UValue;
    auto* number = new UIntValue(0, 10);
    // A click adds one and wraps past the maximum. The three entries end at index 2, so 2 goes to
    // 0 and 1 to 2; the boolean flips between 0 and 1; the number goes from 4 to 5 and from 10
    // back to 0.
    const Case cases[] = {{list, 2, 0}, {list, 1, 2}, {boolean, 0, 1}, {boolean, 1, 0}, {number, 4, 5}, {number, 10, 0}};
    for (const Case& c : cases)
    {
        c.value->setValue(c.start);
        UOptionToggle toggle(URect(0, 0, 100, 20), 0, c.value, nullptr, -1);
        EXPECT_TRUE(toggle.isEditable());
        EXPECT_TRUE(toggle.onMouseDown(UPoint(5, 5)));
        EXPECT_EQ(c.value->getValue(), c.expected) << c.value->getClassName() << " from " << c.start;
    }
    list->setValue(1);
    UOptionToggle shown(URect(0, 0, 100, 20), 0, list, nullptr, -1);
    EXPECT_EQ(toggleText(shown), "Cascaded");
    number->setValue(3);
    // Disabling the value, not the view, is enough to stop the change: the click is swallowed and
    // 3 stays.
    number->setEnabled(false);
    UOptionToggle disabled(URect(0, 0, 100, 20), 0, number, nullptr, -1);
    EXPECT_TRUE(disabled.onMouseDown(UPoint(5, 5))) << "still handled";
    EXPECT_EQ(number->getValue(), 3);
    // The toggles shown and disabled live until the end of the function, so they need references
    // of their own to outlast these releases.
    list->release();
    boolean->release();
    number->release();
}

TEST_F(UOptionToggleTest, WithoutAValueItTogglesABooleanOfItsOwn)
{
    auto* toggle = new UOptionToggle(URect(0, 0, 100, 20), 0, nullptr, nullptr, -1);
    // The pointer is borrowed. The toggle holds the one reference, so own must not be used after
    // toggle->release().
    UValue* own = toggle->getValue();
    EXPECT_EQ(own->getRefCount(), 1) << "the toggle is its only holder";
    toggle->onMouseDown(UPoint(1, 1));
    EXPECT_EQ(own->getValue(), 1);
    toggle->onMouseDown(UPoint(1, 1));
    EXPECT_EQ(own->getValue(), 0);
    toggle->release();
}

TEST_F(UOptionToggleTest, TheEditBracketLastsUntilTheButtonIsUp)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    auto* value = new controltest::EditMessagesValue(0, 5);
    value->setNotifyOnEdit(true);
    controltest::Owner owner;
    value->setController(&owner, 0);
    auto* toggle = new UOptionToggle(URect(10, 10, 110, 30), 0, value, nullptr, -1);
    window->addSubView(toggle);
    UPoint global(5, 5);
    toggle->localToGlobal(global);
    // Posting the press and then flushing the queue leaves the button down with no event pending.
    // The direct onMouseDown call below is then the one that handles the press, and it finds the
    // button held.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(global.h, global.v), 1, 0);
    tp::flushEventQueue();
    Script script;
    std::vector<std::string> whileHeld;
    // The log is copied at 0.2, before the release at 0.3, to catch the state in the middle of the
    // click. By the time onMouseDown returns the bracket has already closed.
    script.at(0.2, [&] { whileHeld = owner.log; });
    script.at(0.3, [&] { tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(global.h, global.v), 1, 0); });
    controltest::Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(toggle->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ(value->getValue(), 1);
    // Drops the "update" entries, since only the order of the two bracket messages matters here.
    const auto messages = [](const std::vector<std::string>& log) {
        std::vector<std::string> kept;
        for (const std::string& entry : log)
            if (entry != "update")
                kept.push_back(entry);
        return kept;
    };
    EXPECT_EQ(messages(whileHeld), (std::vector<std::string>{"BeginEdit"})) << "no end while the button is down";
    EXPECT_EQ(messages(owner.log), (std::vector<std::string>{"BeginEdit", "EndEdit"}));
    value->setController(nullptr, 0);
    value->release();
}
