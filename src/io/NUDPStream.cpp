#include "io/NUDPStream.h"

#include "io/NSocket.h"

CM_REGISTER_CLASS(NUDPStream, NStream, 0);

NUDPStream::NUDPStream() = default;

NUDPStream::NUDPStream(const NUDPStream& other) = default;

NUDPStream::~NUDPStream() = default;

CmObject* NUDPStream::clone() const
{
    return new NUDPStream(*this);
}

int32 NUDPStream::getSocketType() const
{
    return NSocket::kTypeDatagram;
}
