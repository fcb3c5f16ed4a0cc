// The virtual backend: endpoints made by tests, always present. Bytes from a
// virtual source reach the ports on the injecting thread or, like bytes of a
// system backend, through a ring to the MIDI thread; sends to a virtual
// destination are captured for the test to take.
#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/midi/MidiBackend.h"
#include "platform/threads/Threads.h"

namespace tw::platform {

namespace {

using namespace midi_internal;

// `ref` stays 0 from the moment `add` stores the entry until the layer has assigned a reference.
// Names are unique per kind only, so a source and a destination may share one.
struct VirtualEndpoint
{
    std::string name;
    MidiEndpointKind kind = MidiEndpointKind::Source;
    MidiEndpointRef ref = 0;
};

// The prefix makes the name the layer sees: "Keys" becomes "virtual:Keys". `list`, `send`, `add`
// and `rename` must all build it here, because `send` and the lookup in `add` compare whole
// strings.
std::string fullNameOf(const std::string& name)
{
    return "virtual:" + name;
}

class VirtualBackend;
// A bare pointer to the object the layer owns through the registration's unique_ptr. The
// constructor sets it and the destructor clears it, so it is null while no backend exists.
VirtualBackend* instance = nullptr;

// Lock order: the layer's registry lock, then `lock`; nothing here calls the
// layer while holding `lock`.
class VirtualBackend final : public MidiBackend
{
public:
    VirtualBackend() { instance = this; }
    ~VirtualBackend() override { instance = nullptr; }

    const char* name() const override { return "virtual"; }
    bool isSystem() const override { return false; }
    bool open(const std::string&) override { return true; }
    void close() override {}

    void list(std::vector<BackendEndpoint>& out) override
    {
        std::lock_guard<std::mutex> held(lock);
        for (const VirtualEndpoint& endpoint : endpoints)
            out.push_back({fullNameOf(endpoint.name), endpoint.name, endpoint.kind});
    }

    // Hands over the pending renames and leaves the list empty, so each rename is reported once.
    std::vector<BackendRename> takeRenames() override
    {
        std::lock_guard<std::mutex> held(lock);
        return std::exchange(renames, {});
    }

    MidiStatus connectSource(const std::string&, uint32, uint32) override { return kMidiOk; }
    void disconnectSource(const std::string&, uint32) override {}

    // Stores one entry per packet with its own time stamp. The bytes are copied because the list
    // belongs to the caller, and holding `lock` throughout keeps the packets of one list together
    // in `sent`.
    MidiStatus send(const std::string& fullName, const MidiPacketList* list) override
    {
        std::lock_guard<std::mutex> held(lock);
        auto it = std::find_if(endpoints.begin(), endpoints.end(), [&](const VirtualEndpoint& e) {
            // The kind is compared too, since a source of the same name has the same full name.
            return e.kind == MidiEndpointKind::Destination && fullNameOf(e.name) == fullName;
        });
        if (it == endpoints.end())
            return kMidiUnknownEndpoint;
        const MidiPacket* packet = list->packet;
        for (uint32 i = 0; i < list->numPackets; ++i, packet = midiPacketNext(packet)) {
            const uint8* bytes = reinterpret_cast<const uint8*>(packet) + kMidiPacketHeaderSize;
            sent.push_back({it->ref, packet->timeStamp, std::vector<uint8>(bytes, bytes + packet->length)});
        }
        return kMidiOk;
    }

    // Works in three steps because the layer must be called without `lock`: store the entry with
    // reference 0, let the layer refresh and look up the reference it gave, then write that back.
    // Returns 0 when the name is taken for this kind.
    MidiEndpointRef add(const std::string& endpointName, MidiEndpointKind kind)
    {
        {
            std::lock_guard<std::mutex> held(lock);
            if (findLocked(endpointName, kind) != endpoints.end())
                return 0;
            endpoints.push_back({endpointName, kind, 0});
        }
        refreshMidiEndpoints(this);
        const MidiEndpointRef ref = findMidiEndpoint(this, kind, fullNameOf(endpointName));
        {
            std::lock_guard<std::mutex> held(lock);
            // Searched again rather than kept from before: the vector may have changed or moved
            // its elements while `lock` was free.
            auto it = findLocked(endpointName, kind);
            if (it != endpoints.end())
                it->ref = ref;
        }
        midiSetupChanged(this);
        return ref;
    }

