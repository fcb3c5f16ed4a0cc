// The controller's platform start-up: the bundle and its folders, the
// application's names, the user's folders, and the Apple events that
// connect the desktop, a second start and the stop signals to the program.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UApplication.h"
#include "frame/UBundleInfo.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/ULanguageInfo.h"
#include "gui/views/UResource.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/audio/AudioHardware.h"
#include "platform/system/CommandLine.h"
#include "platform/system/InstanceChannel.h"
#include "platform/system/LocalSockets.h"
#include "platform/system/StandardFolders.h"
#include "platform/system/StopSignals.h"
#include "platform/window/AppleEvents.h"
#include "platform/window/ModalLoops.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

// Set once, on the main thread, before the controller's start-up returns.
bool handedOver = false;

// Makes the folder and each missing folder above it for this user alone
// (a configuration folder that was not there yet is the user's too).
void makePrivateFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0)
            tp::ensurePrivateFolder(folder);
        if (slash == std::string::npos)
            break;
    }
}

constexpr int32 kFolderTextSize = 4096;
// Marks the documents of a later start of the program.
constexpr tp::EventParamName kEventParamFromSecondStart = fourCharCode("2nds");

struct PlatformValues
{
    uint32 systemVersion = 0;
    FNPath bundle{FPath::kFolder};
    FNPath contents{FPath::kFolder};
    FNPath temporary{FPath::kFolder};
    FNPath preferences{FPath::kFolder};
    FNPath extra{FPath::kFolder};
    FString applicationName;
    FString title{"Uninitialized"};
    FString company{"Korvalund"};
    FString bundleVersion;
    int32 resourceMap = 0;
    CmLinkedList* pendingDocuments = nullptr;
    bool contentsKnown = false;
    bool foldersKept = false;
};

PlatformValues& platformValues()
{
    static PlatformValues* values = new PlatformValues;  // for the whole run
    return *values;
}

// A folder in the form of the standard locations: its whole text as the
// directory (ending in '/'), no name.
void setFolderText(FNPath& folder, const char* posixText)
{
    FNPath parsed(posixText, FPath::kFolder);
    FString text;
    parsed.getFullPath(text);
    if (text.isEmpty() || text.text()[text.length() - 1] != '/')
        text.append("/");
    folder = FNPath(FPath::kFolder);
    folder.setDirectory(text.text());
    folder.setName("");
}

// A platform folder as a native folder path; false when not found.
bool folderFromPlatform(tp::StandardFolder which, FNPath& folder)
{
    char text[kFolderTextSize];
    if (!tp::getStandardFolder(which, text, sizeof text))
        return false;
    setFolderText(folder, text);
    return true;
}

FString lastComponent(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return FString(slash ? slash + 1 : path);
}

// The system's version, packed as major, minor and patch nibbles.
uint32 readSystemVersion()
{
    utsname name{};
    if (::uname(&name) != 0)
        return 0;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
    std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch);
    return (major & 0xFFFF) << 8 | (minor > 15 ? 15 : minor) << 4 | (patch > 15 ? 15 : patch);
}

// Each later start of the application: its documents arrive like the
// desktop's, on the main thread; the application hears of the start as
// "AppStartedTwice" with what is no document.
void onSecondStart(const std::vector<std::string>& arguments, void*)
{
    tp::EventRef event = tp::createAppleEvent(tp::kCoreEventClass, tp::kAEOpenDocuments);
    tp::setAppleEventPaths(event, arguments);
    event->set(kEventParamFromSecondStart, tp::typeUInt32, uint32(1));
    tp::postEventToQueue(event);
    event->release();
}

tp::EventStatus onOpenApplicationAppleEvent(tp::EventRef, void*)
{
    return tp::noErr;
}

tp::EventStatus onDocumentsAppleEvent(tp::EventRef event, void* userData)
{
    std::vector<std::string> posixPaths;
    if (!tp::getAppleEventPaths(event, posixPaths))
        return tp::errAEEventNotHandled;
    std::vector<FString> paths;
    for (const std::string& text : posixPaths)
        paths.emplace_back(text.c_str());
    auto* controller = static_cast<UController*>(userData);
    uint32 secondStart = 0;
    event->get(kEventParamFromSecondStart, tp::typeUInt32, secondStart);
    if (secondStart) {
        // The start itself is news (the user asked for the program again),
        // and what names no document the application may still understand.
        std::vector<FString> others;
        FNFileSystem* files = FNFileSystem::getInstance();
        for (const FString& text : paths) {
            FNPath path(text.text(), FPath::kFile);
            if (!files || !files->fileExists(&path))
                others.push_back(text);
        }
        controller->announceSecondStart(others);
    }
    return controller->onOpenDocumentsEvent(paths);
}

