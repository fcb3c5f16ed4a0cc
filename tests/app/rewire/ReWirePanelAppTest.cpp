// The panel application base against the stand-in library: opening with
// and without a mixer, registering the device module, connecting to a
// scripted device and pumping its messages, a device that leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PanelTestKit.h"
#include "app/rewire/ReWirePanelApp.h"

namespace {

using ReWireFramework::MessageKind;
using ReWireFramework::ReWirePanelApp;
using panel_test::ReWireWorld;
using panel_test::ScriptedDevice;

// The exact texts that open() shows, the first when the library opened but no mixer runs, the
// second when the library could not be opened. The tests compare them in full.
constexpr char kNoMixer[] = "No ReWire Mixer application is present! Please start one.";
constexpr char kFailedToOpen[] = "Failed to open ReWire Subsystem! Please reinstall the application.";

// A panel that counts its callbacks and collects its texts, so a test can tell which path the base
// class took.
class RecordingPanel : public ReWirePanelApp
{
public:
    // Closes while the overrides still exist; once the base destructor runs, virtual calls no
    // longer reach them. In the tests the panel is declared after the world, so it is also closed
    // before the world goes.
    ~RecordingPanel() override { close(); }
    // Only counts, so nothing is registered unless a test calls registerReWireDevice itself.
    void registerDevice() override { ++registrations; }
    void onQuit() override { ++quits; }
    void showMessage(const char* text) override { messages.emplace_back(text); }
    // Counts whatever idle() hands over, valid or not, and then passes it to the base, which picks
    // out the quit message.
    void onMessage(const void* record, uint32_t length) override
    {
        ++received;
        ReWirePanelApp::onMessage(record, length);
    }

    int registrations = 0;
    int quits = 0;
    int received = 0;
    std::vector<std::string> messages;
};

TEST(ReWirePanelApp, OpenWithoutAMixerRegistersTheDeviceAndLeavesTheLibraryOpen)
{
    ReWireWorld world;
    RecordingPanel panel;
    // False means here that no mixer was found, not that the library failed: it stays open, and
    // the device has been registered once.
    EXPECT_FALSE(panel.open());
    EXPECT_TRUE(panel.isLibraryOpen());
    EXPECT_EQ(panel.registrations, 1);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0], kNoMixer);

    // A second open does not open the library again.
    const int32_t references = ReWireFramework::panel::libraryState().referenceCount;
    // Still false, as there is still no mixer, but the reference count must not move; a second
    // count would outlive the single close() below.
    EXPECT_FALSE(panel.open());
    EXPECT_EQ(ReWireFramework::panel::libraryState().referenceCount, references);
    panel.close();
    EXPECT_FALSE(panel.isLibraryOpen());
}

TEST(ReWirePanelApp, OpenWithAMixerRunningSucceeds)
{
    ReWireWorld world;
    ScriptedDevice mixer;
    ASSERT_TRUE(mixer.isLibraryOpen());
    // The mixer has to be announced before the panel opens, since open() decides by whether one is
    // running.
    ASSERT_TRUE(mixer.announceMixer());
    RecordingPanel panel;
    EXPECT_TRUE(panel.open());
    EXPECT_EQ(panel.registrations, 0);
    EXPECT_TRUE(panel.messages.empty());
    EXPECT_TRUE(panel.isCloseOK());
}

TEST(ReWirePanelApp, OpenWithoutTheLibraryFails)
{
    // This world offers no library, so open() stops at its first step: no registration, and the
    // other text.
    ReWireWorld world(false);
    RecordingPanel panel;
    EXPECT_FALSE(panel.open());
    EXPECT_FALSE(panel.isLibraryOpen());
    EXPECT_EQ(panel.registrations, 0);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0], kFailedToOpen);
}

TEST(ReWirePanelApp, ANeverOpenedPanelMayClose)
{
    RecordingPanel panel;
    // The library's own RWPIsCloseOK answers 4 while closed; the panel turns that state into a
    // plain yes.
    EXPECT_TRUE(panel.isCloseOK());
    EXPECT_EQ(ReWirePanelApp::getCurrent(), &panel);
    panel.idle();  // no connection: nothing happens
    const unsigned char record[12] = {};
    EXPECT_FALSE(panel.sendMessage(record));
}

