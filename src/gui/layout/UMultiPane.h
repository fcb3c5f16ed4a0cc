#pragma once
#include "gui/controls/UTabRow.h"

class UValue;

// A tabbed container drawn in the platform look: a pane frame with a row of
// tabs along its top or bottom edge. Of its panes exactly one, the active
// one, is a real sub-view at a time; the others wait in the pane list and
// follow size changes, so that each pane fits when it is shown. A tab
// click, Command-Tab (Command-Shift-Tab backward) or the bound index value
// choose the active pane. The bounds are the content area inside the frame;
// panes are placed in them, tabs and frame are drawn around them. Main
// thread.
class UMultiPane : public UTabRowView
{
    CM_CLASS(UMultiPane, UView)

public:
    // The look's tab row straddles the pane frame from this system version.
    static constexpr uint32 kStraddlingTabsVersion = 0x1040;

    UMultiPane();
    UMultiPane(const URect& frame, int32 style);
    UMultiPane(const UMultiPane&) = delete;
    UMultiPane& operator=(const UMultiPane&) = delete;
    ~UMultiPane() override;

    bool drawBackground(const URect& rect) override;
    const UBrush& getBackColor() override;
    bool onKeyDown(const UKeyCode& key) override;
    // Hands the pane's reference back to the caller; the active pane leaves
    // the screen and pane 0 becomes active.
    bool removeSubView(UView* view) override;
    bool onSizeChanged(const URect& oldBounds) override;
    void sizeToContent(int32 marginH, int32 marginV) override;
    void syncBounds() override;
    bool onMouseDownOutsideBounds(const UPoint& point) override;
    bool attached(UView* newParent) override;

    // Shows the pane at the index (none when out of range) and edits the
    // index value to it.
    void setActivePane(int32 index) override;
    void layoutTabs() override;
    void setIndexValue(UValue* value);
    // 3 (only) for fewer than 2 tabs, else 0 first, 1 middle, 2 last.
    static int32 getTabPosition(int32 index, int32 count);

protected:
    void invalidateTabs() override { invalidateFrame(); }

private:
    int32 tabHeight();
    void drawTabs(UDrawPort& port, int32 direction);
};
