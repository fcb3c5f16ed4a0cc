#include "io/NSocket.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "core/FInitializer.h"
#include "core/FThread.h"
#include "platform/net/Sockets.h"
#include "platform/net/Tls.h"

namespace net = tw::platform;

CM_REGISTER_CLASS(NSocket, CmObject, 0);

namespace {

bool doNothing()
{
    return true;
}

const FInitializer socketStart(doNothing, "NSocket", nullptr);
const FTerminator socketEnd(doNothing, "NSocket");

}  // namespace

// The descriptor and what belongs with it, shared by every handle (clone) of
// one socket. closed is set once; the descriptor is given back to the system
// when the last handle goes, so that a thread woken by close never reaches a
// descriptor number the system has handed out again.
struct NSocket::Shared
{
    std::atomic<int32> handles{1};
    int32 descriptor = -1;
    std::atomic<bool> closed{false};
    bool nonBlocking = false;
    int32 timeout = 0;
    net::TlsSession* tls = nullptr;

    void closeOnce()
    {
        bool expected = false;
        if (!closed.compare_exchange_strong(expected, true))
            return;
        if (descriptor >= 0)
            net::shutdownSocket(descriptor);
    }

    void releaseDescriptor()
    {
        if (tls) {
            net::endTls(tls, false);
            tls = nullptr;
        }
        if (descriptor >= 0)
            net::closeSocket(descriptor);
        descriptor = -1;
    }
};

NSocket::NSocket() : shared(new Shared) {}

NSocket::NSocket(const NSocket& other) : CmObject(other), shared(other.shared)
{
    shared->handles.fetch_add(1);
}

NSocket::~NSocket()
{
    if (shared->handles.fetch_sub(1) == 1) {
        shared->closeOnce();
        shared->releaseDescriptor();
        delete shared;
    }
}

CmObject* NSocket::clone() const
{
    return new NSocket(*this);
}

int32 NSocket::create(int32 family, int32 type, int32 protocol)
{
    if (shared->descriptor >= 0 || shared->closed) {
        // A fresh descriptor for this handle alone: other handles keep the old one.
        close();
        const bool nonBlocking = shared->nonBlocking;
        const int32 timeout = shared->timeout;
        if (shared->handles.fetch_sub(1) == 1) {
            shared->releaseDescriptor();
            delete shared;
        }
        shared = new Shared;
        shared->nonBlocking = nonBlocking;
        shared->timeout = timeout;
    }
    if (family != kFamilyInet || (type != kTypeStream && type != kTypeDatagram))
        return kCreateFailed;
    const int32 made =
        net::openSocket(type == kTypeStream ? net::SocketKind::Stream : net::SocketKind::Datagram, protocol);
    if (made < 0)
        return kCreateFailed;
    shared->descriptor = made;
    if (shared->nonBlocking && !net::setSocketNonBlocking(made, true))
        shared->nonBlocking = false;
    if (shared->timeout > 0)
        net::setSocketTimeouts(made, shared->timeout);
    return 0;
}

void NSocket::close()
{
    shared->closeOnce();
}

int32 NSocket::setNonBlocking(bool on)
{
    if (shared->descriptor >= 0 && !net::setSocketNonBlocking(shared->descriptor, on))
        return -1;
    shared->nonBlocking = on;
    return 0;
}

bool NSocket::isNonBlocking() const
{
    return shared->nonBlocking;
}

bool NSocket::wait(int32 kind, int32 milliseconds)
{
    if (kind < kWaitReadable || kind > kWaitExceptional)
        return true;
    if (shared->descriptor < 0 || shared->closed)
        return false;
    const net::SocketReady what = kind == kWaitReadable   ? net::SocketReady::Readable
                                  : kind == kWaitWritable ? net::SocketReady::Writable
                                                          : net::SocketReady::Exceptional;
    return net::waitSocket(shared->descriptor, what, milliseconds) == 1 && !shared->closed;
}

int32 NSocket::waitReadable(NSocket* const* sockets, bool* readable, int32 count, int32 milliseconds)
{
    if (!sockets || !readable || count < 0)
        return -1;
    std::vector<net::SocketWaitEntry> entries(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i) {
        const Shared* shared = sockets[i] ? sockets[i]->shared : nullptr;
        entries[static_cast<size_t>(i)].descriptor = shared && !shared->closed ? shared->descriptor : -1;
    }
    const int32 result = net::waitSocketsReadable(entries.data(), count, milliseconds);
    for (int32 i = 0; i < count; ++i)
        readable[i] = result > 0 && entries[static_cast<size_t>(i)].ready;
    return result;
}

int64 NSocket::send(const void* data, int64 length)
{
    if (shared->descriptor < 0 || shared->closed || length < 0)
        return -1;
    if (shared->tls)
        return net::tlsWrite(shared->tls, data, length);
    return net::sendSocket(shared->descriptor, data, length);
}

