#include "app/rewire/ToneWrightRewireEngine.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include "app/RewireSlaveMode.h"
#include "app/ToneWrightMidi.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "app/rewire/ReWireDeviceDescription.h"
#include "app/rewire/ReWireMessages.h"
#include "app/rewire/ReWireRecords.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/views/UTimer.h"
#include "platform/vst/Vst2Interface.h"

using ReWireFramework::MessageKind;

namespace {

ToneWrightRewireEngine* gEngine = nullptr;

constexpr char kDefaultDeviceName[] = "ZephonReWire";

// The events block: the header with room for every pointer, then the
// records the pointers point to, made once.
struct EngineEventStore
{
    static constexpr std::align_val_t kAlignment{alignof(VstMidiEvent) > alignof(VstEvents) ? alignof(VstMidiEvent)
                                                                                           : alignof(VstEvents)};
    static size_t headerSize()
    {
        return offsetof(VstEvents, events) + sizeof(VstEvent*) * ToneWrightRewireEngine::kMaxEvents;
    }
    static size_t size() { return headerSize() + sizeof(VstMidiEvent) * ToneWrightRewireEngine::kMaxEvents; }

    static VstEvents* create()
    {
        void* memory = ::operator new(size(), kAlignment);
        std::memset(memory, 0, size());
        auto* block = static_cast<VstEvents*>(memory);
        auto* records = reinterpret_cast<VstMidiEvent*>(static_cast<char*>(memory) + headerSize());
        for (int32 i = 0; i < ToneWrightRewireEngine::kMaxEvents; ++i)
        {
            records[i].type = kVstMidiType;
            // The whole record: plug-ins step through events by it.
            records[i].byteSize = static_cast<int32_t>(sizeof(VstMidiEvent));
            vstEventSlots(block)[i] = reinterpret_cast<VstEvent*>(&records[i]);
        }
        return block;
    }

    static void destroy(VstEvents* block)
    {
        if (block)
            ::operator delete(block, kAlignment);
    }
};

VstMidiEvent* midiSlot(VstEvents* block, int32 index)
{
    return reinterpret_cast<VstMidiEvent*>(vstEventSlots(block)[index]);
}

// Gives the timer back to the controller that made it (or drops it when
// the controller is gone already).
void destroyTimer(UTimer*& timer)
{
    if (!timer)
        return;
    if (UController* controller = UController::getController())
        controller->destroyTimer(timer);
    else
        timer->release();
    timer = nullptr;
}

}  // namespace

ToneWrightRewireEngine* ToneWrightRewireEngine::getInstance()
{
    if (!gEngine)
        gEngine = new ToneWrightRewireEngine;
    return gEngine;
}

void ToneWrightRewireEngine::deleteInstance()
{
    ToneWrightRewireEngine* engine = gEngine;
    gEngine = nullptr;
    if (engine)
        engine->release();
}

CmObject* ToneWrightRewireEngine::clone() const
{
    // The one engine of the run is never copied.
    return nullptr;
}

ToneWrightRewireEngine::ToneWrightRewireEngine()
{
    events = EngineEventStore::create();
    descriptionRead = readDescription();
}

ToneWrightRewireEngine::~ToneWrightRewireEngine()
{
    // No render may run once the buffers and the events block go.
    quitFlag.store(1, std::memory_order_release);
    if (link.isOpen())
        link.getChannel().getStartSignal().post();
    stopRenderThread();
    if (strandedThread && strandedThread->join(kJoinTimeout))
    {
        delete strandedThread;
        strandedThread = nullptr;
    }
    // A render thread still caught in the instrument is left to itself: it
    // cannot be ended safely, and deleting its object would pull the ground
    // from under it.
    link.close();
    destroyTimer(timer);
    if (!strandedThread)
    {
        EngineEventStore::destroy(events);
        events = nullptr;
    }
    if (gEngine == this)
        gEngine = nullptr;
}

bool ToneWrightRewireEngine::readDescription()
{
    ReWireDeviceDescription& description = theDeviceDescription();
    initDescription(description, nullptr, nullptr);
    FNPath path;
    getDescriptionPath(path);
    char text[2048] = {};
    const bool read = path.getPosixPath(text, int32(sizeof(text))) && text[0] != 0 &&
                      ::readDescription(description, text);
    setDescriptionLoaded(read);
    return read;
}

