/*
 * Shows a film strip as a moving picture inside an image view. The view creates the animation and
 * starts or stops it as it is shown, hidden, attached or detached, or as its condition value
 * changes; the animation in turn asks the view to repaint, and drawBackground hands the painting
 * back to it. Without an animation the view behaves as a plain image. The view holds a reference
 * on both the animation and the condition.
 */
#include "gui/bitmaps/UAnimatedImage.h"

#include "core/FMessage.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/values/UValue.h"

CmObject* UAnimatedImage::clone() const
{
    return new UAnimatedImage(*this);
}

UAnimatedImage::UAnimatedImage(const URect& frame, UBitmap* shown, int32 imageOptions, UValue* value, int32 repeat)
    : UImage(frame, shown), options(imageOptions), condition(value)
{
    if (condition)
        condition->addRef();
    if (shown && shown->isKindOf("UFilmStrip"))
    {
        // The reference from creation is kept as the view's own and released in the destructor.
        // The animation gets this view as its target, to repaint and to notify.
        auto* film = new UFilmStripAnimation(this, static_cast<UFilmStrip*>(shown));
        film->setFlags(uint16(repeat & UAnimation::kRepeat));
        animation = film;
    }
}

UAnimatedImage::UAnimatedImage(const UAnimatedImage& other)
    : UImage(other), options(other.options), condition(other.condition)
{
    if (condition)
        condition->addRef();
    if (bitmap && bitmap->isKindOf("UFilmStrip"))
    {
        // The copy needs its own animation, because the original's targets the original view. The
        // stopping mark is left out so that the copy does not begin as a stopped strip, which
        // paints nothing.
        auto* film = new UFilmStripAnimation(this, static_cast<UFilmStrip*>(bitmap));
        if (other.animation)
            film->setFlags(uint16(other.animation->getFlags() & ~UAnimation::kStopping));
        animation = film;
    }
}

UAnimatedImage::~UAnimatedImage()
{
    if (animation)
        animation->release();
    if (condition)
    {
        condition->removeDependent(this);
        condition->release();
    }
}

bool UAnimatedImage::drawBackground(const URect& updateRect)
{
    if (!animation)
        return UImage::drawBackground(updateRect);
    UDrawPort port(this);
    port.enterFrameCoordinates();
    // The result of draw is not used: when the animation paints nothing, the still bitmap is not
    // drawn in its place.
    animation->draw(&port, updateRect, getDrawBounds());
    return true;
}

bool UAnimatedImage::show()
{
    if (animation && isAutoStart())
        animation->play();
    return UImage::show();
}

bool UAnimatedImage::hide()
{
    if (animation)
        animation->stop();
    return UImage::hide();
}

bool UAnimatedImage::attached(UView* parent)
{
    // A view attached while hidden does not start; show starts it later.
    if (animation && isAutoStart() && isVisible())
        animation->play();
    if (condition)
        condition->addDependent(this);
    return UImage::attached(parent);
}

bool UAnimatedImage::detached(UView* parent)
{
    if (animation)
        animation->stop();
    if (condition)
        condition->removeDependent(this);
    return UImage::detached(parent);
}

void UAnimatedImage::update(CmObject* subject, int32 message)
{
    if (!condition || subject != condition)
    {
        UImage::update(subject, message);
        return;
    }
    // Any value other than 0 plays, whatever the auto-start option says.
    if (condition->getValue() != 0)
    {
        if (animation)
            animation->play();
        return;
    }
    // The repaint is needed to remove the last frame: stop leaves the stopping mark set, and a
    // film strip with that mark paints nothing.
    invalidateAll();
    if (animation)
        animation->stop();
}

int32 UAnimatedImage::notify(FMessage* message)
{
    if (message && message->is("AnimationDone"))
    {
        // The message counts as handled even when there is no listener.
        if (listener)
            listener->notify(message);
        return 1;
    }
    return UImage::notify(message);
}

void UAnimatedImage::setCondition(UValue* value)
{
    // The new reference is taken before the old one is released, so setting the value already held
    // cannot destroy it in between. setAnimation keeps the same order.
    if (value)
        value->addRef();
    if (condition)
        condition->release();
    condition = value;
}

void UAnimatedImage::setAnimation(UAnimation* newAnimation)
{
    if (newAnimation)
        newAnimation->addRef();
    if (animation)
        animation->release();
    animation = newAnimation;
}

void UAnimatedImage::setAutoStart(bool on)
{
    // Changes only the option; a running animation goes on, and the new setting counts from the
    // next show or attach.
    options = on ? (options | kAutoStart) : (options & ~kAutoStart);
}

void UAnimatedImage::startAnimation()
{
    if (animation)
        animation->play();
}

void UAnimatedImage::stopAnimation()
{
    invalidateAll();
    if (animation)
        animation->stop();
}
