// A skinned 800 x 600 window of 105 views on the headless window system, as
// a plug-in player's skin makes one: a background bitmap, four translucent
// panels with gradient headers, 40 knobs and 16 sliders drawn from alpha film
// strips (every knob and slider on a frame of its own) and 40 text labels that
// differ from one another. Redrawn from the platform's draw event through the
// framework (invalidation, the event glue, the views' draw ports, bitmaps and
// fonts), whole and one knob, against the same scene drawn straight with
// Cairo and Pango on the window's own surface, with surfaces and layouts made
// once as a careful hand-written renderer would. Both sides must give the
// same pixels. Targets: at most 1.5 times the straight drawing for both.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/views/UView.h"
#include "platform/draw/TextEngine.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;
using tw::bench::keepPixel;
using tw::bench::paintedBitmap;
using tw::bench::pixelDifference;
using tw::bench::preparedSurface;
using tw::bench::surfaceWords;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kKnob = 48;
// The strip is thus 48 by 64 * 48 = 3072 pixels, and 64 frames are enough for the 40 knobs to show
// a different one each.
constexpr int kKnobFrames = 64;
constexpr int kKnobsPerPanel = 10;
constexpr int kSlidersPerPanel = 4;
constexpr int kFontSize = 11;

// ---- Pictures, made once in the bitmaps' own format -------------------------

double roundedCoverage(int x, int y, int w, int h, double radius)
{
    // The pixel's centre is clamped into the rectangle shrunk by the radius, and coverage falls
    // off with the distance to that point. With radius 12, pixel (0, 0) is 16.26 from (12, 12) and
    // gets 0; a pixel halfway down the left edge is 11.5 away and gets 1. The radius may be at
    // most half of each side, because std::clamp needs its lower bound not above its upper; the
    // track, 8 wide with radius 4, is just at that limit.
    const double cx = std::clamp(x + 0.5, radius, w - radius);
    const double cy = std::clamp(y + 0.5, radius, h - radius);
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    return std::clamp(radius - d + 0.5, 0.0, 1.0);
}

