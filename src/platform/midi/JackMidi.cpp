// The JACK MIDI backend: other clients' MIDI output ports are sources, their
// MIDI input ports destinations. The client, named by the first MIDI client of
// the process, never starts a server. Each source listened to gets an input
// port of ours, joined to it as soon as the server allows (see reconnectTaps);
// each destination sent to gets an output port of ours. The process callback
// only copies event bytes with their frames' host times into a ring for the
// MIDI thread, and writes the events queued for sending that fall into its
// cycle. Without an open client a short-lived one lists the ports. A watcher
// thread keeps an eye on the server while a client is open: libjack does not
// always call the shutdown callback, so when no cycle came for half a second
// it asks the server itself (a probe client; our client must still be known
// there). Once the server is gone it looks for it twice a second; when it is
// back, the next listing (on the main thread) opens a new client, listens
// again to the sources it listened to, and lists the new server's ports. With
// no server at the first open, the same thread looks for one twice a second,
// and the layer opens the backend once it answers. Every
// client it opens is entered in the process's JackClientLedger, so that no
// client of the process is opened while one of a server that went is still in
// use.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/jack/JackCallbackContext.h"
#include "platform/jack/JackClientLedger.h"
#include "platform/jack/JackServerProbe.h"
#include "platform/midi/MidiBackend.h"
#include "platform/system/HostTime.h"
#include "platform/threads/Threads.h"

namespace tw::platform {

namespace {

using namespace midi_internal;

constexpr uint32 kMaxOutputPorts = 64;
constexpr const char* kProbeName = "ToneWright MIDI probe";

void quiet(const char*) {}

struct TapPort
{
    std::atomic<jack_port_t*> port{nullptr};
    std::atomic<uint32> generation{0};
    // Main thread:
    std::string source;  // the full name listened to; empty while the tap is free
    bool linked = false; // the server took our request for the link from the source to the port
    // The port of a tap given up while the server was thought gone: it is
    // unregistered once the server is known to serve the client.
    jack_port_t* leftOver = nullptr;
};

struct OutputPort
{
    std::atomic<jack_port_t*> port{nullptr};
    std::string destination;  // sendLock
};

class JackMidiBackend final : public MidiBackend
{
public:
    JackMidiBackend()
    {
        jack_set_error_function(quiet);
        jack_set_info_function(quiet);
    }

    const char* name() const override { return "jack"; }

    ~JackMidiBackend() override { stopWatcher(); }

    bool open(const std::string& name) override
    {
        if (client != nullptr)
            return true;
        // The look for a server that was not there at the first open ends
        // here: it found one, or the layer gave up waiting.
        stopAwaitingSystem();
        clientName = name;
        int32 slot = -1;
        std::string refusal;
        client = JackClientLedger::open(clientName.c_str(), slot, &refusal);
        if (client == nullptr) {
            refusedByServer.store(!refusal.empty());
            return false;
        }
        ledgerSlot.store(slot);
        serverGone.store(false);
        ownName = jack_get_client_name(client);
        ownPrefix = ownName + ":";
        context = new JackCallbackContext(this, client);
        jack_set_process_callback(client, &JackMidiBackend::process, context);
        jack_set_port_registration_callback(client, &JackMidiBackend::portRegistered, context);
        jack_set_port_rename_callback(client, &JackMidiBackend::portRenamed, context);
        jack_set_port_connect_callback(client, &JackMidiBackend::portConnected, context);
        jack_set_client_registration_callback(client, &JackMidiBackend::clientRegistered, context);
        jack_on_shutdown(client, &JackMidiBackend::shutdown, context);
        calibrateClock();
        addMidiRing(&ring);
        if (jack_activate(client) != 0) {
            jack_client_close(client);
            leaveLedger(JackClientLedger::Fate::Closed);
            client = nullptr;
            delete context;
            context = nullptr;
            return false;
        }
        startWatcher();
        return true;
    }

