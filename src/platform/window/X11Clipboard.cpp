// The CLIPBOARD selection of the X11 backend, on the backend's own connection.
//
// Owning: clipboardClear and clipboardPut take the selection for a small
// unmapped window of ours with a server timestamp (a zero-length property
// append answers one), and keep the flavours here. Requests from other
// clients arrive through the backend's event loop and are answered from that
// set: TARGETS, TIMESTAMP, text as UTF8_STRING, "text/plain;charset=utf-8"
// and STRING (Latin-1, only when every character fits), a PNG picture as
// "image/png"; anything else, MULTIPLE included, is refused. Data larger than
// the server's request limit goes by INCR, chunk by chunk as the requestor
// deletes the property.
//
// Reading another client's selection: XConvertSelection into a property of
// our window, then a bounded wait that takes only our window's answer out of
// Xlib's queue (the backend's loop still sees every other event), INCR
// transfers included (announced with a size, a size of 0 or none at all). A
// property is deleted only after it was read; an incoming transfer given up
// (stalled, broken, beyond the cap) replaces our window, so the owner's next
// chunk fails and it stops instead of waiting. While we own the selection
// the answers come from our own set.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Clipboard.h"
#include "platform/window/ClipboardBackend.h"
#include "platform/window/X11Windowing.h"

// Xlib's headers define None, True, Status and the like as macros: after ours.
#include <X11/Xatom.h>
#include <X11/Xlibint.h>  // XESetCloseDisplay
// Xlibint.h defines these as macros; ours are std::min and std::max.
#undef min
#undef max

#include "platform/window/X11Clipboard.h"

namespace tw::platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long a read waits for the owner, all its steps together; an
// incremental transfer that keeps moving may take up to the longer bound.
constexpr auto kAnswerTime = std::chrono::milliseconds(1000);
constexpr auto kTransferTime = std::chrono::milliseconds(3000);
// An outgoing incremental transfer whose requestor stops reading is dropped.
constexpr auto kStaleTransferTime = std::chrono::seconds(5);
constexpr size_t kMaxOutgoingTransfers = 16;

using Bytes = std::shared_ptr<const std::string>;

struct Atoms
{
    Atom clipboard = 0;
    Atom targets = 0;
    Atom timestamp = 0;
    Atom multiple = 0;
    Atom incr = 0;
    Atom utf8 = 0;
    Atom textPlainUtf8 = 0;
    Atom png = 0;
    Atom transfer = 0;  // the property of our window that answers arrive in
    Atom stamp = 0;     // the property appended to for a server timestamp
};

// One incremental transfer to a requestor, advanced each time it deletes
// the property.
struct Outgoing
{
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    Bytes data;
    size_t offset = 0;
    long restoreMask = 0;  // our connection's event mask on the requestor before
    Clock::time_point lastActivity;
};

// A conversion read from another owner, kept while the owner and its
// ownership time stay the same (so a size and a read cost one transfer).
struct Cached
{
    Window owner = 0;
    Time since = 0;
    uint32 flavor = 0;
    std::string bytes;
    bool valid = false;
};

struct State
{
    Display* display = nullptr;
    Window helper = 0;
    Atoms atoms;
    bool owned = false;
    Time ownedSince = 0;
    std::map<uint32, Bytes> flavors;
    std::vector<Outgoing> outgoing;
    Cached cached;
};

State& state()
{
    static State theState;
    return theState;
}

// Xlib tells us when the backend closes the connection: the window and the
// set go with it. No request may be made here.
int onCloseDisplay(Display* display, XExtCodes*)
{
    State& s = state();
    if (s.display == display)
        s = State{};
    return 0;
}

bool stillLive(const State& s)
{
    return s.display != nullptr && static_cast<Display*>(X11Windowing::display()) == s.display;
}

