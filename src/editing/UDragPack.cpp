#include "editing/UDragPack.h"

#include "editing/IDragFeedback.h"
#include "editing/IModifierCallback.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UWindow.h"
#include "platform/draw/DrawImage.h"
#include "platform/window/DragAndDrop.h"

namespace tp = tw::platform;

namespace {

UDragPack* current = nullptr;

}  // namespace

UDragPack* UDragPack::getCurrent()
{
    return current;
}

void UDragPack::setCurrent(UDragPack* pack)
{
    current = pack;
}

UDragPack::UDragPack()
{
    dragRect = URect(0, 0, 0, 0);
}

UDragPack::UDragPack(CmObject* object, UView* source, int32 options)
{
    initialize(source, options);
    current = this;
    UController::getLastMousePosition(startPosition);
    mousePosition = startPosition;
    startPositionLocal = startPosition;
    if (sourceView)
        sourceView->globalToLocal(startPositionLocal);
    dragRef = tp::newDrag();
    ownsDrag = true;
    tp::setDragSendProc(dragRef, &UDragPack::sendFlavorData, this);
    if (object)
        add(object);
}

void UDragPack::initialize(UView* source, int32 options)
{
    dragRect = URect(0, 0, 20, 20);
    sourceView = source;
    if (options & kConstrain)
        state |= kCanConstrain;
    if (options & kConstrainToo)
        state |= kCanConstrainToo;
    if (options & kAllowCopy)
        state |= kCopyAllowed;
    if (options & kAlwaysConstrain)
        state |= kConstrainAlways;
}

// A copy shares the objects (each gains a reference) and the geometry but
// owns nothing of the drag itself: two packages deleting one platform drag,
// feedback or callback would free them twice.
UDragPack::UDragPack(const UDragPack& other)
    : UDataPackage(other),
      modifiers(other.modifiers),
      dragRect(other.dragRect),
      mousePosition(other.mousePosition),
      startPosition(other.startPosition),
      grabOffset(other.grabOffset),
      startPositionLocal(other.startPositionLocal),
      sourceView(other.sourceView),
      state(other.state & ~(kAccepted | kFeedbackShown | kOutlineShown)),
      dropResult(other.dropResult)
{
    refObject = other.refObject;
}

CmObject* UDragPack::clone() const
{
    return new UDragPack(*this);
}

UDragPack::~UDragPack()
{
    if (targetView)
    {
        targetView->removeDependent(this);
        targetView = nullptr;
    }
    if (ownsDrag)
        tp::disposeDrag(dragRef);
    dragRef = nullptr;
    delete feedback;
    feedback = nullptr;
    delete modifierCallback;
    modifierCallback = nullptr;
    if (current == this)
        current = nullptr;
}

bool UDragPack::setRect(const URect& rect)
{
    dragRect = rect;
    grabOffset = UPoint(startPositionLocal.h - rect.left, startPositionLocal.v - rect.top);
    return true;
}

void UDragPack::setDragImage(UBitmap* bitmap, const UPoint* offset)
{
    if (!dragRef)
        return;
    const tp::ShortPoint at{.v = int16(offset ? offset->v : 0), .h = int16(offset ? offset->h : 0)};
    UBitmap::Image image = bitmap ? bitmap->getImage() : nullptr;
    std::vector<uint8_t> bytes;
    if (!image || !image->copyPixels(bytes))
    {
        tp::setDragImage(dragRef, {}, 0, 0, at);
        return;
    }
    // A,R,G,B bytes in memory become 0xAARRGGBB words.
    std::vector<uint32> pixels(bytes.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32(bytes[4 * i]) << 24 | uint32(bytes[4 * i + 1]) << 16 | uint32(bytes[4 * i + 2]) << 8 |
                    uint32(bytes[4 * i + 3]);
    tp::setDragImage(dragRef, std::move(pixels), image->width(), image->height(), at);
}

void UDragPack::setModifierCallback(IModifierCallback* callback)
{
    if (callback == modifierCallback)
        return;
    delete modifierCallback;
    modifierCallback = callback;
}

int32 UDragPack::trackDrag()
{
    if (!dragRef)
        return dropResult;
    // The program's timers and idle work go on during the modal drag.
    UCarbonEventHandler* handler = UCarbonEventHandler::getHandler();
    if (handler)
        handler->retainIdleTimer();
    tp::trackDrag(dragRef);
    if (handler)
        handler->releaseIdleTimer();
    return dropResult;
}

int32 UDragPack::countDragItems() const
{
    return dragRef ? tp::countDragItems(dragRef) : 0;
}

bool UDragPack::isCopy(int32 modifierBits) const
{
    if (!(state & kCopyAllowed))
        return false;
    return modifierCallback ? modifierCallback->isCopy(modifierBits) : (modifierBits & 2) != 0;
}

bool UDragPack::isConstrained(int32 modifierBits) const
{
    return modifierCallback ? modifierCallback->isConstrained(modifierBits) : (modifierBits & 4) != 0;
}

void UDragPack::setTargetView(UView* view)
{
    if (view == targetView)
        return;
    if (targetView)
        targetView->removeDependent(this);
    targetView = view;
    if (targetView)
        targetView->addDependent(this);
}

void UDragPack::updateMousePosition()
{
    if (targetWindow)
    {
        targetWindow->getMousePosition(mousePosition);
        targetWindow->localToGlobal(mousePosition);
        return;
    }
    tp::FloatPoint mouse{0, 0};
    if (dragRef && tp::getDragMouse(dragRef, mouse))
        mousePosition = UPoint(int32(mouse.x), int32(mouse.y));
}

// ---- feedback -------------------------------------------------------------------------------

void UDragPack::setFeedback(IDragFeedback* newFeedback)
{
    if (newFeedback == feedback)
        return;
    const bool wasShown = (state & kFeedbackShown) != 0;
    if (feedback && wasShown)
    {
        feedback->hide(this, targetView);
        state &= ~kFeedbackShown;
    }
    delete feedback;
    feedback = newFeedback;
    if (wasShown && feedback)
    {
        feedback->show(this, targetView);
        state |= kFeedbackShown;
    }
}

// The shown flag stays as it was: a feedback set afterwards is shown at once.
void UDragPack::removeFeedback()
{
    if (!feedback)
        return;
    if (state & kFeedbackShown)
        feedback->hide(this, targetView);
    delete feedback;
    feedback = nullptr;
}

void UDragPack::showFeedback()
{
    if (feedback && !(state & kFeedbackShown))
    {
        feedback->show(this, targetView);
        state |= kFeedbackShown;
    }
}

void UDragPack::hideFeedback()
{
    if (feedback && (state & kFeedbackShown))
    {
        feedback->hide(this, targetView);
        state &= ~kFeedbackShown;
    }
}

void UDragPack::setFeedbackShown()
{
    if (feedback && !(state & kFeedbackShown))
        feedback->show(this, targetView);
    state |= kFeedbackShown;
}

void UDragPack::setFeedbackHidden()
{
    if (feedback && (state & kFeedbackShown))
        feedback->hide(this, targetView);
    state &= ~kFeedbackShown;
}
