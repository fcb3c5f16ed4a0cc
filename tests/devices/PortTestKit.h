/*
 * Gives port tests a port whose answers the test sets, and a listener that records what it is
 * told. The port answers type and subtype from its own strings and hands out its role through an
 * embedded object that forwards interface queries and reference counting to the port. Clones keep
 * the settings but get a role object of their own.
 */
#pragma once
#include <string>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "devices/IPortRegistry.h"
#include "devices/IPortRole.h"
#include "devices/PPort.h"

namespace porttest {

// A port with a settable type, subtype and role; an output (data enters the
// system there) unless made as an input. Multi by default.
class TestPort : public PPort
{
    CM_CLASS(TestPort, PPort)

public:
    TestPort(CmObject* device, const char* name, bool input, const char* typeName = "midi",
             const char* subtypeName = "system", bool multi = true)
        : PPort(device, name), type(typeName ? typeName : ""), subtype(subtypeName ? subtypeName : ""),
          hasType(typeName != nullptr), hasSubtype(subtypeName != nullptr)
    {
        if (input)
            setFlags(kInput);
        if (multi)
            setFlags(kMulti);
    }
    // roleFace is bound to this instead of being copied: a copied face would keep other as its
    // owner, so role queries and reference counts on the clone would land on the original.
    TestPort(const TestPort& other)
        : PPort(other), type(other.type), subtype(other.subtype), hasType(other.hasType),
          hasSubtype(other.hasSubtype), role(other.role), roleFace(this)
    {
    }

    // Null and empty stay distinct: a null typeName in the constructor gives null here, an empty
    // one gives an empty string.
    const char* getTypeName() override { return hasType ? type.c_str() : nullptr; }
    const char* getSubtypeName() override { return hasSubtype ? subtype.c_str() : nullptr; }

    // Answers IPortRole when a role is set.
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (obj && !role.empty() && IPortRole::iid.equals(iid)) {
            // The face has no count of its own, so the reference is taken on the port, and
            // release() on the face gives it back there.
            addRef();
            *obj = static_cast<IPortRole*>(&roleFace);
            return 0;
        }
        return PPort::queryInterface(iid, obj);
    }
    void setRole(const char* text) { role = text; }

private:
    struct RoleFace : IPortRole
    {
        explicit RoleFace(TestPort* port) : owner(port) {}
        virtual ~RoleFace() = default;
        int32 queryInterface(const uint8* iid, void** obj) override { return owner->queryInterface(iid, obj); }
        int32 addRef() override { return owner->addRef(); }
        int32 release() override { return owner->release(); }
        const char* getRole() override { return owner->role.c_str(); }
        TestPort* owner;
    };

    std::string type;
    std::string subtype;
    bool hasType;
    bool hasSubtype;
    std::string role;
    RoleFace roleFace{this};
};

inline CmObject* TestPort::clone() const
{
    return new TestPort(*this);
}

// Records what a registry tells its listeners.
class NotificationLog : public IPortRegistryNotification
{
public:
    void onPortRegistryChange(PPort* port, int32 code) override
    {
        // Both vectors grow together, so ports[i] and codes[i] belong to the same call. No
        // reference is taken on the port.
        ports.push_back(port);
        codes.push_back(code);
    }
    std::vector<PPort*> ports;
    std::vector<int32> codes;
};

}  // namespace porttest
