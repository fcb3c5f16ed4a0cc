/*
 * Places a component's view object in the host's view tree and passes calls both ways. setPlugView
 * stores the object with one reference; events then ask it for IPlugView or IPlugView2 through
 * hostedAs, make one call and release the interface again, while drawing and mouse-downs go
 * straight to IHostedView. In the other direction the component calls the IHostView, IHostView2
 * and IScheme faces, which turn its int arrays and names into calls on UView and its colour
 * scheme. The component answers 0 when it has handled an event, which becomes true for UView.
 */
#include "gui/values/UHostView.h"

#include <algorithm>

#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/IPlugView.h"
#include "gui/layout/UPlugView.h"
#include "gui/values/UDrawContext.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

constinit const FUID IHostView::iid(0xFE89F65F, 0xC2784099, 0xAD9C9424, 0xA61BC938);
constinit const FUID IHostView2::iid(0xD47F0778, 0x0AAA4C74, 0x897CA808, 0xAC43B590);
constinit const FUID IScheme::iid(0xA142ACAC, 0xFCE644C3, 0x9771DD29, 0x5901F67F);

namespace {

[[maybe_unused]] const bool hostViewClassOffered =
    (addStartupFunction([] { FHostClasses::addClass(IHostView::iid, UHostView::create); }), true);

UWindow* windowOf(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

// Coordinates a component reports, held where rectangle arithmetic cannot
// overflow.
int32 bounded(int32 coordinate)
{
    return std::clamp<int32>(coordinate, -1000000, 1000000);
}

}  // namespace

UHostView::UHostView()
{
    setFlag(kSecondaryClicks, true);
}

UHostView::UHostView(const URect& frameRect) : UView(frameRect)
{
    setFlag(kSecondaryClicks, true);
}

UHostView::~UHostView()
{
    setPlugView(nullptr);
}

CmObject* UHostView::clone() const
{
    auto* copy = new UHostView(frame);
    copy->setName(name.text());
    copy->flags = flags;
    copy->bounds = bounds;
    copy->toolTip = toolTip;
    // The copy shares the hosted object and takes its own reference. When the object has
    // IPlugView2, this step also replaces the frame copied above with the object's preferred size.
    copy->setPlugView(hostedView);
    return copy;
}

FUnknown* UHostView::create()
{
    return static_cast<IHostView*>(new UHostView);
}

template <typename Interface>
Interface* UHostView::hostedAs() const
{
    void* face = nullptr;
    // A successful query adds a reference, so whoever gets a non-null result must release it.
    if (!hostedView || hostedView->queryInterface(Interface::iid.bytes(), &face) != 0)
        return nullptr;
    return static_cast<Interface*>(face);
}

int32 UHostView::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid) {
        void* face = nullptr;
        // Each face is a separate base subobject with its own address, so the cast has to come
        // before the pointer becomes void*.
        if (IHostView::iid.equals(iid))
            face = static_cast<IHostView*>(this);
        else if (IHostView2::iid.equals(iid))
            face = static_cast<IHostView2*>(this);
        else if (IScheme::iid.equals(iid))
            face = static_cast<IScheme*>(this);
        if (face) {
            UView::addRef();
            *obj = face;
            return 0;
        }
    }
    return UView::queryInterface(iid, obj);
}

void UHostView::setPlugView(FUnknown* view)
{
    if (view == hostedView)
        return;
    // The new object is counted and stored before the old one is released, so code run by that
    // release already finds the new one. The destructor passes null, which only drops the old
    // reference and ends mouse tracking.
    if (view)
        view->addRef();
    FUnknown* old = hostedView;
    hostedView = view;
    if (old)
        old->release();
    setMouseTracking(hostedView != nullptr);
    if (IPlugView2* second = hostedAs<IPlugView2>()) {
        PlugViewRect rect;
        second->getPreferredSize(&rect);
        second->release();
        // Subtracting in 64 bits keeps extreme edges from overflowing: -2000000000 to 2000000000
        // gives 4000000000, held at 2147483647, and a reversed rectangle gives 0.
        int32 width = int32(std::clamp<int64>(int64(rect.right) - rect.left, 0, INT32_MAX));
        int32 height = int32(std::clamp<int64>(int64(rect.bottom) - rect.top, 0, INT32_MAX));
        // The limit must come before the additions below, since a width still at INT32_MAX would
        // overflow when added to a positive left.
        UPlugView::limitSize(width, height);
        const int32 left = bounded(rect.left);
        const int32 top = bounded(rect.top);
        setFrameRect(URect(left, top, left + width, top + height));
        syncBounds();
    }
}

void UHostView::invalidateRect(const int32* rect)
{
    if (rect)
        invalidate(URect(rect[0], rect[1], rect[2], rect[3]));
    else
        invalidateAll();
}

void UHostView::redrawRect(const int32* rect)
{
    redraw(rect ? URect(rect[0], rect[1], rect[2], rect[3]) : URect(0, 0, getWidth(), getHeight()));
}

int32 UHostView::getMouseButtons(int32* out)
{
    const int32 buttons = UView::getMouseButtons();
    if (out)
        *out = buttons;
    return buttons;
}

void UHostView::getMousePosition(int32* x, int32* y)
{
    UPoint where;
    UView::getMousePosition(where);
    if (x)
        *x = where.h;
    if (y)
        *y = where.v;
}

void UHostView::getScheme(IScheme** out)
{
    // No reference is added here, unlike queryInterface for the same face.
    if (out)
        *out = static_cast<IScheme*>(this);
}

int32 UHostView::localToWindow(int32* point)
{
    if (!point)
        return 1;
    UPoint where(point[0], point[1]);
    UView::localToWindow(where);
    point[0] = where.h;
    point[1] = where.v;
    return 0;
}

