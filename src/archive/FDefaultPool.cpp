#include "archive/FDefaultPool.h"

#include <set>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaults.h"
#include "archive/FXmlArchive.h"
#include "core/FHostClasses.h"
#include "io/FFileSystem.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

// Which identifier names which pool interface is a free choice: both answer
// the IDefaultPool2 face.
constinit const FUID IDefaultPool::iid(0x14960B00, 0xA15411D5, 0xBECC00A0, 0xC9A636BC);
constinit const FUID IDefaultPool2::iid(0x6A534E7E, 0xFB5C424C, 0x8FA86035, 0x6CAA9C13);

namespace {

// Made on the first registration, freed with the global pool. Plain pointers
// with constant initialisation: units register from their own static
// initialisers, in any order relative to this one.
constinit std::vector<FDefaultPoolHook>* saveHooks = nullptr;
constinit std::vector<FDefaultPoolHook>* loadHooks = nullptr;
constinit FDefaultPool* globalPool = nullptr;

void appendHook(std::vector<FDefaultPoolHook>*& list, FDefaultPoolHook hook)
{
    if (!hook)
        return;
    if (!list) {
        list = new std::vector<FDefaultPoolHook>;
        list->reserve(10);
    }
    list->push_back(hook);
}

void runHooks(const std::vector<FDefaultPoolHook>* list)
{
    // By index: a hook may register another one.
    for (size_t i = 0; list && i < list->size(); ++i)
        (*list)[i]();
}

// The classes a settings document may create objects of. A document is
// outside input: naming any registered class in it must not make the
// program build that class. The values themselves, the auto-savers, the
// classes stored in the settings and those units declare are allowed.
std::set<std::string>& allowedClasses()
{
    static std::set<std::string> names{"FAttributes", "CmString",   "CmBuffer",   "FMemoryStream",
                                       "FAttrBuffer", "FIntList",   "FFloatList", "FStringList",
                                       "FObjectList", "FSubList"};
    return names;
}

FUnknown* provideGlobalPool()
{
    FDefaultPool* pool = FDefaultPool::instance();
    return pool ? static_cast<IDefaultPool2*>(pool) : nullptr;
}

const bool offeredToComponents = [] {
    addStartupFunction([] {
        FHostClasses::addClass(IDefaultPool::iid, provideGlobalPool);
        FHostClasses::addClass(IDefaultPool2::iid, provideGlobalPool);
    });
    return true;
}();

// Built before main(), as the rest of the program expects.
const FDefaultPool* const builtBeforeMain = FDefaultPool::instance();

}  // namespace

// ---- construction ------------------------------------------------------------------------

FDefaultPool::FDefaultPool()
{
    groups.setOwnership(CmContainer::kOwned);
}

// The group list owns its groups, so copying it clones them; the auto-saver
// list does not own, so the copy names the same auto-savers.
FDefaultPool::FDefaultPool(const FDefaultPool& other)
    : CmObject(other), FDefaultPoolFace(), groups(other.groups), autoSavers(other.autoSavers),
      pendingAutoSavers(other.pendingAutoSavers), loaded(other.loaded), locked(other.locked),
      legacyVersion(other.legacyVersion)
{
    if (pendingAutoSavers)
        pendingAutoSavers->addRef();
}

FDefaultPool::~FDefaultPool()
{
    if (pendingAutoSavers)
        pendingAutoSavers->release();
    if (this == globalPool) {
        globalPool = nullptr;
        delete saveHooks;
        delete loadHooks;
        saveHooks = nullptr;
        loadHooks = nullptr;
    }
}

FDefaultPool* FDefaultPool::instance()
{
    // Lives until process exit; its destruction frees the hook lists.
    static FDefaultPool pool;
    if (!globalPool)
        globalPool = &pool;
    return globalPool;
}

CmObject* FDefaultPool::clone() const
{
    return new FDefaultPool(*this);
}

