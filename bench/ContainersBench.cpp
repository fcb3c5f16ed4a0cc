// Typed containers against their standard counterparts on the same data.
// Every benchmark reports "per_op", the time of one element operation (one
// append, one visited element, one insertion or one lookup); scripts/bench.sh
// builds and runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "containers/CmTArray.h"
#include "containers/CmTBTree.h"
#include "containers/CmTOrderedArray.h"

namespace {

// Random keys in a range twice the count, so that some repeat.
const std::vector<int>& keys(int n)
{
    // One slot for each size the benchmarks use, 1000 and 10000, so alternating between them does
    // not generate the keys again. Two sizes above 1000 would share the large slot, and a call
    // with the second would overwrite what a reference from the first still points to.
    static std::vector<int> small, large;
    std::vector<int>& keys = n <= 1000 ? small : large;
    if (keys.size() != std::size_t(n)) {
        // The seed depends on n alone, so each container gets the same keys in the same order on
        // every run. For n = 1000 the keys lie between 0 and 1999.
        std::mt19937 random(12345u + unsigned(n));
        keys.resize(std::size_t(n));
        for (int& k : keys)
            k = int(random() % unsigned(2 * n));
    }
    return keys;
}

// The same keys in another order, for lookups.
std::vector<int> shuffled(int n)
{
    // A copy, since shuffling the shared vector would change the insertion order for the
    // benchmarks that follow.
    std::vector<int> probes = keys(n);
    std::shuffle(probes.begin(), probes.end(), std::mt19937(777u));
    return probes;
}

void perOp(benchmark::State& state, int64 opsPerIteration)
{
    // The rate flag multiplies the value by the iterations and divides by the elapsed time; the
    // inversion turns operations per second into seconds per operation. With 1000 operations in
    // each of 100 iterations taking 1 ms in total, the result is 1 ms / 100,000 = 10 ns.
    state.counters["per_op"] =
        benchmark::Counter(double(opsPerIteration), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// Times looking up each of the n keys once, in shuffled order: what find(key)
// answers is kept so that the lookup cannot be dropped. Forced inline so that
// the timed loop compiles as it would written out in each benchmark: left to
// itself, GCC 12 turned the std::multiset descent branch-free here, which
// moved that baseline's time by a factor of two.
template <typename Find>
[[gnu::always_inline]] inline void timeLookups(benchmark::State& state, Find find)
{
    const int n = int(state.range(0));
    // Prepared before the loop, so the shuffle is not timed. The probes are the very keys the
    // containers were filled with, so every lookup is for a key that is present.
    const std::vector<int> probes = shuffled(n);
    for (auto _ : state)
        for (int k : probes)
            benchmark::DoNotOptimize(find(k));
    perOp(state, n);
}

// --- append ---------------------------------------------------------------

void ArrayAppend(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        CmTArray<int> array;  // capacity 0, delta 10
        for (int i = 0; i < n; ++i)
            array.add(i);
        // Reading the last element keeps the appended data in use; it needs n to be at least 1.
        benchmark::DoNotOptimize(array.at(n - 1));
    }
    perOp(state, n);
}

void VectorAppend(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        // Created and destroyed in every iteration, so growing from empty and freeing the memory
        // are both part of the time per append.
        std::vector<int> vector;
        for (int i = 0; i < n; ++i)
            vector.push_back(i);
        benchmark::DoNotOptimize(vector.back());
    }
    perOp(state, n);
}

void ArrayAppendPresized(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        // The capacity is given up front as n. The array is still built inside the timed loop, so
        // its set-up counts, as reserve() does for the vector.
        CmTArray<int> array(n, 10);
        for (int i = 0; i < n; ++i)
            array.add(i);
        benchmark::DoNotOptimize(array.at(n - 1));
    }
    perOp(state, n);
}

void VectorAppendPresized(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<int> vector;
        vector.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            vector.push_back(i);
        benchmark::DoNotOptimize(vector.back());
    }
    perOp(state, n);
}

// --- iteration ------------------------------------------------------------

void ArrayIterate(benchmark::State& state)
{
    const int n = int(state.range(0));
    CmTArray<int> array(n, 10);
    for (int k : keys(n))
        array.add(k);
    for (auto _ : state) {
        int64 sum = 0;
        // A new iterator for each pass; its construction is spread over the n elements.
        CmTArrayIterator<int> iterator(&array);
        while (!iterator.isDone())
            sum += iterator.next();
        benchmark::DoNotOptimize(sum);
    }
    perOp(state, n);
}

void ArrayIterateByIndex(benchmark::State& state)
{
    const int n = int(state.range(0));
    CmTArray<int> array(n, 10);
    for (int k : keys(n))
        array.add(k);
    for (auto _ : state) {
        int64 sum = 0;
        // The count is read once before the pass, so the loop does not ask for it again at each
        // element.
        for (int32 i = 0, count = array.getCount(); i < count; ++i)
            sum += array.at(i);
        benchmark::DoNotOptimize(sum);
    }
    perOp(state, n);
}

