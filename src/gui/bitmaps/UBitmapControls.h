#pragma once
#include "gui/controls/UControl.h"
#include "gui/graphics/UPoint.h"

class UBitmap;

// A value shown as one picture of a column of equally high pictures: the
// picture whose number is the value (counted from the minimum). The view's
// own size decides how much of the bitmap shows. Main thread.
class UBitmapDisplay : public UControl
{
    CM_CLASS(UBitmapDisplay, UControl)

public:
    enum Style : int32
    {
        kInactiveDimmed = 1,  // the disabled look while the value is disabled
        kInactiveNoDraw = 2,  // nothing while the value is disabled
    };

    UBitmapDisplay(const URect& frame, UValue* value, UBitmap* bitmap, int32 style);
    ~UBitmapDisplay() override;
    UBitmapDisplay(const UBitmapDisplay&) = delete;
    UBitmapDisplay& operator=(const UBitmapDisplay&) = delete;

    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    bool isEditable() const override { return false; }

    UBitmap* getBitmap() const { return bitmap; }

private:
    UBitmap* bitmap = nullptr;
};

// A value shown as a bar: the part of the bar bitmap that the value covers,
// the rest from an optional background, and an optional marker at a second
// value, the maximum. With "manipulate" the bar is dragged. Main thread.
class UBitmapScale : public UControl
{
    CM_CLASS(UBitmapScale, UControl)

public:
    enum Style : int32
    {
        kHorizontal = 0,
        kVertical = 1,
        kManipulate = 2,
    };

    UBitmapScale(const URect& frame, UValue* value, int32 style, UBitmap* bar, UBitmap* background,
                 const UPoint& offset);
    UBitmapScale(const URect& frame, UValue* value, UValue* maximum, int32 style, UBitmap* bar, UBitmap* background,
                 const UPoint& offset);
    ~UBitmapScale() override;
    UBitmapScale(const UBitmapScale&) = delete;
    UBitmapScale& operator=(const UBitmapScale&) = delete;

    virtual float getNormalizedValue();
    virtual float getNormalizedMaximum();

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& point) override;
    bool isEditable() const override { return (getStyle() & kManipulate) != 0; }

    // Bar lengths are cut down to a multiple of it; below 1 counts as 1.
    void setSegmentSize(int32 size) { segmentSize = size < 1 ? 1 : size; }
    int32 getSegmentSize() const { return segmentSize; }
    UValue* getMaximum() const { return maximum; }

private:
    bool isVertical() const { return (getStyle() & kVertical) != 0; }
    // trunc(n × fraction) cut down to a multiple of the segment size.
    int32 segmentLength(int32 n, float fraction) const;

    int32 segmentSize = 1;
    UValue* maximum = nullptr;
    UBitmap* bar = nullptr;
    UBitmap* background = nullptr;
    UPoint offset;
};
