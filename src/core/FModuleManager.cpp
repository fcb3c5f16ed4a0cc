/*
 * Turns bundles found on disk into a list of modules and keeps a settings group for each, so an
 * unchanged one can be restored instead of described again. Scanning and addModule share one path:
 * createModule makes the object, isListed drops duplicates, loadCachedModule tries the stored
 * entry, and cacheModule describes the module when that fails. Whichever of the last two succeeds
 * appends the module, and the creator's reference passes to the list. The manager's name selects
 * both the folder scanned and the start of the cache keys.
 */
#include "core/FModuleManager.h"

#include <mutex>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FModule.h"
#include "frame/UApplication.h"
#include "frame/UMenu.h"
#include "gui/values/CmTime.h"
#include "gui/values/UStringValue.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FNRecursiveIterator.h"
#include "platform/loader/LoadableCode.h"

namespace {

constexpr char kLastModified[] = "LastModified";

// Holds a new module until the list takes it or it is given back.
class ModuleReference
{
public:
    explicit ModuleReference(FModuleBase* created) : module(created) {}
    ~ModuleReference()
    {
        if (module)
            module->release();
    }
    ModuleReference(const ModuleReference&) = delete;
    ModuleReference& operator=(const ModuleReference&) = delete;

    FModuleBase* get() const { return module; }
    FModuleBase* take()
    {
        FModuleBase* taken = module;
        module = nullptr;
        return taken;
    }

private:
    FModuleBase* module;
};

// Answers 0 for a null path as well as for unreadable dates, so callers take 0 as unknown.
uint32 contentDateOf(FPath* path)
{
    CmTime modified;
    if (!path || !FNFileSystem::getInstance()->getFileDates(path, &modified, nullptr))
        return 0;
    return modified.getSeconds();
}

}  // namespace

FModuleManager::FModuleManager(const char* managerName) : name(managerName ? managerName : "")
{
    modules.setOwnership(CmContainer::kOwned);
}

FModuleManager::~FModuleManager()
{
    // Modules whose objects still live stay alive (and mapped) through
    // those objects' references; the rest go now.
    modules.removeAll();
}

FFileType* FModuleManager::getModuleFileType()
{
    // Shared by every manager and built once; it lives until process exit.
    static FFileType* type = nullptr;
    static std::once_flag built;
    std::call_once(built, [] {
        static FFileType moduleType("Module", "BNDL", "bundle", "bundle");
        type = &moduleType;
    });
    return type;
}

bool FModuleManager::isModuleFile(FPath* path)
{
    if (!path)
        return false;
    if (path->isKindOf("FNPath") && path->isPackage())
        return true;
    return path->getFileType() == *getModuleFileType();
}

// A null result makes scanFolder pass over the path and addModule answer false, so without an
// override nothing is listed.
FModuleBase* FModuleManager::createModule(FPath*)
{
    return nullptr;
}

bool FModuleManager::restoreModuleInfo(FDefaults*, FModuleBase*)
{
    return false;
}

// Answering true without writing anything lets cacheModule stamp the date and list the module.
bool FModuleManager::storeModuleInfo(FDefaults*, FModuleBase*)
{
    return true;
}

// ---- scanning -----------------------------------------------------------------------------

int32 FModuleManager::scanModules()
{
    if (scanned)
        return 0;
    if (UApplication* application = UApplication::getApplication())
        application->setSplashText(name.text());
    // Set before the walk, so a scanModules call made during the scan returns 0 instead of
    // starting another.
    scanned = true;
    FNPath folder(name.text(), FNPath::kContentsFolder, FPath::kFolder);
    const int32 count = scanFolder(&folder, nullptr);
    if (UApplication* application = UApplication::getApplication())
        application->setSplashText("");
    return count;
}

// Only adds: listed modules stay even when their bundles are gone from disk, and the count covers
// new ones alone.
int32 FModuleManager::rescanModules()
{
    scanned = false;
    return scanModules();
}

