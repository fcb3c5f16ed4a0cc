#pragma once
// Plain views for the layout containers: rectangles in, rectangles out.
#include <string>
#include <vector>

#include "gui/graphics/URect.h"
#include "gui/views/UView.h"

namespace layouttest {

inline std::string rectText(const FTypes::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The frames of the container's sub-views in list order, "l,t,r,b" each,
// hidden ones marked with a trailing "h".
inline std::vector<std::string> subViewFrames(const UView& container)
{
    std::vector<std::string> frames;
    for (UView* view = container.getFirstSubView(); view; view = container.getNextSubView(view))
        frames.push_back(rectText(view->getFrame()) + (view->isShown() ? "" : "h"));
    return frames;
}

// A root that counts as shown, as a window's content does, so that the
// views below it take clicks.
class ShownRoot : public UView
{
public:
    explicit ShownRoot(const URect& frame) : UView(frame) {}
    CmObject* clone() const override { return nullptr; }
    bool isVisible() override { return true; }
};

// A view of the given size at the origin.
inline UView* sized(int32 width, int32 height)
{
    return new UView(URect(0, 0, width, height));
}

}  // namespace layouttest