    // The entry keeps its reference; only the name changes. A name already used by the same kind
    // is refused, and that includes the endpoint's own current name.
    bool rename(MidiEndpointRef ref, const std::string& newName)
    {
        {
            std::lock_guard<std::mutex> held(lock);
            auto it = findLocked(ref);
            if (it == endpoints.end() || findLocked(newName, it->kind) != endpoints.end())
                return false;
            // Must come before the assignment below, while `it->name` still holds the old name.
            // For "A" to "B" it records "virtual:A" and "virtual:B".
            renames.push_back({fullNameOf(it->name), fullNameOf(newName)});
            it->name = newName;
        }
        refreshMidiEndpoints(this);
        midiSetupChanged(this);
        return true;
    }

    bool remove(MidiEndpointRef ref)
    {
        {
            std::lock_guard<std::mutex> held(lock);
            if (findLocked(ref) == endpoints.end())
                return false;
        }
        // Disconnects while the entry is still listed, and outside `lock` to keep the lock order.
        // The entry is erased only afterwards, then the layer is told to refresh.
        disconnectMidiSource(ref);
        {
            std::lock_guard<std::mutex> held(lock);
            std::erase_if(endpoints, [ref](const VirtualEndpoint& e) { return e.ref == ref; });
        }
        refreshMidiEndpoints(this);
        midiSetupChanged(this);
        return true;
    }

    void removeAll()
    {
        // The references are copied out so that the disconnects can run without `lock`.
        std::vector<MidiEndpointRef> refs;
        {
            std::lock_guard<std::mutex> held(lock);
            for (const VirtualEndpoint& endpoint : endpoints)
                refs.push_back(endpoint.ref);
        }
        for (MidiEndpointRef ref : refs)
            disconnectMidiSource(ref);
        {
            std::lock_guard<std::mutex> held(lock);
            // Captured sends and unreported renames go too, so nothing of them reaches the next
            // test. The ring is not touched: bytes already queued stay there.
            endpoints.clear();
            renames.clear();
            sent.clear();
        }
        refreshMidiEndpoints(this);
        midiSetupChanged(this);
    }

    // False for a destination as well as for an unknown reference; both inject functions use it as
    // their check.
    bool isSource(MidiEndpointRef ref)
    {
        std::lock_guard<std::mutex> held(lock);
        auto it = findLocked(ref);
        return it != endpoints.end() && it->kind == MidiEndpointKind::Source;
    }

    // Producer side of the ring: tests may inject from several threads.
    bool push(uint32 tap, uint32 generation, uint64 time, const uint8* data, size_t length)
    {
        // A lock of its own, so that queueing bytes never waits for the endpoint list, and `lock`
        // is not held while the layer is called.
        std::lock_guard<std::mutex> held(producerLock);
        // The ring is registered on the first push and only once; a run that injects on the
        // calling thread alone adds none.
        if (!ringAdded) {
            addMidiRing(&ring);
            ringAdded = true;
        }
        // A refused push loses the bytes: they are counted as dropped and not tried again.
        if (!ring.push(tap, generation, time, data, uint32(length))) {
            countDroppedMidiEvents(1);
            return false;
        }
        return true;
    }

    // Polls about once a millisecond and wakes the MIDI thread each time. It has no time limit and
    // must not run on the MIDI thread, which would then wait for itself.
    void waitForRing()
    {
        while (!ring.drained()) {
            wakeMidiThread();
            sleepMilliseconds(1);
        }
    }

    std::vector<VirtualMidiSent> takeSent()
    {
        std::lock_guard<std::mutex> held(lock);
        // Moves the captures out and leaves an empty list, so a second call returns only what was
        // sent in between.
        return std::exchange(sent, {});
    }

private:
    std::vector<VirtualEndpoint>::iterator findLocked(const std::string& endpointName, MidiEndpointKind kind)
    {
        return std::find_if(endpoints.begin(), endpoints.end(),
                            [&](const VirtualEndpoint& e) { return e.name == endpointName && e.kind == kind; });
    }
    std::vector<VirtualEndpoint>::iterator findLocked(MidiEndpointRef ref)
    {
        return std::find_if(endpoints.begin(), endpoints.end(), [ref](const VirtualEndpoint& e) { return e.ref == ref; });
    }

