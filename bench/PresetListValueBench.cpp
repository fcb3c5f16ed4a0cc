// A preset list of 10,000 presets in 50 sub-lists stepped through by its
// list value, preset after preset, as a "next preset" button does: the value
// set (the preset applied through the storage) and its text read ("Bank -
// Name"). Against walking the same lists directly, applying each preset
// through the same storage and making the same text. Target: at most 3x.
#include <benchmark/benchmark.h>

#include <string>

#include "archive/FPresetList.h"
#include "core/FString.h"
#include "devices/IPresetStorage.h"
#include "gui/dialogs/UPresetListValue.h"

namespace {

constexpr int kSubLists = 50;
constexpr int kPresetsPerList = 200;
constexpr int kPresets = kSubLists * kPresetsPerList;

// What a preset holds: an instrument program's number.
class Patch : public CmObject
{
public:
    explicit Patch(int32 number) : program(number) {}
    CmObject* clone() const override { return new Patch(*this); }
    int32 program;
};

// Applies a preset by copying its program into the edited patch.
class PatchStorage : public IPresetStorage
{
public:
    virtual ~PatchStorage() = default;
    int32 queryInterface(const uint8*, void**) override { return -1; }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    CmObject* createPresetObject(CmObject* owner) override { return owner ? owner->clone() : nullptr; }
    bool applyPresetObject(CmObject* owner, CmObject* object) override
    {
        static_cast<Patch*>(owner)->program = static_cast<Patch*>(object)->program;
        return true;
    }
};

// "Sounds": no presets of its own, 50 banks of 200 named presets.
FPresetList* makeSounds()
{
    auto* root = new FPresetList("Sounds");
    for (int s = 0; s < kSubLists; ++s) {
        FPresetList* bank = root->newSubList(("Bank " + std::to_string(s + 1)).c_str());
        for (int p = 0; p < kPresetsPerList; ++p)
            bank->addPreset(new Patch(s * kPresetsPerList + p), ("Sound " + std::to_string(p + 1)).c_str(), true, -1);
    }
    return root;
}

void stepThroughPresetListValue(benchmark::State& state)
{
    FPresetList* root = makeSounds();
    PatchStorage storage;
    Patch edited(-1);
    auto* value = new UPresetListValue(&edited, root, &storage);
    FString text;
    size_t textBytes = 0;
    for (auto _ : state) {
        for (int32 i = 0; i < kPresets; ++i) {
            value->setValue(i);
            value->getText(text);
            textBytes += size_t(text.length());
        }
    }
    benchmark::DoNotOptimize(textBytes);
    if (edited.program != kPresets - 1 || value->getValue() != kPresets - 1)
        state.SkipWithError("the value did not reach the last preset");
    value->release();
    root->release();
    state.SetItemsProcessed(int64_t(state.iterations()) * kPresets);
}
BENCHMARK(stepThroughPresetListValue)->Unit(benchmark::kMillisecond);

void walkPresetListsDirectly(benchmark::State& state)
{
    FPresetList* root = makeSounds();
    PatchStorage storage;
    IPresetStorage* applier = &storage;
    Patch edited(-1);
    FString text;
    size_t textBytes = 0;
    for (auto _ : state) {
        for (int32 s = 0; s < root->countSubLists(); ++s) {
            FPresetList* bank = root->getSubList(s);
            for (int32 p = 0; p < bank->countPresets(); ++p) {
                applier->applyPresetObject(&edited, bank->getPresetObject(p));
                text = bank->getName();
                text.append(" - ");
                text.append(bank->getPresetName(p));
                textBytes += size_t(text.length());
            }
        }
    }
    benchmark::DoNotOptimize(textBytes);
    if (edited.program != kPresets - 1)
        state.SkipWithError("the walk did not reach the last preset");
    root->release();
    state.SetItemsProcessed(int64_t(state.iterations()) * kPresets);
}
BENCHMARK(walkPresetListsDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