    // No server at the first open, or one that refused our client: one
    // started later (by a session, or its control program after the player)
    // is looked for twice a second, and the layer opens the backend again
    // once it answers; a refusal is asked again no sooner than that.
    void awaitSystem() override
    {
        if (client == nullptr)
            startWatcherThread(&JackMidiBackend::awaitServer);
    }

    void stopAwaitingSystem() override
    {
        if (client == nullptr)
            stopWatcher();
    }

    void close() override
    {
        stopWatcher();
        if (client == nullptr)
            return;
        for (TapPort& tap : taps) {
            tap.port.store(nullptr);
            tap.source.clear();
            tap.linked = false;
            tap.leftOver = nullptr;
        }
        linksRefused.store(false);
        {
            std::lock_guard<std::mutex> held(sendLock);
            for (OutputPort& output : outputs) {
                output.port.store(nullptr);
                output.destination.clear();
            }
        }
        letGo();
    }

    void list(std::vector<BackendEndpoint>& out) override
    {
        if (client != nullptr && serverGone.load() && serverBack.exchange(false))
            rejoin();
        jack_client_t* lister = client;
        std::string skip = ownPrefix;
        int32 listerSlot = -1;
        if (lister == nullptr || serverGone.load()) {
            lister = JackClientLedger::open("ToneWright MIDI scan", listerSlot);
            if (lister == nullptr)
                return;
            skip = std::string(jack_get_client_name(lister)) + ":";
        }
        collect(lister, skip, JackPortIsOutput, MidiEndpointKind::Source, out);
        collect(lister, skip, JackPortIsInput, MidiEndpointKind::Destination, out);
        if (lister != client) {
            jack_client_close(lister);
            JackClientLedger::leave(listerSlot, JackClientLedger::Fate::Closed);
        } else {
            reconnectTaps();
        }
    }

    std::vector<BackendRename> takeRenames() override
    {
        std::lock_guard<std::mutex> held(renameLock);
        return std::exchange(renames, {});
    }

    // A source that is there is listened to even when the server refuses
    // the link for now: jackd refuses a link to a port whose client does
    // not run yet (a program makes its ports before it runs, and the
    // server lists them at once), and a server thought gone (a shutdown
    // callback came, the watcher has not yet told) is not asked. So is one
    // listed while our client could not open (a busy server refuses an open
    // now and then, and answers the short-lived client that lists): the
    // look for the server opens the client within a second. The tap is
    // joined at a later listing (reconnectTaps). Refused: a source that left
    // since the listing.
    MidiStatus connectSource(const std::string& fullName, uint32 tap, uint32 generation) override
    {
        if (tap >= kMaxTaps)
            return kMidiBackendFailed;
        const bool served = client != nullptr && !serverGone.load();
        if (served && jack_port_by_name(client, fullName.c_str()) == nullptr)
            return kMidiBackendFailed;
        TapPort& wanted = taps[tap];
        wanted.generation.store(generation);
        wanted.source = fullName;
        wanted.linked = false;
        if (served && joinTap(wanted, tap))
            waitUntilConnected(wanted.port.load());
        if (served && refusedForNow(wanted))
            linksRefused.store(true);
        return kMidiOk;
    }

    void disconnectSource(const std::string&, uint32 tap) override
    {
        if (tap >= kMaxTaps)
            return;
        TapPort& given = taps[tap];
        given.source.clear();
        given.linked = false;
        jack_port_t* port = given.port.exchange(nullptr);
        if (port == nullptr || client == nullptr)
            return;
        if (serverGone.load()) {
            given.leftOver = port;
            return;
        }
        waitForCycleEnd();
        jack_port_unregister(client, port);
    }

