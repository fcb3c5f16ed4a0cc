#include "io/NStream.h"

#include <atomic>

#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "core/FUID.h"
#include "io/NSocket.h"
#include "platform/net/HostNames.h"

namespace net = tw::platform;

CM_REGISTER_CLASS(NStream, FStream, 0);

namespace {

std::atomic<bool> networkReady{false};

const FInitializer streamStart(
    [] {
        NStream::setNetworkReady();
        return true;
    },
    "NStream", nullptr);
const FTerminator streamEnd([] { return true; }, "NStream");

// Components ask the host for a network stream and get a new, unconnected one.
constinit const FUID networkStreamId(0xC43DB558, 0x6A6A11D6, 0x8E300003, 0x930B0DAE);

FUnknown* createNetworkStreamForComponent()
{
    return static_cast<IBStream*>(new NStream);
}

const bool networkStreamOffered =
    (addStartupFunction([] { FHostClasses::addClass(networkStreamId, createNetworkStreamForComponent); }), true);

FString dotted(uint32 address)
{
    char text[16];
    net::formatDottedAddress(address, text, sizeof text);
    return FString(text);
}

}  // namespace

bool NStream::isNetworkReady()
{
    return networkReady.load();
}

void NStream::setNetworkReady()
{
    networkReady.store(true);
}

NStream::NStream()
{
    byteOrder = kBigEndian;
}

NStream::NStream(NSocket* accepted)
{
    byteOrder = kBigEndian;
    setSocket(accepted);
    updatePeerAddress();
}

NStream::NStream(const NStream& other)
    : FStream(other),
      shutDown(other.shutDown.load()),
      connected(other.connected),
      peerAddress(other.peerAddress),
      peerPort(other.peerPort),
      localAddress(other.localAddress),
      localPort(other.localPort),
      position(other.position),
      timeout(other.timeout),
      lineLimit(other.lineLimit)
{
    byteOrder = other.byteOrder;
    setSocket(other.socket);
    setCopyStream(other.copyStream);
}

NStream::~NStream()
{
    clearCopyStream();
    setSocket(nullptr);
}

CmObject* NStream::clone() const
{
    return new NStream(*this);
}

int32 NStream::getSocketType() const
{
    return NSocket::kTypeStream;
}

void NStream::setSocket(NSocket* newSocket)
{
    if (newSocket)
        newSocket->addRef();
    if (socket)
        socket->release();
    socket = newSocket;
}

bool NStream::connect(const char* host, uint16 port, int32 protocol)
{
    if (!isNetworkReady() || shutDown)
        return false;
    connected = false;
    auto* made = new NSocket;
    setSocket(made);
    made->release();
    socket->setTimeout(timeout);
    if (socket->create(NSocket::kFamilyInet, getSocketType(), protocol) != 0)
        return false;
    uint32 address = 0;
    if (!net::resolveHostName(host, address))
        return false;
    if (!socket->connect(address, port) || socket->isClosed())
        return false;
    updateLocalAddress();
    updatePeerAddress();
    connected = true;
    return true;
}

bool NStream::closeSocket()
{
    if (socket)
        socket->close();
    connected = false;
    return true;
}

int64 NStream::readRaw(void* buffer, int64 count)
{
    if (!isNetworkReady() || !socket || count <= 0 || !buffer)
        return 0;
    auto* bytes = static_cast<uint8*>(buffer);
    int64 received = 0;
    while (received < count && !shutDown) {
        const int64 got = socket->receive(bytes + received, count - received);
        if (got < 0 && !shutDown && !socket->isClosed())
            receiveFailed = true;
        if (got <= 0)
            break;
        received += got;
    }
    position += received;
    if (copyStream && received > 0)
        copyStream->writeRaw(bytes, received);
    return received;
}

int64 NStream::writeRaw(const void* data, int64 count)
{
    if (!isNetworkReady() || !socket || count <= 0 || !data)
        return 0;
    const auto* bytes = static_cast<const uint8*>(data);
    int64 sent = 0;
    while (sent < count) {
        const int64 went = socket->send(bytes + sent, count - sent);
        if (went <= 0)
            break;
        sent += went;
    }
    if (copyStream && sent > 0)
        copyStream->writeRaw(bytes, sent);
    return sent;
}

int64 NStream::seek(int64, int32)
{
    return 0;
}

int64 NStream::tell()
{
    return position;
}

void NStream::rewind()
{
    position = 0;
}

void NStream::flush() {}

int32 NStream::readLine(FString& line)
{
    if (!isNetworkReady())
        return -1;
    line = "";
    // Bytes gather in a local block and join the text in pieces: appending
    // byte by byte would copy the text over and over.
    char block[256];
    int32 filled = 0;
    int64 total = 0;
    bool anyByte = false;
    while (!shutDown) {
        char byte = 0;
        if (readRaw(&byte, 1) != 1)
            break;
        anyByte = true;
        if (byte == '\n' || byte == 0) {
            if (byte == '\n' && filled > 0 && block[filled - 1] == '\r')
                --filled;
            else if (byte == '\n' && filled == 0 && line.length() > 0 && line.text()[line.length() - 1] == '\r')
                line.remove(line.length() - 1, 1);
            break;
        }
        if (lineLimit > 0 && ++total > lineLimit) {
            line = "";
            return kLineTooLong;
        }
        if (filled == static_cast<int32>(sizeof block)) {
            line.append(block, filled);
            filled = 0;
        }
        block[filled++] = byte;
    }
    if (filled > 0)
        line.append(block, filled);
    if (shutDown || !anyByte)
        return -1;
    return line.length();
}

void NStream::shutdown()
{
    bool expected = false;
    if (!shutDown.compare_exchange_strong(expected, true))
        return;
    if (socket)
        socket->close();
}

void NStream::setCopyStream(FStream* stream)
{
    if (stream)
        stream->addRef();
    if (copyStream)
        copyStream->release();
    copyStream = stream;
}

void NStream::clearCopyStream()
{
    setCopyStream(nullptr);
}

void NStream::updateLocalAddress()
{
    uint32 address = 0;
    uint16 port = 0;
    if (socket && socket->getLocalAddress(address, port) == 0) {
        localAddress = dotted(address);
        localPort = port;
    } else {
        localAddress = "";
        localPort = 0;
    }
}

void NStream::updatePeerAddress()
{
    uint32 address = 0;
    uint16 port = 0;
    if (socket && socket->getPeerAddress(address, port) == 0) {
        peerAddress = dotted(address);
        peerPort = port;
    } else {
        peerAddress = "";
        peerPort = 0;
    }
}

void NStream::setTimeout(int32 milliseconds)
{
    timeout = milliseconds > 0 ? milliseconds : 0;
    if (socket)
        socket->setTimeout(timeout);
}

void NStream::setLineLimit(int32 bytes)
{
    lineLimit = bytes > 0 ? bytes : 0;
}
