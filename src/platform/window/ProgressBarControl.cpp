// The progress-bar control: its model, view class, barber-pole timer and look.
#include "platform/window/ProgressBarControl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/draw/DrawContext.h"
#include "platform/window/WindowInternals.h"

namespace tw::platform {

namespace {

constexpr const char* kProgressBarClassId = "com.tonewright.progressbar";

// The state behind one bar. classHandler makes it when the view is constructed and deletes it when
// the view goes; until then its address stays fixed, which the timer relies on because it holds a
// bare pointer to it.
struct ProgressBarModel
{
    int32 value = 0;
    int32 minimum = 0;
    int32 maximum = 0;
    bool indeterminate = false;
    bool active = true;
    ProgressBarSize size = ProgressBarSize::Normal;
    int32 phase = 0;
    // Timer steps count here too, so the number grows by itself while the pole turns.
    int32 changes = 0;
    EventLoopTimerRef timer = nullptr;
    // Set by createProgressBarControl, not on construction. onBarberPole receives only the model
    // and needs this to redraw.
    NativeView* view = nullptr;
};

constexpr std::array<EventTypeSpec, 4> kClassEvents{{
    {kEventClassHIObject, kEventHIObjectConstruct},
    {kEventClassHIObject, kEventHIObjectInitialize},
    {kEventClassHIObject, kEventHIObjectDestruct},
    {kEventClassControl, kEventControlDraw},
}};

// The functions that take a bar go through this check, so null or a view of another class is
// ignored or answered with a default instead of having its instance data misread.
ProgressBarModel* modelOf(NativeView* view)
{
    if (view == nullptr || !view->viewClass || view->viewClass->classId != kProgressBarClassId)
        return nullptr;
    return static_cast<ProgressBarModel*>(view->instanceData);
}

void changed(NativeView* view, ProgressBarModel& model)
{
    ++model.changes;
    setViewNeedsDisplay(view, true);
}

// One step of the pole. With step 2 and period 16 the phase runs 0, 2 and so on to 14 and back to
// 0: eight steps of 0.05 seconds, or 0.4 seconds a round. The wrap does not show because the
// stripes repeat every period.
void onBarberPole(EventLoopTimerRef, void* userData)
{
    auto* model = static_cast<ProgressBarModel*>(userData);
    model->phase = (model->phase + kBarberPoleStep) % kBarberPolePeriod;
    changed(model->view, *model);
}

// The pole turns only while it is shown: indeterminate and active.
void updateTimer(ProgressBarModel& model)
{
    // Called after each change of indeterminate or active. The wanted state is compared with the
    // timer at hand, so a call that changes neither does nothing.
    const bool wanted = model.indeterminate && model.active;
    if (wanted && !model.timer)
        installEventLoopTimer(kBarberPoleSeconds, kBarberPoleSeconds, onBarberPole, &model, &model.timer);
    else if (!wanted && model.timer) {
        removeEventLoopTimer(model.timer);
        // Cleared so that the next start installs a new timer and destruction does not remove this
        // one twice.
        model.timer = nullptr;
    }
}

EventStatus classHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    if (event->getClass() == kEventClassHIObject) {
        switch (event->getKind()) {
        case kEventHIObjectConstruct: {
            // No model exists yet, so userData is not used here; the new one is handed back
            // through the event and arrives as userData on destruction.
            void* made = new ProgressBarModel;
            event->set(kEventParamHIObjectInstance, typeVoidPtr, made);
            return noErr;
        }
        case kEventHIObjectDestruct: {
            auto* model = static_cast<ProgressBarModel*>(userData);
            // The timer must go before the model, or its next tick would write through a freed
            // pointer.
            if (model->timer)
                removeEventLoopTimer(model->timer);
            delete model;
            return noErr;
        }
        default:
            return eventNotHandledErr;
        }
    }
    NativeView* view = nullptr;
    if (event->get(kEventParamDirectObject, typeHIObjectRef, view) != noErr || modelOf(view) == nullptr)
        return eventNotHandledErr;
    if (event->getKind() != kEventControlDraw)
        return eventNotHandledErr;
    void* pointer = nullptr;
    if (event->get(kEventParamCGContextRef, typeCGContextRef, pointer) != noErr || pointer == nullptr)
        return eventNotHandledErr;
    drawProgressBar(view, *static_cast<DrawContext*>(pointer));
    return noErr;
}

// An empty or reversed range pins the value to the minimum. The test also keeps std::clamp within
// its rules, as its result is undefined when the low bound is above the high one.
int32 clampValue(const ProgressBarModel& model, int32 value)
{
    return model.maximum > model.minimum ? std::clamp(value, model.minimum, model.maximum) : model.minimum;
}

DeviceColor rgb(int r, int g, int b)
{
    return {r / 255.0, g / 255.0, b / 255.0, 1};
}

// Colours of the look.
const DeviceColor kTrack = rgb(0xE6, 0xE6, 0xE6);
const DeviceColor kFrame = rgb(0x9A, 0x9A, 0x9A);
const DeviceColor kFill = rgb(0x3C, 0x78, 0xD2);
const DeviceColor kStripe = rgb(0x8C, 0xB4, 0xEB);
const DeviceColor kInactiveFill = rgb(0xB8, 0xB8, 0xB8);

}  // namespace

