// The port set-up table: its rows in both orders (hidden ports listed),
// renaming in place, hiding a port in use behind a question (answered from
// a script), connections to merged ports kept, and the rows following the
// registry.
#include "devices/PPortSetupDef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/PortGuiTestKit.h"
#include "gui/controls/UControl.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UValue.h"
#include "gui/views/UAlert.h"

using archivetest::Ref;
using porttest::TestPort;

namespace {

// Adds helpers for driving the set-up table to the registered-ports fixture. The tests act on the
// definition the way the view would, through onCellAction, and then look at the port itself as
// well as at the table.
class PortSetupTableTest : public porttest::RegisteredPortsFixture
{
protected:
    void SetUp() override
    {
        RegisteredPortsFixture::SetUp();
        // The script is static and outlives a test, so an answer left over from an earlier one
        // would be taken by the next question. TearDown clears it again for the same reason.
        UAlert::clearScript();
    }
    void TearDown() override
    {
        UAlert::clearScript();
        RegisteredPortsFixture::TearDown();
    }
    // A table over the definition in a shown window.
    UMatrixView* showTable(PPortSetupDef* definition)
    {
        window = makeWindow(URect(50, 50, 700, 400));
        // Callers pass a bare new definition and do not release it afterwards, while the test
        // without a table holds its definition in a Ref.
        auto* table = new UMatrixView(URect(0, 0, 640, 340), UMatrixView::kTitle | UMatrixView::kSelect,
                                      definition, definition->makeColumns(), 16, 0);
        window->addSubView(table);
        return table;
    }
    // Gives each row as "Device In|Out Name" in the definition's own order, so that one vector
    // comparison checks both order and direction.
    static std::vector<std::string> rows(const PPortSetupDef& definition)
    {
        std::vector<std::string> names;
        for (int32 i = 0; i < definition.countPorts(); ++i) {
            FString device;
            PPort* port = definition.getPort(i);
            port->getDeviceName(device);
            // The side is named as seen from the device: a port whose isOutput() is true brings
            // data in. Keys, registered with false, reads "Dev In Keys", and Synth, registered
            // with true, reads "Dev Out Synth".
            names.push_back(std::string(device.text()) + (port->isOutput() ? " In " : " Out ") +
                            port->getSystemName().text());
        }
        return names;
    }
    // Starts the in-place edit of a row's "Show As" cell and ends it with the text.
    static void rename(UMatrixView* table, int32 row, const char* text)
    {
        URect cell;
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves just this
        // helper: the calling test goes on to its own checks.
        ASSERT_TRUE(table->getCellRect(PPortSetupDef::kShowAsColumn, row, cell));
        table->setFocusRow(row);
        table->setFocusColumn(PPortSetupDef::kShowAsColumn);
        ASSERT_TRUE(table->getMatrixDef()->onCellAction(cell, PPortSetupDef::kShowAsColumn, row, false));
        auto* edit = static_cast<UControl*>(table->getEditControl());
        ASSERT_NE(edit, nullptr);
        // Setting the text of the edit's value is what ends the edit. The callers check the port's
        // name right after this, with no deliver() between.
        edit->getValue()->setText(text);
    }
    // The result tells whether the click was taken, not whether visibility changed: it is also
    // true after "Cancel" and on a row without a port. Callers therefore check isVisible()
    // separately.
    static bool clickVisible(UMatrixView* table, int32 row, bool byKeyboard = false)
    {
        URect cell;
        // The result is left unchecked on purpose, since a test clicks row 5 of a one-row table,
        // which has no cell.
        table->getCellRect(PPortSetupDef::kVisibleColumn, row, cell);
        return table->getMatrixDef()->onCellAction(cell, PPortSetupDef::kVisibleColumn, row, byKeyboard);
    }

    DocWindow* window = nullptr;
};

}  // namespace

