/*
 * Wraps Unix-domain packet sockets between processes of one user. One send arrives as one receive,
 * so messages need no framing. Both ends compare the peer's user with their own, and the folder
 * check refuses one that others can enter. The sockets do not block; waitForLocalPacket is the
 * place to wait for a packet.
 */
#include "platform/system/LocalSockets.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tw::platform {

namespace {

// lstat makes a symbolic link fail the test. Mode 0700 passes; 0750 does not, since 0750 & 077
// leaves 050.
bool isPrivateFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

bool fillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating NUL must fit too: with Linux's 108 bytes, a path of 107 passes and one of
    // 108 fails.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int newLocalSocket()
{
    return ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

}  // namespace

bool ensurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}

// For user 1000 without an absolute XDG_RUNTIME_DIR, the name "x" gives "/tmp/x-1000". folder is
// set even when the check then fails, so the caller can name it in a message.
bool privateRuntimeFolder(const char* name, std::string& folder)
{
    if (!name || !*name || std::strchr(name, '/'))
        return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        folder = std::string(runtime) + "/" + name;
    else
        folder = std::string("/tmp/") + name + "-" + std::to_string(::geteuid());
    return ensurePrivateFolder(folder);
}

std::string localSocketPath(const std::string& folder, const std::string& fileName)
{
    std::string path = folder + "/" + fileName;
    sockaddr_un address;
    return fillAddress(path, address) ? path : std::string();
}

std::size_t longestLocalSocketPath()
{
    return sizeof(sockaddr_un::sun_path) - 1;
}

// Call it only once a connect has failed: a socket file of this user is removed without asking
// whether someone still listens, because bind refuses a path that exists.
int listenOnLocalSocket(const std::string& path)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return -1;
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0) {
        // Only a socket of this user is taken to be a stale one of ours.
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid() || ::unlink(path.c_str()) != 0)
            return -1;
    }
    const int listener = newLocalSocket();
    if (listener < 0)
        return -1;
    // The socket file gets no rights for group or others.
    const mode_t previous = ::umask(0077);
    const bool bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(listener, 4) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

// Drops peers of other users and goes on to the next; -1 means that nobody is waiting or accept
// failed.
int acceptLocalPeer(int listener)
{
    for (;;) {
        const int peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0)
            return -1;
        if (localPeerIsThisUser(peer))
            return peer;
        ::close(peer);
    }
}

int connectToLocalSocket(const std::string& path)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return -1;
    const int peer = newLocalSocket();
    if (peer < 0)
        return -1;
    // A local SEQPACKET connect completes at once or fails; it never waits.
    if (::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !localPeerIsThisUser(peer)) {
        ::close(peer);
        return -1;
    }
    return peer;
}

bool localPeerIsThisUser(int socket)
{
    ucred credentials;
    socklen_t length = sizeof credentials;
    // A peer whose credentials cannot be read counts as another user's.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}

PacketResult sendLocalPacket(int socket, const void* bytes, std::size_t size)
{
    // MSG_NOSIGNAL turns the SIGPIPE for a peer that left into EPIPE, reported as Closed.
    const ssize_t sent = ::send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0)
        return std::size_t(sent) == size ? PacketResult::Done : PacketResult::Failed;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return PacketResult::WouldBlock;
    if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN)
        return PacketResult::Closed;
    return PacketResult::Failed;
}

// size can exceed capacity: a packet of 5000 bytes read into 4096 gives size 5000 and truncated
// true, so check truncated before using size.
PacketResult receiveLocalPacket(int socket, void* buffer, std::size_t capacity, std::size_t& size, bool& truncated)
{
    size = 0;
    truncated = false;
    // MSG_TRUNC: the answer is the packet's real length even when cut.
    const ssize_t received = ::recv(socket, buffer, capacity, MSG_DONTWAIT | MSG_TRUNC);
    if (received > 0) {
        size = std::size_t(received);
        truncated = size > capacity;
        return PacketResult::Done;
    }
    // An empty packet looks the same as a peer that has closed.
    if (received == 0)
        return PacketResult::Closed;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return PacketResult::WouldBlock;
    if (errno == ECONNRESET || errno == ENOTCONN)
        return PacketResult::Closed;
    return PacketResult::Failed;
}

bool waitForLocalPacket(int socket, int timeoutMilliseconds)
{
    pollfd waited{socket, POLLIN, 0};
    int result;
    do
        result = ::poll(&waited, 1, timeoutMilliseconds);
    while (result < 0 && errno == EINTR);
    // A hangup counts as ready too, and the receive that follows tells the difference.
    return result > 0;
}

void closeLocalSocket(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

// The checks leave another kind of file, or another user's socket, in place.
void removeLocalSocketFile(const std::string& path)
{
    struct stat info;
    if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid())
        ::unlink(path.c_str());
}

}  // namespace tw::platform
