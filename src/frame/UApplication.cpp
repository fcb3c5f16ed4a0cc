#include "frame/UApplication.h"

#include <atomic>
#include <chrono>

#include "archive/FDefaultPool.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UAboutDialog.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/layout/UWindowMover.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UAlert.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UClipboard.h"
#include "gui/views/UDialog.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"
#include "io/FNPath.h"
#include "io/FNFileSystem.h"
#include "io/NMessenger.h"
#include "platform/threads/Threads.h"
#include "skin/FSkinManager.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString kTextApplication("Application");
UTranslatableString kTextInitializing("Initializing: ");
UTranslatableString kTextNew("New");
UTranslatableString kTextOpen("Open...");
UTranslatableString kTextClose("Close");
UTranslatableString kTextSaveAs("Save As...");
UTranslatableString kTextRevert("Revert");
UTranslatableString kTextQuit("Quit");
UTranslatableString kTextUndo("Undo");
UTranslatableString kTextRedo("Redo");
UTranslatableString kTextCut("Cut");
UTranslatableString kTextCopy("Copy");
UTranslatableString kTextPaste("Paste");
UTranslatableString kTextFile("File");
UTranslatableString kTextEdit("Edit");

std::atomic<UApplication*> theApplication{nullptr};
// The splash waits at most this long, polling every kSplashPoll.
int32 splashTime = 8000;
constexpr int32 kSplashPoll = 20;
int32 globalFlag = -1;
uint32 lastTimeStamp = 0;

FString& applicationTitle()
{
    static FString text("Uninitialized");
    return text;
}

FString& versionText()
{
    static FString text("Uninitialized");
    return text;
}

FString& versionText2()
{
    static FString text;
    return text;
}

// The menus' items: title, tag, shortcut (character, virtual key, command
// held), item flags.
struct DefaultItem
{
    UTranslatableString* title;
    int32 tag;
    char character;
    uint8 virtualKey;
    bool command;
    uint32 flags;
};

constexpr uint32 kStaticItem = 0x40;  // the target is not asked whether it is enabled
constexpr uint32 kNeverDisabled = 0x80;
constexpr uint8 kDeleteKey = 22;

UMenu* buildDefaultMenu(UTranslatableString& title, const DefaultItem* items, size_t count, CmObject* target)
{
    auto* menu = new UMenu(title.getText());
    for (size_t i = 0; i < count; ++i) {
        const DefaultItem& entry = items[i];
        if (!entry.title) {
            menu->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
            continue;
        }
        UMenuItem* item = menu->appendItem(entry.title->getText(), entry.tag, target, nullptr, entry.flags);
        if (!item)
            continue;
        if (entry.character || entry.virtualKey)
            item->setShortcut(UKeyCode(entry.character, entry.virtualKey, entry.command ? UKeyCode::kCommand : 0));
        // Static items start disabled until their owner enables them.
        if (entry.flags & kStaticItem)
            item->setEnabled(false);
        if (entry.tag == UApplication::kQuitTag)
            item->setName("quit item");
    }
    return menu;
}

}  // namespace

// ---- the main thread's record --------------------------------------------------------------------

FGUIThread::FGUIThread() : handle(tw::platform::Thread::currentHandle())
{
    setPriority(kDefaultPriority);
}

// ---- construction ------------------------------------------------------------------------------

UApplication::UApplication(int32 kind, const char* titleText, bool flag) : startFlag(flag)
{
    guiThread = new FGUIThread;
    setTitle(titleText ? titleText : kTextApplication.getText());
    theApplication.store(this);
    // A tool or test may have made the controller first: it stays theirs.
    UController* controller = UController::getController();
    if (!controller)
        controller = ownController = new UController(kind);
    if (UController::isQuitRequested())
        initFailed = true;
    else
        runStartupFunctions();
    (void)controller;
}

UApplication::~UApplication()
{
    if (UClipboard* clipboard = UClipboard::getClipboard())
        clipboard->clear();
    shutdownFramework();
    delete guiThread;
    guiThread = nullptr;
    setTitle("Uninitialized");
    UApplication* self = this;
    theApplication.compare_exchange_strong(self, nullptr);
}

