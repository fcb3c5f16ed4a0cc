// The JACK backend: the JACK server the process can reach (JACK_DEFAULT_SERVER
// names it) appears as one device. Its streams are this client's ports, one
// mono stream per port; its sample rate is the server's, and when the server
// changes it the device says so (a driver reset follows). So is its buffer
// size, which every client of the server runs at ('fssh'): writing it asks
// the server for the size, as jack_bufsize does, and a size the server
// changes from outside the device follows. The I/O procedures run in JACK's
// process callback. No server: no device, and libjack's messages stay quiet;
// the backend looks for one about once a second, so that a server started
// after the player becomes a device as it comes. A server that goes away
// takes the device with it, and the server, once back, is a new device. A
// shutdown callback counts only once the client has stopped cycling:
// PipeWire's libjack calls it when one of our requests failed while server
// and client go on.
// The client's ports exist only while it is in the graph: a device that is
// listed but not playing shows no ports a patchbay could offer. Their number
// is decided when the device is made (the server's physical ports then, two
// outputs when it has none), and the streams with it.
// A new buffer size needs no driver reset: the layer's I/O procedures take
// the blocks at whatever size they come. Stopping the I/O (a driver reset
// after a rate change, or any stop) remembers every connection of our
// ports, made by us, the user or another program, and starting again
// restores them. Each start also joins our ports to the server's physical
// ports in order (out_i to the i-th playback port, in_i to the i-th capture
// port), each as soon as both are there: PipeWire answers before its session
// manager has given the sink its ports, and a card's bridge registers its
// ports when it likes. Each such connection is made once per start, so one
// the user removed stays removed. The first start of the device of a server
// that came back (under the same name) joins, by name, the physical ports
// the device before it joined, whatever order they come in.
#include <jack/jack.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/audio/AudioBackend.h"
#include "platform/jack/JackCallbackContext.h"
#include "platform/jack/JackClientLedger.h"
#include "platform/system/HostTime.h"

namespace tw::platform {

namespace {

constexpr uint32 jackMaxPorts = 32;
// The sizes a server can be asked for (JACK's own limit above).
constexpr uint32 jackMinFrames = 16;
constexpr uint32 jackMaxFrames = 8192;
// How long a stopped device stays in the graph for a start that may follow.
constexpr auto idleLimit = std::chrono::milliseconds(1500);
// How long a client suspected of having lost its server may go without a
// cycle before it counts as gone: the registry's look at a polled list.
constexpr uint64 kJudgedAfterNanoseconds = 1000000000u;

void quiet(const char*) {}

std::string serverName()
{
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name && *name ? name : "default";
}

// The physical ports of one kind, in the server's order.
std::vector<std::string> physicalPorts(jack_client_t* client, unsigned long flags)
{
    std::vector<std::string> names;
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | flags);
    for (int i = 0; ports && ports[i]; ++i)
        names.emplace_back(ports[i]);
    if (ports)
        jack_free(ports);
    return names;
}

uint32 portLatency(jack_client_t* client, const std::vector<std::string>& ports, jack_latency_callback_mode_t mode)
{
    if (ports.empty())
        return 0;
    jack_latency_range_t range{0, 0};
    if (jack_port_t* port = jack_port_by_name(client, ports[0].c_str()))
        jack_port_get_latency_range(port, mode, &range);
    return range.max;
}

class JackBackend;

// Owns the JACK client. Process, buffer-size, rate and xrun callbacks run on
// JACK's threads and touch only atomics, port buffers and preallocated
// lists; they reach the device through a context that outlives it when the
// client is never closed. A shutdown callback asks for a rescan, which
// looks whether the server still drives the client before the device
// counts as dead. No callback waits for anything.
class JackDevice final : public AudioDevice
{
public:
    JackDevice(jack_client_t* jackClient, int32 slot, JackBackend& owner);
    ~JackDevice() override;

    bool startIo() override;
    void stopIo() override;
    AudioStatus changeBufferFrameSize(uint32 frames) override;

