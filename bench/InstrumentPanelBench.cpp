// An instrument's panel in a shown 800 × 400 window: a bitmap background,
// 24 film-strip knobs, 8 bitmap sliders, a tab view, a bitmap-font read-out,
// labels and a running ticker. One knob is dragged through 1,000 mouse
// steps on a scripted path round its centre: each step turns the point into
// the knob's value as its drag does, edits the value, lets the change reach
// the knob, and redraws and presents what it invalidated. Against a careful
// hand-written renderer that knows which rectangle changed and, where the
// step shows another film-strip frame, blits the background and that frame
// there with Cairo. Target: at
// most 1.5 times the straight drawing.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "core/FDependencies.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/bitmaps/UImage.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UBitmapKnob.h"
#include "gui/controls/UBitmapSlider.h"
#include "gui/controls/UBitmapTextDisplay.h"
#include "gui/controls/UScrollDisplay.h"
#include "gui/controls/UTabView.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;
using tw::bench::keepPixel;
using tw::bench::paintedBitmap;
using tw::bench::pixelDifference;
using tw::bench::preparedSurface;
using tw::bench::surfaceWords;

namespace {

constexpr int kPanelWidth = 800;
constexpr int kPanelHeight = 400;
constexpr int kKnobSide = 48;
constexpr int kKnobFrames = 64;
constexpr int kKnobs = 24;
constexpr int kKnobColumns = 8;
constexpr int kKnobPitch = 64;
constexpr int kKnobsTop = 60;
constexpr int kSliders = 8;
constexpr int kSliderWidth = 20;
constexpr int kSliderHeight = 120;
constexpr int kSlidersLeft = 540;
constexpr int kSteps = 1000;
constexpr int kDragged = 9;  // the second row's second knob
const char* const kTickerText = "Grand Piano - preset 12 of 128 - 44.1 kHz - latency 5.8 ms - CPU 3 % - 16 voices";

// Ten 7 × 11 digits, each a block with a notch that moves with the digit.
UDIBitmap* digitGlyphs()
{
    return paintedBitmap(70, 11, [](int x, int y, uint8* p) {
        const int digit = x / 7;
        const bool ink = (x % 7) > 0 && (x % 7) < 6 && y > 0 && y < 10 && !(y == 1 + digit % 8 && x % 7 == 3);
        p[0] = ink ? 255 : 0;
        p[1] = 240;
        p[2] = 200;
        p[3] = 60;
    });
}

URect knobFrame(int index)
{
    const int h = 20 + (index % kKnobColumns) * kKnobPitch;
    const int v = kKnobsTop + (index / kKnobColumns) * kKnobPitch;
    return URect(h, v, h + kKnobSide, v + kKnobSide);
}

// The drag's path: round the knob's centre, sweeping its value from the
// bottom of the range to the top and back, in the knob's own coordinates.
std::vector<UPoint> dragPath()
{
    std::vector<UPoint> path;
    for (int i = 0; i < kSteps; ++i)
    {
        const double t = i < kSteps / 2 ? double(i) / (kSteps / 2) : double(kSteps - i) / (kSteps / 2);
        // The knob's angle fraction for value t, counter-clockwise from 3 o'clock.
        const double fraction = (1.0 - t) * 0.75 - 0.125;
        const double angle = fraction * 2 * M_PI;
        path.emplace_back(int32(std::lround(kKnobSide / 2 + 20 * std::cos(angle))),
                          int32(std::lround(kKnobSide / 2 - 20 * std::sin(angle))));
    }
    return path;
}

class PanelWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    PanelWindow()
        : BenchWindowHost(URect(0, 0, kPanelWidth, kPanelHeight), "panel"),
          background(tw::bench::texturedBackground(kPanelWidth, kPanelHeight)),
          knobs(tw::bench::knobFilmStrip(kKnobSide, kKnobFrames)),
          glyphs(digitGlyphs())
    {
        window->addSubView(new UImage(URect(0, 0, kPanelWidth, kPanelHeight), background));
        auto* tabs = new UTabView(URect(20, 10, 500, 40), 0);
        for (const char* name : {"Oscillators", "Filter", "Envelopes", "Effects"})
            tabs->addSubView(new UView(URect(0, 0, 10, 10), name));
        window->addSubView(tabs);
        for (int i = 0; i < kKnobs; ++i)
        {
            auto* value = new UFloatValue(0.0f, 1.0f);
            value->setNormalized(float(i % 7) / 6.0f);
            auto* strip = new UFilmStrip(knobs, kKnobFrames, UFilmStrip::kVertical, 20, 0);
            auto* knob = new UAnimatedKnob(knobFrame(i), 0, value, strip);
            strip->release();
            value->release();
            window->addSubView(knob);
            knobViews.push_back(knob);
            char name[16];
            std::snprintf(name, sizeof(name), "Knob %d", i + 1);
            const URect at = knobFrame(i);
            window->addSubView(new ULabel(URect(at.left, at.bottom + 1, at.right + 8, at.bottom + 14), name, 0, 0));
        }
        sliderHandle = paintedBitmap(kSliderWidth, 10, [](int, int y, uint8* p) {
            p[0] = 255;
            p[1] = p[2] = p[3] = uint8(y == 0 || y == 9 ? 90 : 210);
        });
        sliderGroove = paintedBitmap(kSliderWidth, kSliderHeight, [](int x, int, uint8* p) {
            p[0] = 255;
            p[1] = p[2] = p[3] = uint8(x >= 8 && x < 12 ? 20 : 70);
        });
        for (int i = 0; i < kSliders; ++i)
        {
            const int h = kSlidersLeft + i * 30;
            auto* value = new UIntValue(0, 100);
            value->setValue(i * 13);
            window->addSubView(new UBitmapSlider(URect(h, kKnobsTop, h + kSliderWidth, kKnobsTop + kSliderHeight), 0,
                                                 value, sliderHandle, sliderGroove, UPoint(0, 0)));
            value->release();
        }
        font = new UBitmapFont(glyphs, "0123456789", 10, 7);
        auto* reading = new UStringValue("12000");
        window->addSubView(new UBitmapTextDisplay(URect(540, 200, 640, 215), 0, reading, font, nullptr, -1));
        reading->release();
        auto* tickerText = new UStringValue(kTickerText);
        auto* ticker = new UScrollDisplay(URect(20, 360, 780, 380), tickerText, 0, nullptr, nullptr, nullptr);
        tickerText->release();
        window->addSubView(ticker);
        ticker->setRunning(true);
        redrawAll();
    }
    ~PanelWindow()
    {
        font->release();
        glyphs->release();
        sliderGroove->release();
        sliderHandle->release();
        knobs->release();
        background->release();
    }
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    void redrawAll()
    {
        window->invalidate(URect(0, 0, kPanelWidth, kPanelHeight));
        tp::renderView(window->getRootView());
    }
    // One mouse step of the drag: the value the knob reads from the point,
    // the change delivered, the invalidated area redrawn and presented.
    void step(const UPoint& where)
    {
        UAnimatedKnob* knob = dragged();
        knob->getValue()->setNormalizedNotify(knob->valueFromPoint(where), true);
        FDependencies::instance()->deliverDeferredChanges();
        tp::renderView(window->getRootView());
    }
    UAnimatedKnob* dragged() const { return knobViews[kDragged]; }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }

    UDIBitmap* background;
    UDIBitmap* knobs;
    UDIBitmap* glyphs;
    UDIBitmap* sliderHandle = nullptr;
    UDIBitmap* sliderGroove = nullptr;
    UBitmapFont* font = nullptr;
    std::vector<UAnimatedKnob*> knobViews;
};

