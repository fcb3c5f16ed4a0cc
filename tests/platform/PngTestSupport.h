#pragma once
// PNG fixtures made in a test from an encoded file: the header's size
// rewritten, with the chunk's checksum made right again, so that only a
// decoder's limits can refuse the file.
#include <cstddef>
#include <cstdint>

namespace tw::test {

// The CRC-32 of a PNG chunk's type and data.
inline uint32_t pngChunkCrc(const uint8_t* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Makes the PNG file's IHDR claim width × height (big-endian, as stored).
inline void claimPngSize(uint8_t* png, uint32_t width, uint32_t height)
{
    auto put = [](uint8_t* at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            at[i] = uint8_t(value >> (24 - 8 * i));
    };
    put(png + 16, width);
    put(png + 20, height);
    put(png + 29, pngChunkCrc(png + 12, 17));  // over the chunk type and its 13 bytes
}

}  // namespace tw::test
