// The ALSA sequencer backend: one duplex sequencer client with an "Input"
// port (sources are connected to it) and an "Output" port (sends leave from
// it). A reader thread decodes incoming events to bytes, every message with
// its own status byte, stamps them with the host time of arrival and queues
// them for the MIDI thread; announcements of System:Announce become set-up
// changes. Endpoints are other clients' ports that can be subscribed to,
// named "client:port". Sends stamped with a host time still to come are
// scheduled on a sequencer queue of ours (its real time tied to host time
// when it starts), so the kernel delivers them then; the rest go at once.
// Without /dev/snd/seq nothing is contributed.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/midi/MidiBackend.h"
#include "platform/system/HostTime.h"
#include "platform/threads/Threads.h"

namespace tw::platform {

namespace {

using namespace midi_internal;

// A packed address fills at most 16 bits (client and port are a byte each), so all ones can never
// equal a real one.
constexpr uint32 kNoAddress = 0xFFFFFFFFu;
constexpr size_t kCoderSize = 65536;

// Takes the place of alsa-lib's default handler, which prints errors to stderr.
void quiet(const char*, int, const char*, int, const char*, ...) {}

// Client 128, port 1 packs to 128 << 8 | 1 = 32769. Users of the value take it apart with >> 8 and
// & 0xFF.
uint32 packAddress(const snd_seq_addr_t& address)
{
    return uint32(address.client) << 8 | address.port;
}

// What the reader thread needs to know of a connected source, read without a lock. The address is
// the gate: while it is kNoAddress the tap matches no event.
struct AlsaTap
{
    std::atomic<uint32> address{kNoAddress};
    std::atomic<uint32> generation{0};
};

class AlsaMidiBackend final : public MidiBackend
{
public:
    AlsaMidiBackend() { snd_lib_error_set_handler(quiet); }

    const char* name() const override { return "alsa"; }

    bool open(const std::string& clientName) override
    {
        if (seq != nullptr)
            return true;
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
            // A non-null seq means "open" to every other method, so a failed open must leave it
            // null.
            seq = nullptr;
            return false;
        }
        snd_seq_set_client_name(seq, clientName.c_str());
        const unsigned int type = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;
        // Capabilities are named from the other client's side: others write to our input port and
        // read from our output port.
        inputPort = snd_seq_create_simple_port(seq, "Input", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, type);
        outputPort = snd_seq_create_simple_port(seq, "Output", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, type);
        // The chain stops at its first failure. release() copes with whatever was made so far,
        // because each handle not yet made still holds its null or -1.
        if (inputPort < 0 || outputPort < 0 || snd_midi_event_new(kCoderSize, &decoder) < 0 ||
            snd_midi_event_new(kCoderSize, &encoder) < 0 || pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            release();
            return false;
        }
        // Turns running status off in the decoder. Otherwise 90 3C 40 followed by 90 3E 40 would
        // give only 3E 40 for the second note.
        snd_midi_event_no_status(decoder, 1);
        // Announcements arrive at the same port as the music; take() tells them apart by their
        // source client.
        snd_seq_connect_from(seq, inputPort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
        startQueue(clientName);
        addMidiRing(&ring);
        // An earlier close() left this true, and the new thread would end at once if it were not
        // cleared before the start.
        quit.store(false);
        reader = std::make_unique<Thread>();
        if (!reader->create([](void* self) { static_cast<AlsaMidiBackend*>(self)->readLoop(); }, this)) {
            release();
            return false;
        }
        reader->open();
        return true;
    }

    // The order matters: the flag first, then a byte that ends the reader's unlimited poll, then
    // the join. Only after that may release() free the handle, decoder and pipe the reader was
    // using.
    void close() override
    {
        if (seq == nullptr)
            return;
        quit.store(true);
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
        reader->join(-1);
        release();
    }

    void list(std::vector<BackendEndpoint>& out) override
    {
        // While the backend is closed a temporary client does the listing. It is closed again
        // below, and if it can't be opened the previous address table stays as it was.
        snd_seq_t* lister = seq;
        if (lister == nullptr && snd_seq_open(&lister, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0)
            return;
        const int self = snd_seq_client_id(lister);
        std::map<std::string, uint32> found;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        // -1 starts the query before the first client; the port query below restarts the same way
        // for each client.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(lister, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            if (id == self || id == SND_SEQ_CLIENT_SYSTEM)
                continue;
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(lister, port) >= 0) {
                const unsigned int caps = snd_seq_port_info_get_capability(port);
                if (caps & SND_SEQ_PORT_CAP_NO_EXPORT)
                    continue;
                const std::string full =
                    std::string(snd_seq_client_info_get_name(client)) + ":" + snd_seq_port_info_get_name(port);
                const uint32 address = packAddress(*snd_seq_port_info_get_addr(port));
                // Both bits are required, hence the comparison with the whole mask. A port that
                // passes both tests is listed twice, as a source and as a destination.
                const unsigned int readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
                const unsigned int writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
                if ((caps & readable) == readable)
                    out.push_back({full, full, MidiEndpointKind::Source});
                if ((caps & writable) == writable)
                    out.push_back({full, full, MidiEndpointKind::Destination});
                // emplace keeps the first entry, so when two ports share a full name, the name
                // leads to the one met first.
                found.emplace(full, address);
            }
        }
        if (lister != seq)
            snd_seq_close(lister);
        // Locked only for the swap, so that a lookup by a sender does not wait for the whole scan.
        std::lock_guard<std::mutex> held(addressLock);
        addresses = std::move(found);
    }

