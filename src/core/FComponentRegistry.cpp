/*
 * Keeps a sorted list of component descriptions and turns a category with an index, name or
 * number, or a class identifier, into a description and from there into an instance. Registration
 * runs through addDescription, which reads the availability setting, inserts in order and tells
 * the application; the category lookups depend on that order. View creators sit in a second list
 * in registration order and are chosen by an object's class and a view type. Plug-in wrappers and
 * init hooks have lists of their own, built on first use. The first registry constructed becomes
 * the shared one.
 */
#include "core/FComponentRegistry.h"

#include <cstdio>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "containers/CmTLinkedList.h"
#include "core/CmDelegatingUnknown.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "core/FModule.h"
#include "core/FPluginComponent.h"
#include "core/IPluginInitHook.h"
#include "frame/UApplication.h"
#include "frame/UMenu.h"
#include "gui/values/UStringValue.h"
#include "io/FFileType.h"

namespace {

FComponentRegistry* theRegistry = nullptr;
// Set once the shared registry is destroyed, so that instance() answers null from then on and does
// not run through the definition of a static object that is already gone.
bool registryGone = false;

// The settings group that says which classes of a category are available.
void formatAvailableGroup(FString& group, const char* category)
{
    // A longer group name is cut to 255 characters. Reading and saving both build the name here,
    // so they still meet in the same group.
    char text[256];
    std::snprintf(text, sizeof text, "Components\\Category %s\\Available", category ? category : "");
    group = text;
}

// Answers true even without a registry, so a missing one does not count as a failed
// initialisation.
bool registerModuleFileType()
{
    if (FComponentRegistry* registry = FComponentRegistry::instance())
        FFileType::registerType(registry->getModuleFileType());
    return true;
}

FUnknown* provideComponentFactory()
{
    return FComponentRegistry::instance();
}

void offerRegistry()
{
    FHostClasses::addClass(IComponentFactory::iid, provideComponentFactory);
}

// The registry is built before main() so that it exists for every caller.
struct RegistrySetup
{
    RegistrySetup()
    {
        FComponentRegistry::instance();
        FComponentRegistry::getWrappers();
        addStartupFunction(offerRegistry);
    }
} registrySetup;

FPreInitializer registryPreInitializer(registerModuleFileType, "FComponentRegistry", 0);

}  // namespace

// ---- construction ----------------------------------------------------------------

FComponentRegistry::FComponentRegistry() : FModuleManager("Components")
{
    descriptions.setOwnership(CmContainer::kOwned);
    viewComponents.setOwnership(CmContainer::kOwned);
    if (!theRegistry)
        theRegistry = this;
}

FComponentRegistry::~FComponentRegistry()
{
    // Both lists are emptied while theRegistry is still set, so code that runs as an entry is
    // released can still reach this registry through instance().
    viewComponents.removeAll();
    descriptions.removeAll();
    if (theRegistry == this) {
        theRegistry = nullptr;
        registryGone = true;
    }
}

FComponentRegistry* FComponentRegistry::instance()
{
    if (!theRegistry && !registryGone) {
        // The constructor stores the object in theRegistry itself, which is why the variable is
        // not used here.
        static FComponentRegistry registry;
    }
    return theRegistry;
}

int32 FComponentRegistry::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    // Both identifiers get the address of the IComponentFactory base. The cast matters because a
    // void* keeps no type, and a caller will use the address as that interface.
    if (FUnknown::iid.equals(iid) || IComponentFactory::iid.equals(iid)) {
        *obj = static_cast<IComponentFactory*>(this);
        return 0;
    }
    *obj = nullptr;
    return -1;
}

// ---- lookups -------------------------------------------------------------------------
// The descriptions are sorted by category, so a category's classes form one
// run: a walk stops at the first description after it.

