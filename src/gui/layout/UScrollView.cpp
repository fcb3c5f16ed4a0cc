/*
 * Moves a content view inside a clip view and keeps the two scroll values, their bars and the
 * content's frame in agreement. Positions flow from the values: bars, wheel, dragging and setters
 * change a value, update compares it with the content's frame, and moveContent shifts the content
 * by the difference. Sizes flow the other way: updateScrollBars compares content and clip view,
 * makes or removes automatic bars, and has updateScrollRanges set the values' ranges. The
 * content's negated left and top are the current pixel offset, so there is no second position to
 * keep in step.
 */
#include "gui/layout/UScrollView.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UScrollValue.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UScrollClient.h"
#include "gui/views/UWindow.h"

namespace {

constexpr int32 kMoveHandCursor = 5;

int32 schemeMetric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : UScheme::getDefaultMetric(id);
}

UWindow* asWindow(UView* view)
{
    return view && view->isKindOf("UWindow") ? static_cast<UWindow*>(view) : nullptr;
}

// A pixel position of an axis from its value.
int32 pixelPosition(const UValue* value, int32 unit)
{
    // With a unit above 0 the value counts units, so value 3 with unit 16 is pixel 48; otherwise
    // the value is the pixel position itself.
    return unit > 0 ? value->getValue() * unit : value->getValue();
}

}  // namespace

// ---- construction -------------------------------------------------------------------

UScrollView::UScrollView(const URect& frameRect, uint32 styleBits, uint32 style2Bits, UView* content, int32 header)
    : UView(frameRect), style(styleBits), style2(style2Bits), headerHeight(header)
{
    // A header height of -1 asks for the scheme's; it has to be settled before computeClientRect
    // uses it.
    if (headerHeight == -1)
        headerHeight = schemeMetric(UScheme::getScheme(), UScheme::kColumnHeaderHeight);
    syncBounds();
    URect clip;
    computeClientRect(clip);
    clientView = new UScrollClient(clip, getScheme());
    clientView->setSizeMode(kAttachAll);
    if (content)
    {
        contentView = content;
        clientView->addSubView(content);
    }
    addSubView(clientView);
    // The values are made before the bars, as createBar refuses to work without one. The
    // destructor releases these references.
    horizontalValue = new UScrollValue;
    horizontalValue->addDependent(this);
    verticalValue = new UScrollValue;
    verticalValue->addDependent(this);
    if (style & kHorizontalBar)
        createBar(false);
    if (style & kVerticalBar)
        createBar(true);
    updateScrollBars();
}

UScrollView::UScrollView() = default;

UScrollView::~UScrollView()
{
    for (UValue* value : {horizontalValue, verticalValue})
        if (value)
        {
            // The view stops observing before it lets go, since a value that others still hold
            // must not report to a destroyed view.
            value->removeDependent(this);
            value->release();
        }
    horizontalValue = verticalValue = nullptr;
}

CmObject* UScrollView::clone() const
{
    // A copy of the settings with a clip view, values and bars of its own:
    // two scroll views never share a clip view. The content stays with the
    // original (a view has one parent).
    auto* copy = new UScrollView(frame, style & ~(kHorizontalBar | kVerticalBar), style2, nullptr, headerHeight);
    copy->barMargins = barMargins;
    copy->horizontalUnit = horizontalUnit;
    copy->verticalUnit = verticalUnit;
    copy->horizontalWheelStep = horizontalWheelStep;
    copy->verticalWheelStep = verticalWheelStep;
    copy->flags = flags;
    if (clientView)
        copy->setClientBackground(clientView->getBackColor());
    // The bar bits were masked out at construction, so the bars are made here, once margins and
    // units are copied. showScrollBars puts the bits back into the copy's style.
    copy->showScrollBars(style & (kHorizontalBar | kVerticalBar), 0);
    return copy;
}

int32 UScrollView::inset() const
{
    return (style & kListBoxFrame) ? 2 : (style & kGroupBoxFrame) ? 1 : 0;
}

void UScrollView::syncBounds()
{
    const int32 b = inset();
    // The bounds leave out the drawn frame: a frame of 200 x 100 with the list box style gives 2,
    // 2, 198, 98.
    bounds = URect(b, b, frame.getWidth() - b, frame.getHeight() - b);
}

