#include "io/NAddressLookupImp.h"

#include <memory>

#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "platform/net/HostNames.h"

CM_REGISTER_CLASS(NAddressLookupImp, CmObject, 0);

constinit const FUID INetAddressLookup::iid(0xBF9D436F, 0xF7924635, 0x89ED1234, 0x829B3E9F);

namespace {

// Components ask the host for INetAddressLookup and get a new lookup.
FUnknown* createLookupForComponent()
{
    return static_cast<INetAddressLookup*>(new NAddressLookupImp);
}

const bool lookupOffered =
    (addStartupFunction([] { FHostClasses::addClass(INetAddressLookup::iid, createLookupForComponent); }), true);

// Dial-up connections do not exist here; the terminator stays for units
// that name it.
const FTerminator dialUpEnd([] { return true; }, "NDialUpConnection");

}  // namespace

NAddressLookupImp::NAddressLookupImp()
{
    addresses.setOwnership(CmContainer::kOwned);
}

NAddressLookupImp::NAddressLookupImp(const NAddressLookupImp& other)
    : CmObject(other), INetAddressLookup(), hostName(other.hostName)
{
    addresses.setOwnership(CmContainer::kOwned);
}

NAddressLookupImp::~NAddressLookupImp() = default;

CmObject* NAddressLookupImp::clone() const
{
    return new NAddressLookupImp(*this);
}

int32 NAddressLookupImp::queryInterface(const uint8* iid, void** obj)
{
    if (obj && INetAddressLookup::iid.equals(iid)) {
        addRef();
        *obj = static_cast<INetAddressLookup*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 NAddressLookupImp::addRef()
{
    return CmObject::addRef();
}

int32 NAddressLookupImp::release()
{
    return CmObject::release();
}

int32 NAddressLookupImp::getLocalAddresses(const char** out, int32 capacity, const char** outName)
{
    addresses.removeAll();
    hostName = "";
    if (!out || capacity < 1 || !collectLocalAddresses(addresses, hostName)) {
        if (out && capacity >= 1)
            out[0] = nullptr;
        if (outName)
            *outName = nullptr;
        return 1;
    }
    int32 written = 0;
    const std::unique_ptr<CmIterator> walk(addresses.newIterator());
    while (!walk->isDone() && written < capacity - 1)
        out[written++] = static_cast<CmString*>(walk->next())->text();
    out[written] = nullptr;
    if (outName)
        *outName = hostName.text();
    return 0;
}

bool NAddressLookupImp::collectLocalAddresses(CmLinkedList& list, FString& name)
{
    list.setOwnership(CmContainer::kOwned);
    char text[129];
    if (!tw::platform::localHostName(text, sizeof text))
        return false;
    name = text;
    uint32 found[kMaxAddresses];
    const int32 count = tw::platform::resolveHostAddresses(text, found, kMaxAddresses);
    if (count < 0)
        return false;
    for (int32 i = 0; i < count; ++i) {
        char dotted[16];
        tw::platform::formatDottedAddress(found[i], dotted, sizeof dotted);
        list.append(new CmString(dotted));
    }
    return true;
}
