#pragma once
#include "editing/GViewer.h"
#include "gui/controls/UKeySelector.h"
#include "gui/graphics/URect.h"

class CmBitSet;
class CmContainer;
class FMessage;
class GAction;
class GTree;
class GTreeEntry;
class GTreeFilter;
class GTreeInformer;
class GTreeIterator;
class GTreeSelection;
class UColumnList;
class UDataPackage;
class UDragPack;
class UDrawPort;
class UTextEdit;
class UValue;

// A row of a tree viewer: its index (0 = the first shown row, -1 = not yet
// found), its nesting depth as the tree iterator counts it, and its entry.
// findRow completes whichever of index and entry is missing.
struct GTreeRow
{
    int32 index = -1;
    int32 depth = 0;
    GTreeEntry* entry = nullptr;
};

// The editing viewer that shows a GTree as a vertical list of rows, one per
// visible entry, indented by depth. Everything about the objects shown comes
// through the tree's GTreeInformer, which also lists all viewers of the tree.
// This base keeps the rows' geometry, the current entry, scrolling, the
// in-place edit control, type-ahead, the keyboard, drag-and-drop targets and
// the reaction to changes of tree, columns and edit control; GTreeViewer
// supplies the row enumeration. Rows are 16 pixels high and indented 20
// pixels a level. Copies are refused. Main thread only.
class GTreeViewerBase : public GViewer, public IKeySelector
{
    CM_CLASS(GTreeViewerBase, GViewer)

public:
    // Geometry shared by drawing, hit testing and sizing.
    static constexpr int32 kRowHeight = 16;
    static constexpr int32 kIndent = 20;
    static constexpr int32 kIconWidth = 20;

    // Option word bits (the constructor's argument bit 0x1, "hideLeaves", is
    // stored inverted as kShowLeaves; 0x4 only asks the tree view for a header).
    static constexpr uint32 kShowLeaves = 0x1;
    static constexpr uint32 kHideRoot = 0x2;
    static constexpr uint32 kColumnHeader = 0x4;
    static constexpr uint32 kExpandAll = 0x8;
    static constexpr uint32 kMultiSelect = 0x10;
    static constexpr uint32 kNoIcons = 0x20;
    static constexpr uint32 kColumnLines = 0x40;
    static constexpr uint32 kRowLines = 0x80;
    static constexpr uint32 kLastColumnLine = 0x100;
    static constexpr uint32 kRubberSelect = 0x200;
    static constexpr uint32 kDefaultAction = 0x400;
    static constexpr uint32 kTypeAhead = 0x800;
    static constexpr uint32 kClickSelectOnly = 0x1000;
    static constexpr uint32 kWholeRowHit = 0x2000;
    static constexpr uint32 kTransparent = 0x4000;
    static constexpr uint32 kHoverTracking = 0x8000;
    static constexpr uint32 kDropOnRowOnly = 0x10000;
    static constexpr uint32 kNoFocusDrawing = 0x40000;

    // GViewer option: a selection by click or key sends "Entry Selected".
    static constexpr uint32 kSendEntrySelected = 0x10;

    // Informer flags the viewers read.
    static constexpr uint32 kInformerNoRename = 0x1;
    static constexpr uint32 kInformerNoDrag = 0x2;
    static constexpr uint32 kInformerNoOpen = 0x4;
    static constexpr uint32 kInformerClipboard = 0x8;
    static constexpr uint32 kInformerCrossLevel = 0x10;

    // editMode while the name of editEntry is edited in place.
    static constexpr int32 kRenameMode = -1000;

    GTreeViewerBase();
    GTreeViewerBase(const URect& frame, GTreeInformer* informer, bool keepColumnFlags);
    ~GTreeViewerBase() override;
    GTreeViewerBase(const GTreeViewerBase&) = delete;
    GTreeViewerBase& operator=(const GTreeViewerBase&) = delete;

