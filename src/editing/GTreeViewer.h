#pragma once
#include "editing/GTreeViewerBase.h"

// The tree viewer: every visible entry of a tree as an indented row with an
// expander, icon and label, in one or more columns. It keeps the open entry,
// the entry shown as an open folder (it carries the tree's marked flag): the
// current entry when that is a folder, else its nearest ancestor. Options are
// the constructor's bits (GTreeViewerBase's option constants; 0x1 hides the
// leaves). Usually made by GTreeView as its content. Main thread only.
class GTreeViewer : public GTreeViewerBase
{
    CM_CLASS(GTreeViewer, GTreeViewerBase)

public:
    GTreeViewer();
    GTreeViewer(const URect& frame, GTreeInformer* informer, uint32 options);
    ~GTreeViewer() override;
    GTreeViewer(const GTreeViewer&) = delete;
    GTreeViewer& operator=(const GTreeViewer&) = delete;

    void update(CmObject* subject, int32 message) override;
    bool draw(const URect& updateRect) override;
    bool onMouseDown(const UPoint& point) override;

    void scrollToEntry(GTreeEntry* entry, bool collapsePrevious, bool scroll) override;
    GTreeEntry* getDropTarget() override;
    bool openCurrent() override;
    bool selectParent() override;
    void selectAll(bool all) override;
    void getExtent(URect& rect) override;
    GTreeIterator* newRowIterator() override;
    bool getRowRect(const GTreeRow& row, URect& rect) override;
    int32 getRowCount() override;
    int32 getRowTop(int32 index) override;
    int32 getRowAt(int32 y) override;
    void stepLeftRight(bool left) override;
    void drawRow(const GTreeRow& row, bool drawBackground, bool noWindowRedraw) override;
    void setRowSelected(const GTreeRow& row, const URect& rect, bool exclusive) override;
    void unselectRow(const GTreeRow& row, const URect& rect) override;
    virtual void toggleExpanded();

    GTreeEntry* getOpenEntry() const { return openEntry; }
    // Forgets current and open entry without touching the tree (its entries
    // are about to be dropped).
    void forgetEntries();
    // A double click on an entry: the informer's open (editCell), else its
    // entry action; true when either handled it.
    bool openByDoubleClick(GTreeEntry* entry, int32 column);
    // Shows an entry for other subsystems: it becomes the open entry and the
    // current, selected entry with its ancestors expanded.
    bool revealEntry(GTreeEntry* entry, bool force);
    bool clickExpander(const UPoint& point, const GTreeRow& row);
    bool clickExpanderAt(const UPoint& point);
    void drawRows(UDrawPort& port, const URect& area, const URect& updateRect, class UColumn* column);

    // The removed entry that held the open entry while it is put back by a
    // move (one for all viewers); null when none is pending.
    static GTreeEntry* getPendingReopen() { return pendingReopen; }

private:
    void setOpenEntry(GTreeEntry* entry);
    void onEntryNotice(GTreeEntry* entry, int32 message);
    void showCurrentAfterTreeChange();

    GTreeEntry* openEntry = nullptr;
    static GTreeEntry* pendingReopen;
};
