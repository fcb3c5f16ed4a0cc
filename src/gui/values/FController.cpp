#include "gui/values/FController.h"

constinit const FUID IHostController::iid(0x6C0B59E2, 0x1F7A4D38, 0xA2E5904B, 0x7D13C6AF);

CM_REGISTER_CLASS(FController, CmObject, 0);

CmObject* FController::clone() const
{
    return new FController(*this);
}

int32 FController::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IHostController::iid.equals(iid))
    {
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
