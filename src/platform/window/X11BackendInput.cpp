// The X11 backend's input: buttons, the wheel, motion and keys as the layer's
// mouse and keyboard events (keys through the input method), the keyboard
// focus asked for and handed on, and the pointer grabs of menus and pop-ups.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/window/X11Backend.h"
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

namespace tw::platform {

FloatPoint X11Backend::toFloat(ShortPoint p)
{
    return {float(p.h), float(p.v)};
}

bool X11Backend::keyPrecedesWindow(WindowRef w, EventRef key)
{
    const Record* record = recordOf(w);
    uint32 down = 0;
    if (record == nullptr || key->get(kEventParamKeyDownSerial, typeUInt32, down) != noErr)
        return false;
    // Serials wrap around; no key is four thousand million requests old.
    return record->shownSerial != 0 && int32(down - uint32(record->shownSerial)) < 0;
}

// Pointer and keys go to the menus while one is open.
void X11Backend::grabInput(WindowRef w)
{
    if (!live())
        return;
    const Record* record = w != nullptr ? recordOf(w) : nullptr;
    if (record == nullptr || record->lost)
    {
        XUngrabPointer(display, CurrentTime);
        XUngrabKeyboard(display, CurrentTime);
        // A pop-up's grab returns once the menu is gone.
        menuGrab = false;
        outsideClickWindow = nullptr;
        updateOutsideClickGrab();
        XFlush(display);
        return;
    }
    menuGrab = true;
    XSync(display, False);  // the menu's window is mapped before it is grabbed
    XGrabPointer(display, record->id, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(display, record->id, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(display);
}

// The modifier bits that Alt and Super are bound to on this server.
void X11Backend::readModifierMasks()
{
    masks = {};
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr)
        return;
    bool foundAlt = false;
    bool foundSuper = false;
    for (int modifier = 3; modifier < 8; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
        {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            if (code == 0)
                continue;
            const KeySym sym = XkbKeycodeToKeysym(display, code, 0, 0);
            if (!foundAlt && (sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L))
            {
                masks.alt = 1u << modifier;
                foundAlt = true;
            }
            if (!foundSuper && (sym == XK_Super_L || sym == XK_Super_R))
            {
                masks.super = 1u << modifier;
                foundSuper = true;
            }
        }
    XFreeModifiermap(map);
}

// The window with the keyboard focus goes (hidden or disposed of): the
// focus goes to the window now active or, without one, to the window it
// belonged to or the front window of ours that takes it, which the
// focus makes active; before the server would hand it to the root. A
// window manager may do the same.
void X11Backend::passFocusOn(WindowRef gone, const Record& record)
{
    if (focusId != record.id && focusAsked != record.id)
        return;
    const auto takes = [this, gone](WindowRef w) {
        const Record* candidate = w != gone && w->valid && w->visible && takesFocus(w) ? recordOf(w) : nullptr;
        return candidate != nullptr && candidate->mapped && !candidate->lost && !candidate->overrideRedirect
                   ? candidate
                   : nullptr;
    };
    const std::vector<WindowRef> order = windowsFrontToBack();
    for (WindowRef w : order)
        if (const Record* next = w->active ? takes(w) : nullptr)
        {
            askFocus(next->id);
            return;
        }
    const Record* next = nullptr;
    if (WindowRef owner = record.owner != 0 ? windowOfId(record.owner) : nullptr)
        next = takes(owner);
    for (auto w = order.begin(); next == nullptr && w != order.end(); ++w)
        next = takes(*w);
    if (next != nullptr)
    {
        askFocus(next->id);
        focusHandedOn = next->id;
    }
}

// The pointer is grabbed for a shown window that takes outside clicks
// (a pop-up), so that a click on no window of ours still reaches it. Our
// own windows keep their events (owner events); a menu's grab comes first.
void X11Backend::updateOutsideClickGrab()
{
    if (!live() || menuGrab)
        return;
    WindowRef wanted = nullptr;
    for (auto& [w, record] : records)
        if (w->valid && w->visible && w->takesOutsideClicks && record.mapped && !record.lost)
        {
            wanted = w;
            if (w == outsideClickWindow)
                break;
        }
    if (wanted == outsideClickWindow)
        return;
    if (wanted == nullptr)
    {
        outsideClickWindow = nullptr;
        XUngrabPointer(display, CurrentTime);
        XFlush(display);
        return;
    }
    const int result =
        XGrabPointer(display, records[wanted].id, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    outsideClickWindow = result == GrabSuccess ? wanted : nullptr;
    XFlush(display);
}

// The top-level server window of one of ours (a key may be reported on
// the content window below a menu strip); the window itself otherwise.
Window X11Backend::topLevelOf(Window id)
{
    WindowRef w = windowOfId(id);
    const Record* record = w != nullptr ? recordOf(w) : nullptr;
    return record != nullptr ? record->id : id;
}

// The input method sees every event first: a key it takes belongs to a
// sequence it composes (a dead key, a compose key), and so does that
// key's release.
bool X11Backend::takenByInputMethod(XEvent& event)
{
    if (!inputMethod.isOpen())
        return false;
    const bool keyEvent = event.type == KeyPress || event.type == KeyRelease;
    const Window window = keyEvent ? topLevelOf(event.xany.window) : event.xany.window;
    if (!inputMethod.filter(event, window))
        return false;
    if (event.type == KeyPress && event.xkey.keycode != 0)
        takenKeys.insert(event.xkey.keycode);
    return true;
}

// Characters the input method committed on their own (the end of a
// compose sequence): a key down and up each, with no key of their own.
// Those outside Mac Roman, and control characters, are refused.
void X11Backend::postCommittedText(const std::u32string& text, uint32 modifiers, unsigned long typedAt)
{
    for (const char32_t c : text)
    {
        const char character = c >= 0x20 && c != 0x7F ? x11keys::macRomanCharacter(c) : 0;
        if (character == 0)
            continue;
        for (const EventKind kind : {kEventRawKeyDown, kEventRawKeyUp})
        {
            EventRef event = PlatformEvent::create(kEventClassKeyboard, kind);
            event->set(kEventParamKeyCode, typeUInt32, x11keys::kUnknownMacKey);
            event->set(kEventParamKeyMacCharCodes, typeChar, character);
            event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
            event->set(kEventParamKeyDownSerial, typeUInt32, uint32(typedAt));
            post(event);
        }
    }
}

void X11Backend::onButton(const XButtonEvent& button)
{
    mouse = {clampShort(button.y_root), clampShort(button.x_root)};
    const uint32 modifiers = x11keys::macModifiers(button.state, masks);
    if (button.button >= 4 && button.button <= 7)
    {
        if (button.type != ButtonPress)
            return;
        // 4 and 5 scroll up and down, 6 and 7 left and right.
        const uint16 axis = button.button <= 5 ? kEventMouseWheelAxisY : kEventMouseWheelAxisX;
        const int32 delta = (button.button == 4 || button.button == 6) ? 1 : -1;
        EventRef wheel = PlatformEvent::create(kEventClassMouse, kEventMouseWheelMoved);
        wheel->set(kEventParamMouseLocation, typeHIPoint, toFloat(mouse));
        wheel->set(kEventParamMouseWheelAxis, typeMouseWheelAxis, axis);
        wheel->set(kEventParamMouseWheelDelta, typeSInt32, delta);
        wheel->set(kEventParamKeyModifiers, typeUInt32, modifiers);
        post(wheel);
        return;
    }
    // X numbers the middle button 2 and the right one 3.
    uint16 macButton = uint16(button.button);
    if (button.button == 2)
        macButton = kEventMouseButtonTertiary;
    else if (button.button == 3)
        macButton = kEventMouseButtonSecondary;
    else if (button.button >= 8)
        macButton = uint16(button.button - 4);
    const uint16 bit = macButton >= 1 && macButton <= 16 ? uint16(1u << (macButton - 1)) : 0;
    const bool down = button.type == ButtonPress;
    uint32 clicks = 1;
    if (down)
    {
        lastUserTime = button.time;
        buttons |= bit;
        const Time interval = Time(getDoubleClickTime()) * 1000 / 60;
        if (macButton == lastClickButton && button.time - lastClickTime <= interval &&
            std::abs(button.x_root - lastClickX) <= 4 && std::abs(button.y_root - lastClickY) <= 4)
            clicks = ++clickCount;
        else
            clickCount = 1;
        lastClickButton = macButton;
        lastClickTime = button.time;
        lastClickX = button.x_root;
        lastClickY = button.y_root;
    }
    else
    {
        buttons &= uint16(~bit);
        clicks = clickCount;
    }
    EventRef event = PlatformEvent::create(kEventClassMouse, down ? kEventMouseDown : kEventMouseUp);
    event->set(kEventParamMouseLocation, typeHIPoint, toFloat(mouse));
    event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
    event->set(kEventParamMouseButton, typeMouseButton, macButton);
    event->set(kEventParamClickCount, typeUInt32, clicks);
    post(event);
}

void X11Backend::onMotion(const XMotionEvent& motion)
{
    mouse = {clampShort(motion.y_root), clampShort(motion.x_root)};
    EventRef event = PlatformEvent::create(kEventClassMouse, buttons != 0 ? kEventMouseDragged : kEventMouseMoved);
    event->set(kEventParamMouseLocation, typeHIPoint, toFloat(mouse));
    event->set(kEventParamKeyModifiers, typeUInt32, x11keys::macModifiers(motion.state, masks));
    post(event);
}

void X11Backend::onKey(XKeyEvent& key)
{
    const bool press = key.type == KeyPress;
    if (press && key.time != CurrentTime)
        lastUserTime = key.time;
    // The release of a key the input method took, or whose character
    // was refused, is not ours either.
    if (!press && (key.keycode == 0 || takenKeys.erase(key.keycode) > 0))
        return;
    // A method server hands back the keys it does not use: such a press
    // is ours after all.
    if (press)
        takenKeys.erase(key.keycode);
    if (!press && !detectableRepeat && XEventsQueued(display, QueuedAfterReading) > 0)
    {
        // Without detectable repeat a held key sends release and press
        // pairs with one time stamp: the release is dropped.
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time)
            return;
    }
    const KeySym base = XkbKeycodeToKeysym(display, KeyCode(key.keycode), 0, 0);
    KeySym macKeySym = base;
    const KeySym shifted = XkbKeycodeToKeysym(display, KeyCode(key.keycode), 0, 1);
    if (shifted >= XK_KP_Space && shifted <= XK_KP_9)
        macKeySym = shifted;  // the keypad's own key rather than its navigation meaning
    const uint32 macKey = x11keys::macKeyCode(macKeySym);

    if (const unsigned int bit = x11keys::modifierMaskOfKey(base, masks); bit != 0)
    {
        unsigned int state = key.state;
        if (bit == LockMask)
            state = press ? (state ^ LockMask) : state;
        else
            state = press ? (state | bit) : (state & ~bit);
        EventRef changed = PlatformEvent::create(kEventClassKeyboard, kEventRawKeyModifiersChanged);
        changed->set(kEventParamKeyModifiers, typeUInt32, x11keys::macModifiers(state, masks));
        post(changed);
        return;
    }

    const uint32 modifiers = x11keys::macModifiers(key.state, masks);
    // Typed text comes through the input method, with shift and lock
    // alone: with Control, Alt or Super the key is a command, named by its
    // plain character below.
    char typed = 0;
    if (press && (key.state & (ControlMask | masks.alt | masks.super)) == 0)
    {
        std::string utf8;
        KeySym symbol = NoSymbol;
        std::u32string text;
        if (inputMethod.lookup(key, topLevelOf(key.window), utf8, symbol) && decodeUtf8(utf8.c_str(), text) &&
            !text.empty())
        {
            if (key.keycode == 0 || text.size() > 1)
            {
                // Text of the method's own rather than of this key.
                postCommittedText(text, modifiers, key.serial);
                if (key.keycode != 0)
                    takenKeys.insert(key.keycode);
                return;
            }
            if (text[0] >= 0x20 && text[0] != 0x7F)
            {
                typed = x11keys::macRomanCharacter(text[0]);
                if (typed == 0)
                {
                    // A character the framework's encoding cannot hold:
                    // refused, as the edit field refuses it.
                    takenKeys.insert(key.keycode);
                    return;
                }
            }
        }
        else if (key.keycode == 0)
            return;
    }
    else if (key.keycode == 0)
        return;

    EventKind kind = kEventRawKeyUp;
    unsigned long downAt = key.serial;  // a release of a key held since before a focus change: its own
    if (press)
    {
        const auto [held, first] = keysDown.try_emplace(key.keycode, key.serial);
        kind = first ? kEventRawKeyDown : kEventRawKeyRepeat;
        downAt = held->second;
    }
    else if (auto held = keysDown.find(key.keycode); held != keysDown.end())
    {
        downAt = held->second;
        keysDown.erase(held);
    }

    // Otherwise the character comes from shift and lock alone: Control
    // is the command key, and a command key gives the plain character.
    char character = typed;
    if (character == 0)
    {
        XKeyEvent plain = key;
        plain.state &= ~(ControlMask | masks.alt | masks.super);
        KeySym withShift = 0;
        char latin[8] = {};
        XLookupString(&plain, latin, int(sizeof(latin)), &withShift, nullptr);
        if (withShift == NoSymbol)
            withShift = base;
        character = x11keys::macCharCode(withShift, macKey, modifiers);
    }

    EventRef event = PlatformEvent::create(kEventClassKeyboard, kind);
    event->set(kEventParamKeyCode, typeUInt32, macKey);
    event->set(kEventParamKeyMacCharCodes, typeChar, character);
    event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
    event->set(kEventParamKeyDownSerial, typeUInt32, uint32(downAt));
    post(event);
}

void X11Backend::onFocus(const XFocusChangeEvent& focus, bool in)
{
    if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab || focus.detail == NotifyPointer ||
        focus.detail == NotifyInferior)
        return;
    WindowRef w = windowOfId(focus.window);
    if (w == nullptr)
        return;
    inputMethod.focusChanged(topLevelOf(focus.window), in);
    if (in)
    {
        focusId = focus.window;
        // A focus change from before our latest request is old news:
        // the server gives the keyboard on to the window we asked for.
        if (focusAsked != 0 && focus.serial < focusAskedSerial)
            return;
        // The focus we asked for arrives after the program made another
        // window active (a window shown, then an alert over it before the
        // server answered): old news too, which must not bring the first
        // window back over the one now active. The keyboard goes on to
        // that one (once it is mapped, its map asks for it). A window
        // that takes the keyboard without being made active (a panel in
        // front of the document windows) keeps what it asked for while
        // no window was made active since.
        const bool ours = focusAsked != 0 && focusAsked == focus.window;
        const bool overtaken = activations != focusAskedActivations;
        // The focus handed on from a window that went: the window that
        // has it becomes the active one, unless the program made another
        // one active since (an alert shown right after a dialog closed).
        const bool handedOn =
            ours && focusHandedOn == focus.window && std::none_of(records.begin(), records.end(), [w](const auto& entry) {
                const WindowRef other = entry.first;
                return other != w && other->valid && other->active && !entry.second.overrideRedirect &&
                       takesFocus(other);
            });
        focusAsked = 0;
        focusHandedOn = 0;
        if (ours && !w->active && !handedOn && overtaken)
        {
            for (auto& [other, record] : records)
                if (other->active && other->valid && record.mapped && !record.lost && !record.overrideRedirect &&
                    takesFocus(other))
                    askFocus(record.id);
            return;
        }
        if (!w->active && (w->attributes & kWindowNoActivatesAttribute) == 0)
            selectWindow(w);
        return;
    }
    if (focusId == focus.window)
        focusId = 0;
    // Keys held when the focus left are released elsewhere.
    keysDown.clear();
    takenKeys.clear();
}

// The keyboard focus asked of the server for one of our windows; its
// answer (a focus-in event) is told apart from other focus changes by
// the window and the request's serial number.
void X11Backend::askFocus(Window id)
{
    focusAsked = id;
    focusHandedOn = 0;
    focusAskedSerial = NextRequest(display);
    focusAskedActivations = activations;
    XSetInputFocus(display, id, RevertToParent, CurrentTime);
}

}  // namespace tw::platform