struct Pictures
{
    // Each painter writes alpha to p[0] and the colour to p[1] to p[3]. The colours are not
    // multiplied by the alpha, so a rounded corner changes only p[0].
    Pictures()
    {
        background = paintedBitmap(kWidth, kHeight, [](int x, int y, uint8* p) {
            p[0] = 255;
            p[1] = uint8(40 + (x * 3 + y) % 32);
            p[2] = uint8(44 + (x + y * 5) % 24);
            p[3] = uint8(52 + ((x / 4) ^ (y / 4)) % 16);
        });
        panel = paintedBitmap(380, 280, [](int x, int y, uint8* p) {
            p[0] = uint8(220 * roundedCoverage(x, y, 380, 280, 12));
            p[1] = uint8(70 + y / 8);
            p[2] = uint8(74 + y / 8);
            p[3] = uint8(84 + y / 10);
        });
        header = paintedBitmap(360, 24, [](int x, int y, uint8* p) {
            // Alpha falls from 200 in the top row to 62 in row 23, while the grey goes from 230 to
            // 161.
            p[0] = uint8((200 - y * 6) * roundedCoverage(x, y, 360, 24, 6));
            p[1] = p[2] = p[3] = uint8(230 - y * 3);
        });
        knobs = paintedBitmap(kKnob, kKnob * kKnobFrames, [](int x, int yy, uint8* p) {
            // One painter covers the whole strip: row 100 is row 4 of frame 2. Everything below
            // works in the frame's own coordinates, measured from its centre.
            const int frame = yy / kKnob;
            const int y = yy % kKnob;
            // Radians from straight up, clockwise: frame 0 points to -2.4 and frame 63 to +2.4.
            // The divisor is one less than the frame count so that the last frame reaches the end
            // of the range.
            const double angle = -2.4 + 4.8 * frame / (kKnobFrames - 1);
            const double dx = x + 0.5 - kKnob / 2.0;
            const double dy = y + 0.5 - kKnob / 2.0;
            const double r = std::hypot(dx, dy);
            // Full to 19.5 pixels from the centre and gone at 20.5, which gives the edge one pixel
            // of smoothing.
            const double disc = std::clamp(20.5 - r, 0.0, 1.0);
            // Distance from the indicator's ray.
            const double along = dx * std::sin(angle) - dy * std::cos(angle);
            // With y growing downwards the ray's direction is (sin, -cos), so angle 0 points up.
            // This is the distance at right angles to the ray; the value before it is the distance
            // along the ray, negative behind the centre.
            const double across = std::fabs(dx * std::cos(angle) + dy * std::sin(angle));
            const double mark = along > 4 && r < 18 ? std::clamp(2.0 - across, 0.0, 1.0) : 0.0;
            // A disc moved 1.5 right and 2 down at 0.35 strength. The larger of the two alphas
            // wins, so it shows only where the knob's disc does not cover it, and is black there
            // because the light is 0 outside the disc.
            const double shadow = std::clamp(23.5 - std::hypot(dx - 1.5, dy - 2), 0.0, 1.0) * 0.35;
            p[0] = uint8(255 * std::max(disc, shadow));
            // Brighter towards the top: 0.8 at dy = -20 and 0.3 at dy = 20. The indicator can lift
            // the sum above 1, so the channels are clamped before the conversion, which is
            // undefined for a double outside the range of uint8.
            const double light = disc * (0.55 - dy / 80) + mark * 0.45;
            p[1] = uint8(std::clamp(255 * light, 0.0, 255.0));
            p[2] = uint8(std::clamp(255 * (light + mark * 0.2), 0.0, 255.0));
            p[3] = uint8(std::clamp(255 * light * 1.05, 0.0, 255.0));
        });
        track = paintedBitmap(8, 100, [](int x, int y, uint8* p) {
            p[0] = uint8(200 * roundedCoverage(x, y, 8, 100, 4));
            p[1] = p[2] = p[3] = uint8(20 + x * 4);
        });
        handle = paintedBitmap(24, 16, [](int x, int y, uint8* p) {
            p[0] = uint8(255 * roundedCoverage(x, y, 24, 16, 3));
            p[1] = uint8(180 + y * 3);
            p[2] = uint8(180 + y * 3);
            p[3] = uint8(190 + y * 2);
        });
    }
    ~Pictures()
    {
        // A bitmap added to this struct has to join this list too. The pieces hold plain pointers
        // to these bitmaps, so this may run only when the scene is no longer drawn.
        for (UDIBitmap* bitmap : {background, panel, header, knobs, track, handle})
            bitmap->release();
    }
    // A copy would release the same six bitmaps a second time.
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    UDIBitmap* background = nullptr;
    UDIBitmap* panel = nullptr;
    UDIBitmap* header = nullptr;
    UDIBitmap* knobs = nullptr;
    UDIBitmap* track = nullptr;
    UDIBitmap* handle = nullptr;
};

// ---- The scene: where everything goes --------------------------------------

struct Piece
{
    // Decides which fields count: Bitmap uses bitmap and source, Text uses text, and both use
    // frame.
    enum Kind
    {
        Bitmap,
        Text,
    } kind = Bitmap;
    UDIBitmap* bitmap = nullptr;
    URect source;  // the part of the bitmap (a film strip's frame)
    URect frame;   // in the window
    std::string text;
};

Piece bitmapPiece(UDIBitmap* bitmap, const URect& source, const URect& frame)
{
    Piece piece;
    piece.bitmap = bitmap;
    piece.source = source;
    piece.frame = frame;
    return piece;
}

URect knobSource(int frame)
{
    // Left, top, right, bottom: frame 3 is (0, 144, 48, 192).
    return URect(0, frame * kKnob, kKnob, frame * kKnob + kKnob);
}

