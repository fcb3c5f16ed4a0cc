#pragma once
#include "core/FTypes.h"

// In-place conversions between the integer sample containers a driver may
// use (16-bit, packed 24-bit, 32-bit) and the 32-bit words the host converts
// to and from floats. Samples are little-endian unless a swap is asked for;
// `n` counts samples. The expanding forms work from the end, so the buffer
// must already hold room for n samples of the wider size. All of them are
// plain loops without allocation: safe on the audio thread.
namespace AsioSampleConverters {

void swap(void* data, int32 n, int32 width);  // width 2, 3 or 4; other widths do nothing
void expand16to32(void* data, int32 n);
void expand24to32(void* data, int32 n);
void expand16to24(void* data, int32 n);
void compact32to16High(void* data, int32 n);
void compact32to16Low(void* data, int32 n);
void compact32to16Shift(void* data, int32 n, int32 shift);
void compact24to16(void* data, int32 n);
void compact32to24(void* data, int32 n);
// Optionally swaps 4-byte samples first; then each 32-bit sample shifted left
// becomes its high 16 bits (width 2), its high three bytes (width 3) or stays
// a shifted 32-bit sample (width 4).
void pack(void* data, int32 n, int32 shift, int32 width, bool swapFirst);

// The host's float forms: a float clipped to [-1, 1] times 2147483647,
// truncated (not-a-number gives 0); and a 32-bit integer back to the nearest
// float of v / 2147483647.
int32 floatToInt32(float f);
float int32ToFloat(int32 v);

}  // namespace AsioSampleConverters
