#pragma once
#include <atomic>

#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FTypesStringResult.h"

class PEvent;
class PPort;
class PPortID;
struct PPortConnectionList;

// The interface face of a port, for components that see ports only as
// FUnknowns: ask a port for IPort::iid and release the answer when done.
// Each operation is the PPort operation of that name. Main thread.
class IPort : public FUnknown
{
public:
    virtual bool getPortIDString(IStringResult* out) = 0;
    virtual bool isOfType(const char* type) = 0;
    virtual bool isOfSubtype(const char* subtype) = 0;
    virtual bool isOutput() = 0;
    virtual const char* getSystemNameText() = 0;
    virtual const char* getDeviceNameText() = 0;
    virtual const char* getDisplayNameText() = 0;
    virtual bool rename(const char* name) = 0;
    virtual bool isVisible() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isConnected() = 0;

    static const FUID iid;

protected:
    ~IPort() = default;
};

// One connection point of a device, joined to other ports by symmetric
// connections; sendEvent hands an event, on the calling thread, to every
// connected port. The device owns its ports (not referenced here).
//
// Threads: connections, names and flags change on the main thread (writers
// are serialised by one process-wide lock). sendEvent and the forwarding walk
// may run on any thread at the same time without a lock: the connection list
// is an immutable array replaced copy-on-write, and a replaced array is freed
// only after every walk that might still read it has ended (epoch counters;
// a walker never waits). Port numbering happens on the main thread.
class PPort : public CmObject, public IPort
{
public:
    // Abstract: the identity of CM_REGISTERED_CLASS with a pure clone.
    const char* getClassName() const override { return "PPort"; }
    bool isA(const char* name) const override { return name && std::strcmp(name, "PPort") == 0; }
    bool isKindOf(const char* name) const override { return PPort::isA(name) || CmObject::isKindOf(name); }
    static FClass classRecord;
    FClass* getClassMeta() const override { return &PPort::classRecord; }

    enum Flags : uint32
    {
        kInput = 0x01,
        kMulti = 0x02,
        kRegistered = 0x04,
        kHidden = 0x08,
        kExclusive = 0x10,
        kDisabled = 0x20,
        kSystemSocket = 0x40
    };

    PPort();
    PPort(CmObject* device, const char* systemName);
    PPort(const PPort& other);
    PPort& operator=(const PPort&) = delete;
    ~PPort() override;

    CmObject* clone() const override = 0;

    // FUnknown: answers the IPort face, the rest goes to CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    bool isOutput() override;
    virtual const char* getTypeName();
    bool isOfType(const char* type) override;
    virtual const char* getSubtypeName();
    bool isOfSubtype(const char* subtype) override;
    virtual bool getPortID(PPortID& out);
    virtual bool getUniqueID(FUID& out);
    virtual bool getDeviceName(FString& out);
    virtual void setSystemName(const char* name);
    virtual FString& getSystemName();
    virtual FString& getSystemNameString();
    virtual FString& getUserName();
    virtual void setUserName(const char* name);
    virtual void getDisplayName(FString& out);
    bool isVisible() override;
    void setVisible(bool visible) override;
    virtual bool open();
    virtual bool close();
    virtual void setEnabled(bool enabled);
    virtual void onConnectionEnabled(PPort* changed);
    virtual bool connect(PPort* other);
    virtual bool disconnect(PPort* other);
    virtual bool disconnectAll();
    virtual int32 getConnectionCount();
    virtual PPort* getConnection(int32 index);
    virtual void forwardToConnections(int32 key);
    virtual void forwardToDevicePorts(int32 key);
    virtual void notifyConnections(FMessage* message);
    virtual void sendEvent(PEvent* event);
    virtual int32 receiveEvent(PEvent* event);
    virtual bool storePortAttributes(FAttributes& attributes);
    virtual bool restorePortAttributes(FAttributes& attributes);
    virtual bool addConnection(PPort* other);
    virtual bool removeConnection(PPort* other);
    bool getPortIDString(IStringResult* out) override;
    const char* getDeviceNameText() override;
    const char* getSystemNameText() override;
    const char* getDisplayNameText() override;
    bool rename(const char* name) override;
    bool isConnected() override;

    void assignPortId();
    bool isConnectedTo(const PPort* other) const;
    void takeConnections(PPort* from);
    PPort* findRegisteredConnection(const PPort* port) const;
    bool hasExclusiveConnection() const;
    bool hasEnabledConnection() const;

    CmObject* getDevice() const { return device; }
    void setDevice(CmObject* d) { device = d; }
    uint32 getFlags() const { return flags.load(std::memory_order_relaxed); }
    void setFlags(uint32 f) { flags.fetch_or(f, std::memory_order_relaxed); }
    void clearFlags(uint32 f) { flags.fetch_and(~f, std::memory_order_relaxed); }
    bool hasFlag(uint32 f) const { return (getFlags() & f) != 0; }
    int32 getPortNumber() const { return portNumber; }

    // Frees connection arrays that no walk can reach any more; the writers
    // call it themselves. Main thread.
    static void collectRetiredConnections();

protected:
    CmObject* device;

private:
    // Replaces the connection array (writers only, under the writer lock).
    void publishConnections(PPortConnectionList* list);

    std::atomic<PPortConnectionList*> connections;
    std::atomic<uint32> flags;
    FString systemName;
    FString userName;
    int32 portNumber;
};

// A port that events go into (flag kInput). It keeps one connection: a new
// one replaces the old on both sides. Subclasses receive events through
// receiveEvent. Threads as PPort.
class PInput : public PPort
{
    CM_REGISTERED_CLASS(PInput, PPort)

public:
    PInput();
    PInput(CmObject* device, const char* systemName);
    PInput(const PInput& other) = default;
};

// A port that events come out of. It keeps one connection: a new one
// replaces the old on both sides; sendEvent hands events to it. Threads as
// PPort.
class POutput : public PPort
{
    CM_REGISTERED_CLASS(POutput, PPort)

public:
    POutput();
    POutput(CmObject* device, const char* systemName);
    POutput(const POutput& other) = default;
};

// An input that accepts several connections (flag kMulti), kept in the
// order they were made; a connection to an exclusive port still replaces
// them all. Threads as PPort.
class PMultiInput : public PInput
{
    CM_REGISTERED_CLASS(PMultiInput, PInput)

public:
    PMultiInput();
    PMultiInput(CmObject* device, const char* systemName);
    PMultiInput(const PMultiInput& other) = default;
};

// An output that accepts several connections (flag kMulti): sendEvent
// hands each event to all of them in the order they were made. Threads as
// PPort.
class PMultiOutput : public POutput
{
    CM_REGISTERED_CLASS(PMultiOutput, POutput)

public:
    PMultiOutput();
    PMultiOutput(CmObject* device, const char* systemName);
    PMultiOutput(const PMultiOutput& other) = default;
};