namespace {
// Calls visit for each description of the category until it answers true, and returns that
// description, or null when none did. With categories A, B, B, C and a search for B, it skips A,
// visits both B entries and stops at C. A visitor that only collects answers false throughout. It
// must not add or remove descriptions during the walk.
template <typename Visit>
FComponentDescription* walkCategory(const CmLinkedList& list, const char* category, Visit visit)
{
    bool inRun = false;
    CmIterator* iterator = list.newIterator();
    FComponentDescription* found = nullptr;
    while (!iterator->isDone()) {
        auto* description = static_cast<FComponentDescription*>(iterator->next());
        if (description->getCategoryText().compare(category) != 0) {
            if (inRun)
                break;
            continue;
        }
        inRun = true;
        if (visit(description)) {
            found = description;
            break;
        }
    }
    // Both ways of leaving the loop come through here; a return from inside it would leak the
    // iterator.
    delete iterator;
    return found;
}
}  // namespace

int32 FComponentRegistry::countClasses(const char* category)
{
    // Scans the modules before counting, whereas the lookups below take the list as it stands. A
    // description added later can sort in before others and shift their indexes, so an index is
    // good only until the next registration.
    scanModules();
    int32 count = 0;
    walkCategory(descriptions, category, [&count](FComponentDescription*) {
        ++count;
        return false;
    });
    return count;
}

FComponentDescription* FComponentRegistry::findClass(const char* category, int32 index) const
{
    if (index < 0)
        return nullptr;
    // Index 2 is tested as 2, 1 and 0, so the third class of the category matches; an index past
    // the end gives null.
    return walkCategory(descriptions, category, [&index](FComponentDescription*) { return index-- == 0; });
}

FComponentDescription* FComponentRegistry::findClassNamed(const char* category, const char* name) const
{
    return walkCategory(descriptions, category, [name](FComponentDescription* description) {
        return FTypes::String(description->getName()).compare(name, 2) == 0;
    });
}

FComponentDescription* FComponentRegistry::findClassByNumber(const char* category, int32 number) const
{
    // getNumber hands out a number to a description that has none yet, so this search can itself
    // assign some. If three classes are unnumbered and the next number is 1, a search for 2
    // numbers the first two, returns the second and leaves the third without one.
    return walkCategory(descriptions, category,
                        [number](FComponentDescription* description) { return description->getNumber() == number; });
}

FComponentDescription* FComponentRegistry::findClassByID(const FUID& classId) const
{
    // Identifiers play no part in the sort order, so the whole list is searched and the first
    // match wins.
    for (int32 i = 0, count = descriptions.getCount(); i < count; ++i) {
        auto* description = static_cast<FComponentDescription*>(descriptions.at(i));
        if (description->getClassID() == classId)
            return description;
    }
    return nullptr;
}

const char* FComponentRegistry::getClassName(const char* category, int32 index)
{
    FComponentDescription* description = findClass(category, index);
    return description ? description->getName() : nullptr;
}

const char* FComponentRegistry::getClassNameByID(const FUID& classId) const
{
    FComponentDescription* description = findClassByID(classId);
    return description ? description->getName() : nullptr;
}

int32 FComponentRegistry::getCardinality(const char* category, int32 index) const
{
    FComponentDescription* description = findClass(category, index);
    // An unknown class answers 1, so this value does not tell whether the class exists.
    return description ? description->getCardinality() : 1;
}

bool FComponentRegistry::isClassUsed(const FUID& classId) const
{
    FComponentDescription* description = findClassByID(classId);
    // Reports the available flag, not whether instances exist. The lookups ignore that flag, so a
    // class switched off in the settings is still found.
    return description && description->isAvailable();
}

// ---- creation ---------------------------------------------------------------------------

CmObject* FComponentRegistry::createInstance(CmObject* context, const char* category, int32 index)
{
    FComponentDescription* description = findClass(category, index);
    return description ? description->createInstance(context) : nullptr;
}

CmObject* FComponentRegistry::createInstanceNamed(CmObject* context, const char* category, const char* name)
{
    FComponentDescription* description = findClassNamed(category, name);
    return description ? description->createInstance(context) : nullptr;
}

