/*
 * Shows a host view inside a native parent window and passes key, focus and size calls on to the
 * child window that holds it. The constructor and destructor keep a list of living wrappers, which
 * findHostPlugView searches. Calls that need the child window do nothing before attachToWindow and
 * after detach; the view outlives both and can be attached again.
 */
#include "gui/layout/UHostPlugView.h"

#include <algorithm>
#include <vector>

#include "gui/graphics/UChildWindow.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UView.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

constexpr int32 kResultOk = 0;
constexpr int32 kResultFalse = 1;
constexpr int32 kInvalidArgument = 2;
constexpr int32 kNothingToActOn = 4;

// The wrappers alive now: the host recognises its own objects by address.
std::vector<UHostPlugView*>& liveWrappers()
{
    static std::vector<UHostPlugView*> wrappers;
    return wrappers;
}

}  // namespace

UHostPlugView::UHostPlugView(UView* hostView) : view(hostView)
{
    liveWrappers().push_back(this);
}

UHostPlugView::~UHostPlugView()
{
    // Leaving the list comes first, so a lookup made while the window closes can't return a
    // half-destroyed wrapper. detach still uses the view, so the view is released after it.
    std::erase(liveWrappers(), this);
    detach();
    if (view)
        view->release();
    if (plugFrame)
        plugFrame->release();
}

CmObject* UHostPlugView::clone() const
{
    // The constructor takes over a reference without adding one, so the copy's is added here. The
    // copy starts unattached.
    if (view)
        view->addRef();
    auto* copy = new UHostPlugView(view);
    copy->setPlugFrame(plugFrame);
    return copy;
}

UHostPlugView* UHostPlugView::findHostPlugView(IPlugView* plugView)
{
    if (!plugView)
        return nullptr;
    // The cast matters: with two base classes, the IPlugView part and the wrapper can differ in
    // address. The given pointer is compared, not dereferenced.
    for (UHostPlugView* wrapper : liveWrappers())
        if (static_cast<IPlugView*>(wrapper) == plugView)
            return wrapper;
    return nullptr;
}

int32 UHostPlugView::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && (IPlugView::iid.equals(iid) || IPlugView2::iid.equals(iid))) {
        CmObject::addRef();
        *obj = static_cast<IPlugView2*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 UHostPlugView::attachToWindow(void* parent)
{
    if (window || !view)
        return kNothingToActOn;
    WindowRef host = tp::findWindowByNativeHandle(uint64(reinterpret_cast<uintptr_t>(parent)));
    if (!host)
        return kInvalidArgument;
    view->setSizeMode(UView::kAttachAll);
    window = new UChildWindow(host, view->getFrame(), 0);
    view->addRef();  // the window's, given back by removeSubView
    window->addSubView(view);
    window->show();
    return kResultOk;
}

int32 UHostPlugView::detach()
{
    if (!window)
        return kNothingToActOn;
    UChildWindow* closing = window;
    // Cleared before closing, so that a call arriving back here meanwhile finds the wrapper
    // detached. The release below balances the addRef in attachToWindow.
    window = nullptr;
    if (view && view->getParent() == closing) {
        closing->removeSubView(view);
        view->release();
    }
    closing->close();
    return kResultOk;
}

int32 UHostPlugView::sendKey(bool down, int32 character, int32 virtualKey, int32 modifiers)
{
    if (!window)
        return kResultFalse;
    const UKeyCode key{char(character), uint8(virtualKey), uint8(modifiers)};
    const bool handled = down ? window->onKeyDown(key) : window->onKeyUp(key);
    return handled ? kResultOk : kResultFalse;
}

int32 UHostPlugView::keyDown(int32 character, int32 virtualKey, int32 modifiers)
{
    return sendKey(true, character, virtualKey, modifiers);
}

int32 UHostPlugView::keyUp(int32 character, int32 virtualKey, int32 modifiers)
{
    return sendKey(false, character, virtualKey, modifiers);
}

int32 UHostPlugView::setSize(PlugViewRect* rect)
{
    if (!window)
        return kNothingToActOn;
    // An empty size is accepted, an inverted one refused. Left 10, right 210, top 10 and bottom
    // 110 give 200 by 100.
    if (!rect || rect->right < rect->left || rect->bottom < rect->top)
        return kInvalidArgument;
    // The child window lies where the component's parent placed it; the size
    // is the content's (its native view follows).
    window->setContentSize(rect->right - rect->left, rect->bottom - rect->top);
    return kResultOk;
}

int32 UHostPlugView::setFocus(bool gained)
{
    if (!window)
        return kNothingToActOn;
    if (gained)
        window->onFocusGained();
    else
        window->onFocusLost();
    return kResultOk;
}

int32 UHostPlugView::getPreferredSize(PlugViewRect* size)
{
    if (!window && !view)
        return kNothingToActOn;
    if (!size)
        return kInvalidArgument;
    UView* measured = window ? static_cast<UView*>(window) : view;
    *size = PlugViewRect{0, 0, measured->getWidth(), measured->getHeight()};
    return kResultOk;
}

int32 UHostPlugView::setPlugFrame(IPlugFrame* frame)
{
    // Adding before releasing keeps a frame alive when the same one is set again.
    if (frame)
        frame->addRef();
    if (plugFrame)
        plugFrame->release();
    plugFrame = frame;
    return kResultOk;
}

UView* UHostPlugView::takeView()
{
    detach();
    UView* taken = view;
    // With the view cleared, the destructor has nothing to release.
    view = nullptr;
    return taken;
}
