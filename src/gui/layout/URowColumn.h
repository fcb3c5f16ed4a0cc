#pragma once
#include "gui/views/UView.h"

// A container view that stacks its sub-views in a row (style 1) or a column
// (any other style): each sub-view keeps its size and is placed after the
// previous one with the spacing, inside the margins; sizeToContent then fits
// the container around them. Main thread.
// TODO: the layout layer adds alignment within the row, stretching and
// wrapping.
class URowColumn : public UView
{
    CM_CLASS(URowColumn, UView)

public:
    static constexpr int32 kRow = 1;

    URowColumn(const URect& frame, int32 style);
    URowColumn(const URowColumn&) = delete;
    URowColumn& operator=(const URowColumn&) = delete;
    ~URowColumn() override;

    bool addSubView(UView* view) override;
    bool removeSubView(UView* view) override;
    // Fits the frame to the laid-out sub-views and the margins (the
    // arguments are not used).
    void sizeToContent(int32 marginH, int32 marginV) override;

    // Sets the margins and the spacing (may be negative: the sub-views then
    // overlap) and lays the sub-views out again; the fourth metric is kept.
    void setMargins(int32 marginH, int32 marginV, int32 spacing, int32 fourth = 0);
    // Places the sub-views one after the other.
    void layout();

    int32 getStyle() const { return style; }
    int32 getSpacing() const { return spacing; }

private:
    int32 style = 0;
    int32 marginH = 0;
    int32 marginV = 0;
    int32 spacing = 0;
    int32 fourth = 0;
};
