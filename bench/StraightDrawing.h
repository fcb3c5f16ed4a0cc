#pragma once
// The straight side of the window benchmarks: the window's pixels as a list
// of Cairo and Pango operations worked out once (colours, layouts,
// positions), as a careful hand-written renderer would keep them, drawn in
// one pass; with the pieces of the standard controls drawn as the framework
// draws them, for the benchmarks to assemble their windows from.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "PictureBenchSupport.h"
#include "gui/controls/UCheckBoxBase.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/UScheme.h"
#include "gui/graphics/UTextDrawing.h"
#include "gui/values/UValue.h"

namespace tw::bench {

inline void rgbOf(const UColor& color, double* rgb)
{
    URGBColor c;
    color.getRGBColor(c);
    rgb[0] = c.red / 65535.0;
    rgb[1] = c.green / 65535.0;
    rgb[2] = c.blue / 65535.0;
}

class StraightPicture
{
public:
    StraightPicture(cairo_surface_t* target, const UColor& windowBackground) : cr(cairo_create(target))
    {
        rgbOf(windowBackground, background);
        border = UScheme::getDefaultScheme()->getMetric(UScheme::kDataFieldBorder);
    }
    virtual ~StraightPicture()
    {
        for (Op& op : ops)
            if (op.layout)
                g_object_unref(op.layout);
        cairo_destroy(cr);
    }
    StraightPicture(const StraightPicture&) = delete;
    StraightPicture& operator=(const StraightPicture&) = delete;

