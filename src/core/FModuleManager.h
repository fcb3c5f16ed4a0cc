#pragma once
#include "containers/CmLinkedList.h"
#include "core/FString.h"

class CmObject;
class FDefaults;
class FFileType;
class FModuleBase;
class FPath;
class UMenu;
class UStringListValue;

// The base of every registry that finds modules (bundles) on disk. It keeps
// the modules it found in an owning list and remembers in the settings pool
// what its owner learned about each one, in a group per module keyed by the
// manager's name and the module's place, so that unchanged modules need not
// be loaded at the next start: a module whose group's "LastModified" still
// matches its date is described by restoreModuleInfo, any other by
// storeModuleInfo (which may load it). A module's date is the newest of its
// bundle folder and its executable, so a rebuilt module is described anew.
// Subclasses decide what a module is (createModule) and what is cached.
// Not reference counted; lives as long as its owner. Main thread only.
class FModuleManager
{
public:
    explicit FModuleManager(const char* name);
    FModuleManager(const FModuleManager&) = delete;
    FModuleManager& operator=(const FModuleManager&) = delete;
    virtual ~FModuleManager();

    // The one module file type of all managers: "Module", "BNDL", "bundle".
    virtual FFileType* getModuleFileType();
    // A native path of a package, or a path of the module file type.
    virtual bool isModuleFile(FPath* path);
    // A new module for the path, one reference for the caller; here null.
    virtual FModuleBase* createModule(FPath* path);
    // Rebuilds what the owner knows from the module's cache group; here
    // false, so that a plain manager never trusts a cache entry.
    virtual bool restoreModuleInfo(FDefaults* group, FModuleBase* module);
    // Writes what the owner knows into the group, loading the module when it
    // needs to; here true.
    virtual bool storeModuleInfo(FDefaults* group, FModuleBase* module);

    // Scans the folder named like the manager in the application's Contents
    // folder, once; the number of modules added (0 on a later call).
    int32 scanModules();
    // Scans that folder again; modules already listed are skipped.
    int32 rescanModules();
    // Adds the modules of a folder tree: with a type the paths of that file
    // type, else the paths isModuleFile accepts. The number added.
    int32 scanFolder(FPath* folder, FFileType* type);
    // Adds one module; false when it is listed already or cannot be cached.
    bool addModule(FPath* path);
    // During a scan, the path's folder relative to the folder being scanned
    // ("" directly inside it); false and "" outside a scan or that folder.
    bool getRelativeFolder(FPath* path, FString& folder);

    int32 getModuleCount() const;
    // Lent; null when out of range.
    FModuleBase* getModule(int32 index) const;
    // By getName in the strings' global case mode, first in list order.
    int32 indexOfModule(const char* name) const;
    FModuleBase* findModule(const char* name) const;
    // Out of the list, with one reference for the caller; null when out of range.
    FModuleBase* removeModule(int32 index);

    // One item per module: its name, its index as tag, the target.
    UMenu* createModuleMenu(CmObject* target);
    // The module names, after firstEntry and the separator "~-~" when given.
    UStringListValue* createModuleNameList(const char* firstEntry);

    const FString& getName() const { return name; }
    int32 getCacheGroupId() const { return cacheGroupId; }
    bool isScanned() const { return scanned; }

    // The settings group name of the module's cache entry: the manager's name
    // followed by the module's place below its own folder and its name
    // ("Components/Sub/Filter"), or name, '\' and the module's name for a
    // module anywhere else ("Components\Filter").
    void getCacheKey(FModuleBase* module, FString& key);
    // The module's date as its cache entry records it: the newer content
    // modification time of bundle folder and executable, in seconds; 0 when
    // it cannot be read.
    uint32 getModuleDate(FModuleBase* module);

protected:
    // Lists the module when its cache entry is valid and restores; else the
    // entry is removed and false.
    bool loadCachedModule(FModuleBase* module);
    // Describes the module into a fresh cache entry and lists it.
    bool cacheModule(FModuleBase* module);
    // Whether an equal module is listed.
    bool isListed(FModuleBase* module) const;
    // The manager's own folder: Contents/<name>.
    void getOwnFolderText(FString& text);

    CmLinkedList modules;  // FModuleBase, owned
    FString name;
    int32 cacheGroupId = 1;
    bool scanned = false;
    FPath* currentFolder = nullptr;  // the folder scanFolder walks; not owned
};
