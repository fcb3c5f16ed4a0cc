// The customise dialog: its two tables of shown and hidden items, moving
// the selection between them and up and down, following the settings when
// a preset or the default is applied, the preset area, and a run from the
// settings' "Setup..." entry.
#include <gtest/gtest.h>

#include "../dialogs/DialogTestSupport.h"
#include "frame/UMenu.h"
#include "gui/dialogs/UPresetController.h"
#include "gui/layout/CustomViewTestSupport.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UCustomSettingsDlgController.h"
#include "gui/layout/UMatrixView.h"
#include "skin/FViewNode.h"

using namespace customviewtest;
using namespace layouttest;

namespace {

// Drives the controller without opening a dialog: two tables made by its own createView sit in a
// plain parent view, while another view is attached to the same settings. A change made through a
// button value can then be checked in the tables, in the item order and in the sub-views built
// from it.
class CustomSettingsDlgControllerTest : public DialogFixture
{
protected:
    // The templates come first because the view is built from items of the same names, and the
    // controller needs the settings it edits. A failed ASSERT here skips the test body, but
    // TearDown still runs.
    void SetUp() override
    {
        DialogFixture::SetUp();
        for (const char* name : {"A", "B", "C", "D", "E"})
            templates.add(name, 20, 20);
        settings = new UCustomViewSettings("DialogItems", "Items");
        for (const char* name : {"A", "B", "C", "D", "E"})
            settings->addItem(new UCustomSettingsItem(name, name, 0));
        view = new UView(URect(0, 0, 10, 10));
        root.addSubView(view);
        settings->attach(view, &outer, nullptr);
        controller = new UCustomSettingsDlgController("CustomViewSetup", settings);
        UView* shown = controller->createView(&shownNode, nullptr);
        UView* hidden = controller->createView(&hiddenNode, nullptr);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(hidden, nullptr);
        tables.addSubView(shown);
        tables.addSubView(hidden);
    }
    // Undoes SetUp step by step: the tables leave their parent before the controller behind them
    // is released, and the settings let go of the view and the outer controller before they are
    // released. Forgetting the stored entry keeps choices made here from reaching the next test.
    void TearDown() override
    {
        tables.removeAllSubViews();
        controller->release();
        settings->attach(nullptr, nullptr, nullptr);
        settings->release();
        forgetStored("DialogItems");
        DialogFixture::TearDown();
    }
    // Writes a table as text: names joined by commas, with a star behind a selected one, as in
    // "A,C*,E*,D". The row count comes from the table and the item from the definition, so
    // getItemAt must give an item for each row counted.
    std::string rows(UCustomItemsDef* definition)
    {
        std::string text;
        UMatrixView* table = definition->getMatrixView();
        for (int32 row = 0; row < table->getRowCount(); ++row)
        {
            if (!text.empty())
                text += ",";
            text += definition->getItemAt(row)->name.text();
            if (table->isRowSelected(row))
                text += "*";
        }
        return text;
    }
    // Works a button by setting its value to 1, with no button view involved. The ASSERT returns
    // from this helper only, so the calling test goes on after an unknown name.
    void press(const char* valueName)
    {
        UValue* value = controller->findValue(valueName);
        ASSERT_NE(value, nullptr);
        value->edit(1);
    }

    Templates templates;
    OuterController outer;
    ShownRoot root{URect(0, 0, 500, 500)};
    UView tables{URect(0, 0, 400, 400)};
    UView* view = nullptr;
    UCustomViewSettings* settings = nullptr;
    UCustomSettingsDlgController* controller = nullptr;
    FViewNode shownNode{"visibleItems", URect(0, 0, 150, 200)};
    FViewNode hiddenNode{"hiddenItems", URect(200, 0, 350, 200)};
};

}  // namespace

TEST_F(CustomSettingsDlgControllerTest, TablesListTheShownAndHiddenItemsWithoutFixedOnes)
{
    settings->getItem(1)->setHidden(true);
    settings->getItem(4)->flags |= UCustomSettingsItem::kFixed;
    settings->changed(1);
    EXPECT_EQ(rows(controller->getShownDefinition()), "A,C,D");
    EXPECT_EQ(rows(controller->getHiddenDefinition()), "B");
    // Rows 0 to 2 hold A, C and D; the row behind the last one gives null.
    EXPECT_EQ(controller->getShownDefinition()->getItemAt(3), nullptr);
    EXPECT_EQ(rectText(controller->getShownTable()->getFrame()), "0,0,150,200");
    FViewNode other("otherItems", URect(0, 0, 10, 10));
    EXPECT_EQ(controller->createView(&other, nullptr), nullptr);
}

