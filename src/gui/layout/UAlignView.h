#pragma once
#include "gui/views/UView.h"

// A container view that aligns its sub-views inside its bounds: alignment 4
// puts them against the right edge, vertically centred; 1 against the left,
// 2 centred horizontally. The alignment is applied when a sub-view is added
// and whenever the view's size changes. Main thread.
// TODO: the layout layer adds the vertical alignments and fills.
class UAlignView : public UView
{
    CM_CLASS(UAlignView, UView)

public:
    static constexpr int32 kLeft = 1;
    static constexpr int32 kCenter = 2;
    static constexpr int32 kRight = 4;

    UAlignView(const URect& frame, int32 alignment);
    UAlignView(const UAlignView&) = delete;
    UAlignView& operator=(const UAlignView&) = delete;
    ~UAlignView() override;

    bool addSubView(UView* view) override;
    bool onSizeChanged(const URect& oldBounds) override;
    void align();
    int32 getAlignment() const { return alignment; }

private:
    int32 alignment = 0;
};
