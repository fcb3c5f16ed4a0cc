#include "app/ToneWrightApplication.h"

#include <cstdio>
#include <string>

#include "app/RewireSlaveMode.h"
#include "app/StartupTrace.h"
#include "app/ToneWrightAudio.h"
#include "app/ToneWrightMidi.h"
#include "app/ToneWrightSetup.h"
#include "app/ToneWrightSetupDialog.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "app/VstPlugEditorWind.h"
#include "app/rewire/ToneWrightRewireEngine.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FXmlArchive.h"
#include "audio/AsioSetup.h"
#include "commands/GCommand.h"
#include "core/FMessenger.h"
#include "devices/PStudio.h"
#include "frame/GHTMLBrowser.h"
#include "frame/GPreferenceManager.h"
#include "frame/UAboutDialog.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "io/FFileSystem.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "gui/graphics/UFont.h"
#include "gui/views/UAlert.h"
#include "gui/bitmaps/ULabel.h"
#include "platform/audio/AudioHardware.h"
#include "platform/window/WindowSystem.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

CM_REGISTER_ABSTRACT_CLASS(ToneWrightApplication, CmObject, 0);

namespace {

UTranslatableString kTextPluginNotFound("Plugin \"%s\" not found!");
UTranslatableString kTextEditorFailed("Failed to open Plugin Editor!");
UTranslatableString kTextAudioFailed("Audio Engine could not be started !");

// Whether windows reach a screen (else the window system is the headless one).
bool hasDisplay()
{
    return tw::platform::selectedWindowBackend() != tw::platform::WindowBackendKind::Headless;
}

// Shows the busy cursor for a scope and restores it.
class BusyCursor
{
public:
    BusyCursor() { UController::setBusyCursor(true); }
    ~BusyCursor() { UController::setBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The key commands' settings document and its root.
constexpr const char* kKeyCommandsDocument = "Key Commands";
constexpr const char* kKeyCommandsRoot = "KeyCommands";

FNPath settingsDocument(const char* name)
{
    FNPath path(name, FNPath::kPreferencesFolder, FPath::kFile);
    path.setFileType(FXmlArchive::getFileType());
    path.appendExtension(false);
    return path;
}

bool settingsDocumentExists(const char* name)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath path = settingsDocument(name);
    return files && files->fileExists(&path);
}

// Whether the document parses whole; it builds no objects.
bool readsWhole(const char* name, const char* rootName)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath path = settingsDocument(name);
    FStream* stream = files ? files->openForRead(&path, 0, nullptr) : nullptr;
    if (!stream)
        return true;  // nothing to read: nothing damaged
    auto* entries = new FAttributes;
    bool read = false;
    {
        FXmlArchive archive(stream, false);
        archive.setClassFilter([](const char*) { return false; });
        read = archive.read(rootName, *entries);
    }
    entries->release();
    files->closeStream(stream);
    return read;
}

// Copies the document to "<name>_damaged.xml".
void keepDamagedDocument(const char* name)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath source = settingsDocument(name);
    FNPath target = settingsDocument((std::string(name) + "_damaged").c_str());
    if (files)
        copyFileBetween(files, &source, files, &target, nullptr, true, nullptr);
}

// The whole file, or false.
bool readWholeFile(FNPath& path, std::string& data)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!files || !files->fileExists(&path))
        return false;
    FStream* stream = files->openForRead(&path, 0, nullptr);
    if (!stream)
        return false;
    char buffer[4096];
    for (int32 got = 0; stream->read(buffer, int32(sizeof buffer), &got), got > 0; got = 0)
        data.append(buffer, size_t(got));
    files->closeStream(stream);
    return true;
}

void reportIgnoredFile(FNPath& path, const char* what)
{
    char text[2048] = {};
    path.getPosixPath(text, sizeof text);
    std::fprintf(stderr, "Settings: \"%s\" %s\n", text, what);
}

// The translator reads its files at the start of the run and drops what
// does not read; who put a file there learns that it was not taken.
void checkTranslationFiles()
{
    FNPath table("translation.xml", FNPath::kContentsFolder, FPath::kFile);
    std::string data;
    if (readWholeFile(table, data)) {
        UTranslator probe;
        if (!probe.loadTranslationBuffer(data.data(), int32(data.size()), false))
            reportIgnoredFile(table, "does not read; the texts stay in English");
    }
    FNPath choice;
    data.clear();
    if (UTranslator::getLanguageChoicePath(choice) && readWholeFile(choice, data) &&
        (data.size() != 2 || data.find('\0') != std::string::npos))
        reportIgnoredFile(choice, "holds no language code; the system's language is used");
}

