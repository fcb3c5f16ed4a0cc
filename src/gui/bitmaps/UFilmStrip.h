#pragma once
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UTransform2D.h"

class UDrawDevice;

// A bitmap that holds the frames of an animation one after the other, one
// above the other (orientation 0) or side by side (1), and shows one of
// them at a time. As a bitmap it has one frame's size and addresses its
// current frame of the source; the frames' size is the source's divided by
// the frame count (leftover pixels are never shown). Reference counted;
// main thread only.
class UFilmStrip : public UBitmap
{
    CM_CLASS(UFilmStrip, UBitmap)

public:
    static constexpr int32 kVertical = 0;
    static constexpr int32 kHorizontal = 1;

    // A frame count of 0 (or less) counts as 1.
    UFilmStrip(UBitmap* source, int32 frameCount, int32 orientation, int32 interval, int32 initialFrame);
    UFilmStrip(const UFilmStrip& other);
    ~UFilmStrip() override;

    UBitmap* getSource() const { return source; }
    int32 getFrameCount() const { return frameCount; }
    int32 getOrientation() const { return orientation; }
    int32 getInterval() const { return interval; }
    int32 getCurrentFrame() const { return currentFrame; }
    int32 getFrameWidth() const;
    int32 getFrameHeight() const;

    void setFrame(int32 index);
    URect getFrameRect(int32 index) const;
    // The frame nearest a value clamped to 0..1 (halves going up); a value
    // that is not a number shows frame 0.
    int32 getFrameForValue(float value) const;
    URect getFrameRectForValue(float value) const;
    void drawFrame(UDrawDevice* device, const UPoint& topLeft, int32 index, int16 mode);
    // The frame for value with its top-left corner at where's.
    void drawFrameForValue(UDrawDevice* device, const URect& where, float value, int16 mode);
    // The first trunc(frameCount × fraction) frames as one piece, mode 4.
    void drawLeadingFrames(UDrawDevice* device, const UPoint& topLeft, float fraction);

    void* getPixels() override;
    void getRect(URect& rect) const override;
    int32 getWidth() const override { return getFrameWidth(); }
    int32 getHeight() const override { return getFrameHeight(); }
    int32 getDepth() const override;
    void setTransparentColor(const UColor& color) override;
    void clearTransparentColor() override;
    bool hasTransparentColor() const override;
    const UColor* getTransparentColor() const override;
    bool loadPixels() override { return true; }
    bool drawInto(UBitmap* from, const URect& sourceRect, const URect& destRect, int32 mode) override;
    bool pixelsChanged() override;
    void fill(const UColor& color) override;
    UBitmap* copyPart(const URect& rect) override;
    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override;
    void endEdit() override {}

private:
    // A rectangle in frame coordinates as the source's rectangle of the
    // current frame.
    URect mapped(const URect& rect) const;

    UBitmap* source;
    int32 frameCount;
    int32 orientation;
    int32 currentFrame = 0;
    int32 interval;
    UTransform2D frameTransform;
};
