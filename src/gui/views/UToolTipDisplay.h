#pragma once
#include "gui/graphics/UPoint.h"
#include "gui/values/FController.h"
#include "gui/views/UToolTipCollection.h"

class UStringValue;

// A controller that publishes the tool tip under the mouse as its string
// value "tipValue", so that a skin can show tips in a view of its own. It
// registers with the tool-tip collection when made and leaves it when
// destroyed; while it shows a tip it follows the mouse on the idle step and
// watches the view (a view going away hides the tip). Main thread.
class UToolTipDisplay : public FController, public IToolTipDisplay
{
    CM_CLASS(UToolTipDisplay, FController)

public:
    UToolTipDisplay();
    UToolTipDisplay(const UToolTipDisplay&) = delete;
    UToolTipDisplay& operator=(const UToolTipDisplay&) = delete;
    ~UToolTipDisplay() override;

    // IToolTipDisplay (window coordinates).
    void showToolTip(UView* window, const UPoint& point, UView* view) override;
    void hideToolTip(UView* window, UView* view) override;

    // "Idle": follows the mouse.
    int32 notify(FMessage* message) override;
    void update(CmObject* changedObject, int32 message) override;
    // Only "tipValue".
    UValue* findValue(const char* name) override;

    virtual int32 onMessage(FMessage* message);
    virtual void onViewChanged(CmObject* changedObject, int32 message);
    // The view's tip at the point (view coordinates) becomes the value's text.
    virtual void updateTipText(const UPoint& point);

    UStringValue* getTipValue() const { return tipValue; }
    UView* getView() const { return view; }
    bool isIdleRegistered() const { return idleRegistered != 0; }

private:
    UView* owner = nullptr;
    UStringValue* tipValue = nullptr;
    UView* view = nullptr;
    UPoint position;
    int32 idleRegistered = 0;
};
