// Text input through an X input method: dead keys, compose sequences and
// input-method servers.
#include "platform/window/EditField.h"
#include "platform/window/X11Keys.h"

// Xlib's headers define None, True, Status and the like as macros: they come
// after every header of ours.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/window/X11InputMethod.h"

namespace tw::platform {

namespace {

// The styles we can serve, best first: the method shows any pre-edit and
// status itself, or there is none.
constexpr unsigned long kUsableStyles[] = {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone};

XIM openMethodWithModifiers(Display* display, const char* modifiers)
{
    if (XSetLocaleModifiers(modifiers) == nullptr)
        return nullptr;
    return XOpenIM(display, nullptr, nullptr, nullptr);
}

}  // namespace

bool X11InputMethod::connect(Display* newDisplay)
{
    disconnect(display != nullptr);
    display = newDisplay;
    if (!XSupportsLocale())
        return false;
    // The method XMODIFIERS names; where its server does not answer, Xlib's
    // own, which knows the dead keys and the compose sequences.
    method = openMethodWithModifiers(display, "");
    if (method == nullptr)
        method = openMethodWithModifiers(display, "@im=none");
    if (method == nullptr)
        return false;
    XIMStyles* styles = nullptr;
    if (XGetIMValues(method, XNQueryInputStyle, &styles, nullptr) == nullptr && styles != nullptr)
    {
        for (const unsigned long wanted : kUsableStyles)
        {
            for (unsigned short i = 0; i < styles->count_styles && style == 0; ++i)
                if (styles->supported_styles[i] == wanted)
                    style = wanted;
            if (style != 0)
                break;
        }
    }
    if (styles != nullptr)
        XFree(styles);
    if (style == 0)
    {
        XCloseIM(method);
        method = nullptr;
        return false;
    }
    // A method server that ends takes its contexts with it.
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), &X11InputMethod::onMethodDestroyed};
    XSetIMValues(method, XNDestroyCallback, &destroyed, nullptr);
    return true;
}

void X11InputMethod::disconnect(bool live)
{
    if (live && method != nullptr)
    {
        for (auto& [window, context] : contexts)
            XDestroyIC(context);
        XCloseIM(method);
    }
    contexts.clear();
    method = nullptr;
    style = 0;
    display = nullptr;
}

void X11InputMethod::onMethodDestroyed(XIM, XPointer self, XPointer)
{
    auto* owner = reinterpret_cast<X11InputMethod*>(self);
    owner->contexts.clear();  // gone with the method
    owner->method = nullptr;
    owner->style = 0;
}

XIC X11InputMethod::contextOf(Window window)
{
    if (method == nullptr || window == 0)
        return nullptr;
    if (auto found = contexts.find(window); found != contexts.end())
        return found->second;
    XIC context = XCreateIC(method, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (context == nullptr)
        return nullptr;
    // The method may want events the window does not ask for yet.
    unsigned long wanted = 0;
    XWindowAttributes attributes{};
    if (XGetICValues(context, XNFilterEvents, &wanted, nullptr) == nullptr && wanted != 0 &&
        XGetWindowAttributes(display, window, &attributes) != 0 &&
        (long(wanted) & ~attributes.your_event_mask) != 0)
        XSelectInput(display, window, attributes.your_event_mask | long(wanted));
    contexts.emplace(window, context);
    return context;
}

void X11InputMethod::focusChanged(Window window, bool in)
{
    if (in)
    {
        if (XIC context = contextOf(window))
            XSetICFocus(context);
        return;
    }
    if (auto found = contexts.find(window); found != contexts.end())
        XUnsetICFocus(found->second);
}

void X11InputMethod::forget(Window window)
{
    auto found = contexts.find(window);
    if (found == contexts.end())
        return;
    if (method != nullptr)
        XDestroyIC(found->second);
    contexts.erase(found);
}

bool X11InputMethod::filter(XEvent& event, Window window)
{
    if (method == nullptr)
        return false;
    return XFilterEvent(&event, window) == True;
}

bool X11InputMethod::lookup(XKeyEvent& key, Window window, std::string& utf8, KeySym& keysym)
{
    utf8.clear();
    keysym = NoSymbol;
    if (key.type != KeyPress)
        return false;
    auto found = method != nullptr ? contexts.find(window) : contexts.end();
    if (found == contexts.end())
    {
        // Without a method the keysym is the text, as it is for every plain
        // key with one.
        char latin[8] = {};
        XLookupString(&key, latin, int(sizeof(latin)), &keysym, nullptr);
        const char32_t character = x11keys::characterOfKeysym(keysym);
        if (character == 0)
            return false;
        utf8 = encodeUtf8(std::u32string(1, character));
        return true;
    }
    char buffer[64];
    Status status = 0;
    int length = Xutf8LookupString(found->second, &key, buffer, int(sizeof(buffer)), &keysym, &status);
    if (status == XBufferOverflow)
    {
        // A long commit: asked again with room for it (the method keeps it).
        std::string longer(size_t(length), '\0');
        length = Xutf8LookupString(found->second, &key, longer.data(), length, &keysym, &status);
        if ((status == XLookupChars || status == XLookupBoth) && length > 0)
            utf8.assign(longer.data(), size_t(length));
    }
    else if ((status == XLookupChars || status == XLookupBoth) && length > 0)
        utf8.assign(buffer, size_t(length));
    if (status != XLookupKeySym && status != XLookupBoth)
        keysym = NoSymbol;
    return !utf8.empty();
}

}  // namespace tw::platform
