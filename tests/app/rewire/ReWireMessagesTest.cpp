/*
 * Checks the binary form of control messages in both directions. A record is a row of 32-bit words
 * in the machine's byte order: a tag, the kind, the size in bytes and then the values of the kinds
 * that carry any. The helpers words and floatBits build such records by hand, so that
 * encodeMessage and decodeMessage are measured against bytes they did not produce, as well as
 * against each other. The last test feeds decodeMessage broken records and expects its output to
 * stay untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "app/rewire/ReWireMessages.h"

using namespace ReWireFramework;

namespace {

std::vector<unsigned char> words(std::initializer_list<uint32_t> values)
{
    // Copying whole words keeps the machine's byte order: where the low byte comes first, the tag
    // 0x524D7367 is stored as g, s, M, R.
    std::vector<unsigned char> bytes(values.size() * 4);
    std::size_t offset = 0;
    for (uint32_t value : values)
    {
        std::memcpy(bytes.data() + offset, &value, 4);
        offset += 4;
    }
    return bytes;
}

uint32_t floatBits(float value)
{
    uint32_t bits;
    // Copies the bit pattern instead of converting the number, so 44100.0f gives 0x472C4400, and
    // infinity or a value that is no number can be put in a record too.
    std::memcpy(&bits, &value, 4);
    return bits;
}

}  // namespace

TEST(ReWireMessagesTest, AudioInfoIsWrittenByteExact)
{
    ControlMessage message;
    message.kind = MessageKind::AudioInfo;
    message.maxFrames = 1024;
    message.sampleRate = 44100.0f;
    // Larger than the record, so the 20 must come from the message and not from the room given.
    unsigned char buffer[64];
    ASSERT_EQ(encodeMessage(message, buffer, sizeof buffer), 20u);
    const std::vector<unsigned char> expected = words({0x524D7367, 0x41496E66, 20, 1024, floatBits(44100.0f)});
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 20), expected);
}

TEST(ReWireMessagesTest, EveryKindRoundTripsWithItsSize)
{
    struct Case
    {
        MessageKind kind;
        uint32_t size;
    };
    // The header takes 12 bytes. AudioInfo adds a frame count and a rate, 12 + 8 = 20; DriveMode
    // adds one word, 12 + 4 = 16; the others are header only.
    const Case cases[] = {{MessageKind::AudioInfo, 20},  {MessageKind::PanelReady, 12}, {MessageKind::RequestInfo, 12},
                          {MessageKind::PanelKill, 12},  {MessageKind::Quit, 12},       {MessageKind::DriveMode, 16},
                          {MessageKind::ModeChanged, 12}, {MessageKind::Play, 12},      {MessageKind::Stop, 12}};
    for (const Case& c : cases)
    {
        ControlMessage message;
        message.kind = c.kind;
        message.maxFrames = 512;
        message.sampleRate = 48000.0f;
        message.pipelined = 1;
        // Exactly the largest record, so AudioInfo has to fit without a spare byte.
        unsigned char buffer[20];
        ASSERT_EQ(encodeMessage(message, buffer, sizeof buffer), c.size);
        // One byte too few gives 0. The decode below still reads the first record, so the refused
        // call must not have damaged the buffer.
        EXPECT_EQ(encodeMessage(message, buffer, c.size - 1), 0u);
        ControlMessage decoded;
        ASSERT_TRUE(decodeMessage(buffer, c.size, decoded)) << std::hex << uint32_t(c.kind);
        EXPECT_EQ(decoded.kind, c.kind);
        if (c.kind == MessageKind::AudioInfo)
        {
            EXPECT_EQ(decoded.maxFrames, 512);
            EXPECT_EQ(decoded.sampleRate, 48000.0f);
        }
        if (c.kind == MessageKind::DriveMode)
        {
            EXPECT_EQ(decoded.pipelined, 1);
        }
    }
}

TEST(ReWireMessagesTest, RecordsFromThePeerAreCheckedBeforeUse)
{
    const uint32_t tag = 0x524D7367;
    const uint32_t ainf = 0x41496E66;
    const uint32_t rate = floatBits(44100.0f);
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        bool accepted;
    };
    // Both long inputs hold a valid 12-byte record padded with zeros, so the total length alone
    // decides: 8192 passes, 8193 does not.
    std::vector<unsigned char> tooLong = words({tag, 0x70526479, 12});
    tooLong.resize(8193);
    std::vector<unsigned char> longest = words({tag, 0x70526479, 12});
    longest.resize(8192);
    // Most cases change one thing in a valid record or sit just beside a limit: 16384 frames pass
    // and 16385 do not, and 0xFFFFFFFF is -1 once read as signed. Bytes after the stated size are
    // tolerated, but audio info must state exactly 20, so 24 is refused although all its bytes are
    // present.
    const Case cases[] = {
        {"header only", words({tag, 0x70526479, 12}), true},
        {"trailing bytes beyond the size", words({tag, 0x70526479, 12, 99}), true},
        {"the longest message", longest, true},
        {"over 8192 bytes", tooLong, false},
        {"shorter than a header", std::vector<unsigned char>(11, 0), false},
        {"wrong tag", words({0x524D7368, 0x70526479, 12}), false},
        {"size under the header", words({tag, 0x70526479, 11}), false},
        {"size over the length", words({tag, 0x70526479, 16}), false},
        {"unknown kind", words({tag, 0x41414141, 12}), false},
        {"audio info", words({tag, ainf, 20, 16384, rate}), true},
        {"audio info of 24 bytes", words({tag, ainf, 24, 1024, rate, 0}), false},
        {"audio info cut short", words({tag, ainf, 16, 1024}), false},
        {"no frames", words({tag, ainf, 20, 0, rate}), false},
        {"negative frames", words({tag, ainf, 20, 0xFFFFFFFF, rate}), false},
        {"too many frames", words({tag, ainf, 20, 16385, rate}), false},
        {"rate not a number", words({tag, ainf, 20, 1024, floatBits(std::nanf(""))}), false},
        {"infinite rate", words({tag, ainf, 20, 1024, floatBits(std::numeric_limits<float>::infinity())}), false},
        {"rate too low", words({tag, ainf, 20, 1024, floatBits(999.0f)}), false},
        {"rate too high", words({tag, ainf, 20, 1024, floatBits(768001.0f)}), false},
        {"drive mode", words({tag, 0x6472764D, 16, 0}), true},
        {"drive mode without its value", words({tag, 0x6472764D, 12}), false},
    };
    for (const Case& c : cases)
    {
        ControlMessage message;
        // These values are set beforehand so that a refused record can be shown to leave both
        // fields alone.
        message.kind = MessageKind::Quit;
        message.maxFrames = 7;
        const bool accepted = decodeMessage(c.bytes.data(), uint32_t(c.bytes.size()), message);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        if (!accepted)
        {
            EXPECT_EQ(message.kind, MessageKind::Quit) << c.what;
            EXPECT_EQ(message.maxFrames, 7) << c.what;
        }
    }
    ControlMessage message;
    // The length is a valid one, so the refusal has to come from the null pointer.
    EXPECT_FALSE(decodeMessage(nullptr, 12, message));
}