int32 getProgressBarThemeMetric(int32 metric)
{
    if (metric == kProgressBarThicknessMetric)
        return kLargeProgressBarThickness;
    if (metric == kNormalProgressBarThicknessMetric)
        return kNormalProgressBarThickness;
    return 0;
}

NativeView* createProgressBarControl(const FloatRect& frame, int32 value, int32 minimum, int32 maximum,
                                     bool indeterminate)
{
    NativeView* view = nullptr;
    // The class table forgets its classes when the headless system is reset:
    // register (again) when it does not know ours.
    if (createViewOfClass(kProgressBarClassId, nullptr, &view) != noErr) {
        if (registerViewClass(kProgressBarClassId, classHandler, kClassEvents, nullptr) != noErr ||
            createViewOfClass(kProgressBarClassId, nullptr, &view) != noErr)
            return nullptr;
    }
    ProgressBarModel* model = modelOf(view);
    if (model == nullptr) {
        releaseView(view);
        return nullptr;
    }
    // The back pointer must be in place before updateTimer, which may start a timer that uses it.
    // The range likewise comes before the value, since clampValue reads it.
    model->view = view;
    model->minimum = minimum;
    model->maximum = maximum;
    model->value = clampValue(*model, value);
    model->indeterminate = indeterminate;
    updateTimer(*model);
    setViewFrame(view, frame);
    return view;
}

bool isProgressBarControl(NativeView* view)
{
    return modelOf(view) != nullptr;
}

void setProgressBarValue(NativeView* bar, int32 value)
{
    ProgressBarModel* model = modelOf(bar);
    if (model == nullptr)
        return;
    // Clamping comes before the comparison: in a range of 0 to 100, setting 150 on a bar already
    // at 100 changes nothing and causes no redraw.
    value = clampValue(*model, value);
    if (value == model->value)
        return;
    model->value = value;
    changed(bar, *model);
}

int32 getProgressBarValue(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    return model ? model->value : 0;
}

void setProgressBarRange(NativeView* bar, int32 minimum, int32 maximum)
{
    ProgressBarModel* model = modelOf(bar);
    if (model == nullptr || (model->minimum == minimum && model->maximum == maximum))
        return;
    model->minimum = minimum;
    model->maximum = maximum;
    model->value = clampValue(*model, model->value);
    changed(bar, *model);
}

int32 getProgressBarMinimum(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    return model ? model->minimum : 0;
}

int32 getProgressBarMaximum(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    return model ? model->maximum : 0;
}

void setProgressBarIndeterminate(NativeView* bar, bool indeterminate)
{
    ProgressBarModel* model = modelOf(bar);
    if (model == nullptr || model->indeterminate == indeterminate)
        return;
    model->indeterminate = indeterminate;
    updateTimer(*model);
    changed(bar, *model);
}

