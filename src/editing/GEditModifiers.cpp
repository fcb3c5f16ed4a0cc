#include "editing/GEditModifiers.h"

#include "archive/FAttributes.h"
#include "containers/CmArray.h"
#include "containers/CmOrderedArray.h"
#include "editing/GEditModifierPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"

CM_REGISTER_CLASS(GEditModifiers, CmObject, 1);
CM_REGISTER_CLASS(GEditModifierPool, CmObject, 1);

namespace {

constexpr const char* kDragCategory = "Drag & Drop";
constexpr const char* kCopyAction = "Copy";
constexpr const char* kSharedCopyAction = "Shared Copy";
constexpr const char* kConstraintAction = "Constraint Direction";
constexpr const char* kSelectToolCategory = "Select Tool";

// Used while the "Drag & Drop" category does not exist.
constexpr int32 kDefaultCopy = 2;        // Option
constexpr int32 kDefaultSharedCopy = 3;  // Shift + Option
constexpr int32 kDefaultConstraint = 4;  // Command

UTranslatableString kTextEditing("Editing");

bool preferenceEnabled = false;

FStringIDAttribute* actionAt(const FAttributeList& actions, int32 index)
{
    const CmOrderedArray* list = *actions.cell();
    return list ? static_cast<FStringIDAttribute*>(list->at(index)) : nullptr;
}

// The "Drag & Drop" combination of an action, or its default while the
// category does not exist.
int32 dragModifiers(const char* action, int32 fallback)
{
    GEditModifiers* category = GEditModifierPool::instance().findCategory(kDragCategory);
    return category ? category->getModifiers(action) : fallback;
}

}  // namespace

// ---- GEditModifiers ----------------------------------------------------------

CmObject* GEditModifiers::clone() const
{
    return new GEditModifiers(*this);
}

GEditModifiers::GEditModifiers() = default;

GEditModifiers::GEditModifiers(const char* categoryName) : name(categoryName ? categoryName : "") {}

GEditModifiers::GEditModifiers(const GEditModifiers& other) : CmObject(other), name(other.name), actions(other.actions)
{
}

bool GEditModifiers::setModifiers(const char* action, int32 modifiers)
{
    return FAttributeList::setInt(actions.cell(), action, modifiers);
}

int32 GEditModifiers::getModifiers(const char* action) const
{
    const FStringIDAttribute* entry = FAttributeList::find(actions.cell(), action);
    return entry ? static_cast<int32>(entry->getInt()) : 0;
}

int32 GEditModifiers::countActions() const
{
    const CmOrderedArray* list = *actions.cell();
    return list ? list->getCount() : 0;
}

const char* GEditModifiers::getActionName(int32 index) const
{
    const FStringIDAttribute* entry = actionAt(actions, index);
    return entry ? entry->getName().text() : nullptr;
}

int32 GEditModifiers::getModifiersAt(int32 index) const
{
    const FStringIDAttribute* entry = actionAt(actions, index);
    return entry ? static_cast<int32>(entry->getInt()) : 0;
}

bool GEditModifiers::setModifiersAt(int32 index, int32 modifiers)
{
    FStringIDAttribute* entry = actionAt(actions, index);
    if (!entry)
        return false;
    entry->setInt(modifiers);
    return true;
}

bool GEditModifiers::addEntry(const char* action, int32 modifiers)
{
    if (!action || FAttributeList::find(actions.cell(), action))
        return false;
    return setModifiers(action, modifiers);
}

bool GEditModifiers::storeAttributes(FAttributes& attributes)
{
    const int32 count = countActions();
    for (int32 index = 0; index < count; ++index)
        attributes.setString(getActionName(index), modifiersToText(getModifiersAt(index)), true);
    return true;
}

bool GEditModifiers::restoreAttributes(FAttributes& attributes)
{
    // Only the actions the program registered: stored names it does not
    // know are left alone.
    const int32 count = countActions();
    for (int32 index = 0; index < count; ++index)
        if (const char* text = attributes.getString(getActionName(index)))
            setModifiersAt(index, modifiersFromText(text));
    return true;
}

FString GEditModifiers::modifiersToText(int32 modifiers)
{
    if (modifiers == 0)
        return FString("none");
    return FString(UController::getModifierText(modifiers));
}

int32 GEditModifiers::modifiersFromText(const char* text)
{
    return UController::parseModifierText(text);
}

// ---- GEditModifierPool -------------------------------------------------------

