// The set-up dialog's controller and routing table over headless audio
// devices: its values, the driver choice with its failures, the routing
// pop-up, tempo and signature, the hybrid switch.
#include "app/ToneWrightSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "app/RewireSlaveMode.h"
#include "app/ToneWrightSetupDialog.h"
#include "app/ToneWrightAudioTestKit.h"
#include "app/VstFakeEffect.h"
#include "app/VstHost.h"
#include "app/VstPlugRoutingDef.h"
#include "archive/FAttributeList.h"
#include "archive/FDefaultPool.h"
#include "audio/AsioDriver.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "frame/UController.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UAlert.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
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

struct PanelAnswer
{
    static inline int32 size = 0;       // the size to pick; 0: Cancel
    static inline int32 offered = 0;    // the sizes shown
    static inline int32 shownFirst = -1;  // the size the pop-up started on
    static bool run(const int32* sizes, const bool*, int32 count, int32& chosen)
    {
        offered = count;
        shownFirst = chosen >= 0 ? sizes[chosen] : -1;
        for (int32 i = 0; i < count && size; ++i)
            if (sizes[i] == size) {
                chosen = i;
                return true;
            }
        return false;
    }
};

TEST_F(ToneWrightSetupTest, TheControlPanelStoresTheBufferSizeAndResetsTheDriver)
{
    addOutputDevice("Built-In Audio", 2, 256);
    makePlug({0.5f});
    startOn("Built-In Audio");
    setAsioControlPanelRunner(&PanelAnswer::run);
    auto* controller = new ToneWrightSetup;

    // Cancel changes nothing.
    PanelAnswer::size = 0;
    controller->getValues().editValueByTag(ToneWrightSetup::kControlPanelTag, 1);
    EXPECT_EQ(PanelAnswer::offered, 10);
    EXPECT_EQ(PanelAnswer::shownFirst, 256);
    EXPECT_FALSE(setup()->isResetRequested());

    PanelAnswer::size = 512;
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

}  // namespace
