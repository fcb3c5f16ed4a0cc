#pragma once
#include "gui/controls/UDialogControl.h"
#include "platform/window/EventManager.h"

class FMessage;
struct UKeyCode;

// The standard scroll bar: a control bound to a value (normally a
// UScrollValue) that shows and edits it through the window layer's own
// scroll-bar control, tracked live. It owns no scrolling logic: every user
// action is an edit of the value (arrows by the line step, the track by the
// page step, the thumb to its position), and every change of the value is
// pushed into the native control, each number only when it differs. A bar
// bound to any other value steps by 1 and 5 and shows a view size of 1.
// The native control exists while the bar is attached to a shown window
// (a bar whose control could not be made draws nothing and ignores
// updates); it finds its bar through a full pointer it keeps. Tracking
// sends "VerticalScroll" or "HorizontalScroll" to the window before and
// "ScrollDone" after. Main thread.
class UScrollBar : public UDialogControl
{
    CM_CLASS(UScrollBar, UDialogControl)

public:
    // Numbers for a value that is no scroll value.
    static constexpr int32 kDefaultLineStep = 1;
    static constexpr int32 kDefaultPageStep = 5;
    static constexpr int32 kDefaultViewSize = 1;
    // A value whose range is wider than this moves by a hundredth of it per
    // wheel notch, a narrower one by one unit.
    static constexpr int32 kWheelRangeLimit = 149;

    // Orientation 1 is vertical, 0 horizontal. Without a value the bar makes
    // its own UScrollValue. The thickness becomes the scheme's
    // "scrollbarwidth" (the width of a vertical bar, the height of a
    // horizontal one).
    UScrollBar(const URect& frame, int32 orientation, UValue* value);
    // Horizontal, over the control's default value.
    UScrollBar();
    UScrollBar(const UScrollBar&) = delete;
    UScrollBar& operator=(const UScrollBar&) = delete;
    ~UScrollBar() override;

    bool isVertical() const { return vertical; }
    int32 getLineStep() const;
    int32 getPageStep() const;
    int32 getViewSize() const;

    // The value changed (1): the native control follows; it dies (2): a
    // fresh value is bound.
    void update(CmObject* subject, int32 message) override;
    // "Wheel" steps the value; other messages go to the control base.
    int32 notify(FMessage* message) override;
    bool drawBackground(const URect& rect) override;
    bool onActivate(bool active) override;
    // Inside an added window the bar tracks a click itself.
    bool onMouseDown(const UPoint& point) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    bool onMoved() override;
    bool onSizeChanged(const URect& oldBounds) override;
    bool attached(UView* newParent) override;
    bool detached(UView* oldParent) override;

    // The theme's normal scroll-bar width, read on the first attach.
    static int32 getThemeWidth() { return themeWidth; }

private:
    static tw::platform::EventStatus onControlEvent(tw::platform::EventHandlerCallRef next,
                                                    tw::platform::EventRef event, void* userData);
    static void onAction(tw::platform::NativeView* control, int16 part);
    static void onTrackingPass();
    void performPart(int16 part);
    void chooseVariant();
    void placeNativeControl();
    void disposeNativeControl();
    void sendToWindow(const char* message);

    static inline int32 themeWidth = 0;
    bool vertical = false;
};