    // ---- virtual operations added by the tree viewers, in slot order ----
    virtual void scrollToEntry(GTreeEntry* entry, bool collapsePrevious, bool scroll);
    virtual GTreeEntry* getDropTarget() = 0;
    virtual void redrawEntry(GTreeEntry* entry, int32 row, bool drawBackground, bool noWindowRedraw);
    virtual bool openCurrent() = 0;
    virtual bool selectParent() = 0;
    // The type-ahead walk over the rows' display names.
    virtual const char* beginRows(int32& index, GTreeIterator*& iterator);
    virtual const char* nextRow(int32& index, GTreeIterator* iterator);
    virtual void endRows(int32 index, GTreeIterator* iterator);
    virtual void drawEntry(UDrawPort& port, GTreeEntry* entry, bool drawBackground, bool plain);
    virtual void selectAll(bool all);
    virtual void getExtent(URect& rect) = 0;
    // A new iterator standing on the first row, or null; the caller deletes it.
    virtual GTreeIterator* newRowIterator() { return nullptr; }
    virtual bool getRowRect(const GTreeRow& row, URect& rect) = 0;
    virtual int32 getRowCount() = 0;
    virtual int32 getRowTop(int32 index) = 0;
    virtual int32 getRowAt(int32 y) = 0;
    virtual bool selectRow(GTreeRow& row, bool scroll);
    virtual void stepLeftRight(bool) {}
    virtual void drawRow(const GTreeRow& row, bool drawBackground, bool noWindowRedraw) = 0;
    virtual void setRowSelected(const GTreeRow& row, const URect& rect, bool exclusive) = 0;
    virtual void unselectRow(const GTreeRow& row, const URect& rect) = 0;

    // ---- the view's and viewer's operations ----
    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;
    bool redraw(const URect& rect) override;
    void onFocusGained() override;
    void onFocusLost() override;
    bool onMouseUp(const UPoint& point) override;
    bool onMouseMove(const UPoint& point) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onDragLeave(const UPoint& point, UDragPack* drag) override;
    int32 onDrop(const UPoint& point, UDragPack* drag) override;
    bool attached(UView* newParent) override;
    GSelection* createSelection() override;
    bool getSelectionBounds(GSelection* selection, URect& rect) override;
    bool canAcceptDrop(const UPoint& point, UDataPackage* package) override;

    // ---- IKeySelector: the type-ahead selector walks the rows ----
    const char* getFirstItem(int32& index, void*& context) override;
    const char* getNextItem(int32& index, void* context) override;
    void selectItem(int32 index, void* context) override;

    // ---- rows, geometry, sizing, scrolling ----
    // Completes a row from its index or its entry; viewers with a row model
    // of their own (the folder viewer's one level) override it.
    virtual bool findRow(GTreeRow& row);
    int32 getRowOfEntry(GTreeEntry* entry);
    bool getRowAtPoint(const UPoint& point, GTreeRow& row);
    bool getEntryAtPoint(const UPoint& point, GTreeEntry** entry, int32* row);
    void updateSize(bool fromRows, bool withHeight);
    bool scrollRowIntoView(int32 row);
    void scrollEntryIntoView(GTreeEntry* entry, bool withChildren);
    void expandAllEntries(bool expand);
    int32 countVisibleDescendants(GTreeEntry* entry, bool toLastChild);
    int32 getColumnOffset();
    int32 getRowHeight() const { return kRowHeight; }
    int32 getLevelX(int32 depth) const { return leftMargin + depth * kIndent; }
    void setMargins(int32 left, int32 top);
    int32 getLeftMargin() const { return leftMargin; }
    int32 getTopMargin() const { return topMargin; }
    // The row filter of the iterator walks (0x39 leaves shown, 0x3A hidden).
    uint32 getRowFilter() const { return (options & kShowLeaves) ? 0x39u : 0x3Au; }
    // The display name of an entry ("" when it has none of its own).
    const char* getDisplayName(GTreeEntry* entry);

    // ---- options, informer, columns ----
    uint32 getTreeOptions() const { return options; }
    void setTreeOption(uint32 bits, bool on) { options = on ? (options | bits) : (options & ~bits); }
    void setKeySelection(bool on);
    UKeySelector* getKeySelector() const { return keySelector; }
    GTreeInformer* getInformer() const { return informer; }
    GTree* getTree() const;
    bool setColumnList(UColumnList* list);
    UColumnList* getColumnList() const { return columns; }
    bool isRenameEnabled() const;
    bool isDragEnabled() const;
    void setRenameEnabled(bool on);
    void setDragEnabled(bool on);
    GTreeEntry* getCurrent() const { return current; }
    GTreeSelection* getTreeSelection();

    // ---- current entry, selection ----
    bool setEntrySelected(GTreeEntry* entry, bool select);
    // Selects by dragging from the clicked row (with Shift a range, with
    // Command or Control single rows); true when it ended on another row.
    bool trackSelection(const UPoint& point);
    bool selectMatching(GTreeFilter* filter);
    // Selects exactly the listed entries, the first one current; with scroll
    // their rows are brought into view.
    void selectEntries(CmContainer* entries, bool scroll);
    void sendEntrySelected(GTreeEntry* entry);
    void postDefaultAction(int32 tag);

