// The X11 backend's window events: the server's events dispatched, exposure,
// configuration, mapping, close requests and windows another client
// destroyed.
#include <algorithm>
#include <cstdio>

#include "platform/window/X11Backend.h"
#include <X11/extensions/Xrandr.h>

namespace tw::platform {

// Another client destroyed one of our server windows: the record stays,
// off screen; nothing is asked of that window again.
bool X11Backend::onOwnWindowDestroyed(Window id)
{
    WindowRef w = windowOfId(id);
    Record* record = w != nullptr ? recordOf(w) : nullptr;
    if (record == nullptr)
        return false;
    record->lost = true;
    record->mapped = false;
    for (auto it = foreignViews.begin(); it != foreignViews.end();)
        it = it->second.owner == w ? foreignViews.erase(it) : std::next(it);
    presenter.forget(id, true);
    windowsById.erase(id);
    if (focusId == id)
        focusId = 0;
    char text[96];
    std::snprintf(text, sizeof(text), "window 0x%lx was destroyed by another client", id);
    noteProtocolError(text);
    return true;
}

void X11Backend::handle(XEvent& event)
{
    if (presenter.handleEvent(event))
        return;
    if (overlays.handleEvent(event))
    {
        onCompositingChanged();
        return;
    }
    if (handleX11ClipboardEvent(display, event))
        return;
    if (handleX11DragEvent(display, event))
        return;
    if (hasRandr && event.type == randrEventBase + RRScreenChangeNotify)
    {
        XRRUpdateConfiguration(&event);
        screensValid = false;
        postDisplayConfigurationChanged();
        return;
    }
    switch (event.type)
    {
    case Expose:
        onExpose(event.xexpose);
        break;
    case ConfigureNotify:
        onConfigure(event.xconfigure);
        break;
    case CreateNotify:
        onChildCreated(event.xcreatewindow);
        break;
    case DestroyNotify:
        if (!onOwnWindowDestroyed(event.xdestroywindow.window))
            forgetForeign(event.xdestroywindow.window);
        break;
    case ReparentNotify:
        onReparent(event.xreparent);
        onForeignReparented(event.xreparent);
        break;
    case MapNotify:
        onMap(event.xmap.window, true);
        break;
    case UnmapNotify:
        onMap(event.xunmap.window, false);
        break;
    case ButtonPress:
    case ButtonRelease:
        onButton(event.xbutton);
        break;
    case MotionNotify:
        onMotion(event.xmotion);
        break;
    case KeyPress:
    case KeyRelease:
        onKey(event.xkey);
        break;
    case FocusIn:
        onFocus(event.xfocus, true);
        break;
    case FocusOut:
        onFocus(event.xfocus, false);
        break;
    case ClientMessage:
        onClientMessage(event.xclient);
        break;
    case PropertyNotify:
        if (event.xproperty.window == root && event.xproperty.atom == atoms.workArea)
            screensValid = false;
        else if (event.xproperty.window == root && event.xproperty.atom == atoms.clientList)
            ownForeignTransients(nullptr);
        else if (event.xproperty.atom == atoms.frameExtents)
            onFrameExtents(event.xproperty.window);
        break;
    case MappingNotify:
        if (event.xmapping.request == MappingModifier || event.xmapping.request == MappingKeyboard)
        {
            XRefreshKeyboardMapping(&event.xmapping);
            readModifierMasks();
        }
        break;
    default:
        break;
    }
}

void X11Backend::onExpose(const XExposeEvent& expose)
{
    WindowRef w = windowOfId(expose.window);
    Record* record = w != nullptr ? recordOf(w) : nullptr;
    if (record == nullptr)
        return;
    if (record->content != 0 && expose.window == record->id)
    {
        record->stripExposed = true;  // the strip above the content window
        return;
    }
    const WindowPortPixels& port = w->port;
    if (port.surface != nullptr && port.width == w->content.width() && port.height == w->content.height())
    {
        record->exposed = true;  // the buffer still holds it: presented again
        return;
    }
    // No pixels of this size yet: the views draw the area.
    if (w->contentView != nullptr)
        setViewNeedsDisplayInRect(w->contentView,
                                  {float(expose.x), float(expose.y), float(expose.width), float(expose.height)},
                                  true);
}

void X11Backend::onConfigure(const XConfigureEvent& configure)
{
    if (configure.event == configure.window && windowOfId(configure.window) == nullptr)
    {
        // A window manager's frame around one of ours moved in the stack.
        for (const auto& [w, record] : records)
            if (record.frame == configure.window && !record.lost)
            {
                restackUnmanaged();
                break;
            }
        return;
    }
    if (configure.event != configure.window)
    {
        // A child inside one of our windows: a foreign view follows it
        // (a notice older than what the view was read from is history).
        auto found = foreignViews.find(configure.window);
        if (found != foreignViews.end() && configure.serial >= found->second.placedSerial)
        {
            FloatRect frame = getViewFrame(found->second.view);
            frame.x = float(configure.x);
            frame.y = float(configure.y);
            frame.width = float(configure.width);
            frame.height = float(configure.height);
            setViewFrame(found->second.view, frame);
        }
        return;
    }
    WindowRef w = windowOfId(configure.window);
    Record* record = w != nullptr ? recordOf(w) : nullptr;
    if (record == nullptr)
        return;
    // A notice the server sent before it handled our latest move or
    // resize tells of bounds we have replaced since: taken for the
    // user's, it would undo ours (and a window shown in between would
    // be drawn at a size nobody asked for). The notice of our own
    // request follows.
    if (configure.serial < record->configureSerial)
        return;
    int x = configure.x;
    int y = configure.y;
    // The server's own notice tells the position in the parent: on the
    // screen while the window stands at the top level, in a reparenting
    // window manager's frame once it is in one (a notice from before the
    // frame came, handled after, still tells the screen's).
    if (!configure.send_event && !record->overrideRedirect && record->frame != 0)
    {
        Window child = 0;
        XTranslateCoordinates(display, configure.window, root, 0, 0, &x, &y, &child);
    }
    // The content lies below the strip of menu titles.
    const ShortRect now{clampShort(y + record->strip), clampShort(x), clampShort(y + configure.height),
                        clampShort(x + configure.width)};
    // The notice of a place we asked for before the latest is old news,
    // which would take the window back there. One the latest asks for
    // too is not: a window asked to the same place twice may be told of
    // it only once (the second ask, to where it stands, can go
    // unanswered, or its notice leave before the server has the ask).
    if (const auto echo = std::find(record->asked.begin(), record->asked.end(), now); echo != record->asked.end())
    {
        const bool latest = now == record->asked.back();
        record->asked.erase(record->asked.begin(), std::next(echo));
        if (!latest)
            return;
    }
    if (now == record->known)
        return;
    record->known = now;
    if (now == w->content)
        return;
    // The user moved or resized the window: the same click events the
    // headless backend posts, carrying the new bounds.
    const bool resized = now.width() != w->content.width() || now.height() != w->content.height();
    // A window the user cannot resize keeps the size the program gave
    // it: a window manager that changed it anyway (a race between its
    // taking the window and our latest size and hints) is asked once
    // for that size again.
    if (resized && (w->attributes & kWindowResizableAttribute) == 0 && !record->sizeAskedAgain)
    {
        record->sizeAskedAgain = true;
        record->known = w->content;
        placeServerWindows(w, *record);
        return;
    }
    EventRef change =
        PlatformEvent::create(kEventClassWindow, resized ? kEventWindowClickResizeRgn : kEventWindowClickDragRgn);
    change->set(kEventParamDirectObject, typeWindowRef, w);
    change->set(kEventParamUserBounds, typeQDRectangle, now);
    post(change);
}

void X11Backend::onMap(Window id, bool mapped)
{
    WindowRef w = windowOfId(id);
    Record* record = w != nullptr ? recordOf(w) : nullptr;
    if (record == nullptr || id != record->id)
        return;  // none of ours, or the content window below a strip
    record->mapped = mapped;
    if (w == outsideClickWindow && !mapped)
        outsideClickWindow = nullptr;  // the server ended the grab with the map
    // A window shown for outside clicks is grabbed for once it is viewable.
    updateOutsideClickGrab();
    if (mapped)
    {
        record->exposed = true;
        if (record->iconic || w->collapsed)
        {
            // The window manager restored it.
            record->iconic = false;
            if (w->collapsed)
                postWindowClick(w, kEventWindowClickCollapseRgn);
        }
        // The front document-layer window (or the active one, or a
        // dialog or panel opened in front of every other) takes the
        // keyboard once it shows; a window manager may decide otherwise.
        const bool front = w == frontManagedWindow();
        if ((w->active || front || w == frontNonFloatingWindow()) && !record->overrideRedirect &&
            takesFocus(w) && focusId != record->id)
            askFocus(record->id);
        // Other programs' dialogs that belong to it stay above it.
        ownForeignTransients(w);
        // A window manager stacks a window as it frames it, maybe below
        // the one it found focused: the front one is raised again.
        if (front && record->frame != 0)
            restack();
        return;
    }
    if (record->expectUnmap)
    {
        record->expectUnmap = false;
        return;
    }
    // Unmapped by someone else while shown: the window manager iconified it.
    if (w->visible && !w->collapsed)
    {
        record->iconic = true;
        postWindowClick(w, kEventWindowClickCollapseRgn);
    }
}

void X11Backend::postWindowClick(WindowRef w, EventKind kind)
{
    EventRef click = PlatformEvent::create(kEventClassWindow, kind);
    click->set(kEventParamDirectObject, typeWindowRef, w);
    post(click);
}

void X11Backend::onClientMessage(const XClientMessageEvent& message)
{
    if (message.message_type != atoms.protocols || message.format != 32)
        return;
    const Atom protocol = Atom(message.data.l[0]);
    if (protocol == atoms.ping)
    {
        XEvent reply{};
        reply.xclient = message;
        reply.xclient.window = root;
        XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
        return;
    }
    if (protocol == atoms.deleteWindow)
        if (WindowRef w = windowOfId(message.window))
            postWindowClick(w, kEventWindowClickCloseRgn);
}

}  // namespace tw::platform
