#pragma once
#include "gui/graphics/URect.h"
#include "gui/views/UView.h"

class FMessage;
class UBrush;
class UScrollClient;
class UScrollValue;
class UValue;

// A view that shows part of a larger content view. The content lies in a
// clip view (UScrollClient) and moves inside it as two scroll values change,
// horizontal and vertical; everything that scrolls (the bars, the wheel,
// middle-button dragging, the page keys, auto-scroll, code revealing a
// rectangle) only changes the values. Around the clip view: optional scroll
// bars made by the scheme (shown and hidden by themselves with the automatic
// styles), a header area above that can follow horizontal scrolling, a frame,
// margins at the ends of the bars. The values count pixels unless scroll
// units are set (pixels per unit). Views inside find it with
// UView::findScrollView or by class name "UScrollView". Main thread.
class UScrollView : public UView
{
    CM_CLASS(UScrollView, UView)

public:
    // Style bits; 0x20000 and above belong to the table view.
    static constexpr uint32 kHorizontalBar = 0x1;           // "hscroll"
    static constexpr uint32 kVerticalBar = 0x2;             // "vscroll"
    static constexpr uint32 kHeader = 0x8;                  // "title"
    static constexpr uint32 kListBoxFrame = 0x10;           // "border": bounds inset by 2
    static constexpr uint32 kGroupBoxFrame = 0x20;          // bounds inset by 1
    static constexpr uint32 kHeaderFollows = 0x40;          // the header scrolls horizontally
    static constexpr uint32 kTransparent = 0x80;            // "transparent"
    static constexpr uint32 kFillOutsideContent = 0x100;    // the clip view fills only around the content
    static constexpr uint32 kVerticalRangeOwn = 0x200;      // the vertical range is not managed here
    static constexpr uint32 kHorizontalRangeOwn = 0x400;    // nor the horizontal one
    static constexpr uint32 kNoScreenCopy = 0x800;          // "noscreencopy"
    static constexpr uint32 kWheelHorizontal = 0x1000;      // the wheel always scrolls horizontally
    static constexpr uint32 kHideMarginViews = 0x2000;      // margin views hide on short bars
    static constexpr uint32 kKeepEditing = 0x4000;          // scrolling ends no edit inside
    static constexpr uint32 kAutoHorizontalBar = 0x8000;
    static constexpr uint32 kAutoVerticalBar = 0x10000;

    // Content wider or higher than the clip view by more than this shows an
    // automatic bar; between 1 and this many pixels nothing changes.
    static constexpr int32 kAutoBarHysteresis = 16;
    // A bar with margin views is long enough from this length on.
    static constexpr int32 kShortBarLength = 60;

    // The content view (may be null) goes into the clip view, which takes
    // over the caller's reference. A header height of -1 is the scheme's
    // column-header height.
    explicit UScrollView(const URect& frame, uint32 style = 0, uint32 style2 = 0, UView* content = nullptr,
                         int32 headerHeight = 0);
    // Empty: no clip view, content, header, bars or values.
    UScrollView();
    UScrollView(const UScrollView&) = delete;
    UScrollView& operator=(const UScrollView&) = delete;
    ~UScrollView() override;

    uint32 getStyle() const { return style; }
    uint32 getStyle2() const { return style2; }
    void setStyle2(uint32 value) { style2 = value; }

    // ---- content and header ----
    UView* getContentView() const { return contentView; }
    // The previous content leaves the clip view unreleased (the caller keeps
    // it); the clip view takes over the new one's reference.
    bool setContentView(UView* view);
    UScrollClient* getClientView() const { return clientView; }
    UView* getHeaderView() const { return headerView; }
    // Only with the header style: the previous header is released, the new
    // one (the caller's reference) added; the caller places it.
    bool setHeaderView(UView* view);
    int32 getHeaderHeight() const { return headerHeight; }
    void setHeaderHeight(int32 height);
    void getClientRect(URect& rect);
    int32 getClientWidth() const;
    int32 getClientHeight() const;
    void setClientBackground(const UBrush& brush);
    const UBrush& getClientBackground();
    // A point of this view's coordinates inside the content view.
    bool contentContainsPoint(const UPoint& point);