int32 FModuleManager::scanFolder(FPath* folder, FFileType* type)
{
    if (!folder || !FNFileSystem::getInstance()->folderExists(folder))
        return 0;

    // Lets getRelativeFolder answer for code called during the walk, such as createModule. It is
    // cleared at the end because the folder belongs to the caller.
    currentFolder = folder;
    FNPath* root = folder->isKindOf("FNPath") ? static_cast<FNPath*>(folder->clone()) : new FNPath(*folder);
    FNRecursiveIterator walk(root);
    int32 count = 0;
    while (FNPath* found = walk.next()) {
        const bool candidate = type ? found->getFileType() == *type : isModuleFile(found);
        if (!candidate)
            continue;
        // Owns the new module for this pass, so a duplicate or one that cannot be cached is
        // released when the pass ends.
        ModuleReference module(createModule(found));
        if (!module.get() || isListed(module.get()))
            continue;
        // The order matters: a failed load removes the stale entry before cacheModule writes a new
        // one.
        if (loadCachedModule(module.get()) || cacheModule(module.get())) {
            module.take();  // the list holds it now
            ++count;
        }
    }
    currentFolder = nullptr;
    return count;
}

bool FModuleManager::addModule(FPath* path)
{
    ModuleReference module(createModule(path));
    if (!module.get() || isListed(module.get()))
        return false;
    if (!loadCachedModule(module.get()) && !cacheModule(module.get()))
        return false;
    module.take();
    return true;
}

bool FModuleManager::getRelativeFolder(FPath* path, FString& folder)
{
    folder.assign("", 0);
    if (!currentFolder || !path)
        return false;
    FString current;
    currentFolder->getFullPath(current);
    FString text;
    if (path->isFile() || path->isPackage()) {
        text.assignString(path->getDirectory());
        if (!text.isEmpty())
            text.remove(text.length() - 1, 1);
    } else {
        path->getFullPath(text);
    }
    if (current.isEmpty() || text.compareN(current.text(), current.length(), 2) != 0)
        return false;
    // Skips the separator after the scanned folder: with "/A/Mods" (7) and "/A/Mods/Sub" (11) the
    // cut is 8, leaving "Sub". For equal texts 8 exceeds the length, so the cut stays at 7 and the
    // result is empty.
    const int32 cut = current.length() + 1 < text.length() ? current.length() + 1 : text.length();
    folder.assignString(text.subString(cut));
    return true;
}

// ---- the list -----------------------------------------------------------------------------

int32 FModuleManager::getModuleCount() const
{
    return modules.getCount();
}

FModuleBase* FModuleManager::getModule(int32 index) const
{
    return static_cast<FModuleBase*>(modules.at(index));
}

int32 FModuleManager::indexOfModule(const char* moduleName) const
{
    if (!moduleName)
        return -1;
    FString candidate;
    for (int32 index = 0; index < modules.getCount(); ++index) {
        getModule(index)->getName(candidate);
        if (candidate.compare(moduleName, 0) == 0)
            return index;
    }
    return -1;
}

FModuleBase* FModuleManager::findModule(const char* moduleName) const
{
    const int32 index = indexOfModule(moduleName);
    return index >= 0 ? getModule(index) : nullptr;
}

FModuleBase* FModuleManager::removeModule(int32 index)
{
    FModuleBase* module = getModule(index);
    if (!module)
        return nullptr;
    // The owning list gives up its reference on removal, so the caller's is taken first; otherwise
    // the module could be destroyed before it is returned.
    module->addRef();
    modules.removeAt(index);
    return module;
}

UMenu* FModuleManager::createModuleMenu(CmObject* target)
{
    auto* menu = new UMenu;
    FString moduleName;
    for (int32 index = 0; index < modules.getCount(); ++index) {
        getModule(index)->getName(moduleName);
        // The tags are positions at this moment: after removeModule(1), the module tagged 2 is at
        // index 1, and a menu made earlier no longer matches.
        menu->appendItem(moduleName.text(), index, target, nullptr, 0);
    }
    return menu;
}

