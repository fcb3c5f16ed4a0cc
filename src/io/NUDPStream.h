#pragma once
#include "io/NStream.h"

// A network stream over a connected UDP socket: connect fixes the peer, each
// raw write is sent as datagrams, each raw read takes what arrives. Otherwise
// as NStream, threads included.
class NUDPStream : public NStream
{
    CM_REGISTERED_CLASS(NUDPStream, NStream)

public:
    NUDPStream();
    NUDPStream(const NUDPStream& other);
    ~NUDPStream() override;

protected:
    int32 getSocketType() const override;
};
