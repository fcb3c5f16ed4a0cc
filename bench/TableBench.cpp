// Tables. Scrolling: a shown 600 x 420 window holding a table of 10,000 rows
// in three columns (a text, a 16 x 16 icon, a coloured label with its text;
// grid lines, one row selected) is scrolled one page at a time (the value
// edited, the change delivered, the content moved, the uncovered rows drawn)
// against drawing a page of newly visible rows straight with Cairo and Pango
// on the same surface, layouts made per row as a careful hand-written
// renderer would. The scroll view copies the rows still visible on screen
// and draws only the uncovered ones.
// Target: at most 1.5 times the straight drawing.
// Row look-ups: UScale answering the row under a pixel and the top of a row
// over 100,000 rows with 1,000 rows of their own size, against a binary
// search over a prefix-sum array of the same rows. Target: at most 2 times.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "core/FDependencies.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/UScale.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixDef.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UValue.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;

namespace {

constexpr int kRows = 10000;
constexpr int kRowHeight = 20;
constexpr int kWidth = 600;
constexpr int kHeight = 420;
constexpr int kHeaderHeight = 16;
constexpr int kTextWidth = 200;
constexpr int kIconWidth = 40;
constexpr int kLabelWidth = 240;
constexpr int kIcon = 16;

uint32 labelColour(int row)
{
    static const uint32 colours[] = {0xF0C0C0u, 0xC0F0C0u, 0xC0C0F0u, 0xF0F0C0u};
    return colours[row % 4];
}

std::string rowText(int row)
{
    char text[32];
    std::snprintf(text, sizeof text, "Output %d", row + 1);
    return text;
}

std::string labelText(int row)
{
    static const char* labels[] = {"Left", "Right", "Centre", "Surround"};
    return labels[row % 4];
}

UDIBitmap* iconBitmap()
{
    return tw::bench::paintedBitmap(kIcon, kIcon, [](int x, int y, uint8* p) {
        p[0] = 255;
        p[1] = uint8(40 + x * 10);
        p[2] = uint8(80 + y * 8);
        p[3] = 160;
    });
}

// The three columns: text, icon, coloured label.
class BenchTableDef : public UMatrixDef
{
public:
    explicit BenchTableDef(UDIBitmap* icon) : icon(icon) {}
    CmObject* clone() const override { return nullptr; }
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override
    {
        if (column == 0) {
            port.drawString(rowText(row).c_str(), cell, 1, 4);
        } else if (column == 1) {
            const int32 left = cell.left + (cell.getWidth() - kIcon) / 2;
            const int32 top = cell.top + (cell.getHeight() - kIcon) / 2;
            port.drawBitmapRect(icon, URect(0, 0, kIcon, kIcon), URect(left, top, left + kIcon, top + kIcon), 0);
        } else {
            port.setBrush(UBrush(UColor(labelColour(row))));
            port.fillRect(URect(cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2));
            port.drawString(labelText(row).c_str(), cell, 1, 6);
        }
        return true;
    }
    UDIBitmap* icon;
};

class TableWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    TableWindow() : BenchWindowHost(URect(0, 0, kWidth, kHeight), "table"), icon(iconBitmap())
    {
        auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
        columns->addColumn(kTextWidth, "Name", -1, 0);
        columns->addColumn(kIconWidth, "", -1, 0);
        columns->addColumn(kLabelWidth, "Label", -1, 0);
        const uint64 style = UMatrixView::kTitle | UMatrixView::kSelect | UMatrixView::kVerticalLines |
                             UMatrixView::kHorizontalLines;
        table = new UMatrixView(URect(0, 0, kWidth, kHeight), style, new BenchTableDef(icon), columns, kHeaderHeight,
                                0);
        window->addSubView(table);
        table->setRowHeight(kRowHeight);
        table->setScrollUnits(-1, kRowHeight);
        table->setRowCount(kRows);
        table->selectRow(3);
        redrawAll();
    }
    ~TableWindow() { icon->release(); }
    TableWindow(const TableWindow&) = delete;
    TableWindow& operator=(const TableWindow&) = delete;

    void redrawAll()
    {
        window->invalidate(URect(0, 0, kWidth, kHeight));
        tp::renderView(window->getRootView());
    }
    int pageRows() const { return (kHeight - kHeaderHeight) / kRowHeight; }
    // One page on: the value edited, its change delivered (the content
    // moves), the window's invalid area drawn.
    void scrollPage()
    {
        UValue* value = table->getVerticalScrollValue();
        int next = value->getValue() + pageRows();
        if (next > value->getMax())
            next = 0;
        value->setValue(next);
        FDependencies::instance()->deliverDeferredChanges();
        tp::renderView(window->getRootView());
    }
    cairo_surface_t* surface() const { return tp::getWindowSurface(window->getWindowRef()); }

    UMatrixView* table = nullptr;
    UDIBitmap* icon;
};

// A page of rows drawn straight: background, selection, the three cells with
// text laid out per row, the icon from a prepared surface, grid lines.
class StraightRows
{
public:
    StraightRows(TableWindow& window, cairo_surface_t* target)
        : cr(cairo_create(target)), icon(tw::bench::preparedSurface(window.icon, tw::bench::keepPixel)),
          font(UScheme::getDefaultScheme()->getFont(UScheme::kListFont))
    {
    }
    ~StraightRows()
    {
        cairo_surface_destroy(icon);
        cairo_destroy(cr);
    }
    StraightRows(const StraightRows&) = delete;
    StraightRows& operator=(const StraightRows&) = delete;

