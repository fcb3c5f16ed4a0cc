// A 10,000-row list of three columns (a text, an icon, a coloured label with
// its text; a grid, one row selected) in a scroll view of a shown 420 x 600
// window, scrolled one page (30 of its 33 rows of 18 pixels) through the
// framework: the value edited, the content moved, the still-visible rows
// copied on the window's pixels and the uncovered rows drawn from the draw
// event. Against drawing the newly visible rows straight with Cairo and
// Pango on the same surface, with one Pango layout whose text is set per
// row, as a careful hand-written list would. Target: at most 1.5 times the
// straight drawing.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "core/FDependencies.h"
#include "gui/controls/UScrollValue.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UScrollView.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;

namespace {

constexpr int kRows = 10000;
constexpr int kRowHeight = 18;
constexpr int kWidth = 420;
constexpr int kHeight = 600;
constexpr int kTextRight = 100;
constexpr int kIconRight = 115;
constexpr int kIcon = 16;
constexpr int kSelectedRow = 7;
const char* const kLabels[] = {"Out L", "Out R", "Aux 1", "Aux 2"};
constexpr uint32 kLabelColours[] = {0xE05050, 0x5070E0, 0x50B060, 0xD0A030};
constexpr uint32 kSelection = 0x3875D7;
constexpr uint32 kGrid = 0xD0D0D0;
constexpr uint32 kStripe = 0xF4F4F4;

uint32 rowBackground(int row)
{
    return row == kSelectedRow ? kSelection : (row % 2 ? kStripe : 0xFFFFFF);
}

UDIBitmap* iconBitmap()
{
    return tw::bench::paintedBitmap(kIcon, kIcon, [](int x, int y, uint8* p) {
        const bool inside = x > 1 && x < kIcon - 2 && y > 1 && y < kIcon - 2;
        p[0] = 255;
        p[1] = inside ? uint8(60 + x * 8) : 40;
        p[2] = inside ? uint8(90 + y * 6) : 40;
        p[3] = inside ? 200 : 40;
    });
}

// The rows, drawn through the view's draw port: only those the update meets.
class RowsView : public UView
{
public:
    RowsView(UDIBitmap* picture, const UFont& listFont)
        : UView(URect(0, 0, kWidth, kRows * kRowHeight)), icon(picture), font(listFont)
    {
    }
    CmObject* clone() const override { return nullptr; }
    bool draw(const URect& update) override
    {
        UDrawPort port(this);
        port.setFont(font);
        const int first = std::max(0, update.top / kRowHeight);
        const int last = std::min(kRows - 1, (update.bottom - 1) / kRowHeight);
        char text[32];
        for (int row = first; row <= last; ++row)
        {
            const int y = row * kRowHeight;
            port.setBrush(UBrush(UColor(rowBackground(row))));
            port.fillRect(URect(0, y, kWidth, y + kRowHeight));
            std::snprintf(text, sizeof(text), "Channel %d", row + 1);
            port.drawString(text, URect(0, y, kTextRight, y + kRowHeight), UDrawDevice::kAlignLeft, 4);
            port.drawBitmap(icon, UPoint(kTextRight, y + 1), 0);
            port.setBrush(UBrush(UColor(kLabelColours[row % 4])));
            port.fillRect(URect(kIconRight + 2, y + 2, kIconRight + 60, y + kRowHeight - 2));
            port.drawString(kLabels[row % 4], URect(kIconRight + 60, y, kWidth, y + kRowHeight), UDrawDevice::kAlignLeft,
                            4);
            port.setPenColor(int(kGrid));
            port.setPen(UPen(UColor(kGrid)));
            port.moveTo(UPoint(0, y + kRowHeight - 1));
            port.lineTo(UPoint(kWidth - 1, y + kRowHeight - 1));
            port.moveTo(UPoint(kTextRight - 1, y));
            port.lineTo(UPoint(kTextRight - 1, y + kRowHeight - 1));
            port.moveTo(UPoint(kIconRight, y));
            port.lineTo(UPoint(kIconRight, y + kRowHeight - 1));
        }
        return true;
    }

private:
    UDIBitmap* icon;
    UFont font;
};

class ListWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    ListWindow() : BenchWindowHost(URect(0, 0, kWidth, kHeight), "list"), icon(iconBitmap())
    {
        rows = new RowsView(icon, scheme->getFont(UScheme::kListFont));
        view = new UScrollView(URect(0, 0, kWidth, kHeight), 0, 0, rows);
        view->setScrollUnits(0, kRowHeight);
        window->addSubView(view);
        window->invalidate(URect(0, 0, kWidth, kHeight));
        tp::renderView(window->getRootView());
        value = static_cast<UScrollValue*>(view->getVerticalScrollValue());
    }
    ~ListWindow() { icon->release(); }
    ListWindow(const ListWindow&) = delete;
    ListWindow& operator=(const ListWindow&) = delete;

