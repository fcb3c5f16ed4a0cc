#pragma once
#include "gui/views/UView.h"

class GEditController;
class GEditUnitController;

// The frame view of one edit unit: viewers attached inside it register with
// its unit, and a click or a context menu in it makes the unit current. The
// unit is not referenced. Main thread only.
class GEditFrame : public UView
{
    CM_CLASS(GEditFrame, UView)

public:
    GEditFrame() = default;
    // With a unit, the frame becomes the unit's frame.
    explicit GEditFrame(const URect& frame, GEditUnitController* unit = nullptr);
    // A unit whose frame this is forgets it.
    ~GEditFrame() override;
    GEditFrame(const GEditFrame&) = delete;
    GEditFrame& operator=(const GEditFrame&) = delete;

    bool onMouseDown(const UPoint& point) override;
    int32 notify(FMessage* message) override;

    GEditController* getEditor() const;
    GEditUnitController* getUnit() const { return unit; }
    void setUnit(GEditUnitController* newUnit) { unit = newUnit; }

private:
    GEditUnitController* unit = nullptr;
};