// The state for the backend's live connection, with our window made on
// first use; null without a connection.
State* ready()
{
    State& s = state();
    auto* display = static_cast<Display*>(X11Windowing::display());
    if (display == nullptr)
    {
        // Lost: the dead connection is never written to again.
        if (s.display != nullptr)
            s = State{};
        return nullptr;
    }
    if (s.display == display && s.helper != 0)
        return &s;
    s = State{};
    const char* names[] = {"CLIPBOARD", "TARGETS",    "TIMESTAMP", "MULTIPLE", "INCR", "UTF8_STRING",
                           "text/plain;charset=utf-8", "image/png", "_TONEWRIGHT_SELECTION",
                           "_TONEWRIGHT_TIMESTAMP"};
    Atom values[std::size(names)] = {};
    if (XInternAtoms(display, const_cast<char**>(names), int(std::size(names)), False, values) == 0)
        return nullptr;
    Atom* fields[] = {&s.atoms.clipboard, &s.atoms.targets,       &s.atoms.timestamp, &s.atoms.multiple,
                      &s.atoms.incr,      &s.atoms.utf8,          &s.atoms.textPlainUtf8, &s.atoms.png,
                      &s.atoms.transfer,  &s.atoms.stamp};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = values[i];
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = PropertyChangeMask;
    const Window helper =
        XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                      CWOverrideRedirect | CWEventMask, &attributes);
    if (helper == 0)
        return nullptr;
    if (XExtCodes* codes = XAddExtension(display))
        XESetCloseDisplay(display, codes->extension, onCloseDisplay);
    s.display = display;
    s.helper = helper;
    return &s;
}

// --- Waiting for our window's events ---

struct Match
{
    int type = 0;
    Window window = 0;
    Atom atom = 0;       // PropertyNotify: the property; SelectionNotify: the target
    int propertyState = PropertyNewValue;
    Time time = 0;       // SelectionNotify: the time of our request
};

Bool matches(Display*, XEvent* event, XPointer argument)
{
    const Match& m = *reinterpret_cast<const Match*>(argument);
    if (event->type != m.type)
        return False;
    switch (m.type)
    {
    case PropertyNotify:
        return event->xproperty.window == m.window && event->xproperty.atom == m.atom &&
               event->xproperty.state == m.propertyState;
    case SelectionNotify:
        return event->xselection.requestor == m.window && event->xselection.target == m.atom &&
               event->xselection.time == m.time;
    case SelectionClear:
        return event->xselectionclear.window == m.window;
    default:
        return False;
    }
}

// Takes the first event that matches out of the queue, reading the
// connection until the deadline; false at the deadline or when the
// connection is lost. Events of other windows stay queued for the loop.
bool waitFor(State& s, Match match, Clock::time_point deadline, XEvent& event)
{
    while (stillLive(s))
    {
        if (XCheckIfEvent(s.display, &event, matches, reinterpret_cast<XPointer>(&match)))
            return true;
        if (!stillLive(s))
            return false;
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(s.display), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<int64>(remaining.count() + 1, 1000)));
    }
    return false;
}

// Removes every queued event that matches (answers nobody waits for now).
void drain(State& s, Match match)
{
    XEvent event;
    while (stillLive(s) && XCheckIfEvent(s.display, &event, matches, reinterpret_cast<XPointer>(&match)))
    {
    }
}

