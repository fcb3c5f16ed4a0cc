// Saving and loading a settings pool of 10,000 values (100 groups of 100
// integers, doubles and texts) as the "Defaults" document, through the real
// file system in a temporary settings folder. Compare the times per
// iteration; items_per_second counts values.
//
// Large groups: saving (and loading) 10 groups of 10,000 values each,
// against writing the same document, element by element, with the XML
// writer alone into memory and then to a synced file on the same disk.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SettingsFolderBenchSupport.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "io/FMemoryStream.h"
#include "io/FXmlWriter.h"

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

// Saves the pool made by filled over and over; values counts its values.
void measureSaving(benchmark::State& state, FDefaultPool* (*filled)(), int64_t values)
{
    SettingsFolder folder;
    FDefaultPool* pool = filled();
    for (auto _ : state)
        if (!pool->save(false))
            state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * values);
    pool->release();
}

// Loads the document of the pool made by filled over and over.
void measureLoading(benchmark::State& state, FDefaultPool* (*filled)(), int64_t values)
{
    SettingsFolder folder;
    FDefaultPool* written = filled();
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
    state.SetItemsProcessed(state.iterations() * values);
}

void BM_SaveSettings(benchmark::State& state)
{
    measureSaving(state, filledPool, kGroups * kValuesPerGroup);
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state)
{
    measureLoading(state, filledPool, kGroups * kValuesPerGroup);
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

constexpr int kLargeGroups = 10;
constexpr int kLargeGroupValues = 10000;

std::string largeKey(int v)
{
    return "Key " + std::to_string(v);
}

// Value v is an integer, a double or a text, by turns.
int largeKind(int v)
{
    return v % 3;
}

FDefaultPool* largePool()
{
    auto* pool = new FDefaultPool;
    pool->finishLoading();
    for (int g = 0; g < kLargeGroups; ++g) {
        FDefaults* group = pool->getGroup(("Group " + std::to_string(g)).c_str(), 0, true);
        for (int v = 0; v < kLargeGroupValues; ++v) {
            const std::string key = largeKey(v);
            if (largeKind(v) == 0)
                group->setInt64(key.c_str(), g * 100000 + v);
            else if (largeKind(v) == 1)
                group->setFloat(key.c_str(), g + v / 7.0);
            else
                group->setString(key.c_str(), ("text & <value> " + key).c_str());
        }
    }
    return pool;
}

void BM_SaveLargeGroups(benchmark::State& state)
{
    measureSaving(state, largePool, kLargeGroups * kLargeGroupValues);
}
BENCHMARK(BM_SaveLargeGroups)->Unit(benchmark::kMillisecond);

void BM_LoadLargeGroups(benchmark::State& state)
{
    measureLoading(state, largePool, kLargeGroups * kLargeGroupValues);
}
BENCHMARK(BM_LoadLargeGroups)->Unit(benchmark::kMillisecond);

// The same document as the pool writes, from the same values in the same
// (sorted) order, through FXmlWriter alone; then written and synced to a
// file in the temporary folder that holds the settings folder, as a save
// writes and syncs its file.
void BM_WriteLargeGroupsWithXmlWriter(benchmark::State& state)
{
    SettingsFolder folder;
    std::vector<int> order(kLargeGroupValues);
    for (int v = 0; v < kLargeGroupValues; ++v)
        order[static_cast<size_t>(v)] = v;
    std::vector<std::string> keys(kLargeGroupValues);
    for (int v = 0; v < kLargeGroupValues; ++v)
        keys[static_cast<size_t>(v)] = largeKey(v);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) {
        return std::strcmp(keys[static_cast<size_t>(a)].c_str(), keys[static_cast<size_t>(b)].c_str()) < 0;
    });
    const std::string path = (std::filesystem::temp_directory_path() / "tw-settings-bench-baseline.xml").string();
    const char* names[] = {"name", "value"};
    const char* listNames[] = {"name", "type"};
    const char* listValues[] = {"Entries", "list"};
    for (auto _ : state) {
        FMemoryStream stream;
        FXmlWriter writer(&stream, FXmlWriter::kEscapeValues);
        writer.startElement("Defaults", 0, nullptr, nullptr, false);
        writer.startElement("list", 2, listNames, listValues, false);
        for (int g = 0; g < kLargeGroups; ++g) {
            writer.startElement("item", 0, nullptr, nullptr, false);
            const std::string groupName = "Group " + std::to_string(g);
            const char* groupValues[] = {"Group", groupName.c_str()};
            writer.startElement("string", 2, names, groupValues, true);
            const char* memberNames[] = {"name"};
            const char* memberValues[] = {"Values"};
            writer.startElement("member", 1, memberNames, memberValues, false);
            for (int v : order) {
                const std::string& key = keys[static_cast<size_t>(v)];
                char number[64];
                std::string text;
                const char* tag = "string";
                const char* value = number;
                if (largeKind(v) == 0) {
                    tag = "int";
                    std::snprintf(number, sizeof number, "%d", g * 100000 + v);
                } else if (largeKind(v) == 1) {
                    tag = "float";
                    std::snprintf(number, sizeof number, "%.50g", g + v / 7.0);
                } else {
                    text = "text & <value> " + key;
                    value = text.c_str();
                }
                const char* values[] = {key.c_str(), value};
                writer.startElement(tag, 2, names, values, true);
            }
            writer.endElement("member");
            writer.endElement("item");
        }
        writer.endElement("list");
        writer.endElement("Defaults");
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const auto size = static_cast<size_t>(stream.getSize());
        if (file < 0 || ::write(file, stream.getData(), size) != static_cast<ssize_t>(size) || ::fsync(file) != 0)
            state.SkipWithError("write failed");
        if (file >= 0)
            ::close(file);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kLargeGroups * kLargeGroupValues);
}
BENCHMARK(BM_WriteLargeGroupsWithXmlWriter)->Unit(benchmark::kMillisecond);

}  // namespace
