#include "editing/GEditModifierPreference.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "core/FInitializer.h"
#include "editing/GEditModifierView.h"
#include "editing/GEditModifiers.h"
#include "frame/UTranslatableString.h"

CM_REGISTER_CLASS(GEditModifierPreference, GPreference, 1);

namespace {

UTranslatableString kTextName("Tool Modifiers");

GEditModifierPool* defaults = nullptr;

}  // namespace

CmObject* GEditModifierPreference::clone() const
{
    return nullptr;
}

GEditModifierPreference::GEditModifierPreference() : GPreference(kTextName.getText()) {}

GEditModifierPreference::~GEditModifierPreference()
{
    if (workingCopy)
        workingCopy->release();
}

bool GEditModifierPreference::storeAttributes(FAttributes&)
{
    return false;
}

bool GEditModifierPreference::restoreAttributes(FAttributes&)
{
    return false;
}

void GEditModifierPreference::resetToDefault() {}

void GEditModifierPreference::apply() {}

UView* GEditModifierPreference::createEditor(const URect&)
{
    return nullptr;
}

void GEditModifierPreference::endEditing() {}

bool GEditModifierPreference::getStorageKey(FString&) const
{
    return false;
}

bool GEditModifierPreference::save()
{
    return false;
}

bool GEditModifierPreference::load()
{
    return false;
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

void GEditModifierPreference::storeToDefaults() {}

void GEditModifierPreference::restoreFromDefaults() {}

GEditModifierPool* GEditModifierPreference::getDefaults()
{
    return defaults;
}