// ---- The straight side: Cairo by hand --------------------------------------------

// The knob's rectangle blitted from the prepared background and the film
// strip's frame for each step's value, worked out beforehand.
class StraightKnob
{
public:
    StraightKnob(PanelWindow& panel, const std::vector<UPoint>& path)
        : cr(cairo_create(panel.surface())),
          background(preparedSurface(panel.background, keepPixel)),
          strip(preparedSurface(panel.knobs, keepPixel)),
          at(panel.dragged()->getFrame())
    {
        for (const UPoint& where : path)
        {
            const float value = std::clamp(panel.dragged()->valueFromPoint(where), 0.0f, 1.0f);
            frames.push_back(int(value * float(kKnobFrames - 1) + 0.5f));
        }
        // The path runs round: its first step follows its last.
        for (size_t i = 0; i < frames.size(); ++i)
            changed.push_back(frames[i] != frames[(i + frames.size() - 1) % frames.size()]);
    }
    ~StraightKnob()
    {
        cairo_surface_destroy(strip);
        cairo_surface_destroy(background);
        cairo_destroy(cr);
    }
    StraightKnob(const StraightKnob&) = delete;
    StraightKnob& operator=(const StraightKnob&) = delete;

    // A step whose frame is the one shown leaves the window as it is.
    void step(size_t index)
    {
        if (changed[index])
            blit(index);
    }
    void blit(size_t index)
    {
        cairo_save(cr);
        cairo_rectangle(cr, at.left, at.top, kKnobSide, kKnobSide);
        cairo_clip(cr);
        cairo_set_source_surface(cr, background, 0, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, strip, at.left, at.top - frames[index] * kKnobSide);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(cairo_get_target(cr));
    }
    // Paints the knob's rectangle over, so that a step must draw all of it.
    void spoil()
    {
        cairo_set_source_rgb(cr, 1, 0, 1);
        cairo_rectangle(cr, at.left, at.top, kKnobSide, kKnobSide);
        cairo_fill(cr);
        cairo_surface_flush(cairo_get_target(cr));
    }

private:
    cairo_t* cr;
    cairo_surface_t* background;
    cairo_surface_t* strip;
    URect at;
    std::vector<int> frames;
    std::vector<bool> changed;
};

