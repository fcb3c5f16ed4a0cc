#include "app/rewire/BridgeBuffers.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/system/SharedMemory.h"

namespace {

// "/" followed by the name, when it fits; false otherwise.
bool makeObjectName(char* buffer, size_t size, const char* name)
{
    if (!name || name[0] == 0 || std::strlen(name) > size_t(BridgeSharedMemory::kMaxNameLength))
        return false;
    int written = std::snprintf(buffer, size, "/%s", name);
    return written > 0 && size_t(written) < size;
}

// N followed by suffix, within the object name limit.
bool joinName(char* buffer, size_t size, const char* ipcName, const char* suffix)
{
    int written = std::snprintf(buffer, size, "%s%s", ipcName, suffix);
    return written > 0 && size_t(written) < size && written <= BridgeSharedMemory::kMaxNameLength;
}

constexpr size_t kNameBufferSize = BridgeSharedMemory::kMaxNameLength + 2;

}  // namespace

// --- BridgeSharedMemory ---

bool BridgeSharedMemory::open(const char* segmentName, int64 segmentSize)
{
    close();
    if (segmentSize <= 0 || !makeObjectName(name, sizeof(name), segmentName))
        return false;
    descriptor = tw::platform::openSharedMemory(name);
    if (descriptor < 0)
        return false;
    // Mapping past the object's end would fault on the first touch there.
    return map(segmentSize, tw::platform::sharedMemorySize(descriptor) >= segmentSize);
}

bool BridgeSharedMemory::create(const char* segmentName, int64 segmentSize)
{
    close();
    if (segmentSize <= 0 || !makeObjectName(name, sizeof(name), segmentName))
        return false;
    if (!tw::platform::removeStaleSharedMemory(name))
        return false;
    descriptor = tw::platform::createSharedMemory(name);
    if (descriptor < 0)
        return false;
    created = true;
    return map(segmentSize, tw::platform::resizeSharedMemory(descriptor, segmentSize));
}

bool BridgeSharedMemory::map(int64 segmentSize, bool ready)
{
    if (ready)
        address = tw::platform::mapSharedMemory(descriptor, segmentSize);
    if (!address)
    {
        close();
        return false;
    }
    size = segmentSize;
    return true;
}

void BridgeSharedMemory::close()
{
    if (address)
        tw::platform::unmapSharedMemory(address, size);
    if (descriptor >= 0)
        tw::platform::closeSharedMemory(descriptor);
    if (created && name[0])
        tw::platform::removeSharedMemory(name);
    address = nullptr;
    descriptor = -1;
    size = 0;
    created = false;
}

void BridgeSharedMemory::unlinkName()
{
    if (address && name[0])
        tw::platform::removeSharedMemory(name);
    created = false;
}

// --- BridgeSemaphore ---

bool BridgeSemaphore::open(const char* semaphoreName)
{
    close();
    if (!makeObjectName(name, sizeof(name), semaphoreName))
        return false;
    handle = tw::platform::openSemaphore(name);
    return handle != nullptr;
}

bool BridgeSemaphore::create(const char* semaphoreName)
{
    close();
    if (!makeObjectName(name, sizeof(name), semaphoreName))
        return false;
    if (!tw::platform::removeStaleSemaphore(name))
        return false;
    handle = tw::platform::createSemaphore(name);
    created = handle != nullptr;
    return created;
}

void BridgeSemaphore::close()
{
    if (handle)
        tw::platform::closeSemaphore(handle);
    if (created && name[0])
        tw::platform::removeSemaphore(name);
    handle = nullptr;
    created = false;
}

void BridgeSemaphore::unlinkName()
{
    if (handle && name[0])
        tw::platform::removeSemaphore(name);
    created = false;
}

bool BridgeSemaphore::post()
{
    return tw::platform::postSemaphore(handle);
}

bool BridgeSemaphore::wait(int32 milliseconds)
{
    return tw::platform::waitSemaphore(handle, milliseconds);
}

bool BridgeSemaphore::waitUntil(int64 deadline)
{
    return tw::platform::waitSemaphoreUntil(handle, deadline);
}

int32 BridgeSemaphore::drain()
{
    return tw::platform::drainSemaphore(handle);
}

// --- BridgeChannel ---

bool BridgeChannel::open(const char* ipcName)
{
    return setUp(ipcName, false);
}

bool BridgeChannel::create(const char* ipcName)
{
    if (!setUp(ipcName, true))
        return false;
    drainSignals();
    return true;
}