int32 UHostView::localToGlobal(int32* point)
{
    if (!point)
        return 1;
    UPoint where(point[0], point[1]);
    UView::localToGlobal(where);
    point[0] = where.h;
    point[1] = where.v;
    return 0;
}

int32 UHostView::getColor(const char* name, int32* rgb)
{
    UScheme* scheme = UView::getScheme();
    UColor color;
    if (!name || !scheme || !scheme->findSkinColor(name, color))
        return 1;
    // Only the low 24 bits are passed on, so 0xFF102030 becomes 0x102030. A null rgb still tells
    // whether the name exists.
    if (rgb)
        *rgb = int32(color.getRGB() & 0xFFFFFF);
    return 0;
}

int32 UHostView::getMetric(const char* name, int32* out)
{
    UScheme* scheme = UView::getScheme();
    const int32 id = name ? UScheme::getMetricId(name) : -1;
    if (!scheme || id < 0)
        return 1;
    if (out)
        *out = scheme->getMetric(id);
    return 0;
}

int32 UHostView::getFont(const char* name, FUnknown** out)
{
    UScheme* scheme = UView::getScheme();
    const int32 id = name ? UScheme::getFontId(name) : -1;
    if (!scheme || id < 0) {
        // On failure the result is cleared, whereas getColor and getMetric leave theirs untouched.
        if (out)
            *out = nullptr;
        return 1;
    }
    if (out)
        *out = &scheme->getFont(id);
    return 0;
}

bool UHostView::draw(const URect& updateRect)
{
    if (hostedView) {
        // Port and context live on the stack for this one draw, so the component must not keep the
        // context pointer.
        UDrawPort port(this);
        UDrawContext context(&port);
        const int32 update[4] = {updateRect.left, updateRect.top, updateRect.right, updateRect.bottom};
        // The host's own call through IHostedView: the object given to
        // setPlugView is the component's view object.
        static_cast<IHostedView*>(hostedView)->draw(static_cast<IDrawContext*>(&context), update);
    }
    return UView::draw(updateRect);
}

bool UHostView::redraw(const URect& rect)
{
    // The area is invalidated first so that the window's redraw can cover it; without a UWindow
    // only the invalidation happens.
    invalidate(rect);
    if (UWindow* window = windowOf(this))
        window->redrawWindow(true);
    return true;
}

int32 UHostView::notify(FMessage* message)
{
    if (message && message->is("Wheel")) {
        if (IPlugView* view = hostedAs<IPlugView>()) {
            const int32 result = view->wheel(float(message->getIntAttr("Distance")));
            // Released before the result is tested, so both paths give the reference back. A 0
            // from the component becomes 1, handled; anything else falls through to the base.
            view->release();
            if (result == 0)
                return 1;
        }
    }
    return CmObject::notify(message);
}

bool UHostView::onMouseDown(const UPoint& point)
{
    if (UView::onMouseDown(point))
        return true;
    if (!hostedView)
        return false;
    return static_cast<IHostedView*>(hostedView)->onMouseDown(point.h, point.v, UController::getKeyModifiers()) == 0;
}

bool UHostView::onKeyDown(const UKeyCode& key)
{
    IPlugView* view = hostedAs<IPlugView>();
    if (!view)
        return false;
    // The cast through signed char extends the sign, so a character byte of 0xE9 arrives as -23.
    const bool handled = view->keyDown(int32(static_cast<signed char>(key.character)), key.virtualKey, key.modifiers) == 0;
    view->release();
    return handled;
}

bool UHostView::onKeyUp(const UKeyCode& key)
{
    // Key releases are sent through IPlugView2, so an object with only IPlugView leaves them
    // unhandled.
    IPlugView2* view = hostedAs<IPlugView2>();
    if (!view)
        return false;
    const bool handled = view->keyUp(int32(static_cast<signed char>(key.character)), key.virtualKey, key.modifiers) == 0;
    view->release();
    return handled;
}

void UHostView::tellFocus(bool gained)
{
    if (IPlugView2* view = hostedAs<IPlugView2>()) {
        view->setFocus(gained);
        view->release();
    }
}

void UHostView::onFocusGained()
{
    tellFocus(true);
}

void UHostView::onFocusLost()
{
    tellFocus(false);
}

void UHostView::onIdle(int64)
{
    if (IPlugView* view = hostedAs<IPlugView>()) {
        view->idle();
        view->release();
    }
}

bool UHostView::onSizeChanged(const URect& oldBounds)
{
    UView::onSizeChanged(oldBounds);
    if (IPlugView* view = hostedAs<IPlugView>()) {
        PlugViewRect rect{frame.left, frame.top, frame.right, frame.bottom};
        view->setSize(&rect);
        view->release();
    }
    return true;
}

bool UHostView::detached(UView* oldParent)
{
    // The component is detached after the base has run, the mirror of attached, where it is
    // attached before the base.
    UView::detached(oldParent);
    if (IPlugView* view = hostedAs<IPlugView>()) {
        view->detach();
        view->release();
    }
    return true;
}

bool UHostView::attached(UView* newParent)
{
    if (IPlugView* view = hostedAs<IPlugView>()) {
        UWindow* window = windowOf(this);
        // Without a UWindow or a native window the handle is 0, and the component is attached with
        // a null pointer.
        tp::WindowRef native = window ? window->getWindowRef() : nullptr;
        view->attachToWindow(reinterpret_cast<void*>(uintptr_t(native ? tp::getNativeWindowHandle(native) : 0)));
        view->release();
    }
    return UView::attached(newParent);
}
