// The scroll-bar control: its model, geometry, view class and tracking loop.
#include "platform/window/ScrollBarControl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/window/InputState.h"
#include "platform/window/WindowInternals.h"

namespace tw::platform {

namespace {

constexpr const char* kScrollBarClassId = "com.tonewright.scrollbar";
// A type nobody posts: the loop's wait lets time pass without taking input
// from the queue.
constexpr EventTypeSpec kTrackingPause{fourCharCode("twSB"), 1};
constexpr EventTime kPassSeconds = 0.01;

// One bar's state, made and deleted by classHandler along with its view. Geometry is not kept
// here: getScrollBarParts works it out afresh from the frame and these numbers.
struct ScrollBarModel
{
    int32 value = 0;
    int32 minimum = 0;
    int32 maximum = 0;
    // In the units of the value. Zero or less makes the thumb an eighth of the track, subject to
    // the minimum length.
    int32 viewSize = 0;
    // Governs thumb drags only; arrows and paging call the action either way.
    bool liveTracking = true;
    ScrollBarActionProc action = nullptr;
    void* owner = nullptr;
    ScrollBarSize size = ScrollBarSize::Normal;
    // Set while trackScrollBar runs. A new highlight redraws the bar but does not count as a
    // change.
    int16 hilite = kScrollBarNoPart;
    int32 changes = 0;
};

// One for all scroll bars, called once per pass of the tracking loop that goes on; null for none.
ScrollBarIdleProc idleProc = nullptr;

constexpr std::array<EventTypeSpec, 7> kClassEvents{{
    {kEventClassHIObject, kEventHIObjectConstruct},
    {kEventClassHIObject, kEventHIObjectInitialize},
    {kEventClassHIObject, kEventHIObjectDestruct},
    {kEventClassControl, kEventControlDraw},
    {kEventClassControl, kEventControlTrack},
    {kEventClassControl, kEventControlGetClickActivation},
    {kEventClassControl, kEventControlHitTest},
}};

// Answers null for null or a view of another class before the instance data is cast; the functions
// that take a bar rely on this.
ScrollBarModel* modelOf(NativeView* view)
{
    if (view == nullptr || !view->viewClass || view->viewClass->classId != kScrollBarClassId)
        return nullptr;
    return static_cast<ScrollBarModel*>(view->instanceData);
}

void changed(NativeView* view, ScrollBarModel& model)
{
    ++model.changes;
    setViewNeedsDisplay(view, true);
}

EventStatus classHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    if (event->getClass() == kEventClassHIObject)
    {
        switch (event->getKind())
        {
        case kEventHIObjectConstruct: {
            void* made = new ScrollBarModel;
            event->set(kEventParamHIObjectInstance, typeVoidPtr, made);
            return noErr;
        }
        case kEventHIObjectDestruct:
            delete static_cast<ScrollBarModel*>(userData);
            return noErr;
        default:
            return eventNotHandledErr;
        }
    }
    NativeView* view = nullptr;
    if (event->get(kEventParamDirectObject, typeHIObjectRef, view) != noErr || modelOf(view) == nullptr)
        return eventNotHandledErr;
    switch (event->getKind())
    {
    case kEventControlDraw: {
        void* pointer = nullptr;
        if (event->get(kEventParamCGContextRef, typeCGContextRef, pointer) != noErr || pointer == nullptr)
            return eventNotHandledErr;
        drawScrollBar(view, *static_cast<DrawContext*>(pointer));
        return noErr;
    }
    case kEventControlTrack: {
        FloatPoint global;
        if (event->get(kEventParamMouseLocation, typeHIPoint, global) != noErr)
            return eventNotHandledErr;
        // This call returns only when the button is up, so the part is put into the event after
        // the whole drag. The track event's point is global and is converted; the hit-test event's
        // point below is used as local already.
        const int16 part = trackScrollBar(view, convertPoint(global, nullptr, view));
        event->set(kEventParamControlPart, typeControlPartCode, part);
        return noErr;
    }
    case kEventControlGetClickActivation:
        event->set(kEventParamClickActivation, typeClickActivationResult, kActivateAndIgnoreClick);
        return noErr;
    case kEventControlHitTest: {
        FloatPoint local;
        if (event->get(kEventParamMouseLocation, typeHIPoint, local) != noErr)
            return eventNotHandledErr;
        event->set(kEventParamControlPart, typeControlPartCode, hitTestScrollBar(view, local));
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}

int32 clampValue(const ScrollBarModel& model, int32 value)
{
    return model.maximum > model.minimum ? std::clamp(value, model.minimum, model.maximum) : model.minimum;
}

// The value for a thumb whose leading edge lies at `offset` pixels into the
// room it moves in.
int32 thumbValue(const ScrollBarModel& model, int32 offset, int32 room)
{
    if (room <= 0 || model.maximum <= model.minimum)
        return model.minimum;
    const int64 span = int64(model.maximum) - model.minimum;
    // Adding room before dividing by twice room rounds to the nearest value, halves upwards:
    // offset 20 of 80 in a range of 0 to 10 is 2.5 and gives (400 + 80) / 160 = 3. Offsets past
    // either end are held to it, so dragging beyond the track gives exactly the minimum or the
    // maximum.
    const int64 scaled = (int64(std::clamp(offset, 0, room)) * span * 2 + room) / (int64(room) * 2);
    return int32(model.minimum + scaled);
}

EventTime now()
{
    return getCurrentEventTime();
}

}  // namespace

NativeView* createScrollBarControl(const FloatRect& frame, int32 value, int32 minimum, int32 maximum,
                                   int32 viewSize, ScrollBarTracking tracking, ScrollBarActionProc action)
{
    NativeView* view = nullptr;
    // The class table forgets its classes when the headless system is reset:
    // register (again) when it does not know ours.
    if (createViewOfClass(kScrollBarClassId, nullptr, &view) != noErr)
    {
        if (registerViewClass(kScrollBarClassId, classHandler, kClassEvents, nullptr) != noErr ||
            createViewOfClass(kScrollBarClassId, nullptr, &view) != noErr)
            return nullptr;
    }
    ScrollBarModel* model = modelOf(view);
    if (model == nullptr)
    {
        releaseView(view);
        return nullptr;
    }
    model->minimum = minimum;
    model->maximum = maximum;
    model->value = clampValue(*model, value);
    model->viewSize = viewSize;
    model->liveTracking = tracking == ScrollBarTracking::Live;
    model->action = action;
    setViewFrame(view, frame);
    return view;
}

bool isScrollBarControl(NativeView* view)
{
    return modelOf(view) != nullptr;
}

// Does not call the action, so an action may set the value without being called again.
// trackScrollBar calls it itself.
void setScrollBarValue(NativeView* bar, int32 value)
{
    ScrollBarModel* model = modelOf(bar);
    if (model == nullptr)
        return;
    value = clampValue(*model, value);
    if (value == model->value)
        return;
    model->value = value;
    changed(bar, *model);
}

int32 getScrollBarValue(NativeView* bar)
{
    const ScrollBarModel* model = modelOf(bar);
    return model ? model->value : 0;
}

void setScrollBarMinimum(NativeView* bar, int32 minimum)
{
    ScrollBarModel* model = modelOf(bar);
    if (model == nullptr || model->minimum == minimum)
        return;
    model->minimum = minimum;
    model->value = clampValue(*model, model->value);
    changed(bar, *model);
}

int32 getScrollBarMinimum(NativeView* bar)
{
    const ScrollBarModel* model = modelOf(bar);
    return model ? model->minimum : 0;
}

// A range that becomes empty moves the value to the minimum for good: with 50 in 0 to 100, setting
// the maximum to 0 and then back to 100 leaves 0.
void setScrollBarMaximum(NativeView* bar, int32 maximum)
{
    ScrollBarModel* model = modelOf(bar);
    if (model == nullptr || model->maximum == maximum)
        return;
    model->maximum = maximum;
    model->value = clampValue(*model, model->value);
    changed(bar, *model);
}

int32 getScrollBarMaximum(NativeView* bar)
{
    const ScrollBarModel* model = modelOf(bar);
    return model ? model->maximum : 0;
}

void setScrollBarViewSize(NativeView* bar, int32 size)
{
    ScrollBarModel* model = modelOf(bar);
    if (model == nullptr || model->viewSize == size)
        return;
    model->viewSize = size;
    changed(bar, *model);
}

int32 getScrollBarViewSize(NativeView* bar)
{
    const ScrollBarModel* model = modelOf(bar);
    return model ? model->viewSize : 0;
}

// Stored and redrawn only; the parts take their thickness from the frame, not from this.
void setScrollBarSize(NativeView* bar, ScrollBarSize size)
{
    ScrollBarModel* model = modelOf(bar);
    if (model == nullptr || model->size == size)
        return;
    model->size = size;
    changed(bar, *model);
}

ScrollBarSize getScrollBarSize(NativeView* bar)
{
    const ScrollBarModel* model = modelOf(bar);
    return model ? model->size : ScrollBarSize::Normal;
}

int32 countScrollBarChanges(NativeView* bar)
{
    const ScrollBarModel* model = modelOf(bar);
    return model ? model->changes : 0;
}

void setScrollBarOwner(NativeView* bar, void* owner)
{
    if (ScrollBarModel* model = modelOf(bar))
        model->owner = owner;
}

void* getScrollBarOwner(NativeView* bar)
{
    const ScrollBarModel* model = modelOf(bar);
    return model ? model->owner : nullptr;
}

int16 getScrollBarHilite(NativeView* bar)
{
    const ScrollBarModel* model = modelOf(bar);
    return model ? model->hilite : kScrollBarNoPart;
}

void setScrollBarIdleProc(ScrollBarIdleProc proc)
{
    idleProc = proc;
}

// The parts in the bar's own coordinates, from 0, 0. For a bar 16 wide and 200 high the arrows
// take 16 each and the track runs from 16 to 184. With a range of 0 to 100 and view size 40 the
// thumb is 168 * 40 / 140 = 48 long, if the minimum length allows, leaving 120 to move in; value
// 50 puts it at 16 + 60 = 76.
ScrollBarParts getScrollBarParts(NativeView* bar)
{
    ScrollBarParts parts;
    const ScrollBarModel* model = modelOf(bar);
    if (model == nullptr)
        return parts;
    const auto width = int32(std::lround(bar->frame.width));
    const auto height = int32(std::lround(bar->frame.height));
    parts.vertical = height >= width;
    // Along and across the bar.
    const int32 length = parts.vertical ? height : width;
    const int32 thickness = parts.vertical ? width : height;
    // The arrows are square until the bar is too short, then share its length: 16 by 20 gives two
    // of 10 and no track.
    const int32 arrow = std::min(thickness, length / 2);
    const int32 trackStart = arrow;
    const int32 trackEnd = length - arrow;
    int32 thumbStart = 0;
    int32 thumbEnd = 0;
    const int32 trackLength = trackEnd - trackStart;
    // With nothing to scroll or too little track the thumb stays empty, which hitTestScrollBar
    // takes as a sign that the track answers no clicks either. The test also keeps span above zero
    // for the divisions below and the bounds of the thumb's clamp in order.
    if (model->maximum > model->minimum && trackLength >= kMinimumThumbLength)
    {
        const int64 span = int64(model->maximum) - model->minimum;
        const int64 page = std::max(model->viewSize, 0);
        int32 thumb = page > 0 ? int32(int64(trackLength) * page / (span + page)) : trackLength / 8;
        thumb = std::clamp(thumb, kMinimumThumbLength, trackLength);
        const int32 room = trackLength - thumb;
        const int64 at = int64(model->value) - model->minimum;
        // The counterpart of thumbValue, rounding the same way. As the value is kept within the
        // range, the thumb stays within the track.
        thumbStart = trackStart + int32((at * room * 2 + span) / (span * 2));
        thumbEnd = thumbStart + thumb;
    }
    auto along = [&](int32 from, int32 to) {
        return parts.vertical ? IntRect{0, from, thickness, to} : IntRect{from, 0, to, thickness};
    };
    parts.upArrow = along(0, arrow);
    parts.downArrow = along(length - arrow, length);
    parts.track = along(trackStart, trackEnd);
    parts.thumb = thumbEnd > thumbStart ? along(thumbStart, thumbEnd) : IntRect{};
    return parts;
}

int16 hitTestScrollBar(NativeView* bar, FloatPoint local)
{
    if (modelOf(bar) == nullptr)
        return kScrollBarNoPart;
    // Floor rather than a cast, which would turn -0.5 into 0 and count a point just outside as
    // inside.
    const auto h = int32(std::floor(local.x));
    const auto v = int32(std::floor(local.y));
    const ScrollBarParts parts = getScrollBarParts(bar);
    if (parts.upArrow.contains(h, v))
        return kScrollBarUpButton;
    if (parts.downArrow.contains(h, v))
        return kScrollBarDownButton;
    if (parts.thumb.isEmpty() || !parts.track.contains(h, v))
        return kScrollBarNoPart;
    if (parts.thumb.contains(h, v))
        return kScrollBarThumb;
    const bool before = parts.vertical ? v < parts.thumb.top : h < parts.thumb.left;
    return before ? kScrollBarPageUp : kScrollBarPageDown;
}

// Runs its own loop until the button is up. A thumb drag sets the value here; for arrows and pages
// the value changes only if the action changes it.
int16 trackScrollBar(NativeView* bar, FloatPoint local)
{
    if (modelOf(bar) == nullptr)
        return kScrollBarNoPart;
    const int16 part = hitTestScrollBar(bar, local);
    if (part == kScrollBarNoPart)
        return part;
    // An action may give up the bar, so the view is held until the loop is done. The earlier
    // returns come before this and need no release.
    retainView(bar);
    const ScrollBarParts start = getScrollBarParts(bar);
    auto alongOf = [&start](FloatPoint p) { return int32(std::floor(start.vertical ? p.y : p.x)); };
    // The thumb keeps the point where it was grabbed under the pointer.
    const int32 grab = alongOf(local) - (start.vertical ? start.thumb.top : start.thumb.left);
    // The lengths are those at the press and stay fixed for the drag. With the thumb at 76 as in
    // the example of getScrollBarParts, a press at 80 gives grab 4; moving to 110 gives offset 110
    // - 4 - 16 = 90 of 120, so value 75.
    const int32 thumbLength = start.vertical ? start.thumb.height() : start.thumb.width();
    const int32 trackFrom = start.vertical ? start.track.top : start.track.left;
    const int32 room = (start.vertical ? start.track.height() : start.track.width()) - thumbLength;
    // Already due, so the first pass fires at once.
    EventTime nextFire = now();
    bool fired = false;
    FloatPoint last{-1e9f, -1e9f};
    // The model is looked up on every pass: an action may dispose of the bar.
    for (ScrollBarModel* model = modelOf(bar); model != nullptr; model = modelOf(bar))
    {
        const ShortPoint mouse = getGlobalMouse();
        const FloatPoint at = convertPoint({float(mouse.h), float(mouse.v)}, nullptr, bar);
        if (part == kScrollBarThumb)
        {
            if (model->hilite != part)
            {
                model->hilite = part;
                setViewNeedsDisplay(bar, true);
            }
            // A resting pointer is skipped, so a value set by the action is not overwritten until
            // the mouse moves.
            if (!(at == last))
            {
                last = at;
                const int32 value = thumbValue(*model, alongOf(at) - grab - trackFrom, room);
                if (value != model->value)
                {
                    setScrollBarValue(bar, value);
                    if (model->liveTracking && model->action)
                        model->action(bar, part);
                }
            }
        }
        else
        {
            // Tested against the parts as they are now: once paging brings the thumb under the
            // pointer, the part no longer matches and repeating stops.
            const bool over = hitTestScrollBar(bar, at) == part;
            const int16 hilite = over ? part : kScrollBarNoPart;
            if (hilite != model->hilite)
            {
                model->hilite = hilite;
                setViewNeedsDisplay(bar, true);
            }
            if (over && now() >= nextFire)
            {
                // The time is taken before the action runs, so the action's own duration is not
                // added to the interval. Leaving the part does not reset it.
                nextFire = now() + (fired ? kRepeatSeconds : kFirstRepeatSeconds);
                fired = true;
                if (model->action)
                    model->action(bar, part);
            }
        }
        // Tested after the work, so a click already released still fires once if the pointer is
        // over the part.
        if (getCurrentEventButtonState() == 0)
            break;
        if (idleProc)
            idleProc();
        EventRef none = nullptr;
        if (receiveNextEvent({&kTrackingPause, 1}, kPassSeconds, EventPull::Remove, &none) == noErr && none)
            none->release();
    }
    // Looked up again, since the last action in the loop may have disposed of the bar.
    if (ScrollBarModel* model = modelOf(bar))
    {
        // Without live tracking the thumb's value is reported once, at the end.
        if (part == kScrollBarThumb && !model->liveTracking && model->action)
            model->action(bar, part);
        model->hilite = kScrollBarNoPart;
        setViewNeedsDisplay(bar, true);
    }
    releaseView(bar);
    return part;
}

}  // namespace tw::platform
