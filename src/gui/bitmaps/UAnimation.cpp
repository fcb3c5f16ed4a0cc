/*
 * Runs timed animations and paints their current state. play calls start to set the first state
 * and creates a timer; each timer message reaches notify, which calls step to advance the state
 * and ask the target view to repaint, and that repaint comes back through draw. When step answers
 * false, notify removes the timer, sends "AnimationDone" to the target and reports a change to
 * dependents. The stopping mark is shared by all of this: step may read it to finish gracefully,
 * and film strips read it when drawing.
 */
#include "gui/bitmaps/UAnimation.h"

#include <cstring>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/views/UTimer.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

// ---- the base ---------------------------------------------------------------

CmObject* UAnimation::clone() const
{
    return new UAnimation(*this);
}

// The target is kept without a reference, so it must outlive the animation's use of it.
UAnimation::UAnimation(CmObject* animationTarget, int32 period) : target(animationTarget), interval(period) {}

// The timer and the stopping mark are not copied: a copy starts idle, even when the original is
// running.
UAnimation::UAnimation(const UAnimation& other)
    : CmObject(other), target(other.target), interval(other.interval), flags(uint16(other.flags & ~kStopping))
{
}

UAnimation::~UAnimation()
{
    flags |= kStopping;
    if (timer)
    {
        // The controller destroys the timers it made; without one, the animation drops the timer's
        // reference itself.
        if (UController* controller = UController::getController())
            controller->destroyTimer(timer);
        else
            timer->CmObject::release();
    }
    timer = nullptr;
}

bool UAnimation::draw(UDrawDevice*, const URect&, const URect&)
{
    return false;
}

void UAnimation::play()
{
    // Cleared even when the timer runs, so play after requestStop cancels the request and the
    // animation continues from where it is, without another start.
    flags &= uint16(~kStopping);
    if (timer || !start())
        return;
    // The interval is held to at least 1: a period of 0 or -5 becomes 1.
    if (UController* controller = UController::getController())
        timer = controller->createTimer(this, 0, uint32(interval > 0 ? interval : 1));
}

void UAnimation::requestStop()
{
    // Only marks the wish; the timer goes on and step decides when to end. A film strip finishes
    // its pass and a blend returns to its target alpha, while a rotation ignores the mark and
    // completes its turn.
    flags |= kStopping;
}

void UAnimation::stop()
{
    // Ends at once and sends no "AnimationDone". The mark stays set until the next play.
    flags |= kStopping;
    if (!timer)
        return;
    if (UController* controller = UController::getController())
        controller->destroyTimer(timer);
    else
        timer->CmObject::release();
    timer = nullptr;
}

bool UAnimation::isTargetView() const
{
    return target && target->isKindOf("UView");
}

void UAnimation::refreshTarget(bool now)
{
    if (!isTargetView())
        return;
    auto* view = static_cast<UView*>(target);
    view->invalidateAll();
    // With now set, the window is also told to redraw instead of leaving the invalidated view for
    // a later repaint.
    if (now)
        if (UView* window = view->getWindow())
            if (window->isKindOf("UWindow"))
                static_cast<UWindow*>(window)->redrawWindow(true);
}

int32 UAnimation::notify(FMessage* message)
{
    // Messages of other timers, and late ones arriving after the timer is gone, are refused with
    // 0.
    if (!message || !message->is("Timer") || !timer || message->getObjectAttr("Timer") != timer)
        return 0;
    if (step())
        return 1;
    stop();
    // After a natural end the mark is cleared again, so a film strip can still paint its resting
    // frame; after a stop from outside it paints nothing.
    flags &= uint16(~kStopping);
    if (target)
    {
        FMessage done("AnimationDone");
        done.setObjectAttr("Animation", this, 0);
        target->notify(&done);
    }
    changed(1);
    return 1;
}

UAnimation* UAnimation::create(const char* name, CmObject* animationTarget, UBitmap* bitmap)
{
    // Anything but an animated bitmap is refused, which also makes the cast below valid. The
    // caller owns the returned animation.
    if (!name || !bitmap || !bitmap->isKindOf("UAnimatedBitmap"))
        return nullptr;
    auto* animated = static_cast<UAnimatedBitmap*>(bitmap);
    if (std::strcmp(name, "blend") == 0)
    {
        auto* blend = new UBlendAnimation(animationTarget, animated);
        blend->setFlags(kPingPong);
        return blend;
    }
    if (std::strcmp(name, "rotate") == 0)
        return new URotateAnimation(animationTarget, animated);
    return nullptr;
}

