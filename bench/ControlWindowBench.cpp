// A shown 1200 x 1300 window of 1,000 controls mixed as a set-up dialog mixes
// them: labels, bordered value boxes with a value bar, bordered option menus
// with their drop-down, check boxes, switches drawn from an alpha film strip,
// and one text edit with its field open (selection and caret). The whole
// window is invalidated and redrawn through the framework (event glue,
// themed frames, the scheme's fonts, the controls' own drawing) onto the
// window's surface, against the same pixels drawn straight with Cairo and
// Pango, with colours, layouts and positions worked out once as a careful
// hand-written renderer would. Target: at most 1.5 times the straight drawing.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "frame/UController.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/USwitch.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/UScheme.h"
#include "gui/graphics/UTextDrawing.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "platform/window/EditField.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;
using tw::bench::paintedBitmap;
using tw::bench::pixelDifference;
using tw::bench::preparedSurface;
using tw::bench::surfaceWords;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 1300;
constexpr int kGroupWidth = 300;
constexpr int kGroupHeight = 26;
constexpr int kGroupColumns = kWidth / kGroupWidth;
constexpr int kGroups = 200;  // five controls each
constexpr int kSwitch = 20;
constexpr int kSwitchFrames = 4;  // off and on, each plain and pressed
constexpr int kValueBoxStyle = UTextDisplay::kBorder | UValueBox::kHorizValueBar | UValueBox::kNoUpDown;
constexpr int kMenuStyle = UTextDisplay::kBorder;

// ---- The framework's side -----------------------------------------------------

UDIBitmap* switchStrip()
{
    return paintedBitmap(kSwitch, kSwitch * kSwitchFrames, [](int x, int yy, uint8* p) {
        const bool on = yy >= kSwitch * kSwitchFrames / 2;
        const int y = yy % kSwitch;
        const double dx = x + 0.5 - kSwitch / 2.0;
        const double dy = y + 0.5 - kSwitch / 2.0;
        const double r = dx * dx + dy * dy;
        p[0] = r < 81 ? 255 : (r < 100 ? 128 : 0);
        p[1] = on ? 60 : uint8(120 + y * 3);
        p[2] = on ? 200 : uint8(120 + y * 3);
        p[3] = on ? 90 : uint8(130 + y * 3);
    });
}

const char* kChoices[] = {"Dummy", "JACK", "ALSA", "Keyboard", "All MIDI Inputs", nullptr};

class ControlWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    ControlWindow() : BenchWindowHost(URect(0, 0, kWidth, kHeight), "setup"), strip(switchStrip())
    {
        for (int g = 0; g < kGroups; ++g)
        {
            const int h = (g % kGroupColumns) * kGroupWidth;
            const int v = (g / kGroupColumns) * kGroupHeight + 4;
            char text[32];
            std::snprintf(text, sizeof(text), "Port %d", g + 1);
            auto* name = new UStringValue(text);
            if (g == kGroups / 2)
            {
                edit = new UTextEdit(URect(h + 4, v, h + 60, v + 16), UTextDisplay::kBorder, name,
                                     nullptr, -1);
                add(edit);
            }
            else
                add(new UTextDisplay(URect(h + 4, v, h + 60, v + 16), UTextDisplay::kTransparent, name, nullptr, -1));
            name->release();
            auto* number = new UIntValue(0, 16);
            number->setValue(g % 17);
            add(new UValueBox(URect(h + 64, v - 2, h + 100, v + 22), kValueBoxStyle, number, nullptr, -1));
            number->release();
            auto* choice = new UStringListValue;
            choice->addStrings(kChoices);
            choice->setValue(g % 5);
            add(new UOptionMenu(URect(h + 108, v - 1, h + 200, v + 18), kMenuStyle, choice, nullptr, -1));
            choice->release();
            auto* flag = new UIntValue(0, 1);
            flag->setValue(g % 2);
            add(new UCheckBox(URect(h + 220, v, h + 270, v + 16), flag, "On"));
            auto* toggle = new UIntValue(0, 1);
            toggle->setValue((g / 2) % 2);
            add(new USwitch(URect(h + 274, v - 2, h + 274 + kSwitch, v - 2 + kSwitch), toggle, strip,
                            USwitchBase::kOnOff));
            flag->release();
            toggle->release();
        }
        UController::getController()->setFocusView(edit);
        redrawAll();
    }
    ~ControlWindow() { strip->release(); }
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    void redrawAll()
    {
        window->invalidate(URect(0, 0, kWidth, kHeight));
        tp::renderView(window->getRootView());
    }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }
    uint32 backgroundColour()
    {
        URGBColor rgb;
        window->getBackColor().getColor().getRGBColor(rgb);
        return (uint32(rgb.red >> 8) << 16) | (uint32(rgb.green >> 8) << 8) | uint32(rgb.blue >> 8);
    }

    std::vector<UControl*> controls;
    UTextEdit* edit = nullptr;
    UDIBitmap* strip;

