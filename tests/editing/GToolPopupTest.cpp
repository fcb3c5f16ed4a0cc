// The tool pop-up: its grid of buttons, where it opens, choosing a tool by a
// press or by releasing the mouse over a button, highlighting, and a PNG
// snapshot of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/FMessenger.h"
#include "editing/GEditController.h"
#include "editing/GToolButton.h"
#include "editing/GToolPopup.h"
#include "editing/ToolTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "platform/window/MenuWindows.h"

using controltest::ControlFixture;
using tooltest::IconTool;
namespace tp = tw::platform;

namespace {

// Records the tool choices and option changes it is told of.
class RecordingEditor : public GEditController
{
public:
    // Runs when a queued message is delivered, so the log stays empty until deliverMessages().
    // Index counts the tools from 0: the second button logs "Select Tool 1".
    int32 notify(FMessage* message) override
    {
        if (message->is("Select Tool"))
            log.push_back("Select Tool " + std::to_string(message->getIntAttr("Index")));
        return 1;
    }
    // Reached straight from the tool that changed, without the message queue. The null test must
    // come first, because isKindOf() is called through the subject; other message codes leave no
    // entry.
    void update(CmObject* subject, int32 message) override
    {
        if (subject && subject->isKindOf("GTool") && message == 1)
            log.push_back("option of " + std::string(static_cast<GTool*>(subject)->getTitle()));
    }
    std::vector<std::string> log;
};

// Holds the editor, the tool list and the icons that the pop-ups are built from. A test must close
// and release its pop-up before TearDown() empties the list that the pop-up was given.
class GToolPopupTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        editor = new RecordingEditor;
        // Mode 1 makes the list the owner of its tools, which is why neither addTool() nor
        // TearDown() releases a tool itself.
        tools.setOwnership(1);
        for (int32 i = 0; i < 3; ++i)
            addTool();
    }
    void TearDown() override
    {
        // The tools were built with the icons, so they go first and the references kept in the
        // vector are dropped afterwards. The base fixture was set up first and is torn down last.
        tools.removeAll();
        for (UBitmap* icon : icons)
            icon->release();
        editor->release();
        ControlFixture::TearDown();
    }
    IconTool* addTool()
    {
        // The colour is alpha, red, green, blue. Red is 40 × (tools so far mod 6), so the first
        // six tools differ: the first gets 0, the fifth 160. The largest product, 200, still fits
        // a uint8. The snapshot test relies on these values.
        UBitmap* icon = tooltest::makeSquare(10, {255, uint8(40 * (tools.getCount() % 6)), 90, 30});
        icons.push_back(icon);
        auto* tool = new IconTool(("Tool " + std::to_string(tools.getCount() + 1)).c_str(), icon);
        tools.append(tool);
        return tool;
    }
    // A pop-up held by the test as well as by the desktop.
    GToolPopup* open(bool pickOnRelease, const UPoint& mouse = UPoint(300, 300))
    {
        // The location has to be set before the constructor runs, because the pop-up places itself
        // by the mouse while it is being made.
        controller->setMouseLocation(mouse);
        auto* popup = new GToolPopup(editor, pickOnRelease, &tools);
        // This reference keeps the pop-up readable after it closes, when the desktop gives up its
        // own.
        popup->addRef();
        return popup;
    }
    // For a pop-up that is still open. One that onMouseUp() has already closed needs just the
    // release().
    void closeAndRelease(GToolPopup* popup)
    {
        popup->close();
        popup->release();
    }
    // The buttons come in sub-view order, which the tests take to be the order of the tools. The
    // pointers are borrowed and must not be used once the pop-up is gone; the iterator belongs to
    // the caller and is deleted here.
    static std::vector<GToolButton*> buttonsOf(GToolPopup* popup)
    {
        std::vector<GToolButton*> buttons;
        CmIterator* subViews = popup->newSubViewIterator();
        while (subViews && !subViews->isDone())
            if (CmObject* view = subViews->next(); view && view->isKindOf("GToolButton"))
                buttons.push_back(static_cast<GToolButton*>(view));
        delete subViews;
        return buttons;
    }
    static void deliverMessages() { FMessenger::instance()->processMessages(); }

    RecordingEditor* editor = nullptr;
    CmLinkedList tools;
    std::vector<UBitmap*> icons;
};

}  // namespace

