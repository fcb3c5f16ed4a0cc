// A plug-in editor's face as skins show it, on the headless window system: a
// 1000 x 600 background picture, 20 nine-sliced frames, 40 film-strip knobs
// (each on a frame of its own), 30 keyed pictures, 10 pictures in the
// disabled look, a tiled strip along the foot and 30 labels, each element
// one view of the bitmaps layer (image views, a nine-slice bitmap, film
// strips, labels), redrawn from the draw event through the draw ports,
// against the same pixels drawn straight with Cairo and Pango from surfaces
// and layouts prepared once. Both sides must give the same pixels, and the
// keyed and disabled images must be built once per change, not per drawing
// (counted). Target: at most 1.3 times the straight drawing.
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
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UDynamicBitmap.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/bitmaps/UImage.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/bitmaps/UScaledImage.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UFont.h"
#include "platform/draw/DrawImage.h"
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

// The sizes depend on each other. A nine-slice side of 30 is three pieces of 10, 1000 / 40 gives
// exactly 25 tiles across the foot, and kStripHeight is both the tile's height and the strip's.
constexpr int kFaceWidth = 1000;
constexpr int kFaceHeight = 600;
constexpr int kKnobSide = 48;
constexpr int kKnobFrames = 64;
constexpr int kFrameSide = 30;
constexpr int kIconSide = 24;
constexpr int kTileWidth = 40;
constexpr int kStripHeight = 20;
constexpr int kLabelSize = 11;
// The icon's surround is painted in this same red 255, green 0, blue 255, and StraightFace tests
// for those three values literally, so a new key has to be changed in all three places.
constexpr uint32 kKey = 0xFF00FF;

// The source pictures both sides draw from. The struct holds one reference to each and gives it up
// in the destructor, so it has to outlive whatever is still drawing them.
struct FacePictures
{
    FacePictures()
    {
        background = tw::bench::texturedBackground(kFaceWidth, kFaceHeight);
        frame = paintedBitmap(kFrameSide, kFrameSide, [](int x, int y, uint8* p) {
            // True in the outer 10 pixels, false for 10 to 19 in both directions. Corners and
            // edges thus differ from the centre in alpha and colour, and a wrongly cut slice shows
            // up in the comparison.
            const bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
            p[0] = uint8(edge ? 230 : 90);
            p[1] = uint8(edge ? 140 + x : 60);
            p[2] = uint8(edge ? 150 + y : 64);
            p[3] = uint8(edge ? 170 : 72);
        });
        knobs = tw::bench::knobFilmStrip(kKnobSide, kKnobFrames);
        icon = paintedBitmap(kIconSide, kIconSide, [](int x, int y, uint8* p) {
            // 11.5 is the middle of a 24-pixel side counted from pixel 0. Inside the disc y runs
            // from 2 to 21, so red stays between 192 and 116 and no disc pixel can match the key
            // colour.
            const bool inside = std::hypot(x - 11.5, y - 11.5) < 10;
            p[0] = 255;
            p[1] = inside ? uint8(200 - y * 4) : 255;
            p[2] = inside ? uint8(80 + x * 3) : 0;
            p[3] = inside ? uint8(40 + x * 2) : 255;
        });
        icon->setTransparentColor(UColor(kKey));
        dimmed = paintedBitmap(kIconSide, kIconSide, [](int x, int y, uint8* p) {
            // Alpha is all or nothing here. Outside the disc it is 0, and paintedBitmap multiplies
            // the colours down to 0 as well.
            p[0] = uint8(std::hypot(x - 11.5, y - 11.5) < 11 ? 255 : 0);
            p[1] = uint8(120 + x * 4);
            p[2] = uint8(200 - y * 3);
            p[3] = uint8(90 + (x ^ y) % 60);
        });
        tile = paintedBitmap(kTileWidth, kStripHeight, [](int x, int y, uint8* p) {
            p[0] = 255;
            // Two dark columns at the left of each tile mark where a repeat begins, so a tiling
            // that starts at the wrong offset gives different pixels.
            p[1] = uint8(x < 2 ? 20 : 70 + y * 2);
            p[2] = uint8(x < 2 ? 20 : 74 + y * 2);
            p[3] = uint8(x < 2 ? 24 : 80 + y * 2);
        });
        // The rectangle is the stretchable centre of the 30-pixel frame, which leaves margins of
        // 10 on each side. StraightFace::drawNineSlice has the same 10 written into it.
        nineSlice = new UDynamicBitmap(frame, 0, URect(10, 10, 20, 20));
    }
    ~FacePictures()
    {
        nineSlice->release();
        for (UDIBitmap* bitmap : {background, frame, knobs, icon, dimmed, tile})
            bitmap->release();
    }
    FacePictures(const FacePictures&) = delete;
    FacePictures& operator=(const FacePictures&) = delete;

