/*
 * Drives the one-line text field through keys, focus changes and a click, and checks what reaches
 * its value and the value's owner. The fixture puts an edit over a value into a window; focus
 * opens the edit's cell, typed keys change only the open field, and closing it commits the text to
 * the value or drops it. Keys take two routes: the typing helper hands ready key codes to the
 * controller, while the named-key test posts raw platform events and pumps them. An Owner lives on
 * the test's stack, so its value is detached from it before the test ends.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EditField.h"
#include "platform/window/EventCodes.h"
#include "platform/window/WindowSystem.h"

using namespace controltest;

namespace {

UKeyCode character(char c)
{
    return UKeyCode(c, 0, 0);
}

// Leaves the character 0, so a field can get one only from the key event being handled.
UKeyCode named(uint8 virtualKey, uint8 modifiers = 0)
{
    return UKeyCode(0, virtualKey, modifiers);
}

UKeyCode command(char letter)
{
    return UKeyCode(letter, uint8(letter + UKeyCode::kCharacterKeyOffset), UKeyCode::kCommand);
}

std::string textOf(UValue* value)
{
    FString text;
    value->getText(text);
    return text.text();
}

// A focusable view that keeps the keys it is given.
class KeyLog : public UView
{
public:
    // Must be focusable to be given the keys; the true returned by onKeyDown marks them as
    // handled.
    KeyLog() : UView(URect(10, 60, 50, 80)) { setFocusable(true); }
    bool onKeyDown(const UKeyCode& key) override
    {
        keys.push_back(key);
        return true;
    }
    std::vector<UKeyCode> keys;
};

}  // namespace

class UTextEditTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
    }
    UTextEdit* addEdit(UValue* value, int32 style = 0, const URect& frame = URect(10, 10, 110, 30))
    {
        // kSizeDisplay is added to whatever style a test asks for. The caller keeps its own
        // reference to the value and releases it separately from the edit.
        auto* edit = new UTextEdit(frame, style | UTextDisplay::kSizeDisplay, value, nullptr, -1);
        window->addSubView(edit);
        return edit;
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            controller->dispatchKeyDown(character(*c));
    }
    DocWindow* window = nullptr;
};

TEST_F(UTextEditTest, FocusSelectsAllAndTabCommitsTheValuesOwnFormatting)
{
    auto* value = new UIntValue(0, 1000);
    value->setValue(120);
    Owner owner;
    value->setController(&owner, 4, false);
    UTextEdit* edit = addEdit(value);
    auto* other = addEdit(new UStringValue("x"), 0, URect(10, 40, 110, 60));
    other->getValue()->release();
    controller->setFocusView(edit);
    ASSERT_TRUE(edit->getCell().isOpen());
    EXPECT_EQ(UController::getEditView(), edit);
    EXPECT_EQ(edit->getCell().getField()->getSelectionStart(), 0);
    // Focus selects the three characters of "120", so that typed text replaces them instead of
    // being added.
    EXPECT_EQ(edit->getCell().getField()->getSelectionEnd(), 3);
    type("007");
    FString live;
    edit->getText(live);
    EXPECT_STREQ(live.text(), "007") << "the live text while typing";
    EXPECT_EQ(value->getValue(), 120);
    controller->dispatchKeyDown(named(UVirtualKeys::kTab));
    EXPECT_FALSE(edit->getCell().isOpen());
    // "007" is read as the number 7 at the commit; the value then formats it itself, which drops
    // the zeros.
    EXPECT_EQ(value->getValue(), 7);
    edit->getText(live);
    EXPECT_STREQ(live.text(), "7") << "the value's own text after the commit";
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"});
    EXPECT_EQ(UTextEditCell::getOpenCell(), &other->getCell()) << "one open field: the next one's";
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UTextEditTest, EscapeLeavesValueAndOwnerAlone)
{
    auto* value = new UStringValue("Lead");
    Owner owner;
    value->setController(&owner, 1, false);
    UTextEdit* edit = addEdit(value);
    controller->setFocusView(edit);
    type("Bass");
    controller->dispatchKeyDown(named(UVirtualKeys::kEscape));
    EXPECT_FALSE(edit->getCell().isOpen());
    EXPECT_EQ(textOf(value), "Lead");
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(owner.log.empty());
    deliver();
    // A second focus opens the field anew from the value, so a leftover "Bass" would show here.
    controller->setFocusView(edit);
    EXPECT_EQ(edit->getCell().getField()->getUtf8(), "Lead") << "the next focus shows the old text";
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UTextEditTest, ReturnWithoutAChangeTellsTheOwnerOnlyWhenAskedTo)
{
    // With style 0 an unchanged text closes the field silently; kAlwaysNotify gives the owner
    // exactly one entry.
    for (const int32 style : {0, UTextEdit::kAlwaysNotify}) {
        auto* value = new UStringValue("Lead");
        Owner owner;
        value->setController(&owner, 1, false);
        UTextEdit* edit = addEdit(value, style);
        controller->setFocusView(edit);
        controller->dispatchKeyDown(named(UVirtualKeys::kReturn));
        EXPECT_FALSE(edit->getCell().isOpen());
        EXPECT_EQ(owner.log.size(), style ? 1u : 0u) << style;
        value->setController(nullptr, 0, false);
        // Removing the view hands its reference back, hence the release that follows; the next
        // round then starts with no earlier edit in the window.
        window->removeSubView(edit);
        edit->release();
        value->release();
    }
}

TEST_F(UTextEditTest, MovingOrDetachingCommitsTheTypedText)
{
    auto* value = new UStringValue("one");
    UTextEdit* edit = addEdit(value);
    controller->setFocusView(edit);
    type("two");
    // The moved edit closes its field and commits, so no open field is left at the old place.
    edit->setFrame(URect(20, 10, 120, 30), true);
    EXPECT_FALSE(edit->getCell().isOpen());
    EXPECT_EQ(textOf(value), "two");

    controller->setFocusView(edit);
    // The new focus has selected "two", so "three" replaces it.
    type("three");
    window->removeSubView(edit);  // the reference comes back to the test
    edit->detached(window);
    EXPECT_EQ(textOf(value), "three");
    edit->release();
    value->release();
}

TEST_F(UTextEditTest, EditCommandKeysAndArrowsReachTheField)
{
    auto* list = new UStringValue("gain");
    UTextEdit* edit = addEdit(list);
    controller->setFocusView(edit);
    controller->dispatchKeyDown(command('A'));
    controller->dispatchKeyDown(command('C'));
    std::string copied;
    ASSERT_TRUE(tw::platform::clipboardGet(tw::platform::kClipboardText, copied));
    EXPECT_EQ(copied, "gain");
    // With the four characters still selected, Left collapses the selection to its start, so the
    // caret lands at 0 rather than 3.
    controller->dispatchKeyDown(named(UVirtualKeys::kLeft));
    EXPECT_EQ(edit->getCell().getField()->getCaret(), 0);
    list->release();
}

TEST_F(UTextEditTest, UpAndDownStepARangeAndDisabledValuesNeverOpen)
{
    auto* value = new UIntValue(0, 10);
    value->setValue(5);
    UTextEdit* edit = addEdit(value);
    controller->setFocusView(edit);
    controller->dispatchKeyDown(named(UVirtualKeys::kUp));
    EXPECT_EQ(value->getValue(), 6);
    // The field is closed first; the focus callbacks are then called directly, to show that a
    // disabled value keeps it shut even when focus arrives.
    controller->setFocusView(UController::kClearFocus);
    edit->onFocusLost();
    value->setEnabled(false);
    edit->onFocusGained();
    EXPECT_FALSE(edit->getCell().isOpen());
    value->release();
}

TEST_F(UTextEditTest, DoubleClickFieldsAreNotFocusable)
{
    UTextEdit* edit = addEdit(new UStringValue("x"), UTextDisplay::kDoubleClick);
    edit->getValue()->release();
    EXPECT_FALSE(edit->isFocusable());
    EXPECT_FALSE(edit->onMouseDown(UPoint(5, 5)));
    EXPECT_FALSE(edit->getCell().isOpen());
}

// A named key carries no character to the framework (Space, the keypad's
// keys); the field types the one its key event gave, as it types any other
// key's. A view that takes keys but is no text field still gets the named key.
TEST_F(UTextEditTest, NamedKeysTypeTheCharacterTheirKeyEventGives)
{
    namespace tp = tw::platform;
    // `typed` is the field's expected text in UTF-8, empty where the key must enter nothing;
    // `charCode` is in Mac Roman, where 0xCA is the no-break space.
    struct Case
    {
        const char* what;
        uint32 keyCode;
        char charCode;
        uint32 modifiers;
        const char* typed;
    };
    // Three kinds of row enter nothing: a key without a character, control characters such as
    // 0x1B, and a character pressed with the command key.
    const Case cases[] = {
        {"space", 49, ' ', 0, " "},
        {"shift-space", 49, ' ', tp::shiftKey, " "},
        {"option-space", 49, char(0xCA), tp::optionKey, "\u00a0"},
        {"keypad 1", 83, '1', 0, "1"},
        {"keypad 0", 82, '0', 0, "0"},
        {"keypad decimal", 65, '.', 0, "."},
        {"keypad plus", 69, '+', 0, "+"},
        {"keypad minus", 78, '-', 0, "-"},
        {"keypad multiply", 67, '*', 0, "*"},
        {"keypad divide", 75, '/', 0, "/"},
        {"keypad equals", 81, '=', 0, "="},
        {"a keypad key that gives no character", 83, 0, 0, ""},
        {"keypad clear's control character", 71, 0x1B, 0, ""},
        {"F5's control character", 96, 0x10, 0, ""},
        {"command-space", 49, ' ', tp::cmdKey, ""},
        {"a letter, as before", 0, 'q', 0, "q"},
    };
    auto* text = new UStringValue("");
    auto* number = new UIntValue(0, 1000);
    UTextEdit* edit = addEdit(text);
    auto* box = new UValueBox(URect(10, 40, 90, 60), UTextDisplay::kSizeDisplay, number, nullptr, -1);
    window->addSubView(box);
    // Runs the table through both users of the cell, the plain edit and the value box. Focusing
    // the box closes the edit's cell and opens its own.
    for (UTextEditCell* cell : {&edit->getCell(), &box->getCell()})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            controller->setFocusView(cell == &edit->getCell() ? static_cast<UView*>(edit) : box);
            ASSERT_TRUE(cell->isOpen());
            // Empties the field so that each row starts alone, whatever the one before typed.
            cell->getField()->setFrameworkText("");
            tp::HeadlessWindowing::postKey(tp::kEventRawKeyDown, c.keyCode, c.charCode, c.modifiers);
            tp::HeadlessWindowing::postKey(tp::kEventRawKeyUp, c.keyCode, c.charCode, c.modifiers);
            pump();
            EXPECT_EQ(cell->getField()->getUtf8(), c.typed);
        }
    // Only the key event being handed on gives its character.
    box->getCell().getField()->setFrameworkText("");
    // No key event is behind this key, so the character of the last posted event, 'q', must not be
    // typed again.
    controller->dispatchKeyDown(named(UVirtualKeys::kSpace));
    EXPECT_EQ(box->getCell().getField()->getUtf8(), "");

    auto* log = new KeyLog;
    window->addSubView(log);
    controller->setFocusView(log);
    tp::HeadlessWindowing::postKey(tp::kEventRawKeyDown, 49, ' ', 0);
    tp::HeadlessWindowing::postKey(tp::kEventRawKeyDown, 83, '1', 0);
    pump();
    ASSERT_EQ(log->keys.size(), 2u);
    EXPECT_TRUE(log->keys[0].isEqual(named(UVirtualKeys::kSpace)));
    // This view gets the named keys unchanged: the character stays 0 although the events carried '
    // ' and '1'.
    EXPECT_EQ(log->keys[0].character, 0);
    EXPECT_EQ(log->keys[1].virtualKey, 25) << "Pad1";
    EXPECT_EQ(log->keys[1].character, 0);
    controller->setFocusView(UController::kClearFocus);
    text->release();
    number->release();
}
