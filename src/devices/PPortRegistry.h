#pragma once
#include "containers/CmArray.h"
#include "containers/CmTArray.h"
#include "core/CmObject.h"
#include "devices/IPortRegistry.h"
#include "devices/PPortDescriptor.h"
#include "devices/PPortID.h"

class CmContainer;
class PAliasPort;
class PPortQuery;
class PPortKey;
using PPortAddress = PPortKey;

// A stored mapping of a missing port (SourceID) to the port that stands in
// for it (DestID), kept in "Port Setup". Restoring fails when either key is
// absent. Main thread.
class PPortIDMapping : public CmObject
{
    CM_REGISTERED_CLASS(PPortIDMapping, CmObject)

public:
    PPortIDMapping() = default;
    PPortIDMapping(const char* source, const char* dest) : sourceID(source), destID(dest) {}
    PPortIDMapping(const PPortIDMapping& other) = default;

    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    const PPortID& getSourceID() const { return sourceID; }
    const PPortID& getDestID() const { return destID; }

private:
    PPortID sourceID;
    PPortID destID;
};

// The one list of every port that devices have published, and the keeper of
// what must outlive a port: the settings of system ports, the user's mappings
// of missing ports, and the descriptors of connected ports saved with the
// studio. A stored connection to a missing port is held by an alias port
// (PAliasPort) until the real port registers, the user maps it, or it is
// given up. Reach it with PPortRegistry::instance() (built on first use) or,
// from a component, through IPortRegistry. Listeners: add an
// IPortRegistryNotification, or become a dependent (changes are deferred
// with the notification code). "Port Setup" is read by a pre-initializer and
// written by a save hook of the settings pool.
// Main thread only; alias removal is deferred through the messenger
// ("CheckAliasPort") so it never happens inside a connection change.
class PPortRegistry : public CmObject, public IPortRegistry
{
    CM_CLASS(PPortRegistry, CmObject)

public:
    static constexpr const char* kPortSetupFile = "Port Setup";
    static constexpr const char* kPortSetupRoot = "PortSetup";

    // The global registry, built on first use.
    static PPortRegistry* instance();
    // The global registry when it has been built, else null (ports ask this
    // before notifying, so that no registry is built for them).
    static PPortRegistry* existingInstance();

    PPortRegistry();
    PPortRegistry(const PPortRegistry& other);
    ~PPortRegistry() override;

    // FUnknown
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    // IPortRegistry
    int32 countPorts() override;
    IPort* getPortAt(int32 index) override;
    IPort* findPortByID(const char* id) override;
    int32 unregister(FUnknown* port) override;
    int32 makePortID(IStringResult* result, const char* device, const char* name, bool isOutput) override;

    // Handles "CheckAliasPort".
    int32 notify(FMessage* message) override;

    // False when the list cannot grow.
    virtual bool addNotification(IPortRegistryNotification* object);
    virtual bool removeNotification(IPortRegistryNotification* object);

    bool registerPort(PPort* port);
    bool unregisterPort(PPort* port);
    PPort* getPort(int32 index) const;
    PPort* findPortByNumber(int32 number) const;
    bool collectPorts(const PPortQuery& query, CmContainer& container) const;
    PPort* findPort(const PPortID& id, bool create);
    void notifyPortChange(PPort* port, int32 code);
    PAliasPort* makeAliasFor(PPort* port, bool takeConnections);
    void addMapping(const char* sourceID, const char* destID);
    void removeDeviceAliases(CmObject* deviceNode);
    bool storeDescriptors(FAttributes& attributes);
    bool restoreDescriptors(FAttributes& attributes);
    void dropDescriptors();
    bool restorePortList(CmContainer& container, const char* group, const char* key);
    void storePortList(CmContainer& container, const char* group, const char* key);
    void resolveMissingPorts(bool interactive, const char* type);
    bool makePortAddress(PPort* port, PPortAddress& address);
    bool makeConnectedPortAddress(PPort* port, PPortAddress& address);
    bool connectToAddress(PPort* port, const PPortAddress& address, bool create);

    // "Port Setup" in the settings folder. loadPortSetup answers false when
    // the file is missing or unreadable (settings and mappings stay as they
    // were); savePortSetup false when writing failed.
    bool loadPortSetup();
    bool savePortSetup();
    // Entries of the last loadPortSetup that were skipped as malformed.
    int32 getSkippedSetupEntries() const { return skippedSetupEntries; }

    // Also used by PAliasPort and tests.
    void postCheckAliasPort(PAliasPort* alias);
    bool removeAliasIfUnused(PPort* port);
    PAliasPort* createAliasPort(PPortDescriptor* descriptor);
    PPort* resolveMissingPort(const PPortID& id, bool create);
    void storePortSettings(PPort* port);

    int32 countAliasPorts() const { return aliasPorts.getCount(); }
    PAliasPort* getAliasPort(int32 index) const;
    int32 countMappings() const { return mappings.getCount(); }
    PPortIDMapping* getMapping(int32 index) const;
    PPortDescriptorList* getDescriptors() const { return descriptors; }
    // The stored settings of the system port with that ID, or null.
    FAttributes* findPortSettings(const PPortID& id) const;

private:
    int32 indexOfPort(const PPort* port) const;
    PAliasPort* findAliasByID(const PPortID& id) const;

    CmArray ports{20, 20};
    CmArray aliasPorts{10, 10};
    CmArray mappings{0, 10};
    CmArray portSettings{0, 10};
    CmTArray<IPortRegistryNotification*> notifications{0, 10};
    PPortDescriptorList* descriptors = nullptr;
    int32 skippedSetupEntries = 0;
};
