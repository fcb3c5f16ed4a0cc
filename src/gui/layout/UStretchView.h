#pragma once
#include "gui/layout/UAxisValues.h"

class FControlNode;
class IController;

// Resizes its first sub-view by a normalised x and y value: between a
// minimum fraction and the full extent of the view, from a fixed edge or
// symmetrically about the centre. The control's own value plays no part.
// Main thread.
class UStretchView : public UAxisValuesControl
{
    CM_CLASS(UStretchView, UControl)

public:
    static constexpr int32 kInvertX = 0x1;        // "invert-xvalue"
    static constexpr int32 kInvertY = 0x2;        // "invert-yvalue"
    static constexpr int32 kStretchLeft = 0x10;   // "stretch-left"
    static constexpr int32 kStretchTop = 0x20;    // "stretch-top"
    static constexpr int32 kStretchRight = 0x40;  // "stretch-right"
    static constexpr int32 kStretchBottom = 0x80; // "stretch-bottom"
    static constexpr int32 kStretchAll = 0xF0;    // "stretch-all"

    // Each value given gets a reference and is observed. A minimum fraction
    // of 0 takes the value's own range ratio (float minimum / maximum).
    UStretchView(const URect& frame, UValue* xValue, UValue* yValue, int32 style, float xMinFraction,
                 float yMinFraction);
    UStretchView(const UStretchView&) = delete;
    UStretchView& operator=(const UStretchView&) = delete;
    ~UStretchView() override;

    void layout() override;
    int32 getStretchStyle() const { return stretchStyle; }
    float getXMinFraction() const { return xMinFraction; }
    float getYMinFraction() const { return yMinFraction; }

    static UView* create(FControlNode* node, IController* controller);
    static bool registerControlClass();

private:
    int32 stretchStyle = 0;
    float xMinFraction = 0;
    float yMinFraction = 0;
};
