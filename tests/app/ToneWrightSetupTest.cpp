// The set-up dialog's controller and routing table over headless audio
// devices: its values, the driver choice with its failures, the routing
// pop-up, tempo and signature, the hybrid switch, and the MIDI input with a
// source that appears while the dialog is open, and "Reset MIDI".
#include "app/ToneWrightSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ContentsFolderScope.h"
#include "app/ControlPanelAnswer.h"
#include "app/RewireSlaveMode.h"
#include "app/SoundMeasures.h"
#include "app/ToneWrightMidi.h"
#include "app/ToneWrightSetupDialog.h"
#include "app/ToneWrightAudioTestKit.h"
#include "app/VstFakeEffect.h"
#include "app/VstHost.h"
#include "app/VstPlugRoutingDef.h"
#include "archive/FAttributeList.h"
#include "core/FDependencies.h"
#include "archive/FDefaultPool.h"
#include "audio/AsioDriver.h"
#include "core/FMessenger.h"
#include "devices/MidiTestKit.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"
#include "devices/PPortValue.h"
#include "devices/PStudio.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "frame/UController.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UAlert.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/midi/MidiSystem.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "skin/UIWizard.h"

namespace {

using tw::test::AudioProcessorTest;

class ToneWrightSetupTest : public AudioProcessorTest
{
protected:
    void SetUp() override
    {
        AudioProcessorTest::SetUp();
        FDefaultPool::instance()->removeGroup(ToneWrightSetup::kSettingsGroup, 0);
        UAlert::clearScript();
        alertsBefore = UAlert::countAlerts();
    }
    void TearDown() override
    {
        gRewireSlaveMode.store(false);
        UAlert::clearScript();
        FDefaultPool::instance()->removeGroup(ToneWrightSetup::kSettingsGroup, 0);
        AudioProcessorTest::TearDown();
    }

    void startOn(const char* driver)
    {
        FDefaultPool::instance()->setString("ToneWrightAudio", "ASIO Driver", driver);
        routingGroup(driver);
        ASSERT_TRUE(startAudio(plug));
        ASSERT_TRUE(setup()->isRunning());
    }

    static std::string currentDriver()
    {
        char name[64] = {};
        setup()->getDriverName(-1, name);
        return name;
    }

    static int32 indexOf(const char* driver) { return setup()->findDriver(driver); }

