// The registries of the view, control and scheme classes that skins name.
#include "skin/FControlNode.h"
#include "skin/SkinAttributes.h"
#include "skin/UIWizard.h"

namespace {

// Each list owns its entries; they stay to the end of the program.
template <typename Entry>
CmILinkedList& registry()
{
    // The list is made on the first call, so a class can be registered while other static objects
    // are still being set up. Each Entry type gets a list of its own, and the list itself is never
    // deleted here.
    static CmILinkedList* list = [] {
        auto* made = new CmILinkedList;
        made->setOwnership(CmContainer::kOwned);
        return made;
    }();
    return *list;
}

// The first entry of the name; null for an empty name.
template <typename Entry>
Entry* findEntry(const char* name)
{
    if (!name || !*name)
        return nullptr;
    // The walk stops at the first match, so of two entries whose names compare equal the earlier
    // one in the list wins.
    for (CmILink* link = registry<Entry>().getFirst(); link; link = link->getNext())
    {
        auto* entry = static_cast<Entry*>(link);
        if (compareDefaultCase(entry->getName(), name) == 0)
            return entry;
    }
    return nullptr;
}

// Takes over the caller's entry: the list owns it after a successful append, and otherwise it is
// released here. After false the entry must not be used again.
template <typename Entry>
bool appendEntry(Entry* entry)
{
    if (registry<Entry>().append(entry))
        return true;
    entry->release();
    return false;
}

}  // namespace

bool UIWizard::registerViewClass(const char* name, UViewCreateFunction create)
{
    if (!name || !*name || !create)
        return false;
    return appendEntry(new UViewClass(name, create));
}

bool UIWizard::registerControlClass(const char* name, UControlCreateFunction create)
{
    if (!name || !*name || !create)
        return false;
    return appendEntry(new UControlClass(name, create));
}

// Only the name is checked. The scheme pointer may be null, unlike a create function, which is
// called without a further test.
bool UIWizard::registerSchemeClass(const char* name, UScheme* scheme)
{
    if (!name || !*name)
        return false;
    return appendEntry(new USchemeClass(name, scheme));
}

bool UIWizard::isViewClass(const char* name)
{
    return findEntry<UViewClass>(name) != nullptr;
}

bool UIWizard::isControlClass(const char* name)
{
    return findEntry<UControlClass>(name) != nullptr;
}

bool UIWizard::isSchemeClass(const char* name)
{
    return findEntry<USchemeClass>(name) != nullptr;
}

UScheme* UIWizard::findSchemeClass(const char* name)
{
    USchemeClass* entry = findEntry<USchemeClass>(name);
    return entry ? entry->getScheme() : nullptr;
}

// Null means that no class has this name, or that the create function itself returned null.
UView* UIWizard::createView(const char* className, FViewNode* node, IController* controller)
{
    UViewClass* entry = findEntry<UViewClass>(className);
    return entry ? entry->getCreateFunction()(node, controller) : nullptr;
}

UView* UIWizard::createControl(const char* className, FControlNode* node, IController* controller)
{
    UControlClass* entry = findEntry<UControlClass>(className);
    return entry ? entry->getCreateFunction()(node, controller) : nullptr;
}
