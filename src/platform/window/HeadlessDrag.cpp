/*
 * Plays a drag from a list of steps instead of a real pointer. For each step, run moves the drag's
 * mouse and the headless pointer, then sends the matching drag event to the window the drag is
 * over. headlessTrackDrag feeds it the script stored beforehand, while runForeign builds a drag
 * whose data is fetched on demand, as if it came from another program. The script and the log of
 * flavour calls share one state, which reset empties.
 */
#include <cstdio>
#include <memory>

#include "platform/window/DragAndDrop.h"
#include "platform/window/DragInternals.h"
#include "platform/window/WindowSystem.h"

namespace tw::platform {

namespace {

struct HeadlessDragState
{
    std::vector<DragStep> script;
    std::vector<std::string> calls;
};

HeadlessDragState& dragState()
{
    static HeadlessDragState headlessState;
    return headlessState;
}

std::string fourCharText(FlavorType type)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // Goes from the highest byte to the lowest and masks unprintable ones: 0x41420043 becomes
        // "AB?C".
        const char c = char((type >> shift) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

// Runs the timers and idle work that fall in the next `seconds`, events
// included, as the platform's drag loop does while the pointer rests.
void runLoopFor(EventTime seconds)
{
    const EventTime deadline = getCurrentEventTime() + seconds;
    for (;;)
    {
        // The time left is worked out anew on each pass, so a stream of events can't stretch the
        // wait: after an event at 4 ms of 10, the next wait is at most 6 ms.
        const EventTime left = deadline - getCurrentEventTime();
        if (left <= 0)
            break;
        EventRef event = nullptr;
        if (receiveNextEvent({}, left, EventPull::Remove, &event) != noErr || !event)
            break;
        // Remove passed the queue's reference to us, so the holder releases it once dispatch is
        // over.
        const std::unique_ptr<PlatformEvent, void (*)(PlatformEvent*)> held(
            event, [](PlatformEvent* taken) { taken->release(); });
        sendEventToEventTarget(event, getEventDispatcherTarget());
    }
}

}  // namespace

void recordFlavorCall(const char* what, FlavorType type, DragItemRef item)
{
    dragState().calls.push_back(std::string(what) + " " + fourCharText(type) + " " + std::to_string(item));
}

void HeadlessDrag::reset()
{
    dragState() = HeadlessDragState{};
}

void HeadlessDrag::setScript(std::vector<DragStep> steps)
{
    dragState().script = std::move(steps);
}

const std::vector<std::string>& HeadlessDrag::flavorCalls()
{
    // This is the live list, not a copy: later flavour calls and clearFlavorCalls change what the
    // caller sees.
    return dragState().calls;
}

void HeadlessDrag::clearFlavorCalls()
{
    dragState().calls.clear();
}

bool HeadlessDrag::readAsOtherClient(DragRef drag, uint16 index, FlavorType type, std::string& bytes)
{
    DragItemRef item = 0;
    if (getDragItemReferenceNumber(drag, index, &item) != noErr)
        return false;
    // Flavours only our own process may see are not offered to others.
    if (getFlavorFlags(drag, item, type) & kFlavorSenderOnly)
        return false;
    size_t size = 0;
    if (getFlavorDataSize(drag, item, type, &size) != noErr)
        return false;
    // The string must have its full size before the read writes into it. If that read fails, the
    // string stays resized, so callers must go by the answer and not by the contents.
    bytes.assign(size, '\0');
    return getFlavorData(drag, item, type, bytes.data(), &size, 0) == noErr;
}

int32 HeadlessDrag::run(DragRef drag, const std::vector<DragStep>& steps)
{
    if (!isLiveDrag(drag))
        return kBadDragRefErr;
    WindowRef over = nullptr;
    bool dropped = false;
    for (const DragStep& step : steps)
    {
        // The position, modifiers and button are set before any event goes out, so a handler that
        // asks for them sees this step's values. The button is already up for Drop and Cancel.
        setDragMouse(drag, FloatPoint{float(step.where.h), float(step.where.v)}, step.modifiers);
        const bool released = step.kind == DragStep::Kind::Drop || step.kind == DragStep::Kind::Cancel;
        HeadlessWindowing::setPointer(step.where, released ? 0 : 1, step.modifiers);
        switch (step.kind)
        {
        case DragStep::Kind::Enter:
            // Entering a second window without a Leave step still sends the first one its leave
            // event, which keeps enter and leave paired.
            if (over)
                sendDragEvent(over, kEventControlDragLeave, drag);
            over = step.window;
            sendDragEvent(over, kEventControlDragEnter, drag);
            break;
        case DragStep::Kind::Within:
            if (over)
                sendDragEvent(over, kEventControlDragWithin, drag);
            break;
        case DragStep::Kind::Tick:
            // A tick sends no drag event of its own; it gives timers and queued events 10 ms to
            // run.
            runLoopFor(0.010);
            break;
        case DragStep::Kind::Leave:
            if (over)
                sendDragEvent(over, kEventControlDragLeave, drag);
            over = nullptr;
            break;
        case DragStep::Kind::Drop:
            if (over)
            {
                // Only the answer to the receive event decides the result; the leave event follows
                // either way. Steps after a Drop are not played.
                dropped = sendDragEvent(over, kEventControlDragReceive, drag) == noErr;
                sendDragEvent(over, kEventControlDragLeave, drag);
            }
            return dropped ? noErr : kUserCanceledErr;
        case DragStep::Kind::Cancel:
            if (over)
                sendDragEvent(over, kEventControlDragLeave, drag);
            return kUserCanceledErr;
        }
    }
    // The steps ran out without a Drop or Cancel, so the drag ends as cancelled, with the button
    // raised where the pointer rests.
    if (over)
        sendDragEvent(over, kEventControlDragLeave, drag);
    HeadlessWindowing::setPointer(HeadlessWindowing::mouseLocation(), 0, 0);
    return kUserCanceledErr;
}

int32 headlessTrackDrag(DragRef drag)
{
    // The script is taken out before the run, so it serves one drag only; a later drag without a
    // new script has no steps and counts as cancelled.
    std::vector<DragStep> steps = std::move(dragState().script);
    dragState().script.clear();
    return HeadlessDrag::run(drag, steps);
}

int32 HeadlessDrag::runForeign(const std::vector<Item>& items, const std::vector<DragStep>& steps)
{
    DragRef drag = newDrag();
    // Item references start at 1, and each flavour is added without data, leaving its bytes to the
    // fetch callback below.
    for (size_t index = 0; index < items.size(); ++index)
        for (const auto& [type, bytes] : items[index])
            addDragItemFlavor(drag, DragItemRef(index + 1), type, nullptr, 0, 0);
    // The other program hands over each flavour when it is read, as a drop
    // target's read of a promised flavour would go.
    drag->fetch = [items](DragItemRef item, FlavorType type, std::string& bytes) {
        // References are one-based, so with two items reference 2 reads items[1], while 0 and 3
        // are refused.
        if (item < 1 || item > items.size())
            return false;
        for (const auto& [each, data] : items[item - 1])
            if (each == type)
            {
                bytes = data;
                return true;
            }
        return false;
    };
    const int32 result = run(drag, steps);
    disposeDrag(drag);
    return result;
}

}  // namespace tw::platform
