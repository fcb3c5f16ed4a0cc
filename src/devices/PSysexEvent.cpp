/*
 * Holds the bytes of system-exclusive messages in growing buffers and presents them as MIDI
 * events. An event keeps a counted reference in attached and creates the chunk on the first write;
 * its size, byte, data and completeness calls are forwarded there. Copies of an event add a
 * reference to the same chunk, so a write through one copy shows in the others. The chunk itself
 * can be saved in two forms, as raw stream data or as named attributes.
 */
#include "devices/PSysexEvent.h"

#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(PSysexEvent, PMidiEvent, 0);
CM_REGISTER_CLASS(PSysexChunk, CmObject, 0);

namespace {

constexpr uint32 kGrowStep = 32;
// A restore names its pieces "Chunk0", "Chunk1", ...; more pieces than this
// are not read (the name character would leave the printable range).
constexpr int32 kMaxRestoredPieces = 64;

// Handed out by PSysexEvent::getData while there is no chunk, so that the pointer is not null;
// getSize answers 0 in that state and does not count these two bytes.
const uint8 emptyMessage[2] = {0xF0, 0xF7};

// Room for n more bytes after the fill size, grown in steps of 32 bytes.
bool reserve(CmBuffer& buffer, uint32 n)
{
    // Summed in 64 bits, so that a large n cannot wrap round and pass for a small need.
    const uint64 needed = static_cast<uint64>(buffer.getFillSize()) + n;
    if (needed <= buffer.getSize())
        return true;
    if (needed > 0x7FFFFFFFu)
        return false;
    // A need of 33 bytes gives (33 + 31) / 32 * 32 = 64. The largest need let through rounds up to
    // 0x80000000, which still fits uint32.
    const uint64 rounded = (needed + kGrowStep - 1) / kGrowStep * kGrowStep;
    return buffer.setSize(static_cast<uint32>(rounded));
}

}  // namespace

PSysexChunk::PSysexChunk() = default;

PSysexChunk::PSysexChunk(const PSysexChunk& other) : CmObject(other), buffer(other.buffer) {}

PSysexChunk::~PSysexChunk() = default;

CmObject* PSysexChunk::clone() const
{
    return new PSysexChunk(*this);
}

bool PSysexChunk::setData(const uint8* data, int32 len, int32 maxLen)
{
    if (!data)
        return false;
    if (len < 1) {
        // Counted up to the first 0xF7, but never past the bytes the caller has.
        if (maxLen < 1)
            return false;
        // For F0 43 F7 the end lies at offset 2, and the + 1 below makes the length 3, the 0xF7
        // included.
        const void* end = std::memchr(data, 0xF7, static_cast<std::size_t>(maxLen));
        if (!end)
            return false;
        len = static_cast<int32>(static_cast<const uint8*>(end) - data) + 1;
    }
    // Without the rewind, reserve and put would go on behind the earlier bytes, and the new
    // message would be appended instead of replacing them.
    buffer.rewind();
    if (!reserve(buffer, static_cast<uint32>(len)))
        return false;
    return buffer.put(data, static_cast<uint32>(len));
}

bool PSysexChunk::appendByte(int b)
{
    return reserve(buffer, 1) && buffer.putByte(static_cast<uint8>(b));
}

bool PSysexChunk::appendBytes(const uint8* data, int32 len)
{
    if (!data || len < 0)
        return false;
    if (len == 0)
        return true;
    return reserve(buffer, static_cast<uint32>(len)) && buffer.put(data, static_cast<uint32>(len));
}

int32 PSysexChunk::getSize() const
{
    return static_cast<int32>(buffer.getFillSize());
}

int PSysexChunk::getByte(int32 i) const
{
    // An index outside the message answers 0, which a caller can't tell from a stored 0 byte;
    // compare with getSize first where that matters.
    if (i < 0 || i >= getSize())
        return 0;
    return buffer.getData()[i];
}

const uint8* PSysexChunk::getData() const
{
    return buffer.getData();
}

bool PSysexChunk::isComplete() const
{
    const int32 size = getSize();
    return size >= 1 && buffer.getData()[size - 1] == 0xF7;
}

// A failed write is reported through the archive's error while the answer stays true; false means
// there was no stream. The fill size is written twice because readArchive expects two numbers
// ahead of the bytes.
bool PSysexChunk::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    const uint32 fill = buffer.getFillSize();
    if (!stream->writeUInt32(fill) || !stream->writeUInt32(fill) ||
        (fill > 0 && stream->writeRaw(buffer.getData(), fill) != static_cast<int64>(fill)))
        archive.setError(FArchive::kStreamFailed);
    return true;
}