// ---- film strips ------------------------------------------------------------

CmObject* UFilmStripAnimation::clone() const
{
    return new UFilmStripAnimation(*this);
}

UFilmStripAnimation::UFilmStripAnimation() : UAnimation(nullptr, 1000) {}

UFilmStripAnimation::UFilmStripAnimation(CmObject* animationTarget, UFilmStrip* filmStrip)
    : UAnimation(animationTarget, filmStrip ? filmStrip->getInterval() : 1000), strip(filmStrip),
      frame(filmStrip ? filmStrip->getCurrentFrame() : 0)
{
    if (strip)
        strip->addRef();
}

UFilmStripAnimation::UFilmStripAnimation(const UFilmStripAnimation& other)
    : UAnimation(other), strip(other.strip), frame(other.frame), direction(other.direction)
{
    if (strip)
        strip->addRef();
}

UFilmStripAnimation::~UFilmStripAnimation()
{
    if (strip)
        strip->release();
}

bool UFilmStripAnimation::start()
{
    const bool backwards = modeNibble() == kBackward;
    // 0x10 counts frames up and 0x20 counts them down. A backward strip of 8 frames starts at
    // frame 7.
    direction = backwards ? 0x20 : 0x10;
    frame = backwards && strip ? strip->getFrameCount() - 1 : 0;
    return true;
}

bool UFilmStripAnimation::step()
{
    if (!strip)
        return false;
    const int32 count = strip->getFrameCount();
    const bool pingPong = modeNibble() == kPingPong;
    // With kInterrupt a requested stop takes effect at the next step; otherwise it waits for the
    // end of the pass.
    if ((flags & kInterrupt) && isStopping())
        return false;
    if (direction == 0x10 && frame >= count)
    {
        if (pingPong)
        {
            // Turning back skips the last frame, which was just shown: 4 frames run 0 1 2 3 2 1 0.
            // There is no end test here, because a ping-pong pass ends only back at the start.
            direction = 0x20;
            frame = count - 2;
        }
        else
        {
            frame = 0;
            if (!repeats() || isStopping())
                return false;
        }
    }
    else if (direction == 0x20 && frame < 0)
    {
        // A ping-pong pass turns forward again, while a repeating backward strip wraps to its last
        // frame, 3 of 4. Without repeat, or with a stop requested, the animation ends resting on
        // frame 0.
        if (pingPong)
        {
            direction = 0x10;
            frame = 0;
        }
        else
            frame = repeats() && !isStopping() ? count - 1 : 0;
        if (!repeats() || isStopping())
        {
            frame = 0;
            return false;
        }
    }
    // Comes before frame moves on, so a redraw made within this call paints the current frame and
    // not the next one.
    refreshTarget(true);
    frame += direction == 0x10 ? 1 : -1;
    return true;
}

bool UFilmStripAnimation::draw(UDrawDevice* device, const URect&, const URect& destRect)
{
    if (!strip || frame < 0 || frame >= strip->getFrameCount())
        return false;
    // Answers true although nothing is painted: the empty picture is the intended result, unlike
    // the false for a missing strip or a frame out of range.
    if (isStopping() || (flags & kDoneDrawNothing))
        return true;
    // The frame keeps its own size; only the placed corner is passed on, so nothing is scaled to
    // destRect.
    URect placed(0, 0, strip->getFrameWidth(), strip->getFrameHeight());
    placed.center(destRect);
    strip->drawFrame(device, UPoint(placed.left, placed.top), frame, int16(flags & kDoneDrawDisable ? 0x100 : 4));
    return true;
}

// ---- blending ---------------------------------------------------------------

CmObject* UBlendAnimation::clone() const
{
    return new UBlendAnimation(*this);
}

UBlendAnimation::UBlendAnimation(CmObject* animationTarget, UAnimatedBitmap* animated)
    : UAnimation(animationTarget, 20), bitmap(animated)
{
}

