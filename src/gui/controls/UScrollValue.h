#pragma once
#include <memory>

#include "gui/values/UIntValue.h"

class UScrollValue;
class UTimer;

// The optional animation of a scroll value: code that reveals a rectangle
// (UView::scrollRectIntoView) starts it and asks it for the value to set
// now; its timer then moves the value on, frame by frame, until the target
// is reached when the duration has run out. Owned by its scroll value.
// Main thread.
class UScrollAnimation : public CmObject
{
    CM_CLASS(UScrollAnimation, CmObject)

public:
    // Milliseconds between two frames.
    static constexpr int32 kFrameMilliseconds = 20;
    // Directions of valueNow.
    static constexpr int32 kTowardsLarger = 1;
    static constexpr int32 kTowardsSmaller = 2;

    explicit UScrollAnimation(UScrollValue* value);
    UScrollAnimation(const UScrollAnimation&) = delete;
    UScrollAnimation& operator=(const UScrollAnimation&) = delete;
    ~UScrollAnimation() override;

    // False while the previous animation has not run out; otherwise the
    // duration becomes (1 - factor limited to 0..1) x 450 + 50 ms from now.
    bool start(double factor);
    bool isRunning() const;
    int32 getDuration() const { return duration; }
    // The value to set now on the way from the value's current position to
    // target (in the value's units): one frame further, at least one unit
    // in the direction, never past the target. Remembers the target, which
    // the frames that follow move on to.
    int32 valueNow(int32 target, int32 direction);
    // Ends the animation at once, leaving the value where it is.
    void stop();

    // "Timer": the next frame.
    int32 notify(FMessage* message) override;

private:
    int32 frameValue(uint32 now) const;

    UScrollValue* value;
    UTimer* timer = nullptr;
    uint32 startTicks = 0;
    uint32 endTicks = 0;
    int32 duration = 0;
    int32 from = 0;
    int32 target = 0;
    int32 direction = kTowardsLarger;
    bool started = false;
};

// The integer value of one scroll position: the position of the first
// visible unit, a range up to the largest position at which the last page
// is still whole, and three numbers for the scrolling controls: the visible
// size (units one page shows), the line step (an arrow click) and the page
// step (a click into the track, the page keys). Whoever owns the scrolled
// area sets them (line step, page step, visible size, then the maximum);
// the value never computes them itself. Main thread.
class UScrollValue : public UIntValue
{
    CM_CLASS(UScrollValue, UIntValue)

public:
    // Value 0, range 0 to 0, visible size -1, both steps 0.
    UScrollValue();
    // The value starts at min.
    UScrollValue(int32 min, int32 max);
    // The value state, range, visible size and steps; an animated value's
    // copy gets an animation of its own.
    UScrollValue(const UScrollValue& other);
    ~UScrollValue() override;

    // A change announces itself (changed(1)); the same size does nothing.
    void setVisibleSize(int32 size);
    int32 getVisibleSize() const { return visibleSize; }
    // Raised to 1 when below; no announcement.
    void setLineStep(int32 step);
    int32 getLineStep() const { return lineStep; }
    void setPageStep(int32 step);
    int32 getPageStep() const { return pageStep; }
    // The amount the page keys move the value: the page step.
    int32 getStep() const { return pageStep; }
    void setStep(int32 step) { setPageStep(step); }

    // Attaches (or drops) the optional animation.
    void setAnimated(bool state);
    UScrollAnimation* getAnimation() const { return animation.get(); }
    // False without an animation or while one has not run out.
    bool startAnimation(double factor);

private:
    int32 visibleSize = -1;
    int32 lineStep = 0;
    int32 pageStep = 0;
    std::unique_ptr<UScrollAnimation> animation;
};