void UScrollView::computeClientRect(URect& rect) const
{
    const int32 w = const_cast<UScrollView*>(this)->getScrollBarWidth();
    // The style bits count here, not whether a bar exists. A view of 200 x 100 with a header of 20
    // and both bars 16 wide gives 0, 20, 184, 84.
    rect = URect(0, (style & kHeader) ? headerHeight : 0, getWidth(), getHeight());
    if (style & kVerticalBar)
        rect.right -= w;
    if (style & kHorizontalBar)
        rect.bottom -= w;
}

void UScrollView::placeClientView()
{
    if (!clientView)
        return;
    URect clip;
    computeClientRect(clip);
    clientView->setFrame(clip, true);
}

// ---- content and header ----------------------------------------------------------------

bool UScrollView::setContentView(UView* view)
{
    if (!clientView)
        return false;
    // The old content leaves the clip view but is not released here, whereas setHeaderView does
    // release the view it replaces.
    if (contentView)
        clientView->removeSubView(contentView);
    contentView = view;
    if (view)
        clientView->addSubView(view);
    updateScrollBars();
    return true;
}

bool UScrollView::setHeaderView(UView* view)
{
    if (!(style & kHeader))
        return false;
    if (headerView)
    {
        removeSubView(headerView);
        headerView->release();
    }
    headerView = view;
    if (view)
        addSubView(view);
    return true;
}

void UScrollView::setHeaderHeight(int32 height)
{
    headerHeight = height;
    placeClientView();
    updateScrollBars();
    // The vertical bar starts below the header, so it has to move along; the horizontal bar does
    // not depend on the header's height.
    placeVerticalBar();
}

void UScrollView::getClientRect(URect& rect)
{
    computeClientRect(rect);
}

int32 UScrollView::getClientWidth() const
{
    return clientView ? clientView->getFrame().getWidth() : 0;
}

int32 UScrollView::getClientHeight() const
{
    return clientView ? clientView->getFrame().getHeight() : 0;
}

void UScrollView::setClientBackground(const UBrush& brush)
{
    if (clientView)
        clientView->setBackground(brush);
}

const UBrush& UScrollView::getClientBackground()
{
    return clientView ? clientView->getBackColor() : getBackColor();
}

bool UScrollView::contentContainsPoint(const UPoint& point)
{
    if (!contentView || !clientView)
        return false;
    UPoint p(point);
    // The point goes down one level at a time, from this view to the clip view and then to the
    // content, whose frame carries the scroll offset.
    clientView->parentToLocal(p);
    contentView->parentToLocal(p);
    return contentView->containsPoint(p);
}

// ---- positions and values ------------------------------------------------------------

void UScrollView::replaceValue(UValue*& slot, UValue* value, UView* bar)
{
    // Setting the same value again must end here: the release below could destroy it before it
    // gets its new reference.
    if (value == slot)
        return;
    if (slot)
    {
        slot->removeDependent(this);
        slot->release();
    }
    if (value)
    {
        value->addRef();
        value->addDependent(this);
    }
    // The bar has to follow the same value as this view, or dragging it would change a value that
    // is no longer observed here.
    if (bar && value && bar->isKindOf("UControl"))
        static_cast<UControl*>(bar)->setValue(value);
    slot = value;
    updateScrollBars();
}

void UScrollView::setHorizontalScrollValue(UValue* value)
{
    replaceValue(horizontalValue, value, horizontalBar);
}

void UScrollView::setVerticalScrollValue(UValue* value)
{
    replaceValue(verticalValue, value, verticalBar);
}

// Counted in scroll units, not pixels, when horizontalUnit is above 0. Without a value the
// position is 0.
int32 UScrollView::getHorizontalPosition() const
{
    return horizontalValue ? horizontalValue->getValue() : 0;
}

int32 UScrollView::getVerticalPosition() const
{
    return verticalValue ? verticalValue->getValue() : 0;
}

void UScrollView::setHorizontalPosition(int32 position)
{
    if (horizontalValue)
        horizontalValue->setValue(position);
}

void UScrollView::setVerticalPosition(int32 position)
{
    if (verticalValue)
        verticalValue->setValue(position);
}