bool BridgeChannel::setUp(const char* ipcName, bool create)
{
    char name[kNameBufferSize];
    if (!BridgeBuffers::isValidIpcName(ipcName))
        return false;
    const int64 blockSize = int64(sizeof(BridgeControlBlock));
    if (!(create ? controlMemory.create(ipcName, blockSize) : controlMemory.open(ipcName, blockSize)))
        return false;
    if (!joinName(name, sizeof(name), ipcName, "StartSignal") ||
        !(create ? startSignal.create(name) : startSignal.open(name)))
        return false;
    return joinName(name, sizeof(name), ipcName, "StopSignal") &&
           (create ? stopSignal.create(name) : stopSignal.open(name));
}

void BridgeChannel::close()
{
    stopSignal.close();
    startSignal.close();
    controlMemory.close();
}

bool BridgeChannel::signalAndWait(int32 milliseconds)
{
    if (!startSignal.post())
        return false;
    return stopSignal.wait(milliseconds);
}

void BridgeChannel::drainSignals()
{
    startSignal.drain();
    stopSignal.drain();
}

void BridgeChannel::unlinkNames()
{
    controlMemory.unlinkName();
    startSignal.unlinkName();
    stopSignal.unlinkName();
}

BridgeControlBlock* BridgeChannel::getControlBlock() const
{
    return static_cast<BridgeControlBlock*>(controlMemory.getAddress());
}

// --- BridgeBuffers ---

bool BridgeBuffers::isValidIpcName(const char* ipcName)
{
    if (!ipcName || ipcName[0] == 0 || ipcName[0] == '.' || ipcName[0] == ' ')
        return false;
    int32 length = 0;
    for (const char* c = ipcName; *c; ++c, ++length)
    {
        bool allowed = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                       *c == '_' || *c == '-' || *c == '.' || *c == ' ';
        if (!allowed || length >= kMaxIpcNameLength)
            return false;
    }
    return true;
}

bool BridgeBuffers::create(const char* ipcName, int32 channels, int32 frameCount, int32 events)
{
    return setUp(ipcName, channels, frameCount, events, true);
}

bool BridgeBuffers::open(const char* ipcName, int32 channels, int32 frameCount, int32 events)
{
    return setUp(ipcName, channels, frameCount, events, false);
}

bool BridgeBuffers::setUp(const char* ipcName, int32 channels, int32 frameCount, int32 events, bool create)
{
    close();
    if (channels > kMaxChannels || frameCount > kDefaultFrames || events > kDefaultEvents * 64)
        return false;
    channelCount = channels > 0 ? channels : kDefaultChannels;
    frames = frameCount > 0 ? frameCount : kDefaultFrames;
    eventCapacity = events > 0 ? events : kDefaultEvents;
    int64 audioSize = int64(channelCount) * frames * int64(sizeof(float));
    int64 eventSize = int64(eventCapacity) * int64(sizeof(BridgeMidiEvent));

    char name[kNameBufferSize];
    bool done = create ? channel.create(ipcName) : channel.open(ipcName);
    if (done)
        done = joinName(name, sizeof(name), ipcName, "AudioBuffer") &&
               (create ? audioMemory.create(name, audioSize) : audioMemory.open(name, audioSize));
    if (done)
        done = joinName(name, sizeof(name), ipcName, "EventBuffer") &&
               (create ? eventMemory.create(name, eventSize) : eventMemory.open(name, eventSize));
    if (!done)
    {
        close();
        return false;
    }
    if (create)
    {
        BridgeControlBlock* block = getControlBlock();
        block->blockSize = int32(sizeof(BridgeControlBlock));
        block->audioSegmentSize = int32(audioSize);
        block->eventSegmentSize = int32(eventSize);
        block->channelCount = channelCount;
        block->framesPerChannel = frames;
        block->eventCapacity = eventCapacity;
        createdHere = 1;
    }
    mapChannels();
    return true;
}

void BridgeBuffers::close()
{
    eventMemory.close();
    audioMemory.close();
    channel.close();
    std::memset(channelTable, 0, sizeof(channelTable));
    channelCount = frames = eventCapacity = 0;
    mappedChannels = mappedFrames = cycleFrames = 0;
    createdHere = 0;
}

void BridgeBuffers::unlinkNames()
{
    channel.unlinkNames();
    audioMemory.unlinkName();
    eventMemory.unlinkName();
}

