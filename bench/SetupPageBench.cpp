// The player's set-up page laid out in code (group frames, option menus,
// push switches, the check box, popup-slider value boxes, labels, the
// aligned "Close" row) in a shown window: the whole window invalidated,
// redrawn and presented through the framework. A figure for now: the same
// pixels drawn straight with Cairo and Pango, its baseline, waits for the
// looks of the push buttons and check boxes being completed elsewhere.
#include <benchmark/benchmark.h>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "gui/graphics/UScheme.h"
#include "platform/window/NativeViews.h"
#include "tools/gui-demo/SetupPage.h"

namespace tp = tw::platform;

namespace {

struct SetupPageWindow : tw::bench::HeadlessWithDisplayText, tw::bench::BenchWindowHost
{
    SetupPageWindow() : BenchWindowHost(URect(40, 60, 380, 400), "setup")
    {
        scheme = new UScheme;
        UScheme::setDefaultScheme(scheme);
        SetupPage::addTo(window);
        redrawAll();
        redrawAll();  // labels fit their text at their first drawing
    }
    ~SetupPageWindow()
    {
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
    }
    SetupPageWindow(const SetupPageWindow&) = delete;
    SetupPageWindow& operator=(const SetupPageWindow&) = delete;

    void redrawAll()
    {
        window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
        tp::renderView(window->getRootView());
    }

    UScheme* scheme = nullptr;
};

void redrawSetupPage(benchmark::State& state)
{
    SetupPageWindow page;
    for (auto _ : state)
        page.redrawAll();
}

}  // namespace

BENCHMARK(redrawSetupPage)->Unit(benchmark::kMicrosecond);
