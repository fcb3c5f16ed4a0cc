#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/INetAddressLookup.h"

// Tells the local host name and its IPv4 addresses, each once, in the order
// the resolver gives them. collectLocalAddresses is the routine behind it,
// also used by the network messenger. One thread at a time per object.
class NAddressLookupImp : public CmObject, public INetAddressLookup
{
    CM_REGISTERED_CLASS(NAddressLookupImp, CmObject)

public:
    // No more addresses than this are listed.
    static constexpr int32 kMaxAddresses = 64;

    NAddressLookupImp();
    NAddressLookupImp(const NAddressLookupImp& other);
    ~NAddressLookupImp() override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // INetAddressLookup
    int32 getLocalAddresses(const char** addresses, int32 capacity, const char** hostName) override;

    // Appends one owned CmString "a.b.c.d" per address of the local host
    // name to the list and sets the list to own its entries; the name goes
    // to hostName. False when the name cannot be read or resolved.
    static bool collectLocalAddresses(CmLinkedList& list, FString& hostName);

private:
    CmLinkedList addresses;
    FString hostName;
};
