#pragma once
#include "gui/graphics/UBrush.h"
#include "gui/views/UView.h"

// The decoration view: draws a background or frame behind its sub-views in
// one of the scheme's styles (work area, group boxes with their title,
// separator, inactive tab), as a solid, rounded or outlined rectangle in its
// own brush, or not at all, and keeps its client area (its bounds) inside
// the border and below a group box's title, so that sub-views placed at 0,0
// sit inside. Two styles draw nothing and only swallow input: clicks
// (kMouseDownTrue) or the wheel (kWheelMoveTrue). Main thread.
class UFrame : public UView
{
    CM_CLASS(UFrame, UView)

public:
    enum FrameStyle : int32
    {
        kWorkArea = 0,
        kDialogFrame = 2,
        kGroupFrame = 3,
        kTopTabInactive = 14,
        kSeparator = 17,
        kSolidRect = -1,
        kSolidRoundRect = -2,
        kFrameRect = -3,
        kInvisible = -4,
        kMouseDownTrue = -5,
        kWheelMoveTrue = -6,
    };

    UFrame();
    // The brush is the scheme's "windowback".
    UFrame(const URect& frame, int32 frameStyle, const char* title);
    // The brush is the scheme's brush of that colour id.
    UFrame(const URect& frame, int32 frameStyle, int32 schemeColor, const char* title);
    UFrame(const UFrame&) = delete;
    UFrame& operator=(const UFrame&) = delete;
    ~UFrame() override;

    void setBrush(const UBrush& newBrush) { brush = newBrush; }
    const UBrush& getBrush() const { return brush; }
    int32 getFrameStyle() const { return frameStyle; }
    // Grows or shrinks the frame so that its client area gets the
    // rectangle's size.
    void setClientSize(const URect& rect, bool redraw);

    int32 notify(FMessage* message) override;
    bool drawBackground(const URect& rect) override;
    const UBrush& getBackColor() override;
    bool onMouseDown(const UPoint& point) override;
    void setName(const char* title) override;
    void syncBounds() override;

private:
    int32 frameStyle = kWorkArea;
    UBrush brush;
};
