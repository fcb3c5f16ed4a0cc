#pragma once
#include <cstdint>
#include <vector>

namespace tw::platform {

// A set of whole pixels as a union of rectangles (left, top, right, bottom;
// right and bottom excluded; top-left origin, v downward), as update and clip
// regions of windows are. Rectangles are kept as bands: disjoint, sorted top
// to bottom and then left to right, so rects() walks the region from the top
// left. A plain value; any thread may own one.
class DrawRegion
{
public:
    struct Rect
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
        bool operator==(const Rect&) const = default;
    };

    DrawRegion() = default;
    explicit DrawRegion(const Rect& rect);

    bool isEmpty() const { return rects_.empty(); }
    // The smallest rectangle holding the region; all zero when empty.
    Rect bounds() const;
    const std::vector<Rect>& rects() const { return rects_; }
    bool contains(int32_t h, int32_t v) const;

    void unite(const Rect& rect);
    void unite(const DrawRegion& other);
    void intersect(const Rect& rect);
    void subtract(const Rect& rect);
    void offset(int32_t dh, int32_t dv);

    bool operator==(const DrawRegion&) const = default;

private:
    std::vector<Rect> rects_;
};

}  // namespace tw::platform
