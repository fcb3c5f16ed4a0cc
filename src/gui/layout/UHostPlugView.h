#pragma once
#include "core/CmObject.h"
#include "gui/layout/IPlugView.h"

class UChildWindow;
class UView;

// One of the host's own views presented to a component as an IPlugView2:
// attachToWindow shows it in a child window of the parent window the
// component names (one of the host's windows; any other handle is refused),
// sized with setSize. The wrapper holds one reference to the view, taken
// over from its creator, and one to the frame it is given. The host knows
// its own wrappers (isHostPlugView) without asking the component's side of
// anything, so a wrapper handed back to UPlugView::createFor gives the view
// itself back. Main thread.
class UHostPlugView : public IPlugView2, public CmObject
{
    CM_CLASS(UHostPlugView, CmObject)

public:
    explicit UHostPlugView(UView* view);
    ~UHostPlugView() override;
    UHostPlugView(const UHostPlugView&) = delete;
    UHostPlugView& operator=(const UHostPlugView&) = delete;

    // IPlugView and IPlugView2 give this object, with a reference.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 attachToWindow(void* parent) override;
    int32 detach() override;
    int32 idle() override { return 0; }
    int32 wheel(float) override { return 0; }
    int32 keyDown(int32 character, int32 virtualKey, int32 modifiers) override;
    int32 setSize(PlugViewRect* rect) override;
    int32 setFocus(bool gained) override;
    int32 getPreferredSize(PlugViewRect* size) override;
    int32 setPlugFrame(IPlugFrame* frame) override;
    int32 keyUp(int32 character, int32 virtualKey, int32 modifiers) override;

    // The view, its reference passed to the caller; the wrapper is detached
    // first and holds no view afterwards.
    UView* takeView();
    UView* getView() const { return view; }
    UChildWindow* getChildWindow() const { return window; }
    IPlugFrame* getPlugFrame() const { return plugFrame; }

    // The live wrapper behind the interface pointer, when the host made it;
    // null for any other object (which is not asked anything).
    static UHostPlugView* findHostPlugView(IPlugView* plugView);

private:
    int32 sendKey(bool down, int32 character, int32 virtualKey, int32 modifiers);

    UChildWindow* window = nullptr;
    UView* view;
    IPlugFrame* plugFrame = nullptr;
};
