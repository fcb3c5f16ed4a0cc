#pragma once
#include "gui/controls/UPopupWindow.h"

class GTreeView;
class IWindowShape;
class UMatrixView;
class UScrollView;
class UView;

// Adapts a view (a list, a table, a tree) to picking one row or cell in a
// pop-up: popup shows the view at a point of the screen and runs a modal
// loop until the user picks (a release over a row, Return), cancels (Esc,
// a click outside, the application's deactivation) and answers whether a
// row was picked; *row and *column hold the highlighted pair. Opened by a
// press, the pop-up stays open after that click's release; a press dragged
// onto a row and released there picks it. One pop-up selector at a time: a
// second popup answers false at once. Main thread.
class UPopupSelector
{
public:
    explicit UPopupSelector(UView* view) : view(view) {}
    virtual ~UPopupSelector() = default;
    UPopupSelector(const UPopupSelector&) = delete;
    UPopupSelector& operator=(const UPopupSelector&) = delete;

    virtual bool hitTest(const UPoint& where, int32* row, int32* column) = 0;
    virtual void select(int32 row, int32 column, bool on) = 0;
    virtual bool getSelection(int32* row, int32* column) = 0;
    virtual bool handleClick(const UPoint&) { return false; }
    virtual IWindowShape* getWindowShape() { return nullptr; }

    bool popup(const UPoint& anchor, int32* row, int32* column, int32 windowStyle);
    UView* getView() const { return view; }
    // Whether a selector's pop-up is open.
    static bool isOpen();

protected:
    UView* view;
};

// The selector of a matrix view (a string list): rows by cell lookup.
class UMatrixPopupSelector : public UPopupSelector
{
public:
    explicit UMatrixPopupSelector(UMatrixView* matrix);
    bool hitTest(const UPoint& where, int32* row, int32* column) override;
    void select(int32 row, int32 column, bool on) override;
    bool getSelection(int32* row, int32* column) override;
};

// The selector of a tree view: rows (column 0) by the view's row lookup,
// highlighted as the selection of the tree viewer inside, whose current
// entry is the selection; a click on an expand box opens or closes the
// folder and picks nothing.
class GTreeViewPopupSelector : public UPopupSelector
{
public:
    explicit GTreeViewPopupSelector(GTreeView* treeView);
    bool hitTest(const UPoint& where, int32* row, int32* column) override;
    void select(int32 row, int32 column, bool on) override;
    bool getSelection(int32* row, int32* column) override;
    bool handleClick(const UPoint& where) override;

private:
    GTreeView* getTreeView() const;
};

// The pop-up window of a selector: tracks the mouse over the content,
// scrolls a scroll view while the mouse is held beyond its edges, and ends
// on a pick, Esc, Return with a selection or any deactivation. The release
// of the press that opened it picks only after a drag.
class UPopupSelectorWindow : public UPopupWindow
{
public:
    UPopupSelectorWindow(UPopupSelector* selector, uint32 windowStyle, UView* content, const URect& frame,
                         int32* row, int32* column, bool* result);

    const char* getClassName() const override { return "UPopupSelectorWindow"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    // The button of the press that opens the pop-up is held, pressed at a
    // global point: its release picks the row under it after a drag.
    void setOpeningPress(const UPoint& global);

    bool onMouseDown(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override { return true; }
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode&) override { return true; }
    bool deactivate() override;
    void close() override;

    void finish(bool picked);
    // The interval between scroll steps with the mouse held d pixels beyond
    // the content's edge.
    static int32 scrollInterval(int32 distance);

private:
    UView* getContent();
    void hover(const UPoint& windowPoint);
    void track();
    bool offerKey(UView* view, const UKeyCode& key);

    UScrollView* scrollView = nullptr;
    bool openingPress = false;
    bool dragged = false;
    UPoint pressedAt;
    UPopupSelector* selector;
    int32* row;
    int32* column;
    bool* result;
};
