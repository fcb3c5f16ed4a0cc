#pragma once
#include <vector>

#include "gui/graphics/URect.h"

class CmObject;
class UDrawPort;
class UFont;
class UScheme;
class UValue;
class UView;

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