namespace {

// The scroll value of a direction (+-1 horizontal, +-2 vertical), or null.
UScrollValue* scrollValueOf(int32 direction, UValue* horizontal, UValue* vertical)
{
    UValue* value = (direction == 1 || direction == -1) ? horizontal
                    : (direction == 2 || direction == -2) ? vertical
                                                           : nullptr;
    // The page and line steps are read from a UScrollValue; with a value of another class,
    // scrollByPage and scrollByStep return false.
    return value && value->isKindOf("UScrollValue") ? static_cast<UScrollValue*>(value) : nullptr;
}

}  // namespace

bool UScrollView::scrollByPage(int32 direction)
{
    UScrollValue* value = scrollValueOf(direction, horizontalValue, verticalValue);
    if (!value)
        return false;
    value->setValue(value->getValue() + (direction < 0 ? -value->getPageStep() : value->getPageStep()));
    return true;
}

bool UScrollView::scrollByStep(int32 direction)
{
    UScrollValue* value = scrollValueOf(direction, horizontalValue, verticalValue);
    if (!value)
        return false;
    value->setValue(value->getValue() + (direction < 0 ? -value->getLineStep() : value->getLineStep()));
    return true;
}

bool UScrollView::setScrollUnits(int32 horizontal, int32 vertical)
{
    horizontalUnit = horizontal;
    verticalUnit = vertical;
    // The ranges are counted in units, so they have to be worked out again.
    updateScrollBars();
    return true;
}

void UScrollView::setWheelSteps(int32 horizontal, int32 vertical)
{
    horizontalWheelStep = horizontal;
    verticalWheelStep = vertical;
}

// ---- bars ------------------------------------------------------------------------------

void UScrollView::getHorizontalBarRect(URect& rect)
{
    const int32 w = getScrollBarWidth();
    const int32 W = getWidth();
    const int32 H = getHeight();
    // Set afresh on each call; getVerticalBarRect and drawBackground use the result, so this
    // method has to run before they read it.
    cornerUnderGrowBox = false;
    if (UWindow* window = asWindow(getWindow()))
        if (window->getStyle() & UWindow::kGrowBox)
        {
            UPoint corner(W, H);
            localToWindow(corner);
            const URect& wb = window->getBounds();
            // The view's lower right corner is under the grow box when it is within one bar width
            // of both window edges. In a window of 400 x 300 with bars of 16, that means beyond
            // 384 and beyond 284.
            cornerUnderGrowBox = corner.h > wb.right - w && corner.v > wb.bottom - w;
        }
    // Without the style bit the rectangle has no height and lies on the lower edge.
    rect = URect(barMargins.left > 0 ? barMargins.left : 0, (style & kHorizontalBar) ? H - w : H, W, H);
    // The corner is kept free when the other bar or the window's grow box needs it, but it is
    // taken off only once.
    if ((style & kVerticalBar) || cornerUnderGrowBox)
        rect.right -= w;
    if (barMargins.right > 0)
        rect.right -= barMargins.right;
}

void UScrollView::getVerticalBarRect(URect& rect)
{
    URect horizontal;
    getHorizontalBarRect(horizontal);  // refreshes the corner
    const int32 w = getScrollBarWidth();
    const int32 W = getWidth();
    const int32 H = getHeight();
    rect = URect((style & kVerticalBar) ? W - w : W, (style & kHeader) ? headerHeight : 0, W, H);
    if (barMargins.top > 0)
        rect.top += barMargins.top;
    if ((style & kHorizontalBar) || cornerUnderGrowBox)
        rect.bottom -= w;
    if (barMargins.bottom > 0)
        rect.bottom -= barMargins.bottom;
}

void UScrollView::placeHorizontalBar()
{
    if (!horizontalBar)
        return;
    URect rect;
    getHorizontalBarRect(rect);
    horizontalBar->setFrame(rect, true);
}

void UScrollView::placeVerticalBar()
{
    if (!verticalBar)
        return;
    URect rect;
    getVerticalBarRect(rect);
    verticalBar->setFrame(rect, true);
}

