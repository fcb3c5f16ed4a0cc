/*
 * Rearranges integer samples in place, with one buffer serving as both source and destination. The
 * widening loops therefore run from the last sample to the first and the narrowing loops from the
 * first to the last, so no write lands on a sample that has yet to be read. Widening puts zero in
 * the new low bytes, which keeps the value at the top of the word. The two float functions take
 * single values and leave the loop to the caller.
 */
#include "audio/AsioSampleConverters.h"

#include <bit>
#include <cstring>

namespace AsioSampleConverters {

namespace {

// Byte access keeps the loops free of alignment and aliasing assumptions:
// packed 24-bit samples are not aligned at all.
uint32 load32(const uint8* p)
{
    return static_cast<uint32>(p[0]) | static_cast<uint32>(p[1]) << 8 | static_cast<uint32>(p[2]) << 16 |
           static_cast<uint32>(p[3]) << 24;
}

void store32(uint8* p, uint32 v)
{
    p[0] = static_cast<uint8>(v);
    p[1] = static_cast<uint8>(v >> 8);
    p[2] = static_cast<uint8>(v >> 16);
    p[3] = static_cast<uint8>(v >> 24);
}

// The reciprocal of 2^31 - 1 as the double 0x3E00000000200000.
const double kIntToFloat = std::bit_cast<double>(static_cast<uint64>(0x3E00000000200000ull));

}  // namespace

void swap(void* data, int32 n, int32 width)
{
    auto* p = static_cast<uint8*>(data);
    if (width < 2 || width > 4)
        return;
    for (int32 k = 0; k < n; ++k, p += width) {
        uint8 t = p[0];
        // At width 3 the middle byte stays where it is: 12 34 56 becomes 56 34 12.
        p[0] = p[width - 1];
        p[width - 1] = t;
        if (width == 4) {
            t = p[1];
            p[1] = p[2];
            p[2] = t;
        }
    }
}

void expand16to32(void* data, int32 n)
{
    auto* p = static_cast<uint8*>(data);
    // With n = 2, sample 1 moves from bytes 2-3 to bytes 4-7 before sample 0 spreads over bytes
    // 0-3, where sample 1 used to lie.
    for (int32 k = n - 1; k >= 0; --k) {
        // Sample 0 overlaps its own destination, so both bytes are read before the first write.
        const uint8 lo = p[2 * k];
        const uint8 hi = p[2 * k + 1];
        uint8* d = p + 4 * k;
        d[0] = 0;
        d[1] = 0;
        d[2] = lo;
        d[3] = hi;
    }
}

void expand24to32(void* data, int32 n)
{
    auto* p = static_cast<uint8*>(data);
    for (int32 k = n - 1; k >= 0; --k) {
        const uint8 b0 = p[3 * k];
        const uint8 b1 = p[3 * k + 1];
        const uint8 b2 = p[3 * k + 2];
        uint8* d = p + 4 * k;
        d[0] = 0;
        d[1] = b0;
        d[2] = b1;
        d[3] = b2;
    }
}

void expand16to24(void* data, int32 n)
{
    auto* p = static_cast<uint8*>(data);
    for (int32 k = n - 1; k >= 0; --k) {
        const uint8 lo = p[2 * k];
        const uint8 hi = p[2 * k + 1];
        uint8* d = p + 3 * k;
        d[0] = 0;
        d[1] = lo;
        d[2] = hi;
    }
}

// Cuts rather than rounds: 0x1234FFFF gives 0x1234.
void compact32to16High(void* data, int32 n)
{
    auto* p = static_cast<uint8*>(data);
    for (int32 k = 0; k < n; ++k) {
        p[2 * k] = p[4 * k + 2];
        p[2 * k + 1] = p[4 * k + 3];
    }
}

void compact32to16Low(void* data, int32 n)
{
    auto* p = static_cast<uint8*>(data);
    for (int32 k = 0; k < n; ++k) {
        p[2 * k] = p[4 * k];
        p[2 * k + 1] = p[4 * k + 1];
    }
}

void compact32to16Shift(void* data, int32 n, int32 shift)
{
    auto* p = static_cast<uint8*>(data);
    // Shifting a 32-bit value by 32 or more is undefined, so the count is held to 0..31.
    shift &= 31;
    for (int32 k = 0; k < n; ++k) {
        // The signed cast carries the sign down: 0xFF800000 shifted by 8 is 0xFFFF8000, stored as
        // 0x8000. Bits above the low 16 are dropped without clipping.
        const uint32 v = static_cast<uint32>(static_cast<int32>(load32(p + 4 * k)) >> shift);
        p[2 * k] = static_cast<uint8>(v);
        p[2 * k + 1] = static_cast<uint8>(v >> 8);
    }
}

void compact24to16(void* data, int32 n)
{
    auto* p = static_cast<uint8*>(data);
    for (int32 k = 0; k < n; ++k) {
        p[2 * k] = p[3 * k + 1];
        p[2 * k + 1] = p[3 * k + 2];
    }
}

void compact32to24(void* data, int32 n)
{
    auto* p = static_cast<uint8*>(data);
    for (int32 k = 0; k < n; ++k) {
        p[3 * k] = p[4 * k + 1];
        p[3 * k + 1] = p[4 * k + 2];
        p[3 * k + 2] = p[4 * k + 3];
    }
}

void pack(void* data, int32 n, int32 shift, int32 width, bool swapFirst)
{
    if (swapFirst)
        swap(data, n, 4);
    auto* p = static_cast<uint8*>(data);
    shift &= 31;
    for (int32 k = 0; k < n; ++k) {
        // With shift 8, 0x00123456 becomes 0x12345600, and width 3 then stores 56 34 12.
        const uint32 v = load32(p + 4 * k) << shift;
        if (width == 2) {
            p[2 * k] = static_cast<uint8>(v >> 16);
            p[2 * k + 1] = static_cast<uint8>(v >> 24);
        } else if (width == 3) {
            p[3 * k] = static_cast<uint8>(v >> 8);
            p[3 * k + 1] = static_cast<uint8>(v >> 16);
            p[3 * k + 2] = static_cast<uint8>(v >> 24);
        } else {
            store32(p + 4 * k, v);
        }
    }
}

int32 floatToInt32(float f)
{
    // In double: 2147483647 is not a float, and a float product would round
    // up to 2^31 and overflow the integer.
    double x = f;
    // Not-a-number is unequal to itself. It would pass both clip tests below, and casting it to an
    // integer is undefined.
    if (!(x == x))
        return 0;
    if (x > 1.0)
        x = 1.0;
    else if (x < -1.0)
        x = -1.0;
    // The range is symmetric: -1.0 gives -2147483647, so the lowest int32 is never produced. 0.5
    // gives 1073741823.
    return static_cast<int32>(x * 2147483647.0);
}

float int32ToFloat(int32 v)
{
    return static_cast<float>(static_cast<double>(v) * kIntToFloat);
}

}  // namespace AsioSampleConverters
