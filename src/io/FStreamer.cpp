/*
 * Turns typed values into raw byte transfers and back. The public typed methods lead to four
 * private templates: the array ones loop over the value ones, and these reverse the bytes when the
 * chosen order differs from the machine's and then make one raw call per value. The second half
 * supplies the raw calls for a stream known only through IBStream, turning its stored counts and
 * positions into return values. The templates are defined here and nowhere in the header, so a new
 * value type needs its typed method in this file.
 */
#include "io/FStreamer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "io/IBStream.h"

namespace {

// Works on the object's bytes in place, which the language allows through uint8 for a float as
// well as for an integer.
template <typename T>
void reverseBytes(T& value)
{
    auto* bytes = reinterpret_cast<uint8*>(&value);
    std::reverse(bytes, bytes + sizeof(T));
}

// Compares the wanted order with the machine's, so the stored bytes are the same on every host. On
// a little-endian machine only a non-zero byteOrder causes reversal.
bool needsReversal(int16 byteOrder)
{
    const bool wantBig = byteOrder != 0;
    return wantBig != (std::endian::native == std::endian::big);
}

}  // namespace

// value is a copy, so reversing it leaves the caller's variable alone. With byteOrder 1, the int32
// value 1 is stored as the bytes 0, 0, 0, 1.
template <typename T>
bool FStreamer::writeValue(T value)
{
    if (needsReversal(byteOrder))
        reverseBytes(value);
    return writeRaw(&value, sizeof(T)) == static_cast<int64>(sizeof(T));
}

template <typename T>
bool FStreamer::readValue(T& value)
{
    // A short read may have filled some of the bytes, and those must not pass for a value. The
    // bytes that did arrive are used up: the position is not moved back.
    if (readRaw(&value, sizeof(T)) != static_cast<int64>(sizeof(T))) {
        // A caller that ignores the result still sees a defined 0; single
        // bytes stay as the raw read left them.
        if constexpr (sizeof(T) > 1)
            value = T{};
        return false;
    }
    if (needsReversal(byteOrder))
        reverseBytes(value);
    return true;
}

// Elements go out one by one because each may need reversal; after a failure, those already
// written stay in the stream.
template <typename T>
bool FStreamer::writeArray(const T* values, int32 count)
{
    for (int32 i = 0; i < count; ++i) {
        if (!writeValue(values[i]))
            return false;
    }
    return true;
}

template <typename T>
bool FStreamer::readArray(T* values, int32 count)
{
    // The caller provides room for count elements; nothing here can check it.
    for (int32 i = 0; i < count; ++i) {
        if (!readValue(values[i]))
            return false;
    }
    return true;
}

bool FStreamer::writeInt8(int8 value) { return writeValue(value); }
bool FStreamer::readInt8(int8& value) { return readValue(value); }
bool FStreamer::writeUInt8(uint8 value) { return writeValue(value); }
bool FStreamer::readUInt8(uint8& value) { return readValue(value); }
bool FStreamer::writeInt16(int16 value) { return writeValue(value); }
bool FStreamer::readInt16(int16& value) { return readValue(value); }
bool FStreamer::writeUInt16(uint16 value) { return writeValue(value); }
bool FStreamer::readUInt16(uint16& value) { return readValue(value); }
bool FStreamer::writeInt32(int32 value) { return writeValue(value); }
bool FStreamer::readInt32(int32& value) { return readValue(value); }
bool FStreamer::writeUInt32(uint32 value) { return writeValue(value); }
bool FStreamer::readUInt32(uint32& value) { return readValue(value); }
bool FStreamer::writeInt64(int64 value) { return writeValue(value); }
bool FStreamer::readInt64(int64& value) { return readValue(value); }
bool FStreamer::writeUInt64(uint64 value) { return writeValue(value); }
bool FStreamer::readUInt64(uint64& value) { return readValue(value); }
// Floats travel as their bit patterns, never through integer conversion.
bool FStreamer::writeFloat(float value) { return writeValue(value); }
bool FStreamer::readFloat(float& value) { return readValue(value); }
bool FStreamer::writeDouble(double value) { return writeValue(value); }
bool FStreamer::readDouble(double& value) { return readValue(value); }

bool FStreamer::writeBool(bool value)
{
    // The explicit int16 fixes the stored width at two bytes; without it the int result of the
    // choice would be written as four.
    return writeValue<int16>(value ? 1 : 0);
}

bool FStreamer::readBool(bool& value)
{
    int16 stored = 0;
    const bool ok = readValue(stored);
    // A failed read leaves stored at 0, so value becomes false, and only the result tells this
    // from a stored false.
    value = stored != 0;
    return ok;
}

bool FStreamer::writeInt16Array(const int16* values, int32 count) { return writeArray(values, count); }
bool FStreamer::readInt16Array(int16* values, int32 count) { return readArray(values, count); }
bool FStreamer::writeUInt16Array(const uint16* values, int32 count) { return writeArray(values, count); }
bool FStreamer::readUInt16Array(uint16* values, int32 count) { return readArray(values, count); }
bool FStreamer::writeInt32Array(const int32* values, int32 count) { return writeArray(values, count); }
bool FStreamer::readInt32Array(int32* values, int32 count) { return readArray(values, count); }
bool FStreamer::writeUInt32Array(const uint32* values, int32 count) { return writeArray(values, count); }
bool FStreamer::readUInt32Array(uint32* values, int32 count) { return readArray(values, count); }
bool FStreamer::writeFloatArray(const float* values, int32 count) { return writeArray(values, count); }
bool FStreamer::readFloatArray(float* values, int32 count) { return readArray(values, count); }
bool FStreamer::writeInt64Array(const int64* values, int32 count) { return writeArray(values, count); }
bool FStreamer::readInt64Array(int64* values, int32 count) { return readArray(values, count); }
bool FStreamer::writeUInt64Array(const uint64* values, int32 count) { return writeArray(values, count); }
bool FStreamer::readUInt64Array(uint64* values, int32 count) { return readArray(values, count); }
bool FStreamer::writeDoubleArray(const double* values, int32 count) { return writeArray(values, count); }
bool FStreamer::readDoubleArray(double* values, int32 count) { return readArray(values, count); }

namespace {

// One IBStream call carries at most an int32 count; a larger request is
// served in part (the caller sees a short count) instead of wrapping round.
int32 clampCount(int64 size)
{
    // A request for 3221225472 bytes becomes 2147483647, and a negative one becomes 0.
    return static_cast<int32>(std::clamp<int64>(size, 0, INT32_MAX));
}

}  // namespace

int64 IBStreamer::readRaw(void* buffer, int64 size)
{
    // The stream's result code is ignored and the count alone is passed on, so it must start at 0:
    // a failure that stores nothing, or a missing stream, then looks like the end.
    int32 count = 0;
    if (stream)
        stream->read(buffer, clampCount(size), &count);
    return count;
}

int64 IBStreamer::writeRaw(const void* buffer, int64 size)
{
    // Starting at 0 makes an unreported write show as a short one, which the typed writers answer
    // with false.
    int32 count = 0;
    if (stream)
        stream->write(buffer, clampCount(size), &count);
    return count;
}

int64 IBStreamer::seek(int64 position, int32 mode)
{
    // Stays -1, the failure answer, unless the stream stores a position.
    int64 result = -1;
    if (stream)
        stream->seek(position, mode, &result);
    return result;
}

int64 IBStreamer::tell()
{
    // Unlike seek, this starts at 0, so without a stream the position reads as 0 and not as
    // unknown.
    int64 position = 0;
    if (stream)
        stream->tell(&position);
    return position;
}
