/*
 * Paints the area behind a scroll view's content and carries news between the two. The owner's
 * style, read afresh through scrollStyle, decides whether strips, the whole rectangle or nothing
 * is filled. Size changes go down to the content as a message, and a content view that is
 * re-placed makes the owner update its bars.
 */
#include "gui/layout/UScrollClient.h"

#include "core/FMessage.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UScrollView.h"
#include "gui/views/UWindow.h"

UScrollClient::UScrollClient(const URect& frameRect, UScheme* scheme)
    : UView(frameRect), background(scheme ? scheme->getBrush(UScheme::kWorkArea) : UBrush(UColor::kWhite))
{
}

UScrollClient::UScrollClient(const UScrollClient& other) : UView(other.frame), background(other.background)
{
    flags = other.flags;
}

UScrollClient::~UScrollClient() = default;

CmObject* UScrollClient::clone() const
{
    return new UScrollClient(*this);
}

UScrollView* UScrollClient::getScrollView() const
{
    return parent && parent->isKindOf("UScrollView") ? static_cast<UScrollView*>(parent) : nullptr;
}

uint32 UScrollClient::scrollStyle() const
{
    const UScrollView* owner = getScrollView();
    // Without an owner no style bit is set, so draw fills the whole rectangle.
    return owner ? owner->getStyle() : 0;
}

int32 UScrollClient::notify(FMessage* message)
{
    // Only a menu asked for on this view itself is passed down; a message that began at another
    // view, the content included, is answered with 0.
    if (!message || !message->is("ContextMenu") || message->getObjectAttr("BaseView") != this)
        return 0;
    UView* content = getFirstSubView();
    return content ? content->notify(message) : 0;
}

bool UScrollClient::draw(const URect& rect)
{
    const uint32 style = scrollStyle();
    UView* content = getFirstSubView();
    if ((style & UScrollView::kFillOutsideContent) && content)
    {
        // Only the strips around the content's extent.
        UDrawPort port(this);
        port.setBrush(background);
        const URect c(content->getFrame());
        const URect all(0, 0, getWidth(), getHeight());
        // The strips do not overlap. In a clip view of 100 x 100 with content at 0, 0, 60, 40, the
        // first two are empty, the right one is 60, 0, 100, 100 and the bottom one 0, 40, 60, 100.
        const URect strips[] = {URect(all.left, all.top, c.left, all.bottom), URect(c.left, all.top, all.right, c.top),
                                URect(c.right, c.top, all.right, all.bottom), URect(c.left, c.bottom, c.right, all.bottom)};
        for (URect strip : strips)
            if (strip.intersect(rect) && !strip.isEmpty())
                port.fillRect(strip);
    }
    else if (!(style & UScrollView::kTransparent))
    {
        UDrawPort port(this);
        port.setBrush(background);
        port.fillRect(rect);
    }
    return UView::draw(rect);
}

bool UScrollClient::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred())
        return invalidate(rect);
    if (scrollStyle() & UScrollView::kTransparent)
    {
        // What shows through is the parents' to paint: the window draws it.
        UView* window = getWindow();
        if (!window || !window->isKindOf("UWindow"))
            return invalidateAll();
        auto* w = static_cast<UWindow*>(window);
        const bool wasDeferred = w->isDrawingDeferred();
        // While drawing is deferred, invalidateAll only marks the area. The window then draws at
        // once, unless it was already deferred, in which case whoever deferred it draws later.
        w->setDrawingDeferred(true);
        invalidateAll();
        w->setDrawingDeferred(wasDeferred);
        if (!wasDeferred)
            w->redrawWindow(true);
        return true;
    }
    return draw(rect);
}

bool UScrollClient::onSizeChanged(const URect& oldBounds)
{
    if (UView* content = getFirstSubView())
    {
        FMessage message("UpdateSize");
        content->notify(&message);
    }
    return UView::onSizeChanged(oldBounds);
}

bool UScrollClient::placeSubView(UView* view, const URect& rect, bool)
{
    if (view)
        view->setFrame(rect, true);
    // Comes after setFrame, because the bars and ranges are worked out from the content's new
    // frame.
    if (UScrollView* owner = getScrollView())
        owner->updateScrollBars();
    return true;
}
