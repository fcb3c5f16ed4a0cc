#pragma once
#include "gui/bitmaps/UImage.h"

class UAnimation;
class UValue;

// An image view that plays its film strip (a UFilmStripAnimation it owns,
// made when the bitmap is a film strip), starting it automatically when
// attached or shown (option kAutoStart) and stopping it when hidden or
// detached. A condition value, while attached, starts it when not 0 and
// stops it (the view then shows nothing) when 0. The animation's
// "AnimationDone" goes on to the listener. Main thread only.
class UAnimatedImage : public UImage
{
    CM_CLASS(UAnimatedImage, UImage)

public:
    static constexpr int32 kAutoStart = 0x1;

    // The low four bits of repeat become the animation's repeat bits.
    UAnimatedImage(const URect& frame, UBitmap* bitmap, int32 options, UValue* condition, int32 repeat);
    UAnimatedImage(const UAnimatedImage& other);
    ~UAnimatedImage() override;

    bool drawBackground(const URect& updateRect) override;
    bool show() override;
    bool hide() override;
    bool attached(UView* parent) override;
    bool detached(UView* parent) override;
    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;

    void setCondition(UValue* value);
    UValue* getCondition() const { return condition; }
    UAnimation* getAnimation() const { return animation; }
    // Replaces the animation (a reference is taken).
    void setAnimation(UAnimation* newAnimation);
    void setAutoStart(bool on);
    bool isAutoStart() const { return (options & kAutoStart) != 0; }
    void startAnimation();
    void stopAnimation();

private:
    UAnimation* animation = nullptr;
    int32 options;
    UValue* condition = nullptr;
};
