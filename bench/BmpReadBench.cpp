// Reading a 2048 × 2048 24-bit BMP file from memory through the BMP reader
// into a bitmap, against reading the same bytes and reordering them into
// A,R,G,B rows of the same layout in a plain loop. Both allocate their
// zero-filled pixel buffer on every run, as a load does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UBitmapFileHandler.h"
#include "io/FMemoryStream.h"

namespace {

constexpr int32 kSide = 2048;
constexpr int64 kFileRow = int64(kSide) * 3;  // a multiple of 4: no padding
constexpr int64 kPixelOffset = 54;

// The file: headers, then rows of B, G, R bytes, bottom row first.
const std::vector<uint8>& bmpFile()
{
    static const std::vector<uint8> file = [] {
        std::vector<uint8> bytes(size_t(kPixelOffset + kFileRow * kSide), 0);
        auto put32 = [&](size_t at, uint32 value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + size_t(i)] = uint8(value >> (8 * i));
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, uint32(bytes.size()));
        put32(10, uint32(kPixelOffset));
        put32(14, 40);
        put32(18, uint32(kSide));
        put32(22, uint32(kSide));
        bytes[26] = 1;
        bytes[28] = 24;
        put32(34, uint32(kFileRow * kSide));
        for (size_t i = size_t(kPixelOffset); i < bytes.size(); ++i)
            bytes[i] = uint8(i * 2654435761u >> 13);
        return bytes;
    }();
    return file;
}

void readThroughHandler(benchmark::State& state)
{
    const std::vector<uint8>& file = bmpFile();
    UBitmapFileHandler handler;
    for (auto _ : state)
    {
        FMemoryStream stream(const_cast<uint8*>(file.data()), int32(file.size()));
        auto* bitmap = new UDIBitmap;
        if (!handler.load(bitmap, &stream, 32, 0, nullptr))
            state.SkipWithError("the reader refused the file");
        benchmark::DoNotOptimize(bitmap->getBits());
        bitmap->release();
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(file.size()));
}

void readAndReorderPlainly(benchmark::State& state)
{
    const std::vector<uint8>& file = bmpFile();
    const size_t rowBytes = UDIBitmap::rowBytesFor(32, kSide);
    std::vector<uint8> pixels(size_t(kFileRow * kSide));
    for (auto _ : state)
    {
        FMemoryStream stream(const_cast<uint8*>(file.data()), int32(file.size()));
        stream.seek(kPixelOffset, FStreamer::kSeekSet);
        stream.readRaw(pixels.data(), int64(pixels.size()));
        auto* bits = static_cast<uint8*>(std::calloc(rowBytes * kSide, 1));
        for (int32 y = 0; y < kSide; ++y)
        {
            const uint8* source = pixels.data() + size_t(kSide - 1 - y) * size_t(kFileRow);
            uint8* target = bits + size_t(y) * rowBytes;
            for (int32 x = 0; x < kSide; ++x, source += 3, target += 4)
            {
                target[0] = 255;
                target[1] = source[2];
                target[2] = source[1];
                target[3] = source[0];
            }
        }
        benchmark::DoNotOptimize(bits);
        std::free(bits);
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(file.size()));
}

}  // namespace

BENCHMARK(readThroughHandler)->Unit(benchmark::kMillisecond);
BENCHMARK(readAndReorderPlainly)->Unit(benchmark::kMillisecond);
