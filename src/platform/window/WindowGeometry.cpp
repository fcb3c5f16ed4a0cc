// Rectangles and pixel regions of the window layer.
#include "platform/window/WindowGeometry.h"

#include <algorithm>

namespace tw::platform {

IntRect IntRect::intersection(const IntRect& other) const
{
    IntRect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
              std::min(bottom, other.bottom)};
    if (r.isEmpty())
        return {};
    return r;
}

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

}  // namespace

void PixelRegion::add(const IntRect& rect)
{
    if (rect.isEmpty())
        return;
    // One look at every rectangle: one already covering `rect` leaves nothing
    // to add, and when none meets it, it goes in whole. Invalidating many
    // separate views meets that second case every time, and allocates
    // nothing but the region's own growth for it.
    bool meetsAny = false;
    for (const IntRect& existing : rects)
    {
        if (!rectanglesMeet(existing, rect))
            continue;
        if (existing.left <= rect.left && existing.top <= rect.top && rect.right <= existing.right &&
            rect.bottom <= existing.bottom)
            return;
        meetsAny = true;
    }
    if (!meetsAny)
    {
        rects.push_back(rect);
        return;
    }
    // Only the rectangles `rect` meets can cut its pieces.
    std::vector<IntRect> pieces{rect};
    std::vector<IntRect> rest;
    for (const IntRect& existing : rects)
    {
        if (!rectanglesMeet(existing, rect))
            continue;
        rest.clear();
        for (const IntRect& piece : pieces)
            appendDifference(piece, existing, rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    rects.insert(rects.end(), pieces.begin(), pieces.end());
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
}

void PixelRegion::offset(int32 dh, int32 dv)
{
    for (IntRect& r : rects)
        r = {r.left + dh, r.top + dv, r.right + dh, r.bottom + dv};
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