TEST(ReWirePanelApp, TheCurrentPanelIsTheLastOneMade)
{
    EXPECT_EQ(ReWirePanelApp::getCurrent(), nullptr);
    {
        RecordingPanel panel;
        EXPECT_EQ(ReWirePanelApp::getCurrent(), &panel);
    }
    // The destructor has to clear the pointer, or getCurrent() would go on handing out a destroyed
    // panel.
    EXPECT_EQ(ReWirePanelApp::getCurrent(), nullptr);
}

TEST(ReWirePanelApp, ConnectingWithoutADeviceFails)
{
    ReWireWorld world;
    RecordingPanel panel;
    panel.open();
    // Opening without a mixer has already shown one text; without this the count below would be 2.
    panel.messages.clear();
    EXPECT_FALSE(panel.connect(world.signature.c_str()));
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0], "Unable to connect to device!");
    EXPECT_EQ(panel.getConnection(), 0u);
    EXPECT_FALSE(panel.sendMessage("RMsg\0\0\0\0\x0c\0\0\0"));
}

TEST(ReWirePanelApp, TheMessageLoopHandsQuitToTheApplicationAndIgnoresTheRest)
{
    ReWireWorld world;
    ScriptedDevice device;
    // The device must offer the channel first; connecting without one fails, as the test before
    // shows.
    ASSERT_TRUE(device.createChannel(world.signature));
    RecordingPanel panel;
    panel.open();
    ASSERT_TRUE(panel.connect(world.signature.c_str()));
    ASSERT_NE(panel.getConnection(), 0u);
    // Waits until the device's side reports 111, connected, before it sends anything.
    ASSERT_TRUE(panel_test::waitFor([&] { return device.connectionState() == 111; }));

    // Noise first: not a record, a record of an unknown kind, an 'AInf' the
    // base does not handle; then 'quit'.
    ASSERT_TRUE(device.sendRaw("garbage!", 8));
    // A well-formed header in low-byte-first order: the tag, a kind that does not exist and the
    // size 12.
    const unsigned char unknown[12] = {'g', 's', 'M', 'R', 'x', 'x', 'x', 'x', 12, 0, 0, 0};
    ASSERT_TRUE(device.sendRaw(unknown, sizeof(unknown)));
    ASSERT_TRUE(device.send(MessageKind::AudioInfo, 512, 48000.0f));
    ASSERT_TRUE(device.send(MessageKind::Quit));
    // All four packets reach onMessage, even the garbage, so the wait is for four received. Quit
    // was sent last, so by then the three before it have been shown to do no harm.
    ASSERT_TRUE(panel_test::waitFor([&] {
        panel.idle();
        return panel.received == 4;
    }));
    EXPECT_EQ(panel.quits, 1);

    // And the panel's messages reach the device.
    ReWireFramework::ControlMessage message;
    message.kind = MessageKind::RequestInfo;
    unsigned char record[ReWireFramework::kMessageBufferSize];
    ASSERT_NE(ReWireFramework::encodeMessage(message, record, sizeof(record)), 0u);
    // No length is passed; the record carries its own in the header that encodeMessage wrote.
    EXPECT_TRUE(panel.sendMessage(record));
    ReWireFramework::ControlMessage got;
    ASSERT_TRUE(device.receive(got, 2000));
    EXPECT_EQ(got.kind, MessageKind::RequestInfo);
}