TEST_F(GToolPopupTest, ButtonsStandInRowsOfAtLeastFour)
{
    struct Case
    {
        int32 tools;
        int32 columns;
    };
    // The expected counts are half the tools, rounded up, but at least four: 8 tools give 4
    // columns, 9 give 5 and 13 give 7.
    const Case cases[] = {{1, 4}, {4, 4}, {7, 4}, {8, 4}, {9, 5}, {10, 5}, {13, 7}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GToolPopup::getColumnCount(c.tools), c.columns) << c.tools;
    }

    tooltest::ToolSkin skin(33, 25);  // buttons of 32 × 25
    while (tools.getCount() < 10)
        addTool();
    GToolPopup* popup = open(false);
    std::vector<GToolButton*> buttons = buttonsOf(popup);
    // A wrong count has to end the test here, since the loop below indexes the table of positions
    // by button and buttons[9] is read later.
    ASSERT_EQ(buttons.size(), 10u);
    // Each button steps on by the frame's width (the switch itself takes
    // the bitmap's whole width).
    const int32 at[][2] = {{0, 0}, {32, 0}, {64, 0}, {96, 0}, {128, 0}, {0, 25}, {32, 25}, {64, 25}, {96, 25}, {128, 25}};
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        EXPECT_EQ(buttons[i]->getFrame().left, at[i][0]) << i;
        EXPECT_EQ(buttons[i]->getFrame().top, at[i][1]) << i;
        EXPECT_EQ(buttons[i]->getHeight(), 25) << i;
    }
    // The last column starts at 4 × 32 = 128 and is 33 wide, which gives 161; two rows of 25 give
    // 50.
    EXPECT_EQ(popup->getWidth(), 128 + 33);
    EXPECT_EQ(popup->getHeight(), 50);
    EXPECT_STREQ(buttons[9]->getName().text(), "Tool 10");
    EXPECT_TRUE(popup->isVisible());
    closeAndRelease(popup);
}

TEST_F(GToolPopupTest, ItOpensWithTheMouseOverTheFirstButtonInsideTheDesktop)
{
    tooltest::ToolSkin skin(33, 25);
    GToolPopup* popup = open(false, UPoint(300, 300));
    URect frame(popup->getFrame());
    // Both offsets are 16, half the step of 32, although a button is 25 high. The mouse therefore
    // stands at (16, 16) in the pop-up, inside the first button.
    EXPECT_EQ(frame.left, 300 - 16);
    EXPECT_EQ(frame.top, 300 - 16);
    EXPECT_EQ(frame.getWidth(), 97);  // three buttons in a row of four
    closeAndRelease(popup);

    const URect& desktopRect = UDesktop::getDesktopRect();
    // At the usual offset the pop-up would start 18 pixels left of the desktop's right edge and,
    // being 97 wide, run past it, so it has to be moved back in.
    const UPoint corner(desktopRect.right - 2, desktopRect.bottom - 2);
    popup = open(false, corner);
    frame = popup->getFrame();
    EXPECT_EQ(frame.right, desktopRect.right);
    EXPECT_LE(frame.bottom, desktopRect.bottom);
    // Moved back, the pop-up has the mouse 95 pixels from its left side, over the third button and
    // no longer over the first.
    EXPECT_FALSE(URect(frame.left, frame.top, frame.left + 32, frame.top + 25).pointInside(corner));
    closeAndRelease(popup);
}

TEST_F(GToolPopupTest, WithoutTheBitmapOrAnEditorNothingShows)
{
    {
        tooltest::ToolSkin skin(33, 25, false);
        GToolPopup* popup = open(true);
        EXPECT_EQ(popup->countSubViews(), 0);
        EXPECT_FALSE(popup->isVisible());
        closeAndRelease(popup);
    }
    tooltest::ToolSkin skin(33, 25);
    // The bitmap is available this time, so the missing editor alone accounts for the empty
    // pop-up.
    auto* orphan = new GToolPopup(nullptr, false, &tools);
    orphan->addRef();
    EXPECT_EQ(orphan->countSubViews(), 0);
    EXPECT_FALSE(orphan->isVisible());
    closeAndRelease(orphan);
}

TEST_F(GToolPopupTest, PressingAButtonAsksTheEditorForItsTool)
{
    tooltest::ToolSkin skin(33, 25);
    GToolPopup* popup = open(false);
    std::vector<GToolButton*> buttons = buttonsOf(popup);
    ASSERT_EQ(buttons.size(), 3u);
    // This point is in the button's own coordinates, whereas onMouseUp() below takes the pop-up's.
    EXPECT_TRUE(buttons[1]->onMouseDown(UPoint(3, 3)));
    EXPECT_TRUE(editor->log.empty());  // posted, delivered later
    deliverMessages();
    EXPECT_EQ(editor->log, (std::vector<std::string>{"Select Tool 1"}));

    // A release without pick-on-release only closes the pop-up.
    editor->log.clear();
    // x = 70 lies over the third button, which starts at 64, so a choice made by mistake would
    // show up as "Select Tool 2".
    EXPECT_TRUE(popup->onMouseUp(UPoint(70, 5)));
    deliverMessages();
    EXPECT_TRUE(editor->log.empty());
    EXPECT_FALSE(popup->isVisible());
    popup->release();
}

