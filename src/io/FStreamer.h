#pragma once
#include "core/FTypes.h"

class IBStream;

// Reads and writes typed binary values over four raw byte operations that a
// subclass supplies (readRaw, writeRaw, seek, tell; 64-bit sizes and
// positions). Every value is one raw call of its exact width, stored
// little-endian when byteOrder is 0 and big-endian for any other value; set
// byteOrder before the first value. Writers answer false when the raw write
// took fewer bytes; readers answer false on a short read and then set 16-bit
// and wider values to 0 (8-bit readers leave what the raw read left). A
// streamer belongs to the thread that uses its stream.
class FStreamer
{
public:
    // Seek modes of every stream.
    static constexpr int32 kSeekSet = 0;
    static constexpr int32 kSeekCurrent = 1;
    static constexpr int32 kSeekEnd = 2;

    static constexpr int16 kLittleEndian = 0;
    static constexpr int16 kBigEndian = 1;

    FStreamer() = default;
    FStreamer(const FStreamer&) = default;
    FStreamer& operator=(const FStreamer&) = default;
    virtual ~FStreamer() = default;

    // Bytes read (0 at the end, negative on failure).
    virtual int64 readRaw(void* buffer, int64 size) = 0;
    // Bytes written (negative on failure).
    virtual int64 writeRaw(const void* buffer, int64 size) = 0;
    // The new position (negative on failure); mode kSeekSet, kSeekCurrent or kSeekEnd.
    virtual int64 seek(int64 position, int32 mode) = 0;
    // The current position (negative when unknown).
    virtual int64 tell() = 0;

    bool writeInt8(int8 value);
    bool readInt8(int8& value);
    bool writeUInt8(uint8 value);
    bool readUInt8(uint8& value);
    bool writeInt16(int16 value);
    bool readInt16(int16& value);
    bool writeUInt16(uint16 value);
    bool readUInt16(uint16& value);
    bool writeInt32(int32 value);
    bool readInt32(int32& value);
    bool writeUInt32(uint32 value);
    bool readUInt32(uint32& value);
    bool writeInt64(int64 value);
    bool readInt64(int64& value);
    bool writeUInt64(uint64 value);
    bool readUInt64(uint64& value);
    bool writeFloat(float value);
    bool readFloat(float& value);
    bool writeDouble(double value);
    bool readDouble(double& value);
    // Stored as a 16-bit 0 or 1; any non-zero value reads as true.
    bool writeBool(bool value);
    bool readBool(bool& value);

    // Elements back to back, no count stored. A count of 0 or less does
    // nothing and answers true. Writers stop at the first element not written
    // whole; readers set the first element not read whole to 0, leave the
    // later ones untouched and answer false.
    bool writeInt16Array(const int16* values, int32 count);
    bool readInt16Array(int16* values, int32 count);
    bool writeUInt16Array(const uint16* values, int32 count);
    bool readUInt16Array(uint16* values, int32 count);
    bool writeInt32Array(const int32* values, int32 count);
    bool readInt32Array(int32* values, int32 count);
    bool writeUInt32Array(const uint32* values, int32 count);
    bool readUInt32Array(uint32* values, int32 count);
    bool writeFloatArray(const float* values, int32 count);
    bool readFloatArray(float* values, int32 count);
    bool writeInt64Array(const int64* values, int32 count);
    bool readInt64Array(int64* values, int32 count);
    bool writeUInt64Array(const uint64* values, int32 count);
    bool readUInt64Array(uint64* values, int32 count);
    bool writeDoubleArray(const double* values, int32 count);
    bool readDoubleArray(double* values, int32 count);

    // 0: little-endian; any other value: big-endian.
    int16 byteOrder = kLittleEndian;

private:
    template <typename T>
    bool writeValue(T value);
    template <typename T>
    bool readValue(T& value);
    template <typename T>
    bool writeArray(const T* values, int32 count);
    template <typename T>
    bool readArray(T* values, int32 count);
};

// The typed streamer over a component's stream: the raw operations call the
// IBStream it was given (not referenced, not released; it must outlive the
// streamer). Only the counts and positions the foreign stream stores are
// believed, so a foreign read that fails without storing a count reads as 0
// bytes. Sizes above 2 GiB are cut to what one IBStream call can carry.
class IBStreamer : public FStreamer
{
public:
    explicit IBStreamer(IBStream* stream) : stream(stream) {}

    int64 readRaw(void* buffer, int64 size) override;
    int64 writeRaw(const void* buffer, int64 size) override;
    int64 seek(int64 position, int32 mode) override;
    int64 tell() override;

    IBStream* getStream() const { return stream; }

private:
    IBStream* stream;
};
