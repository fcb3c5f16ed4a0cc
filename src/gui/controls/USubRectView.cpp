#include "gui/controls/USubRectView.h"

#include <algorithm>
#include <cstring>

#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/views/UDesktop.h"

namespace {

constexpr int32 kPaletteBackColor = 1;
constexpr int32 kPaletteTrackingDelay = 100;

}  // namespace

USubRects::USubRects(int16 lineLength, int16 cellCount, int16 cellWidth, int16 cellHeight, int32 columnOrder)
    : lineLength(lineLength), cellCount(cellCount), cellWidth(cellWidth), cellHeight(cellHeight),
      columnOrder(columnOrder)
{
}

USubRects::~USubRects() = default;

void USubRects::getSubRect(URect& rect, int16 index) const
{
    const int32 n = std::max<int32>(lineLength, 1);
    const int32 w = cellWidth;
    const int32 h = cellHeight;
    int32 x = 0;
    int32 y = 0;
    if (columnOrder == 1)
    {
        x = (index / n) * w;
        y = (index % n) * h;
    }
    else
    {
        x = (index % n) * w;
        y = (index / n) * h;
    }
    rect = URect(x, y, x + w, y + h);
}

void USubRects::getBounds(URect& rect) const
{
    rect = URect(0, 0, 0, 0);
    for (int16 i = 0; i < cellCount; ++i)
    {
        URect cell;
        getSubRect(cell, i);
        rect.join(cell);
    }
}

USubRectView::USubRectView(int16 lineLength, int16 cellCount, int16 cellWidth, int16 cellHeight,
                           int32 columnOrder)
    : UView(URect()), USubRects(lineLength, cellCount, cellWidth, cellHeight, columnOrder)
{
    URect bounds;
    USubRects::getBounds(bounds);
    setFrameRect(bounds);
    syncBounds();
}

USubRectView::~USubRectView() = default;

bool USubRectView::isA(const char* name) const
{
    return name && std::strcmp(name, "USubRectView") == 0;
}

bool USubRectView::isKindOf(const char* name) const
{
    return USubRectView::isA(name) || UView::isKindOf(name);
}

bool USubRectView::draw(const URect&)
{
    UDrawPort port(this);
    for (int16 i = 0; i < cellCount; ++i)
        drawSubRect(i, false);
    return true;
}

int16 USubRectView::findSubRect(const UPoint& point) const
{
    for (int16 i = 0; i < cellCount; ++i)
    {
        URect cell;
        getSubRect(cell, i);
        if (cell.pointInside(point))
            return i;
    }
    return -1;
}

int16 USubRectView::trackPopup(USubRectView* view, const UPoint& point)
{
    if (!view)
        return -1;
    URect frame(point.h, point.v, point.h + view->getWidth(), point.v + view->getHeight());
    frame.moveInside(UDesktop::getDesktopRect());
    auto* window = new UPopupWindow(frame, 0, nullptr);
    window->setBackground(UBrush(kPaletteBackColor));
    view->addRef();
    window->addSubView(view);
    window->show();
    UController::sleep(kPaletteTrackingDelay);

    const int32 buttons = UController::getCurrentMouseButtons();
    int16 chosen = -1;
    // No mouse event is handled while the palette is up: the buttons and the
    // pointer are asked of the window system on every pass, or a release
    // would never be seen.
    while (UController::updateMouseButtons() == buttons && UController::updateModifiers() != 0)
    {
        UPoint where = UMouseTracking::getGlobalMouse();
        view->globalToLocal(where);
        const int16 cell = view->findSubRect(where);
        if (cell == chosen)
            continue;
        view->drawSubRect(chosen, false);
        if (cell >= 0)
            view->drawSubRect(cell, true);
        chosen = cell;
    }
    window->hide();
    window->close();
    UController::processEvents();
    return chosen;
}