    // Notification thread, at a rescan after the shutdown callback (or after
    // another client of the process heard its server go): whether the
    // server went (then the device is marked dead and gone).
    void checkShutdown();
    // Another client of the process heard its server go: so may this one.
    void suspectLoss();
    void suspect();
    // Notification thread: takes the rate the server's callback told.
    void followRate();
    // Notification thread: lets the client leave the graph once it has
    // been stopped for a while; true while it still waits for that.
    bool leaveGraphWhenIdle();

    std::atomic<bool> serverGone{false};
    std::atomic<bool> shutdownHeard{false};
    std::atomic<jack_nframes_t> serverRate{0};  // the rate callback's last word
    std::atomic<uint64> cycles{0};              // process calls
    std::atomic<uint64> cyclesAtShutdown{0};    // the count when the shutdown callback came
    std::atomic<uint64> suspectedAt{0};         // host time, then

private:
    static int process(jack_nframes_t frames, void* data);
    static int bufferSizeChanged(jack_nframes_t frames, void* data);
    static int sampleRateChanged(jack_nframes_t rate, void* data);
    static int xrun(void* data);
    static void shutdown(void* data);
    void processCycle(jack_nframes_t frames);
    void markGone();

    // The ports of the streams, made as the client joins the graph and
    // given up once it has left; false (and none) when one was refused.
    bool registerPorts();
    void unregisterPorts();
    // Every connection of our ports, by our port's short name.
    void rememberConnections();
    void restoreConnections();
    // The connections to the physical ports that this start makes as their
    // ports come.
    void awaitPhysicalPorts();
    static void portRegistered(jack_port_id_t, int registered, void* data);

    jack_client_t* client;
    int32 ledgerSlot;  // in JackClientLedger
    JackCallbackContext* context;
    std::string ownName;
    const std::string server = serverName();
    JackBackend& backend;
    uint32 inputCount = 0, outputCount = 0;  // the streams, decided when the device is made
    // Registered only while the client is active: the process callback,
    // which reads them, runs only then.
    std::vector<jack_port_t*> inputPorts, outputPorts;
    std::vector<uint8> inputStorage, outputStorage;  // AudioIoBufferList of each direction
    // What rememberConnections found: our port's short name, the other
    // port's full name, and whether ours is an output.
    struct Connection
    {
        std::string ours, theirs;
        bool output = true;
    };
    std::vector<Connection> connections;
    std::atomic<bool> active{false};  // written on the main thread, read by connectPending too
    bool startedBefore = false;       // main thread
    // Stopped, and still in the graph since then (stopIo).
    std::atomic<bool> idle{false};
    std::atomic<std::chrono::steady_clock::rep> idleSince{0};
    bool closing = false;  // the destructor's stop
    void leaveGraph();
    // Connections this start still has to make, each tried once both its
    // ports are there. One whose `theirs` is empty is to the physical port
    // at `physical` (in the server's order, of the direction that feeds or
    // takes our port), whichever port that is when it comes.
    struct Pending
    {
        Connection connection;
        size_t physical = 0;
    };
    std::mutex pendingLock;
    std::vector<Pending> pending;
    std::atomic<bool> anyPending{false};

public:
    // Makes those of the pending connections whose ports are there now.
    // Notification thread (a rescan after a port came) or main thread.
    void connectPending();
};

class JackBackend final : public AudioBackend
{
public:
    // The physical port each of our ports was last joined to by position,
    // by our port's short name, on the server of that name: the server, once
    // back, is joined to the same ports by name, whatever order they come in.
    void rememberPhysicalJoin(const std::string& server, const std::string& ours, const std::string& theirs)
    {
        std::lock_guard<std::mutex> held(joinsLock);
        if (server != joinsServer) {
            physicalJoins.clear();
            joinsServer = server;
        }
        for (auto& [port, physical] : physicalJoins)
            if (port == ours) {
                physical = theirs;
                return;
            }
        physicalJoins.emplace_back(ours, theirs);
    }
    std::string physicalJoinOf(const std::string& server, const std::string& ours)
    {
        std::lock_guard<std::mutex> held(joinsLock);
        if (server == joinsServer)
            for (const auto& [port, physical] : physicalJoins)
                if (port == ours)
                    return physical;
        return {};
    }