    int32 alertsBefore = 0;
};

TEST_F(ToneWrightSetupTest, ItsValuesAreTheTemplatesByNameTagAndRange)
{
    addOutputDevice("First", 2);
    addOutputDevice("Second", 2);
    makePlug({0.5f, 0.5f});
    startOn("Second");
    FDefaultPool::instance()->setInt("Tonewright", "Tempo", 98);
    FDefaultPool::instance()->setInt("Tonewright", "SigNumerator", 3);
    FDefaultPool::instance()->setInt("Tonewright", "SigDenominator", 8);
    FDefaultPool::instance()->setInt("Tonewright", "HybridRewireMode", 1);
    auto* controller = new ToneWrightSetup;
    struct Row
    {
        const char* name;
        int32 tag;
        int32 min;
        int32 max;
        int32 value;
        bool enabled;
    };
    const Row rows[] = {
        {"asioDevice", 1000, 0, 2, 1, true},  // the list ends at the driver count - 1
        {"asioControlPanel", 1001, 0, 1, 0, true},
        {"midiReset", 1003, 0, 1, 0, false},  // no MIDI input in this run
        {"tempo", 1004, 20, 240, 98, true},
        {"sigNumerator", 1005, 2, 16, 3, true},
        {"sigDenominator", 1006, 2, 16, 8, true},
        {"close", 1007, 0, 1, 0, true},
        {"hybridMode", 1008, 0, 1, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UValue* value = controller->findValue(r.name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getTag(), r.tag);
        EXPECT_EQ(value->getMin(), r.min);
        EXPECT_EQ(value->getMax(), r.max);
        EXPECT_EQ(value->getValue(), r.value);
        EXPECT_EQ(value->isEnabled(), r.enabled);
    }
    auto* drivers = static_cast<UStringListValue*>(controller->findValue("asioDevice"));
    // The devices, then the null output the layer always offers.
    ASSERT_EQ(drivers->countStrings(), 3);
    EXPECT_STREQ(drivers->getStringAt(0), "First");
    EXPECT_STREQ(drivers->getStringAt(1), "Second");
    // Without a MIDI input the choice is an empty list, switched off.
    EXPECT_FALSE(controller->findValue("midiInput")->isEnabled());
    EXPECT_TRUE(controller->checkCondition("asioMode"));
    EXPECT_FALSE(controller->checkCondition("NOT asioMode"));
    controller->release();
}

TEST_F(ToneWrightSetupTest, AsASlaveOnlyTheMidiPartIsThere)
{
    gRewireSlaveMode.store(true);
    auto* controller = new ToneWrightSetup;
    EXPECT_FALSE(controller->checkCondition("asioMode"));
    for (const char* name : {"asioDevice", "asioControlPanel", "tempo", "sigNumerator", "sigDenominator"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(controller->findValue(name)->isEnabled());
    }
    EXPECT_TRUE(controller->findValue("close")->isEnabled());
    EXPECT_TRUE(controller->findValue("hybridMode")->isEnabled());
    controller->release();
}

TEST_F(ToneWrightSetupTest, StoredTempoOrSignatureOutsideTheRangesReadAsTheDefaults)
{
    struct Case
    {
        const char* what;
        std::vector<int32> stored;  // tempo, numerator, denominator; empty: none stored
        int32 tempo;
        int32 numerator;
        int32 denominator;
    };
    const Case cases[] = {
        {"in range", {240, 16, 2}, 240, 16, 2},
        {"tempo too slow", {19, 3, 8}, 120, 3, 8},
        {"tempo too fast", {100000, 3, 8}, 120, 3, 8},
        {"numerator too small", {90, 1, 8}, 90, 4, 4},
        {"denominator too large", {90, 3, 17}, 90, 4, 4},
        {"negative denominator", {90, 3, -4}, 90, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FDefaultPool::instance()->setInt("Tonewright", "Tempo", c.stored[0]);
        FDefaultPool::instance()->setInt("Tonewright", "SigNumerator", c.stored[1]);
        FDefaultPool::instance()->setInt("Tonewright", "SigDenominator", c.stored[2]);
        int32 tempo = 0;
        int32 numerator = 0;
        int32 denominator = 0;
        ToneWrightSetup::readStoredTempo(tempo, numerator, denominator);
        EXPECT_EQ(tempo, c.tempo);
        EXPECT_EQ(numerator, c.numerator);
        EXPECT_EQ(denominator, c.denominator);
        auto* controller = new ToneWrightSetup;
        EXPECT_EQ(controller->findValue("tempo")->getValue(), c.tempo);
        EXPECT_EQ(controller->findValue("sigNumerator")->getValue(), c.numerator);
        EXPECT_EQ(controller->findValue("sigDenominator")->getValue(), c.denominator);
        controller->release();
    }
}

TEST_F(ToneWrightSetupTest, TempoAndSignatureReachTheTransportAtOnceAndAreStoredAtTheEnd)
{
    addOutputDevice("Built-In Audio", 2);
    makePlug({0.5f});
    startOn("Built-In Audio");
    VstHost host;
    auto* controller = new ToneWrightSetup;
    controller->getValues().editValueByTag(ToneWrightSetup::kTempoTag, 140);
    controller->getValues().editValueByTag(ToneWrightSetup::kNumeratorTag, 7);
    controller->getValues().editValueByTag(ToneWrightSetup::kDenominatorTag, 8);
    const VstTimeInfo* info = host.getTimeInfo();
    EXPECT_EQ(info->tempo, 140.0);
    EXPECT_EQ(info->timeSigNumerator, 7);
    EXPECT_EQ(info->timeSigDenominator, 8);
    EXPECT_EQ(info->sampleRate, setup()->getSampleRate());
    int32 stored = 0;
    EXPECT_FALSE(FDefaultPool::instance()->getInt("Tonewright", "Tempo", &stored));
    EXPECT_EQ(ToneWrightSetup::getRememberedTempo(), 140);

    controller->release();
    ASSERT_TRUE(FDefaultPool::instance()->getInt("Tonewright", "Tempo", &stored));
    EXPECT_EQ(stored, 140);
    ASSERT_TRUE(FDefaultPool::instance()->getInt("Tonewright", "SigNumerator", &stored));
    EXPECT_EQ(stored, 7);
    ASSERT_TRUE(FDefaultPool::instance()->getInt("Tonewright", "SigDenominator", &stored));
    EXPECT_EQ(stored, 8);
}

TEST_F(ToneWrightSetupTest, TheHybridSwitchIsWrittenAtOnceAndTheRunKeepsItsMode)
{
    auto* controller = new ToneWrightSetup;
    controller->getValues().editValueByTag(ToneWrightSetup::kHybridTag, 1);
    int32 stored = 0;
    ASSERT_TRUE(FDefaultPool::instance()->getInt("Tonewright", "HybridRewireMode", &stored));
    EXPECT_EQ(stored, 1);
    EXPECT_FALSE(gRewireSlaveMode.load());
    controller->getValues().editValueByTag(ToneWrightSetup::kHybridTag, 0);
    ASSERT_TRUE(FDefaultPool::instance()->getInt("Tonewright", "HybridRewireMode", &stored));
    EXPECT_EQ(stored, 0);
    controller->release();
}

TEST_F(ToneWrightSetupTest, ChoosingADriverSwitchesToItWithItsRouting)
{
    addOutputDevice("First", 4);
    addOutputDevice("Second", 4);
    makePlug({0.5f, 0.25f});
    startOn("First");
    FDefaultPool::instance()->setInt(routingGroup("Second").c_str(), "Port1", 3);
    auto* controller = new ToneWrightSetup;
    controller->getValues().editValueByTag(ToneWrightSetup::kDriverTag, indexOf("Second"));
    EXPECT_EQ(currentDriver(), "Second");
    EXPECT_TRUE(setup()->isRunning());
    EXPECT_EQ(audio()->getRouting()->getEntry(1), 3);
    EXPECT_EQ(controller->findValue("asioDevice")->getValue(), indexOf("Second"));
    EXPECT_EQ(UAlert::countAlerts(), alertsBefore);
    controller->release();
}

TEST_F(ToneWrightSetupTest, ADriverThatFailsToOpenIsNamedAndThePreviousOneRunsOn)
{
    addOutputDevice("First", 2);
    const auto gone = addOutputDevice("Gone", 2);
    addOutputDevice("Third", 2);
    makePlug({0.5f});
    startOn("Third");
    auto* controller = new ToneWrightSetup;
    const int32 index = indexOf("Gone");
    Audio::removeDevice(gone);  // listed in the dialog, away when chosen
    UAlert::scriptAnswer(1);
    controller->getValues().editValueByTag(ToneWrightSetup::kDriverTag, index);
    EXPECT_EQ(UAlert::countAlerts(), alertsBefore + 1);
    EXPECT_STREQ(UAlert::getLastMessage(), "Failed to open ASIO Device \"Gone\"!");
    EXPECT_EQ(currentDriver(), "Third");
    EXPECT_TRUE(setup()->isRunning());
    // The list now shows the drivers there are, the current one chosen.
    auto* drivers = static_cast<UStringListValue*>(controller->findValue("asioDevice"));
    EXPECT_EQ(drivers->countStrings(), 3);
    EXPECT_STREQ(drivers->getStringAt(drivers->getValue()), "Third");
    EXPECT_STREQ(audio()->getMissingDriver(), "");
    controller->release();
}

// The dialog is open while the player runs on the null device nobody chose
// and a device comes (a JACK server started after the player): the player
// moves to it, and the dialog's driver pop-up shows the driver that runs.
TEST_F(ToneWrightSetupTest, TheDriverPopUpFollowsADriverThePlayerMovesToOnItsOwn)
{
    makePlug({0.5f});
    UController idle;
    ASSERT_TRUE(startAudio(plug));
    ASSERT_EQ(currentDriver(), "Null Output");
    auto* controller = new ToneWrightSetup;
    auto* drivers = static_cast<UStringListValue*>(controller->findValue("asioDevice"));
    ASSERT_NE(drivers, nullptr);
    EXPECT_STREQ(drivers->getStringAt(drivers->getValue()), "Null Output");
    addOutputDevice("Late", 2);
    for (int step = 0; step < 3; ++step) {
        UController::sleep(20);
        idle.onIdle();
        FDependencies::instance()->deliverDeferredChanges();
    }
    ASSERT_EQ(currentDriver(), "Late");
    EXPECT_STREQ(drivers->getStringAt(drivers->getValue()), "Late");
    controller->release();
}

TEST_F(ToneWrightSetupTest, WhenThePreviousDriverWillNotReopenEitherAudioFallsBackAndRuns)
{
    addOutputDevice("Built-In Audio", 2);
    const auto gone = addOutputDevice("Gone", 2);
    const auto box = addOutputDevice("Box", 2);
    makePlug({0.5f});
    startOn("Box");
    auto* controller = new ToneWrightSetup;
    const int32 index = indexOf("Gone");
    Audio::removeDevice(gone);
    Audio::removeDevice(box);
    UAlert::scriptAnswer(1);
    controller->getValues().editValueByTag(ToneWrightSetup::kDriverTag, index);
    EXPECT_EQ(UAlert::countAlerts(), alertsBefore + 1);
    EXPECT_EQ(currentDriver(), "Built-In Audio");
    EXPECT_TRUE(setup()->isRunning());
    // The box stays the choice and is not stored over.
    EXPECT_STREQ(audio()->getMissingDriver(), "Box");
    controller->release();
    stopAudio();
    EXPECT_STREQ(FDefaultPool::instance()->getString("ToneWrightAudio", "ASIO Driver"), "Box");
}

using tw::test::ControlPanelAnswer;

TEST_F(ToneWrightSetupTest, TheControlPanelStoresTheBufferSizeAndResetsTheDriver)
{
    addOutputDevice("Built-In Audio", 2, 256);
    makePlug({0.5f});
    startOn("Built-In Audio");
    setAsioControlPanelRunner(&ControlPanelAnswer::run);
    auto* controller = new ToneWrightSetup;

    // Cancel changes nothing.
    ControlPanelAnswer::size = 0;
    controller->getValues().editValueByTag(ToneWrightSetup::kControlPanelTag, 1);
    EXPECT_EQ(ControlPanelAnswer::offered, 10);
    EXPECT_EQ(ControlPanelAnswer::shownFirst, 256);
    EXPECT_FALSE(setup()->isResetRequested());

    ControlPanelAnswer::size = 512;
    controller->getValues().setValueByTag(ToneWrightSetup::kControlPanelTag, 0);
    controller->getValues().editValueByTag(ToneWrightSetup::kControlPanelTag, 1);
    const FStringIDAttribute* stored =
        FAttributeList::find(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getInt(), 512);
    EXPECT_TRUE(setup()->isResetRequested());
    setup()->handleResetRequest();
    EXPECT_EQ(setup()->getBlockSize(), 512);
    EXPECT_TRUE(setup()->isRunning());
    setAsioControlPanelRunner(nullptr);
    controller->release();
}

// A sound server's device, whose size every client of the server runs: the
// player takes the size the server runs rather than the stored one, follows
// a size changed from outside, and the panel offers every size the driver
// can run and asks the server for the one chosen. The next panel shows what
// the server runs: the old size when it refused.
TEST_F(ToneWrightSetupTest, OnASoundServerThePanelAsksTheServerForTheSizeAndShowsWhatItRuns)
{
    Fixture server = device("Server", {}, {2});
    server.bufferFrameSize = 128;
    server.minBufferFrameSize = 16;
    server.maxBufferFrameSize = 8192;
    server.sharedBufferFrameSize = true;
    server.refusedBufferFrameSizes = {1024};
    const auto id = Audio::addDevice(server);
    // What an earlier run stored, on another driver.
    FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference, 256);
    const auto serverSize = [&] {
        uint32 frames = 0;
        uint32 size = sizeof frames;
        tw::platform::getAudioDeviceProperty(id, 0, tw::platform::AudioDirection::Output,
                                             tw::platform::kAudioPropertyBufferFrameSize, &size, &frames);
        return int32(frames);
    };
    makePlug({0.5f});
    startOn("Server");
    EXPECT_EQ(setup()->getBlockSize(), 128) << "the stored size was not the server's to take";
    EXPECT_EQ(serverSize(), 128);

    // Another program changes the size: the player plays the server's
    // blocks as they come, whatever their size, without a reset (which
    // would silence the blocks that come meanwhile), and leaves the size.
    const auto playsBlocksOf = [&](int32 frames) {
        EXPECT_FALSE(setup()->isResetRequested());
        setup()->handleResetRequest();
        EXPECT_TRUE(setup()->isRunning());
        EXPECT_EQ(serverSize(), frames) << "the player put a size of its own back";
        ASSERT_TRUE(Audio::runBlock(id));
        EXPECT_EQ(channelOf(id, 2, 0), std::vector<float>(size_t(frames), 0.5f));
    };
    const uint32 outside = 64;
    Audio::changeProperty(id, tw::platform::AudioDirection::Output, tw::platform::kAudioPropertyBufferFrameSize,
                          sizeof outside, &outside);
    playsBlocksOf(64);

    setAsioControlPanelRunner(&ControlPanelAnswer::run);
    auto* controller = new ToneWrightSetup;
    const auto runPanel = [&](int32 size) {
        ControlPanelAnswer::size = size;
        controller->getValues().setValueByTag(ToneWrightSetup::kControlPanelTag, 0);
        controller->getValues().editValueByTag(ToneWrightSetup::kControlPanelTag, 1);
    };
    const struct
    {
        int32 chosen;
        int32 runs;  // what the server runs after
    } cases[] = {{512, 512}, {1024, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        runPanel(c.chosen);
        EXPECT_EQ((ControlPanelAnswer::choosable), (std::vector<int32>{64, 128, 192, 256, 384, 512, 768, 1024, 2048}));
        playsBlocksOf(c.runs);
        runPanel(0);
        EXPECT_EQ(ControlPanelAnswer::shownFirst, c.runs);
    }
    setAsioControlPanelRunner(nullptr);
    controller->release();
}

// ---- the routing table ----------------------------------------------------------------

TEST_F(ToneWrightSetupTest, SpeakerLabelsFollowThePinsAndColourTheirRows)
{
    VstFakeEffect six(1, 1);
    six.effect.numOutputs = 8;
    six.hasPin = true;
    six.pin.flags = kVstPinUseSpeaker | kVstPinIsStereo;
    six.pin.arrangementType = 15;
    std::strncpy(six.pin.label, "Out", sizeof(six.pin.label));
    plug = new VstPlug("six");
    plug->setEffect(&six.effect);
    auto* processor = new ToneWrightAudio(plug);
    auto* def = new VstPlugRoutingDef(processor, nullptr);
    ASSERT_EQ(def->getRowCount(), 8);
    // The first pin labels six rows; the next pin starts again after them.
    const char* labels[] = {"L", "R", "C", "Lfe", "Ls", "Rs", "L", "R"};
    for (int32 row = 0; row < 8; ++row)
        EXPECT_STREQ(def->getSpeakerLabel(row), labels[row]) << row;
    EXPECT_STREQ(def->getOutputName(0), "Out");

    struct Colour
    {
        const char* label;
        int32 named;
    };
    const Colour colours[] = {{"M", 1}, {"Lfe", 13}, {"L", 4}, {"Ls", 4}, {"R", 2}, {"Rs", 2},
                              {"C", 19}, {"S", 1},   {"", 1}, {"Sl", 1}};
    for (const Colour& c : colours)
        EXPECT_EQ(VstPlugRoutingDef::getLabelColour(c.label), c.named) << c.label;
    def->release();
    processor->release();
}

TEST_F(ToneWrightSetupTest, TheChannelColumnShowsTheNumberedDriverChannel)
{
    addOutputDevice("Built-In Audio", 4);
    makePlug({0.5f, 0.25f}, {true, false});
    startOn("Built-In Audio");
    auto* def = new VstPlugRoutingDef(audio(), setup());
    ASSERT_EQ(def->getDriverOutputCount(), 4);
    FString text;
    def->formatCell(VstPlugRoutingDef::kChannelColumn, 1, text);
    EXPECT_EQ(std::string(text.text()), std::string("02: ") + def->getDriverOutputName(1));
    audio()->getRouting()->setEntry(1, 3);
    def->formatCell(VstPlugRoutingDef::kChannelColumn, 1, text);
    EXPECT_EQ(std::string(text.text()), std::string("04: ") + def->getDriverOutputName(3));
    // A row outside the table shows nothing.
    def->formatCell(VstPlugRoutingDef::kChannelColumn, 5, text);
    EXPECT_STREQ(text.text(), "");
    def->release();
}

TEST_F(ToneWrightSetupTest, ReroutingRestartsTheDriverOnlyForAChannelThatIsOff)
{
    addOutputDevice("Built-In Audio", 4);
    makePlug({0.5f, 0.25f, 0.125f});
    startOn("Built-In Audio");
    auto* def = new VstPlugRoutingDef(audio(), setup());
    // Outputs 0 and 2 on channel 0, output 1 on channel 1: channels 0 and 1 are on.
    ASSERT_TRUE(setup()->isOutputActive(1));
    ASSERT_FALSE(setup()->isOutputActive(2));
    auto restarts = [this] {
        return std::count_if(fake->calls.begin(), fake->calls.end(),
                             [](const tw::test::ConstantEffect::Call& c) { return c.opcode == effMainsChanged && c.value == 1; });
    };
    struct Answer
    {
        int32 channel;
        static int32 choose(const VstPlugRoutingDef&, int32, void* data) { return static_cast<Answer*>(data)->channel; }
    };
    Answer answer{1};
    VstPlugRoutingDef::setPopupHook(&Answer::choose, &answer);

    const auto before = restarts();
    EXPECT_TRUE(def->onCellAction(URect(), VstPlugRoutingDef::kChannelColumn, 2, false));
    EXPECT_EQ(audio()->getRouting()->getEntry(2), 1);
    EXPECT_EQ(restarts(), before);

    answer.channel = 2;
    EXPECT_TRUE(def->onCellAction(URect(), VstPlugRoutingDef::kChannelColumn, 2, false));
    EXPECT_EQ(audio()->getRouting()->getEntry(2), 2);
    EXPECT_TRUE(setup()->isOutputActive(2));
    EXPECT_TRUE(setup()->isRunning());
    EXPECT_GT(restarts(), before);

    // Nothing chosen, or the channel it has: nothing changes.
    for (int32 channel : {-1, 2, 9}) {
        answer.channel = channel;
        def->onCellAction(URect(), VstPlugRoutingDef::kChannelColumn, 2, false);
        EXPECT_EQ(audio()->getRouting()->getEntry(2), 2);
    }
    VstPlugRoutingDef::setPopupHook(nullptr, nullptr);
    def->release();
}

TEST_F(ToneWrightSetupTest, TheControllerLetsGoOfARoutingThatGoesFirst)
{
    addOutputDevice("Built-In Audio", 2);
    makePlug({0.5f});
    startOn("Built-In Audio");
    auto* controller = new ToneWrightSetup;
    stopAudio();  // the shut-down order: audio before the dialog
    controller->getValues().editValueByTag(ToneWrightSetup::kTempoTag, 100);
    controller->release();
}

// ---- the dialog window ------------------------------------------------------------------

namespace tp = tw::platform;

// The dialog on the headless window system, its template in a wizard of the
// test's own.
class ToneWrightSetupDialogTest : public ToneWrightSetupTest
{
protected:
    void SetUp() override
    {
        ToneWrightSetupTest::SetUp();
        tp::HeadlessWindowing::reset();
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        wizard = new UIWizard;
        saved = UIWizard::exchangeGlobal(wizard);
        ASSERT_TRUE(ToneWrightSetup::addTemplate(wizard));
    }
    void TearDown() override
    {
        if (ToneWrightSetupDialog* dialog = ToneWrightSetupDialog::getInstance())
            dialog->close();
        UIWizard::exchangeGlobal(saved);
        wizard->release();
        desktop->release();
        glue->release();
        controller->release();
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
        tp::HeadlessWindowing::reset();
        ToneWrightSetupTest::TearDown();
    }

    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
    UIWizard* wizard = nullptr;
    UIWizard* saved = nullptr;
};

TEST_F(ToneWrightSetupDialogTest, OneDialogHoldsTheTemplateWithTheRoutingTable)
{
    addOutputDevice("Built-In Audio", 4);
    makePlug({0.5f, 0.25f, 0.125f}, {true, false, false});
    startOn("Built-In Audio");
    ToneWrightSetupDialog* dialog = ToneWrightSetupDialog::showDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ToneWrightSetupDialog::getInstance(), dialog);
    EXPECT_EQ(ToneWrightSetupDialog::showDialog(), dialog);  // brought forward, not made again
    FString title;
    dialog->getTitle(title);
    EXPECT_STREQ(title.text(), "Preferences");
    ToneWrightSetup* setupController = dialog->getSetup();
    ASSERT_NE(setupController, nullptr);
    EXPECT_EQ(setupController->getDialog(), dialog);
    UMatrixView* table = setupController->getMatrixView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getRowCount(), 3);
    EXPECT_EQ(table->getColumnCount(), 3);
    // The window fits its view and may grow by 50 x 150 at most.
    URect limits;
    dialog->getSizeLimits(limits);
    EXPECT_EQ(limits.right - limits.left, 50);
    EXPECT_EQ(limits.bottom - limits.top, 150);

    // A routing change redraws the table with the new channel.
    audio()->getRouting()->setEntry(2, 3);
    audio()->getRouting()->changed(VstPlugRouting::kChanged);
    FString text;
    setupController->getRoutingDef()->formatCell(VstPlugRoutingDef::kChannelColumn, 2, text);
    EXPECT_EQ(std::string(text.text()).substr(0, 4), "04: ");

    dialog->invalidate(URect(0, 0, dialog->getWidth(), dialog->getHeight()));
    tp::renderView(dialog->getRootView());
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tp::writeWindowPng(dialog->getWindowRef(), (folder / "tonewright-setup.png").string()));

    // "Close" closes it; the next one is a new dialog.
    setupController->getValues().editValueByTag(ToneWrightSetup::kCloseTag, 1);
    for (int i = 0; i < 20 && ToneWrightSetupDialog::getInstance(); ++i)
        glue->runEventLoopPass();
    EXPECT_EQ(ToneWrightSetupDialog::getInstance(), nullptr);
}

// ---- the MIDI input with a live source ----------------------------------------------------

using tw::platform::MidiDelivery;
using tw::platform::MidiEndpointRef;
using tw::platform::VirtualMidi;

// The player's MIDI and audio side as start-up builds it, with the dialog
// open: the studio with the system MIDI interface (its virtual backend), the
// MIDI input with no stored port, and the stand-in instrument of the build
// playing on a headless device block by block.
class ToneWrightSetupMidiTest : public ToneWrightSetupDialogTest
{
protected:
    void SetUp() override
    {
        ToneWrightSetupDialogTest::SetUp();
        FDefaultPool::instance()->removeGroup(ToneWrightMidi::kSettingsGroup, 0);
        // The source chosen in an earlier run, by its system name: the
        // unique ID of the virtual backend's full endpoint name.
        if (!storedSource.empty())
            FDefaultPool::instance()->setString(
                ToneWrightMidi::kSettingsGroup, ToneWrightMidi::kPortKey,
                std::to_string(tw::platform::midiUniqueIdForName("virtual:" + storedSource)).c_str());
        VirtualMidi::removeAll();
        settle();
        POSXMidi::getLister().rescan();
        studio = new PStudio;
        ASSERT_TRUE(studio->addDevice(new POSXMidi, PStudio::kFixedDevice | 0x002));
        midi = new ToneWrightMidi;
        midi->openPort();
        contents = std::make_unique<tw::test::ContentsFolder>(
            std::filesystem::path(tw::instrument::kBundleFolder).parent_path().string());
        host = new VstHost;
        ASSERT_EQ(host->getFoundCount(), 1);
        instrument = host->loadPlugin(0);
        ASSERT_NE(instrument, nullptr);
        box = addOutputDevice("Box", 2, 256);
        FDefaultPool::instance()->setString("ToneWrightAudio", "ASIO Driver", "Box");
        remember(std::string("VstPlugRouting\\") + instrument->getName() + "\\Box");
        ASSERT_TRUE(startAudio(instrument));
        dialog = ToneWrightSetupDialog::showDialog();
        ASSERT_NE(dialog, nullptr);
        UValue* value = dialog->getSetup()->findValue("midiInput");
        ASSERT_NE(value, nullptr);
        ASSERT_TRUE(value->isKindOf("PPortValue"));
        choice = static_cast<PPortValue*>(value);
    }
    void TearDown() override
    {
        if (ToneWrightAudio::getInstance())
            stopAudio();
        if (host) {
            if (instrument)
                host->unloadPlugin(instrument);
            delete host;
        }
        contents.reset();
        quitMidi();
        if (studio) {
            studio->closeDevices();
            FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
            studio->removeAllDevices();
            delete studio;
        }
        VirtualMidi::removeAll();
        settle();
        FDefaultPool::instance()->removeGroup(ToneWrightMidi::kSettingsGroup, 0);
        ToneWrightSetupDialogTest::TearDown();
    }

