#pragma once
#include "gui/controls/UControl.h"

class UBitmapCollection;
class UBitmap;
class UDrawPort;

// The skinned scroll bar: drawn entirely from one bitmap collection (arrows
// with a normal and a pressed half, a stretched track with optional caps, a
// thumb of two caps and a stretched middle) and tracked by itself: arrows
// and track step at once, again after 500 ms and then every 20 ms, and a
// paging click turns into a thumb drag when the thumb reaches the mouse.
// Bound to a value, normally a UScrollValue whose steps and visible size it
// follows. Vertical (style 1) or horizontal, which uses the turned set of
// bitmaps. Main thread.
class UBitmapScrollBar : public UControl
{
    CM_CLASS(UBitmapScrollBar, UControl)

public:
    enum Style : int32
    {
        kVertical = 0x1,
        kTrackCaps = 0x2,
    };
    // What the mouse pressed.
    enum Part : int32
    {
        kNoPart = 0,
        kFirstArrow = 1,
        kSecondArrow = 2,
        kTrackBefore = 3,
        kTrackAfter = 4,
        kThumb = 5,
    };
    static constexpr int32 kFirstRepeatDelay = 500;
    static constexpr int32 kRepeatDelay = 20;

    // A null value binds a UScrollValue of the bar's own. The collection
    // gets a reference; a vertical bar narrows to its arrows' width, a
    // horizontal one to their height.
    UBitmapScrollBar(const URect& frame, UBitmapCollection* collection, int32 barStyle, UValue* value,
                     int32 minThumbMiddle = 2, int32 transferMode = 4);
    UBitmapScrollBar() = default;
    ~UBitmapScrollBar() override;
    UBitmapScrollBar(const UBitmapScrollBar&) = delete;
    UBitmapScrollBar& operator=(const UBitmapScrollBar&) = delete;

    virtual int32 getRange() const;

    bool isVertical() const { return vertical; }
    bool isArrowsOnly() const { return arrowsOnly; }
    bool hasNoThumb() const { return noThumb; }
    int32 getThickness() const { return thickness; }
    int32 getArrowLength() const { return arrowLength; }
    int32 getTrackLength() const { return trackLength; }
    int32 getThumbLength() const { return thumbLength; }
    int32 getLineStep() const { return lineStep; }
    int32 getPageStep() const { return pageStep; }
    int32 getPressedPart() const { return pressedPart; }
    UBitmapCollection* getBitmaps() const { return bitmaps; }
    // Runs the thumb computation; the thumb's rectangle in local coordinates.
    URect computeThumb();

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& point) override;
    bool onSizeChanged(const URect& oldBounds) override;
    void syncBounds() override;

private:
    // The collection index of a role given by its vertical index.
    int32 roleIndex(int32 verticalIndex) const;
    UBitmap* roleBitmap(int32 verticalIndex) const;
    int32 extent() const { return vertical ? getHeight() : getWidth(); }
    int32 along(const UPoint& point) const { return vertical ? point.v : point.h; }
    int32 alongOf(const UBitmap* bitmap) const;
    // The rectangle from start to end along the axis, across the whole bar.
    URect span(int32 start, int32 end) const;
    int32 startOf(const URect& rect) const { return vertical ? rect.top : rect.left; }
    int32 endOf(const URect& rect) const { return vertical ? rect.bottom : rect.right; }
    void drawArrow(UDrawPort& port, int32 which, const URect& rect);
    // Part kNoPart draws the whole track, kTrackBefore and kTrackAfter the
    // segments either side of the thumb.
    void drawTrack(UDrawPort& port, int32 segment, const URect& thumb);
    void drawThumb(UDrawPort& port, URect thumb);
    void tellWindow(const char* id);
    // Waits until delay ms after started, leaving early at the release.
    static void waitForRepeat(double started, int32 delay);

    bool noThumb = false;
    bool arrowsOnly = false;
    bool vertical = false;
    int32 trackLength = 0;
    int32 minThumbMiddle = 2;
    int32 transferMode = 4;
    int32 pressedPart = kNoPart;
    UBitmapCollection* bitmaps = nullptr;
    int32 range = 0;
    int32 lineStep = 1;
    int32 pageStep = 5;
    int32 thumbLength = 0;
    int16 arrowLength = 0;
    int16 thickness = 0;
};
