#pragma once
#include "core/CmObject.h"

// One IPv4 socket descriptor with its blocking mode and closed flag. Results
// of 0 mean success; -3001 a socket that could not be made, -3004 an address
// that could not be read. Addresses and ports are in host byte order.
//
// A clone is a second handle on the same socket: both share the descriptor
// and the closed flag, so close from either closes it once for both, and the
// descriptor is given back to the system when the last handle goes. Closing
// shuts the connection down at once (blocked calls in other threads return);
// the descriptor number itself stays reserved until then, so a late call of
// a woken thread can never reach an unrelated descriptor.
//
// Threads: one thread uses a socket; close (and wait, to be woken by it) may
// come from another.
class NSocket : public CmObject
{
    CM_REGISTERED_CLASS(NSocket, CmObject)

public:
    static constexpr int32 kCreateFailed = -3001;
    static constexpr int32 kAddressFailed = -3004;

    static constexpr int32 kFamilyInet = 2;
    static constexpr int32 kTypeStream = 1;
    static constexpr int32 kTypeDatagram = 2;
    static constexpr int32 kProtocolTcp = 6;

    // What wait waits for.
    static constexpr int32 kWaitReadable = 0;
    static constexpr int32 kWaitWritable = 1;
    static constexpr int32 kWaitExceptional = 2;

    // Without a descriptor.
    NSocket();
    // A second handle on the other's socket.
    NSocket(const NSocket& other);
    NSocket& operator=(const NSocket&) = delete;
    ~NSocket() override;

    // A new descriptor (family 2 only); 0 or kCreateFailed. A socket that
    // had one closes it first.
    int32 create(int32 family, int32 type, int32 protocol);
    // Shuts down and closes; later calls do nothing.
    void close();
    // 0, or -1 when the mode cannot be set; recorded for a later create.
    int32 setNonBlocking(bool on);
    bool isNonBlocking() const;

    // Ready within the time (0: no limit, -1: poll once): true; false on
    // time-out, error or a closed socket. Unknown kinds answer true.
    bool wait(int32 kind, int32 milliseconds);
    // Waits (as wait) until any of the sockets is readable, a hang-up or
    // error counting; readable[i] tells each. The number readable, 0 on
    // time-out, -1 on error. Closed sockets are passed over.
    static int32 waitReadable(NSocket* const* sockets, bool* readable, int32 count, int32 milliseconds);

    // One send or receive call: bytes moved, 0 when the peer closed, negative
    // on failure or time-out. receive zero-fills the buffer first.
    int64 send(const void* data, int64 length);
    int64 receive(void* buffer, int64 length);
    // Datagrams to and from an address.
    int64 sendTo(const void* data, int64 length, uint32 address, uint16 port);
    int64 receiveFrom(void* buffer, int64 length, uint32& address, uint16& port);

    int32 getPeerAddress(uint32& address, uint16& port);
    int32 getLocalAddress(uint32& address, uint16& port);

    int32 setReceiveBufferSize(int32 bytes);
    int32 setSendBufferSize(int32 bytes);
    int32 getReceiveBufferSize();
    int32 getSendBufferSize();

    // Time limit in milliseconds for connect, each send and each receive
    // (0: none, the default). Applies to the descriptor now and to later ones.
    void setTimeout(int32 milliseconds);
    int32 getTimeout() const;

    bool connect(uint32 address, uint16 port);
    bool bind(uint32 address, uint16 port);
    bool listen(int32 backlog);
    bool setBroadcast(bool on);

    // The next connection as a new socket (blocking, non-blocking mode and
    // time-out taken from this one), or null. A non-blocking socket with
    // waitForConnection retries every 20 ms until one comes or the socket is
    // closed. The peer's address when asked.
    NSocket* accept(uint32* address, uint16* port, bool waitForConnection);

    // Turns the connection into a TLS client session verified for hostName;
    // every later send and receive goes through it. False (and the socket
    // closed) when the handshake or the verification fails.
    bool startTls(const char* hostName);
    bool isSecure() const;

    bool isClosed() const;
    bool hasDescriptor() const;
    int32 getDescriptor() const;

private:
    struct Shared;
    Shared* shared;
};
