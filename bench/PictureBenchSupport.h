#pragma once
// What the picture benchmarks share: bitmaps painted pixel by pixel, their
// pixels as prepared Cairo surfaces for the straight side, a window's
// pixels read back, the comparison of both sides, and the headless window
// system with the display's text engine (SchemeBenchSupport.h).
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SchemeBenchSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UFont.h"

namespace tw::bench {

// A 32-bit bitmap of w × h, pixel (x, y) given by paint(x, y, argb) as
// straight A, R, G, B and kept premultiplied as bitmaps keep them.
template <typename Paint>
UDIBitmap* paintedBitmap(int w, int h, Paint paint)
{
    auto* bitmap = new UDIBitmap(FTypes::Point(w, h), 32);
    for (int y = 0; y < h; ++y)
    {
        uint8* row = bitmap->getBits() + size_t(y) * bitmap->getRowBytes();
        for (int x = 0; x < w; ++x)
        {
            uint8 argb[4];
            paint(x, y, argb);
            row[x * 4] = argb[0];
            for (int c = 1; c < 4; ++c)
                row[x * 4 + c] = uint8((argb[c] * argb[0] + 127) / 255);
        }
    }
    bitmap->pixelsChanged();
    return bitmap;
}

// An opaque panel background of w × h with a fine checked texture.
inline UDIBitmap* texturedBackground(int w, int h)
{
    return paintedBitmap(w, h, [](int x, int y, uint8* p) {
        p[0] = 255;
        p[1] = uint8(30 + (x * 5 + y * 3) % 40);
        p[2] = uint8(36 + (x + y) % 28);
        p[3] = uint8(48 + ((x / 8) ^ (y / 8)) % 24);
    });
}

// A vertical film strip of frames knob pictures of side × side (side 48):
// a disc whose edge is anti-aliased through alpha, with a pointer turned
// from about -137° to 137° over the frames.
inline UDIBitmap* knobFilmStrip(int side, int frames)
{
    return paintedBitmap(side, side * frames, [side, frames](int x, int yy, uint8* p) {
        const int frameIndex = yy / side;
        const double dx = x + 0.5 - side / 2.0;
        const double dy = yy % side + 0.5 - side / 2.0;
        const double angle = -2.4 + 4.8 * frameIndex / (frames - 1);
        const double r = std::hypot(dx, dy);
        const double disc = std::clamp(20.5 - r, 0.0, 1.0);
        const double along = dx * std::sin(angle) - dy * std::cos(angle);
        const double across = std::fabs(dx * std::cos(angle) + dy * std::sin(angle));
        const double mark = along > 4 && r < 18 ? std::clamp(2.0 - across, 0.0, 1.0) : 0.0;
        p[0] = uint8(255 * disc);
        p[1] = uint8(std::clamp(255 * (disc * 0.5 + mark * 0.5), 0.0, 255.0));
        p[2] = uint8(std::clamp(255 * (disc * 0.55 + mark * 0.4), 0.0, 255.0));
        p[3] = uint8(std::clamp(255 * (disc * 0.6), 0.0, 255.0));
    });
}

inline void keepPixel(uint8*) {}

// A Cairo surface of a bitmap's premultiplied pixels, each changed by a
// filter first (keying, the disabled look); RGB24 when all are opaque.
template <typename Filter>
cairo_surface_t* preparedSurface(UDIBitmap* bitmap, Filter filter)
{
    const int w = bitmap->getWidth();
    const int h = bitmap->getHeight();
    std::vector<uint8> pixels(size_t(w) * size_t(h) * 4);
    bool opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            std::memcpy(p, bitmap->getBits() + size_t(y) * bitmap->getRowBytes() + size_t(x) * 4, 4);
            filter(p);
            opaque = opaque && p[0] == 255;
        }
    cairo_surface_t* surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    uint8* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
    {
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x)
        {
            const uint8* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            out[x] = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The top-left width × height pixels of a surface as 32-bit words.
inline std::vector<uint32_t> surfaceWords(cairo_surface_t* surface, int width, int height)
{
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8* data = cairo_image_surface_get_data(surface);
    std::vector<uint32_t> words(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&words[size_t(y) * size_t(width)], data + size_t(y) * size_t(stride), size_t(width) * 4);
    return words;
}

// Empty when every channel is within 1 (both sides' text comes from the same
// face and options); else how many channels differ, by how much, and where
// the first is in rows of width.
inline std::string pixelDifference(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& theirs,
                                   int width)
{
    size_t differing = 0;
    int worst = 0;
    size_t first = ours.size();
    for (size_t i = 0; i < ours.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int d = std::abs(int((ours[i] >> shift) & 0xFF) - int((theirs[i] >> shift) & 0xFF));
            worst = std::max(worst, d);
            if (d > 1)
            {
                ++differing;
                first = std::min(first, i);
            }
        }
    if (differing == 0)
        return {};
    return std::to_string(differing) + " channels differ, by up to " + std::to_string(worst) + ", first at (" +
           std::to_string(first % size_t(width)) + ", " + std::to_string(first / size_t(width)) + ")";
}

// Pango as the straight side sets it up to draw the framework's text: a
// Cairo font map and context at 72 dpi with the display's font options, and
// layouts of one paragraph in a font's family, size and weight.
class StraightText
{
public:
    StraightText()
    {
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        pango_cairo_context_set_resolution(context, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        pango_context_set_round_glyph_positions(context, FALSE);
        cairo_font_options_destroy(options);
    }
    ~StraightText()
    {
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    StraightText(const StraightText&) = delete;
    StraightText& operator=(const StraightText&) = delete;

    // A new layout of the text (the caller unrefs it).
    PangoLayout* layout(const char* family, int size, bool bold, const char* text)
    {
        PangoFontDescription* description = pango_font_description_from_string(family);
        pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
        if (bold)
            pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
        PangoLayout* made = pango_layout_new(context);
        pango_layout_set_font_description(made, description);
        pango_layout_set_single_paragraph_mode(made, TRUE);
        pango_layout_set_text(made, text, -1);
        pango_font_description_free(description);
        return made;
    }
    PangoLayout* layout(const UFont& font, const char* text)
    {
        return layout(font.getName(), font.getSize(), (font.getStyle() & UFont::kBold) != 0, text);
    }

private:
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
};

}  // namespace tw::bench
