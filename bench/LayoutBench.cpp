// Laying out a 1,000-cell table: a table-style column of 40 row/columns of
// 25 children each, whose k-th children take the largest width of their
// column and are then stacked along their row, against computing the same
// rectangles in a plain loop over arrays and storing them. Three cases: the
// steady state a window sees on each relayout (the rectangles already
// hold); the relayout after the cells' contents changed (every cell given
// its new natural width where it stands, as after a change of language or
// font, so that the columns change and every cell moves), against the plain
// loop over the same two sets of widths; and, as a figure only, from scratch
// (every child back at the origin first). The cells' new natural widths are
// set outside the timing, in the baseline's case as in ours.
// Target: at most 2 times the plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "containers/CmContainer.h"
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

// Two sets of natural widths whose columns are each of their own width and
// differ from one set to the other.
int changingCellWidth(int set, int row, int cell)
{
    return set == 0 ? 10 + (row * 7 + cell * 13) % (20 + cell % 7) : 8 + (row * 5 + cell * 3) % (16 + cell * 3 % 11);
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
    // As an owner batches it: a row that restacks to a new width asks the
    // table to place it, and the table, suspended meanwhile, does not lay
    // out all its rows again for each one.
    void layoutBatched()
    {
        table->layout();
        table->suspended = true;
        for (URowColumn* row : rows)
            row->layout();
        table->suspended = false;
    }
    // Each cell keeps its place and takes the natural width of the set.
    void setNaturalWidths(int set)
    {
        for (int r = 0; r < kRows; ++r)
        {
            int c = 0;
            for (UView* cell = rows[size_t(r)]->getFirstSubView(); cell; cell = rows[size_t(r)]->getNextSubView(cell))
            {
                const URect& frame = cell->getFrame();
                cell->setFrameRect(
                    URect(frame.left, frame.top, frame.left + changingCellWidth(set, r, c++), frame.bottom));
            }
        }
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

using Widths = std::array<std::array<int, kCells>, kRows>;

// The same rectangles from the same widths, as a hand-written loop would.
void computeTable(const Widths& widths, std::vector<PlainRect>& rects)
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

// A figure only, the floor under any layout through the view tree: one walk
// over each row's sub-views reading every cell's frame into the rectangles.
// The steady relayout walks the cells three times (the table's two passes
// and the row's own stacking).
void walkTableCells(benchmark::State& state)
{
    Table table;
    table.layout();
    std::vector<PlainRect> rects(kRows * kCells);
    for (auto _ : state)
    {
        size_t i = 0;
        for (URowColumn* row : table.rows)
        {
            CmIterator* walk = row->newSubViewIterator();
            while (walk && !walk->isDone())
            {
                const URect& frame = static_cast<UView*>(walk->next())->getFrame();
                rects[i++] = PlainRect{frame.left, frame.top, frame.right, frame.bottom};
            }
            delete walk;
        }
        benchmark::DoNotOptimize(rects.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(walkTableCells);

void computeTableRects(benchmark::State& state)
{
    Widths widths{};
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

void relayoutWithNewWidths(benchmark::State& state, bool batched)
{
    Table table;
    table.layout();
    int set = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        set = 1 - set;
        table.setNaturalWidths(set);
        state.ResumeTiming();
        if (batched)
            table.layoutBatched();
        else
            table.layout();
        benchmark::DoNotOptimize(table.rows.back()->getLastSubView()->getFrame().right);
    }
}

void relayoutTableWithNewWidths(benchmark::State& state)
{
    relayoutWithNewWidths(state, true);
}
BENCHMARK(relayoutTableWithNewWidths);

// A figure only: unbatched, each of the 40 rows that restacks to a new
// width makes the table lay out its 1,000 cells again.
void relayoutTableWithNewWidthsUnbatched(benchmark::State& state)
{
    relayoutWithNewWidths(state, false);
}
BENCHMARK(relayoutTableWithNewWidthsUnbatched);

void computeTableRectsWithNewWidths(benchmark::State& state)
{
    std::array<Widths, 2> sets{};
    for (int set = 0; set < 2; ++set)
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCells; ++c)
                sets[size_t(set)][size_t(r)][size_t(c)] = changingCellWidth(set, r, c);
    std::vector<PlainRect> rects(kRows * kCells);
    int set = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        set = 1 - set;
        benchmark::DoNotOptimize(sets[size_t(set)].data());
        state.ResumeTiming();
        computeTable(sets[size_t(set)], rects);
        benchmark::DoNotOptimize(rects.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(computeTableRectsWithNewWidths);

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