    MidiStatus send(const std::string& fullName, const MidiPacketList* list) override
    {
        std::lock_guard<std::mutex> held(sendLock);
        if (client == nullptr || serverGone.load())
            return kMidiBackendFailed;
        const int slot = outputFor(fullName);
        if (slot < 0)
            return kMidiBackendFailed;
        const MidiPacket* packet = list->packet;
        for (uint32 i = 0; i < list->numPackets; ++i, packet = midiPacketNext(packet))
            if (packet->length > 0 &&
                !sendRing.push(uint32(slot), 0, packet->timeStamp,
                               reinterpret_cast<const uint8*>(packet) + kMidiPacketHeaderSize, packet->length))
                countDroppedMidiEvents(1);
        return kMidiOk;
    }

private:
    // The server is back: a new client in place of the one it left behind
    // (closing that one could crash inside libjack), listening again to the
    // sources the old one listened to. Main thread.
    void rejoin()
    {
        stopWatcher();
        // The old client's ports stay with it; the new client makes its own
        // and joins them to the sources at the listing that follows.
        for (TapPort& tap : taps) {
            tap.port.store(nullptr);
            tap.linked = false;
            tap.leftOver = nullptr;
        }
        {
            std::lock_guard<std::mutex> held(sendLock);
            for (OutputPort& output : outputs) {
                output.port.store(nullptr);
                output.destination.clear();
            }
        }
        // The client of the server that went: its callbacks go quiet first.
        leaveLedger(JackClientLedger::Fate::Lost);
        jack_client_t* left = client;
        JackCallbackContext* leftContext = context;
        leftContext->retire();
        client = nullptr;
        context = nullptr;
        if (!open(clientName)) {
            // Gone again meanwhile: back to waiting for it. The client left
            // behind is not touched (libjack may have deleted it as the new
            // one opened); the name watched is still its own.
            client = left;
            context = leftContext;
            context->reinstate();
            serverGone.store(true);
            startWatcherThread(&JackMidiBackend::watch);
            return;
        }
        JackCallbackContext::keepForGood(leftContext);
    }

    // Lets the open client go (main thread): once its callbacks are quiet it
    // is closed, unless its server is gone (closing such a client can crash
    // inside libjack): that one is left to the process's end. A shutdown
    // callback alone does not make a server gone: a client that still
    // cycles has one.
    void letGo()
    {
        JackCallbackContext* left = context;
        left->retire();
        if (!serverGone.load() || stillCycling()) {
            jack_deactivate(client);
            jack_client_close(client);
            leaveLedger(JackClientLedger::Fate::Closed);
            delete left;
        } else {
            leaveLedger(JackClientLedger::Fate::Lost);
            JackCallbackContext::keepForGood(left);
        }
        context = nullptr;
        client = nullptr;
    }

    // Joins the taps the server did not join yet: one waiting for its port
    // or its link (its source's client did not run yet, the server was
    // thought gone, or came back before the other clients did), and one
    // whose source's port was registered anew since its link was made (the
    // source left and came back between two listings). A link the graph
    // took away is not asked for again while the source stays: that is a
    // source on its way out (its links go before its ports), and PipeWire's
    // libjack answers a link to a port that is leaving with a call of the
    // shutdown callback. The ports of taps given up while the server was
    // thought gone go now. Main thread, at each listing with our client.
    void reconnectTaps()
    {
        std::vector<std::string> arrived;
        {
            std::lock_guard<std::mutex> held(arrivalLock);
            arrived.swap(arrivals);
        }
        bool refused = false;
        for (uint32 index = 0; index < kMaxTaps; ++index) {
            TapPort& tap = taps[index];
            dropLeftOver(tap);
            if (tap.source.empty())
                continue;
            jack_port_t* port = tap.port.load(std::memory_order_relaxed);
            const bool cameBack = std::find(arrived.begin(), arrived.end(), tap.source) != arrived.end();
            if (!tap.linked || (cameBack && port != nullptr && jack_port_connected(port) == 0))
                joinTap(tap, index);
            refused = refused || refusedForNow(tap);
        }
        linksRefused.store(refused);
    }

