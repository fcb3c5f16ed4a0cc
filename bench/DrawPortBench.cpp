// 10,000 rectangles, lines and text runs drawn through a UDrawPort onto an
// offscreen, against the same drawing made straight with Cairo and Pango on
// an image surface of the same size: once with one text drawn again and
// again, once with a text of its own for every run (the "Texts" cases), so
// that no run finds its layout made before. Targets: at most 1.2 times the
// straight drawing.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/views/UView.h"
#include "platform/draw/TextEngine.h"

namespace {

constexpr int kSide = 512;
constexpr int kItems = 10000;
constexpr const char* kText = "Text run 0123";

// The text of run i: one text for all, or one of its own.
enum class Texts
{
    Same,
    Differing,
};

std::vector<std::string> textsFor(Texts texts)
{
    std::vector<std::string> result(kItems);
    for (int i = 0; i < kItems; ++i)
        result[size_t(i)] = texts == Texts::Same ? kText : "Run " + std::to_string(i) + " at " + std::to_string(i * 7);
    return result;
}

class BenchWindow : public UView
{
public:
    BenchWindow() : UView(URect(0, 0, kSide, kSide)) {}
    UView* getWindow() override { return this; }
};

void drawPortRuns(benchmark::State& state, Texts texts)
{
    const std::vector<std::string> runs = textsFor(texts);
    tw::platform::selectTextEngine(tw::platform::TextEngineKind::Pango);
    UFont::initFamilyTables();
    auto* bitmap = new UBitmap(UPoint(kSide, kSide));
    auto* offscreen = new UOffscreen(bitmap);
    auto* window = new BenchWindow;
    window->setDrawDevice(offscreen);
    UFont font(2, 12, 0, 0, 1.0f);  // Helvetica
    for (auto _ : state)
    {
        UDrawPort port(window);
        port.setFont(font);
        port.setPenColor(UColor::kBlack);
        for (int i = 0; i < kItems; ++i)
        {
            const int x = (i * 37) % (kSide - 40);
            const int y = (i * 53) % (kSide - 20) + 12;
            switch (i % 3)
            {
            case 0:
                port.setBrushColor(i & 1 ? UColor::kRed : UColor::kWhite);
                port.fillRect(URect(x, y, x + 20, y + 10));
                break;
            case 1:
                port.moveTo(UPoint(x, y));
                port.lineTo(UPoint(x + 30, y + 7));
                break;
            default:
                port.drawStringAt(runs[size_t(i)].c_str(), UPoint(x, y));
                break;
            }
        }
    }
    window->release();
    offscreen->release();
    bitmap->release();
    state.SetItemsProcessed(state.iterations() * kItems);
}

void drawCairoRuns(benchmark::State& state, Texts texts)
{
    const std::vector<std::string> runs = textsFor(texts);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, kSide);
    std::vector<unsigned char> memory(size_t(stride) * kSide, 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(memory.data(), CAIRO_FORMAT_ARGB32, kSide, kSide, stride);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string("Helvetica 12px");
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, kText, -1);
    const int baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
    for (auto _ : state)
    {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, kSide, kSide);
        cairo_clip(cr);
        cairo_set_line_width(cr, 1);
        for (int i = 0; i < kItems; ++i)
        {
            const int x = (i * 37) % (kSide - 40);
            const int y = (i * 53) % (kSide - 20) + 12;
            switch (i % 3)
            {
            case 0:
                if (i & 1)
                    cairo_set_source_rgb(cr, 1, 0, 0);
                else
                    cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                cairo_rectangle(cr, x, y, 20, 10);
                cairo_fill(cr);
                break;
            case 1:
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_move_to(cr, x + 0.5, y + 0.5);
                cairo_line_to(cr, x + 30.5, y + 7.5);
                cairo_stroke(cr);
                break;
            default:
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                // Set each time: drawn texts differ, so each run is laid out.
                pango_layout_set_text(layout, runs[size_t(i)].c_str(), -1);
                cairo_move_to(cr, x, y - baseline);
                pango_cairo_show_layout(cr, layout);
                break;
            }
        }
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }
    pango_font_description_free(description);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations() * kItems);
}

// One text for every run.
void drawThroughPort(benchmark::State& state)
{
    drawPortRuns(state, Texts::Same);
}

void drawWithCairo(benchmark::State& state)
{
    drawCairoRuns(state, Texts::Same);
}

// A text of its own for every run.
void drawThroughPortTexts(benchmark::State& state)
{
    drawPortRuns(state, Texts::Differing);
}

void drawWithCairoTexts(benchmark::State& state)
{
    drawCairoRuns(state, Texts::Differing);
}

}  // namespace

BENCHMARK(drawThroughPort)->Unit(benchmark::kMillisecond);
BENCHMARK(drawWithCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(drawThroughPortTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(drawWithCairoTexts)->Unit(benchmark::kMillisecond);