int64 NSocket::receive(void* buffer, int64 length)
{
    if (length < 0 || (length > 0 && !buffer))
        return -1;
    int64 got = -1;
    if (shared->descriptor >= 0 && !shared->closed) {
        got = shared->tls ? net::tlsRead(shared->tls, buffer, length)
                          : net::receiveSocket(shared->descriptor, buffer, length);
    }
    // The bytes not received read as zeros; filling only those leaves the
    // same buffer as clearing it first, without touching it twice.
    const int64 filled = got > 0 ? got : 0;
    if (length > filled)
        std::memset(static_cast<uint8*>(buffer) + filled, 0, static_cast<size_t>(length - filled));
    return got;
}

int64 NSocket::sendTo(const void* data, int64 length, uint32 address, uint16 port)
{
    if (shared->descriptor < 0 || shared->closed || length < 0)
        return -1;
    return net::sendSocketTo(shared->descriptor, data, length, address, port);
}

int64 NSocket::receiveFrom(void* buffer, int64 length, uint32& address, uint16& port)
{
    address = 0;
    port = 0;
    if (shared->descriptor < 0 || shared->closed || length < 0)
        return -1;
    return net::receiveSocketFrom(shared->descriptor, buffer, length, address, port);
}

int32 NSocket::getPeerAddress(uint32& address, uint16& port)
{
    if (shared->descriptor >= 0 && net::socketPeerAddress(shared->descriptor, address, port))
        return 0;
    port = 0;
    return kAddressFailed;
}

int32 NSocket::getLocalAddress(uint32& address, uint16& port)
{
    if (shared->descriptor >= 0 && net::socketLocalAddress(shared->descriptor, address, port))
        return 0;
    port = 0;
    return kAddressFailed;
}

int32 NSocket::setReceiveBufferSize(int32 bytes)
{
    return shared->descriptor >= 0 && net::setSocketBufferSize(shared->descriptor, true, bytes) ? 0 : 1;
}

int32 NSocket::setSendBufferSize(int32 bytes)
{
    return shared->descriptor >= 0 && net::setSocketBufferSize(shared->descriptor, false, bytes) ? 0 : 1;
}

int32 NSocket::getReceiveBufferSize()
{
    return shared->descriptor >= 0 ? net::socketBufferSize(shared->descriptor, true) : 0;
}

int32 NSocket::getSendBufferSize()
{
    return shared->descriptor >= 0 ? net::socketBufferSize(shared->descriptor, false) : 0;
}

void NSocket::setTimeout(int32 milliseconds)
{
    shared->timeout = milliseconds > 0 ? milliseconds : 0;
    if (shared->descriptor >= 0)
        net::setSocketTimeouts(shared->descriptor, shared->timeout);
}

int32 NSocket::getTimeout() const
{
    return shared->timeout;
}

bool NSocket::connect(uint32 address, uint16 port)
{
    if (shared->descriptor < 0 || shared->closed)
        return false;
    const bool done = net::connectSocket(shared->descriptor, address, port, shared->timeout);
    return done && !shared->closed;
}

bool NSocket::bind(uint32 address, uint16 port)
{
    if (shared->descriptor < 0 || shared->closed)
        return false;
    // A restarted listener gets its port back while old connections linger.
    net::setSocketReuseAddress(shared->descriptor, true);
    return net::bindSocket(shared->descriptor, address, port);
}

bool NSocket::listen(int32 backlog)
{
    return shared->descriptor >= 0 && !shared->closed && net::listenSocket(shared->descriptor, backlog);
}

bool NSocket::setBroadcast(bool on)
{
    return shared->descriptor >= 0 && net::setSocketBroadcast(shared->descriptor, on);
}

NSocket* NSocket::accept(uint32* address, uint16* port, bool waitForConnection)
{
    for (;;) {
        if (shared->descriptor < 0 || shared->closed)
            return nullptr;
        const int32 made = net::acceptSocket(shared->descriptor, address, port);
        if (made >= 0) {
            if (shared->closed) {
                net::closeSocket(made);
                return nullptr;
            }
            auto* accepted = new NSocket;
            accepted->shared->descriptor = made;
            if (shared->nonBlocking)
                accepted->setNonBlocking(true);
            if (shared->timeout > 0)
                accepted->setTimeout(shared->timeout);
            return accepted;
        }
        if (!shared->nonBlocking || !waitForConnection)
            return nullptr;
        FThread::sleep(20);
    }
}

bool NSocket::startTls(const char* hostName)
{
    if (shared->descriptor < 0 || shared->closed || shared->tls)
        return false;
    shared->tls = net::startTlsClient(shared->descriptor, hostName);
    if (!shared->tls) {
        close();
        return false;
    }
    return true;
}

bool NSocket::isSecure() const
{
    return shared->tls != nullptr;
}

bool NSocket::isClosed() const
{
    return shared->closed;
}

bool NSocket::hasDescriptor() const
{
    return shared->descriptor >= 0;
}

int32 NSocket::getDescriptor() const
{
    return shared->descriptor;
}
