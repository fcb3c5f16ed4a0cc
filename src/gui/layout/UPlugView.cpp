/*
 * Keeps an external editor attached to the host's native window and in step with one view's
 * rectangle. While attaching, the view gives the editor its frame, watches the content area and
 * then hands over the native parent; a foreign window that turns up goes from onSubViewAdded
 * through catchNativeView to placeNativeView. Sizes run both ways: onSizeChanged passes the view's
 * size to the editor, and requestResize turns the editor's wish into new frames for this view and
 * its ancestors. What attached sets up, detached takes down, and the destructor calls stopCatching
 * again before it gives up its references.
 */
#include "gui/layout/UPlugView.h"

#include <algorithm>
#include <array>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/layout/UHostPlugView.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

constinit const FUID IPlugView::iid(0xAA3E50FF, 0xB78840EE, 0xADCD48E8, 0x094CEDB7);
constinit const FUID IPlugView2::iid(0x69BB5DEC, 0xACA84AE3, 0xAC557263, 0x9397C636);
constinit const FUID IPlugFrame::iid(0x5D47C04F, 0xFEBF47D8, 0xB98DA156, 0x9CA40721);

namespace {

constexpr std::array<tp::EventTypeSpec, 1> kSubViewAdded{{{tp::kEventClassControl, tp::kEventControlAddedSubControl}}};

// Null both for a view outside any window and for one whose getWindow gives another class, so
// callers test one pointer before they use UWindow's methods.
UWindow* windowOf(UView* view)
{
    UView* window = view->getWindow();
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

// The editor's preferred size, limited; false when it gives none.
bool preferredSize(IPlugView2* editor, int32& width, int32& height)
{
    PlugViewRect size;
    if (!editor || editor->getPreferredSize(&size) != 0)
        return false;
    // The difference is taken in 64 bits because right - left can overflow int32. A reversed
    // rectangle, such as left 10 and right 4, gives -6 and ends as 0.
    width = int32(std::clamp<int64>(int64(size.right) - size.left, 0, INT32_MAX));
    height = int32(std::clamp<int64>(int64(size.bottom) - size.top, 0, INT32_MAX));
    UPlugView::limitSize(width, height);
    return true;
}

}  // namespace

UPlugView::UPlugView(const URect& frame, const char* name, IPlugView* editor) : UView(frame, name), plugView(editor)
{
    setFocusable(true);
    void* second = nullptr;
    // A successful queryInterface brings a reference of its own, so plugView2 is counted apart
    // from plugView and the destructor releases both. It stays null for an editor without
    // IPlugView2, and the calls that need that interface are then skipped.
    if (plugView && plugView->queryInterface(IPlugView2::iid.bytes(), &second) == 0 && second)
        plugView2 = static_cast<IPlugView2*>(second);
}

UPlugView::~UPlugView()
{
    // The event handler carries this view as its user data, so it has to go before the view does.
    stopCatching();
    if (plugView2)
        plugView2->release();
    if (plugView)
        plugView->release();
}

CmObject* UPlugView::clone() const
{
    // The constructor takes over a reference, so the copy needs a new one; without it both
    // destructors would release the same reference.
    if (plugView)
        plugView->addRef();
    return new UPlugView(getFrame(), getName().text(), plugView);
}

UView* UPlugView::createFor(IPlugView* editor)
{
    if (!editor)
        return nullptr;
    // One of the host's own views comes back as it is, not embedded in itself.
    if (UHostPlugView* wrapper = UHostPlugView::findHostPlugView(editor)) {
        // The view is taken out first, since the release that follows may be the wrapper's last.
        UView* view = wrapper->takeView();
        wrapper->release();
        return view;
    }
    // Both stay 0 when the editor has no IPlugView2 or gives no preferred size, because
    // preferredSize then returns before it writes to them.
    int32 width = 0;
    int32 height = 0;
    void* second = nullptr;
    if (editor->queryInterface(IPlugView2::iid.bytes(), &second) == 0 && second) {
        preferredSize(static_cast<IPlugView2*>(second), width, height);
        // This reference served the size query alone; the constructor below asks for its own.
        static_cast<IPlugView2*>(second)->release();
    }
    return new UPlugView(URect(0, 0, width, height), "", editor);
}

void UPlugView::limitSize(int32& width, int32& height)
{
    // An empty desktop rectangle counts as no upper limit. On a desktop of 1920 x 1080, a wish for
    // 2500 x -5 becomes 1920 x 0.
    const URect& desktop = UDesktop::getDesktopRect();
    width = std::max(0, width);
    height = std::max(0, height);
    if (desktop.getWidth() > 0)
        width = std::min(width, desktop.getWidth());
    if (desktop.getHeight() > 0)
        height = std::min(height, desktop.getHeight());
}

int32 UPlugView::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IPlugFrame::iid.equals(iid)) {
        // The result must be the IPlugFrame base, whose address differs from that of the UView
        // base. Both faces share one count, as addRef and release go to UView.
        UView::addRef();
        *obj = static_cast<IPlugFrame*>(this);
        return 0;
    }
    return UView::queryInterface(iid, obj);
}