    UDIBitmap* background = nullptr;
    UDIBitmap* frame = nullptr;
    UDIBitmap* knobs = nullptr;
    UDIBitmap* icon = nullptr;
    UDIBitmap* dimmed = nullptr;
    UDIBitmap* tile = nullptr;
    UDynamicBitmap* nineSlice = nullptr;
};

// ---- Where everything goes ----------------------------------------------------

struct Element
{
    enum Kind
    {
        Background,
        NineSlice,
        Knob,
        Keyed,
        Disabled,
        Strip,
        Label,
    } kind;
    URect frame;
    // Read for Knob elements only, as text is for Label elements only; other kinds leave them at
    // their defaults.
    int knobFrame = 0;
    std::string text;

    Element(Kind elementKind, const URect& elementFrame) : kind(elementKind), frame(elementFrame) {}
};

const char* const kNames[] = {"Osc 1", "Osc 2", "Filter", "Env", "LFO", "Delay", "Chorus", "Reverb", "Drive", "Mix"};

// Builds 1 + 20 + 40 + 40 + 1 + 30 = 132 elements from back to front. The order matters:
// StraightFace draws in it and FaceWindow adds its views in it, so a knob placed before its frame
// would end up underneath.
std::vector<Element> layOutFace()
{
    std::vector<Element> elements;
    elements.emplace_back(Element::Background, URect(0, 0, kFaceWidth, kFaceHeight));
    for (int i = 0; i < 20; ++i)
    {
        // Five columns 196 apart and four rows 140 apart. For i = 7 that is column 2, row 1, so h
        // = 402 and v = 150. The last frame ends at 974 by 530, clear of the strip that starts at
        // 580.
        const int h = 10 + (i % 5) * 196;
        const int v = 10 + (i / 5) * 140;
        elements.emplace_back(Element::NineSlice, URect(h, v, h + 180, v + 100));
    }
    for (int i = 0; i < 40; ++i)
    {
        // Two knobs share a panel, 80 apart. For i = 7 the panel is 3 and the knob its second, so
        // h = 10 + 588 + 20 + 80 = 698 and v = 24.
        const int panel = i / 2;
        const int h = 10 + (panel % 5) * 196 + 20 + (i % 2) * 80;
        const int v = 10 + (panel / 5) * 140 + 14;
        Element knob(Element::Knob, URect(h, v, h + kKnobSide, v + kKnobSide));
        // Spreads the positions: 5, 28, 51, then 74 % 64 = 10. As 23 and 64 have no common factor,
        // all 40 knobs show different frames.
        knob.knobFrame = (i * 23 + 5) % kKnobFrames;
        elements.push_back(knob);
    }
    for (int i = 0; i < 40; ++i)
    {
        // Two small pictures per panel, one 30 below the other. The first 30 are keyed and fill
        // panels 0 to 14; the 10 disabled ones fill panels 15 to 19, the bottom row.
        const int panel = i / 2;
        const int h = 10 + (panel % 5) * 196 + 140 + (i % 2) * 0;
        const int v = 10 + (panel / 5) * 140 + 14 + (i % 2) * 30;
        elements.emplace_back(i < 30 ? Element::Keyed : Element::Disabled, URect(h, v, h + kIconSide, v + kIconSide));
    }
    elements.emplace_back(Element::Strip, URect(0, kFaceHeight - kStripHeight, kFaceWidth, kFaceHeight));
    for (int i = 0; i < 30; ++i)
    {
        // The first 20 labels go one to a panel, the other 10 a further 90 to the right in panels
        // 0 to 9. Label 23 lands in panel 3 at h = 698, v = 82 and reads "Env 3.1".
        const int panel = i % 20;
        const int h = 10 + (panel % 5) * 196 + 10 + (i / 20) * 90;
        const int v = 10 + (panel / 5) * 140 + 72;
        Element label(Element::Label, URect(h, v, h + 80, v + 16));
        char text[40];
        std::snprintf(text, sizeof(text), "%s %d.%d", kNames[i % 10], i / 10 + 1, (i * 7) % 10);
        label.text = text;
        elements.push_back(label);
    }
    return elements;
}

