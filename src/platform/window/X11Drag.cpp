/*
 * Runs both ends of a drag and drop. Events of the connection come in through handleX11DragEvent,
 * which feeds either the drag another client has brought over one of our windows or the one
 * x11TrackDrag is running. The incoming side keeps one static record, built on enter, refreshed by
 * positions and disposed of on leave or drop. The outgoing side lives on x11TrackDrag's stack and
 * is reached through the pointer active while its loop runs; pointer moves pick the target, and
 * the peer's answers come back as client messages to a helper window. This state is shared without
 * a lock, so everything here belongs on one thread.
 */
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/UnicodeText.h"
#include "platform/window/Cursors.h"
#include "platform/window/DragInternals.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/X11Windowing.h"
#include "platform/window/XdndProtocol.h"

#include "platform/window/X11Drag.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

// XDND version 5. As a target, each top-level window carries XdndAware; a
// drag from another client becomes a drag record whose items are read from
// XdndSelection (a text/uri-list gives one item per URI) and goes to the
// window's root view as the layer's control drag events. As a source, the
// pointer is grabbed and a nested loop runs the program's timers and idle
// work: over our own windows the drag stays in this process (the events go
// straight to their root views), over another client's XdndAware window the
// protocol's messages go out and XdndSelection is served from the drag's
// flavours. Large transfers (INCR) are neither served nor read: a flavour
// must fit in one property, and no more than kDragFlavorMaxBytes.