// Indexed by a knob's place in its panel, so there must be at least kKnobsPerPanel names.
const char* const kParameters[] = {"Cutoff", "Resonance", "Drive", "Attack", "Decay",
                                   "Sustain", "Release", "Detune", "Glide", "Width"};

// Everything the window shows, back to front, each piece one view.
std::vector<Piece> layOutScene(const Pictures& pictures)
{
    // The order is both the drawing order and the index of the views. It gives 1 background, 8
    // panel pieces, 40 knobs, 32 slider pieces (track, then handle) and 40 labels; singleKnob
    // counts on the knobs starting at index 9.
    std::vector<Piece> pieces;
    pieces.push_back(bitmapPiece(pictures.background, URect(0, 0, kWidth, kHeight), URect(0, 0, kWidth, kHeight)));
    const UPoint panels[] = {UPoint(10, 10), UPoint(410, 10), UPoint(10, 310), UPoint(410, 310)};
    int knob = 0;
    int slider = 0;
    for (const UPoint& at : panels)
    {
        pieces.push_back(bitmapPiece(pictures.panel, URect(0, 0, 380, 280),
                          URect(at.h, at.v, at.h + 380, at.v + 280)));
        pieces.push_back(bitmapPiece(pictures.header, URect(0, 0, 360, 24),
                          URect(at.h + 10, at.v + 8, at.h + 370, at.v + 32)));
    }
    for (const UPoint& at : panels)
        for (int i = 0; i < kKnobsPerPanel; ++i, ++knob)
        {
            // Five columns, 52 apart, and two rows, 112 apart: knob 7 of a panel is in column 2,
            // row 1, at 118 right of and 156 below the panel's corner.
            const int h = at.h + 14 + (i % 5) * 52;
            const int v = at.v + 44 + (i / 5) * 112;
            // 23 and 64 have no common factor, so the frames do not repeat within 64 knobs: 5, 28,
            // 51, 10 and so on.
            const int frame = (knob * 23 + 5) % kKnobFrames;
            pieces.push_back(bitmapPiece(pictures.knobs, knobSource(frame), URect(h, v, h + kKnob, v + kKnob)));
        }
    for (const UPoint& at : panels)
        for (int i = 0; i < kSlidersPerPanel; ++i, ++slider)
        {
            const int h = at.h + 280 + (i % 2) * 44;
            const int v = at.v + 44 + (i / 2) * 112;
            pieces.push_back(bitmapPiece(pictures.track, URect(0, 0, 8, 100), URect(h + 8, v, h + 16, v + 100)));
            // The handle's top lies 0 to 84 below the track's top; at 84 its 16 rows end exactly
            // at the track's end, 100. Slider 0 is at 84, slider 1 at 55.
            const int position = v + 84 - (slider * 29) % 85;
            pieces.push_back(bitmapPiece(pictures.handle, URect(0, 0, 24, 16), URect(h, position, h + 24, position + 16)));
        }
    // Counted again from 0, so that label n belongs to knob n.
    knob = 0;
    for (const UPoint& at : panels)
        for (int i = 0; i < kKnobsPerPanel; ++i, ++knob)
        {
            const int h = at.h + 14 + (i % 5) * 52;
            const int v = at.v + 44 + (i / 5) * 112 + kKnob + 2;
            const double value = (knob * 37 % 200) / 10.0;
            char text[64];
            // The name and panel number together keep the texts apart. Knob 13 gives "Attack 2
            // 8.1", from 13 * 37 % 200 = 81.
            std::snprintf(text, sizeof(text), "%s %d %.1f", kParameters[i], knob / kKnobsPerPanel + 1, value);
            Piece label;
            label.kind = Piece::Text;
            // 52 wide, the same as the distance between columns, so neighbouring labels touch
            // without overlapping.
            label.frame = URect(h - 2, v, h + kKnob + 2, v + 16);
            label.text = text;
            pieces.push_back(label);
        }
    return pieces;
}