// ---- Both sides give the same pixels -----------------------------------------------

// At steps along the drag, the window after our step against the same
// window with the knob's rectangle spoiled and drawn by the straight step.
std::string checkSameAsStraight(PanelWindow& panel, const std::vector<UPoint>& path)
{
    StraightKnob straight(panel, path);
    for (size_t i = 0; i < path.size(); ++i)
    {
        panel.step(path[i]);
        if (i % 97 != 0)
            continue;
        const std::vector<uint32_t> ours = surfaceWords(panel.surface(), kPanelWidth, kPanelHeight);
        straight.spoil();
        straight.blit(i);
        const std::string why =
            pixelDifference(ours, surfaceWords(panel.surface(), kPanelWidth, kPanelHeight), kPanelWidth);
        if (!why.empty())
            return "at step " + std::to_string(i) + ": " + why;
    }
    return {};
}

void dragPanelKnob(benchmark::State& state)
{
    PanelWindow panel;
    const std::vector<UPoint> path = dragPath();
    if (const std::string why = checkSameAsStraight(panel, path); !why.empty())
        state.SkipWithError(("the framework's pixels differ from the straight drawing: " + why).c_str());
    for (auto _ : state)
        for (const UPoint& where : path)
            panel.step(where);
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void drawPanelKnobWithCairo(benchmark::State& state)
{
    PanelWindow panel;
    const std::vector<UPoint> path = dragPath();
    StraightKnob straight(panel, path);
    for (auto _ : state)
        for (size_t i = 0; i < path.size(); ++i)
            straight.step(i);
    state.SetItemsProcessed(state.iterations() * kSteps);
}

}  // namespace

BENCHMARK(dragPanelKnob)->Unit(benchmark::kMillisecond);
BENCHMARK(drawPanelKnobWithCairo)->Unit(benchmark::kMillisecond);