    JackBackend()
    {
        jack_set_error_function(quiet);
        jack_set_info_function(quiet);
        JackClientLedger::addWaker(&JackBackend::lossHeard, this);
    }
    ~JackBackend() override { JackClientLedger::removeWaker(&JackBackend::lossHeard, this); }

    void scan(std::vector<std::shared_ptr<AudioDevice>>& devices) override
    {
        // A device whose server went away leaves; a server that is (again)
        // there becomes a new device.
        const auto gone = std::remove_if(devices.begin(), devices.end(), [](const std::shared_ptr<AudioDevice>& device) {
            return static_cast<JackDevice&>(*device).serverGone.load();
        });
        if (gone != devices.end())
            pollForDevices.store(true);  // it may come back
        devices.erase(gone, devices.end());
        if (!devices.empty())
            pollForDevices.store(false);  // unless a device asks again below
        // While a loss is heard the device looks whether its server went
        // too, and the list is looked at every second until it is over.
        const bool loss = JackClientLedger::lossHeard();
        if (loss)
            pollForDevices.store(true);
        for (const std::shared_ptr<AudioDevice>& device : devices) {
            if (loss)
                static_cast<JackDevice&>(*device).suspectLoss();
            static_cast<JackDevice&>(*device).checkShutdown();
            static_cast<JackDevice&>(*device).followRate();
            static_cast<JackDevice&>(*device).connectPending();
            if (static_cast<JackDevice&>(*device).leaveGraphWhenIdle())
                pollForDevices.store(true);
        }
        refused.clear();
        if (!devices.empty())
            return;
        int32 slot = -1;
        jack_client_t* client = JackClientLedger::open(audioClientName().c_str(), slot, &refused);
        if (!client) {
            // No server (yet): many start the player first and the server
            // (or the session that brings it) after it. The list is looked
            // at about once a second until one answers.
            pollForDevices.store(true);
            return;
        }
        devices.push_back(std::make_shared<JackDevice>(client, slot, *this));
        if (!JackClientLedger::lossHeard())
            pollForDevices.store(false);
    }

    std::string refusal() const override { return refused; }

private:
    std::string refused;  // what the server said at the last scan's refused open (the list's lock)
    std::mutex joinsLock;
    std::string joinsServer;
    std::vector<std::pair<std::string, std::string>> physicalJoins;

