/*
 * Opens the organizer panel through the manager, presses its controls by tag and checks the
 * manager's lists and options as well as the panel's tables. A small builder registered as the
 * panel's template supplies the views, which the panel creates or receives as their controller.
 * The template has to be registered before the panel is opened and is taken back after each test.
 * The new-layout dialog is tested on its own by a subclass that presses a button from inside the
 * modal loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessenger.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/dialogs/UNewLayoutDialog.h"
#include "gui/dialogs/UWindowManagerPanel.h"
#include "gui/dialogs/WindowManagerTestSupport.h"
#include "gui/layout/UMatrixView.h"
#include "gui/controls/UTextEdit.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

namespace {

// An ID of -1 means that none is set. Both flags are given, so the entry can stand in the
// workspace list as well as among the layouts.
UWindowLayout* organised(const char* name, int32 id = -1)
{
    auto* layout = new UWindowLayout;
    layout->setName(name);
    layout->setID(id);
    layout->setFlags(UWindowLayout::kCaptured | UWindowLayout::kWorkspace);
    return layout;
}

// The organiser's template as a skin would give it: the two tables and
// the title label, each asked of the panel as its controller.
UView* buildOrganizer(IController* controller)
{
    auto* root = new UView(URect(0, 0, 420, 360));
    // The node's name tells the controller which table is wanted. A null answer just leaves that
    // table out of the tree.
    FViewNode workspaces("workspaceList", URect(10, 10, 410, 160));
    if (UView* table = controller->createView(&workspaces, nullptr))
        root->addSubView(table);
    FViewNode layouts("layoutList", URect(10, 200, 410, 350));
    if (UView* table = controller->createView(&layouts, nullptr))
        root->addSubView(table);
    FViewNode titleNode("layoutsTitle", URect(10, 170, 410, 190));
    // Unlike the tables, the label is built here and then reported with onViewCreated(); that is
    // how the panel gets the label whose text it changes later.
    auto* title = new ULabel(URect(10, 170, 410, 190), "", 0, 0);
    root->addSubView(title);
    controller->onViewCreated(title, &titleNode);
    return root;
}

// A missing label reads as an empty text, so a comparison fails with a message instead of
// following a null pointer.
std::string labelText(ULabel* label)
{
    return label ? label->getName().text() : "";
}

}  // namespace

class UWindowManagerPanelTest : public WindowManagerFixture
{
protected:
    // The template and the alert script are shared by all tests in the process, so they are set
    // after the base fixture is ready and undone in TearDown().
    void SetUp() override
    {
        WindowManagerFixture::SetUp();
        UIWizard::registerTemplate("WindowManagerPanel", buildOrganizer);
        UAlert::clearScript();
    }
    // Registering nullptr withdraws the builder, and this happens before the base fixture is taken
    // down.
    void TearDown() override
    {
        UIWizard::registerTemplate("WindowManagerPanel", nullptr);
        UAlert::clearScript();
        WindowManagerFixture::TearDown();
    }
    // Asks the manager for the organizer and then looks the window up by its model name; that name
    // is what justifies the cast. Returns null if no such window is open. Calling it again gives
    // the panel that is already there.
    UWindowManagerPanel* openPanel()
    {
        manager->showOrganizer();
        UWindow* window = desktop->findWindowForModel("UWindowManagerPanel", nullptr);
        return window ? static_cast<UWindowManagerPanel*>(window) : nullptr;
    }
    void addWorkspaces(int32 count)
    {
        for (int32 i = 0; i < count; ++i)
            manager->getWorkspaces().append(organised(("Space " + std::to_string(i + 1)).c_str(), i + 1));
    }
};

TEST_F(UWindowManagerPanelTest, OneOrganizerWithBothTablesAndTheTitle)
{
    addWorkspaces(2);
    ASSERT_TRUE(manager->activateWorkspace(1));
    UWindowManagerPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getWorkspaceTable(), nullptr);
    ASSERT_NE(panel->getLayoutTable(), nullptr);
    EXPECT_EQ(panel->getWorkspaceTable()->getRowCount(), 2);
    // The active workspace's row is selected as soon as the panel opens.
    EXPECT_TRUE(panel->getWorkspaceTable()->isRowSelected(1));
    EXPECT_EQ(panel->getWorkspaceTable()->getColumnCount(), 4);
    EXPECT_EQ(panel->getLayoutTable()->getColumnCount(), 3);
    EXPECT_EQ(labelText(panel->getTitleLabel()), "Workspace Presets (Global)");
    EXPECT_EQ(panel->findValue("keepOpen")->getValue(), 1);
    EXPECT_EQ(panel->findValue("nothing"), nullptr);
    // Asked again, the open one comes forward.
    manager->showOrganizer();
    EXPECT_EQ(openPanel(), panel);
    EXPECT_EQ(desktop->getPanelPlane()->countWindows(), 1);
}

TEST_F(UWindowManagerPanelTest, RemovingSelectedWorkspacesKeepsTheActiveOne)
{
    addWorkspaces(3);
    ASSERT_TRUE(manager->activateWorkspace(1));
    UWindowManagerPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    UMatrixView* table = panel->getWorkspaceTable();
    // selectRow() adds to the selection, so all three rows are selected, the active one at index 1
    // among them.
    for (int32 row = 0; row < 3; ++row)
        table->selectRow(row);
    // The alert count is compared with its value before the press, so alerts counted earlier do
    // not matter.
    const int32 alerts = UAlert::countAlerts();
    panel->press(UWindowManagerPanel::kRemoveWorkspace);
    EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
    EXPECT_STREQ(UAlert::getLastMessage(), "The active workspace cannot be removed!");
    // The other two rows are removed despite the alert, and "Space 2" moves from index 1 to 0.
    ASSERT_EQ(manager->countWorkspaces(), 1);
    EXPECT_STREQ(manager->getWorkspaceName(0), "Space 2");
    EXPECT_EQ(table->getRowCount(), 1);
}

TEST_F(UWindowManagerPanelTest, ProjectLayoutsSwitchTheTitleAndTheTable)
{
    auto* global = organised("Global");
    manager->getGlobalLayouts().append(global);
    UWindowManagerPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLayoutTable()->getRowCount(), 1);
    // The second argument is the control's new value, 1 for on and 0 for off. The project's own
    // list is still empty, so the table goes from one row to none.
    panel->press(UWindowManagerPanel::kProjectLayouts, 1);
    EXPECT_TRUE(manager->usesProjectLayouts());
    EXPECT_EQ(labelText(panel->getTitleLabel()), "Workspace Presets (in Project)");
    EXPECT_EQ(panel->getLayoutTable()->getRowCount(), 0);
    panel->press(UWindowManagerPanel::kUseIDs, 1);
    EXPECT_TRUE(manager->usesLayoutIDs());
    panel->press(UWindowManagerPanel::kAutoInstantiate, 0);
    EXPECT_FALSE(manager->autoInstantiates());
}

TEST_F(UWindowManagerPanelTest, IDsFromThePopupAndTheEditor)
{
    addWorkspaces(1);
    // Starts from a real ID so that the change to -1 below can be seen.
    manager->getWorkspace(0)->setID(4);
    UWindowManagerPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* definition = static_cast<UWindowManagerDef*>(panel->getWorkspaceTable()->getMatrixDef());
    definition->chooseID(0, 0);  // "Undefined"
    EXPECT_EQ(manager->getWorkspaceID(0), -1);
    definition->chooseID(0, 7);  // "7"
    EXPECT_EQ(manager->getWorkspaceID(0), 6);

    // The popup is bypassed here: a text value tagged with its column is handed to update() as an
    // editor would do when its text changes. The tag decides whether the text becomes the name or
    // the ID.
    auto* edited = new UStringValue;
    edited->setText("Renamed");
    edited->setController(definition, UWindowManagerDef::kNameTag, false);
    definition->update(edited, 1);
    EXPECT_STREQ(manager->getWorkspaceName(0), "Renamed");
    edited->setText("12");
    edited->setController(definition, UWindowManagerDef::kIDTag, false);
    definition->update(edited, 1);
    EXPECT_EQ(manager->getWorkspaceID(0), 12);
    // Text that is not a number clears the ID to -1; the 12 set just before does not survive.
    edited->setText("none");
    definition->update(edited, 1);
    EXPECT_EQ(manager->getWorkspaceID(0), -1);
    edited->release();
}

TEST_F(UWindowManagerPanelTest, ReturnActivatesTheRowAndClosesUnlessKeptOpen)
{
    addWorkspaces(3);
    UWindowManagerPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The panel opens with this option on, so it has to be switched off for the closing to happen.
    panel->press(UWindowManagerPanel::kKeepOpen, 0);
    UMatrixView* table = panel->getWorkspaceTable();
    // Clears the row selected on opening, leaving row 2 as the sole candidate for activation.
    table->deselectAll();
    table->selectRow(2);
    EXPECT_TRUE(table->getMatrixDef()->onKey(UKeyCode(0, 4, 0)));
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), 2);
    // Pending messages are run before the lookup, so that a close that was put off has taken
    // effect.
    FMessenger::instance()->processMessages();
    EXPECT_EQ(desktop->findWindowForModel("UWindowManagerPanel", nullptr), nullptr);
}

TEST_F(UWindowManagerPanelTest, NewEntriesFromThePanel)
{
    UWindowManagerPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->press(UWindowManagerPanel::kNewWorkspace);
    EXPECT_EQ(manager->countWorkspaces(), 1);
    EXPECT_EQ(panel->getWorkspaceTable()->getRowCount(), 1);
    EXPECT_TRUE(panel->getWorkspaceTable()->isRowSelected(0));
    panel->press(UWindowManagerPanel::kNewLayout);
    EXPECT_EQ(manager->countLayouts(), 1);
    // The button works on the selected layout row, so a row has to be selected first.
    panel->getLayoutTable()->selectRow(0);
    panel->press(UWindowManagerPanel::kLayoutToWorkspace);
    EXPECT_EQ(manager->countWorkspaces(), 2);
}

// The new-layout dialog run modally, its button pressed on the first pass.
class PressingLayoutDialog : public UNewLayoutDialog
{
public:
    PressingLayoutDialog(UWindowLayout* layout, int32 buttonTag, const char* typed)
        : UNewLayoutDialog(layout, "New Workspace"), tag(buttonTag), text(typed)
    {
    }
    // Runs inside runModal(). The flag is set before the press, so later passes do nothing, and
    // returning true lets the loop go on until the button ends it.
    bool onModalPass() override
    {
        if (!pressed) {
            pressed = true;
            // The text goes in before the press because accepting takes the name from the field. A
            // null text leaves the field alone.
            if (text)
                getNameField()->setText(text);
            pressControl(findControlWithTag(tag));
        }
        return true;
    }
    int32 tag;
    // Not owned: the string must stay valid until the first pass has run; the tests pass literals.
    const char* text;
    bool pressed = false;
};

TEST_F(UWindowManagerPanelTest, CancellingTheNewLayoutDialogKeepsTheName)
{
    auto* layout = organised("Before");
    auto* dialog = new PressingLayoutDialog(layout, -1, "Typed");
    dialog->runModal();
    // Without this check an unchanged name could also mean that the button was never pressed.
    EXPECT_TRUE(dialog->pressed);
    EXPECT_FALSE(dialog->isAccepted());
    EXPECT_STREQ(layout->getName().text(), "Before");
    dialog->release();

    // Same layout, now with tag 1, which accepts where -1 cancelled. The layout still has its old
    // name at this point, so "After" can come from this run alone.
    dialog = new PressingLayoutDialog(layout, 1, "After");
    dialog->runModal();
    EXPECT_TRUE(dialog->isAccepted());
    EXPECT_STREQ(layout->getName().text(), "After");
    dialog->release();
    layout->release();
}
