// A 50 MB text file indexed by the text stream viewer (opened through the
// file system, every line start found), against counting its line breaks over
// read(2) blocks of 64 KiB, in the same run. The file is read warm from the
// page cache by both.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "gui/controls/UTextStreamViewer.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

namespace {

constexpr int64_t kFileSize = 50 * 1024 * 1024;

// Lines of varied lengths (source-like, 0 to 119 bytes), LF and some CR LF.
// Written on first use and removed when the program ends: the file and its
// removal are one static object, so the removal never outlives the path.
struct TextFile
{
    TextFile()
    {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("tw-stream-viewer-bench-" + std::to_string(::getpid()) + ".txt");
        std::ofstream out(file, std::ios::binary);
        const std::string words = "for (int32 line = 0; line < count; ++line) draw(line, x + width * 4); // a note ";
        uint32_t seed = 12345;
        int64_t written = 0;
        while (written < kFileSize) {
            seed = seed * 1103515245u + 12345u;
            const size_t length = (seed >> 16) % 120;
            std::string line = words.substr(0, std::min(length, words.size()));
            if (length > words.size())
                line.append(length - words.size(), 'x');
            line += (seed & 0x100) ? "\r\n" : "\n";
            out << line;
            written += int64_t(line.size());
        }
        path = file.string();
    }
    ~TextFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    std::string path;
};

const std::string& textFile()
{
    static const TextFile file;
    return file.path;
}

void BM_ViewerIndexesFile(benchmark::State& state)
{
    FNPath path(FPath::kFile);
    path.setFullPath(textFile().c_str(), FPath::kFile);
    FNFileSystem* files = FNFileSystem::getInstance();
    int32 lines = 0;
    for (auto _ : state) {
        FStream* stream = files->openForRead(&path, 5, nullptr);
        if (!stream) {
            state.SkipWithError("the file did not open");
            return;
        }
        auto* viewer = new UTextStreamViewer(URect(0, 0, 400, 300), stream);
        lines = viewer->countLines();
        benchmark::DoNotOptimize(lines);
        viewer->release();
        files->closeStream(stream);
    }
    state.counters["lines"] = lines;
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}
BENCHMARK(BM_ViewerIndexesFile)->Unit(benchmark::kMillisecond);

// The same file opened again into a viewer that showed one before, as the
// window's "openFile" does: the line table's blocks are there already.
void BM_ViewerReindexesOnOpen(benchmark::State& state)
{
    FNPath path(FPath::kFile);
    path.setFullPath(textFile().c_str(), FPath::kFile);
    FNFileSystem* files = FNFileSystem::getInstance();
    auto* viewer = new UTextStreamViewer(URect(0, 0, 400, 300), nullptr);
    int32 lines = 0;
    for (auto _ : state) {
        FStream* stream = files->openForRead(&path, 5, nullptr);
        if (!stream) {
            state.SkipWithError("the file did not open");
            break;
        }
        viewer->setStream(stream);
        lines = viewer->countLines();
        benchmark::DoNotOptimize(lines);
        state.PauseTiming();
        viewer->setStream(nullptr);
        files->closeStream(stream);
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    viewer->release();
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}
BENCHMARK(BM_ViewerReindexesOnOpen)->Unit(benchmark::kMillisecond);

void BM_CountLineBreaksWithRead(benchmark::State& state)
{
    std::vector<char> block(64 * 1024);
    int64_t lines = 0;
    for (auto _ : state) {
        const int descriptor = ::open(textFile().c_str(), O_RDONLY);
        if (descriptor < 0) {
            state.SkipWithError("the file did not open");
            return;
        }
        lines = 1;
        for (;;) {
            const ssize_t got = ::read(descriptor, block.data(), block.size());
            if (got <= 0)
                break;
            const char* at = block.data();
            const char* const end = at + got;
            while ((at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)))) != nullptr) {
                ++lines;
                ++at;
            }
        }
        ::close(descriptor);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}
BENCHMARK(BM_CountLineBreaksWithRead)->Unit(benchmark::kMillisecond);

}  // namespace
