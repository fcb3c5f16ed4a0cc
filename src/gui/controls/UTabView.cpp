/*
 * Draws a row of tabs and turns a click into a new active index. layoutTabs stores the tab width
 * and area that both draw and the click test read, so a tab is hit where it is painted.
 * setActivePane passes the choice on to the index value, and update in the base class brings
 * outside changes back.
 */
#include "gui/controls/UTabView.h"

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"

namespace {

constexpr int32 kTabViewFrontTab = 13;
constexpr int32 kTabViewBackTab = 14;

}  // namespace

UTabView::UTabView(const URect& frame, int32 style)
    : UTabRowView(frame, style, UTabRow::kFlagSkipResize | UTabRow::kFlagRespectValue, 0, true)
{
    syncBounds();
}

UTabView::~UTabView() = default;

CmObject* UTabView::clone() const
{
    // The copy has tabs of its own to receive; it shares nothing.
    auto* copy = new UTabView(getFrame(), row.style);
    copyRowSettings(*copy);
    return copy;
}

bool UTabView::draw(const URect&)
{
    UScheme* scheme = getScheme();
    if (!scheme || row.getPaneCount() == 0)
        return true;
    UDrawPort port(this);
    UFont font(scheme->getFont(UTabRow::kTabFont));
    font.setColor(scheme->getColor(UTabRow::kLabelColor));
    URect savedClip;
    port.getClipRect(savedClip);
    for (int32 i = 0; i < row.getPaneCount(); ++i)
    {
        URect tab;
        row.getTabRect(i, tab);
        // Each tab is clipped to itself, so its element and title can't paint over its neighbours;
        // the saved clip comes back after the loop.
        port.setClipRect(tab);
        const bool active = i == row.activeIndex;
        scheme->drawElement(port, tab, active ? kTabViewFrontTab : kTabViewBackTab, nullptr);
        UTabRow::drawTitle(port, font, tab, row.getPane(i)->getName().text(), active);
    }
    port.setClipRect(savedClip);
    return true;
}

bool UTabView::onMouseDown(const UPoint& point)
{
    return clickTab(point);
}

bool UTabView::removeSubView(UView* view)
{
    return row.removePane(view);
}

bool UTabView::attached(UView* newParent)
{
    prepareAttachment();
    return UView::attached(newParent);
}

void UTabView::setActivePane(int32 index)
{
    // Stored before the edit, so that an update coming back from the value finds the index already
    // active and stops.
    row.activeIndex = index;
    if (row.indexValue)
        row.indexValue->edit(index);
}

void UTabView::layoutTabs()
{
    if (!isAttached())
        return;
    UScheme* scheme = getScheme();
    row.tabWidth = row.computeTabWidth(scheme, getWidth());
    row.tabArea = URect(0, 0, getWidth(), scheme ? scheme->getMetric(UTabRow::kTabHeightMetric) : 0);
}

void UTabView::setIndexValue(UValue* value)
{
    row.bindIndexValue(value, this);
    if (!value)
        return;
    // With active index 2 and a value at 0, respectValue makes tab 0 active; without it the value
    // becomes 2. An index of -1 is not written.
    if (row.tabFlags & UTabRow::kFlagRespectValue)
        setActivePane(value->getValue());
    else if (row.activeIndex >= 0)
        value->setValue(row.activeIndex);
}
