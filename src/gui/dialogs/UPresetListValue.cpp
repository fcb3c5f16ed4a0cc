#include "gui/dialogs/UPresetListValue.h"

#include "archive/FPresetList.h"
#include "devices/IPresetNameCallback.h"
#include "devices/IPresetStorage.h"

UPresetListValue::UPresetListValue(CmObject* owner, FPresetList* list, IPresetStorage* storage)
    : owner(owner), list(list), storage(storage)
{
}

CmObject* UPresetListValue::clone() const
{
    return new UPresetListValue(*this);
}

bool UPresetListValue::storePreset(const char*)
{
    if (!list || !storage)
        return false;
    FString name;
    // TODO: without a callback the user is asked for the name (the common
    // dialogs' text prompt, with the title); until then nothing is stored.
    if (!nameCallback || !nameCallback->getPresetName(owner, name) || name.isEmpty())
        return false;
    CmObject* object = storage->createPresetObject(owner);
    if (!object)
        return false;
    // The list takes over the object's reference, also when it refuses.
    return list->addPreset(object, name.text(), true, -1) >= 0;
}
