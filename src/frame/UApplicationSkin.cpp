// The application's skin: which one to load, loading it through the UI
// wizard, and remembering it in the settings for the next start, on the
// main thread or on a thread of its own while the splash shows.
#include <cstdio>
#include <vector>

#include "archive/FDefaultPool.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "core/FThread.h"
#include "frame/UApplication.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "skin/FSkinManager.h"
#include "skin/theme/UColorThemeManager.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString kTextSkinNotFound("Skin file '%s' not found!");
UTranslatableString kTextNoValidSkin("'%s' is no valid skin file for this application!");
UTranslatableString kTextSkinParsingFailed("Skin parsing failed");

constexpr const char* kSkinGroup = "UApplication";
constexpr const char* kSkinKey = "LastSkinfile";

// Hands the whole choice and load to the main thread, since parsing a skin
// changes the scheme and runs the skin's scripts: the application's
// "LoadSkin" message does it there, and skinState tells start-up, which
// delivers posted messages while it waits, how it went. The thread's object
// goes when its body ends.
class SkinLoadThread : public FThread
{
public:
    explicit SkinLoadThread(UApplication& application) : application(application) {}

    int32 run() override
    {
        std::atomic<int32>& state = *application.getSkinState();
        state.store(UApplication::kSkinLoading);
        if (FMessenger* messenger = FMessenger::instance())
            messenger->post(&application, new FMessage("LoadSkin"));
        else
            state.store(UApplication::kSkinFailed);
        delete this;
        return 0;
    }

private:
    UApplication& application;
};

bool alreadyTried(const std::vector<FNPath>& tried, const FNPath& path)
{
    for (const FNPath& each : tried)
        if (each == path)
            return true;
    return false;
}

void showPathAlert(UTranslatableString& text, const char* argument)
{
    char message[2048];
    std::snprintf(message, sizeof message, text.getText(), argument ? argument : "");
    UAlert::show(message);
}

}  // namespace

void UApplication::startSkinLoading()
{
    // Loading counts from now on, so start-up waits for it however soon it
    // asks.
    skinState.store(kSkinLoading);
    auto* thread = new SkinLoadThread(*this);
    thread->start();
}

bool UApplication::chooseAndLoadSkin(bool alerts)
{
    std::vector<FNPath> tried;
    FSkinManager* manager = FSkinManager::getInstance();
    bool loaded = false;

    FDefaultPool* pool = FDefaultPool::instance();
    CmObject* stored = pool ? pool->getObject(kSkinGroup, kSkinKey, "FNPath", 0) : nullptr;
    if (stored)
        stored->addRef();
    if (stored && manager && manager->knowsSkin(*static_cast<FNPath*>(stored))) {
        auto* remembered = static_cast<FNPath*>(stored);
        FNFileSystem* files = FNFileSystem::getInstance();
        if (files && files->fileExists(remembered))
            loaded = loadSkinFile(remembered, alerts);
        if (!loaded)
            tried.push_back(*remembered);
    }
    if (!loaded && manager) {
        FNPath& fallback = manager->getDefaultSkinPath();
        if (!alreadyTried(tried, fallback)) {
            loaded = loadSkinFile(&fallback, alerts);
            tried.push_back(fallback);
        }
    }
    if (!loaded && manager) {
        FNPath* first = manager->getSkinPath(0);
        if (first && !alreadyTried(tried, *first))
            loaded = loadSkinFile(first, alerts);
    }
    if (stored)
        stored->release();
    return loaded;
}

bool UApplication::loadSkinFile(FNPath* path, bool alerts)
{
    UIWizard* wizard = UIWizard::instance();
    FNFileSystem* files = FNFileSystem::getInstance();
    FString pathText;
    if (path)
        path->getFullPath(pathText);
    if (!path || !files || !files->fileExists(path)) {
        if (alerts)
            showPathAlert(kTextSkinNotFound, pathText.text());
        return false;
    }
    if (FSkinManager* manager = FSkinManager::getInstance()) {
        if (!manager->checkSkin(*path, alerts))
            return false;
        if (!manager->knowsSkin(*path)) {
            if (alerts)
                showPathAlert(kTextNoValidSkin, path->getName().text());
            return false;
        }
    }
    if (!wizard || !wizard->loadSkin(path)) {
        if (alerts) {
            FString message(kTextSkinParsingFailed.getText());
            if (wizard && *wizard->getLastError()) {
                message.append(": ");
                message.append(wizard->getLastError());
            }
            if (wizard && *wizard->getLastContext()) {
                message.append("\nContext: ");
                message.append(wizard->getLastContext());
            }
            UAlert::show(message.text());
        }
        return false;
    }
    UIDescription* description = wizard->getDescription();
    if (UColorThemeManager* themes = UColorThemeManager::instance()) {
        FString skinName;
        description->getInfo("Skin-Name", skinName);
        themes->selectTheme(skinName.text());
    }
    description->preloadResources();
    wizard->notifySkinListeners();
    if (!onSkinLoaded())
        return false;
    if (FSkinManager* manager = FSkinManager::getInstance())
        manager->rememberSkin(*path, description);
    if (FDefaultPool* pool = FDefaultPool::instance()) {
        pool->setObject(kSkinGroup, kSkinKey, new FNPath(*path), 0);  // the pool takes it
    }
    return true;
}
