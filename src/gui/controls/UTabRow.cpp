/*
 * Keeps a list of panes as tabs, works out where each tab lies and ties the active index to a
 * bound index value. layoutTabs in a subclass fills tabWidth and tabArea, which getTabRect and
 * findTab then read. A click runs through clickTab to setActivePane; a change of the value comes
 * in through update and takes the same way. Panes wait in the row's own list, apart from the real
 * subviews, so the two are counted and released separately.
 */
#include "gui/controls/UTabRow.h"

#include <algorithm>

#include "core/FMessage.h"
#include "core/FString.h"
#include "gui/controls/UFormatString.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UView.h"
#include "skin/FlagWords.h"

namespace {

constexpr FlagWord multipaneStyleWords[] = {
    {"tabsTop", UTabRow::kTabsTop},         {"tabsBottom", UTabRow::kTabsBottom},
    {"hideTabs", UTabRow::kHideTabs},       {"hideFrame", UTabRow::kHideFrame},
    {"skipResize", UTabRow::kSkipResize},   {"respectValue", UTabRow::kRespectValue},
    {nullptr, 0},
};

// The two sets of bits don't line up, so each is translated: style 0x24 (hideTabs and
// respectValue) becomes 0x2 | 0x8 = 0xA. tabsTop and tabsBottom have no derived flag.
int16 tabFlagsOf(int32 style)
{
    int16 flags = 0;
    if (style & UTabRow::kSkipResize)
        flags |= UTabRow::kFlagSkipResize;
    if (style & UTabRow::kHideTabs)
        flags |= UTabRow::kFlagHideTabs;
    if (style & UTabRow::kHideFrame)
        flags |= UTabRow::kFlagHideFrame;
    if (style & UTabRow::kRespectValue)
        flags |= UTabRow::kFlagRespectValue;
    return flags;
}

// Text wider than its tab is left-aligned and shortened.
constexpr int kTabTitleLeft = 1;
constexpr int kTabTitleCentred = 0;
constexpr int32 kTabTitleInset = 2;
constexpr int32 kTabTitlePadding = 18;

}  // namespace

// derivableFlags limits what a container honours: UTabView passes 0x9, so style 0x24 leaves it
// just 0x8. The style member keeps the full word.
UTabRow::UTabRow(int32 style, int16 derivableFlags, int32 activeIndex, bool windowActive)
    : style(style), tabFlags(int16(tabFlagsOf(style) & derivableFlags)), activeIndex(activeIndex),
      windowActive(windowActive)
{
}

// Releases nothing: the owning view must call releaseAll first, because unbinding the value needs
// the observer.
UTabRow::~UTabRow() = default;

int32 UTabRow::parseStyle(const char* words)
{
    return parseFlagWords(words, multipaneStyleWords);
}

void UTabRow::addPane(UView* pane)
{
    if (pane)
        panes.push_back(pane);
}

bool UTabRow::removePane(UView* pane)
{
    auto found = std::find(panes.begin(), panes.end(), pane);
    if (found == panes.end())
        return false;
    panes.erase(found);
    return true;
}

int32 UTabRow::indexOfPane(const UView* pane) const
{
    auto found = std::find(panes.begin(), panes.end(), pane);
    return found == panes.end() ? -1 : int32(found - panes.begin());
}

UView* UTabRow::getPane(int32 index) const
{
    return index >= 0 && index < getPaneCount() ? panes[size_t(index)] : nullptr;
}

// Three tabs whose widest name measures 70 get 88 each and need 264; in a row of 200 they get 200
// / 3 = 66, with 2 pixels left over. A negative row width counts as 0.
int32 UTabRow::computeTabWidth(UScheme* scheme, int32 rowWidth) const
{
    if (fixedTabWidth >= 1)
        return fixedTabWidth;
    // An empty list has to leave here, since count is a divisor below.
    if (!scheme || panes.empty())
        return 0;
    UFont font(scheme->getFont(kTabFont));
    // The active title is drawn bold, so measuring in bold keeps room for it whichever tab is
    // active.
    font.setStyle(UFont::kBold);
    int32 widest = 0;
    for (UView* pane : panes)
        widest = std::max(widest, UFont::getStringWidth(font, pane->getName().text()));
    if (widest != 0)
        widest += kTabTitlePadding;
    const int32 count = getPaneCount();
    if (rowWidth < widest * count)
        widest = std::max(rowWidth, int32(0)) / count;
    return widest;
}

void UTabRow::getTabRect(int32 index, URect& rect) const
{
    rect = URect(tabArea.left + index * tabWidth, tabArea.top, tabArea.left + (index + 1) * tabWidth,
                 tabArea.bottom);
}

// Needs a layout first: while tabWidth is 0 each tab is empty and the answer is -1.
int32 UTabRow::findTab(const UPoint& point) const
{
    for (int32 i = 0; i < getPaneCount(); ++i)
    {
        URect tab;
        getTabRect(i, tab);
        if (tab.pointInside(point))
            return i;
    }
    return -1;
}

