// One-byte reads of a 16 MB file through FBufferedStream (10240-byte blocks,
// as the text-document reader uses) against stdio's fgetc on the same file,
// and through FBufferedStream over memory to show the filter's own cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "io/FBufferedStream.h"
#include "io/FFileStream.h"
#include "io/FMemoryStream.h"

namespace {

constexpr int64 kFileSize = 16 * 1024 * 1024;
// The file is not a whole number of blocks: 16777216 bytes make 1638 full blocks and a last one of
// 4096.
constexpr int32 kBlockSize = 10240;

// The file every benchmark reads, made once and removed at exit.
class BenchFile
{
public:
    BenchFile()
    {
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
        // On failure folder and path stay empty: the destructor then removes nothing, and the file
        // benchmarks stop at their fopen check.
        if (!mkdtemp(pattern.data()))
            return;
        folder = pattern;
        path = (folder / "data.bin").string();
        bytes.resize(static_cast<size_t>(kFileSize));
        // The fixed seed gives the same bytes in every run; the unsigned arithmetic wraps by
        // design, and the top byte is kept because a generator of this kind has weak low bits.
        uint32 seed = 12345;
        for (uint8& byte : bytes) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8>(seed >> 24);
        }
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    ~BenchFile()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::string path;
    std::vector<uint8> bytes;
};

BenchFile& benchFile()
{
    // Built on the first call, which each benchmark makes before its loop, so filling and writing
    // the file is not timed.
    static BenchFile file;
    return file;
}

void BM_Fgetc(benchmark::State& state)
{
    const std::string& path = benchFile().path;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("cannot open the file");
            return;
        }
        // 32 bits are enough: 16777216 bytes of 255 add up to 4278190080, just below 2^32.
        uint32 sum = 0;
        // An int, so that a byte of 255 stays distinct from EOF.
        int c = 0;
        while ((c = std::fgetc(file)) != EOF)
            sum += static_cast<uint32>(c);
        std::fclose(file);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_Fgetc)->Unit(benchmark::kMillisecond);

uint32 readByteByByte(FBufferedStream& stream)
{
    uint32 sum = 0;
    uint8 byte = 0;
    // Any count other than 1 ends the loop, so a failed read looks the same as the end of the
    // data.
    while (stream.readRaw(&byte, 1) == 1)
        sum += byte;
    return sum;
}

void BM_BufferedStreamOverFile(benchmark::State& state)
{
    const std::string& path = benchFile().path;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("cannot open the file");
            return;
        }
        auto* fileStream = new FFileStream;
        fileStream->setFile(file);
        FBufferedStream stream(fileStream, kBlockSize, false, nullptr);
        // Gives up the local reference only once the filter is built; the reads below rely on the
        // filter's own hold on the stream.
        fileStream->release();
        benchmark::DoNotOptimize(readByteByByte(stream));
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_BufferedStreamOverFile)->Unit(benchmark::kMillisecond);

void BM_BufferedStreamOverMemory(benchmark::State& state)
{
    std::vector<uint8>& bytes = benchFile().bytes;
    for (auto _ : state) {
        auto* memory = new FMemoryStream(bytes.data(), static_cast<int32>(bytes.size()));
        FBufferedStream stream(memory, kBlockSize, false, nullptr);
        memory->release();
        benchmark::DoNotOptimize(readByteByByte(stream));
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_BufferedStreamOverMemory)->Unit(benchmark::kMillisecond);

}  // namespace
