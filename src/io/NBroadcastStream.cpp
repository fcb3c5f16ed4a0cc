/*
 * Sends or reads datagrams over the socket that open makes for the mode chosen at construction;
 * until then both raw calls answer 0. Bytes that pass are also written to copyStream when one is
 * set.
 */
#include "io/NBroadcastStream.h"

#include "io/NSocket.h"
#include "platform/net/HostNames.h"

CM_REGISTER_CLASS(NBroadcastStream, NStream, 0);

NBroadcastStream::NBroadcastStream() = default;

// Any mode other than kReceiver gives a sender.
NBroadcastStream::NBroadcastStream(uint16 streamMode) : mode(streamMode == kReceiver ? kReceiver : kSender) {}

NBroadcastStream::NBroadcastStream(const NBroadcastStream& other) = default;

NBroadcastStream::~NBroadcastStream() = default;

CmObject* NBroadcastStream::clone() const
{
    return new NBroadcastStream(*this);
}

void NBroadcastStream::setTargetAddress(uint32 address)
{
    target = address;
}

bool NBroadcastStream::open(uint16 onPort)
{
    if (!isNetworkReady() || shutDown)
        return false;
    port = onPort;
    auto* made = new NSocket;
    setSocket(made);
    // The socket is still used after this release, so setSocket must have taken a reference of its
    // own.
    made->release();
    socket->setTimeout(timeout);
    if (socket->create(NSocket::kFamilyInet, NSocket::kTypeDatagram, 0) != 0)
        return false;
    if (mode == kSender)
        return socket->setBroadcast(true);
    if (!socket->bind(bindAddress, port))
        return false;
    updateLocalAddress();
    return true;
}

int64 NBroadcastStream::writeRaw(const void* data, int64 count)
{
    if (mode != kSender || !isNetworkReady() || !socket || count <= 0 || !data)
        return 0;
    const int64 sent = socket->sendTo(data, count, target, port);
    if (copyStream && sent > 0)
        copyStream->writeRaw(data, sent);
    return sent;
}

int64 NBroadcastStream::readRaw(void* buffer, int64 count)
{
    if (mode != kReceiver || !isNetworkReady() || !socket || count <= 0 || !buffer)
        return 0;
    // A close or shutdown may be what ended the wait, so both are checked before the socket is
    // read.
    if (!socket->wait(NSocket::kWaitReadable, 0) || socket->isClosed() || shutDown)
        return 0;
    uint32 address = 0;
    uint16 fromPort = 0;
    const int64 got = socket->receiveFrom(buffer, count, address, fromPort);
    if (got <= 0)
        return 0;
    char text[16];
    tw::platform::formatDottedAddress(address, text, sizeof text);
    peerAddress = text;
    peerPort = fromPort;
    // Peer and position change only for a datagram that arrived.
    position += got;
    if (copyStream)
        copyStream->writeRaw(buffer, got);
    return got;
}

bool NBroadcastStream::closeSocket()
{
    return true;
}

int32 NBroadcastStream::readLine(FString&)
{
    return 0;
}