// A server timestamp: the time of a zero-length append to our window.
bool serverTime(State& s, Clock::time_point deadline, Time& time)
{
    const Match stamped{PropertyNotify, s.helper, s.atoms.stamp, PropertyNewValue, 0};
    drain(s, stamped);
    if (!stillLive(s))
        return false;
    const unsigned char nothing = 0;
    XChangeProperty(s.display, s.helper, s.atoms.stamp, XA_INTEGER, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    if (!waitFor(s, stamped, deadline, event))
        return false;
    time = event.xproperty.time;
    return true;
}

// --- Owning ---

void dropOwnership(State& s)
{
    s.owned = false;
    s.flavors.clear();
}

// Whether we still own the selection: a loss already sent to us counts.
bool ownsNow(State& s)
{
    if (!s.owned)
        return false;
    XEvent event;
    Match lost{SelectionClear, s.helper, 0, 0, 0};
    while (stillLive(s) && XCheckIfEvent(s.display, &event, matches, reinterpret_cast<XPointer>(&lost)))
        if (event.xselectionclear.selection == s.atoms.clipboard && event.xselectionclear.time >= s.ownedSince)
            dropOwnership(s);
    return s.owned && stillLive(s);
}

// Takes the selection with an empty set.
bool acquire(State& s)
{
    Time now = 0;
    if (!serverTime(s, Clock::now() + kAnswerTime, now) || !stillLive(s))
        return false;
    XSetSelectionOwner(s.display, s.atoms.clipboard, s.helper, now);
    if (!stillLive(s) || XGetSelectionOwner(s.display, s.atoms.clipboard) != s.helper)
        return false;
    s.owned = true;
    s.ownedSince = now;
    s.flavors.clear();
    s.cached = Cached{};
    return true;
}

bool isPng(const std::string& bytes)
{
    static const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), magic, 8) == 0;
}

// UTF-8 (valid: it was checked on the way in) to Latin-1; false when a
// character lies beyond U+00FF.
bool toLatin1(const std::string& utf8, std::string& latin1)
{
    latin1.clear();
    latin1.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
            latin1 += char(c);
        else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size())
            latin1 += char(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        else
            return false;
    }
    return true;
}


// The largest property one request may carry, in bytes: above it, INCR.
size_t maxPropertyBytes(Display* display)
{
    const long units = XMaxRequestSize(display);
    return size_t(std::max<long>(units, 4096)) * 4 - 64;
}

void restoreMask(State& s, const Outgoing& done)
{
    for (const Outgoing& other : s.outgoing)
        if (&other != &done && other.requestor == done.requestor)
            return;  // another transfer still listens there
    XSelectInput(s.display, done.requestor, done.restoreMask);
}

void dropStaleTransfers(State& s)
{
    const auto now = Clock::now();
    for (auto it = s.outgoing.begin(); it != s.outgoing.end();)
    {
        if (now - it->lastActivity > kStaleTransferTime)
        {
            restoreMask(s, *it);
            it = s.outgoing.erase(it);
        }
        else
            ++it;
    }
}

// Puts the bytes on the requestor's property, by INCR when they are too
// large for one request.
bool sendBytes(State& s, Window requestor, Atom property, Atom type, const Bytes& data)
{
    if (data->size() <= maxPropertyBytes(s.display))
    {
        XChangeProperty(s.display, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data->data()), int(data->size()));
        return true;
    }
    dropStaleTransfers(s);
    if (s.outgoing.size() >= kMaxOutgoingTransfers)
        return false;
    // We hear the requestor delete the property; its other events for us
    // stay as they were (it may even be a window of ours).
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(s.display, requestor, &attributes))
        return false;
    long mask = attributes.your_event_mask;
    for (const Outgoing& other : s.outgoing)
        if (other.requestor == requestor)
            mask = other.restoreMask;
    XSelectInput(s.display, requestor, attributes.your_event_mask | PropertyChangeMask);
    const long size = long(data->size());
    XChangeProperty(s.display, requestor, property, s.atoms.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    s.outgoing.push_back({requestor, property, type, data, 0, mask, Clock::now()});
    return true;
}

