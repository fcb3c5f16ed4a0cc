// The missing-port dialog: one row per alias port, the tree's texts,
// columns and children, the menu of ports that may replace an alias, and
// the dialog run from its template with the user's picks applied on OK.
#include "devices/PAliasPortController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "core/FMessage.h"
#include "devices/PAliasPort.h"
#include "devices/PAliasPortInformer.h"
#include "devices/PPortDescriptor.h"
#include "devices/PPortValue.h"
#include "devices/PortGuiTestKit.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "frame/UController.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UWindowPlane.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

using archivetest::Ref;
using porttest::TestPort;

namespace {

// Gives every test three alias ports, made by restoring descriptors instead of registering live
// ports, and one live partner for each. The registry outlives the fixture, so whatever SetUp
// changes there TearDown has to undo. The tests hold plain pointers to the ports.
class MissingPortsTest : public porttest::RegisteredPortsFixture
{
protected:
    void SetUp() override
    {
        RegisteredPortsFixture::SetUp();
        PPortRegistry* registry = PPortRegistry::instance();
        // Taken before the test descriptors go in, so that TearDown can put the registry back as
        // it was. The fixture owns this reference until TearDown releases it.
        kept = new FAttributes;
        registry->storeDescriptors(*kept);
        Ref<FAttributes> attributes(new FAttributes);
        // An identifier starting with "I|" belongs to a port that outputs into the application,
        // and "O|" to one that takes input. So "Keys" can connect to "Sink", an input, and the
        // output "Pads" has the identifier "I|Box|Pads".
        const struct
        {
            const char* id;
            const char* type;
            const char* userName;
        } described[] = {
            {"I|LostBox|Keys", "midi", "Piano"},
            {"O|LostBox|Synth", "midi", nullptr},
            {"I|LostCard|Left", "audio", nullptr},
        };
        for (const auto& each : described) {
            auto* descriptor = new PPortDescriptor;
            descriptor->setID(each.id);
            descriptor->setType(each.type);
            // "Synth" and "Left" get no user name. Their row texts then fall back to the last part
            // of the identifier, as the text test expects.
            if (each.userName)
                descriptor->setUserName(each.userName);
            attributes->storeObjectInList("PortDescriptors", descriptor);
            descriptor->release();
        }
        registry->restoreDescriptors(*attributes);
        keys = alias("I|LostBox|Keys");
        synth = alias("O|LostBox|Synth");
        left = alias("I|LostCard|Left");
        // A failure here skips the test body but not TearDown, which is why TearDown checks each
        // alias for null before using it.
        ASSERT_TRUE(keys && synth && left);
        // Stored connections hold the aliases.
        sink = registered(dev.get(), "Sink", true);
        source = registered(dev.get(), "Source", false);
        audioSink = registered(dev.get(), "Mix", true, "audio");
        // Each alias meets a port of the opposite direction: "Keys" feeds "Sink", "Synth" takes
        // from "Source" and "Left" feeds "Mix". The tests rely on these pairs for the children of
        // a row and for the connections that the dialog moves.
        keys->connect(sink);
        synth->connect(source);
        left->connect(audioSink);
    }
    void TearDown() override
    {
        // The hook and the template are held outside the fixture, and their lambdas capture this
        // object or locals of a test. They are cleared first, so that nothing can call them once
        // those are gone.
        UModalDialog::setBeginHook(nullptr);
        UIWizard::registerTemplate(PAliasPortController::kTemplateName, nullptr);
        for (PAliasPort* each : {keys, synth, left})
            if (each)
                each->disconnectAll();
        // Messages still queued are delivered while the test descriptors and the fixture's ports
        // are there, before the next steps take them away.
        FMessenger::instance()->processMessages();
        PPortRegistry::instance()->restoreDescriptors(*kept);
        kept->release();
        RegisteredPortsFixture::TearDown();
    }
    static PAliasPort* alias(const char* id)
    {
        // The kind check guards the cast. If a live port answers to the identifier, the result is
        // null and the assertion in SetUp stops the test.
        PPort* port = PPortRegistry::instance()->findPort(PPortID(id), true);
        return port && port->isKindOf("PAliasPort") ? static_cast<PAliasPort*>(port) : nullptr;
    }
    // A controller over the three aliases and a port that is none.
    PAliasPortController* makeController()
    {
        // The order differs from the sorted one on purpose, and "Sink" is a live port. Four
        // entries must therefore give three rows, in the sorter's order.
        CmArray list(0, 10);
        list.add(left);
        list.add(sink);
        list.add(synth);
        list.add(keys);
        return new PAliasPortController(list);
    }
    // Looks a row up by its alias, since its index depends on the sorter. The result is null if
    // the port has no row, as for a live port or for an alias that the dialog was not asked about.
    static PPortMapping* rowOf(PAliasPortController* controller, PPort* port)
    {
        for (int32 i = 0; i < controller->countMappings(); ++i)
            if (controller->getMapping(i)->getAlias() == port)
                return controller->getMapping(i);
        return nullptr;
    }
    // The dialog's template: a root view with the "Mappings" element.
    void registerDialogTemplate()
    {
        // Runs when the dialog builds its view, and asks the controller for each named element as
        // a template would. The captured fixture must outlive the registration, which TearDown
        // ends.
        UIWizard::registerTemplate(PAliasPortController::kTemplateName, [this](IController* controller) -> UView* {
            auto* root = new UView(URect(0, 0, 560, 300), "Missing Ports");
            FViewNode mappings(PAliasPortController::kMappingsView, URect(10, 10, 550, 290));
            FViewNode other("Other", URect(0, 0, 10, 10));
            // A name the controller does not know must yield no view, not the tree.
            EXPECT_EQ(controller->createView(&other, nullptr), nullptr);
            if (UView* tree = controller->createView(&mappings, nullptr)) {
                treeView = tree;
                root->addSubView(tree);
            }
            // The registry creates the dialog's controller itself, so this is where a test gets
            // hold of it. The pointer is borrowed: use it while the dialog is open, and reset it
            // before the next run.
            shown = static_cast<PAliasPortController*>(controller->getObject());
            return root;
        });
    }

