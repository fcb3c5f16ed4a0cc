// One value change reaching 1,000 controls bound to it in a shown window
// (the registry's deferred delivery, each control's enabled state, focus
// check and invalidation of its rectangle while the window defers drawing),
// against setting 1,000 plain integers and calling a callback for each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "core/FDependencies.h"
#include "gui/controls/UControl.h"
#include "gui/values/UIntValue.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

constexpr int kControls = 1000;

struct HeadlessSystem
{
    HeadlessSystem()
    {
        setenv("TONEWRIGHT_PLATFORM", "headless", 1);
        tp::HeadlessWindowing::reset();
    }
};

// A window of 1,000 small controls in a 40 × 25 grid, all bound to one value.
class ControlGrid : private HeadlessSystem, public tw::bench::BenchWindowHost
{
public:
    ControlGrid() : BenchWindowHost(URect(0, 0, 800, 500), "controls"), value(new UIntValue(0, 1 << 30))
    {
        for (int i = 0; i < kControls; ++i)
        {
            const int h = (i % 40) * 20;
            const int v = (i / 40) * 20;
            auto* control = new UControl(URect(h, v, h + 18, v + 18), "cell", value);
            window->addSubView(control);
        }
        window->setDrawingDeferred(true);
    }
    ~ControlGrid() { value->release(); }
    ControlGrid(const ControlGrid&) = delete;
    ControlGrid& operator=(const ControlGrid&) = delete;

    UIntValue* value;
};

void OneValueThousandControls(benchmark::State& state)
{
    ControlGrid grid;
    FDependencies& registry = *FDependencies::instance();
    int32 next = 0;
    for (auto _ : state)
    {
        grid.value->setValue(++next & 0x3FFFFFFF);
        registry.deliverDeferredChanges();
    }
    state.SetItemsProcessed(state.iterations() * kControls);
}

void PlainThousandIntsThousandCallbacks(benchmark::State& state)
{
    std::vector<int32> values(kControls);
    std::vector<int64> sums(kControls);
    std::vector<std::function<void(int32)>> callbacks;
    for (int i = 0; i < kControls; ++i)
        callbacks.emplace_back([&sum = sums[size_t(i)]](int32 changed) { sum += changed; });
    int32 next = 0;
    for (auto _ : state)
    {
        ++next;
        for (int i = 0; i < kControls; ++i)
        {
            values[size_t(i)] = next & 0x3FFFFFFF;
            benchmark::DoNotOptimize(values[size_t(i)]);
            callbacks[size_t(i)](values[size_t(i)]);
        }
    }
    benchmark::DoNotOptimize(sums.data());
    state.SetItemsProcessed(state.iterations() * kControls);
}

}  // namespace

BENCHMARK(OneValueThousandControls)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainThousandIntsThousandCallbacks)->Unit(benchmark::kMicrosecond);