TEST_F(CustomSettingsDlgControllerTest, HidingAndShowingMoveTheSelectionAcrossAndRebuildTheView)
{
    settings->rebuildView();
    // Selecting a row adds to the selection, so B and D cross over with one press.
    controller->getShownTable()->selectRow(1);
    controller->getShownTable()->selectRow(3);
    press("hideItems");
    EXPECT_EQ(rows(controller->getShownDefinition()), "A,C,E");
    EXPECT_EQ(rows(controller->getHiddenDefinition()), "B,D");
    EXPECT_EQ(subViewNames(*view), "A,C,E");

    // Hiding every shown item leaves the shown table empty.
    for (int32 row = 0; row < 3; ++row)
        controller->getShownTable()->selectRow(row);
    press("hideItems");
    EXPECT_EQ(rows(controller->getShownDefinition()), "");
    // The hidden table follows the order of the settings, not the order of hiding: B and D went
    // first, yet A stands in front of them. Row 4 is therefore E.
    EXPECT_EQ(rows(controller->getHiddenDefinition()), "A,B,C,D,E");

    controller->getHiddenTable()->selectRow(4);
    press("showItems");
    EXPECT_EQ(rows(controller->getShownDefinition()), "E");
    EXPECT_EQ(subViewNames(*view), "E");
    // Nothing selected: nothing changes.
    press("showItems");
    EXPECT_EQ(rows(controller->getShownDefinition()), "E");
}

TEST_F(CustomSettingsDlgControllerTest, MovingUpAndDownKeepsTheSelectedItemsTogetherAndSelected)
{
    settings->getItem(1)->setHidden(true);  // B stays behind A
    settings->changed(1);
    // Rows and item positions differ here: the settings hold A,-B,C,D,E but the table A,C,D,E, so
    // rows 1 and 3 are C and E.
    UMatrixView* shown = controller->getShownTable();
    EXPECT_EQ(rows(controller->getShownDefinition()), "A,C,D,E");
    shown->selectRow(1);
    shown->selectRow(3);
    press("moveUp");
    // The anchor is A, the shown item above the first selected one, and both selected items go
    // directly before it. D, which lay between C and E, ends up behind them, so a split selection
    // comes out as one block.
    EXPECT_EQ(itemOrder(*settings), "C,E,A,-B,D");
    EXPECT_EQ(rows(controller->getShownDefinition()), "C*,E*,A,D");

    press("moveUp");  // at the top: nothing
    EXPECT_EQ(itemOrder(*settings), "C,E,A,-B,D");
    // Directly behind the anchor: the hidden B now follows the moved items.
    press("moveDown");
    EXPECT_EQ(itemOrder(*settings), "A,C,E,-B,D");
    EXPECT_EQ(rows(controller->getShownDefinition()), "A,C*,E*,D");
    // From A,C,E,-B,D the next shown item below the block is D. The block goes behind it and
    // passes the hidden B in the same step.
    press("moveDown");
    press("moveDown");  // at the bottom: nothing
    EXPECT_EQ(itemOrder(*settings), "A,-B,D,C,E");
    EXPECT_EQ(subViewNames(*view), "A,D,C,E");
}

TEST_F(CustomSettingsDlgControllerTest, PresetAreaExistsOnlyForNamedSettings)
{
    IController* presets = controller->getController("Preset");
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(controller->getController("Preset"), presets);
    ASSERT_NE(presets->findValue("preset list"), nullptr);
    EXPECT_NE(presets->findValue("store preset"), nullptr);
    EXPECT_EQ(presets->findValue("Store Preset"), nullptr);
    EXPECT_EQ(controller->getController("Other"), nullptr);

    // Presets are kept under the name of the settings, so an empty name leaves the dialog without
    // a preset area.
    auto* unnamed = new UCustomViewSettings("", "");
    auto* other = new UCustomSettingsDlgController("CustomViewSetup", unnamed);
    EXPECT_EQ(other->getController("Preset"), nullptr);
    other->release();
    unnamed->release();
}

TEST_F(CustomSettingsDlgControllerTest, SetupEntryRunsTheDialogOverTheSettings)
{
    FreshDescription description;
    ASSERT_TRUE(UIWizard::instance()->parseDescription(
        "<skin><templates><template name=\"CustomViewSetup\" buttons=\"ok\"/></templates></skin>"));
    // The function captures this, so it has to be unregistered before the fixture goes. It asks
    // the running dialog's controller for the tables and takes just the nodes from the fixture.
    UIWizard::registerTemplate("CustomViewSetup", [this](IController* dialogController) -> UView* {
        auto* content = new UView(URect(0, 0, 360, 200));
        content->addSubView(dialogController->createView(&shownNode, nullptr));
        content->addSubView(dialogController->createView(&hiddenNode, nullptr));
        return content;
    });
    UMenu* menu = settings->buildContextMenu();
    ASSERT_NE(menu->findItemByTag(UCustomViewSettings::kSetupTag), nullptr);
    menu->release();

    std::string seen;
    // The handler runs while onMenuTag is still busy with the dialog, so the rows are kept in seen
    // and compared afterwards. The Escape key at its end closes the dialog.
    onDialogs({[&](UModalDialog* dialog) {
        auto* running = static_cast<UCustomSettingsDlgController*>(dialog->getController());
        seen = rows(running->getShownDefinition());
        running->getShownTable()->selectRow(0);
        running->findValue("hideItems")->edit(1);
        dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    settings->onMenuTag(UCustomViewSettings::kSetupTag);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(seen, "A,B,C,D,E");
    // A stays hidden although the dialog was left with Escape: the edit goes into the settings at
    // once, and leaving does not take it back.
    EXPECT_EQ(itemOrder(*settings), "-A,B,C,D,E");
    UIWizard::registerTemplate("CustomViewSetup", nullptr);
}
