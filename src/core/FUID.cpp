#include "core/FUID.h"

#include <cstdio>
#include <cstring>

#include "platform/system/UniqueId.h"

namespace {

// Length of text, but never scanning beyond limit characters: the parsers only
// need to know whether a text has exactly the expected length.
size_t boundedLength(const char* text, size_t limit)
{
    size_t n = 0;
    while (n < limit && text[n] != '\0')
        ++n;
    return n;
}

// One byte from two characters taken alone, read the way "%2x" reads them:
// leading white space and a sign are accepted, reading stops at the first
// non-digit, and nothing readable gives 0.
uint8 scanHexPair(const char* pair)
{
    const char two[3] = {pair[0], pair[1], '\0'};
    unsigned int value = 0;
    if (std::sscanf(two, "%2x", &value) != 1)
        return 0;
    return static_cast<uint8>(value & 0xFF);
}

uint32 wordAt(const uint8* bytes)
{
    return (uint32(bytes[0]) << 24) | (uint32(bytes[1]) << 16) | (uint32(bytes[2]) << 8) | uint32(bytes[3]);
}

void writeHexDigits(char* out, const uint8* bytes, int count)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
}

}  // namespace

FUID::FUID(const uint8* bytes) : data{}
{
    if (bytes)
        std::memcpy(data, bytes, sizeof data);
}

FUID::~FUID() = default;

FUID& FUID::operator=(const FUID& other)
{
    std::memcpy(data, other.data, sizeof data);
    return *this;
}

bool FUID::operator==(const FUID& other) const
{
    return std::memcmp(data, other.data, sizeof data) == 0;
}

void FUID::assign(const FUID& other)
{
    std::memcpy(data, other.data, sizeof data);
}

void FUID::assign(const uint8* bytes)
{
    if (bytes)
        std::memcpy(data, bytes, sizeof data);
}

void FUID::copyTo(uint8* bytes) const
{
    if (bytes)
        std::memcpy(bytes, data, sizeof data);
}

bool FUID::equals(const uint8* bytes) const
{
    return bytes && std::memcmp(data, bytes, sizeof data) == 0;
}

uint32 FUID::getWord0() const { return wordAt(data); }
uint32 FUID::getWord1() const { return wordAt(data + 4); }
uint32 FUID::getWord2() const { return wordAt(data + 8); }
uint32 FUID::getWord3() const { return wordAt(data + 12); }

bool FUID::isSet() const
{
    for (uint8 b : data)
        if (b != 0)
            return true;
    return false;
}

bool FUID::createNew()
{
    return tw::platform::createRandomUniqueId(data);
}

void FUID::formatHex(char* buffer) const
{
    if (!buffer)
        return;
    writeHexDigits(buffer, data, 16);
    buffer[32] = '\0';
}

bool FUID::parseHex(const char* text)
{
    if (!text || boundedLength(text, 33) != 32)
        return false;
    for (int i = 0; i < 16; ++i)
        data[i] = scanHexPair(text + 2 * i);
    return true;
}

void FUID::formatBraced(char* buffer) const
{
    if (!buffer)
        return;
    char* out = buffer;
    *out++ = '{';
    writeHexDigits(out, data, 4);
    out += 8;
    *out++ = '-';
    writeHexDigits(out, data + 4, 2);
    out += 4;
    *out++ = '-';
    writeHexDigits(out, data + 6, 2);
    out += 4;
    *out++ = '-';
    writeHexDigits(out, data + 8, 2);
    out += 4;
    *out++ = '-';
    writeHexDigits(out, data + 10, 6);
    out += 12;
    *out++ = '}';
    *out = '\0';
}

bool FUID::parseBraced(const char* text)
{
    if (!text || boundedLength(text, 39) != 38)
        return false;
    // Start of the digit pairs of each group; the brace and hyphen positions
    // (0, 9, 14, 19, 24, 37) are never looked at.
    static const struct { int textPos; int firstByte; int byteCount; } kGroups[] = {
        {1, 0, 4}, {10, 4, 2}, {15, 6, 2}, {20, 8, 2}, {25, 10, 6},
    };
    for (const auto& g : kGroups)
        for (int i = 0; i < g.byteCount; ++i)
            data[g.firstByte + i] = scanHexPair(text + g.textPos + 2 * i);
    return true;
}

int32 FUID::formatCode(char* buffer, int32 style) const
{
    return formatCode(buffer, kCodeTextSize, style);
}

int32 FUID::formatCode(char* buffer, int32 bufferSize, int32 style) const
{
    if (!buffer || bufferSize <= 0)
        return 0;
    const char* format;
    switch (style) {
        case 0: format = "INLINE_UID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"; break;
        case 1: format = "DECLARE_UID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"; break;
        case 2: format = "FUID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"; break;
        default: format = "DECLARE_CLASS_IID (Interface, 0x%08X, 0x%08X, 0x%08X, 0x%08X)"; break;
    }
    const int wanted = std::snprintf(buffer, static_cast<size_t>(bufferSize), format, unsigned(getWord0()),
                                     unsigned(getWord1()), unsigned(getWord2()), unsigned(getWord3()));
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // A cut text holds bufferSize - 1 characters.
    return wanted < bufferSize ? wanted : bufferSize - 1;
}
