#pragma once
#include "gui/layout/UAxisValues.h"

class FControlNode;
class IController;

// Shifts all its sub-views together: a normalised x and y value (0 to 1)
// place the common bounding box of the sub-views at that fraction of the
// free room inside the view (content wider than the view moves left as the
// value grows). The control's own value plays no part. Main thread.
class UOffsetView : public UAxisValuesControl
{
    CM_CLASS(UOffsetView, UControl)

public:
    static constexpr int32 kInvertX = 0x1;  // "invert-xvalue"
    static constexpr int32 kInvertY = 0x2;  // "invert-yvalue"

    // Each value given gets a reference and is observed.
    UOffsetView(const URect& frame, UValue* xValue, UValue* yValue, int32 style);
    UOffsetView(const UOffsetView&) = delete;
    UOffsetView& operator=(const UOffsetView&) = delete;
    ~UOffsetView() override;

    void layout() override;
    int32 getOffsetStyle() const { return offsetStyle; }

    static UView* create(FControlNode* node, IController* controller);
    static bool registerControlClass();

private:
    int32 offsetStyle = 0;
};
