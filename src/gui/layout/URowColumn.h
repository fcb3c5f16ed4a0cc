#pragma once
#include "gui/layout/UViewLayouter.h"
#include "gui/views/UView.h"

// The stacking container: a view that carries the layout record as its second
// base and lays its sub-views out again whenever one comes, goes or asks to
// be re-placed, its metrics change, it is attached to a shown window, or
// (in wrap or clip mode) its size changes. Style 0x001 stacks a row, any
// other a column; the other style bits are the layout record's. Main thread.
class URowColumn : public UView, public UViewLayouter
{
    CM_CLASS(URowColumn, UView)

public:
    URowColumn();
    URowColumn(const URect& frame, int32 style);
    URowColumn(const URowColumn&) = delete;
    URowColumn& operator=(const URowColumn&) = delete;
    ~URowColumn() override;

    // Store through the layout record, then lay out.
    void setMargins(int32 newHMargin, int32 newVMargin, int32 newHSpacing, int32 newVSpacing);
    void setUniformMargins(int32 h, int32 v);

    // Adds the view just before another sub-view (appended when before is
    // null or not a sub-view) and lays out; false when the view could not
    // be added.
    bool insertSubViewBefore(UView* view, UView* before);
    // Adds the view at the list position (appended when that is past the
    // end) and lays out; false when the view could not be added.
    bool insertSubViewAt(UView* view, int32 index);

    void layout() { UViewLayouter::layout(this); }

    // While held (the holds nest), the changes that lay out only note that
    // a layout is due, and the last release lays out once if one is: a
    // builder adding many sub-views pays one layout, not one per view. The
    // layout record's own suspension is a separate switch and stays as its
    // owner set it.
    void holdLayout() { ++layoutHolds; }
    void releaseLayout();
    bool isLayoutHeld() const { return layoutHolds > 0; }

    bool addSubView(UView* view) override;
    bool removeSubView(UView* view) override;
    bool onSizeChanged(const URect& oldBounds) override;
    bool placeSubView(UView* view, const URect& rect, bool redraw) override;
    void sizeToContent(int32 extraH, int32 extraV) override;
    bool attached(UView* newParent) override;

private:
    // Lays out now, or notes it for the release while held.
    void relayout();

    int32 layoutHolds = 0;
    bool layoutDue = false;
};
