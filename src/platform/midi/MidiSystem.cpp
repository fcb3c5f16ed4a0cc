// The MIDI layer's registry: the endpoints of every backend, clients, ports
// and source connections; the notification path to the main thread; the MIDI
// thread that drains the backends' rings.
//
// Delivery (the MIDI thread, or a virtual injection's thread) walks a fixed
// table of connections with atomics only: no lock, no allocation. Each
// connection counts the read calls in flight, so that disconnecting waits
// for them (outside the registry lock, as a read procedure may call back in).
#include "platform/midi/MidiSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/midi/MidiBackend.h"
#include "platform/threads/Threads.h"
#include "platform/window/EventManager.h"

namespace tw::platform {

namespace midi_internal {

namespace {

// The table has a fixed size and its slots never move, so delivery can walk it without the lock
// while connections come and go.
constexpr uint32 kMaxConnections = 1024;
constexpr int kMaxRings = 8;
constexpr uint32 kEventMidiProbe = fourCharCode("prob");
// 131072 bytes. The largest single packet needs 4 + 10 + 65535 = 65549 bytes with the list's count
// and its own header, so it fits in an emptied list.
constexpr size_t kDeliveryListSize = 128 * 1024;

// One endpoint ever listed by a backend. A record whose endpoint has gone stays with present
// false, which is how an endpoint that returns under the same name gets its old ref back.
struct EndpointRecord
{
    MidiEndpointRef ref = 0;
    MidiBackend* backend = nullptr;
    int backendIndex = 0;
    int order = 0;  // place in the backend's last list
    MidiEndpointKind kind = MidiEndpointKind::Source;
    std::string fullName;
    std::string displayName;
    int32 uniqueId = 0;
    bool present = false;
    // Index into the registry's taps while at least one connection listens to this source; -1 when
    // nobody does.
    int tap = -1;
};

// Held by shared pointer: deliverNotifications works on a copy of the client list, and a record
// disposed meanwhile must stay readable so that its disposed flag can be checked.
struct ClientRecord
{
    MidiClientRef ref = 0;
    MidiNotifyProc notify = nullptr;
    void* refCon = nullptr;
    bool disposed = false;  // main thread
};

struct PortRecord
{
    MidiPortRef ref = 0;
    MidiClientRef client = 0;
    bool input = false;
    std::string name;
    MidiReadProc readProc = nullptr;
    void* refCon = nullptr;
};

// A listened-to source owns one tap, shared by its connections. The generation rises on connecting
// and again on disconnecting. Example: a fresh slot goes 0 to 1 on connect, 2 on disconnect, 3 on
// the next connect; a queued record stamped 1 then matches nothing and is dropped.
struct TapSlot
{
    std::atomic<uint32> generation{0};
    bool used = false;  // registry lock
    MidiEndpointRef source = 0;
};

// One port listening to one source. The atomics are what delivery reads without the lock; the
// plain fields belong to the registry lock. used stays true until the read calls in flight have
// ended, so a slot being disconnected is not handed to a new connection.
struct ConnectionSlot
{
    std::atomic<bool> active{false};
    std::atomic<int32> busy{0};  // read calls in flight
    std::atomic<uint32> tap{0};
    std::atomic<MidiReadProc> readProc{nullptr};
    std::atomic<void*> portRefCon{nullptr};
    std::atomic<void*> sourceRefCon{nullptr};
    // Registry lock:
    bool used = false;
    MidiPortRef port = 0;
    MidiEndpointRef source = 0;
};

// Kept behind a unique pointer in the registry, since the atomic member makes the entry impossible
// to move inside a vector.
struct BackendEntry
{
    std::unique_ptr<MidiBackend> backend;
    bool opened = false;
    bool awaited = false;  // open failed while clients want it: it looks for its system
    // Set without the lock by midiSetupChanged and cleared just before the rescan it asks for.
    std::atomic<bool> dirty{false};
};

struct Registration
{
    int order;
    std::unique_ptr<MidiBackend> (*create)();
};

// A function-local static, so that a registration made during static initialization finds a
// constructed list whatever the order of the source files.
std::vector<Registration>& registrations()
{
    static std::vector<Registration> list;
    return list;
}

// Reads the environment at each call instead of keeping the answer, so a change takes effect at
// the next open or scan.
bool headlessMode()
{
    const char* platform = std::getenv("TONEWRIGHT_PLATFORM");
    return platform != nullptr && std::strcmp(platform, "headless") == 0;
}

// The read calls this thread is inside, innermost first.
struct CallFrame
{
    // Frames live on the stack of deliverToTap and are linked through previous, so nested
    // deliveries need no allocation.
    const ConnectionSlot* slot;
    CallFrame* previous;
};
thread_local CallFrame* currentCall = nullptr;

// Tells a disconnect how many of the slot's busy counts are its own callers. A read procedure that
// disconnects its own connection sees busy 1 and own 1, and does not wait for itself.
int32 callsOnThisThread(const ConnectionSlot& slot)
{
    int32 count = 0;
    for (CallFrame* frame = currentCall; frame != nullptr; frame = frame->previous)
        count += frame->slot == &slot ? 1 : 0;
    return count;
}

// Two kinds of state live here. The vectors and the plain fields of the slots are guarded by lock;
// the atomics are shared with delivery, which never takes it. The delivery fields at the end
// belong to the MIDI thread alone once it runs.
class MidiRegistry
{
public:
    MidiRegistry();