TEST(ReWirePanelApp, ADeviceThatLeftIsForgotten)
{
    ReWireWorld world;
    ScriptedDevice device;
    ASSERT_TRUE(device.createChannel(world.signature));
    RecordingPanel panel;
    panel.open();
    ASSERT_TRUE(panel.connect(world.signature.c_str()));
    ASSERT_TRUE(panel_test::waitFor([&] { return device.connectionState() == 111; }));
    device.destroyChannel();

    // The panel learns of the loss through idle(), which then drops the handle to 0.
    ASSERT_TRUE(panel_test::waitFor([&] {
        panel.idle();
        return panel.getConnection() == 0;
    }));
    // The handle is gone but its cell stays until disconnect(). In between, sending is refused and
    // idle() does nothing, and a device that leaves does not count as a quit.
    EXPECT_TRUE(panel.hasConnectionCell());
    unsigned char record[12] = {};
    EXPECT_FALSE(panel.sendMessage(record));
    panel.idle();
    EXPECT_EQ(panel.quits, 0);
    panel.disconnect();
    EXPECT_FALSE(panel.hasConnectionCell());
}

TEST(ReWirePanelApp, RegistersTheDeviceModuleFoundInTheDataFolder)
{
    ReWireWorld world;
    // The bundle has no executable; finding and registering it need no more than the folder.
    std::filesystem::create_directories(world.folder.file("data/ZephonReWire.bundle/Contents"));
    RecordingPanel panel;
    panel.open();

    std::string path;
    ASSERT_TRUE(ReWirePanelApp::findBundleFile("ZephonReWire", path));
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical(world.folder.file("data/ZephonReWire.bundle")));
    // The name works with or without its ending. Both forms lead to the same bundle, which is why
    // the second call meets the first one's registration.
    EXPECT_TRUE(panel.registerReWireDevice("ZephonReWire"));
    // Registered already (105) counts as success.
    EXPECT_TRUE(panel.registerReWireDevice("ZephonReWire.bundle"));
    EXPECT_TRUE(panel.loadDevice(path.c_str()));
    EXPECT_TRUE(panel.isDeviceLoaded());
    panel.unloadDevice(path.c_str());
    EXPECT_FALSE(panel.isDeviceLoaded());

    EXPECT_FALSE(panel.registerReWireDevice("Missing"));
    // Only a plain name is accepted. Seen from the data folder, the second entry would lead to the
    // bundle that exists, so it is refused for its form and not for want of a file.
    for (const char* name : {"", "../data/ZephonReWire.bundle", "data/ZephonReWire.bundle", ".", ".."})
        EXPECT_FALSE(ReWirePanelApp::findBundleFile(name, path)) << name;
    EXPECT_FALSE(ReWirePanelApp::findBundleFile(nullptr, path));
}

TEST(ReWirePanelApp, LoadingAnUnregisteredDeviceShowsTheText)
{
    ReWireWorld world;
    RecordingPanel panel;
    panel.open();
    // Drops the text about the missing mixer that open() has just shown.
    panel.messages.clear();
    EXPECT_FALSE(panel.loadDevice(world.folder.file("data/Nothing.bundle").c_str()));
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0], "Unable to load ReWire device. Please make sure it is installed correctly.");
}

TEST(PanelComChannel, AnswersNotConnectedWithoutAHandleAndTalksOnceConnected)
{
    ReWireWorld world;
    ReWireFramework::PanelComChannel channel;
    uint32_t count = 7;
    // The library is still closed here, as the RWPOpen below answers 1. The answer is nevertheless
    // 110 and not 4, so the channel looks at its handle before it asks the library.
    EXPECT_EQ(channel.getBytesAvailable(0, &count), 110);
    EXPECT_EQ(channel.send(0, 4, "abcd"), 110);
    uint32_t size = 4;
    char buffer[4];
    EXPECT_EQ(channel.read(0, &size, buffer), 110);
    EXPECT_FALSE(channel.isConnected());

    ScriptedDevice device;
    ASSERT_TRUE(device.createChannel(world.signature));
    // The channel does not open the library itself; that has to happen before connect().
    ASSERT_EQ(ReWireFramework::panel::RWPOpen(), 1);
    ASSERT_TRUE(channel.connect(world.signature.c_str()));
    EXPECT_TRUE(channel.isConnected());
    EXPECT_EQ(channel.send(0, 4, "abcd"), 1);
    // The channel lets go of its handle while the library is still open, and reads 0 afterwards.
    channel.disconnect();
    EXPECT_EQ(channel.getHandle(), 0u);
    ReWireFramework::panel::RWPClose();
}

}  // namespace