bool UScrollView::createBar(bool vertical)
{
    UView*& bar = vertical ? verticalBar : horizontalBar;
    UValue* value = vertical ? verticalValue : horizontalValue;
    if (bar || !value)
        return false;
    // The bar needs a range to show; the position stays where it is.
    value->setMax(std::max(value->getMax(), 10));
    UScheme* scheme = getScheme();
    if (!scheme)
        return false;
    URect rect;
    // The rectangle follows the style bits, so showScrollBars sets the bar's bit before it calls
    // this; without the bit the bar would have no thickness.
    vertical ? getVerticalBarRect(rect) : getHorizontalBarRect(rect);
    UControl* control = scheme->createControl(UScheme::kScrollBar, rect, vertical ? 1 : 0, value, nullptr);
    if (!control)
        return false;
    control->setSizeMode(vertical ? (kAttachTop | kAttachRight | kAttachBottom)
                                  : (kAttachLeft | kAttachRight | kAttachBottom));
    bar = control;
    addSubView(control);
    return true;
}

void UScrollView::removeBar(bool vertical)
{
    UView*& bar = vertical ? verticalBar : horizontalBar;
    if (!bar)
        return;
    // Removing a bar returns its axis to the start, so no content stays scrolled out of sight. The
    // content is moved directly as well, which also covers an axis without a value: a top of -120
    // is offset by 120.
    if (UValue* value = vertical ? verticalValue : horizontalValue)
        value->setValue(0);
    if (contentView)
    {
        URect content(contentView->getFrame());
        if (vertical)
            content.offset(0, -content.top);
        else
            content.offset(-content.left, 0);
        contentView->setFrame(content, false);
        (vertical ? lastVerticalOffset : lastHorizontalOffset) = 0;
    }
    removeSubView(bar);
    bar->release();
    bar = nullptr;
}

bool UScrollView::showScrollBars(uint32 styleBits, uint32 style2Bits)
{
    // The bits are set before any bar is made, because the rectangles are worked out from them.
    style |= styleBits;
    style2 |= style2Bits;
    bool created = false;
    if ((styleBits & kHorizontalBar) && !horizontalBar && createBar(false))
    {
        created = true;
        // The bars share the lower right corner, so a new one shortens the other, which has to be
        // placed again.
        placeVerticalBar();
    }
    if ((styleBits & kVerticalBar) && !verticalBar && createBar(true))
    {
        created = true;
        placeHorizontalBar();
    }
    if (created)
    {
        // The clip view shrinks first, since the ranges are worked out from its size.
        placeClientView();
        updateScrollRanges();
    }
    // A call with kHideMarginViews alone makes no bar, but it places the existing ones again under
    // the new rule.
    if (style2Bits == 0 && styleBits == kHideMarginViews)
    {
        placeBarWithMarginViews(false, true);
        placeBarWithMarginViews(true, true);
    }
    return created;
}

bool UScrollView::hideScrollBars(uint32 styleBits, uint32 style2Bits)
{
    // Cleared first, so the other bar and the clip view are placed as if the bar were already
    // gone.
    style &= ~styleBits;
    style2 &= ~style2Bits;
    bool removed = false;
    if ((styleBits & kHorizontalBar) && horizontalBar)
    {
        removeBar(false);
        placeVerticalBar();
        removed = true;
    }
    if ((styleBits & kVerticalBar) && verticalBar)
    {
        removeBar(true);
        placeHorizontalBar();
        removed = true;
    }
    if (removed)
    {
        placeClientView();
        if (contentView && clientView)
        {
            URect content(contentView->getFrame());
            // Content smaller than the regained room is stretched to fill it: with the clip view
            // grown to 200, a width of 184 becomes 200, while 500 stays 500.
            content.right = content.left + std::max(content.getWidth(), clientView->getFrame().getWidth());
            content.bottom = content.top + std::max(content.getHeight(), clientView->getFrame().getHeight());
            contentView->setFrame(content, true);
        }
        updateScrollRanges();
    }
    return removed;
}

