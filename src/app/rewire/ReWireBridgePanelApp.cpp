#include "app/rewire/ReWireBridgePanelApp.h"

#include "app/rewire/ReWireMessages.h"

namespace ReWireFramework {

ReWireBridgePanelApp::~ReWireBridgePanelApp()
{
    // The derived class has stopped its render thread; only the link is left.
    link.close();
}

void ReWireBridgePanelApp::onMessage(const void* record, uint32_t length)
{
    // Every field of the record is checked before use: an 'AInf' of another
    // size, with frames outside 1..16384 or an unusable rate, is ignored.
    ControlMessage message;
    if (!decodeMessage(record, length, message))
        return;
    if (message.kind == MessageKind::AudioInfo)
    {
        onAudioInfo(message.maxFrames, message.sampleRate);
        sendControl(static_cast<uint32_t>(MessageKind::PanelReady));
        return;
    }
    if (message.kind == MessageKind::Quit)
        ReWirePanelApp::onMessage(record, length);
}

void ReWireBridgePanelApp::onAudioInfo(int32 frames, float rate)
{
    largestFrames = frames;
    sampleRate = rate;
}

bool ReWireBridgePanelApp::openBridge(const char* ipcName, int32 channelCount)
{
    if (!BridgeBuffers::isValidIpcName(ipcName) || !link.open(ipcName, channelCount, 0, 0))
        return false;
    // Ours to hold from now on: if either side dies, nothing of the link is
    // left once the other lets go. The device makes a new one for the next
    // panel.
    link.unlinkNames();
    sendControl(static_cast<uint32_t>(MessageKind::RequestInfo));
    startRenderThread();
    return true;
}

void ReWireBridgePanelApp::closeBridge()
{
    quitFlag.store(1, std::memory_order_release);
    if (link.isOpen())
        link.getChannel().getStartSignal().post();
    stopRenderThread();
    if (!isRenderThreadStranded())
        link.close();
}

bool ReWireBridgePanelApp::sendDriveMode(bool pipelined)
{
    ControlMessage message;
    message.kind = MessageKind::DriveMode;
    message.pipelined = pipelined ? 1 : 0;
    alignas(8) unsigned char record[kDriveModeMessageSize];
    if (encodeMessage(message, record, sizeof(record)) == 0)
        return false;
    return sendMessage(record);
}

bool ReWireBridgePanelApp::sendControl(uint32_t kind)
{
    ControlMessage message;
    message.kind = static_cast<MessageKind>(kind);
    alignas(8) unsigned char record[kMessageHeaderSize + 8];
    if (encodeMessage(message, record, sizeof(record)) == 0)
        return false;
    return sendMessage(record);
}

void ReWireBridgePanelApp::renderLoop()
{
    BridgeSemaphore& start = link.getChannel().getStartSignal();
    BridgeSemaphore& stop = link.getChannel().getStopSignal();
    if (!start.isOpen())
        return;
    while (quitFlag.load(std::memory_order_acquire) == 0)
    {
        if (!start.wait(-1))
            continue;
        if (quitFlag.load(std::memory_order_acquire) != 0)
            break;
        render(link.getControlBlock(), link, link.getEvents());
        stop.post();
    }
}

int32 ReWireThread::run()
{
    if (panel)
        panel->renderLoop();
    return 0;
}

}  // namespace ReWireFramework
