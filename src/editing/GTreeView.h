#pragma once
#include <vector>

#include "core/FString.h"
#include "gui/layout/UScrollView.h"

class GTreeEntry;
class GTreeInformer;
class GTreeViewer;
class GTreeViewerBase;
class UColumnList;

// The scroll view base of the ready-made tree views: a UScrollView whose
// style always has 0x80. The tree view and the folder view derive from it.
// Main thread only.
class GTreeViewBase : public UScrollView
{
    CM_CLASS(GTreeViewBase, UScrollView)

public:
    GTreeViewBase(const URect& frame, uint32 scrollStyle, int32 headerHeight);
    GTreeViewBase(const GTreeViewBase&) = delete;
    GTreeViewBase& operator=(const GTreeViewBase&) = delete;

    // The content viewer follows a change of the view's size.
    bool onSizeChanged(const URect& oldBounds) override;

    // The height of a column header: the scroll-bar width, -1 the scheme's.
    static int32 columnHeaderHeight(int32 scrollBarWidth);

protected:
    // Gives the viewer a column list when it has none and the view a
    // column header of that height bound to it.
    void showColumnHeader(GTreeViewerBase* viewer, int32 height);
};

// The tree view other subsystems create to show a tree: a scroll view over a
// new GTreeViewer, with a column header when the options ask for one (bit
// 0x4). Options are the viewer's bits (GTreeViewerBase); skins give them as
// words (parseTreeOptions). The viewer registers with the informer; the view
// offers the viewer's row queries in its own coordinates. Main thread only.
class GTreeView : public GTreeViewBase
{
    CM_CLASS(GTreeView, GTreeViewBase)

public:
    // The row height, for callers that lay out around the rows.
    static constexpr int32 kLineHeight = 16;

    // scrollBarWidth -1: the scheme's width.
    GTreeView(const URect& frame, GTreeInformer* informer, int32 options, int32 scrollStyle, int32 scrollBarWidth);
    GTreeView(const GTreeView&) = delete;
    GTreeView& operator=(const GTreeView&) = delete;

    // Adds the bits of the option words found in the text (substrings):
    // "transparent", "hideLeaves", "hideRoot", "multiSelect", "rubberSelect".
    static void parseTreeOptions(const char* text, int32& options);

    GTreeViewer* getViewer() const;
    GTreeInformer* getInformer() const;
    void setColumnList(UColumnList* list);
    GTreeEntry* getOpenEntry() const;
    // Point in the view's coordinates.
    bool getEntryAtPoint(const UPoint& point, GTreeEntry** entry, int32* row);
    int32 getRowOfEntry(GTreeEntry* entry);
    bool setEntrySelected(GTreeEntry* entry, bool select);
    bool clickExpanderAt(const UPoint& point);

    // ---- conveniences over the viewer, by data object ----
    // Selects or unselects the entry of a data object (several may be selected).
    void select(CmObject* object, bool state);
    void clearSelection();
    // The selected entries' data objects (no references).
    std::vector<CmObject*> getSelection();
    // Null: no current and no open entry (the tree is about to be rebuilt).
    void setCurrent(GTreeEntry* entry);
    GTreeEntry* getCurrent() const;
    // A double click on the entry of the data object: the informer's open.
    bool doubleClick(CmObject* object);
    void updateSize(bool fromRows, bool withHeight);
    // The shown rows' names, indented two spaces a level.
    std::vector<FString> getLines();

private:
    // The viewer and the point in its coordinates; null outside the content.
    GTreeViewer* toViewer(const UPoint& point, UPoint& inner);
};