// Used for the framework's labels and for StraightFace's measuring and ink. The straight layouts
// name family, size and weight themselves, so a change of face or style here must be repeated
// there.
UFont faceFont()
{
    UFont font(2, kLabelSize, 0, 0, 1.0f);  // Helvetica
    font.setColor(UColor(0xF0E8D8u));
    return font;
}

// ---- The bitmaps layer's side ------------------------------------------------

class FaceWindow : private tw::bench::HeadlessWithDisplayText, public tw::bench::BenchWindowHost
{
public:
    // Base classes are constructed in the order they are listed, so the headless window system and
    // its text engine are in place before BenchWindowHost's constructor runs, and are torn down
    // after it.
    FaceWindow(const std::vector<Element>& elements, FacePictures& pictures)
        : BenchWindowHost(URect(100, 100, 100 + kFaceWidth, 100 + kFaceHeight), "face")
    {
        for (const Element& element : elements)
        {
            UView* view = nullptr;
            switch (element.kind)
            {
            case Element::Background:
                view = new UImage(element.frame, pictures.background);
                break;
            case Element::NineSlice:
                view = new UScaledImage(element.frame, pictures.nineSlice, 0);
                break;
            case Element::Knob:
            {
                // Each knob gets a film strip of its own because the current frame belongs to the
                // strip; the bitmap with the 64 frames is shared by all 40.
                auto* strip = new UFilmStrip(pictures.knobs, kKnobFrames, UFilmStrip::kVertical, 20, element.knobFrame);
                view = new UImage(element.frame, strip);
                // The local reference is given up once the view has been handed the strip; keeping
                // it would leak one strip per knob.
                strip->release();
                break;
            }
            case Element::Keyed:
                view = new UImage(element.frame, pictures.icon);
                break;
            case Element::Disabled:
            {
                auto* image = new UImage(element.frame, pictures.dimmed);
                // This mode gives the disabled look. The straight side reproduces it by arithmetic
                // in its "disabled" surface, so the two have to change together.
                image->setTransferMode(5);
                view = image;
                break;
            }
            case Element::Strip:
                // Repeating horizontally is enough, since the tile is exactly as high as the
                // strip's frame.
                view = new URepeatedImage(element.frame, pictures.tile, UImage::kRepeatH);
                break;
            case Element::Label:
            {
                auto* label = new ULabel(element.frame, element.text.c_str(), 0, 0);
                label->setFont(faceFont());
                view = label;
                break;
            }
            }
            window->addSubView(view);
            views.push_back(view);
        }
        redrawAll();
    }

