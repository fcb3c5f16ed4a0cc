// The 100-view document window of the window-redraw benchmark on an Xvfb
// server of its own: invalidated, redrawn and presented by the X11 backend
// as the loop's wait does (each frame read by the server before the next
// one overwrites the shared segment), against
// the same invalidation and redraw on the headless window system, which
// draws the same pixels and shows them nowhere. Target: at most 1.5 times the
// headless time. Without Xvfb the X11 side is skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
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

void redrawHeadless(benchmark::State& state)
{
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
    BoxWindow scene;
    for (auto _ : state)
    {
        scene.invalidateAll();
        tp::renderView(scene.window->getRootView());
    }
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
        for (auto _ : state)
        {
            scene.invalidateAll();
            // Drawn and presented as the loop's wait does: the server reads
            // one frame while the next is drawn, and the segment is written
            // again only after the server has read it.
            tp::X11Windowing::present();
        }
        tp::X11Windowing::sync();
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