void reportDamagedDocument(const char* name)
{
    FNPath path = settingsDocument(name);
    char text[2048] = {};
    path.getPosixPath(text, sizeof text);
    std::fprintf(stderr, "Settings: \"%s\" did not read whole; what it lost starts on defaults, the file is kept as "
                         "\"%s_damaged.xml\"\n",
                 text, name);
}

}  // namespace

ToneWrightApplication::ToneWrightApplication(const char* title) : GApplication(1, title, false)
{
    new GPreferenceManager;  // makes itself the global one; released by the destructor
    if (UIWizard* wizard = UIWizard::instance()) {
        auto* description = new UIDescription;
        wizard->setDescription(description);
        description->release();
    }
    // The studio only: the framework's initializer "POSXMidi" adds the one
    // MIDI interface when the application runs. A second one here would offer
    // every MIDI source twice under MIDI Input.
    studio = new PStudio;
    browser = new GHTMLBrowser(1);
    // Once the user has confirmed quitting, closing the editor window must
    // not ask a second time.
    VstPlugEditorWind::setQuitConfirmedQuery(&ToneWrightApplication::isQuitting);
    tw::app::trace("constructed");
}

ToneWrightApplication::~ToneWrightApplication()
{
    // The set-up dialog goes first: it stores what it holds while the
    // settings can still take it, and tells no dead application of its end.
    if (ToneWrightSetupDialog* dialog = setupDialog) {
        setupDialog = nullptr;
        dialog->removeDependent(this);
        dialog->close();
    }
    // Audio stops before the instrument goes; the MIDI port is stored
    // before the device list goes.
    if (isSlaveMode()) {
        ToneWrightRewireEngine::getInstance()->close();
        tw::app::trace("engine closed");
    } else {
        stopAudio();
        tw::app::trace("audio stopped");
    }
    if (midi) {
        midi->savePort();
        midi->release();
        midi = nullptr;
    }
    if (studio) {
        studio->closeDevices();
        if (FMessenger* messenger = FMessenger::instance())
            messenger->removePending(static_cast<CmObject*>(studio));
        studio->removeAllDevices();
        // The studio counts no references (its release does nothing).
        delete studio;
        studio = nullptr;
    }
    if (host) {
        if (plug)
            host->unloadPlugin(plug);
        plug = nullptr;
        host->unloadAll();
        delete host;
        host = nullptr;
    }
    tw::app::trace("instrument unloaded");
    if (FDefaultPool* pool = FDefaultPool::instance(); pool && pool->isLoaded())
        pool->save(true);
    tw::app::trace("settings saved");
    if (browser) {
        browser->release();
        browser = nullptr;
    }
    ToneWrightRewireEngine::deleteInstance();
    gRewireSlaveMode.store(false);
    if (GPreferenceManager* preferences = GPreferenceManager::instance())
        preferences->release();
}

CmObject* ToneWrightApplication::clone() const
{
    // One application object per process.
    return nullptr;
}

ToneWrightApplication* ToneWrightApplication::getPlayer()
{
    UApplication* application = UApplication::getApplication();
    return application && application->isKindOf("ToneWrightApplication")
               ? static_cast<ToneWrightApplication*>(application)
               : nullptr;
}

bool ToneWrightApplication::isQuitting()
{
    ToneWrightApplication* player = getPlayer();
    return (player && player->quitConfirmed) || UController::isClosingAllWindows();
}

bool ToneWrightApplication::isSlaveMode() const
{
    return gRewireSlaveMode.load();
}

int32 ToneWrightApplication::alert(const char* message)
{
    // Nobody sees a window without a display: the message goes where the
    // user who started the program can read it.
    if (!hasDisplay() && UAlert::countScriptedAnswers() == 0)
        std::fprintf(stderr, "tonewright: %s\n", message);
    return UAlert::show(message);
}

int32 ToneWrightApplication::readSetting(const char* key, int32 defaultValue, int32 minimum, int32 maximum)
{
    int64 value = defaultValue;
    FDefaultPool* pool = FDefaultPool::instance();
    if (!pool || !pool->getInt64(kSettingsGroup, key, &value))
        return defaultValue;
    return value >= minimum && value <= maximum ? int32(value) : defaultValue;
}

// ---- start-up ------------------------------------------------------------------------------------