// Works out which automatic bars are due and changes them in as few steps as it can. Without the
// automatic style bits, or when no bar changes, only the ranges are updated.
void UScrollView::updateScrollBars()
{
    if (!contentView || !clientView)
        return;
    const URect& clip = clientView->getFrame();
    const URect& content = contentView->getFrame();
    bool showH = false;
    bool hideH = false;
    bool hideV = false;
    if (style & kAutoHorizontalBar)
    {
        const int32 overrun = content.getWidth() - clip.getWidth();
        // A bar appears only when the overrun exceeds kAutoBarHysteresis and goes only when the
        // content fits. In between nothing changes, so small changes of size do not make it come
        // and go.
        if (overrun > 0)
            showH = !horizontalBar && overrun > kAutoBarHysteresis;
        else
            hideH = horizontalBar != nullptr;
    }
    if (style & kAutoVerticalBar)
    {
        const int32 overrun = content.getHeight() - clip.getHeight();
        if (overrun <= 0)
            hideV = verticalBar != nullptr;
        else if (overrun > kAutoBarHysteresis && !verticalBar)
        {
            // When both bars are due they are made in one call. showScrollBars and hideScrollBars
            // update the ranges themselves when they change a bar, so that is left to this method
            // only when neither did.
            const bool created = showScrollBars(kVerticalBar | (showH ? kHorizontalBar : 0), 0);
            if (!created && !(hideH && hideScrollBars(kHorizontalBar, 0)))
                updateScrollRanges();
            return;
        }
    }
    if (showH && showScrollBars(kHorizontalBar, 0))
        return;
    const uint32 hides = (hideH ? kHorizontalBar : 0) | (hideV ? kVerticalBar : 0);
    if (hides && hideScrollBars(hides, 0))
        return;
    // Reached only when no bar was made or removed; the returns above leave the ranges already
    // updated.
    updateScrollRanges();
}

namespace {

// Sets one axis's range and numbers from the clip view's and the content's
// extent along it.
void updateAxisRange(UValue* value, int32 visible, int32 content, int32 unit)
{
    if (unit > 0)
    {
        // Visible units are rounded down and content units up, so the last partial unit can still
        // be reached. With unit 16, 100 visible and 330 content pixels become 6 and 21, for a
        // maximum of 15.
        visible = visible / unit;
        content = (content + unit - 1) / unit;
    }
    // At least 1 for both keeps the sizes above zero when a view is empty or smaller than one
    // unit.
    visible = std::max(visible, 1);
    content = std::max(content, 1);
    if (value->isKindOf("UScrollValue"))
    {
        auto* scroll = static_cast<UScrollValue*>(value);
        // Without units a line is a fifth of the visible extent, and a page leaves a tenth of it
        // in sight: 200 visible pixels give steps of 40 and 180.
        scroll->setLineStep(unit > 0 ? 1 : visible / 5);
        scroll->setPageStep(visible - visible / 10);
        scroll->setVisibleSize(std::min(visible, content));
        // The maximum is the last useful position, not the content's size: 500 pixels of content
        // with 200 visible give 300, and content that fits gives 0.
        scroll->setMax(content - std::min(visible, content));
        return;
    }
    value->setMax(content > visible ? content - visible : 0);
}

}  // namespace

void UScrollView::updateScrollRanges()
{
    if (!clientView)
        return;
    const URect& clip = clientView->getFrame();
    const URect content = contentView ? contentView->getFrame() : URect();
    // An axis with its RangeOwn style bit keeps the range that was set from outside.
    if (horizontalValue && !(style & kHorizontalRangeOwn))
        updateAxisRange(horizontalValue, clip.getWidth(), content.getWidth(), horizontalUnit);
    if (verticalValue && !(style & kVerticalRangeOwn))
        updateAxisRange(verticalValue, clip.getHeight(), content.getHeight(), verticalUnit);
}

void UScrollView::setHorizontalBarMargins(int32 left, int32 right)
{
    // Values below -1 leave the margin as it is. The bar rectangles use a margin only when it is
    // above 0, so 0 and -1 have the same effect on them.
    if (left >= -1)
        barMargins.left = left;
    if (right >= -1)
        barMargins.right = right;
    placeHorizontalBar();
    updateScrollBars();
}

void UScrollView::setVerticalBarMargins(int32 top, int32 bottom)
{
    if (top >= -1)
        barMargins.top = top;
    if (bottom >= -1)
        barMargins.bottom = bottom;
    placeVerticalBar();
    updateScrollBars();
}

