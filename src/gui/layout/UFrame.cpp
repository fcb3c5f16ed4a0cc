/*
 * Draws a frame or background and works out the client area that is left inside it. syncBounds
 * derives the bounds from the frame's size, the style and the title, so it has to run again when
 * one of these changes. setName and setClientSize call it for that reason. The style also decides
 * the background colour reported to sub-views and whether clicks or wheel messages stop here.
 */
#include "gui/layout/UFrame.h"

#include "core/FMessage.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UScheme.h"

namespace {

constexpr int32 kFrameInset = 2;

UBrush schemeBrush(UView& view, int32 colorId)
{
    if (UScheme* scheme = view.getScheme())
        return scheme->getBrush(colorId);
    return UBrush(UColor::kWhite);
}

}  // namespace

UFrame::UFrame() = default;

UFrame::UFrame(const URect& frame, int32 style, const char* title) : UFrame(frame, style, UScheme::kWindowBack, title)
{
}

UFrame::UFrame(const URect& frame, int32 style, int32 schemeColor, const char* title)
    : UView(frame, title), frameStyle(style)
{
    brush = schemeBrush(*this, schemeColor);
    // A virtual call made while UView is being constructed cannot reach this class's override, so
    // the bounds are worked out here, once the style is set.
    syncBounds();
}

UFrame::~UFrame() = default;

CmObject* UFrame::clone() const
{
    auto* copy = new UFrame(getFrame(), frameStyle, getName().text());
    // The constructor has just fetched the scheme's default brush; the copy must carry this view's
    // own instead.
    copy->brush = brush;
    return copy;
}

void UFrame::syncBounds()
{
    const int32 w = frame.getWidth();
    const int32 h = frame.getHeight();
    // These two styles reserve no border, so the client area is the whole frame.
    if (frameStyle == kSolidRect || frameStyle == kFrameRect)
    {
        bounds = URect(0, 0, w, h);
        return;
    }
    int32 top = kFrameInset;
    if ((frameStyle == kDialogFrame || frameStyle == kGroupFrame) && !name.isEmpty())
    {
        URect text;
        if (UScheme* scheme = getScheme())
            UFont::getStringRect(scheme->getFont(UScheme::kLabelFont), name.text(), text);
        else
            UFont::getStringRect(UFont(), name.text(), text);
        // A title 14 pixels high gives a top of 18, so a frame of 200 by 100 has bounds of 2, 18,
        // 198, 98. Without a title the top stays at 2.
        top = text.getHeight() + 4;
    }
    bounds = URect(kFrameInset, top, w - kFrameInset, h - kFrameInset);
}

void UFrame::setName(const char* title)
{
    // The name must be stored first, because syncBounds measures it.
    UView::setName(title);
    syncBounds();
}

void UFrame::setClientSize(const URect& rect, bool redraw)
{
    // The differences below are valid only against current bounds. If these measure 196 by 80 and
    // 220 by 100 is asked for, the frame grows by 24 and 20 at its right and bottom.
    syncBounds();
    const int32 dw = rect.getWidth() - bounds.getWidth();
    const int32 dh = rect.getHeight() - bounds.getHeight();
    if (dw == 0 && dh == 0)
        return;
    URect grown(frame);
    grown.right += dw;
    grown.bottom += dh;
    setFrame(grown, redraw);
}

int32 UFrame::notify(FMessage* message)
{
    if (frameStyle == kWheelMoveTrue && message && message->is("Wheel"))
        return 1;
    return UView::notify(message);
}

bool UFrame::onMouseDown(const UPoint& point)
{
    if (frameStyle == kMouseDownTrue)
        return true;
    return UView::onMouseDown(point);
}

const UBrush& UFrame::getBackColor()
{
    // The scheme's styles are drawn over the parent's colour.
    if (frameStyle >= 0 && parent)
        return parent->getBackColor();
    return brush;
}

bool UFrame::drawBackground(const URect&)
{
    UDrawPort port(this);
    // The rectangle starts at the frame's corner, whereas the bounds may start inside the border.
    port.enterFrameCoordinates();
    const URect rect(0, 0, frame.getWidth(), frame.getHeight());
    port.setBrush(brush);
    if (frameStyle == kFrameRect || frameStyle == kSeparator)
        port.setPen(UPen(brush.getColor()));
    // Null tells the scheme that there is no title to draw.
    const char* title = name.isEmpty() ? nullptr : name.text();
    if (frameStyle != kInvisible)
        if (UScheme* scheme = getScheme())
            scheme->drawElement(port, rect, frameStyle, title);
    return true;
}
