#pragma once
#include "core/CmObject.h"
#include "gui/graphics/URect.h"

class UAnimatedBitmap;
class UBitmap;
class UDIBitmap;
class UDrawDevice;
class UFilmStrip;
class UTimer;

// A small timer-driven change of how a view looks, one step per tick of a
// timer of the application controller: start prepares it, step answers
// whether it goes on, draw draws the target's bitmap while it runs. When it
// finishes on its own it sends its target "AnimationDone" (object attribute
// "Animation") and tells its dependents (changed(1)); stop ends it silently.
// The target is not counted: it owns or outlives the animation. Flag word:
// repeat (0x000F), mode nibble (0x00F0: exactly 0x20 backwards, exactly
// 0x30 ping-pong, else forwards), interrupt (0x0040: a requested stop ends
// at the next tick), 0x0100 film strips draw in mode 0x100, 0x0200 film
// strips draw nothing, 0x1000 stopping. Reference counted; main thread.
class UAnimation : public CmObject
{
    CM_CLASS(UAnimation, CmObject)

public:
    static constexpr uint16 kRepeat = 0x000F;
    static constexpr uint16 kModeMask = 0x00F0;
    static constexpr uint16 kForward = 0x0010;
    static constexpr uint16 kBackward = 0x0020;
    static constexpr uint16 kPingPong = 0x0030;
    static constexpr uint16 kInterrupt = 0x0040;
    static constexpr uint16 kDoneDrawDisable = 0x0100;
    static constexpr uint16 kDoneDrawNothing = 0x0200;
    static constexpr uint16 kStopping = 0x1000;

    UAnimation(CmObject* target, int32 interval);
    UAnimation(const UAnimation& other);
    ~UAnimation() override;

    // False: nothing drawn, the caller draws normally.
    virtual bool draw(UDrawDevice* device, const URect& sourceRect, const URect& destRect);
    virtual bool start() { return true; }
    virtual bool step() { return false; }

    // Clears the stopping bit; starts the timer unless one runs.
    void play();
    // The animation ends when step decides.
    void requestStop();
    // Ends at once: no "AnimationDone", no notice to dependents.
    void stop();
    bool isRunning() const { return timer != nullptr; }
    // Invalidates the target view; now redraws its window at once.
    void refreshTarget(bool now);
    // The timer's tick.
    int32 notify(FMessage* message) override;

    uint16 getFlags() const { return flags; }
    void setFlags(uint16 newFlags) { flags = newFlags; }
    int32 getInterval() const { return interval; }
    CmObject* getTarget() const { return target; }
    UTimer* getTimer() const { return timer; }

    // "blend" and "rotate" animations of an animated bitmap; null for any
    // other name or bitmap.
    static UAnimation* create(const char* name, CmObject* target, UBitmap* bitmap);

protected:
    bool isStopping() const { return (flags & kStopping) != 0; }
    bool repeats() const { return (flags & kRepeat) != 0; }
    uint16 modeNibble() const { return uint16(flags & kModeMask); }
    bool isTargetView() const;

    CmObject* target;
    int32 interval;
    UTimer* timer = nullptr;
    uint16 flags = 0;
};

// Plays the frames of a film strip forwards, backwards or back and forth
// (its own frame number; the strip's current frame is not changed), the
// frame centred in the target's bounds; while stopped it draws nothing.
class UFilmStripAnimation : public UAnimation
{
    CM_CLASS(UFilmStripAnimation, UAnimation)

public:
    UFilmStripAnimation();
    UFilmStripAnimation(CmObject* target, UFilmStrip* strip);
    UFilmStripAnimation(const UFilmStripAnimation& other);
    ~UFilmStripAnimation() override;

    bool draw(UDrawDevice* device, const URect& sourceRect, const URect& destRect) override;
    bool start() override;
    bool step() override;

    int32 getFrame() const { return frame; }
    UFilmStrip* getStrip() const { return strip; }

private:
    UFilmStrip* strip = nullptr;
    int32 frame = 0;
    uint8 direction = 0x10;
};

// Fades an animated bitmap out and in by 8 alpha steps a tick.
class UBlendAnimation : public UAnimation
{
    CM_CLASS(UBlendAnimation, UAnimation)

public:
    UBlendAnimation(CmObject* target, UAnimatedBitmap* bitmap);

    bool draw(UDrawDevice* device, const URect& sourceRect, const URect& destRect) override;
    bool start() override;
    bool step() override;
    int32 getAlpha() const { return alpha; }

private:
    UAnimatedBitmap* bitmap;
    int32 alpha = 255;
    int32 targetAlpha = 255;
    bool fadingIn = false;
};

// Turns an animated bitmap once around its centre, 0.1 radian a tick.
class URotateAnimation : public UAnimation
{
    CM_CLASS(URotateAnimation, UAnimation)

public:
    URotateAnimation(CmObject* target, UAnimatedBitmap* bitmap);
    URotateAnimation(const URotateAnimation& other);
    ~URotateAnimation() override;

    bool draw(UDrawDevice* device, const URect& sourceRect, const URect& destRect) override;
    bool start() override;
    bool step() override;
    float getAngle() const { return angle; }

private:
    UAnimatedBitmap* bitmap;
    UDIBitmap* capture = nullptr;
    UDIBitmap* work = nullptr;
    float angle = 0;
    bool captured = false;
};