bool ToneWrightApplication::runInitializers()
{
    const bool done = GApplication::runInitializers();
    // The settings are read before start-up runs. A document that does not
    // read whole starts what it lost on defaults; the user learns which file
    // it was, and the file is kept beside for what it still holds.
    if (FDefaultPool* pool = FDefaultPool::instance()) {
        const bool existed = settingsDocumentExists(FDefaultPool::kDocumentName);
        if (!pool->load() && existed)
            reportDamagedDocument(FDefaultPool::kDocumentName);
    }
    // The key commands are read with the settings' load hooks, at start-up;
    // the save at the end replaces their document.
    if (settingsDocumentExists(kKeyCommandsDocument) && !readsWhole(kKeyCommandsDocument, kKeyCommandsRoot)) {
        keepDamagedDocument(kKeyCommandsDocument);
        reportDamagedDocument(kKeyCommandsDocument);
    }
    checkTranslationFiles();
    tw::app::trace("settings read");
    return done;
}

void ToneWrightApplication::startup()
{
    // The player has no documents and no start-up action: the frame's own
    // start-up only.
    UApplication::startup();
    if (FDefaultPool* pool = FDefaultPool::instance())
        pool->finishLoading();
    tw::app::trace("startup");

    gRewireSlaveMode.store(ToneWrightRewireEngine::getInstance()->open());
    tw::app::trace(isSlaveMode() ? "slave mode" : "stand-alone mode");

    plug = nullptr;
    host = new VstHost;
    {
        BusyCursor busy;
        plug = host->loadPlugin(0);
    }
    if (!plug) {
        FString name;
        host->getPluginFileName(name);
        std::string text = tw::app::format(kTextPluginNotFound.getText(), name.text());
        const std::string cause = host->getLoadError();
        // No file there: standard error says where it was looked for. A file
        // that is there but does not load: its cause is the alert's second
        // line, on standard error too.
        std::string said = text;
        if (host->wasPluginMissing()) {
            said = cause;
        } else if (!cause.empty()) {
            text += "\n" + cause;
            said = text;
        }
        failStart(said, text, "no instrument");
        ToneWrightRewireEngine::getInstance()->close();
        closeAbout();
        return;
    }
    tw::app::trace("instrument loaded");
    closeAbout();
    // Without a display the plug-in's editor would have no window system to
    // draw through (a real one looks for an X server and ends the process):
    // the player runs without it, and its window is only the frame's.
    const bool display = tw::platform::selectedWindowBackend() != tw::platform::WindowBackendKind::Headless;
    if (!display)
        std::fprintf(stderr, "tonewright: no display; running without windows (the instrument's editor is not "
                             "opened)\n");
    if (!plug->openEditor(display)) {
        failStart(kTextEditorFailed.getText(), kTextEditorFailed.getText(), "no editor");
        return;
    }
    tw::app::trace(display ? "editor open" : "editor not opened (no display)");
    BusyCursor busy;
    addHelpMenuItems();
    addDefaultBankItem();
    traceMenus();
    if (isSlaveMode())
        startSlave();
    else
        startStandAlone();
}

void ToneWrightApplication::failStart(const std::string& said, const std::string& alertText, const char* trace)
{
    std::fprintf(stderr, "tonewright: %s\n", said.c_str());
    UAlert::show(alertText.c_str());
    startFailed = true;
    tw::app::trace(trace);
    if (UController* controller = UController::getController())
        controller->requestQuit();
}

void ToneWrightApplication::startSlave()
{
    if (readSetting(kHybridKey, 0, 0, 1) != 0) {
        midi = new ToneWrightMidi;
        midi->openPort();
        tw::app::trace("MIDI input opened");
    }
    ToneWrightRewireEngine::getInstance()->setPlugin(plug);
    if (VstPlugEditorWind* window = plug->getEditorWindow()) {
        std::string title = window->getName().text();
        title += getSlaveModeSuffix();
        window->setName(title.c_str());
        tw::app::trace("title " + title);
    }
    tw::app::trace("running as a ReWire slave");
}

