// "MIDI Port Setup": its view is the table of every system MIDI port, whose
// seventh column includes or excludes each MIDI input from "All MIDI
// Inputs"; without that device the column is inert.
#include "devices/PMidiPortMatrixDef.h"

#include <gtest/gtest.h>

#include "archive/FDefaultPool.h"
#include "core/FMessenger.h"
#include "devices/PMergedMidiInput.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "devices/PMidiPortSetupDevice.h"
#include "devices/StudioTestKit.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// Sets up a device with a system output, a virtual output and a system input, plus the set-up
// device whose table is tested. The merged input is left out on purpose, so each test decides
// whether it exists.
class MidiPortTableTest : public controltest::ControlFixture, public studiotest::StudioFixture
{
protected:
    void SetUp() override
    {
        // Called by name because the fixture has two base classes and this override would
        // otherwise hide the base version.
        ControlFixture::SetUp();
        // Exclusions stored by an earlier test would change the starting state, so the group is
        // emptied here and again at the end.
        FDefaultPool::instance()->removeGroup(PMergedMidiInput::kName, 0);
        source = add("Interface", PStudio::kFixedDevice);
        ASSERT_NE(source, nullptr);
        keys = new PMidiOutput(source, "Keys", "system");
        source->addOutput(keys, true);
        // The virtual port is there to be left out: a table that listed it would have three rows.
        source->addOutput(new PMidiOutput(source, "Loop", "virtual"), true);
        synth = new PMidiInput(source, "Synth", "system", nullptr, 0);
        source->addInput(synth, true);
        setup = new PMidiPortSetupDevice;
        ASSERT_TRUE(studio->addDevice(setup, PStudio::kFixedDevice));
    }
    void TearDown() override
    {
        // Pending work is delivered while the objects still exist. What is left for the studio is
        // then removed, so no message reaches it after the test.
        deliver();
        FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
        FDefaultPool::instance()->removeGroup(PMergedMidiInput::kName, 0);
        ControlFixture::TearDown();
    }
    PMergedMidiInput* addMerged()
    {
        auto* merged = new PMergedMidiInput;
        EXPECT_TRUE(studio->addDevice(merged, PStudio::kFixedDevice | 0x002));
        return merged;
    }
    // The set-up view in a window, and its table.
    UMatrixView* showTable()
    {
        UView* view = setup->createView(PDevice::kSetupViewKind);
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        window = makeWindow(URect(50, 50, 50 + view->getWidth(), 50 + view->getHeight()));
        window->addSubView(view);
        UView* table = view->getFirstSubView();
        // The class is checked before the cast, so a missing or different first subview gives null
        // and the calling test stops at its assertion.
        return table && table->isKindOf("UMatrixView") ? static_cast<UMatrixView*>(table) : nullptr;
    }
    // Finds the row by asking the definition for its ports, so the tests do not depend on the
    // order of the rows. A port that is not listed gives -1.
    static int32 rowOf(UMatrixView* table, PPort* port)
    {
        auto* definition = static_cast<PMidiPortMatrixDef*>(table->getMatrixDef());
        for (int32 i = 0; i < definition->countPorts(); ++i)
            if (definition->getPort(i) == port)
                return i;
        return -1;
    }
    static bool click(UMatrixView* table, int32 column, int32 row, bool byKeyboard = false)
    {
        URect cell;
        // The rectangle needs a real row, so a negative one borrows row 0 here. The action below
        // still receives the original number.
        table->getCellRect(column, row < 0 ? 0 : row, cell);
        // Calls the definition directly instead of sending mouse events, and returns whether it
        // handled the action.
        return table->getMatrixDef()->onCellAction(cell, column, row, byKeyboard);
    }

    studiotest::TestDevice* source = nullptr;
    PMidiOutput* keys = nullptr;
    PMidiInput* synth = nullptr;
    PMidiPortSetupDevice* setup = nullptr;
    DocWindow* window = nullptr;
};

TEST_F(MidiPortTableTest, SetupViewIsATableOfTheSystemMidiPorts)
{
    // The set-up kind is the one that gives a view; kind 1 gives null.
    EXPECT_EQ(setup->createView(1), nullptr);
    UMatrixView* table = showTable();
    ASSERT_NE(table, nullptr);
    UView* view = table->getParent();
    EXPECT_EQ(view->countSubViews(), 1);
    EXPECT_EQ(table->getSizeMode(), uint32(UView::kAttachAll));
    UColumnList* columns = table->getColumnList();
    ASSERT_EQ(columns->getCount(), 7);
    // One device holds every system MIDI port: its column is hidden.
    EXPECT_FALSE(columns->findColumn(PPortSetupDef::kDeviceColumn)->is(UColumn::kVisible));
    UColumn* merged = columns->findColumn(PMidiPortMatrixDef::kMergedColumn);
    ASSERT_NE(merged, nullptr);
    EXPECT_STREQ(merged->title.text(), "In 'All Inputs'");
    EXPECT_EQ(merged->width, 70);
    EXPECT_EQ(merged->minWidth, 50);
    // The view is exactly as wide as its visible columns, the scroll bar and 4 more. The hidden
    // device column must not count, or the view would come out too wide.
    EXPECT_EQ(view->getWidth(),
              columns->getVisibleWidth() + UScheme::getScheme()->getMetric(UScheme::kScrollBarWidth) + 4);
    EXPECT_EQ(view->getHeight(), 350);
    // Both sides of the system ports, never the virtual one.
    EXPECT_EQ(table->getRowCount(), 2);
    // Both ports must be found by pointer, since a row count of 2 alone would not say which ports
    // they are.
    EXPECT_GE(rowOf(table, keys), 0);
    EXPECT_GE(rowOf(table, synth), 0);
    render(window);
}