    // A link the server refused although its source is there (a loaded
    // jackd refuses a request now and then, as it refuses one to a port
    // whose client does not run yet): asked again at the watcher's next look,
    // as the graph may stay quiet and bring no listing. A source that left
    // waits for its port to come back instead.
    bool refusedForNow(const TapPort& tap) const
    {
        return !tap.linked && jack_port_by_name(client, tap.source.c_str()) != nullptr;
    }

    // Makes the tap's port when it has none and asks the server for the
    // link from the source; true when the server took the request. Main
    // thread, with a client the server serves.
    bool joinTap(TapPort& tap, uint32 index)
    {
        dropLeftOver(tap);
        jack_port_t* port = tap.port.load(std::memory_order_relaxed);
        if (port == nullptr) {
            const std::string portName = "midi_in_" + std::to_string(index + 1);
            port = jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
            if (port == nullptr)
                return false;
            tap.port.store(port, std::memory_order_release);
        }
        const int result = jack_connect(client, tap.source.c_str(), jack_port_name(port));
        tap.linked = result == 0 || result == EEXIST;
        return tap.linked;
    }

    void dropLeftOver(TapPort& tap)
    {
        if (tap.leftOver == nullptr)
            return;
        waitForCycleEnd();
        jack_port_unregister(client, tap.leftOver);
        tap.leftOver = nullptr;
    }

    // Whether the client cycled since the shutdown callback came.
    bool stillCycling() const { return cycle.load() > cycleAtShutdown.load() + 2; }

    // Watches the server of the open client (see the file's comment). Main
    // thread starts and stops it.
    void startWatcher()
    {
        if (!watching)
            watchedName = jack_get_client_name(client);
        startWatcherThread(&JackMidiBackend::watch);
    }

    // The watcher thread, running `loop` (watch, or awaitServer while no
    // client is open) until stopWatcher.
    void startWatcherThread(void (JackMidiBackend::*loop)())
    {
        if (watching)
            return;
        watching = true;
        watcherLoop = loop;
        stopWatching.store(false);
        watcherThread = std::make_unique<Thread>();
        if (watcherThread->create(
                [](void* self) {
                    auto& backend = *static_cast<JackMidiBackend*>(self);
                    (backend.*backend.watcherLoop)();
                },
                this))
            watcherThread->open();
    }

    void stopWatcher()
    {
        if (!watching)
            return;
        stopWatching.store(true);
        watchWake.signal();
        watcherThread->join(-1);
        watcherThread.reset();
        watching = false;
        // A thread that had ended by itself (it found the server) left the
        // post untaken: the next watcher's first wait must not end on it.
        // Else a server that answers and refuses our client is asked again
        // at once, round after round.
        while (watchWake.wait(0)) {
        }
    }

    void watch()
    {
        uint64 lastCycle = cycle.load();
        int stalled = 0;
        while (!stopWatching.load()) {
            if (watchWake.wait(500) && stopWatching.load())
                return;
            if (!serverGone.load() && JackClientLedger::lossHeard()) {
                // Another client of the process heard its server go (the
                // watcher's next look, within half a second, tells): this
                // one is judged by its cycles as after a shutdown callback.
                suspectLoss();
                continue;
            }
            if (!serverGone.load()) {
                // The layer lists again, and the links refused are asked
                // for again as it does (reconnectTaps).
                if (linksRefused.load())
                    midiSetupChanged(this);
                // Judged only once the client has cycled, and after a second
                // without a cycle: a busy machine may hold a client back.
                const uint64 now = cycle.load();
                stalled = now == lastCycle && now != 0 ? stalled + 1 : 0;
                lastCycle = now;
                if (stalled < 2 || jackServerKnowsClient(kProbeName, watchedName))
                    continue;
                serverGone.store(true);
                midiSetupChanged(this);
                continue;
            }
            // Told by the shutdown callback: a client the server still
            // drives did not lose its server.
            if (stillCycling()) {
                serverGone.store(false);
                JackClientLedger::acquit(ledgerSlot.load());
                midiSetupChanged(this);
                continue;
            }
            // Lost: left untouched from now on, so that libjack may delete
            // it when the next client of the process opens.
            leaveLedger(JackClientLedger::Fate::Lost);
            if (jackServerAnswers(kProbeName)) {
                serverBack.store(true);
                midiSetupChanged(this);
                return;
            }
        }
    }