TEST_F(GToolPopupTest, AfterARightClickReleasingOverAButtonChoosesIt)
{
    tooltest::ToolSkin skin(33, 25);
    GToolPopup* popup = open(true);
    EXPECT_TRUE(popup->picksOnRelease());
    EXPECT_TRUE(popup->onMouseUp(UPoint(70, 5)));  // over the third button
    deliverMessages();
    EXPECT_EQ(editor->log, (std::vector<std::string>{"Select Tool 2"}));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getRefCount(), 1);  // only the test's: the desktop let it go
    popup->release();
}

TEST_F(GToolPopupTest, TheButtonUnderTheMouseIsHighlighted)
{
    tooltest::ToolSkin skin(33, 25);
    GToolPopup* popup = open(true);
    std::vector<GToolButton*> buttons = buttonsOf(popup);
    // x = 40 falls in the second button, 32 to 64. The move to x = 5 must both light the first
    // button and clear the second.
    popup->onMouseMove(UPoint(40, 5));
    EXPECT_EQ(std::vector<bool>({buttons[0]->isHilited(), buttons[1]->isHilited(), buttons[2]->isHilited()}),
              std::vector<bool>({false, true, false}));
    popup->onMouseMove(UPoint(5, 5));
    EXPECT_TRUE(buttons[0]->isHilited());
    EXPECT_FALSE(buttons[1]->isHilited());
    EXPECT_TRUE(popup->onMouseLeave());
    EXPECT_FALSE(buttons[0]->isHilited());
    closeAndRelease(popup);
}

TEST_F(GToolPopupTest, AnOptionChosenOnAButtonIsReportedToTheEditor)
{
    tooltest::ToolSkin skin(33, 25);
    auto* pen = static_cast<IconTool*>(tools.at(0));
    // The option added first becomes current, so answering with 2 later is a real change and not a
    // repeat.
    pen->addOption("Fine", 1, nullptr, nullptr);
    pen->addOption("Broad", 2, nullptr, nullptr);
    GToolPopup* popup = open(false);
    GToolButton* button = buttonsOf(popup)[0];
    // At its maximum value the button is in its on state, where a press brings up the tool's
    // options. The menu answer must be queued before the press, because the menu runs inside
    // onMouseDown().
    button->getValue()->setValue(button->getValue()->getMax());
    tp::HeadlessMenus::answerNextPopup(nullptr, 2);
    button->onMouseDown(UPoint(3, 3));
    EXPECT_EQ(pen->getCurrentOption(), 2);
    // The queue is not run in this test: the editor hears of the option during the press itself.
    EXPECT_EQ(editor->log, (std::vector<std::string>{"option of Tool 1"}));
    closeAndRelease(popup);
}

TEST_F(GToolPopupTest, SnapshotOfThePopup)
{
    tooltest::ToolSkin skin(33, 25);
    while (tools.getCount() < 6)
        addTool();
    GToolPopup* popup = open(false);
    std::vector<GToolButton*> buttons = buttonsOf(popup);
    buttons[2]->getValue()->setValue(buttons[2]->getValue()->getMax());
    render(popup);
    EXPECT_TRUE(writeWindowSnapshot(popup, "tool-popup"));
    // The chosen button shows the dark on state, the others the light off
    // state; each shows its tool's icon in its middle.
    EXPECT_EQ(rgbAt(popup, 2, 2), 0xDCDCDCu);
    // The third button starts at x = 64, and two pixels in from its corner lies outside the
    // 10-pixel icon, so the button's own state colour is read.
    EXPECT_EQ(rgbAt(popup, 64 + 2, 2), 0x3C3C78u);
    EXPECT_EQ(rgbAt(popup, 16, 12), 0x005A1Eu);
    // Six tools still make four columns, so the second row starts with the fifth tool: red 160 is
    // A0, green 90 is 5A and blue 30 is 1E.
    EXPECT_EQ(rgbAt(popup, 16, 25 + 12), 0xA05A1Eu);
    closeAndRelease(popup);
}
