/*
 * Set arithmetic on whole-pixel regions. Every operation that can change a region's shape gathers
 * plain rectangles, overlapping or empty ones included, and hands them to toBands, which rebuilds
 * the sorted list of disjoint bands. The default comparison in the header compares those lists, so
 * two regions covering the same pixels are equal only because both went through the same
 * rebuilding. The constructor and offset skip it, since a single rectangle and a shifted list are
 * in band form already.
 */
#include "platform/draw/DrawRegion.h"

#include <algorithm>

namespace tw::platform {
namespace {

bool emptyRect(const DrawRegion::Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Rebuilds the canonical band form from any collection of rectangles, so
// that equal pixel sets compare equal and rects() walks from the top left.
std::vector<DrawRegion::Rect> toBands(const std::vector<DrawRegion::Rect>& input)
{
    // Every top and bottom edge becomes a cut, so each rectangle either spans the strip between
    // two neighbouring cuts or misses it. {0,0,10,10} and {5,5,15,15} cut at 0, 5, 10 and 15 and
    // give the spans 0..10, 0..15 and 5..15.
    std::vector<int32_t> ys;
    for (const auto& r : input)
    {
        if (emptyRect(r))
            continue;
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<DrawRegion::Rect> result;
    std::vector<std::pair<int32_t, int32_t>> previous;
    size_t previousStart = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i)
    {
        const int32_t top = ys[i];
        const int32_t bottom = ys[i + 1];
        std::vector<std::pair<int32_t, int32_t>> spans;
        for (const auto& r : input)
            if (!emptyRect(r) && r.top <= top && r.bottom >= bottom)
                spans.emplace_back(r.left, r.right);
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<int32_t, int32_t>> merged;
        for (const auto& s : spans)
        {
            // Spans that merely touch are joined too: 0..5 and 5..9 become 0..9, as one pixel set
            // must have one form.
            if (!merged.empty() && s.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        // A band equal to the one right above it extends that one downward.
        const bool touchesPrevious = !result.empty() && result.back().bottom == top;
        if (touchesPrevious && merged == previous && !merged.empty())
        {
            // A band may hold several rectangles, all from previousStart on, and they grow
            // together.
            for (size_t k = previousStart; k < result.size(); ++k)
                result[k].bottom = bottom;
            continue;
        }
        previousStart = result.size();
        for (const auto& s : merged)
            result.push_back({s.first, top, s.second, bottom});
        previous = merged;
    }
    return result;
}

}  // namespace

DrawRegion::DrawRegion(const Rect& rect)
{
    if (!emptyRect(rect))
        rects_.push_back(rect);
}

DrawRegion::Rect DrawRegion::bounds() const
{
    if (rects_.empty())
        return {};
    Rect b = rects_.front();
    for (const auto& r : rects_)
    {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool DrawRegion::contains(int32_t h, int32_t v) const
{
    for (const auto& r : rects_)
        if (h >= r.left && h < r.right && v >= r.top && v < r.bottom)
            return true;
    return false;
}

void DrawRegion::unite(const Rect& rect)
{
    if (emptyRect(rect))
        return;
    std::vector<Rect> all = rects_;
    all.push_back(rect);
    rects_ = toBands(all);
}

void DrawRegion::unite(const DrawRegion& other)
{
    std::vector<Rect> all = rects_;
    all.insert(all.end(), other.rects_.begin(), other.rects_.end());
    rects_ = toBands(all);
}

void DrawRegion::intersect(const Rect& rect)
{
    std::vector<Rect> clipped;
    for (const auto& r : rects_)
    {
        // For rectangles that do not meet, the edges come out crossed, which emptyRect also
        // catches; an empty rect therefore empties the region.
        Rect c{std::max(r.left, rect.left), std::max(r.top, rect.top), std::min(r.right, rect.right),
               std::min(r.bottom, rect.bottom)};
        if (!emptyRect(c))
            clipped.push_back(c);
    }
    rects_ = toBands(clipped);
}

void DrawRegion::subtract(const Rect& rect)
{
    if (emptyRect(rect))
        return;
    std::vector<Rect> rest;
    for (const auto& r : rects_)
    {
        const Rect c{std::max(r.left, rect.left), std::max(r.top, rect.top), std::min(r.right, rect.right),
                     std::min(r.bottom, rect.bottom)};
        if (emptyRect(c))
        {
            // Kept whole, because the cuts below hold only for a real overlap.
            rest.push_back(r);
            continue;
        }
        // Taking {3,3,6,6} out of {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and
        // {6,3,10,6}. Pieces without area are dropped by toBands.
        rest.push_back({r.left, r.top, r.right, c.top});          // above
        rest.push_back({r.left, c.bottom, r.right, r.bottom});    // below
        rest.push_back({r.left, c.top, c.left, c.bottom});        // left
        rest.push_back({c.right, c.top, r.right, c.bottom});      // right
    }
    rects_ = toBands(rest);
}

void DrawRegion::offset(int32_t dh, int32_t dv)
{
    // Moving all rectangles alike keeps their order and gaps; the sums must fit int32_t.
    for (auto& r : rects_)
    {
        r.left += dh;
        r.right += dh;
        r.top += dv;
        r.bottom += dv;
    }
}

}  // namespace tw::platform
