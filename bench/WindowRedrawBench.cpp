// A document window of 100 views on the headless window system, redrawn
// from the platform's draw event (invalidation, the event glue, the views'
// draw ports and the window's device), against drawing the same primitives
// straight with Cairo on an image surface of the window's content size:
// the whole window, and one invalidated view of the hundred against drawing
// that view alone. Each view fills its rectangle and frames it; the window
// paints its background under the update area first. The window's context
// writes opaque whole-pixel boxes itself; the "ThroughCairo" cases leave them
// to Cairo, to show the framework's own overhead.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "gui/views/UView.h"
#include "platform/draw/DrawContext.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

using namespace tw::bench;

// The view redrawn alone: one in the middle of the grid.
constexpr int kSingle = 5 * kColumns + 5;

// Selects a fresh headless window system before the window is made.
struct Headless
{
    Headless()
    {
        setenv("TONEWRIGHT_PLATFORM", "headless", 1);
        tp::HeadlessWindowing::reset();
    }
};

// The benchmarks' window with one full draw behind it, headless.
class Scene : private Headless, public BoxWindow
{
public:
    Scene() { redrawAll(); }

    // The window's pixels (A, R, G, B), empty without any.
    std::vector<uint8> pixels() const
    {
        std::vector<uint8> bytes;
        int32 width = 0;
        int32 height = 0;
        if (!tp::copyWindowPixels(window->getWindowRef(), bytes, width, height) || width != kWidth ||
            height != kHeight)
            bytes.clear();
        return bytes;
    }

    void redrawAll()
    {
        invalidateAll();
        tp::renderView(window->getRootView());
    }
    void redrawOne(UView* view)
    {
        view->invalidateAll();
        tp::renderView(window->getRootView());
    }
};

// The view shows its colour in pixels (A, R, G, B) of the window's size.
bool showsView(const std::vector<uint8>& pixels, int index)
{
    if (pixels.size() != size_t(kWidth) * kHeight * 4)
        return false;
    const URect f = frameOf(index);
    const uint8* p = &pixels[(size_t(f.top + 5) * kWidth + size_t(f.left + 5)) * 4];
    const uint32 rgb = (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
    return rgb == colorOf(index);
}

// The first, the single and the last view show their colour.
bool showsViews(const std::vector<uint8>& pixels)
{
    return showsView(pixels, 0) && showsView(pixels, kSingle) && showsView(pixels, kColumns * kRows - 1);
}

// An image surface of the window's content size.
class Surface
{
public:
    Surface()
    {
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, kWidth);
        memory.assign(size_t(stride) * kHeight, 0);
        surface = cairo_image_surface_create_for_data(memory.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, stride);
        cr = cairo_create(surface);
    }
    ~Surface()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // The background of the area, then each view's fill and frame, clipped
    // to the area as the window clips its update rectangle.
    void draw(const URect& area, int first, int last)
    {
        cairo_save(cr);
        cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
        cairo_clip(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 1, 1, 1);  // the window's white background
        cairo_paint(cr);
        for (int i = first; i < last; ++i)
        {
            const URect f = frameOf(i);
            const uint32 c = colorOf(i);
            cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
            cairo_rectangle(cr, f.left, f.top, f.getWidth(), f.getHeight());
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, f.left + 0.5, f.top + 0.5, f.getWidth() - 1, f.getHeight() - 1);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }

    // The surface's pixels as A, R, G, B bytes, as the window answers them.
    std::vector<uint8> pixels() const
    {
        std::vector<uint8> bytes(size_t(kWidth) * kHeight * 4);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                uint32 word;
                std::memcpy(&word, &memory[size_t(y) * size_t(stride) + size_t(x) * 4], 4);
                uint8* out = &bytes[(size_t(y) * kWidth + size_t(x)) * 4];
                out[0] = uint8(word >> 24);
                out[1] = uint8(word >> 16);
                out[2] = uint8(word >> 8);
                out[3] = uint8(word);
            }
        return bytes;
    }

private:
    std::vector<unsigned char> memory;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

// Both sides make the same pixels: the window drawn by its views equals the
// straight drawing, byte for byte.
bool sameAsStraight(const Scene& scene)
{
    Surface straight;
    straight.draw(URect(0, 0, kWidth, kHeight), 0, kColumns * kRows);
    const std::vector<uint8> ours = scene.pixels();
    const std::vector<uint8> theirs = straight.pixels();
    return showsViews(ours) && ours == theirs;
}

void redrawWindow(benchmark::State& state)
{
    Scene scene;
    if (!sameAsStraight(scene))
        state.SkipWithError("the window's pixels differ from the straight drawing");
    for (auto _ : state)
        scene.redrawAll();
    if (!sameAsStraight(scene))
        state.SkipWithError("the window's pixels differ from the straight drawing");
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void drawWindowWithCairo(benchmark::State& state)
{
    Surface surface;
    surface.draw(URect(0, 0, kWidth, kHeight), 0, kColumns * kRows);
    if (!showsViews(surface.pixels()))
        state.SkipWithError("the surface's pixels do not show the views");
    for (auto _ : state)
        surface.draw(URect(0, 0, kWidth, kHeight), 0, kColumns * kRows);
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void redrawOneView(benchmark::State& state)
{
    Scene scene;
    UView* view = scene.views[kSingle];
    scene.redrawOne(view);
    if (!sameAsStraight(scene))
        state.SkipWithError("the window's pixels differ from the straight drawing");
    for (auto _ : state)
        scene.redrawOne(view);
    if (!sameAsStraight(scene))
        state.SkipWithError("the window's pixels differ from the straight drawing");
    state.SetItemsProcessed(state.iterations());
}

void drawOneViewWithCairo(benchmark::State& state)
{
    Surface surface;
    surface.draw(frameOf(kSingle), kSingle, kSingle + 1);
    if (!showsView(surface.pixels(), kSingle))
        state.SkipWithError("the surface's pixels do not show the view");
    for (auto _ : state)
        surface.draw(frameOf(kSingle), kSingle, kSingle + 1);
    state.SetItemsProcessed(state.iterations());
}

// The same redraws with every box drawn by Cairo, as the straight side
// draws them: what the framework's own path costs, without the direct writes
// of opaque whole-pixel boxes.
class CairoOnly
{
public:
    CairoOnly() { tp::DrawContext::setDirectPixelWrites(false); }
    ~CairoOnly() { tp::DrawContext::setDirectPixelWrites(true); }
    CairoOnly(const CairoOnly&) = delete;
    CairoOnly& operator=(const CairoOnly&) = delete;
};

void redrawWindowThroughCairo(benchmark::State& state)
{
    CairoOnly cairoOnly;
    redrawWindow(state);
}

void redrawOneViewThroughCairo(benchmark::State& state)
{
    CairoOnly cairoOnly;
    redrawOneView(state);
}

}  // namespace

BENCHMARK(redrawWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawWindowWithCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(redrawWindowThroughCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(redrawOneView)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawOneViewWithCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(redrawOneViewThroughCairo)->Unit(benchmark::kMicrosecond);