    // Another client of the process heard its server go: the notification
    // thread looks at the device.
    static void lossHeard(void* self)
    {
        static_cast<JackBackend*>(self)->rescanRequested.store(true);
        wakeAudioNotifications();
    }
};

JackDevice::JackDevice(jack_client_t* jackClient, int32 slot, JackBackend& owner)
    : AudioDevice(NotificationDelivery::NotificationThread),
      client(jackClient),
      ledgerSlot(slot),
      context(new JackCallbackContext(this, jackClient)),
      ownName(jack_get_client_name(jackClient)),
      backend(owner)
{
    name = "JACK " + server;
    manufacturer = "JACK";
    transport = kAudioTransportVirtual;
    const double rate = double(jack_get_sample_rate(client));
    const uint32 frames = jack_get_buffer_size(client);
    sampleRates = {rate};
    sampleRate.store(rate);
    serverRate.store(jack_nframes_t(rate));
    bufferFrameSize.store(frames);
    minBufferFrameSize.store(std::min(frames, jackMinFrames));
    maxBufferFrameSize.store(std::max(frames, jackMaxFrames));
    sharedBufferFrameSize = true;
    physicalBits = {32};

    const std::vector<std::string> physicalCapture = physicalPorts(client, JackPortIsOutput);
    const std::vector<std::string> physicalPlayback = physicalPorts(client, JackPortIsInput);
    inputCount = std::min<uint32>(uint32(physicalCapture.size()), jackMaxPorts);
    outputCount = physicalPlayback.empty() ? 2 : std::min<uint32>(uint32(physicalPlayback.size()), jackMaxPorts);
    for (uint32 i = 0; i < inputCount; ++i)
        direction(AudioDirection::Input).streams.push_back({newAudioObjectId(), 1, 32});
    for (uint32 i = 0; i < outputCount; ++i)
        direction(AudioDirection::Output).streams.push_back({newAudioObjectId(), 1, 32});
    inputPorts.reserve(inputCount);
    outputPorts.reserve(outputCount);
    direction(AudioDirection::Input).latency = portLatency(client, physicalCapture, JackCaptureLatency);
    direction(AudioDirection::Output).latency = portLatency(client, physicalPlayback, JackPlaybackLatency);
    inputStorage.assign(audioIoBufferListSize(inputCount), 0);
    outputStorage.assign(audioIoBufferListSize(outputCount), 0);

    jack_set_process_callback(client, &JackDevice::process, context);
    jack_set_buffer_size_callback(client, &JackDevice::bufferSizeChanged, context);
    jack_set_sample_rate_callback(client, &JackDevice::sampleRateChanged, context);
    jack_set_xrun_callback(client, &JackDevice::xrun, context);
    jack_set_port_registration_callback(client, &JackDevice::portRegistered, context);
    jack_on_shutdown(client, &JackDevice::shutdown, context);
}

JackDevice::~JackDevice()
{
    closing = true;
    stopIo();
    context->retire();
    // Closing a client whose server has shut down can crash inside libjack
    // (its client thread is still tearing down); such a client is left to
    // the process's end instead, its callbacks quiet.
    if (!serverGone.load()) {
        jack_client_close(client);
        JackClientLedger::leave(ledgerSlot, JackClientLedger::Fate::Closed);
        delete context;
    } else {
        JackCallbackContext::keepForGood(context);
    }
}

bool JackDevice::startIo()
{
    idle.store(false);
    if (!active) {
        if (serverGone.load() || !registerPorts())
            return false;
        if (jack_activate(client) != 0) {
            unregisterPorts();
            return false;
        }
        active = true;
        restoreConnections();
        awaitPhysicalPorts();
        connectPending();
        if (anyPending.load())
            wakeAudioNotifications();  // to look again once a second
    }
    return true;
}

bool JackDevice::registerPorts()
{
    for (auto [ports, count, prefix, flags] : {std::tuple(&inputPorts, inputCount, "in_", JackPortIsInput),
                                              std::tuple(&outputPorts, outputCount, "out_", JackPortIsOutput)})
        for (uint32 i = 0; i < count; ++i) {
            const std::string port = prefix + std::to_string(i + 1);
            jack_port_t* made = jack_port_register(client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, flags, 0);
            if (!made) {
                unregisterPorts();
                return false;
            }
            ports->push_back(made);
        }
    return true;
}

void JackDevice::unregisterPorts()
{
    for (auto* ports : {&outputPorts, &inputPorts}) {
        for (jack_port_t* port : *ports)
            jack_port_unregister(client, port);
        ports->clear();
    }
}

void JackDevice::rememberConnections()
{
    connections.clear();
    for (const auto* ports : {&outputPorts, &inputPorts})
        for (jack_port_t* port : *ports) {
            const char** joined = jack_port_get_connections(port);
            for (int i = 0; joined && joined[i]; ++i)
                connections.push_back({jack_port_short_name(port), joined[i], ports == &outputPorts});
            if (joined)
                jack_free(joined);
        }
}

// A port that is no longer there (its client left meanwhile) is skipped.
void JackDevice::restoreConnections()
{
    for (const Connection& connection : connections) {
        const std::string ours = ownName + ":" + connection.ours;
        if (connection.output)
            jack_connect(client, ours.c_str(), connection.theirs.c_str());
        else
            jack_connect(client, connection.theirs.c_str(), ours.c_str());
    }
}

// Outputs play on the server's physical outputs in order, physical inputs
// feed ours: without a connection nothing would be heard. The first start
// of the device of a server that came back looks for the ports the device
// before it was joined to, by name.
void JackDevice::awaitPhysicalPorts()
{
    std::vector<Pending> wanted;
    for (const auto* ports : {&outputPorts, &inputPorts})
        for (size_t i = 0; i < ports->size(); ++i) {
            const std::string ours = jack_port_short_name((*ports)[i]);
            const std::string byName = startedBefore ? std::string() : backend.physicalJoinOf(server, ours);
            wanted.push_back({{ours, byName, ports == &outputPorts}, i});
        }
    startedBefore = true;
    std::lock_guard<std::mutex> held(pendingLock);
    pending = std::move(wanted);
    anyPending.store(!pending.empty());
}

void JackDevice::connectPending()
{
    // A client that may have lost its server is not asked about ports: once
    // the server has gone, libjack frees the graph they are read from while
    // the client is still ours (a connection waits till the next look).
    if (!anyPending.load() || serverGone.load() || shutdownHeard.load() || JackClientLedger::lossHeard())
        return;
    std::lock_guard<std::mutex> held(pendingLock);
    if (!active)
        return;
    // The physical ports as the server lists them now, read once a look.
    std::optional<std::vector<std::string>> playback, capture;
    const auto made = [&](const Pending& wanted) {
        const Connection& connection = wanted.connection;
        std::string theirs = connection.theirs;
        if (theirs.empty()) {
            std::optional<std::vector<std::string>>& physical = connection.output ? playback : capture;
            if (!physical)
                physical = physicalPorts(client, connection.output ? JackPortIsInput : JackPortIsOutput);
            if (wanted.physical >= physical->size())
                return false;  // not (yet) there
            theirs = (*physical)[wanted.physical];
        }
        const std::string ours = ownName + ":" + connection.ours;
        jack_port_t* port = jack_port_by_name(client, ours.c_str());
        if (port == nullptr || jack_port_by_name(client, theirs.c_str()) == nullptr)
            return false;  // not (yet) there
        const int result = connection.output ? jack_connect(client, ours.c_str(), theirs.c_str())
                                             : jack_connect(client, theirs.c_str(), ours.c_str());
        // Refused for now (PipeWire's port not ready yet): asked again at the
        // next look. Already joined: nothing left to do.
        if (result != 0 && result != EEXIST && !jack_port_connected_to(port, theirs.c_str()))
            return false;
        if (connection.theirs.empty())
            backend.rememberPhysicalJoin(server, connection.ours, theirs);
        return true;
    };
    pending.erase(std::remove_if(pending.begin(), pending.end(), made), pending.end());
    anyPending.store(!pending.empty());
    // A port that comes wakes a look at once; the backend's look once a
    // second meanwhile catches a connection refused for now.
    if (!pending.empty())
        backend.pollForDevices.store(true);
}

// A port that came may be one a pending connection waits for: the
// notification thread's rescan makes it (no call into JACK from here).
void JackDevice::portRegistered(jack_port_id_t, int registered, void* data)
{
    JackCallbackContext::call<JackDevice>(data, [registered](JackDevice& device, jack_client_t*) {
        if (!registered || !device.anyPending.load())
            return;
        device.backend.rescanRequested.store(true);
        wakeAudioNotifications();
    });
}

// A stop is most often half of a driver reset (a new rate, another routing),
// whose start follows at once: the client stays in the graph, its cycles
// silent, its connections as they are, so that the start has no request to
// make of the server (each one a round trip that leaves the graph's cycles
// silent meanwhile). A stop that lasts lets the client go from the graph at
// a later look (leaveGraphWhenIdle); a stop at the device's end, at once.
void JackDevice::stopIo()
{
    if (!closing) {
        idleSince.store(std::chrono::steady_clock::now().time_since_epoch().count());
        idle.store(true);
        backend.pollForDevices.store(true);
        wakeAudioNotifications();
        return;
    }
    leaveGraph();
}

void JackDevice::leaveGraph()
{
    {
        std::lock_guard<std::mutex> held(pendingLock);
        pending.clear();
        anyPending.store(false);
    }
    // Deactivating drops every connection of our ports, and returns after the
    // process callback in flight has ended: then the ports can go. The ports
    // of a client whose server went are left as they are.
    if (active && !serverGone.load()) {
        rememberConnections();
        jack_deactivate(client);
        unregisterPorts();
    }
    active = false;
    idle.store(false);
}

bool JackDevice::leaveGraphWhenIdle()
{
    std::lock_guard<Mutex> held(lock);
    if (!idle.load())
        return false;
    const auto since = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(idleSince.load()));
    if (std::chrono::steady_clock::now() - since < idleLimit)
        return true;
    leaveGraph();
    return false;
}