    FAttributes* kept = nullptr;
    PAliasPort* keys = nullptr;
    PAliasPort* synth = nullptr;
    PAliasPort* left = nullptr;
    TestPort* sink = nullptr;
    TestPort* source = nullptr;
    TestPort* audioSink = nullptr;
    PAliasPortController* shown = nullptr;
    UView* treeView = nullptr;
};

TEST_F(MissingPortsTest, OneRowPerAliasInDirectionTypeAndSubtypeOrder)
{
    Ref<PAliasPortController> controller(makeController());
    ASSERT_EQ(controller->countMappings(), 3);
    // Compares neighbours, here rows 0 with 1 and 1 with 2. That is enough to prove the whole
    // order, and a result of 0 allows rows that rank the same.
    for (int32 i = 0; i + 1 < controller->countMappings(); ++i)
        EXPECT_LE(PStdPortSorterComparer::compare(controller->getMapping(i)->getAlias(),
                                                  controller->getMapping(i + 1)->getAlias()),
                  0);
    for (int32 i = 0; i < controller->countMappings(); ++i) {
        EXPECT_EQ(controller->getMapping(i)->getTarget(), nullptr);
        EXPECT_FALSE(controller->getMapping(i)->isMapAlways());
    }
    EXPECT_EQ(controller->findValue("anything"), nullptr);
    FMessage other("modal ok");
    EXPECT_EQ(controller->notify(&other), 0);
    Ref<PAliasPortController> copy(static_cast<PAliasPortController*>(controller->clone()));
    ASSERT_EQ(copy->countMappings(), 3);
    // The clone has row objects of its own, so a target set in one controller does not show in the
    // other. The aliases behind the rows are the same ports.
    EXPECT_NE(copy->getMapping(0), controller->getMapping(0));
    EXPECT_EQ(copy->getMapping(0)->getAlias(), controller->getMapping(0)->getAlias());
    EXPECT_TRUE(copy->isKindOf("FController"));
}

TEST_F(MissingPortsTest, TreeTextsColumnsAndChildren)
{
    Ref<PAliasPortController> controller(makeController());
    Ref<GTree> tree(new GTree("Missing Ports", controller.get(), 0));
    Ref<PAliasPortInformer> informer(new PAliasPortInformer(tree.get(), 3));
    auto* lonely = unregistered("Lonely", true);

    struct Case
    {
        CmObject* object;
        const char* name;
    };
    // "Piano" is the user name and wins over "Keys" from the identifier. "LostCard" is the middle
    // part of the audio alias's identifier. "Sink" is connected to "Keys" and so reads "Dev",
    // while "Lonely" has no connection and keeps its own name.
    const Case names[] = {
        {rowOf(controller.get(), keys), "Missing: Piano"},
        {rowOf(controller.get(), synth), "Missing: Synth"},
        // An audio alias shows its device first.
        {rowOf(controller.get(), left), "LostCard - Missing: Left"},
        {controller.get(), "Missing Ports"},
        // A connected port shows its device's name, else its own.
        {sink, "Dev"},
        {lonely, "Lonely"},
    };
    for (const Case& each : names) {
        SCOPED_TRACE(each.name);
        const char* name = informer->getName(each.object);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, each.name);
    }
    // The tree object is neither a row, the controller nor a port, so it has no text and the
    // answer is null instead of an empty string.
    EXPECT_EQ(informer->getName(tree.get()), nullptr);

