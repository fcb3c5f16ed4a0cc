/*
 * Keeps a column of views in step with a provider's slots, sub-view i standing for slot i. The
 * constructor builds the list from the back, and updateSlot later grows or trims its end. Both
 * rely on views being added and removed without gaps, since the sub-view count is read as the
 * number of the next slot to show.
 */
#include "gui/layout/USlotsView.h"

#include "core/FMessage.h"
#include "gui/graphics/URect.h"

USlotsView::USlotsView(const URect& frame, int32 slotContext, ISlotProvider* slotProvider)
    : URowColumn(frame, kColumn), context(slotContext), provider(slotProvider)
{
    if (!provider)
        return;
    const int32 last = provider->getSlotCount(context) - 1;
    bool found = false;
    // With five slots of which 0 and 2 are used, 4 and 3 are skipped, 2 is inserted and 3 appended
    // after it, then 1 and 0 go in front: views 0 to 3.
    for (int32 i = last; i >= 0; i--)
    {
        const bool empty = provider->isSlotEmpty(i, context);
        if (empty && !found && i > 0)
            continue;  // trailing free slots are not shown
        if (UView* view = provider->createSlotView(i, context))
            insertSubViewAt(view, 0);
        if (found || empty)
            continue;
        // Slot i is the last used one: one free slot follows it.
        if (i < last)
            appendSlotView(i + 1);
        found = true;
    }
}

USlotsView::~USlotsView() = default;

CmObject* USlotsView::clone() const
{
    // A copy builds its own slot views from the same provider.
    auto* copy = new USlotsView(getFrame(), context, provider);
    // Assigns the layouter part alone, which brings over style, margins and spacing but no
    // sub-views.
    static_cast<UViewLayouter&>(*copy) = *this;
    return copy;
}

int32 USlotsView::notify(FMessage* message)
{
    if (message && message->is("Update Slot"))
    {
        updateSlot(int32(message->getIntAttr("Index")));
        return 1;
    }
    return URowColumn::notify(message);
}

void USlotsView::appendSlotView(int32 index)
{
    if (UView* view = provider->createSlotView(index, context))
        addSubView(view);
}

bool USlotsView::updateSlot(int32 index)
{
    if (!provider)
        return false;
    const int32 count = provider->getSlotCount(context);
    if (index < 0 || index > count - 1)
        return false;
    const int32 shown = countSubViews();
    if (!provider->isSlotEmpty(index, context))
    {
        // Filling a slot before the last shown one adds nothing. With views 0 to 2, filling slot 2
        // appends slot 3 as the new free one.
        if (index >= shown - 1)
        {
            for (int32 i = shown; i <= index; i++)
                appendSlotView(i);
            if (index < count - 1)
                appendSlotView(index + 1);
        }
    }
    else
    {
        const int32 last = shown - 1;
        if (last > 0 && provider->isSlotEmpty(last, context))
        {
            // Drops the last view while the slot before it is empty too, which leaves one free
            // slot. With views 0 to 3 and only slot 0 still used, views 3 and 2 go and view 1
            // stays.
            for (int32 f = last; f >= 1 && provider->isSlotEmpty(f - 1, context); f--)
            {
                UView* view = getLastSubView();
                if (!view || indexOfSubView(view) != f)
                    break;
                removeSubView(view);
                view->release();
            }
        }
    }
    fitParentToSize();
    return true;
}

void USlotsView::fitParentToSize()
{
    UView* parent = getParent();
    if (!parent)
        return;
    const URect& frame = parent->getFrame();
    if (frame.getWidth() == getWidth() && frame.getHeight() == getHeight())
        return;
    const URect fitted(frame.left, frame.top, frame.left + getWidth(), frame.top + getHeight());
    if (UView* grandparent = parent->getParent())
        grandparent->placeSubView(parent, fitted, true);
    else
        parent->setFrame(fitted, true);
}
