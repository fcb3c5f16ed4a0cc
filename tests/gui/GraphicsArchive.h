#pragma once
#include <vector>

#include "archive/TestArchive.h"
#include "core/CmObject.h"
#include "io/FMemoryStream.h"
#include "io/FStreamer.h"

// The binary form of one object's own fields, without any archive framing:
// writes through the object's writeArchive on a big-endian memory stream,
// and reads such bytes back with a chosen archive version. Also the bytes
// of memory streams in general, for the graphics file tests.
namespace graphicstest {

using Bytes = std::vector<uint8>;

// The bytes a memory stream holds.
inline Bytes bytesOf(const FMemoryStream& stream)
{
    const uint8* data = stream.getData();
    return data ? Bytes(data, data + stream.getSize()) : Bytes();
}

// A memory stream over a copy of the bytes, positioned at 0; one reference
// for the caller.
inline FMemoryStream* streamOf(const Bytes& bytes)
{
    auto* stream = new FMemoryStream;
    if (!bytes.empty())
        stream->writeRaw(bytes.data(), int64(bytes.size()));
    stream->rewind();
    return stream;
}

class VersionedArchive : public TestArchive
{
public:
    VersionedArchive(FStream* stream, bool writing, int32 archiveVersion) : TestArchive(stream, writing)
    {
        version = archiveVersion;
    }
};

inline Bytes fieldsOf(CmObject& object, bool* result = nullptr)
{
    FMemoryStream stream;
    stream.byteOrder = FStreamer::kBigEndian;
    VersionedArchive archive(&stream, true, 0);
    const bool written = object.writeArchive(archive);
    if (result)
        *result = written;
    return bytesOf(stream);
}

// Answers the object's readArchive; consumed tells how many bytes it read.
inline bool readFields(CmObject& object, const Bytes& bytes, int32 archiveVersion = 0, int64* consumed = nullptr)
{
    Bytes copy = bytes.empty() ? Bytes(1) : bytes;
    FMemoryStream stream(copy.data(), static_cast<int32>(bytes.size()));
    stream.byteOrder = FStreamer::kBigEndian;
    VersionedArchive archive(&stream, false, archiveVersion);
    const bool result = object.readArchive(archive);
    if (consumed)
        *consumed = stream.tell();
    return result;
}

inline Bytes be16(std::initializer_list<uint16> values)
{
    Bytes bytes;
    for (uint16 value : values) {
        bytes.push_back(uint8(value >> 8));
        bytes.push_back(uint8(value));
    }
    return bytes;
}

inline Bytes be32(std::initializer_list<int32> values)
{
    Bytes bytes;
    for (int32 value : values) {
        const auto bits = static_cast<uint32>(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8(bits >> shift));
    }
    return bytes;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace graphicstest