void UApplication::shutdownFramework()
{
    // Only the application that ran the program takes the framework down;
    // the runtime cannot come back afterwards.
    const bool wholeProgram = ran && ownController;
    // The user's settings are written before anything goes.
    if (FDefaultPool* pool = FDefaultPool::instance(); wholeProgram && pool && pool->isLoaded())
        pool->save(true);
    if (NMessenger* network = NMessenger::getGlobal())
        network->stop();
    if (wholeProgram) {
        FMessenger::clearInstance();
        delete FClassRegistry::instance();
    }
    UWindowManager::deleteInstance();
    FSkinManager::deleteInstance();
    if (UIWizard* wizard = UIWizard::getGlobal())
        wizard->release();
    if (UWindowMover* mover = UWindowMover::getMover()) {
        UWindowMover::setMover(nullptr);
        mover->release();
    }
    if (ownController) {
        ownController->release();  // runs the terminators
        ownController = nullptr;
    }
    if (wholeProgram) {
        discardInitializerLists();
        deleteStartupList();
    }
}

CmObject* UApplication::clone() const
{
    // One application object per process: it cannot be copied.
    return nullptr;
}

UApplication* UApplication::getApplication()
{
    return theApplication.load();
}

// ---- run and start-up ----------------------------------------------------------------------------

void UApplication::run()
{
    ran = true;
    UController* controller = UController::getController();
    if (!controller || UController::isQuitRequested()) {
        initFailed = true;
        return;
    }
    UTranslator::instance()->loadTranslations();
    if (createColorSchemes()) {
        UScheme* schemes[] = {UScheme::getDefaultScheme(), UScheme::getCurrentScheme(), UDialog::getDialogScheme()};
        for (size_t i = 0; i < std::size(schemes); ++i) {
            bool seen = !schemes[i];
            for (size_t j = 0; j < i && !seen; ++j)
                seen = schemes[j] == schemes[i];
            if (!seen) {
                schemes[i]->loadColors();
                schemes[i]->loadFonts();
            }
        }
    }
    const uint32 started = UController::getCurrentTicks();
    showAbout(true);
    if (aboutWindow)
        UController::flushEvents();
    const bool preInitialized = runInitializers();
    if (initFailed || !preInitialized) {
        closeAbout();
        discardInitializerLists();
        initFailed = true;
        return;
    }
    if (!::runInitializers()) {
        closeAbout();
        discardInitializerLists();
        initFailed = true;
        return;
    }
    if (UMenuBar* bar = createMenuBar()) {
        controller->setMenuBar(bar);
        bar->release();
    }
    // The splash stays a while unless the user clicks or holds a modifier.
    // Its time is up once that much has passed: a time of 0 waits for no
    // tick of the clock and no poll. No event is handled before start-up,
    // so the buttons and modifiers held are asked of the system, and a
    // process told to stop waits no longer. A click too short for any poll
    // to see its button held (a tap) is a press in the queue. The splash
    // takes the press it ends on: it reaches no window the start opens.
    while (aboutWindow) {
        const bool clicked = UController::takeClick();
        UController::updateMouseButtons();
        UController::updateKeyModifiers();
        if (UController::quitOnStopSignal() || clicked || UController::getMouseButtons() != 0 ||
            UController::getKeyModifiers() != 0 || UController::getCurrentTicks() - started >= uint32(splashTime))
            break;
        // A window manager shows the splash only after it was first drawn:
        // what the server asks to be drawn again is drawn now, or the splash
        // stays blank through the wait.
        if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
            handler->flushRedrawEvents();
        UController::sleep(kSplashPoll);
    }
    if (UWindowMover* mover = createWindowMover())
        UWindowMover::setMover(mover);
    controller->runEventLoop(this);
}

bool UApplication::runInitializers()
{
    return runPreInitializers();
}

void UApplication::startup()
{
    runPostInitializers();
    if (FNFileSystem* files = FNFileSystem::getInstance()) {
        FNPath contents(UController::getContentsFolder());
        if (!contents.getDirectory().isEmpty())
            files->setCurrentFolder(&contents);
    }
    if (skinState.load() != kSkinNotStarted) {
        // The loading thread posts the load to this thread.
        while (skinState.load() == kSkinLoading) {
            if (FMessenger* messenger = FMessenger::instance())
                messenger->processMessages();
            if (skinState.load() == kSkinLoading)
                UController::sleep(20);
        }
        if (skinState.load() == kSkinFailed)
            if (UController* controller = UController::getController())
                controller->requestQuit();
    }
    closeAbout();
    if (UMenuBar* bar = UController::getMenuBar())
        bar->install();
    if (CmLinkedList* documents = UController::takePendingDocuments()) {
        openFiles(documents);
        documents->release();
    }
}

