// What an idle program costs: five seconds of the controller's main loop on
// the headless window system with nothing to do but 50 idle receivers and a
// 10 ms timer, against a bare loop that sleeps in poll and, at each of the
// same number of wake-ups, calls 50 empty functions. The figure is the
// process's CPU time over the five seconds. Counters: "wakeups" (the loop
// thread's voluntary context switches), and of ours "idle_steps" and
// "timer_fires". The baseline wakes as often as the last run of ours did.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>

#include <array>
#include <cstdlib>
#include <ctime>

#include "core/CmObject.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UTimer.h"

namespace {

constexpr uint32 kRunMilliseconds = 5000;
constexpr int kReceivers = 50;

// Wake-ups per second of the last run of the controller's loop.
double measuredWakeupsPerSecond = 0.0;

long threadVoluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

class CountingReceiver : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("Idle"))
            return 0;
        ++steps;
        return 1;
    }
    int64 steps = 0;
};

// Counts its firings and asks the controller to quit when the time is up.
class StopwatchTarget : public CmObject
{
public:
    explicit StopwatchTarget(uint32 startTicks) : startTicks(startTicks) {}
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("Timer"))
            return 0;
        ++fires;
        if (UController::getCurrentTicks() - startTicks >= kRunMilliseconds)
            UController::getController()->requestQuit();
        return 1;
    }
    uint32 startTicks;
    int64 fires = 0;
};

void BM_ControllerIdleLoop(benchmark::State& state)
{
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    auto* controller = new UController;
    auto* glue = new UCarbonEventHandler;
    std::array<CountingReceiver, kReceivers> receivers;
    for (CountingReceiver& receiver : receivers)
        controller->addIdleHandler(&receiver);
    long wakeups = 0;
    int64 fires = 0;
    for (auto _ : state) {
        StopwatchTarget stopwatch(UController::getCurrentTicks());
        UTimer* timer = controller->createTimer(&stopwatch, 1, 10);
        const long before = threadVoluntarySwitches();
        controller->runEventLoop(nullptr);
        wakeups = threadVoluntarySwitches() - before;
        controller->destroyTimer(timer);
        fires = stopwatch.fires;
    }
    for (CountingReceiver& receiver : receivers)
        controller->removeIdleHandler(&receiver);
    glue->removeHandlers();
    glue->release();
    controller->release();
    measuredWakeupsPerSecond = double(wakeups) / (kRunMilliseconds / 1000.0);
    state.counters["wakeups"] = double(wakeups);
    state.counters["idle_steps"] = double(receivers[0].steps);
    state.counters["timer_fires"] = double(fires);
}
BENCHMARK(BM_ControllerIdleLoop)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The functions the bare loop calls; through pointers, so that they stay calls.
void emptyWork() { benchmark::ClobberMemory(); }

void BM_BarePollLoop(benchmark::State& state)
{
    std::array<void (*)(), kReceivers> functions;
    functions.fill(&emptyWork);
    benchmark::DoNotOptimize(functions.data());
    // Without a run of ours to follow: the timer's and the idle step's rate.
    const double perSecond = measuredWakeupsPerSecond > 0.0 ? measuredWakeupsPerSecond : 125.0;
    const auto interval = long(1e9 / perSecond);
    long wakeups = 0;
    for (auto _ : state) {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        const long before = threadVoluntarySwitches();
        for (;;) {
            const timespec wait{interval / 1000000000L, interval % 1000000000L};
            ppoll(nullptr, 0, &wait, nullptr);
            for (void (*function)() : functions)
                function();
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            if ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 >= kRunMilliseconds)
                break;
        }
        wakeups = threadVoluntarySwitches() - before;
    }
    state.counters["wakeups"] = double(wakeups);
}
BENCHMARK(BM_BarePollLoop)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
