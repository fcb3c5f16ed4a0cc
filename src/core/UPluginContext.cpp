/*
 * Gives components one static context object, from which queryInterface hands out the host's
 * faces. The texts, folders and commands are forwarded to the application, controller, translator
 * and command manager, with fallbacks for when there is no application. Opening a file by text
 * path is queued as a message to the application; opening a framework path runs directly on the
 * main thread and is queued from other threads. The queued route owns the path objects it is
 * given.
 */
#include "core/UPluginContext.h"

#include <cstdio>
#include <cstring>

#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UTranslator.h"
#include "io/FNPath.h"

constinit const FUID IHostApplicationObsolete::iid(0xCC0B7716, 0x362B4EE5, 0x89EE5F41, 0x5458463F);
constinit const FUID IHostApplicationObsolete::iid2(0x14129EE3, 0x811948A8, 0x83C6B4BA, 0x6FBAE976);
constinit const FUID IHostApplication2::iid(0x43B13CC1, 0x1B754432, 0xA09CD952, 0x7C1DD0AC);
constinit const FUID ISplashDisplay::iid(0x5A104B3A, 0x09D34D46, 0xA3979A37, 0x5775A157);

namespace {

// Initialised at compile time, so its address and contents are ready before any start-up code
// runs.
constinit UPluginContext gPluginContext;

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

// The framework path behind an interface (the zero-identifier answer, lent),
// or null when the interface stands for no FPath.
FPath* pathBehind(FUnknown* unknown)
{
    // The untyped answer is read as a CmObject, so it must be the address of that base; isKindOf
    // then confirms the class before the downcast.
    void* behind = nullptr;
    if (!unknown || unknown->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    auto* object = static_cast<CmObject*>(behind);
    return object->isKindOf("FPath") ? static_cast<FPath*>(object) : nullptr;
}

// Hands the application object a "ServiceAction" to open the path on the
// main thread; takes over the references on both paths (the folder may be
// null). False, the paths released, when there is no application.
bool postOpenFile(CmObject* path, CmObject* projectFolder)
{
    UApplication* application = UApplication::getApplication();
    if (!application) {
        // The references were handed over by the caller, so they have to be dropped here too or
        // the paths would leak.
        path->release();
        if (projectFolder)
            projectFolder->release();
        return false;
    }
    auto* message = new FMessage("ServiceAction");
    message->setStringAttr("Command", "OpenFile");
    message->setObjectAttr("Path", path, 1);
    // The attribute is left out altogether when there is no folder.
    if (projectFolder)
        message->setObjectAttr("ProjectDir", projectFolder, 1);
    FMessenger::instance()->post(application, message);
    return true;
}

}  // namespace

UPluginContext* const pluginContext = &gPluginContext;

// ---- UHostApplication ---------------------------------------------------------

const char* UHostApplication::getApplicationName()
{
    UApplication* application = UApplication::getApplication();
    // A missing application and a null title both give the empty text, so the caller never
    // receives null.
    return application ? orEmpty(application->getTitle()) : "";
}

const char* UHostApplication::getVersionText()
{
    UApplication* application = UApplication::getApplication();
    return application ? orEmpty(application->getVersionText()) : "";
}

const char* UHostApplication::getVersionText2()
{
    UApplication* application = UApplication::getApplication();
    return application ? orEmpty(application->getVersionText2()) : "";
}

int32 UHostApplication::getApplicationFolder(FHostPathBuffer* folder)
{
    // The parameter points to a whole array, so sizeof *folder is the full 1024 bytes and not the
    // size of a pointer.
    if (folder)
        UController::getContentsFolder().getPosixPath(*folder, sizeof *folder);
    return 0;
}

int32 UHostApplication::getReservedValue(int32* value)
{
    if (value)
        *value = 0;
    return 0;
}

// The code is two letters; the copy is bounded to them and the NUL, so a
// longer code can never run past the caller's buffer.
int32 UHostApplication::getLanguageCode(char* code)
{
    if (code)
        std::snprintf(code, 3, "%s", orEmpty(UTranslator::instance()->getLanguageCode()));
    return 0;
}

int32 UHostApplication::translate(const char* text, char* buffer, int32 length)
{
    if (!text || !buffer || length <= 0)
        return 2;
    const char* translation = orEmpty(UTranslator::instance()->lookup(text));
    const size_t size = std::strlen(translation);
    // Strictly less, to leave room for the NUL: a five-byte translation fits a length of 6, while
    // a length of 5 gives the empty text. The result is 0 in both cases, so the caller sees a
    // misfit only in the buffer.
    if (size < static_cast<size_t>(length))
        std::memcpy(buffer, translation, size + 1);
    else
        buffer[0] = 0;
    return 0;
}

int32 UHostApplication::performCommand(const char* category, const char* name, bool execute)
{
    GCommandManager* commands = GCommandManager::instance();
    // The command manager's own result is passed on unchanged.
    return execute ? commands->fireCommand(category, name) : commands->checkCommand(category, name);
}

int32 UHostApplication::openFile(const char* path, const char* projectFolder)
{
    if (!path)
        return 2;
    // Both new paths pass to postOpenFile, which disposes of them whether or not it can post, so
    // nothing is released here. An answer of 0 means that the request was queued, not that the
    // file was opened.
    auto* file = new FNPath(path, FPath::kFile);
    auto* folder = projectFolder ? new FNPath(projectFolder, FPath::kFolder) : nullptr;
    return postOpenFile(file, folder) ? 0 : 1;
}

int32 UHostApplication::getFolderPath(FHostPathBuffer* folder)
{
    UApplication* application = UApplication::getApplication();
    FNPath* path = application ? application->getFolderPath() : nullptr;
    // Checked before the buffer: with a null buffer the call still tells whether there is a folder
    // path, 0 for yes and 1 for no.
    if (!path)
        return 1;
    if (folder)
        path->getPosixPath(*folder, sizeof *folder);
    return 0;
}

int32 UHostApplication::openPath(FUnknown* path, FUnknown* projectFolder)
{
    FPath* file = pathBehind(path);
    if (!file)
        return 1;
    // A folder interface that stands for no FPath is treated like a missing folder, whereas a path
    // of that kind fails the call.
    FPath* folder = pathBehind(projectFolder);
    // Here the document is opened before returning and the answer reports the outcome; on another
    // thread 0 only says that the request was queued.
    if (UController::isMainThread()) {
        UApplication* application = UApplication::getApplication();
        return application && application->openDocument(file, folder) ? 0 : 1;
    }
    // The caller's paths may be gone before the main thread opens them.
    return postOpenFile(file->clone(), folder ? folder->clone() : nullptr) ? 0 : 1;
}

int32 UHostApplication::setSplashText(const char* text)
{
    if (UApplication* application = UApplication::getApplication())
        application->setSplashText(text);
    // Answers 0 even when there is no application to take the text.
    return 0;
}

// ---- UPluginContext -------------------------------------------------------------

int32 UPluginContext::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid)
        return -1;
    // Each face is a separate base with its own address, and the cast must select it because the
    // void pointer carries no type. The FUnknown identifier gets the same face each time, which
    // lets callers compare identities by address, as UComparer does.
    if (FUnknown::iid.equals(iid) || IHostApplicationObsolete::iid.equals(iid) ||
        IHostApplicationObsolete::iid2.equals(iid))
        *obj = static_cast<IHostApplicationObsolete*>(this);
    else if (IHostApplication2::iid.equals(iid))
        *obj = static_cast<IHostApplication2*>(this);
    else if (ISplashDisplay::iid.equals(iid))
        *obj = static_cast<ISplashDisplay*>(this);
    else if (IHostClasses::iid.equals(iid))
        *obj = static_cast<IHostClasses*>(this);
    else
        return -1;
    // Reached only after a match; the failing branches return earlier with obj null and no
    // reference taken.
    addRef();
    return 0;
}
