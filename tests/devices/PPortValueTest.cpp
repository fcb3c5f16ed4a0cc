// The port choice: its menu of registered ports (grouped, alias ports left
// out, a port named like the separator kept as a port), the connections
// texts, following the registry as ports come and go (also over the virtual
// MIDI backend), and its pop-up table: fitted above the screen's bottom,
// the row it opens on, separator rows skipped, its pixels.
#include "devices/PPortValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "core/FMessenger.h"
#include "devices/MidiTestKit.h"
#include "devices/PAliasPort.h"
#include "devices/PMergedMidiInput.h"
#include "devices/PMidiInput.h"
#include "devices/PPortRegistry.h"
#include "devices/POSXMidi.h"
#include "devices/PortGuiTestKit.h"
#include "devices/StudioTestKit.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UWindowPlane.h"
#include "platform/midi/MidiSystem.h"

using archivetest::Ref;
using namespace controltest;
using porttest::TestPort;

namespace {

constexpr uint32 kEscapeCode = 0x35;

// Reads the menu as it stands, so buildMenu() has to come first. A separator's title is "~-~", the
// same as that of a port with this name, so the titles alone cannot tell them apart and the tests
// ask isSeparator() as well.
std::vector<std::string> menuTitles(PPortValue& value)
{
    std::vector<std::string> titles;
    UMenu* menu = value.getUMenu();
    for (int32 i = 0; i < menu->countItemsDeep(); ++i)
        titles.emplace_back(menu->getItemAtDeepIndex(i)->getTitle());
    return titles;
}

std::string textOf(const FString& text)
{
    // An FString may give a null text, and building a std::string from a null pointer is
    // undefined, so null is turned into an empty string.
    return text.text() ? text.text() : "";
}

class PortValueTest : public porttest::RegisteredPortsFixture
{
protected:
    // The pop-up's window while it is open.
    UWindow* popupWindow() { return static_cast<UWindow*>(desktop->getPopupPlane()->getFirstSubView()); }
    // Relies on the pop-up being the first view in its plane and the table the first view in its
    // window. Gives null while no pop-up is open, so scripts check it before use.
    UMatrixView* popupTable()
    {
        UWindow* window = popupWindow();
        return window ? static_cast<UMatrixView*>(window->getFirstSubView()) : nullptr;
    }
};

}  // namespace

TEST_F(PortValueTest, MenuListsTheOfferedPortsInGroupsWithoutAliases)
{
    // The watching port is not registered itself, so it cannot turn up in the menu.
    TestPort* app = unregistered("App", true);
    registered(dev.get(), "Keys", false);
    registered(box.get(), "Pads", false);
    registered(dev.get(), "Loop", false, "midi", "virtual");
    // Mic, Synth and Hidden each miss the query for one reason: wrong type, wrong direction, not
    // visible. None of them may show below.
    registered(dev.get(), "Mic", false, "audio");
    registered(dev.get(), "Synth", true);
    TestPort* hidden = registered(dev.get(), "Hidden", false);
    hidden->setVisible(false);
    // A name from another program that reads like the separator text.
    TestPort* odd = registered(box.get(), "~-~", false);
    TestPort* keys2 = registered(dev.get(), "Source", false);
    Ref<PAliasPort> alias(PPortRegistry::instance()->makeAliasFor(keys2, false));
    alias->addRef();  // the registry keeps its own; the test lets go of one
    ASSERT_TRUE(alias.get());

    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));
    EXPECT_EQ(value->getQuery().getDirection(), PPortQuery::kOutputs) << "an input port is offered outputs";
    value->buildMenu();
    // The virtual port forms a group ahead of the others. Within the last group the ports keep the
    // order they were registered in, across both devices, so the odd name stands at index 6
    // between Pads at 5 and Source at 7.
    const std::vector<std::string> expected = {"Not Connected", "~-~", "Loop", "~-~", "Keys", "Pads", "~-~", "Source"};
    EXPECT_EQ(menuTitles(*value), expected);
    UMenu* menu = value->getUMenu();
    EXPECT_TRUE(menu->getItemAtDeepIndex(1)->isSeparator());
    EXPECT_TRUE(menu->getItemAtDeepIndex(3)->isSeparator());
    // The port named "~-~" is an entry tagged with its number, never a separator.
    UMenuItem* oddItem = menu->getItemAtDeepIndex(6);
    EXPECT_FALSE(oddItem->isSeparator());
    EXPECT_EQ(oddItem->getTag(), odd->getPortNumber());
    // The value is a port number, not a row, so its maximum is the number of the port registered
    // last among those offered, here Source.
    EXPECT_EQ(value->getMax(), menu->getItemAtDeepIndex(7)->getTag());
    FString text;
    value->getText(text);
    EXPECT_EQ(textOf(text), "Not Connected");
    value->releaseMenu();
    // releaseMenu() empties the menu but leaves the object in place, which is why the pointer
    // taken earlier can still be asked.
    EXPECT_EQ(menu->countItemsDeep(), 0);
    // The registry's own reference to the alias would outlast the test, so the alias is taken out
    // of the registry here.
    PPortRegistry::instance()->removeAliasIfUnused(alias.get());
}

