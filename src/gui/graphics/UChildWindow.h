#pragma once
#include "gui/views/UWindow.h"

// A framework window whose view tree lives inside a native window somebody
// else owns (a host's window given to an embedded editor). Embedded form
// (style 0): the window's root view is placed into the host window's content
// view, or into its root control when the host does not composite (the window
// then also gets style 0x80000); windowRef is the host's window and is never
// disposed of here. Own-window form (style kOwnWindowForm): a window of its
// own, grouped with the host so that it moves, layers and activates with it;
// style kRootNotEmbedded leaves the root view unplaced. Construction puts the
// window on the desktop's document plane and activates it; show also makes it
// a user of the idle timer. A host window disposed of first is let go when it
// ends (the child hears kEventWindowClosed): the embedded form is left without
// a native window, the own-window form without host. Main thread only.
class UChildWindow : public UWindow
{
public:
    UChildWindow(WindowRef hostWindow, const URect& frame, uint32 style, const char* name = nullptr);
    ~UChildWindow() override;

    const char* getClassName() const override { return "UChildWindow"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;

    bool show() override;
    int32 notify(FMessage* message) override;
    void close() override;

    // Resizes the content to width × height (the own window and the host's
    // window too in the own-window form); true.
    bool setContentSize(int32 width, int32 height);
    WindowRef getNativeWindow() const { return windowRef; }

    const UPoint& getContentSize() const { return size; }
    uint32 getChildWindowClass() const { return windowClass; }
    uint32 getChildWindowAttributes() const { return windowAttributes; }
    tw::platform::NativeView* getEmbeddedView() const { return embeddedView; }
    tw::platform::NativeView* getHostContentView() const { return hostContentView; }
    WindowRef getHostWindow() const { return hostWindow; }

    // The host's window ends before the child (its kEventWindowClosed):
    // everything of it is let go.
    void letGoOfHost();

private:
    bool ownWindowForm() const { return (style & kOwnWindowForm) != 0; }
    bool isCompositing() const;

    UPoint size;
    uint32 windowClass = 0;
    uint32 windowAttributes = 0;
    tw::platform::NativeView* embeddedView = nullptr;
    tw::platform::NativeView* hostContentView = nullptr;
    WindowRef hostWindow = nullptr;
    // The host window of the embedded form (windowRef), kept to test that it still lives.
    WindowRef embeddingHost = nullptr;
    tw::platform::EventHandlerRecord* activationHandler = nullptr;
    tw::platform::NativeWindowGroup* ownGroup = nullptr;
    tw::platform::EventHandlerRecord* hostClosedHandler = nullptr;
};
