// The compression stream with the zlib engine module (loaded from the build
// tree's Contents folder, as the player loads it) against zlib's own deflate
// and inflate on the same 8 MB of text-like data, both ways, at level 6
// (parameter 0.67). zlib gets its best case (one call into output sized
// beforehand); the stream's figures include its 64 KiB copy loop and the
// memory streams on either side.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <vector>

#include "archive/FCompressionEngine.h"
#include "archive/FCompressionStream.h"
#include "io/FMemoryStream.h"
#include "platform/system/StandardFolders.h"

namespace {

// The size stays far below the int32 limit, which the casts for FMemoryStream need: 8 * 1024 *
// 1024 is 8,388,608.
constexpr size_t kDataSize = 8 * 1024 * 1024;
constexpr float kParameter = 0.67f;  // zlib level 6
// The level for the direct zlib calls. It has to match the level that kParameter stands for, or
// the two sides would be doing different work.
constexpr int kLevel = 6;

const std::vector<uint8>& plainData()
{
    // Built on the first call and kept, so the benchmarks share the same bytes. They ask for it
    // before their timed loops, which keeps the generation out of the figures.
    static const std::vector<uint8> data = [] {
        static const char* const kWords[] = {"tone ", "wright ", "player ", "skin ", "bitmap ", "Korvalund ",
                                             "resource ", "archive ", "\n", "0123 ", "x"};
        std::vector<uint8> bytes;
        bytes.reserve(kDataSize);
        uint32 state = 7;
        while (bytes.size() < kDataSize) {
            // The unsigned arithmetic wraps at 32 bits, and the fixed start value 7 gives the same
            // data on every run.
            state = state * 1664525u + 1013904223u;
            // The word comes from the upper half of the state, because the low bits of such a
            // generator repeat after short periods. The first state is 1025555898; shifted by 16
            // it is 15648, and 15648 % 11 is 6, "resource ". The 11 must match the number of
            // words. The second condition cuts the last word short so that the size is exactly
            // kDataSize.
            for (const char* c = kWords[(state >> 16) % 11]; *c && bytes.size() < kDataSize; ++c)
                bytes.push_back(static_cast<uint8>(*c));
        }
        return bytes;
    }();
    return data;
}

FCompressionEngine* engine()
{
    // The search runs once and its result is kept, even a null one, so callers test the pointer
    // before they start timing. The variable has to be set before findEngine() runs.
    static FCompressionEngine* found = [] {
        ::setenv(tw::platform::kContentsFolderVariable, TW_CONTENTS_DIR, 1);
        return FCompressionStream::findEngine();
    }();
    return found;
}

const std::vector<uint8>& packedData()
{
    static const std::vector<uint8> packed = [] {
        const std::vector<uint8>& plain = plainData();
        // size goes in as the room available, the worst case for this input, and compress2 sets it
        // to the length written. The resize below then drops the unused tail.
        uLongf size = compressBound(static_cast<uLong>(plain.size()));
        std::vector<uint8> out(size);
        compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), kLevel);
        out.resize(size);
        return out;
    }();
    return packed;
}

void BM_CompressionStreamPack(benchmark::State& state)
{
    if (!engine()) {
        state.SkipWithError("the zlib engine module is not in " TW_CONTENTS_DIR);
        return;
    }
    const std::vector<uint8>& plain = plainData();
    for (auto _ : state) {
        // The cast only satisfies the constructor's parameter type. The bytes are shared with the
        // other benchmarks and must stay unchanged.
        FMemoryStream source(const_cast<uint8*>(plain.data()), static_cast<int32>(plain.size()));
        // Each iteration starts with a new target, so the cost of filling it from empty is part of
        // the time.
        FMemoryStream target;
        if (!FCompressionStream::compress(&source, &target, engine(), kParameter, nullptr))
            state.SkipWithError("compress failed");
        benchmark::DoNotOptimize(target.getData());
    }
    // The rate counts plain bytes, as in the other benchmarks here, so packing and unpacking
    // figures can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_CompressionStreamPack)->Unit(benchmark::kMillisecond);

void BM_ZlibDeflate(benchmark::State& state)
{
    // zlib at its best: one call into output sized beforehand.
    const std::vector<uint8>& plain = plainData();
    // Allocated once outside the loop. With compressBound() bytes of room a single Z_FINISH call
    // can complete.
    std::vector<uint8> out(compressBound(static_cast<uLong>(plain.size())));
    for (auto _ : state) {
        // The zeroed structure makes zlib use its default allocators. Setting up and ending the
        // state happen inside the loop and are timed.
        z_stream zs{};
        deflateInit(&zs, kLevel);
        zs.next_in = const_cast<Bytef*>(plain.data());
        zs.avail_in = static_cast<uInt>(plain.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        // Z_STREAM_END means that all input was consumed and the whole stream was written; Z_OK
        // would mean that the output ran out first.
        if (deflate(&zs, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("deflate failed");
        deflateEnd(&zs);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kMillisecond);

void BM_CompressionStreamUnpack(benchmark::State& state)
{
    if (!engine()) {
        state.SkipWithError("the zlib engine module is not in " TW_CONTENTS_DIR);
        return;
    }
    const std::vector<uint8>& packed = packedData();
    for (auto _ : state) {
        FMemoryStream source(const_cast<uint8*>(packed.data()), static_cast<int32>(packed.size()));
        FMemoryStream target;
        // The size is checked too, so a short result does not count as a success.
        if (!FCompressionStream::decompress(&source, &target, engine(), nullptr, 0) ||
            target.getSize() != static_cast<int64>(kDataSize))
            state.SkipWithError("decompress failed");
        benchmark::DoNotOptimize(target.getData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDataSize));
}
BENCHMARK(BM_CompressionStreamUnpack)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state)
{
    const std::vector<uint8>& packed = packedData();
    std::vector<uint8> out(kDataSize);
    for (auto _ : state) {
        z_stream zs{};
        inflateInit(&zs);
        zs.next_in = const_cast<Bytef*>(packed.data());
        zs.avail_in = static_cast<uInt>(packed.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        // The output buffer has exactly the plain size, so the whole stream must end within it and
        // fill it.
        if (inflate(&zs, Z_FINISH) != Z_STREAM_END || zs.total_out != kDataSize)
            state.SkipWithError("inflate failed");
        inflateEnd(&zs);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDataSize));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace
