#pragma once
#include <vector>

#include "gui/graphics/URect.h"
#include "gui/views/UView.h"

class UDrawPort;
class UFont;
class UScheme;
class UValue;

// What the tab view and the multi-pane view share: the panes added as tabs,
// the option word and the flags derived from it, the tab widths and the tab
// row, the active index and the index value that mirrors it. The row holds
// one reference to each pane and to the index value, and its observer (the
// view) is the value's dependent. Main thread.
class UTabRow
{
public:
    // Option words of the element "multipane".
    static constexpr int32 kTabsTop = 0x1;
    static constexpr int32 kTabsBottom = 0x2;
    static constexpr int32 kHideTabs = 0x4;
    static constexpr int32 kHideFrame = 0x8;
    static constexpr int32 kSkipResize = 0x10;
    static constexpr int32 kRespectValue = 0x20;

    // Derived flags.
    static constexpr int16 kFlagSkipResize = 0x1;
    static constexpr int16 kFlagHideTabs = 0x2;
    static constexpr int16 kFlagHideFrame = 0x4;
    static constexpr int16 kFlagRespectValue = 0x8;

    // The scheme's tab font, tab height, tab overlap and label colour.
    static constexpr int32 kTabFont = 10;
    static constexpr int32 kTabHeightMetric = 12;
    static constexpr int32 kTabOverlapMetric = 14;
    static constexpr int32 kLabelColor = 20;

    UTabRow(int32 style, int16 derivableFlags, int32 activeIndex, bool windowActive);
    UTabRow(const UTabRow&) = delete;
    UTabRow& operator=(const UTabRow&) = delete;
    ~UTabRow();

    // The style words of the element "multipane".
    static int32 parseStyle(const char* words);

    // Takes over the caller's reference.
    void addPane(UView* pane);
    // Hands the row's reference back to the caller; false when not a pane.
    bool removePane(UView* pane);
    int32 indexOfPane(const UView* pane) const;
    UView* getPane(int32 index) const;
    int32 getPaneCount() const { return int32(panes.size()); }

    // The widest pane name in the bold tab font plus 18 (or the fixed
    // width), narrowed to share rowWidth when the row would be wider.
    int32 computeTabWidth(UScheme* scheme, int32 rowWidth) const;
    // Tab i of the row: (left + i x width, top, left + (i + 1) x width,
    // bottom).
    void getTabRect(int32 index, URect& rect) const;
    // The tab under the point (right and bottom edges excluded), or -1.
    int32 findTab(const UPoint& point) const;
    // Draws a pane's name in a tab: bold for the active tab, centred, or
    // from the left edge narrowed by 2 pixels per side when it is wider than
    // the tab.
    static void drawTitle(UDrawPort& port, UFont& font, const URect& rect, const char* name, bool active);

    // Releases the old value and binds the new one (null: none), raising its
    // maximum to the last pane's index.
    void bindIndexValue(UValue* value, CmObject* observer);
    void raiseValueMaximum();
    // The index value is bound and disabled: clicks are swallowed.
    bool isValueDisabled() const;
    // Every pane released and the value unbound; the destructor's work.
    void releaseAll(CmObject* observer);

    int32 style = 0;
    int16 tabFlags = 0;
    int32 tabWidth = 0;
    int32 fixedTabWidth = 0;
    URect tabArea;
    int32 activeIndex = 0;
    UValue* indexValue = nullptr;
    bool windowActive = true;

private:
    std::vector<UView*> panes;
};

// The view side both tab containers share: panes added as tabs, the index
// value binding, the window's active state and the click on a tab. It
// declares no class name of its own, so its subclasses answer as views.
// Main thread.
class UTabRowView : public UView
{
public:
    UTabRowView(const URect& frame, int32 style, int16 derivableFlags, int32 activeIndex, bool windowActive);
    UTabRowView();
    UTabRowView(const UTabRowView&) = delete;
    UTabRowView& operator=(const UTabRowView&) = delete;
    ~UTabRowView() override;

    // A change of the index value activates its pane.
    void update(CmObject* subject, int32 code) override;
    bool onActivate(bool active) override;
    // The view becomes a pane; its reference goes to the pane list. Unless
    // the value is respected, the first pane activates while no pane is
    // shown.
    bool addSubView(UView* view) override;

    virtual void setActivePane(int32 index) = 0;
    virtual void layoutTabs() = 0;

    int32 getActivePane() const { return row.activeIndex; }
    int32 getPaneCount() const { return row.getPaneCount(); }
    UView* getPane(int32 index) const { return row.getPane(index); }
    void getTabRect(int32 index, URect& rect) const { row.getTabRect(index, rect); }
    int32 getTabWidth() const { return row.tabWidth; }
    const URect& getTabArea() const { return row.tabArea; }
    void setFixedTabWidth(int32 width) { row.fixedTabWidth = width; }
    int32 getStyle() const { return row.style; }

protected:
    // The part of the view that shows the tabs needs drawing.
    virtual void invalidateTabs() = 0;
    // A click at the point: a disabled index value swallows it (true); a
    // click on a tab activates it (true); anything else is not handled.
    bool clickTab(const UPoint& point);
    // With "respectValue" the value's index, then the tab layout; the window
    // counts as active and the view tells the shown view of the attachment.
    void prepareAttachment();
    // "SetActivePane" with "Index" (and "View" when given, "onAttach" when
    // asked) to the view.
    static void sendActivePane(UView* to, UView* subject, int32 index, bool onAttach);
    // Copies the settings a clone carries.
    void copyRowSettings(UTabRowView& copy) const;

    UTabRow row;
};
