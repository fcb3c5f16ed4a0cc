#pragma once
#include "core/IComparer.h"

// Compares objects for components (IComparer): two interfaces are the same
// object when they lead to one framework object, or else to one FUnknown
// face. One static instance, offered through the host-class table; it
// counts no references. Main thread.
class UComparer final : public IComparer
{
public:
    constexpr UComparer() = default;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }

    int32 isSameObject(FUnknown* first, FUnknown* second) override;
    int32 compare(FUnknown* first, FUnknown* second, int32* result) override;

    static UComparer& instance();
};
