/*
 * Wraps the Linux IPv4 socket calls so that callers give and get addresses and ports in host byte
 * order. No state is kept here: the caller owns a descriptor from openSocket or acceptSocket until
 * closeSocket. Transfers and waits start again after a signal, and failures come back as return
 * values. connectSocket combines setSocketNonBlocking and waitSocket to put a time limit on a
 * blocking socket.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/net/Sockets.h"

namespace tw::platform {

namespace {

sockaddr_in makeAddress(uint32 address, uint16 port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}

bool setIntOption(int32 descriptor, int level, int option, int value)
{
    return ::setsockopt(descriptor, level, option, &value, sizeof value) == 0;
}

// 1500 ms becomes 1 s and 500000 µs. Zero or a negative value leaves the structure zeroed, which
// the system takes as no time limit.
bool setTimeOption(int32 descriptor, int option, int32 milliseconds)
{
    timeval limit{};
    if (milliseconds > 0) {
        limit.tv_sec = milliseconds / 1000;
        limit.tv_usec = (milliseconds % 1000) * 1000;
    }
    return ::setsockopt(descriptor, SOL_SOCKET, option, &limit, sizeof limit) == 0;
}

}  // namespace

int32 openSocket(SocketKind kind, int32 protocol)
{
    const int type = kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
    // Setting close-on-exec in the same call leaves no moment in which a program started by
    // another thread could inherit the descriptor.
    return ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
}

bool closeSocket(int32 descriptor)
{
    // Linux frees the descriptor even when close reports EINTR: no retry.
    return descriptor >= 0 && ::close(descriptor) == 0;
}

bool shutdownSocket(int32 descriptor)
{
    // Ends both directions and wakes a thread blocked on the socket, but the descriptor stays open
    // and still needs closeSocket.
    return descriptor >= 0 && ::shutdown(descriptor, SHUT_RDWR) == 0;
}

bool setSocketNonBlocking(int32 descriptor, bool on)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return false;
    // Starts from the flags just read, so the other status flags survive.
    return ::fcntl(descriptor, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

bool setSocketBroadcast(int32 descriptor, bool on)
{
    return setIntOption(descriptor, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0);
}

bool setSocketReuseAddress(int32 descriptor, bool on)
{
    return setIntOption(descriptor, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0);
}

bool setSocketTimeouts(int32 descriptor, int32 milliseconds)
{
    return setTimeOption(descriptor, SO_RCVTIMEO, milliseconds) && setTimeOption(descriptor, SO_SNDTIMEO, milliseconds);
}

bool setSocketBufferSize(int32 descriptor, bool receiving, int32 bytes)
{
    return setIntOption(descriptor, SOL_SOCKET, receiving ? SO_RCVBUF : SO_SNDBUF, bytes);
}

// Returns 0 on failure. Linux reports twice the size requested, so a granted request for 65536
// reads back as 131072.
int32 socketBufferSize(int32 descriptor, bool receiving)
{
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(descriptor, SOL_SOCKET, receiving ? SO_RCVBUF : SO_SNDBUF, &value, &length) != 0)
        return 0;
    return value;
}

int32 waitSocket(int32 descriptor, SocketReady what, int32 milliseconds)
{
    if (descriptor < 0)
        return -1;
    pollfd entry{};
    entry.fd = descriptor;
    entry.events = what == SocketReady::Readable   ? POLLIN
                   : what == SocketReady::Writable ? POLLOUT
                                                   : POLLPRI;
    // The caller's 0 means wait without limit and -1 means only look, the reverse of poll's own
    // values: 0 becomes -1, -1 becomes 0, and 250 stays 250.
    const int limit = milliseconds == 0 ? -1 : milliseconds == -1 ? 0 : milliseconds;
    for (;;) {
        const int result = ::poll(&entry, 1, limit);
        if (result < 0 && errno == EINTR)
            continue;  // the remaining time is not tracked: a signal restarts the wait
        if (result < 0)
            return -1;
        if (result == 0)
            return 0;
        if (entry.revents & POLLNVAL)
            return -1;
        // An error or a hang-up also counts as ready, whatever was asked for; the next call on the
        // socket tells which. connectSocket relies on this to notice a refused connection.
        return 1;
    }
}

int32 waitSocketsReadable(SocketWaitEntry* entries, int32 count, int32 milliseconds)
{
    if (!entries || count < 0)
        return -1;
    std::vector<pollfd> polled(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i) {
        polled[static_cast<size_t>(i)].fd = entries[i].descriptor;  // negative: ignored by poll
        polled[static_cast<size_t>(i)].events = POLLIN;
        // Cleared up front, so the flags are false when the wait times out or fails.
        entries[i].ready = false;
    }
    const int limit = milliseconds == 0 ? -1 : milliseconds == -1 ? 0 : milliseconds;
    int result;
    do
        result = ::poll(polled.data(), static_cast<nfds_t>(count), limit);
    while (result < 0 && errno == EINTR);  // as waitSocket: a signal restarts the wait
    if (result <= 0)
        return result < 0 ? -1 : 0;
    // Data, hang-up and error all mark an entry, and so does a descriptor that is not open, for
    // which waitSocket returns -1. The return value is the number of entries marked.
    for (int32 i = 0; i < count; ++i)
        entries[i].ready = polled[static_cast<size_t>(i)].revents != 0;
    return result;
}

// With a limit, a blocking socket is made non-blocking for the attempt and put back afterwards. On
// failure errno tells why.
bool connectSocket(int32 descriptor, uint32 address, uint16 port, int32 timeoutMilliseconds)
{
    const sockaddr_in target = makeAddress(address, port);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return false;
    const bool wasBlocking = (flags & O_NONBLOCK) == 0;
    if (wasBlocking && timeoutMilliseconds > 0 && !setSocketNonBlocking(descriptor, true))
        return false;
    int result = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (result != 0 && errno == EINTR)
        result = -1, errno = EINPROGRESS;  // the connection goes on in the background
    bool connected = result == 0;
    // A socket that was already non-blocking and has no limit skips the wait: the result is false
    // with errno EINPROGRESS, and the caller waits for it.
    if (!connected && errno == EINPROGRESS && (wasBlocking || timeoutMilliseconds > 0)) {
        // 0 makes waitSocket wait without limit. This is the case of a blocking connect without a
        // time limit that a signal interrupted.
        const int32 limit = timeoutMilliseconds > 0 ? timeoutMilliseconds : 0;
        if (waitSocket(descriptor, SocketReady::Writable, limit) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            // Writable only means the attempt has ended. SO_ERROR says how, for example
            // ECONNREFUSED, and that value is passed on in errno.
            connected = ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            if (!connected && error != 0)
                errno = error;
        } else {
            errno = ETIMEDOUT;
        }
    }
    if (wasBlocking && timeoutMilliseconds > 0) {
        // Restoring the mode makes system calls that may change errno, so the connect's own error
        // is kept across them.
        const int saved = errno;
        setSocketNonBlocking(descriptor, false);
        errno = saved;
    }
    return connected;
}

// Address 0 binds to all interfaces, and port 0 lets the system pick a port, which
// socketLocalAddress can then read.
bool bindSocket(int32 descriptor, uint32 address, uint16 port)
{
    const sockaddr_in local = makeAddress(address, port);
    return ::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool listenSocket(int32 descriptor, int32 backlog)
{
    return ::listen(descriptor, backlog) == 0;
}

// The new descriptor is the caller's to close. On Linux it starts out blocking even when the
// listening socket is not. `address` and `port` may each be null.
int32 acceptSocket(int32 descriptor, uint32* address, uint16* port)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    int result;
    do {
        result = ::accept4(descriptor, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    } while (result < 0 && errno == EINTR);
    if (result >= 0) {
        if (address)
            *address = ntohl(peer.sin_addr.s_addr);
        if (port)
            *port = ntohs(peer.sin_port);
    }
    return result;
}

int64 sendSocket(int32 descriptor, const void* data, int64 size)
{
    ssize_t result;
    do {
        // MSG_NOSIGNAL turns a broken connection into an EPIPE error instead of a SIGPIPE that
        // would end the process. Fewer bytes than asked may be sent, so the caller must check the
        // count.
        result = ::send(descriptor, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    } while (result < 0 && errno == EINTR);
    return result;
}

// On a stream, 0 means the peer has closed its side; an expired receive limit shows as -1 with
// EAGAIN.
int64 receiveSocket(int32 descriptor, void* buffer, int64 size)
{
    ssize_t result;
    do {
        result = ::recv(descriptor, buffer, static_cast<size_t>(size), 0);
    } while (result < 0 && errno == EINTR);
    return result;
}

int64 sendSocketTo(int32 descriptor, const void* data, int64 size, uint32 address, uint16 port)
{
    const sockaddr_in target = makeAddress(address, port);
    ssize_t result;
    do {
        result = ::sendto(descriptor, data, static_cast<size_t>(size), MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&target), sizeof target);
    } while (result < 0 && errno == EINTR);
    return result;
}

int64 receiveSocketFrom(int32 descriptor, void* buffer, int64 size, uint32& address, uint16& port)
{
    sockaddr_in source{};
    socklen_t length = sizeof source;
    ssize_t result;
    do {
        result = ::recvfrom(descriptor, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&source),
                            &length);
    } while (result < 0 && errno == EINTR);
    // A connected stream gives no sender, so the family keeps its initial 0 and the outputs become
    // 0, as they do on failure.
    if (result >= 0 && source.sin_family == AF_INET) {
        address = ntohl(source.sin_addr.s_addr);
        port = ntohs(source.sin_port);
    } else {
        address = 0;
        port = 0;
    }
    return result;
}

bool socketLocalAddress(int32 descriptor, uint32& address, uint16& port)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET)
        return false;
    address = ntohl(local.sin_addr.s_addr);
    port = ntohs(local.sin_port);
    return true;
}

// Fails when the socket is not connected, leaving both outputs as they were.
bool socketPeerAddress(int32 descriptor, uint32& address, uint16& port)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET)
        return false;
    address = ntohl(peer.sin_addr.s_addr);
    port = ntohs(peer.sin_port);
    return true;
}

}  // namespace tw::platform
