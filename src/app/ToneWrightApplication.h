#pragma once
#include <string>

#include "frame/GApplication.h"

class GHTMLBrowser;
class PStudio;
class ToneWrightMidi;
class ToneWrightSetupDialog;
class UAboutDialog;
class UMenu;
class VstHost;
class VstPlug;

// The player's application object: it hosts the one instrument "plugin.vst"
// of the bundle's Contents folder, shows its editor in the main window and
// either drives it from the audio driver layer and its own MIDI input
// (stand-alone) or hands it to the ReWire engine when a mixer took the
// program as a device (slave mode, settled once at start-up). It owns the
// preference manager, the device list, the web browser bridge and, while
// they run, the host, the instrument, the MIDI input and the audio side, and
// releases them in the reverse order, audio first. Its menus: File (the
// set-up dialog, program and bank files, "Reset MIDI", Quit) and Help (the
// instrument's help and about, and three web pages whose addresses are
// settings). Main thread only.
//
// Start-up and menu dispatch use UApplication's, not GApplication's: the
// player has no documents, and its preferences are the set-up dialog, never
// the framework's preferences editor.
class ToneWrightApplication : public GApplication
{
    CM_REGISTERED_CLASS(ToneWrightApplication, GApplication)

public:
    // The settings of the player (groups differ only in letter case).
    static constexpr const char* kSettingsGroup = "Tonewright";
    static constexpr const char* kFirstStartGroup = "ToneWright";
    static constexpr const char* kFirstStartKey = "First Start";
    static constexpr const char* kHybridKey = "HybridRewireMode";
    // The web pages of the Help menu: their addresses under kFirstStartGroup.
    static constexpr const char* kHomePageKey = "Home Page Address";
    static constexpr const char* kForumKey = "Users Forum Address";
    static constexpr const char* kUpdatesKey = "Product Updates Address";

    // The menu item tags.
    static constexpr int32 kPreferencesTag = 1001;
    static constexpr int32 kSaveProgramTag = 1002;
    static constexpr int32 kLoadProgramTag = 1003;
    static constexpr int32 kSaveBankTag = 1004;
    static constexpr int32 kSaveDefaultBankTag = 1005;
    static constexpr int32 kLoadBankTag = 1006;
    static constexpr int32 kResetMidiTag = 1008;
    static constexpr int32 kHomePageTag = 1010;
    static constexpr int32 kForumTag = 1011;
    static constexpr int32 kUpdatesTag = 1012;
    static constexpr int32 kPluginHelpTag = 1013;

    // The vendor-specific calls the instrument may answer: index 'qzCA',
    // value one of these (queries with opt 0, commands with opt 1).
    static constexpr int32 kVendorIndex = int32('q') << 24 | int32('z') << 16 | int32('C') << 8 | int32('A');
    static constexpr int32 vendorCode(const char (&text)[5])
    {
        return int32(uint8(text[0])) << 24 | int32(uint8(text[1])) << 16 | int32(uint8(text[2])) << 8 |
               int32(uint8(text[3]));
    }

    explicit ToneWrightApplication(const char* title);
    ~ToneWrightApplication() override;

    // The application object when it is the player's, else null.
    static ToneWrightApplication* getPlayer();
    // True once quitting was confirmed or while the controller closes all
    // windows: a window asked to close then must not ask the user again.
    static bool isQuitting();

    // ---- UApplication ----
    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;
    void startup() override;
    bool runInitializers() override;
    UMenuBar* createMenuBar() override;
    UMenu* getFileMenu() override { return fileMenu; }
    bool canQuit() override;
    void showAbout(bool splash) override;
    void closeAbout() override;

    // ---- menus and commands ----
    void addHelpMenuItems();
    void addDefaultBankItem();
    // Shows the set-up dialog, creating it on first use.
    void openPreferences();

    // ---- what start-up made ----
    bool isSlaveMode() const;
    bool isQuitConfirmed() const { return quitConfirmed; }
    // Whether start-up could not do its job (no instrument, no editor, no
    // audio): the run then ends with a failure status.
    bool hasStartFailed() const { return startFailed; }
    VstHost* getHost() const { return host; }
    VstPlug* getPlugin() const { return plug; }
    ToneWrightMidi* getMidi() const { return midi; }
    ToneWrightSetupDialog* getSetupDialog() const { return setupDialog; }
    UAboutDialog* getAboutView() const { return aboutView; }

    // Asks the instrument a vendor-specific query or sends it a command;
    // true when it answered exactly 1. False without an instrument.
    bool askPlugin(int32 code, bool command);
    // A setting of the player's group with a default, limited to a range
    // (a stored value outside it reads as the default).
    static int32 readSetting(const char* key, int32 defaultValue, int32 minimum, int32 maximum);
    // What the titles of the editor and the set-up dialog end with in slave
    // mode: " (Hybrid ReWire Slave Mode)" when the hybrid setting is on.
    static const char* getSlaveModeSuffix();
    // The address of one of the Help menu's web pages (by tag).
    static const char* getWebAddress(int32 tag);

    // An alert for the user; without a display and without a script it also
    // goes to standard error (nobody sees the window), taking its default.
    static int32 alert(const char* message);

private:
    // Stand-alone start: MIDI input, audio, first-start set-up, time info.
    void startStandAlone();
    void startSlave();
    // A start that cannot do its job: standard error says why, display or
    // not (a script sees no window), the alert shows the user alertText, and
    // the run ends with a failure status. trace names the step.
    void failStart(const std::string& said, const std::string& alertText, const char* trace);
    // The menus as the trace's lines, one a menu.
    void traceMenus();
    // One line on standard error when the first driver is not JACK's.
    void reportFirstDriver();

    UMenu* fileMenu = nullptr;
    UAboutDialog* aboutView = nullptr;
    bool quitConfirmed = false;
    bool startFailed = false;
    VstHost* host = nullptr;
    VstPlug* plug = nullptr;
    ToneWrightMidi* midi = nullptr;
    PStudio* studio = nullptr;
    GHTMLBrowser* browser = nullptr;
    ToneWrightSetupDialog* setupDialog = nullptr;
};
