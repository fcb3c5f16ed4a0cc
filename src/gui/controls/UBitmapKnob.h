#pragma once
#include "gui/controls/UKnob.h"

class UBitmap;
class UDIBitmap;
class UFilmStrip;

// A knob painted from the skin: a part of a background bitmap (several
// controls may share one large background) and a handle bitmap moved along
// the pointer circle, or turned with the value ("rotate-handle", White
// transparent). Without a handle the plain line pointer shows. Editing is
// the knob's. Main thread.
class UBitmapKnob : public UKnob
{
    CM_CLASS(UBitmapKnob, UKnob)

public:
    // The background gets a reference; the handle is borrowed from the skin.
    UBitmapKnob(const URect& frame, int32 knobStyle, UValue* value, UBitmap* handle, UBitmap* background,
                const UPoint& offset);
    // With an integer value of its own of that range.
    UBitmapKnob(const URect& frame, int32 knobStyle, UValue* value, int32 min, int32 max, UBitmap* handle,
                UBitmap* background, const UPoint& offset);
    ~UBitmapKnob() override;
    UBitmapKnob(const UBitmapKnob&) = delete;
    UBitmapKnob& operator=(const UBitmapKnob&) = delete;

    UBitmap* getHandle() const { return handleBitmap; }
    UBitmap* getBackground() const { return backgroundBitmap; }
    const UPoint& getBackgroundOffset() const { return backgroundOffset; }
    // The angle the handle is turned by for the value: 270 degrees over the
    // raw range from 5 pi / 4; an empty or inverted range shows the minimum.
    float getHandleAngle() const;

    bool redraw(const URect& rect) override;
    void drawContent(UDrawPort& port, bool flag) override;
    void drawFace(UDrawPort& port, bool flag) override;
    void drawIndicator(UDrawPort& port, const UPoint& point, bool flag) override;

private:
    void setUp();
    // Copies the background part under a local rectangle.
    void drawBackgroundPart(UDrawPort& port, const URect& rect);

    UDIBitmap* rotationBuffer = nullptr;
    UBitmap* handleBitmap = nullptr;
    UBitmap* backgroundBitmap = nullptr;
    UPoint backgroundOffset;
};

// A knob that shows the film-strip frame for its value. Main thread.
class UAnimatedKnob : public UKnob
{
    CM_CLASS(UAnimatedKnob, UKnob)

public:
    // The film strip gets a reference; null draws nothing.
    UAnimatedKnob(const URect& frame, int32 knobStyle, UValue* value, UFilmStrip* strip);
    ~UAnimatedKnob() override;
    UAnimatedKnob(const UAnimatedKnob&) = delete;
    UAnimatedKnob& operator=(const UAnimatedKnob&) = delete;

    UFilmStrip* getFilmStrip() const { return filmStrip; }

    // A value change that leaves the shown frame and the enabled state as
    // they are repaints nothing: a drag moves the value far more often than
    // the strip's frame.
    void update(CmObject* subject, int32 code) override;
    bool redraw(const URect& rect) override;
    void drawContent(UDrawPort& port, bool flag) override;
    void drawFace(UDrawPort& port, bool flag) override;
    void drawIndicator(UDrawPort& port, const UPoint& point, bool flag) override;

private:
    UFilmStrip* filmStrip = nullptr;
    int32 drawnFrame = -1;  // none drawn yet
};