void ToneWrightRewireEngine::getDescriptionPath(FNPath& path)
{
    const char* text = UController::getApplicationName().text();
    std::string base = text ? text : "";
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.erase(dot);
    base += "ReWire.rwdef";
    path = FNPath(base.c_str(), UController::getContentsFolder(), FPath::kFile);
}

int32 ToneWrightRewireEngine::notify(FMessage* message)
{
    if (message && message->is("Timer"))
    {
        idle();
        return 1;
    }
    return 0;
}

bool ToneWrightRewireEngine::open()
{
    if (!timer)
        if (UController* controller = UController::getController())
            timer = controller->createTimer(this, kTimerId, kTimerPeriod);
    bool slave = ReWireBridgePanelApp::open() && descriptionRead;
    if (slave)
    {
        const ReWireDeviceDescription& description = theDeviceDescription();
        slave = connect(description.deviceSignature) && BridgeBuffers::isValidIpcName(description.deviceIPCName) &&
                link.open(description.deviceIPCName, description.channelCount, 0, 0);
    }
    gRewireSlaveMode.store(slave);
    return slave;
}

void ToneWrightRewireEngine::close()
{
    // The device lets go of the mixer's cycles first; the pause lets it see
    // the message before the link goes.
    if (sendControl(static_cast<uint32_t>(MessageKind::PanelKill)))
        bridgeDelay(kKillDelay);
    closeBridge();
    disconnect();
    ReWirePanelApp::close();
    destroyTimer(timer);
}

void ToneWrightRewireEngine::registerDevice()
{
    const ReWireDeviceDescription& description = theDeviceDescription();
    const bool named = descriptionRead && description.deviceDLLName[0] != 0;
    registerReWireDevice(named ? description.deviceDLLName : kDefaultDeviceName);
}

void ToneWrightRewireEngine::startRenderThread()
{
    if (thread)
        return;
    thread = new ReWireFramework::ReWireThread(this);
    thread->setName("ReWireThread");
    thread->setPriority(kRenderPriority);
    thread->start();
}

void ToneWrightRewireEngine::stopRenderThread()
{
    if (!thread)
        return;
    if (thread->join(kJoinTimeout))
    {
        delete thread;
    }
    else
    {
        // Caught in the instrument: it is never cancelled. It leaves the
        // loop once the render returns (the quit flag is set); until then
        // no buffer it uses may change.
        if (strandedThread && strandedThread->join(0))
            delete strandedThread;
        strandedThread = thread;
    }
    thread = nullptr;
}

bool ToneWrightRewireEngine::isRenderThreadStranded()
{
    return strandedThread != nullptr && !strandedThread->join(0);
}

bool ToneWrightRewireEngine::quiesce()
{
    quitFlag.store(1, std::memory_order_release);
    if (thread && link.isOpen())
        link.getChannel().getStartSignal().post();
    stopRenderThread();
    if (strandedThread)
    {
        if (!strandedThread->join(0))
            return false;
        delete strandedThread;
        strandedThread = nullptr;
    }
    // Start signals nobody took (a cycle begun while no render thread ran,
    // or the post above) would start a render with stale data.
    if (link.isOpen())
        link.getChannel().getStartSignal().drain();
    quitFlag.store(0, std::memory_order_release);
    return true;
}

void ToneWrightRewireEngine::onQuit()
{
    if (UController* controller = UController::getController())
        controller->requestQuit();
}

void ToneWrightRewireEngine::showMessage(const char*) {}

void ToneWrightRewireEngine::computeAddresses()
{
    for (float*& input : inputs)
        input = inputScratch.data();
    const int32 channels = link.getMappedChannelCount();
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        float* channel = int32(i) < channels ? link.getChannelBuffer(int32(i)) : nullptr;
        outputs[i] = channel ? channel : outputScratch.data();
    }
}