    // One page down, through rows not drawn lately (their texts are laid
    // out afresh, as on a first look at the list).
    void scrollOnePage()
    {
        value->setValue(value->getValue() + value->getPageStep());
        FDependencies::instance()->deliverDeferredChanges();
        tp::renderView(window->getRootView());
    }
    bool atEnd() const { return value->getValue() + value->getPageStep() > value->getMax(); }
    // Back to the top (not timed).
    void rewind()
    {
        value->setValue(0);
        FDependencies::instance()->deliverDeferredChanges();
        tp::renderView(window->getRootView());
    }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }

    UDIBitmap* icon;
    RowsView* rows = nullptr;
    UScrollView* view = nullptr;
    UScrollValue* value = nullptr;
};

// ---- The straight side --------------------------------------------------------------

void setRgb(cairo_t* cr, uint32 rgb)
{
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

class Straight
{
public:
    Straight(ListWindow& list, cairo_surface_t* target)
        : cr(cairo_create(target)), icon(tw::bench::preparedSurface(list.icon, tw::bench::keepPixel))
    {
        const UFont font = UScheme::getDefaultScheme()->getFont(UScheme::kListFont);
        layout = text.layout(font, "Channel 1");
    }
    ~Straight()
    {
        g_object_unref(layout);
        cairo_surface_destroy(icon);
        cairo_destroy(cr);
    }
    Straight(const Straight&) = delete;
    Straight& operator=(const Straight&) = delete;

    // The rows first .. first + count - 1 at the window's rows from `top`.
    void drawRows(int first, int count, int top)
    {
        char chars[32];
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        for (int i = 0; i < count; ++i)
        {
            const int row = first + i;
            const double y = top + i * kRowHeight;
            setRgb(cr, rowBackground(row));
            cairo_rectangle(cr, 0, y, kWidth, kRowHeight);
            cairo_fill(cr);
            std::snprintf(chars, sizeof(chars), "Channel %d", row + 1);
            showText(chars, 4, y);
            cairo_set_source_surface(cr, icon, kTextRight, y + 1);
            cairo_rectangle(cr, kTextRight, y + 1, kIcon, kIcon);
            cairo_fill(cr);
            setRgb(cr, kLabelColours[row % 4]);
            cairo_rectangle(cr, kIconRight + 2, y + 2, 58, kRowHeight - 4);
            cairo_fill(cr);
            showText(kLabels[row % 4], kIconRight + 64, y);
            setRgb(cr, kGrid);
            cairo_move_to(cr, 0, y + kRowHeight - 0.5);
            cairo_line_to(cr, kWidth, y + kRowHeight - 0.5);
            cairo_move_to(cr, kTextRight - 0.5, y);
            cairo_line_to(cr, kTextRight - 0.5, y + kRowHeight);
            cairo_move_to(cr, kIconRight + 0.5, y);
            cairo_line_to(cr, kIconRight + 0.5, y + kRowHeight);
            cairo_stroke(cr);
        }
        cairo_surface_flush(cairo_get_target(cr));
    }

private:
    void showText(const char* chars, double x, double rowTop)
    {
        pango_layout_set_text(layout, chars, -1);
        int height = 0;
        pango_layout_get_pixel_size(layout, nullptr, &height);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x, rowTop + (kRowHeight - height) / 2);
        pango_cairo_show_layout(cr, layout);
    }

    cairo_t* cr;
    cairo_surface_t* icon;
    tw::bench::StraightText text;
    PangoLayout* layout = nullptr;
};

void scrollListOnePage(benchmark::State& state)
{
    ListWindow list;
    const int page = list.value->getPageStep();
    if (page != 30 || list.value->getVisibleSize() != 33)
        state.SkipWithError("the list does not show 33 rows with a page of 30");
    for (auto _ : state)
    {
        if (list.atEnd())
        {
            state.PauseTiming();
            list.rewind();
            state.ResumeTiming();
        }
        list.scrollOnePage();
    }
    state.SetItemsProcessed(state.iterations() * page);
}

void drawNewRowsWithCairo(benchmark::State& state)
{
    ListWindow list;
    Straight straight(list, list.surface());
    const int page = list.value->getPageStep();
    int first = 3;
    for (auto _ : state)
    {
        // The rows a page down uncovers, at the bottom of the window.
        first = first + 33 + page > kRows ? 33 : first + page;
        straight.drawRows(first, page, kHeight - page * kRowHeight);
    }
    state.SetItemsProcessed(state.iterations() * page);
}

}  // namespace

BENCHMARK(scrollListOnePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawNewRowsWithCairo)->Unit(benchmark::kMicrosecond);