tp::EventStatus onQuitAppleEvent(tp::EventRef event, void* userData)
{
    uint32 reason = 0;
    event->get(tp::kEventParamAEQuitReason, tp::typeType, reason);
    return static_cast<UController*>(userData)->onQuitEvent(reason == tp::kQuitReasonStopSignal);
}

tp::EventStatus onPreferencesAppleEvent(tp::EventRef, void* userData)
{
    return static_cast<UController*>(userData)->onPreferencesEvent();
}

tp::EventStatus onDisplayAppleEvent(tp::EventRef, void* userData)
{
    return static_cast<UController*>(userData)->onDisplayConfigEvent();
}

}  // namespace

// ---- start-up ----------------------------------------------------------------------------------

bool UController::wasHandedOver()
{
    return handedOver;
}

bool UController::initPlatform()
{
    PlatformValues& values = platformValues();
    values.systemVersion = readSystemVersion();
    values.foldersKept = false;
    values.bundleVersion = "";
    values.bundle = FNPath(FPath::kFolder);
    values.resourceMap = 0;
    const bool hosted = kind == 3;
    if (!hosted)
        UCursor::showArrow();

    char text[kFolderTextSize];
    if (!tp::getExecutableFolder(text, sizeof text))
        return false;  // no main bundle: nothing can be found
    ULanguageInfo::detectLanguage();
    values.applicationName = tp::getApplicationName(text, sizeof text) ? text : "";
    if (tp::getBundleFolder(text, sizeof text)) {
        values.applicationName = lastComponent(text);
        setFolderText(values.bundle, text);
        values.resourceMap = UResource::openResourceMap(values.bundle);
    }
    values.contentsKnown = folderFromPlatform(tp::StandardFolder::BundleContents, values.contents);
    if (values.contentsKnown) {
        UBundleInfo info;
        if (info.read(values.contents)) {
            if (!info.getName().isEmpty())
                values.applicationName = info.getName();
            values.bundleVersion = info.getVersion();
        }
    }

    folderFromPlatform(tp::StandardFolder::Temporary, values.temporary);
    // The preferences folder is named after the application's title (its
    // name before an application object gave one), made a legal file name.
    if (folderFromPlatform(tp::StandardFolder::PreferencesRoot, values.preferences)) {
        const bool titled = values.title.compare("Uninitialized", 1) != 0;
        FString folderName(titled ? values.title : values.applicationName);
        FNFileSystem* files = FNFileSystem::getInstance();
        if (files)
            files->makeValidFileName(folderName, '_');
        FString directory(values.preferences.getDirectory());
        directory.appendString(folderName);
        directory.append("/");
        values.preferences.setDirectory(directory.text());
        // Only a program the user started makes its folder and keeps it: a
        // controller made in-process (a tool, a test) leaves the user's
        // configuration alone, and its paths follow the environment.
        const bool started = tp::hasCommandLine();
        char posix[kFolderTextSize];
        // Made for this user alone, as the platform's settings folders are.
        if (started && files && !files->folderExists(&values.preferences) &&
            values.preferences.getPosixPath(posix, sizeof posix))
            makePrivateFolders(posix);
        values.foldersKept = started;
    }

    if (!hosted) {
        // A program started by the user: one instance per user, its
        // arguments are documents to open.
        if (tp::hasCommandLine()) {
            const auto& arguments = tp::commandLineArguments();
            std::string problem;
            const tp::InstanceChannel::Role role =
                tp::InstanceChannel::claim(values.applicationName.text(), arguments, onSecondStart, nullptr, &problem);
            if (role == tp::InstanceChannel::Role::HandedOver) {
                handedOver = true;
                return false;
            }
            // It runs on alone; whoever starts it again learns why a second
            // one runs beside it.
            if (role == tp::InstanceChannel::Role::Unavailable)
                std::fprintf(stderr, "tonewright: no one-instance channel (%s): a second start runs beside this one\n",
                             problem.c_str());
            // The run's clients of a sound server and its windows carry its
            // name too, so that two bundles playing side by side show apart
            // among the server's clients and on the desktop (a task bar
            // groups windows by their class), each under the same name at
            // every start.
            tp::setAudioClientName(values.applicationName.text());
            tp::setProgramClassName(values.applicationName.text());
            char working[kFolderTextSize];
            const std::string here = ::getcwd(working, sizeof working) ? std::string(working) : std::string();
            std::vector<FString> documents;
            for (const std::string& argument : arguments)
                documents.emplace_back(tp::InstanceChannel::absoluteArgument(argument, here).c_str());
            onOpenDocumentsEvent(documents);
        }
        if (installAppleEventHandlers() != 0)
            return false;
    }
    // The process-wide handlers belong to a program the user started; a
    // controller made in-process (a tool, a test) leaves them to whoever
    // drives its events.
    if (tp::hasCommandLine()) {
        if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
            handler->installApplicationHandlers();
        if (!hosted)
            tp::watchStopSignals();
    }
    UFontTable::instance();
    return true;
}

