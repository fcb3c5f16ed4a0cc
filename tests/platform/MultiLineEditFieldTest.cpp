/*
 * Drives a MultiLineEditField with key codes, clicks, drags, text calls and a headless clipboard,
 * then checks its text, caret, line table and undo history. Offsets count UTF-16 units, so a
 * surrogate pair takes two, and a caret at the text's length is valid. The text goes in and out in
 * two forms: framework bytes in the field's encoding, with their line breaks kept, and UTF-16
 * through setText and getText. Most expected numbers are offsets into a short literal, so changing
 * a literal means recounting them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/UnicodeText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EventCodes.h"
#include "platform/window/MultiLineEditField.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

// Goes with typed text: handleKey gets the character as a string and this code in place of a key.
// The command and navigation keys below are sent with null text instead.
constexpr uint32 kMacNoKey = 0xFF;
constexpr uint32 kMacReturn = 0x24;
constexpr uint32 kMacBackspace = 0x33;
constexpr uint32 kMacLeft = 0x7B;
constexpr uint32 kMacRight = 0x7C;
constexpr uint32 kMacUp = 0x7E;
constexpr uint32 kMacDown = 0x7D;
constexpr uint32 kMacHome = 0x73;
constexpr uint32 kMacEnd = 0x77;
constexpr uint32 kMacPageDown = 0x79;
constexpr uint32 kMacKeyC = 0x08;
constexpr uint32 kMacKeyV = 0x09;
constexpr uint32 kMacKeyZ = 0x06;

class MultiLineEditFieldTest : public ::testing::Test
{
protected:
    void SetUp() override { tp::HeadlessWindowing::reset(); }
    void TearDown() override { tp::HeadlessWindowing::reset(); }
    void type(const char* text)
    {
        // Sends one byte per key event, so the text has to be ASCII: a longer UTF-8 sequence would
        // arrive in pieces.
        for (const char* c = text; *c; ++c)
            field.handleKey(kMacNoKey, 0, std::string(1, *c).c_str());
    }
    std::string framework()
    {
        std::string out;
        // EXPECT, not ASSERT, because googletest's ASSERT macros return without a value and do not
        // compile in a function that returns a string.
        EXPECT_TRUE(field.getFrameworkText(out));
        return out;
    }
    // googletest builds a new fixture for each test, so text, selection and undo history start
    // fresh. Mac Roman decides which characters the field can hold and which bytes the tests read
    // back.
    tp::MultiLineEditField field{tp::encoding::macRoman};
};

}  // namespace

TEST_F(MultiLineEditFieldTest, EveryLineBreakEndsALineAndTheTextReadsBackAsSet)
{
    ASSERT_TRUE(field.setFrameworkText("a\rb\nc\r\nd\r"));
    EXPECT_EQ(framework(), "a\rb\nc\r\nd\r") << "breaks read back as they were set";
    // The final CR at 8 opens an empty fifth line, which starts at 9, the length of the text.
    ASSERT_EQ(field.countLines(), 5);
    const int32 starts[] = {0, 2, 4, 7, 9};
    for (int32 line = 0; line < 5; ++line)
        EXPECT_EQ(field.getLineStart(line), starts[line]) << line;
    EXPECT_EQ(field.getLineEnd(2), 5) << "CR LF is one break";
}

TEST_F(MultiLineEditFieldTest, ReturnInsertsCRAndATypingRunUndoesAsOneStep)
{
    type("ab");
    field.handleKey(kMacReturn, 0, nullptr);
    type("cd");
    EXPECT_EQ(framework(), "ab\rcd");
    field.handleKey(kMacBackspace, 0, nullptr);
    EXPECT_EQ(framework(), "ab\rc");
    EXPECT_TRUE(field.undo()) << "the backspace is a step of its own";
    EXPECT_EQ(framework(), "ab\rcd");
    EXPECT_TRUE(field.undo()) << "the typing with its Return is one step";
    EXPECT_EQ(framework(), "");
    EXPECT_FALSE(field.undo());
    // Redoes the typing step alone. The undone backspace can still be redone, which gives the "e"
    // typed below something to discard.
    EXPECT_TRUE(field.handleKey(kMacKeyZ, tp::cmdKey | tp::shiftKey, nullptr));
    EXPECT_EQ(framework(), "ab\rcd");
    EXPECT_EQ(field.getCaret(), 5);
    type("e");
    EXPECT_FALSE(field.canRedo()) << "a new edit ends what could be redone";
}

TEST_F(MultiLineEditFieldTest, CaretAndSelectionNeverSplitASurrogatePair)
{
    field.setText(u"a\U0001F600b");
    // The units are a at 0, the pair at 1 and 2, and b at 3, so offset 2 lies between the two
    // halves.
    field.setSelection(2, 2);
    EXPECT_EQ(field.getCaret(), 1) << "inside the pair moves to its start";
    field.handleKey(kMacRight, 0, nullptr);
    EXPECT_EQ(field.getCaret(), 3);
    field.handleKey(kMacBackspace, 0, nullptr);
    EXPECT_EQ(field.getText(), u"ab");
    EXPECT_EQ(field.insertUtf8("\xF0\x9F\x98\x80"), 0) << "Mac Roman has no emoji";
    EXPECT_EQ(field.getText(), u"ab");
}

TEST_F(MultiLineEditFieldTest, ShiftJisHoldsCharactersBeyondTheBasicPlane)
{
    tp::MultiLineEditField japanese(tp::encoding::shiftJisX0213);
    // U+20B9F is in JIS X 0213 plane 1.
    const int32 inserted = japanese.insertUtf8("\xE3\x81\x82\xF0\xA0\xAE\x9F" "a");
    // insertUtf8 returns the UTF-16 units it inserted, neither bytes nor characters: 1 + 2 + 1 = 4
    // from eight bytes.
    ASSERT_EQ(inserted, 4) << "one BMP unit, a surrogate pair and a letter";
    std::string bytes;
    ASSERT_TRUE(japanese.getFrameworkText(bytes));
    // A second field decodes the bytes, so the comparison covers both directions of the
    // conversion.
    tp::MultiLineEditField again(tp::encoding::shiftJisX0213);
    ASSERT_TRUE(again.setFrameworkText(bytes.c_str()));
    EXPECT_EQ(again.getText(), japanese.getText());
    again.setSelection(3, 3);
    again.handleKey(kMacLeft, 0, nullptr);
    EXPECT_EQ(again.getCaret(), 1) << "the pair is one step";
}

TEST_F(MultiLineEditFieldTest, ACharacterThatReadsBackAsAnotherIsNotInserted)
{
    // Shift-JIS gives 0x7E back as an overline: a tilde would change when
    // the text is stored, so it is refused like any character not held.
    tp::MultiLineEditField japanese(tp::encoding::shiftJisX0213);
    // Only the refused character is dropped; the letters on both sides of it still go in.
    EXPECT_EQ(japanese.insertUtf8("a~b"), 2);
    EXPECT_EQ(japanese.getText(), u"ab");
}

TEST_F(MultiLineEditFieldTest, ADragAfterAnUndoStaysInsideTheShorterText)
{
    field.insertUtf8("abc");
    // Puts the drag's start at 3. The undo then empties the text, so a start kept as it was would
    // lie beyond the end.
    field.click(3, 1, false);
    ASSERT_TRUE(field.undo());
    field.dragTo(0);
    EXPECT_LE(field.getAnchor(), int32(field.getText().size()));
    EXPECT_LE(field.getCaret(), int32(field.getText().size()));
}

TEST_F(MultiLineEditFieldTest, NavigationKeys)
{
    struct Case
    {
        int32 caret;
        uint32 key;
        uint32 modifiers;
        // Equal anchor and caret mean a collapsed selection; with Shift the anchor stays at the
        // starting caret. Down from 17 is column 9, and 19 + 9 = 28 is cut to the last line's end,
        // 22.
        int32 anchor;
        int32 expectedCaret;
    };
    // "one two" 0-7, CR, "three four" 8-18, CR, "six" 19-22
    const Case cases[] = {
        {5, kMacLeft, 0, 4, 4},
        {5, kMacRight, tp::shiftKey, 5, 6},
        {5, kMacLeft, tp::optionKey, 4, 4},
        {0, kMacRight, tp::optionKey, 3, 3},
        {5, kMacRight, tp::cmdKey, 7, 7},
        {10, kMacLeft, tp::cmdKey, 8, 8},
        {10, kMacUp, tp::cmdKey, 0, 0},
        {10, kMacDown, tp::cmdKey | tp::shiftKey, 10, 22},
        {10, kMacHome, 0, 8, 8},
        {10, kMacEnd, tp::shiftKey, 10, 18},
        {2, kMacDown, 0, 10, 10},
        {17, kMacDown, 0, 22, 22},
        {20, kMacUp, 0, 9, 9},
        {2, kMacUp, 0, 0, 0},
        {2, kMacPageDown, 0, 22, 22},
        {7, kMacRight, 0, 8, 8},
    };
    for (const Case& each : cases)
    {
        ASSERT_TRUE(field.setFrameworkText("one two\rthree four\rsix"));
        field.setSelection(each.caret, each.caret);
        EXPECT_TRUE(field.handleKey(each.key, each.modifiers, nullptr));
        EXPECT_EQ(field.getAnchor(), each.anchor) << each.caret << " key " << each.key << " mods " << each.modifiers;
        EXPECT_EQ(field.getCaret(), each.expectedCaret) << each.caret << " key " << each.key << " mods "
                                                        << each.modifiers;
    }
}

TEST_F(MultiLineEditFieldTest, UpAndDownKeepTheirColumnAcrossShortLines)
{
    ASSERT_TRUE(field.setFrameworkText("abcdef\rab\rabcdef"));
    field.setSelection(5, 5);
    field.handleKey(kMacDown, 0, nullptr);
    // Column 5 of the line starting at 7 would be 12, so the caret stops at 9. The next Down uses
    // the remembered column, 10 + 5 = 15; column 2, where the caret stands, would give 12.
    EXPECT_EQ(field.getCaret(), 9) << "the short line's end";
    field.handleKey(kMacDown, 0, nullptr);
    EXPECT_EQ(field.getCaret(), 15) << "back in column 5";
}

TEST_F(MultiLineEditFieldTest, FindByCaseAndWholeWord)
{
    ASSERT_TRUE(field.setFrameworkText("Cat concat cat\rCATS cat"));
    struct Case
    {
        const char16_t* pattern;
        bool matchCase;
        bool wholeWord;
        int32 from;
        bool found;
        // Compared only when found is true; the 0 in the other rows is a filler. "CAT" as a whole
        // word from 12 passes over "CATS" at 15 and matches at 20. From 21 nothing is left, and
        // the search does not wrap round to 0.
        int32 start;
    };
    const Case cases[] = {
        {u"cat", false, false, 0, true, 0},   {u"cat", true, false, 0, true, 7},
        {u"cat", true, true, 0, true, 11},    {u"CAT", false, true, 12, true, 20},
        {u"cats", true, false, 0, false, 0},  {u"", false, false, 0, false, 0},
        {u"cat", false, false, 21, false, 0},
    };
    for (const Case& each : cases)
    {
        int32 start = -1;
        int32 end = -1;
        EXPECT_EQ(field.find(each.pattern, each.matchCase, each.wholeWord, each.from, start, end), each.found)
            << int(each.from);
        if (each.found)
        {
            EXPECT_EQ(start, each.start);
            EXPECT_EQ(end - start, int32(std::u16string(each.pattern).size()));
        }
    }
}

TEST_F(MultiLineEditFieldTest, CopiesGiveLFAndPastesGetCR)
{
    ASSERT_TRUE(field.setFrameworkText("a\rb\r\nc\xBF"));
    field.selectAll();
    EXPECT_TRUE(field.handleKey(kMacKeyC, tp::cmdKey, nullptr));
    std::string copied;
    ASSERT_TRUE(tp::HeadlessClipboard::pasteAsOtherClient(tp::kClipboardText, copied));
    EXPECT_EQ(copied, "a\nb\nc\xC3\xB8") << "UTF-8 with LF breaks";

    tp::HeadlessClipboard::copyFromOtherClient(tp::kClipboardText, "x\r\ny\nz\xE2\x82\xAC\xE4\xB8\x80\x01");
    // Collapses the selection left by selectAll, so the paste goes in front of the old text and
    // does not replace it.
    field.setSelection(0, 0);
    EXPECT_TRUE(field.handleKey(kMacKeyV, tp::cmdKey, nullptr));
    std::string text;
    ASSERT_TRUE(field.getFrameworkText(text));
    EXPECT_EQ(text.substr(0, 6), "x\ry\rz\xDB") << "the euro is kept, the CJK and control characters are not";
    EXPECT_TRUE(field.undo()) << "a paste is one step";
    ASSERT_TRUE(field.getFrameworkText(text));
    EXPECT_EQ(text, "a\rb\r\nc\xBF");
}

TEST_F(MultiLineEditFieldTest, WrappingBreaksAfterWordsAndInsideLongOnes)
{
    field.setText(u"aaa bbb ccc\rdddddddddd");
    // Each unit measures 1, so a line holds eight. "aaa bbb " fills the first with its trailing
    // space, and the ten d's from 12 are cut at 12 + 8 = 20.
    field.setLayout(8, [](const char16_t*, int32 count) { return count; });
    ASSERT_EQ(field.countLines(), 4);
    EXPECT_EQ(field.getLineStart(1), 8) << "\"aaa bbb \" then \"ccc\"";
    EXPECT_EQ(field.getLineStart(3), 20) << "a word wider than the line is cut";
    // Offset 8 is both the end of the first row and the start of the second; it counts as the
    // second.
    EXPECT_EQ(field.lineOfOffset(8), 1);
    // A width of 0 turns wrapping off, which leaves the CR as the one break. The widest line is
    // then "aaa bbb ccc", 11 units against 10.
    field.setLayout(0, nullptr);
    EXPECT_EQ(field.countLines(), 2);
    EXPECT_EQ(field.getWidestLine(), 11);
}

TEST_F(MultiLineEditFieldTest, ClicksSelectCharactersWordsAndLines)
{
    ASSERT_TRUE(field.setFrameworkText("one two\rthree"));
    // The second argument is the click count: 1 places the caret, 2 takes the word, 3 the line.
    // The drag to 10, inside "three", therefore runs on to that word's end at 13.
    field.click(5, 2, false);
    EXPECT_EQ(field.getSelectionStart(), 4);
    EXPECT_EQ(field.getSelectionEnd(), 7);
    field.dragTo(10);
    EXPECT_EQ(field.getSelectionStart(), 4);
    EXPECT_EQ(field.getSelectionEnd(), 13) << "a word drag extends by words";
    field.click(2, 3, false);
    EXPECT_EQ(field.getSelectionStart(), 0);
    EXPECT_EQ(field.getSelectionEnd(), 8) << "the line with its break";
    // A single click returns dragging to single characters, so the caret stops at 9 itself and not
    // at the word's end.
    field.click(2, 1, false);
    field.dragTo(9);
    EXPECT_EQ(field.getAnchor(), 2);
    EXPECT_EQ(field.getCaret(), 9);
}