    Ref<UColumnList> columns(new UColumnList(0));
    // With true as the last argument the call succeeds but adds no column; with false it adds the
    // four. The return value alone does not tell the two apart, hence the counts.
    EXPECT_TRUE(informer->initColumns(nullptr, columns.get(), true));
    EXPECT_EQ(columns->getCount(), 0);
    EXPECT_TRUE(informer->initColumns(nullptr, columns.get(), false));
    ASSERT_EQ(columns->getCount(), 4);
    const char* titles[] = {"Missing Ports", "I/O", "Mapped Ports", "Map Always"};
    const int32 widths[] = {250, 35, 150, 80};
    for (int32 i = 0; i < 4; ++i) {
        EXPECT_STREQ(columns->getColumn(i)->name.text(), titles[i]);
        EXPECT_EQ(columns->getColumn(i)->width, widths[i]);
    }

    CmArray children(0, 10);
    int32 flags = 0;
    EXPECT_TRUE(informer->getSubObjects(controller.get(), &children, flags));
    EXPECT_EQ(children.getCount(), 3);
    // Emptied between the calls, so that each count covers the result of one call.
    children.removeAll();
    PPortMapping* row = rowOf(controller.get(), keys);
    EXPECT_TRUE(informer->getSubObjects(row, &children, flags));
    ASSERT_EQ(children.getCount(), 1);
    // The child of a row is the live port at the other end of the alias's connection, which is
    // what the user sees as affected by the mapping.
    EXPECT_EQ(children.at(0), static_cast<CmObject*>(sink));
    children.removeAll();
    EXPECT_FALSE(informer->getSubObjects(sink, &children, flags));

    EXPECT_EQ(informer->hasChildren(controller.get(), false), 1);
    // The second argument changes the answer for a row: 1 with false, 0 with true, although the
    // row has a child in both cases.
    EXPECT_EQ(informer->hasChildren(row, false), 1);
    EXPECT_EQ(informer->hasChildren(row, true), 0);
    EXPECT_EQ(informer->hasChildren(sink, false), 0);
    EXPECT_FALSE(informer->canHaveChildren(sink, nullptr));
    EXPECT_TRUE(informer->canHaveChildren(row, nullptr));

    // No skin bitmaps: rows draw without icon.
    UBitmap* icon = nullptr;
    EXPECT_EQ(informer->getIcon(row, false, icon), -1);
    EXPECT_EQ(icon, nullptr);
}

