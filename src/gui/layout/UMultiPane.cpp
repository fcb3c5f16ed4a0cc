/*
 * Lays out, draws and switches a row of tabs over a content area that shows one pane. layoutTabs
 * places the tab strip and syncBounds the content rectangle, both from the scheme's tab height, so
 * a change to one usually needs a matching change to the other. drawBackground paints the frame
 * and then the tabs from that geometry. Command-Tab and the removal of the shown pane end in
 * setActivePane, which swaps the sub-view and brings row.activeIndex and the index value into
 * line. A shown pane carries a reference of its own beside the one of the pane list.
 */
#include "gui/layout/UMultiPane.h"

#include <algorithm>

#include "gui/bitmaps/UFontTable.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"
#include "platform/draw/DrawTheme.h"
#include "platform/system/SystemVersion.h"

namespace {

constexpr int32 kPaneFrameInset = 8;
constexpr int32 kPaneTopInset = 4;
constexpr int32 kPaneBackBrush = 17;
constexpr int32 kPaneTabFontSize = 12;
constexpr int32 kPaneTitleLift = 2;

bool hasStraddlingTabs()
{
    return tw::platform::getSystemVersion() >= UMultiPane::kStraddlingTabsVersion;
}

// The port's rectangle in the device's pixels, with the device's context
// clipped for a theme drawing; null when the port draws elsewhere.
tw::platform::DrawContext* themeContextFor(UDrawPort& port, const URect& rect, tw::platform::DrawRect& box)
{
    // box is filled together with a non-null result and left untouched otherwise. The clip is
    // applied before the context is handed out, since the theme calls draw straight into that
    // context and not through the port.
    UPhysicalDrawDevice* device = port.getDevice() ? port.getDevice()->asPhysicalDevice() : nullptr;
    if (!device)
        return nullptr;
    FTypes::Rect r(rect);
    port.getTransform().transform(r);
    device->applyClip();
    box = {double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
    return device->getContext();
}

tw::platform::ThemeTabStyle tabStyleOf(bool front, bool windowActive)
{
    using tw::platform::ThemeTabStyle;
    if (windowActive)
        return front ? ThemeTabStyle::Front : ThemeTabStyle::NonFront;
    return front ? ThemeTabStyle::FrontInactive : ThemeTabStyle::NonFrontInactive;
}

// The active tab has separators on both sides, the one after it none, the
// others one on their leading edge.
int tabAdornmentOf(int32 index, int32 activeIndex)
{
    // With four tabs and tab 1 active, tab 0 gets a leading separator, tab 1 both, tab 2 none and
    // tab 3 a leading one. Tab 2 goes without because the trailing separator of tab 1 already
    // marks their common edge.
    if (index == activeIndex)
        return tw::platform::kThemeTabLeadingSeparator | tw::platform::kThemeTabTrailingSeparator;
    if (index == activeIndex + 1)
        return 0;
    return tw::platform::kThemeTabLeadingSeparator;
}

// A pane that waits outside the sub-views follows the size change by its
// size mode, as the sub-views do.
void followSizeChange(UView* pane, int32 dw, int32 dh)
{
    // Attached on the right alone, a pane moves; attached on both sides, it stretches. With dw 20
    // a pane from 10 to 60 becomes 30 to 80 in the first case and 10 to 80 in the second; without
    // the right attachment it stays put. The vertical axis works the same way.
    const uint32 mode = pane->getSizeMode();
    URect r(pane->getFrame());
    if (mode & UView::kAttachRight)
    {
        r.right += dw;
        if (!(mode & UView::kAttachLeft))
            r.left += dw;
    }
    if (mode & UView::kAttachBottom)
    {
        r.bottom += dh;
        if (!(mode & UView::kAttachTop))
            r.top += dh;
    }
    if (r != pane->getFrame())
        pane->setFrame(r, false);
}

// Null for a view without a window or with a window of another kind, so callers test the result;
// the kind check is what makes the cast valid.
UWindow* windowOf(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

}  // namespace

UMultiPane::UMultiPane() = default;

// The flags start with tabs and frame hidden; while they are set, layoutTabs returns early and
// drawBackground paints neither.
UMultiPane::UMultiPane(const URect& frame, int32 style)
    : UTabRowView(frame, style,
                  UTabRow::kFlagSkipResize | UTabRow::kFlagHideTabs | UTabRow::kFlagHideFrame |
                      UTabRow::kFlagRespectValue,
                  -1, false)
{
    syncBounds();
    setFocusable(true);
}

UMultiPane::~UMultiPane() = default;

CmObject* UMultiPane::clone() const
{
    // The copy has panes of its own to receive; it shares nothing.
    auto* copy = new UMultiPane(getFrame(), row.style);
    copyRowSettings(*copy);
    return copy;
}

// 0 without a scheme, so the content area then loses nothing but the fixed insets.
int32 UMultiPane::tabHeight()
{
    UScheme* scheme = getScheme();
    return scheme ? scheme->getMetric(UTabRow::kTabHeightMetric) : 0;
}

// A frame of 400 by 300 with tabs on top and a tab height of 20 gives bounds of 8, 24, 392, 292
// (left, top, right, bottom). Where the tabs straddle the frame, the top drops by another 10 to
// 34, because the tabs then reach 10 lower.
void UMultiPane::syncBounds()
{
    const int32 fw = getFrame().getWidth();
    const int32 fh = getFrame().getHeight();
    const int32 th = tabHeight();
    URect b(kPaneFrameInset, kPaneTopInset, fw - kPaneFrameInset, fh - kPaneFrameInset);
    if (row.style & UTabRow::kTabsTop)
        b.top = th + kPaneTopInset;
    else if (row.style & UTabRow::kTabsBottom)
        b.bottom = fh - th - kPaneFrameInset;
    if (hasStraddlingTabs() && (row.style & UTabRow::kTabsTop))
        b.top += th / 2;
    setBounds(b);
}

void UMultiPane::layoutTabs()
{
    // In these cases row.tabWidth and row.tabArea keep their former values.
    if (!isAttached() || (row.tabFlags & UTabRow::kFlagHideTabs))
        return;
    const int32 fw = getFrame().getWidth();
    const int32 fh = getFrame().getHeight();
    const int32 th = tabHeight();
    row.tabWidth = row.computeTabWidth(getScheme(), fw);
    URect area(kPaneFrameInset, 0, fw - 2 * kPaneFrameInset, fh);
    if (row.style & UTabRow::kTabsTop)
        area.bottom = th;
    else
        area.top = fh - th;
    // The strip shrinks to the width of its tabs, is centred in the frame and slides down by half
    // its height. With tabs on top and a height of 20 it runs from 10 to 30, across the pane edge
    // that drawBackground puts at 20.
    if (hasStraddlingTabs())
    {
        area.right = area.left + row.tabWidth * row.getPaneCount();
        area.centerH(URect(0, 0, fw, fh));
        area.offset(0, area.getHeight() / 2);
    }
    row.tabArea = area;
}

bool UMultiPane::drawBackground(const URect&)
{
    UDrawPort port(this);
    // Frame and tabs lie outside the bounds, so the port has to work in the frame coordinates that
    // r and row.tabArea use.
    port.enterFrameCoordinates();
    const int32 fw = getFrame().getWidth();
    const int32 fh = getFrame().getHeight();
    const int32 th = tabHeight();
    const bool top = (row.style & UTabRow::kTabsTop) != 0;
    const bool bottom = !top && (row.style & UTabRow::kTabsBottom) != 0;
    URect r(0, 0, fw, fh);
    if (top)
        r.top += th;
    else if (bottom)
        r.bottom -= th;
    r.left += kPaneFrameInset;
    r.right -= kPaneFrameInset;
    if (top)
        r.bottom -= kPaneFrameInset;
    else if (bottom)
        r.top += kPaneFrameInset;
    const auto direction = top ? tw::platform::ThemeTabDirection::North : tw::platform::ThemeTabDirection::South;
    if (!(row.tabFlags & UTabRow::kFlagHideFrame) && !r.isEmpty())
    {
        tw::platform::DrawRect box;
        if (tw::platform::DrawContext* context = themeContextFor(port, r, box))
            tw::platform::drawThemeTabPane(*context, box,
                                           row.windowActive ? tw::platform::ThemeState::Active
                                                            : tw::platform::ThemeState::Inactive,
                                           direction, 0);
    }
    // The tabs come after the pane frame so that they cover its edge where the two overlap.
    if (!(row.tabFlags & UTabRow::kFlagHideTabs))
        drawTabs(port, int32(direction));
    return true;
}

void UMultiPane::drawTabs(UDrawPort& port, int32 direction)
{
    const int32 count = row.getPaneCount();
    if (count == 0 || row.tabWidth <= 0)
        return;
    UScheme* scheme = getScheme();
    const int32 overlap = scheme ? scheme->getMetric(UTabRow::kTabOverlapMetric) : 0;
    URect r(row.tabArea);
    r.right = r.left + row.tabWidth;
    if (row.style & UTabRow::kTabsTop)
        r.bottom += overlap;
    else
        r.top -= overlap;
    UFontTable* fonts = UFontTable::instance();
    UFont font = fonts && fonts->getDefaultFont() ? UFont(*fonts->getDefaultFont(), kPaneTabFontSize) : UFont();
    if (scheme)
        font.setColor(scheme->getColor(UTabRow::kLabelColor));
    URect savedClip;
    port.getClipRect(savedClip);
    for (int32 i = 0; i < count; ++i)
    {
        // Each tab is clipped to its own rectangle, while the theme box below starts one pixel
        // further left; the clip keeps that extra column off the previous tab. The former clip is
        // put back after the loop.
        port.setClipRect(r);
        const bool active = i == row.activeIndex;
        tw::platform::DrawRect box;
        if (tw::platform::DrawContext* context =
                themeContextFor(port, URect(r.left - 1, r.top, r.right, r.bottom), box))
            tw::platform::drawThemeTabAt(*context, box, tabStyleOf(active, row.windowActive),
                                         tw::platform::ThemeTabDirection(direction), 0, tabAdornmentOf(i, row.activeIndex),
                                         tw::platform::ThemeTabPosition(getTabPosition(i, count)));
        URect title(r);
        title.bottom -= kPaneTitleLift;
        UTabRow::drawTitle(port, font, title, row.getPane(i)->getName().text(), active);
        r.offset(row.tabWidth, 0);
    }
    port.setClipRect(savedClip);
}

// Of four tabs, indexes 0 to 3 give 0, 1, 1 and 2.
int32 UMultiPane::getTabPosition(int32 index, int32 count)
{
    if (count < 2)
        return 3;
    if (index == 0)
        return 0;
    return index < count - 1 ? 1 : 2;
}

const UBrush& UMultiPane::getBackColor()
{
    if (UScheme* scheme = getScheme())
        return scheme->getBrush(kPaneBackBrush);
    return UView::getBackColor();
}

bool UMultiPane::onKeyDown(const UKeyCode& key)
{
    if (key.virtualKey != UVirtualKeys::kTab || !(key.modifiers & UKeyCode::kCommand))
        return UView::onKeyDown(key);
    const int32 count = row.getPaneCount();
    // Without panes there is nothing to switch to; the key is still taken.
    if (count == 0)
        return true;
    // Stepping back means adding count - 1, which avoids a negative remainder: from pane 0 of 4,
    // (0 + 3) % 4 gives pane 3. Forward from pane 3, (3 + 1) % 4 wraps to pane 0.
    const int32 step = (key.modifiers & UKeyCode::kShift) ? count - 1 : 1;
    setActivePane((row.activeIndex + step) % count);
    invalidateFrame();
    return true;
}

bool UMultiPane::removeSubView(UView* view)
{
    if (!row.removePane(view))
        return false;
    // A waiting pane is no sub-view and just leaves the list. For the shown one, the release drops
    // the reference that setActivePane took; the list's own reference is the one left to the
    // caller.
    if (view == getFirstSubView())
    {
        UView::removeSubView(view);
        view->release();
        setActivePane(0);
    }
    return true;
}

bool UMultiPane::onSizeChanged(const URect& oldBounds)
{
    const int32 oldTabWidth = row.tabWidth;
    layoutTabs();
    syncBounds();
    if (row.tabWidth != oldTabWidth)
        invalidateFrame();
    // Taken after syncBounds, because the panes are placed in the bounds and have to follow their
    // change, not that of the frame.
    const int32 dw = getBounds().getWidth() - oldBounds.getWidth();
    const int32 dh = getBounds().getHeight() - oldBounds.getHeight();
    if (!(getFlags() & kLayoutSuspended))
        for (int32 i = 0; i < row.getPaneCount(); ++i)
            followSizeChange(row.getPane(i), dw, dh);
    // The base tells the view's dependents; the panes are resized already.
    const bool suspended = (getFlags() & kLayoutSuspended) != 0;
    // The active pane is in the list too and was resized by the loop, so a layout by the base
    // would apply the difference to it twice. The earlier state is restored, so a suspension set
    // by a caller outlasts this call.
    suspendSubViewLayout(true);
    const bool result = UView::onSizeChanged(oldBounds);
    suspendSubViewLayout(suspended);
    return result;
}

void UMultiPane::sizeToContent(int32 marginH, int32 marginV)
{
    if (row.tabFlags & UTabRow::kFlagSkipResize)
    {
        UView::sizeToContent(marginH, marginV);
        return;
    }
    const int32 count = row.getPaneCount();
    // Without panes there is no content to fit.
    if (count == 0)
        return;
    // Starts as wide as the tab row, so the fitted width leaves room for the tabs even over narrow
    // panes; top and bottom start inverted so that the height comes from the panes.
    URect all(0, 30000, row.tabWidth * count, -30000);
    for (int32 i = 0; i < count; ++i)
        all.join(row.getPane(i)->getFrame());
    const URect& f = getFrame();
    const URect& b = getBounds();
    URect fitted(f);
    // A negative margin leaves its direction unchanged. With a frame 300 high, bounds 268 high,
    // panes ending at 200 and a margin of 10, the new height is 200 + 10 + 32 + 8 = 250.
    if (marginV >= 0)
        fitted.bottom = f.top + all.bottom + marginV + (f.getHeight() - b.getHeight()) + kPaneFrameInset;
    if (marginH >= 0)
        fitted.right = f.left + all.right + marginH + (f.getWidth() - b.getWidth()) + kPaneFrameInset;
    if (fitted == f)
        return;
    if (UView* parent = getParent())
        parent->placeSubView(this, fitted, isVisible());
    else
        setFrame(fitted, false);
}

bool UMultiPane::onMouseDownOutsideBounds(const UPoint& point)
{
    // With the value disabled the click is used up without switching panes.
    if (row.isValueDisabled())
        return true;
    if (!clickTab(point))
        return false;
    if (UWindow* window = windowOf(this))
        window->redrawWindow(true);
    return true;
}

bool UMultiPane::attached(UView* newParent)
{
    prepareAttachment();
    return UView::attached(newParent);
}

void UMultiPane::setActivePane(int32 index)
{
    UWindow* window = windowOf(this);
    if (window)
        window->setDrawingDeferred(true);
    // Calls UView's version by name: the override in this class would take the pane out of the row
    // as well. The release balances the addRef made when the pane was shown.
    while (UView* view = getFirstSubView())
    {
        UView::removeSubView(view);
        view->release();
    }
    if (UView* pane = row.getPane(index))
    {
        pane->addRef();
        UView::addSubView(pane);
        sendActivePane(pane, pane, index, false);
    }
    // Stored even when no pane exists at the index, and before the edit, so that code reacting to
    // the value finds the new index here.
    row.activeIndex = index;
    if (row.indexValue)
        row.indexValue->edit(index);
    // If the deferral was already ended on the way, the redraw is left out.
    if (window && window->isDrawingDeferred())
    {
        window->setDrawingDeferred(false);
        window->redrawWindow(true);
    }
}

// On binding, the value takes over the active index, not the other way round; with a negative
// index it is not written.
void UMultiPane::setIndexValue(UValue* value)
{
    row.bindIndexValue(value, this);
    if (value && row.activeIndex >= 0)
        value->setValue(row.activeIndex);
}