bool BridgeBuffers::mapChannels()
{
    std::memset(channelTable, 0, sizeof(channelTable));
    mappedChannels = 0;
    mappedFrames = 0;
    const BridgeControlBlock* block = getControlBlock();
    float* audio = static_cast<float*>(audioMemory.getAddress());
    if (!block || !audio)
        return false;
    // The peer wrote these: they must describe memory inside this side's
    // mapping.
    int32 count = block->channelCount;
    int32 blockFrames = block->framesPerChannel;
    if (count < 0 || count > channelCount || blockFrames < 1 || blockFrames > frames)
        return false;
    for (int32 i = 0; i < count; ++i)
        channelTable[i] = audio + int64(i) * blockFrames;
    mappedChannels = count;
    mappedFrames = blockFrames;
    return true;
}

float* BridgeBuffers::getChannelBuffer(int32 index) const
{
    return index >= 0 && index < kMaxChannels ? channelTable[index] : nullptr;
}

int32 BridgeBuffers::checkedEventCount() const
{
    const BridgeControlBlock* block = getControlBlock();
    if (!block)
        return 0;
    int32 count = block->eventCount;
    return count < 0 ? 0 : (count > eventCapacity ? eventCapacity : count);
}

int32 BridgeBuffers::checkedFramesToRender() const
{
    const BridgeControlBlock* block = getControlBlock();
    if (!block)
        return 0;
    int32 count = block->transport.framesToRender;
    return count < 0 ? 0 : (count > mappedFrames ? mappedFrames : count);
}

void BridgeBuffers::writeDriveInfo(const RwDriveInputRecord& input)
{
    BridgeControlBlock* block = getControlBlock();
    BridgeMidiEvent* events = getEvents();
    if (!block || !events)
        return;
    std::memcpy(block->requestedChannels, input.requestedChannels, sizeof(block->requestedChannels));
    std::memset(block->servedChannels, 0, sizeof(block->servedChannels));
    cycleFrames = limitFrames(input.transport.framesToRender);
    block->transport = input.transport;
    block->transport.framesToRender = cycleFrames;

    int32 count = 0;
    const RwEventListRecord& list = input.eventList;
    uint32 available = list.events ? (list.count < list.capacity ? list.count : list.capacity) : 0;
    for (uint32 i = 0; i < available && count < eventCapacity; ++i)
    {
        const RwMidiEventRecord* midi = ReWireFramework::asMidiEvent(&list.events[i]);
        if (!midi)
            continue;
        BridgeMidiEvent& event = events[count++];
        event.frameOffset = midi->frameOffset;
        event.busIndex = midi->target.busIndex;
        event.channel = midi->target.channel;
        event.status = midi->status;
        event.data1 = midi->data1;
        event.data2 = midi->data2;
        event.carried = midi->carried;
    }
    block->eventCount = count;
}

int32 BridgeBuffers::limitFrames(int32 requested) const
{
    const int32 limit = mappedFrames > 0 ? mappedFrames : frames;
    return requested < 0 ? 0 : (requested > limit ? limit : requested);
}

void BridgeBuffers::silenceOutputs(const RwDriveInputRecord& input)
{
    const int32 count = limitFrames(input.transport.framesToRender);
    for (int32 i = 0; i < mappedChannels; ++i)
        if (ReWireFramework::testBit(input.requestedChannels, uint16(i)) && input.buffers[i])
            std::memset(input.buffers[i], 0, size_t(count) * sizeof(float));
}

void BridgeBuffers::serveRequestedChannels()
{
    BridgeControlBlock* block = getControlBlock();
    if (block)
        std::memcpy(block->servedChannels, block->requestedChannels, sizeof(block->servedChannels));
}

void BridgeBuffers::copyOutputs(float* const* destinations, RwDriveOutputRecord& output)
{
    const BridgeControlBlock* block = getControlBlock();
    if (!block)
        return;
    // This side's own count and frames: the peer may have changed the block's.
    int32 count = mappedChannels;
    for (int32 i = 0; i < count; ++i)
    {
        if (!ReWireFramework::testBit(block->servedChannels, uint16(i)))
            continue;
        if (channelTable[i] && destinations && destinations[i])
            std::memcpy(destinations[i], channelTable[i], size_t(cycleFrames) * sizeof(float));
        ReWireFramework::setBit(output.servedChannels, uint16(i));
    }
}

// --- clock ---

int64 getBridgeTicks()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64 getBridgeNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void bridgeDelay(int32 milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void bridgeStartup() {}

void bridgeShutdown() {}