    // ---- renaming in place ----
    bool beginRename(GTreeEntry* entry, const URect& rowRect);
    bool renameEntry(GTreeEntry* entry);
    void beginEdit(UTextEdit* control, const URect& rect, int32 mode);
    void setEditControl(UTextEdit* control);
    UTextEdit* getEditControl() const { return editControl; }
    GTreeEntry* getEditEntry() const { return editEntry; }
    int32 getEditMode() const { return editMode; }
    // The tag the next edit control takes: -1000, -1001, ... -9999, then -1000 again.
    static int32 takeEditTag();

    // ---- drawing (shared by GTreeViewer and the drag image) ----
    int32 drawLabel(UDrawPort& port, const URect& rect, GTreeEntry* entry, bool plain, bool withFocus);
    bool drawIcon(UDrawPort& port, const UPoint& point, GTreeEntry* entry);
    int32 getIconWidth(GTreeEntry* entry);
    void drawFolderSymbol(UDrawPort& port, const UPoint& point, bool open);
    static URect getExpanderRect(const UPoint& point);
    void drawExpander(UDrawPort& port, const UPoint& point, bool expanded);
    void drawColumnLines(UDrawPort& port, const URect& rect);
    void drawRowLines(UDrawPort& port, const URect& rect);
    // The highlighted-text flag: set while a selected or drop-target label
    // is drawn, so the label font carries the highlighted text colour.
    static bool isHighlightedText() { return highlightedText; }
    static void setHighlightedText(bool on) { highlightedText = on; }

    // ---- commands, drag and drop ----
    int32 deleteSelection(GAction* action, bool checkOnly);
    void createFolder(GTreeEntry* parent);
    void startDrag();
    void hideDropTarget(UDragPack* package);
    // Drops below the last row reach the root when the root is the
    // highlighted target.
    int32 dropPackage(const UPoint& point, UDragPack* package);

protected:
    // The visible part in viewer coordinates, after the scroll values'
    // pending changes are delivered.
    void getVisiblePart(URect& rect);
    void redrawVisiblePart();
    void invalidateBand(int32 top, int32 bottom);
    // Whether a click may edit or drag starting at the point.
    int32 getColumnAt(int32 x);
    void collectDraggedObjects(UDragPack* package, CmContainer& out);
    bool entryQualifiesAsTarget(GTreeEntry* entry, CmContainer& objects);
    void setDropTargetDrawn(GTreeEntry* target, UDragPack* package);
    // The answer of an "Edit" command, kNotMine for one the GViewer answers.
    static constexpr int32 kNotMine = -1000;
    int32 interpretEditCommand(FMessage* message, bool check);
    void commitRename(UValue* value);
    // Inserts converted objects below a parent: directly below a data source,
    // else as one undoable "Insert".
    bool insertObjects(GTreeEntry* parent, CmContainer& objects);
    // The undo names: 0 "Remove", 1 "Move", 2 "Insert", 3 "Create Folder".
    static const char* getUndoName(int32 which);
    void performCommand(CmObject* command, const char* undoName);
    // Back to the first row (past a hidden root), index 0.
    void rewindRows(int32& index, GTreeIterator* iterator);
    void onEntryRemovedFromTree(GTreeEntry* entry);
    // Whether the entry is in the tree, found by a walk (it may be gone:
    // nothing of it is read).
    bool belongsToTree(GTreeEntry* entry);
    // The background of an update rectangle and the grid lines over it.
    void drawListBackground(UDrawPort& port, const URect& rect);
    // Passes a click to the sub-view (the edit control) under it; true when
    // one took it.
    bool passClickToSubViews(const UPoint& point);
    // Takes the entry at the row's index again (selecting may have reloaded
    // a lazily loaded parent's children as new entries); false when gone.
    bool refindRow(GTreeRow& row, URect& rect);

    GTreeInformer* informer = nullptr;
    uint32 options = 0;
    UColumnList* columns = nullptr;
    GTreeEntry* current = nullptr;
    UTextEdit* editControl = nullptr;
    GTreeEntry* editEntry = nullptr;
    int32 editColumn = 0;
    int32 clickRow = -1;
    URect* editRect = nullptr;
    int32 editMode = -1;
    UKeySelector* keySelector = nullptr;
    int32 leftMargin = 6;
    int32 topMargin = 6;
    // The type-ahead walk's iterator between getFirstItem and selectItem.
    GTreeIterator* keyWalk = nullptr;
    static bool highlightedText;
};