TEST_F(PortValueTest, SeparatorTitledPortIsAnEntryInEveryGroup)
{
    TestPort* odd = registered(dev.get(), "~-~", false);
    // With no port to watch, the choice comes from selectPort() alone.
    Ref<PPortValue> value(new PPortValue(nullptr, PPortQuery(PPortQuery::kOutputs, "midi")));
    value->buildMenu();
    ASSERT_EQ(menuTitles(*value), (std::vector<std::string>{"Not Connected", "~-~", "~-~"}));
    EXPECT_FALSE(value->getUMenu()->getItemAtDeepIndex(2)->isSeparator());
    value->selectPort(odd);
    FString text;
    value->getText(text);
    EXPECT_EQ(textOf(text), "~-~");
    // The entry is found by its number. A search by title would meet the separator at index 1
    // first.
    EXPECT_EQ(value->getUMenu()->findItemByTag(odd->getPortNumber()), value->getUMenu()->getItemAtDeepIndex(2));
}

TEST_F(PortValueTest, NoPortsLeavesOnlyNotConnected)
{
    TestPort* app = unregistered("App", true);
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "nothing-of-this-type")));
    value->buildMenu();
    // No separator either: one is added in front of a group that has entries, not after "Not
    // Connected" as such.
    EXPECT_EQ(menuTitles(*value), (std::vector<std::string>{"Not Connected"}));
}

TEST_F(PortValueTest, ConnectedPortOutsideTheQueryIsStillOffered)
{
    TestPort* app = unregistered("App", true);
    registered(dev.get(), "Keys", false);
    TestPort* loop = registered(dev.get(), "Loop", false, "midi", "virtual");
    // Connected before the value is made, so the constructor has to pick the choice up from the
    // port and not from a later message.
    ASSERT_TRUE(app->connect(loop));
    PPortQuery query(PPortQuery::kOutputs, "midi");
    // This narrows the query so that Loop, of subtype "virtual", falls outside it. It is offered
    // all the same, in its usual group, because it is the current choice.
    query.includeSubtype("system");
    Ref<PPortValue> value(new PPortValue(app, query));
    EXPECT_EQ(value->getValue(), loop->getPortNumber());
    EXPECT_EQ(value->getPort(), loop);
    value->buildMenu();
    EXPECT_EQ(menuTitles(*value), (std::vector<std::string>{"Not Connected", "~-~", "Loop", "~-~", "Keys"}));
    FString text;
    value->getText(text);
    EXPECT_EQ(textOf(text), "Loop");
}

TEST_F(PortValueTest, ConnectionsTexts)
{
    TestPort* hub = registered(dev.get(), "Hub", false);
    TestPort* a = registered(dev.get(), "A", true);
    TestPort* b = registered(dev.get(), "B", true);
    TestPort* c = registered(dev.get(), "C", true);
    b->setUserName("Bee");
    struct Case
    {
        std::vector<TestPort*> connected;
        bool has;
        const char* text;
    };
    // At most two peers are written out, by user name where there is one, so B reads as "Bee".
    // With a third, the rest shrinks to "...".
    const Case cases[] = {
        {{}, false, ""},
        {{a}, true, "[ A ] "},
        {{a, b}, true, "[ A ] [ Bee ] "},
        {{a, b, c}, true, "[ A ] [ Bee ] ..."},
    };
    for (const Case& each : cases) {
        // The cases build on the same ports, and connecting a port that is already connected
        // returns false, so the hub is emptied before each one.
        hub->disconnectAll();
        for (TestPort* port : each.connected)
            ASSERT_TRUE(hub->connect(port));
        FString text;
        EXPECT_EQ(PPortValue::getConnectionsText(hub, text), each.has) << each.connected.size();
        // The text is compared just where there is one; with no connection the false result is
        // what counts.
        if (each.has) {
            EXPECT_EQ(textOf(text), each.text);
        }
    }
    FString text;
    EXPECT_FALSE(PPortValue::getConnectionsText(nullptr, text));
}

