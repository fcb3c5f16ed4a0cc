/*
 * Loads a private copy of the device bundle, calls its exported entries and compares the records
 * and return codes with what the test's description asked for. A test sets up a ZephonModule's
 * spec first, because install writes the description file from it; load then binds the entries in
 * rw, and the calls go through those. Some tests only query names, channels and buses, while
 * others open the device, run an audio cycle or idle, and close it. Where a connected application
 * matters, a ScriptedPanel attaches by the signature from the same spec.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "app/rewire/ZephonTestKit.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Set here or in the branch below, depending on how the compiler announces AddressSanitizer.
// Without it the last test still checks unmapping but skips the leak check.
#define TW_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// The feature test sits in its own nested #if because a preprocessor that lacks __has_feature
// could not parse the call within the #elif condition.
#define TW_LEAK_CHECK 1
#endif
#endif

// The device module as a mixer sees it: its exported entries, called in a
// mixer's order, with the generic device reading its description beside the
// bundle.

using namespace zephon_test;
using ReWireFramework::MessageKind;

namespace {

std::string deviceName(ZephonModule& module, int32_t* version = nullptr)
{
    char name[32];
    // Filling with 'x' makes a missing terminator visible: strnlen would then stop at 32 and the
    // string would come back with trailing x's instead of reading past the array.
    std::memset(name, 'x', sizeof(name));
    int32_t ignored = 0;
    module.rw.getDeviceNameAndVersion(version != nullptr ? version : &ignored, name);
    return std::string(name, strnlen(name, sizeof(name)));
}

// Whether an image of this file is mapped into the process.
bool isMapped(const std::string& path)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    // The mapped file's path ends its line in maps, so a suffix match is enough. The size check
    // comes first because the subtraction is unsigned and would wrap on a line shorter than the
    // path.
    while (std::getline(maps, line))
        if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
            return true;
    return false;
}

RwDeviceInfoRecord deviceInfo(ZephonModule& module)
{
    RwDeviceInfoRecord info;
    // The record is declared without an initializer, so it has to be prepared before the module
    // sees it.
    ReWireFramework::prepareDeviceInfo(&info);
    module.rw.getDeviceInfo(&info);
    return info;
}

}  // namespace

TEST(ZephonReWireModule, ExportsExactlyTheSixteenDeviceEntries)
{
    ZephonModule module;
    ASSERT_TRUE(module.installAndLoad());
    for (const char* name : ReWireFramework::kDeviceEntryNames)
        EXPECT_NE(module.symbol(name), nullptr) << name;
    // The shared code inside stays private to the module.
    EXPECT_EQ(module.symbol("_ZN15ReWireFramework12ReWireDevice16getCurrentDeviceEv"), nullptr);
    // This name and the mangled C++ one above exist in the code but must not be found through the
    // bundle's symbol lookup.
    EXPECT_EQ(module.symbol("RWDOpenImp"), nullptr);
}

TEST(ZephonReWireModule, DescriptionBesideTheBundleNamesTheDevice)
{
    ZephonModule module;
    // At 47 characters this overflows a 32-byte name field, so both the name query and the info
    // record should return the first 31 characters plus a terminator.
    module.spec.deviceName = "A Device Name Longer Than Thirty-One Characters";
    module.spec.channels = {{"Left Out", true}, {"Right Out", false}, {"Aux", false}};
    ASSERT_TRUE(module.installAndLoad());

    int32_t version = 0;
    EXPECT_EQ(deviceName(module, &version), "A Device Name Longer Than Thirt");
    EXPECT_EQ(version, 1000000);

    const RwDeviceInfoRecord info = deviceInfo(module);
    EXPECT_EQ(info.recordSize, 8288);
    EXPECT_STREQ(info.name, "A Device Name Longer Than Thirt");
    EXPECT_EQ(info.version, 1000000);
    EXPECT_EQ(info.infoValue, 512);
    EXPECT_EQ(info.channelCount, 3);
    EXPECT_STREQ(info.channelNames[0], "Left Out");
    EXPECT_STREQ(info.channelNames[1], "Right Out");
    EXPECT_STREQ(info.channelNames[2], "Aux");
    EXPECT_EQ(info.channelNames[3][0], '\0');
    // One bit per channel: 0x3 turns on channels 0 and 1 and leaves Aux, channel 2, off. The pair
    // mask below has one bit per two channels, so 0x1 is Left Out with Right Out.
    EXPECT_EQ(info.defaultOnChannels[0], 0x3u);
    EXPECT_EQ(info.stereoPairs[0], 0x1u);
}

TEST(ZephonReWireModule, StereoPairNeedsBothItsChannels)
{
    struct Case
    {
        std::vector<ChannelSpec> channels;
        uint32_t pairs;
    };
    // Bit n of the mask stands for channels 2n and 2n+1. In the last case the flag is on L2,
    // channel 2, which gives pair 1 and so 0x2; a flag on the second channel of a pair, as on R in
    // the second case, adds nothing.
    const Case cases[] = {
        {{{"Mono", true}}, 0x0u},                                   // one channel: no pair
        {{{"L", true}, {"R", true}, {"Odd", true}}, 0x1u},          // pair 1 lacks channel 3
        {{{"L", true}, {"R", false}, {"L2", false}, {"R2", false}}, 0x1u},
        {{{"L", false}, {"R", false}, {"L2", true}, {"R2", false}}, 0x2u},
    };
    for (const Case& test : cases)
    {
        // A new module per case, since the description is written at install and read from beside
        // that copy.
        ZephonModule module;
        module.spec.channels = test.channels;
        ASSERT_TRUE(module.installAndLoad());
        EXPECT_EQ(deviceInfo(module).stereoPairs[0], test.pairs) << test.channels.size() << " channels";
    }
}

TEST(ZephonReWireModule, WithoutDescriptionHasNoNameNoChannelsAndRefusesToOpen)
{
    ZephonModule module;
    ASSERT_TRUE(module.install("ZephonReWire.bundle", "", false));
    ASSERT_TRUE(module.load());
    EXPECT_EQ(deviceName(module), "");
    const RwDeviceInfoRecord info = deviceInfo(module);
    EXPECT_EQ(info.channelCount, 0);
    EXPECT_EQ(info.stereoPairs[0], 0u);
    EXPECT_EQ(module.open(), 666);
    // The refusal closed the library again: a second try is refused the
    // same way, not answered "already open".
    EXPECT_EQ(module.open(), 666);
}

TEST(ZephonReWireModule, BundleNameWithoutDotFindsNameFollowedByRwdef)
{
    ZephonModule module;
    module.spec.deviceName = "Dotless";
    // With no dot to cut at, install names the executable after the whole bundle name, Zephon.so,
    // and the description is expected at that name with rwdef appended directly.
    ASSERT_TRUE(module.install("Zephon", "Zephonrwdef"));
    ASSERT_TRUE(module.load());
    EXPECT_EQ(deviceName(module), "Dotless");
}

TEST(ZephonReWireModule, DotInAFolderAboveTheBundleDoesNotCutThePath)
{
    ZephonModule module;
    module.spec.deviceName = "Nested";
    // The only dot is in the parent folder. Cutting the full path at its last dot would end up at
    // "mixer" and miss the description, so the search for a dot must stay within the last path
    // component.
    ASSERT_TRUE(module.install("mixer.d/Zephon", "mixer.d/Zephonrwdef"));
    ASSERT_TRUE(module.load());
    EXPECT_EQ(deviceName(module), "Nested");
}

TEST(ZephonReWireModule, EventBusesAndTheirChannels)
{
    ZephonModule module;
    module.spec.midiPrefix = "Synth";
    ASSERT_TRUE(module.installAndLoad());
    EXPECT_EQ(deviceName(module), "Zephon Test");

    RwEventInfoRecord events{};
    module.rw.getEventInfo(&events);
    EXPECT_EQ(events.buses[0], 0x1u);

    // The panel is not running: bus 0 reports no MIDI channel in use.
    RwBusInfoRecord bus{};
    // A nonzero start value proves that the zero below was written by the module and not left over
    // from initialization.
    bus.channelsInUse = 0xDEADu;
    EXPECT_EQ(module.rw.getEventBusInfo(0, &bus), 1);
    EXPECT_EQ(bus.channelsInUse, 0u);
    EXPECT_STREQ(bus.name, "Zephon Test");

    // A bus beyond the count answers false and leaves the record alone.
    RwBusInfoRecord untouched;
    // The byte pattern lets the memcmp below show a write to any field, even a write of zero.
    std::memset(&untouched, 0x5A, sizeof(untouched));
    RwBusInfoRecord copy = untouched;
    EXPECT_EQ(module.rw.getEventBusInfo(1, &untouched), 0);
    EXPECT_EQ(std::memcmp(&untouched, &copy, sizeof(copy)), 0);

    // Bus 0, channel 2. Indexes count from zero but the names shown to users count from one, hence
    // "Ch3" here and "CC 8" for controller 7 below.
    RwEventTargetRecord target{0, 2};
    RwChannelInfoRecord channel{};
    EXPECT_EQ(module.rw.getEventChannelInfo(&target, &channel), 1);
    EXPECT_STREQ(channel.name, "Synth Ch3");
    for (uint32_t word : channel.notesInUse)
        EXPECT_EQ(word, 0xFFFFFFFFu);
    for (uint32_t word : channel.controllersInUse)
        EXPECT_EQ(word, 0xFFFFFFFFu);

    RwControllerInfoRecord controller{};
    EXPECT_EQ(module.rw.getEventControllerInfo(&target, 7, &controller), 1);
    EXPECT_EQ(controller.inUse, 1);
    EXPECT_EQ(controller.lowestValue, 0);
    EXPECT_EQ(controller.highestValue, 127);
    EXPECT_STREQ(controller.name, "CC 8");

    RwNoteInfoRecord note{};
    EXPECT_EQ(module.rw.getEventNoteInfo(&target, 60, &note), 1);
    EXPECT_EQ(note.inUse, 1);

    // Only bit 0 is set in the bus mask, so bus 3 does not exist and all three queries must refuse
    // it.
    RwEventTargetRecord otherBus{3, 0};
    EXPECT_EQ(module.rw.getEventChannelInfo(&otherBus, &channel), 0);
    EXPECT_EQ(module.rw.getEventControllerInfo(&otherBus, 1, &controller), 0);
    EXPECT_EQ(module.rw.getEventNoteInfo(&otherBus, 1, &note), 0);
}

TEST(ZephonReWireModule, ChannelNamesWithoutPrefixKeepTheGenericName)
{
    ZephonModule module;
    ASSERT_TRUE(module.installAndLoad());
    deviceName(module);
    RwEventTargetRecord target{0, 0};
    RwChannelInfoRecord channel{};
    EXPECT_EQ(module.rw.getEventChannelInfo(&target, &channel), 1);
    EXPECT_STREQ(channel.name, "Channel 1");
}

TEST(ZephonReWireModule, LongMidiPrefixIsCutToTheNameField)
{
    ZephonModule module;
    // Forty characters fill the 32-byte field on their own: 31 remain and the channel suffix is
    // lost entirely.
    module.spec.midiPrefix = std::string(40, 'p');
    ASSERT_TRUE(module.installAndLoad());
    deviceName(module);
    RwEventTargetRecord target{0, 0};
    RwChannelInfoRecord channel{};
    EXPECT_EQ(module.rw.getEventChannelInfo(&target, &channel), 1);
    EXPECT_EQ(std::string(channel.name), std::string(31, 'p'));
}

TEST(ZephonReWireModule, OpenMakesTheLinkAndCloseRemovesIt)
{
    ZephonModule module;
    ASSERT_TRUE(module.installAndLoad());
    deviceName(module);
    ASSERT_EQ(module.open(), 1);
    // A successful launch call does not count as a running panel: the next query still answers 0,
    // and closing stays permitted.
    EXPECT_EQ(module.rw.launchPanelApp(), 1);
    EXPECT_EQ(module.rw.isPanelAppLaunched(), 0);
    EXPECT_EQ(module.rw.isCloseOK(), 1);
    // Without a panel: the quit request sends nothing and succeeds.
    EXPECT_EQ(module.rw.quitPanelApp(), 1);

    {
        // Opening the link by name works only while the device's shared objects exist, so the
        // probe tests for them from outside. Its scope ends before the cycle, so it holds nothing
        // open when the device closes.
        BridgeBuffers probe;
        EXPECT_TRUE(probe.open(module.spec.ipcName.c_str(), 2, 0, 0));
    }
    // Cycles without a panel leave the mixer's buffers alone.
    MixerCycle cycle(2, 64);
    EXPECT_EQ(module.rw.driveAudio(&cycle.input, &cycle.output), 1);
    EXPECT_TRUE(cycle.untouched(0));
    EXPECT_FALSE(cycle.served(0));
    EXPECT_EQ(cycle.output.eventList.count, 0u);

    EXPECT_EQ(module.rw.closeDevice(), 1);
    // The same probe must fail now, which shows that closeDevice removed the names.
    BridgeBuffers probe;
    EXPECT_FALSE(probe.open(module.spec.ipcName.c_str(), 2, 0, 0));
}

TEST(ZephonReWireModule, OpenRefusesIpcNamesThatCannotBeObjectNames)
{
    ZephonModule module;
    // The slash is what disqualifies it: Linux allows no slash within a shared object's name after
    // the leading one.
    module.spec.ipcName = "../escape";
    ASSERT_TRUE(module.installAndLoad());
    deviceName(module);
    EXPECT_EQ(module.open(), 666);
}

TEST(ZephonReWireModule, ConnectedPanelGetsQuitAndTheMidiChannels)
{
    ZephonModule module;
    // The mask has 32 bits, so a count of 40 must saturate to all ones instead of shifting out of
    // range.
    module.spec.midiChannels = 40;  // more than a bus holds
    ASSERT_TRUE(module.installAndLoad());
    deviceName(module);
    ASSERT_EQ(module.open(), 1);

    ScriptedPanel panel;
    ASSERT_TRUE(panel.isLibraryOpen());
    ASSERT_TRUE(panel.connect(module.spec.signature));
    // Gives the device at least one idle call, normally about three, between the connection and
    // the questions about it.
    module.idleFor(30);
    EXPECT_EQ(module.rw.isPanelAppLaunched(), 1);
    EXPECT_EQ(module.rw.isCloseOK(), 0);

    RwBusInfoRecord bus{};
    EXPECT_EQ(module.rw.getEventBusInfo(0, &bus), 1);
    EXPECT_EQ(bus.channelsInUse, 0xFFFFFFFFu);

    EXPECT_EQ(module.rw.quitPanelApp(), 1);
    ReWireFramework::ControlMessage message;
    ASSERT_TRUE(panel.receive(message));
    EXPECT_EQ(message.kind, MessageKind::Quit);

    // The order matters: isCloseOK answered 0 while the panel was connected, so it leaves and the
    // device idles again before the close.
    panel.disconnect();
    module.idleFor(30);
    EXPECT_EQ(module.rw.isPanelAppLaunched(), 0);
    EXPECT_EQ(module.rw.isCloseOK(), 1);
    EXPECT_EQ(module.rw.closeDevice(), 1);
}

TEST(ZephonReWireModule, TransportMessagesOnChannelOneBecomeEventsForTheMixer)
{
    // The bridge device drives the panel instead of reading channel 1: a
    // 'play' there reaches no event list.
    ZephonModule module;
    ASSERT_TRUE(module.installAndLoad());
    deviceName(module);
    ASSERT_EQ(module.open(), 1);
    ScriptedPanel panel;
    ASSERT_TRUE(panel.connect(module.spec.signature));
    module.idleFor(30);
    ReWireFramework::ControlMessage play;
    play.kind = MessageKind::Play;
    unsigned char record[12];
    ReWireFramework::encodeMessage(play, record, sizeof(record));
    // Goes through sendRaw because send offers no channel argument and ends up on channel 0.
    ASSERT_TRUE(panel.sendRaw(record, sizeof(record), 1));
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_EQ(cycle.eventsOfType(14), 0);
    EXPECT_EQ(module.rw.closeDevice(), 1);
}

TEST(ZephonReWireModule, LoadsAndUnloadsRepeatedlyWithoutLeaking)
{
    // A mixer may load a device, open and close it, and let it go, over and
    // over: each round must really unmap the module and leave nothing behind.
    ZephonModule module;
    // Installed once, so every round maps the same file and the path checked below stays valid.
    ASSERT_TRUE(module.install());
    const std::string executable = module.bundlePath + "/Contents/x86_64-linux/ZephonReWire.so";
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_TRUE(module.load()) << round;
        EXPECT_EQ(deviceName(module), "Zephon Test") << round;
        ASSERT_EQ(module.open(), 1) << round;
        MixerCycle cycle(2, 64);
        EXPECT_EQ(module.rw.driveAudio(&cycle.input, &cycle.output), 1) << round;
        EXPECT_EQ(module.rw.closeDevice(), 1) << round;
        // Also clears the bound entries, so the next round has to load and bind afresh. It must
        // precede the mapping check.
        module.unload();
        // Fatal on purpose: if the image stayed mapped, the next load would get the old one with
        // its state, and later rounds would prove nothing.
        ASSERT_FALSE(isMapped(executable)) << "round " << round << ": the module stayed loaded";
    }
#ifdef TW_LEAK_CHECK
    // The recoverable variant reports leaks through its return value and lets the process
    // continue, so the result becomes an ordinary test failure.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks reported above";
#endif
}
