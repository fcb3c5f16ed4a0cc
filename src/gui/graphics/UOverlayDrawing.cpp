/*
 * Draws temporary feedback onto a transparent window laid over the view's host window. getPort
 * creates that window on first use and returns a port shifted and clipped to the view; the drawing
 * helpers paint through such a port and collect what they touched in one dirty rectangle, which
 * flush later hands to restore for erasing. Ports work in view coordinates, the dirty rectangle in
 * device coordinates, so each crossing converts.
 */
#include "gui/graphics/UOverlayDrawing.h"

#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/graphics/UTransparentWindow.h"
#include "gui/views/UView.h"

CmObject* UOverlayDrawing::clone() const
{
    // A drawing belongs to the feedback object that embeds it.
    return nullptr;
}

UOverlayDrawing::~UOverlayDrawing()
{
    setWindow(nullptr);
}

void UOverlayDrawing::setMode(int32)
{
    // Drawing into the view itself or by inverting pixels is not offered:
    // feedback always goes onto the overlay.
    mode = 0;
}

// The old overlay loses its dependent before its reference, so it is still alive for the call.
// Setting the same window again changes no reference.
void UOverlayDrawing::setWindow(UTransparentWindow* newWindow)
{
    if (newWindow == window)
        return;
    if (window)
    {
        window->removeDependent(this);
        window->release();
    }
    window = newWindow;
    if (window)
    {
        window->addRef();
        window->addDependent(this);
    }
}

UDrawPort* UOverlayDrawing::getPort(UView* view)
{
    if (!view)
        return nullptr;
    if (!window)
    {
        UView* host = view->getWindow();
        if (!host)
            return nullptr;
        // The drawing keeps the reference of creation.
        auto* overlay = new UTransparentWindow(host, 0, 1);
        // Assigned directly instead of through setWindow, which would add a second reference to
        // the one of creation.
        window = overlay;
        window->setOpacity(0.9f);
        window->show();
        window->addDependent(this);
    }
    auto* port = new UDrawPort(window);
    UPoint origin(0, 0);
    view->localToWindow(origin);
    URect visible;
    view->getVisibleRect(visible);
    // For a view at (40, 30) whose visible part is (0, 0, 100, 50), the clip becomes (40, 30, 140,
    // 80), and a point drawn at (5, 5) lands at (45, 35).
    URect clip(visible);
    clip.offset(origin.h, origin.v);
    port->setClipRect(clip);
    port->getTransform().translate(FTypes::Point(origin.h, origin.v));
    return port;
}

void UOverlayDrawing::restore(const URect& rect, UView* view, bool)
{
    // Checked before getPort, which would otherwise create an overlay merely to erase from it.
    if (!window)
        return;
    UDrawPort* port = getPort(view);
    if (!port)
        return;
    window->clearRect(*port, rect);
    port->release();
}

void UOverlayDrawing::addDirty(UDrawPort* port, const URect& rect)
{
    if (!port)
        return;
    const UTransform2D& transform = port->getTransform();
    const FTypes::Point& scale = transform.getScale();
    const FTypes::Point& offset = transform.getOffset();
    // With scale 1 and offset (40, 30), the rectangle (0, 0, 10, 10) is recorded as (40, 30, 50,
    // 40).
    const URect device(rect.left * scale.h + offset.h, rect.top * scale.v + offset.v,
                       rect.right * scale.h + offset.h, rect.bottom * scale.v + offset.v);
    if (dirty.isEmpty())
        dirty = device;
    else
        dirty.join(device);
}

void UOverlayDrawing::flush(UView* view, bool redraw)
{
    if (dirty.isEmpty())
        return;
    if (view)
    {
        UPoint back(0, 0);
        // The window's origin seen from the view is the offset back: (-40, -30) for a view at (40,
        // 30). restore draws through a port that adds the position again.
        view->windowToLocal(back);
        URect area(dirty);
        area.offset(back.h, back.v);
        restore(area, view, redraw);
    }
    dirty = URect(0, 0, 0, 0);
}

void UOverlayDrawing::frameRect(UDrawPort* port, const URect& rect)
{
    if (!port)
        return;
    port->drawRect(rect);
    addDirty(port, rect);
}

void UOverlayDrawing::drawInsertMark(UDrawPort* port, const URect& rect)
{
    if (!port)
        return;
    // The white backing is one unit wider on the left and right only, so a mark from 50 to 52 is
    // backed from 49 to 53 and shows on dark ground. The wider rectangle is the one marked dirty.
    URect outer(rect);
    outer.left -= 1;
    outer.right += 1;
    UBrush white(UColor::kWhite);
    white.setAlpha(0.8f);
    port->setBrush(white);
    port->fillRect(outer);
    UBrush black(UColor::kBlack);
    black.setAlpha(0.7f);
    port->setBrush(black);
    port->fillRect(rect);
    addDirty(port, outer);
}

void UOverlayDrawing::drawLabel(UDrawPort* port, const char* text, const UPoint& point)
{
    if (!port)
        return;
    const char* shown = text ? text : "";
    UScheme* scheme = port->getView() ? port->getView()->getScheme() : nullptr;
    if (!scheme)
        scheme = UScheme::getDefaultScheme();
    if (scheme)
    {
        // A local copy, so changing mode and colour leaves the scheme's font alone. It must be set
        // before the text is measured below.
        UFont font(scheme->getFont(UScheme::kSmallDataFont));
        font.setMode(0);
        font.setColor(UColor(UColor::kBlack));
        port->setFont(font);
    }
    URect box;
    port->getStringRect(shown, box);
    const int32 height = box.getHeight();
    box.left -= 5;
    box.right += 5;
    // Keeps the label off the point: for a text 12 high at (100, 50), the box moves to (115, 64).
    box.moveTo(FTypes::Point(point.h + 15, point.v + height + 2));
    port->setBrushColor(UColor::kWhite);
    port->setPenColor(UColor::kBlack);
    port->fillRect(box);
    port->drawRect(box);
    port->drawString(shown, box, 0, 0);
    addDirty(port, box);
}

void UOverlayDrawing::update(CmObject* subject, int32 message)
{
    // With the pointer cleared, the destructor's setWindow(nullptr) finds nothing to do, and the
    // next getPort creates a new overlay.
    if (message == 2 && window && subject == static_cast<CmObject*>(window))
        window = nullptr;  // it is gone: neither observed nor released any more
}
