#pragma once
#include "gui/controls/UTabRow.h"

class UValue;

// A row of tabs without a pane frame: each view added becomes a tab titled
// with the view's name (the views themselves are not shown here). A click
// makes a tab active and edits the bound index value, so that views bound
// to the same value (an alternate view) can follow. Main thread.
class UTabView : public UTabRowView
{
    CM_CLASS(UTabView, UView)

public:
    UTabView(const URect& frame, int32 style);
    UTabView(const UTabView&) = delete;
    UTabView& operator=(const UTabView&) = delete;
    ~UTabView() override;

    bool draw(const URect& updateRect) override;
    bool onMouseDown(const UPoint& point) override;
    // Hands the tab's reference back to the caller.
    bool removeSubView(UView* view) override;
    bool attached(UView* newParent) override;

    // Makes the tab active and edits the index value to it.
    void setActivePane(int32 index) override;
    void layoutTabs() override;
    void setIndexValue(UValue* value);

protected:
    void invalidateTabs() override { invalidateAll(); }
};
