// The pixel region with many rectangles, where a grid of cells finds the
// ones an added rectangle meets: touching, overlapping, covered and covering
// rectangles, a thousand controls invalidated row by row and again, regions
// that grow in every direction, empty rectangles, huge coordinates, and the
// changes that rebuild the grid. Each result is checked against the union of
// what was added, cell by cell over every edge the rectangles have.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/window/WindowGeometry.h"

namespace tw::platform::test {
namespace {

// Counts how often the rectangles cover each cell between consecutive edges
// (`hs`, `vs`: every edge the rectangles have, sorted, unique).
std::vector<int32> coverCounts(const std::vector<IntRect>& rects, const std::vector<int64>& hs,
                               const std::vector<int64>& vs)
{
    const size_t columns = hs.size() - 1;
    std::vector<int32> counts(columns * (vs.size() - 1), 0);
    auto indexOf = [](const std::vector<int64>& edges, int64 at) {
        return size_t(std::lower_bound(edges.begin(), edges.end(), at) - edges.begin());
    };
    for (const IntRect& r : rects)
        for (size_t row = indexOf(vs, r.top); row < indexOf(vs, r.bottom); ++row)
            for (size_t column = indexOf(hs, r.left); column < indexOf(hs, r.right); ++column)
                ++counts[row * columns + column];
    return counts;
}

// The region holds exactly the pixels of the union of `added`, each once,
// its rectangles top rows first, then left to right.
void expectExactUnion(const PixelRegion& region, const std::vector<IntRect>& added, const std::string& what)
{
    const std::vector<IntRect> held = region.rectangles();
    std::vector<int64> hs;
    std::vector<int64> vs;
    for (const std::vector<IntRect>* list : {&added, &held})
        for (const IntRect& r : *list)
        {
            hs.insert(hs.end(), {r.left, r.right});
            vs.insert(vs.end(), {r.top, r.bottom});
        }
    if (hs.empty())
    {
        EXPECT_TRUE(region.isEmpty()) << what;
        return;
    }
    for (std::vector<int64>* edges : {&hs, &vs})
    {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    const std::vector<int32> wanted = coverCounts(added, hs, vs);
    const std::vector<int32> got = coverCounts(held, hs, vs);
    int64 area = 0;
    for (size_t i = 0; i < wanted.size(); ++i)
    {
        const size_t column = i % (hs.size() - 1);
        const size_t row = i / (hs.size() - 1);
        ASSERT_EQ(got[i], wanted[i] > 0 ? 1 : 0)
            << what << ": the cell at " << hs[column] << "," << vs[row] << " is held " << got[i] << " times";
        if (wanted[i] > 0)
            area += (hs[column + 1] - hs[column]) * (vs[row + 1] - vs[row]);
    }
    EXPECT_EQ(region.area(), area) << what;
    for (size_t i = 1; i < held.size(); ++i)
    {
        const bool ordered = held[i - 1].top < held[i].top ||
                             (held[i - 1].top == held[i].top && held[i - 1].left < held[i].left);
        ASSERT_TRUE(ordered) << what << ": rectangle " << i << " out of order";
    }
    for (const IntRect& r : held)
        ASSERT_FALSE(r.isEmpty()) << what;
}

// 1,000 controls of 18 × 18 pixels in a 40 × 25 grid, 20 pixels apart.
std::vector<IntRect> controlGrid(int32 h0 = 0, int32 v0 = 0)
{
    std::vector<IntRect> rects;
    for (int32 i = 0; i < 1000; ++i)
    {
        const int32 h = h0 + (i % 40) * 20;
        const int32 v = v0 + (i / 40) * 20;
        rects.push_back({h, v, h + 18, v + 18});
    }
    return rects;
}

TEST(PixelRegionGridTest, ManyRectanglesHoldTheirUnionExactly)
{
    std::mt19937 random(35);
    auto randomRects = [&](int32 count, int32 span, int32 largest) {
        std::uniform_int_distribution<int32> place(0, span);
        std::uniform_int_distribution<int32> size(1, largest);
        std::vector<IntRect> rects;
        for (int32 i = 0; i < count; ++i)
        {
            const int32 h = place(random);
            const int32 v = place(random);
            rects.push_back({h, v, h + size(random), v + size(random)});
        }
        return rects;
    };
    std::vector<IntRect> touching;  // a checkerboard of edges shared, no pixel shared
    for (int32 i = 0; i < 400; ++i)
        touching.push_back({(i % 20) * 10, (i / 20) * 10, (i % 20) * 10 + 10, (i / 20) * 10 + 10});
    std::vector<IntRect> nested;  // each inside the one before, then each around the one before
    for (int32 i = 0; i < 50; ++i)
        nested.push_back({i, i, 1000 - i, 1000 - i});
    for (int32 i = 0; i < 50; ++i)
        nested.push_back({500 - i * 10, 500 - i * 10, 501 + i * 10, 501 + i * 10});
    std::vector<IntRect> growing;  // outward in every direction, past the cells each time
    for (int32 i = 0; i < 200; ++i)
    {
        const int32 d = i * 37;
        growing.push_back(i % 4 == 0   ? IntRect{d, 0, d + 30, 30}
                          : i % 4 == 1 ? IntRect{-d, 0, -d + 30, 30}
                          : i % 4 == 2 ? IntRect{0, d, 30, d + 30}
                                       : IntRect{0, -d, 30, -d + 30});
    }
    std::vector<IntRect> controlsTwice = controlGrid();
    const std::vector<IntRect> again = controlGrid();
    controlsTwice.insert(controlsTwice.end(), again.begin(), again.end());
    std::vector<IntRect> controlsThenWindow = controlGrid();
    controlsThenWindow.push_back({0, 0, 800, 500});  // the whole window over them
    controlsThenWindow.push_back({790, 490, 810, 510});
    std::vector<IntRect> withEmpty = controlGrid();
    for (int32 i = 0; i < 50; ++i)
        withEmpty.insert(withEmpty.begin() + i * 20, IntRect{i, i, i, i + 10});  // no width: nothing
    std::vector<IntRect> huge;  // far apart: cells many millions of pixels wide
    for (int32 i = 0; i < 60; ++i)
    {
        const int32 far = INT32_MAX / 2 - 100;
        const int32 h = i % 3 == 0 ? -far : i % 3 == 1 ? 0 : far;
        const int32 v = (i / 3) * 7;
        huge.push_back({h, v, h + 50, v + 10});
    }
    huge.push_back({-1000000000, -1000000000, 1000000000, 1000000000});  // over most of them
    huge.push_back({INT32_MIN / 2, 0, INT32_MAX / 2, 5});

    const struct
    {
        const char* what;
        std::vector<IntRect> rects;
    } cases[] = {
        {"random small and overlapping", randomRects(600, 400, 40)},
        {"random large and overlapping", randomRects(80, 1000, 600)},
        {"touching edges", touching},
        {"nested both ways", nested},
        {"growing outward", growing},
        {"a thousand controls, twice", controlsTwice},
        {"a thousand controls, then the window", controlsThenWindow},
        {"empty rectangles among them", withEmpty},
        {"huge coordinates", huge},
    };
    for (const auto& c : cases)
    {
        PixelRegion region;
        std::vector<IntRect> added;
        for (size_t i = 0; i < c.rects.size(); ++i)
        {
            region.add(c.rects[i]);
            added.push_back(c.rects[i]);
            // Checked around the grid's start, on the way and at the end.
            if (i == 30 || i == 33 || i == 200 || i + 1 == c.rects.size())
                expectExactUnion(region, added, std::string(c.what) + " after " + std::to_string(i + 1));
        }
    }
}

TEST(PixelRegionGridTest, ChangesCopiesAndClearingKeepTheUnionExact)
{
    const std::vector<IntRect> controls = controlGrid(-300, -200);
    PixelRegion region;
    for (const IntRect& r : controls)
        region.add(r);

    PixelRegion copy = region;  // without its grid: adding to it builds one
    copy.add({-300, -200, -250, -150});
    std::vector<IntRect> copied = controls;
    copied.push_back({-300, -200, -250, -150});
    expectExactUnion(copy, copied, "a copy added to");
    expectExactUnion(region, controls, "the original after its copy changed");

    region.offset(300, 200);
    region.add(IntRect{0, 0, 18, 18});  // the first control, moved: held already
    region.add(IntRect{5, 5, 25, 25});  // across it, the gap and the next
    std::vector<IntRect> moved = controlGrid();
    moved.push_back({5, 5, 25, 25});
    expectExactUnion(region, moved, "moved, then added to");

    region.subtract({0, 0, 400, 250});
    region.add(IntRect{390, 240, 410, 260});
    std::vector<IntRect> expected;
    for (const IntRect& r : moved)
    {
        PixelRegion rest(r);
        rest.subtract({0, 0, 400, 250});
        for (const IntRect& piece : rest.rectangles())
            expected.push_back(piece);
    }
    expected.push_back({390, 240, 410, 260});
    expectExactUnion(region, expected, "cut, then added to");

    region.intersect({100, 100, 500, 400});
    region.add(IntRect{0, 0, 10, 10});
    std::vector<IntRect> kept;
    for (const IntRect& r : expected)
        if (const IntRect i = r.intersection({100, 100, 500, 400}); !i.isEmpty())
            kept.push_back(i);
    kept.push_back({0, 0, 10, 10});
    expectExactUnion(region, kept, "intersected, then added to");

    PixelRegion moving = std::move(region);
    moving.add(IntRect{1000, 1000, 1010, 1010});
    kept.push_back({1000, 1000, 1010, 1010});
    expectExactUnion(moving, kept, "moved into another");

    moving.clear();
    EXPECT_TRUE(moving.isEmpty());
    for (const IntRect& r : controls)
        moving.add(r);
    expectExactUnion(moving, controls, "cleared and filled again");
}

}  // namespace
}  // namespace tw::platform::test
