// The component registry's side of the module manager: describing module
// classes from a factory or from the module's settings cache, components'
// own factories, and the further component folders.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/FDefaults.h"
#include "containers/CmTLinkedList.h"
#include "core/FComponentRegistry.h"
#include "core/FModule.h"
#include "core/FPluginComponent.h"
#include "core/IPlugClassPaths.h"
#include "core/IPlugFactory2.h"
#include "core/IPluginInitHook.h"
#include "frame/UApplication.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/files/FileOperations.h"
#include "platform/loader/LoadableCode.h"
#include "platform/system/StandardFolders.h"

namespace {

// Size of the path buffers handed to an IPlugClassPaths companion.
constexpr int32 kClassPathSize = 1024;

// Modules whose information could not be stored in this run (copies of
// their paths, owned); they are not asked again.
CmLinkedList& failedModules()
{
    static CmLinkedList* list = [] {
        auto* made = new CmLinkedList;
        made->setOwnership(CmContainer::kOwned);
        return made;
    }();
    return *list;
}

// The settings key of one field of the class at index.
FString classKey(int32 index, const char* field)
{
    char key[64];
    std::snprintf(key, sizeof key, "Class %02i - %s", static_cast<int>(index), field);
    return FString(key);
}

// Copies a text into a fixed record field, cut to fit with its NUL kept.
template <size_t N>
void copyField(char (&field)[N], const char* text)
{
    if (!text)
        return;
    std::strncpy(field, text, N - 1);
    field[N - 1] = 0;
}

template <size_t N>
FString fieldText(const char (&field)[N])
{
    FString text;
    FModule::readRecordText(text, field, static_cast<int32>(N));
    return text;
}

// Fills a zeroed long record for class index; false when the factory fails.
bool readClassRecord(IPlugFactory* factory, IPlugFactory2* factory2, int32 index, FPlugClassInfo2& record)
{
    std::memset(&record, 0, sizeof record);
    if (factory2)
        return factory2->getLongClassRecord(index, &record) == 0;
    FPlugClassInfo shortRecord{};
    if (factory->getClassRecord(index, &shortRecord) != 0)
        return false;
    std::memcpy(&record, &shortRecord, sizeof shortRecord);
    return true;
}

void writeClassKeys(FDefaults* group, int32 index, const FPlugClassInfo2& record)
{
    char cid[FUID::kHexTextSize];
    FUID(record.cid).formatHex(cid);
    group->setString(classKey(index, "CID").text(), cid);
    group->setInt(classKey(index, "Cardinality").text(), record.cardinality);
    group->setString(classKey(index, "Category").text(), fieldText(record.category).text());
    group->setString(classKey(index, "Name").text(), fieldText(record.name).text());
    group->setInt(classKey(index, "ClassFlags").text(), static_cast<int32>(record.classFlags));
    group->setString(classKey(index, "SubCategories").text(), fieldText(record.subCategories).text());
    group->setString(classKey(index, "Vendor").text(), fieldText(record.vendor).text());
    group->setString(classKey(index, "Version").text(), fieldText(record.version).text());
    group->setString(classKey(index, "SdkVersion").text(), fieldText(record.sdkVersion).text());
}

// Reads the class at index from the group; false when a required key is
// missing or the identifier does not parse.
bool readClassKeys(FDefaults* group, int32 index, FPlugClassInfo2& record)
{
    std::memset(&record, 0, sizeof record);
    FUID cid;
    const char* cidText = group->getString(classKey(index, "CID").text());
    if (!cidText || !cid.parseHex(cidText))
        return false;
    cid.copyTo(record.cid);
    int32 cardinality = 0;
    if (!group->getInt(classKey(index, "Cardinality").text(), cardinality))
        return false;
    record.cardinality = cardinality;
    const char* category = group->getString(classKey(index, "Category").text());
    const char* name = group->getString(classKey(index, "Name").text());
    if (!category || !name)
        return false;
    copyField(record.category, category);
    copyField(record.name, name);
    int32 flags = 0;
    group->getInt(classKey(index, "ClassFlags").text(), flags);
    record.classFlags = static_cast<uint32>(flags);
    copyField(record.subCategories, group->getString(classKey(index, "SubCategories").text()));
    copyField(record.vendor, group->getString(classKey(index, "Vendor").text()));
    copyField(record.version, group->getString(classKey(index, "Version").text()));
    copyField(record.sdkVersion, group->getString(classKey(index, "SdkVersion").text()));
    return true;
}

void showSplashText(const char* text)
{
    if (UApplication* application = UApplication::getApplication())
        application->setSplashText(text);
}

template <typename Interface>
Interface* queryFace(FUnknown* object, const FUID& iid)
{
    void* face = nullptr;
    if (!object || object->queryInterface(iid.bytes(), &face) != 0)
        return nullptr;
    return static_cast<Interface*>(face);
}

// ---- trust of modules found outside the application ------------------------------

// An item that only its owner (this user or root) may change.
bool isProtected(const std::string& path)
{
    tw::platform::ItemOwnership ownership;
    if (!tw::platform::getItemOwnership(path.c_str(), ownership))
        return false;
    const bool trustedOwner = ownership.owner == 0 || ownership.owner == tw::platform::processUserId();
    return trustedOwner && (ownership.permissions & 0022) == 0;
}

// Every item from the folder down to the module's executable is protected:
// otherwise another user could put code of theirs into this process.
bool isTrustedModule(const std::string& folder, const std::string& module)
{
    if (module.size() <= folder.size() || module.compare(0, folder.size(), folder) != 0 || module[folder.size()] != '/')
        return false;
    for (size_t slash = module.find('/', folder.size() + 1); slash != std::string::npos;
         slash = module.find('/', slash + 1))
        if (!isProtected(module.substr(0, slash)))
            return false;
    const std::string executable = tw::platform::bundleExecutablePath(module.c_str());
    for (size_t slash = executable.find('/', module.size()); slash != std::string::npos;
         slash = executable.find('/', slash + 1))
        if (!isProtected(executable.substr(0, slash)))
            return false;
    return isProtected(module) && isProtected(executable);
}

bool posixOf(FPath* path, std::string& text)
{
    char posix[FNPath::kPosixBufferSize];
    if (!path || !path->isKindOf("FNPath") || !static_cast<FNPath*>(path)->getPosixPath(posix, sizeof posix))
        return false;
    text = posix;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return true;
}

}  // namespace

