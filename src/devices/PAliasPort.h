#pragma once
#include "core/CmObject.h"
#include "devices/PPort.h"

class PPortDescriptor;
class PPortRegistry;

// A port that stands in for a missing one: built by the registry from the
// stored descriptor of the missing port, it holds that port's connections
// until the real port registers (and takes them over), the user maps it to
// another port, or it is given up. When its last connection goes it posts
// "CheckAliasPort" to its registry, which removes it later on the main
// thread (never inside the connection change). Multi port; subtype "alias";
// its type is the descriptor's. Main thread.
class PAliasPort : public PPort
{
    CM_REGISTERED_CLASS(PAliasPort, PPort)

public:
    // For the class registry: an alias of nothing.
    PAliasPort();
    // Takes a reference to the descriptor. The registry (not referenced) is
    // told when the alias loses its last connection; null: the global one.
    explicit PAliasPort(PPortDescriptor* descriptor, PPortRegistry* registry = nullptr);
    PAliasPort(const PAliasPort& other);
    ~PAliasPort() override;

    const char* getTypeName() override;
    const char* getSubtypeName() override;
    bool getPortID(PPortID& out) override;
    bool getDeviceName(FString& out) override;
    FString& getSystemNameString() override;
    void getDisplayName(FString& out) override;
    bool removeConnection(PPort* other) override;

    PPortDescriptor* getDescriptor() const { return descriptor; }
    PPortRegistry* getRegistry() const { return registry; }
    void setRegistry(PPortRegistry* owner) { registry = owner; }

private:
    PPortDescriptor* descriptor = nullptr;
    PPortRegistry* registry = nullptr;
};

// One row of the missing-port mapping: an alias port (referenced), the port
// chosen to replace it (null: "Unmapped"; referenced, so a port that goes
// while the row is shown is never used after it was freed) and whether the
// choice is remembered for later runs ("Map Always"). Main thread.
class PPortMapping : public CmObject
{
    CM_CLASS(PPortMapping, CmObject)

public:
    explicit PPortMapping(PAliasPort* alias);
    PPortMapping(const PPortMapping& other);
    PPortMapping& operator=(const PPortMapping&) = delete;
    ~PPortMapping() override;

    PAliasPort* getAlias() const { return alias; }
    PPort* getTarget() const { return target; }
    // Takes a reference to the port; null: "Unmapped".
    void setTarget(PPort* port);
    bool isMapAlways() const { return mapAlways; }
    void setMapAlways(bool state) { mapAlways = state; }

    // Moves the alias's connections to the target (when there is one and it
    // is still registered) and, with "Map Always", records the mapping with
    // the registry. Answers whether anything changed.
    bool apply(PPortRegistry& registry);

private:
    PAliasPort* alias;
    PPort* target = nullptr;
    bool mapAlways = false;
};
