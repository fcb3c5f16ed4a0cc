// The controller's keys: where a key goes, keyboard navigation with Tab and
// the arrows, the modifier keys and the user's cancel request.
#include "frame/IFocusNavigator.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"
#include "platform/window/Cursors.h"
#include "platform/window/ModalLoops.h"

namespace tp = tw::platform;

// moveFocus passes this id to queryInterface on each ancestor it climbs through, so a container
// that answers to it chooses the next focus view itself.
constinit const FUID IFocusNavigator::iid(0xA9D4A813, 0x05094B36, 0x99B1F571, 0xE4E8769A);

namespace {

// Virtual keys of the navigation.
constexpr uint8 kTabKey = 2;
constexpr uint8 kLeftArrowKey = 11;
constexpr uint8 kUpArrowKey = 12;
constexpr uint8 kRightArrowKey = 13;
constexpr uint8 kDownArrowKey = 14;
constexpr uint8 kPageUpKey = 15;
constexpr uint8 kPageDownKey = 16;
// The modifier keys pressed alone.
constexpr uint8 kShiftAloneKey = 54;
constexpr uint8 kOptionAloneKey = 56;

// Test handed to the view searches in moveFocus; the unused pointer is there only to fit their
// callback signature.
bool isFocusCandidate(UView* view, void*)
{
    return view->isFocusable() && view->isVisible() && view->isEnabled();
}

bool isModifierKeyAlone(const UKeyCode& key)
{
    // Codes 54 to 56 count, both ends included, and only with no character: code 55 with character
    // 0 passes, while the same code with a character is an ordinary key.
    return key.character == 0 && key.virtualKey >= kShiftAloneKey && key.virtualKey <= kOptionAloneKey;
}

}  // namespace

// ---- key dispatch ------------------------------------------------------------------------------

UView* UController::findKeyTarget(UView* root, const UPoint& global)
{
    // The deepest view under the point, for keys that belong to the mouse.
    UView* deepest = nullptr;
    // Each round goes one level down. Once a view contains the point, its siblings are no longer
    // considered, even if nothing inside it matches. With no match at the first level the answer
    // is the root itself.
    UView* container = root;
    while (container) {
        UView* inner = nullptr;
        // Walks from the last subview backwards, so where siblings overlap the top-most one wins.
        for (UView* view = container->getLastSubView(); view; view = container->getPreviousSubView(view)) {
            UPoint local(global);
            view->globalToLocal(local);
            if (view->isVisible() && view->containsPoint(local)) {
                inner = view;
                break;
            }
        }
        if (inner)
            deepest = inner;
        container = inner;
    }
    return deepest ? deepest : root;
}

// Offers a lone modifier key to the views under the mouse instead of the focus view. False leaves
// the key to the remaining steps of dispatchKeyDown or dispatchKeyUp.
bool UController::routeModifierKeyAlone(UWindow* front, const UKeyCode& key, bool down)
{
    if (!front || !isModifierKeyAlone(key))
        return false;
    UPoint mouse;
    getMouseLocation(mouse);
    if (!front->containsGlobalPoint(mouse))
        return false;
    // Starts at the deepest view and climbs through the parents until one takes the key. The
    // window is asked last, and the check after the call keeps the climb from leaving it.
    for (UView* view = findKeyTarget(front, mouse); view; view = view->getParent()) {
        if (down ? view->onKeyDown(key) : view->onKeyUp(key))
            return true;
        if (view == front)
            break;
    }
    return false;
}

// Offers the key to one receiver after another and stops at the first that takes it, so the order
// of the steps is the priority. True means the key is used up.
bool UController::dispatchKeyDown(const UKeyCode& key)
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    UWindow* front = theDesktop ? theDesktop->getFrontDocumentWindow() : nullptr;
    if (routeModifierKeyAlone(front, key, true))
        return true;
    // The focus view comes before the navigation below, so a view that needs Tab or the arrows for
    // itself can take them.
    if (focusView && focusView->onKeyDown(key))
        return true;
    if (onKeyDown(key))
        return true;
    if (UWindow* modal = theDesktop ? theDesktop->getModalWindow() : nullptr; modal && modal->onKeyDown(key))
        return true;
    if (blockingWindow)
        return true;  // keys go nowhere while a window blocks the application
    // While a modal window runs, what it and its views left goes nowhere:
    // the windows below it, the application's menus and its key commands
    // wait until it is answered (a File command would open its dialog over
    // the one the user must answer first).
    if (modalLoopActive)
        return false;
    // The window's own views come before its menu bar, and both before the application's
    // shortcuts, so a window can override a key command.
    if (front) {
        if (front->onKeyDown(key))
            return true;
        if (UMenuBar* own = front->getMenuBar(); own && own->performShortcut(key))
            return true;
    }
    if (UWindow* fullScreen = theDesktop ? theDesktop->getFrontFullScreenWindow() : nullptr;
        fullScreen && fullScreen->onKeyDown(key))
        return true;
    return application && application->handleShortcut(key);
}

// Mirrors the order of dispatchKeyDown without navigation and menu shortcuts, which act on the
// press alone.
bool UController::dispatchKeyUp(const UKeyCode& key)
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    UWindow* front = theDesktop ? theDesktop->getFrontDocumentWindow() : nullptr;
    if (routeModifierKeyAlone(front, key, false))
        return true;
    if (focusView && focusView->onKeyUp(key))
        return true;
    if (UWindow* modal = theDesktop ? theDesktop->getModalWindow() : nullptr; modal && modal->onKeyUp(key))
        return true;
    return front && front->onKeyUp(key);
}

