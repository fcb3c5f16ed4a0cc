// A player-like skin (2,000 view elements in 50 templates) read back from
// its compiled cache, against parsing its XML file into a description, in
// the same run. Both read from files in a temporary settings folder.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "SkinBenchSupport.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "skin/FSkinNode.h"
#include "skin/FTagNode.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"

namespace {

int countViews(const FTagNode& node)
{
    int count = node.isKindOf(FTagNode::kView) && node.getTagIndex() != FTagNode::kTemplate ? 1 : 0;
    for (int32 i = 0; i < node.countChildren(); ++i)
        count += countViews(*node.getChild(i));
    return count;
}

// The skin's XML file and its cache, made once for the process.
struct SkinFiles
{
    SkinFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root = pattern;
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        const std::string sourceText = root + "/skins/player.xml";
        std::filesystem::create_directories(root + "/skins");
        std::ofstream(sourceText, std::ios::binary) << skinbench::makeSkin(50, 4);
        std::filesystem::last_write_time(sourceText,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        source.setPosixPath(sourceText.c_str());
        FNPath cache = UIDescription::getCompiledPath(source);
        char text[FNPath::kPosixBufferSize] = {};
        cache.getPosixPath(text, sizeof text);
        std::filesystem::create_directories(std::filesystem::path(text).parent_path());
        UIDescription* description = parse();
        ready = description && description->writeCompiled(source);
        if (description)
            description->release();
    }
    ~SkinFiles()
    {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }

    UIDescription* parse()
    {
        FNFileSystem* files = FNFileSystem::getInstance();
        FStream* stream = files->openForRead(&source, 0, nullptr);
        if (!stream)
            return nullptr;
        UIParser parser(stream, nullptr, "player.xml");
        UIDescription* description = parser.parse(nullptr) ? parser.takeDescription(false) : nullptr;
        files->closeStream(stream);
        return description;
    }

    std::string root;
    FNPath source{FPath::kFile};
    bool ready = false;
};

SkinFiles& skinFiles()
{
    static SkinFiles files;
    return files;
}

// Times read(), which makes a description, and counts its views.
template <typename Read>
void timeReading(benchmark::State& state, Read read)
{
    for (auto _ : state) {
        UIDescription* description = read();
        if (!description) {
            state.SkipWithError("the skin did not read");
            return;
        }
        benchmark::DoNotOptimize(description);
        state.PauseTiming();
        state.counters["views"] = countViews(*description->getRoot());
        description->release();
        state.ResumeTiming();
    }
}

void BM_ReadCompiledSkin(benchmark::State& state)
{
    SkinFiles& files = skinFiles();
    if (!files.ready) {
        state.SkipWithError("the cache was not written");
        return;
    }
    timeReading(state, [&files] { return UIDescription::readCompiled(files.source, false); });
}
BENCHMARK(BM_ReadCompiledSkin)->Unit(benchmark::kMillisecond);

void BM_ParseSkinXmlIntoDescription(benchmark::State& state)
{
    SkinFiles& files = skinFiles();
    timeReading(state, [&files] { return files.parse(); });
}
BENCHMARK(BM_ParseSkinXmlIntoDescription)->Unit(benchmark::kMillisecond);

}  // namespace
