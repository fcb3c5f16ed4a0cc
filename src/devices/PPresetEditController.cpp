#include "devices/PPresetEditController.h"

#include <cstring>

bool PPresetEditController::isA(const char* name) const
{
    return name && std::strcmp(name, "PPresetEditController") == 0;
}

bool PPresetEditController::isKindOf(const char* name) const
{
    return PPresetEditController::isA(name) || CmObject::isKindOf(name);
}

bool PPresetEditController::setEnabled(bool state)
{
    if (!state && modified.getValue() != 0) {
        revert();
        modified.setValue(0);
    }
    enabled = state;
    return true;
}

UValue* PPresetEditController::findValue(const char* name)
{
    return name && std::strcmp(name, "Modified") == 0 ? &modified : nullptr;
}
