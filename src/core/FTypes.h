#pragma once
// Fixed-width integer names used throughout the framework. A framework "long"
// is a 32-bit integer on every processor; code that stores pointers uses
// pointer-sized types, never these.
#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using uchar = unsigned char;

// Four-character codes: the first character is the most significant byte.
constexpr uint32 fourCharCode(const char (&c)[5])
{
    return (uint32(uchar(c[0])) << 24) | (uint32(uchar(c[1])) << 16) | (uint32(uchar(c[2])) << 8) | uint32(uchar(c[3]));
}
