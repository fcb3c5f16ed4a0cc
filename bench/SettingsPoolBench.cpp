// Saving and loading a settings pool of 10,000 values (100 groups of 100
// integers, doubles and texts) as the "Defaults" document, through the real
// file system in a temporary settings folder. Compare the times per
// iteration; items_per_second counts values.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "SettingsFolderBenchSupport.h"
#include "archive/FDefaultPool.h"

namespace {

constexpr int kGroups = 100;
constexpr int kValuesPerGroup = 100;

FDefaultPool* filledPool()
{
    auto* pool = new FDefaultPool;
    pool->finishLoading();
    for (int g = 0; g < kGroups; ++g) {
        const std::string group = "Group " + std::to_string(g);
        for (int v = 0; v < kValuesPerGroup; ++v) {
            const std::string key = "Key " + std::to_string(v);
            switch (v % 3) {
            case 0:
                pool->setInt(group.c_str(), key.c_str(), g * 1000 + v);
                break;
            case 1:
                pool->setFloat(group.c_str(), key.c_str(), g + v / 7.0);
                break;
            default:
                pool->setString(group.c_str(), key.c_str(), ("text & <value> " + key).c_str());
                break;
            }
        }
    }
    return pool;
}

void BM_SaveSettings(benchmark::State& state)
{
    SettingsFolder folder;
    FDefaultPool* pool = filledPool();
    for (auto _ : state)
        if (!pool->save(false))
            state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * kGroups * kValuesPerGroup);
    pool->release();
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state)
{
    SettingsFolder folder;
    FDefaultPool* written = filledPool();
    if (!written->save(false))
        state.SkipWithError("save failed");
    written->release();
    for (auto _ : state) {
        auto* pool = new FDefaultPool;
        if (!pool->load())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(pool->getGroups().getCount());
        pool->release();
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kValuesPerGroup);
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

}  // namespace