UStringListValue* FModuleManager::createModuleNameList(const char* firstEntry)
{
    auto* list = new UStringListValue;
    // With a first entry, module i is string i + 2; without one, it is string i.
    if (firstEntry) {
        list->addString(firstEntry);
        list->addString("~-~");
    }
    FString moduleName;
    for (int32 index = 0; index < modules.getCount(); ++index) {
        getModule(index)->getName(moduleName);
        list->addString(moduleName.text());
    }
    return list;
}

// ---- the settings cache -------------------------------------------------------------------

void FModuleManager::getOwnFolderText(FString& text)
{
    FNPath folder(name.text(), FNPath::kContentsFolder, FPath::kFolder);
    folder.getFullPath(text);
}

void FModuleManager::getCacheKey(FModuleBase* module, FString& key)
{
    FString folder;
    getOwnFolderText(folder);
    FString directory;
    FString moduleName;
    if (FPath* path = module ? module->getPath() : nullptr)
        directory.assignString(path->getDirectory());
    if (module)
        module->getName(moduleName);

    key.assignString(name);
    // With folder "/App/Contents/Components" (24 characters) and directory
    // "/App/Contents/Components/Sub/", the text from offset 24, "/Sub/", is appended, and the
    // module's name completes the key. An empty folder text is ruled out first, as a zero-length
    // comparison could not tell directories apart.
    if (!folder.isEmpty() && directory.compareN(folder.text(), folder.length(), 0) == 0) {
        key.append(directory.text() + folder.length());
    } else {
        key.append("\\");
    }
    key.appendString(moduleName);
}

uint32 FModuleManager::getModuleDate(FModuleBase* module)
{
    FPath* path = module ? module->getPath() : nullptr;
    if (!path)
        return 0;
    uint32 date = contentDateOf(path);
    // Replacing the executable inside the bundle leaves the folder's date
    // alone, so the executable's date counts as well.
    char posix[FNPath::kPosixBufferSize];
    if (path->isKindOf("FNPath") && static_cast<FNPath*>(path)->getPosixPath(posix, sizeof posix)) {
        FNPath executable(FPath::kFile);
        executable.setPosixPath(tw::platform::bundleExecutablePath(posix).c_str());
        const uint32 codeDate = contentDateOf(&executable);
        // A folder date of 1000 and an executable date of 1500 give 1500; an unreadable executable
        // counts as 0 and changes nothing.
        if (codeDate > date)
            date = codeDate;
    }
    return date;
}

bool FModuleManager::loadCachedModule(FModuleBase* module)
{
    FString key;
    getCacheKey(module, key);
    FDefaultPool* pool = FDefaultPool::instance();
    FDefaults* group = pool->getGroup(key.text(), cacheGroupId, true);
    if (!group)
        return false;
    // Undoes the int32 cast in cacheModule: 3000000000 is stored as -1294967296 and comes back as
    // 3000000000.
    const uint32 stored = static_cast<uint32>(group->getInt64(kLastModified));
    const uint32 date = getModuleDate(module);
    // A date of 0 is unknown and must not match a stored 0, so a module without a readable date is
    // described anew each time. restoreModuleInfo runs only once the dates agree.
    if (date != 0 && stored == date && restoreModuleInfo(group, module)) {
        modules.append(module);
        return true;
    }
    pool->removeGroup(key.text(), cacheGroupId);
    return false;
}

bool FModuleManager::cacheModule(FModuleBase* module)
{
    FString key;
    getCacheKey(module, key);
    FDefaultPool* pool = FDefaultPool::instance();
    FDefaults* group = pool->getGroup(key.text(), cacheGroupId, true);
    if (!group)
        return false;
    if (!storeModuleInfo(group, module)) {
        // A half-written entry would only be thrown away at the next start.
        pool->removeGroup(key.text(), cacheGroupId);
        return false;
    }
    // The date is what makes the entry valid for loadCachedModule, so it is written only after
    // storeModuleInfo has succeeded.
    group->setInt(kLastModified, static_cast<int32>(getModuleDate(module)));
    modules.append(module);
    return true;
}

bool FModuleManager::isListed(FModuleBase* module) const
{
    return module && modules.containsEqual(module);
}