bool PSysexChunk::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    // Both numbers precede the bytes; the first is the size, the second is
    // not used. The buffer's own reader grows with the bytes that arrive.
    if (!stream || !buffer.readFromStream(*stream)) {
        // Drops whatever arrived before the failure, so that no half-read message remains.
        buffer.setSize(0);
        archive.setError(FArchive::kBadStream);
        return true;
    }
    // getSize and later appends go by the fill size, so it is brought level with the bytes just
    // read.
    buffer.setFillSize(buffer.getSize());
    return true;
}

// Writes the message as the single piece 0. No "ChunkCounter" is stored, and restoreAttributes
// then falls back to a count of 1.
bool PSysexChunk::storeAttributes(FAttributes& attributes)
{
    attributes.setInt("ChunkSize0", static_cast<int64>(buffer.getFillSize()));
    attributes.setBinary("Chunk0", buffer.getData(), static_cast<int32>(buffer.getFillSize()), true);
    return true;
}

bool PSysexChunk::restoreAttributes(FAttributes& attributes)
{
    int32 count = 1;
    if (!attributes.getInt("ChunkCounter", count))
        count = 1;
    if (count > kMaxRestoredPieces)
        count = kMaxRestoredPieces;
    for (int32 i = 0; i < count; ++i) {
        char sizeKey[] = "ChunkSize0";
        char dataKey[] = "Chunk0";
        // The digit at the end is replaced by '0' + i: piece 3 is "Chunk3", piece 10 is "Chunk:",
        // and the last possible one, 63, ends in 'o'.
        sizeKey[9] = static_cast<char>('0' + i);
        dataKey[5] = static_cast<char>('0' + i);
        int32 size = 0;
        if (!attributes.getInt(sizeKey, size) || size <= 0)
            continue;
        if (attributes.getBinarySize(dataKey) < size || !reserve(buffer, static_cast<uint32>(size)))
            continue;
        const uint32 fill = buffer.getFillSize();
        // The fill size moves on after a successful read alone, so a piece that fails leaves no
        // gap and the next one takes its place.
        if (attributes.getBinary(dataKey, buffer.getData() + fill, size))
            buffer.setFillSize(fill + static_cast<uint32>(size));
    }
    return true;
}

// ---------------------------------------------------------------------------

PSysexEvent::PSysexEvent() : PMidiEvent(0xF0, 0, 0) {}

PSysexEvent::PSysexEvent(PSysexChunk* chunk) : PMidiEvent(0xF0, 0, 0)
{
    // The event takes a reference of its own, which its destructor gives back; the caller's
    // reference stays with the caller.
    if (chunk) {
        chunk->incRef();
        attached = chunk;
    }
}

PSysexEvent::PSysexEvent(const uint8* data, int32 len) : PMidiEvent(0xF0, 0, 0)
{
    setSysexData(data, len);
}

PSysexEvent::PSysexEvent(const PSysexEvent& other) : PMidiEvent(other)
{
    if (attached)
        attached->incRef();
}

PSysexEvent::~PSysexEvent()
{
    if (attached)
        attached->decRef();
    attached = nullptr;
}

CmObject* PSysexEvent::clone() const
{
    return new PSysexEvent(*this);
}

PSysexChunk* PSysexEvent::getChunk() const
{
    return static_cast<PSysexChunk*>(attached);
}

bool PSysexEvent::appendByte(int b)
{
    if (!attached)
        attached = new PSysexChunk();
    return getChunk()->appendByte(b);
}

bool PSysexEvent::setSysexData(const uint8* data, int32 len)
{
    if (!attached)
        attached = new PSysexChunk();
    // A length below 1 is counted to the 0xF7, which must lie in len bytes:
    // without a known end nothing is read.
    return getChunk()->setData(data, len, len);
}

int32 PSysexEvent::getSize() const
{
    return attached ? getChunk()->getSize() : 0;
}

int PSysexEvent::getByte(int32 i) const
{
    return attached ? getChunk()->getByte(i) : 0;
}

const uint8* PSysexEvent::getData() const
{
    return attached ? getChunk()->getData() : emptyMessage;
}

bool PSysexEvent::isComplete() const
{
    return attached && getChunk()->isComplete();
}