void ToneWrightRewireEngine::onAudioInfo(int32 frames, float rate)
{
    ready.store(0, std::memory_order_release);
    const bool wasRunning = thread != nullptr;
    // The buffers change below: no render may run meanwhile.
    if (!quiesce())
        return;
    ReWireBridgePanelApp::onAudioInfo(frames, rate);
    samplePosition = 0.0;
    inputScratch.assign(size_t(frames), 0.0f);
    outputScratch.assign(size_t(frames), 0.0f);
    computeAddresses();
    if (plugin)
    {
        plugin->suspend();
        plugin->setBlockSize(frames);
        plugin->setSampleRate(rate);
        plugin->resume();
    }
    renderedCycles.store(0, std::memory_order_release);
    ready.store(1, std::memory_order_release);
    if (wasRunning)
        startRenderThread();
}

void ToneWrightRewireEngine::setPlugin(VstPlug* plug)
{
    const bool wasRunning = thread != nullptr;
    ready.store(0, std::memory_order_release);
    if (wasRunning && !quiesce())
        return;  // a render still runs in the old instrument: nothing changes
    plugin = plug;
    if (plugin)
    {
        inputs.assign(size_t(plugin->getNumInputs() > 0 ? plugin->getNumInputs() : 0), nullptr);
        outputs.assign(size_t(plugin->getNumOutputs() > 0 ? plugin->getNumOutputs() : 0), nullptr);
        // Ready again once the device answered with its audio information.
        sendControl(static_cast<uint32_t>(MessageKind::RequestInfo));
        startRenderThread();
    }
    else
    {
        std::vector<float*>().swap(inputs);
        std::vector<float*>().swap(outputs);
    }
}

void ToneWrightRewireEngine::render(BridgeControlBlock* block, BridgeBuffers& channels, BridgeMidiEvent* segment)
{
    if (ready.load(std::memory_order_acquire) == 0 || !block || !plugin || !events)
        return;
    // The device wrote the block: frames within what both sides hold.
    int32 frames = channels.checkedFramesToRender();
    if (frames > int32(outputScratch.size()))
        frames = int32(outputScratch.size());
    if (frames <= 0)
        return;

    if (VstHost* host = VstHost::getInstance())
    {
        const RwTransportRecord& transport = block->transport;
        host->setTimeInfo(sampleRate, double(transport.tempo) / 1000.0, transport.signatureNumerator,
                          transport.signatureDenominator);
        host->updateTimeInfo(samplePosition, -1.0, double(transport.songPosition) / kTicksPerQuarter,
                             transport.playing != 0);
    }
    samplePosition += frames;

    // MIDI from the mixer.
    int32 count = segment ? channels.checkedEventCount() : 0;
    if (count > kMaxEvents)
        count = kMaxEvents;
    for (int32 k = 0; k < count; ++k)
    {
        const BridgeMidiEvent& source = segment[k];
        VstMidiEvent* target = midiSlot(events, k);
        int32 offset = source.frameOffset;
        if (offset >= frames)
            offset = frames - 1;
        if (offset < 0)
            offset = 0;
        target->deltaFrames = offset;
        target->midiData[0] = char((source.channel & 0x0F) | (source.status & 0xFF));
        target->midiData[1] = char(source.data1 & 0xFF);
        target->midiData[2] = char(source.data2 & 0xFF);
        target->midiData[3] = 0;
    }
    if (count > 0)
    {
        events->numEvents = count;
        plugin->dispatcher(effProcessEvents, 0, 0, events, 0.0f);
    }

    // MIDI from the player's own input (hybrid mode).
    if (ToneWrightMidi* midi = ToneWrightMidi::instance())
    {
        const int32 drained = midi->drainEvents(events, kMaxEvents);
        if (drained > 0)
        {
            for (int32 k = 0; k < drained; ++k)
                midiSlot(events, k)->deltaFrames = 0;
            plugin->dispatcher(effProcessEvents, 0, 0, events, 0.0f);
        }
    }

    plugin->processReplacing(inputs.data(), outputs.data(), frames);

    int32 served = int32(outputs.size());
    if (served > channels.getMappedChannelCount())
        served = channels.getMappedChannelCount();
    for (int32 i = 0; i < served; ++i)
        if (ReWireFramework::testBit(block->requestedChannels, uint16(i)))
            ReWireFramework::setBit(block->servedChannels, uint16(i));
    renderedCycles.fetch_add(1, std::memory_order_acq_rel);
}