// ---- schemes, menus and the mover ----------------------------------------------------------------

bool UApplication::createColorSchemes()
{
    auto* scheme = new UScheme;
    UScheme::setDefaultScheme(scheme);
    UScheme::setCurrentScheme(scheme);
    UDialog::setDialogScheme(scheme);
    if (UController* controller = UController::getController())
        controller->adoptColorSchemes();
    return true;
}

UMenuBar* UApplication::createMenuBar()
{
    const DefaultItem fileItems[] = {
        {&kTextNew, 1, 'N', 0, true, 0},
        {&kTextOpen, 2, 'O', 0, true, 0},
        {&kTextClose, 3, 'W', 0, true, 0},
        {nullptr, 0, 0, 0, false, 0},
        {&kTextSave, 4, 'S', 0, true, 0},
        {&kTextSaveAs, 5, 0, 0, false, 0},
        {&kTextRevert, 6, 0, 0, false, 0},
        {nullptr, 0, 0, 0, false, 0},
        {&kTextQuit, kQuitTag, 'Q', 0, true, 0},
    };
    const DefaultItem editItems[] = {
        {&kTextUndo, 8, 'Z', 0, true, kStaticItem},
        {&kTextRedo, 9, 'Y', 0, true, kStaticItem},
        {nullptr, 0, 0, 0, false, 0},
        {&kTextCut, 10, 'X', 0, true, 0},
        {&kTextCopy, 11, 'C', 0, true, 0},
        {&kTextPaste, 12, 'V', 0, true, 0},
        {&kTextDelete, 13, 0, kDeleteKey, false, 0},
        {nullptr, 0, 0, 0, false, 0},
        {&kTextSelectAll, 14, 'A', 0, true, 0},
        {&kTextSelectNone, 15, 0, 0, false, 0},
    };
    auto* bar = new UMenuBar;
    fileMenu = buildDefaultMenu(kTextFile, fileItems, std::size(fileItems), this);
    editMenu = buildDefaultMenu(kTextEdit, editItems, std::size(editItems), this);
    editMenu->setItemFlags(editMenu->getItemFlags() | kNeverDisabled);
    bar->addMenu(fileMenu);
    bar->addMenu(editMenu);
    return bar;
}

UMenuItem* UApplication::findMenuItem(int32 tag)
{
    if (tag >= 1 && tag <= 7)
        return fileMenu ? fileMenu->findItemByTag(tag) : nullptr;
    if (tag >= 8 && tag <= 15)
        return editMenu ? editMenu->findItemByTag(tag) : nullptr;
    if (tag == kAboutTag)
        if (UMenuBar* bar = UController::getMenuBar())
            if (UMenu* help = bar->getHelpMenu())
                return help->findItemByTag(tag);
    return nullptr;
}

void UApplication::removeObject(CmObject* object)
{
    if (UWindowManager* manager = UWindowManager::findInstance())
        manager->removeObject(object);
}

UWindowMover* UApplication::createWindowMover()
{
    return new UWindowMover;
}

// ---- texts ---------------------------------------------------------------------------------------

const char* UApplication::getTitle() const
{
    return applicationTitle().text();
}

void UApplication::setTitle(const char* text)
{
    applicationTitle() = text ? text : "";
    UController::setApplicationTitle(text);
}

const char* UApplication::getVersionText() const
{
    return versionText().text();
}

const char* UApplication::getVersionText2() const
{
    return versionText2().text();
}

void UApplication::setVersionTexts(const char* first, const char* second)
{
    versionText() = first ? first : "";
    versionText2() = second ? second : "";
}

void UApplication::setGlobalFlag(int32 value)
{
    globalFlag = value;
}

int32 UApplication::getGlobalFlag() const
{
    return globalFlag;
}

uint32 UApplication::getCreatorCode() const
{
    return fourCharCode("????");
}

