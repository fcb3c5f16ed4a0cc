/*
 * Drives an EditField without a real window, through key presses and direct calls, and reads the
 * text back in two encodings. Text goes in as UTF-8 when typed or pasted and as Mac Roman through
 * setFrameworkText, so what the field accepts is limited to characters that Mac Roman has. The
 * tests also cover selection, undo, password display and the clipboard.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/UnicodeText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EditField.h"
#include "platform/window/EventCodes.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

// Stands for typed characters, which arrive as text; the codes below are passed with a null text
// instead.
constexpr uint32 kNoKey = 0xFF;
constexpr uint32 kBackspace = 0x33;
constexpr uint32 kLeft = 0x7B;
constexpr uint32 kRight = 0x7C;
constexpr uint32 kKeyC = 0x08;
constexpr uint32 kKeyV = 0x09;
constexpr uint32 kKeyZ = 0x06;

// Every test gets a new fixture and so an empty field. The windowing state is reset on both sides,
// so nothing carries over from or to other tests.
class EditFieldTest : public ::testing::Test
{
protected:
    void SetUp() override { tp::HeadlessWindowing::reset(); }
    void TearDown() override { tp::HeadlessWindowing::reset(); }
    tp::EditField field{tp::encoding::macRoman};
};

}  // namespace

TEST_F(EditFieldTest, TypingReplacesTheSelectionAndReadsBackInTheFrameworksEncoding)
{
    ASSERT_TRUE(field.setFrameworkText("120"));
    field.selectAll();
    EXPECT_TRUE(field.handleKey(kNoKey, 0, "9"));
    EXPECT_TRUE(field.handleKey(kNoKey, 0, "\xC3\xA9"));  // é
    EXPECT_EQ(field.getUtf8(), "9\xC3\xA9");
    EXPECT_EQ(field.getFrameworkText(), "9\x8E") << "é is 0x8E in Mac Roman";
}

TEST_F(EditFieldTest, CharactersWithoutAFrameworkFormAreRefused)
{
    struct Case
    {
        const char* typed;
        int32 inserted;
    };
    // The split literal in the second row is needed: 'b' is a hex digit and would otherwise join
    // the escape before it. That row keeps its two letters and drops the rest, while the invalid
    // sequence is refused whole, although its second byte alone would be '('.
    const Case cases[] = {
        {"\xE4\xB8\xAD", 0},         // a CJK character
        {"a\xC5\x82" "b", 2},        // ł between two letters
        {"\x01\x7F", 0},             // control characters
        {"\xC3\x28", 0},             // invalid UTF-8
        {"\xED\xA0\x80", 0},         // an encoded surrogate
    };
    for (const Case& c : cases) {
        tp::EditField fresh(tp::encoding::macRoman);
        EXPECT_EQ(fresh.insertText(c.typed), c.inserted) << c.typed;
        // Mac Roman uses one byte per character, so the size equals the number of characters
        // inserted.
        EXPECT_EQ(int32(fresh.getFrameworkText().size()), c.inserted);
    }
}

// Word starts in "gain and level" are 0, 5 and 9, so Option-Left goes from 14 to 9, and with Shift
// it selects 5 to 9, "and " with its space.
TEST_F(EditFieldTest, WordMovesSelectionAndUndo)
{
    field.setFrameworkText("gain and level");
    field.setSelection(14, 14);
    field.handleKey(kLeft, tp::optionKey, nullptr);
    EXPECT_EQ(field.getCaret(), 9);
    field.handleKey(kLeft, tp::optionKey | tp::shiftKey, nullptr);
    EXPECT_EQ(field.getSelectionStart(), 5);
    EXPECT_EQ(field.getSelectionEnd(), 9);
    field.handleKey(kBackspace, 0, nullptr);
    EXPECT_EQ(field.getUtf8(), "gain level");
    field.handleKey(kNoKey, 0, "x");
    field.handleKey(kNoKey, 0, "y");
    EXPECT_EQ(field.getUtf8(), "gain xylevel");
    EXPECT_TRUE(field.handleKey(kKeyZ, tp::cmdKey, nullptr));
    EXPECT_EQ(field.getUtf8(), "gain level") << "a typing run undoes at once";
    EXPECT_TRUE(field.undo());
    EXPECT_EQ(field.getUtf8(), "gain and level");
    // Loading the text is not an undoable step, so after the typing run and the deletion nothing
    // is left to undo.
    EXPECT_FALSE(field.undo());
    field.handleKey(kRight, tp::cmdKey, nullptr);
    EXPECT_EQ(field.getCaret(), 14);
}

TEST_F(EditFieldTest, PasswordsShowBulletsAndNeverReachTheClipboard)
{
    field.setPassword(true);
    field.insertText("secret");
    EXPECT_EQ(field.getDisplayUtf8(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    // The bullet is a single byte, 0xA5, in Mac Roman, and the argument 2 yields two of the six.
    EXPECT_EQ(field.getDisplayFrameworkText(2), "\xA5\xA5");
    field.selectAll();
    EXPECT_FALSE(field.handleKey(kKeyC, tp::cmdKey, nullptr));
}

TEST_F(EditFieldTest, PasteTakesTheFirstLineOfTheClipboard)
{
    const std::string copied = "12\xC3\xA9\nsecond line";
    ASSERT_TRUE(tp::clipboardClear());
    ASSERT_TRUE(tp::clipboardPut(tp::kClipboardText, copied.data(), copied.size()));
    // Loading leaves the caret behind the text, which is why the paste lands after the "x".
    field.setFrameworkText("x");
    EXPECT_TRUE(field.handleKey(kKeyV, tp::cmdKey, nullptr));
    EXPECT_EQ(field.getUtf8(), "x12\xC3\xA9");
    field.selectAll();
    EXPECT_TRUE(field.copy());
    std::string back;
    ASSERT_TRUE(tp::clipboardGet(tp::kClipboardText, back));
    // The clipboard holds UTF-8, not the field's Mac Roman form.
    EXPECT_EQ(back, "x12\xC3\xA9");
}