// ---- describing module classes -------------------------------------------------------

FComponentDescription* FComponentRegistry::describeClass(FModule* module, const FPlugClassInfo2& record,
                                                         const char* subPath, FNPath* classPath)
{
    auto* description = new FPluginComponent(module, record);
    description->setSubPath(subPath);
    description->setClassPath(classPath);
    return addDescription(description) ? description : nullptr;
}

FModuleBase* FComponentRegistry::createModule(FPath* path)
{
    if (trustedFolder) {
        std::string module;
        if (!posixOf(path, module) || !isTrustedModule(trustedFolder, module))
            return nullptr;
    }
    return new FModule(path);
}

bool FComponentRegistry::storeModuleInfo(FDefaults* group, FModuleBase* moduleBase)
{
    if (!group || !moduleBase || !moduleBase->isKindOf("FModule"))
        return false;
    auto* module = static_cast<FModule*>(moduleBase);
    if (module->getPath() && failedModules().containsEqual(module->getPath()))
        return false;

    bool described = false;
    IPlugFactory* factory = module->getFactory(true);
    if (factory && factory->countClasses() > 0) {
        FPlugFactoryInfo info{};
        factory->getFactoryRecord(&info);
        module->setFactoryInfo(info);
        const bool noCache = (info.flags & kPlugFactoryNoCache) != 0;
        group->setString("Vendor", fieldText(info.vendor).text());
        group->setString("Url", fieldText(info.url).text());
        group->setString("Email", fieldText(info.email).text());
        group->setInt("Flags", info.flags);
        group->setInt("NumClasses", noCache ? -1 : factory->countClasses());

        FString subPath;
        getRelativeFolder(module->getPath(), subPath);
        auto* factory2 = queryFace<IPlugFactory2>(factory, IPlugFactory2::iid);
        for (int32 index = 0; index < factory->countClasses(); ++index) {
            FPlugClassInfo2 record;
            if (!readClassRecord(factory, factory2, index, record) || findClassByID(FUID(record.cid)))
                continue;
            if (!noCache)
                writeClassKeys(group, index, record);
            FComponentDescription* description = describeClass(module, record, subPath.text(), nullptr);
            showSplashText(description ? description->getName() : "");
            for (int32 h = 0; h < initHooks().getCount(); ++h)
                initHooks().at(h)->classStored(module, &record, index, group);
            described = true;
        }
        if (factory2)
            factory2->release();
    }
    if (!described && module->getPath())
        failedModules().append(module->getPath()->clone());
    return described;
}

