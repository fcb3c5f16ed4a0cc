#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/FMessage.h"
#include "io/FSimpleArchive.h"
#include "io/FStream.h"
#include "io/NMessenger.h"
#include "io/NSocket.h"
#include "io/NStream.h"

namespace {

// Reads a frame off another stream within a byte budget and a deadline, so
// that a peer can neither make the reader allocate without end nor hold it
// by trickling bytes: from a connection it takes what each receive brings,
// waiting no longer than the time left. Skipping forward reads and drops,
// since connection streams cannot seek. Reads only; frames are big-endian.
class FrameReader : public FStream
{
public:
    FrameReader(FStream& source, int64 budget, int32 milliseconds)
        : source(source),
          remaining(budget),
          deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds))
    {
        byteOrder = kBigEndian;
        if (auto* connection = dynamic_cast<NStream*>(&source))
            socket = connection->getSocket();
    }

    CmObject* clone() const override { return nullptr; }

    int64 readRaw(void* buffer, int64 count) override
    {
        if (failed || count < 0)
            return -1;
        if (count == 0)
            return 0;
        if (count > remaining || timeLeft() <= 0) {
            failed = true;
            return -1;
        }
        const int64 got = socket ? receive(static_cast<uint8*>(buffer), count) : source.readRaw(buffer, count);
        if (got > 0) {
            remaining -= got;
            position += got;
        }
        if (got < count)
            failed = true;
        return got;
    }

    int64 writeRaw(const void*, int64) override { return -1; }

    using FStream::seek;
    using FStream::tell;
    int64 seek(int64 offset, int32 mode) override
    {
        if (mode != kSeekCurrent || offset < 0 || offset > remaining) {
            failed = true;
            return -1;
        }
        uint8 scratch[4096];
        while (offset > 0) {
            const int64 chunk = std::min<int64>(offset, sizeof scratch);
            if (readRaw(scratch, chunk) != chunk)
                return -1;
            offset -= chunk;
        }
        return position;
    }

    int64 tell() override { return position; }
    void rewind() override {}
    bool isOk() override { return !failed; }

private:
    int32 timeLeft() const
    {
        using std::chrono::milliseconds;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int32>(std::clamp<int64>(left.count(), 0, 0x7FFFFFFF));
    }

    // Whatever each receive brings until the count is complete, the peer
    // ends or the deadline passes.
    int64 receive(uint8* buffer, int64 count)
    {
        int64 got = 0;
        while (got < count) {
            const int32 left = timeLeft();
            if (left <= 0 || !socket->wait(NSocket::kWaitReadable, left))
                break;
            const int64 received = socket->receive(buffer + got, count - got);
            if (received <= 0)
                break;
            got += received;
        }
        return got;
    }

    FStream& source;
    NSocket* socket = nullptr;
    int64 remaining;
    std::chrono::steady_clock::time_point deadline;
    int64 position = 0;
    bool failed = false;
};

// The bytes a connection brought so far, as a stream that notes when a
// reader wanted more than there is: the frame is then incomplete rather
// than damaged.
class ReceivedBytes : public FStream
{
public:
    ReceivedBytes(const void* data, int64 size) : data(static_cast<const uint8*>(data)), size(size) {}

    CmObject* clone() const override { return nullptr; }

    int64 readRaw(void* buffer, int64 count) override
    {
        if (count < 0)
            return -1;
        const int64 available = std::min(count, size - position);
        if (available < count)
            ranOut = true;
        if (available > 0)
            std::memcpy(buffer, data + position, static_cast<size_t>(available));
        position += available;
        return available;
    }
    int64 writeRaw(const void*, int64) override { return -1; }
    using FStream::seek;
    using FStream::tell;
    int64 seek(int64, int32) override { return -1; }
    int64 tell() override { return position; }
    void rewind() override { position = 0; }

    bool hasRunOut() const { return ranOut; }

private:
    const uint8* data;
    int64 size;
    int64 position = 0;
    bool ranOut = false;
};

// What a frame may make: the message's own attribute values are strings and
// messages, nothing that could run code of another class while it loads.
bool isFrameClass(const char* className)
{
    return className && (std::strcmp(className, "CmString") == 0 || std::strcmp(className, "FMessage") == 0 ||
                         std::strcmp(className, "NMessage") == 0);
}

FString withSpaces(const FString& field, char from, char to)
{
    FString copy(field);
    copy.replaceChar(from, to);
    return copy;
}

}  // namespace