    std::mutex lock;
    std::vector<std::unique_ptr<BackendEntry>> backends;
    std::vector<EndpointRecord> endpoints;
    std::vector<std::shared_ptr<ClientRecord>> clients;
    std::vector<PortRecord> ports;
    TapSlot taps[kMaxTaps];
    ConnectionSlot connections[kMaxConnections];
    // A high-water mark: it never falls, and freed slots below it are used again.
    std::atomic<uint32> connectionCount{0};  // slots in use lie below
    // One counter serves endpoints, clients and ports, and is raised before use, so the first ref
    // is 1 and 0 stays free to mean none.
    uint32 nextRef = 0;
    std::string clientName;  // the first client's, which names the backends' own clients
    bool announcedNoSystem = false;
    // True from the first change until the main thread takes it up. Changes in between post no
    // further event.
    std::atomic<bool> setupPending{false};

    std::atomic<MidiRing*> rings[kMaxRings] = {};
    std::atomic<int> ringCount{0};
    Semaphore wake{0};
    Thread thread;
    std::atomic<uint64> dropped{0};  // counted here, reported by whoever reads it on the main thread
    std::vector<uint8> deliveryBuffer;      // MIDI thread
    MidiPacketList* deliveryList = nullptr;
    MidiPacket* deliveryPacket = nullptr;
    // The tap and generation that the packets now in deliveryList belong to.
    uint32 deliveryTap = 0, deliveryGeneration = 0;

