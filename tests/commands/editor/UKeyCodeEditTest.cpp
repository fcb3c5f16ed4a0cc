/*
 * Tests the edit field that captures a key combination instead of typed text. A static rule first
 * decides which keys the field leaves to the window, and the rest are stored in upper case, shown
 * as short text and announced to dependents. A counter registered with the field records these
 * announcements. Further tests cover the swapped colours under focus and a drawn snapshot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "commands/editor/UKeyCodeEdit.h"
#include "core/FString.h"
#include "gui/dialogs/DialogTestSupport.h"

namespace key_code_edit_test {

constexpr uint8 kShift = UKeyCode::kShift;
constexpr uint8 kCommand = UKeyCode::kCommand;
constexpr uint8 kOption = UKeyCode::kOption;

// Counts the changes the field announces.
class ChangeCounter : public CmObject
{
    CM_CLASS(ChangeCounter, CmObject)

public:
    void update(CmObject*, int32 message) override
    {
        // Message 1 is the field's change notice. Other messages are not counted.
        if (message == 1)
            ++changes;
    }
    int32 changes = 0;
};

// The class macro declares this method, so it needs a definition here even though the tests never
// copy a counter.
CmObject* ChangeCounter::clone() const
{
    return new ChangeCounter(*this);
}

// A key is given as character, virtual key and modifiers. Plain Tab, Shift+Tab, plain page keys
// and plain F1 are left to the window, but Command+Tab, Option+PgDown and Shift+F1 are captured.
// Modifier keys pressed alone (54 to 56) are ignored too, since they do not make a combination
// yet.
TEST(UKeyCodeEditTest, KeysThatPassThrough)
{
    struct Case
    {
        const char* what;
        UKeyCode key;
        bool ignored;
    };
    for (const Case& c : std::vector<Case>{
             {"Tab", {0, 2, 0}, true},
             {"Shift+Tab", {0, 2, kShift}, true},
             {"Command+Tab", {0, 2, kCommand}, false},
             {"PgUp", {0, 15, 0}, true},
             {"PgDown", {0, 16, 0}, true},
             {"Option+PgDown", {0, 16, kOption}, false},
             {"F1", {0, 40, 0}, true},
             {"Shift+F1", {0, 40, kShift}, false},
             {"F2", {0, 41, 0}, false},
             {"Shift alone", {0, 54, kShift}, true},
             {"Command and Option alone", {0, 55, kCommand | kOption}, true},
             {"Option alone", {0, 56, 0}, true},
             {"a letter", {'a', 0, 0}, false},
             {"Command+letter", {'s', 0, kCommand}, false},
         }) {
        EXPECT_EQ(UKeyCodeEdit::ignoresKey(c.key), c.ignored) << c.what;
    }
}

// Puts one field into a window and attaches the counter as its dependent.
class UKeyCodeEditFieldTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        window = makeWindow();
        field = new UKeyCodeEdit(URect(10, 10, 160, 30), 1);
        window->addSubView(field);
        field->addDependent(&counter);
    }
    void TearDown() override
    {
        // The counter is a member of the fixture, while the field goes with its window. The link
        // is cut while both still exist.
        field->removeDependent(&counter);
        DialogFixture::TearDown();
    }

    std::string shown()
    {
        FString text;
        field->getText(text);
        return text.text();
    }

    DocWindow* window = nullptr;
    UKeyCodeEdit* field = nullptr;
    ChangeCounter counter;
};

TEST_F(UKeyCodeEditFieldTest, CapturesTheKeyInUpperCaseAndShowsItsShortText)
{
    // A new field holds no key, which reads as 0.
    EXPECT_EQ(field->getKeyCode().toInt(), 0);
    // True means that the field took the key. The small "s" is stored as "S" with its modifier,
    // and one change is announced.
    EXPECT_TRUE(field->onKeyDown(UKeyCode('s', 0, kCommand)));
    EXPECT_EQ(field->getKeyCode().character, 'S');
    EXPECT_EQ(field->getKeyCode().modifiers, kCommand);
    FString expected;
    UKeyCode('S', 0, kCommand).toText(expected, true);
    EXPECT_EQ(shown(), expected.text());
    EXPECT_EQ(counter.changes, 1);

    // Tab moves on and leaves the captured key; Command with Tab is taken.
    EXPECT_FALSE(field->onKeyDown(UKeyCode(0, 2, 0)));
    EXPECT_EQ(field->getKeyCode().character, 'S');
    EXPECT_FALSE(field->onKeyDown(UKeyCode(0, 54, kShift)));
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(field->onKeyDown(UKeyCode(0, 2, kCommand)));
    EXPECT_EQ(field->getKeyCode().virtualKey, 2);

    // A text set from outside leaves the captured key alone.
    field->setText("anything");
    EXPECT_EQ(shown(), "anything");
    EXPECT_EQ(field->getKeyCode().virtualKey, 2);
}

TEST_F(UKeyCodeEditFieldTest, FocusInvertsTheColours)
{
    // Both colours are copied before the focus arrives, because the field then swaps them in its
    // own font and brush. Losing the focus must restore exactly these values.
    const UColor text = field->getFont()->getColor();
    const UColor back = field->getBackgroundBrush()->getColor();
    field->onFocusGained();
    EXPECT_EQ(field->getFont()->getColor().getRGB(), back.getRGB());
    EXPECT_EQ(field->getBackgroundBrush()->getColor().getRGB(), text.getRGB());
    field->onFocusLost();
    EXPECT_EQ(field->getFont()->getColor().getRGB(), text.getRGB());
    EXPECT_EQ(field->getBackgroundBrush()->getColor().getRGB(), back.getRGB());
}

TEST_F(UKeyCodeEditFieldTest, Snapshot)
{
    // Captures Command+Shift+F2 and takes the focus, so that the picture shows a key text in
    // inverted colours.
    field->onKeyDown(UKeyCode(0, 41, kCommand | kShift));
    field->onFocusGained();
    drawAll(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "key-code-edit"));
}

}  // namespace key_code_edit_test