void UTabRow::drawTitle(UDrawPort& port, UFont& font, const URect& rect, const char* name, bool active)
{
    // Set before measuring, since the port measures with its current font.
    font.setStyle(active ? UFont::kBold : 0);
    port.setFont(font);
    if (port.getStringWidth(name) <= rect.getWidth())
    {
        port.drawString(name, rect, kTabTitleCentred, 0);
        return;
    }
    URect narrowed(rect);
    narrowed.inset(kTabTitleInset, 0);
    FString shortened(name);
    UFormatString::truncate(&port, shortened, narrowed, UFormatString::kTruncateMiddle);
    port.drawString(shortened.text(), narrowed, kTabTitleLeft, 0);
}

// The observer must be the one bound before, or the old value keeps it as a dependent. The maximum
// goes up before the new value gets its dependent, so that step does not call back through the new
// binding.
void UTabRow::bindIndexValue(UValue* value, CmObject* observer)
{
    if (indexValue)
    {
        indexValue->removeDependent(observer);
        indexValue->release();
    }
    indexValue = value;
    if (!value)
        return;
    value->addRef();
    raiseValueMaximum();
    value->addDependent(observer);
}

// Raises and never lowers: three panes lift a maximum of 0 to 2, a maximum of 9 stays, and
// removing a pane changes nothing here.
void UTabRow::raiseValueMaximum()
{
    if (indexValue && indexValue->getMax() < getPaneCount() - 1)
        indexValue->setMax(getPaneCount() - 1);
}

bool UTabRow::isValueDisabled() const
{
    return indexValue && !indexValue->isEnabled();
}

void UTabRow::releaseAll(CmObject* observer)
{
    for (UView* pane : panes)
        pane->release();
    panes.clear();
    bindIndexValue(nullptr, observer);
}

UTabRowView::UTabRowView(const URect& frame, int32 style, int16 derivableFlags, int32 activeIndex,
                         bool windowActive)
    : UView(frame), row(style, derivableFlags, activeIndex, windowActive)
{
}

UTabRowView::UTabRowView() : row(0, 0, -1, false) {}

UTabRowView::~UTabRowView()
{
    // The qualified call takes off a real subview; UTabView's removeSubView works on the pane list
    // instead.
    while (UView* view = getFirstSubView())
    {
        UView::removeSubView(view);
        view->release();
    }
    row.releaseAll(this);
}

void UTabRowView::update(CmObject* subject, int32)
{
    if (!subject || subject != row.indexValue)
        return;
    const int32 index = row.indexValue->getValue();
    // setActivePane may edit the value, which can lead back here; an unchanged index ends the
    // round.
    if (index == row.activeIndex)
        return;
    setActivePane(index);
    invalidateTabs();
}

bool UTabRowView::onActivate(bool active)
{
    if (active != row.windowActive)
    {
        row.windowActive = active;
        invalidateTabs();
    }
    return UView::onActivate(active);
}

bool UTabRowView::addSubView(UView* view)
{
    if (!view)
        return false;
    row.addPane(view);
    // countSubViews sees the views really shown, not the pane just listed.
    if (!(row.tabFlags & UTabRow::kFlagRespectValue) && countSubViews() == 0)
        setActivePane(0);
    layoutTabs();
    row.raiseValueMaximum();
    return true;
}

bool UTabRowView::clickTab(const UPoint& point)
{
    // Comes before the hit test, so a disabled value also swallows a click beside the tabs.
    if (row.isValueDisabled())
        return true;
    const int32 tab = row.findTab(point);
    if (tab < 0)
        return false;
    setActivePane(tab);
    invalidateTabs();
    return true;
}

void UTabRowView::prepareAttachment()
{
    if ((row.tabFlags & UTabRow::kFlagRespectValue) && row.indexValue)
        setActivePane(row.indexValue->getValue());
    layoutTabs();
    row.windowActive = true;
    if (UView* shown = getFirstSubView())
        sendActivePane(shown, nullptr, row.activeIndex, true);
}

void UTabRowView::sendActivePane(UView* to, UView* subject, int32 index, bool onAttach)
{
    auto* message = new FMessage("SetActivePane");
    if (subject)
        message->setObjectAttr("View", subject, 0);
    message->setIntAttr("Index", index);
    if (onAttach)
        message->setIntAttr("onAttach", 1);
    to->notify(message);
    message->release();
}

// Panes, active index and value are left out; the style reaches a clone through its constructor.
void UTabRowView::copyRowSettings(UTabRowView& copy) const
{
    copy.setName(getName().text());
    copy.row.fixedTabWidth = row.fixedTabWidth;
    copy.row.tabWidth = row.tabWidth;
    copy.row.tabArea = row.tabArea;
}
