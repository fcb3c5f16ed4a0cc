/*
 * Gives each channel signature a socket path, forwards socket work to the general local-socket
 * functions, and keeps a lock file that shows whether a mixer marker is held. The lock file lies
 * in the folder from channelFolder, while registrationsFile builds its path under the user's
 * configuration folder. The descriptor from holdMixerMarker must stay open for as long as the
 * marker is to count as held; releaseMixerMarker ends that.
 */
#include "platform/rewire/ReWireLocalSockets.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::platform::rewire {

namespace {

constexpr char kFolderName[] = "tonewright-rewire";
constexpr char kMixerMarkerName[] = "/mixer.lock";

}  // namespace

bool channelFolder(std::string& folder)
{
    return privateRuntimeFolder(kFolderName, folder);
}

bool isValidSignature(const char* signature)
{
    if (signature == nullptr)
        return false;
    // A NUL among the first four bytes fails the range test, so signature[4] is read only after
    // four printable characters.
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
    // Hex digits keep a character such as '/' out of the file name: "ab/1" gives channel-61622f31,
    // 16 characters that fit here with their NUL.
    char name[32];
    std::snprintf(name, sizeof name, "channel-%02x%02x%02x%02x", unsigned(static_cast<unsigned char>(signature[0])),
                  unsigned(static_cast<unsigned char>(signature[1])), unsigned(static_cast<unsigned char>(signature[2])),
                  unsigned(static_cast<unsigned char>(signature[3])));
    return localSocketPath(folder, name);
}

int listenOnChannel(const std::string& path)
{
    return listenOnLocalSocket(path);
}

int acceptChannelPeer(int listener)
{
    return acceptLocalPeer(listener);
}

int connectToChannel(const std::string& path)
{
    return connectToLocalSocket(path);
}

bool peerIsThisUser(int socket)
{
    return localPeerIsThisUser(socket);
}

PacketResult sendPacket(int socket, const void* bytes, std::size_t size)
{
    return sendLocalPacket(socket, bytes, size);
}

PacketResult receivePacket(int socket, void* buffer, std::size_t capacity, std::size_t& size, bool& truncated)
{
    return receiveLocalPacket(socket, buffer, capacity, size, truncated);
}

void closeSocket(int socket)
{
    closeLocalSocket(socket);
}

void removeSocketFile(const std::string& path)
{
    removeLocalSocketFile(path);
}

int holdMixerMarker()
{
    std::string folder;
    if (!channelFolder(folder))
        return -1;
    const int marker = ::open((folder + kMixerMarkerName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (marker < 0)
        return -1;
    // The lock, not the file's existence, is the marker, so a file left behind does no harm.
    // LOCK_NB makes a second holder fail at once instead of waiting.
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
    // A shared lock is refused while another open of the file holds the exclusive one, even in
    // this process. errno must be read before close, which may change it.
    const bool held = ::flock(marker, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(marker);
    return held;
}

std::string registrationsFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty or relative XDG_CONFIG_HOME is passed over for HOME; with no absolute path in
    // either, the result is empty.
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
