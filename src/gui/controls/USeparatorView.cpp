/*
 * Keeps a bar between two groups of views and resizes them when it moves. Drags, resets, restored
 * positions and size corrections go through moveBy, which shifts the facing edges of both groups,
 * carries the moving views along and holds back window drawing until they are placed. The geometry
 * is written once for both orientations, with helpers that pick the edge along or across the bar's
 * axis. In the multiple style a stacked bar takes the stacked separators above it along, so the
 * topmost pane gives or gains the space. A dragging flag in the style holds off size corrections
 * during the mouse loop.
 */
#include "gui/controls/USeparatorView.h"

#include "containers/CmLinkedList.h"
#include "archive/FAttributes.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/USprite.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UWindow.h"

namespace {

UTranslatableString resetToolTip("Reset Position with a Double Click");

// The separator's drag image: its rectangle in grey.
void drawSeparatorSprite(UDrawPort& port, USprite& sprite)
{
    port.setBrush(UBrush(UColor(0x808080u)));
    port.fillRect(sprite.getRect());
}

// One chain move at a time for all separators.
bool chainMoveRunning = false;

constexpr int32 kCursorSplitHorizontal = 8;
constexpr int32 kCursorSplitVertical = 9;

// Edges of a rectangle along the bar's axis.
int32 startOf(const URect& r, bool stacked) { return stacked ? r.top : r.left; }
// With stacked negated, these helpers give the edges across the axis, from which layOut takes the
// bar's length.
int32 endOf(const URect& r, bool stacked) { return stacked ? r.bottom : r.right; }
void setStartOf(URect& r, bool stacked, int32 value) { (stacked ? r.top : r.left) = value; }
void setEndOf(URect& r, bool stacked, int32 value) { (stacked ? r.bottom : r.right) = value; }
void shiftAlong(URect& r, bool stacked, int32 delta) { stacked ? r.offset(0, delta) : r.offset(delta, 0); }

UBitmap* separatorBitmap(CmObject* image)
{
    // An image of another class gives null, and the draw functions then draw nothing.
    return image && image->isKindOf("UBitmap") ? static_cast<UBitmap*>(image) : nullptr;
}

void drawStretched(UDrawPort* port, CmObject* image, URect* rect, URect*)
{
    if (UBitmap* bitmap = separatorBitmap(image))
        port->drawBitmapRect(bitmap, URect(0, 0, bitmap->getWidth(), bitmap->getHeight()), *rect, 4);
}

void drawTiledAcross(UDrawPort* port, CmObject* image, URect* rect, URect* update)
{
    if (UBitmap* bitmap = separatorBitmap(image))
        UBitmap::drawRepeatedH(port, bitmap, *rect, *update);
}

void drawTiledDown(UDrawPort* port, CmObject* image, URect* rect, URect* update)
{
    if (UBitmap* bitmap = separatorBitmap(image))
        UBitmap::drawRepeatedV(port, bitmap, *rect, *update);
}

// Places a view through its parent, or by itself without one.
void placeView(UView* view, const URect& frame, bool redraw)
{
    if (UView* parent = view->getParent())
        parent->placeSubView(view, frame, redraw);
    else
        view->setFrame(frame, redraw);
}

// A view's rectangle in its window's coordinates.
URect windowRectOf(UView* view)
{
    const URect& bounds = view->getBounds();
    UPoint topLeft(bounds.left, bounds.top);
    view->localToWindow(topLeft);
    return URect(topLeft, view->getWidth(), view->getHeight());
}

UWindow* windowOfView(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

template <typename Action>
void forEachView(CmLinkedList* list, Action action)
{
    // The count is read once, so an action must not add or remove entries of the list.
    for (int32 i = 0, n = list->getCount(); i < n; ++i)
        action(static_cast<UView*>(list->at(i)));
}

}  // namespace

USeparatorView::USeparatorView(UView* first, UView* second, int32 separatorStyle, CmObject* separatorImage)
    : firstViews(new CmLinkedList), secondViews(new CmLinkedList), movingViews(new CmLinkedList),
      style(separatorStyle), image(separatorImage)
{
    if (image)
        image->addRef();
    // Tiles follow the bar's length: across for a stacked bar, down for an upright one. Without
    // the tiled style the image is stretched over the bar.
    if (style & kTiled)
        drawFunction = isStacked() ? drawTiledAcross : drawTiledDown;
    else
        drawFunction = drawStretched;
    if (style & kResetDoubleClick)
        setToolTip(resetToolTip.getText());
    setFlag(kSizeNotify, true);
    setFlag(kPersistent, true);
    if (first)
        firstViews->append(first);
    if (second)
        secondViews->append(second);
    // Both views are needed here, because the gap between them decides the bar's frame.
    if (first && second)
        layOut(first, second);
}

// The unnamed number sets this apart from a plain copy constructor. The dragging flag is dropped,
// since the mouse loop it belongs to runs in the other object. A reset position already recorded
// is taken over, and attached then leaves it alone.
USeparatorView::USeparatorView(const USeparatorView& other, int32)
    : UView(other.getFrame()), firstViews(new CmLinkedList(*other.firstViews)),
      secondViews(new CmLinkedList(*other.secondViews)), movingViews(new CmLinkedList(*other.movingViews)),
      style(other.style & ~kDragging), firstMinimum(other.firstMinimum), secondMinimum(other.secondMinimum),
      resetPos(other.resetPos), image(other.image), drawFunction(other.drawFunction)
{
    if (image)
        image->addRef();
    setFlag(kSizeNotify, true);
    setFlag(kPersistent, true);
    setSizeMode(other.getSizeMode());
    if (style & kResetDoubleClick)
        setToolTip(resetToolTip.getText());
}

CmObject* USeparatorView::clone() const
{
    return new USeparatorView(*this, 0);
}

USeparatorView::~USeparatorView()
{
    if (image)
        image->release();
    firstViews->removeAll();
    secondViews->removeAll();
    movingViews->removeAll();
    firstViews->release();
    secondViews->release();
    movingViews->release();
}

// Makes the gap between the two views fit the bar, then gives the bar that gap. A bitmap's extent
// decides the gap; without a bitmap, a gap at least as wide as the thickness stays as it is. The
// keep styles put the whole change on one view, otherwise both share it. The changes are made on
// copies of the frames, because the bar's frame depends on both results.
void USeparatorView::layOut(UView* first, UView* second)
{
    const bool stacked = isStacked();
    // In these two styles the field does not come from the caller: it holds the width found here,
    // and onMouseDown uses it as the length of the bar's travel. The setters therefore refuse to
    // overwrite it.
    if (style & kTopLeftMax)
        secondMinimum = first->getWidth();
    else if (style & kBottomRightMax)
        firstMinimum = second->getWidth();
    const int32 thickness = (style & kSimple) ? 3 : getDefaultThickness();

    const bool attachFirst = (style & kAttachTopLeft) != 0;
    const uint32 fixedMode = stacked ? (attachFirst ? 0xD00 : 0x700) : (attachFirst ? 0xE00 : 0xB00);
    (attachFirst ? second : first)->setSizeMode(fixedMode);
    setSizeMode(fixedMode);

    URect f1 = first->getFrame();
    URect f2 = second->getFrame();
    int32 gap = startOf(f2, stacked) - endOf(f1, stacked);
    UBitmap* bitmap = separatorBitmap(image);
    const int32 extent = bitmap ? (stacked ? bitmap->getHeight() : bitmap->getWidth()) : 0;
    if (bitmap && extent != gap)
    {
        const int32 d = extent - gap;
        if (style & kKeepTopLeft)
            setStartOf(f2, stacked, startOf(f2, stacked) + d);
        else if (style & kKeepBottomRight)
            setEndOf(f1, stacked, endOf(f1, stacked) - d);
        else
        {
            // The second view takes the remainder of the halving, so an odd change is not lost: a
            // bitmap 9 high in a gap of 4 needs 5 more, 2 from the first view and 3 from the
            // second.
            setEndOf(f1, stacked, endOf(f1, stacked) - d / 2);
            setStartOf(f2, stacked, startOf(f2, stacked) + (d - d / 2));
        }
    }
    else
    {
        if (gap < 0)
        {
            if (style & kKeepTopLeft)
                setStartOf(f2, stacked, endOf(f1, stacked));
            else if (style & kKeepBottomRight)
                setEndOf(f1, stacked, startOf(f2, stacked));
            else
            {
                // The gap is negative here, so adding half of it shortens the first view: at -10
                // the first view ends 5 earlier and the second starts 5 later, and they meet.
                setEndOf(f1, stacked, endOf(f1, stacked) + gap / 2);
                setStartOf(f2, stacked, startOf(f2, stacked) - gap / 2);
            }
            gap = 0;
        }
        if (gap < thickness)
        {
            if (style & kKeepTopLeft)
                setStartOf(f2, stacked, startOf(f2, stacked) + thickness);
            else if (style & kKeepBottomRight)
                setEndOf(f1, stacked, endOf(f1, stacked) - thickness);
            else
            {
                // With the first view ending at 100, the second starting at 102 and a thickness of
                // 6, the middle is 101 and the edges become 98 and 104.
                const int32 middle = startOf(f2, stacked) - gap / 2;
                setEndOf(f1, stacked, middle - thickness / 2);
                setStartOf(f2, stacked, middle + thickness / 2);
            }
        }
    }

    URect barFrame;
    setStartOf(barFrame, stacked, endOf(f1, stacked));
    setEndOf(barFrame, stacked, startOf(f2, stacked));
    // The bar is as long as the stretch both views share: spans of 0 to 300 and 20 to 280 give a
    // bar from 20 to 280.
    const int32 acrossStart = std::max(startOf(f1, !stacked), startOf(f2, !stacked));
    const int32 acrossEnd = std::min(endOf(f1, !stacked), endOf(f2, !stacked));
    setStartOf(barFrame, !stacked, acrossStart);
    setEndOf(barFrame, !stacked, acrossEnd);

    if (!(style & kKeepTopLeft))
        first->setFrame(f1, true);
    if (!(style & kKeepBottomRight))
        second->setFrame(f2, true);
    (attachFirst ? first : second)->setSizeMode(0xF00);
    setFrame(barFrame, true);
}

void USeparatorView::setFirstMinimum(int32 minimum)
{
    if (!(style & kBottomRightMax))
        firstMinimum = minimum;
}

void USeparatorView::setSecondMinimum(int32 minimum)
{
    if (!(style & kTopLeftMax))
        secondMinimum = minimum;
}

void USeparatorView::addFirstView(UView* view, bool align)
{
    if (!view)
        return;
    UView* first = getFirstView(0);
    if (align && first)
    {
        URect frame = view->getFrame();
        // The new view gets the end edge of the first one in the list. As moveBy shifts the ends
        // by the same amount, they stay in line afterwards.
        setEndOf(frame, isStacked(), endOf(first->getFrame(), isStacked()));
        view->setFrame(frame, true);
    }
    firstViews->append(view);
}

void USeparatorView::addSecondView(UView* view, bool align)
{
    if (!view)
        return;
    UView* second = getSecondView(0);
    if (align && second)
    {
        URect frame = view->getFrame();
        setStartOf(frame, isStacked(), startOf(second->getFrame(), isStacked()));
        view->setFrame(frame, true);
    }
    secondViews->append(view);
}

void USeparatorView::addMovingView(UView* view)
{
    if (view)
        movingViews->append(view);
}

UView* USeparatorView::getFirstView(int32 index) const
{
    return static_cast<UView*>(firstViews->at(index));
}

UView* USeparatorView::getSecondView(int32 index) const
{
    return static_cast<UView*>(secondViews->at(index));
}

UView* USeparatorView::getMovingView(int32 index) const
{
    return static_cast<UView*>(movingViews->at(index));
}

bool USeparatorView::removeView(UView* view)
{
    // The view leaves the first list found to contain it, so one entered in two lists needs two
    // calls.
    for (CmLinkedList* list : {firstViews, secondViews, movingViews})
        if (list->contains(view))
            return list->remove(view);
    return false;
}

bool USeparatorView::containsView(UView* view) const
{
    return firstViews->contains(view) || secondViews->contains(view) || movingViews->contains(view);
}

int32 USeparatorView::getPosition() const
{
    return startOf(getFrame(), isStacked());
}

void USeparatorView::moveBy(int32 delta, bool redraw)
{
    const bool stacked = isStacked();
    UWindow* window = windowOfView(this);
    // True means that this call does not end the deferral. It stays true without a window, and an
    // inner move of a chain finds it true because the outer move has already deferred drawing. The
    // final redraw is thus left to the call that began the deferral.
    bool wasDeferred = true;
    if (window)
    {
        wasDeferred = window->isDrawingDeferred();
        window->setDrawingDeferred(true);
    }
    // The chain goes first on the way up and last on the way down, so that a pane between two bars
    // grows before it shrinks. Moving up by 10, the bar above first adds 10 to the middle pane and
    // this bar then takes 10 off its end: the top pane has lost 10 and the views below have gained
    // it.
    if ((style & kMultiple) && delta < 0)
        moveChain(delta, redraw);

    URect barFrame = getFrame();
    shiftAlong(barFrame, stacked, delta);
    forEachView(firstViews, [&](UView* view) {
        URect frame = view->getFrame();
        setEndOf(frame, stacked, endOf(frame, stacked) + delta);
        placeView(view, frame, redraw);
    });
    forEachView(secondViews, [&](UView* view) {
        URect frame = view->getFrame();
        setStartOf(frame, stacked, startOf(frame, stacked) + delta);
        placeView(view, frame, redraw);
    });
    forEachView(movingViews, [&](UView* view) {
        URect frame = view->getFrame();
        shiftAlong(frame, stacked, delta);
        placeView(view, frame, redraw);
    });
    if ((style & kMultiple) && delta > 0)
        moveChain(delta, redraw);
    placeView(this, barFrame, redraw);

    if (window && !wasDeferred)
    {
        // Deferred changes are delivered while drawing is still held back, so the one redraw comes
        // after them.
        FDependencies::instance()->deliverDeferredChanges();
        window->setDrawingDeferred(false);
        window->redrawWindow(true);
    }
}

void USeparatorView::resetPosition()
{
    // A bar never shown has no position to go back to.
    if (resetPos >= 0)
        moveBy(resetPos - getPosition(), true);
}

// Sorts the parent's stacked separators by top edge and cuts the list off at this one, so the
// front is the topmost bar and the back the nearest one above. This bar has to be stacked itself:
// otherwise it is not in the list and nothing is cut off.
std::vector<USeparatorView*> USeparatorView::separatorsAbove()
{
    std::vector<USeparatorView*> sorted;
    if (!parent)
        return sorted;
    CmLinkedList found;
    parent->findSubViewsOfClass("USeparatorView", found, false);
    if (found.getCount() < 2)
        return sorted;
    for (int32 i = 0, n = found.getCount(); i < n; ++i)
    {
        auto* separator = static_cast<USeparatorView*>(found.at(i));
        if (!separator->isStacked())
            continue;
        const int32 top = separator->getFrame().top;
        auto at = sorted.begin();
        while (at != sorted.end() && (*at)->getFrame().top < top)
            ++at;
        sorted.insert(at, separator);
    }
    found.removeAll();
    for (auto at = sorted.begin(); at != sorted.end(); ++at)
        if (*at == this)
        {
            sorted.erase(at, sorted.end());
            break;
        }
    return sorted;
}

// The bars above move through their own moveBy, which would start further chains; the flag makes
// those inner calls return at once. Going up begins with the topmost bar and going down with the
// nearest, for the same reason that moveBy picks its order.
void USeparatorView::moveChain(int32 delta, bool redraw)
{
    if (!isStacked() || !parent || chainMoveRunning)
        return;
    const std::vector<USeparatorView*> above = separatorsAbove();
    chainMoveRunning = true;
    if (delta < 0)
        for (USeparatorView* separator : above)
            separator->moveBy(delta, redraw);
    else
        for (auto at = above.rbegin(); at != above.rend(); ++at)
            (*at)->moveBy(delta, redraw);
    chainMoveRunning = false;
}

bool USeparatorView::onMouseDown(const UPoint& where)
{
    if (style & kNoTouch)
        return false;
    UController* controller = UController::getController();
    if ((style & kResetDoubleClick) && controller && controller->isDoubleClick())
    {
        FMessage message("Reset Position");
        message.setObjectAttr("Separator", this, 0);
        // An answer of 1 means that the parent has dealt with the reset; with another answer, or
        // without a parent, the bar resets itself.
        if (!parent || parent->notify(&message) != 1)
            resetPosition();
        return true;
    }
    UWindow* window = windowOfView(this);
    UView* first = getFirstView(0);
    UView* second = getSecondView(0);
    if (!window || !first || !second)
        return false;
    FMessage begin("Begin Manipulation");
    window->notify(&begin);
    // Until the flag is cleared, onSizeChanged makes no corrections and onMouseLeave keeps the
    // split cursor, even if the pointer slips off the thin bar.
    style |= kDragging;

    const bool stacked = isStacked();
    UPoint clickInWindow = where;
    localToWindow(clickInWindow);
    // Taking off the distance between the bar's leading edge and the press point keeps the bar
    // from jumping to the pointer. A bar at 200 pressed at 203 gives 3, so a pointer at 253 puts
    // it at 250.
    const int32 clickOffset = (stacked ? where.v - getBounds().top : where.h - getBounds().left);
    const int32 p0 = (stacked ? clickInWindow.v : clickInWindow.h) - clickOffset;
    const URect firstRect = windowRectOf(first);
    const URect secondRect = windowRectOf(second);
    int32 lo = startOf(firstRect, stacked) + firstMinimum;
    if ((style & kMultiple) && stacked)
    {
        // In a chain it is the topmost pane that shrinks, so its spare height limits the way up.
        // With the first view ending at 400 and a top pane 120 high with a minimum of 50, lo is
        // 330.
        const std::vector<USeparatorView*> above = separatorsAbove();
        if (!above.empty())
            if (UView* topPane = above.front()->getFirstView(0))
                lo = endOf(firstRect, stacked) - (topPane->getHeight() - above.front()->firstMinimum);
    }
    int32 hi = endOf(secondRect, stacked) - secondMinimum;
    // A first view that starts at 0, has no minimum and was laid out 200 wide lets the bar travel
    // from 0 to 200. The other style counts the same way back from the far end.
    if (style & kTopLeftMax)
        hi = lo + secondMinimum;
    else if (style & kBottomRightMax)
        lo = hi - firstMinimum;

    // Without "update" a grey copy of the bar, drawn above the parent,
    // shows where the bar goes; the views are resized at the release.
    int32 spriteOffset = 0;
    USprite* sprite = nullptr;
    if (!(style & kUpdate) && parent)
    {
        const URect& frame = getFrame();
        sprite = new USprite(parent, frame, 0, drawSeparatorSprite, UPoint(frame.left, frame.top), nullptr);
        sprite->setPosition(UPoint(frame.left, frame.top));
        sprite->show();
    }
    for (bool pressed = true; pressed;)
    {
        UPoint mouse;
        getMousePosition(mouse);
        // Local coordinates shift whenever the bar moves, so the pointer is compared in window
        // coordinates, as the limits are.
        localToWindow(mouse);
        int32 p = (stacked ? mouse.v : mouse.h) - clickOffset;
        if (p < lo)
            p = lo;
        else if (p > hi)
            p = hi;
        if (style & kUpdate)
        {
            // Read again in each pass, because an earlier moveBy has shifted the bar.
            const int32 current = startOf(windowRectOf(this), stacked);
            if (p != current)
                moveBy(p - current, true);
        }
        else
        {
            // Kept as a distance from the starting place, since p is in window coordinates while
            // the sprite is placed in those of the parent.
            spriteOffset = p - p0;
            if (sprite)
            {
                const URect& frame = getFrame();
                sprite->moveTo(stacked ? UPoint(frame.left, frame.top + spriteOffset)
                                       : UPoint(frame.left + spriteOffset, frame.top));
            }
        }
        pressed = UMouseTracking::isButtonDown();
        if (pressed)
        {
            UMouseTracking::pause();
            UController::updateModifiers();
        }
    }
    // The grey image is taken away before moveBy resizes the views.
    if (sprite)
    {
        sprite->hide();
        sprite->release();
    }
    if (!(style & kUpdate) && spriteOffset != 0)
        moveBy(spriteOffset, true);

    style &= ~kDragging;
    FMessage end("End Manipulation");
    window->notify(&end);
    return true;
}

bool USeparatorView::onMouseEnter()
{
    if (style & kNoTouch)
        return false;
    setCursor(isStacked() ? kCursorSplitVertical : kCursorSplitHorizontal);
    return true;
}

bool USeparatorView::onMouseLeave()
{
    if (!(style & kDragging))
        setCursor(-1);
    return true;
}

// Moves the bar when a view has fallen below its minimum, provided the other can spare the space.
// With a first view of 30 and minimum 50, and a second of 200 and minimum 80, the bar moves by 20
// and the second keeps 180. If both are too small, the second test refuses and nothing moves.
bool USeparatorView::onSizeChanged(const URect& oldBounds)
{
    UView::onSizeChanged(oldBounds);
    if (style & kDragging)
        return true;
    UView* first = getFirstView(0);
    UView* second = getSecondView(0);
    if (first && second)
    {
        const bool stacked = isStacked();
        const int32 e1 = stacked ? first->getHeight() : first->getWidth();
        const int32 e2 = stacked ? second->getHeight() : second->getWidth();
        int32 move = 0;
        bool allowed = true;
        if (e1 < firstMinimum)
        {
            move = firstMinimum - e1;
            allowed = e2 - move >= secondMinimum;
        }
        else if (stacked && (style & kMultiple))
        {
            const std::vector<USeparatorView*> above = separatorsAbove();
            UView* topPane = above.empty() ? nullptr : above.front()->getFirstView(0);
            if (topPane && topPane->getHeight() < above.front()->firstMinimum)
            {
                // The top pane need not touch this bar: moveBy takes the chain along, so the whole
                // shift ends up in that pane.
                move = above.front()->firstMinimum - topPane->getHeight();
                allowed = e2 - move >= secondMinimum;
            }
        }
        if (e2 < secondMinimum)
        {
            move = e2 - secondMinimum;
            allowed = e1 + move >= firstMinimum;
        }
        if (move != 0 && allowed)
            moveBy(move, true);
    }
    // Image and scheme field are drawn over the whole bar, so a new size needs all of it painted
    // again. A simple bar draws nothing.
    if (getBounds() != oldBounds && !(style & kSimple))
        invalidateAll();
    return true;
}

bool USeparatorView::attached(UView* newParent)
{
    // The first attachment records the position. A bar attached again later still goes back to the
    // place it had then.
    if (resetPos == -1)
        resetPos = getPosition();
    return UView::attached(newParent);
}

bool USeparatorView::storeAttributes(FAttributes& attributes)
{
    return attributes.setInt("Position", getPosition());
}

bool USeparatorView::restoreAttributes(FAttributes& attributes)
{
    int32 stored = 0;
    // Moving by the difference, rather than setting the frame, brings the neighbouring views
    // along. Without a stored position the bar stays where it is, and the call still succeeds.
    if (attributes.getInt("Position", stored) && stored != getPosition())
        moveBy(stored - getPosition(), true);
    return true;
}

bool USeparatorView::draw(const URect& updateRect)
{
    if (style & kSimple)
        return true;
    UDrawPort port(this);
    URect local;
    getLocalRect(local);
    if (image)
    {
        URect update = updateRect;
        drawFunction(&port, image, &local, &update);
    }
    else if (UScheme* scheme = getScheme())
        scheme->drawDataField(port, local, !isStacked());
    return true;
}