TEST_F(PortValueTest, FollowsTheRegistryAndTellsItsOwnerWhenTheChoiceGoes)
{
    TestPort* app = unregistered("App", true);
    TestPort* keys = registered(dev.get(), "Keys", false);
    ASSERT_TRUE(app->connect(keys));
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));
    Ref<Owner> owner(new Owner);
    // Two listeners are told apart: the owner hears when the choice itself changes, the dependents
    // also when the ports on offer do.
    value->setController(owner.get(), 0);
    Ref<ChangeCounter> counter(new ChangeCounter);
    value->addDependent(counter.get());
    EXPECT_EQ(value->getValue(), keys->getPortNumber());

    // A source appears: the choice stays, the dependents hear of it.
    TestPort* pads = registered(dev.get(), "Pads", false);
    // The registry's news reaches the value through the messenger, so the checks below would come
    // too early without this.
    deliver();
    EXPECT_EQ(counter->changes, 1);
    EXPECT_EQ(value->getValue(), keys->getPortNumber());
    EXPECT_TRUE(owner->log.empty());
    value->buildMenu();
    EXPECT_EQ(menuTitles(*value), (std::vector<std::string>{"Not Connected", "~-~", "Keys", "Pads"}));
    value->releaseMenu();

    // A rename is no reason to re-select.
    keys->setUserName("Piano");
    deliver();
    EXPECT_EQ(value->getValue(), keys->getPortNumber());
    FString text;
    value->getText(text);
    EXPECT_EQ(textOf(text), "Piano");

    // The chosen one goes: "Not Connected", and the owner hears it once.
    gone(keys);
    deliver();
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"update"}));
    value->getText(text);
    EXPECT_EQ(textOf(text), "Not Connected");

    // The port's own connection changes are followed too.
    ASSERT_TRUE(app->connect(pads));
    // app was left without a connection when keys went. The new one is made on the port and not
    // through the value, which has to pick it up.
    deliver();
    EXPECT_EQ(value->getValue(), pads->getPortNumber());
    // counter is declared after value and so is destroyed before it. It is taken off the list
    // while both still exist.
    value->removeDependent(counter.get());
}

TEST_F(PortValueTest, AValueWithoutPortDropsAChoiceThatWent)
{
    TestPort* keys = registered(dev.get(), "Keys", false);
    Ref<PPortValue> value(new PPortValue(nullptr, PPortQuery(PPortQuery::kOutputs, "midi")));
    Ref<Owner> owner(new Owner);
    value->setController(owner.get(), 0);
    value->selectPort(keys);
    EXPECT_EQ(value->getPort(), keys);
    // There is no deliver() after this: the value has to let go of the port at once, because
    // getPort() must not look for one that is gone.
    gone(keys);
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(value->getPort(), nullptr);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"update"}));
}

TEST_F(PortValueTest, CopiesDoNotFollowTheRegistry)
{
    TestPort* app = unregistered("App", true);
    TestPort* keys = registered(dev.get(), "Keys", false);
    ASSERT_TRUE(app->connect(keys));
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));
    Ref<PPortValue> copy(static_cast<PPortValue*>(value->clone()));
    // The copy keeps the watched port and the chosen number but hears nothing from the registry.
    // When keys goes, the original falls to 0 and the copy still holds the old number.
    EXPECT_EQ(copy->getWatchedPort(), app);
    EXPECT_TRUE(copy->isKindOf("UMenuValue"));
    gone(keys);
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(copy->getValue(), keys->getPortNumber());
}

// ---- the pop-up ---------------------------------------------------------------------