namespace tw::platform {

namespace {

using Clock = std::chrono::steady_clock;
// The longest readSelection waits for the selection's owner. The wait blocks its caller, so a
// silent peer costs about this much for each flavour asked of it.
constexpr auto kAnswerTime = std::chrono::milliseconds(1500);
// Counted from the moment the drop is sent; when it runs out, the tracking loop stops and the
// result stays kUserCanceledErr.
constexpr auto kFinishTime = std::chrono::milliseconds(3000);

struct Atoms
{
    Atom aware, enter, position, status, leave, drop, finished, selection, typeList;
    Atom actionCopy, actionMove, uriList, textUtf8, utf8String, targets, transfer;
};

// Atom numbers belong to a server, so the table is kept for one connection and filled again when
// another display is passed.
Atoms& atomsOf(Display* display)
{
    static Display* known = nullptr;
    static Atoms atoms{};
    if (known == display)
        return atoms;
    // This list and fields below are parallel: the nth name fills the nth field. A new atom needs
    // an entry at the same place in both, or the later fields take their neighbours' atoms.
    const char* names[] = {"XdndAware",      "XdndEnter",        "XdndPosition",   "XdndStatus",
                           "XdndLeave",      "XdndDrop",         "XdndFinished",   "XdndSelection",
                           "XdndTypeList",   "XdndActionCopy",   "XdndActionMove", "text/uri-list",
                           "text/plain;charset=utf-8", "UTF8_STRING", "TARGETS",   "TW_XDND_DATA"};
    Atom values[std::size(names)] = {};
    // One call fetches all the atoms together. False makes the server create names it does not
    // know yet, so none comes back as None merely for being new.
    XInternAtoms(display, const_cast<char**>(names), int(std::size(names)), False, values);
    Atom* fields[] = {&atoms.aware,      &atoms.enter,      &atoms.position,  &atoms.status,
                      &atoms.leave,      &atoms.drop,       &atoms.finished,  &atoms.selection,
                      &atoms.typeList,   &atoms.actionCopy, &atoms.actionMove, &atoms.uriList,
                      &atoms.textUtf8,   &atoms.utf8String, &atoms.targets,   &atoms.transfer};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = values[i];
    known = display;
    return atoms;
}

std::string atomName(Display* display, Atom atom)
{
    // None is no atom: asking the server for its name would raise a protocol error instead of
    // returning null.
    if (atom == None)
        return {};
    char* name = XGetAtomName(display, atom);
    if (!name)
        return {};
    std::string text(name);
    XFree(name);
    return text;
}

// A property of 32-bit atoms (at most `most` of them); empty when missing
// or of another form.
std::vector<unsigned long> readAtoms(Display* display, Window window, Atom property, long most)
{
    std::vector<unsigned long> atoms;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so most is the number of atoms. If the property has a
    // type other than XA_ATOM the call still succeeds but delivers no items, and the list stays
    // empty.
    if (XGetWindowProperty(display, window, property, 0, most, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
    {
        // Xlib hands over 32-bit items as longs, eight bytes each on a 64-bit system, so the array
        // must be read as unsigned long and not as a 32-bit type.
        const auto* list = reinterpret_cast<const unsigned long*>(data);
        atoms.assign(list, list + count);
    }
    if (data)
        XFree(data);
    return atoms;
}

// Our window record of a server window, or null for another client's.
WindowRef ownWindowOf(Window id)
{
    // targetAt returns 0 for "no target" and onPointer passes it on to here; it must not match a
    // record whose windowId is 0.
    if (id == 0)
        return nullptr;
    for (WindowRef window : windowsFrontToBack())
        if (X11Windowing::windowId(window) == id)
            return window;
    return nullptr;
}

// Sends one protocol message as five longs. The message's source field is the sender's own window
// in every message sent here: the helper when we are the source, the window dragged over when we
// are the target.
void sendMessage(Display* display, Window to, Atom type, const xdnd::Message& message)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    long data[5];
    xdnd::encode(message, data);
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events that client selected. The flush matters because the caller may next wait for the
    // answer.
    XSendEvent(display, to, False, NoEventMask, &event);
    XFlush(display);
}

// --- Text between the framework's 8-bit form and UTF-8 ---

std::string utf8FromFramework(const std::string& bytes)
{
    UnicodeText* text = UnicodeText::createWithBytes(bytes.data(), int32(bytes.size()), encoding::macRoman);
    if (!text)
        return {};
    // Mac Roman's characters all lie below U+10000 and take at most three bytes each in UTF-8; one
    // more byte holds the terminator. Ten characters get 31 bytes.
    std::vector<char> buffer(size_t(text->getLength()) * 3 + 1);
    std::string utf8;
    if (text->getCString(buffer.data(), int32(buffer.size()), encoding::utf8))
        utf8 = buffer.data();
    text->release();
    return utf8;
}

// Characters the framework's encoding lacks become "?".
std::string frameworkFromUtf8(const std::string& bytes)
{
    UnicodeText* text = UnicodeText::createWithBytes(bytes.data(), int32(bytes.size()), encoding::utf8);
    if (!text)
        return {};
    std::string out;
    // Each character is converted by itself, so one that has no Mac Roman form costs only its own
    // place and the rest of the text survives. A "é" gives the single byte 0x8E.
    for (int32 i = 0; i < text->getLength(); ++i)
    {
        UnicodeText* one = UnicodeText::createWithCharacters(text->getCharacters() + i, 1);
        char buffer[8] = {};
        out += (one && one->getCString(buffer, sizeof buffer, encoding::macRoman) && buffer[0]) ? buffer[0] : '?';
        if (one)
            one->release();
    }
    text->release();
    return out;
}

// --- Reading XdndSelection (as a target) ---

Bool isSelectionNotify(Display*, XEvent* event, XPointer argument)
{
    // Predicate for XCheckIfEvent, which runs it inside Xlib: it must not call Xlib itself. The
    // argument points at the requestor window, which has to outlive the call.
    const auto* window = reinterpret_cast<const Window*>(argument);
    return event->type == SelectionNotify && event->xselection.requestor == *window;
}

// The selection converted to target, written to our window's property; the
// size is checked before the bytes are fetched.
bool readSelection(Display* display, Window window, Atom target, Time time, std::string& bytes)
{
    Atoms& a = atomsOf(display);
    // A value left from an earlier transfer would otherwise be read as this answer.
    XDeleteProperty(display, window, a.transfer);
    XConvertSelection(display, a.selection, target, a.transfer, window, time);
    XFlush(display);
    const auto deadline = Clock::now() + kAnswerTime;
    XEvent event;
    Window requestor = window;
    bool answered = false;
    while (Clock::now() < deadline)
    {
        // Checked before the poll, since the answer may already sit in Xlib's queue, where a poll
        // on the socket would not see it. Only the matching event is taken; the others keep their
        // order for the main loop.
        if (XCheckIfEvent(display, &event, isSelectionNotify, reinterpret_cast<XPointer>(&requestor)))
        {
            answered = true;
            break;
        }
        // Sleeps until the connection has bytes or 20 ms have passed, so the deadline is looked at
        // regularly and the wait does not spin.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, 20);
    }
    // A property of None is the owner's way of refusing the conversion.
    if (!answered || event.xselection.property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reading zero units fetches no data but reports the type, the format and, in after, the whole
    // size in bytes.
    if (XGetWindowProperty(display, window, a.transfer, 0, 0, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return false;
    if (data)
        XFree(data);
    data = nullptr;
    // Type None means the property is missing. An INCR announcement has format 32, so it ends here
    // as well.
    if (type == None || format != 8 || after > kDragFlavorMaxBytes)
    {
        XDeleteProperty(display, window, a.transfer);
        return false;
    }
    // The length is in four-byte units, rounded up: for 10 bytes (10 + 3) / 4 gives 3 units,
    // enough for 12. True deletes the property once it has been read to its end.
    if (XGetWindowProperty(display, window, a.transfer, 0, long((after + 3) / 4), True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
        return false;
    // Tested again because the property could change between the two reads; anything left in after
    // means the data are incomplete.
    const bool whole = format == 8 && after == 0 && (data != nullptr || count == 0);
    if (whole)
        bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return whole;
}

// --- The drag from another client over one of our windows ---

struct Incoming
{
    Window source = 0;
    Window target = 0;
    WindowRef window = nullptr;
    // Owned by this record and disposed of by endIncoming; non-null exactly while a foreign drag
    // is over one of our windows.
    DragRef drag = nullptr;
    // Set by the first position message, because the enter message carries no pointer location.
    // Our window gets a Leave event only if it has had its Enter.
    bool entered = false;
    bool accepted = false;
    Atom action = None;
};

Incoming& incoming()
{
    static Incoming state;
    return state;
}

// Ends the foreign drag, if there is one. With drag back at null, late position, leave and drop
// messages from the old source fail their first check and are ignored.
void endIncoming()
{
    Incoming& in = incoming();
    if (in.drag)
        disposeDrag(in.drag);
    in = Incoming{};
}

// The enter message has room for three types; a source with more sets a flag and lists them in a
// property on its own window. If that property is missing the result is empty, and the drag gets
// no flavours.
std::vector<Atom> typesOf(Display* display, const xdnd::Message& enter)
{
    if (!enter.moreTypes)
        return std::vector<Atom>(enter.types.begin(), enter.types.end());
    const std::vector<unsigned long> listed =
        readAtoms(display, Window(enter.source), atomsOf(display).typeList, long(xdnd::kMaxTypes));
    return std::vector<Atom>(listed.begin(), listed.end());
}

void onEnter(Display* display, const XClientMessageEvent& message)
{
    long data[5];
    for (int i = 0; i < 5; ++i)
        data[i] = message.data.l[i];
    const xdnd::Message enter = xdnd::decode(xdnd::MessageKind::kEnter, data);
    WindowRef window = ownWindowOf(message.window);
    if (!window || enter.version < 3 || enter.source == 0)
        return;
    // A source that vanished without a leave message has left its record behind; the new enter
    // replaces it.
    endIncoming();
    Incoming& in = incoming();
    in.source = Window(enter.source);
    in.target = message.window;
    in.window = window;
    in.drag = newDrag();
    Atoms& a = atomsOf(display);
    const std::vector<Atom> types = typesOf(display, enter);
    DragRef drag = in.drag;
    if (std::find(types.begin(), types.end(), a.uriList) != types.end())
    {
        // One item for each URI: the list is read now, the items are known
        // only from it.
        std::string list;
        // Items are numbered from 1 in list order: two URIs become items 1 and 2. If the read
        // fails the drag goes on without items.
        if (readSelection(display, message.window, a.uriList, CurrentTime, list))
        {
            DragItemRef item = 1;
            for (const std::string& uri : xdnd::splitUriList(list))
                addDragItemFlavor(drag, item++, kFlavorFileURL, uri.data(), uri.size(), 0);
        }
        // The other types offered beside a URI list are not looked at.
        return;
    }
    // Anything else is one item whose flavours are read when asked for.
    std::vector<std::pair<FlavorType, Atom>> offered;
    for (Atom type : types)
    {
        const FlavorType flavor = xdnd::flavorForTypeName(atomName(display, type));
        if (flavor == 0)
            continue;
        // Several type names can map to one flavour; the first in the source's order is kept and
        // is the one fetched later.
        if (std::none_of(offered.begin(), offered.end(), [&](const auto& each) { return each.first == flavor; }))
            offered.emplace_back(flavor, type);
    }
    for (const auto& [flavor, type] : offered)
        addDragItemFlavor(drag, 1, flavor, nullptr, 0, 0);
    const Window requestor = message.window;
    // The function outlives onEnter, so it holds copies of the display, the window and the pairs.
    // Each call runs a whole readSelection and needs the source to be still serving its selection,
    // which is why onDrop reports the end only after the receive handler.
    drag->fetch = [display, requestor, offered](DragItemRef, FlavorType flavor, std::string& bytes) {
        for (const auto& [each, type] : offered)
            if (each == flavor)
            {
                if (!readSelection(display, requestor, type, CurrentTime, bytes))
                    return false;
                if (flavor == kFlavorText)
                    bytes = frameworkFromUtf8(bytes);
                return true;
            }
        return false;
    };
}

// A refusal names no action. The status goes out for every position handled, since a source holds
// back its next position until it has the answer to the last.
void answerStatus(Display* display, bool accepted, Atom action)
{
    Incoming& in = incoming();
    xdnd::Message status;
    status.kind = xdnd::MessageKind::kStatus;
    status.source = in.target;
    status.accepted = accepted;
    status.action = accepted ? action : None;
    sendMessage(display, in.source, atomsOf(display).status, status);
}

void onPosition(Display* display, const XClientMessageEvent& message)
{
    Incoming& in = incoming();
    long data[5];
    for (int i = 0; i < 5; ++i)
        data[i] = message.data.l[i];
    const xdnd::Message position = xdnd::decode(xdnd::MessageKind::kPosition, data);
    // Messages from another source, for another window or for a window since closed are dropped
    // without an answer.
    if (!in.drag || Window(position.source) != in.source || message.window != in.target || !isValidWindow(in.window))
        return;
    // Set before the events go out, so that handlers reading the drag's mouse and modifiers see
    // this position and not the one before.
    setDragMouse(in.drag, FloatPoint{float(position.x), float(position.y)}, getCurrentKeyModifiers());
    if (!in.entered)
    {
        sendDragEvent(in.window, kEventControlDragEnter, in.drag);
        in.entered = true;
    }
    bool accepted = false;
    sendDragEvent(in.window, kEventControlDragWithin, in.drag, &accepted);
    in.accepted = accepted;
    // A source that names no action is treated as asking for a copy. The action is kept because
    // onDrop reports it back.
    in.action = position.action != None ? Atom(position.action) : atomsOf(display).actionCopy;
    answerStatus(display, accepted, in.action);
}

void onLeave(const XClientMessageEvent& message)
{
    Incoming& in = incoming();
    if (!in.drag || Window(message.data.l[0]) != in.source)
        return;
    if (in.entered && isValidWindow(in.window))
        sendDragEvent(in.window, kEventControlDragLeave, in.drag);
    endIncoming();
}

// Receive is sent only if the answer to the last position was yes; Leave follows whether or not
// the drop was taken. The finished message goes out even for a refused drop, so the source does
// not wait for its timeout.
void onDrop(Display* display, const XClientMessageEvent& message)
{
    Incoming& in = incoming();
    if (!in.drag || Window(message.data.l[0]) != in.source)
        return;
    bool taken = false;
    if (in.entered && isValidWindow(in.window))
    {
        taken = in.accepted && sendDragEvent(in.window, kEventControlDragReceive, in.drag) == noErr;
        sendDragEvent(in.window, kEventControlDragLeave, in.drag);
    }
    // Sent after the receive handler, which may still fetch flavours: once the source reads this
    // message it may stop serving the selection.
    xdnd::Message finished;
    finished.kind = xdnd::MessageKind::kFinished;
    finished.source = in.target;
    finished.accepted = taken;
    finished.action = taken ? in.action : None;
    sendMessage(display, in.source, atomsOf(display).finished, finished);
    endIncoming();
}

// --- Our own drag ---

struct Outgoing
{
    DragRef drag = nullptr;
    Display* display = nullptr;
    Window root = 0;
    // Owns XdndSelection during the drag and stands as the source in our messages, so peers
    // address their status and finished messages to it.
    Window helper = 0;
    Window image = 0;
    Colormap imageColormap = 0;
    Visual* imageVisual = nullptr;
    std::vector<Atom> types;
    // Where the pointer is: one of our windows, or another client's target.
    WindowRef own = nullptr;
    Window foreign = 0;
    // The lower of the peer's version and ours: a peer that announces 4 is spoken to in version 4.
    long foreignVersion = 0;
    // At most one position is unanswered at a time. While statusPending is set, further moves only
    // set positionPending, and the status then triggers one message with the latest x and y, so a
    // slow peer is not flooded.
    bool statusPending = false;
    bool positionPending = false;
    bool accepted = false;
    Atom action = None;
    int x = 0, y = 0;
    Time time = CurrentTime;
    bool done = false;
    bool dropSent = false;
    Clock::time_point finishDeadline;
    // Only a drop that was taken changes this to noErr; Escape, a refused grab, a timeout and a
    // lost connection all return it as it is.
    int32 result = kUserCanceledErr;
};

// Points at x11TrackDrag's local variable and is null outside its loop. It also keeps a second
// drag from starting inside the first, whose handlers run from that loop.
Outgoing* active = nullptr;

// The flavour's bytes in the form a peer reads; false when it has none.
bool flavorBytes(DragRef drag, DragItemRef item, FlavorType type, std::string& bytes)
{
    if (getFlavorFlags(drag, item, type) & kFlavorSenderOnly)
        return false;
    // The size is asked first so that an oversized flavour is refused before memory is taken for
    // it. The later resize trims the buffer if fewer bytes were delivered than announced.
    size_t size = 0;
    if (getFlavorDataSize(drag, item, type, &size) != noErr || size > kDragFlavorMaxBytes)
        return false;
    bytes.assign(size, '\0');
    if (getFlavorData(drag, item, type, bytes.data(), &size, 0) != noErr)
        return false;
    bytes.resize(size);
    return true;
}

// What the drag holds for a requested type name: every item's file URL as
// one list, else the first item that has the flavour.
bool dataForType(DragRef drag, const std::string& name, std::string& bytes)
{
    const FlavorType flavor = xdnd::flavorForTypeName(name);
    if (flavor == 0)
        return false;
    if (flavor == kFlavorFileURL)
    {
        // Items without a file URL, or whose URL cannot be read, are left out of the list; the
        // request fails only if none remains.
        std::vector<std::string> uris;
        for (const DragItem& item : drag->items)
        {
            std::string uri;
            if (findDragFlavor(drag, item.reference, kFlavorFileURL) && flavorBytes(drag, item.reference, flavor, uri))
                uris.push_back(uri);
        }
        bytes = xdnd::joinUriList(uris);
        return !uris.empty();
    }
    // An item whose flavour fails to deliver is passed over too: if item 1 has no text and item 2
    // has some, item 2's text is served.
    for (const DragItem& item : drag->items)
        if (findDragFlavor(drag, item.reference, flavor) && flavorBytes(drag, item.reference, flavor, bytes))
        {
            if (flavor == kFlavorText)
                bytes = utf8FromFramework(bytes);
            return true;
        }
    return false;
}

// Collects the type names of every flavour that may leave the process, each atom once. The order
// matters: the first three are the ones written into the enter message itself.
std::vector<Atom> offeredTypes(Display* display, DragRef drag)
{
    std::vector<Atom> types;
    for (const DragItem& item : drag->items)
        for (const DragFlavor& flavor : item.flavors)
        {
            if (flavor.flags & kFlavorSenderOnly)
                continue;
            for (const std::string& name : xdnd::typeNamesForFlavor(flavor.type))
            {
                const Atom atom = XInternAtom(display, name.c_str(), False);
                if (std::find(types.begin(), types.end(), atom) == types.end())
                    types.push_back(atom);
            }
        }
    return types;
}

void serveRequest(Display* display, const XSelectionRequestEvent& request)
{
    Atoms& a = atomsOf(display);
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // The reply starts as a refusal, and the property is named only after data have been stored in
    // it. It is sent in either case, so the requestor is not left waiting.
    reply.xselection.property = None;
    // Older clients may leave the property out; the convention is then to use the target atom as
    // the property's name.
    const Atom property = request.property != None ? request.property : request.target;
    if (active && request.owner == active->helper)
    {
        if (request.target == a.targets)
        {
            std::vector<Atom> list = active->types;
            list.push_back(a.targets);
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
            reply.xselection.property = property;
        }
        else if (std::find(active->types.begin(), active->types.end(), request.target) != active->types.end())
        {
            std::string bytes;
            // Request sizes are in four-byte units, and 256 bytes are kept back for the request's
            // own header: 65535 units give 262140 - 256 = 261884 bytes. The extended size is 0 on
            // a server without big requests, and then the plain one counts. A longer request would
            // raise a protocol error.
            const size_t limit = size_t(XExtendedMaxRequestSize(display) ? XExtendedMaxRequestSize(display)
                                                                          : XMaxRequestSize(display)) * 4 - 256;
            if (dataForType(active->drag, atomName(display, request.target), bytes) && bytes.size() <= limit)
            {
                XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
                reply.xselection.property = property;
            }
        }
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

// Versions below 3 count as not aware, matching what onEnter accepts from a source.
bool hasAware(Display* display, Window window, long& version)
{
    const std::vector<unsigned long> aware = readAtoms(display, window, atomsOf(display).aware, 1);
    version = aware.empty() ? 0 : long(aware[0]);
    return version >= 3;
}

// The XdndAware window under the root point, searched from the top-most
// top-level window down (our drag image is passed over); 0 when none.
Window targetAt(Outgoing& out, int x, int y, long& version)
{
    Display* display = out.display;
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, out.root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    // XQueryTree lists the children from bottom to top, so the walk starts at the end.
    for (unsigned int i = count; i-- > 0 && found == 0;)
    {
        const Window child = children[i];
        if (child == out.image || child == out.helper)
            continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, child, &attributes) || attributes.map_state != IsViewable ||
            attributes.c_class == InputOnly)
            continue;
        // The right and bottom edges are exclusive: a window at x 100 with width 50 covers 100 to
        // 149.
        if (x < attributes.x || y < attributes.y || x >= attributes.x + attributes.width ||
            y >= attributes.y + attributes.height)
            continue;
        // The top-level is ours or the target; else a window manager's frame
        // holds it a few levels down.
        Window candidate = child;
        for (int depth = 0; depth < 4 && candidate != 0; ++depth)
        {
            if (hasAware(display, candidate, version))
            {
                found = candidate;
                break;
            }
            int localX = 0;
            int localY = 0;
            Window below = 0;
            // Gives the child of candidate that holds the point, or 0 when there is none. With
            // four rounds the search looks at the top-level window and up to three levels inside
            // it.
            if (!XTranslateCoordinates(display, out.root, candidate, x, y, &localX, &localY, &below))
                break;
            candidate = below;
        }
        if (found == 0)
            break;  // the top-most window there takes no drops
    }
    if (children)
        XFree(children);
    return found;
}

void sendPosition(Outgoing& out)
{
    // Needs a foreign target. Holding the option key asks for a copy, otherwise a move is
    // proposed; the peer's status says what it will do.
    xdnd::Message position;
    position.kind = xdnd::MessageKind::kPosition;
    position.source = out.helper;
    position.x = out.x;
    position.y = out.y;
    position.time = out.time;
    position.action = getCurrentKeyModifiers() & optionKey ? atomsOf(out.display).actionCopy
                                                            : atomsOf(out.display).actionMove;
    sendMessage(out.display, out.foreign, atomsOf(out.display).position, position);
    out.statusPending = true;
    out.positionPending = false;
}

// Takes the drag off its present target, whichever kind it is, and forgets that target's answers.
// A second call finds no target and sends nothing, so x11TrackDrag can call it at its end after
// any outcome.
void leaveCurrent(Outgoing& out)
{
    if (out.own)
    {
        if (isValidWindow(out.own))
            sendDragEvent(out.own, kEventControlDragLeave, out.drag);
        out.own = nullptr;
    }
    if (out.foreign)
    {
        xdnd::Message leave;
        leave.kind = xdnd::MessageKind::kLeave;
        leave.source = out.helper;
        sendMessage(out.display, out.foreign, atomsOf(out.display).leave, leave);
        out.foreign = 0;
    }
    out.accepted = false;
    out.statusPending = false;
    out.positionPending = false;
}

// The drag's picture into its window: after it is mapped and after each
// move, since nothing keeps an unmanaged window's pixels for it.
void paintImage(Outgoing& out)
{
    Drag* drag = out.drag;
    // Created without data first, because Xlib works out bytes_per_line, which the allocation
    // below needs.
    XImage* image = XCreateImage(out.display, out.imageVisual, 32, ZPixmap, 0, nullptr, unsigned(drag->imageWidth),
                                 unsigned(drag->imageHeight), 32, 0);
    if (!image)
        return;
    // Allocated with malloc because XDestroyImage frees the data along with the image.
    image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * size_t(drag->imageHeight)));
    if (image->data)
    {
        // XPutPixel stores each pixel in the image's byte order, so the loop needs no knowledge of
        // it.
        for (int32 row = 0; row < drag->imageHeight; ++row)
            for (int32 column = 0; column < drag->imageWidth; ++column)
                XPutPixel(image, column, row, drag->image[size_t(row) * size_t(drag->imageWidth) + size_t(column)]);
        GC gc = XCreateGC(out.display, out.image, 0, nullptr);
        XPutImage(out.display, out.image, gc, image, 0, 0, 0, 0, unsigned(drag->imageWidth),
                  unsigned(drag->imageHeight));
        XFreeGC(out.display, gc);
    }
    XDestroyImage(image);
}

void moveImage(Outgoing& out)
{
    if (out.image == 0)
        return;
    // The offset is where the pointer lies inside the picture: with the pointer at x 200 and an
    // offset of 12, the window's left edge goes to 188.
    XMoveWindow(out.display, out.image, out.x - out.drag->imageOffset.h, out.y - out.drag->imageOffset.v);
    XRaiseWindow(out.display, out.image);
    paintImage(out);
}

void onPointer(Outgoing& out, int x, int y, Time time)
{
    out.x = x;
    out.y = y;
    // The opening call from x11TrackDrag has no event time; a real one already stored is not
    // overwritten by it.
    if (time != CurrentTime)
        out.time = time;
    setDragMouse(out.drag, FloatPoint{float(x), float(y)}, getCurrentKeyModifiers());
    moveImage(out);
    long version = 0;
    const Window target = targetAt(out, x, y, version);
    WindowRef own = ownWindowOf(target);
    if (own)
    {
        // Between our own windows the drag stays in this process.
        if (own != out.own)
        {
            leaveCurrent(out);
            out.own = own;
            sendDragEvent(own, kEventControlDragEnter, out.drag);
        }
        bool accepted = false;
        sendDragEvent(own, kEventControlDragWithin, out.drag, &accepted);
        out.accepted = accepted;
        return;
    }
    if (target != out.foreign)
    {
        leaveCurrent(out);
        if (target == 0)
            return;
        out.foreign = target;
        out.foreignVersion = std::min(version, xdnd::kVersion);
        xdnd::Message enter;
        enter.kind = xdnd::MessageKind::kEnter;
        enter.source = out.helper;
        enter.version = out.foreignVersion;
        // With five types the message carries the first three and sets the flag; the peer then
        // reads all five from the list x11TrackDrag put on the helper window.
        enter.moreTypes = out.types.size() > 3;
        enter.types.assign(out.types.begin(), out.types.begin() + long(std::min<size_t>(3, out.types.size())));
        sendMessage(out.display, target, atomsOf(out.display).enter, enter);
    }
    if (out.statusPending)
        out.positionPending = true;
    else
        sendPosition(out);
}

void onRelease(Outgoing& out)
{
    if (out.own)
    {
        WindowRef own = out.own;
        // Cleared before the events go out, so that the closing leaveCurrent does not send this
        // window a second Leave.
        out.own = nullptr;
        if (isValidWindow(own))
        {
            const bool taken = out.accepted && sendDragEvent(own, kEventControlDragReceive, out.drag) == noErr;
            sendDragEvent(own, kEventControlDragLeave, out.drag);
            out.result = taken ? noErr : kUserCanceledErr;
        }
        out.done = true;
        return;
    }
    if (out.foreign && out.accepted)
    {
        xdnd::Message drop;
        drop.kind = xdnd::MessageKind::kDrop;
        drop.source = out.helper;
        drop.time = out.time;
        sendMessage(out.display, out.foreign, atomsOf(out.display).drop, drop);
        // The drag is not done yet: the loop has to keep running so that the peer can fetch the
        // data and report the end.
        out.dropSent = true;
        out.finishDeadline = Clock::now() + kFinishTime;
        return;
    }
    leaveCurrent(out);
    out.done = true;
}

bool onOutgoingMessage(Outgoing& out, const XClientMessageEvent& message)
{
    Atoms& a = atomsOf(out.display);
    // A status may still arrive from a target the pointer has left; it is swallowed here so that
    // it cannot change the answer of the present one. The return value says only whether the
    // message was for the helper.
    if (message.window != out.helper || Window(message.data.l[0]) != out.foreign || out.foreign == 0)
        return message.window == out.helper;
    long data[5];
    for (int i = 0; i < 5; ++i)
        data[i] = message.data.l[i];
    if (message.message_type == a.status)
    {
        const xdnd::Message status = xdnd::decode(xdnd::MessageKind::kStatus, data);
        out.accepted = status.accepted;
        out.action = Atom(status.action);
        out.statusPending = false;
        if (out.positionPending && !out.dropSent)
            sendPosition(out);
        return true;
    }
    if (message.message_type == a.finished && out.dropSent)
    {
        const xdnd::Message finished = xdnd::decode(xdnd::MessageKind::kFinished, data);
        // Version 5 says whether the drop was taken; before, finishing is taking.
        out.result = (out.foreignVersion < 5 || finished.accepted) ? noErr : kUserCanceledErr;
        // The peer has ended its side, so leaveCurrent must not send it a leave message
        // afterwards.
        out.foreign = 0;
        out.done = true;
        return true;
    }
    return true;
}

void makeImageWindow(Outgoing& out)
{
    Drag* drag = out.drag;
    if (drag->imageWidth <= 0 || drag->imageHeight <= 0)
        return;
    XVisualInfo info;
    // Without a 32-bit visual out.image stays 0 and the drag runs without a picture; moveImage
    // checks for that.
    if (!XMatchVisualInfo(out.display, DefaultScreen(out.display), 32, TrueColor, &info))
        return;
    out.imageColormap = XCreateColormap(out.display, out.root, info.visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.colormap = out.imageColormap;
    // The window's depth can differ from the root's, and then the border and the colormap must be
    // given: inheriting them from the parent would fail with a protocol error.
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    out.image = XCreateWindow(out.display, out.root, 0, 0, unsigned(drag->imageWidth), unsigned(drag->imageHeight), 0,
                              32, InputOutput, info.visual,
                              CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    if (out.image == 0)
        return;
    // The pointer passes through the image to what lies below it.
    XShapeCombineRectangles(out.display, out.image, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    out.imageVisual = info.visual;
    XMapWindow(out.display, out.image);
    paintImage(out);
}

// Runs the program's events, timers and idle work for a short while.
void runLoopOnce()
{
    // Waits at most 10 ms, so the tracking loop comes round often enough to notice its deadline.
    // The event removed from the queue is ours to release after it has been dispatched.
    EventRef event = nullptr;
    if (receiveNextEvent({}, 0.010, EventPull::Remove, &event) == noErr && event)
    {
        sendEventToEventTarget(event, getEventDispatcherTarget());
        event->release();
    }
}

}  // namespace

void markXdndAware(Display* display, Window window)
{
    // Held in a long because Xlib takes format 32 data as longs, whatever their size in memory.
    const unsigned long version = xdnd::kVersion;
    XChangeProperty(display, window, atomsOf(display).aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
}

// Returns true when the event is used up. Requests for XdndSelection are answered even with no
// drag running, as a refusal. During our own drag pointer and key events stop here, while client
// messages for other windows fall through to the incoming side.
bool handleX11DragEvent(Display* display, XEvent& event)
{
    Atoms& a = atomsOf(display);
    if (event.type == SelectionRequest && event.xselectionrequest.selection == a.selection)
    {
        serveRequest(display, event.xselectionrequest);
        return true;
    }
    if (active && active->display == display)
    {
        Outgoing& out = *active;
        switch (event.type)
        {
        case MotionNotify: {
            // Only the latest position counts.
            XEvent later;
            while (XCheckTypedEvent(display, MotionNotify, &later))
                event = later;
            onPointer(out, event.xmotion.x_root, event.xmotion.y_root, event.xmotion.time);
            return true;
        }
        case ButtonRelease:
            if (!out.dropSent)
            {
                // The target is brought up to date with the release point first, since onRelease
                // acts on the target stored in out.
                onPointer(out, event.xbutton.x_root, event.xbutton.y_root, event.xbutton.time);
                onRelease(out);
            }
            return true;
        case ButtonPress:
            return true;
        case KeyPress:
            if (XLookupKeysym(&event.xkey, 0) == XK_Escape)
            {
                leaveCurrent(out);
                out.done = true;
            }
            return true;
        case KeyRelease:
            return true;
        case ClientMessage:
            if (event.xclient.window == out.helper)
                return onOutgoingMessage(out, event.xclient);
            break;
        default:
            break;
        }
    }
    if (event.type != ClientMessage || event.xclient.format != 32)
        return false;
    const Atom type = event.xclient.message_type;
    if (type == a.enter)
        onEnter(display, event.xclient);
    else if (type == a.position)
        onPosition(display, event.xclient);
    else if (type == a.leave)
        onLeave(event.xclient);
    else if (type == a.drop)
        onDrop(display, event.xclient);
    else
        return false;
    return true;
}

// Blocks until the drag ends and returns noErr if the drop was taken, otherwise kUserCanceledErr.
// The steps before the loop are ordered: the type list and the selection must be in place before a
// first move can send a peer an enter message.
int32 x11TrackDrag(DragRef drag)
{
    auto* display = static_cast<Display*>(X11Windowing::display());
    if (!display || active)
        return kUserCanceledErr;
    Outgoing out;
    out.drag = drag;
    out.display = display;
    out.root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // An InputOnly window of one pixel outside the screen, never mapped: it exists to own the
    // selection and receive messages.
    out.helper = XCreateWindow(display, out.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect,
                               &attributes);
    out.types = offeredTypes(display, drag);
    if (out.types.size() > 3)
        XChangeProperty(display, out.helper, atomsOf(display).typeList, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(out.types.data()), int(out.types.size()));
    XSetSelectionOwner(display, atomsOf(display).selection, out.helper, CurrentTime);
    makeImageWindow(out);
    const unsigned int mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // With owner_events False the pointer events are reported to the root window even over our own
    // windows. If the grab is refused the loop is skipped and the drag counts as cancelled.
    const bool grabbed =
        XGrabPointer(display, out.root, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
        GrabSuccess;
    XGrabKeyboard(display, out.root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(display);
    active = &out;
    if (grabbed)
    {
        // Where the drag begins counts as its first move.
        Window rootReturn = 0;
        Window child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int state = 0;
        if (XQueryPointer(display, out.root, &rootReturn, &child, &rootX, &rootY, &x, &y, &state))
            onPointer(out, rootX, rootY, CurrentTime);
        while (!out.done && X11Windowing::isConnected())
        {
            runLoopOnce();
            if (out.dropSent && Clock::now() > out.finishDeadline)
                out.done = true;  // the peer never finished: nothing was dropped
        }
    }
    active = nullptr;
    // After a lost connection the display must not be used any more; the server has then dropped
    // the windows, grabs and selection itself.
    if (X11Windowing::isConnected())
    {
        leaveCurrent(out);
        XUngrabPointer(display, CurrentTime);
        XUngrabKeyboard(display, CurrentTime);
        // Another client may have claimed the selection meanwhile, and clearing it then would take
        // it from that client.
        if (XGetSelectionOwner(display, atomsOf(display).selection) == out.helper)
            XSetSelectionOwner(display, atomsOf(display).selection, None, CurrentTime);
        if (out.image)
            XDestroyWindow(display, out.image);
        if (out.imageColormap)
            XFreeColormap(display, out.imageColormap);
        XDestroyWindow(display, out.helper);
        XFlush(display);
    }
    return out.result;
}

}  // namespace tw::platform
