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

#include "frame/UController.h"
#include "gui/FillViewTestSupport.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UView.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windowing.h"

// Xlib's macros after every header of ours.
#include <X11/Xlib.h>

#include "platform/XvfbServer.h"

namespace tp = tw::platform;

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kPitchH = 40;
constexpr int kPitchV = 30;
constexpr int kGap = 4;
constexpr int kWidth = kColumns * kPitchH;
constexpr int kHeight = kRows * kPitchV;

// A shown document window of 100 views on the current window backend.
class Scene
{
public:
    Scene()
    {
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        window = new UDocWindow(URect(100, 100, 100 + kWidth, 100 + kHeight), 0x10, "bench");
        UWindowEventHandler::installWindowHandler(window);
        window->show();
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            const int h = (i % kColumns) * kPitchH;
            const int v = (i / kColumns) * kPitchV;
            window->addSubView(new FillView(URect(h, v, h + kPitchH - kGap, v + kPitchV - kGap),
                                           UColor(0x204060u + uint32(i) * 0x010203u), true));
        }
    }
    ~Scene()
    {
        desktop->release();
        glue->release();
        controller->release();
        tp::HeadlessWindowing::reset();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void invalidate() { window->invalidate(URect(0, 0, window->getWidth(), window->getHeight())); }

    UDocWindow* window = nullptr;

private:
    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
};

void redrawHeadless(benchmark::State& state)
{
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
    Scene scene;
    for (auto _ : state)
    {
        scene.invalidate();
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
        Scene scene;
        tp::X11Windowing::sync();  // mapped and drawn once
        auto* display = static_cast<Display*>(tp::X11Windowing::display());
        const unsigned long id = tp::X11Windowing::windowId(scene.window->getWindowRef());
        XWindowAttributes attributes{};
        if (display == nullptr || !XGetWindowAttributes(display, id, &attributes) ||
            attributes.map_state != IsViewable)
            state.SkipWithError("the window is not on the display");
        for (auto _ : state)
        {
            scene.invalidate();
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
