#pragma once
#include "gui/layout/IPlugView.h"
#include "gui/views/UView.h"
#include "platform/window/EventManager.h"

// A host view that embeds a component's editor (IPlugView): when its
// window shows, the editor is attached to the window's native handle, and
// the native window the editor creates in the content area is placed on
// this view's rectangle and resized with it. Idle time, the wheel, keys and
// focus are passed on; an IPlugView2 editor gets this view as its IPlugFrame
// and may ask to be resized, within the window's size limits and the
// desktop. The view takes over the creator's reference to the editor.
// createFor turns an editor into a view, giving back the host's own view
// for a wrapper the host made (UHostPlugView). Main thread.
class UPlugView : public UView, public IPlugFrame
{
    CM_CLASS(UPlugView, UView)

public:
    static constexpr int32 kResultOk = 0;
    static constexpr int32 kResultFalse = 1;
    static constexpr int32 kInvalidArgument = 2;

    UPlugView(const URect& frame, const char* name, IPlugView* plugView);
    ~UPlugView() override;
    UPlugView(const UPlugView&) = delete;
    UPlugView& operator=(const UPlugView&) = delete;

    // Takes over the caller's reference to the editor.
    static UView* createFor(IPlugView* plugView);

    // IPlugFrame gives the frame face, with a reference.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return UView::addRef(); }
    int32 release() override { return UView::release(); }

    int32 requestResize(IPlugView* view, PlugViewRect* size) override;

    bool attached(UView* newParent) override;
    bool detached(UView* oldParent) override;
    bool onSizeChanged(const URect& oldBounds) override;
    // "Idle" and "Wheel" ("Distance") go to the editor.
    int32 notify(FMessage* message) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;

    IPlugView* getPlugView() const { return plugView; }
    tw::platform::NativeView* getNativeView() const { return nativeView; }

    // A size an editor asks for, held within [0, the desktop's size].
    static void limitSize(int32& width, int32& height);

private:
    static tw::platform::EventStatus onSubViewAdded(tw::platform::EventHandlerCallRef next,
                                                    tw::platform::EventRef event, void* userData);
    void catchNativeView(tw::platform::NativeView* view);
    void placeNativeView();
    void stopCatching();

    IPlugView* plugView;
    IPlugView2* plugView2 = nullptr;
    tw::platform::NativeView* nativeView = nullptr;
    tw::platform::EventHandlerRecord* catcher = nullptr;
    tw::platform::WindowRef catchingIn = nullptr;  // the window whose content view the catcher is on
};
