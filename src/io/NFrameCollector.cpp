#include "io/NFrameCollector.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "core/FMessage.h"
#include "io/NMessenger.h"
#include "io/NServer.h"
#include "io/NSocket.h"
#include "io/NStream.h"

namespace {

// A frame that came in pieces is read again only once it doubled since the
// last try, or once its peer paused this long: a peer that trickles bytes
// cannot make every byte cost a read of all the bytes before it.
constexpr auto kPause = std::chrono::milliseconds(10);
constexpr int64 kReceiveChunk = 65536;
// Without descriptors and without a connection of its own to give up, the
// port is not watched for this long: the descriptors are another part's,
// and a waiting connection must not make every wait return at once.
constexpr auto kShortageRest = std::chrono::milliseconds(100);

std::atomic<int64> shortages{0};

}  // namespace

int64 NFrameCollector::getDescriptorShortageCount()
{
    return shortages.load();
}

NFrameCollector::NFrameCollector(NServer& server, int32 timeoutMilliseconds, FrameHandler frame,
                                 std::function<int64()> clock)
    : server(server), timeout(timeoutMilliseconds), frame(std::move(frame)), clock(std::move(clock))
{
    // Accepting only what poll announced: a connection that vanished in
    // between must not block the thread; accepted ones inherit the mode.
    server.getSocket().setNonBlocking(true);
}

NFrameCollector::~NFrameCollector()
{
    while (!connections.empty())
        close(connections.size() - 1);
}

void NFrameCollector::serve(int32 milliseconds)
{
    // The port first, unless it rests.
    const bool watchPort = Clock::now() >= portRestsUntil;
    const size_t first = watchPort ? 1 : 0;
    std::vector<NSocket*> sockets;
    sockets.reserve(connections.size() + 1);
    if (watchPort)
        sockets.push_back(&server.getSocket());
    for (const Connection& connection : connections)
        sockets.push_back(connection.stream->getSocket());
    if (sockets.empty()) {
        // Nothing to watch until the port's rest ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(waitLimit(milliseconds, Clock::now())));
        return;
    }
    std::unique_ptr<bool[]> readable(new bool[sockets.size()]);
    const int32 waited = NSocket::waitReadable(sockets.data(), readable.get(), static_cast<int32>(sockets.size()),
                                               waitLimit(milliseconds, Clock::now()));

    const Clock::time_point now = Clock::now();
    // Walked backwards: closing one moves the last into its place, and the
    // connections accepted below join after the walk.
    for (size_t i = connections.size(); i-- > 0;) {
        Connection& connection = connections[i];
        bool keep = true;
        if (waited > 0 && readable[i + first])
            keep = receive(connection, now);
        if (keep)
            keep = tryFrame(connection, now, connection.ended);
        if (keep && now >= connection.deadline)
            keep = false;  // the whole frame did not come in time
        if (!keep)
            close(i);
    }
    if (watchPort && waited > 0 && readable[0])
        acceptPending(now);
}

int32 NFrameCollector::waitLimit(int32 milliseconds, Clock::time_point now) const
{
    auto limit = std::chrono::milliseconds(std::max(milliseconds, 1));
    for (const Connection& connection : connections) {
        auto due = std::chrono::ceil<std::chrono::milliseconds>(connection.deadline - now);
        if (connection.untried)
            due = std::min(due, std::chrono::ceil<std::chrono::milliseconds>(connection.lastData + kPause - now));
        limit = std::min(limit, std::max(due, std::chrono::milliseconds(1)));
    }
    if (now < portRestsUntil)
        limit = std::min(limit, std::max(std::chrono::ceil<std::chrono::milliseconds>(portRestsUntil - now),
                                         std::chrono::milliseconds(1)));
    return static_cast<int32>(limit.count());
}

void NFrameCollector::closeOldest()
{
    // The oldest has had the longest to send its frame.
    const auto oldest = std::min_element(connections.begin(), connections.end(),
                                         [](const Connection& a, const Connection& b) {
                                             return a.deadline < b.deadline;
                                         });
    close(static_cast<size_t>(oldest - connections.begin()));
}

void NFrameCollector::acceptPending(Clock::time_point now)
{
    for (;;) {
        if (connections.size() >= static_cast<size_t>(kMaxConnections))
            closeOldest();
        errno = 0;
        NStream* stream = server.accept();
        if (!stream) {
            // Out of descriptors, the waiting connection stays waiting and
            // the port readable: the connections held are capped by what the
            // process may open then, and the oldest makes room for it as at
            // kMaxConnections. With none to give up, the port rests.
            if (errno != EMFILE && errno != ENFILE)
                return;
            shortages.fetch_add(1);
            if (connections.empty()) {
                portRestsUntil = now + kShortageRest;
                return;
            }
            closeOldest();
            continue;
        }
        Connection connection;
        connection.stream = stream;
        connection.deadline = now + timeout;
        connection.lastData = now;
        connection.count = clock ? clock() : 0;
        connections.push_back(std::move(connection));
    }
}

bool NFrameCollector::receive(Connection& connection, Clock::time_point now)
{
    NSocket* socket = connection.stream->getSocket();
    for (;;) {
        const size_t had = connection.bytes.size();
        // One byte past the limit is enough to know the frame is too long.
        const int64 room = std::min<int64>(kReceiveChunk, NMessenger::kMaxFrameBytes + 1 - static_cast<int64>(had));
        if (room <= 0)
            return false;
        connection.bytes.resize(had + static_cast<size_t>(room));
        const int64 got = socket->receive(connection.bytes.data() + had, room);
        const int failure = errno;
        connection.bytes.resize(had + static_cast<size_t>(std::max<int64>(got, 0)));
        if (got == 0) {
            connection.ended = true;
            return true;
        }
        if (got < 0) {
            // Nothing there (or a signal before anything came) means nothing
            // more for now, even when the peer's next bytes or its end come
            // the moment after: the next wait sees them. Any other failure
            // ends the connection, once the bytes that came before it have
            // been tried as a frame.
            if (socket->isClosed())
                return false;
            if (failure != EAGAIN && failure != EWOULDBLOCK && failure != EINTR)
                connection.ended = true;
            return true;
        }
        connection.untried = true;
        connection.lastData = now;
    }
}

bool NFrameCollector::tryFrame(Connection& connection, Clock::time_point now, bool force)
{
    if (!connection.untried && !force)
        return true;
    const bool doubled = connection.bytes.size() >= 2 * connection.triedAt;
    if (!force && !doubled && now < connection.lastData + kPause)
        return true;
    FString receiverName;
    FMessage* message = nullptr;
    const auto state = NMessenger::readReceivedFrame(connection.bytes.data(),
                                                     static_cast<int64>(connection.bytes.size()), receiverName, message);
    connection.untried = false;
    connection.triedAt = connection.bytes.size();
    switch (state) {
    case NMessenger::FrameState::Read:
        if (frame)
            frame(message, receiverName, *connection.stream, connection.count);
        else
            message->release();
        return false;
    case NMessenger::FrameState::Damaged:
        return false;
    case NMessenger::FrameState::Incomplete:
        break;
    }
    // A peer that ended before its frame did will never complete it.
    return !connection.ended;
}

void NFrameCollector::close(size_t index)
{
    NStream* stream = connections[index].stream;
    if (index + 1 != connections.size())
        connections[index] = std::move(connections.back());
    connections.pop_back();
    if (NSocket* socket = stream->getSocket())
        socket->close();
    stream->release();
}