TEST_F(PortSetupTableTest, RowsInBothOrdersWithHiddenPortsListed)
{
    struct Case
    {
        const char* type;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Audio ports keep their registration order within a device and side.
        {"audio", {"Box In Zeta", "Box In Alpha", "Dev In Pads", "Dev In Keys", "Dev Out Synth"}},
        {"midi", {"Box In Alpha", "Box In Zeta", "Dev In Keys", "Dev In Pads", "Dev Out Synth"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.type);
        // Registered in an order unlike either expected list. Box comes before Dev although Dev
        // was first, and In before Out although Synth was first. Within "Dev In", audio keeps Pads
        // before Keys, while midi sorts by name and gives Keys before Pads.
        registered(dev.get(), "Synth", true, each.type);
        registered(dev.get(), "Pads", false, each.type);
        registered(box.get(), "Zeta", false, each.type);
        TestPort* keys = registered(dev.get(), "Keys", false, each.type);
        registered(box.get(), "Alpha", false, each.type);
        // Keys is hidden but still expected in both lists: a hidden port that dropped out of the
        // table could not be shown again from it.
        keys->setVisible(false);
        Ref<PPortSetupDef> definition(new PPortSetupDef(PPortQuery(PPortQuery::kAnyDirection, each.type)));
        EXPECT_EQ(definition->getQuery().getVisibility(), PPortQuery::kAnyVisibility);
        EXPECT_EQ(rows(*definition), each.expected);
        for (PPort* port : owned)
            gone(port);
    }
}

TEST_F(PortSetupTableTest, SixColumnsAndOneRowPerPort)
{
    registered(dev.get(), "Keys", false);
    registered(dev.get(), "Synth", true);
    auto* definition = new PPortSetupDef(PPortQuery(PPortQuery::kAnyDirection, "midi"));
    UMatrixView* table = showTable(definition);
    EXPECT_EQ(table->getRowCount(), 2);
    UColumnList* columns = table->getColumnList();
    ASSERT_EQ(columns->getCount(), 6);
    const char* titles[] = {"Device", "I/O", "Port System Name", "Show As", "Visible", "State"};
    const int32 widths[] = {100, 35, 190, 150, 50, 50};
    for (int32 i = 0; i < 6; ++i) {
        EXPECT_STREQ(columns->getColumn(i)->name.text(), titles[i]);
        EXPECT_EQ(columns->getColumn(i)->width, widths[i]);
    }
    EXPECT_EQ(columns->getColumn(5)->minWidth, 50);
    // No expectation follows; the call just takes the table, with its rows and titles, through one
    // drawing.
    render(window);
}

TEST_F(PortSetupTableTest, RenamingInPlaceAndTheSystemNameClearsTheUserName)
{
    TestPort* keys = registered(dev.get(), "Keys", false);
    porttest::NotificationLog log;
    // The log lives on the stack, so it has to be taken off again before the test ends, or the
    // registry would keep a pointer to a dead object.
    PPortRegistry::instance()->addNotification(&log);
    auto* definition = new PPortSetupDef(PPortQuery(PPortQuery::kAnyDirection, "midi"));
    UMatrixView* table = showTable(definition);
    rename(table, 0, "Piano");
    EXPECT_STREQ(keys->getUserName().text(), "Piano");
    // 101 is the code the registry sends for a changed user name. The empty() test keeps back()
    // from being called on an empty vector.
    EXPECT_EQ(log.codes.empty() ? 0 : log.codes.back(), 101);
    deliver();
    rename(table, 0, "Keys");
    EXPECT_TRUE(keys->getUserName().isEmpty()) << "the system name typed again clears the user name";
    PPortRegistry::instance()->removeNotification(&log);
}

TEST_F(PortSetupTableTest, HidingAPortInUseAsksFirstAndKeepsMergedConnections)
{
    TestPort* keys = registered(dev.get(), "Keys", false);
    TestPort* synth = registered(dev.get(), "Synth", true);
    TestPort* merged = registered(box.get(), "All", true, "midi", "merged");
    ASSERT_TRUE(keys->connect(synth));
    ASSERT_TRUE(keys->connect(merged));
    auto* definition = new PPortSetupDef(PPortQuery(PPortQuery::kOutputs, "midi"));
    UMatrixView* table = showTable(definition);
    // The query asks for outputs, so Synth and All, both inputs, have no row, and row 0 is Keys in
    // each click below.
    ASSERT_EQ(definition->getPort(0), keys);

    EXPECT_FALSE(clickVisible(table, 0, true)) << "not from the keyboard";
    EXPECT_TRUE(keys->isVisible());

    // The alert count is not reset between tests, so the checks compare with the count taken here.
    const int32 alerts = UAlert::countAlerts();
    UAlert::scriptAnswer(2);  // "Cancel"
    EXPECT_TRUE(clickVisible(table, 0));
    EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
    EXPECT_STREQ(UAlert::getLastMessage(), "The port is currently used!\nHiding it will disconnect it.");
    EXPECT_TRUE(keys->isVisible());
    EXPECT_TRUE(keys->isConnectedTo(synth));

    UAlert::scriptAnswer(1);  // "Hide"
    EXPECT_TRUE(clickVisible(table, 0));
    EXPECT_FALSE(keys->isVisible());
    EXPECT_FALSE(keys->isConnectedTo(synth));
    EXPECT_TRUE(keys->isConnectedTo(merged)) << "the merged connection stays";
    deliver();
    // The definition asks for hidden ports too, so hiding Keys leaves its row where the next click
    // can find it.
    EXPECT_EQ(table->getRowCount(), 1) << "a hidden port is still listed";

    // Shown again without a question; a port used only by a merged port
    // hides without one too.
    EXPECT_TRUE(clickVisible(table, 0));
    EXPECT_TRUE(keys->isVisible());
    EXPECT_TRUE(clickVisible(table, 0));
    EXPECT_FALSE(keys->isVisible());
    EXPECT_TRUE(keys->isConnectedTo(merged));
    // Just the two scripted questions were asked. Showing the port, and hiding it with no
    // connection left but the merged one, added none.
    EXPECT_EQ(UAlert::countAlerts(), alerts + 2);
}

TEST_F(PortSetupTableTest, RowsFollowTheRegistry)
{
    registered(dev.get(), "Keys", false);
    auto* definition = new PPortSetupDef(PPortQuery(PPortQuery::kAnyDirection, "midi"));
    UMatrixView* table = showTable(definition);
    EXPECT_EQ(table->getRowCount(), 1);
    TestPort* pads = registered(dev.get(), "Pads", false);
    // An audio port lies outside the "midi" query, so the count below must come to 2 and not 3.
    registered(dev.get(), "Mic", false, "audio");
    deliver();
    EXPECT_EQ(table->getRowCount(), 2);
    EXPECT_EQ(definition->getPort(1), pads);
    // Here the order of steps matters: the row is looked at once before deliver() has rebuilt the
    // list, when it must already give null and not the departed port.
    gone(pads);
    EXPECT_EQ(definition->getPort(1), nullptr) << "a port that went shows nothing before the rebuild";
    deliver();
    EXPECT_EQ(table->getRowCount(), 1);
    EXPECT_EQ(definition->getPort(1), nullptr);
    EXPECT_TRUE(clickVisible(table, 5)) << "a row without port ignores clicks";

    // The copy takes over the single row that stood at this moment. Drums then brings the original
    // to 2, while the copy stays at 1.
    Ref<PPortSetupDef> copy(static_cast<PPortSetupDef*>(definition->clone()));
    registered(dev.get(), "Drums", false);
    deliver();
    EXPECT_EQ(definition->countPorts(), 2);
    EXPECT_EQ(copy->countPorts(), 1) << "a copy does not follow the registry";
}
