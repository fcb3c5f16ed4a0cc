// The 100-view document window of the window-redraw benchmark on an Xvfb
// server of its own: invalidated, redrawn and presented by the X11 backend
// as the loop's wait does (each frame read by the server before the next
// one overwrites the shared segment), against
// the same invalidation and redraw on the headless window system, which
// draws the same pixels and shows them nowhere. The counter
// cpu_time_with_server (microseconds an iteration) adds the X server's own
// processor time, read from /proc, to ours: what presenting costs the
// machine. Target: at most 1.5 times the headless figure. Without Xvfb the
// X11 side is skipped.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "gui/views/UView.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windowing.h"

// Xlib's macros after every header of ours.
#include <X11/Xlib.h>

#include "platform/XvfbServer.h"

namespace tp = tw::platform;

namespace {

using namespace tw::bench;

// This process's processor time, all threads, in seconds.
double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Another process's processor time (user and system) in seconds, from
// /proc/<pid>/stat; 0 when it cannot be read.
double processSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');  // the command name may hold spaces
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 1));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number)
        if (number == 14 || number == 15)
            ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Microseconds of processor time an iteration: ours, and the server's too.
void reportCpuWithServer(benchmark::State& state, double ownSeconds, double serverSeconds)
{
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_time_with_server"] = (ownSeconds + serverSeconds) / iterations * 1e6;
    state.counters["server_cpu_time"] = serverSeconds / iterations * 1e6;
}

void redrawHeadless(benchmark::State& state)
{
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
    BoxWindow scene;
    const double start = processSeconds();
    for (auto _ : state)
    {
        scene.invalidateAll();
        tp::renderView(scene.window->getRootView());
    }
    reportCpuWithServer(state, processSeconds() - start, 0);
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void redrawAndPresentOnX11(benchmark::State& state)
{
    tw::test::XvfbServer server;
    if (const std::string why = server.start(); !why.empty())
    {
        state.SkipWithError(why.c_str());
        return;
    }
    tp::HeadlessWindowing::reset();
    if (!tp::useWindowBackend(tp::WindowBackendKind::X11))
    {
        state.SkipWithError("the X11 backend cannot connect");
        return;
    }
    {
        BoxWindow scene;
        tp::X11Windowing::sync();  // mapped and drawn once
        auto* display = static_cast<Display*>(tp::X11Windowing::display());
        const unsigned long id = tp::X11Windowing::windowId(scene.window->getWindowRef());
        XWindowAttributes attributes{};
        if (display == nullptr || !XGetWindowAttributes(display, id, &attributes) ||
            attributes.map_state != IsViewable)
            state.SkipWithError("the window is not on the display");
        const double start = processSeconds();
        const double serverStart = processSeconds(server.processId());
        for (auto _ : state)
        {
            scene.invalidateAll();
            // Drawn and presented as the loop's wait does: the server reads
            // one frame while the next is drawn, and the segment is written
            // again only after the server has read it.
            tp::X11Windowing::present();
        }
        tp::X11Windowing::sync();
        reportCpuWithServer(state, processSeconds() - start, processSeconds(server.processId()) - serverStart);
        state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    }
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
    tp::X11Windowing::disconnect();
}

BENCHMARK(redrawHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(redrawAndPresentOnX11)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // The process starts headless; the X11 side connects to its own server.
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