    // The set-up changes the MIDI layer posts to the main thread, and the
    // changes they cause, delivered.
    static void settle() { miditest::settleMidiChanges(); }
    // What the player does with its MIDI input at a normal quit.
    void quitMidi()
    {
        if (!midi)
            return;
        midi->savePort();
        midi->release();
        midi = nullptr;
    }
    // A key on the source, as a keyboard's bytes arrive on the MIDI thread.
    void play(std::vector<uint8> bytes)
    {
        ASSERT_TRUE(VirtualMidi::inject(keys, 1, bytes, MidiDelivery::MidiThread));
        VirtualMidi::waitForMidiThread();
    }
    // The left output of that many blocks, one after the other.
    std::vector<float> render(int blocks)
    {
        std::vector<float> samples;
        for (int block = 0; block < blocks; ++block) {
            EXPECT_TRUE(Audio::runBlock(box));
            const std::vector<float> left = channelOf(box, 2, 0);
            samples.insert(samples.end(), left.begin(), left.end());
        }
        return samples;
    }
    // Renders until a whole block is silent; the blocks it took, or -1 when
    // it still sounds after the limit.
    int blocksUntilSilent(int limit)
    {
        for (int block = 0; block < limit; ++block) {
            const std::vector<float> samples = render(1);
            if (tw::test::peak(samples, 0, samples.size()) == 0.0f)
                return block;
        }
        return -1;
    }
    // The source appears while the dialog is open; the user picks it from
    // the dialog's list as the pop-up does (a user edit of the value).
    PPort* plugInAndChoose(const char* name)
    {
        keys = VirtualMidi::addSource(name);
        settle();
        PPort* source = miditest::findMidiSource(name);
        if (source)
            dialog->getSetup()->getValues().editValueByTag(ToneWrightSetup::kMidiInputTag,
                                                            source->getPortNumber());
        return source;
    }
    // The titles of the dialog's list of ports, as the option menu fills it.
    std::vector<std::string> offered()
    {
        std::vector<std::string> titles;
        choice->buildMenu();
        UMenu* menu = choice->getUMenu();
        for (int32 i = 0; i < menu->countItemsDeep(); ++i)
            titles.emplace_back(menu->getItemAtDeepIndex(i)->getTitle());
        choice->releaseMenu();
        return titles;
    }

