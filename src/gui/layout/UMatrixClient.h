#pragma once
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/controls/UKeySelector.h"
#include "gui/views/UView.h"

class CmBitSet;
class UDrawPort;
class UMatrixView;

// The cell area of a table view: the content inside the table's scroll
// view, as wide as the columns and as high as the rows. It draws the rows
// (grid, stripes, selection, focus cell) and lets the definition draw every
// cell; it turns clicks, drags and keys into selection changes, focus-cell
// moves and cell actions; it hosts the in-place edit control a definition
// opens, which closes through the messenger on a later pass; it forwards
// drops, context menus and mouse-over to the definition and, as an
// IKeySelector, lets a UKeySelector select rows by typed text. Main thread.
class UMatrixClient : public UView, public IKeySelector
{
    CM_CLASS(UMatrixClient, UView)

public:
    static constexpr int32 kColorCount = 9;

    UMatrixClient(const URect& frame, UMatrixView* matrixView, bool withKeySelector);
    UMatrixClient(const UMatrixClient&) = delete;
    UMatrixClient& operator=(const UMatrixClient&) = delete;
    ~UMatrixClient() override;

    // The cell under a point of the cell area; false outside every cell.
    virtual bool cellAt(const UPoint& where, int32& column, int32& row, URect& cell);
    // Draws the row now (or invalidates it while drawing is deferred).
    virtual void drawRow(int32 row);

    // IKeySelector over the rows.
    const char* getFirstItem(int32& index, void*& context) override;
    const char* getNextItem(int32& index, void* context) override;
    void selectItem(int32 index, void* context) override;

    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;
    // Colour 0.
    const UBrush& getBackColor() override { return backBrush; }
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter() override { return true; }
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusGained() override;
    void drawFocus(bool on) override;
    bool onDragEnter(const UPoint& where, UDragPack* drag) override;
    bool onDragLeave(const UPoint& where, UDragPack* drag) override;
    bool onDragOver(const UPoint& where, UDragPack* drag) override;
    int32 onDrop(const UPoint& where, UDragPack* drag) override;
    bool onMoved() override;
    bool attached(UView* newParent) override;

    // Takes over the caller's reference; null closes the open one.
    void setEditControl(UView* control, bool focus);
    UView* getEditControl() const { return editControl; }
    bool isEditing() const { return editing; }
    void showCell(int32 column, int32 row);
    // By visible column position; false when empty.
    bool getCellRect(int32 column, int32 row, URect& rect);

    int32 getFocusRow() const { return focusRow; }
    void setFocusRow(int32 row) { focusRow = row; }
    int32 getFocusColumn() const { return focusColumn; }
    void setFocusColumn(int32 column) { focusColumn = column; }
    int32 getAnchorRow() const { return anchorRow; }
    void setAnchorRow(int32 row) { anchorRow = row; }
    const UColor& getColor(int32 index) const { return colors[index < 0 || index >= kColorCount ? 0 : index]; }
    void setColor(int32 index, const UColor& color);
    UKeySelector* getKeySelector() const { return keySelector; }

private:
    // The cell under the mouse for a drop, or column and row -1 outside every cell.
    void dropCellUnderMouse(int32& column, int32& row);
    struct RowGeometry
    {
        int32 top = 0;
        int32 bottom = 0;
    };
    RowGeometry rowGeometry(int32 row) const;
    // The right edge of a visible column, the last one extended when asked.
    int32 columnRight(int32 left, int32 width, bool last) const;
    // Fonts, colours and the focus cell as a pass draws them.
    void drawCells(UDrawPort& port, const URect& rowRect, int32 row, const URect& area, bool gridPerCell);
    void drawHorizontalLines(UDrawPort& port, URect& rowRect);
    bool isFocusCell(int32 column, int32 row) const;
    UColor focusColor() const;
    // Closes an enclosing modal dialog or pop-up with the answer tag.
    bool closeEnclosing(int32 tag);
    // Selection through the mouse; false when the click ends there.
    bool trackSelection(int32 row, bool grabbed, int32 modifiers);
    void bringSelectionTo(int32 from, int32 to, const CmBitSet& kept);
    bool navigateEditing(uint8 key, bool shift);
    bool navigateSelection(uint8 key, bool shift);
    bool navigateFocusCell(uint8 key);
    int32 pageRow(bool down) const;
    void moveFocusCell(int32 column, int32 row);
    void redrawFocusRows(int32 oldRow, int32 newRow);
    int32 visibleColumnPosition(int32 number) const;

    UMatrixView* matrixView;
    UView* editControl = nullptr;
    UKeySelector* keySelector = nullptr;
    bool dragAccepted = false;
    bool editing = false;
    int32 focusColumn = -1;
    int32 focusRow = -1;
    int32 anchorRow = -1;
    UColor colors[kColorCount];
    UBrush backBrush;
};
