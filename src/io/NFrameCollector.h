#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include "core/FString.h"
#include "core/FTypes.h"

class FMessage;
class NServer;
class NStream;

// Serves the connections of a listening message port side by side: each
// round waits on the port and on every open connection at once, accepts
// what is pending, reads whatever arrived, and hands on each frame as soon
// as it is whole. One frame per connection, which is then closed. A silent
// or slow peer holds only its own connection, and only until its time-out;
// a damaged frame or one past kMaxFrameBytes ends it at once. At most
// kMaxConnections are open; a new one then displaces the oldest. So it does
// when the process has no descriptor left to accept it with; without a
// connection of its own to give up then, the port rests for a moment
// rather than being polled in a busy loop. One thread: the receiver's.
class NFrameCollector
{
public:
    static constexpr int32 kMaxConnections = 1024;

    // frame takes over the message's reference; count is clock()'s value
    // when the connection came.
    using FrameHandler =
        std::function<void(FMessage* message, const FString& receiverName, NStream& connection, int64 count)>;

    NFrameCollector(NServer& server, int32 timeoutMilliseconds, FrameHandler frame, std::function<int64()> clock);
    NFrameCollector(const NFrameCollector&) = delete;
    NFrameCollector& operator=(const NFrameCollector&) = delete;
    ~NFrameCollector();

    // Waits at most the time for anything to happen, then deals with all
    // that did; returns early for connections that are due.
    void serve(int32 milliseconds);
    int32 getConnectionCount() const { return static_cast<int32>(connections.size()); }
    // The connections that found no descriptor to be accepted with, in this
    // process so far.
    static int64 getDescriptorShortageCount();

private:
    using Clock = std::chrono::steady_clock;

    struct Connection
    {
        NStream* stream = nullptr;
        std::vector<uint8> bytes;
        Clock::time_point deadline;
        Clock::time_point lastData;
        size_t triedAt = 0;     // how many bytes the last read that found the frame incomplete saw
        bool untried = false;   // bytes arrived since that read
        bool ended = false;     // the peer sent its end, or a receive failed
        int64 count = 0;
    };

    void acceptPending(Clock::time_point now);
    void closeOldest();
    // Receives what is there; false when the connection is done with.
    bool receive(Connection& connection, Clock::time_point now);
    // Reads the frame when that is worth trying; false when the connection
    // is done with.
    bool tryFrame(Connection& connection, Clock::time_point now, bool force);
    void close(size_t index);
    int32 waitLimit(int32 milliseconds, Clock::time_point now) const;

    NServer& server;
    std::chrono::milliseconds timeout;
    FrameHandler frame;
    std::function<int64()> clock;
    std::vector<Connection> connections;
    // Until then the port is not watched (no descriptors to accept with).
    Clock::time_point portRestsUntil;
};