bool UBlendAnimation::start()
{
    int32 initial = 255;
    if (bitmap && bitmap->getSource()->isKindOf("UDIBitmap"))
    {
        // A negative alpha counts as fully opaque.
        const int16 constant = static_cast<UDIBitmap*>(bitmap->getSource())->getAlpha();
        initial = constant < 0 ? 255 : constant;
    }
    alpha = targetAlpha = initial;
    // A partly transparent bitmap first fades in, an opaque one first fades out.
    fadingIn = initial < 255;
    return true;
}

bool UBlendAnimation::step()
{
    if ((flags & kInterrupt) && isStopping())
        return false;
    if (!fadingIn)
    {
        // From 255 it takes 32 steps to reach the bottom: 31 steps leave 7, and the next gives -1,
        // which is held to 0.
        alpha -= 8;
        if (alpha <= 0)
        {
            alpha = 0;
            fadingIn = true;
            // Outside ping-pong mode, a run that does not repeat or is asked to stop ends here,
            // fully transparent.
            if (modeNibble() != kPingPong && (!repeats() || isStopping()))
                return false;
        }
    }
    else
    {
        alpha += 8;
        if (alpha > 254)
        {
            // Held to 255 because draw narrows alpha to one byte: 248 plus 8 is 256, which would
            // wrap to 0 and show nothing.
            alpha = 255;
            fadingIn = false;
        }
        // A requested stop ends the fade near the starting alpha. Steps of 8 cannot jump over the
        // window of 8 on either side: with a target of 128, alpha 120 already ends and is set to
        // 128.
        if (isStopping() && (alpha - targetAlpha <= 8 && targetAlpha - alpha <= 8))
        {
            alpha = targetAlpha;
            // Needed because notify does not repaint after the last step.
            refreshTarget(false);
            return false;
        }
    }
    refreshTarget(false);
    return true;
}

bool UBlendAnimation::draw(UDrawDevice* device, const URect& sourceRect, const URect& destRect)
{
    if (!device || !bitmap)
        return false;
    device->drawBitmapAlpha(bitmap->getSource(), sourceRect, destRect, uint8(alpha), 6);
    return true;
}

// ---- rotating ---------------------------------------------------------------

CmObject* URotateAnimation::clone() const
{
    return new URotateAnimation(*this);
}

URotateAnimation::URotateAnimation(CmObject* animationTarget, UAnimatedBitmap* animated)
    : UAnimation(animationTarget, 10), bitmap(animated)
{
}

URotateAnimation::URotateAnimation(const URotateAnimation& other)
    : UAnimation(other), bitmap(other.bitmap), capture(other.capture), work(other.work), angle(other.angle),
      captured(other.captured)
{
    // The copy shares both bitmaps and takes its own references, which match the releases in the
    // destructor.
    if (capture)
        capture->addRef();
    if (work)
        work->addRef();
}

URotateAnimation::~URotateAnimation()
{
    if (capture)
        capture->release();
    if (work)
        work->release();
}

bool URotateAnimation::start()
{
    angle = 0;
    // Makes the next draw take a fresh picture of the source; the bitmaps themselves are kept.
    captured = false;
    return true;
}

bool URotateAnimation::step()
{
    const float previous = angle;
    angle = previous + 0.1f;
    // The angle is in radians and the limit is a full turn. Tested on the previous angle, it lets
    // 63 steps repaint, with angles from 0.1 to about 6.3, and the 64th ends. The repeat and
    // stopping flags are not looked at.
    if (double(previous) >= 6.283185307179586)
        return false;
    refreshTarget(true);
    return true;
}

bool URotateAnimation::draw(UDrawDevice* device, const URect& sourceRect, const URect& destRect)
{
    if (!device || !bitmap || sourceRect.isEmpty())
        return false;
    // Both bitmaps are made at the first draw, in the size of its source rectangle, and reused for
    // later draws and runs.
    if (!capture)
    {
        const FTypes::Point size(sourceRect.getWidth(), sourceRect.getHeight());
        capture = new UDIBitmap(size, 32);
        work = new UDIBitmap(size, 32);
    }
    URect r;
    capture->getRect(r);
    if (!captured)
    {
        capture->drawInto(bitmap->getSource(), sourceRect, r, 4);
        captured = true;
    }
    work->setAlpha(0);
    // Each picture is turned from the unrotated capture by the whole angle, so rounding losses do
    // not add up from step to step.
    work->rotateFrom(*capture, angle);
    device->drawBitmapRect(work, r, destRect, 4);
    return true;
}