bool FComponentRegistry::restoreModuleInfo(FDefaults* group, FModuleBase* moduleBase)
{
    if (!group || !moduleBase || !moduleBase->isKindOf("FModule"))
        return false;
    auto* module = static_cast<FModule*>(moduleBase);

    FPlugFactoryInfo info{};
    copyField(info.vendor, group->getString("Vendor"));
    copyField(info.url, group->getString("Url"));
    copyField(info.email, group->getString("Email"));
    int32 flags = 0;
    group->getInt("Flags", flags);
    info.flags = flags;
    module->setFactoryInfo(info);
    if (flags & kPlugFactoryNoCache)
        return false;

    const int64 count = group->getInt64("NumClasses");
    if (count <= 0)
        return false;
    // Every class must read before any is described; the records grow only
    // with the keys present, so a wrong count costs nothing.
    std::vector<FPlugClassInfo2> records;
    for (int64 index = 0; index < count; ++index) {
        FPlugClassInfo2 record;
        if (index > 0x7FFFFFFF || !readClassKeys(group, static_cast<int32>(index), record))
            return false;
        records.push_back(record);
    }

    FString subPath;
    getRelativeFolder(module->getPath(), subPath);
    for (int32 index = 0; index < static_cast<int32>(records.size()); ++index) {
        FPlugClassInfo2& record = records[static_cast<size_t>(index)];
        if (findClassByID(FUID(record.cid)))
            continue;
        FComponentDescription* description = describeClass(module, record, subPath.text(), nullptr);
        showSplashText(description ? description->getName() : "");
        for (int32 h = 0; h < initHooks().getCount(); ++h)
            initHooks().at(h)->classRestored(module, &record, index, group);
    }
    return true;
}

int32 FComponentRegistry::registerFactory(IPlugFactory* factory, FUnknown* companion)
{
    if (!factory)
        return 2;
    FModule* module = nullptr;
    for (int32 i = 0; i < getModuleCount() && !module; ++i) {
        FModuleBase* candidate = getModule(i);
        if (candidate->isKindOf("FModule") && static_cast<FModule*>(candidate)->getFactory(false) == factory)
            module = static_cast<FModule*>(candidate);
    }
    if (!module)
        return 2;

    auto* factory2 = queryFace<IPlugFactory2>(factory, IPlugFactory2::iid);
    auto* paths = queryFace<IPlugClassPaths>(companion, IPlugClassPaths::iid);
    for (int32 index = 0; index < factory->countClasses(); ++index) {
        FPlugClassInfo2 record;
        if (!readClassRecord(factory, factory2, index, record) || findClassByID(FUID(record.cid)))
            continue;
        char filePath[kClassPathSize] = {};
        char subPath[kClassPathSize] = {};
        if (paths) {
            if (paths->getClassFilePath(&record, filePath, kClassPathSize) != 0)
                filePath[0] = 0;
            if (paths->getClassSubPath(&record, subPath, kClassPathSize) != 0)
                subPath[0] = 0;
            // The companion is foreign code: never trust it to end its texts.
            filePath[kClassPathSize - 1] = 0;
            subPath[kClassPathSize - 1] = 0;
        }
        FNPath* classPath = filePath[0] ? new FNPath(filePath, FPath::kFile) : nullptr;
        describeClass(module, record, subPath, classPath);
        if (classPath)
            classPath->release();
    }
    if (factory2)
        factory2->release();
    if (paths)
        paths->release();
    return 0;
}

// ---- further component folders ---------------------------------------------------------

int32 FComponentRegistry::scanComponentFolders()
{
    int32 count = 0;
    const tw::platform::StandardFolder places[] = {tw::platform::StandardFolder::SharedData,
                                                   tw::platform::StandardFolder::UserData};
    for (tw::platform::StandardFolder place : places) {
        char base[FNPath::kPosixBufferSize];
        if (!tw::platform::getStandardFolder(place, base, sizeof base))
            continue;
        const std::string vendorFolder = std::string(base) + "/Korvalund";
        const std::string folder = vendorFolder + "/Components";
        // Code from a folder that others can change is never loaded.
        if (!isProtected(vendorFolder) || !isProtected(folder))
            continue;
        FNPath path(FPath::kFolder);
        path.setPosixPath((folder + "/").c_str());
        trustedFolder = folder.c_str();
        count += scanFolder(&path, nullptr);
        trustedFolder = nullptr;
    }
    return count;
}
