#pragma once
#include "gui/controls/UTabRow.h"
#include "gui/views/UView.h"

class UValue;

// A row of tabs without a pane frame: each view added becomes a tab titled
// with the view's name (the views themselves are not shown here). A click
// makes a tab active and edits the bound index value, so that views bound
// to the same value (an alternate view) can follow. Main thread.
class UTabView : public UView
{
    CM_CLASS(UTabView, UView)

public:
    UTabView(const URect& frame, int32 style);
    UTabView(const UTabView&) = delete;
    UTabView& operator=(const UTabView&) = delete;
    ~UTabView() override;

    void update(CmObject* subject, int32 code) override;
    bool draw(const URect& updateRect) override;
    bool onActivate(bool active) override;
    bool onMouseDown(const UPoint& point) override;
    // The view becomes a tab, not a sub-view; its reference goes to the row.
    bool addSubView(UView* view) override;
    // Hands the tab's reference back to the caller.
    bool removeSubView(UView* view) override;
    bool attached(UView* newParent) override;

    // Makes the tab active and edits the index value to it.
    virtual void setActivePane(int32 index);
    int32 getActivePane() const { return row.activeIndex; }
    int32 getPaneCount() const { return row.getPaneCount(); }
    void getTabRect(int32 index, URect& rect) const { row.getTabRect(index, rect); }
    int32 getTabWidth() const { return row.tabWidth; }
    void layoutTabs();
    void setIndexValue(UValue* value);
    void setFixedTabWidth(int32 width) { row.fixedTabWidth = width; }
    int32 getStyle() const { return row.style; }

private:
    UTabRow row;
};
