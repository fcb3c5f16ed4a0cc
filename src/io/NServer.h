#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/NSocket.h"

class NStream;

// Listens for TCP connections on one port and hands each accepted one out as
// an NStream (with one reference for the caller). States: 0 created,
// 1 binding, 2 listening, 3 closed; a failed bind or listen closes the
// socket. Port 0 lets the system choose; getPort tells which.
// Threads: one thread accepts; close may come from another, and the blocked
// accept then answers null.
class NServer : public CmObject
{
    CM_REGISTERED_CLASS(NServer, CmObject)

public:
    static constexpr int32 kCreated = 0;
    static constexpr int32 kBinding = 1;
    static constexpr int32 kListening = 2;
    static constexpr int32 kClosed = 3;

    // Port 0, TCP.
    NServer();
    NServer(uint16 port, int32 protocol);
    NServer(const NServer&) = delete;
    NServer& operator=(const NServer&) = delete;
    ~NServer() override;

    // Listens on every local address; see setBindAddress.
    bool listen(int32 backlog);
    NStream* accept();
    void close();
    uint16 getPort();
    const FString& getHostName();
    const FString& getAddress();
    int32 getState() const { return state; }
    // The address listen binds to (host byte order); 0, the default, is any.
    void setBindAddress(uint32 address) { bindAddress = address; }
    NSocket& getSocket() { return socket; }

private:
    void fillNames();

    FString hostName;
    FString address;
    uint16 port = 0;
    int32 protocol = NSocket::kProtocolTcp;
    NSocket socket;
    int32 state = kCreated;
    uint32 bindAddress = 0;
};
