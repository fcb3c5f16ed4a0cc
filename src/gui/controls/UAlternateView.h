#pragma once
#include "gui/controls/UControl.h"

class FControlNode;
class IController;

// Pages that replace each other in one place: the bound integer value picks
// the sub-view that is shown and enabled (position k in the list belongs to
// the value min + k); every other sub-view is hidden and disabled, and a
// keyboard focus inside the view is dropped before a page goes. Optionally
// the view takes the size of the shown page and makes its ancestors fit
// again, so that a window adapts to the page. Main thread.
class UAlternateView : public UControl
{
    CM_CLASS(UAlternateView, UControl)

public:
    // Style bits.
    static constexpr int32 kResizeToChild = 0x1;
    static constexpr int32 kResizeParents = 0x2;  // only with kResizeToChild
    static constexpr int32 kAlwaysActive = 0x4;
    static constexpr int32 kLimitLast = 0x8;

    UAlternateView(const URect& frame, UValue* value, int32 style);
    UAlternateView(const UAlternateView&) = delete;
    UAlternateView& operator=(const UAlternateView&) = delete;
    ~UAlternateView() override;

    // Message 1 from the bound value shows its page; others go to the
    // control.
    void update(CmObject* subject, int32 code) override;
    // "Wheel" is refused; every other message goes to the sub-view at the
    // value's position (counted from 0, the minimum not subtracted).
    int32 notify(FMessage* message) override;
    bool addSubView(UView* view) override;
    bool attached(UView* newParent) override;
    bool isEditable() const override { return false; }

    // The shown page, or null.
    UView* getShownView() const;

    // The style words of the skin element "alternative".
    static int32 parseStyle(const char* words);
    // The creator of the control class "alternative" and its registration,
    // which registers only on its first call.
    static UView* create(FControlNode* node, IController* controller);
    static bool registerControlClass();

    // Fits a view to the union of its sub-views' frames, plus extraH and
    // extraV (a negative extra leaves that dimension alone).
    static void fitToSubViews(UView* view, int32 extraH, int32 extraV);

private:
    void showSelected();
    void dropFocusInside();
    void resizeAncestors();

    int32 alternateStyle = 0;
};