bool isProgressBarIndeterminate(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    return model && model->indeterminate;
}

void setProgressBarActive(NativeView* bar, bool active)
{
    ProgressBarModel* model = modelOf(bar);
    if (model == nullptr || model->active == active)
        return;
    model->active = active;
    updateTimer(*model);
    changed(bar, *model);
}

bool isProgressBarActive(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    return model && model->active;
}

void setProgressBarSize(NativeView* bar, ProgressBarSize size)
{
    ProgressBarModel* model = modelOf(bar);
    if (model == nullptr || model->size == size)
        return;
    model->size = size;
    changed(bar, *model);
}

ProgressBarSize getProgressBarSize(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    return model ? model->size : ProgressBarSize::Normal;
}

int32 getProgressBarPhase(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    return model ? model->phase : 0;
}

int32 countProgressBarChanges(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    return model ? model->changes : 0;
}

int32 getProgressBarFillWidth(NativeView* bar)
{
    const ProgressBarModel* model = modelOf(bar);
    if (model == nullptr || model->maximum <= model->minimum || model->indeterminate)
        return 0;
    // One pixel on each side belongs to the frame; a bar narrower than two pixels has no track
    // rather than a negative one.
    const int32 track = std::max(int32(getViewBounds(bar).width) - 2, 0);
    // Both differences are taken in 64 bits, as a range from the lowest to the highest int32 does
    // not fit in 32. The division drops the fraction: value 1 of 0 to 3 on a bar 102 wide gives 1
    // * 100 / 3 = 33, and the full track is reached only at the maximum.
    const int64 done = int64(model->value) - model->minimum;
    const int64 span = int64(model->maximum) - model->minimum;
    return int32(done * track / span);
}

void drawProgressBar(NativeView* bar, DrawContext& context)
{
    const ProgressBarModel* model = modelOf(bar);
    if (model == nullptr)
        return;
    const FloatRect bounds = getViewBounds(bar);
    const double w = bounds.width;
    const double h = bounds.height;
    context.saveState();
    context.setFillColor(kFrame);
    context.fillRect({0, 0, w, h});
    context.setFillColor(kTrack);
    context.fillRect({1, 1, std::max(w - 2, 0.0), std::max(h - 2, 0.0)});
    // An indeterminate bar that is inactive matches neither branch below and shows the plain
    // track. An inactive one with a value keeps its fill, in grey.
    const bool ranged = model->maximum > model->minimum;
    if (model->indeterminate && model->active) {
        // Diagonal stripes over the fill colour, moved on by the phase.
        context.clipToRect({1, 1, std::max(w - 2, 0.0), std::max(h - 2, 0.0)});
        context.setFillColor(kFill);
        context.fillRect({1, 1, w - 2, h - 2});
        context.setFillColor(kStripe);
        const double half = kBarberPolePeriod / 2.0;
        // Each stripe is a parallelogram half a period wide, leaning right by the bar's height.
        // The first start lies far enough left that no stripe reaching into the upper left corner
        // is missed: with h 12 and phase 4 the starts are -24, -8, 8 and so on. The loop may end
        // at w because a stripe's leftmost point is its start.
        for (double x = -h - kBarberPolePeriod + model->phase; x < w; x += kBarberPolePeriod) {
            context.beginPath();
            context.moveToPoint(x, h);
            context.addLineToPoint(x + half, h);
            context.addLineToPoint(x + half + h, 0);
            context.addLineToPoint(x + h, 0);
            context.closePath();
            context.fillPath();
        }
    } else if (ranged && !model->indeterminate) {
        const int32 fill = getProgressBarFillWidth(bar);
        if (fill > 0) {
            context.setFillColor(model->active ? kFill : kInactiveFill);
            context.fillRect({1, 1, double(fill), std::max(h - 2, 0.0)});
        }
    }
    context.restoreState();
}

}  // namespace tw::platform
