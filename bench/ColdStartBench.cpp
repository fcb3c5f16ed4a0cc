// The player's cold start: from fork to the first block the null device
// renders, headless and without the splash wait, against a bare program that
// only loads the same instrument and renders one block (cold_start_bare).
// Both use the benchmark instrument, which writes a byte to a pipe when it
// renders its first block; the time runs from fork to that byte. The two
// alternate, 20 starts each, in one run; the counters are the medians in
// milliseconds, their ratio, and the medians of each start-up step the
// player's trace reports (TONEWRIGHT_TRACE_CLOCK), from fork.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/HostTime.h"

namespace {

namespace fs = std::filesystem;
constexpr int kStarts = 20;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Start
{
    double firstBlockMs = -1.0;
    std::map<std::string, double> steps;  // step -> ms from fork
};

// Runs the program with the environment, its standard error into errors;
// answers the time to the first block (negative when it never came) and the
// player's traced steps.
Start startOnce(const std::vector<std::string>& argv, std::vector<std::string> environment, const fs::path& trace,
                const fs::path& errors)
{
    Start result;
    int marks[2];
    if (::pipe(marks) != 0)
        return result;
    environment.push_back("TW_TEST_INSTRUMENT_FIRST_BLOCK_FD=" + std::to_string(marks[1]));
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    fs::remove(trace);
    const uint64 forked = tw::platform::currentHostTime();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(marks[0]);
        // Kept aside: what the player says about missing servers is not the
        // benchmark's, but why a start failed is.
        if (std::FILE* aside = std::freopen(errors.c_str(), "w", stderr); !aside)
            ::_exit(126);
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    ::close(marks[1]);
    pollfd wait{marks[0], POLLIN, 0};
    if (child > 0 && ::poll(&wait, 1, 30000) == 1) {
        char mark = 0;
        if (::read(marks[0], &mark, 1) == 1)
            result.firstBlockMs = double(tw::platform::currentHostTime() - forked) / 1e6;
    }
    ::close(marks[0]);
    if (child > 0) {
        ::kill(child, SIGINT);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        unsigned long long at = 0;
        if (!(fields >> at))
            continue;
        std::string step;
        std::getline(fields >> std::ws, step);
        if (at >= forked && !result.steps.count(step))
            result.steps[step] = double(at - forked) / 1e6;
    }
    return result;
}

// The last line a failed start wrote to its standard error, as ": line".
std::string lastLineOf(const fs::path& errors)
{
    std::ifstream in(errors);
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            last = line;
    return last.empty() ? std::string() : ": " + last;
}

void BM_ColdStart(benchmark::State& state)
{
    const fs::path scratch = fs::temp_directory_path() / ("tw-cold-start-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "config");
    // The player's bundle with the benchmark instrument in place of the stand-in.
    const fs::path contents = scratch / "Contents";
    fs::create_directories(contents);
    for (const char* part : {"Info.plist", "translation.xml", "Resources", "Components"})
        if (fs::exists(fs::path(TW_PLAYER_CONTENTS) / part) && !fs::exists(contents / part))
            fs::create_directory_symlink(fs::path(TW_PLAYER_CONTENTS) / part, contents / part);
    if (!fs::exists(contents / "plugin.vst"))
        fs::create_directory_symlink(TW_BENCH_INSTRUMENT, contents / "plugin.vst");
    const fs::path trace = scratch / "trace";
    std::vector<std::string> environment = {
        "TONEWRIGHT_CONTENTS_DIR=" + contents.string(),
        "XDG_CONFIG_HOME=" + (scratch / "config").string(),
        "XDG_RUNTIME_DIR=" + scratch.string(),
        "HOME=" + scratch.string(),
        "TONEWRIGHT_SPLASH_MS=0",
        "TONEWRIGHT_TRACE=" + trace.string(),
        "TONEWRIGHT_TRACE_CLOCK=1",
        "LC_ALL=C",
    };
    if (const char* path = std::getenv("PATH"))
        environment.push_back(std::string("PATH=") + path);
    const std::string instrument = std::string(TW_BENCH_INSTRUMENT) + "/Contents/x86_64-linux/plugin.so";

    for (auto _ : state) {
        std::vector<double> player;
        std::vector<double> bare;
        std::map<std::string, std::vector<double>> steps;
        // A first start writes the settings; the measured ones are the user's
        // everyday starts.
        const fs::path playerErrors = scratch / "player-errors";
        const fs::path bareErrors = scratch / "bare-errors";
        startOnce({TW_PLAYER}, environment, trace, playerErrors);
        for (int i = 0; i < kStarts; ++i) {
            const Start ours = startOnce({TW_PLAYER}, environment, trace, playerErrors);
            const Start theirs = startOnce({TW_BARE_START, instrument}, environment, scratch / "no-trace", bareErrors);
            if (ours.firstBlockMs < 0 || theirs.firstBlockMs < 0) {
                const std::string why = ours.firstBlockMs < 0
                                            ? "the player rendered no block within 30 s" + lastLineOf(playerErrors)
                                            : "the bare start rendered no block within 30 s" + lastLineOf(bareErrors);
                state.SkipWithError(why.c_str());
                break;
            }
            player.push_back(ours.firstBlockMs);
            bare.push_back(theirs.firstBlockMs);
            for (const auto& [step, ms] : ours.steps)
                steps[step].push_back(ms);
        }
        const double ourMedian = median(player);
        const double theirMedian = median(bare);
        state.counters["player_median_ms"] = ourMedian;
        state.counters["bare_median_ms"] = theirMedian;
        state.counters["ratio"] = theirMedian > 0 ? ourMedian / theirMedian : 0.0;
        for (const char* step : {"constructed", "settings read", "startup", "instrument loaded", "editor open",
                                 "MIDI input opened", "audio started", "running"})
            if (steps.count(step)) {
                // Counter names without spaces: the table reads name=value words.
                std::string name = std::string("at_") + step + "_ms";
                std::replace(name.begin(), name.end(), ' ', '_');
                state.counters[name] = median(steps[step]);
            }
    }
    fs::remove_all(scratch);
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