    // The dialog's MIDI Input pop-up.
    UOptionMenu* midiInputMenu()
    {
        CmArray menus(0, 4);
        menus.setOwnership(CmContainer::kNotOwned);
        dialog->findSubViewsOfClass("UOptionMenu", menus, true);
        for (int32 i = 0; i < menus.getCount(); ++i)
            if (auto* menu = static_cast<UOptionMenu*>(menus.at(i)); menu->getValue() == choice)
                return menu;
        return nullptr;
    }
    // What the pop-up shows.
    std::string shownText(UOptionMenu* menu)
    {
        FString text;
        menu->getText(text);
        return text.text();
    }

    std::string storedSource;  // the name of the source stored as the choice; none when empty
    PStudio* studio = nullptr;
    ToneWrightMidi* midi = nullptr;
    std::unique_ptr<tw::test::ContentsFolder> contents;
    VstHost* host = nullptr;
    VstPlug* instrument = nullptr;
    tw::platform::AudioObjectId box{};
    ToneWrightSetupDialog* dialog = nullptr;
    PPortValue* choice = nullptr;
    MidiEndpointRef keys = 0;
};

bool contains(const std::vector<std::string>& titles, const char* title)
{
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

TEST_F(ToneWrightSetupMidiTest, ASourceThatAppearsIsOfferedChosenPlaysTheInstrumentAndIsStored)
{
    EXPECT_TRUE(choice->isEnabled());
    EXPECT_TRUE(dialog->getSetup()->findValue("midiReset")->isEnabled());
    EXPECT_EQ(choice->getValue(), 0) << "no stored port: not connected";
    EXPECT_FALSE(contains(offered(), "Live Keys"));

    PPort* source = plugInAndChoose("Live Keys");
    ASSERT_NE(source, nullptr) << "the new source is not registered";
    EXPECT_TRUE(contains(offered(), "Live Keys"));
    // The input is joined to it, and the dialog shows it chosen.
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    EXPECT_EQ(midi->getInputPort()->getConnection(0), source);
    EXPECT_EQ(choice->getPort(), source);
    FString shown;
    choice->getText(shown);
    EXPECT_STREQ(shown.text(), "Live Keys");

    // A4 from the keys sounds at its pitch while held, and ends after release.
    EXPECT_EQ(tw::test::peak(render(2), 0, 512), 0.0f);
    play({0x90, 69, 100});
    const std::vector<float> held = render(40);
    EXPECT_GT(tw::test::rms(held, 2560, held.size()), 0.02);
    EXPECT_NEAR(tw::test::frequencyOf(held, 2560, held.size(), setup()->getSampleRate()), 440.0, 4.4);
    play({0x80, 69, 0});
    EXPECT_GE(blocksUntilSilent(400), 0) << "the release did not end";

    // Stored at the quit as the choice for the next start.
    const std::string chosen = source->getSystemName().text();
    stopAudio();
    quitMidi();
    EXPECT_STREQ(FDefaultPool::instance()->getString(ToneWrightMidi::kSettingsGroup, "MIDI Port"), chosen.c_str());
}

TEST_F(ToneWrightSetupMidiTest, ResetMidiSilencesAHeldNote)
{
    ASSERT_NE(plugInAndChoose("Live Keys"), nullptr);
    play({0x90, 69, 100});
    // Held: it still sounds well after the attack, with no key released.
    const std::vector<float> held = render(100);
    EXPECT_GT(tw::test::rms(held, held.size() - 2560, held.size()), 0.02);

    dialog->getSetup()->getValues().editValueByTag(ToneWrightSetup::kMidiResetTag, 1);
    EXPECT_GE(blocksUntilSilent(400), 0) << "the held note still sounds after Reset MIDI";
    // The next key plays again.
    play({0x90, 69, 100});
    const std::vector<float> again = render(20);
    EXPECT_GT(tw::test::rms(again, 2560, again.size()), 0.02);
}

// The player started with a source stored as the choice that is not there
// yet, the dialog open.
class ToneWrightSetupStoredMidiTest : public ToneWrightSetupMidiTest
{
protected:
    ToneWrightSetupStoredMidiTest() { storedSource = "Stored Keys"; }
};

TEST_F(ToneWrightSetupStoredMidiTest, ThePopUpFollowsTheInputWhenTheStoredSourceAppearsAndGoes)
{
    UOptionMenu* menu = midiInputMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shownText(menu), "Not Connected");
    EXPECT_FALSE(contains(offered(), storedSource.c_str()));

    // It appears: the input joins it, and the pop-up says so at once.
    keys = VirtualMidi::addSource(storedSource);
    settle();
    PPort* source = miditest::findMidiSource(storedSource.c_str());
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    ASSERT_EQ(midi->getInputPort()->getConnection(0), source);
    EXPECT_EQ(choice->getPort(), source);
    EXPECT_EQ(shownText(menu), storedSource);
    // It plays.
    play({0x90, 69, 100});
    const std::vector<float> held = render(40);
    EXPECT_GT(tw::test::rms(held, 2560, held.size()), 0.02);

    // Unplugged: not connected, and shown so.
    ASSERT_TRUE(VirtualMidi::remove(keys));
    keys = 0;
    settle();
    EXPECT_EQ(midi->getInputPort()->getConnectionCount(), 0);
    EXPECT_EQ(shownText(menu), "Not Connected");
    // Back: joined and shown again, and still the stored choice.
    keys = VirtualMidi::addSource(storedSource);
    settle();
    source = miditest::findMidiSource(storedSource.c_str());
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    EXPECT_EQ(shownText(menu), storedSource);
    const std::string chosen = source->getSystemName().text();
    stopAudio();
    quitMidi();
    EXPECT_STREQ(FDefaultPool::instance()->getString(ToneWrightMidi::kSettingsGroup, "MIDI Port"), chosen.c_str());
}

}  // namespace