    std::mutex lock;
    std::vector<VirtualEndpoint> endpoints;
    std::vector<BackendRename> renames;
    std::vector<VirtualMidiSent> sent;
    std::mutex producerLock;
    MidiRing ring{1u << 20};
    bool ringAdded = false;
};

// Starting the layer comes first, because the object exists only once the factory registered below
// has run. The result can be null, which is why the callers test it.
VirtualBackend* backend()
{
    startMidiLayer();
    return instance;
}

const MidiBackendRegistration virtualRegistration(90, [] { return std::unique_ptr<MidiBackend>(new VirtualBackend); });

}  // namespace

MidiEndpointRef VirtualMidi::addSource(const std::string& name)
{
    return backend() ? backend()->add(name, MidiEndpointKind::Source) : 0;
}

MidiEndpointRef VirtualMidi::addDestination(const std::string& name)
{
    return backend() ? backend()->add(name, MidiEndpointKind::Destination) : 0;
}

bool VirtualMidi::rename(MidiEndpointRef endpoint, const std::string& name)
{
    return backend() && backend()->rename(endpoint, name);
}

bool VirtualMidi::remove(MidiEndpointRef endpoint)
{
    return backend() && backend()->remove(endpoint);
}

void VirtualMidi::removeAll()
{
    if (backend())
        backend()->removeAll();
}

// False means the reference is no virtual source or the ring refused the bytes. On the MIDI thread
// path the bytes are queued whole as one record; on the calling thread they are cut into packets
// first.
bool VirtualMidi::inject(MidiEndpointRef source, uint64 hostTime, const std::vector<uint8>& bytes, MidiDelivery delivery)
{
    if (!backend() || !backend()->isSource(source))
        return false;
    uint32 tap = 0, generation = 0;
    if (!findMidiTap(source, tap, generation))
        return true;  // no port listens: the bytes go nowhere, as from a real source
    if (delivery == MidiDelivery::MidiThread) {
        const bool queued = backend()->push(tap, generation, hostTime, bytes.data(), bytes.size());
        wakeMidiThread();
        return queued;
    }
    // Rounds up: one byte more than kMidiPacketMaxLength gives 2 pieces. Empty input still counts
    // as 1, matching the loop below, which runs at least once and adds a packet of length 0.
    const size_t pieces = bytes.empty() ? 1 : (bytes.size() + kMidiPacketMaxLength - 1) / kMidiPacketMaxLength;
    // Room for the packet count, each packet's header with up to 4 bytes of padding, and the data.
    // uint32 elements give the list its 4-byte alignment, and the final + 1 makes up for the
    // division rounding down.
    std::vector<uint32> storage((sizeof(uint32) + pieces * (kMidiPacketHeaderSize + 4) + bytes.size()) / 4 + 1);
    auto* list = reinterpret_cast<MidiPacketList*>(storage.data());
    MidiPacket* packet = midiPacketListInit(list);
    size_t offset = 0;
    do {
        const size_t piece = std::min(bytes.size() - offset, kMidiPacketMaxLength);
        packet = midiPacketListAdd(list, storage.size() * 4, packet, hostTime, piece, bytes.data() + offset);
        offset += piece;
    } while (offset < bytes.size() && packet != nullptr);
    deliverToTap(tap, generation, list);
    return true;
}

bool VirtualMidi::injectList(MidiEndpointRef source, const MidiPacketList* list, MidiDelivery delivery)
{
    if (list == nullptr || !backend() || !backend()->isSource(source))
        return false;
    uint32 tap = 0, generation = 0;
    if (!findMidiTap(source, tap, generation))
        return true;
    if (delivery == MidiDelivery::CallingThread) {
        deliverToTap(tap, generation, list);
        return true;
    }
    bool queued = true;
    const MidiPacket* packet = list->packet;
    // `push` stands before `&& queued`, so the remaining packets are still tried after one is
    // refused. With three packets and the second dropped, the first and third are queued and the
    // result is false.
    for (uint32 i = 0; i < list->numPackets; ++i, packet = midiPacketNext(packet))
        queued = backend()->push(tap, generation, packet->timeStamp,
                                 reinterpret_cast<const uint8*>(packet) + kMidiPacketHeaderSize, packet->length) &&
                 queued;
    // One wake after the whole list is enough, as the packets are already in the ring.
    wakeMidiThread();
    return queued;
}

void VirtualMidi::waitForMidiThread()
{
    if (backend())
        backend()->waitForRing();
}

std::vector<VirtualMidiSent> VirtualMidi::takeSent()
{
    return backend() ? backend()->takeSent() : std::vector<VirtualMidiSent>{};
}

}  // namespace tw::platform
