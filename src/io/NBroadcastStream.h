#pragma once
#include "io/NStream.h"

// UDP broadcast on one port: a sender sends each raw write as one datagram
// to 255.255.255.255 at the port; a receiver is bound to the port on every
// local address and reads one datagram per raw read, noting its sender in
// the peer address and port. A sender reads nothing and a receiver writes
// nothing (both answer 0). Opened once; shutdown or destruction closes it.
// Threads: one thread reads or writes; shutdown may come from another to
// wake a blocked read, which then answers 0.
class NBroadcastStream : public NStream
{
    CM_REGISTERED_CLASS(NBroadcastStream, NStream)

public:
    static constexpr uint16 kSender = 0;
    static constexpr uint16 kReceiver = 1;

    // A sender, for the class registry.
    NBroadcastStream();
    explicit NBroadcastStream(uint16 mode);
    NBroadcastStream(const NBroadcastStream& other);
    ~NBroadcastStream() override;

    bool open(uint16 port);
    int64 readRaw(void* buffer, int64 count) override;
    int64 writeRaw(const void* data, int64 count) override;
    // Does nothing: true.
    bool closeSocket() override;
    // Reads nothing: 0.
    int32 readLine(FString& line) override;
    using NStream::readLine;

    uint16 getPort() const { return port; }
    uint16 getMode() const { return mode; }

    // The address datagrams go to; tests send to loopback instead of
    // flooding the network.
    void setTargetAddress(uint32 address);
    // The local address a receiver binds to (host byte order); 0, the
    // default, is every address. Set before open.
    void setBindAddress(uint32 address) { bindAddress = address; }

private:
    uint16 port = 0;
    uint16 mode = kSender;
    uint32 target = 0xFFFFFFFFu;
    uint32 bindAddress = 0;
};
