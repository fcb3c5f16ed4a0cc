#include "rewire-device/ReWireBridgeDevice.h"

#include <cstdio>
#include <thread>

#include "app/rewire/BridgeBuffers.h"
#include "app/rewire/ReWireMessages.h"
#include "platform/rewire/ReWireInterface.h"

namespace ReWireFramework {

namespace rw = tw::platform::rewire;

namespace {

// Messages on channel 1 thrown away per idle call: a peer that keeps it full
// does not hold the idle thread.
constexpr int kMaxDiscardedPerCall = 64;
constexpr uint32_t kTransportChannel = 1;

}  // namespace

ReWireBridgeDevice::ReWireBridgeDevice(const char* name, int32_t channels, int32_t eventBuses)
    : ReWireDevice(name, channels, eventBuses), bridge(std::make_unique<BridgeBuffers>())
{
}

ReWireBridgeDevice::~ReWireBridgeDevice()
{
    bridge->close();
}

bool ReWireBridgeDevice::createBridge(const char* name)
{
    // A second open without a close in between makes the link afresh.
    bridge->close();
    std::snprintf(ipcName, sizeof ipcName, "%s", name ? name : "");
    return bridge->create(ipcName, getChannelCount(), kDefaultFrames, kDefaultEvents);
}

void ReWireBridgeDevice::renewBridge()
{
    panelReady.store(0, std::memory_order_seq_cst);
    // A cycle that saw the panel ready just before may still be in the link;
    // it ends within a period.
    while (inCycle.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
    bridge->close();
    renderPending.store(0, std::memory_order_relaxed);
    bridge->create(ipcName, getChannelCount(), kDefaultFrames, kDefaultEvents);
}

bool ReWireBridgeDevice::isPanelConnected()
{
    return bridge->isCreated() && comChannel && comChannel->isConnected();
}

bool ReWireBridgeDevice::sendAudioInfo()
{
    if (!isPanelConnected())
        return false;
    ControlMessage message;
    message.kind = MessageKind::AudioInfo;
    message.maxFrames = maxFrames;
    message.sampleRate = sampleRate;
    unsigned char record[kAudioInfoMessageSize];
    if (encodeMessage(message, record, sizeof(record)) != kAudioInfoMessageSize)
        return false;
    return sendMessage(record);
}

int32_t ReWireBridgeDevice::setAudioInfo(const RwAudioInfoRecord& info)
{
    if (static_cast<float>(info.sampleRate) == sampleRate && info.maxFramesPerCycle == maxFrames)
        return rw::kRwResultOK;
    ReWireDevice::setAudioInfo(info);
    panelReady = 0;
    sendAudioInfo();
    return rw::kRwResultOK;
}

void ReWireBridgeDevice::drainSemaphores()
{
    if (bridge->isCreated())
        bridge->getChannel().drainSignals();
}

void ReWireBridgeDevice::onMessage(const void* record, uint32_t length)
{
    ControlMessage message;
    if (!decodeMessage(record, length, message))
        return;
    switch (message.kind)
    {
    case MessageKind::PanelReady:
        // Signals left by a render that missed its time, or by starts nobody
        // answered, would put the next cycle one step out of order.
        if (panelReady == 0) {
            drainSemaphores();
            renderPending.store(0, std::memory_order_relaxed);
        }
        panelReady = 1;
        stateChanged = 1;
        break;
    case MessageKind::ModeChanged:
        stateChanged = 1;
        break;
    case MessageKind::PanelKill:
        panelReady = 0;
        break;
    case MessageKind::DriveMode:
        pipelinedMode = message.pipelined != 0 ? 1 : 0;
        break;
    case MessageKind::RequestInfo:
        if (panelReady == 0)
            sendAudioInfo();
        break;
    default:
        break;
    }
}

int32_t ReWireBridgeDevice::idle()
{
    ReWireDevice::idle();
    const bool connected = comChannel && comChannel->isConnected();
    // Nothing is read on channel 1 here: what waits there goes, or a full
    // queue would stop the library from reading the panel at all.
    if (connected)
        comChannel->discard(kTransportChannel, kMaxDiscardedPerCall);
    if (panelReady == 1 && !connected)
    {
        panelReady = 0;
        stateChanged = 1;
    }
    // A panel left (the base's pump has just noted when): the next one gets
    // a fresh link, since this one's names are gone.
    const int64_t left = comChannel ? comChannel->getDisconnectTime() : 0;
    if (left == 0)
    {
        noticedDisconnect = 0;
    }
    else if (left != noticedDisconnect)
    {
        noticedDisconnect = left;
        if (bridge->isCreated())
            renewBridge();
    }
    return rw::kRwResultOK;
}

void ReWireBridgeDevice::close()
{
    // The next link starts synchronous until its own panel asks otherwise.
    panelReady = 0;
    pipelinedMode = 0;
    bridge->close();
    ReWireDevice::close();
}

int32_t ReWireBridgeDevice::driveAudio(const RwDriveInputRecord& input, RwDriveOutputRecord& output)
{
    inCycle.store(1, std::memory_order_seq_cst);
    if (panelReady.load(std::memory_order_seq_cst) != 0 && bridge->isCreated())
    {
        if (pipelinedMode != 0)
        {
            // Delivers what the render of the previous cycle made, then starts
            // the next render without waiting for it.
            bridge->writeDriveInfo(input);
            bridge->serveRequestedChannels();
            bridge->copyOutputs(input.buffers, output);
            bridge->getChannel().getStartSignal().post();
        }
        else
        {
            driveSynchronously(input, output);
        }
    }
    // Taken in one step: a change noted meanwhile by the other thread is not
    // lost but reported at the next cycle.
    if (stateChanged.exchange(0) != 0)
    {
        RwEventListRecord& list = output.eventList;
        if (list.events != nullptr && list.count < list.capacity)
        {
            prepareEvent16(&list.events[list.count]);
            ++list.count;
        }
    }
    inCycle.store(0, std::memory_order_release);
    return rw::kRwResultOK;
}

void ReWireBridgeDevice::driveSynchronously(const RwDriveInputRecord& input, RwDriveOutputRecord& output)
{
    // The render gets three quarters of the cycle's period: the rest is for
    // the copy, a late wake-up and the mixer's own work in the same cycle.
    const int32_t frames = input.transport.framesToRender;
    const int64_t period = sampleRate > 0.0f && frames > 0 ? int64_t(double(frames) * 1e9 / double(sampleRate)) : 0;
    const int64_t deadline = getBridgeNanoseconds() + period * 3 / 4;
    BridgeChannel& channel = bridge->getChannel();
    // A render that missed its cycle may still read the shared memory: this
    // cycle neither writes it nor waits for that render.
    if (renderPending.load(std::memory_order_relaxed) != 0)
    {
        if (!channel.getStopSignal().waitUntil(0))
        {
            bridge->silenceOutputs(input);
            missedCycles.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        renderPending.store(0, std::memory_order_relaxed);
    }
    bridge->writeDriveInfo(input);
    if (channel.getStartSignal().post() && channel.getStopSignal().waitUntil(deadline))
    {
        bridge->copyOutputs(input.buffers, output);
        return;
    }
    renderPending.store(1, std::memory_order_relaxed);
    bridge->silenceOutputs(input);
    missedCycles.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace ReWireFramework
