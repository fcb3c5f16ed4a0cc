#pragma once
#include "gui/controls/UControl.h"

class FControlNode;
class IController;
class UValue;

// The base of the views that place their content by a horizontal and a
// vertical value: one reference to each value and the view as its
// dependent; a change of either (message 1), attaching and detaching lay
// the content out again. The control's own value plays no part. It
// declares no class name of its own, so its subclasses answer as controls.
// Main thread.
class UAxisValuesControl : public UControl
{
public:
    UAxisValuesControl(const URect& frame, UValue* xValue, UValue* yValue);
    UAxisValuesControl(const UAxisValuesControl&) = delete;
    UAxisValuesControl& operator=(const UAxisValuesControl&) = delete;
    ~UAxisValuesControl() override;

    // Message 1 from either value lays out; nothing else is heard.
    void update(CmObject* subject, int32 code) override;
    bool attached(UView* newParent) override;
    bool detached(UView* oldParent) override;

    virtual void layout() = 0;

    UValue* getXValue() const { return xValue; }
    UValue* getYValue() const { return yValue; }

    // The value's normalised position, turned around when inverted.
    static float fractionOf(UValue* value, bool inverted);
    // The value a "control" element names in the attribute, or null.
    static UValue* findNamed(FControlNode* node, IController* controller, const char* attribute);

private:
    UValue* xValue = nullptr;
    UValue* yValue = nullptr;
};