int32 UController::installAppleEventHandlers()
{
    struct Entry
    {
        uint32 eventId;
        tp::AppleEventHandler handler;
    };
    const Entry entries[] = {
        {tp::kAEShowPreferences, onPreferencesAppleEvent}, {tp::kAEOpenApplication, onOpenApplicationAppleEvent},
        {tp::kAEOpenDocuments, onDocumentsAppleEvent},     {tp::kAEPrintDocuments, onDocumentsAppleEvent},
        {tp::kAEQuitApplication, onQuitAppleEvent},        {tp::kAEDisplayConfiguration, onDisplayAppleEvent},
    };
    for (const Entry& entry : entries)
        if (const tp::EventStatus error =
                tp::installAppleEventHandler(tp::kCoreEventClass, entry.eventId, entry.handler, this))
            return error;
    return 0;
}

void UController::removeEventHandlers()
{
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->removeHandlers();
    for (const uint32 eventId : {tp::kAEShowPreferences, tp::kAEOpenApplication, tp::kAEOpenDocuments,
                                 tp::kAEPrintDocuments, tp::kAEQuitApplication, tp::kAEDisplayConfiguration})
        tp::removeAppleEventHandler(tp::kCoreEventClass, eventId);
    tp::InstanceChannel::close();
    tp::stopWatchingStopSignals();
}

// ---- Apple events ------------------------------------------------------------------------------

void UController::announceSecondStart(const std::vector<FString>& arguments)
{
    FMessenger* messenger = FMessenger::instance();
    if (!messenger || !application)
        return;
    FString commandLine;
    for (const FString& argument : arguments) {
        if (!commandLine.isEmpty())
            commandLine.append(" ");
        commandLine.append("\"");
        commandLine.appendString(argument);
        commandLine.append("\"");
    }
    auto* message = new FMessage("AppStartedTwice");
    message->setObjectAttr("CommandLine", new CmString(commandLine.text()), 1);
    message->setObjectAttr("Origin", this, 0);
    messenger->post(application, message, false);
}

int32 UController::onOpenDocumentsEvent(const std::vector<FString>& paths)
{
    PlatformValues& values = platformValues();
    FNFileSystem* files = FNFileSystem::getInstance();
    for (const FString& text : paths) {
        auto* path = new FNPath(text.text(), FPath::kFile);
        if (!files || !files->fileExists(path)) {
            path->release();
            continue;
        }
        if (!values.pendingDocuments) {
            values.pendingDocuments = new CmLinkedList;
            values.pendingDocuments->setOwnership(CmContainer::kOwned);
        }
        values.pendingDocuments->add(path);
    }
    // While a file dialog runs, or before the application takes documents,
    // they wait (the main loop's start passes them on).
    if (UFileSelector::isRunning() || !application)
        return 0;
    if (CmLinkedList* documents = takePendingDocuments()) {
        application->openFiles(documents);
        documents->release();
    }
    return 0;
}