int JackDevice::process(jack_nframes_t frames, void* data)
{
    JackCallbackContext::call<JackDevice>(data, [frames](JackDevice& device, jack_client_t*) {
        device.cycles.fetch_add(1, std::memory_order_relaxed);
        device.processCycle(frames);
    });
    return 0;
}

void JackDevice::processCycle(jack_nframes_t frames)
{
    JackDevice& device = *this;
    const uint64 now = currentHostTime();
    auto* input = reinterpret_cast<AudioIoBufferList*>(device.inputStorage.data());
    auto* output = reinterpret_cast<AudioIoBufferList*>(device.outputStorage.data());
    input->count = uint32(device.inputPorts.size());
    output->count = uint32(device.outputPorts.size());
    for (uint32 i = 0; i < input->count; ++i)
        input->buffers[i] = {1, frames * 4, jack_port_get_buffer(device.inputPorts[i], frames)};
    for (uint32 i = 0; i < output->count; ++i) {
        auto* samples = static_cast<float*>(jack_port_get_buffer(device.outputPorts[i], frames));
        std::fill(samples, samples + frames, 0.0f);
        output->buffers[i] = {1, frames * 4, samples};
    }
    AudioStamp stampNow, inputTime, outputTime;
    device.stampBlock(now, frames, stampNow, inputTime, outputTime);
    device.runIoProcs(stampNow, input->count ? input : nullptr, inputTime, output->count ? output : nullptr,
                      outputTime);
}

