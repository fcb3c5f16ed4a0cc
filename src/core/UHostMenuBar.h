#pragma once
#include "core/CmObject.h"
#include "core/IHostMenuBar.h"

// The application's menu bar as components see it: command items that a
// component inserts carry its owner id in their data text, so that
// removeCommandItems finds them again. queryInterface also hands out the
// application's own IMenuBar. One is made per host-class lookup; the caller
// releases it. Main thread.
class UHostMenuBar : public IHostMenuBar, public CmObject
{
    CM_CLASS(UHostMenuBar, CmObject)

public:
    UHostMenuBar() = default;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 insertCommandItem(uint32 ownerId, const char* menuTitle, const char* itemTitle, int32 separatorPosition,
                            const char* category, const char* commandName) override;
    int32 removeCommandItems(uint32 ownerId) override;
};