CmObject* FComponentRegistry::createInstanceByID(CmObject* context, const FUID& classId)
{
    FComponentDescription* description = findClassByID(classId);
    return description ? description->createInstance(context) : nullptr;
}

namespace {
// The new object when it is of the required class; otherwise it is released.
CmObject* keepTyped(CmObject* object, const char* requiredClass)
{
    // Takes over the caller's reference: a null or fitting object passes through, and a derived
    // class fits too. A rejected object was still created, so the effects of its creation remain.
    if (!object || object->isKindOf(requiredClass))
        return object;
    object->decRef();
    return nullptr;
}
}  // namespace

CmObject* FComponentRegistry::createTypedInstance(const char* requiredClass, CmObject* context, const char* category,
                                                  int32 index)
{
    return keepTyped(createInstance(context, category, index), requiredClass);
}

CmObject* FComponentRegistry::createTypedInstanceNamed(const char* requiredClass, CmObject* context,
                                                       const char* category, const char* name)
{
    return keepTyped(createInstanceNamed(context, category, name), requiredClass);
}

CmObject* FComponentRegistry::createTypedInstanceByID(const char* requiredClass, CmObject* context,
                                                      const FUID& classId)
{
    return keepTyped(createInstanceByID(context, classId), requiredClass);
}

FUnknown* FComponentRegistry::createInstanceByName(const char* category, const char* name)
{
    FComponentDescription* description = findClassNamed(category, name);
    // Built-in descriptions share the list but have no createPluginInstance; the class test is
    // what makes the downcast below valid.
    if (!description || !description->isKindOf("FPluginComponent"))
        return nullptr;
    return static_cast<FPluginComponent*>(description)->createPluginInstance(false);
}

FUnknown* FComponentRegistry::createPluginInstanceByID(const FUID& classId, bool wrap)
{
    FComponentDescription* description = findClassByID(classId);
    if (!description || !description->isKindOf("FPluginComponent"))
        return nullptr;
    return static_cast<FPluginComponent*>(description)->createPluginInstance(wrap);
}

int32 FComponentRegistry::releaseInstance(FUnknown* object)
{
    return object ? object->release() : 0;
}

FComponentDescription* FComponentRegistry::findClassForObject(CmObject* object, const char* category) const
{
    if (!object)
        return nullptr;
    // The exact class is tried over the whole category first, because a base class may sort
    // earlier. For an object of class B derived from A, with both described, a single isKindOf
    // walk would stop at A, while this pass finds B.
    FComponentDescription* exact = walkCategory(descriptions, category, [object](FComponentDescription* description) {
        return object->isA(description->getName());
    });
    if (exact)
        return exact;
    // Among several described base classes the first by name wins, which need not be the nearest
    // one.
    return walkCategory(descriptions, category, [object](FComponentDescription* description) {
        return object->isKindOf(description->getName());
    });
}

CmObject* FComponentRegistry::createInstanceForObject(CmObject* object, const char* category)
{
    FComponentDescription* description = findClassForObject(object, category);
    // The object serves twice, as the key of the search and as the context of the new instance.
    return description ? description->createInstance(object) : nullptr;
}

// ---- registration ---------------------------------------------------------------------

bool FComponentRegistry::registerClass(const char* category, const char* name, int32 cardinality,
                                       FComponentCreateFunction create, const FUID* classId)
{
    return addDescription(new FComponentDescription(category, name, cardinality, create, classId));
}

// Takes over the caller's reference whatever the outcome: the list owns an added description and a
// refused one is released. After false the caller must not use the pointer again.
bool FComponentRegistry::addDescription(FComponentDescription* description)
{
    if (!description)
        return false;
    FString group;
    formatAvailableGroup(group, description->getCategory());
    // Read without making the group: most categories never have one.
    int32 value = 1;
    if (FDefaultPool* pool = FDefaultPool::instance())
        if (FDefaults* settings = pool->getGroup(group.text(), 0, false))
            settings->getInt(description->getName(), value);
    // Set before the insertion and the notice below, so the application already sees the final
    // state. Without a settings pool or a group for the category the value stays 1 and the class
    // is available.
    description->setAvailable(value != 0);
    const bool added = descriptions.addSorted(description);
    if (added)
        if (UApplication* application = UApplication::getApplication())
            application->onComponentRegistered(description);
    if (!added)
        description->release();
    return added;
}