TEST_F(MidiPortTableTest, MergedColumnFlipsAnInputInOrOutOfAllMidiInputs)
{
    PMergedMidiInput* merged = addMerged();
    // Opening makes the connections, so the later checks can watch a real one being cut and
    // restored.
    merged->open();
    UMatrixView* table = showTable();
    ASSERT_NE(table, nullptr);
    const int32 keysRow = rowOf(table, keys);
    const int32 synthRow = rowOf(table, synth);
    // An input that is not excluded is connected from the start. The keys port is an output of its
    // device, which makes it a source for the merged input.
    EXPECT_TRUE(merged->getInput(0)->isConnectedTo(keys));

    EXPECT_TRUE(click(table, PMidiPortMatrixDef::kMergedColumn, keysRow));
    // The flag and the connection have to change together: the click stores the exclusion and cuts
    // the open connection at once.
    EXPECT_TRUE(merged->isExcluded(keys));
    EXPECT_FALSE(merged->getInput(0)->isConnectedTo(keys));
    render(window);
    // The same click flips the state back, so two clicks leave everything as it was.
    EXPECT_TRUE(click(table, PMidiPortMatrixDef::kMergedColumn, keysRow));
    EXPECT_FALSE(merged->isExcluded(keys));
    EXPECT_TRUE(merged->getInput(0)->isConnectedTo(keys));

    struct Case
    {
        const char* what;
        int32 column;
        int32 row;
        bool byKeyboard;
        bool handled;
    };
    // None of these changes the exclusion.
    const Case cases[] = {
        {"a MIDI output", PMidiPortMatrixDef::kMergedColumn, synthRow, false, true},
        {"from the keyboard", PMidiPortMatrixDef::kMergedColumn, keysRow, true, false},
        {"beyond the columns", PMidiPortMatrixDef::kMergedColumn + 1, keysRow, false, false},
        {"below the rows", PMidiPortMatrixDef::kMergedColumn, 5, false, true},
        {"no row", PMidiPortMatrixDef::kMergedColumn, -1, false, true},
    };
    // The return value says whether the click was handled, not whether anything changed: a MIDI
    // output, row 5 and row -1 are handled without effect, while the keyboard and column 7 are
    // passed on as unhandled. Every case expects no exclusion, so a wrong flip shows up in the
    // case that caused it.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(click(table, each.column, each.row, each.byKeyboard), each.handled);
        EXPECT_FALSE(merged->isExcluded(keys));
        EXPECT_FALSE(merged->isExcluded(synth));
    }
    merged->close();
}

TEST_F(MidiPortTableTest, WithoutAllMidiInputsTheColumnIsInert)
{
    UMatrixView* table = showTable();
    ASSERT_NE(table, nullptr);
    auto* definition = static_cast<PMidiPortMatrixDef*>(table->getMatrixDef());
    // The definition finds no merged input, so it has nothing to change. The click still counts as
    // handled, and drawing the column must work without the device too.
    EXPECT_EQ(definition->getMerged(), nullptr);
    EXPECT_TRUE(click(table, PMidiPortMatrixDef::kMergedColumn, rowOf(table, keys)));
    render(window);
}

TEST_F(MidiPortTableTest, IconIsTheSkinsMidiTrackBitmap)
{
    // Without a matching bitmap in the current description the icon is null, so callers have to
    // expect that.
    EXPECT_EQ(setup->getIcon(), nullptr);
    UIWizard* wizard = UIWizard::instance();
    UIDescription* kept = wizard->getDescription();
    // Holds the current description while another takes its place, so that it can be put back at
    // the end. The wizard is shared by the whole process.
    kept->addRef();
    auto* skin = new UIDescription;
    auto* bitmap = new UBitmap(FTypes::Point(16, 16));
    skin->addBitmap("bmMidiTrack", bitmap, nullptr, false);
    // The skin keeps its own reference to the bitmap, so the one from new is given up here.
    bitmap->release();
    wizard->setDescription(skin);
    // The icon is looked up at the time of the call, so it follows the new description although
    // the device was created before it.
    EXPECT_EQ(setup->getIcon(), skin->getBitmap("bmMidiTrack"));
    EXPECT_NE(setup->getIcon(), nullptr);
    skin->release();
    // Later tests use the same wizard, so the first description goes back in before the extra
    // reference is dropped.
    wizard->setDescription(kept);
    kept->release();
}

}  // namespace