// Asks the server, as jack_bufsize does, and follows the size as any other
// client does: through the buffer-size call, which jackd makes while the
// request runs and PipeWire a moment later. A refusal, or a size the server
// does not run yet, leaves the size the server runs at.
AudioStatus JackDevice::changeBufferFrameSize(uint32 frames)
{
    if (serverGone.load())
        return kAudioBadDevice;
    const int refused = jack_set_buffer_size(client, frames);
    return refused == 0 && jack_get_buffer_size(client) == frames ? kAudioOk : kAudioUnspecifiedError;
}

// A size the server changed, whoever asked: the device says so and waits for
// nothing. Its blocks come at the new size at once (PipeWire's graph runs on
// meanwhile; jackd holds every cycle until its clients have answered this
// call), and the layer's I/O procedures take them whatever their size.
int JackDevice::bufferSizeChanged(jack_nframes_t frames, void* data)
{
    JackCallbackContext::call<JackDevice>(data, [frames](JackDevice& device, jack_client_t*) {
        if (device.bufferFrameSize.exchange(frames) == frames)
            return;
        for (AudioDirection d : {AudioDirection::Output, AudioDirection::Input}) {
            device.post(d, kAudioPropertyBufferFrameSize);
            device.post(d, kAudioPropertyStreamConfiguration);
        }
    });
    return 0;
}