// ---- The framework's side: views ----------------------------------------------

UFont labelFont()
{
    // The straight side takes its metrics, string widths and colour from this font but names the
    // family itself when it makes a layout, so a change of face must be made in both places.
    UFont font(2, kFontSize, 0, 0, 1.0f);  // Helvetica
    font.setColor(UColor(0xE8ECF0u));
    return font;
}

// Draws one piece: a bitmap's part, or a centred label.
class PieceView : public UView
{
public:
    // The piece is copied, but its bitmap pointer is shared with Pictures.
    explicit PieceView(const Piece& piece) : UView(piece.frame), piece(piece), font(labelFont()) {}
    CmObject* clone() const override { return nullptr; }
    bool draw(const URect& updateRect) override
    {
        {
            // The inner block ends the port's life before UView::draw is called.
            UDrawPort port(this);
            URect local;
            getLocalRect(local);
            // Source and view have the same size for every bitmap in the scene, so nothing is
            // scaled; the Cairo side, which only shifts its surfaces, depends on that.
            if (piece.kind == Piece::Bitmap)
                port.drawBitmapRect(piece.bitmap, piece.source, local, 0);
            else
            {
                port.setFont(font);
                port.drawString(piece.text.c_str(), local, 0, 0);
            }
        }
        return UView::draw(updateRect);
    }

private:
    Piece piece;
    UFont font;
};

// The first base is constructed before the window host and destroyed after it, so the order of the
// two bases matters.
class Window : private tw::bench::HeadlessWithDisplayText, public tw::bench::BenchWindowHost
{
public:
    explicit Window(const std::vector<Piece>& pieces)
        : BenchWindowHost(URect(100, 100, 100 + kWidth, 100 + kHeight), "skinned")
    {
        for (const Piece& piece : pieces)
        {
            auto* view = new PieceView(piece);
            window->addSubView(view);
            // Plain pointers in the order of the pieces, for finding a view by index; nothing is
            // freed through them.
            views.push_back(view);
        }
        redrawAll();
    }

    void redrawAll()
    {
        window->invalidate(URect(0, 0, kWidth, kHeight));
        tp::renderView(window->getRootView());
    }
    void redrawOne(UView* view)
    {
        // Marks just this view before rendering, where redrawAll marks the whole window.
        view->invalidateAll();
        tp::renderView(window->getRootView());
    }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }
    uint32 backgroundColour()
    {
        URGBColor rgb;
        window->getBackColor().getColor().getRGBColor(rgb);
        // Keeps the high byte of each 16-bit component and packs them as 0xRRGGBB, the form
        // Straight::draw takes apart.
        return (uint32(rgb.red >> 8) << 16) | (uint32(rgb.green >> 8) << 8) | uint32(rgb.blue >> 8);
    }

    std::vector<UView*> views;
};

// ---- The straight side: Cairo and Pango by hand -------------------------------

