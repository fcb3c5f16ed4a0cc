#pragma once
#include <vector>

#include "gui/views/UView.h"

class CmLinkedList;
class UDrawPort;

// The draggable bar between two views: dragging it moves the far edge of the
// views before it and the near edge of the views after it, within a minimum
// size for each side. It lays the two views and itself out when made, keeps
// the minimums when the parent is resized, keeps its position in its
// window's stored state ("Position") and can move a stack of panes together.
// Main thread.
class USeparatorView : public UView
{
    CM_CLASS(USeparatorView, UView)

public:
    enum Style : int32
    {
        kVertical = 0x1,      // stacked views, the bar moves up and down
        kTopLeftMax = 0x2,    // the drag goes at most the first view's width past its lower bound
        kBottomRightMax = 0x4,
        kKeepTopLeft = 0x8,   // construction leaves the first view's frame alone
        kKeepBottomRight = 0x10,
        kAttachTopLeft = 0x20,  // the first view takes the parent's growth
        kUpdate = 0x40,         // the views follow the mouse while dragging
        kMultiple = 0x80,       // the separators above move along (stacked only)
        kSimple = 0x100,        // 3 pixels thick, draws nothing
        kTiled = 0x200,         // the image is tiled along the bar
        kNoTouch = 0x400,       // takes no clicks, shows no cursor
        kResetDoubleClick = 0x800,
        kDragging = 0x1000,
    };
    using DrawFunction = void (*)(UDrawPort* port, CmObject* image, URect* rect, URect* update);

    static int32 getDefaultMinimum() { return 35; }
    static int32 getDefaultThickness() { return 5; }

    // Lays out first, second and the bar; the caller adds the bar to the
    // views' parent.
    USeparatorView(UView* first, UView* second, int32 style, CmObject* image);
    ~USeparatorView() override;
    USeparatorView(const USeparatorView&) = delete;
    USeparatorView& operator=(const USeparatorView&) = delete;

    void setFirstMinimum(int32 minimum);
    void setSecondMinimum(int32 minimum);
    int32 getFirstMinimum() const { return firstMinimum; }
    int32 getSecondMinimum() const { return secondMinimum; }
    int32 getStyle() const { return style; }

    void addFirstView(UView* view, bool align);
    void addSecondView(UView* view, bool align);
    void addMovingView(UView* view);
    UView* getFirstView(int32 index = 0) const;
    UView* getSecondView(int32 index = 0) const;
    UView* getMovingView(int32 index = 0) const;
    bool removeView(UView* view);
    bool containsView(UView* view) const;

    // The bar's edge along its axis in its parent: top when stacked, else left.
    int32 getPosition() const;
    int32 getResetPosition() const { return resetPos; }
    void moveBy(int32 delta, bool redraw);
    void resetPosition();

    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    bool draw(const URect& updateRect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;
    bool onSizeChanged(const URect& oldBounds) override;
    bool attached(UView* newParent) override;

private:
    USeparatorView(const USeparatorView& other, int32 cloneTag);
    bool isStacked() const { return (style & kVertical) != 0; }
    void moveChain(int32 delta, bool redraw);
    // The stacked separators above this one in the same parent, top first.
    std::vector<USeparatorView*> separatorsAbove();
    void layOut(UView* first, UView* second);

    CmLinkedList* firstViews = nullptr;
    CmLinkedList* secondViews = nullptr;
    CmLinkedList* movingViews = nullptr;
    int32 style = 0;
    int32 firstMinimum = 35;
    int32 secondMinimum = 35;
    int32 resetPos = -1;
    CmObject* image = nullptr;
    DrawFunction drawFunction = nullptr;
};
