// The JACK backend: the JACK server the process can reach (JACK_DEFAULT_SERVER
// names it) appears as one device. Its streams are this client's ports, one
// mono stream per port; its sample rate is the server's. So is its buffer
// size, which every client of the server runs at ('fssh'): writing it asks
// the server for the size, as jack_bufsize does, and a size the server
// changes from outside the device follows. The I/O procedures run in JACK's
// process callback. No server: no device, and libjack's messages stay
// quiet. A server that goes away takes the device with it; the backend then
// looks for it about once a second and the server, once back, is a new
// device. Stopping the I/O (a driver reset after a buffer-size or rate
// change, or any stop) remembers every connection of our ports, made by us,
// the user or another program, and starting again restores them; a stop
// while the server waits for the driver to follow a new size keeps the
// client active and its connections as they are.
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "platform/audio/AudioBackend.h"
#include "platform/system/HostTime.h"

namespace tw::platform {

namespace {

constexpr uint32 jackMaxPorts = 32;
// The sizes a server can be asked for (JACK's own limit above).
constexpr uint32 jackMinFrames = 16;
constexpr uint32 jackMaxFrames = 8192;
// How long the server's buffer-size call waits for the driver to follow.
constexpr auto followLimit = std::chrono::milliseconds(500);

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

// Owns the JACK client. Process and xrun callbacks run on JACK's threads and
// touch only atomics, port buffers and preallocated lists; a server shutdown
// marks the device dead and asks for a rescan. The buffer-size callback,
// which JACK calls on a thread of its own, may wait for the driver (below).
class JackDevice final : public AudioDevice
{
public:
    JackDevice(jack_client_t* jackClient, JackBackend& owner);
    ~JackDevice() override;

    bool startIo() override;
    void stopIo() override;
    AudioStatus changeBufferFrameSize(uint32 frames) override;

    std::atomic<bool> serverGone{false};

private:
    static int process(jack_nframes_t frames, void* self);
    static int bufferSizeChanged(jack_nframes_t frames, void* self);
    static int xrun(void* self);
    static void shutdown(void* self);

    void connectPhysicalPorts();
    // Every connection of our ports, by port, as full port names.
    void rememberConnections();
    void restoreConnections();

