#pragma once
#include "core/FString.h"
#include "gui/controls/UDialogControl.h"
#include "platform/window/ProgressBarControl.h"

// A value shown as the window layer's progress bar: determinate (the
// value's normalized position, in steps of 1/10000) or indeterminate (a
// barber pole, bar flag 0x4 "animated"). The bar flags "border" (0x1) and
// "nodigits" (0x2) and the caption are kept for the skin but change nothing
// on the bar. The native control lives while the bar is attached to a
// window and follows the bar's place and size there: a bar less tall than
// the large thickness gets the normal size, centred vertically. Disabled,
// the bar shows an empty range. Main thread.
class UNativeProgressBar : public UDialogControl
{
    CM_CLASS(UNativeProgressBar, UDialogControl)

public:
    static constexpr int32 kBorder = 0x1;
    static constexpr int32 kNoDigits = 0x2;
    static constexpr int32 kAnimated = 0x4;
    static constexpr int32 kRange = 10000;

    UNativeProgressBar(const URect& frame, UValue* value, int32 barFlags);
    // With a UProgressIntValue (0 to 1) of its own.
    UNativeProgressBar(const URect& frame, int32 barFlags);
    UNativeProgressBar(const UNativeProgressBar&) = delete;
    UNativeProgressBar& operator=(const UNativeProgressBar&) = delete;
    ~UNativeProgressBar() override;

    void update(CmObject* changedObject, int32 code) override;
    bool draw(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool attached(UView* newParent) override;
    bool detached(UView* oldParent) override;
    bool onMoved() override;
    bool onSizeChanged(const URect& oldBounds) override;
    void setEnabled(bool on) override;

    void setCaption(const char* text);
    const FString& getCaption() const { return caption; }
    void setFlags(int32 flags);
    void addFlags(int32 flags);
    void removeFlags(int32 flags);
    int32 getFlags() const { return barFlags; }

private:
    void applyFlags();
    void disposeNativeControl();
    // The native frame for the bar's place in its window, and the bar size
    // that its height allows.
    tw::platform::FloatRect nativeFrame(tw::platform::ProgressBarSize& size);
    void placeNativeControl();

    int32 barFlags = 0;
    FString caption;
};

// The class under which dialogs and skins make the bar.
class UProgressBar : public UNativeProgressBar
{
    CM_CLASS(UProgressBar, UNativeProgressBar)

public:
    using UNativeProgressBar::UNativeProgressBar;
};
