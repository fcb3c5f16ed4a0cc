// The first count of component classes, which finds the modules of the
// Contents folder's "Components": over dozens of modules without a cache
// entry (each is loaded and asked for its classes) and with their entries
// from an earlier run (none is loaded). Four classes per module.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FComponentRegistry.h"
#include "platform/system/StandardFolders.h"

namespace {

namespace fs = std::filesystem;

// A Contents folder with count copies of the bench module, each a bundle of
// its own name; removed with its settings groups at the end.
class ModuleFolder
{
public:
    explicit ModuleFolder(int count)
    {
        std::string pattern = (fs::temp_directory_path() / "tw-bench-modules-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root = pattern;
        for (int i = 0; i < count; ++i) {
            const std::string name = "Module" + std::to_string(i);
            const fs::path code = root / "Contents" / "Components" / (name + ".bundle") / "Contents" / "x86_64-linux";
            fs::create_directories(code);
            fs::copy_file(TW_BENCH_MODULE, code / (name + ".so"));
        }
        setenv(tw::platform::kContentsFolderVariable, (root / "Contents").c_str(), 1);
    }
    ~ModuleFolder()
    {
        forgetCache();
        unsetenv(tw::platform::kContentsFolderVariable);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static void forgetCache()
    {
        CmLinkedList& groups = FDefaultPool::instance()->getGroups();
        for (int32 i = groups.getCount() - 1; i >= 0; --i)
            if (std::string(static_cast<FDefaults*>(groups.at(i))->getName().text()).rfind("Components/", 0) == 0)
                groups.removeAt(i);
    }

private:
    fs::path root;
};

void BM_FirstCountWithoutCache(benchmark::State& state)
{
    ModuleFolder folder(static_cast<int>(state.range(0)));
    int32 classes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ModuleFolder::forgetCache();
        state.ResumeTiming();
        FComponentRegistry registry;
        classes = registry.countClasses("Instrument");
        benchmark::DoNotOptimize(classes);
    }
    state.counters["modules"] = static_cast<double>(state.range(0));
    state.counters["classes"] = classes;
}
BENCHMARK(BM_FirstCountWithoutCache)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_FirstCountFromCache(benchmark::State& state)
{
    ModuleFolder folder(static_cast<int>(state.range(0)));
    {
        FComponentRegistry firstRun;
        firstRun.countClasses("Instrument");
    }
    int32 classes = 0;
    for (auto _ : state) {
        FComponentRegistry registry;
        classes = registry.countClasses("Instrument");
        benchmark::DoNotOptimize(classes);
    }
    state.counters["modules"] = static_cast<double>(state.range(0));
    state.counters["classes"] = classes;
}
BENCHMARK(BM_FirstCountFromCache)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