class Straight
{
public:
    Straight(const std::vector<Piece>& pieces, cairo_surface_t* target, uint32 background)
        : background(background)
    {
        // The context holds its own reference to the window's surface, given up in the destructor.
        cr = cairo_create(target);
        const UFont font = labelFont();
        UFontInfo metrics;
        UFont::getFontMetrics(font, metrics);
        for (const Piece& piece : pieces)
        {
            Item item;
            item.frame = piece.frame;
            if (piece.kind == Piece::Bitmap)
            {
                // Found by pointer, so the 40 knobs share one prepared strip. The places in
                // bitmaps and surfaces must stay in step.
                auto found = std::find(bitmaps.begin(), bitmaps.end(), piece.bitmap);
                if (found == bitmaps.end())
                {
                    bitmaps.push_back(piece.bitmap);
                    surfaces.push_back(preparedSurface(piece.bitmap, keepPixel));
                    // push_back may have moved the storage, which leaves the old iterator invalid.
                    found = bitmaps.end() - 1;
                }
                item.surface = surfaces[size_t(found - bitmaps.begin())];
                // Where the whole bitmap's corner would lie so that the wanted part falls on the
                // frame. Knob 0 uses frame 5 at (24, 54): its strip starts at 54 - 240 = -186, and
                // the filled rectangle keeps the other frames out.
                item.originH = piece.frame.left - piece.source.left;
                item.originV = piece.frame.top - piece.source.top;
            }
            else
            {
                item.layout = text.layout("Helvetica", kFontSize, false, piece.text.c_str());
                // Placed as a centred label: the pixel width, the face's
                // ascent and descent.
                const int width = UFont::getStringWidth(font, piece.text.c_str());
                const URect& f = piece.frame;
                // Negative for a text wider than its frame: 61 pixels in 52 gives -9 / 2 = -4, so
                // the text starts left of the frame and the clip cuts it.
                item.originH = f.left + (f.getWidth() - width) / 2;
                const int baseline =
                    f.top + (f.getHeight() - (metrics.ascent + metrics.descent)) / 2 + metrics.ascent;
                item.originV = baseline;
                // Pango counts in units of 1/PANGO_SCALE pixel and places a layout by its top, so
                // draw subtracts this from the baseline's position.
                item.baseline = double(pango_layout_get_baseline(item.layout)) / PANGO_SCALE;
            }
            items.push_back(item);
        }
        URGBColor rgb;
        font.getColor().getRGBColor(rgb);
        textColour[0] = rgb.red / 65535.0;
        textColour[1] = rgb.green / 65535.0;
        textColour[2] = rgb.blue / 65535.0;
    }
    ~Straight()
    {
        for (Item& item : items)
            if (item.layout)
                g_object_unref(item.layout);
        // Destroyed once for each distinct bitmap; the items only borrow these surfaces, whereas
        // each layout is given up by its own item.
        for (cairo_surface_t* surface : surfaces)
            cairo_surface_destroy(surface);
        cairo_destroy(cr);
    }
    Straight(const Straight&) = delete;
    Straight& operator=(const Straight&) = delete;

    // The window's background under the area, then every piece meeting it.
    void draw(const URect& area)
    {
        // Clips only ever shrink by intersection, so without the matching restore the next draw
        // would be confined to this area as well.
        cairo_save(cr);
        cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
        cairo_clip(cr);
        cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                             (background & 0xFF) / 255.0);
        // The opaque fill wipes the previous pass; otherwise the translucent panels and soft edges
        // would build up from one draw to the next.
        cairo_paint(cr);
        for (const Item& item : items)
        {
            const URect& f = item.frame;
            // Frames that merely touch the area's edge do not count as meeting it.
            if (!(f.left < area.right && area.left < f.right && f.top < area.bottom && area.top < f.bottom))
                continue;
            if (item.surface)
            {
                cairo_set_source_surface(cr, item.surface, item.originH, item.originV);
                cairo_rectangle(cr, f.left, f.top, f.getWidth(), f.getHeight());
                cairo_fill(cr);
            }
            else
            {
                // A layout is not confined to its frame by itself, so each label gets a clip of
                // its own inside the area's clip.
                cairo_save(cr);
                cairo_rectangle(cr, f.left, f.top, f.getWidth(), f.getHeight());
                cairo_clip(cr);
                cairo_set_source_rgb(cr, textColour[0], textColour[1], textColour[2]);
                cairo_move_to(cr, item.originH, item.originV - item.baseline);
                pango_cairo_show_layout(cr, item.layout);
                cairo_restore(cr);
            }
        }
        cairo_restore(cr);
        // Finishes pending drawing, so that code reading the surface's memory sees it and the work
        // falls within the measured pass.
        cairo_surface_flush(cairo_get_target(cr));
    }

