// The preset browser re-filtered over 10,000 presets in 100 banks of 100:
// each iteration sets a new filter text that every preset matches, so the
// browser reloads the root's children (banks collected by the filter, their
// presets matched by name), expands the whole tree, reveals and selects the
// active preset, and its tree view recomputes its size; against building
// the same entries (100 bank entries of 100 new preset entries each) with
// addEntry into a plain tree and expanding them. Target: at most 3x.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "devices/PBrowsePreset.h"
#include "devices/PDeviceNode.h"
#include "devices/PPresetBank.h"
#include "devices/PPresetChoiceInformer.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeView.h"
#include "gui/graphics/UScheme.h"
#include "platform/draw/TextEngine.h"

namespace {

constexpr int kBanks = 100;
constexpr int kPresetsPerBank = 100;

// A bank of named presets.
class BenchBank : public PPresetBank
{
public:
    BenchBank(const char* name, int presets, BenchBank* parent) : PPresetBank(name, parent)
    {
        for (int i = 0; i < presets; ++i)
            names.push_back(std::string("Preset ") + name + "-" + std::to_string(i));
        if (parent)
            parent->addChild(this);
    }
    BenchBank(const BenchBank& other) = default;
    CmObject* clone() const override { return new BenchBank(*this); }
    int32 getStorageKind() override { return 0; }
    int32 countPresets() override { return int32(names.size()); }
    const char* getPresetName(int32 index) override { return names[size_t(index)].c_str(); }
    int32 getCurrentPreset(PDeviceNode*) override { return 5050; }

    std::vector<std::string> names;
};

// The node whose presets the browser chooses: it offers the root bank.
class BenchNode : public PDeviceNode
{
public:
    explicit BenchNode(PPresetBank* presets) : PDeviceNode("Synth", "Synth", nullptr), bank(presets) {}
    BenchNode(const BenchNode& other) = default;
    CmObject* clone() const override { return new BenchNode(*this); }
    int32 countPresetBanks() override { return 1; }
    PPresetBank* getPresetBank(int32 index) override { return index == 0 ? bank : nullptr; }

private:
    PPresetBank* bank;
};

// The root bank's 100 banks, the node that chooses from them, and the
// browser's informer with its tree view.
struct Browser
{
    Browser()
    {
        tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
        scheme = new UScheme;
        scheme->loadFonts();
        UScheme::setDefaultScheme(scheme);
        root = new BenchBank("Root", 0, nullptr);
        for (int b = 0; b < kBanks; ++b)
            new BenchBank(("Bank " + std::to_string(b)).c_str(), kPresetsPerBank, root);
        node = new BenchNode(root);
        informer = new PPresetChoiceInformer(root, node);
        view = new GTreeView(URect(0, 0, 230, 400), informer, 2, 2050, 16);
    }
    ~Browser()
    {
        informer->setFilter("");
        view->release();
        informer->release();
        // The node's preset choice value lets go of the bank first.
        node->release();
        root->release();
        UScheme::setDefaultScheme(nullptr);
        scheme->release();
    }
    UScheme* scheme;
    BenchBank* root;
    PDeviceNode* node;
    PPresetChoiceInformer* informer;
    GTreeView* view;
};

void refilterBrowser(benchmark::State& state)
{
    Browser browser;
    // Two texts every preset holds, so each iteration is a real change.
    const char* const filters[] = {"preset", "PRESET "};
    int which = 0;
    for (auto _ : state) {
        browser.informer->setFilter(filters[which]);
        which ^= 1;
        benchmark::DoNotOptimize(browser.informer->getTree()->getLastId());
    }
    state.SetItemsProcessed(state.iterations() * kBanks * (kPresetsPerBank + 1));
}
BENCHMARK(refilterBrowser)->Unit(benchmark::kMillisecond);

void buildEntriesWithAddEntry(benchmark::State& state)
{
    Browser browser;
    std::vector<PPresetBank*> banks;
    for (int32 b = 0; b < browser.root->countSubBanks(); ++b)
        banks.push_back(static_cast<PPresetBank*>(browser.root->getSubBank(b)));
    for (auto _ : state) {
        auto* tree = new GTree(nullptr, browser.root, GTree::kSharesData);
        GTreeEntry* top = tree->getRoot();
        for (PPresetBank* bank : banks) {
            GTreeEntry* entry = tree->addEntry(top, bank, nullptr, -1);
            for (int32 i = 0; i < bank->countPresets(); ++i) {
                auto* preset = new PBrowsePreset(bank, bank->getPresetName(i), i);
                tree->addEntry(entry, preset, nullptr, -1)->setFlag(GTreeEntry::kMayHaveEntries, false);
                preset->release();
            }
            tree->setExpanded(entry, true);
        }
        tree->setExpanded(top, true);
        benchmark::DoNotOptimize(tree->getLastId());
        tree->release();
    }
    state.SetItemsProcessed(state.iterations() * kBanks * (kPresetsPerBank + 1));
}
BENCHMARK(buildEntriesWithAddEntry)->Unit(benchmark::kMillisecond);

}  // namespace
