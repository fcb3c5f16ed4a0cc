#include "editing/GEditModifierPreference.h"

#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "core/FInitializer.h"
#include "editing/GEditModifierView.h"
#include "editing/GEditModifiers.h"
#include "frame/UTranslatableString.h"

CM_REGISTER_CLASS(GEditModifierPreference, GPreference, 1);

namespace {

UTranslatableString kEditModifierPreferenceName("Tool Modifiers");

GEditModifierPool* modifierDefaults = nullptr;

const FTerminator editModifierDefaultsTerminator(GEditModifierPreference::releaseDefaults, "GEditModifierPreference");

bool isEditModifierFileClass(const char* className)
{
    return className && std::strcmp(className, "FAttributes") == 0;
}

// Through the stored form, as a restore does: only the categories and
// actions the target has take the source's combinations.
void copyModifierPool(GEditModifierPool& source, GEditModifierPool& target)
{
    auto* attributes = new FAttributes;
    source.storeAttributes(*attributes);
    target.restoreAttributes(*attributes);
    attributes->release();
}

}  // namespace

CmObject* GEditModifierPreference::clone() const
{
    return nullptr;
}

GEditModifierPreference::GEditModifierPreference() : GPreference(kEditModifierPreferenceName.getText()) {}

GEditModifierPreference::~GEditModifierPreference()
{
    if (workingCopy)
        workingCopy->release();
}

bool GEditModifierPreference::storeAttributes(FAttributes& attributes)
{
    return editedPool().storeAttributes(attributes);
}

bool GEditModifierPreference::restoreAttributes(FAttributes& attributes)
{
    // The program registered its categories with their built-in
    // combinations before the first restore: those are the defaults.
    if (!modifierDefaults)
        modifierDefaults = new GEditModifierPool(GEditModifierPool::instance());
    editedPool().restoreAttributes(attributes);
    if (view)
        view->redrawVisible();
    return true;
}

void GEditModifierPreference::resetToDefault()
{
    if (!modifierDefaults || !workingCopy)
        return;
    copyModifierPool(*modifierDefaults, *workingCopy);
    if (view)
        view->update(workingCopy, 1);
}

void GEditModifierPreference::apply()
{
    if (workingCopy)
        copyModifierPool(*workingCopy, GEditModifierPool::instance());
}

UView* GEditModifierPreference::createEditor(const URect& frame)
{
    if (!workingCopy)
        workingCopy = new GEditModifierPool(GEditModifierPool::instance());
    URect pageFrame(frame);
    if (pageFrame.right - pageFrame.left < GEditModifierView::kMinimumWidth)
        pageFrame.right = pageFrame.left + GEditModifierView::kMinimumWidth;
    view = new GEditModifierView(pageFrame, workingCopy);
    return view;
}

void GEditModifierPreference::endEditing()
{
    if (workingCopy)
        workingCopy->release();
    workingCopy = nullptr;
    view = nullptr;
}

bool GEditModifierPreference::getStorageKey(FString& key) const
{
    key = kFileName;
    return true;
}

bool GEditModifierPreference::save()
{
    return FXmlArchive::saveObjectToFile(kFileName, kRootName, this, false);
}

bool GEditModifierPreference::load()
{
    // A missing or broken file reads nothing: the combinations stay. The
    // file holds nested sets of texts and may create no other objects.
    return FXmlArchive::loadObjectFromFile(kFileName, kRootName, this, isEditModifierFileClass);
}

UView* GEditModifierPreference::createView(const URect& frame)
{
    return createEditor(frame);
}

void GEditModifierPreference::closeView()
{
    endEditing();
}

bool GEditModifierPreference::isLeaf() const
{
    return false;
}

bool GEditModifierPreference::getIdentifier(FString& identifier) const
{
    return getStorageKey(identifier);
}

void GEditModifierPreference::storeToDefaults()
{
    save();
}

void GEditModifierPreference::restoreFromDefaults()
{
    load();
}

GEditModifierPool& GEditModifierPreference::editedPool() const
{
    return workingCopy ? *workingCopy : GEditModifierPool::instance();
}

GEditModifierPool* GEditModifierPreference::getDefaults()
{
    return modifierDefaults;
}

bool GEditModifierPreference::releaseDefaults()
{
    if (modifierDefaults)
        modifierDefaults->release();
    modifierDefaults = nullptr;
    return true;
}
