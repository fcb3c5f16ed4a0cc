#pragma once
// What a MIDI backend implements and what the layer gives it. Only the
// backend files include this; the framework sees MidiSystem.h.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi/MidiSystem.h"

namespace tw::platform::midi_internal {

struct BackendEndpoint
{
    std::string fullName;  // the backend's own unique name; hashed into the unique ID
    std::string displayName;
    MidiEndpointKind kind = MidiEndpointKind::Source;
};

struct BackendRename
{
    std::string oldFullName;
    std::string newFullName;
};

// A source the layer listens to is a "tap": a small number the backend
// stamps on the bytes it hands over, with the tap's generation at connection
// time, so that bytes still queued for a tap given up are dropped.
inline constexpr uint32 kMaxTaps = 256;

// A fixed ring of timed byte records from one producer thread (a backend's
// callback or reader) to the MIDI thread. Pushing never blocks or allocates;
// a record that does not fit is refused and counted by the layer.
//
// Every backend makes its ring when the layer starts, whether or not its
// system is there, so making one costs no memory the system has to supply:
// the pages are touched by prefault when the ring is put to use.
class MidiRing
{
public:
    explicit MidiRing(size_t capacity);  // bytes, rounded up to a power of two

    // Touches every page of the buffer once, so that a real-time producer
    // never waits for the system to supply one. addMidiRing calls it before
    // the producer starts; later calls do nothing. Not while pushing.
    void prefault();

    // Producer side. False when full.
    bool push(uint32 tap, uint32 generation, uint64 hostTime, const uint8* data, uint32 length);
    // Whether the consumer has taken everything pushed so far.
    bool drained() const;

    // Consumer side (the MIDI thread). Calls take(tap, generation, time,
    // data, length) for each record in order, then finish(), then frees them,
    // so that drained() means delivered.
    template <class Take, class Finish>
    void drain(Take&& take, Finish&& finish);
    // Like drain, but take answers false to keep its record (and the ones
    // after it) for a later call. Real-time safe.
    template <class Take>
    void consume(Take&& take);

private:
    struct Header
    {
        uint32 length;  // kWrapMarker: the rest of the buffer is unused
        uint32 tap;
        uint32 generation;
        uint32 reserved;
        uint64 hostTime;
    };
    static constexpr uint32 kWrapMarker = 0xFFFFFFFFu;
    static size_t recordSize(uint32 length) { return sizeof(Header) + ((length + 7u) & ~size_t(7)); }
    // Hands records from the tail on to take until it answers false or none
    // is left; where reading stopped (the tail is not moved).
    template <class Take>
    uint64 readRecords(Take&& take) const;

    // Written before it is read (the records between tail and head only).
    std::unique_ptr<uint8[]> buffer;
    size_t bufferSize = 0;
    size_t mask;
    bool prefaulted = false;
    alignas(64) std::atomic<uint64> head{0};  // written by the producer
    alignas(64) std::atomic<uint64> tail{0};  // written by the consumer
};

template <class Take>
uint64 MidiRing::readRecords(Take&& take) const
{
    uint64 readAt = tail.load(std::memory_order_relaxed);
    const uint64 end = head.load(std::memory_order_acquire);
    while (readAt != end) {
        const size_t at = size_t(readAt) & mask;
        Header header;
        // The marker may sit in the last few bytes, too few for a header.
        __builtin_memcpy(&header.length, buffer.get() + at, sizeof header.length);
        if (header.length == kWrapMarker) {
            readAt += bufferSize - at;
            continue;
        }
        __builtin_memcpy(&header, buffer.get() + at, sizeof header);
        if (!take(header.tap, header.generation, header.hostTime, buffer.get() + at + sizeof(Header), header.length))
            break;
        readAt += recordSize(header.length);
    }
    return readAt;
}

template <class Take, class Finish>
void MidiRing::drain(Take&& take, Finish&& finish)
{
    const uint64 readAt = readRecords([&](uint32 tap, uint32 generation, uint64 hostTime, const uint8* data,
                                          uint32 length) {
        take(tap, generation, hostTime, data, length);
        return true;
    });
    finish();
    tail.store(readAt, std::memory_order_release);
}

template <class Take>
void MidiRing::consume(Take&& take)
{
    tail.store(readRecords(take), std::memory_order_release);
}

class MidiBackend
{
public:
    virtual ~MidiBackend() = default;
    virtual const char* name() const = 0;
    // The virtual backend is no system backend: it never counts as a
    // reachable MIDI system and stays while TONEWRIGHT_PLATFORM=headless.
    virtual bool isSystem() const { return true; }
    // Opens the backend's long-lived connection for the first client; false
    // when its server or device is not there. Main thread.
    virtual bool open(const std::string& clientName) = 0;
    // The last client went away. Main thread.
    virtual void close() = 0;
    // open failed: the backend looks for its system in the background and,
    // once it is there, calls midiSetupChanged(this); the layer then opens
    // it again (on the main thread). A backend whose system cannot come
    // later does nothing. Main thread.
    virtual void awaitSystem() {}
    // The layer no longer waits (the backend opened, or the last client
    // went). Main thread.
    virtual void stopAwaitingSystem() {}
    // The endpoints present now (opened or not). Main thread.
    virtual void list(std::vector<BackendEndpoint>& out) = 0;
    // Renames seen since the last call, oldest first.
    virtual std::vector<BackendRename> takeRenames() { return {}; }
    // Starts handing the source's bytes to the layer under tap/generation.
    virtual MidiStatus connectSource(const std::string& fullName, uint32 tap, uint32 generation) = 0;
    // Stops it; no bytes of the tap are handed over after it returns.
    virtual void disconnectSource(const std::string& fullName, uint32 tap) = 0;
    // Any thread.
    virtual MidiStatus send(const std::string& fullName, const MidiPacketList* list) = 0;
};

struct MidiBackendRegistration
{
    MidiBackendRegistration(int order, std::unique_ptr<MidiBackend> (*create)());
};

// --- What the layer offers backends ---

// Creates the layer (and every backend) unless it exists already.
void startMidiLayer();

// Makes the MIDI thread drain `ring` whenever woken. The ring must live as
// long as the process.
void addMidiRing(MidiRing* ring);
// Wakes the MIDI thread; real-time safe.
void wakeMidiThread();
// Counts events lost to a full ring; real-time safe.
void countDroppedMidiEvents(uint64 count);
// Any non-real-time thread (JACK's notification thread too): the endpoints
// of `backend` (every backend with null) are read again on the main thread,
// then every client hears of the change there.
void midiSetupChanged(MidiBackend* backend);
// Reads the backend's endpoints now, on the calling thread (backends whose
// list() may run anywhere: the virtual one).
void refreshMidiEndpoints(MidiBackend* backend);
// The layer's endpoint of a backend's full name, or 0.
MidiEndpointRef findMidiEndpoint(MidiBackend* backend, MidiEndpointKind kind, const std::string& fullName);
// The tap a source is heard under; false when no port listens to it.
bool findMidiTap(MidiEndpointRef source, uint32& tap, uint32& generation);
// Disconnects every port from the source (a source about to go away).
void disconnectMidiSource(MidiEndpointRef source);
// Hands one packet list of a tap to its connections on the calling thread,
// unless the tap's generation moved on.
void deliverToTap(uint32 tap, uint32 generation, const MidiPacketList* list);

}  // namespace tw::platform::midi_internal
