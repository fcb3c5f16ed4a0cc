// Object containers against their standard counterparts on the same keys:
// CmString keys in the framework containers, std::string keys in the standard
// ones. Every benchmark reports "per_op", the time of one lookup or one
// insertion. The hash tables get as many buckets as keys (load factor 1),
// except the one run with the 50 buckets the application's users choose.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "containers/CmBTree.h"
#include "containers/CmHashDictionary.h"
#include "containers/CmHashTable.h"
#include "containers/CmOrderedArray.h"
#include "core/CmString.h"

namespace {

// n distinct texts in random order, like identifiers of mixed length.
const std::vector<std::string>& texts(int n)
{
    static std::vector<std::string> small, large;
    std::vector<std::string>& texts = n <= 1000 ? small : large;
    if (texts.size() != std::size_t(n)) {
        texts.clear();
        std::mt19937 random(4242u + unsigned(n));
        char buffer[32];
        for (int i = 0; i < n; ++i) {
            std::snprintf(buffer, sizeof buffer, "key.%u.%d", unsigned(random() % 100000u), i);
            texts.emplace_back(buffer);
        }
    }
    return texts;
}

// The same texts in another order, for lookups.
std::vector<std::string> probeTexts(int n)
{
    std::vector<std::string> probes = texts(n);
    std::shuffle(probes.begin(), probes.end(), std::mt19937(777u));
    return probes;
}

// Keys as framework objects, released when the run ends.
struct Strings
{
    explicit Strings(const std::vector<std::string>& from)
    {
        for (const std::string& text : from)
            objects.push_back(new CmString(text.c_str()));
    }
    ~Strings()
    {
        for (CmString* object : objects)
            object->decRef();
    }
    Strings(const Strings&) = delete;
    Strings& operator=(const Strings&) = delete;
    std::vector<CmString*> objects;
};

void perOp(benchmark::State& state, int64 opsPerIteration)
{
    state.counters["per_op"] = benchmark::Counter(
        double(opsPerIteration), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- lookup by equal key (a probe object equal to, not identical with, the key)

void HashTableFindEqual(benchmark::State& state)
{
    const int n = int(state.range(0));
    Strings keys(texts(n)), probes(probeTexts(n));
    CmHashTable table(n);
    for (CmString* key : keys.objects)
        table.add(key);
    for (auto _ : state)
        for (CmString* probe : probes.objects)
            benchmark::DoNotOptimize(table.findEqual(probe));
    perOp(state, n);
}

void timeGetValue(benchmark::State& state, int32 buckets)
{
    const int n = int(state.range(0));
    Strings keys(texts(n)), probes(probeTexts(n));
    CmHashDictionary dictionary(buckets ? buckets : n);
    for (CmString* key : keys.objects)
        dictionary.add(key, key);
    for (auto _ : state)
        for (CmString* probe : probes.objects)
            benchmark::DoNotOptimize(dictionary.getValue(probe));
    perOp(state, n);
}

void HashDictionaryGetValue(benchmark::State& state)
{
    timeGetValue(state, 0);
}

void HashDictionaryGetValue50Buckets(benchmark::State& state)
{
    timeGetValue(state, 50);
}

void UnorderedMapFind(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<std::string> probes = probeTexts(n);
    std::unordered_map<std::string, int> map;
    int value = 0;
    for (const std::string& text : texts(n))
        map.emplace(text, value++);
    for (auto _ : state)
        for (const std::string& probe : probes)
            benchmark::DoNotOptimize(map.find(probe));
    perOp(state, n);
}

// --- sorted insertion of n keys into an empty container

void OrderedArrayAdd(benchmark::State& state)
{
    const int n = int(state.range(0));
    Strings keys(texts(n));
    for (auto _ : state) {
        CmOrderedArray array;  // capacity 0, growth step 10
        for (CmString* key : keys.objects)
            array.add(key);
        benchmark::DoNotOptimize(array.at(0));
    }
    perOp(state, n);
}

void BTreeAdd(benchmark::State& state)
{
    const int n = int(state.range(0));
    Strings keys(texts(n));
    for (auto _ : state) {
        CmBTree tree;  // order 3, as every tree of the application
        for (CmString* key : keys.objects)
            tree.add(key);
        benchmark::DoNotOptimize(tree.getCount());
    }
    perOp(state, n);
}

void SetInsert(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<std::string>& data = texts(n);
    for (auto _ : state) {
        std::set<std::string> set;
        for (const std::string& text : data)
            set.insert(text);
        benchmark::DoNotOptimize(set.size());
    }
    perOp(state, n);
}

#define TW_SIZES Arg(1000)->Arg(10000)->MinTime(0.2)

BENCHMARK(HashTableFindEqual)->TW_SIZES;
BENCHMARK(HashDictionaryGetValue)->TW_SIZES;
BENCHMARK(HashDictionaryGetValue50Buckets)->TW_SIZES;
BENCHMARK(UnorderedMapFind)->TW_SIZES;
BENCHMARK(OrderedArrayAdd)->TW_SIZES;
BENCHMARK(BTreeAdd)->TW_SIZES;
BENCHMARK(SetInsert)->TW_SIZES;

}  // namespace
