// One tick of a 400 × 20 ticker in a shown window (its text in the scheme's
// data font, wider than the strip): the timer message moves the scroll
// value by one pixel, the scroll view follows and the strip is drawn again
// from the draw event. Against drawing the visible strip straight with
// Cairo and Pango on the same surface: the background filled and the two
// copies of the text shown at the position, clipped to the strip. Target:
// at most 1.5 times the straight drawing.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "gui/controls/UScrollDisplay.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;

namespace {

constexpr int kTickerWidth = 400;
constexpr int kTickerHeight = 20;
const char* const kTickerText = "Grand Piano - preset 12 of 128 - 44.1 kHz - latency 5.8 ms - CPU 3 % - 16 voices";

class TickerWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    TickerWindow() : BenchWindowHost(URect(0, 0, kTickerWidth, kTickerHeight), "ticker")
    {
        auto* text = new UStringValue(kTickerText);
        ticker = new UScrollDisplay(URect(0, 0, kTickerWidth, kTickerHeight), text, 0, nullptr, nullptr, nullptr);
        text->release();
        ticker->setRunning(false);
        window->addSubView(ticker);
        window->invalidate(URect(0, 0, kTickerWidth, kTickerHeight));
        tp::renderView(window->getRootView());
    }
    TickerWindow(const TickerWindow&) = delete;
    TickerWindow& operator=(const TickerWindow&) = delete;

    void tick()
    {
        FMessage timer("Timer");
        ticker->notify(&timer);
        FDependencies::instance()->deliverDeferredChanges();
        tp::renderView(window->getRootView());
    }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }

    UScrollDisplay* ticker = nullptr;
};

void tickerTick(benchmark::State& state)
{
    TickerWindow strip;
    if (strip.ticker->getWrapPeriod() <= kTickerWidth)
        state.SkipWithError("the ticker's text is not wider than its strip");
    for (auto _ : state)
        strip.tick();
}

void drawTickerStripWithCairo(benchmark::State& state)
{
    TickerWindow strip;
    const int period = strip.ticker->getWrapPeriod();
    cairo_t* cr = cairo_create(strip.surface());
    tw::bench::StraightText text;
    PangoLayout* layout =
        text.layout(UScheme::getDefaultScheme()->getFont(UScheme::kDataFont), kTickerText);
    int position = 0;
    for (auto _ : state)
    {
        position = position + 1 >= period ? 0 : position + 1;
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, kTickerWidth, kTickerHeight);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int copy : {0, period})
        {
            cairo_move_to(cr, copy - position + 1, 2);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_restore(cr);
        cairo_surface_flush(strip.surface());
    }
    g_object_unref(layout);
    cairo_destroy(cr);
}

}  // namespace

BENCHMARK(tickerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawTickerStripWithCairo)->Unit(benchmark::kMicrosecond);