bool NMessenger::writeFrame(FStream& stream, const char* receiverName, FMessage* message)
{
    if (!message)
        return false;
    stream.byteOrder = FStreamer::kBigEndian;
    FSimpleArchive archive(&stream, true);
    const FString name(receiverName ? receiverName : "");
    const bool written = name.writeArchive(archive) && stream.writeInt32(0) && message->writeArchive(archive);
    return written && archive.getError() == FArchive::kNoError;
}

FMessage* NMessenger::readFrame(FStream& stream, FString& receiverName, int32 milliseconds)
{
    FrameReader reader(stream, kMaxFrameBytes, milliseconds);
    FSimpleArchive archive(&reader, false);
    // The message reader drops an attribute it cannot make and goes on; a
    // frame that names any other class is dropped as a whole instead.
    bool refused = false;
    archive.setClassFilter([&refused](const char* className) {
        const bool allowed = isFrameClass(className);
        refused = refused || !allowed;
        return allowed;
    });
    receiverName.assign(nullptr);
    // A name that does not read (too long, say) stays empty: the message
    // then reaches nobody, but the frame is still read through.
    if (!receiverName.readArchive(archive))
        receiverName.assign(nullptr);
    if (!reader.isOk())
        return nullptr;
    archive.clearError();
    int32 marker = 0;
    if (!reader.readInt32(marker) || marker != 0)
        return nullptr;
    auto* message = new FMessage;
    if (!message->readArchive(archive) || archive.getError() != FArchive::kNoError || !reader.isOk() || refused) {
        message->release();
        return nullptr;
    }
    return message;
}

NMessenger::FrameState NMessenger::readReceivedFrame(const void* data, int64 size, FString& receiverName,
                                                    FMessage*& message)
{
    message = nullptr;
    if (size == 0)
        return FrameState::Incomplete;
    if (!data || size < 0 || size > kMaxFrameBytes)
        return FrameState::Damaged;
    ReceivedBytes bytes(data, size);
    message = readFrame(bytes, receiverName, kFrameTimeout);
    if (message)
        return FrameState::Read;
    return bytes.hasRunOut() ? FrameState::Incomplete : FrameState::Damaged;
}

FString NMessenger::makeDatagram(bool hello, const char* title, const char* version, uint16 port,
                                 const char* hostName, const std::vector<FString>& addresses)
{
    FString text(hello ? kHelloPrefix : kGoodbyePrefix);
    text.appendString(withSpaces(FString(title ? title : ""), ' ', '_'));
    text.append(" ");
    text.appendString(withSpaces(FString(version ? version : ""), ' ', '_'));
    FString number;
    number.format(" %d ", static_cast<int32>(port));
    text.appendString(number);
    text.appendString(FString(hostName ? hostName : "", kMaxHostName));
    for (const FString& address : addresses) {
        text.append(" ");
        text.appendString(address);
    }
    return text;
}

bool NMessenger::parseDatagram(const void* data, int64 length, NPresence& presence)
{
    if (!data || length <= 0)
        return false;
    const auto* bytes = static_cast<const char*>(data);
    const int64 cut = std::min<int64>(length, kMaxDatagram);
    const auto textLength = static_cast<int32>(strnlen(bytes, static_cast<size_t>(cut)));
    FString text(bytes, textLength);
    text.trim();

    const auto helloLength = static_cast<int32>(std::strlen(kHelloPrefix));
    const auto goodbyeLength = static_cast<int32>(std::strlen(kGoodbyePrefix));
    int32 start = 0;
    if (text.length() >= helloLength && text.compareN(kHelloPrefix, helloLength, 0) == 0) {
        presence.kind = NPresence::kHello;
        start = helloLength;
    } else if (text.length() >= goodbyeLength && text.compareN(kGoodbyePrefix, goodbyeLength, 0) == 0) {
        presence.kind = NPresence::kGoodbye;
        start = goodbyeLength;
    } else {
        return false;
    }

    std::vector<FString> fields;
    const char* walk = text.text() + start;
    for (;;) {
        const char* space = std::strchr(walk, ' ');
        if (!space) {
            fields.emplace_back(walk);
            break;
        }
        fields.emplace_back(walk, static_cast<int32>(space - walk));
        walk = space + 1;
    }
    if (fields.size() < 4)
        return false;
    // atoi's reading (digits up to the first other character), without its
    // overflow: anything out of range is no port.
    const long long port = std::strtoll(fields[2].text(), nullptr, 10);
    if (port <= 0 || port > 0x7FFFFFFF)
        return false;
    presence.programName = withSpaces(fields[0], '_', ' ');
    presence.programVersion = withSpaces(fields[1], '_', ' ');
    presence.port = static_cast<uint16>(port & 0xFFFF);
    presence.hostName = fields[3];
    presence.addresses.assign(fields.begin() + 4, fields.end());
    return true;
}
