#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "devices/PPortID.h"

class PPort;
class PPortKey;
using PPortAddress = PPortKey;

// A stored description of a port: its ID plus type, subtype, system-name
// string, user name and role. It survives the port: the studio saves the
// descriptors of connected ports, and the registry matches them against live
// ports (matches) or builds alias ports from them when the port is missing.
// Write and read it through storeAttributes/restoreAttributes; fill it from a
// live port with setFromPort. Reference counted; main thread.
class PPortDescriptor : public CmObject
{
    CM_REGISTERED_CLASS(PPortDescriptor, CmObject)

public:
    PPortDescriptor() = default;
    PPortDescriptor(const PPortDescriptor& other) = default;

    bool restoreAttributes(FAttributes& attributes) override;
    bool storeAttributes(FAttributes& attributes) override;

    void setFromPort(PPort* port);
    bool setFromAddress(const PPortAddress& address, const char* typeName, bool isOutput);
    bool matches(PPort* port) const;

    const PPortID& getID() const { return id; }
    const FString& getType() const { return type; }
    const FString& getSubtype() const { return subtype; }
    const FString& getSysName() const { return sysName; }
    FString& getSysName() { return sysName; }
    const FString& getUserName() const { return userName; }
    const FString& getRole() const { return role; }

    void setID(const char* text) { id.assign(text); }
    void setType(const char* text) { type.assign(text); }
    void setSubtype(const char* text) { subtype.assign(text); }
    void setSysName(const char* text) { sysName.assign(text); }
    void setUserName(const char* text) { userName.assign(text); }
    void setRole(const char* text) { role.assign(text); }

private:
    PPortID id;
    FString type;
    FString subtype;
    FString sysName;
    FString userName;
    FString role;
};

// The descriptors read with the studio set-up, in stored order; the list owns
// them. Main thread.
class PPortDescriptorList : public CmObject
{
    CM_CLASS(PPortDescriptorList, CmObject)

public:
    PPortDescriptorList();
    PPortDescriptorList(const PPortDescriptorList& other);

    // Takes over the caller's reference; false (descriptor released) when the
    // list cannot grow.
    bool add(PPortDescriptor* descriptor);
    int32 getCount() const { return descriptors.getCount(); }
    PPortDescriptor* at(int32 index) const;
    // The first descriptor whose ID equals the text (default string
    // comparison), or null.
    PPortDescriptor* findByID(const FString& id) const;

private:
    CmArray descriptors;
};
