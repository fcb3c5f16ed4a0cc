#include "rewire-device/ReWireBridgeDevice.h"

#include "app/rewire/BridgeBuffers.h"
#include "app/rewire/ReWireMessages.h"
#include "platform/rewire/ReWireInterface.h"

namespace ReWireFramework {

namespace rw = tw::platform::rewire;

ReWireBridgeDevice::ReWireBridgeDevice(const char* name, int32_t channels, int32_t eventBuses)
    : ReWireDevice(name, channels, eventBuses), bridge(std::make_unique<BridgeBuffers>())
{
}

ReWireBridgeDevice::~ReWireBridgeDevice()
{
    bridge->close();
}

bool ReWireBridgeDevice::createBridge(const char* ipcName)
{
    // A second open without a close in between makes the link afresh.
    bridge->close();
    return bridge->create(ipcName, getChannelCount(), kDefaultFrames, kDefaultEvents);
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
        if (panelReady == 0)
            drainSemaphores();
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
    if (panelReady == 1 && !(comChannel && comChannel->isConnected()))
    {
        panelReady = 0;
        stateChanged = 1;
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
    if (panelReady != 0 && bridge->isCreated())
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
            bridge->writeDriveInfo(input);
            if (bridge->getChannel().signalAndWait(kRenderTimeout))
                bridge->copyOutputs(input.buffers, output);
            else
                panelReady = 0;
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
    return rw::kRwResultOK;
}

}  // namespace ReWireFramework
