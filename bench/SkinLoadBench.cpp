// A generated player-like skin of 2,000 view elements in 50 templates (group
// frames, labels, value boxes, film-strip knobs and switches, images) loaded
// from its folder by the view builder, as at start-up, and every template
// built into views bound to a controller's values; against the XML parser
// alone reading the same bytes into handlers that do nothing, in the same
// run. Target: at most 3 times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "containers/CmArray.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/IController.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UView.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "io/FXmlParser.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "skin/UIWizard.h"

#include "SkinBenchSupport.h"

namespace fs = std::filesystem;
namespace tp = tw::platform;

namespace {

constexpr int kTemplates = 50;
constexpr int kGroupsPerTemplate = 4;

// The skin folder: "skin.xml" and its three bitmaps, made once and removed
// at exit.
class SkinFolder
{
public:
    SkinFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tw-skin-load-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root = pattern;
        text = skinbench::makeSkin(kTemplates, kGroupsPerTemplate);
        std::ofstream(root / "skin.xml", std::ios::binary) << text;
        for (const skinbench::SkinBitmap& bitmap : skinbench::kSkinBitmaps) {
            std::vector<uint8_t> pixels(size_t(bitmap.width) * size_t(bitmap.height) * 4);
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = (i % 4) == 0 ? 255 : uint8_t(i * 7);
            const auto picture =
                tp::DrawImage::createOwning(std::move(pixels), bitmap.width, bitmap.height,
                                            tp::PixelLayout::PremultipliedFirst);
            if (!picture || !tp::encodeImageFile(*picture, tp::pngTypeIdentifier, (root / bitmap.path).string()))
                return;
        }
        valid = true;
    }
    ~SkinFolder()
    {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    bool valid = false;
    fs::path root;
    std::string text;
};

const SkinFolder& skinFolder()
{
    static const SkinFolder folder;
    return folder;
}

// The values of every control in the skin, by name, as a player's
// controller holds them.
class PanelController : public IController
{
public:
    PanelController()
    {
        for (int group = 0; group < kTemplates * kGroupsPerTemplate; ++group) {
            const std::string n = std::to_string(group);
            for (const char* prefix : {"cutoff", "knob", "on", "resonance"})
                values[prefix + n] = new UIntValue(0, 127);
        }
    }
    ~PanelController() override
    {
        for (auto& entry : values)
            entry.second->release();
    }
    PanelController(const PanelController&) = delete;
    PanelController& operator=(const PanelController&) = delete;

    UValue* findValue(const char* name) override
    {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second;
    }

private:
    std::map<std::string, UValue*> values;
};

class EmptyHandlerParser : public FXmlParser
{
public:
    explicit EmptyHandlerParser(FStream* stream) : FXmlParser(stream) {}

    bool startElement(const char*, CmArray&, bool, void*) override { return true; }
    bool endElement(const char*, void*) override { return true; }
    void characterData(const char*, int32, void*) override {}
};

int countViews(UView* view)
{
    int count = 1;
    for (UView* sub = view->getFirstSubView(); sub; sub = view->getNextSubView(sub))
        count += countViews(sub);
    return count;
}

void BM_LoadSkinAndBuildTemplates(benchmark::State& state)
{
    const SkinFolder& folder = skinFolder();
    if (!folder.valid) {
        state.SkipWithError("the skin folder could not be made");
        return;
    }
    auto* scheme = new UScheme;
    UScheme::setDefaultScheme(scheme);
    auto* wizard = new UIWizard;
    PanelController controller;
    FNPath path(folder.root.string().c_str(), FPath::kFolder);
    std::vector<UView*> built;
    built.reserve(kTemplates);
    int views = 0;
    for (auto _ : state) {
        if (!wizard->loadSkin(&path)) {
            state.SkipWithError(wizard->getLastError());
            break;
        }
        for (int t = 0; t < kTemplates; ++t) {
            const std::string name = "Panel" + std::to_string(t);
            UView* view = wizard->createTemplateView(name.c_str(), &controller, nullptr);
            if (!view) {
                state.SkipWithError("a template built nothing");
                break;
            }
            built.push_back(view);
        }
        // Each load starts afresh, as at start-up: the views and the skin of
        // this pass go away outside the measured time.
        state.PauseTiming();
        views = 0;
        for (UView* view : built) {
            views += countViews(view);
            view->release();
        }
        built.clear();
        wizard->release();
        wizard = new UIWizard;
        state.ResumeTiming();
    }
    state.counters["views"] = views;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(folder.text.size()));
    wizard->release();
    UScheme::setDefaultScheme(nullptr);
    UScheme::setCurrentScheme(nullptr);
    scheme->release();
}
BENCHMARK(BM_LoadSkinAndBuildTemplates)->Unit(benchmark::kMillisecond);

void BM_ParseLoadedSkinXmlOnly(benchmark::State& state)
{
    const std::string& text = skinFolder().text;
    for (auto _ : state) {
        FMemoryStream stream(const_cast<char*>(text.data()), int32(text.size()));
        EmptyHandlerParser parser(&stream);
        const bool ok = parser.parse(nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseLoadedSkinXmlOnly)->Unit(benchmark::kMillisecond);

}  // namespace