void FComponentRegistry::saveAvailability(const char* category)
{
    FDefaultPool* pool = FDefaultPool::instance();
    if (!pool)
        return;
    FString group;
    formatAvailableGroup(group, category);
    // Writes to the same group and key that addDescription reads, so the state comes back when the
    // class is next registered. Until this runs, a changed flag lives only in the description.
    walkCategory(descriptions, category, [pool, &group](FComponentDescription* description) {
        pool->setInt(group.text(), description->getName(), description->isAvailable() ? 1 : 0);
        return false;
    });
}

bool FComponentRegistry::registerView(const char* className, const char* viewType, const char* name,
                                      FViewCreateFunction create)
{
    auto* component = new FViewComponent(className, viewType, name, create);
    // Appended, not sorted: the order of registration decides which view an index selects.
    const bool added = viewComponents.append(component);
    if (!added)
        component->release();
    return added;
}

// ---- view components ----------------------------------------------------------------

UView* FComponentRegistry::createView(CmObject* object, int32 context, const char* viewType, int32 index)
{
    if (!object)
        return nullptr;
    // First the exact class, then its base classes; the index counts the
    // entries passed over in both passes.
    for (int pass = 0; pass < 2; ++pass) {
        for (int32 i = 0, count = viewComponents.getCount(); i < count; ++i) {
            auto* component = static_cast<FViewComponent*>(viewComponents.at(i));
            const char* className = component->getObjectClassName().text();
            const bool matches = pass == 0 ? object->isA(className) : object->isKindOf(className);
            if (!matches || component->getViewType().compare(viewType) != 0)
                continue;
            // With index 1 and two exact matches, the first is passed over and the second creates
            // the view. A negative index acts like 0.
            if (index-- > 0)
                continue;
            // An entry without a create function is treated like one whose function returned null.
            if (FViewCreateFunction create = component->getCreateFunction())
                if (UView* view = create(object, context))
                    return view;
            // After a failure in the first pass, the second starts at the front of the list and
            // tries its first match. A failure in the second pass ends the search with null.
            index = 0;
            break;
        }
    }
    return nullptr;
}

int32 FComponentRegistry::countViews(CmObject* object, const char* viewType) const
{
    int32 count = 0;
    // The object test sits in the loop condition, so a null object gives 0 without touching an
    // entry.
    for (int32 i = 0, total = viewComponents.getCount(); object && i < total; ++i) {
        auto* component = static_cast<FViewComponent*>(viewComponents.at(i));
        if (object->isKindOf(component->getObjectClassName().text()) && component->getViewType().compare(viewType) == 0)
            ++count;
    }
    return count;
}

const char* FComponentRegistry::getViewName(CmObject* object, const char* viewType, int32 index) const
{
    for (int32 i = 0, total = viewComponents.getCount(); object && i < total; ++i) {
        auto* component = static_cast<FViewComponent*>(viewComponents.at(i));
        // The index is lowered only when class and view type both match, because && stops at the
        // first false test. It therefore counts matching entries, the same ones countViews counts,
        // and a negative index finds nothing.
        if (object->isKindOf(component->getObjectClassName().text()) &&
            component->getViewType().compare(viewType) == 0 && index-- == 0)
            return component->getName().text();
    }
    return nullptr;
}

// ---- lists for the user interface ---------------------------------------------------

