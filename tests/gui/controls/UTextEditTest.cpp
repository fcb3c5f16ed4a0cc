#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EditField.h"

using namespace controltest;

namespace {

UKeyCode character(char c)
{
    return UKeyCode(c, 0, 0);
}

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
    EXPECT_EQ(edit->getCell().getField()->getSelectionEnd(), 3);
    type("007");
    FString live;
    edit->getText(live);
    EXPECT_STREQ(live.text(), "007") << "the live text while typing";
    EXPECT_EQ(value->getValue(), 120);
    controller->dispatchKeyDown(named(UVirtualKeys::kTab));
    EXPECT_FALSE(edit->getCell().isOpen());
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
    controller->setFocusView(edit);
    EXPECT_EQ(edit->getCell().getField()->getUtf8(), "Lead") << "the next focus shows the old text";
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UTextEditTest, ReturnWithoutAChangeTellsTheOwnerOnlyWhenAskedTo)
{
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
    edit->setFrame(URect(20, 10, 120, 30), true);
    EXPECT_FALSE(edit->getCell().isOpen());
    EXPECT_EQ(textOf(value), "two");

    controller->setFocusView(edit);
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
