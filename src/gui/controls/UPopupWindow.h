#pragma once
#include "gui/views/UWindow.h"
#include "platform/window/EventManager.h"

// The window of everything that pops up for a short while: selectors, pop-up
// sliders, messages. It is never activated; it closes itself on a click
// outside it (the click is swallowed), when the application is deactivated
// (once runModal or a message made it a modal pop-up) and when its
// auto-close time has run out. The click that opened it is dropped. The
// desktop's pop-up plane holds it; closing destroys it. While it shows it
// takes the clicks outside the program's windows as well (on X11 the pointer
// is grabbed for it), so a click in another program's window closes it too;
// the grab ends with close, with the window, and when a modal loop of it
// ends by a throw. Main thread.
class UPopupWindow : public UWindow
{
public:
    // Style bits: a floating (utility) window rather than a plain one; no
    // compositing.
    static constexpr uint32 kFloating = 0x1;

    // An empty frame opens at (50, 50, 100, 100). Hidden until show.
    UPopupWindow(const URect& frame, uint32 style, const char* name);
    UPopupWindow(const UPopupWindow&) = delete;
    UPopupWindow& operator=(const UPopupWindow&) = delete;
    ~UPopupWindow() override;

    const char* getClassName() const override { return "UPopupWindow"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    bool drawBackground(const URect& rect) override;
    void onIdle(int64 ticks) override;
    bool canClose() override { return true; }
    // A modal pop-up closes; any other is only deactivated.
    bool deactivate() override;
    bool createWindow() override;
    void close() override;

    // Closes the window after that many milliseconds; below 1: never.
    void setAutoClose(int32 milliseconds);
    // Runs the main loop's step until the window closes, or until the step
    // reports that the application quits (the window is closed then).
    void runModal();
    // A message centred on the main screen, the only pop-up while it shows;
    // closes itself after milliseconds (above 0) or when deactivated.
    static UPopupWindow* showMessage(const char* text, int32 milliseconds);
    // The window runModal runs, or null.
    static UPopupWindow* getCurrent();

protected:
    // The window the desktop has under a global point is not this one.
    bool isOutside(const UPoint& global);

private:
    static tw::platform::EventStatus onDispatchedEvent(tw::platform::EventHandlerCallRef next,
                                                       tw::platform::EventRef event, void* self);
    void removeDispatchHandler();

    int32 autoCloseTime = 0;
    int64 autoCloseStart = 0;
    tw::platform::EventHandlerRef dispatchHandler = nullptr;
};