void VectorIterate(benchmark::State& state)
{
    const int n = int(state.range(0));
    // The same values in the same order as in the two array benchmarks, so the three sums agree
    // and only the traversal differs.
    const std::vector<int> vector = keys(n);
    for (auto _ : state) {
        int64 sum = 0;
        for (int v : vector)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    perOp(state, n);
}

// --- ordered insertion and lookup -------------------------------------------

void OrderedArrayInsert(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<int>& data = keys(n);
    for (auto _ : state) {
        CmTOrderedArray<int> array;  // capacity 0, delta 10
        // The keys come unsorted, and the array starts empty in each iteration. The result is
        // therefore an average over all sizes from 0 to n, not the cost of one insertion into a
        // full array.
        for (int k : data)
            array.add(k);
        benchmark::DoNotOptimize(array.at(0));
    }
    perOp(state, n);
}

void SortedVectorInsert(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<int>& data = keys(n);
    for (auto _ : state) {
        std::vector<int> vector;
        // upper_bound puts a key behind its equals, so repeated keys are kept: a 5 added to 3, 5,
        // 8 goes to index 2. The elements behind that place have to move, so the cost of an
        // insertion grows with the size.
        for (int k : data)
            vector.insert(std::upper_bound(vector.begin(), vector.end(), k), k);
        benchmark::DoNotOptimize(vector.front());
    }
    perOp(state, n);
}

void OrderedArrayFindEqual(benchmark::State& state)
{
    const int n = int(state.range(0));
    CmTOrderedArray<int> array(n, 10);
    for (int k : keys(n))
        array.add(k);
    // decltype(auto) passes on exactly what findEqual() returns, reference or value, so the lambda
    // adds no copy of its own to the timed lookup.
    timeLookups(state, [&array](int k) -> decltype(auto) { return array.findEqual(k); });
}

void OrderedArrayIndexOfEqual(benchmark::State& state)
{
    const int n = int(state.range(0));
    CmTOrderedArray<int> array(n, 10);
    for (int k : keys(n))
        array.add(k);
    // The same filled array and the same probes as for findEqual(), so the difference between the
    // two results comes from the lookup call alone.
    timeLookups(state, [&array](int k) { return array.indexOfEqual(k); });
}

void SortedVectorLowerBound(benchmark::State& state)
{
    std::vector<int> vector = keys(int(state.range(0)));
    std::sort(vector.begin(), vector.end());
    timeLookups(state, [&vector](int k) {
        auto found = std::lower_bound(vector.begin(), vector.end(), k);
        // lower_bound gives the first element not less than k, which need not be equal to k:
        // looking for 4 in 3, 5, 8 stops at 5. Hence the test for the end, then for equality, with
        // null as the answer for a missing key.
        return found != vector.end() && *found == k ? &*found : nullptr;
    });
}

// --- B-tree ---------------------------------------------------------------

void BTreeFind(benchmark::State& state)
{
    const int n = int(state.range(0));
    // Built with the same argument as in BTreeAdd, so both benchmarks work on trees set up alike.
    // Filling the tree happens before the timing starts.
    CmTBTree<int> tree(3);
    for (int k : keys(n))
        tree.add(k);
    timeLookups(state, [&tree](int k) -> decltype(auto) { return tree.find(k); });
}

void MultisetFind(benchmark::State& state)
{
    const std::vector<int>& data = keys(int(state.range(0)));
    // A multiset because the keys repeat; a std::set would drop the duplicates and end up smaller
    // than the sorted vector it is compared with.
    const std::multiset<int> set(data.begin(), data.end());
    timeLookups(state, [&set](int k) { return set.find(k); });
}

void BTreeAdd(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<int>& data = keys(n);
    for (auto _ : state) {
        CmTBTree<int> tree(3);
        for (int k : data)
            tree.add(k);
        benchmark::DoNotOptimize(tree.getCount());
    }
    perOp(state, n);
}

void MultisetInsert(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<int>& data = keys(n);
    for (auto _ : state) {
        // The set is destroyed within the iteration, so freeing its nodes is timed along with the
        // insertions.
        std::multiset<int> set;
        for (int k : data)
            set.insert(k);
        benchmark::DoNotOptimize(set.size());
    }
    perOp(state, n);
}

// Starts without an arrow because each use below writes it. The two sizes fit the two slots in
// keys(); a further size above 1000 would make that function generate its keys again at each
// change of size. MinTime is in seconds.
#define TW_SIZES Arg(1000)->Arg(10000)->MinTime(0.2)

BENCHMARK(ArrayAppend)->TW_SIZES;
BENCHMARK(VectorAppend)->TW_SIZES;
BENCHMARK(ArrayAppendPresized)->TW_SIZES;
BENCHMARK(VectorAppendPresized)->TW_SIZES;
BENCHMARK(ArrayIterate)->TW_SIZES;
BENCHMARK(ArrayIterateByIndex)->TW_SIZES;
BENCHMARK(VectorIterate)->TW_SIZES;
BENCHMARK(OrderedArrayInsert)->TW_SIZES;
BENCHMARK(SortedVectorInsert)->TW_SIZES;
BENCHMARK(OrderedArrayFindEqual)->TW_SIZES;
BENCHMARK(OrderedArrayIndexOfEqual)->TW_SIZES;
BENCHMARK(SortedVectorLowerBound)->TW_SIZES;
BENCHMARK(BTreeFind)->TW_SIZES;
BENCHMARK(MultisetFind)->TW_SIZES;
BENCHMARK(BTreeAdd)->TW_SIZES;
BENCHMARK(MultisetInsert)->TW_SIZES;

}  // namespace
