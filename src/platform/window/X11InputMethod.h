#pragma once
#include <string>
#include <unordered_map>

#include "core/FTypes.h"

// Xlib's headers define None, True, Status and the like as macros: include
// this header after every other header of ours.
#include <X11/Xlib.h>

namespace tw::platform {

// Text input of the X11 backend through an input method, so that dead keys,
// compose sequences and input-method servers reach the program as composed
// characters: one input method per connection (the server that XMODIFIERS
// names, else Xlib's own compose tables), one input context per top-level
// window, made when the window first takes the keyboard focus. Every event
// passes filter() before the backend handles it: what the method takes
// (the keys of a sequence in progress) is not the backend's. Where no method
// can be opened, or its server goes away, lookups fall back to the key's own
// keysym, which gives the same characters for plain keys.
// Main thread only, on the backend's connection.
class X11InputMethod
{
public:
    X11InputMethod() = default;
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // Opens the method on a new connection; false when none could be opened.
    bool connect(Display* display);
    // Forgets the method and every context; `live` says whether the server
    // can still be told.
    void disconnect(bool live);
    bool isOpen() const { return method != nullptr; }

    // A window's keyboard focus came or went: its context follows.
    void focusChanged(Window window, bool in);
    // The window is destroyed: its context goes first.
    void forget(Window window);

    // True when the method took the event; `window` is the top-level window
    // whose context the event belongs to (a key reported on a child of it).
    bool filter(XEvent& event, Window window);

    // The text a key press gives, as UTF-8: through the window's context
    // while it has one, else from the key's keysym (with the event's own
    // modifiers). False when the key gives no text; `keysym` is the key's
    // symbol either way (NoSymbol for text the method committed alone).
    bool lookup(XKeyEvent& key, Window window, std::string& utf8, KeySym& keysym);

private:
    static void onMethodDestroyed(XIM destroyed, XPointer self, XPointer);
    XIC contextOf(Window window);

    Display* display = nullptr;
    XIM method = nullptr;
    unsigned long style = 0;  // XIMStyle: no preedit or status drawn by us
    std::unordered_map<Window, XIC> contexts;
};

}  // namespace tw::platform
