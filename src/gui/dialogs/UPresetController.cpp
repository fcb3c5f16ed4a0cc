#include "gui/dialogs/UPresetController.h"

#include <cstring>

#include "gui/dialogs/UPresetListValue.h"

UPresetController::UPresetController(UPresetListValue* value) : presetValue(value) {}

UPresetController::~UPresetController()
{
    for (UValue* value : {storeValue, removeValue, renameValue})
        if (value)
            value->release();
    if (presetValue)
        presetValue->release();
}

CmObject* UPresetController::clone() const
{
    // The copy shares the preset value with a reference of its own and
    // makes its own command values.
    if (presetValue)
        presetValue->incRef();
    return new UPresetController(presetValue);
}

UValue* UPresetController::commandValue(UValue*& value)
{
    if (!value)
    {
        value = new UValue;
        value->setController(this, 0);
    }
    return value;
}

UValue* UPresetController::findValue(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "preset list") == 0)
        return presetValue;
    if (std::strcmp(name, "store preset") == 0)
        return commandValue(storeValue);
    if (std::strcmp(name, "remove preset") == 0)
        return commandValue(removeValue);
    if (std::strcmp(name, "rename preset") == 0)
        return commandValue(renameValue);
    return nullptr;
}

void UPresetController::update(CmObject* subject, int32 message)
{
    if (message == 1 && subject && subject == storeValue && storeValue->getValue() != 0 && presetValue)
        presetValue->storePreset();
}
