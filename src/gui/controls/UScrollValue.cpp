/*
 * Holds a scroll position with its steps and visible size, and can move it smoothly to a target
 * through an attached animation. A caller first starts the animation, which fixes the starting
 * value and the duration, then calls valueNow, which sets the target, returns the first value and
 * creates the timer. Timer messages then compute further values from the elapsed time and edit the
 * scroll value until it arrives.
 */
#include "gui/controls/UScrollValue.h"

#include <algorithm>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/views/UTimer.h"

// ---- the animation -----------------------------------------------------------------

CmObject* UScrollAnimation::clone() const
{
    return nullptr;
}

UScrollAnimation::UScrollAnimation(UScrollValue* owner) : value(owner) {}

UScrollAnimation::~UScrollAnimation()
{
    stop();
}

bool UScrollAnimation::isRunning() const
{
    // The signed difference stays right when the tick counter wraps: an end at 5 and a present of
    // 0xFFFFFFFB leave 10 ms.
    return started && int32(endTicks - UController::getCurrentTicks()) > 0;
}

bool UScrollAnimation::start(double factor)
{
    if (isRunning())
        return false;
    const double x = std::clamp(factor, 0.0, 1.0);
    // A factor of 0 gives 500 ms, 0.5 gives 275 and 1 gives 50.
    duration = int32((1.0 - x) * 450.0 + 50.0);
    startTicks = UController::getCurrentTicks();
    endTicks = startTicks + uint32(duration);
    from = value->getValue();
    // With the target at the starting value nothing moves until valueNow names another.
    target = from;
    started = true;
    return true;
}

int32 UScrollAnimation::frameValue(uint32 now) const
{
    // Looks one frame ahead, so the first call already moves. From 0 to 100 in 500 ms, a call 100
    // ms after the start counts 120 and gives 24.
    const int32 elapsed = int32(now - startTicks) + kFrameMilliseconds;
    if (duration <= 0 || elapsed >= duration)
        return target;
    const int64 span = int64(target) - from;
    int32 next = int32(from + span * elapsed / duration);
    // At least one unit on, never past the target.
    const int32 current = value->getValue();
    if (direction == kTowardsSmaller)
        next = std::max(std::min(next, current - 1), target);
    else
        next = std::min(std::max(next, current + 1), target);
    return next;
}

int32 UScrollAnimation::valueNow(int32 newTarget, int32 newDirection)
{
    target = newTarget;
    direction = newDirection == kTowardsSmaller ? kTowardsSmaller : kTowardsLarger;
    const int32 now = frameValue(UController::getCurrentTicks());
    if (now != target && !timer)
        timer = new UTimer(this, 1, uint32(kFrameMilliseconds));
    return now;
}

void UScrollAnimation::stop()
{
    if (timer)
        timer->CmObject::release();
    timer = nullptr;
    // Unlike the end of the frames in notify, this lets a new start succeed at once.
    started = false;
}

int32 UScrollAnimation::notify(FMessage* message)
{
    if (!message || !message->is("Timer"))
        return 0;
    const int32 next = frameValue(UController::getCurrentTicks());
    value->edit(next);
    // The target reached (or out of the value's range): the frames end; the
    // duration still guards against a new start until it has run out.
    if (value->getValue() == target || value->getValue() != next)
    {
        if (timer)
            timer->CmObject::release();
        timer = nullptr;
    }
    return 1;
}

// ---- the value --------------------------------------------------------------------

UScrollValue::UScrollValue() : UIntValue(0, 0) {}

UScrollValue::UScrollValue(int32 min, int32 max) : UIntValue(min, max) {}

UScrollValue::UScrollValue(const UScrollValue& other)
    : UIntValue(other), visibleSize(other.visibleSize), lineStep(other.lineStep), pageStep(other.pageStep)
{
    // The animation points back at its one owner, so the copy cannot share it.
    setAnimated(other.animation != nullptr);
}

UScrollValue::~UScrollValue() = default;

CmObject* UScrollValue::clone() const
{
    return new UScrollValue(*this);
}

void UScrollValue::setVisibleSize(int32 size)
{
    if (size == visibleSize)
        return;
    visibleSize = size;
    changed(1);
}

void UScrollValue::setLineStep(int32 step)
{
    lineStep = std::max(step, 1);
}

void UScrollValue::setPageStep(int32 step)
{
    pageStep = std::max(step, 1);
}

void UScrollValue::setAnimated(bool state)
{
    if (!state)
        animation.reset();
    else if (!animation)
        animation = std::make_unique<UScrollAnimation>(this);
}

bool UScrollValue::startAnimation(double factor)
{
    return animation && animation->start(factor);
}