    void draw()
    {
        cairo_set_source_rgb(cr, background[0], background[1], background[2]);
        cairo_paint(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        for (const Op& op : ops)
            switch (op.kind)
            {
            case Op::Fill:
                cairo_set_source_rgba(cr, op.rgb[0], op.rgb[1], op.rgb[2], op.alpha);
                cairo_rectangle(cr, op.x, op.y, op.w, op.h);
                cairo_fill(cr);
                break;
            case Op::Line:
                cairo_set_source_rgb(cr, op.rgb[0], op.rgb[1], op.rgb[2]);
                cairo_move_to(cr, op.x, op.y);
                cairo_line_to(cr, op.w, op.h);
                cairo_stroke(cr);
                break;
            case Op::Frame:
                cairo_set_source_rgb(cr, op.rgb[0], op.rgb[1], op.rgb[2]);
                cairo_rectangle(cr, op.x, op.y, op.w, op.h);
                cairo_stroke(cr);
                break;
            case Op::Text:
                cairo_set_source_rgb(cr, op.rgb[0], op.rgb[1], op.rgb[2]);
                cairo_move_to(cr, op.x, op.y);
                pango_cairo_show_layout(cr, op.layout);
                break;
            case Op::Clip:
                cairo_save(cr);
                cairo_rectangle(cr, op.x, op.y, op.w, op.h);
                cairo_clip(cr);
                break;
            case Op::Unclip:
                cairo_restore(cr);
                break;
            case Op::Picture:
                cairo_set_source_surface(cr, op.picture, op.x, op.y - op.sourceTop);
                cairo_rectangle(cr, op.x, op.y, op.w, op.h);
                cairo_fill(cr);
                break;
            case Op::Mask:
                cairo_set_source_rgba(cr, op.rgb[0], op.rgb[1], op.rgb[2], op.alpha);
                cairo_mask_surface(cr, op.picture, op.x, op.y);
                break;
            case Op::SmoothRound:
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                roundedPath(op);
                cairo_set_source_rgb(cr, op.rgb[0], op.rgb[1], op.rgb[2]);
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, op.edge[0], op.edge[1], op.edge[2]);
                cairo_stroke(cr);
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                break;
            case Op::SmoothTick:
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                cairo_set_line_width(cr, 2);
                cairo_set_source_rgb(cr, op.rgb[0], op.rgb[1], op.rgb[2]);
                cairo_move_to(cr, op.x + op.w * 0.22, op.y + op.h * 0.52);
                cairo_line_to(cr, op.x + op.w * 0.42, op.y + op.h * 0.75);
                cairo_line_to(cr, op.x + op.w * 0.80, op.y + op.h * 0.24);
                cairo_stroke(cr);
                cairo_set_line_width(cr, 1);
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                break;
            }
        cairo_surface_flush(cairo_get_target(cr));
    }

protected:
    struct Op;
    // The outline of a SmoothRound op: its corners' radius at most half its
    // shorter side.
    void roundedPath(const Op& op)
    {
        const double r = std::min(op.radius, std::min(op.w, op.h) / 2);
        const double right = op.x + op.w, bottom = op.y + op.h;
        cairo_new_path(cr);
        cairo_arc(cr, right - r, op.y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, right - r, bottom - r, r, 0, M_PI / 2);
        cairo_arc(cr, op.x + r, bottom - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, op.x + r, op.y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    }
    struct Op
    {
        enum Kind
        {
            Fill,
            Line,   // x, y to w, h
            Frame,  // a stroked rectangle
            Text,   // at x, y: the layout's top left
            Picture,  // rows from sourceTop of the picture, at x, y
            Mask,     // the colour through the picture's alpha, at x, y
            Clip,     // to x, y, w, h until the next Unclip
            Unclip,
            SmoothRound,  // a rectangle with round corners filled in rgb and outlined in edge, anti-aliased
            SmoothTick,   // a check mark in the box x, y, w, h, anti-aliased
        } kind = Fill;
        double x = 0, y = 0, w = 0, h = 0;
        double rgb[3] = {0, 0, 0};
        double edge[3] = {0, 0, 0};
        double radius = 0;
        double alpha = 1;
        PangoLayout* layout = nullptr;
        cairo_surface_t* picture = nullptr;  // not owned
        int sourceTop = 0;
    };

    // An operation over a rectangle, recorded.
    Op& rectOp(Op::Kind kind, const URect& r)
    {
        Op& op = ops.emplace_back();
        op.kind = kind;
        op.x = r.left;
        op.y = r.top;
        op.w = r.getWidth();
        op.h = r.getHeight();
        return op;
    }
    void fill(const URect& r, const UColor& color) { rgbOf(color, rectOp(Op::Fill, r).rgb); }
    void line(double x0, double y0, double x1, double y1, const UColor& color)
    {
        Op op;
        op.kind = Op::Line;
        op.x = x0;
        op.y = y0;
        op.w = x1;
        op.h = y1;
        rgbOf(color, op.rgb);
        ops.push_back(op);
    }
    // A one-pixel line between pixel corners as a pen draws it: on the
    // pixels' centres.
    void penLine(int h0, int v0, int h1, int v1, const UColor& color) { line(h0 + 0.5, v0 + 0.5, h1 + 0.5, v1 + 0.5, color); }
    void frame(const URect& r, const UColor& color)
    {
        Op op;
        op.kind = Op::Frame;
        op.x = r.left + 0.5;
        op.y = r.top + 0.5;
        op.w = r.getWidth() - 1;
        op.h = r.getHeight() - 1;
        rgbOf(color, op.rgb);
        ops.push_back(op);
    }
    // A string placed in a rectangle as the draw port places it, clipped to
    // the rectangle only when it does not fit.
    void string(const char* chars, const UFont& font, const URect& r, int alignment, int margin)
    {
        UFont measured(font);
        UFontInfo metrics;
        UFont::getFontMetrics(measured, metrics);
        const int width = UFont::getStringWidth(measured, chars);
        const FTypes::Point at = UTextDrawing::getStringPosition(r, alignment, margin, width, metrics);
        const bool fits = at.h >= r.left && at.h + width <= r.right && at.v - metrics.ascent >= r.top &&
                          at.v + metrics.descent <= r.bottom;
        if (!fits)
            clip(r);
        Op op;
        op.kind = Op::Text;
        op.layout = text.layout(font, chars);
        op.x = at.h;
        op.y = at.v - double(pango_layout_get_baseline(op.layout)) / PANGO_SCALE;
        rgbOf(font.getColor(), op.rgb);
        ops.push_back(op);
        if (!fits)
            unclip();
    }
    void clip(const URect& r) { rectOp(Op::Clip, r); }
    void unclip()
    {
        Op op;
        op.kind = Op::Unclip;
        ops.push_back(op);
    }
    // The framework clips a view's drawing to its frame: so does the straight
    // side, for the views whose drawing reaches outside it.
    void clipToFrame(UView* view, size_t first)
    {
        const URect f = view->getFrame();
        bool outside = false;
        for (size_t i = first; i < ops.size(); ++i)
        {
            const Op& op = ops[i];
            double l = op.x, t = op.y, r = op.x + op.w, b = op.y + op.h;
            if (op.kind == Op::Line)
            {
                l = std::min(op.x, op.w) - 0.5;
                r = std::max(op.x, op.w) + 0.5;
                t = std::min(op.y, op.h) - 0.5;
                b = std::max(op.y, op.h) + 0.5;
            }
            else if (op.kind == Op::Frame)
            {
                l -= 0.5;
                t -= 0.5;
                r += 0.5;
                b += 0.5;
            }
            else if (op.kind == Op::Text || op.kind == Op::Clip || op.kind == Op::Unclip)
                continue;
            outside = outside || l < f.left || t < f.top || r > f.right || b > f.bottom;
        }
        if (!outside)
            return;
        clip(f);
        std::rotate(ops.begin() + std::ptrdiff_t(first), ops.end() - 1, ops.end());
        unclip();
    }
    // A view's own area in the window: its bounds lie in its frame.
    static URect placed(UView* view)
    {
        URect r(view->getBounds());
        r.offset(view->getFrame().left, view->getFrame().top);
        return r;
    }
    UColor grey(int value) { return UColor(uint32(value) * 0x010101u); }
    // A text field's themed frame around the field, as the scheme draws it.
    void fieldFrame(const URect& field)
    {
        URect f(field);
        f.inset(1 - border, 1 - border);
        const double l = f.left + 0.5, t = f.top + 0.5, r = f.right - 0.5, b = f.bottom - 0.5;
        line(l, b, l, t, grey(0x70));
        line(l, t, r, t, grey(0x70));
        line(r, t, r, b, grey(0xC0));
        line(l, b, r, b, grey(0xC0));
    }
    void field(UTextDisplay* display, const URect& at)
    {
        fill(at, display->getBackgroundBrush()->getColor());
        shownText(display, at);
    }
    void shownText(UTextDisplay* display, const URect& at)
    {
        FString shown;
        display->getText(shown);
        string(shown.text(), *display->getFont(), at, display->getAlignment(), display->getTextMargin());
    }

    void addDisplay(UTextDisplay* display) { shownText(display, placed(display)); }

    void addValueBox(UValueBox* box, UScheme& scheme)
    {
        const URect at = placed(box);
        const URect strip = box->getValueBarRect();
        // The frame goes round the field and its value bar below.
        URect framed(at);
        framed.bottom += strip.bottom + 4 - box->getBounds().bottom;
        fieldFrame(framed);
        fill(URect(at.left, at.top - 2, at.right, at.bottom + 4), box->getBackgroundBrush()->getColor());
        // The bar lies in the frame, as the bounds do.
        const URect& f = box->getFrame();
        const URect bar(f.left + strip.left, f.top + strip.top, f.left + strip.right, f.top + strip.bottom);
        const int handle = f.left + box->getHandleLeft(strip);
        UColor colour;
        const auto skin = [&](const char* name) { return scheme.findSkinColor(name, colour) ? colour : UColor(15); };
        fill(bar, skin("valuebarback"));
        fill(URect(bar.left, bar.top, handle, bar.bottom), skin("valuebar"));
        fill(URect(handle, bar.top, handle + 3, bar.bottom), skin("valuebarhandle"));
        field(box, at);
    }

    // The theme's bevelled button face: light grey, a darker border and a
    // white top-left highlight inside it.
    void themeButton(const URect& button)
    {
        fill(button, grey(0xE4));
        frame(button, grey(0x8C));
        if (button.getWidth() <= 3 || button.getHeight() <= 3)
            return;
        const double l = button.left + 1.5, t = button.top + 1.5;
        const double r = button.right - 1.5, b = button.bottom - 1.5;
        line(l, b, l, t, grey(0xFF));
        line(l, t, r, t, grey(0xFF));
    }

    // A push switch: the button face over its whole area, the title centred
    // in the label font.
    void addPushSwitch(UView* view)
    {
        const URect at = placed(view);
        themeButton(at);
        UScheme& scheme = *UScheme::getDefaultScheme();
        UFont font(scheme.getFont(UScheme::kLabelFont));
        font.setColor(scheme.getColor(UScheme::kLabelColor));
        font.setMode(0);
        string(view->getName().text(), font, at, 0, 0);
    }

    // A bordered value box's arrows right of its field, 13 pixels wide and
    // grown with the field's border: two button faces, each with a three-row
    // arrow drawn with a one-pixel pen.
    void addValueBoxArrows(UValueBox* box)
    {
        constexpr int kArrowsWidth = 13;
        const URect at = placed(box);
        const int grow = border - 1;
        const URect area(at.right + 3, at.top - grow, at.right + kArrowsWidth + grow, at.bottom + grow);
        const int middle = area.top + area.getHeight() / 2;
        const URect up(area.left, area.top, area.right, middle);
        const URect down(area.left, middle, area.right, area.bottom);
        themeButton(up);
        themeButton(down);
        const UColor ink = box->getValue()->isEnabled() ? UColor(0)
                                                        : UScheme::getDefaultScheme()->getColor(UScheme::kLabelColorInactive);
        const int h = area.left + area.getWidth() / 2;
        const auto row = [&](int v, int half) { penLine(h - half, v, h + half, v, ink); };
        const int upMiddle = up.top + up.getHeight() / 2;
        row(upMiddle - 2, 0);
        row(upMiddle - 1, 1);
        row(upMiddle, 2);
        const int downMiddle = down.top + down.getHeight() / 2;
        row(downMiddle - 1, 2);
        row(downMiddle, 1);
        row(downMiddle + 1, 0);
    }

    // The theme's check box: a 14-pixel box with round corners centred
    // vertically, a tick when checked, the title after it on the baseline
    // that centres the label font's line.
    void addCheckBox(UCheckBoxBase* box)
    {
        constexpr int kSide = 14;
        const URect& f = box->getFrame();
        const bool live = box->isEnabled() && (box->getFlags() & UCheckBoxBase::kWindowActive);
        const bool pressed = live && box->isHilited();
        Op& face = ops.emplace_back();
        face.kind = Op::SmoothRound;
        face.x = f.left + 0.5;
        face.y = f.top + (f.getHeight() - kSide) / 2 + 0.5;
        face.w = kSide - 1;
        face.h = kSide - 1;
        face.radius = 2;
        rgbOf(grey(pressed ? 0xC8 : (live ? 0xFF : 0xF4)), face.rgb);
        rgbOf(grey(live ? 0x70 : 0xB8), face.edge);
        if (box->getControlValue() != 0)
        {
            Op& tick = ops.emplace_back();
            tick.kind = Op::SmoothTick;
            tick.x = f.left;
            tick.y = f.top + (f.getHeight() - kSide) / 2;
            tick.w = kSide;
            tick.h = kSide;
            rgbOf(grey(live ? 0x10 : 0x98), tick.rgb);
        }
        UScheme& scheme = *UScheme::getDefaultScheme();
        UFont font(scheme.getFont(UScheme::kLabelFont));
        font.setColor(scheme.getColor(box->isEnabled() ? UScheme::kLabelColor : UScheme::kLabelColorInactive));
        font.setMode(0);
        UFontInfo metrics;
        UFont::getFontMetrics(font, metrics);
        const int baseline = f.top + metrics.ascent + (f.getHeight() - metrics.ascent - metrics.descent) / 2;
        Op& title = ops.emplace_back();
        title.kind = Op::Text;
        title.layout = text.layout(font, box->getTitle());
        title.x = f.left + box->getBoxWidth() + UCheckBoxBase::kTitleOffset;
        title.y = baseline - double(pango_layout_get_baseline(title.layout)) / PANGO_SCALE;
        rgbOf(font.getColor(), title.rgb);
    }

    void addOptionMenu(UOptionMenu* menu)
    {
        const URect at = placed(menu);
        fieldFrame(at);
        URect button(at.right, at.top, at.right + menu->getArrowWidth(), at.bottom);
        button.inset(1 - border, 1 - border);
        button.left = at.right + 3;
        themeButton(button);
        // The arrow pointing down, in rows of 6, 4 and 2 pixels.
        const int h = button.left + (button.right - 1 - button.left) / 2 - 1;
        const int v = button.top + button.getHeight() / 2;
        penLine(h - 2, v - 1, h + 3, v - 1, UColor(0));
        penLine(h - 1, v, h + 2, v, UColor(0));
        penLine(h, v + 1, h + 1, v + 1, UColor(0));
        field(menu, at);
    }

    cairo_t* cr;
    tw::bench::StraightText text;
    double background[3] = {0, 0, 0};
    int border = 0;
    std::vector<Op> ops;
};

}  // namespace tw::bench