    EndpointRecord* findEndpoint(MidiEndpointRef ref);
    PortRecord* findPort(MidiPortRef ref);
    int backendIndexOf(const MidiBackend* backend) const;
    void refreshLocked(int backendIndex);
    // Opens a system backend for the clients; one that is not there looks
    // for its system from now on. Registry lock held.
    void openLocked(BackendEntry& entry);
    void disconnectLocked(std::unique_lock<std::mutex>& held, uint32 slotIndex);
    void threadLoop();
    void flushDelivery();
    void takeRecord(uint32 tap, uint32 generation, uint64 time, const uint8* data, uint32 length);
};

// The first call builds the registry, which creates the backends and starts the MIDI thread.
MidiRegistry& registry()
{
    // Never destroyed: the MIDI thread and backends' threads may outlive static destruction.
    static MidiRegistry* instance = new MidiRegistry;
    return *instance;
}

// Works on a copy of the registrations, so one added after this point has no effect. A factory
// that answers null is left out.
MidiRegistry::MidiRegistry()
{
    std::vector<Registration> list = registrations();
    // Stable, so backends of equal order keep their order of registration. The resulting positions
    // are the backendIndex by which endpoints are sorted later.
    std::stable_sort(list.begin(), list.end(), [](const Registration& a, const Registration& b) { return a.order < b.order; });
    for (const Registration& registration : list) {
        std::unique_ptr<MidiBackend> backend = registration.create();
        if (!backend)
            continue;
        auto entry = std::make_unique<BackendEntry>();
        entry->backend = std::move(backend);
        backends.push_back(std::move(entry));
    }
    deliveryBuffer.assign(kDeliveryListSize, 0);
    deliveryList = reinterpret_cast<MidiPacketList*>(deliveryBuffer.data());
    deliveryPacket = midiPacketListInit(deliveryList);
    // The thread comes last, because its loop uses the delivery list set up above.
    thread.setScheduling({SchedulingPolicy::RoundRobin, 40});
    if (thread.create([](void* self) { static_cast<MidiRegistry*>(self)->threadLoop(); }, this))
        thread.open();
}

EndpointRecord* MidiRegistry::findEndpoint(MidiEndpointRef ref)
{
    for (EndpointRecord& record : endpoints)
        if (record.ref == ref)
            return &record;
    return nullptr;
}

PortRecord* MidiRegistry::findPort(MidiPortRef ref)
{
    for (PortRecord& record : ports)
        if (record.ref == ref)
            return &record;
    return nullptr;
}

// Answers -1 for a backend that is not registered.
int MidiRegistry::backendIndexOf(const MidiBackend* backend) const
{
    for (size_t i = 0; i < backends.size(); ++i)
        if (backends[i]->backend.get() == backend)
            return int(i);
    return -1;
}

// Brings the records in line with what the backend lists now: renames first, then every record of
// the backend is marked absent, then each listed endpoint is matched or added and marked present.
// In headless mode a system backend's list stays empty, which leaves all its endpoints absent.
void MidiRegistry::refreshLocked(int backendIndex)
{
    MidiBackend* backend = backends[size_t(backendIndex)]->backend.get();
    std::vector<BackendEndpoint> now;
    if (!backend->isSystem() || !headlessMode())
        backend->list(now);
    // A renamed endpoint keeps its ref and unique ID.
    for (const BackendRename& rename : backend->takeRenames()) {
        // An endpoint gone earlier under the new name gives way (unless still listened to).
        std::erase_if(endpoints, [&](const EndpointRecord& record) {
            // Were it to stay, the matching by name below could find the old record first, and the
            // renamed endpoint would lose its ref.
            return record.backend == backend && !record.present && record.tap < 0 &&
                   record.fullName == rename.newFullName;
        });
        for (EndpointRecord& record : endpoints)
            if (record.backend == backend && record.present && record.fullName == rename.oldFullName)
                record.fullName = rename.newFullName;
    }
    // Absent records are kept rather than erased. Refs held by callers then stay meaningful, and a
    // source that vanished while connected keeps its tap.
    for (EndpointRecord& record : endpoints)
        if (record.backend == backend)
            record.present = false;
    int order = 0;
    for (const BackendEndpoint& found : now) {
        // The kind is compared too, as one name may stand for both a source and a destination.
        auto it = std::find_if(endpoints.begin(), endpoints.end(), [&](const EndpointRecord& record) {
            return record.backend == backend && record.kind == found.kind && record.fullName == found.fullName;
        });
        if (it == endpoints.end()) {
            EndpointRecord record;
            record.ref = ++nextRef;
            record.backend = backend;
            record.kind = found.kind;
            record.fullName = found.fullName;
            record.uniqueId = midiUniqueIdForName(found.fullName);
            endpoints.push_back(std::move(record));
            // The push may have moved the whole vector, so the iterator is taken anew.
            it = endpoints.end() - 1;
        }
        // Two present names of one hash: the later one hashes again with a suffix.
        for (int n = 2; std::any_of(endpoints.begin(), endpoints.end(),
                                    [&](const EndpointRecord& other) {
                                        // Records of this backend not yet reached in this pass are
                                        // still absent and do not count, so the earlier one in the
                                        // list keeps its ID. Example: a source and a destination
                                        // both named "Keys" hash alike; the second takes the hash
                                        // of "Keys#2", or of "Keys#3" if that one is taken as
                                        // well.
                                        return other.present && other.ref != it->ref && other.uniqueId == it->uniqueId;
                                    });
             ++n)
            it->uniqueId = midiUniqueIdForName(found.fullName + "#" + std::to_string(n));
        it->present = true;
        it->displayName = found.displayName;
        it->backendIndex = backendIndex;
        // Numbered afresh in each scan, so the lister follows the backend's current order.
        it->order = order++;
    }
}

void MidiRegistry::openLocked(BackendEntry& entry)
{
    // Whether the platform is headless is read as a backend opens.
    if (entry.backend->isSystem() && headlessMode())
        return;
    // Every backend opens under the first client's name, whichever client is the reason for a
    // later retry.
    entry.opened = entry.backend->open(clientName);
    // Only a system backend is waited for; another kind that fails to open simply stays closed.
    const bool await = !entry.opened && entry.backend->isSystem();
    // Again after a failed open too: the backend's look ended with the
    // answer that brought it here.
    if (await)
        entry.backend->awaitSystem();
    else if (entry.awaited)
        entry.backend->stopAwaitingSystem();
    entry.awaited = await;
}

// Called with the lock held; drops it while read calls in flight end.
void MidiRegistry::disconnectLocked(std::unique_lock<std::mutex>& held, uint32 slotIndex)
{
    ConnectionSlot& slot = connections[slotIndex];
    // Pairs with deliverToTap, which raises busy and then reads active, while this side clears
    // active and then reads busy. With sequential consistency at least one of them sees the
    // other's write: either the delivery skips the call or this thread waits for it. A weaker
    // order would let both miss.
    slot.active.store(false, std::memory_order_seq_cst);
    // Calls made further up on this very thread cannot end before this function returns, so they
    // are not waited for.
    const int32 own = callsOnThisThread(slot);
    if (slot.busy.load(std::memory_order_seq_cst) > own) {
        // From here to the relock other threads may change the registry. The slot itself is held
        // by used, but pointers into the vectors may go stale, which is why the endpoint is looked
        // up by ref only afterwards.
        held.unlock();
        for (int spin = 0; slot.busy.load(std::memory_order_seq_cst) > own; ++spin) {
            // A read call is usually short, so the first 100 rounds only yield; after that the
            // thread sleeps between looks rather than burn the processor.
            if (spin < 100)
                std::this_thread::yield();
            else
                sleepMilliseconds(1);
        }
        held.lock();
    }
    // Copied before the slot is cleared, as the search for other listeners and the endpoint lookup
    // need it.
    const MidiEndpointRef source = slot.source;
    slot.used = false;
    slot.port = 0;
    slot.source = 0;
    // The last listener of a source gives up its tap.
    const bool stillHeard = std::any_of(connections, connections + connectionCount.load(),
                                        [source](const ConnectionSlot& other) { return other.used && other.source == source; });
    EndpointRecord* endpoint = findEndpoint(source);
    if (stillHeard || endpoint == nullptr || endpoint->tap < 0)
        return;
    const int tap = endpoint->tap;
    endpoint->tap = -1;
    // Raising the generation makes records still queued under the old one fail the check in
    // deliverToTap, even if this tap number is soon given to another source.
    taps[tap].generation.fetch_add(1);
    taps[tap].used = false;
    taps[tap].source = 0;
    endpoint->backend->disconnectSource(endpoint->fullName, uint32(tap));
}

void MidiRegistry::threadLoop()
{
    while (true) {
        wake.wait(-1);
        // The acquire pairs with the release in addMidiRing: a count seen here guarantees that the
        // ring pointers below it are visible.
        const int count = ringCount.load(std::memory_order_acquire);
        // One wake goes through all the rings, since the signal does not say which one has data.
        // takeRecord gathers what is drained and flushDelivery hands over the rest.
        for (int i = 0; i < count; ++i)
            if (MidiRing* ring = rings[i].load(std::memory_order_acquire))
                ring->drain([this](uint32 tap, uint32 generation, uint64 time, const uint8* data,
                                   uint32 length) { takeRecord(tap, generation, time, data, length); },
                            [this] { flushDelivery(); });
    }
}

// Consecutive records of one tap become one packet list.
void MidiRegistry::takeRecord(uint32 tap, uint32 generation, uint64 time, const uint8* data, uint32 length)
{
    // A list carries one source only. A changed generation counts as another source, because the
    // same tap number may have been given away in between.
    if (deliveryList->numPackets > 0 && (tap != deliveryTap || generation != deliveryGeneration))
        flushDelivery();
    deliveryTap = tap;
    deliveryGeneration = generation;
    size_t offset = 0;
    // The body runs at least once, so a record of no bytes is still offered as an empty packet.
    // Longer ones are split: 100000 bytes become pieces of 65535 and 34465 with the same time
    // stamp.
    do {
        const size_t piece = std::min<size_t>(length - offset, kMidiPacketMaxLength);
        MidiPacket* added =
            midiPacketListAdd(deliveryList, deliveryBuffer.size(), deliveryPacket, time, piece, data + offset);
        // Null means the list is full. What it holds is delivered and the piece is tried again in
        // the emptied list, where even the longest one fits.
        if (added == nullptr) {
            flushDelivery();
            deliveryTap = tap;
            deliveryGeneration = generation;
            added = midiPacketListAdd(deliveryList, deliveryBuffer.size(), deliveryPacket, time, piece, data + offset);
        }
        deliveryPacket = added;
        offset += piece;
    } while (offset < length);
}

// Resets the list after delivering, so that nothing is handed over twice; with an empty list no
// read procedure is called.
void MidiRegistry::flushDelivery()
{
    if (deliveryList->numPackets > 0)
        deliverToTap(deliveryTap, deliveryGeneration, deliveryList);
    deliveryPacket = midiPacketListInit(deliveryList);
}

// --- Notifications on the main thread ---

void deliverNotifications()
{
    MidiRegistry& r = registry();
    // Cleared before the scan, not after it: a change told during the scan then posts an event of
    // its own instead of being lost.
    if (!r.setupPending.exchange(false))
        return;
    std::vector<std::shared_ptr<ClientRecord>> clients;
    {
        std::lock_guard<std::mutex> held(r.lock);
        for (size_t i = 0; i < r.backends.size(); ++i) {
            BackendEntry& entry = *r.backends[i];
            // Taken before the refresh for the same reason; backends that told no change are not
            // scanned.
            if (!entry.dirty.exchange(false))
                continue;
            // A system that came after the clients (a JACK server started
            // after the program) is opened for them now.
            if (entry.awaited && !r.clients.empty())
                r.openLocked(entry);
            r.refreshLocked(int(i));
        }
        // The notify procedures run from this copy without the lock, so they may create or dispose
        // clients, ports and connections. A client disposed by an earlier procedure in the loop is
        // skipped by its flag.
        clients = r.clients;
    }
    for (const auto& client : clients)
        if (!client->disposed && client->notify != nullptr)
            client->notify(kMidiMsgSetupChanged, client->refCon);
}

// Answers noErr to the probe as well as to the notification, and that answer is what
// installNotificationHandler looks for.
EventStatus midiEventHandler(EventHandlerCallRef, EventRef event, void*)
{
    if (event->getKind() == kEventMidiNotify)
        deliverNotifications();
    return noErr;
}

void postNotification()
{
    EventRef event = PlatformEvent::create(kEventClassMidi, kEventMidiNotify);
    postEventToQueue(event, EventPriority::Standard);
    event->release();
}

// The handler lives on the application target for the process; a reset of
// the window layer (tests) removes it, so each new client checks first.
void installNotificationHandler()
{
    // The probe goes straight to the application target and does nothing there; its status alone
    // tells whether the handler is still installed.
    EventRef probe = PlatformEvent::create(kEventClassMidi, kEventMidiProbe);
    const EventStatus status = sendEventToEventTarget(probe, getApplicationEventTarget(), EventPropagation::DontPropagate);
    probe->release();
    // A reset of the window layer may also have flushed a queued notification.
    if (registry().setupPending.load())
        postNotification();
    if (status == noErr)
        return;
    // Both kinds are registered: without the probe kind, the next client would find no answer and
    // install the handler a second time.
    static const EventTypeSpec types[] = {{kEventClassMidi, kEventMidiNotify}, {kEventClassMidi, kEventMidiProbe}};
    installEventHandler(getApplicationEventTarget(), midiEventHandler, types, nullptr, nullptr);
}


}  // namespace

// Only stores the factory; it runs when the registry is built. A registration must therefore
// happen before the first use of the MIDI layer.
MidiBackendRegistration::MidiBackendRegistration(int order, std::unique_ptr<MidiBackend> (*create)())
{
    registrations().push_back({order, create});
}

void startMidiLayer()
{
    registry();
}

// A ring already in the table is left alone, so a backend may add the same one each time it opens.
// Nothing takes a ring out again: it must stay valid for as long as the MIDI thread runs.
void addMidiRing(MidiRing* ring)
{
    // A lock of its own: backends add their rings while opening, under the registry lock.
    static std::mutex ringLock;
    MidiRegistry& r = registry();
    std::lock_guard<std::mutex> held(ringLock);
    const int count = r.ringCount.load();
    for (int i = 0; i < count; ++i)
        if (r.rings[i].load() == ring)
            return;
    // Its producer starts after this: from here on it writes to pages that are there.
    ring->prefault();
    if (count >= kMaxRings)
        return;
    // The pointer goes in before the count rises, so the MIDI thread never counts a slot that is
    // not yet filled.
    r.rings[count].store(ring, std::memory_order_release);
    r.ringCount.store(count + 1, std::memory_order_release);
}

void wakeMidiThread()
{
    registry().wake.signal();
}

// Relaxed is enough: the number is a plain tally and no other data depends on seeing it in order.
void countDroppedMidiEvents(uint64 count)
{
    registry().dropped.fetch_add(count, std::memory_order_relaxed);
}

// A null backend marks every one as changed.
void midiSetupChanged(MidiBackend* backend)
{
    // No registry lock here: JACK calls this from its notification thread
    // while the main thread may hold the lock in a JACK call.
    MidiRegistry& r = registry();
    // The list of backends is filled in the registry's constructor and not altered afterwards,
    // which is what lets this loop do without the lock.
    for (auto& entry : r.backends)
        if (backend == nullptr || entry->backend.get() == backend)
            entry->dirty.store(true);
    // The dirty marks come before this flag, while deliverNotifications clears the flag before it
    // reads the marks. If the flag is found already set, the pending handler has yet to look and
    // will see the new mark.
    if (!r.setupPending.exchange(true))
        postNotification();
}

// Rescans at once on the calling thread and notifies nobody; an unregistered backend is ignored.
void refreshMidiEndpoints(MidiBackend* backend)
{
    MidiRegistry& r = registry();
    std::lock_guard<std::mutex> held(r.lock);
    const int index = r.backendIndexOf(backend);
    if (index >= 0)
        r.refreshLocked(index);
}

// Answers from the last scan only, so an endpoint just made in the backend is found after a
// refresh, not before. 0 when it is absent.
MidiEndpointRef findMidiEndpoint(MidiBackend* backend, MidiEndpointKind kind, const std::string& fullName)
{
    MidiRegistry& r = registry();
    std::lock_guard<std::mutex> held(r.lock);
    for (const EndpointRecord& record : r.endpoints)
        if (record.backend == backend && record.present && record.kind == kind && record.fullName == fullName)
            return record.ref;
    return 0;
}

// False, with both outputs untouched, when nobody listens to the source. The pair may be out of
// date by the time it is used; deliverToTap checks the generation again.
bool findMidiTap(MidiEndpointRef source, uint32& tap, uint32& generation)
{
    MidiRegistry& r = registry();
    std::lock_guard<std::mutex> held(r.lock);
    const EndpointRecord* record = r.findEndpoint(source);
    if (record == nullptr || record->tap < 0)
        return false;
    tap = uint32(record->tap);
    generation = r.taps[record->tap].generation.load();
    return true;
}

void disconnectMidiSource(MidiEndpointRef source)
{
    MidiRegistry& r = registry();
    std::unique_lock<std::mutex> held(r.lock);
    // disconnectLocked may drop the lock inside this loop. Walking by index over the fixed table
    // stands that, and the active check passes over a slot that another thread is already
    // disconnecting.
    for (uint32 i = 0; i < r.connectionCount.load(); ++i)
        if (r.connections[i].used && r.connections[i].source == source && r.connections[i].active.load())
            r.disconnectLocked(held, i);
}

void deliverToTap(uint32 tap, uint32 generation, const MidiPacketList* list)
{
    MidiRegistry& r = registry();
    // Bytes queued before a disconnect or for an earlier owner of the tap end here.
    if (tap >= kMaxTaps || r.taps[tap].generation.load(std::memory_order_acquire) != generation)
        return;
    const uint32 count = r.connectionCount.load(std::memory_order_acquire);
    for (uint32 i = 0; i < count; ++i) {
        ConnectionSlot& slot = r.connections[i];
        // A cheap first look that spares foreign slots the write to busy; the deciding check comes
        // after it.
        if (!slot.active.load(std::memory_order_acquire) || slot.tap.load(std::memory_order_relaxed) != tap)
            continue;
        // Once busy is raised, a disconnect waits for this call. Active and tap must be read
        // again, since the slot may have been disconnected, or even reused for another source,
        // after the first look.
        slot.busy.fetch_add(1, std::memory_order_seq_cst);
        if (slot.active.load(std::memory_order_seq_cst) && slot.tap.load(std::memory_order_relaxed) == tap) {
            // Puts the call on this thread's chain for its duration, so that a disconnect from
            // inside the read procedure can recognize it.
            CallFrame frame{&slot, currentCall};
            currentCall = &frame;
            slot.readProc.load(std::memory_order_acquire)(list, slot.portRefCon.load(std::memory_order_acquire),
                                                          slot.sourceRefCon.load(std::memory_order_acquire));
            currentCall = frame.previous;
        }
        slot.busy.fetch_sub(1, std::memory_order_seq_cst);
    }
}

}  // namespace midi_internal

using namespace midi_internal;

// --- Clients ---

MidiStatus midiClientCreate(const char* name, MidiNotifyProc notify, void* refCon, MidiClientRef* out)
{
    if (out == nullptr)
        return kMidiBadArgument;
    *out = 0;
    const std::string clientName = name != nullptr && *name ? name : "ToneWright";
    MidiRegistry& r = registry();
    installNotificationHandler();
    std::lock_guard<std::mutex> held(r.lock);
    // Only the first client opens the backends, and later ones share them under its name. Once the
    // last client has gone, the next one counts as first again.
    if (r.clients.empty()) {
        r.clientName = clientName;
        for (size_t i = 0; i < r.backends.size(); ++i) {
            // The open and the listing answer every change told before the
            // first client (one left by the last client of the process):
            // a backend refused now is not opened again at once for it.
            r.backends[i]->dirty.store(false);
            r.openLocked(*r.backends[i]);
            r.refreshLocked(int(i));
        }
        const bool anySystemEndpoint = std::any_of(r.endpoints.begin(), r.endpoints.end(), [](const EndpointRecord& e) {
            return e.present && e.backend->isSystem();
        });
        if (!anySystemEndpoint && !r.announcedNoSystem && !headlessMode()) {
            r.announcedNoSystem = true;
            std::fprintf(stderr, "MIDI: no JACK MIDI or ALSA sequencer endpoints found; "
                                 "only virtual MIDI endpoints are available\n");
        }
    }
    auto client = std::make_shared<ClientRecord>();
    client->ref = ++r.nextRef;
    client->notify = notify;
    client->refCon = refCon;
    r.clients.push_back(client);
    *out = client->ref;
    return kMidiOk;
}

MidiStatus midiClientDispose(MidiClientRef ref)
{
    MidiRegistry& r = registry();
    // Refs are gathered first and the lock released, because midiPortDispose takes the same
    // non-recursive lock itself.
    std::vector<MidiPortRef> ports;
    {
        std::lock_guard<std::mutex> held(r.lock);
        auto it = std::find_if(r.clients.begin(), r.clients.end(), [ref](const auto& c) { return c->ref == ref; });
        if (it == r.clients.end())
            return kMidiInvalidClient;
        for (const PortRecord& port : r.ports)
            if (port.client == ref)
                ports.push_back(port.ref);
    }
    for (MidiPortRef port : ports)
        midiPortDispose(port);
    std::lock_guard<std::mutex> held(r.lock);
    // Searched again, as the list may have changed while the lock was free.
    auto it = std::find_if(r.clients.begin(), r.clients.end(), [ref](const auto& c) { return c->ref == ref; });
    if (it == r.clients.end())
        return kMidiInvalidClient;
    (*it)->disposed = true;
    r.clients.erase(it);
    // The last client closes what was opened and ends the search for absent systems. The endpoint
    // records stay, so refs survive until another client comes.
    if (r.clients.empty())
        for (auto& entry : r.backends) {
            if (entry->opened) {
                entry->backend->close();
                entry->opened = false;
            }
            if (entry->awaited) {
                entry->backend->stopAwaitingSystem();
                entry->awaited = false;
            }
        }
    return kMidiOk;
}

// --- Ports ---

namespace {

MidiStatus createPort(MidiClientRef client, const char* name, bool input, MidiReadProc readProc, void* refCon,
                      MidiPortRef* out)
{
    if (out == nullptr)
        return kMidiBadArgument;
    *out = 0;
    // An output port passes no read procedure; an input port cannot do without one, as delivery
    // calls it unchecked.
    if (input && readProc == nullptr)
        return kMidiBadArgument;
    MidiRegistry& r = registry();
    std::lock_guard<std::mutex> held(r.lock);
    if (std::none_of(r.clients.begin(), r.clients.end(), [client](const auto& c) { return c->ref == client; }))
        return kMidiInvalidClient;
    PortRecord port;
    port.ref = ++r.nextRef;
    port.client = client;
    port.input = input;
    port.name = name != nullptr ? name : "";
    port.readProc = readProc;
    port.refCon = refCon;
    r.ports.push_back(port);
    *out = port.ref;
    return kMidiOk;
}

}  // namespace

MidiStatus midiInputPortCreate(MidiClientRef client, const char* name, MidiReadProc readProc, void* refCon,
                               MidiPortRef* out)
{
    return createPort(client, name, true, readProc, refCon, out);
}

MidiStatus midiOutputPortCreate(MidiClientRef client, const char* name, MidiPortRef* out)
{
    return createPort(client, name, false, nullptr, nullptr, out);
}

// Connections go before the port record, and each disconnect may wait for a read call and drop the
// lock meanwhile. The record is therefore erased by ref, not through a pointer found earlier.
MidiStatus midiPortDispose(MidiPortRef ref)
{
    MidiRegistry& r = registry();
    std::unique_lock<std::mutex> held(r.lock);
    if (r.findPort(ref) == nullptr)
        return kMidiInvalidPort;
    for (uint32 i = 0; i < r.connectionCount.load(); ++i)
        if (r.connections[i].used && r.connections[i].port == ref && r.connections[i].active.load())
            r.disconnectLocked(held, i);
    std::erase_if(r.ports, [ref](const PortRecord& port) { return port.ref == ref; });
    return kMidiOk;
}

// Validates port and endpoint, then either updates an existing connection or claims a slot, with a
// tap if the source has none yet. The slot is touched only after the backend has accepted, so a
// refusal leaves no half-made connection.
MidiStatus midiPortConnectSource(MidiPortRef portRef, MidiEndpointRef source, void* sourceRefCon)
{
    MidiRegistry& r = registry();
    std::lock_guard<std::mutex> held(r.lock);
    const PortRecord* port = r.findPort(portRef);
    if (port == nullptr || !port->input)
        return kMidiInvalidPort;
    EndpointRecord* endpoint = r.findEndpoint(source);
    if (endpoint == nullptr || !endpoint->present)
        return kMidiUnknownEndpoint;
    if (endpoint->kind != MidiEndpointKind::Source)
        return kMidiWrongEndpointType;
    const uint32 count = r.connectionCount.load();
    for (uint32 i = 0; i < count; ++i) {
        ConnectionSlot& slot = r.connections[i];
        if (slot.used && slot.port == portRef && slot.source == source && slot.active.load()) {
            // Atomic because a delivery may be reading it; a read call already begun may still
            // carry the old value.
            slot.sourceRefCon.store(sourceRefCon);
            return kMidiOk;
        }
    }
    // Takes the first free slot, or the one just past those in use. With a count of 3 and slot 1
    // free the index is 1 and the count stays; with none free the index is 3 and the count becomes
    // 4.
    uint32 index = 0;
    while (index < count && r.connections[index].used)
        ++index;
    if (index >= kMaxConnections)
        return kMidiBackendFailed;
    // Only a source's first listener goes to the backend; further ones share the tap it got.
    if (endpoint->tap < 0) {
        int tap = 0;
        while (tap < int(kMaxTaps) && r.taps[tap].used)
            ++tap;
        if (tap >= int(kMaxTaps))
            return kMidiBackendFailed;
        // Raised before the backend connects, so that bytes arriving at once already carry the new
        // generation. If the backend refuses, the tap stays free and only the number has moved on.
        const uint32 generation = r.taps[tap].generation.fetch_add(1) + 1;
        const MidiStatus status = endpoint->backend->connectSource(endpoint->fullName, uint32(tap), generation);
        if (status != kMidiOk)
            return status;
        r.taps[tap].used = true;
        r.taps[tap].source = source;
        endpoint->tap = tap;
    }
    ConnectionSlot& slot = r.connections[index];
    slot.used = true;
    slot.port = portRef;
    slot.source = source;
    slot.tap.store(uint32(endpoint->tap));
    slot.readProc.store(port->readProc);
    slot.portRefCon.store(port->refCon);
    slot.sourceRefCon.store(sourceRefCon);
    if (index == count)
        r.connectionCount.store(count + 1, std::memory_order_release);
    // Stored last, with release: a delivering thread that sees the slot active also sees the tap,
    // procedure and pointers written above.
    slot.active.store(true, std::memory_order_release);
    return kMidiOk;
}

MidiStatus midiPortDisconnectSource(MidiPortRef portRef, MidiEndpointRef source)
{
    MidiRegistry& r = registry();
    std::unique_lock<std::mutex> held(r.lock);
    if (r.findPort(portRef) == nullptr)
        return kMidiInvalidPort;
    // At most one slot can match, since connecting the same pair again reuses its slot; the search
    // ends at the first.
    for (uint32 i = 0; i < r.connectionCount.load(); ++i) {
        ConnectionSlot& slot = r.connections[i];
        if (slot.used && slot.port == portRef && slot.source == source && slot.active.load()) {
            r.disconnectLocked(held, i);
            return kMidiOk;
        }
    }
    return kMidiNoConnection;
}

MidiStatus midiSend(MidiPortRef portRef, MidiEndpointRef destination, const MidiPacketList* list)
{
    if (list == nullptr)
        return kMidiBadArgument;
    MidiRegistry& r = registry();
    MidiBackend* backend = nullptr;
    std::string fullName;
    {
        std::lock_guard<std::mutex> held(r.lock);
        const PortRecord* port = r.findPort(portRef);
        if (port == nullptr || port->input)
            return kMidiInvalidPort;
        const EndpointRecord* endpoint = r.findEndpoint(destination);
        if (endpoint == nullptr || !endpoint->present)
            return kMidiUnknownEndpoint;
        if (endpoint->kind != MidiEndpointKind::Destination)
            return kMidiWrongEndpointType;
        // Backend and name are copied so that the send runs outside the lock and does not hold up
        // the registry. The backend pointer stays good, as the registry and its backends are never
        // destroyed.
        backend = endpoint->backend;
        fullName = endpoint->fullName;
    }
    return backend->send(fullName, list);
}

uint64 midiDroppedEventCount()
{
    return registry().dropped.load();
}

// --- Endpoint lister ---

MidiEndpointLister::MidiEndpointLister()
{
    rescan();
}

// Scans every backend itself, so the snapshot does not depend on a notification having been
// handled.
void MidiEndpointLister::rescan()
{
    MidiRegistry& r = registry();
    std::lock_guard<std::mutex> held(r.lock);
    for (size_t i = 0; i < r.backends.size(); ++i)
        r.refreshLocked(int(i));
    // These pointers lead into the registry's vector and hold only while the lock is kept; the
    // entries made from them below are copies.
    std::vector<const EndpointRecord*> present;
    for (const EndpointRecord& record : r.endpoints)
        if (record.present)
            present.push_back(&record);
    // Backend first, then place within it: the fourth endpoint of backend 0 comes before the first
    // of backend 1.
    std::stable_sort(present.begin(), present.end(), [](const EndpointRecord* a, const EndpointRecord* b) {
        return a->backendIndex != b->backendIndex ? a->backendIndex < b->backendIndex : a->order < b->order;
    });
    sources.clear();
    destinations.clear();
    for (const EndpointRecord* record : present)
        (record->kind == MidiEndpointKind::Source ? sources : destinations)
            .push_back({record->ref, record->displayName, record->uniqueId});
}

// A reference to the lister's own vector, whose contents the next rescan replaces.
const std::vector<MidiEndpointEntry>& MidiEndpointLister::list(MidiEndpointKind kind) const
{
    return kind == MidiEndpointKind::Source ? sources : destinations;
}

}  // namespace tw::platform
