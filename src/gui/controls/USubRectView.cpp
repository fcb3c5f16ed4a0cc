#include "gui/controls/USubRectView.h"

#include <algorithm>
#include <cstring>

#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/views/UDesktop.h"
#include "platform/window/EventCodes.h"
#include "platform/window/EventManager.h"
#include "platform/window/WindowGeometry.h"

namespace tp = tw::platform;

namespace {

constexpr int32 kPaletteBackColor = 1;
constexpr int32 kPaletteTrackingDelay = 100;
constexpr tp::EventTypeSpec kMouseClicks[] = {{tp::kEventClassMouse, tp::kEventMouseDown},
                                              {tp::kEventClassMouse, tp::kEventMouseUp}};
constexpr tp::EventTypeSpec kPress[] = {{tp::kEventClassMouse, tp::kEventMouseDown}};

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

    // No mouse event is handled while the palette is up: the buttons and the
    // pointer are asked of the window system on every pass, or a release
    // would never be seen. The press that opened the palette may still be
    // held: released after a drag it picks the cell under the pointer; after
    // a click the palette stays up, and the next press picks, also one too
    // quick for a pass to see held: its event waits in the queue.
    const UPoint opened = UMouseTracking::getGlobalMouse();
    int32 buttons = UController::updateMouseButtons();
    bool dragged = false;
    int16 chosen = -1;
    for (;;)
    {
        const int32 now = UController::updateMouseButtons();
        if (now != buttons && (buttons == 0 || now != 0 || dragged))
            break;
        buttons = now;
        tp::EventRef press = nullptr;
        tp::FloatPoint pressedAt;
        if (tp::receiveNextEvent(kPress, 0, tp::EventPull::LeaveInQueue, &press) == tp::noErr && press &&
            press->get(tp::kEventParamMouseLocation, tp::typeHIPoint, pressedAt) == tp::noErr)
        {
            UPoint where(int32(pressedAt.x), int32(pressedAt.y));
            view->globalToLocal(where);
            chosen = view->findSubRect(where);
            break;
        }
        if (UController::updateModifiers() == 0)
            break;
        UPoint where = UMouseTracking::getGlobalMouse();
        dragged = dragged || UMouseTracking::isDrag(opened, where);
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
    // The clicks were the palette's, not the windows' below it.
    tp::flushEventsMatchingListFromQueue(kMouseClicks);
    UController::processEvents();
    return chosen;
}