UMenu* FComponentRegistry::createClassMenu(const char* category, CmObject* target)
{
    auto* menu = new UMenu;
    int32 index = 0;
    walkCategory(descriptions, category, [menu, target, &index](FComponentDescription* description) {
        // The item carries the class's position in the category, the index findClass takes. That
        // position can shift with later registrations, the identifier set below does not.
        if (UMenuItem* item = menu->appendItem(description->getName(), index, target, nullptr, 0)) {
            // The item's second text names the class for good.
            char id[FUID::kHexTextSize];
            description->getClassID().formatHex(id);
            item->setName(id);
        }
        // Counts even when no item was made, so later items keep the index of their class.
        ++index;
        return false;
    });
    // An unknown or empty category gives null and no empty menu; otherwise the caller receives the
    // menu with its first reference.
    if (menu->getItemCount() == 0) {
        menu->release();
        return nullptr;
    }
    return menu;
}

UStringListValue* FComponentRegistry::createClassList(const char* category)
{
    auto* list = new UStringListValue;
    // The names come in the order of findClass, without an identifier, so a position in the list
    // is reliable only while no class is added.
    walkCategory(descriptions, category, [list](FComponentDescription* description) {
        list->addString(description->getName());
        return false;
    });
    if (list->countStrings() == 0) {
        list->release();
        return nullptr;
    }
    return list;
}

// ---- plug-in wrappers and init hooks --------------------------------------------------

namespace {
// Plain pointers that are null before any static initialiser runs. Another unit may therefore add
// wrappers or hooks before this unit's own initialisers, and the lists are not reset afterwards.
CmLinkedList* wrapperList = nullptr;
CmTLinkedList<IPluginInitHook*>* hookList = nullptr;

}  // namespace

CmTLinkedList<IPluginInitHook*>& FComponentRegistry::initHooks()
{
    if (!hookList)
        hookList = new CmTLinkedList<IPluginInitHook*>;
    // The list holds bare pointers, so a hook must stay alive until it is removed.
    return *hookList;
}

CmLinkedList& FComponentRegistry::getWrappers()
{
    if (!wrapperList) {
        wrapperList = new CmLinkedList;
        // Unlike the hooks, the wrappers belong to their list, so the add functions below can hand
        // over new objects and keep nothing.
        wrapperList->setOwnership(CmContainer::kOwned);
    }
    return *wrapperList;
}

void FComponentRegistry::addWrapperForCategory(const char* category, FPluginWrapFunction function)
{
    // The unset interface identifier marks this as a category wrapper; wrapObject skips it for
    // that reason.
    getWrappers().append(new FPluginWrapper(category, FUID(), function));
}

void FComponentRegistry::addWrapperForInterface(const FUID& iid, FPluginWrapFunction function)
{
    getWrappers().append(new FPluginWrapper(nullptr, iid, function));
}

CmObject* FComponentRegistry::wrapObject(FUnknown* object)
{
    if (!object)
        return nullptr;
    CmLinkedList& wrappers = getWrappers();
    for (int32 i = 0, count = wrappers.getCount(); i < count; ++i) {
        auto* wrapper = static_cast<FPluginWrapper*>(wrappers.at(i));
        // Skips category wrappers as well as interface wrappers that do not apply to this object.
        if (!wrapper->getInterfaceID().isSet() || !wrapper->appliesToObject(object))
            continue;
        auto* delegating = new CmDelegatingUnknown(object);
        CmObject* result = wrapper->getFunction() ? wrapper->getFunction()(delegating, nullptr) : nullptr;
        // On success the delegating object is left to the wrap function's result; on null it is
        // released here. A wrap function that answers null must therefore not release it itself.
        if (!result)
            delegating->release();
        // The first wrapper that applies decides, even when its result is null; later ones are not
        // tried.
        return result;
    }
    return nullptr;
}

void FComponentRegistry::addInitHook(IPluginInitHook* hook)
{
    if (hook)
        initHooks().append(hook);
}

void FComponentRegistry::removeInitHook(IPluginInitHook* hook)
{
    // Going through initHooks() means that a removal before any hook was added meets an empty
    // list, not a null pointer.
    initHooks().remove(hook);
}
