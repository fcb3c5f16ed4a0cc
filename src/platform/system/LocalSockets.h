#pragma once
#include <cstddef>
#include <string>

// Local sockets between processes of this user: AF_UNIX SOCK_SEQPACKET
// sockets (whole, ordered packets) in a private folder (mode 0700, owned by
// this user), with the peer's user checked on both ends (SO_PEERCRED); a
// peer of another user is dropped. Nothing here blocks: the sockets are
// non-blocking and close on exec. Any thread; each socket is used by one
// thread at a time.

namespace tw::platform {

// $XDG_RUNTIME_DIR/<name>, else /tmp/<name>-<uid>; made with mode 0700 when
// missing. False when it cannot be made or is not a real folder of this user
// without access for others.
bool privateRuntimeFolder(const char* name, std::string& folder);
// The folder at path, made 0700 when missing; the same checks.
bool ensurePrivateFolder(const std::string& path);
// folder + "/" + fileName; empty when it is too long for a socket name.
std::string localSocketPath(const std::string& folder, const std::string& fileName);
// The longest path a socket can have (107 bytes: its address holds the path
// and a final zero).
std::size_t longestLocalSocketPath();

// A listening socket at path; this user's socket file left there before (by
// a process that ended) is removed first. -1 on failure, also when anything
// else lies at the path.
int listenOnLocalSocket(const std::string& path);
// The next waiting peer of this user, -1 when none waits; peers of other
// users are closed and skipped.
int acceptLocalPeer(int listener);
// A connection to the listener at path; -1 when none listens there or it
// runs as another user.
int connectToLocalSocket(const std::string& path);
bool localPeerIsThisUser(int socket);

enum class PacketResult
{
    Done,
    WouldBlock,  // nothing waits / no room now
    Closed,      // the peer left
    Failed,
};

PacketResult sendLocalPacket(int socket, const void* bytes, std::size_t size);
// One whole packet into buffer. size gets the packet's real size; truncated
// tells that it was larger than capacity (its rest is lost).
PacketResult receiveLocalPacket(int socket, void* buffer, std::size_t capacity, std::size_t& size, bool& truncated);
// Waits at most timeout milliseconds (-1: without limit) until the socket
// can be read (or was closed); false when the time ran out.
bool waitForLocalPacket(int socket, int timeoutMilliseconds);
void closeLocalSocket(int socket);
void removeLocalSocketFile(const std::string& path);

}  // namespace tw::platform
