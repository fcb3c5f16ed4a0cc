// Rectangles and pixel regions of the window layer.
#include "platform/window/WindowGeometry.h"

#include <algorithm>

namespace tw::platform {

namespace {

// The parts of `rect` outside `cut`, at most four, appended to `out`.
void appendDifference(const IntRect& rect, const IntRect& cut, std::vector<IntRect>& out)
{
    const IntRect overlap = rect.intersection(cut);
    if (overlap.isEmpty())
    {
        out.push_back(rect);
        return;
    }
    if (rect.top < overlap.top)
        out.push_back({rect.left, rect.top, rect.right, overlap.top});
    if (overlap.bottom < rect.bottom)
        out.push_back({rect.left, overlap.bottom, rect.right, rect.bottom});
    if (rect.left < overlap.left)
        out.push_back({rect.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < rect.right)
        out.push_back({overlap.right, overlap.top, rect.right, overlap.bottom});
}

// True when the two rectangles share at least one pixel.
bool rectanglesMeet(const IntRect& a, const IntRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool rectangleCovers(const IntRect& outer, const IntRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// From this many rectangles on, a grid finds the ones an added rectangle
// meets: below it one look at each is as quick.
constexpr size_t kGridFromRectangles = 32;
// Cells are 32 pixels square (a control or two), or larger so that the grid
// stays within 128 cells across and down (a 4K screen at 32 pixels) whatever
// the coordinates.
constexpr int32 kSmallestCellShift = 5;
constexpr int64 kMostCellsAcross = 128;
// A rectangle over more cells than this is kept in a list of its own, looked
// at for every rectangle added (few are that large: a whole window's).
constexpr int64 kMostCellsPerRectangle = 64;

}  // namespace

// Cells over the region's area, each listing the rectangles that reach into
// it (a copy beside the index: the rectangles never change while the grid
// stands); the cells grow (rebuilt) when a rectangle lands outside them.
struct PixelRegion::Grid
{
    struct Entry
    {
        IntRect rect;
        uint32 index;
    };

    struct CellRange
    {
        int64 firstColumn = 0;
        int64 firstRow = 0;
        int64 lastColumn = -1;
        int64 lastRow = -1;
        int64 count() const { return (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1); }
    };

    CellRange rangeOf(const IntRect& r) const
    {
        return {(int64(r.left) - originH) >> shift, (int64(r.top) - originV) >> shift,
                (int64(r.right) - 1 - originH) >> shift, (int64(r.bottom) - 1 - originV) >> shift};
    }
    bool inside(const CellRange& range) const
    {
        return range.firstColumn >= 0 && range.firstRow >= 0 && range.lastColumn < columns && range.lastRow < rows;
    }

    // Cells over `area` (at least), with every rectangle placed.
    void build(const std::vector<IntRect>& rects, int64 left, int64 top, int64 right, int64 bottom)
    {
        const int64 extent = std::max(right - left, bottom - top);
        shift = kSmallestCellShift;
        while ((extent >> shift) >= kMostCellsAcross)
            ++shift;
        originH = left;
        originV = top;
        columns = ((right - 1 - left) >> shift) + 1;
        rows = ((bottom - 1 - top) >> shift) + 1;
        for (std::vector<Entry>& cell : cells)
            cell.clear();
        cells.resize(size_t(columns * rows));
        loose.clear();
        for (size_t i = 0; i < rects.size(); ++i)
            place(rects[i], uint32(i));
    }

    // False when the rectangle lies (partly) outside the cells: they must grow.
    bool place(const IntRect& r, uint32 index)
    {
        const CellRange range = rangeOf(r);
        if (!inside(range))
            return false;
        if (range.count() > kMostCellsPerRectangle)
        {
            loose.push_back({r, index});
            return true;
        }
        for (int64 row = range.firstRow; row <= range.lastRow; ++row)
            for (int64 column = range.firstColumn; column <= range.lastColumn; ++column)
                cells[size_t(row * columns + column)].push_back({r, index});
        return true;
    }

    // Calls `each` with every rectangle that may meet `r` (some more than
    // once) until it answers false; answers whether it ran to the end.
    template <typename Each>
    bool visit(const IntRect& r, Each&& each) const
    {
        for (const Entry& entry : loose)
            if (!each(entry))
                return false;
        CellRange range = rangeOf(r);
        range.firstColumn = std::max<int64>(range.firstColumn, 0);
        range.firstRow = std::max<int64>(range.firstRow, 0);
        range.lastColumn = std::min(range.lastColumn, columns - 1);
        range.lastRow = std::min(range.lastRow, rows - 1);
        for (int64 row = range.firstRow; row <= range.lastRow; ++row)
            for (int64 column = range.firstColumn; column <= range.lastColumn; ++column)
                for (const Entry& entry : cells[size_t(row * columns + column)])
                    if (!each(entry))
                        return false;
        return true;
    }

    int64 originH = 0;
    int64 originV = 0;
    int32 shift = kSmallestCellShift;
    int64 columns = 0;
    int64 rows = 0;
    std::vector<std::vector<Entry>> cells;  // row by row
    std::vector<Entry> loose;               // over too many cells to list in each
};

PixelRegion::PixelRegion() = default;

PixelRegion::PixelRegion(const IntRect& rect)
{
    add(rect);
}

PixelRegion::PixelRegion(const PixelRegion& other) : rects(other.rects) {}

PixelRegion::PixelRegion(PixelRegion&& other) noexcept = default;

PixelRegion& PixelRegion::operator=(const PixelRegion& other)
{
    if (this != &other)
    {
        rects = other.rects;
        grid.reset();
    }
    return *this;
}

PixelRegion& PixelRegion::operator=(PixelRegion&& other) noexcept = default;

PixelRegion::~PixelRegion() = default;

void PixelRegion::clear()
{
    rects.clear();
    grid.reset();
}

void PixelRegion::add(const IntRect& rect)
{
    if (rect.isEmpty())
        return;
    if (grid != nullptr || rects.size() >= kGridFromRectangles)
        addIndexed(rect);
    else
        addUnindexed(rect);
}

namespace {

// The parts of `rect` outside every rectangle of `rects` named by `cutting`
// (in that order), appended to `out`.
void appendUncovered(const IntRect& rect, const std::vector<IntRect>& rects, const std::vector<uint32>& cutting,
                     std::vector<IntRect>& out)
{
    std::vector<IntRect> pieces{rect};
    std::vector<IntRect> rest;
    for (const uint32 index : cutting)
    {
        rest.clear();
        for (const IntRect& piece : pieces)
            appendDifference(piece, rects[index], rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
}

}  // namespace

void PixelRegion::addUnindexed(const IntRect& rect)
{
    // One look at every rectangle: one already covering `rect` leaves nothing
    // to add, and when none meets it, it goes in whole. Invalidating many
    // separate views meets that second case every time, and allocates
    // nothing but the region's own growth for it.
    std::vector<uint32> meeting;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        if (!rectanglesMeet(rects[i], rect))
            continue;
        if (rectangleCovers(rects[i], rect))
            return;
        meeting.push_back(uint32(i));
    }
    if (meeting.empty())
    {
        rects.push_back(rect);
        return;
    }
    // Only the rectangles `rect` meets cut its pieces.
    appendUncovered(rect, rects, meeting, rects);
}

void PixelRegion::addIndexed(const IntRect& rect)
{
    const auto buildAround = [this](const IntRect& also, bool grow) {
        int64 left = also.left;
        int64 top = also.top;
        int64 right = also.right;
        int64 bottom = also.bottom;
        for (const IntRect& r : rects)
        {
            left = std::min<int64>(left, r.left);
            top = std::min<int64>(top, r.top);
            right = std::max<int64>(right, r.right);
            bottom = std::max<int64>(bottom, r.bottom);
        }
        if (grow)
        {
            // Twice the room it needs now, towards where it grew: regions
            // grow row by row as views are invalidated in order, and each
            // rebuild then pays for the next many.
            const int64 width = right - left;
            const int64 height = bottom - top;
            if (also.left <= grid->originH)
                left -= width;
            if (int64(also.right) >= grid->originH + (grid->columns << grid->shift))
                right += width;
            if (also.top <= grid->originV)
                top -= height;
            if (int64(also.bottom) >= grid->originV + (grid->rows << grid->shift))
                bottom += height;
        }
        if (grid == nullptr)
            grid = std::make_unique<Grid>();
        grid->build(rects, left, top, right, bottom);
    };
    if (grid == nullptr)
        buildAround(rect, false);

    bool covered = false;
    bool meetsAny = false;
    grid->visit(rect, [&](const Grid::Entry& entry) {
        const IntRect& existing = entry.rect;
        if (!rectanglesMeet(existing, rect))
            return true;
        if (rectangleCovers(existing, rect))
        {
            covered = true;
            return false;
        }
        meetsAny = true;
        return true;
    });
    if (covered)
        return;
    const size_t first = rects.size();
    if (!meetsAny)
        rects.push_back(rect);
    else
    {
        // Cut in the order the rectangles were added, as without the grid.
        std::vector<uint32> meeting;
        grid->visit(rect, [&](const Grid::Entry& entry) {
            if (rectanglesMeet(entry.rect, rect))
                meeting.push_back(entry.index);
            return true;
        });
        std::sort(meeting.begin(), meeting.end());
        meeting.erase(std::unique(meeting.begin(), meeting.end()), meeting.end());
        appendUncovered(rect, rects, meeting, rects);
    }
    for (size_t i = first; i < rects.size(); ++i)
        if (!grid->place(rects[i], uint32(i)))
        {
            buildAround(rect, true);  // places every rectangle, the new ones too
            return;
        }
}

void PixelRegion::add(const PixelRegion& other)
{
    for (const IntRect& r : other.rects)
        add(r);
}

void PixelRegion::subtract(const IntRect& rect)
{
    if (rect.isEmpty())
        return;
    std::vector<IntRect> rest;
    for (const IntRect& r : rects)
        appendDifference(r, rect, rest);
    rects.swap(rest);
    grid.reset();
}

void PixelRegion::intersect(const IntRect& rect)
{
    // In place, in the same order: every draw pass intersects regions.
    size_t kept = 0;
    for (const IntRect& r : rects)
    {
        const IntRect i = r.intersection(rect);
        if (!i.isEmpty())
            rects[kept++] = i;
    }
    rects.resize(kept);
    grid.reset();
}

void PixelRegion::offset(int32 dh, int32 dv)
{
    for (IntRect& r : rects)
        r = {r.left + dh, r.top + dv, r.right + dh, r.bottom + dv};
    grid.reset();
}

IntRect PixelRegion::bounds() const
{
    if (rects.empty())
        return {};
    IntRect b = rects.front();
    for (const IntRect& r : rects)
        b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
             std::max(b.bottom, r.bottom)};
    return b;
}

bool PixelRegion::contains(int32 h, int32 v) const
{
    return std::any_of(rects.begin(), rects.end(), [&](const IntRect& r) { return r.contains(h, v); });
}

int64 PixelRegion::area() const
{
    int64 total = 0;
    for (const IntRect& r : rects)
        total += int64(r.width()) * r.height();
    return total;
}

std::vector<IntRect> PixelRegion::rectangles() const
{
    std::vector<IntRect> sorted = rects;
    std::sort(sorted.begin(), sorted.end(), [](const IntRect& a, const IntRect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return sorted;
}

}  // namespace tw::platform
