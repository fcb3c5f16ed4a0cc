// The player's File menu and its Quit, in process: the application started
// on the headless window system with the stand-in instrument, its items
// chosen as the menu bar chooses them ("MenuSelect" with the tag), the file
// dialogs answered as each one begins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ContentsFolderScope.h"
#include "app/ToneWrightApplication.h"
#include "app/ToneWrightMidi.h"
#include "app/ToneWrightSetup.h"
#include "app/VstPlug.h"
#include "archive/FDefaultPool.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "devices/MidiTestKit.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"
#include "devices/PPortValue.h"
#include "devices/PStudio.h"
#include "frame/UController.h"
#include "gui/dialogs/UFileDialog.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UAlert.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/midi/MidiSystem.h"
#include "platform/vst/Vst2Interface.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

class PlayerMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        environment.set("XDG_CONFIG_HOME", folder.file(""));
        environment.set("TONEWRIGHT_PLATFORM", "headless");
        tp::HeadlessWindowing::reset();
        tp::HeadlessWindowing::useVirtualClock(1000.0);
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        UDialog::setDialogScheme(scheme);
        UFileSelector::clearScript();
        UAlert::clearScript();
        contents = std::make_unique<tw::test::ContentsFolder>(std::string(TW_CONTENTS_DIR) + "/");
        player = new ToneWrightApplication("Player");
        beforeStartup();
        player->startup();
        plug = player->getPlugin();
    }
    // Between making the application and its start-up.
    virtual void beforeStartup() {}
    void TearDown() override
    {
        UModalDialog::setBeginHook(nullptr);
        UAlert::clearScript();
        if (player)
            player->release();
        contents.reset();
        desktop->release();
        glue->release();
        controller->release();
        UDialog::setDialogScheme(nullptr);
        UScheme::setDefaultScheme(nullptr);
        scheme->release();
        tp::HeadlessWindowing::reset();
    }

    // The next file dialog goes to the test's folder, takes the name (typed,
    // or the item of that name chosen) and presses Return; cancel presses
    // Escape instead.
    void answerWith(const std::string& name, bool typed, bool cancel = false)
    {
        UModalDialog::setBeginHook([this, name, typed, cancel](UModalDialog* dialog) {
            if (!dialog->isKindOf("UFileDialog"))
                return;
            auto* files = static_cast<UFileDialog*>(dialog);
            files->openFolder(folder.file(""));
            if (cancel) {
                files->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
                return;
            }
            if (typed)
                files->typeName(name.c_str());
            else
                files->getList()->selectRow(files->getList()->findRow(name.c_str()), false);
            files->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
        });
    }
    void choose(int32 tag)
    {
        FMessage message("MenuSelect");
        message.setIntAttr("Tag", tag);
        player->notify(&message);
    }
    float parameter(int32 index) { return plug->getEffect()->getParameter(plug->getEffect(), index); }
    void setParameter(int32 index, float value) { plug->getEffect()->setParameter(plug->getEffect(), index, value); }

    FileTestFolder folder;
    EnvironmentScope environment;
    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
    std::unique_ptr<tw::test::ContentsFolder> contents;
    ToneWrightApplication* player = nullptr;
    VstPlug* plug = nullptr;
};

TEST_F(PlayerMenus, AProgramAndABankGoOutAndComeBackThroughTheFileMenu)
{
    ASSERT_NE(plug, nullptr);
    struct Case
    {
        const char* file;
        int32 saveTag;
        int32 loadTag;
    };
    const Case cases[] = {
        {"kept.fxp", ToneWrightApplication::kSaveProgramTag, ToneWrightApplication::kLoadProgramTag},
        {"kept.fxb", ToneWrightApplication::kSaveBankTag, ToneWrightApplication::kLoadBankTag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        setParameter(0, 0.25f);
        answerWith(c.file, true);
        choose(c.saveTag);
        ASSERT_TRUE(std::filesystem::exists(folder.file(c.file)));
        setParameter(0, 0.875f);
        answerWith(c.file, false);
        choose(c.loadTag);
        EXPECT_FLOAT_EQ(parameter(0), 0.25f);
    }
}

TEST_F(PlayerMenus, ACancelledDialogOrARefusedFileLeavesTheInstrumentAsItWas)
{
    ASSERT_NE(plug, nullptr);
    setParameter(0, 0.5f);
    answerWith("", false, true);
    choose(ToneWrightApplication::kSaveProgramTag);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()) ||
                !std::filesystem::exists(folder.file("Untitled.fxp")));
    answerWith("", false, true);
    choose(ToneWrightApplication::kLoadProgramTag);
    EXPECT_FLOAT_EQ(parameter(0), 0.5f);

    std::ofstream(folder.file("bad.fxp"), std::ios::binary) << "CcnK not a program at all, cut short";
    answerWith("bad.fxp", false);
    choose(ToneWrightApplication::kLoadProgramTag);
    EXPECT_FLOAT_EQ(parameter(0), 0.5f);
}

