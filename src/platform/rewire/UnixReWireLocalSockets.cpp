#include "platform/rewire/ReWireLocalSockets.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tw::platform::rewire {

namespace {

constexpr char kFolderName[] = "tonewright-rewire";
constexpr char kMixerMarkerName[] = "/mixer.lock";

bool isPrivateFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

bool ensurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}

bool fillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

}  // namespace

bool channelFolder(std::string& folder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        folder = std::string(runtime) + "/" + kFolderName;
    else
        folder = std::string("/tmp/") + kFolderName + "-" + std::to_string(::geteuid());
    return ensurePrivateFolder(folder);
}

bool isValidSignature(const char* signature)
{
    if (signature == nullptr)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(signature[i]);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return signature[4] == '\0';
}

std::string channelSocketPath(const std::string& folder, const char* signature)
{
    if (!isValidSignature(signature))
        return {};
    char name[32];
    std::snprintf(name, sizeof name, "/channel-%02x%02x%02x%02x", unsigned(static_cast<unsigned char>(signature[0])),
                  unsigned(static_cast<unsigned char>(signature[1])), unsigned(static_cast<unsigned char>(signature[2])),
                  unsigned(static_cast<unsigned char>(signature[3])));
    std::string path = folder + name;
    sockaddr_un address;
    return fillAddress(path, address) ? path : std::string();
}

int listenOnChannel(const std::string& path)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return -1;
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0)
    {
        // Only a socket of this user is taken to be a stale one of ours.
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid() || ::unlink(path.c_str()) != 0)
            return -1;
    }
    const int listener = newSocket();
    if (listener < 0)
        return -1;
    const mode_t previous = ::umask(0077);
    const bool bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(listener, 4) != 0)
    {
        ::close(listener);
        return -1;
    }
    return listener;
}

int acceptChannelPeer(int listener)
{
    for (;;)
    {
        const int peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0)
            return -1;
        if (peerIsThisUser(peer))
            return peer;
        ::close(peer);
    }
}

int connectToChannel(const std::string& path)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return -1;
    const int peer = newSocket();
    if (peer < 0)
        return -1;
    // A local SEQPACKET connect completes at once or fails; it never waits.
    if (::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || !peerIsThisUser(peer))
    {
        ::close(peer);
        return -1;
    }
    return peer;
}

bool peerIsThisUser(int socket)
{
    ucred credentials;
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}

PacketResult sendPacket(int socket, const void* bytes, std::size_t size)
{
    const ssize_t sent = ::send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0)
        return std::size_t(sent) == size ? PacketResult::Done : PacketResult::Failed;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return PacketResult::WouldBlock;
    if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN)
        return PacketResult::Closed;
    return PacketResult::Failed;
}

PacketResult receivePacket(int socket, void* buffer, std::size_t capacity, std::size_t& size, bool& truncated)
{
    size = 0;
    truncated = false;
    // MSG_TRUNC: the answer is the packet's real length even when cut.
    const ssize_t received = ::recv(socket, buffer, capacity, MSG_DONTWAIT | MSG_TRUNC);
    if (received > 0)
    {
        size = std::size_t(received);
        truncated = size > capacity;
        return PacketResult::Done;
    }
    if (received == 0)
        return PacketResult::Closed;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return PacketResult::WouldBlock;
    if (errno == ECONNRESET || errno == ENOTCONN)
        return PacketResult::Closed;
    return PacketResult::Failed;
}

void closeSocket(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

void removeSocketFile(const std::string& path)
{
    struct stat info;
    if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid())
        ::unlink(path.c_str());
}

int holdMixerMarker()
{
    std::string folder;
    if (!channelFolder(folder))
        return -1;
    const int marker = ::open((folder + kMixerMarkerName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (marker < 0)
        return -1;
    if (::flock(marker, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(marker);
        return -1;
    }
    return marker;
}

void releaseMixerMarker(int marker)
{
    if (marker >= 0)
        ::close(marker);  // closing drops the lock
}

bool isMixerMarkerHeld()
{
    std::string folder;
    if (!channelFolder(folder))
        return false;
    const int marker = ::open((folder + kMixerMarkerName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (marker < 0)
        return false;
    const bool held = ::flock(marker, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(marker);
    return held;
}

std::string registrationsFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (config != nullptr && config[0] == '/')
        base = config;
    else if (home != nullptr && home[0] == '/')
        base = std::string(home) + "/.config";
    else
        return {};
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    const std::string folder = base + "/" + kFolderName;
    if (!ensurePrivateFolder(folder))
        return {};
    return folder + "/registrations";
}

}  // namespace tw::platform::rewire