    // The watcher thread while no client is open (awaitSystem). A server
    // that refused our client answered then: the next open asks it, and a
    // probe would only cost it a client more.
    void awaitServer()
    {
        while (!stopWatching.load()) {
            if (watchWake.wait(500) && stopWatching.load())
                return;
            if (refusedByServer.load() || jackServerAnswers(kProbeName)) {
                midiSetupChanged(this);
                return;
            }
        }
    }

    void collect(jack_client_t* lister, const std::string& skip, unsigned long flags, MidiEndpointKind kind,
                 std::vector<BackendEndpoint>& out)
    {
        const char** ports = jack_get_ports(lister, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
        for (int i = 0; ports != nullptr && ports[i] != nullptr; ++i) {
            const std::string full = ports[i];
            if (full.compare(0, skip.size(), skip) == 0)
                continue;
            out.push_back({full, full, kind});
        }
        if (ports != nullptr)
            jack_free(ports);
    }

    // The output port of ours that feeds a destination, made on first use.
    int outputFor(const std::string& destination)
    {
        for (uint32 i = 0; i < kMaxOutputPorts; ++i)
            if (outputs[i].port.load() != nullptr && outputs[i].destination == destination)
                return int(i);
        for (uint32 i = 0; i < kMaxOutputPorts; ++i) {
            if (outputs[i].port.load() != nullptr)
                continue;
            const std::string portName = "midi_out_" + std::to_string(i + 1);
            jack_port_t* port =
                jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
            if (port == nullptr)
                return -1;
            const int result = jack_connect(client, jack_port_name(port), destination.c_str());
            if (result != 0 && result != EEXIST) {
                jack_port_unregister(client, port);
                return -1;
            }
            outputs[i].destination = destination;
            outputs[i].port.store(port, std::memory_order_release);
            waitUntilConnected(port);
            return int(i);
        }
        return -1;
    }

    // jack_connect may return before the server's graph carries the
    // connection, and the graph's new order takes effect a cycle later;
    // until then bytes may be lost. Waits for both (bounded, as a stalled
    // server must not hang the caller).
    void waitUntilConnected(jack_port_t* port)
    {
        int waited = 0;
        for (; jack_port_connected(port) == 0 && waited < 200; ++waited)
            sleepMilliseconds(1);
        const uint64 start = cycle.load();
        for (; cycle.load() < start + 5 && waited < 200; ++waited)
            sleepMilliseconds(1);
    }

    // JACK times are microseconds on the server's clock; host times are
    // nanoseconds on ours. The offset is measured once, between the two
    // closest readings of a few.
    void calibrateClock()
    {
        uint64 bestSpan = ~uint64(0);
        for (int i = 0; i < 7; ++i) {
            const uint64 before = currentHostTime();
            const jack_time_t jackNow = jack_get_time();
            const uint64 after = currentHostTime();
            if (after - before < bestSpan) {
                bestSpan = after - before;
                clockOffset = int64(before + (after - before) / 2) - int64(jackNow) * 1000;
            }
        }
    }

    // Returns once a process call that may have seen a port being taken
    // away has ended (or the server stopped calling for a while).
    void waitForCycleEnd()
    {
        const uint64 seen = cycle.load(std::memory_order_seq_cst);
        if ((seen & 1) == 0)
            return;
        for (int waited = 0; cycle.load(std::memory_order_seq_cst) == seen && waited < 500; ++waited)
            sleepMilliseconds(1);
    }

    static int process(jack_nframes_t frames, void* data)
    {
        JackCallbackContext::call<JackMidiBackend>(data, [frames](JackMidiBackend& backend, jack_client_t* own) {
            backend.cycle.fetch_add(1, std::memory_order_seq_cst);
            backend.processCycle(own, frames);
            backend.cycle.fetch_add(1, std::memory_order_seq_cst);
        });
        return 0;
    }

    // own: the client whose cycle this is (the member may already name
    // another, or none).
    void processCycle(jack_client_t* own, jack_nframes_t frames)
    {
        jack_nframes_t currentFrames = 0;
        jack_time_t currentUsecs = 0, nextUsecs = 0;
        float periodUsecs = 0;
        if (jack_get_cycle_times(own, &currentFrames, &currentUsecs, &nextUsecs, &periodUsecs) != 0 ||
            nextUsecs <= currentUsecs) {
            currentUsecs = jack_get_time();
            nextUsecs = currentUsecs + uint64(frames) * 1000000u / std::max<jack_nframes_t>(1, jack_get_sample_rate(own));
        }
        const uint64 span = nextUsecs - currentUsecs;
        const int64 startNanos = int64(currentUsecs) * 1000 + clockOffset;

        bool queued = false;
        uint64 lost = 0;
        for (uint32 tap = 0; tap < kMaxTaps; ++tap) {
            jack_port_t* port = taps[tap].port.load(std::memory_order_acquire);
            if (port == nullptr)
                continue;
            void* buffer = jack_port_get_buffer(port, frames);
            const uint32 generation = taps[tap].generation.load(std::memory_order_relaxed);
            const uint32 count = jack_midi_get_event_count(buffer);
            for (uint32 i = 0; i < count; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
                    continue;
                const uint64 time = uint64(startNanos + int64(uint64(event.time) * span * 1000 / frames));
                if (ring.push(tap, generation, time, event.buffer, uint32(event.size)))
                    queued = true;
                else
                    ++lost;
            }
        }
        if (lost > 0)
            countDroppedMidiEvents(lost);
        if (queued)
            wakeMidiThread();

        void* buffers[kMaxOutputPorts] = {};
        jack_nframes_t lastOffset[kMaxOutputPorts] = {};
        for (uint32 i = 0; i < kMaxOutputPorts; ++i)
            if (jack_port_t* port = outputs[i].port.load(std::memory_order_acquire)) {
                buffers[i] = jack_port_get_buffer(port, frames);
                jack_midi_clear_buffer(buffers[i]);
            }
        const int64 endNanos = startNanos + int64(span * 1000);
        uint64 unsent = 0;
        sendRing.consume([&](uint32 slot, uint32, uint64 time, const uint8* data, uint32 length) {
            if (time != 0 && int64(time) >= endNanos)
                return false;  // a later cycle's
            jack_nframes_t offset = 0;
            if (time != 0 && int64(time) > startNanos)
                offset = jack_nframes_t(uint64(int64(time) - startNanos) * frames / (span * 1000));
            offset = std::min<jack_nframes_t>(std::max(offset, lastOffset[slot]), frames - 1);
            if (slot >= kMaxOutputPorts || buffers[slot] == nullptr ||
                jack_midi_event_write(buffers[slot], offset, data, length) != 0)
                ++unsent;
            else
                lastOffset[slot] = offset;
            return true;
        });
        if (unsent > 0)
            countDroppedMidiEvents(unsent);
    }

    static bool isOwnPort(jack_client_t* own, jack_port_id_t id)
    {
        jack_port_t* port = jack_port_by_id(own, id);
        return port != nullptr && jack_port_is_mine(own, port);
    }

    // Another client's port came or went; one that came may be a source
    // back again (reconnectTaps).
    static void portRegistered(jack_port_id_t id, int registered, void* data)
    {
        JackCallbackContext::call<JackMidiBackend>(data, [id, registered](JackMidiBackend& backend,
                                                                          jack_client_t* own) {
            jack_port_t* port = jack_port_by_id(own, id);
            if (port != nullptr && jack_port_is_mine(own, port))
                return;
            if (registered != 0 && port != nullptr) {
                std::lock_guard<std::mutex> held(backend.arrivalLock);
                backend.arrivals.push_back(jack_port_name(port));
            }
            midiSetupChanged(&backend);
        });
    }

    static void portRenamed(jack_port_id_t, const char* oldName, const char* newName, void* data)
    {
        JackCallbackContext::call<JackMidiBackend>(data, [&](JackMidiBackend& backend, jack_client_t*) {
            {
                std::lock_guard<std::mutex> held(backend.renameLock);
                backend.renames.push_back({oldName, newName});
            }
            midiSetupChanged(&backend);
        });
    }

    static void portConnected(jack_port_id_t a, jack_port_id_t b, int, void* data)
    {
        JackCallbackContext::call<JackMidiBackend>(data, [a, b](JackMidiBackend& backend, jack_client_t* own) {
            if (!isOwnPort(own, a) && !isOwnPort(own, b))
                midiSetupChanged(&backend);
        });
    }

    static void clientRegistered(const char*, int, void* data)
    {
        JackCallbackContext::call<JackMidiBackend>(data, [](JackMidiBackend& backend, jack_client_t*) { midiSetupChanged(&backend); });
    }

    void leaveLedger(JackClientLedger::Fate fate) { JackClientLedger::leave(ledgerSlot.exchange(-1), fate); }

    // Called like a signal handler: flags and the layer's notification; the
    // watcher's next look (within half a second, when a server on its way
    // out has gone) tells whether the client still cycles.
    static void shutdown(void* data)
    {
        JackCallbackContext::call<JackMidiBackend>(data,
                                                   [](JackMidiBackend& backend, jack_client_t*) { backend.suspectLoss(); });
    }

    // The server may have gone: the client is judged by its cycles from now
    // on (the watcher's next look), and the layer lists again.
    void suspectLoss()
    {
        cycleAtShutdown.store(cycle.load());
        serverGone.store(true);
        JackClientLedger::suspect(ledgerSlot.load());
        midiSetupChanged(this);
    }

    jack_client_t* client = nullptr;  // main thread
    JackCallbackContext* context = nullptr;  // the open client's callbacks'; main thread
    std::atomic<int32> ledgerSlot{-1};       // the open client's in JackClientLedger
    std::string clientName;
    std::string ownName;
    std::string ownPrefix;
    std::atomic<bool> serverGone{false};
    std::atomic<bool> serverBack{false};  // the watcher found the server again
    std::atomic<bool> refusedByServer{false};  // the last open was refused by a server that answered
    std::atomic<bool> linksRefused{false};  // a tap's link to a source that is there was refused
    bool watching = false;                 // main thread
    std::string watchedName;               // our client's name while watched
    std::unique_ptr<Thread> watcherThread;
    void (JackMidiBackend::*watcherLoop)() = nullptr;  // what the thread runs
    std::atomic<bool> stopWatching{false};
    Semaphore watchWake{0};
    std::atomic<uint64> cycle{0};  // odd while the process callback runs
    std::atomic<uint64> cycleAtShutdown{~uint64(0) >> 1};  // the count when the shutdown callback came
    int64 clockOffset = 0;         // host nanoseconds minus JACK nanoseconds
    TapPort taps[kMaxTaps];
    OutputPort outputs[kMaxOutputPorts];
    MidiRing ring{1u << 20};      // process callback -> MIDI thread
    std::mutex sendLock;          // senders share the one producer side
    // Senders -> process callback; the senders (no real-time threads) touch
    // its pages first, so it needs no prefault.
    MidiRing sendRing{1u << 18};
    std::mutex renameLock;
    std::vector<BackendRename> renames;
    std::mutex arrivalLock;
    std::vector<std::string> arrivals;  // full names of the ports registered since the last listing
};

const MidiBackendRegistration jackRegistration(10, [] { return std::unique_ptr<MidiBackend>(new JackMidiBackend); });

}  // namespace

}  // namespace tw::platform
