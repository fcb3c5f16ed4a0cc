/*
 * Follows a string list panel from before it is opened, through its hidden or visible window, to
 * its release, and then as a component found by its interface id. The operations answer with
 * numbers: 0 when done, 5 while there is no window and 1 when open is called again. A log of
 * closed windows shows what became of the window once the panel has gone.
 */
#include "gui/controls/UStringListPanel.h"

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "core/FHostClasses.h"
#include "gui/controls/UStringList.h"
#include "gui/views/UDocWindow.h"

namespace {

class UStringListPanelTest : public controltest::ControlFixture
{
protected:
    // A window the test holds on to, so it can look after the panel is gone.
    UDocWindow* openHeld(UStringListPanel* panel)
    {
        // An ASSERT cannot stand in a function that returns a value, so a failure here is recorded
        // and the run goes on.
        EXPECT_EQ(0, panel->open("Texts"));
        UDocWindow* window = panel->getWindow();
        window->addCloseNotification(&closed);
        return window;
    }
    // Must stay above closed, which is built from it, as members are initialised in the order they
    // are declared.
    std::vector<std::string> log;
    CloseLog closed{log};
};

}  // namespace

TEST_F(UStringListPanelTest, BeforeOpenEveryOperationAnswersNotInitialised)
{
    auto* panel = new UStringListPanel;
    EXPECT_EQ(5, panel->addString("early"));
    EXPECT_EQ(5, panel->setVisible(true));
    EXPECT_EQ(5, panel->removeAll());
    // The count is a plain number and not an answer code, so it is 0 here where the other calls
    // give 5.
    EXPECT_EQ(0, panel->getCount());
    panel->release();
}

TEST_F(UStringListPanelTest, OpenBuildsAHiddenWindowOnceAndKeepsItsTexts)
{
    auto* panel = new UStringListPanel;
    UDocWindow* window = openHeld(panel);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(500, window->getWidth());
    EXPECT_EQ(500, window->getHeight());
    UStringList* list = panel->getList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(UView::kAttachAll, list->getSizeMode());
    EXPECT_EQ(0, panel->addString("one"));
    EXPECT_EQ(0, panel->addString(nullptr));  // null reads as an empty text
    // A second open changes nothing: window and texts stay, and so does the title, as the log at
    // the end still reads "Texts".
    EXPECT_EQ(1, panel->open("Again"));
    EXPECT_EQ(window, panel->getWindow());
    EXPECT_EQ(2, panel->getCount());
    EXPECT_EQ(0, panel->setVisible(true));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(0, panel->setVisible(false));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(0, panel->removeAll());
    EXPECT_EQ(0, panel->getCount());
    panel->release();
    EXPECT_EQ(std::vector<std::string>{"Texts"}, log);  // hidden: closed with the panel
}

TEST_F(UStringListPanelTest, AVisibleWindowOutlivesThePanel)
{
    auto* panel = new UStringListPanel;
    UDocWindow* window = openHeld(panel);
    panel->setVisible(true);
    // Release closes only a window that is hidden. This one is showing, so the pointer stays good
    // for the calls below until the test closes it.
    panel->release();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(window->isVisible());
    window->close();
    EXPECT_EQ(std::vector<std::string>{"Texts"}, log);
}

TEST_F(UStringListPanelTest, AWindowTheUserClosedIsForgotten)
{
    auto* panel = new UStringListPanel;
    UDocWindow* window = openHeld(panel);
    panel->setVisible(true);
    // The panel drops its pointer when the window closes, so later calls answer 5 as they did
    // before opening.
    window->close();
    EXPECT_EQ(nullptr, panel->getWindow());
    EXPECT_EQ(5, panel->addString("late"));
    EXPECT_EQ(0, panel->getCount());
    panel->release();
}

TEST_F(UStringListPanelTest, ComponentsGetANewPanelPerRequest)
{
    runStartupFunctions();
    // Each lookup makes a new object that the caller owns, so both are released at the end.
    FUnknown* first = FHostClasses::findClass(IStringListPanel::iid.bytes());
    FUnknown* second = FHostClasses::findClass(IStringListPanel::iid.bytes());
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first, second);
    void* face = nullptr;
    // A successful queryInterface adds a reference, which is why the panel is released as well as
    // first, though both are the same address. The pointer comes back as void*, and the cast below
    // is right only for the interface asked for here.
    ASSERT_EQ(0, first->queryInterface(IStringListPanel::iid.bytes(), &face));
    EXPECT_EQ(static_cast<void*>(first), face);
    auto* panel = static_cast<IStringListPanel*>(face);
    EXPECT_EQ(0, panel->open("Component"));
    EXPECT_EQ(0, panel->addString("a"));
    EXPECT_EQ(1, panel->getCount());
    panel->release();
    first->release();
    second->release();
}