private:
    void add(UControl* control)
    {
        window->addSubView(control);
        controls.push_back(control);
    }
};

// ---- The straight side: Cairo and Pango by hand --------------------------------

void rgbOf(const UColor& color, double* rgb)
{
    URGBColor c;
    color.getRGBColor(c);
    rgb[0] = c.red / 65535.0;
    rgb[1] = c.green / 65535.0;
    rgb[2] = c.blue / 65535.0;
}

// The selection behind an open field's text.
constexpr uint32 kSelection = 0xB4D5FEu;

class Straight
{
public:
    Straight(ControlWindow& window, cairo_surface_t* target) : cr(cairo_create(target))
    {
        rgbOf(window.window->getBackColor().getColor(), background);
        UScheme& scheme = *UScheme::getDefaultScheme();
        border = scheme.getMetric(UScheme::kDataFieldBorder);
        for (UControl* control : window.controls)
        {
            const size_t first = ops.size();
            add(control, window, scheme);
            clipToFrame(control, first);
        }
    }
    ~Straight()
    {
        for (Op& op : ops)
            if (op.layout)
                g_object_unref(op.layout);
        if (strip)
            cairo_surface_destroy(strip);
        cairo_destroy(cr);
    }
    Straight(const Straight&) = delete;
    Straight& operator=(const Straight&) = delete;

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
                cairo_set_source_rgb(cr, op.rgb[0], op.rgb[1], op.rgb[2]);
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
                cairo_set_source_surface(cr, strip, op.x, op.y - op.sourceTop);
                cairo_rectangle(cr, op.x, op.y, op.w, op.h);
                cairo_fill(cr);
                break;
            }
        cairo_surface_flush(cairo_get_target(cr));
    }