    MidiStatus connectSource(const std::string& fullName, uint32 tap, uint32 generation) override
    {
        uint32 address = kNoAddress;
        if (seq == nullptr || tap >= kMaxTaps || !lookup(fullName, address))
            return kMidiBackendFailed;
        if (snd_seq_connect_from(seq, inputPort, int(address >> 8), int(address & 0xFF)) < 0)
            return kMidiBackendFailed;
        // The generation goes in before the address is released: a reader that sees the new
        // address then also sees a generation at least as new.
        taps[tap].generation.store(generation);
        taps[tap].address.store(address, std::memory_order_release);
        return kMidiOk;
    }

    void disconnectSource(const std::string&, uint32 tap) override
    {
        if (tap >= kMaxTaps)
            return;
        // Clearing the address first makes the reader drop this source's events even before the
        // subscription ends. A second call gets kNoAddress back and does nothing.
        const uint32 address = taps[tap].address.exchange(kNoAddress);
        if (seq != nullptr && address != kNoAddress)
            snd_seq_disconnect_from(seq, inputPort, int(address >> 8), int(address & 0xFF));
    }

    MidiStatus send(const std::string& fullName, const MidiPacketList* list) override
    {
        uint32 address = kNoAddress;
        if (seq == nullptr || !lookup(fullName, address))
            return kMidiBackendFailed;
        std::lock_guard<std::mutex> held(sendLock);
        const MidiPacket* packet = list->packet;
        for (uint32 i = 0; i < list->numPackets; ++i, packet = midiPacketNext(packet)) {
            const uint8* bytes = reinterpret_cast<const uint8*>(packet) + kMidiPacketHeaderSize;
            const uint64 stamp = packet->timeStamp;
            for (uint16 n = 0; n < packet->length; ++n) {
                snd_seq_event_t event;
                snd_seq_ev_clear(&event);
                // The encoder gathers bytes until a message is complete: 90 3C 40 returns 0, 0,
                // then 1. Its state carries over from byte to byte, which is why sendLock is held
                // for the whole list.
                if (snd_midi_event_encode_byte(encoder, bytes[n], &event) != 1)
                    continue;
                snd_seq_ev_set_source(&event, outputPort);
                // Addressed straight to the destination, so the output port needs no subscription
                // to it.
                snd_seq_ev_set_dest(&event, int(address >> 8), int(address & 0xFF));
                schedule(event, stamp);
                // Bypasses the output buffer, so no drain is needed. A SysEx event points into the
                // encoder's own buffer and has to leave before the next byte is encoded.
                snd_seq_event_output_direct(seq, &event);
            }
        }
        return kMidiOk;
    }

private:
    // A queue of ours whose real time 0 is queueOrigin in host time. Without
    // one, everything goes out at once.
    void startQueue(const std::string& clientName)
    {
        queue = snd_seq_alloc_named_queue(seq, clientName.c_str());
        if (queue < 0)
            return;
        snd_seq_start_queue(seq, queue, nullptr);
        // The start request is itself a buffered event; without the drain the queue would not be
        // running when its time is read below.
        snd_seq_drain_output(seq);
        snd_seq_queue_status_t* status = nullptr;
        snd_seq_queue_status_alloca(&status);
        const uint64 before = currentHostTime();
        if (snd_seq_get_queue_status(seq, queue, status) < 0) {
            snd_seq_free_queue(seq, queue);
            queue = -1;
            return;
        }
        const uint64 after = currentHostTime();
        const snd_seq_real_time_t* now = snd_seq_queue_status_get_real_time(status);
        const uint64 queueNow = uint64(now->tv_sec) * 1000000000u + now->tv_nsec;
        // The status is taken to be read midway between the two clock readings. With before 1000,
        // after 1400 and a queue time of 300, the origin is 1200 - 300 = 900.
        queueOrigin = int64(before + (after - before) / 2) - int64(queueNow);
    }

    // A time stamp still to come schedules the event on the queue; 0, one
    // passed, or no queue sends it now.
    void schedule(snd_seq_event_t& event, uint64 stamp)
    {
        const int64 at = int64(stamp) - queueOrigin;
        // The test of at also keeps negative values from the unsigned casts below.
        if (queue < 0 || stamp == 0 || stamp <= currentHostTime() || at <= 0) {
            snd_seq_ev_set_direct(&event);
            return;
        }
        // With an origin of 5000000000 and a stamp of 7250000000, at is 2250000000: 2 seconds and
        // 250000000 nanoseconds. The 0 in the next call marks the time as absolute.
        snd_seq_real_time_t when{unsigned(at / 1000000000), unsigned(at % 1000000000)};
        snd_seq_ev_schedule_real(&event, queue, 0, &when);
    }