// Writes the answer to one target on the property; false refuses it.
bool answer(State& s, Window requestor, Atom target, Atom property)
{
    const Atoms& a = s.atoms;
    const auto text = s.flavors.find(kClipboardText);
    const auto picture = s.flavors.find(kClipboardPicture);
    const bool hasText = text != s.flavors.end();
    const bool hasPng = picture != s.flavors.end() && isPng(*picture->second);
    std::string latin1;
    const bool hasLatin1 = hasText && toLatin1(*text->second, latin1);
    if (target == a.targets)
    {
        std::vector<long> offered{long(a.targets), long(a.timestamp)};
        if (hasText)
        {
            offered.push_back(long(a.utf8));
            offered.push_back(long(a.textPlainUtf8));
            if (hasLatin1)
                offered.push_back(long(XA_STRING));
        }
        if (hasPng)
            offered.push_back(long(a.png));
        XChangeProperty(s.display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
        return true;
    }
    if (target == a.timestamp)
    {
        const long since = long(s.ownedSince);
        XChangeProperty(s.display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&since), 1);
        return true;
    }
    if ((target == a.utf8 || target == a.textPlainUtf8) && hasText)
        return sendBytes(s, requestor, property, target, text->second);
    if (target == XA_STRING && hasLatin1)
        return sendBytes(s, requestor, property, XA_STRING, std::make_shared<const std::string>(std::move(latin1)));
    if (target == a.png && hasPng)
        return sendBytes(s, requestor, property, a.png, picture->second);
    return false;  // MULTIPLE and every other target
}

void serve(State& s, const XSelectionRequestEvent& request)
{
    dropStaleTransfers(s);
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = s.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Obsolete clients name no property: the target is the property then.
    const Atom property = request.property != None ? request.property : request.target;
    const bool current = request.time == CurrentTime || request.time >= s.ownedSince;
    if (request.selection == s.atoms.clipboard && s.owned && current && request.requestor != 0 &&
        answer(s, request.requestor, request.target, property))
        reply.property = property;
    XEvent event{};
    event.xselection = reply;
    XSendEvent(s.display, request.requestor, False, NoEventMask, &event);
}

// The requestor deleted the property: the next chunk, or the empty one
// that ends the transfer.
bool advanceTransfer(State& s, const XPropertyEvent& property)
{
    if (property.state != PropertyDelete)
        return false;
    for (auto it = s.outgoing.begin(); it != s.outgoing.end(); ++it)
    {
        if (it->requestor != property.window || it->property != property.atom)
            continue;
        const size_t chunk = std::min(it->data->size() - it->offset, maxPropertyBytes(s.display));
        XChangeProperty(s.display, it->requestor, it->property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(it->data->data() + it->offset), int(chunk));
        it->offset += chunk;
        it->lastActivity = Clock::now();
        if (chunk == 0)
        {
            restoreMask(s, *it);
            s.outgoing.erase(it);
        }
        return true;
    }
    return false;
}

// --- Reading another owner's selection ---

// Our helper window is replaced by a new one: an owner in the middle of an
// incremental transfer to the old one gets an error at its next chunk and
// ends the transfer, instead of waiting for a deletion that never comes.
// Events still queued for the old window match nothing any more.
void replaceHelper(State& s)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = PropertyChangeMask;
    const Window fresh = XCreateWindow(s.display, DefaultRootWindow(s.display), -10, -10, 1, 1, 0, 0, InputOnly,
                                       CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    if (fresh == 0)
        return;
    XDestroyWindow(s.display, s.helper);
    s.helper = fresh;
    s.owned = false;  // a read happens only while another client owns it
    s.flavors.clear();
    s.cached = Cached{};
    XFlush(s.display);
}

enum class PropertyRead
{
    Done,     // read whole and deleted
    Missing,  // not there (yet)
    Refused,  // of another format, or beyond the size cap: left in place
};