    jack_client_t* client;
    JackBackend& backend;
    std::vector<jack_port_t*> inputPorts, outputPorts;
    std::vector<std::string> physicalCapture, physicalPlayback;
    std::vector<uint8> inputStorage, outputStorage;  // AudioIoBufferList of each direction
    // What rememberConnections found: our port and the port it was joined to.
    std::vector<std::pair<jack_port_t*, std::string>> connections;
    bool connectionsKnown = false;  // false until the first stop: connect the physical ports
    bool active = false;
    // Set while the device itself asks the server for a size, whose
    // buffer-size call then comes from inside that request.
    std::atomic<bool> askingServer{false};
    // Set while the buffer-size call waits for the driver to follow a size
    // the server changed from outside.
    std::atomic<bool> followingSize{false};
    std::atomic<bool> closing{false};
    std::atomic<uint64> ioStarts{0};  // the I/O started (again)
    std::atomic<uint64> cycles{0};    // process calls
};

class JackBackend final : public AudioBackend
{
public:
    JackBackend()
    {
        jack_set_error_function(quiet);
        jack_set_info_function(quiet);
    }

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
            return;
        jack_status_t status{};
        jack_client_t* client = jack_client_open("ToneWright", JackNoStartServer, &status);
        if (!client)
            return;
        devices.push_back(std::make_shared<JackDevice>(client, *this));
        pollForDevices.store(false);
    }
};

JackDevice::JackDevice(jack_client_t* jackClient, JackBackend& owner)
    : AudioDevice(NotificationDelivery::NotificationThread), client(jackClient), backend(owner)
{
    name = "JACK " + serverName();
    manufacturer = "JACK";
    transport = kAudioTransportVirtual;
    const double rate = double(jack_get_sample_rate(client));
    const uint32 frames = jack_get_buffer_size(client);
    sampleRates = {rate};
    sampleRate.store(rate);
    bufferFrameSize.store(frames);
    minBufferFrameSize.store(std::min(frames, jackMinFrames));
    maxBufferFrameSize.store(std::max(frames, jackMaxFrames));
    sharedBufferFrameSize = true;
    physicalBits = {32};

    physicalCapture = physicalPorts(client, JackPortIsOutput);
    physicalPlayback = physicalPorts(client, JackPortIsInput);
    const uint32 inputs = std::min<uint32>(uint32(physicalCapture.size()), jackMaxPorts);
    const uint32 outputs = physicalPlayback.empty() ? 2 : std::min<uint32>(uint32(physicalPlayback.size()), jackMaxPorts);
    for (uint32 i = 0; i < inputs; ++i) {
        const std::string port = "in_" + std::to_string(i + 1);
        if (jack_port_t* p = jack_port_register(client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0)) {
            inputPorts.push_back(p);
            direction(AudioDirection::Input).streams.push_back({newAudioObjectId(), 1, 32});
        }
    }
    for (uint32 i = 0; i < outputs; ++i) {
        const std::string port = "out_" + std::to_string(i + 1);
        if (jack_port_t* p = jack_port_register(client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0)) {
            outputPorts.push_back(p);
            direction(AudioDirection::Output).streams.push_back({newAudioObjectId(), 1, 32});
        }
    }
    direction(AudioDirection::Input).latency = portLatency(client, physicalCapture, JackCaptureLatency);
    direction(AudioDirection::Output).latency = portLatency(client, physicalPlayback, JackPlaybackLatency);
    inputStorage.assign(audioIoBufferListSize(uint32(inputPorts.size())), 0);
    outputStorage.assign(audioIoBufferListSize(uint32(outputPorts.size())), 0);

    jack_set_process_callback(client, &JackDevice::process, this);
    jack_set_buffer_size_callback(client, &JackDevice::bufferSizeChanged, this);
    jack_set_xrun_callback(client, &JackDevice::xrun, this);
    jack_on_shutdown(client, &JackDevice::shutdown, this);
}

JackDevice::~JackDevice()
{
    closing.store(true);
    stopIo();
    // Closing a client whose server has shut down can crash inside libjack
    // (its client thread is still tearing down); such a client is left to
    // the process's end instead.
    if (!serverGone.load())
        jack_client_close(client);
}

bool JackDevice::startIo()
{
    if (!active) {
        if (serverGone.load() || jack_activate(client) != 0)
            return false;
        active = true;
        if (connectionsKnown)
            restoreConnections();
        else
            connectPhysicalPorts();
    }
    ioStarts.fetch_add(1);
    return true;
}

void JackDevice::rememberConnections()
{
    connections.clear();
    for (const auto* ports : {&outputPorts, &inputPorts})
        for (jack_port_t* port : *ports) {
            const char** joined = jack_port_get_connections(port);
            for (int i = 0; joined && joined[i]; ++i)
                connections.emplace_back(port, joined[i]);
            if (joined)
                jack_free(joined);
        }
    connectionsKnown = true;
}

// A port that is no longer there (its client left meanwhile) is skipped.
void JackDevice::restoreConnections()
{
    for (const auto& [port, other] : connections) {
        if (jack_port_flags(port) & JackPortIsOutput)
            jack_connect(client, jack_port_name(port), other.c_str());
        else
            jack_connect(client, other.c_str(), jack_port_name(port));
    }
}

// Outputs play on the server's physical outputs in order, physical inputs
// feed ours: without a connection nothing would be heard.
void JackDevice::connectPhysicalPorts()
{
    for (size_t i = 0; i < outputPorts.size() && i < physicalPlayback.size(); ++i)
        jack_connect(client, jack_port_name(outputPorts[i]), physicalPlayback[i].c_str());
    for (size_t i = 0; i < inputPorts.size() && i < physicalCapture.size(); ++i)
        jack_connect(client, physicalCapture[i].c_str(), jack_port_name(inputPorts[i]));
}

void JackDevice::stopIo()
{
    // While the server waits for its clients to follow a new size, it takes
    // no request: the client stays active, its cycles idle until the I/O
    // starts again (the layer calls no I/O procedure meanwhile), and its
    // connections stay as they are.
    if (followingSize.load() && !closing.load())
        return;
    // Deactivating drops every connection of our ports, and returns after the
    // process callback in flight has ended.
    if (active && !serverGone.load()) {
        rememberConnections();
        jack_deactivate(client);
    }
    active = false;
}

int JackDevice::process(jack_nframes_t frames, void* self)
{
    auto& device = *static_cast<JackDevice*>(self);
    device.cycles.fetch_add(1, std::memory_order_relaxed);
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
    return 0;
}

// Asks the server, as jack_bufsize does. Its buffer-size call comes while the
// request runs (on jackd), and waits for nothing then: the caller follows once
// the request returns. A refusal, or a size other than the one asked, leaves
// the size the server runs at.
AudioStatus JackDevice::changeBufferFrameSize(uint32 frames)
{
    if (serverGone.load())
        return kAudioBadDevice;
    askingServer.store(true);
    const int refused = jack_set_buffer_size(client, frames);
    askingServer.store(false);
    return refused == 0 && jack_get_buffer_size(client) == frames ? kAudioOk : kAudioUnspecifiedError;
}

// A size the server changed from outside (jack_bufsize, another client)
// comes while jackd holds every cycle until its clients have answered this
// call. While the I/O runs, the call waits (at most followLimit) until the
// driver has followed, stopping and starting the I/O at the new size, so
// that the first cycle at the new size already plays. A server that runs
// its cycles meanwhile ends the wait at its next cycle.
int JackDevice::bufferSizeChanged(jack_nframes_t frames, void* self)
{
    auto& device = *static_cast<JackDevice*>(self);
    if (device.bufferFrameSize.exchange(frames) == frames)
        return 0;
    const bool follow = device.running.load() && !device.askingServer.load();
    const uint64 starts = device.ioStarts.load();
    const uint64 cycles = device.cycles.load();
    if (follow)
        device.followingSize.store(true);
    for (AudioDirection d : {AudioDirection::Output, AudioDirection::Input}) {
        device.post(d, kAudioPropertyBufferFrameSize);
        device.post(d, kAudioPropertyStreamConfiguration);
    }
    if (!follow)
        return 0;
    const auto giveUp = std::chrono::steady_clock::now() + followLimit;
    while (device.ioStarts.load() == starts && device.cycles.load() == cycles && !device.closing.load() &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device.followingSize.store(false);
    return 0;
}

int JackDevice::xrun(void* self)
{
    static_cast<JackDevice*>(self)->post(AudioDirection::Output, kAudioPropertyOverload);
    return 0;
}

void JackDevice::shutdown(void* self)
{
    auto& device = *static_cast<JackDevice*>(self);
    JackBackend& backend = device.backend;
    device.alive.store(false);
    device.post(AudioDirection::Output, kAudioPropertyAlive);
    device.post(AudioDirection::Input, kAudioPropertyAlive);
    // Last of all: once it reads as gone, the notification thread's next
    // scan may take the device off the list and free it (a poll needs no
    // wake-up), so nothing here touches it after.
    device.serverGone.store(true);
    backend.rescanRequested.store(true);
    wakeAudioNotifications();
}

// First in the list: a running JACK server is the default output.
const AudioBackendRegistration jackRegistration(10, [] { return std::unique_ptr<AudioBackend>(new JackBackend); });

}  // namespace

}  // namespace tw::platform
