#pragma once
#include <atomic>
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FLock.h"
#include "core/FString.h"

class FMessage;
class FStream;
class FUrl;
class FWorkerThread;
class NBroadcastRecvThread;
class NMessageRecvThread;
class NStream;

// A clock the network messenger may stamp messages with: any object that
// answers a current 64-bit count. Set one with NMessenger::setClock.
class NClock : public CmObject
{
public:
    virtual int64 getCount() = 0;
};

// One presence datagram as read: its kind, the sender's program, version,
// message port and host name, and the address fields it lists.
struct NPresence
{
    static constexpr int32 kHello = 1;
    static constexpr int32 kGoodbye = 2;

    int32 kind = 0;
    FString programName;
    FString programVersion;
    uint16 port = 0;
    FString hostName;
    std::vector<FString> addresses;
};

// Connects running instances of the program: once started, it takes message
// frames on a TCP port (6991) and presence datagrams on a UDP port (6990),
// announces itself with a hello and leaves with a goodbye; the peers heard
// are kept as "stmp" URLs, and any FMessage can be sent to a receiver
// registered by name with FMessenger on every peer (sendToAll). Made by
// class name and started with start; nothing listens or sends until then.
//
// Everything from the network is untrusted: by default both ports are bound
// to loopback only (the settings group "NMessenger", key "Network
// Interface", may name the IPv4 address of an interface to serve instead);
// connections are served side by side, each frame size- and time-limited
// (a silent peer delays nobody else), and may only create messages and
// strings; a frame reaches only "kNetMessengerName" and the receivers
// allowed with allowReceiver; peers are learnt from the source address of
// the packet, never from addresses it claims; peers and sending threads are
// capped.
//
// Threads: notify runs on the main thread; start, stop and destruction on
// one owner thread; sendToPeer, sendToAll and the peer operations from any.
class NMessenger : public CmObject
{
    CM_REGISTERED_CLASS(NMessenger, CmObject)

public:
    static constexpr uint16 kMessagePort = 6991;
    static constexpr uint16 kBroadcastPort = 6990;
    static constexpr const char* kReceiverName = "kNetMessengerName";
    static constexpr const char* kSettingsGroup = "NMessenger";
    static constexpr const char* kInterfaceKey = "Network Interface";

    // Formats: the 24-byte hello prefix and the goodbye text.
    static constexpr const char* kHelloPrefix = "ToneWright instance up: ";
    static constexpr const char* kGoodbyePrefix = "bye bye";
    static constexpr int32 kMaxDatagram = 1024;
    static constexpr int32 kMaxHostName = 128;
    // Limits on what peers may make this instance do.
    static constexpr int64 kMaxFrameBytes = 1 << 20;
    static constexpr int32 kFrameTimeout = 10000;
    static constexpr int32 kMaxPeers = 64;
    static constexpr int32 kMaxSenderThreads = 16;

    NMessenger();
    // A fresh, stopped messenger: neither threads, peers nor locks are shared.
    NMessenger(const NMessenger& other);
    NMessenger& operator=(const NMessenger&) = delete;
    ~NMessenger() override;

    // The first messenger made, until it is destroyed; null otherwise.
    static NMessenger* getGlobal();

    // Starts both receivers; true when the message port listens. True at
    // once when started already.
    bool start();
    void stop();
    bool isStarted() const { return messageReceiver != nullptr; }

    // The message port: 0 before listening, the port while listening,
    // 65535 when listening failed.
    uint16 getPort();
    void setPort(int32 value);
    // The ports start uses (tests choose free ones); before start.
    void setPorts(uint16 messagePort, uint16 broadcastPort);
    uint16 getConfiguredMessagePort() const { return configuredMessagePort; }
    // How long a connection may take for its frame (kFrameTimeout; tests
    // shorten it); before start.
    void setFrameTimeout(int32 milliseconds) { frameTimeout = milliseconds; }
    uint16 getConfiguredBroadcastPort() const { return configuredBroadcastPort; }
    // The address both ports serve (host byte order): loopback unless the
    // settings name an interface.
    uint32 getBindAddress() const { return bindAddress; }

