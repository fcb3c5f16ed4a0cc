#pragma once
#include "containers/CmBitSet.h"
#include "gui/layout/UScrollView.h"

class UColumnList;
class UColumnView;
class UDIBitmap;
class UMatrixClient;
class UMatrixDef;
class UScale;
class UColor;

// The table view: a scroll view whose content is a cell area (UMatrixClient)
// with a column list, an optional column header, a row scale, a row count,
// a row selection and a data source (UMatrixDef). It holds the table's state
// and public operations; the cell area draws, hit-tests and handles the mouse
// and keys. Dependents hear deferChanged(1) after every selection and row
// count change. Main thread.
class UMatrixView : public UScrollView
{
    CM_CLASS(UMatrixView, UScrollView)

public:
    // The table's options: the scroll view's style holds the lower word (its
    // own bits lie below 0x20000), its second word the upper one. "title"
    // asks for the column header.
    static constexpr uint64 kTitle = UScrollView::kHeader;
    static constexpr uint64 kVerticalLines = 0x20000;
    static constexpr uint64 kHorizontalLines = 0x40000;
    static constexpr uint64 kSelect = 0x80000;
    static constexpr uint64 kExclusive = 0x100000;
    static constexpr uint64 kSelectAlways = 0x200000;
    static constexpr uint64 kDefinitionSelects = 0x400000;
    static constexpr uint64 kPlainClickSelects = 0x800000;
    static constexpr uint64 kFocusCell = 0x1000000;
    static constexpr uint64 kDragAndDrop = 0x2000000;
    static constexpr uint64 kClose = 0x4000000;
    static constexpr uint64 kTypeAhead = 0x8000000;
    static constexpr uint64 kClickBelowDeselects = 0x10000000;
    static constexpr uint64 kLinePairs = 0x20000000;
    static constexpr uint64 kFocusAlwaysShown = 0x40000000;
    static constexpr uint64 kLinesToBottom = 0x80000000;
    static constexpr uint64 kExtendLastColumn = uint64(1) << 32;

    // drawOptions.
    static constexpr uint32 kFillFocusCell = 0x1;
    static constexpr uint32 kStripedRows = 0x2;
    static constexpr uint32 kHighlightSortColumn = 0x4;
    static constexpr uint32 kBoldFirstColumn = 0x8;

    // A skin style word: its upper word is filled from the lower word's
    // sign, so a negative word also sets "extLastCol" (bit 32).
    static uint64 styleFromSkin(int32 style) { return uint64(int64(style)); }

    // The drag image holds at most this many rows.
    static constexpr int32 kMaxDragImageRows = 20;

    // Takes over the caller's references to the definition and the list
    // (either may be null: a list of one column 100 wide is made).
    UMatrixView(const URect& frame, uint64 style, UMatrixDef* definition, UColumnList* columns, int32 headerHeight,
                uint32 drawOptions);
    UMatrixView(const UMatrixView&) = delete;
    UMatrixView& operator=(const UMatrixView&) = delete;
    ~UMatrixView() override;

    virtual int32 getColumnCount() const;
    virtual void setRowCount(int32 count);
    virtual int32 getRowCount() const { return rowCount; }
    virtual void setRowHeight(int32 height);
    virtual int32 getRowHeight() const;
    virtual bool isRowSelected(int32 row) const;
    virtual void selectRow(int32 row);
    virtual void deselectRow(int32 row);
    virtual void selectAll();
    virtual void deselectAll();
    // Scrolls the cell (a column position, not a number) into view.
    virtual void showCell(int32 column, int32 row);
    // -1 redraws the whole visible part.
    virtual void redrawRow(int32 row);
    // The selected rows (at most kMaxDragImageRows) drawn one below the
    // other; null without a selection. The caller owns it.
    virtual UDIBitmap* createDragImage();
    virtual UScale* getScale() const { return scale; }
    virtual void setScale(UScale* newScale);
    // Takes over the caller's reference; null or the current one: nothing.
    virtual void setMatrixDef(UMatrixDef* definition);
    virtual void getContentRect(URect& rect);

    void update(CmObject* subject, int32 message) override;
    void setName(const char* text) override;
    bool onSizeChanged(const URect& oldBounds) override;

    // Both words of the table's options.
    uint64 getStyle() const { return uint64(getStyle2()) << 32 | UScrollView::getStyle(); }
    uint32 getDrawOptions() const { return drawOptions; }
    UMatrixDef* getMatrixDef() const { return matrixDef; }
    UColumnList* getColumnList() const { return columnList; }
    // Takes over the caller's reference; null changes nothing.
    void setColumnList(UColumnList* list);
    UColumnView* getHeaderView() const;
    UMatrixClient* getClient() const { return client; }
    const CmBitSet& getSelection() const { return selection; }
    int32 getFirstSelectedRow() const;
    int32 countSelectedRows() const;
    void setSelectionColumn(int32 column) { selectionColumn = column; }
    int32 getSelectionColumn() const { return selectionColumn; }
    bool isTracking() const { return tracking; }
    void setTracking(bool state) { tracking = state; }

    void setEditControl(UView* control, bool focus);
    UView* getEditControl() const;
    // An edit field over the rectangle (cell-area coordinates) whose value
    // edits reach the controller with the tag.
    void openTextEditor(const URect& rect, const char* text, CmObject* controller, int32 tag, int32 alignment);

    void setFocusRow(int32 row);
    void setFocusColumn(int32 column);
    int32 getFocusRow() const;
    int32 getFocusColumn() const;
    const UColor& getColor(int32 index) const;
    void setColor(int32 index, const UColor& color);
    // Unknown names leave the colour as it is.
    void setColorByName(int32 index, const char* name);

    int32 getAvailableWidth();
    bool extendsLastColumn() const;
    bool getCellRect(int32 column, int32 row, URect& rect);
    // A point of the view; false outside every cell.
    bool cellAtPoint(const UPoint& where, int32& column, int32& row);
    // The same with pointers, for the pop-up selectors.
    bool findCell(const UPoint& where, int32* column, int32* row);
    void updateContentFrame();

private:
    bool hasStyle(uint64 bits) const { return (getStyle() & bits) != 0; }
    // Runs with the window's drawing deferred, then redraws the window.
    template <typename Action>
    void withDrawingDeferred(Action action);
    // The cell area's frame from getContentRect, then the bars and ranges.
    void placeContent();

    UScale* scale = nullptr;
    int32 rowCount = 0;
    bool tracking = false;
    int32 selectionColumn = -1;
    UMatrixDef* matrixDef = nullptr;
    UColumnList* columnList = nullptr;
    CmBitSet selection;
    uint32 drawOptions = 0;
    UMatrixClient* client = nullptr;
};