// Under kHideMarginViews, the views in the bar's margins are shown only while the bar is at least
// kShortBarLength long; when it is shorter they are hidden and the bar takes over their room.
// Without that style the bar is just placed.
void UScrollView::placeBarWithMarginViews(bool vertical, bool redrawBar)
{
    UView* bar = vertical ? verticalBar : horizontalBar;
    if (!bar)
        return;
    URect rect;
    vertical ? getVerticalBarRect(rect) : getHorizontalBarRect(rect);
    if (style & kHideMarginViews)
    {
        const int32 nearMargin = vertical ? barMargins.top : barMargins.left;
        const int32 farMargin = vertical ? barMargins.bottom : barMargins.right;
        std::vector<UView*> nearViews;
        std::vector<UView*> farViews;
        const int32 barEnd = vertical ? rect.bottom : rect.right;
        for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
        {
            if (view == clientView || view == horizontalBar || view == verticalBar)
                continue;
            // The leading edge decides the margin a view belongs to: from 0 up to nearMargin, or
            // from the bar's end up to farMargin beyond it. With the bar ending at 184 and a far
            // margin of 30, edges from 184 to 213 count.
            const int32 edge = vertical ? view->getFrame().top : view->getFrame().left;
            if (nearMargin > 0 && edge >= 0 && edge < nearMargin)
                nearViews.push_back(view);
            else if (farMargin > 0 && edge >= barEnd && edge < barEnd + farMargin)
                farViews.push_back(view);
        }
        auto length = [&] { return vertical ? rect.getHeight() : rect.getWidth(); };
        if (nearMargin > 0)
        {
            const bool longEnough = length() >= kShortBarLength;
            for (UView* view : nearViews)
                longEnough ? view->show() : view->hide();
            if (!longEnough)
                (vertical ? rect.top : rect.left) = vertical ? ((style & kHeader) ? headerHeight : 0) : 0;
        }
        if (farMargin > 0)
        {
            // Measured again, because a bar that has just taken the near margin may now be long
            // enough for the far views to stay.
            const bool longEnough = length() >= kShortBarLength;
            for (UView* view : farViews)
                longEnough ? view->show() : view->hide();
            if (!longEnough)
                (vertical ? rect.bottom : rect.right) += farMargin;
        }
    }
    bar->setFrame(rect, redrawBar);
}

// ---- scrolling ---------------------------------------------------------------------------

void UScrollView::update(CmObject* subject, int32 message)
{
    if (message == 2)
    {
        // A value that dies under us (its last reference was not ours) is
        // forgotten, never touched again.
        if (subject == horizontalValue)
            horizontalValue = nullptr;
        if (subject == verticalValue)
            verticalValue = nullptr;
        return;
    }
    if (!contentView)
        return;
    const URect content(contentView->getFrame());
    int32 dh = 0;
    int32 dv = 0;
    if (horizontalValue)
    {
        lastHorizontalOffset = pixelPosition(horizontalValue, horizontalUnit);
        // The offset wanted less the present one, which is -content.left. An offset of 120 with
        // the content at -100 gives 20, so the content moves 20 further left; 0 means it is
        // already in place.
        dh = lastHorizontalOffset + content.left;
    }
    if (verticalValue)
    {
        lastVerticalOffset = pixelPosition(verticalValue, verticalUnit);
        dv = lastVerticalOffset + content.top;
    }
    const bool visible = isVisible();
    UView* window = getWindow();
    if (dh != 0 || dv != 0)
    {
        if (dh != 0 && headerView && (style & kHeaderFollows))
            moveHeader(dh, window, visible);
        UView* edit = UController::getEditView();
        // An edit field inside this view is closed before the content moves away under it, unless
        // the style keeps it open.
        if (edit && !(style & kKeepEditing) && isAncestorOf(edit))
        {
            if (UController* controller = UController::getController())
                controller->endEditView(nullptr);
            // Drawn before moveContent, which may copy pixels already on the screen and would
            // otherwise carry the closed field's picture along.
            if (UWindow* w = asWindow(window); w && !w->isDrawingDeferred())
                w->redrawWindow(true);
        }
        moveContent(dh, dv);
        if (!window || !visible)
            return;
    }
    if (!window)
        return;
    // The content may have moved under a resting mouse, so the controller is asked to look again
    // at what lies below it.
    if (FMessenger* messenger = FMessenger::instance())
        if (UController* controller = UController::getController())
            messenger->post(controller, new FMessage("triggerMouseMove"), true);
}