TEST_F(MissingPortsTest, MapAlwaysFlipsOnlyOnAMappedRowAndNotWithModifiers)
{
    Ref<PAliasPortController> controller(makeController());
    Ref<GTree> tree(new GTree("Missing Ports", controller.get(), 0));
    Ref<PAliasPortInformer> informer(new PAliasPortInformer(tree.get(), 3));
    PPortMapping* row = rowOf(controller.get(), keys);
    // The informer gets the clicked row through its tree entry, so the mapping is wrapped in one
    // here without building a whole view.
    Ref<GTreeEntry> held(new GTreeEntry(tree.get(), "row", nullptr, row));
    GTreeEntry& entry = *held;
    const URect cell(0, 0, 80, 16);
    EXPECT_FALSE(informer->cellClicked(&entry, cell, PAliasPortInformer::kMapAlwaysColumn, nullptr, 0));
    EXPECT_FALSE(row->isMapAlways()) << "an unmapped row has no check box";
    TestPort* pads = registered(box.get(), "Pads", false);
    row->setTarget(pads);
    // Modifier 2 is Option and 4 is Command, as the case list of the next test names them. With
    // either held the informer reports the click as not handled and leaves the flag alone, even
    // though the row now has a target.
    EXPECT_FALSE(informer->cellClicked(&entry, cell, PAliasPortInformer::kMapAlwaysColumn, nullptr, 2));
    EXPECT_FALSE(informer->cellClicked(&entry, cell, PAliasPortInformer::kMapAlwaysColumn, nullptr, 4));
    EXPECT_FALSE(row->isMapAlways());
    // Two plain clicks take the flag from false to true and back to false, so the cell toggles and
    // does not just set.
    EXPECT_TRUE(informer->cellClicked(&entry, cell, PAliasPortInformer::kMapAlwaysColumn, nullptr, 0));
    EXPECT_TRUE(row->isMapAlways());
    EXPECT_TRUE(informer->cellClicked(&entry, cell, PAliasPortInformer::kMapAlwaysColumn, nullptr, 0));
    EXPECT_FALSE(row->isMapAlways());
    row->setTarget(nullptr);
}

TEST_F(MissingPortsTest, ClicksInTheTreeReachTheMapAlwaysCellWithTheirModifiers)
{
    Ref<PAliasPortController> controller(makeController());
    PPortMapping* row = rowOf(controller.get(), keys);
    row->setTarget(registered(box.get(), "Pads", false));
    FViewNode mappings(PAliasPortController::kMappingsView, URect(0, 0, 580, 200));
    auto* view = static_cast<GTreeView*>(controller->createView(&mappings, nullptr));
    ASSERT_NE(view, nullptr);
    DocWindow* window = makeWindow(URect(100, 100, 700, 320));
    window->addSubView(view);
    deliver();
    GTreeViewer* viewer = view->getViewer();
    // The row index comes from the entry that holds the mapping. A negative index means the tree
    // does not show it, and the click position below would then be meaningless.
    const int32 index = viewer->getRowOfEntry(viewer->getTree()->findEntry(row));
    ASSERT_GE(index, 0);
    int32 left = 0;
    int32 right = 0;
    ASSERT_TRUE(viewer->getColumnList()->getColumnExtent(PAliasPortInformer::kMapAlwaysColumn, left, right));
    // Aims at the middle of the column and 8 pixels below the top of the row, away from the
    // borders to neighbouring cells.
    const UPoint cell((left + right) / 2, viewer->getRowTop(index) + 8);

    struct Case
    {
        const char* what;
        int32 modifiers;
        int32 clickCount;
        bool mapAlways;
    };
    // The cases share one row and build on each other, so their order matters. The flag starts as
    // false and runs true, true, true, false, false, true. A case that must do nothing expects the
    // value its predecessor left.
    const Case cases[] = {
        {"a click checks", 0, 1, true},
        {"with Option the click is the tree's", 2, 1, true},
        {"with Command the click is the tree's", 4, 1, true},
        {"Shift does not stop it", 1, 1, false},
        {"the second click of a double click is no new click", 0, 2, false},
        {"a click checks again", 0, 1, true},
    };
    for (const Case& c : cases) {
        UController::setKeyModifiers(c.modifiers);
        // The local variable hides the fixture's member of the same name: "controller" is the
        // dialog's controller, and "this->controller" the one that holds the click state.
        this->controller->setClickCount(c.clickCount);
        // Click count and double-click state are set before and cleared after the click. Otherwise
        // the quick succession of cases at one spot could count as a double click.
        this->controller->resetDoubleClick();
        viewer->onMouseDown(cell);
        this->controller->setClickCount(0);
        this->controller->resetDoubleClick();
        UController::setKeyModifiers(0);
        deliver();
        EXPECT_EQ(row->isMapAlways(), c.mapAlways) << c.what;
    }
    row->setTarget(nullptr);
}

