#pragma once
#include "containers/CmLinkedList.h"
#include "core/FComponentDescription.h"
#include "core/FModuleManager.h"
#include "core/FPluginWrapper.h"
#include "core/FViewComponent.h"
#include "core/IComponentFactory.h"

class CmDelegatingUnknown;
class FModule;
class FNPath;
class IPluginInitHook;
struct FPlugClassInfo2;
template <typename T>
class CmTLinkedList;

// The one registry of component classes (instance()): built-in classes
// registered with a create function, and the classes of the loadable modules
// in the Contents folder's "Components" folder, described from the modules'
// factories or, for modules unchanged since the last run, from their cache in
// the settings pool without loading them. It answers by category (count,
// names, the index-th class) or by class identifier, and creates instances;
// a module class's instance comes wrapped in a CmDelegatingUnknown that keeps
// its module in use. The first countClasses scans the modules folder once.
// It also keeps view components: functions that make a view of a type for
// objects of a class. Offered to components as their IComponentFactory.
// Main thread only; no locks.
class FComponentRegistry : public FModuleManager, public IComponentFactory
{
public:
    // Vendor, web address and e-mail address that built-in classes answer.
    static constexpr const char* kVendor = "Korvalund";
    static constexpr const char* kUrl = "https://www.korvalund.example/";
    static constexpr const char* kEmail = "support@korvalund.example";

    FComponentRegistry();
    FComponentRegistry(const FComponentRegistry&) = delete;
    FComponentRegistry& operator=(const FComponentRegistry&) = delete;
    ~FComponentRegistry() override;

    // The static registry, built before main(); null after it is destroyed
    // at process exit. A registry made elsewhere (a test's) is a private one.
    static FComponentRegistry* instance();

    // ---- module manager hooks --------------------------------------------------
    // A new FModule for the path; during scanComponentFolders null for a
    // module that someone other than this user or root could change.
    FModuleBase* createModule(FPath* path) override;
    // Describes the module's classes from its cache group without loading it.
    bool restoreModuleInfo(FDefaults* group, FModuleBase* module) override;
    // Describes the module's new classes from its factory (loading it) and
    // writes them into the group; true when at least one was described.
    bool storeModuleInfo(FDefaults* group, FModuleBase* module) override;

    // ---- IComponentFactory -------------------------------------------------------
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    // Scans the modules folder on the first call in the run.
    int32 countClasses(const char* category) override;
    const char* getClassName(const char* category, int32 index) override;
    FUnknown* createInstanceByName(const char* category, const char* name) override;
    int32 releaseInstance(FUnknown* object) override;
    int32 registerFactory(IPlugFactory* factory, FUnknown* companion) override;

    // ---- lookups -------------------------------------------------------------------
    FComponentDescription* findClass(const char* category, int32 index) const;
    // The name compared without regard to case.
    FComponentDescription* findClassNamed(const char* category, const char* name) const;
    FComponentDescription* findClassByID(const FUID& classId) const;
    FComponentDescription* findClassByNumber(const char* category, int32 number) const;
    const char* getClassNameByID(const FUID& classId) const;
    // 1 when there is no such class.
    int32 getCardinality(const char* category, int32 index) const;
    bool isClassUsed(const FUID& classId) const;

    // ---- creation (one reference for the caller, or null) ---------------------------
    // A module class's instance comes as its CmDelegatingUnknown (or what a
    // plug-in wrapper made of it); the unwrapped forms are FUnknowns.
    CmObject* createInstance(CmObject* context, const char* category, int32 index);
    CmObject* createInstanceNamed(CmObject* context, const char* category, const char* name);
    CmObject* createInstanceByID(CmObject* context, const FUID& classId);
    // The new object only when it is a kind of requiredClass; else released.
    CmObject* createTypedInstance(const char* requiredClass, CmObject* context, const char* category, int32 index);
    CmObject* createTypedInstanceNamed(const char* requiredClass, CmObject* context, const char* category,
                                       const char* name);
    CmObject* createTypedInstanceByID(const char* requiredClass, CmObject* context, const FUID& classId);
    FUnknown* createPluginInstanceByID(const FUID& classId, bool wrap);
    FComponentDescription* findClassForObject(CmObject* object, const char* category) const;
    CmObject* createInstanceForObject(CmObject* object, const char* category);

    // ---- registration ------------------------------------------------------------
    bool registerClass(const char* category, const char* name, int32 cardinality, FComponentCreateFunction create,
                       const FUID* classId);
    // Takes over the caller's reference (also on failure).
    bool addDescription(FComponentDescription* description);
    bool registerView(const char* className, const char* viewType, const char* name, FViewCreateFunction create);
    // Writes the available flag of every class of the category (1 or 0)
    // into the settings, where addDescription reads it.
    void saveAvailability(const char* category);

    // ---- view components -----------------------------------------------------------
    UView* createView(CmObject* object, int32 context, const char* viewType, int32 index);
    int32 countViews(CmObject* object, const char* viewType) const;
    const char* getViewName(CmObject* object, const char* viewType, int32 index) const;

    // ---- lists for the user interface ---------------------------------------------
    UMenu* createClassMenu(const char* category, CmObject* target);
    UStringListValue* createClassList(const char* category);

    // ---- plug-in wrappers and init hooks -------------------------------------------
    static void addWrapperForCategory(const char* category, FPluginWrapFunction function);
    static void addWrapperForInterface(const FUID& iid, FPluginWrapFunction function);
    // The first interface wrapper the object answers, applied to a temporary
    // wrapper of it (which takes over the caller's reference); null when none
    // applies, and then the caller keeps its reference.
    static CmObject* wrapObject(FUnknown* object);
    static void addInitHook(IPluginInitHook* hook);
    static void removeInitHook(IPluginInitHook* hook);
    // The plug-in wrappers (owned), in the order added.
    static CmLinkedList& getWrappers();

    // ---- further folders -----------------------------------------------------------
    // Scans "Korvalund/Components" in the machine's shared data folder, then
    // in the user's; answers the number of modules found. A folder, and a
    // module, that group or others may write to, or that belongs to another
    // user than this one or root, is skipped: its code is never loaded.
    int32 scanComponentFolders();

    const CmLinkedList& getDescriptions() const { return descriptions; }

private:
    // Describes one module class from its record and adds the description.
    FComponentDescription* describeClass(FModule* module, const FPlugClassInfo2& record, const char* subPath,
                                         FNPath* classPath);
    // The init hooks, in the order added (not owned).
    static CmTLinkedList<IPluginInitHook*>& initHooks();

    CmLinkedList descriptions;     // owned, sorted by category and name
    CmLinkedList viewComponents;   // owned, in registration order
    // While scanComponentFolders walks a folder: its POSIX path, below which
    // only protected modules are accepted. Null otherwise.
    const char* trustedFolder = nullptr;
};
