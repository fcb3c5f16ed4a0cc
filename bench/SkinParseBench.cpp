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

namespace {

constexpr int kGroups = 100;

// Ten views a group: the frame, its column, a label, a value box, a knob, a
// switch, an image, a spacer sized by an expression, a second label and a
// second value box.
std::string makeSkin()
{
    std::string text = "<skin>\n<resources>\n";
    text += "\t<bitmap name=\"knob\" path=\"knob.png\"/>\n\t<bitmap name=\"switch\" path=\"switch.png\"/>\n";
    text += "\t<bitmap name=\"logo\" path=\"logo.png\"/>\n</resources>\n";
    text += "<definitions>\n\t<define name=\"rowheight\" value=\"18\"/>\n</definitions>\n<templates>\n";
    text += "<template name=\"Panel\" size=\"0,0,1200,900\" style=\"windowstyle\">\n";
    text += "<rowcol style=\"vertical\" spacing=\"4,4,2,0\" attach=\"all\">\n";
    for (int group = 0; group < kGroups; ++group) {
        const std::string n = std::to_string(group);
        text += "\t<decor style=\"groupframe\" title=\"Group " + n + "\" size=\"0,0,280,120\" attach=\"left right\">\n";
        text += "\t\t<rowcol style=\"horizontal\" spacing=\"2,2,4,0\">\n";
        text += "\t\t\t<label title=\"Cutoff " + n + "\" size=\"0,0,60,def.rowheight\" just=\"right\"/>\n";
        text += "\t\t\t<valuebox name=\"cutoff" + n +
                "\" size=\"0,0,49,def.rowheight\" style=\"border popup-slider horiz-valuebar\" units=\"Hz\"/>\n";
        text += "\t\t\t<knob name=\"knob" + n + "\" bitmap=\"knob\" size=\"0,0,32,32\"/>\n";
        text += "\t\t\t<switch name=\"on" + n + "\" bitmap=\"switch\" style=\"onoff\" size=\"0,0,knob" + n +
                ".width,16\"/>\n";
        text += "\t\t\t<image bitmap=\"logo\" size=\"0,0,24,24\" style=\"scale\"/>\n";
        text += "\t\t\t<view size=\"knob" + n + ".right+4,top,20,scheme.buttonheight\"/>\n";
        text += "\t\t\t<label title=\"Resonance\" size=\"0,0,60,def.rowheight\"/>\n";
        text += "\t\t\t<valuebox name=\"resonance" + n + "\" size=\"0,0,49,def.rowheight\" style=\"border\"/>\n";
        text += "\t\t</rowcol>\n\t</decor>\n";
    }
    text += "</rowcol>\n</template>\n</templates>\n</skin>\n";
    return text;
}

const std::string& skinText()
{
    static const std::string text = makeSkin();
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