void ToneWrightApplication::startStandAlone()
{
    ToneWrightRewireEngine::getInstance()->close();
    ToneWrightRewireEngine::deleteInstance();
    midi = new ToneWrightMidi;
    midi->openPort();
    tw::app::trace("MIDI input opened");
    FDefaultPool* pool = FDefaultPool::instance();
    int64 firstStart = 0;
    const bool firstRun = pool && !pool->getInt64(kFirstStartGroup, kFirstStartKey, &firstStart);
    // Nobody chose an input yet, and without a display nobody can: the
    // player listens to every source rather than to none. An empty choice
    // after the first start's dialog is the user's "Not Connected".
    const char* storedPort = pool ? pool->getString(ToneWrightMidi::kSettingsGroup, ToneWrightMidi::kPortKey) : nullptr;
    if (!hasDisplay() && (!storedPort || (firstRun && !*storedPort)) && midi->listenToAllInputs())
        tw::app::trace("MIDI input: all inputs");
    const char* stored = pool ? pool->getString("ToneWrightAudio", "ASIO Driver") : nullptr;
    const bool chosen = stored && *stored;
    if (!startAudio(plug)) {
        failStart(kTextAudioFailed.getText(), kTextAudioFailed.getText(), "no audio");
        return;
    }
    tw::app::trace("audio started");
    if (!chosen)
        reportFirstDriver();
    // Without a display nobody sees the set-up dialog: the first start's
    // dialog waits for the first run that can show it.
    if (firstRun && !hasDisplay()) {
        tw::app::trace("first start waits for a display");
    } else if (firstRun) {
        // The command reaches notify through the command chain, which opens
        // the set-up dialog.
        GCommand command("File", "Preferences", static_cast<const char*>(nullptr));
        command.execute(0);
        pool->setInt64(kFirstStartGroup, kFirstStartKey, 1);
        tw::app::trace("first start");
        if (UController* controller = UController::getController())
            if (VstPlugEditorWind* window = plug->getEditorWindow())
                controller->selectWindow(window);
    }
    if (ToneWrightAudio* audio = ToneWrightAudio::getInstance(); audio && pool) {
        // The set-up dialog's reader: what it shows is what the instrument gets.
        int32 tempo = 0;
        int32 numerator = 0;
        int32 denominator = 0;
        ToneWrightSetup::readStoredTempo(tempo, numerator, denominator);
        host->setTimeInfo(audio->getSampleRate(), tempo, numerator, denominator);
        tw::app::trace("time info " + std::to_string(tempo) + " " + std::to_string(numerator) + "/" +
                       std::to_string(denominator));
    }
    tw::app::trace("running");
}

void ToneWrightApplication::traceMenus()
{
    UMenuBar* bar = UController::getMenuBar();
    if (!bar)
        return;
    for (int32 i = 0; i < bar->getMenuCount(); ++i) {
        UMenu* menu = bar->getMenu(i);
        if (!menu)
            continue;
        std::string line = std::string("menu ") + menu->getTitle() + ":";
        for (int32 j = 0; j < menu->getItemCount(); ++j)
            if (UMenuItem* item = menu->getItem(j))
                line += std::string(" [") + (item->isSeparator() ? "-" : item->getTitle()) + "]";
        tw::app::trace(line);
    }
}

void ToneWrightApplication::reportFirstDriver()
{
    // Without a choice of the user's the first driver plays: JACK when a
    // server serves our client, else a sound card, else the null device.
    // Who starts the player without JACK learns why there is no sound from
    // the audio layer's own word: a server that refused the client (a full
    // or busy one, say), or none that answered.
    char name[64] = {};
    AsioSetup* setup = AsioSetup::getInstance();
    if (!setup || !setup->getDriverName(-1, name))
        return;
    const std::string driver = name;
    if (driver.rfind("JACK", 0) == 0)
        return;
    const std::string refusal = tw::platform::audioServerRefusal();
    const bool silent = driver == AsioSetup::getNullDriverName();
    if (!refusal.empty())
        std::fprintf(stderr, "Audio: %s; playing %s \"%s\"%s\n", refusal.c_str(), silent ? "to" : "through", name,
                     silent ? " (silent)" : "");
    else if (silent)
        std::fprintf(stderr, "Audio: no JACK server and no sound card; playing to \"%s\" (silent)\n", name);
    else
        std::fprintf(stderr, "Audio: no JACK server running; playing through \"%s\"\n", name);
}

// ---- splash and about box ------------------------------------------------------------------------

void ToneWrightApplication::showAbout(bool splash)
{
    if (aboutView)
        return;
    auto* dialog = new UAboutDialog(splash, getTitle(), int16(1000), false);
    if (plug) {
        URect strip = dialog->getBounds();
        strip.top = strip.bottom - 25;
        UFont font(4, 12, 1, 0, 1.0f);
        font.setColor(UColor(1));  // white
        UAboutDialog::addLabel(dialog, strip, plug->getName(), font, 0);
    }
    aboutView = dialog;
    if (splash)
        setAboutWindow(dialog);
    // Without a display nobody sees the splash: the start does not wait for it.
    if (splash && !hasDisplay())
        UApplication::setSplashTime(0);
    tw::app::trace(splash ? "splash shown" : "about shown");
    dialog->open();
    if (!splash)
        aboutView = nullptr;
}

void ToneWrightApplication::closeAbout()
{
    // The splash stays up while the instrument loads.
    if (!host)
        return;
    if (aboutView)
        tw::app::trace("splash closed");
    aboutView = nullptr;
    UApplication::closeAbout();
}