// The server's rate is the device's only one: the notification thread's
// rescan makes the new one the device's (its list of rates is no atomic).
int JackDevice::sampleRateChanged(jack_nframes_t rate, void* data)
{
    JackCallbackContext::call<JackDevice>(data, [rate](JackDevice& device, jack_client_t*) {
        if (device.serverRate.exchange(rate) == rate)
            return;
        device.backend.rescanRequested.store(true);
        wakeAudioNotifications();
    });
    return 0;
}

// A change reaches the rate's listeners, and those of the stream formats
// that carry it.
void JackDevice::followRate()
{
    const double rate = double(serverRate.load());
    lock.lock();
    const bool changed = rate != sampleRate.load();
    if (changed) {
        sampleRates = {rate};
        sampleRate.store(rate);
    }
    lock.unlock();
    if (!changed)
        return;
    for (AudioDirection d : {AudioDirection::Output, AudioDirection::Input}) {
        post(d, kAudioPropertyNominalSampleRate);
        if (!direction(d).streams.empty()) {
            post(d, kAudioPropertyStreamFormat);
            post(d, kAudioPropertyPhysicalFormat);
        }
    }
}

int JackDevice::xrun(void* data)
{
    JackCallbackContext::call<JackDevice>(
        data, [](JackDevice& device, jack_client_t*) { device.post(AudioDirection::Output, kAudioPropertyOverload); });
    return 0;
}

void JackDevice::shutdown(void* data)
{
    JackCallbackContext::call<JackDevice>(data, [](JackDevice& device, jack_client_t*) {
        JackBackend& backend = device.backend;
        device.suspect();
        backend.rescanRequested.store(true);
        wakeAudioNotifications();
    });
}

// Only a running device can show by its cycles that its server is there; one
// that is not running hears of a loss from its own shutdown callback.
void JackDevice::suspectLoss()
{
    if (!active.load() || shutdownHeard.load() || serverGone.load())
        return;
    suspect();
}

// From now on the device is judged by its cycles at the rescans.
void JackDevice::suspect()
{
    cyclesAtShutdown.store(cycles.load());
    suspectedAt.store(currentHostTime());
    shutdownHeard.store(true);
    JackClientLedger::suspect(ledgerSlot);
}

// A client the server still drives did not lose its server. Until it shows
// it is looked at again at each rescan; a client that has not cycled for a
// second since (or is not running) counts as gone. Judged by the time, not by
// the rescans: any notification wakes a rescan while the list is polled, and
// two can come a few milliseconds apart, before a running client's next
// cycles. The server is not asked: a client opened on a jackd on its way out
// can hang.
void JackDevice::checkShutdown()
{
    if (!shutdownHeard.load() || serverGone.load())
        return;
    if (active.load() && cycles.load() > cyclesAtShutdown.load() + 2) {
        shutdownHeard.store(false);
        JackClientLedger::acquit(ledgerSlot);
        return;
    }
    const uint64 since = suspectedAt.load();
    const uint64 now = currentHostTime();
    if (now < since || hostTimeToNanoseconds(now - since) < kJudgedAfterNanoseconds) {
        backend.pollForDevices.store(true);
        return;
    }
    shutdownHeard.store(false);
    markGone();
}

void JackDevice::markGone()
{
    alive.store(false);
    post(AudioDirection::Output, kAudioPropertyAlive);
    post(AudioDirection::Input, kAudioPropertyAlive);
    // Last of all: once it reads as gone, the notification thread's next
    // scan takes the device off the list and frees it, and the client, never
    // touched again, may be deleted by libjack.
    serverGone.store(true);
    JackClientLedger::leave(ledgerSlot, JackClientLedger::Fate::Lost);
    backend.rescanRequested.store(true);
    wakeAudioNotifications();
}

// First in the list: a running JACK server is the default output.
const AudioBackendRegistration jackRegistration(10, [] { return std::unique_ptr<AudioBackend>(new JackBackend); });

}  // namespace

}  // namespace tw::platform