// Only the size of the rectangle counts, not its position. The wish is first limited through the
// window, then by the desktop, and a size equal to the present one returns kResultOk without
// moving anything.
int32 UPlugView::requestResize(IPlugView* view, PlugViewRect* size)
{
    if (!view || view != plugView || !size)
        return kResultFalse;
    if (size->right < size->left || size->bottom < size->top)
        return kInvalidArgument;
    int32 width = int32(std::min<int64>(int64(size->right) - size->left, INT32_MAX));
    int32 height = int32(std::min<int64>(int64(size->bottom) - size->top, INT32_MAX));
    // The window grows with the view: it stays within its limits and the desktop.
    if (UWindow* window = windowOf(this)) {
        URect limits;
        window->getSizeLimits(limits);
        auto grown = [](int32 windowSize, int32 wanted, int32 now) {
            return int32(std::clamp<int64>(int64(windowSize) + wanted - now, 0, INT32_MAX));
        };
        // The size the window would have if it grew along with the view: a window 800 wide with a
        // view of 600 that wants 700 gives 800 + 700 - 600 = 900.
        int32 windowWidth = grown(window->getWidth(), width, getWidth());
        int32 windowHeight = grown(window->getHeight(), height, getHeight());
        // The limits rectangle holds the smallest size in left and top and the largest in right
        // and bottom, where a largest size of 0 or less means none.
        windowWidth = std::max(windowWidth, limits.left);
        windowHeight = std::max(windowHeight, limits.top);
        if (limits.right > 0)
            windowWidth = std::min(windowWidth, limits.right);
        if (limits.bottom > 0)
            windowHeight = std::min(windowHeight, limits.bottom);
        limitSize(windowWidth, windowHeight);
        // Turns the limited window size back into a view size. If the wanted 900 was cut to 850,
        // the view gets 850 - 800 + 600 = 650.
        width = windowWidth - window->getWidth() + getWidth();
        height = windowHeight - window->getHeight() + getHeight();
    }
    limitSize(width, height);
    const URect old(getFrame());
    const URect wanted(old.left, old.top, old.left + width, old.top + height);
    if (!(wanted != old))
        return kResultOk;
    const int32 dw = wanted.getWidth() - old.getWidth();
    const int32 dh = wanted.getHeight() - old.getHeight();
    setFrame(wanted, true);
    // Each ancestor up to the window grows by as much, its other sub-views
    // left where they are.
    for (UView* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        URect grown(ancestor->getFrame());
        grown.right += dw;
        grown.bottom += dh;
        ancestor->suspendSubViewLayout(true);
        ancestor->setFrame(grown, true);
        ancestor->suspendSubViewLayout(false);
        if (ancestor->isKindOf("UWindow"))
            break;
    }
    return kResultOk;
}

bool UPlugView::attached(UView* newParent)
{
    UWindow* window = windowOf(this);
    // The frame is set before attachToWindow, so the editor can already ask for a resize while it
    // is being attached.
    if (plugView2)
        plugView2->setPlugFrame(static_cast<IPlugFrame*>(this));
    if (window && !window->getFocusView())
        window->setFocusView(this);
    tp::WindowRef native = window ? window->getWindowRef() : nullptr;
    void* parent = reinterpret_cast<void*>(uintptr_t(native ? tp::getNativeWindowHandle(native) : 0));
    if (plugView2) {
        // The editor's own window shows up in the content area, at once or
        // (from another program) a little later: it is placed on this view.
        if (tp::NativeView* content = native ? tp::findViewById(tp::getRootView(native), tp::kViewWindowContentId)
                                             : nullptr;
            content && !catcher) {
            // Held, to tell later whether the handler went with the window.
            tp::retainWindow(native);
            catchingIn = native;
            // Installed before attachToWindow, or a window that the editor adds during that call
            // would go unseen.
            tp::installEventHandler(tp::getViewEventTarget(content), onSubViewAdded, kSubViewAdded, this, &catcher);
        }
        if (plugView)
            plugView->attachToWindow(parent);
        int32 width = 0;
        int32 height = 0;
        if (preferredSize(plugView2, width, height)) {
            const URect& frame = getFrame();
            const URect wanted(frame.left, frame.top, frame.left + width, frame.top + height);
            // Going through the parent lets a container such as URowColumn lay out its other
            // sub-views around the new size.
            if (UView* parentView = getParent())
                parentView->placeSubView(this, wanted, true);
            else
                setFrame(wanted, true);
        }
    } else if (plugView) {
        plugView->attachToWindow(parent);
    }
    if (UController* controller = UController::getController())
        controller->addIdleHandler(this);
    return UView::attached(newParent);
}