    void drawPage(int firstRow, int rows)
    {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        for (int i = 0; i < rows; ++i) {
            const int row = firstRow + i;
            const double top = kHeaderHeight + i * kRowHeight;
            cairo_set_source_rgb(cr, row == 3 ? 0.7 : 1.0, row == 3 ? 0.8 : 1.0, 1.0);
            cairo_rectangle(cr, 0, top, kWidth, kRowHeight);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
            cairo_move_to(cr, 0, top + kRowHeight - 0.5);
            cairo_line_to(cr, kWidth, top + kRowHeight - 0.5);
            cairo_stroke(cr);
            text(rowText(row).c_str(), 4, top);
            cairo_set_source_surface(cr, icon, kTextWidth + (kIconWidth - kIcon) / 2,
                                     top + (kRowHeight - kIcon) / 2);
            cairo_rectangle(cr, kTextWidth + (kIconWidth - kIcon) / 2, top + (kRowHeight - kIcon) / 2, kIcon, kIcon);
            cairo_fill(cr);
            const uint32 c = labelColour(row);
            cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
            cairo_rectangle(cr, kTextWidth + kIconWidth + 2, top + 2, kLabelWidth - 4, kRowHeight - 5);
            cairo_fill(cr);
            text(labelText(row).c_str(), kTextWidth + kIconWidth + 6, top);
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
            for (const int x : {kTextWidth, kTextWidth + kIconWidth, kTextWidth + kIconWidth + kLabelWidth}) {
                cairo_move_to(cr, x - 0.5, top);
                cairo_line_to(cr, x - 0.5, top + kRowHeight);
            }
            cairo_stroke(cr);
        }
        cairo_surface_flush(cairo_get_target(cr));
    }

private:
    void text(const char* chars, double x, double top)
    {
        PangoLayout* layout = straight.layout(font, chars);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x, top + 3);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
    }

    cairo_t* cr;
    cairo_surface_t* icon;
    UFont font;
    tw::bench::StraightText straight;
};

void scrollTablePage(benchmark::State& state)
{
    TableWindow window;
    for (auto _ : state)
        window.scrollPage();
    state.SetItemsProcessed(state.iterations() * window.pageRows());
}
BENCHMARK(scrollTablePage)->Unit(benchmark::kMicrosecond);

void drawNewRowsWithCairo(benchmark::State& state)
{
    TableWindow window;
    StraightRows straight(window, window.surface());
    int first = 0;
    for (auto _ : state) {
        straight.drawPage(first, window.pageRows());
        first = (first + window.pageRows()) % (kRows - window.pageRows());
    }
    state.SetItemsProcessed(state.iterations() * window.pageRows());
}
BENCHMARK(drawNewRowsWithCairo)->Unit(benchmark::kMicrosecond);

// ---- row look-ups ---------------------------------------------------------------------

constexpr int kScaleRows = 100000;
constexpr int kTabs = 1000;
constexpr int kLookups = 1024;

struct ScaleRows
{
    ScaleRows() : scale(new UScale(1.0, 0.0, 1.0))
    {
        scale->setNotify(false);
        scale->setDefaultSize(kRowHeight);
        std::mt19937 random(7);
        std::vector<int> rows;
        for (int i = 0; i < kTabs; ++i)
            rows.push_back(int(random() % kScaleRows) + 1);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // Set in order with their final numbers: a tab moves only the tabs
        // behind it, and there are none yet.
        for (int row : rows)
            sizes.emplace_back(row, 10 + row % 50);
        for (const auto& [row, size] : sizes)
            scale->setTab(row, size);
        // The baseline's prefix sums of every row's bottom edge.
        bottoms.resize(kScaleRows);
        long long edge = 0;
        size_t next = 0;
        for (int row = 1; row <= kScaleRows; ++row) {
            int size = kRowHeight;
            if (next < sizes.size() && sizes[next].first == row)
                size = sizes[next++].second;
            edge += size;
            bottoms[size_t(row - 1)] = edge;
        }
        for (int i = 0; i < kLookups; ++i)
            pixels.push_back(int(random() % unsigned(edge)));
        for (int i = 0; i < kLookups; ++i)
            indexes.push_back(int(random() % kScaleRows));
        int32 check = 0;
        scale->getPosition(kScaleRows, check);
        consistent = check == edge;
    }
    ~ScaleRows() { scale->release(); }
    ScaleRows(const ScaleRows&) = delete;
    ScaleRows& operator=(const ScaleRows&) = delete;

    UScale* scale;
    std::vector<std::pair<int, int>> sizes;
    std::vector<long long> bottoms;
    std::vector<int> pixels;
    std::vector<int> indexes;
    bool consistent = false;
};

void scaleLookups(benchmark::State& state)
{
    ScaleRows rows;
    if (!rows.consistent)
        state.SkipWithError("the scale's rows differ from the prefix sums");
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            int32 row = 0;
            rows.scale->getRowAt(rows.pixels[size_t(i)], row);
            int32 top = 0;
            rows.scale->getPosition(rows.indexes[size_t(i)], top);
            sum += row + top;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups * 2);
}
BENCHMARK(scaleLookups);

void prefixSumLookups(benchmark::State& state)
{
    ScaleRows rows;
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            const auto found = std::upper_bound(rows.bottoms.begin(), rows.bottoms.end(),
                                                static_cast<long long>(rows.pixels[size_t(i)]));
            const int index = rows.indexes[size_t(i)];
            const long long top = index > 0 ? rows.bottoms[size_t(index - 1)] : 0;
            sum += (found - rows.bottoms.begin()) + top;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups * 2);
}
BENCHMARK(prefixSumLookups);

}  // namespace
