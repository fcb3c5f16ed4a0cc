#pragma once
#include "gui/views/UView.h"

// Keeps its first sub-view aligned inside itself: centred horizontally or
// vertically, or against the right or bottom edge, again on every addition,
// re-placement of a sub-view and size change. In an adjust style it instead
// lets the second of exactly two sub-views fill the room the first leaves,
// to its right ("hadjust") or below it ("vadjust"). Main thread.
class UAlignView : public UView
{
    CM_CLASS(UAlignView, UView)

public:
    static constexpr int32 kHCenter = 0x01;
    static constexpr int32 kVCenter = 0x02;
    static constexpr int32 kRight = 0x04;   // ignored with kHCenter
    static constexpr int32 kBottom = 0x08;  // ignored with kVCenter
    static constexpr int32 kHAdjust = 0x10;
    static constexpr int32 kVAdjust = 0x20;

    UAlignView(const URect& frame, int32 style);
    UAlignView(const UAlignView&) = delete;
    UAlignView& operator=(const UAlignView&) = delete;
    ~UAlignView() override;

    bool addSubView(UView* view) override;
    bool onSizeChanged(const URect& oldBounds) override;
    bool placeSubView(UView* view, const URect& rect, bool redraw) override;

    bool isAdjusting() const { return (alignStyle & (kHAdjust | kVAdjust)) != 0; }
    void align();
    int32 getAlignStyle() const { return alignStyle; }

private:
    int32 alignStyle = 0;
};
