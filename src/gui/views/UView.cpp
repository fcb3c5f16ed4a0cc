#include "gui/views/UView.h"

#include "containers/CmLinkedList.h"
#include "gui/graphics/UDrawDevice.h"

CmObject* UView::clone() const
{
    return nullptr;
}

UView::UView() = default;

UView::UView(const URect& frameRect) : frame(frameRect)
{
    syncBounds();
}

UView::~UView()
{
    if (subViews)
    {
        CmIterator* walk = subViews->newIterator();
        while (walk && !walk->isDone())
        {
            auto* view = static_cast<UView*>(walk->next());
            view->parent = nullptr;
            view->release();
        }
        delete walk;
        delete subViews;
    }
    if (drawDevice)
        drawDevice->release();
}

bool UView::addSubView(UView* view)
{
    if (!view)
        return false;
    if (!subViews)
        subViews = new CmLinkedList;
    subViews->append(view);
    view->parent = this;
    view->syncBounds();
    return true;
}

UView* UView::getWindow()
{
    return parent ? parent->getWindow() : nullptr;
}

const UBrush& UView::getBackColor()
{
    if (parent)
        return parent->getBackColor();
    // TODO: the colour-scheme issue answers the scheme's "windowback" brush.
    static const UBrush windowBack(UColor::kWhite);
    return windowBack;
}

UDrawDevice* UView::getDrawDevice(UPoint& offset)
{
    if (drawDevice)
    {
        drawDevice->addRef();
        return drawDevice;
    }
    if (!parent)
        return nullptr;
    UPoint position(0, 0);
    localToParent(position);
    offset.h += position.h;
    offset.v += position.v;
    return parent->getDrawDevice(offset);
}

void UView::setDrawDevice(UDrawDevice* device)
{
    if (device)
        device->addRef();
    if (drawDevice)
        drawDevice->release();
    drawDevice = device;
}

bool UView::getWindowOffset(UPoint& point)
{
    if (parent)
        parent->getWindowOffset(point);
    else
        point = UPoint(0, 0);
    point.h += frame.left + bounds.left;
    point.v += frame.top + bounds.top;
    return true;
}

bool UView::invalidate(const URect&)
{
    // TODO: the views issue passes the area on to the window.
    return false;
}

void UView::syncBounds()
{
    bounds = URect(0, 0, frame.getWidth(), frame.getHeight());
}

void UView::setFrameRect(const URect& rect)
{
    frame = rect;
    syncBounds();
}

void UView::localToParent(UPoint& point) const
{
    point.h += frame.left + bounds.left;
    point.v += frame.top + bounds.top;
}

void UView::localToWindow(UPoint& point)
{
    UPoint offset(0, 0);
    getWindowOffset(offset);
    point.h += offset.h;
    point.v += offset.v;
}

void UView::windowToLocal(UPoint& point)
{
    UPoint offset(0, 0);
    getWindowOffset(offset);
    point.h -= offset.h;
    point.v -= offset.v;
}

void UView::frameToWindow(UPoint& point)
{
    localToWindow(point);
    point.h -= bounds.left;
    point.v -= bounds.top;
}

void UView::windowToFrame(UPoint& point)
{
    UPoint origin(0, 0);
    frameToWindow(origin);
    point.h -= origin.h;
    point.v -= origin.v;
}

namespace {

// Clips r, given in the parent's space of view, by every ancestor; answers
// the sum of the moves made so the caller can move back.
FTypes::Point clipByAncestors(const UView* view, URect& r)
{
    FTypes::Point moved(0, 0);
    for (const UView* a = view->getParent(); a; a = a->getParent())
    {
        r.offset(a->getBounds().left, a->getBounds().top);
        moved.h += a->getBounds().left;
        moved.v += a->getBounds().top;
        r.intersect(a->getBounds());
        r.offset(a->getFrame().left, a->getFrame().top);
        moved.h += a->getFrame().left;
        moved.v += a->getFrame().top;
    }
    return moved;
}

}  // namespace

bool UView::getVisibleRect(URect& rect)
{
    URect r = bounds;
    r.offset(frame.left, frame.top);
    FTypes::Point moved = clipByAncestors(this, r);
    r.offset(-(moved.h + frame.left + bounds.left), -(moved.v + frame.top + bounds.top));
    rect = r;
    return !rect.isEmpty();
}

bool UView::getVisibleFrame(URect& rect)
{
    URect r = frame;
    FTypes::Point moved = clipByAncestors(this, r);
    r.offset(-(moved.h + frame.left), -(moved.v + frame.top));
    rect = r;
    return !rect.isEmpty();
}