    // Invalidates the whole face before rendering, so that every call covers the same area and the
    // timed iterations are comparable.
    void redrawAll()
    {
        window->invalidate(URect(0, 0, kFaceWidth, kFaceHeight));
        tp::renderView(window->getRootView());
    }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }
    // Packs the window's background as 0xRRGGBB. The channels have 16 bits and only the high byte
    // is kept, so 0xF0F0 becomes 0xF0.
    uint32 backColour()
    {
        URGBColor rgb;
        window->getBackColor().getColor().getRGBColor(rgb);
        return (uint32(rgb.red >> 8) << 16) | (uint32(rgb.green >> 8) << 8) | uint32(rgb.blue >> 8);
    }

    std::vector<UView*> views;
};

// ---- The straight side: Cairo and Pango by hand --------------------------------

class StraightFace
{
public:
    // Does all the preparation, so draw() has only drawing calls left to time. The elements are
    // kept by reference and must outlive this object; the target is the window's own surface, not
    // a copy.
    StraightFace(const std::vector<Element>& elements, FacePictures& pictures, cairo_surface_t* target,
                 uint32 backColour)
        : elements(elements), back(backColour)
    {
        cr = cairo_create(target);
        background = preparedSurface(pictures.background, keepPixel);
        frame = preparedSurface(pictures.frame, keepPixel);
        knobs = preparedSurface(pictures.knobs, keepPixel);
        // Compares stored, premultiplied colours with the key. That works because the icon is
        // opaque throughout, which leaves its colours unscaled. Clearing all four bytes makes a
        // valid transparent pixel.
        keyed = preparedSurface(pictures.icon, [](uint8* p) {
            if (p[1] == 255 && p[2] == 0 && p[3] == 255)
                std::memset(p, 0, 4);
        });
        disabled = preparedSurface(pictures.dimmed, [](uint8* p) {
            // Works on premultiplied values: colours 168, 164, 90 at alpha 255 sum to 422, giving
            // grey 38 and alpha 85. No colour exceeds alpha beforehand, so grey is at most 3/11 of
            // it and stays within the new third, as premultiplied pixels require.
            const uint8 grey = uint8((p[1] + p[2] + p[3]) / 11);
            p[0] = uint8(p[0] / 3);
            p[1] = p[2] = p[3] = grey;
        });
        tile = preparedSurface(pictures.tile, keepPixel);
        tilePattern = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(tilePattern, CAIRO_EXTEND_REPEAT);

        const UFont font = faceFont();
        UFontInfo metrics;
        UFont::getFontMetrics(font, metrics);
        for (const Element& element : elements)
        {
            Text text;
            if (element.kind == Element::Label)
            {
                text.layout = straightText.layout("Helvetica", kLabelSize, false, element.text.c_str());
                // Centred in the label's frame narrowed by a pixel each side.
                const int width = UFont::getStringWidth(font, element.text.c_str());
                const URect& f = element.frame;
                // Whole-number division, so the text starts on a whole pixel. In an 80-pixel frame
                // a 41-pixel text starts at 1 + (78 - 41) / 2 = 19 from the left.
                text.h = f.left + 1 + (f.getWidth() - 2 - width) / 2;
                text.v = f.top + (f.getHeight() - (metrics.ascent + metrics.descent)) / 2 + metrics.ascent;
                // v is the baseline, but Pango places a layout by its top left corner. The
                // distance between them is kept, converted from Pango units, for draw() to
                // subtract.
                text.baseline = double(pango_layout_get_baseline(text.layout)) / PANGO_SCALE;
            }
            // Other kinds get an empty entry too, so texts[i] always belongs to elements[i].
            texts.push_back(text);
        }
        URGBColor rgb;
        font.getColor().getRGBColor(rgb);
        ink[0] = rgb.red / 65535.0;
        ink[1] = rgb.green / 65535.0;
        ink[2] = rgb.blue / 65535.0;
    }
    ~StraightFace()
    {
        // Runs before the members are destroyed, so the layouts are let go while straightText
        // still holds the context they were made from.
        for (Text& text : texts)
            if (text.layout)
                g_object_unref(text.layout);
        cairo_pattern_destroy(tilePattern);
        for (cairo_surface_t* surface : {background, frame, knobs, keyed, disabled, tile})
            cairo_surface_destroy(surface);
        cairo_destroy(cr);
    }
    StraightFace(const StraightFace&) = delete;
    StraightFace& operator=(const StraightFace&) = delete;

