#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "io/FMemoryStream.h"
#include "io/FSizedBlock.h"
#include "io/FStreamer.h"
#include "io/IBStream.h"

namespace {

using Bytes = std::vector<uint8>;

Bytes contentOf(const FMemoryStream& stream)
{
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

struct TypedCase
{
    const char* name;
    std::function<bool(FStreamer&)> write;
    std::function<bool(FStreamer&)> readsBack;  // true when the value read equals the one written
    Bytes little;
    Bytes big;
};

template <typename T>
TypedCase typedCase(const char* name, T value, bool (FStreamer::*write)(T), bool (FStreamer::*read)(T&), Bytes little,
                    Bytes big)
{
    return {name, [=](FStreamer& s) { return (s.*write)(value); },
            [=](FStreamer& s) {
                T back{};
                return (s.*read)(back) && back == value;
            },
            std::move(little), std::move(big)};
}

std::vector<TypedCase> typedCases()
{
    return {
        typedCase<int8>("Int8", -2, &FStreamer::writeInt8, &FStreamer::readInt8, {0xFE}, {0xFE}),
        typedCase<uint8>("UInt8", 0xAB, &FStreamer::writeUInt8, &FStreamer::readUInt8, {0xAB}, {0xAB}),
        typedCase<int16>("Int16", 0x0102, &FStreamer::writeInt16, &FStreamer::readInt16, {0x02, 0x01}, {0x01, 0x02}),
        typedCase<uint16>("UInt16", 0xFEDC, &FStreamer::writeUInt16, &FStreamer::readUInt16, {0xDC, 0xFE},
                          {0xFE, 0xDC}),
        typedCase<int32>("Int32", 0x01020304, &FStreamer::writeInt32, &FStreamer::readInt32, {4, 3, 2, 1},
                         {1, 2, 3, 4}),
        typedCase<int32>("Int32Negative", -2, &FStreamer::writeInt32, &FStreamer::readInt32,
                         {0xFE, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFE}),
        typedCase<uint32>("UInt32", 0xDEADBEEF, &FStreamer::writeUInt32, &FStreamer::readUInt32,
                          {0xEF, 0xBE, 0xAD, 0xDE}, {0xDE, 0xAD, 0xBE, 0xEF}),
        typedCase<int64>("Int64", 0x0102030405060708, &FStreamer::writeInt64, &FStreamer::readInt64,
                         {8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8}),
        typedCase<uint64>("UInt64", 0xF0E0D0C0B0A09080, &FStreamer::writeUInt64, &FStreamer::readUInt64,
                          {0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0},
                          {0xF0, 0xE0, 0xD0, 0xC0, 0xB0, 0xA0, 0x90, 0x80}),
        typedCase<float>("Float", 1.0f, &FStreamer::writeFloat, &FStreamer::readFloat, {0, 0, 0x80, 0x3F},
                         {0x3F, 0x80, 0, 0}),
        typedCase<float>("FloatNegative", -2.5f, &FStreamer::writeFloat, &FStreamer::readFloat, {0, 0, 0x20, 0xC0},
                         {0xC0, 0x20, 0, 0}),
        typedCase<double>("Double", 1.0, &FStreamer::writeDouble, &FStreamer::readDouble,
                          {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}),
        typedCase<bool>("BoolTrue", true, &FStreamer::writeBool, &FStreamer::readBool, {1, 0}, {0, 1}),
        typedCase<bool>("BoolFalse", false, &FStreamer::writeBool, &FStreamer::readBool, {0, 0}, {0, 0}),
    };
}

TEST(FStreamerTest, TypedValuesHaveTheirExactBytesAndRoundTripInEveryByteOrder)
{
    for (const TypedCase& c : typedCases()) {
        // Any non-zero byte order means big-endian.
        for (int16 order : {int16(0), int16(1), int16(5)}) {
            SCOPED_TRACE(testing::Message() << c.name << " byte order " << order);
            FMemoryStream stream;
            stream.byteOrder = order;
            ASSERT_TRUE(c.write(stream));
            EXPECT_EQ(contentOf(stream), order == 0 ? c.little : c.big);
            stream.rewind();
            EXPECT_TRUE(c.readsBack(stream));
        }
    }
}

TEST(FStreamerTest, ShortReadsFailAndZeroWideValuesButLeaveBytes)
{
    uint8 one[] = {0x7F};
    FMemoryStream stream(one, 1);
    int16 wide = 99;
    EXPECT_FALSE(stream.readInt16(wide));
    EXPECT_EQ(wide, 0);

    uint8 byte = 42;
    stream.seek(0, FStreamer::kSeekEnd);
    EXPECT_FALSE(stream.readUInt8(byte));
    EXPECT_EQ(byte, 42);

    stream.rewind();
    double d = 3.0;
    EXPECT_FALSE(stream.readDouble(d));
    EXPECT_EQ(d, 0.0);
}

TEST(FStreamerTest, ReadBoolTakesAnyNonZeroAsTrue)
{
    uint8 bytes[] = {0x00, 0x02};
    FMemoryStream stream(bytes, 2);
    bool value = false;
    EXPECT_TRUE(stream.readBool(value));
    EXPECT_TRUE(value);
    EXPECT_FALSE(stream.readBool(value));
    EXPECT_FALSE(value);
}

TEST(FStreamerTest, ArraysStoreElementsBackToBackAndStopAtTheFirstShortElement)
{
    FMemoryStream stream;
    stream.byteOrder = FStreamer::kBigEndian;
    const float none[] = {1.0f};
    EXPECT_TRUE(stream.writeFloatArray(none, 0));
    EXPECT_TRUE(stream.writeFloatArray(none, -3));
    EXPECT_EQ(stream.getSize(), 0);

    const uint16 values[] = {0x0102, 0x0304};
    EXPECT_TRUE(stream.writeUInt16Array(values, 2));
    EXPECT_EQ(contentOf(stream), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(values[0], 0x0102);  // the caller's array is never reversed in place

    uint8 six[] = {1, 0, 0, 0, 2, 0};
    FMemoryStream source(six, 6);
    int32 read[3] = {-1, -1, -1};
    EXPECT_FALSE(source.readInt32Array(read, 3));
    EXPECT_EQ(read[0], 1);
    EXPECT_EQ(read[1], 0);
    EXPECT_EQ(read[2], -1);
}

// A foreign stream that fails every call without storing any count.
class SilentFailingStream : public IBStream
{
public:
    virtual ~SilentFailingStream() = default;
    int32 queryInterface(const uint8*, void**) override { return -1; }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    int32 read(void*, int32, int32*) override { return 1; }
    int32 write(const void*, int32, int32*) override { return 1; }
    int32 seek(int64, int32, int64*) override { return 1; }
    int32 tell(int64*) override { return 1; }
};

TEST(FStreamerTest, IBStreamerBelievesOnlyTheCountsTheForeignStreamStores)
{
    SilentFailingStream foreign;
    IBStreamer streamer(&foreign);
    uint8 buffer[4] = {};
    EXPECT_EQ(streamer.readRaw(buffer, 4), 0);
    EXPECT_EQ(streamer.writeRaw(buffer, 4), 0);
    EXPECT_EQ(streamer.seek(3, FStreamer::kSeekSet), -1);
    EXPECT_EQ(streamer.tell(), 0);
    int32 value = 7;
    EXPECT_FALSE(streamer.readInt32(value));
    EXPECT_EQ(value, 0);
}

TEST(FStreamerTest, IBStreamerCarriesTypedValuesOverAFrameworkStream)
{
    FMemoryStream memory;
    IBStreamer streamer(&memory);
    streamer.byteOrder = FStreamer::kBigEndian;
    EXPECT_TRUE(streamer.writeInt32(0x01020304));
    EXPECT_EQ(contentOf(memory), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(streamer.seek(0, FStreamer::kSeekSet), 0);
    int32 back = 0;
    EXPECT_TRUE(streamer.readInt32(back));
    EXPECT_EQ(back, 0x01020304);
}

TEST(FSizedBlockTest, EndWriteBackPatchesTheSizeInTheStreamsByteOrder)
{
    for (int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        FMemoryStream stream;
        stream.byteOrder = order;
        stream.writeUInt8(0xEE);
        FSizedBlock block(&stream);
        block.beginWrite();
        const uint8 ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        stream.writeRaw(ten, 10);
        EXPECT_EQ(block.endWrite(), 10);
        EXPECT_EQ(stream.tell(), 15);
        const Bytes field = order == 0 ? Bytes{10, 0, 0, 0} : Bytes{0, 0, 0, 10};
        Bytes expected{0xEE};
        expected.insert(expected.end(), field.begin(), field.end());
        expected.insert(expected.end(), ten, ten + 10);
        EXPECT_EQ(contentOf(stream), expected);

        // Reading skips whatever the reader left of the block.
        stream.seek(1, FStreamer::kSeekSet);
        FSizedBlock reading(&stream);
        reading.beginRead();
        uint8 first = 0;
        stream.readUInt8(first);
        reading.endRead();
        EXPECT_EQ(stream.tell(), 15);
    }
}

TEST(FSizedBlockTest, EndWriteWithoutBeginWritesNothing)
{
    FMemoryStream stream;
    FSizedBlock block(&stream);
    EXPECT_EQ(block.endWrite(), 0);
    EXPECT_EQ(stream.getSize(), 0);
}

}  // namespace
