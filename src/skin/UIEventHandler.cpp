/*
 * Lets a switch event play an animation or run a script. Each executor implements start and stop;
 * an animation that ends by itself reports through update, which puts the bitmap back and calls
 * finished so the entry forgets its running handler.
 */
#include "skin/UIEventHandler.h"

#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "skin/UIEventCollection.h"
#include "skin/UIScript.h"

CmObject* UIEventHandler::clone() const
{
    return nullptr;
}

void UIEventHandler::finished()
{
    // A handler that was never given an entry has nobody to tell.
    if (entry)
        entry->setRunning(nullptr);
}

// ---- animations ----------------------------------------------------------------------

UAnimationExecutor::UAnimationExecutor(UAnimation* played, UAnimatedBitmap* target) : animation(played), bitmap(target)
{
    if (animation)
        animation->addDependent(this);
}

UAnimationExecutor::~UAnimationExecutor()
{
    if (!animation)
        return;
    // Its target is the switch, which may be going: no tick may reach it.
    animation->stop();
    // The animation may outlive this executor if others hold references, so the dependency goes
    // before the reference does.
    animation->removeDependent(this);
    animation->release();
}

CmObject* UAnimationExecutor::clone() const
{
    return nullptr;
}

void UAnimationExecutor::start()
{
    if (!animation)
        return;
    animation->play();
    if (bitmap)
        bitmap->setAnimation(animation);
}

void UAnimationExecutor::stop(bool immediately)
{
    if (!animation)
        return;
    if (!immediately) {
        // The animation stays on the bitmap; update does the cleaning up once the last cycle ends.
        animation->requestStop();
        return;
    }
    animation->stop();
    // A stopped animation may draw nothing: the switch shows its own
    // bitmap again until another handler sets one.
    if (bitmap && bitmap->getAnimation() == animation) {
        bitmap->setAnimation(nullptr);
        animation->refreshTarget(false);
    }
}

void UAnimationExecutor::update(CmObject* changedObject, int32 message)
{
    // The message number is not looked at: whatever the animation sends counts as its end.
    if (!animation || changedObject != animation) {
        UIEventHandler::update(changedObject, message);
        return;
    }
    // The animation ended by itself.
    if (bitmap && bitmap->getAnimation() == animation)
        bitmap->setAnimation(nullptr);
    animation->refreshTarget(false);
    finished();
}

// ---- scripts -------------------------------------------------------------------------

UIScriptExecutor::UIScriptExecutor(UIScript* run, UView* target) : script(run), view(target)
{
    // This reference pairs with the release in the destructor.
    if (script)
        script->addRef();
}

UIScriptExecutor::~UIScriptExecutor()
{
    if (script)
        script->release();
}

CmObject* UIScriptExecutor::clone() const
{
    return nullptr;
}

void UIScriptExecutor::start()
{
    if (script)
        script->run(view);
}