private:
    struct Op
    {
        enum Kind
        {
            Fill,
            Line,   // x, y to w, h
            Frame,  // a stroked rectangle
            Text,   // at x, y: the layout's top left
            Picture,
            Clip,     // to x, y, w, h until the next Unclip
            Unclip,
        } kind = Fill;
        double x = 0, y = 0, w = 0, h = 0;
        double rgb[3] = {0, 0, 0};
        PangoLayout* layout = nullptr;
        int sourceTop = 0;
    };

    void add(UControl* control, ControlWindow& window, UScheme& scheme)
    {
        if (control == window.edit)
            addOpenEdit(window.edit);
        else if (auto* box = dynamic_cast<UValueBox*>(control))
            addValueBox(box, scheme);
        else if (auto* menu = dynamic_cast<UOptionMenu*>(control))
            addOptionMenu(menu);
        else if (auto* check = dynamic_cast<UCheckBox*>(control))
            addCheckBox(check, scheme);
        else if (auto* flip = dynamic_cast<USwitch*>(control))
            addSwitch(flip, window.strip);
        else
            addDisplay(static_cast<UTextDisplay*>(control));
    }

    void fill(const URect& r, const UColor& color)
    {
        Op op;
        op.kind = Op::Fill;
        op.x = r.left;
        op.y = r.top;
        op.w = r.getWidth();
        op.h = r.getHeight();
        rgbOf(color, op.rgb);
        ops.push_back(op);
    }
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
    void clip(const URect& r)
    {
        Op op;
        op.kind = Op::Clip;
        op.x = r.left;
        op.y = r.top;
        op.w = r.getWidth();
        op.h = r.getHeight();
        ops.push_back(op);
    }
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

    void addOptionMenu(UOptionMenu* menu)
    {
        const URect at = placed(menu);
        fieldFrame(at);
        URect button(at.right, at.top, at.right + menu->getArrowWidth(), at.bottom);
        button.inset(1 - border, 1 - border);
        button.left = at.right + 3;
        fill(button, grey(0xE4));
        frame(button, grey(0x8C));
        const double l = button.left + 1.5, t = button.top + 1.5;
        const double r = button.right - 1.5, b = button.bottom - 1.5;
        line(l, b, l, t, grey(0xFF));
        line(l, t, r, t, grey(0xFF));
        // The arrow pointing down, in rows of 6, 4 and 2 pixels.
        const int h = button.left + (button.right - 1 - button.left) / 2 - 1;
        const int v = button.top + button.getHeight() / 2;
        penLine(h - 2, v - 1, h + 3, v - 1, UColor(0));
        penLine(h - 1, v, h + 2, v, UColor(0));
        penLine(h, v + 1, h + 1, v + 1, UColor(0));
        field(menu, at);
    }

    void addCheckBox(UCheckBox* check, UScheme& scheme)
    {
        const URect at = placed(check);
        const int size = scheme.getMetric(UScheme::kCheckBoxHeight);
        const int top = at.top + (at.getHeight() - size) / 2;
        const URect box(at.left, top, at.left + size, top + size);
        fill(box, UColor(1));
        const UColor ink = scheme.getColor(UScheme::kLabelColor);
        frame(box, ink);
        if (check->isChecked())
        {
            penLine(box.left + 3, box.top + size / 2, box.left + size / 2 - 1, box.bottom - 4, ink);
            penLine(box.left + size / 2 - 1, box.bottom - 4, box.right - 3, box.top + 3, ink);
        }
        UFont font = scheme.getFont(UScheme::kLabelFont);
        font.setColor(ink);
        string(check->getTitle(), font, URect(at.left + size + 1, at.top, at.right, at.bottom), UDrawDevice::kAlignLeft,
               4);
    }

    void addSwitch(USwitch* flip, UDIBitmap* pictures)
    {
        if (!strip)
            strip = preparedSurface(pictures, tw::bench::keepPixel);
        const URect at = placed(flip);
        Op op;
        op.kind = Op::Picture;
        op.x = at.left;
        op.y = at.top;
        op.w = at.getWidth();
        op.h = at.getHeight();
        op.sourceTop = flip->getFrameIndex() * flip->getFrameHeight();
        ops.push_back(op);
    }

    void addOpenEdit(UTextEdit* edit)
    {
        const URect at = placed(edit);
        fieldFrame(at);
        tp::EditField* open = edit->getCell().getField();
        fill(at, edit->getCell().getBrush().getColor());
        UFont font(*edit->getFont());
        const int margin = edit->getTextMargin();
        const auto prefix = [&](int characters) {
            return UFont::getStringWidth(font, open->getDisplayFrameworkText(characters).c_str());
        };
        const int start = at.left + margin;
        if (open->getSelectionStart() != open->getSelectionEnd())
            fill(URect(start + prefix(open->getSelectionStart()), at.top + 1, start + prefix(open->getSelectionEnd()),
                       at.bottom - 1),
                 UColor(kSelection));
        string(open->getDisplayFrameworkText().c_str(), font, at, UDrawDevice::kAlignLeft, margin);
        const int caret = start + prefix(open->getCaret());
        penLine(caret, at.top + 2, caret, at.bottom - 2, font.getColor());
    }

    cairo_t* cr;
    tw::bench::StraightText text;
    cairo_surface_t* strip = nullptr;
    double background[3] = {0, 0, 0};
    int border = 0;
    std::vector<Op> ops;
};

// ---- Both sides give the same pixels -----------------------------------------------

// The whole window, the open field's selection and caret included, within
// one step per channel (text antialiasing).

std::string checkSameAsStraight(ControlWindow& window)
{
    window.redrawAll();
    const std::vector<uint32_t> ours = surfaceWords(window.surface(), kWidth, kHeight);
    Straight straight(window, window.surface());
    straight.draw();
    return pixelDifference(ours, surfaceWords(window.surface(), kWidth, kHeight), kWidth);
}

void redrawControlWindow(benchmark::State& state)
{
    ControlWindow window;
    if (const std::string why = checkSameAsStraight(window); !why.empty())
        state.SkipWithError(("the framework's pixels differ from the straight drawing: " + why).c_str());
    for (auto _ : state)
        window.redrawAll();
    state.SetItemsProcessed(state.iterations() * int64_t(window.controls.size()));
}

void drawControlWindowWithCairo(benchmark::State& state)
{
    ControlWindow window;
    Straight straight(window, window.surface());
    for (auto _ : state)
        straight.draw();
    state.SetItemsProcessed(state.iterations() * int64_t(window.controls.size()));
}

}  // namespace

BENCHMARK(redrawControlWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawControlWindowWithCairo)->Unit(benchmark::kMicrosecond);
