/*
 * Shows a colour set as a row of cells, the default colour in cell 0 and set entry i in cell i +
 * 1, with the highlighted cell's name below when text is asked for. runPopup builds the view,
 * presets the highlight, runs the pop-up and hands back a set index. hitTest turns a point into a
 * cell, select highlights a cell and getSelection reports it, so the highlighted cell is the state
 * they share with draw.
 */
#include "gui/dialogs/UColorSetView.h"

#include <cstring>

#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/dialogs/UColorSet.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UWindow.h"

namespace {

UTranslatableString textDefaultColor("Default Color");
UTranslatableString textNoChange("No Change");

int32 entryCount(const UColorSet* set)
{
    return set ? set->getCount() : 0;
}

UScheme* textScheme()
{
    UScheme* scheme = UScheme::getCurrentScheme();
    return scheme ? scheme : UScheme::getDefaultScheme();
}

}  // namespace

UColorSetView::UColorSetView(int32 cellWidth, int32 cellHeight, UColorSet* shown, const UColor& defaultColor,
                             bool withText)
    : UView(URect(), nullptr), UPopupSelector(this), set(shown), defaultColor(defaultColor)
{
    const int32 n = entryCount(set);
    // One cell more than the set has, for the default colour, so even a null set gives one. With 3
    // entries and cells 22 wide the row is 88 wide, and the frame, with a margin of 2 on both
    // sides, at least 92.
    cellRow = URect(0, 0, cellWidth * (n + 1), cellHeight);
    cellRow.offset(2, 2);
    URect frame(cellRow);
    if (withText)
    {
        UScheme* scheme = textScheme();
        const UFont font = scheme ? scheme->getFont(UScheme::kSmallDataFont) : UFont();
        // The box is the union of the texts it may show, so it keeps its size as the highlight
        // moves and draw need not measure anything.
        FTypes::Rect measured;
        UFont::getStringRect(font, textDefaultColor.getText(), measured);
        textBox = measured;
        UFont::getStringRect(font, textNoChange.getText(), measured);
        textBox.join(measured);
        for (int32 i = n - 1; i >= 0; --i)
        {
            UFont::getStringRect(font, set->getNameAt(i).text(), measured);
            textBox.join(measured);
        }
        textBox.right += 16;
        textBox.bottom += 4;
        textBox.moveTo(FTypes::Point(cellRow.left, cellRow.bottom));
        textBox.offset(0, 4);
        frame.join(textBox);
    }
    frame.right += 4;
    frame.bottom += 4;
    setFrame(frame, false);
}

UColorSetView::~UColorSetView()
{
    if (windowShape)
        windowShape->release();
}

bool UColorSetView::isA(const char* name) const
{
    return name && std::strcmp(name, "UColorSetView") == 0;
}

bool UColorSetView::isKindOf(const char* name) const
{
    return UColorSetView::isA(name) || UView::isKindOf(name);
}

CmObject* UColorSetView::clone() const
{
    // Lives only while its pop-up runs.
    return nullptr;
}

int32 UColorSetView::getCellCount() const
{
    return entryCount(set) + 1;
}

void UColorSetView::setHighlighted(int32 cell)
{
    highlighted = cell;
    // Before the view is shown the cell is only stored, which lets runPopup preset it.
    if (!isVisible())
        return;
    invalidateAll();
    if (auto* window = static_cast<UWindow*>(getWindow()))
        window->redrawWindow(false);
}

int32 UColorSetView::cellAt(int32 x) const
{
    // A view narrower than its cell count has no whole pixel per cell:
    // nothing to divide by, so nothing is hit.
    const int32 columnWidth = getWidth() / getCellCount();
    if (columnWidth <= 0)
        return -1;
    return x / columnWidth;
}

const char* UColorSetView::getHighlightedText() const
{
    // This test also covers a null set: its entry count is 0, so a highlight above 0 returns here
    // and the last line has a set to read. With 3 entries, 3 gives the name at index 2, while -1
    // and 4 give No Change.
    if (highlighted < 0 || highlighted > entryCount(set))
        return textNoChange.getText();
    if (highlighted == 0)
        return textDefaultColor.getText();
    return set->getNameAt(highlighted - 1).text();
}

bool UColorSetView::draw(const URect&)
{
    UDrawPort port(this);
    UScheme* scheme = UScheme::getDefaultScheme();
    URect local;
    getLocalRect(local);
    if (scheme)
    {
        port.setBrush(scheme->getBrush(UScheme::kTooltipBack));
        port.fillRect(local);
        port.setPen(scheme->getPen(UScheme::kTooltipFore));
        port.drawRect(cellRow);
    }
    const int32 n = entryCount(set);
    URect cell(cellRow);
    cell.right = cell.left + cellRow.getWidth() / (n + 1);
    for (int32 i = 0; i <= n; ++i)
    {
        // A copy, as getColorAt hands out a shared object.
        const UColor color = i == 0 ? defaultColor : set->getColorAt(i - 1);
        if (i == highlighted)
        {
            // The black fill stays visible only as an edge of 2 around the inset colour.
            port.setBrush(UBrush(UColor::kBlack));
            port.fillRect(cell);
            URect inner(cell);
            inner.inset(2);
            port.setBrush(UBrush(color));
            port.fillRect(inner);
        }
        else
        {
            port.setBrush(UBrush(color));
            port.fillRect(cell);
        }
        cell.offset(cell.getWidth(), 0);
    }
    if (!textBox.isEmpty())
    {
        if (scheme)
        {
            port.setBrush(scheme->getBrush(UScheme::kTooltipBack));
            port.fillRect(textBox);
        }
        if (UScheme* own = getScheme())
            port.setFont(own->getFont(UScheme::kSmallDataFont));
        port.drawString(getHighlightedText(), textBox, UDrawDevice::kAlignLeft, 8);
    }
    return true;
}

bool UColorSetView::hitTest(const UPoint& where, int32*, int32* column)
{
    if (where.h < 0 || where.v < 0 || where.h >= getWidth() || where.v >= getHeight())
        return false;
    const int32 cell = cellAt(where.h);
    if (cell < 0)
        return false;
    *column = cell;
    return true;
}

void UColorSetView::select(int32, int32 column, bool on)
{
    // Switching a cell off is ignored; the highlight stays until another cell is switched on.
    if (on)
        setHighlighted(column);
}

bool UColorSetView::getSelection(int32*, int32* column)
{
    *column = highlighted;
    return true;
}

IWindowShape* UColorSetView::getWindowShape()
{
    // Our plain shape keeps the window rectangular; the row and the text
    // box cover it whole but for the margins.
    if (!windowShape)
        windowShape = new UWindowShape;
    // Made on first use and kept: the view holds the reference from its creation and gives it up
    // in the destructor, so the caller gets the pointer without a reference of its own.
    return windowShape;
}

bool UColorSetView::runPopup(UColorSet* set, int32& cell, const UPoint& anchor, const UColor& defaultColor,
                             int32 cellWidth, int32 cellHeight)
{
    auto* view = new UColorSetView(cellWidth, cellHeight, set, defaultColor, true);
    // cell comes in as a view cell and goes out as a set index: picking cell 3 gives 2, and
    // picking cell 0 gives -1, the default. Without a pick it is left as it was.
    view->setHighlighted(cell);
    int32 row = -1;
    int32 column = cell;
    const bool picked = view->popup(anchor, &row, &column, kPopupStyle);
    view->release();
    if (!picked)
        return false;
    cell = column - 1;
    return true;
}