TEST_F(MissingPortsTest, TargetMenuOffersTheAliasKindButNotTheConnectedDevice)
{
    // The output alias "Keys" feeds an input of device D; D's outputs may
    // not take its place, another device's may.
    Ref<PDevice> deck(new PDevice("Deck", "Deck"));
    auto* deckIn = new TestPort(deck.get(), "Deck In", true);
    auto* deckOut = new TestPort(deck.get(), "Deck Out", false);
    deck->addInput(deckIn, true);
    deck->addOutput(deckOut, true);
    keys->connect(deckIn);
    TestPort* pads = registered(box.get(), "Pads", false);
    TestPort* padsIn = registered(box.get(), "Pads In", true);

    Ref<PAliasPortController> controller(makeController());
    PPortMapping* row = rowOf(controller.get(), keys);
    row->setTarget(pads);
    // The caller owns the returned value, and it already carries the row's target as its current
    // port.
    Ref<PPortValue> value(PAliasPortInformer::makeTargetValue(row));
    ASSERT_NE(value.get(), nullptr);
    EXPECT_EQ(value->getPort(), pads) << "the row's target is chosen";
    value->buildMenu();
    UMenu* menu = value->getUMenu();
    // Menu items carry the port number as their tag, so a lookup by tag shows whether a port is
    // offered, whatever its item is called.
    EXPECT_NE(menu->findItemByTag(pads->getPortNumber()), nullptr);
    EXPECT_NE(menu->findItemByTag(source->getPortNumber()), nullptr);
    EXPECT_EQ(menu->findItemByTag(deckOut->getPortNumber()), nullptr);
    EXPECT_EQ(menu->findItemByTag(padsIn->getPortNumber()), nullptr) << "another kind";
    EXPECT_EQ(menu->findItemByTag(synth->getPortNumber()), nullptr) << "alias ports never";
    EXPECT_EQ(menu->findItemByTag(keys->getPortNumber()), nullptr);
    value->releaseMenu();
    row->setTarget(nullptr);
    // "Keys" outlives the local device. The connection and the device's ports are therefore undone
    // while the device still exists.
    keys->disconnect(deckIn);
    deck->disconnectAllPorts();
    deck->removeInput(deckIn);
    deck->removeOutput(deckOut);
}

TEST_F(MissingPortsTest, MappedPortsCellPopsUpThePortsAndSetsTheChoice)
{
    Ref<PAliasPortController> controller(makeController());
    Ref<GTree> tree(new GTree("Missing Ports", controller.get(), 0));
    Ref<PAliasPortInformer> informer(new PAliasPortInformer(tree.get(), 3));
    PPortMapping* row = rowOf(controller.get(), keys);
    Ref<GTreeEntry> entry(new GTreeEntry(tree.get(), "row", nullptr, row));
    const URect cell(100, 100, 250, 116);
    // Clicks a table row of the open pop-up: 0 is "Not Connected"; the
    // separator row below it picks the first port.
    auto pick = [&](int32 tableRow) {
        controltest::Script script;
        // Declared outside both steps, because the mouse-up has to land where the mouse-down found
        // the row.
        UPoint click;
        script.at(0.1, [&] {
            auto* window = static_cast<UWindow*>(desktop->getPopupPlane()->getFirstSubView());
            auto* table = window ? static_cast<UMatrixView*>(window->getFirstSubView()) : nullptr;
            URect rowCell;
            if (!table || !table->getCellRect(0, tableRow, rowCell))
                return;
            // The point lies 20 pixels into the row at half its height. It starts in the table's
            // own coordinates and is converted, since the mouse events take global ones.
            click = UPoint(rowCell.left + 20, rowCell.top + rowCell.getHeight() / 2);
            table->getClient()->localToGlobal(click);
            controltest::Script::mouse(tw::platform::kEventMouseDown, click.h, click.v);
        });
        script.at(0.2, [&] { controltest::Script::mouse(tw::platform::kEventMouseUp, click.h, click.v); });
        controltest::Watchdog watchdog(*this->controller, nullptr, 5000);
        return informer->cellClicked(entry.get(), cell, PAliasPortInformer::kMappedColumn, nullptr, 0);
    };
    EXPECT_TRUE(pick(1));
    EXPECT_EQ(row->getTarget(), source) << "the one output port that may take its place";
    // Set before unmapping, so that the last check concerns a row that was once marked: without a
    // target the cell takes no click.
    row->setMapAlways(true);
    EXPECT_TRUE(pick(0));
    EXPECT_EQ(row->getTarget(), nullptr) << "\"Not Connected\" leaves the row unmapped";
    // An unmapped row has no "Map Always" check box to click.
    EXPECT_FALSE(informer->cellClicked(entry.get(), cell, PAliasPortInformer::kMapAlwaysColumn, nullptr, 0));
}

