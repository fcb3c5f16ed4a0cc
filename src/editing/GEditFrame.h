#pragma once
#include "gui/views/UView.h"

class GEditUnitController;

// The view that holds the viewers of one edit unit: viewers attached inside
// it register with its unit. The unit is not referenced. Main thread only.
// TODO: the editing tools complete it: the frame's rulers, scroll views and
// the unit it makes for its editor.
class GEditFrame : public UView
{
    CM_CLASS(GEditFrame, UView)

public:
    GEditFrame() = default;
    explicit GEditFrame(const URect& frame) : UView(frame) {}
    GEditFrame(const GEditFrame&) = delete;
    GEditFrame& operator=(const GEditFrame&) = delete;

    GEditUnitController* getUnit() const { return unit; }
    void setUnit(GEditUnitController* newUnit) { unit = newUnit; }

private:
    GEditUnitController* unit = nullptr;
};
