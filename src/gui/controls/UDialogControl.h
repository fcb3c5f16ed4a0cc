#pragma once
#include "gui/controls/UControl.h"

namespace tw::platform {
class NativeView;
}

// A control that hosts a native control of the platform and keeps its
// frame, focus, enabled state and title in step with the view; subclasses
// make the native control when attached to a shown window and dispose of it
// when detached, and keep its place and size in step with the view (the
// scroll bar, UScrollBar, and the progress bar, UNativeProgressBar). While
// it has none, everything but the view parts (name, enabled state of value
// and view) is inert. Main thread.
class UDialogControl : public UControl
{
    CM_CLASS(UDialogControl, UControl)

public:
    UDialogControl(const URect& frame, const char* name, UValue* value);
    UDialogControl(const URect& frame, const char* name, int32 initial, int32 min, int32 max);
    UDialogControl(const UDialogControl&) = delete;
    UDialogControl& operator=(const UDialogControl&) = delete;
    ~UDialogControl() override;

    tw::platform::NativeView* getNativeControl() const { return nativeControl; }

    // The native control draws itself.
    bool drawBackground(const URect&) override { return true; }
    bool redraw(const URect&) override { return true; }
    bool invalidate(const URect& rect) override;
    void onFocusGained() override;
    void onFocusLost() override;
    void setName(const char* text) override;
    bool onMoved() override;
    bool onSizeChanged(const URect& oldBounds) override;
    void setEnabled(bool on) override;

    // Gives the controller focus of the view's window to the nearest
    // enclosing base view that takes it.
    static void focusEnclosingController(UView* view);

protected:
    tw::platform::NativeView* nativeControl = nullptr;
};
