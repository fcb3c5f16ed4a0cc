// A player-like skin of 1,000 view elements (columns of group frames with
// labels, value boxes, knobs and switches naming bitmaps, images, sizes given
// as expressions) read into the description's node tree and resolved,
// against the XML parser alone reading the same bytes into handlers that do
// nothing, in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "containers/CmArray.h"
#include "io/FMemoryStream.h"
#include "io/FXmlParser.h"
#include "skin/FSkinNode.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"

#include "SkinBenchSupport.h"

namespace {

constexpr int kGroups = 100;

const std::string& skinText()
{
    static const std::string text = skinbench::makeSkin(1, kGroups);
    return text;
}

int countViews(const FTagNode& node)
{
    int count = node.isKindOf(46) ? 1 : 0;
    for (int32 i = 0; i < node.countChildren(); ++i)
        count += countViews(*node.getChild(i));
    return count;
}

class EmptyHandlerParser : public FXmlParser
{
public:
    explicit EmptyHandlerParser(FStream* stream) : FXmlParser(stream) {}

    bool startElement(const char*, CmArray&, bool, void*) override { return true; }
    bool endElement(const char*, void*) override { return true; }
    void characterData(const char*, int32, void*) override {}
};

void BM_ParseSkinIntoNodes(benchmark::State& state)
{
    const std::string& text = skinText();
    for (auto _ : state) {
        UIParser parser(text.data(), int32(text.size()), "bench.xml");
        if (!parser.parse(nullptr)) {
            state.SkipWithError("the skin did not read");
            return;
        }
        UIDescription* description = parser.takeDescription(false);
        description->getRoot()->resolve();
        benchmark::DoNotOptimize(description);
        state.PauseTiming();
        state.counters["views"] = countViews(*description->getRoot());
        description->release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseSkinIntoNodes)->Unit(benchmark::kMillisecond);

void BM_ParseSkinXmlOnly(benchmark::State& state)
{
    const std::string& text = skinText();
    for (auto _ : state) {
        FMemoryStream stream(const_cast<char*>(text.data()), int32(text.size()));
        EmptyHandlerParser parser(&stream);
        const bool ok = parser.parse(nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseSkinXmlOnly)->Unit(benchmark::kMillisecond);

}  // namespace