TEST_F(PortValueTest, NearTheBottomThePopupMovesUpToShowTwelveRowsAndScrolls)
{
    TestPort* app = unregistered("App", true);
    // With "Not Connected" and the separator, 30 ports make the 32 rows checked below, more than a
    // pop-up opened near the bottom can show at once.
    for (int32 i = 0; i < 30; ++i)
        registered(dev.get(), ("Port " + std::to_string(i)).c_str(), false);
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));
    const URect screen = UDesktop::getMainScreenRect();
    Script script;
    URect placed;
    int32 rows = 0;
    uint64 style = 0;
    bool hasBar = false;
    // The script runs while popup() is still waiting. What it sees is copied to locals, because
    // the window is gone by the time popup() returns.
    script.at(0.1, [&] {
        if (UMatrixView* table = popupTable()) {
            placed = popupWindow()->getFrame();
            rows = table->getRowCount();
            style = table->getStyle();
            hasBar = table->getVerticalBar() != nullptr;
        }
        // Sent outside the if, so that the pop-up is closed even when no table was found. Ending
        // it this way makes popup() return false.
        Script::key(kEscapeCode, 0x1B);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    // Just 40 above the bottom edge, where the least number of rows has no room below the point.
    UPoint where(200, screen.bottom - 40);
    EXPECT_FALSE(value->popup(&where));
    UScheme* current = UScheme::getScheme();
    const int32 rowHeight = current->getMetric(UScheme::kListRowHeight);
    EXPECT_EQ(rows, 32);
    // The window is as high as the least number of rows plus one margin. Both measures come from
    // the current scheme, so the check holds when the scheme changes.
    EXPECT_EQ(placed.getHeight(), PPortValue::kLeastRows * rowHeight + current->getMetric(UScheme::kMargin));
    EXPECT_LE(placed.bottom, screen.bottom);
    EXPECT_LT(placed.top, where.v) << "moved up";
    EXPECT_EQ(style, PPortValue::kScrollingPopupStyle);
    EXPECT_TRUE(hasBar);
    EXPECT_EQ(value->getUMenu()->countItemsDeep(), 0) << "the menu is cleared again";
}

TEST_F(PortValueTest, AShortMenuOpensUnderThePointWithoutScrollBar)
{
    TestPort* app = unregistered("App", true);
    registered(dev.get(), "Keys", false);
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));
    Script script;
    URect placed;
    uint64 style = 0;
    script.at(0.1, [&] {
        if (UMatrixView* table = popupTable()) {
            placed = popupWindow()->getFrame();
            style = table->getStyle();
        }
        Script::key(kEscapeCode, 0x1B);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    UPoint where(150, 120);
    EXPECT_FALSE(value->popup(&where));
    // Three rows fit below the point, so the window is not moved and its corner lies exactly
    // there.
    EXPECT_EQ(placed.top, 120);
    EXPECT_EQ(placed.left, 150);
    EXPECT_EQ(style, PPortValue::kPopupStyle);
}

TEST_F(PortValueTest, ThePopupOpensOnTheChosenOrTheFirstFreePort)
{
    TestPort* app = unregistered("App", true);
    TestPort* busy = registered(dev.get(), "Busy", false);
    TestPort* other = unregistered("Other", true);
    // Makes Busy taken by another port, while app, and so the value, still has no connection.
    ASSERT_TRUE(other->connect(busy));
    TestPort* free = registered(dev.get(), "Free", false);
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));
    // Opens the pop-up anew, notes the selected row and closes it with Escape, which leaves the
    // value unchanged for the next call.
    auto openedOn = [&] {
        Script script;
        // -2 is no row, so a script that found no table cannot be mistaken for a selection.
        int32 selected = -2;
        script.at(0.1, [&] {
            if (UMatrixView* table = popupTable())
                selected = table->getFirstSelectedRow();
            Script::key(kEscapeCode, 0x1B);
        });
        Watchdog watchdog(*controller, nullptr, 5000);
        UPoint where(100, 100);
        value->popup(&where);
        return selected;
    };
    EXPECT_EQ(openedOn(), 3) << "Not Connected, separator, Busy, Free: the first without connection";
    value->selectPort(busy);
    // A chosen port goes before a free one: the pop-up opens on row 2, Busy, although Busy is
    // connected and Free on row 3 is not.
    EXPECT_EQ(openedOn(), 2);
    (void)free;
}