void UApplication::setSplashTime(int32 milliseconds)
{
    splashTime = milliseconds;
}

int32 UApplication::getSplashTime()
{
    return splashTime;
}

uint32 UApplication::makeUniqueTimeStamp()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    uint32 stamp = uint32(uint64(seconds) * 1000u + UController::getCurrentTicks() % 1000u);
    if (stamp <= lastTimeStamp)
        stamp = lastTimeStamp + 1;
    lastTimeStamp = stamp;
    return stamp;
}

// ---- the about box and the splash ----------------------------------------------------------------

void UApplication::showAbout(bool splash)
{
    if (!splash)
        UAlert::show(getTitle());
}

void UApplication::closeAbout()
{
    UWindow* window = aboutWindow;
    if (!window)
        return;
    aboutWindow = nullptr;
    if (window->isKindOf("UModalDialog")) {
        // A dialog's close leaves it alive: the creator's reference goes here.
        window->close();
        window->release();
    } else {
        window->close();
    }
}

void UApplication::setSplashText(const char* text)
{
    splashText = text ? text : "";
    if (!aboutWindow || !aboutWindow->isKindOf("UAboutDialog"))
        return;
    auto* dialog = static_cast<UAboutDialog*>(aboutWindow);
    if (dialog->isSplash()) {
        FString line(kTextInitializing.getText());
        line.append(splashText.text());
        dialog->setStatusText(line.text());
    } else if (!splashText.isEmpty()) {
        dialog->setStatusText(splashText.text());
    }
    // The line is drawn while start-up goes on.
    UController::updateModifiers();
}

// ---- documents and shortcuts -----------------------------------------------------------------------

bool UApplication::openDocument(FPath*, FPath*)
{
    return false;
}

bool UApplication::openFiles(CmLinkedList* paths)
{
    if (!paths)
        return false;
    bool opened = false;
    for (int32 i = 0; i < paths->getCount(); ++i)
        if (CmObject* path = paths->at(i); path && path->isKindOf("FPath"))
            opened = openDocument(static_cast<FPath*>(path), nullptr) || opened;
    return opened;
}

bool UApplication::isDocumentFile(FPath*)
{
    return false;
}

bool UApplication::openFileByPath(const char* text)
{
    if (!text || !*text)
        return false;
    FNPath path(text, FPath::kFile);
    return openDocument(&path, nullptr);
}

bool UApplication::handleShortcut(const UKeyCode& key)
{
    UMenuBar* bar = UController::getMenuBar();
    return key.character != 0 && bar && bar->performShortcut(key);
}

FNPath* UApplication::getFolderPath()
{
    return nullptr;
}

int32 UApplication::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("MenuSelect")) {
        const int64 tag = message->getIntAttr("Tag");
        if (tag == kQuitTag) {
            if (canQuit())
                if (UController* controller = UController::getController())
                    controller->requestQuit();
            return 1;
        }
        if (tag == kAboutTag) {
            showAbout(false);
            return 1;
        }
        return 0;
    }
    if (message->is("MenuCanSelect")) {
        const int64 tag = message->getIntAttr("Tag");
        return tag == kQuitTag || tag == kAboutTag ? 1 : 0;
    }
    if (message->is("LoadSkin")) {
        // Only a load that start-up is waiting for runs.
        if (skinState.load() == kSkinLoading) {
            const bool loaded = chooseAndLoadSkin(false);
            skinState.store(loaded ? kSkinLoaded : kSkinFailed);
        }
        return 1;
    }
    if (message->is("AppStartedTwice")) {
        // Only the controller's second-start path may say so: a message that
        // came from anywhere else (a network peer) opens and shows nothing.
        UController* controller = UController::getController();
        if (!controller || message->getObjectAttr("Origin") != controller)
            return 1;
        // Who started the program again wants to see it, as single-instance
        // programs on every desktop show themselves.
        controller->showMainWindow();
        CmObject* commandLine = message->getObjectAttr("CommandLine");
        if (commandLine && commandLine->isKindOf("CmString")) {
            FString text(static_cast<CmString*>(commandLine)->text());
            text.trim();
            text.removeChar('"');
            openFileByPath(text.text());
        }
        return 1;
    }
    return CmObject::notify(message);
}