// Reads our window's answer property whole: bytes of 8-bit data, or the
// first number of 32-bit data. An INCR announcement may carry no number at
// all (several clipboard programs send none): its number is then 0, the
// size unknown. The property is deleted only once it has been read and
// accepted, since for an incremental transfer the deletion is what asks the
// owner for the next chunk.
PropertyRead readProperty(State& s, Atom& type, int& format, std::string& bytes, long& number)
{
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(s.display, s.helper, s.atoms.transfer, 0, 0, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
        return PropertyRead::Missing;
    if (data != nullptr)
        XFree(data);
    data = nullptr;
    if (type == None)
        return PropertyRead::Missing;
    if (after > kClipboardMaxBytes)
        return PropertyRead::Refused;
    if (XGetWindowProperty(s.display, s.helper, s.atoms.transfer, 0, long((after + 3) / 4), False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return PropertyRead::Missing;
    const bool fine =
        decodeX11SelectionProperty(type == s.atoms.incr, format, data, count, after, bytes, number) && type != None;
    if (data != nullptr)
        XFree(data);
    if (!fine)
        return PropertyRead::Refused;
    XDeleteProperty(s.display, s.helper, s.atoms.transfer);
    return PropertyRead::Done;
}

// Reads an incremental transfer after its announcement was read (and so
// deleted, which asks for the first chunk): chunks until the empty one. A
// transfer that stalls, breaks or grows beyond the cap is given up, and our
// window replaced so that the owner is not left waiting.
bool readChunks(State& s, Clock::time_point deadline, std::string& bytes)
{
    bytes.clear();
    const Match chunkArrived{PropertyNotify, s.helper, s.atoms.transfer, PropertyNewValue, 0};
    const auto hardEnd = Clock::now() + kTransferTime;
    auto chunkDeadline = deadline;
    XEvent event;
    for (;;)
    {
        if (!waitFor(s, chunkArrived, std::min(chunkDeadline, hardEnd), event))
            break;
        Atom type = None;
        int format = 0;
        long value = 0;
        std::string chunk;
        if (!stillLive(s))
            return false;
        const PropertyRead read = readProperty(s, type, format, chunk, value);
        // A notice that came before the chunk did (the announcement's own,
        // say): wait for the chunk itself.
        if (read == PropertyRead::Missing)
            continue;
        if (read != PropertyRead::Done || format != 8)
            break;
        if (chunk.empty())
            return true;
        if (bytes.size() + chunk.size() > kClipboardMaxBytes)
            break;
        bytes += chunk;
        chunkDeadline = Clock::now() + kAnswerTime;  // it moves: more time
    }
    bytes.clear();
    if (stillLive(s))
        replaceHelper(s);
    return false;
}

// Converts the selection to `target` as of `time` and reads the answer,
// INCR transfers included: bytes (8-bit data) for byte targets, the number
// (32-bit data) when `number` is given. False when refused, of another
// format, too large or not answered in time.
bool convert(State& s, Atom target, Time time, Clock::time_point deadline, std::string& bytes, long* number = nullptr)
{
    if (!stillLive(s))
        return false;
    XDeleteProperty(s.display, s.helper, s.atoms.transfer);
    XConvertSelection(s.display, s.atoms.clipboard, target, s.atoms.transfer, s.helper, time);
    XEvent event;
    if (!waitFor(s, {SelectionNotify, s.helper, target, 0, time}, deadline, event))
        return false;
    if (event.xselection.property == None)
        return false;
    // Property changes queued so far came before our read below.
    drain(s, {PropertyNotify, s.helper, s.atoms.transfer, PropertyNewValue, 0});
    if (!stillLive(s))
        return false;
    Atom type = None;
    int format = 0;
    long value = 0;
    if (readProperty(s, type, format, bytes, value) != PropertyRead::Done)
        return false;
    if (number != nullptr)
    {
        *number = value;
        return format == 32 && type != s.atoms.incr;
    }
    if (type != s.atoms.incr)
        return format == 8;
    // Incremental: the announcement's size, when it gives one, is checked
    // first; refusing it ends the transfer the deletion has begun.
    if (value < 0 || size_t(value) > kClipboardMaxBytes)
    {
        replaceHelper(s);
        return false;
    }
    return readChunks(s, deadline, bytes);
}

// The flavour as the owner (another client) offers it now.
bool readForeign(State& s, uint32 flavor, std::string& bytes)
{
    std::vector<Atom> targets;
    if (flavor == kClipboardText)
        targets = {s.atoms.utf8, s.atoms.textPlainUtf8, XA_STRING};
    else if (flavor == kClipboardPicture)
        targets = {s.atoms.png};
    else
        return false;
    const Window owner = XGetSelectionOwner(s.display, s.atoms.clipboard);
    if (owner == None || !stillLive(s))
        return false;
    const auto deadline = Clock::now() + kAnswerTime;
    Time now = 0;
    if (!serverTime(s, deadline, now))
        return false;
    // The owner's ownership time names what it offers: a conversion read
    // before from the same owner with the same time is still right.
    std::string unused;
    long since = 0;
    const bool stamped = convert(s, s.atoms.timestamp, now, deadline, unused, &since) && since != 0;
    Cached& cached = s.cached;
    if (stamped && cached.valid && cached.owner == owner && cached.since == Time(since) && cached.flavor == flavor)
    {
        bytes = cached.bytes;
        return true;
    }
    for (Atom target : targets)
    {
        if (Clock::now() >= deadline || !stillLive(s))
            break;
        if (convert(s, target, now, deadline, bytes))
        {
            if (target == XA_STRING)
                bytes = x11Latin1ToUtf8(bytes);
            if (stamped)
                cached = {owner, Time(since), flavor, bytes, true};
            return true;
        }
    }
    bytes.clear();
    return false;
}

// --- The backend's table ---

bool available()
{
    return ready() != nullptr;
}

bool clear()
{
    State* s = ready();
    if (s == nullptr)
        return false;
    if (ownsNow(*s))
    {
        s->flavors.clear();
        return true;
    }
    return acquire(*s);
}

bool put(uint32 flavor, const void* bytes, size_t size)
{
    State* s = ready();
    if (s == nullptr)
        return false;
    if (!ownsNow(*s) && !acquire(*s))
        return false;
    s->flavors[flavor] = std::make_shared<const std::string>(static_cast<const char*>(bytes), size);
    return true;
}

bool read(uint32 flavor, std::string& bytes)
{
    State* s = ready();
    if (s == nullptr)
        return false;
    if (ownsNow(*s))
    {
        const auto found = s->flavors.find(flavor);
        if (found == s->flavors.end())
            return false;
        bytes = *found->second;
        return true;
    }
    return readForeign(*s, flavor, bytes);
}

int64 size(uint32 flavor)
{
    std::string bytes;
    return read(flavor, bytes) ? int64(bytes.size()) : -1;
}

bool get(uint32 flavor, std::string& bytes)
{
    return read(flavor, bytes);
}

}  // namespace

bool decodeX11SelectionProperty(bool incremental, int format, const unsigned char* data, unsigned long count,
                                unsigned long after, std::string& bytes, long& number)
{
    bool fine = (data != nullptr || count == 0) && after == 0;
    bytes.clear();
    number = 0;
    if (fine && format == 8)
        bytes.assign(reinterpret_cast<const char*>(data), count);
    else if (fine && format == 32 && count > 0)
        number = reinterpret_cast<const long*>(data)[0];
    else if (!(fine && format == 32 && incremental))
        fine = false;  // 16-bit data, or 32-bit data without a number
    return fine;
}

std::string x11Latin1ToUtf8(const std::string& latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (char ch : latin1)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            utf8 += char(c);
        else
        {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

const ClipboardBackend& x11ClipboardBackend()
{
    static const ClipboardBackend table{available, clear, put, size, get};
    return table;
}

bool handleX11ClipboardEvent(Display* display, XEvent& event)
{
    State& s = state();
    if (display == nullptr || s.display != display || s.helper == 0)
        return false;
    switch (event.type)
    {
    case SelectionRequest:
        if (event.xselectionrequest.owner != s.helper)
            return false;
        serve(s, event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != s.helper)
            return false;
        if (event.xselectionclear.selection == s.atoms.clipboard && event.xselectionclear.time >= s.ownedSince)
            dropOwnership(s);
        return true;
    case SelectionNotify:
        // A late answer to a read that gave up waiting.
        return event.xselection.requestor == s.helper;
    case PropertyNotify:
        if (event.xproperty.window == s.helper)
            return true;
        return advanceTransfer(s, event.xproperty);
    default:
        return false;
    }
}

}  // namespace tw::platform