// ---- keyboard navigation -----------------------------------------------------------------------

bool UController::onKeyDown(const UKeyCode& key)
{
    // Shift is left out of this test because Shift with Tab moves backwards.
    if (key.modifiers & (UKeyCode::kOption | UKeyCode::kCommand | UKeyCode::kControl))
        return false;
    const uint8 virtualKey = key.virtualKey;
    // A text being edited shares its navigation keys with what holds it (a
    // list may move its selection).
    if (focusView && focusView == editView &&
        (virtualKey == kTabKey || virtualKey == kUpArrowKey || virtualKey == kDownArrowKey ||
         virtualKey == kPageUpKey || virtualKey == kPageDownKey))
        if (UView* parent = editView->getParent(); parent && parent->onKeyDown(key))
            return true;
    // Up, Down and the page keys move no focus here; unless the parent of the edited text took
    // them above, they go on to the later steps of dispatchKeyDown.
    switch (virtualKey) {
    case kTabKey:
        return moveFocus((key.modifiers & UKeyCode::kShift) == 0, false);
    case kLeftArrowKey:
        return moveFocus(false, true);
    case kRightArrowKey:
        return moveFocus(true, true);
    default:
        return false;
    }
}

// Tab passes withinContainer as false and may cross the whole window; the left and right arrows
// pass true and stay among the views of one container. False means the focus did not move, and the
// key stays unused.
bool UController::moveFocus(bool forward, bool withinContainer)
{
    // With no focus yet, Tab in either direction picks the first candidate of the modal window, or
    // else of the front document window. The arrows need a starting view and do nothing.
    if (!focusView) {
        if (withinContainer)
            return false;
        UDesktop* theDesktop = UDesktop::getDesktop();
        UWindow* window = theDesktop ? theDesktop->getModalWindow() : nullptr;
        if (!window && theDesktop)
            window = theDesktop->getFrontDocumentWindow();
        UView* first = window ? window->firstViewThat(isFocusCandidate, nullptr) : nullptr;
        if (!first)
            return false;
        setFocusView(first);
        return true;
    }
    // Arrows move the focus only away from controls; other views keep it.
    if (withinContainer && !focusView->isKindOf("UControl"))
        return false;

    UView* const current = focusView;
    UView* const window = current->getWindow();
    UView* result = nullptr;
    // The nearest ancestor is asked first, and the first one to name a view decides. A null answer
    // passes the question further up, as far as the window.
    for (UView* ancestor = current->getParent(); ancestor && !result; ancestor = ancestor->getParent()) {
        void* face = nullptr;
        if (ancestor->queryInterface(IFocusNavigator::iid.bytes(), &face) != 0 || !face)
            continue;
        auto* navigator = static_cast<IFocusNavigator*>(face);
        result = navigator->getNextFocusView(current, forward);
        // Gives back the reference that queryInterface handed out.
        navigator->release();
        // kClearFocus is a marker and not a real view, so it must not be dereferenced here; it
        // goes on to setFocusView as it is.
        if (result && result != kClearFocus) {
            URect whole;
            result->getLocalRect(whole);
            result->scrollRectIntoView(whole);
        }
        if (ancestor == window)
            break;
    }

    // No navigator answered: search past the current view in its container, then climb.
    if (!result) {
        UView* container = current->getParent();
        UView* anchor = current;
        while (container && !result) {
            result = forward ? container->nextViewThat(isFocusCandidate, nullptr, anchor)
                             : container->previousViewThat(isFocusCandidate, nullptr, anchor);
            if (result || withinContainer || container == window)
                break;
            // The container just searched becomes the anchor, so the next level continues from it
            // instead of starting over.
            anchor = container;
            container = container->getParent();
        }
        if (!result) {
            // Around to the other end of the container, or of the window.
            UView* scope = withinContainer ? current->getParent() : window;
            if (scope)
                result = forward ? scope->firstViewThat(isFocusCandidate, nullptr)
                                 : scope->lastViewThat(isFocusCandidate, nullptr);
        }
    }

    // With a single candidate the wrap-around finds the current view again, which counts as no
    // move.
    if (!result || result == current)
        return false;
    setFocusView(result);
    return true;
}

// ---- modifier keys and cancelling ----------------------------------------------------------------

void UController::setKeyModifier(int32 bits, bool on)
{
    const int32 modifiers = getKeyModifiers();
    // With modifiers 5 and bits 4, switching off leaves 1; switching on again gives 5.
    setKeyModifiers(on ? (modifiers | bits) : (modifiers & ~bits));
}

// Replaces the whole stored state with what the keyboard reports now, so bits set through
// setKeyModifier do not outlast this call.
int32 UController::updateKeyModifiers()
{
    const int32 modifiers = UCarbonEventHandler::translateModifiers(tp::getCurrentKeyModifiers());
    setKeyModifiers(modifiers);
    return modifiers;
}

bool UController::isUserCancel()
{
    return tp::checkEventQueueForUserCancel();
}

bool UController::takeClick()
{
    return tp::checkEventQueueForMouseDown();
}

void UController::waitForKey(UKeyCode& key)
{
    // Without an event handler this returns at once and leaves the key as the caller passed it.
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->waitForKey(key);
}