CmObject* GEditModifierPool::clone() const
{
    return new GEditModifierPool(*this);
}

GEditModifierPool::GEditModifierPool() : categories(new CmArray(0, 10))
{
    categories->setOwnership(CmContainer::kOwned);
}

// The owning array clones every category.
GEditModifierPool::GEditModifierPool(const GEditModifierPool& other)
    : CmObject(other), categories(new CmArray(*other.categories))
{
}

GEditModifierPool::~GEditModifierPool()
{
    categories->release();
}

GEditModifierPool& GEditModifierPool::instance()
{
    // Never destroyed: controls ask it until the last of them goes, which
    // may be after the static objects of this file.
    static auto* pool = new GEditModifierPool;
    return *pool;
}

GEditModifiers* GEditModifierPool::findCategory(const char* categoryName) const
{
    if (!categoryName)
        return nullptr;
    const int32 count = categories->getCount();
    for (int32 index = 0; index < count; ++index) {
        auto* category = static_cast<GEditModifiers*>(categories->at(index));
        if (FString(category->getName()).compare(categoryName) == 0)
            return category;
    }
    return nullptr;
}

bool GEditModifierPool::addCategory(GEditModifiers* category)
{
    if (!category)
        return false;
    if (this == &instance() && categories->getCount() == 0 && preferenceEnabled)
        if (GPreferenceManager* manager = GPreferenceManager::instance()) {
            const char* path[] = {kTextEditing.getText(), nullptr};
            manager->addValue(new GEditModifierPreference, path);
        }
    if (!categories->add(category)) {
        category->release();
        return false;
    }
    return true;
}

int32 GEditModifierPool::countCategories() const
{
    return categories->getCount();
}

GEditModifiers* GEditModifierPool::getCategoryAt(int32 index) const
{
    return static_cast<GEditModifiers*>(categories->at(index));
}

bool GEditModifierPool::addGroup(GEditModifiers* category)
{
    if (category && findCategory(category->getName())) {
        category->release();
        return false;
    }
    return addCategory(category);
}

bool GEditModifierPool::storeAttributes(FAttributes& attributes)
{
    const int32 count = countCategories();
    for (int32 index = 0; index < count; ++index) {
        GEditModifiers* category = getCategoryAt(index);
        attributes.storeObject(category->getName(), category);
    }
    return true;
}

bool GEditModifierPool::restoreAttributes(FAttributes& attributes)
{
    // Stored sets of categories the program did not register are ignored.
    const int32 count = countCategories();
    for (int32 index = 0; index < count; ++index) {
        GEditModifiers* category = getCategoryAt(index);
        attributes.restoreObject(category->getName(), category);
    }
    return true;
}

void GEditModifierPool::enableModifierPreference()
{
    preferenceEnabled = true;
}

bool GEditModifierPool::isModifierPreferenceEnabled()
{
    return preferenceEnabled;
}

void GEditModifierPool::registerDragModifiers(int32 copy, int32 sharedCopy, int32 constraint)
{
    auto* category = new GEditModifiers(kDragCategory);
    category->setModifiers(kCopyAction, copy);
    category->setModifiers(kSharedCopyAction, sharedCopy);
    category->setModifiers(kConstraintAction, constraint);
    instance().addCategory(category);
}

int32 GEditModifierPool::getCopyModifiers()
{
    return dragModifiers(kCopyAction, kDefaultCopy);
}

int32 GEditModifierPool::getSharedCopyModifiers()
{
    return dragModifiers(kSharedCopyAction, kDefaultSharedCopy);
}

int32 GEditModifierPool::getConstraintModifiers()
{
    return dragModifiers(kConstraintAction, kDefaultConstraint);
}

bool GEditModifierPool::setSelectToolModifier(const char* action, int32 modifiers)
{
    GEditModifierPool& pool = instance();
    GEditModifiers* category = pool.findCategory(kSelectToolCategory);
    if (!category) {
        category = new GEditModifiers(kSelectToolCategory);
        if (!pool.addCategory(category))
            return false;
    }
    return category->setModifiers(action, modifiers);
}

bool GEditModifierPool::isSelectToolModifier(const char* action)
{
    GEditModifiers* category = instance().findCategory(kSelectToolCategory);
    if (!category)
        return false;
    const int32 modifiers = category->getModifiers(action);
    return modifiers != 0 && modifiers == UController::getKeyModifiers();
}