bool UPlugView::detached(UView* oldParent)
{
    // The idle handler goes first, so no idle call reaches an editor that is already detached.
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    if (plugView)
        plugView->detach();
    if (plugView2)
        plugView2->setPlugFrame(nullptr);
    stopCatching();
    return UView::detached(oldParent);
}

tp::EventStatus UPlugView::onSubViewAdded(tp::EventHandlerCallRef, tp::EventRef event, void* userData)
{
    tp::NativeView* added = nullptr;
    if (event->get(tp::kEventParamControlSubControl, tp::typeHIObjectRef, added) == tp::noErr && added)
        static_cast<UPlugView*>(userData)->catchNativeView(added);
    // The event is reported as not handled even after a catch, so the content view's other
    // handlers still get it.
    return tp::eventNotHandledErr;
}

void UPlugView::catchNativeView(tp::NativeView* view)
{
    // The first window of another program is the editor's.
    if (nativeView || !tp::isForeignView(view))
        return;
    // The content area may drop the native view while this pointer is still kept, so it is
    // retained here and released in stopCatching.
    tp::retainView(view);
    nativeView = view;
    placeNativeView();
}

void UPlugView::placeNativeView()
{
    if (!nativeView)
        return;
    UPoint origin(0, 0);
    // The native view is placed in window coordinates: if this view's origin lies at (20, 30) in
    // the window, the frame starts at 20, 30 and takes this view's width and height.
    localToWindow(origin);
    tp::setViewFrame(nativeView, {float(origin.h), float(origin.v), float(getWidth()), float(getHeight())});
}

// Each pointer is nulled once it is dealt with, so the destructor can call this after detached has
// done so without releasing anything twice.
void UPlugView::stopCatching()
{
    // The handler belongs to the content view: a disposed window took it along.
    if (catcher && catchingIn && tp::isValidWindow(catchingIn))
        tp::removeEventHandler(catcher);
    catcher = nullptr;
    if (catchingIn) {
        // Released only after the validity check above, which needs the window reference that
        // attached took.
        tp::releaseWindow(catchingIn);
        catchingIn = nullptr;
    }
    if (nativeView) {
        tp::releaseView(nativeView);
        nativeView = nullptr;
    }
}

bool UPlugView::onSizeChanged(const URect& oldBounds)
{
    UView::onSizeChanged(oldBounds);
    // Catching starts only for IPlugView2 editors, so only they can have a native view to move.
    if (plugView2)
        placeNativeView();
    if (plugView) {
        // The editor is told its size from 0, 0, not its place in the window.
        PlugViewRect size{0, 0, getWidth(), getHeight()};
        plugView->setSize(&size);
    }
    return true;
}

int32 UPlugView::notify(FMessage* message)
{
    if (!message || !plugView)
        return 0;
    if (message->is("Idle")) {
        plugView->idle();
        return 1;
    }
    if (message->is("Wheel")) {
        plugView->wheel(float(message->getIntAttr("Distance")));
        return 1;
    }
    return 0;
}

bool UPlugView::onKeyDown(const UKeyCode& key)
{
    // A result of 0 from the editor means the key was used and becomes true here; any other
    // result, or no editor, gives false. The character is cut to its low 8 bits.
    return plugView && plugView->keyDown(uint8(key.character), key.virtualKey, key.modifiers) == 0;
}

bool UPlugView::onKeyUp(const UKeyCode& key)
{
    return plugView2 && plugView2->keyUp(uint8(key.character), key.virtualKey, key.modifiers) == 0;
}

void UPlugView::onFocusGained()
{
    UView::onFocusGained();
    if (plugView2)
        plugView2->setFocus(true);
}

void UPlugView::onFocusLost()
{
    UView::onFocusLost();
    if (plugView2)
        plugView2->setFocus(false);
}