int32 FDefaultPool::queryInterface(const uint8* iid, void** obj)
{
    if (obj && (IDefaultPool::iid.equals(iid) || IDefaultPool2::iid.equals(iid))) {
        IDefaultPool2* face = this;
        face->addRef();
        *obj = face;
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

// ---- groups -----------------------------------------------------------------------------

FDefaults* FDefaultPool::findGroup(const char* name, int32 version, bool* sameName) const
{
    if (sameName)
        *sameName = false;
    const FTypes::String wanted(name);
    CmLinkedListIterator it(&groups);
    while (CmObject* element = it.next()) {
        auto* group = static_cast<FDefaults*>(element);
        if (!(group->getName() == wanted))
            continue;
        if (group->getVersion() == version)
            return group;
        if (sameName)
            *sameName = true;
    }
    return nullptr;
}

// A group stored under another version stays: the owner asking for its new
// layout may never write it, and a read must not destroy settings. It goes
// when the new version is written (dropOtherVersions, dropReplacedGroups).
FDefaults* FDefaultPool::getGroup(const char* name, int32 version, bool create)
{
    if (locked || !name || !*name)
        return nullptr;
    bool otherVersion = false;
    if (FDefaults* group = findGroup(name, version, &otherVersion))
        return group;
    if (!create)
        return nullptr;
    auto* group = new FDefaults(name, version);
    group->setReplacesOtherVersions(otherVersion);
    insertGroup(group);
    return group;
}

void FDefaultPool::insertGroup(FDefaults* group)
{
    // Walked here rather than through the list's sorted insert, which puts
    // an element before an equal first element.
    int32 index = 0;
    CmLinkedListIterator it(&groups);
    for (int32 i = 1; CmObject* element = it.next(); ++i)
        if (group->compare(element) >= 0)
            index = i;
    groups.insertAt(index, group);
}

void FDefaultPool::removeGroup(const char* name, int32 version)
{
    if (!name || !*name)
        return;
    if (FDefaults* group = findGroup(name, version))
        groups.remove(group);
}

FDefaults* FDefaultPool::groupForWrite(const char* name, int32 version)
{
    FDefaults* group = getGroup(name, version, true);
    if (group && group->replacesOtherVersions())
        dropOtherVersions(group);
    return group;
}

void FDefaultPool::dropOtherVersions(const FDefaults* group)
{
    CmLinkedListIterator it(&groups);
    while (CmObject* element = it.next()) {
        auto* other = static_cast<FDefaults*>(element);
        if (other != group && other->getName() == group->getName() && other->getVersion() != group->getVersion())
            groups.remove(other);
    }
    const_cast<FDefaults*>(group)->setReplacesOtherVersions(false);
}

void FDefaultPool::dropReplacedGroups()
{
    for (bool dropped = true; dropped;) {
        dropped = false;
        CmLinkedListIterator it(&groups);
        while (CmObject* element = it.next()) {
            auto* group = static_cast<FDefaults*>(element);
            if (group->replacesOtherVersions() && !group->isEmpty()) {
                dropOtherVersions(group);
                dropped = true;
                break;
            }
        }
    }
}

// ---- values -------------------------------------------------------------------------------

bool FDefaultPool::setInt(const char* group, const char* key, int32 value)
{
    FDefaults* g = groupForWrite(group, 0);
    return g && g->setInt(key, value);
}

bool FDefaultPool::setInt64(const char* group, const char* key, int64 value)
{
    FDefaults* g = groupForWrite(group, 0);
    return g && g->setInt64(key, value);
}

bool FDefaultPool::setFloat(const char* group, const char* key, double value)
{
    FDefaults* g = groupForWrite(group, 0);
    return g && g->setFloat(key, value);
}

bool FDefaultPool::setString(const char* group, const char* key, const char* text)
{
    FDefaults* g = groupForWrite(group, 0);
    return g && g->setString(key, text);
}

bool FDefaultPool::setObject(const char* group, const char* key, CmObject* object, int32 version)
{
    FDefaults* g = groupForWrite(group, version);
    if (!g) {
        // The reference was handed over: it goes with the failed store.
        if (object)
            object->release();
        return false;
    }
    return g->setObject(key, object);
}

bool FDefaultPool::getInt(const char* group, const char* key, int32* value)
{
    FDefaults* g = getGroup(group, 0, true);
    int32 read = 0;
    if (!g || !g->getInt(key, read))
        return false;
    if (value)
        *value = read;
    return true;
}

bool FDefaultPool::getInt64(const char* group, const char* key, int64* value)
{
    FDefaults* g = getGroup(group, 0, true);
    int64 read = 0;
    if (!g || !g->getInt64(key, read))
        return false;
    if (value)
        *value = read;
    return true;
}

bool FDefaultPool::getFloat(const char* group, const char* key, double* value)
{
    FDefaults* g = getGroup(group, 0, true);
    double read = 0.0;
    if (!g || !g->getFloat(key, read))
        return false;
    if (value)
        *value = read;
    return true;
}

const char* FDefaultPool::getString(const char* group, const char* key)
{
    FDefaults* g = getGroup(group, 0, true);
    return g ? g->getString(key) : nullptr;
}

CmObject* FDefaultPool::getObject(const char* group, const char* key, const char* className, int32 version)
{
    FDefaults* g = getGroup(group, version, true);
    return g ? g->getObject(key, className) : nullptr;
}

bool FDefaultPool::setObject(const char* group, const char* key, FUnknown* object)
{
    FDefaults* g = groupForWrite(group, 0);
    if (!g)
        return false;
    if (!object) {
        g->remove(key);
        return true;
    }
    void* behind = nullptr;
    if (object->queryInterface(FUID().bytes(), &behind) == 0 && behind) {
        auto* framework = static_cast<CmObject*>(behind);
        framework->addRef();  // the pool's own reference, which the group takes over
        return g->setObject(key, framework);
    }
    // A foreign interface is kept as an interface value holding one reference.
    return FAttributeList::setUnknown(g->getValues().cell(), key, object, 2);
}

FUnknown* FDefaultPool::getObject(const char* group, const char* key)
{
    FDefaults* g = getGroup(group, 0, true);
    const FStringIDAttribute* entry = g ? FAttributeList::find(g->getValues().cell(), key) : nullptr;
    if (!entry)
        return nullptr;
    if (CmObject* object = entry->getObject())
        return object;
    return entry->getInterface();
}

// ---- auto-savers and hooks -------------------------------------------------------------------

void FDefaultPool::addAutoSaver(CmObject* object)
{
    if (!object)
        return;
    allowObjectClass(object->getClassName());
    autoSavers.append(object);
}

void FDefaultPool::addSaveHook(FDefaultPoolHook hook)
{
    appendHook(saveHooks, hook);
}

void FDefaultPool::addLoadHook(FDefaultPoolHook hook)
{
    appendHook(loadHooks, hook);
}

void FDefaultPool::clearAndLock()
{
    groups.removeAll();
    autoSavers.removeAll();
    locked = true;
}

void FDefaultPool::allowObjectClass(const char* className)
{
    if (className && *className)
        allowedClasses().insert(className);
}

bool FDefaultPool::isObjectClassAllowed(const char* className)
{
    return className && allowedClasses().count(className) != 0;
}

// ---- attribute form ---------------------------------------------------------------------------

bool FDefaultPool::storeAttributes(FAttributes& attributes)
{
    CmLinkedListIterator it(&groups);
    while (CmObject* element = it.next()) {
        auto* group = static_cast<FDefaults*>(element);
        if (group->isEmpty())
            continue;
        auto* set = new FAttributes;
        if (!group->storeAttributes(*set)) {
            set->release();
            return false;
        }
        attributes.appendSubAttributes("Entries", set);
    }
    if (!autoSavers.isEmpty()) {
        auto* savers = new FAttributes;
        CmLinkedListIterator walk(&autoSavers);
        while (CmObject* saver = walk.next()) {
            auto* state = new FAttributes;
            if (saver->storeAttributes(*state))
                savers->setObject(saver->getClassName(), state, true);
            else
                state->release();
        }
        attributes.setObject("AutoSavers", savers, true);
    }
    return true;
}

bool FDefaultPool::restoreAttributes(FAttributes& attributes)
{
    groups.removeAll();
    while (FAttributes* set = attributes.nextSubAttributes("Entries")) {
        auto* group = new FDefaults("");
        group->restoreAttributes(*set);
        set->release();
        // A set without a name (a damaged document) names no group anyone
        // can ask for.
        if (group->getName().isEmpty())
            group->release();
        else
            groups.append(group);
    }
    if (FAttributes* savers = attributes.getMember("AutoSavers")) {
        savers->addRef();
        if (pendingAutoSavers)
            pendingAutoSavers->release();
        pendingAutoSavers = savers;
    }
    return true;
}

// ---- loading and saving ---------------------------------------------------------------------

bool FDefaultPool::load()
{
    return readDocument(kDocumentName, kDocumentName);
}

bool FDefaultPool::finishLoading()
{
    if (legacyVersion >= 0)
        restoreLegacyAutoSavers();
    else
        restoreAutoSavers();
    runHooks(loadHooks);
    loaded = true;
    return true;
}

void FDefaultPool::restoreAutoSavers()
{
    if (!pendingAutoSavers)
        return;
    CmLinkedListIterator it(&autoSavers);
    while (CmObject* saver = it.next())
        if (FAttributes* state = pendingAutoSavers->getMember(saver->getClassName()))
            saver->restoreAttributes(*state);
    pendingAutoSavers->release();
    pendingAutoSavers = nullptr;
}

bool FDefaultPool::save(bool runHooks)
{
    if (!loaded)
        return false;
    if (runHooks)
        ::runHooks(saveHooks);
    return writeDocument(kDocumentName, kDocumentName);
}

namespace {

FNPath settingsDocument(const char* name)
{
    FNPath path(name, FNPath::kPreferencesFolder, FPath::kFile);
    path.setFileType(FXmlArchive::getFileType());
    path.appendExtension(false);
    return path;
}

}  // namespace

bool FDefaultPool::readDocument(const char* fileName, const char* rootName)
{
    auto* document = new FAttributes;
    const bool read = FXmlArchive::loadAttributesFromFile(fileName, rootName, *document, isObjectClassAllowed);
    if (read)
        restoreAttributes(*document);
    document->release();
    if (!read && FXmlArchive::settingsFileExists(fileName))
        salvageDocument(fileName, rootName);
    return read;
}

// A settings document that exists but does not read (cut short, damaged by
// hand) still holds the user's settings: what reads before the damage is
// taken over, and the file is copied to "<name>_damaged" so that the next
// save, which replaces it, loses nothing the user could recover.
void FDefaultPool::salvageDocument(const char* fileName, const char* rootName)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath source = settingsDocument(fileName);
    if (FStream* stream = files->openForRead(&source, 0, nullptr)) {
        auto* partial = new FAttributes;
        {
            FXmlArchive archive(stream, false);
            archive.setClassFilter(isObjectClassAllowed);
            archive.read(rootName, *partial);
        }
        files->closeStream(stream);
        if (partial->countEntries() > 0)
            restoreAttributes(*partial);
        partial->release();
    }
    FString damaged(fileName);
    damaged.append("_damaged");
    FNPath target = settingsDocument(damaged.text());
    copyFileBetween(files, &source, files, &target, nullptr, true, nullptr);
}

bool FDefaultPool::writeDocument(const char* fileName, const char* rootName)
{
    dropReplacedGroups();
    return FXmlArchive::saveObjectToFile(fileName, rootName, this, false);
}