int32 UController::onQuitEvent(bool forced)
{
    if (forced) {
        // The process was told to stop: nobody is asked, every loop ends.
        requestForcedQuit();
        tp::quitAllAppModalLoops();
        return 0;
    }
    if (application && !application->canQuit())
        return tp::userCanceledErr;
    quitRequested = true;
    return 0;
}

int32 UController::onPreferencesEvent()
{
    GCommandManager* manager = GCommandManager::instance();
    if (GCommand* command = manager ? manager->findCommand("File", "Preferences") : nullptr) {
        command->execute(0);
        return 0;
    }
    // A program whose own menus register the command under another name
    // still gets the request: the command built for it reaches the
    // application as a registered one would.
    GCommand command("File", "Preferences", static_cast<const char*>(nullptr));
    command.execute(0);
    return 0;
}

int32 UController::onDisplayConfigEvent()
{
    if (UDesktop* theDesktop = UDesktop::getDesktop()) {
        theDesktop->updateScreenCount();
        theDesktop->syncFrame();
    }
    return 0;
}

CmLinkedList* UController::takePendingDocuments()
{
    PlatformValues& values = platformValues();
    CmLinkedList* documents = values.pendingDocuments;
    values.pendingDocuments = nullptr;
    return documents;
}

int32 UController::countPendingDocuments()
{
    const CmLinkedList* documents = platformValues().pendingDocuments;
    return documents ? documents->getCount() : 0;
}

// ---- folders and names -------------------------------------------------------------------------

FNPath& UController::getContentsFolder()
{
    PlatformValues& values = platformValues();
    // Before a controller looked, the platform's own answer stands.
    if (!values.contentsKnown)
        values.contentsKnown = folderFromPlatform(tp::StandardFolder::BundleContents, values.contents);
    return values.contents;
}

bool UController::hasKeptFolders()
{
    return getController() && platformValues().foldersKept;
}

const FNPath& UController::getBundleFolder()
{
    return platformValues().bundle;
}

FNPath& UController::getTemporaryFolder()
{
    return platformValues().temporary;
}

FNPath& UController::getPreferencesFolder()
{
    return platformValues().preferences;
}

FNPath& UController::getExtraFolder()
{
    return platformValues().extra;
}

FNPath* UController::getFolder(int32 number)
{
    PlatformValues& values = platformValues();
    switch (number) {
    case 1:
        return new FNPath(getContentsFolder());
    case 2:
        return new FNPath(values.extra);
    case 3:
        return new FNPath(values.temporary);
    case 4:
        return new FNPath(values.preferences);
    default:
        break;
    }
    // Numbers 5 to 9: the user's own folders.
    constexpr tp::StandardFolder kUserFolders[] = {tp::StandardFolder::Home, tp::StandardFolder::Music,
                                                   tp::StandardFolder::Documents, tp::StandardFolder::Videos,
                                                   tp::StandardFolder::Pictures};
    if (number < 5 || number > 9)
        return nullptr;
    auto* folder = new FNPath(FPath::kFolder);
    if (!folderFromPlatform(kUserFolders[number - 5], *folder)) {
        folder->release();
        return nullptr;
    }
    return folder;
}

const FString& UController::getApplicationName()
{
    return platformValues().applicationName;
}

void UController::setApplicationName(const char* name)
{
    platformValues().applicationName = name ? name : "";
}

const FString& UController::getApplicationTitle()
{
    return platformValues().title;
}

void UController::setApplicationTitle(const char* title)
{
    platformValues().title = title ? title : "";
}

const FString& UController::getBundleVersion()
{
    return platformValues().bundleVersion;
}

const FString& UController::getCompanyName()
{
    return platformValues().company;
}

void UController::setCompanyName(const char* name)
{
    platformValues().company = name ? name : "";
}

bool UController::getUserName(FString& name)
{
    char text[512];
    if (!tp::getUserName(text, sizeof text))
        return false;
    name = text;
    return true;
}

bool UController::getMachineName(FString& name)
{
    char text[512];
    if (!tp::getMachineName(text, sizeof text))
        return false;
    name = text;
    return true;
}

int32 UController::getBundleResourceMap()
{
    return platformValues().resourceMap;
}

uint32 UController::getSystemVersion()
{
    return platformValues().systemVersion;
}