void UScrollView::moveContent(int32 dh, int32 dv)
{
    URect content(contentView->getFrame());
    content.offset(-dh, -dv);
    // The frame changes without drawing; the branches below choose how the move is shown: marked
    // for later, copied on the screen or drawn in full.
    contentView->setFrame(content, false);
    UWindow* window = asWindow(getWindow());
    if (!window || !isVisible() || !clientView)
        return;
    const URect& clip = clientView->getFrame();
    if (window->isDrawingDeferred())
    {
        clientView->invalidateAll();
        return;
    }
    if (style & kNoScreenCopy)
    {
        clientView->invalidateAll();
        window->redrawWindow(true);
        return;
    }
    // Copying pays only while part of the old picture stays in sight on both axes. In a clip view
    // 200 wide, a move of 50 leaves 150 to copy, and a move of 200 leaves nothing.
    if (std::abs(dh) < clip.getWidth() && std::abs(dv) < clip.getHeight())
    {
        URect area;
        clientView->getVisibleRect(area);
        UDrawPort port(clientView);
        // The picture moves against the value: a position that grows by 20 shifts it 20 to the
        // left or up.
        port.scrollRect(area, UPoint(-dh, -dv));
        return;
    }
    if (style & kTransparent)
    {
        clientView->invalidateAll();
        window->redrawWindow(true);
        return;
    }
    // Nothing to copy: the whole clip view is drawn at once.
    clientView->redraw(URect(0, 0, clip.getWidth(), clip.getHeight()));
}

void UScrollView::moveHeader(int32 dh, UView* window, bool visible)
{
    UWindow* w = asWindow(window);
    if (w && !w->isDrawingDeferred() && visible)
        w->redrawWindow(true);
    URect header(headerView->getFrame());
    // Only the left edge moves, so the header still reaches its old right edge: 0 to 300 with dh
    // 40 becomes -40 to 300.
    header.left -= dh;
    headerView->setFrame(header, false);
    if (!visible || !w || w->isDrawingDeferred() || (style & kNoScreenCopy))
    {
        headerView->invalidateAll();
        return;
    }
    URect area;
    if (headerView->getVisibleRect(area))
        headerView->redraw(area);
}

// ---- input ----------------------------------------------------------------------------------

int32 UScrollView::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Wheel"))
    {
        const int32 modifiers = UController::getKeyModifiers();
        // The wheel turns sideways for modifier bit 1 or 4, the style bit or axis 2, and also when
        // there is no vertical value to change.
        bool horizontal = (modifiers & (1 | 4)) != 0 || (style & kWheelHorizontal) || message->getIntAttr("Axis") == 2;
        if (!verticalValue)
            horizontal = true;
        UValue* value = horizontal ? horizontalValue : verticalValue;
        if (!value)
            return 1;
        const int32 unit = horizontal ? horizontalUnit : verticalUnit;
        const int32 configured = horizontal ? horizontalWheelStep : verticalWheelStep;
        int32 step = 0;
        // Configured steps are in pixels and are converted to units here: 48 with unit 16 gives 3.
        if (configured > 0)
            step = unit > 0 ? configured / unit : configured;
        else
        {
            const int32 extent = horizontal ? getClientWidth() : getClientHeight();
            // The default is a fifth of what is visible: 200 pixels give 40, or with unit 16 first
            // 12 units and then 2. Only this default is reversed for the horizontal axis, not a
            // configured step.
            step = (unit > 0 ? extent / unit : extent) / 5;
            if (horizontal)
                step = -step;
        }
        const auto distance = int32(message->getIntAttr("Distance"));
        // A positive distance lowers the value: at 100, a step of 40 and a distance of 1 give 60.
        value->edit(value->getValue() - step * distance);
        return 1;
    }
    // A context menu is not passed on from here, as the clip view does that itself.
    if (message->is("ContextMenu") || !contentView)
        return 0;
    return contentView->notify(message);
}