TEST_F(MissingPortsTest, DialogMovesTheMappedConnectionsOnOKAndRemembersMapAlways)
{
    registerDialogTemplate();
    TestPort* pads = registered(box.get(), "Pads", false);
    PPortRegistry* registry = PPortRegistry::instance();
    // The registry may already hold mappings, so the test counts from here and not from zero.
    const int32 mappingsBefore = registry->countMappings();

    struct Case
    {
        const char* what;
        uint8 key;
        bool moved;
    };
    // The cancelled run must come first. It leaves the connections as they were, which the
    // confirmed run needs, because confirming moves the connection away from "Keys".
    const Case cases[] = {
        {"cancelled", UModalDialog::kEscapeKey, false},
        {"confirmed", UModalDialog::kReturnKey, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        shown = nullptr;
        treeView = nullptr;
        int32 dialogs = 0;
        // Plays the user from inside resolveMissingPorts, which returns after the dialog has
        // ended. A failed assertion leaves just this lambda, before the key that would close the
        // dialog is sent.
        UModalDialog::setBeginHook([&](UModalDialog* dialog) {
            ++dialogs;
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(treeView, nullptr);
            EXPECT_TRUE(treeView->isKindOf("GTreeView"));
            // Only the MIDI aliases were asked for.
            EXPECT_EQ(shown->countMappings(), 2);
            // The user maps "Keys" to "Pads", always, and leaves "Synth".
            PPortMapping* row = rowOf(shown, keys);
            ASSERT_NE(row, nullptr);
            // Both runs make the same picks, so the closing key alone decides whether they are
            // applied.
            row->setTarget(pads);
            row->setMapAlways(true);
            dialog->key(UKeyCode(0, each.key, 0));
        });
        registry->resolveMissingPorts(true, "midi");
        EXPECT_EQ(dialogs, 1);
        // After cancelling, "Keys" still feeds "Sink". After confirming, "Pads" does so in its
        // place, and "Keys" has lost the connection.
        EXPECT_EQ(pads->isConnectedTo(sink), each.moved);
        EXPECT_EQ(keys->isConnectedTo(sink), !each.moved);
        EXPECT_TRUE(synth->isConnectedTo(source)) << "an unmapped row changes nothing";
        EXPECT_TRUE(left->isConnectedTo(audioSink));
        EXPECT_EQ(registry->countMappings(), mappingsBefore + (each.moved ? 1 : 0));
    }
    // The new mapping is the last one in the registry. It leads from the alias's identifier to
    // that of the chosen port.
    const PPortIDMapping* recorded = registry->getMapping(registry->countMappings() - 1);
    EXPECT_STREQ(recorded->getSourceID().text(), "I|LostBox|Keys");
    EXPECT_STREQ(recorded->getDestID().text(), "I|Box|Pads");
    // TearDown disconnects the aliases, but this connection now belongs to "Pads" and has to be
    // undone here.
    pads->disconnectAll();

    // Without alias ports of the type there is no dialog.
    int32 dialogs = 0;
    // Replaces the hook from the loop, whose captured locals no longer exist. Escape would close a
    // dialog that opens against expectation, so the test fails on the count and does not hang.
    UModalDialog::setBeginHook([&](UModalDialog* dialog) {
        ++dialogs;
        dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    });
    registry->resolveMissingPorts(true, "video");
    EXPECT_EQ(dialogs, 0);
}

}  // namespace
