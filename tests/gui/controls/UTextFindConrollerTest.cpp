/*
 * Checks a find controller against a real editor view: the controller is built on the text buffer
 * the editor shows, so a search made through the controller appears as the editor's selection.
 * Tests drive it through its named values ("findText", "findNext", "matchCase") rather than
 * through a dialog, except for two that open the panel. Options and history live in a named
 * defaults group, which the tests fill before building a controller and read back afterwards. The
 * order matters, because stored options and history are expected to be in place once the
 * constructor returns.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "containers/CmArray.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "core/FMessenger.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UTextFindConroller.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UDesktop.h"

using namespace controltest;

namespace {

// Repeated calls with one name must reach the same group, since a test writes through one call and
// reads through another. Each test uses its own "FindTest." name, so one test's stored values do
// not show up in the next.
FDefaults* group(const char* name)
{
    return FDefaultPool::instance()->getGroup(name, 0, true);
}

// Puts the entries in the group in the given order, with the first one standing for the most
// recent search. An empty vector still stores a list, one without strings.
void storeHistory(const char* name, const std::vector<std::string>& entries)
{
    auto* list = new CmLinkedList;
    list->setOwnership(CmContainer::kOwned);
    for (const std::string& entry : entries)
        list->add(new CmString(entry.c_str()));
    group(name)->setObject("FindHistory", list);
}

// Reads the history as the controller offers it, not as the group stores it. The strings go into a
// vector so that a whole history can be compared at once.
std::vector<std::string> historyOf(UTextFindConroller* controller)
{
    auto* list = static_cast<UStringListValue*>(controller->findValue("history"));
    std::vector<std::string> out;
    for (int32 i = 0; i < list->countStrings(); ++i)
        out.emplace_back(list->getStringAt(i));
    return out;
}

std::string searchText(UTextFindConroller* controller)
{
    return static_cast<UStringValue*>(controller->findValue("findText"))->getString().text();
}

}  // namespace

// Gives each test a window with an editor on a fresh buffer. The test keeps its own reference to
// the buffer and hands the same buffer to the controllers it builds, which ties their searches to
// this editor.
class UTextFindConrollerTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
        buffer = new UTextEditorBuffer;
        editor = new UTextEditorView(URect(10, 10, 300, 200), buffer, 0);
        window->addSubView(editor);
    }
    void TearDown() override
    {
        buffer->release();
        ControlFixture::TearDown();
    }
    // The user presses Find Next.
    static void press(UTextFindConroller* controller, const char* name)
    {
        // The value is 1 while update runs and returns to 0 afterwards, so the next press goes
        // from 0 to 1 again. Any button value can be named; the panel test presses "close" this
        // way.
        UValue* button = controller->findValue(name);
        button->setValue(1);
        controller->update(button, 1);
        button->setValue(0);
    }
    DocWindow* window = nullptr;
    UTextEditorBuffer* buffer = nullptr;
    UTextEditorView* editor = nullptr;
};

TEST_F(UTextFindConrollerTest, FindNextSelectsSuccessiveMatches)
{
    editor->setText("one cat, two cats\rthree cat");
    editor->setCaret(0);
    auto* controller = new UTextFindConroller(buffer, "FindTest.Next");
    // Setting the text already searches from the caret, so the match at 4 is selected before any
    // button is pressed. The presses below therefore start with the second match, at 13, inside
    // "cats"; the third, at 24, lies beyond the line break.
    controller->findValue("findText")->setText("cat");  // typed: a user edit
    int32 start = 0;
    int32 end = 0;
    editor->getSelection(start, end);
    EXPECT_EQ(start, 4);
    for (const int32 expected : {13, 24})
    {
        press(controller, "findNext");
        editor->getSelection(start, end);
        EXPECT_EQ(start, expected);
        EXPECT_EQ(end, expected + 3);
    }
    // Three matches were visited with one text, yet the history holds it a single time.
    EXPECT_EQ(historyOf(controller), std::vector<std::string>{"cat"}) << "each text once";
    controller->release();
}

TEST_F(UTextFindConrollerTest, HistoryKeepsEachTextOnceMostRecentFirst)
{
    std::vector<std::string> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back("entry" + std::to_string(i));
    storeHistory("FindTest.Forty", forty);
    auto* many = new UTextFindConroller(buffer, "FindTest.Forty");
    // Of 40 stored entries 31 remain, and entry0 is still in front, so the cut does not take the
    // most recent ones.
    EXPECT_EQ(historyOf(many).size(), 31u);
    EXPECT_EQ(historyOf(many).front(), "entry0");
    many->release();

    storeHistory("FindTest.Order", {"b", "abc", "d"});
    editor->setText("xabc");
    auto* controller = new UTextFindConroller(buffer, "FindTest.Order");
    controller->findValue("findText")->setText("abc");
    // "abc" was second in the stored list. Searching for it moves it to the front instead of
    // adding a fourth entry, and "b" and "d" keep their order.
    EXPECT_EQ(historyOf(controller), (std::vector<std::string>{"abc", "b", "d"}));
    // Stored at once, so a panel closed by its window's close box keeps it.
    auto* stored = static_cast<CmLinkedList*>(group("FindTest.Order")->getObject("FindHistory", "CmLinkedList"));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->getCount(), 3);
    EXPECT_STREQ(static_cast<CmString*>(stored->at(0))->text(), "abc");
    controller->release();
}

TEST_F(UTextFindConrollerTest, TheInitialSearchText)
{
    struct Case
    {
        const char* what;
        std::string text;
        int32 selectionEnd;
        std::vector<std::string> history;
        const char* expected;
    };
    const std::string sixty(60, 'w');
    // The cases give the order of choice: a short selection wins over the history, an empty
    // selection (end 0) falls back to the first history entry, and with neither the text is empty.
    // The 60-character selection has an empty history, so refusing it must also give an empty
    // text.
    const Case cases[] = {
        {"a short selection", "hello world", 5, {"x", "y"}, "hello"},
        {"the last search", "hello", 0, {"x", "y"}, "x"},
        {"nothing", "hello", 0, {}, ""},
        {"a long selection is not taken", sixty, 60, {}, ""},
    };
    int n = 0;
    for (const Case& each : cases)
    {
        // A group for each case, "FindTest.Initial0" to "FindTest.Initial3", keeps one case's
        // history out of the next.
        const std::string name = "FindTest.Initial" + std::to_string(n++);
        storeHistory(name.c_str(), each.history);
        editor->setText(each.text.c_str());
        editor->setSelection(0, each.selectionEnd);
        auto* controller = new UTextFindConroller(buffer, name.c_str());
        EXPECT_EQ(searchText(controller), each.expected) << each.what;
        controller->release();
    }
}

TEST_F(UTextFindConrollerTest, OptionsAreStoredAndSearchTheirWay)
{
    // Stored before the controller exists, so the value 1 read below must have come from the
    // group.
    group("FindTest.Options")->setInt("Match Case", 1);
    editor->setText("Word word sword");
    editor->setCaret(0);
    auto* controller = new UTextFindConroller(buffer, "FindTest.Options");
    EXPECT_EQ(controller->findValue("matchCase")->getValue(), 1);
    UValue* whole = controller->findValue("matchWholeWord");
    whole->setValue(1);
    controller->update(whole, 1);
    int32 stored = 0;
    EXPECT_TRUE(group("FindTest.Options")->getInt("Match Whole Word", stored));
    EXPECT_EQ(stored, 1);
    controller->findValue("findText")->setText("word");
    int32 start = 0;
    int32 end = 0;
    editor->getSelection(start, end);
    // With case matched, "Word" at 0 is skipped and "word" at 5 is selected. The only later
    // occurrence is at 11, inside "sword", which the whole-word option rules out.
    EXPECT_EQ(start, 5);
    press(controller, "findNext");
    editor->getSelection(start, end);
    EXPECT_EQ(start, 5) << "sword is no whole word: nothing more, the selection stays";
    FMessage compare("ModelCompare");
    compare.setObjectAttr("Model", buffer, 0);
    // The controller answers 1 when the message's "Model" is the buffer it was built on.
    EXPECT_EQ(controller->notify(&compare), 1);
    controller->release();
}

TEST_F(UTextFindConrollerTest, TheBuiltInPanelIsBuiltAndCloseStoresTheOptions)
{
    editor->setText("abc abc");
    auto* controller = new UTextFindConroller(buffer, "FindTest.Panel");
    UWindow* panel = UTextFindConroller::openFindDialog(controller, window, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(desktop->findWindowByController(controller), panel);
    CmArray controls;
    panel->findSubViewsOfClass("UControl", controls, true);
    // A set of names, so two controls bound to one value count once and the size reaches 5 only if
    // every name was found.
    std::set<std::string> bound;
    for (int32 i = 0; i < controls.getCount(); ++i)
        for (const char* name : {"findText", "matchCase", "matchWholeWord", "findNext", "close"})
            if (static_cast<UControl*>(controls.at(i))->getValue() == controller->findValue(name))
                bound.insert(name);
    EXPECT_EQ(bound.size(), 5u) << "every value of the template has its control";
    auto* focused = static_cast<UControl*>(panel->getFocusView());
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(focused->isKindOf("UControl"));
    EXPECT_EQ(focused->getValue(), controller->findValue("findText")) << "the search text takes the focus";
    UValue* matchCase = controller->findValue("matchCase");
    // Unlike in the options test, no update call follows this change; the group must hold the 1
    // after the close.
    matchCase->setValue(1);
    press(controller, "close");
    FMessenger::instance()->processMessages();  // the posted close
    EXPECT_EQ(desktop->findWindowByController(controller), nullptr);
    int32 stored = 0;
    EXPECT_TRUE(group("FindTest.Panel")->getInt("Match Case", stored));
    EXPECT_EQ(stored, 1);
    controller->release();
}

TEST_F(UTextFindConrollerTest, APictureOfTheFindPanel)
{
    auto* controller = new UTextFindConroller(buffer, "FindTest.Picture");
    UWindow* panel = UTextFindConroller::openFindDialog(controller, window, nullptr);
    ASSERT_NE(panel, nullptr);
    render(panel);
    writeWindowSnapshot(panel, "text-find-panel");
    EXPECT_GE(panel->getWidth(), 300) << "the template's 320 x 90";
    // The Find Next button at 230,10: its face differs from the panel's
    // background at 320 - 5.
    EXPECT_NE(rgbAt(panel, 240, 15), rgbAt(panel, panel->getWidth() - 3, 45));
    UWindow::postClose(panel);
    // Carries out the posted close while the test still holds its reference to the controller.
    FMessenger::instance()->processMessages();
    controller->release();
}