    void draw()
    {
        // Fills the whole surface first, as the window does with its background, and so wipes what
        // the other side left there.
        cairo_set_source_rgb(cr, ((back >> 16) & 0xFF) / 255.0, ((back >> 8) & 0xFF) / 255.0, (back & 0xFF) / 255.0);
        cairo_paint(cr);
        for (size_t i = 0; i < elements.size(); ++i)
        {
            const Element& e = elements[i];
            const URect& f = e.frame;
            switch (e.kind)
            {
            case Element::Background:
                blit(background, f, f.left, f.top);
                break;
            case Element::NineSlice:
                drawNineSlice(f);
                break;
            case Element::Knob:
                // Moves the strip up until the wanted frame lies on the element; the filled
                // rectangle hides the rest. Frame 5 puts the strip's top 240 pixels above f.top.
                blit(knobs, f, f.left, f.top - e.knobFrame * kKnobSide);
                break;
            case Element::Keyed:
                blit(keyed, f, f.left, f.top);
                break;
            case Element::Disabled:
                blit(disabled, f, f.left, f.top);
                break;
            case Element::Strip:
            {
                cairo_matrix_t shift;
                // A pattern matrix maps from the face to the pattern, hence the minus signs: the
                // point (0, 580) must come out as (0, 0) for tiling to start at the strip's
                // corner.
                cairo_matrix_init_translate(&shift, -f.left, -f.top);
                cairo_pattern_set_matrix(tilePattern, &shift);
                cairo_set_source(cr, tilePattern);
                cairo_rectangle(cr, f.left, f.top, f.getWidth(), f.getHeight());
                cairo_fill(cr);
                break;
            }
            case Element::Label:
            {
                // Save and restore confine the clip to this label; otherwise it would also cut off
                // every later element.
                cairo_save(cr);
                cairo_rectangle(cr, f.left, f.top, f.getWidth(), f.getHeight());
                cairo_clip(cr);
                cairo_set_source_rgb(cr, ink[0], ink[1], ink[2]);
                cairo_move_to(cr, texts[i].h, texts[i].v - texts[i].baseline);
                pango_cairo_show_layout(cr, texts[i].layout);
                cairo_restore(cr);
                break;
            }
            }
        }
        // Work Cairo may still hold back is finished inside the call and so counts towards the
        // measured time.
        cairo_surface_flush(cairo_get_target(cr));
    }

private:
    struct Text
    {
        PangoLayout* layout = nullptr;
        int h = 0;
        int v = 0;
        double baseline = 0;
    };

    // (h, v) is where the surface's origin lands and f is the area filled. They part only for
    // knobs, whose strip starts above the element.
    void blit(cairo_surface_t* surface, const URect& f, int h, int v)
    {
        cairo_set_source_surface(cr, surface, h, v);
        cairo_rectangle(cr, f.left, f.top, f.getWidth(), f.getHeight());
        cairo_fill(cr);
    }

