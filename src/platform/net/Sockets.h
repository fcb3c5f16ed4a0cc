#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// IPv4 sockets of the operating system as the network streams use them.
// Addresses are 32-bit numbers and ports 16-bit numbers in host byte order.
// Descriptors are closed on exec; sends never raise SIGPIPE; interrupted
// calls are retried; waits use poll, so any descriptor number works. Calls
// answer -1 (or false) on failure and leave errno telling why. A descriptor
// is used by one thread at a time, except shutdownSocket, which another
// thread calls to make a blocked wait, receive or accept return.

enum class SocketKind
{
    Stream,    // TCP
    Datagram,  // UDP
};

enum class SocketReady
{
    Readable,
    Writable,
    Exceptional,
};

// A new IPv4 socket; -1 when it cannot be made.
int32 openSocket(SocketKind kind, int32 protocol);
bool closeSocket(int32 descriptor);
// Both directions: a peer sees the end, blocked calls on it return.
bool shutdownSocket(int32 descriptor);

bool setSocketNonBlocking(int32 descriptor, bool on);
bool setSocketBroadcast(int32 descriptor, bool on);
// Lets a new listener take a port whose old connections still linger.
bool setSocketReuseAddress(int32 descriptor, bool on);
// Time limit of each send and receive (0: none). A receive that runs out of
// time fails with EAGAIN.
bool setSocketTimeouts(int32 descriptor, int32 milliseconds);
bool setSocketBufferSize(int32 descriptor, bool receiving, int32 bytes);
// 0 when it cannot be read.
int32 socketBufferSize(int32 descriptor, bool receiving);

// 1 ready, 0 time-out, -1 error. milliseconds: 0 no limit, -1 only polls.
// A hang-up or error state counts as ready, so the next call reports it.
int32 waitSocket(int32 descriptor, SocketReady what, int32 milliseconds);

// Many sockets at once: waits until at least one entry is readable (a
// hang-up or error counts), marking each entry; the count marked, 0 on
// time-out, -1 on error. milliseconds as for waitSocket. Entries with a
// negative descriptor are passed over.
struct SocketWaitEntry
{
    int32 descriptor = -1;
    bool ready = false;
};
int32 waitSocketsReadable(SocketWaitEntry* entries, int32 count, int32 milliseconds);

// Connects within the time limit (0: the system's own); the descriptor's
// blocking mode is left as it was.
bool connectSocket(int32 descriptor, uint32 address, uint16 port, int32 timeoutMilliseconds);
bool bindSocket(int32 descriptor, uint32 address, uint16 port);
bool listenSocket(int32 descriptor, int32 backlog);
// A new descriptor, closed on exec, or -1; the peer's address when asked.
int32 acceptSocket(int32 descriptor, uint32* address, uint16* port);

// Bytes moved by one call (0: the peer closed), -1 on failure.
int64 sendSocket(int32 descriptor, const void* data, int64 size);
int64 receiveSocket(int32 descriptor, void* buffer, int64 size);
int64 sendSocketTo(int32 descriptor, const void* data, int64 size, uint32 address, uint16 port);
int64 receiveSocketFrom(int32 descriptor, void* buffer, int64 size, uint32& address, uint16& port);

bool socketLocalAddress(int32 descriptor, uint32& address, uint16& port);
bool socketPeerAddress(int32 descriptor, uint32& address, uint16& port);

}  // namespace tw::platform