    // Copies the address out under the lock; on a miss the caller's value stays untouched.
    bool lookup(const std::string& fullName, uint32& address)
    {
        std::lock_guard<std::mutex> held(addressLock);
        auto it = addresses.find(fullName);
        if (it == addresses.end())
            return false;
        address = it->second;
        return true;
    }

    // Undoes a full or partial open and puts the null and -1 marks back, so open() can run again.
    // The reader must not be running.
    void release()
    {
        if (decoder != nullptr)
            snd_midi_event_free(decoder);
        if (encoder != nullptr)
            snd_midi_event_free(encoder);
        decoder = encoder = nullptr;
        for (int& fd : wakePipe)
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
        // The queue is freed through the client's handle, so it goes before the handle is closed.
        // Closing the client takes its ports and subscriptions with it.
        if (seq != nullptr && queue >= 0)
            snd_seq_free_queue(seq, queue);
        queue = -1;
        if (seq != nullptr)
            snd_seq_close(seq);
        seq = nullptr;
        for (AlsaTap& tap : taps)
            tap.address.store(kNoAddress);
    }

    void readLoop()
    {
        const int count = snd_seq_poll_descriptors_count(seq, POLLIN);
        std::vector<pollfd> fds(size_t(count) + 1);
        snd_seq_poll_descriptors(seq, fds.data(), unsigned(count), POLLIN);
        // The wake pipe takes the extra last slot, behind the sequencer's own descriptors.
        fds[size_t(count)] = {wakePipe[0], POLLIN, 0};
        std::vector<uint8> bytes(kCoderSize);
        while (!quit.load()) {
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                break;
            bool queued = false;
            snd_seq_event_t* event = nullptr;
            // The handle is in blocking mode, so input is read only when some is pending;
            // otherwise the thread could hang here, out of reach of the wake pipe.
            while (!quit.load() && snd_seq_event_input_pending(seq, 1) > 0 && snd_seq_event_input(seq, &event) >= 0 &&
                   event != nullptr)
                queued = take(*event, bytes) || queued;
            if (queued)
                wakeMidiThread();
        }
    }

    // One event from the sequencer; true when bytes were queued.
    bool take(const snd_seq_event_t& event, std::vector<uint8>& bytes)
    {
        if (event.source.client == SND_SEQ_CLIENT_SYSTEM) {
            switch (event.type) {
            case SND_SEQ_EVENT_CLIENT_START:
            case SND_SEQ_EVENT_CLIENT_EXIT:
            case SND_SEQ_EVENT_CLIENT_CHANGE:
            case SND_SEQ_EVENT_PORT_START:
            case SND_SEQ_EVENT_PORT_EXIT:
            case SND_SEQ_EVENT_PORT_CHANGE:
                midiSetupChanged(this);
                break;
            default:
                break;
            }
            return false;
        }
        const uint32 address = packAddress(event.source);
        for (uint32 tap = 0; tap < kMaxTaps; ++tap) {
            // Pairs with the release store in connectSource. The first tap with this address gets
            // the event, and an event that matches none is dropped.
            if (taps[tap].address.load(std::memory_order_acquire) != address)
                continue;
            const uint8* data = bytes.data();
            long length = 0;
            if (event.type == SND_SEQ_EVENT_SYSEX) {
                // SysEx data is used where the event points, without going through the decoder.
                data = static_cast<const uint8*>(event.data.ext.ptr);
                length = long(event.data.ext.len);
            } else {
                length = snd_midi_event_decode(decoder, bytes.data(), long(bytes.size()), &event);
            }
            // The decoder answers with a negative number for events that have no MIDI bytes; they
            // end here.
            if (length <= 0)
                return false;
            if (!ring.push(tap, taps[tap].generation.load(), currentHostTime(), data, uint32(length))) {
                countDroppedMidiEvents(1);
                return false;
            }
            return true;
        }
        return false;
    }

    snd_seq_t* seq = nullptr;
    int inputPort = -1, outputPort = -1;
    int queue = -1;          // scheduled sends, -1: none
    int64 queueOrigin = 0;   // host time of the queue's real time 0
    snd_midi_event_t* decoder = nullptr;  // reader thread
    snd_midi_event_t* encoder = nullptr;  // sendLock
    int wakePipe[2] = {-1, -1};
    std::atomic<bool> quit{false};
    std::unique_ptr<Thread> reader;
    AlsaTap taps[kMaxTaps];
    MidiRing ring{1u << 20};
    std::mutex sendLock;
    // Guards addresses. send() has let go of it again before it takes sendLock, so the two are
    // never held together.
    std::mutex addressLock;
    // Filled by list() alone: a name can be connected or sent to only after a listing has found
    // it.
    std::map<std::string, uint32> addresses;  // full name -> client << 8 | port
};

// The constructor registers the factory during static initialization; a backend is made only when
// the lambda is called.
const MidiBackendRegistration alsaRegistration(20, [] { return std::unique_ptr<MidiBackend>(new AlsaMidiBackend); });

}  // namespace

}  // namespace tw::platform
