#include "gui/values/FController.h"

#include <cstring>

#include "gui/values/IValue.h"
#include "gui/values/UValue.h"

constinit const FUID IHostController::iid(0xB08C9B01, 0xB808459F, 0x8916F3C8, 0x44E358B1);

bool FController::isA(const char* name) const
{
    return name && std::strcmp(name, "FController") == 0;
}

bool FController::isKindOf(const char* name) const
{
    return FController::isA(name) || CmObject::isKindOf(name);
}

int32 FController::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IHostController::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IHostController*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

UValue* FController::findValue(const char*)
{
    return nullptr;
}

IValue* FController::getIValue(const char* name)
{
    UValue* value = findValue(name);
    return value ? toIValue(value) : nullptr;
}
