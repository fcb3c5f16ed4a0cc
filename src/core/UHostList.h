#pragma once
#include "containers/CmTArray.h"
#include "core/CmObject.h"
#include "core/IList.h"

// A list of interfaces offered to components (IList): it holds one
// reference to each element, keeps duplicates, and releases every element
// when it goes. A clone holds the same elements with references of its own.
// One is made per host-class lookup; the caller releases it. One thread at
// a time.
class UHostList : public IList, public CmObject
{
    CM_REGISTERED_CLASS(UHostList, CmObject)

public:
    UHostList();
    UHostList(const UHostList& other);
    UHostList& operator=(const UHostList&) = delete;
    ~UHostList() override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 getCount() override;
    FUnknown* getAt(int32 index) override;
    int32 add(FUnknown* element) override;
    int32 remove(FUnknown* element) override;

private:
    CmTArray<FUnknown*> elements;
};
