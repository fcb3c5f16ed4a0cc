// Laying out a 1,000-cell table: a table-style column of 40 row/columns of
// 25 children each, whose k-th children take the largest width of their
// column and are then stacked along their row, against computing the same
// rectangles in a plain loop over arrays. Both run in the steady state a
// window sees on each relayout (the rectangles already hold), and, as a
// figure only, from scratch (every child back at the origin first).
// Target: at most 2 times the plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "gui/graphics/URect.h"
#include "gui/layout/URowColumn.h"

namespace {

constexpr int kRows = 40;
constexpr int kCells = 25;
constexpr int kCellHeight = 14;
constexpr int kSpacing = 2;

int cellWidth(int row, int cell)
{
    return 10 + (row * 7 + cell * 13) % 30;
}

struct Table
{
    Table()
    {
        table = new URowColumn(URect(0, 0, 800, 600), UViewLayouter::kColumn | UViewLayouter::kTable);
        for (int r = 0; r < kRows; ++r)
        {
            auto* row = new URowColumn(URect(0, r * (kCellHeight + kSpacing), 1, r * (kCellHeight + kSpacing) + 1),
                                       UViewLayouter::kRow);
            row->suspended = true;
            row->setMargins(0, 0, kSpacing, 0);
            for (int c = 0; c < kCells; ++c)
                row->addSubView(new UView(URect(0, 0, cellWidth(r, c), kCellHeight)));
            row->suspended = false;
            table->addSubView(row);
            rows.push_back(row);
        }
    }
    ~Table() { table->release(); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void layout()
    {
        table->layout();
        for (URowColumn* row : rows)
            row->layout();
    }
    void resetCells()
    {
        for (int r = 0; r < kRows; ++r)
        {
            int c = 0;
            for (UView* cell = rows[size_t(r)]->getFirstSubView(); cell; cell = rows[size_t(r)]->getNextSubView(cell))
                cell->setFrameRect(URect(0, 0, cellWidth(r, c++), kCellHeight));
        }
    }

    URowColumn* table = nullptr;
    std::vector<URowColumn*> rows;
};

struct PlainRect
{
    int left, top, right, bottom;
};

// The same rectangles from the same widths, as a hand-written loop would.
void computeTable(const std::array<std::array<int, kCells>, kRows>& widths, std::vector<PlainRect>& rects)
{
    std::array<int, kCells> extents{};
    for (const auto& row : widths)
        for (int c = 0; c < kCells; ++c)
            extents[size_t(c)] = std::max(extents[size_t(c)], row[size_t(c)]);
    size_t i = 0;
    for (int r = 0; r < kRows; ++r)
    {
        int x = 0;
        for (int c = 0; c < kCells; ++c)
        {
            rects[i++] = PlainRect{x, 0, x + extents[size_t(c)], kCellHeight};
            x += extents[size_t(c)] + kSpacing;
        }
    }
}

void layoutTable(benchmark::State& state)
{
    Table table;
    table.layout();
    for (auto _ : state)
    {
        table.layout();
        benchmark::DoNotOptimize(table.rows.back()->getLastSubView()->getFrame().right);
    }
}
BENCHMARK(layoutTable);

void computeTableRects(benchmark::State& state)
{
    std::array<std::array<int, kCells>, kRows> widths{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCells; ++c)
            widths[size_t(r)][size_t(c)] = cellWidth(r, c);
    std::vector<PlainRect> rects(kRows * kCells);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(widths.data());
        computeTable(widths, rects);
        benchmark::DoNotOptimize(rects.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(computeTableRects);

void layoutTableFromScratch(benchmark::State& state)
{
    Table table;
    for (auto _ : state)
    {
        state.PauseTiming();
        table.resetCells();
        state.ResumeTiming();
        table.layout();
        benchmark::DoNotOptimize(table.rows.back()->getLastSubView()->getFrame().right);
    }
}
BENCHMARK(layoutTableFromScratch);

}  // namespace
