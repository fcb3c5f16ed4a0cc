#pragma once
#include "core/CmObject.h"

class UAnimatedBitmap;
class UAnimation;
class UIEventEntry;
class UIScript;
class UView;

// What a skin switch does on one of its events: started when the event
// fires, stopped when another handler of the same view starts (at once) or
// when an event without a handler fires (at the end of its cycle). finished
// tells the entry that holds the handler that it ended. Held by its entry
// (UIEventCollection). Main thread only.
class UIEventHandler : public CmObject
{
    CM_CLASS(UIEventHandler, CmObject)

public:
    UIEventHandler() = default;
    UIEventHandler(const UIEventHandler&) = delete;
    UIEventHandler& operator=(const UIEventHandler&) = delete;

    virtual void start() {}
    virtual void stop(bool /*immediately*/) {}
    // Clears the running handler of the entry, whichever it is.
    virtual void finished();

    UIEventEntry* getEntry() const { return entry; }
    void setEntry(UIEventEntry* holder) { entry = holder; }

private:
    UIEventEntry* entry = nullptr;
};

// Plays an animation on the animated bitmap of a switch. The animation is
// owned (and stopped when the executor goes); the bitmap is the switch's.
// When the animation ends by itself the bitmap draws its source again, the
// switch is redrawn and the entry hears that the handler finished.
class UAnimationExecutor : public UIEventHandler
{
    CM_CLASS(UAnimationExecutor, UIEventHandler)

public:
    // Takes over the caller's reference to animation.
    UAnimationExecutor(UAnimation* animation, UAnimatedBitmap* bitmap);
    ~UAnimationExecutor() override;

    void start() override;
    // Immediately: the animation ends now, silently; otherwise it ends at the
    // end of its current cycle.
    void stop(bool immediately) override;
    void update(CmObject* changedObject, int32 message) override;

    UAnimation* getAnimation() const { return animation; }
    UAnimatedBitmap* getBitmap() const { return bitmap; }

private:
    UAnimation* animation;
    UAnimatedBitmap* bitmap;
};

// Runs a script of the skin with the switch bound as its view. The run is
// synchronous, so stop has nothing to end.
class UIScriptExecutor : public UIEventHandler
{
    CM_CLASS(UIScriptExecutor, UIEventHandler)

public:
    // Shares script (adds a reference).
    UIScriptExecutor(UIScript* script, UView* view);
    ~UIScriptExecutor() override;

    void start() override;

    UIScript* getScript() const { return script; }
    UView* getView() const { return view; }

private:
    UIScript* script;
    UView* view;
};