    // One source piece scaled into a destination, as nearest pixels.
    void piece(const URect& source, const URect& dest)
    {
        cairo_save(cr);
        // The clip is set while coordinates are still those of the face. After the translation and
        // scaling below, one unit is one source pixel.
        cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
        cairo_clip(cr);
        cairo_translate(cr, dest.left, dest.top);
        cairo_scale(cr, double(dest.getWidth()) / source.getWidth(), double(dest.getHeight()) / source.getHeight());
        cairo_set_source_surface(cr, frame, -source.left, -source.top);
        // Must follow the call that sets the source, because that call installs a new pattern with
        // the default filter. Smoothing would blend in pixels of the neighbouring slices along the
        // seams.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // Corners keep their size and the rest stretches: in a 180 x 100 frame the centre goes from 10
    // x 10 to 160 x 80, scaled by 16 and 8. The frame must be larger than 20 each way, or a middle
    // piece has no size to scale to.
    void drawNineSlice(const URect& d)
    {
        const int x1 = d.left + 10;
        const int x2 = d.right - 10;
        const int y1 = d.top + 10;
        const int y2 = d.bottom - 10;
        const int xs[4] = {d.left, x1, x2, d.right};
        const int ys[4] = {d.top, y1, y2, d.bottom};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                piece(URect(column * 10, row * 10, column * 10 + 10, row * 10 + 10),
                      URect(xs[column], ys[row], xs[column + 1], ys[row + 1]));
    }

    const std::vector<Element>& elements;
    uint32 back;
    cairo_t* cr = nullptr;
    cairo_surface_t* background = nullptr;
    cairo_surface_t* frame = nullptr;
    cairo_surface_t* knobs = nullptr;
    cairo_surface_t* keyed = nullptr;
    cairo_surface_t* disabled = nullptr;
    cairo_surface_t* tile = nullptr;
    cairo_pattern_t* tilePattern = nullptr;
    tw::bench::StraightText straightText;
    std::vector<Text> texts;
    double ink[3] = {0, 0, 0};
};

// ---- Both sides give the same pixels --------------------------------------------

struct Face
{
    // Members are built in declaration order: pictures, elements, then the window made from both.
    // Destruction runs the other way, so the views go before their pictures.
    Face() : elements(layOutFace()), window(elements, pictures) {}
    FacePictures pictures;
    std::vector<Element> elements;
    FaceWindow window;
};

// Both sides draw on the same surface, so the framework's pixels must be copied out before the
// straight side paints over them. Returns an empty string when they agree.
std::string checkFace(Face& face)
{
    face.window.redrawAll();
    const std::vector<uint32_t> ours = surfaceWords(face.window.surface(), kFaceWidth, kFaceHeight);
    StraightFace straight(face.elements, face.pictures, face.window.surface(), face.window.backColour());
    straight.draw();
    return pixelDifference(ours, surfaceWords(face.window.surface(), kFaceWidth, kFaceHeight), kFaceWidth);
}

void redrawPluginFace(benchmark::State& state)
{
    Face face;
    // SkipWithError does not leave the function; it makes the timed loop below run no iterations.
    if (const std::string why = checkFace(face); !why.empty())
        state.SkipWithError(("the framework's pixels differ from the straight drawing: " + why).c_str());
    // Puts the framework's picture back after the check and has the keyed and disabled images
    // ready before the counts are read, so the loop starts from a settled state.
    face.window.redrawAll();
    const uint64 builds = UBitmap::buildCount();
    const uint64 conversions = tp::DrawImage::conversionCount();
    for (auto _ : state)
        face.window.redrawAll();
    // Keyed and disabled images, and their conversions for drawing, are made
    // once per change: none while the pictures stay the same.
    state.counters["image_builds"] = double(UBitmap::buildCount() - builds);
    state.counters["conversions"] = double(tp::DrawImage::conversionCount() - conversions);
    // A rebuilt image fails the run, while conversions are only reported.
    if (UBitmap::buildCount() != builds)
        state.SkipWithError("keyed or disabled images were built again without a change");
    state.SetItemsProcessed(state.iterations() * int64_t(face.elements.size()));
}

// The window is there to supply the same target surface and background colour. Surfaces and
// layouts are prepared before the loop, so only draw() is timed.
void drawPluginFaceWithCairo(benchmark::State& state)
{
    Face face;
    StraightFace straight(face.elements, face.pictures, face.window.surface(), face.window.backColour());
    for (auto _ : state)
        straight.draw();
    state.SetItemsProcessed(state.iterations() * int64_t(face.elements.size()));
}

}  // namespace

BENCHMARK(redrawPluginFace)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawPluginFaceWithCairo)->Unit(benchmark::kMicrosecond);
