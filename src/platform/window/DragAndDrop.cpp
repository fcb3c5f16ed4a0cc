/*
 * Keeps the contents of drags and delivers their events to views. Flavours are stored under
 * numbered items, and a promised one gets its bytes only when its size or data is first read, from
 * the peer's fetch function or the send procedure. The functions here check a drag against one
 * shared set of live drags before reading it, so a drag has to come from newDrag. Backends run the
 * modal loop behind trackDrag, update the mouse with setDragMouse and call sendDragEvent, which
 * offers the event to a view and then to its parents.
 */
#include "platform/window/DragAndDrop.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/window/DragInternals.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowSystem.h"

namespace tw::platform {

namespace {

// Every drag alive: a DragRef that is not among them (stale, or never one)
// answers as a drag without items instead of being read.
std::set<DragRef>& liveDrags()
{
    static std::set<DragRef> drags;
    return drags;
}

}  // namespace

// The drag stays in the live set, and owned by the program, until disposeDrag gets it.
DragRef newDrag()
{
    DragRef drag = new Drag;
    liveDrags().insert(drag);
    return drag;
}

void disposeDrag(DragRef drag)
{
    // erase answers how many entries it removed, so null or a drag already disposed of gives 0 and
    // nothing is deleted twice.
    if (liveDrags().erase(drag))
        delete drag;
}

bool isLiveDrag(DragRef drag)
{
    // Only the pointer's value is compared, so a stale reference can be asked about without
    // reading freed memory.
    return drag && liveDrags().count(drag) != 0;
}

void setDragSendProc(DragRef drag, DragSendDataProc proc, void* refCon)
{
    if (!isLiveDrag(drag))
        return;
    drag->sendProc = proc;
    drag->sendRefCon = refCon;
}

// The answer points into the drag's vector: adding an item may move the items and leave it
// dangling, so look it up again after an addition.
DragItem* findDragItem(DragRef drag, DragItemRef item)
{
    if (!isLiveDrag(drag))
        return nullptr;
    for (DragItem& each : drag->items)
        if (each.reference == item)
            return &each;
    return nullptr;
}

DragFlavor* findDragFlavor(DragRef drag, DragItemRef item, FlavorType type)
{
    DragItem* found = findDragItem(drag, item);
    if (!found)
        return nullptr;
    for (DragFlavor& flavor : found->flavors)
        if (flavor.type == type)
            return &flavor;
    return nullptr;
}

int32 addDragItemFlavor(DragRef drag, DragItemRef item, FlavorType type, const void* data, size_t size, uint32 flags)
{
    if (!isLiveDrag(drag))
        return kBadDragRefErr;
    // Checked before the item is made, so a refused size leaves no empty item behind. For a
    // promise the size is ignored.
    if (data && size > kDragFlavorMaxBytes)
        return kCantGetFlavorErr;
    DragItem* target = findDragItem(drag, item);
    if (!target)
    {
        drag->items.push_back(DragItem{item, {}});
        target = &drag->items.back();
    }
    // A type occurs once per item; the flavour already there keeps its bytes and flags.
    if (findDragFlavor(drag, item, type))
        return kDuplicateFlavorErr;
    DragFlavor flavor;
    flavor.type = type;
    flavor.flags = flags;
    // Null data is what makes a promise: a non-null pointer with size 0 gives a flavour that is
    // empty but already delivered.
    flavor.promised = data == nullptr;
    if (data)
        flavor.bytes.assign(static_cast<const char*>(data), size);
    target->flavors.push_back(std::move(flavor));
    return noErr;
}

int32 setDragItemFlavorData(DragRef drag, DragItemRef item, FlavorType type, const void* data, size_t size,
                            size_t offset)
{
    DragFlavor* flavor = findDragFlavor(drag, item, type);
    if (!flavor)
        return kBadDragFlavorErr;
    // Written as a subtraction because offset + size could wrap around; size is checked first, so
    // the difference cannot go below zero.
    if (size > kDragFlavorMaxBytes || offset > kDragFlavorMaxBytes - size || (size && !data))
        return kCantGetFlavorErr;
    // Data may arrive in pieces and in any order. Three bytes at offset 5 of an empty flavour make
    // it 8 bytes long, the first five zero.
    if (flavor->bytes.size() < offset + size)
        flavor->bytes.resize(offset + size);
    if (size)
        std::memcpy(flavor->bytes.data() + offset, data, size);
    // The first successful call ends the promise, even one with size 0, which delivers an empty
    // flavour.
    flavor->promised = false;
    return noErr;
}

uint16 countDragItems(DragRef drag)
{
    // Capped rather than cut to 16 bits: 65536 items would otherwise count as 0.
    return isLiveDrag(drag) ? uint16(std::min<size_t>(drag->items.size(), 0xFFFF)) : 0;
}

int32 getDragItemReferenceNumber(DragRef drag, uint16 index, DragItemRef* item)
{
    if (!isLiveDrag(drag))
        return kBadDragRefErr;
    if (index < 1 || index > drag->items.size() || !item)
        return kBadDragItemErr;
    *item = drag->items[index - 1].reference;
    return noErr;
}

uint16 countDragItemFlavors(DragRef drag, DragItemRef item)
{
    DragItem* found = findDragItem(drag, item);
    return found ? uint16(std::min<size_t>(found->flavors.size(), 0xFFFF)) : 0;
}

int32 getFlavorType(DragRef drag, DragItemRef item, uint16 index, FlavorType* type)
{
    DragItem* found = findDragItem(drag, item);
    if (!found)
        return kBadDragItemErr;
    if (index < 1 || index > found->flavors.size() || !type)
        return kBadDragFlavorErr;
    *type = found->flavors[index - 1].type;
    return noErr;
}

uint32 getFlavorFlags(DragRef drag, DragItemRef item, FlavorType type)
{
    DragFlavor* flavor = findDragFlavor(drag, item, type);
    return flavor ? flavor->flags : 0;
}

namespace {

// A promised flavour is made now: by our send procedure for our own drag,
// by the peer for another program's.
int32 produce(DragRef drag, DragItemRef item, DragFlavor*& flavor)
{
    // Bytes already there are used as they are, so a flavour is fetched or sent once however often
    // it is read.
    if (!flavor->promised)
        return noErr;
    const FlavorType type = flavor->type;
    if (drag->fetch)
    {
        // Fetched into a local string, so that a failure leaves the flavour promised and a later
        // read tries again.
        std::string bytes;
        recordFlavorCall("get", type, item);
        if (!drag->fetch(item, type, bytes) || bytes.size() > kDragFlavorMaxBytes)
            return kCantGetFlavorErr;
        flavor->bytes = std::move(bytes);
        flavor->promised = false;
        return noErr;
    }
    if (!drag->sendProc)
        return kCantGetFlavorErr;
    recordFlavorCall("send", type, item);
    const int32 result = drag->sendProc(type, drag->sendRefCon, item, drag);
    // The procedure may have added flavours: look the flavour up again.
    flavor = findDragFlavor(drag, item, type);
    // The procedure's own error is passed on. If it answers noErr without having called
    // setDragItemFlavorData, the flavour is still promised and the read fails.
    if (result != noErr || !flavor || flavor->promised)
        return result != noErr ? result : kCantGetFlavorErr;
    return noErr;
}

}  // namespace

int32 getFlavorDataSize(DragRef drag, DragItemRef item, FlavorType type, size_t* size)
{
    DragFlavor* flavor = findDragFlavor(drag, item, type);
    if (!flavor || !size)
        return kBadDragFlavorErr;
    // The size of a promise is unknown until its bytes exist, so asking for it already runs the
    // send procedure or the fetch.
    if (const int32 result = produce(drag, item, flavor); result != noErr)
        return result;
    *size = flavor->bytes.size();
    return noErr;
}

int32 getFlavorData(DragRef drag, DragItemRef item, FlavorType type, void* buffer, size_t* size, size_t offset)
{
    DragFlavor* flavor = findDragFlavor(drag, item, type);
    if (!flavor || !size)
        return kBadDragFlavorErr;
    if (const int32 result = produce(drag, item, flavor); result != noErr)
        return result;
    if (offset > flavor->bytes.size())
        return kCantGetFlavorErr;
    // On entry size is the room in the buffer, on return the bytes available within it: for a
    // flavour of 10 bytes, offset 4 and room for 100 give 6. A null buffer copies nothing but
    // still sets the count.
    const size_t count = std::min(*size, flavor->bytes.size() - offset);
    if (count && buffer)
        std::memcpy(buffer, flavor->bytes.data() + offset, count);
    *size = count;
    return noErr;
}

bool getDragMouse(DragRef drag, FloatPoint& global)
{
    if (!isLiveDrag(drag))
        return false;
    global = drag->mouse;
    return true;
}

uint32 getDragModifiers(DragRef drag)
{
    return isLiveDrag(drag) ? drag->modifiers : 0;
}

void setDragMouse(DragRef drag, FloatPoint global, uint32 modifiers)
{
    if (!isLiveDrag(drag))
        return;
    drag->mouse = global;
    drag->modifiers = modifiers;
}

void setDragImage(DragRef drag, std::vector<uint32> pixels, int32 width, int32 height, ShortPoint offset)
{
    if (!isLiveDrag(drag))
        return;
    // The pixels must fill the rectangle exactly, 256 of them for 16 × 16; anything else removes
    // the image shown before. The sides are widened before multiplying so that the product does
    // not overflow 32 bits.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
    {
        drag->image.clear();
        drag->imageWidth = drag->imageHeight = 0;
        return;
    }
    drag->image = std::move(pixels);
    drag->imageWidth = width;
    drag->imageHeight = height;
    drag->imageOffset = offset;
}

int32 getDragImageWidth(DragRef drag)
{
    return isLiveDrag(drag) ? drag->imageWidth : 0;
}

EventStatus sendDragEvent(WindowRef window, EventKind kind, DragRef drag, bool* accepted)
{
    // Cleared first, so that the early returns and unhandled events also answer that no drop would
    // be taken.
    if (accepted)
        *accepted = false;
    NativeView* root = window ? getRootView(window) : nullptr;
    if (!root || !isLiveDrag(drag))
        return eventNotHandledErr;
    // The deepest view under the mouse, and its parents in turn, until one
    // takes the event: the window's drag events go to the view under the
    // mouse, as a click does.
    NativeView* view = getViewAt(root, drag->mouse);
    // Remembered only while a view is hit. When the pointer then leaves the window, the leave
    // event still finds the view that was last under it.
    if (view)
        drag->lastInside = drag->mouse;
    else
        view = getViewAt(root, drag->lastInside);
    if (!view)
        view = root;
    EventStatus status = eventNotHandledErr;
    for (; view && status == eventNotHandledErr; view = getSuperview(view))
    {
        EventRef event = PlatformEvent::create(kEventClassControl, kind);
        event->set(kEventParamDirectObject, typeHIObjectRef, view);
        event->set(kEventParamDragRef, typeDragRef, static_cast<void*>(drag));
        event->set(kEventParamMouseLocation, typeHIPoint, drag->mouse);
        event->set(kEventParamKeyModifiers, typeUInt32, drag->modifiers);
        // This loop climbs to the parents itself; letting the event propagate as well would offer
        // it to them twice.
        status = sendEventToEventTarget(event, getViewEventTarget(view), EventPropagation::DontPropagate);
        bool would = false;
        if (accepted && status == noErr && event->get(kEventParamControlWouldAcceptDrop, typeBoolean, would) == noErr)
            *accepted = would;
        event->release();
    }
    return status;
}

int32 trackDrag(DragRef drag)
{
    if (!isLiveDrag(drag))
        return kBadDragRefErr;
    if (selectedWindowBackend() == WindowBackendKind::X11)
        return x11TrackDrag(drag);
    return headlessTrackDrag(drag);
}

}  // namespace tw::platform