TEST_F(PlayerMenus, QuitAsksOnceAndNotAgainOnceConfirmed)
{
    ASSERT_NE(plug, nullptr);
    ASSERT_NE(plug->getEditorWindow(), nullptr);
    UAlert::scriptAnswer(2);  // Cancel
    choose(UApplication::kQuitTag);
    EXPECT_FALSE(UController::isQuitRequested());
    EXPECT_FALSE(ToneWrightApplication::isQuitting());
    EXPECT_NE(std::string(UAlert::getLastMessage()).find("Do you want to quit Player?"), std::string::npos);

    UAlert::scriptAnswer(1);  // Quit
    choose(UApplication::kQuitTag);
    EXPECT_EQ(UAlert::countScriptedAnswers(), 0);
    EXPECT_TRUE(player->isQuitConfirmed());
    EXPECT_TRUE(ToneWrightApplication::isQuitting());
    // Asked no more: an answer left queued stays unused.
    UAlert::scriptAnswer(2);
    EXPECT_TRUE(player->canQuit());
    EXPECT_EQ(UAlert::countScriptedAnswers(), 1);
}

// ---- the MIDI input as the running player offers it ---------------------------------------

// The player started as it starts for real: the framework's initializers run
// between making the application and its start-up (the settings read among
// them), with a source of the virtual MIDI backend present and stored as the
// user's choice of an earlier run.
class PlayerMidiInput : public PlayerMenus
{
protected:
    static constexpr const char* kKeys = "Keys";

    void beforeStartup() override
    {
        tp::VirtualMidi::removeAll();
        keys = tp::VirtualMidi::addSource(kKeys);
        ASSERT_NE(keys, 0u);
        POSXMidi::getLister().rescan();
        int32 uniqueId = 0;
        for (const tp::MidiEndpointEntry& entry : POSXMidi::getLister().list(tp::MidiEndpointKind::Source))
            if (entry.endpoint == keys)
                uniqueId = entry.uniqueId;
        ASSERT_NE(uniqueId, 0);
        ASSERT_TRUE(player->runInitializers());
        ASSERT_TRUE(::runInitializers());
        FDefaultPool::instance()->setString(ToneWrightMidi::kSettingsGroup, ToneWrightMidi::kPortKey,
                                           std::to_string(uniqueId).c_str());
    }
    void TearDown() override
    {
        PlayerMenus::TearDown();
        tp::VirtualMidi::removeAll();
    }

    // Counts the entries of the MIDI Input menu titled kKeys, as its pop-up
    // fills it; tag is the last one's.
    static int32 offeredKeys(PPortValue* choice, int32& tag)
    {
        choice->buildMenu();
        int32 offered = 0;
        UMenu* menu = choice->getUMenu();
        for (int32 i = 0; i < menu->getItemCount(); ++i)
            if (UMenuItem* item = menu->getItem(i); item && std::string(item->getTitle()) == kKeys) {
                ++offered;
                tag = item->getTag();
            }
        choice->releaseMenu();
        return offered;
    }
    // The set-up changes the MIDI layer posts to the main thread, and what
    // they change, delivered.
    static void settle() { miditest::settleMidiChanges(); }

    tp::MidiEndpointRef keys = 0;
};

TEST_F(PlayerMidiInput, EachSourceIsOfferedOnceAndTheStoredChoiceIsTheOneShown)
{
    int32 interfaces = 0;
    for (int32 i = 0; i < PStudio::getStudio()->countDevices(); ++i)
        if (PStudio::getStudio()->getDeviceAt(i)->isKindOf("POSXMidi"))
            ++interfaces;
    EXPECT_EQ(interfaces, 1);

    // The set-up dialog's MIDI Input menu, as its pop-up fills it.
    auto* setup = new ToneWrightSetup;
    UValue* found = setup->findValue("midiInput");
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found->isKindOf("PPortValue"));
    auto* choice = static_cast<PPortValue*>(found);
    int32 tag = 0;
    EXPECT_EQ(offeredKeys(choice, tag), 1);

    // The stored choice found its source: that entry is the one chosen, and
    // the input listens to it.
    ASSERT_NE(tag, 0);
    EXPECT_EQ(choice->getValue(), tag);
    FString shown;
    choice->getText(shown);
    EXPECT_STREQ(shown.text(), kKeys);
    PMidiInput* input = ToneWrightMidi::instance()->getInputPort();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->getConnectionCount(), 1);
    EXPECT_EQ(input->getConnection(0)->getPortNumber(), tag);

    // The source goes and comes back while the dialog is open: still one
    // entry, chosen again.
    ASSERT_TRUE(tp::VirtualMidi::remove(keys));
    settle();
    int32 gone = 0;
    EXPECT_EQ(offeredKeys(choice, gone), 0);
    keys = tp::VirtualMidi::addSource(kKeys);
    settle();
    EXPECT_EQ(offeredKeys(choice, tag), 1);
    EXPECT_EQ(choice->getValue(), tag);
    ASSERT_EQ(input->getConnectionCount(), 1);
    EXPECT_EQ(input->getConnection(0)->getPortNumber(), tag);
    setup->release();
}

}  // namespace