TEST_F(PortValueTest, ClickingTheSeparatorRowPicksTheFirstPortAndTellsTheOwner)
{
    TestPort* app = unregistered("App", true);
    TestPort* keys = registered(dev.get(), "Keys", false);
    registered(dev.get(), "Pads", false);
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));
    Ref<Owner> owner(new Owner);
    value->setController(owner.get(), 0);
    Script script;
    // Declared outside both scripts: the first works out the point and the second lets the button
    // go at the same place.
    UPoint click;
    script.at(0.1, [&] {
        UMatrixView* table = popupTable();
        URect cell;
        // Row 1 is the separator, between "Not Connected" on row 0 and Keys on row 2.
        if (!table || !table->getCellRect(0, 1, cell))
            return;
        click = UPoint(cell.left + 20, cell.top + cell.getHeight() / 2);
        // Cell rectangles are relative to the table's client, while the scripted mouse works in
        // global coordinates.
        table->getClient()->localToGlobal(click);
        Script::mouse(tw::platform::kEventMouseDown, click.h, click.v);
    });
    script.at(0.2, [&] { Script::mouse(tw::platform::kEventMouseUp, click.h, click.v); });
    Watchdog watchdog(*controller, nullptr, 5000);
    UPoint where(100, 100);
    EXPECT_TRUE(value->popup(&where));
    // A separator cannot be chosen, so the click counts for the first port after it. It is a real
    // choice: popup() returns true and the owner is told.
    EXPECT_EQ(value->getValue(), keys->getPortNumber());
    EXPECT_FALSE(owner->log.empty());
    EXPECT_EQ(owner->log.back(), "update");
}

TEST_F(PortValueTest, PopupPixelsAtChosenPoints)
{
    TestPort* app = unregistered("App", true);
    TestPort* keys = registered(dev.get(), "Keys", false);
    TestPort* pads = registered(dev.get(), "Pads", false);
    TestPort* synth = registered(dev.get(), "Synth", true);
    // Gives Pads something to show in the connections column, which accounts for the second of the
    // two columns checked below.
    ASSERT_TRUE(pads->connect(synth));
    // Makes Keys the chosen port, so its row 2 has the check mark and row 3, Pads, has none.
    ASSERT_TRUE(app->connect(keys));
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));
    Script script;
    struct Probe
    {
        const char* what;
        UPoint at;
        uint32 rgb = 0;
    };
    std::vector<Probe> probes;
    int32 columns = 0;
    bool saved = false;
    script.at(0.1, [&] {
        UWindow* window = popupWindow();
        UMatrixView* table = popupTable();
        if (!window || !table)
            return;
        columns = table->getColumnCount();
        // The window is drawn before its pixels are read, so the probes do not depend on whether a
        // redraw has already taken place.
        render(window);
        saved = writeWindowSnapshot(window, "port-popup");
        // Turns an offset within a cell into a point in the window, which is what the pixel reader
        // takes.
        auto inWindow = [&](int32 column, int32 row, int32 h, int32 v) {
            URect cell;
            table->getCellRect(column, row, cell);
            UPoint point(cell.left + h, cell.top + v);
            table->getClient()->frameToWindow(point);
            return point;
        };
        URect separator;
        table->getCellRect(0, 1, separator);
        // Taken from the real row height, so the probe meets the line, and the point 3 above it
        // misses the line, whatever the scheme's row height is.
        const int32 middle = separator.getHeight() / 2;
        probes = {
            {"the separator line", inWindow(0, 1, 30, middle)},
            {"above the separator line", inWindow(0, 1, 30, middle - 3)},
            {"the chosen row's check mark", inWindow(0, 2, 6, separator.getHeight() - 6)},
            {"left of the free row's name, where no check mark is", inWindow(0, 3, 6, separator.getHeight() - 6)},
        };
        // The colours are read before Escape is sent, as the window does not outlive the pop-up.
        for (Probe& probe : probes)
            probe.rgb = rgbAt(window, probe.at.h, probe.at.v);
        Script::key(kEscapeCode, 0x1B);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    UPoint where(100, 100);
    value->popup(&where);
    EXPECT_TRUE(saved);
    EXPECT_EQ(columns, 2) << "names, and the connections of Pads";
    // The script leaves early when it finds no table, and then probes is empty. The ASSERT stops
    // the test before it reads past the end.
    ASSERT_EQ(probes.size(), 4u);
    EXPECT_EQ(probes[0].rgb, 0x000000u) << probes[0].what;
    EXPECT_NE(probes[1].rgb, 0x000000u) << probes[1].what;
    // The same spot in two rows is compared, and not one fixed colour, so the check holds for
    // whatever colour the mark is drawn in.
    EXPECT_NE(probes[2].rgb, probes[3].rgb) << probes[2].what;
}

// ---- over the virtual MIDI backend ---------------------------------------------------

namespace {

class PortValueMidiTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // The virtual endpoints outlive a test, so what an earlier one left is removed before the
        // two sources are added.
        tw::platform::VirtualMidi::removeAll();
        keys = tw::platform::VirtualMidi::addSource("Keys");
        tw::platform::VirtualMidi::addSource("Pads");
        settle();
        // The lister has to know the new sources before the MIDI device is made and opened.
        POSXMidi::getLister().rescan();
        studio = std::make_unique<studiotest::StudioFixture>();
        midi = new POSXMidi;
        // The devices are handed to the studio and not released here; the fixture keeps bare
        // pointers to them.
        ASSERT_TRUE(studio->studio->addDevice(midi, PStudio::kFixedDevice | 0x002));
        merged = new PMergedMidiInput;
        ASSERT_TRUE(studio->studio->addDevice(merged, PStudio::kFixedDevice | 0x002));
        studio->studio->openDevices();
        appInput = new PMidiInput(nullptr, "App", "midi", nullptr, 0);
    }
    void TearDown() override
    {
        // The input is disconnected while the devices and their ports still exist, and released
        // after that.
        appInput->disconnectAll();
        appInput->release();
        studio->studio->closeDevices();
        // A message still waiting for the studio would be delivered to a destroyed object by the
        // settle() below, so it is dropped before the reset.
        FMessenger::instance()->removePending(static_cast<CmObject*>(studio->studio));
        studio.reset();
        tw::platform::VirtualMidi::removeAll();
        settle();
        ControlFixture::TearDown();
    }
    // deliver() comes second so that messages queued while pump() ran are handed out in the same
    // call.
    void settle()
    {
        pump();
        deliver();
    }

    std::unique_ptr<studiotest::StudioFixture> studio;
    tw::platform::MidiEndpointRef keys = 0;
    POSXMidi* midi = nullptr;
    PMergedMidiInput* merged = nullptr;
    PMidiInput* appInput = nullptr;
};

}  // namespace