    // ---- positions and values ----
    // The scroll values (lent), null when absent.
    UValue* getHorizontalScrollValue() const { return horizontalValue; }
    UValue* getVerticalScrollValue() const { return verticalValue; }
    void setHorizontalScrollValue(UValue* value);
    void setVerticalScrollValue(UValue* value);
    int32 getHorizontalPosition() const;
    int32 getVerticalPosition() const;
    void setHorizontalPosition(int32 position);
    void setVerticalPosition(int32 position);
    // Direction +-1 moves the horizontal value, +-2 the vertical one, by its
    // page step (scrollByPage) or line step (scrollByStep), backwards for a
    // negative direction; false when that value is absent or no
    // "UScrollValue".
    bool scrollByPage(int32 direction);
    bool scrollByStep(int32 direction);
    // The page keys' name for scrollByPage.
    bool scrollStep(int32 direction) { return scrollByPage(direction); }
    // Pixels per value unit; 0 or less means pixels.
    bool setScrollUnits(int32 horizontal, int32 vertical);
    int32 getHorizontalUnit() const { return horizontalUnit; }
    int32 getVerticalUnit() const { return verticalUnit; }
    // Pixels per wheel notch; 0 or less means a fifth of the clip view.
    void setWheelSteps(int32 horizontal, int32 vertical);
    // The pixel positions last applied to the content.
    int32 getLastHorizontalOffset() const { return lastHorizontalOffset; }
    int32 getLastVerticalOffset() const { return lastVerticalOffset; }

    // ---- bars ----
    UView* getHorizontalBar() const { return horizontalBar; }
    UView* getVerticalBar() const { return verticalBar; }
    // Set (clear) style bits and create (remove) the bars they ask for;
    // answer whether a bar came (went).
    bool showScrollBars(uint32 styleBits, uint32 style2Bits);
    bool hideScrollBars(uint32 styleBits, uint32 style2Bits);
    // The automatic bars, then the ranges.
    void updateScrollBars();
    // Ranges, steps and visible sizes of the values from the clip view and
    // the content.
    void updateScrollRanges();
    // -1 or more replaces a margin, less keeps it.
    void setHorizontalBarMargins(int32 left, int32 right);
    void setVerticalBarMargins(int32 top, int32 bottom);
    const URect& getBarMargins() const { return barMargins; }
    void getHorizontalBarRect(URect& rect);
    void getVerticalBarRect(URect& rect);
    void placeHorizontalBar();
    void placeVerticalBar();
    bool isCornerUnderGrowBox() const { return cornerUnderGrowBox; }
    // The bars' width: the scheme's unless set here (0: the scheme's again).
    int32 getScrollBarWidth();
    void setScrollBarWidth(int32 width);

    // ---- the view's operations ----
    // A value changed: the content moves.
    void update(CmObject* subject, int32 message) override;
    // "Wheel" scrolls; "ContextMenu" is refused; the rest goes to the content.
    int32 notify(FMessage* message) override;
    bool drawBackground(const URect& rect) override;
    bool redraw(const URect& rect) override;
    // The middle button drags the content.
    bool onMouseDown(const UPoint& point) override;
    bool onSizeChanged(const URect& oldBounds) override;
    void syncBounds() override;

protected:
    // The clip rectangle in local coordinates.
    void computeClientRect(URect& rect) const;

private:
    int32 inset() const;
    void placeClientView();
    // Creates the bar of one axis through the scheme; false when none came.
    bool createBar(bool vertical);
    void removeBar(bool vertical);
    // The bar's frame after the margin-view rule (style 0x2000 only hides
    // and shows the views in the margins).
    void placeBarWithMarginViews(bool vertical, bool redrawBar);
    void moveContent(int32 dh, int32 dv);
    void moveHeader(int32 dh, UView* window, bool visible);
    void replaceValue(UValue*& slot, UValue* value, UView* bar);

    uint32 style = 0;
    uint32 style2 = 0;
    bool cornerUnderGrowBox = false;
    UView* contentView = nullptr;
    UScrollClient* clientView = nullptr;
    UView* headerView = nullptr;
    int32 headerHeight = 0;
    URect barMargins{-1, -1, -1, -1};
    UView* horizontalBar = nullptr;
    UView* verticalBar = nullptr;
    UValue* horizontalValue = nullptr;
    UValue* verticalValue = nullptr;
    int32 barWidth = 0;
    int32 lastHorizontalOffset = 0;
    int32 lastVerticalOffset = 0;
    int32 horizontalUnit = -1;
    int32 verticalUnit = -1;
    int32 horizontalWheelStep = -1;
    int32 verticalWheelStep = -1;
};
