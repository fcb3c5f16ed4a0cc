#pragma once
#include <cstddef>
#include <string>

#include "platform/system/LocalSockets.h"

// The local sockets behind the stand-in ReWire library's message channels
// and its per-user markers. A device's channel listens on an AF_UNIX
// SOCK_SEQPACKET socket named after its signature in a private (0700) folder
// of this user; a panel connects to it. Both ends check that the peer runs
// as this user (SO_PEERCRED) and drop it otherwise. Packets are whole and
// ordered; nothing here blocks (sockets are non-blocking). Any thread; each
// socket is used by one thread at a time.

namespace tw::platform::rewire {

// $XDG_RUNTIME_DIR/tonewright-rewire, else /tmp/tonewright-rewire-<uid>;
// created with mode 0700 when missing. False when it cannot be made or is
// not a real folder owned by this user without access for others.
bool channelFolder(std::string& folder);
// Four printable ASCII characters followed by a zero byte.
bool isValidSignature(const char* signature);
// The socket's path for a signature (hex of its characters, so no character
// can change the path); empty when the result is too long for a socket name.
std::string channelSocketPath(const std::string& folder, const char* signature);

// A listening socket at path; this user's socket file left there before is
// removed first. -1 on failure (also when something else lies at the path).
int listenOnChannel(const std::string& path);
// The next waiting peer of a listener, -1 when none waits; a peer of another
// user is closed and skipped.
int acceptChannelPeer(int listener);
// A connection to the listener at path; -1 when none listens there or the
// listener runs as another user.
int connectToChannel(const std::string& path);
bool peerIsThisUser(int socket);

using PacketResult = tw::platform::PacketResult;

PacketResult sendPacket(int socket, const void* bytes, std::size_t size);
// One whole packet into buffer. size gets the packet's real size; truncated
// tells that it was larger than capacity (its rest is lost).
PacketResult receivePacket(int socket, void* buffer, std::size_t capacity, std::size_t& size, bool& truncated);
void closeSocket(int socket);
void removeSocketFile(const std::string& path);

// A marker held while this process announces a running mixer: an exclusive
// lock on a file in the channel folder, released when the descriptor is
// closed or the process ends. -1 when another process holds it.
int holdMixerMarker();
void releaseMixerMarker(int marker);
bool isMixerMarkerHeld();

// The file listing this user's device registrations, one path a line:
// $XDG_CONFIG_HOME (else ~/.config)/tonewright-rewire/registrations; its
// folder is created 0700. Empty when no folder can be found.
std::string registrationsFile();

}  // namespace tw::platform::rewire