private:
    // Either surface or layout is set, and draw chooses by surface.
    struct Item
    {
        URect frame;
        cairo_surface_t* surface = nullptr;
        PangoLayout* layout = nullptr;
        int originH = 0;
        int originV = 0;
        double baseline = 0;
    };
    cairo_t* cr = nullptr;
    tw::bench::StraightText text;
    std::vector<UDIBitmap*> bitmaps;
    std::vector<cairo_surface_t*> surfaces;
    std::vector<Item> items;
    uint32 background;
    double textColour[3] = {0, 0, 0};
};

// ---- Both sides give the same pixels -------------------------------------------

struct Bench
{
    // Members are built in the order declared: the pictures before the pieces that point at them,
    // then the window. They go in reverse, so the bitmaps outlive the views; reordering the
    // members would break both.
    Bench() : pieces(layOutScene(pictures)), window(pieces) {}
    Pictures pictures;
    std::vector<Piece> pieces;
    Window window;
};

// The straight drawing on the window's surface equals the framework's.
std::string checkSameAsStraight(Bench& bench)
{
    bench.window.redrawAll();
    // Copied before the straight side paints over the same surface. An empty result means the two
    // agree.
    const std::vector<uint32_t> ours = surfaceWords(bench.window.surface(), kWidth, kHeight);
    Straight straight(bench.pieces, bench.window.surface(), bench.window.backgroundColour());
    straight.draw(URect(0, 0, kWidth, kHeight));
    return pixelDifference(ours, surfaceWords(bench.window.surface(), kWidth, kHeight), kWidth);
}

// Index 31, the third knob of the lower left panel, with the frame (128, 354, 176, 402). A change
// to the order in layOutScene changes what this returns.
UView* singleKnob(Bench& bench)
{
    // The 23rd knob: views are the background, eight panel pieces, then knobs.
    return bench.window.views[1 + 8 + 22];
}

void redrawSkinnedWindow(benchmark::State& state)
{
    Bench bench;
    // Done before the timed loop, so the check costs no measured time; after SkipWithError the
    // loop runs no iterations.
    if (const std::string why = checkSameAsStraight(bench); !why.empty())
        state.SkipWithError(("the framework's pixels differ from the straight drawing: " + why).c_str());
    for (auto _ : state)
        bench.window.redrawAll();
    state.SetItemsProcessed(state.iterations() * int64_t(bench.pieces.size()));
}

void drawSkinnedWindowWithCairo(benchmark::State& state)
{
    Bench bench;
    // The window is built here only to supply the surface and background colour; layouts and
    // surfaces are also made before timing starts.
    Straight straight(bench.pieces, bench.window.surface(), bench.window.backgroundColour());
    for (auto _ : state)
        straight.draw(URect(0, 0, kWidth, kHeight));
    state.SetItemsProcessed(state.iterations() * int64_t(bench.pieces.size()));
}

void redrawOneKnob(benchmark::State& state)
{
    Bench bench;
    UView* knob = singleKnob(bench);
    if (const std::string why = checkSameAsStraight(bench); !why.empty())
        state.SkipWithError(("the framework's pixels differ from the straight drawing: " + why).c_str());
    for (auto _ : state)
        bench.window.redrawOne(knob);
    // One item a pass, the knob, although the pieces beneath it are drawn again too.
    state.SetItemsProcessed(state.iterations());
}

void drawOneKnobWithCairo(benchmark::State& state)
{
    Bench bench;
    // For this area the overlap test leaves three pieces: the background, the lower left panel and
    // the knob itself. The header ends at 342, above it, and the knob's label starts at 404, below
    // it.
    const URect area = singleKnob(bench)->getFrame();
    Straight straight(bench.pieces, bench.window.surface(), bench.window.backgroundColour());
    for (auto _ : state)
        straight.draw(area);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(redrawSkinnedWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawSkinnedWindowWithCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(redrawOneKnob)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawOneKnobWithCairo)->Unit(benchmark::kMicrosecond);