TEST_F(PortValueMidiTest, TheMidiInputChoiceFollowsSourcesAsTheyComeAndGo)
{
    Ref<PPortValue> value(new PPortValue(appInput, PPortQuery(PPortQuery::kOutputs, "midi")));
    Ref<Owner> owner(new Owner);
    value->setController(owner.get(), 0);
    Ref<ChangeCounter> counter(new ChangeCounter);
    value->addDependent(counter.get());
    value->buildMenu();
    // The merged input's port stands in a group of its own above the two single sources.
    EXPECT_EQ(menuTitles(*value), (std::vector<std::string>{"Not Connected", "~-~", "All MIDI Inputs", "~-~",
                                                             "Keys", "Pads"}));
    value->releaseMenu();

    PPort* source = miditest::findMidiSource("Keys");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(appInput->connect(source));
    settle();
    EXPECT_EQ(value->getValue(), source->getPortNumber());

    tw::platform::VirtualMidi::addSource("Drums");
    settle();
    // At least one and not exactly one: connecting the source has already given the dependents
    // something to hear.
    EXPECT_GE(counter->changes, 1);
    EXPECT_EQ(value->getValue(), source->getPortNumber());
    value->buildMenu();
    EXPECT_EQ(menuTitles(*value).back(), "Drums");
    value->releaseMenu();
    EXPECT_TRUE(owner->log.empty());

    // The source is taken away at the MIDI system and not in the registry, so this goes the whole
    // way from the backend through the device to the value.
    ASSERT_TRUE(tw::platform::VirtualMidi::remove(keys));
    settle();
    EXPECT_EQ(value->getValue(), 0);
    // Still a single "update": neither connecting the source nor the arrival of Drums told the
    // owner, just the loss of the choice.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"update"}));
    FString text;
    value->getText(text);
    EXPECT_EQ(textOf(text), "Not Connected");
    value->removeDependent(counter.get());
}
