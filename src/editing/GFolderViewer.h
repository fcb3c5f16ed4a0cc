#pragma once
#include "editing/GTreeViewerBase.h"

class GTreeViewer;

// The right-hand pane of a two-pane browser: the contents of one folder of
// a tree as a flat list. The folder is always the open entry of a master
// tree viewer (usually showing folders only); the folder viewer follows it
// as the master's dependent and tells its own dependents (a title view)
// after every change of folder. Double-clicking a folder here, or Return on
// it, selects that folder in the master. With a column list the folder is a
// details list: one cell per visible column drawn and edited by the
// informer, the header sorting the folder, and the keys moving an in-place
// editor or a cell cursor from cell to cell. Rows are 16 pixels high and
// not indented. Holds a reference on its master for its whole life. Copies
// are refused: a copy would release the master a second time. Main thread
// only.
class GFolderViewer : public GTreeViewerBase
{
    CM_CLASS(GFolderViewer, GTreeViewerBase)

public:
    // GViewer option: selected rows get a full-width highlight.
    static constexpr int32 kFullRowHighlight = 0x8;
    // The row filter: visible entries, one level.
    static constexpr uint32 kFolderRowFilter = 0x21;

    // moveEditCell directions.
    enum EditDirection : int32
    {
        kPreviousCell = 0,
        kNextCell = 1,
        kRowAbove = 2,
        kRowBelow = 3,
        kPageUp = 4,
        kPageDown = 5,
    };

    GFolderViewer();
    GFolderViewer(const URect& frame, GTreeViewer* master);
    ~GFolderViewer() override;
    GFolderViewer(const GFolderViewer&) = delete;
    GFolderViewer& operator=(const GFolderViewer&) = delete;

    // ---- the view's and viewer's operations ----
    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool onMouseDown(const UPoint& point) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onSizeChanged(const URect& oldBounds) override;
    bool getSelectionBounds(GSelection* selection, URect& rect) override;

    // ---- the tree viewers' operations ----
    GTreeEntry* getDropTarget() override;
    bool openCurrent() override;
    bool selectParent() override;
    void drawEntry(UDrawPort& port, GTreeEntry* entry, bool drawBackground, bool plain) override;
    void getExtent(URect& rect) override;
    GTreeIterator* newRowIterator() override;
    bool findRow(GTreeRow& row) override;
    bool getRowRect(const GTreeRow& row, URect& rect) override;
    int32 getRowCount() override;
    int32 getRowTop(int32 index) override;
    int32 getRowAt(int32 y) override;
    void stepLeftRight(bool left) override;
    void drawRow(const GTreeRow& row, bool drawBackground, bool plain) override;
    void setRowSelected(const GTreeRow& row, const URect& rect, bool exclusive) override;
    void unselectRow(const GTreeRow& row, const URect& rect) override;

    // ---- what the folder viewer adds ----
    // The extent of the rows; false (rect untouched) without a folder.
    bool computeExtent(URect& rect);
    // One row band (0, top, right, top + 16): highlight, cells, cell cursor.
    void drawRowContent(UDrawPort& port, GTreeEntry* entry, int32 top, int32 right, bool plain);
    // Brings a row band into view through the nearest scroll view; true
    // when something scrolled.
    bool revealRow(int32 row);
    // Makes the master select a folder entry, so that it is shown here.
    void showInMaster(GTreeEntry* entry);
    // Ends nothing itself: finds the next cell in a direction (EditDirection)
    // that takes an in-place editor, moving the current row as it goes.
    void moveEditCell(int32 direction);
    // Scrolls the column at a position of the list into view; true when the
    // visible part is at least as wide as the column.
    bool scrollColumnIntoView(int32 index);

    GTreeViewer* getMaster() const { return master; }
    // The folder shown: the master's open entry, null when it has none.
    GTreeEntry* getFolder() const;
    GTreeEntry* getShownFolder() const { return shownFolder; }
    int32 getEditColumn() const { return editColumn; }
    int32 getClickRow() const { return clickRow; }

private:
    void onMasterChanged();
    void onColumnsChanged();
    void onEntryNotice(GTreeEntry* entry, int32 message);
    void beginReload(GTreeEntry* entry);
    void endReload(int32 message);
    // Brings the folder's sort key in line with the column list; true when
    // the sub-entries were sorted.
    bool sortFolder(GTreeEntry* folder);
    // The horizontal extent of a column by number; false without one.
    bool getCellExtent(int32 column, int32& left, int32& right);
    // The position of editColumn in the column list (0 without a list).
    int32 getEditColumnIndex();
    // The informer's cell edit of the entry at a row, or a rename in the
    // name column; true when an editor took it.
    bool editCellAt(const GTreeRow& row, const URect& rowRect, int32 mode);

    GTreeViewer* master = nullptr;
    GTreeEntry* shownFolder = nullptr;
};
