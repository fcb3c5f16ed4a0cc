/*
 * Tests the multi-line text editor from its model outwards: the buffer and its records, the value
 * over it, the view, then the windows, dialog and key commands around the view. While a view is
 * attached the text exists twice: typing changes the view's field, and the buffer gets it only at
 * a sync, started by a style bit or a direct call. Storing a shown buffer takes the view's text,
 * and restoring one updates the view. Texts are Mac Roman with a closing zero, and their lines end
 * in "\r". A test releases its own reference to a buffer; the view holds another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorDialog.h"
#include "gui/controls/UTextEditorWindow.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/controls/UTextEditorValue.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UKeyCode.h"
#include "io/FMemoryStream.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EventCodes.h"
#include "platform/window/MultiLineEditField.h"
#include "platform/window/WindowSystem.h"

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

// Reads up to the first zero, so a filled buffer must be terminated; an empty one has no data to
// read and gives an empty string.
std::string bufferText(const CmBuffer& buffer)
{
    return buffer.getFillSize() ? std::string(reinterpret_cast<const char*>(buffer.getData())) : std::string();
}

int32 menuSelect(UView* view, int64 tag)
{
    FMessage select("MenuSelect");
    select.setIntAttr("Tag", tag);
    return view->notify(&select);
}

// Returns exactly the bytes written, so records can be compared whole. A failed write is reported
// but does not stop the test, and yields what had been written so far.
std::vector<uint8> archived(UTextEditorBuffer& buffer)
{
    FMemoryStream stream;
    FNewArchive archive(&stream, true);
    EXPECT_TRUE(buffer.writeArchive(archive));
    return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

bool unarchive(UTextEditorBuffer& buffer, const std::vector<uint8>& bytes)
{
    FMemoryStream stream;
    stream.write(bytes.data(), int32(bytes.size()), nullptr);
    // Writing leaves the position at the end; without the rewind the archive would find nothing to
    // read.
    stream.seek(0, FStream::kSeekSet);
    FNewArchive archive(&stream, false);
    return buffer.readArchive(archive);
}

}  // namespace

// ---- the model ----------------------------------------------------------------------------------

TEST(UTextEditorBufferTest, StoresItsTextWithTheZeroAndItsCursor)
{
    auto* buffer = new UTextEditorBuffer;
    buffer->setText("abc");
    buffer->setCursor(2);
    FAttributes attributes;
    ASSERT_TRUE(buffer->storeAttributes(attributes));
    // Three letters and the closing zero, which belongs to the record, make 4 bytes.
    ASSERT_EQ(attributes.getBinarySize("Data"), 4);
    EXPECT_EQ(std::memcmp(attributes.getBinaryData("Data"), "abc\0", 4), 0);
    EXPECT_EQ(attributes.getInt64("Cursor"), 2);
    auto* restored = new UTextEditorBuffer;
    ASSERT_TRUE(restored->restoreAttributes(attributes));
    EXPECT_EQ(restored->getFillSize(), 4u);
    EXPECT_EQ(restored->getCursor(), 2);
    EXPECT_TRUE(restored->isKindOf("CmBuffer"));
    restored->release();
    buffer->release();
}

TEST(UTextEditorBufferTest, RestoringTerminatesTheTextAndClampsTheCursor)
{
    struct Case
    {
        std::string data;  // empty: no "Data"
        int64 cursor;
        const char* text;
        int32 expectedCursor;
    };
    // Each string is built with its length, as a plain literal would stop at the first zero and
    // lose "cd". In that row the cursor 9 is cut to the text's length, 2, not to the record's 6
    // bytes.
    const Case cases[] = {
        {std::string("xyz", 3), 1, "xyz", 1},        // no zero: cut at the record's end
        {std::string("ab\0cd\0", 6), 9, "ab", 2},    // the text ends at its first zero
        {std::string("hello\0", 6), -4, "hello", 0},  // a cursor before the start
        {std::string(), 7, "old", 3},                 // without "Data" the text stays
    };
    for (const Case& each : cases)
    {
        UTextEditorBuffer buffer;
        // The old text shows which parts of a record were applied: with no "Data" it stays, and
        // the cursor 7 is clamped to its 3 characters.
        buffer.setText("old");
        FAttributes attributes;
        if (!each.data.empty())
            attributes.setBinary("Data", each.data.data(), int32(each.data.size()), true);
        attributes.setInt("Cursor", each.cursor);
        buffer.restoreAttributes(attributes);
        EXPECT_STREQ(buffer.getText(), each.text) << each.text;
        EXPECT_EQ(buffer.getFillSize(), std::strlen(each.text) + 1);
        EXPECT_EQ(buffer.getCursor(), each.expectedCursor) << each.text;
    }
}

TEST(UTextEditorBufferTest, ArchivesAreByteExactAndAShortRecordChangesNothing)
{
    UTextEditorBuffer buffer;
    buffer.setText("line\rtwo");
    buffer.setCursor(5);
    const std::vector<uint8> bytes = archived(buffer);
    // "line\rtwo" is 8 characters, so 9 bytes with the zero; the last 12 bytes are three 32-bit
    // numbers, which makes 29 in all.
    ASSERT_EQ(bytes.size(), 4u + 4u + 9u + 12u) << "size, fill size, the bytes, cursor, 0, 0";
    UTextEditorBuffer copy;
    ASSERT_TRUE(unarchive(copy, bytes));
    EXPECT_STREQ(copy.getText(), "line\rtwo");
    EXPECT_EQ(copy.getCursor(), 5);
    EXPECT_EQ(archived(copy), bytes);

    // Twelve bytes hold the two sizes and only 4 of the 9 text bytes, so the read fails after it
    // has begun. The text must therefore be replaced only once the record has been read in full.
    const std::vector<uint8> shortRecord(bytes.begin(), bytes.begin() + 12);
    EXPECT_FALSE(unarchive(copy, shortRecord));
    EXPECT_STREQ(copy.getText(), "line\rtwo") << "a broken record leaves the buffer alone";
}

TEST(UTextEditorBufferTest, AShorterOrEmptiedTextLeavesNoOldBytesInTheRecord)
{
    for (const char* next : {"a", ""}) {
        UTextEditorBuffer buffer;
        buffer.setText("secret words");
        buffer.setText(next);
        // The fresh buffer is the measure: its record also holds the size, so a buffer that kept
        // its larger size, or "secret words" behind the new zero, would differ.
        UTextEditorBuffer fresh;
        fresh.setText(next);
        EXPECT_EQ(archived(buffer), archived(fresh)) << "after \"" << next << "\"";
    }
}

TEST(UTextEditorValueTest, TextComesFromTheBufferAndSettingItNeedsAView)
{
    auto* buffer = new UTextEditorBuffer;
    buffer->setText("kept");
    auto* value = new UTextEditorValue(buffer);
    value->setText("lost");
    FString text;
    value->getText(text);
    EXPECT_STREQ(text.text(), "kept");
    // One reference is the test's, the other the value's. setBuffer(nullptr) is ignored, so the
    // count falls to 1 only when the value is released.
    EXPECT_EQ(buffer->getRefCount(), 2);
    value->setBuffer(nullptr);
    EXPECT_EQ(value->getBuffer(), buffer);
    value->release();
    EXPECT_EQ(buffer->getRefCount(), 1);
    buffer->release();
}

// ---- the view -----------------------------------------------------------------------------------

class UTextEditorViewTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // Clears what an earlier test copied, so that a clipboard check can pass only on this
        // test's own copy.
        tw::platform::HeadlessClipboard::reset();
        window = makeWindow(URect(100, 100, 500, 400));
    }
    UTextEditorView* addEditor(UTextEditorBuffer* buffer, int32 style = 0,
                               const URect& frame = URect(10, 10, 210, 160))
    {
        auto* editor = new UTextEditorView(frame, buffer, style);
        window->addSubView(editor);
        return editor;
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            controller->dispatchKeyDown(character(*c));
    }
    // Asks the view, not the buffer, so it shows typed text that has not been synchronised.
    std::string editorText(UTextEditorView* editor)
    {
        CmBuffer text;
        editor->getText(text);
        return bufferText(text);
    }
    DocWindow* window = nullptr;
};

TEST_F(UTextEditorViewTest, AttachingShowsTheModelAndTypingStaysInTheViewUntilItSyncs)
{
    auto* buffer = new UTextEditorBuffer;
    buffer->setText("abc");
    buffer->setCursor(1);
    UTextEditorView* editor = addEditor(buffer);
    ASSERT_NE(editor->getField(), nullptr);
    EXPECT_EQ(editor->getSelectionStart(), 1) << "the caret from the model";
    controller->setFocusView(editor);
    EXPECT_EQ(UController::getEditView(), editor);
    // The caret is at 1, behind the "a": "X" and Return go in there, giving "aX\rbc".
    type("X");
    controller->dispatchKeyDown(named(UVirtualKeys::kReturn));
    EXPECT_EQ(editorText(editor), "aX\rbc");
    EXPECT_STREQ(buffer->getText(), "abc") << "not synchronised yet";
    FAttributes attributes;
    buffer->storeAttributes(attributes);
    EXPECT_EQ(std::string(static_cast<const char*>(attributes.getBinaryData("Data"))), "aX\rbc")
        << "a shown buffer stores the view's text";

    FAttributes restore;
    restore.setBinary("Data", "new", 4, true);
    restore.setInt("Cursor", 2);
    buffer->restoreAttributes(restore);
    EXPECT_EQ(editorText(editor), "new") << "restoring into a shown buffer updates the view";
    EXPECT_EQ(editor->getSelectionStart(), 2);
    buffer->release();
}

// The space and the keypad's keys are named keys, which carry no character
// to the framework: the editor types the one their key event gave.
TEST_F(UTextEditorViewTest, TheSpaceAndTheKeypadTypeTheCharactersTheirKeysGive)
{
    namespace tp = tw::platform;
    auto* buffer = new UTextEditorBuffer;
    UTextEditorView* editor = addEditor(buffer);
    controller->setFocusView(editor);
    // Pairs of platform key code and character. Key 71 gives the control character 0x1B, which is
    // dropped, so five keys leave four characters.
    const std::pair<uint32, char> keys[] = {{83, '1'}, {49, ' '}, {69, '+'}, {65, '.'}, {71, 0x1B}};
    for (const auto& [keyCode, charCode] : keys)
        tp::HeadlessWindowing::postKey(tp::kEventRawKeyDown, keyCode, charCode, 0);
    pump();
    EXPECT_EQ(editorText(editor), "1 +.") << "keypad clear types nothing";
    buffer->release();
}

TEST_F(UTextEditorViewTest, SynchronisingOnFocusLossAndDetachFollowsTheStyle)
{
    struct Case
    {
        int32 style;
        bool onFocus;
        bool onDetach;
    };
    // The two flags tell whether the buffer gets the text when focus goes and when the view is
    // removed.
    const Case cases[] = {{0, false, false},
                          {UTextEditorView::kSyncOnFocus, true, false},
                          {UTextEditorView::kSyncOnDetach, false, true}};
    for (const Case& each : cases)
    {
        auto* buffer = new UTextEditorBuffer;
        UTextEditorView* editor = addEditor(buffer, each.style);
        controller->setFocusView(editor);
        type("hi");
        controller->setFocusView(UController::kClearFocus);
        EXPECT_EQ(std::string(buffer->getText()), each.onFocus ? "hi" : "") << each.style;
        EXPECT_NE(UController::getEditView(), editor);
        // The caret is still behind "hi", so "!" makes "hi!". The view is then removed while
        // focused, which does not count as losing focus: with kSyncOnFocus the buffer keeps "hi".
        controller->setFocusView(editor);
        type("!");
        window->removeSubView(editor);
        EXPECT_EQ(std::string(buffer->getText()), each.onDetach ? "hi!" : (each.onFocus ? "hi" : "")) << each.style;
        // Removal takes the field away, so a sync on detach has to read the text before that.
        EXPECT_EQ(editor->getField(), nullptr);
        editor->release();
        // The buffer outlives the view here and would otherwise be left with a pointer to a
        // deleted object.
        EXPECT_EQ(buffer->getView(), nullptr) << "the view forgets itself in the buffer";
        buffer->release();
    }
}

TEST_F(UTextEditorViewTest, EditMenuTagsUndoRedoAndSelect)
{
    auto* buffer = new UTextEditorBuffer;
    UTextEditorView* editor = addEditor(buffer);
    controller->setFocusView(editor);
    type("one two");
    controller->dispatchKeyDown(named(UVirtualKeys::kBackspace));
    // Tag 8 undoes: first the Backspace, then the seven typed characters together. Tag 9 redoes.
    EXPECT_EQ(menuSelect(editor, 8), 1);
    EXPECT_EQ(editorText(editor), "one two");
    EXPECT_EQ(menuSelect(editor, 8), 1);
    EXPECT_EQ(editorText(editor), "") << "the typing run was one step";
    menuSelect(editor, 9);
    EXPECT_EQ(editorText(editor), "one two");
    // As the checks show, 14 selects the whole text, 11 copies, 15 drops the selection with the
    // caret at 0, 12 pastes there and 13 removes the selected text.
    menuSelect(editor, 14);
    int32 start = 0;
    int32 end = 0;
    editor->getSelection(start, end);
    EXPECT_EQ(end - start, 7);
    menuSelect(editor, 11);
    std::string copied;
    ASSERT_TRUE(tw::platform::HeadlessClipboard::pasteAsOtherClient(tw::platform::kClipboardText, copied));
    EXPECT_EQ(copied, "one two");
    menuSelect(editor, 15);
    editor->getSelection(start, end);
    EXPECT_EQ(end, 0);
    menuSelect(editor, 12);
    EXPECT_EQ(editorText(editor), "one twoone two");
    menuSelect(editor, 14);
    menuSelect(editor, 13);
    EXPECT_EQ(editorText(editor), "");
    EXPECT_EQ(menuSelect(editor, 99), 1) << "any tag is answered while attached";
    FMessage can("MenuCanSelect");
    can.setIntAttr("Tag", 10);
    EXPECT_EQ(editor->notify(&can), 1);
    window->removeSubView(editor);
    EXPECT_EQ(menuSelect(editor, 99), 0) << "detached, the control answers";
    editor->release();
    buffer->release();
}

TEST_F(UTextEditorViewTest, TabLeftAndRightStayWithTheText)
{
    auto* buffer = new UTextEditorBuffer;
    buffer->setText("ab");
    UTextEditorView* editor = addEditor(buffer);
    // The cast picks the constructor for a buffer, as a bare nullptr would fit the one for a value
    // too. The second view gives Tab a place to go, were it a focus move.
    auto* other = new UTextEditorView(URect(220, 10, 300, 60), static_cast<UTextEditorBuffer*>(nullptr), 0);
    window->addSubView(other);
    controller->setFocusView(editor);
    controller->dispatchKeyDown(named(UVirtualKeys::kRight));
    controller->dispatchKeyDown(named(UVirtualKeys::kTab));
    EXPECT_EQ(UController::getFocusView(), editor) << "Tab is typed, not a focus move";
    EXPECT_EQ(editorText(editor), "a\tb");
    controller->dispatchKeyDown(named(UVirtualKeys::kLeft));
    EXPECT_EQ(editor->getSelectionStart(), 1);
    buffer->release();
}

TEST_F(UTextEditorViewTest, OffsetsCountUtf16UnitsOfTheFrameworkText)
{
    auto* buffer = new UTextEditorBuffer;
    buffer->setText("\x8E" "t\xE9" "s");  // é t È s in Mac Roman
    UTextEditorView* editor = addEditor(buffer);
    // The size is in bytes: four characters of two bytes each.
    EXPECT_EQ(editor->getDataSize(), 8) << "four UTF-16 units";
    // Offsets 1 to 3 cover "t" and "È", which come back as the Mac Roman bytes "t\xE9", one byte
    // each.
    editor->setSelection(1, 3);
    CmBuffer selected;
    ASSERT_TRUE(editor->getSelectedText(selected));
    EXPECT_EQ(bufferText(selected), "t\xE9");
    editor->setCaret(1);
    EXPECT_FALSE(editor->getSelectedText(selected)) << "nothing selected";
    buffer->release();
}

TEST_F(UTextEditorViewTest, FindNextMovesOnWhileARefinedPatternStaysOnItsMatch)
{
    auto* buffer = new UTextEditorBuffer;
    buffer->setText("Ab ab\rxab AB");
    UTextEditorView* editor = addEditor(buffer);
    int32 start = 0;
    int32 end = 0;
    // Without kMatchCase the four matches include "Ab" at 0, the "ab" inside "xab" at 7 and "AB"
    // at 10; the "\r" takes one position.
    const int32 expected[] = {0, 3, 7, 10};
    EXPECT_TRUE(editor->find("ab", 0));
    for (int32 i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            EXPECT_TRUE(editor->find()) << i;
        }
        editor->getSelection(start, end);
        EXPECT_EQ(start, expected[i]) << i;
        EXPECT_EQ(end, expected[i] + 2) << i;
    }
    EXPECT_FALSE(editor->find()) << "no wrapping round";
    editor->getSelection(start, end);
    EXPECT_EQ(start, 10) << "a failed search keeps the selection";

    // From the start with kMatchCase, the "A" at 0 is passed over and the "a" at 3 found. The
    // longer pattern is then tried from the start of that selection, so 3 matches again rather
    // than 7.
    editor->setCaret(0);
    EXPECT_TRUE(editor->find("a", UTextEditorView::kMatchCase));
    editor->getSelection(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_TRUE(editor->find("ab", UTextEditorView::kMatchCase));
    editor->getSelection(start, end);
    EXPECT_EQ(start, 3) << "typing more refines in place";
    EXPECT_FALSE(editor->find("ab", UTextEditorView::kMatchCase | UTextEditorView::kWholeWord))
        << "after the selected match: xab is no whole word, AB has other case";
    editor->getSelection(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_FALSE(editor->find("", 0));
    buffer->release();
}

TEST_F(UTextEditorViewTest, TheStyleBitsShapeTheScrollView)
{
    struct Case
    {
        int32 style;
        URect frame;
        bool horizontalBar;
        bool smallBars;
    };
    // The view is 200 by 150. With a border the scroll view starts 2 pixels in and ends 4 pixels
    // before the right and bottom edges. Word wrap leaves nothing to scroll sideways, hence no
    // horizontal bar.
    const Case cases[] = {
        {0, URect(0, 0, 200, 150), true, true},
        {UTextEditorView::kBorder, URect(2, 2, 196, 146), true, true},
        {UTextEditorView::kWordWrap, URect(0, 0, 200, 150), false, true},
        {UTextEditorView::kNormalScrollBars, URect(0, 0, 200, 150), true, false},
    };
    for (const Case& each : cases)
    {
        UTextEditorView* editor = addEditor(nullptr, each.style);
        UScrollView* scroll = editor->getScrollView();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->getFrame(), each.frame) << each.style;
        EXPECT_EQ(scroll->getHorizontalBar() != nullptr, each.horizontalBar) << each.style;
        EXPECT_NE(scroll->getVerticalBar(), nullptr) << "always a vertical bar";
        EXPECT_EQ(scroll->getScrollBarWidth() < 13, each.smallBars) << each.style;
        window->removeSubView(editor);
        editor->release();
    }
}

TEST_F(UTextEditorViewTest, AStringValueGetsTheTextAsAUserEdit)
{
    auto* value = new UStringValue("first");
    Owner owner;
    value->setController(&owner, 3, false);
    // The model here is a plain string value, so getBuffer gives null; the sync on focus loss goes
    // to the value as an edit its owner is told about.
    auto* editor = new UTextEditorView(URect(10, 10, 210, 160), value, UTextEditorView::kSyncOnFocus);
    window->addSubView(editor);
    EXPECT_EQ(editorText(editor), "first");
    EXPECT_EQ(editor->getBuffer(), nullptr);
    controller->setFocusView(editor);
    type("!");
    controller->setFocusView(UController::kClearFocus);
    FString text;
    value->getText(text);
    EXPECT_STREQ(text.text(), "first!") << "typed after the text";
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"});
    value->setText("second");
    // The change reaches the view as a notification, which has to be delivered before the check.
    deliver();
    EXPECT_EQ(editorText(editor), "second") << "a change of the value is read again";
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UTextEditorViewTest, PicturesOfBorderWrapBarsAndSelection)
{
    // The fixed-metric engine draws each glyph as a box 6 pixels wide for a
    // 12-point font; the text starts 3 pixels into the content.
    auto* bordered = new UTextEditorBuffer;
    bordered->setText("MMMM\rMM");
    UTextEditorView* border = addEditor(bordered, UTextEditorView::kBorder, URect(10, 10, 190, 110));
    border->setSelection(0, 2);
    auto* wrapped = new UTextEditorBuffer;
    wrapped->setText("MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM");
    UTextEditorView* wrap = addEditor(wrapped, UTextEditorView::kWordWrap, URect(200, 10, 390, 110));
    auto* plain = new UTextEditorBuffer;
    // 200 glyphs of 6 pixels make a line of 1200, far wider than the 180-pixel view.
    plain->setText(std::string(200, 'M').c_str());
    UTextEditorView* bars = addEditor(plain, UTextEditorView::kNormalScrollBars, URect(10, 120, 190, 220));
    // The pixel checks below rely on the white ground: they take a colour other than white as
    // something drawn.
    for (UTextEditorView* editor : {border, wrap, bars})
        editor->setBackgroundColor(UColor(0xFFFFFFu));
    render(window);
    writeWindowSnapshot(window, "text-editor-border-wrap-bars-selection");

    EXPECT_EQ(rgbAt(window, 10, 10), 0x000000u) << "the black border";
    EXPECT_EQ(rgbAt(window, 10, 60), 0x000000u);
    // The selection fills the line's height, below the glyph boxes too.
    const int32 lastRow = 10 + 2 + 3 + border->getLineHeight() - 1;
    // Offset 8 falls in the second glyph, pixels 6 to 11. The selection of two glyphs ends at 12,
    // so offset 20 below must be white.
    const uint32 selected = rgbAt(window, 10 + 2 + 3 + 8, lastRow);
    EXPECT_NE(selected, 0xFFFFFFu) << "the selection under the second glyph";
    EXPECT_NE(selected, 0x000000u);
    EXPECT_EQ(rgbAt(window, 10 + 2 + 3 + 20, lastRow), 0xFFFFFFu) << "nothing under the unselected third glyph";

    const int32 lineHeight = wrap->getLineHeight();
    // Each word is 60 pixels wide. Two with a space take 126, a third would need 192 and the view
    // has 190, so the seven words need at least four lines.
    EXPECT_GE(wrap->getField()->countLines(), 3) << "long lines wrap at the view's edge";
    EXPECT_EQ(wrap->getScrollView()->getHorizontalBar(), nullptr);
    EXPECT_NE(rgbAt(window, 200 + 3 + 1, 10 + 3 + lineHeight + lineHeight / 2), 0xFFFFFFu)
        << "a glyph on the second line";

    UScrollView* scroll = bars->getScrollView();
    ASSERT_NE(scroll->getHorizontalBar(), nullptr);
    EXPECT_GT(scroll->getHorizontalScrollValue()->getMax(), 0) << "a line wider than the view scrolls";
    const URect& barFrame = scroll->getVerticalBar()->getFrame();
    // The scroll view sits at the editor's corner, so the editor's own 10 and 120 turn the bar's
    // frame into window coordinates.
    EXPECT_NE(rgbAt(window, 10 + barFrame.left + barFrame.getWidth() / 2, 120 + barFrame.top + 4), 0xFFFFFFu)
        << "the vertical bar is drawn";
    for (UTextEditorBuffer* buffer : {bordered, wrapped, plain})
        buffer->release();
}

// ---- windows and the dialog -------------------------------------------------------------------

TEST_F(UTextEditorViewTest, EachEditorWindowAnswersForItsOwnBuffer)
{
    auto* first = new UTextEditorBuffer;
    auto* second = new UTextEditorBuffer;
    auto* one = new UTextEditorWindow(URect(50, 50, 350, 250), "One", first, 0, nullptr);
    auto* two = new UTextEditorPanel(URect(60, 60, 360, 260), "Two", second, 0, nullptr);
    FMessage compare("ModelCompare");
    compare.setObjectAttr("Model", first, 0);
    EXPECT_EQ(one->notify(&compare), 1);
    EXPECT_EQ(two->notify(&compare), 0);
    auto* editor = static_cast<UTextEditorView*>(one->getFirstSubView());
    EXPECT_EQ(editor->getFrame(), URect(0, 0, one->getWidth(), one->getHeight()));
    EXPECT_EQ(one->getFocusView(), editor);
    UFont courier(3, 14, 0, 0, 1.0f);
    one->setEditorFont(courier);
    EXPECT_EQ(editor->getFont().getSize(), 14);
    one->close();
    two->close();
    first->release();
    second->release();
}

TEST_F(UTextEditorViewTest, TheDialogKeepsItsLeastSizeAndHandsBackTheTextOnlyAfterOK)
{
    for (const int32 tag : {UTextEditorDialog::kOkTag, UTextEditorDialog::kCancelTag})
    {
        // The asked size of 50 by 40 is below the least one, so the dialog must enlarge itself.
        auto* dialog = new UTextEditorDialog(URect(0, 0, 50, 40), "Edit", 0);
        EXPECT_GE(dialog->getWidth(), 200);
        EXPECT_GE(dialog->getHeight(), 150);
        dialog->setText("line one\rline two");
        EXPECT_STREQ(dialog->getText(), "line one\rline two") << "stored until attached";
        Script script;
        // Set up beforehand, as runModal returns only when the dialog is closed: the script types
        // "!" and presses the button while it runs.
        script.at(0.1, [&] {
            for (const char letter : std::string("!"))
                controller->dispatchKeyDown(UKeyCode(letter, 0, 0));
            UModalDialog::pressControl(dialog->findControlWithTag(tag));
        });
        Watchdog watchdog(*controller, nullptr, 5000);
        dialog->runModal();
        EXPECT_EQ(dialog->isCancelled(), tag != UTextEditorDialog::kOkTag);
        // getText gives the edited text after either button, so a caller has to look at
        // isCancelled before using it.
        EXPECT_STREQ(dialog->getText(), "line one\rline two!");
        dialog->release();
    }
}

namespace {

// A command handler that records the commands it is asked to run.
class CommandRecorder : public CmObject
{
public:
    CmObject* clone() const override { return new CommandRecorder; }
    // Answers 1 to both messages, so the manager can find the command runnable and then run it,
    // but records names from "Interpret" only; a mere question leaves no trace.
    int32 notify(FMessage* message) override
    {
        if (!message->is("Interpret") && !message->is("CanInterpret"))
            return 0;
        auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
        if (message->is("Interpret") && action)
            ran.emplace_back(action->getName());
        return 1;
    }
    std::vector<std::string> ran;
};

// Used for both binding and pressing, so that the two key codes are equal and the binding is
// found.
UKeyCode commandLetter(char letter)
{
    return UKeyCode(letter, uint8(letter + UKeyCode::kCharacterKeyOffset), UKeyCode::kCommand);
}

}  // namespace

TEST_F(UTextEditorViewTest, KeyCommandsComeBeforeEditCommandsAndTheText)
{
    GCommandManager* manager = GCommandManager::instance();
    ASSERT_NE(manager, nullptr);
    CommandRecorder recorder;
    manager->addHandler(&recorder);
    manager->registerCommand("Edit", "Find", nullptr);
    manager->registerCommand("Edit", "Select All", nullptr);
    manager->registerCommand("Tools", "Count Words", nullptr);
    manager->bindKey("Edit", "Find", commandLetter('F'));
    // E is not the usual key for Select All, so the selection below can only come from this
    // binding.
    manager->bindKey("Edit", "Select All", commandLetter('E'));
    manager->bindKey("Tools", "Count Words", commandLetter('W'));
    UTextEditorView::addEditorCommand("Tools", "Count Words");

    auto* buffer = new UTextEditorBuffer;
    buffer->setText("some text");
    UTextEditorView* editor = addEditor(buffer);
    controller->setFocusView(editor);
    controller->dispatchKeyDown(commandLetter('F'));
    controller->dispatchKeyDown(commandLetter('W'));
    EXPECT_EQ(recorder.ran, (std::vector<std::string>{"Find", "Count Words"}));
    controller->dispatchKeyDown(commandLetter('E'));
    int32 start = 0;
    int32 end = 0;
    editor->getSelection(start, end);
    EXPECT_EQ(end - start, 9) << "the key bound to Select All selects the text";
    EXPECT_EQ(editorText(editor), "some text") << "no key was typed";

    // The manager and the editor's command list outlive the test: a handler left in would point at
    // a dead stack object, and the bindings would act on keys in later tests.
    UTextEditorView::removeEditorCommands();
    manager->removeHandler(&recorder);
    manager->removeKeyCommandsOf("Edit", "Find");
    manager->removeKeyCommandsOf("Edit", "Select All");
    manager->removeKeyCommandsOf("Tools", "Count Words");
    manager->unregisterCommand("Tools", "Count Words");
    buffer->release();
}

TEST_F(UTextEditorViewTest, ATextThatCannotBeConvertedNeverEmptiesTheModel)
{
    auto* buffer = new UTextEditorBuffer;
    buffer->setText("saved");
    UTextEditorView* editor = addEditor(buffer, UTextEditorView::kSyncOnFocus);
    editor->getField()->setText(u"\U0001F600");  // no Mac Roman form
    // A failed conversion must leave the old text instead of writing an empty one; storing falls
    // back to the buffer's "saved" as well.
    editor->syncToModel();
    EXPECT_STREQ(buffer->getText(), "saved");
    FAttributes attributes;
    buffer->storeAttributes(attributes);
    EXPECT_STREQ(static_cast<const char*>(attributes.getBinaryData("Data")), "saved");
    buffer->release();
}
