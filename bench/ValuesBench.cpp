// Value change notification against plain integers with callbacks, over one
// main-loop pass: one value with 1,000 dependents, and 1,000 values with one
// dependent each, changed and delivered (the registry's deferred delivery,
// coalesced), against setting 1,000 plain integers and calling a listener for
// each. Every dependent and callback reads the value it hears of. The
// callbacks are std::function objects; a variant with listener objects shows
// what the compiler makes of a call it can see through (it inlines it).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/FDependencies.h"
#include "gui/values/UIntValue.h"

namespace {

constexpr int kCount = 1000;

// A dependent that reads the value it hears of, as a control would.
class ReadingDependent : public CmObject
{
public:
    CmObject* clone() const override { return new ReadingDependent; }
    void update(CmObject* subject, int32) override { sum += static_cast<UValue*>(subject)->getValue(); }
    int64 sum = 0;
};

// The baseline's listener: a virtual call with the new integer.
class Listener
{
public:
    virtual ~Listener() = default;
    virtual void changed(const int32& value) = 0;
};

class ReadingListener final : public Listener
{
public:
    void changed(const int32& value) override { sum += value; }
    int64 sum = 0;
};

void OneValueThousandDependents(benchmark::State& state)
{
    FDependencies& registry = *FDependencies::instance();
    UIntValue value(0, 1 << 30);
    std::vector<std::unique_ptr<ReadingDependent>> dependents;
    for (int i = 0; i < kCount; ++i) {
        dependents.push_back(std::make_unique<ReadingDependent>());
        value.addDependent(dependents.back().get());
    }
    int32 next = 0;
    for (auto _ : state) {
        value.setValue(++next & 0x3FFFFFFF);
        registry.deliverDeferredChanges();
    }
    for (auto& dependent : dependents) {
        if (dependent->sum == 0)
            state.SkipWithError("a dependent never heard of the change");
        value.removeDependent(dependent.get());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void PlainOneIntThousandCallbacks(benchmark::State& state)
{
    int32 value = 0;
    std::vector<int64> sums(kCount);
    std::vector<std::function<void(int32)>> callbacks;
    for (int i = 0; i < kCount; ++i)
        callbacks.emplace_back([&sum = sums[i]](int32 changed) { sum += changed; });
    int32 next = 0;
    for (auto _ : state) {
        value = ++next & 0x3FFFFFFF;
        benchmark::DoNotOptimize(value);
        for (auto& callback : callbacks)
            callback(value);
    }
    benchmark::DoNotOptimize(sums.data());
    state.SetItemsProcessed(state.iterations() * kCount);
}

void PlainOneIntThousandListeners(benchmark::State& state)
{
    int32 value = 0;
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < kCount; ++i)
        listeners.push_back(std::make_unique<ReadingListener>());
    int32 next = 0;
    for (auto _ : state) {
        value = ++next & 0x3FFFFFFF;
        benchmark::DoNotOptimize(value);
        for (auto& listener : listeners)
            listener->changed(value);
    }
    for (auto& listener : listeners)
        benchmark::DoNotOptimize(static_cast<ReadingListener*>(listener.get())->sum);
    state.SetItemsProcessed(state.iterations() * kCount);
}

// 1,000 values with one reading dependent each.
struct ThousandValues
{
    explicit ThousandValues(bool immediate)
    {
        for (int i = 0; i < kCount; ++i) {
            values.push_back(std::make_unique<UIntValue>(0, 1 << 30));
            values.back()->setImmediate(immediate);
            dependents.push_back(std::make_unique<ReadingDependent>());
            values.back()->addDependent(dependents.back().get());
        }
    }
    ~ThousandValues()
    {
        for (int i = 0; i < kCount; ++i)
            values[i]->removeDependent(dependents[i].get());
    }
    // Every dependent heard of its value's changes.
    bool allHeard() const
    {
        for (const auto& dependent : dependents)
            if (dependent->sum == 0)
                return false;
        return true;
    }
    void setAll(int32 value)
    {
        for (auto& one : values)
            one->setValue(value & 0x3FFFFFFF);
    }

    std::vector<std::unique_ptr<UIntValue>> values;
    std::vector<std::unique_ptr<ReadingDependent>> dependents;
};

void ThousandValuesOneDependent(benchmark::State& state)
{
    FDependencies& registry = *FDependencies::instance();
    ThousandValues values(false);
    int32 next = 0;
    for (auto _ : state) {
        values.setAll(++next);
        registry.deliverDeferredChanges();
    }
    if (!values.allHeard())
        state.SkipWithError("a dependent never heard of its value's change");
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The same without the queue: immediate values call their dependents as
// they change, which shows what the deferred queue itself costs.
void ThousandImmediateValuesOneDependent(benchmark::State& state)
{
    ThousandValues values(true);
    int32 next = 0;
    for (auto _ : state)
        values.setAll(++next);
    if (!values.allHeard())
        state.SkipWithError("a dependent never heard of its value's change");
    state.SetItemsProcessed(state.iterations() * kCount);
}

void PlainThousandIntsOneCallback(benchmark::State& state)
{
    std::vector<int32> values(kCount);
    std::vector<int64> sums(kCount);
    std::vector<std::function<void(int32)>> callbacks;
    for (int i = 0; i < kCount; ++i)
        callbacks.emplace_back([&sum = sums[i]](int32 changed) { sum += changed; });
    int32 next = 0;
    for (auto _ : state) {
        ++next;
        for (int i = 0; i < kCount; ++i) {
            values[i] = next & 0x3FFFFFFF;
            benchmark::DoNotOptimize(values[i]);
            callbacks[i](values[i]);
        }
    }
    benchmark::DoNotOptimize(sums.data());
    state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

BENCHMARK(OneValueThousandDependents);
BENCHMARK(PlainOneIntThousandCallbacks);
BENCHMARK(PlainOneIntThousandListeners);
BENCHMARK(ThousandValuesOneDependent);
BENCHMARK(ThousandImmediateValuesOneDependent);
BENCHMARK(PlainThousandIntsOneCallback);