bool UScrollView::onMouseDown(const UPoint& point)
{
    // Only a press with button bit 2 drags the content; any other goes to the base class.
    if (!(UController::getEventMouseButtons() & 2))
        return UView::onMouseDown(point);
    UView* window = getWindow();
    if (!window)
        return false;
    FMessage willScroll("WillScroll");
    window->notify(&willScroll);
    const int32 startV = getVerticalPosition();
    const int32 startH = getHorizontalPosition();
    UController* controller = UController::getController();
    UCursor* saved = controller ? controller->getCursorObject() : nullptr;
    UView* savedOwner = controller ? controller->getCursorOwner() : nullptr;
    // Held by a reference while the hand cursor is in its place; the controller's setCursor takes
    // that reference over at the end.
    if (saved)
        saved->addRef();
    setCursor(kMoveHandCursor);
    UPoint last(point);
    while (UMouseTracking::isButtonDown())
    {
        UPoint mouse = UMouseTracking::getGlobalMouse();
        globalToLocal(mouse);
        if (mouse.h != last.h || mouse.v != last.v)
        {
            last = mouse;
            // Reckoned from where the press began, so rounding or limits met on the way do not add
            // up. Pressed at 50 with a start of 100, a mouse at 30 gives 50 + 100 - 30 = 120.
            if (verticalValue)
                verticalValue->edit(point.v + startV - mouse.v);
            if (horizontalValue)
                horizontalValue->edit(point.h + startH - mouse.h);
        }
        UMouseTracking::pause();
    }
    if (controller)
        controller->setCursor(saved, savedOwner);  // takes over the reference
    FMessage done("ScrollDone");
    // The window is asked for again, since the edits during the drag may have taken the view out
    // of it.
    if (UView* w = getWindow())
        w->notify(&done);
    return true;
}

bool UScrollView::onSizeChanged(const URect& oldBounds)
{
    UView::onSizeChanged(oldBounds);
    UWindow* window = asWindow(getWindow());
    if (!window)
    {
        updateScrollBars();
        return true;
    }
    const bool wasDeferred = window->isDrawingDeferred();
    // Deferring collects the changes to bars, clip view and corner, so they are not drawn one by
    // one.
    window->setDrawingDeferred(true);
    updateScrollBars();
    placeBarWithMarginViews(false, true);
    placeBarWithMarginViews(true, true);
    if (horizontalBar && verticalBar)
    {
        const int32 w = getScrollBarWidth();
        const int32 W = getWidth();
        const int32 H = getHeight();
        URect corner(W - w, H - w, W, H);
        if (style & kListBoxFrame)
        {
            corner.right += 2;
            corner.bottom += 2;
        }
        // Widened by the growth, so that the corner's old place is drawn again too. Growing from
        // 200 to 230 with bars of 16, left goes from 214 to 184, where the old corner began.
        corner.left -= std::max(0, W - oldBounds.getWidth());
        corner.top -= std::max(0, H - oldBounds.getHeight());
        UPoint offset(0, 0);
        getWindowOffset(offset);
        corner.offset(offset.h, offset.v);
        window->invalidate(corner);
    }
    window->setDrawingDeferred(wasDeferred);
    return true;
}

// ---- drawing ---------------------------------------------------------------------------

bool UScrollView::drawBackground(const URect&)
{
    if (!(style & (kListBoxFrame | kGroupBoxFrame)))
        return true;
    UScheme* scheme = getScheme();
    if (!scheme)
        return true;
    UDrawPort port(this);
    // The border lies outside the inset bounds, so it has to be drawn in the frame's coordinates.
    port.enterFrameCoordinates();
    const URect extent(0, 0, frame.getWidth(), frame.getHeight());
    if (style & kListBoxFrame)
        scheme->drawListBoxFrame(port, extent,
                                 cornerUnderGrowBox || (style & (kHorizontalBar | kVerticalBar)) ==
                                                           (kHorizontalBar | kVerticalBar));
    else
        scheme->drawSecondaryGroupBox(port, extent, nullptr);
    return true;
}

bool UScrollView::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred())
        return invalidate(rect);
    {
        // The inner block ends this port before draw runs, in which the clip view opens a port of
        // its own.
        UDrawPort port(this);
        if (!(style & kTransparent) && clientView)
        {
            port.setBrush(clientView->getBackColor());
            port.fillRect(rect);
        }
    }
    return draw(rect);
}

int32 UScrollView::getScrollBarWidth()
{
    // A width of 0 or less means that the scheme decides.
    return barWidth > 0 ? barWidth : schemeMetric(getScheme(), UScheme::kScrollBarWidth);
}

void UScrollView::setScrollBarWidth(int32 width)
{
    barWidth = width;
    // The clip view and both bars take their rectangles from the bar width, so all three are
    // placed again.
    placeClientView();
    placeHorizontalBar();
    placeVerticalBar();
}