    void setClock(CmObject* clock);
    CmObject* getClock() const { return clock; }
    // The clock's count; 0 without a clock.
    int64 getClockCount() const;

    bool addListener(CmObject* receiver);
    bool removeListener(CmObject* receiver);

    // Frames may reach kReceiverName and the receivers allowed here.
    void allowReceiver(const char* name);
    void disallowReceiver(const char* name);
    bool isReceiverAllowed(const char* name);

    void addPeer(const char* host, int32 port);
    void removePeer(const char* host, int32 port);
    bool hasPeer(const char* host, int32 port);
    int32 getPeerCount();

    // Send one message frame on a thread of its own; nothing while stopped.
    // Each send works on its own copy of the message.
    void sendToPeer(FUrl* url, const char* receiverName, FMessage* message);
    void sendToAll(const char* receiverName, FMessage* message);
    // Sending threads currently running, of every messenger.
    static int32 getSenderThreadCount();

    int32 notify(FMessage* message) override;

    FString getLocalHostName();
    bool resolveAddress(const char* hostName, FString& address);
    bool resolveHostName(const char* addressText, FString& name);
    int32 lookupHostName(const char* addressText, CmObject* receiver);
    // resolveHostName's work, for the name-lookup job too.
    static bool resolveName(const char* addressText, FString& name);

    // ---- the wire formats ----
    // One frame: the receiver name, an int32 0, the message. False when a
    // write failed.
    static bool writeFrame(FStream& stream, const char* receiverName, FMessage* message);
    // A new message (one reference for the caller) and its receiver name
    // from one frame; null when the frame is damaged, too long, too slow or
    // would create anything but messages and strings. The whole frame must
    // arrive within the time.
    static FMessage* readFrame(FStream& stream, FString& receiverName, int32 milliseconds = kFrameTimeout);
    // The same from the bytes a connection brought so far: Read gives the
    // message (one reference for the caller); Incomplete when the frame
    // needs more bytes; Damaged when no more bytes can make it whole.
    enum class FrameState
    {
        Incomplete,
        Read,
        Damaged,
    };
    static FrameState readReceivedFrame(const void* data, int64 size, FString& receiverName, FMessage*& message);
    // The text of a hello or goodbye, without its NUL.
    static FString makeDatagram(bool hello, const char* title, const char* version, uint16 port,
                                const char* hostName, const std::vector<FString>& addresses);
    // False for a datagram that is not the program's hello or goodbye.
    static bool parseDatagram(const void* data, int64 length, NPresence& presence);

    // ---- the receivers' work, also callable by tests ----
    // Reads one frame from an accepted connection and posts its message.
    void handleConnection(NStream& connection);
    // Posts a message read from the connection to the receiver its frame
    // named, when that is allowed; takes over the caller's reference.
    // count: the clock's count when the connection came.
    void deliverFrame(FMessage* message, const FString& receiverName, NStream& connection, int64 count);
    // One datagram from the sender's address (dotted text).
    void handleDatagram(const void* data, int64 length, const char* senderAddress);
    // Sends the hello or the goodbye now.
    void sendPresence(bool hello);

private:
    friend class NMessageRecvThread;
    friend class NBroadcastRecvThread;
    friend class NImportantMessageThread;

    void readSettings();
    bool isFrameAccepted(const FString& receiverName, FMessage* message);

    CmLinkedList peers;
    FWorkerThread* nameServer = nullptr;
    NMessageRecvThread* messageReceiver = nullptr;
    NBroadcastRecvThread* broadcastReceiver = nullptr;
    CmObject* clock = nullptr;
    FString localHostName;
    int32 group = 0;
    int32 messagePort = 0;
    FLock portLock;
    FLock peerLock;
    FLock allowedLock;
    FLock nameLock;
    bool registeredAsReceiver = false;
    std::atomic<int32> sendersRunning{0};
    std::vector<FString> allowedReceivers;
    std::atomic<bool> running{false};
    uint16 configuredMessagePort = kMessagePort;
    uint16 configuredBroadcastPort = kBroadcastPort;
    int32 frameTimeout = kFrameTimeout;
    uint32 bindAddress = 0x7F000001u;
    uint32 broadcastTarget = 0x7F000001u;
};
