// Headless audio devices for tests: described by a fixture, driven one block
// at a time by the test, with scripted property changes whose listeners run
// on the test's thread.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/audio/AudioBackend.h"

namespace tw::platform {

namespace {

// Runs no thread of its own: runBlock is its I/O thread for one call.
class HeadlessDevice final : public AudioDevice
{
public:
    // Copies the fixture before the device is shared, so no lock is needed. The base class is told
    // to deliver on the calling thread, which lets a test see its listeners run before the call
    // that caused them returns.
    explicit HeadlessDevice(const HeadlessAudioDeviceFixture& fixture)
        : AudioDevice(NotificationDelivery::CallingThread),
          startFails(fixture.startFails),
          refusedFrameSizes(fixture.refusedBufferFrameSizes)
    {
        name = fixture.name;
        manufacturer = fixture.manufacturer;
        transport = fixture.transport;
        sampleRates = fixture.sampleRates;
        sampleRate.store(fixture.sampleRate);
        bufferFrameSize.store(fixture.bufferFrameSize);
        minBufferFrameSize.store(fixture.minBufferFrameSize);
        maxBufferFrameSize.store(fixture.maxBufferFrameSize);
        sharedBufferFrameSize = fixture.sharedBufferFrameSize;
        physicalBits = fixture.physicalBits;
        setStreams(AudioDirection::Input, fixture.inputStreams);
        setStreams(AudioDirection::Output, fixture.outputStreams);
        direction(AudioDirection::Input).latency = fixture.inputLatency;
        direction(AudioDirection::Output).latency = fixture.outputLatency;
        direction(AudioDirection::Input).safetyOffset = fixture.inputSafetyOffset;
        direction(AudioDirection::Output).safetyOffset = fixture.outputSafetyOffset;
        for (const HeadlessClockSource& source : fixture.clockSources)
            clockSources.push_back({source.id, source.name});
        clockSource = fixture.clockSource;
        // Makes setAudioDeviceProperty refuse volume, decibels and mute; changeProperty can still
        // change them, as it does not consult the flag.
        volumeWritable = false;
    }

    bool startIo() override
    {
        // Each start goes back to the same host time, so the block times repeat from one start to
        // the next.
        nextHostTime = 1000000000u;
        return !startFails;
    }
    void stopIo() override {}
    // Lets a fixture refuse sizes that lie within the device's range. setDeviceValue then passes
    // this error on and keeps the old size.
    AudioStatus changeBufferFrameSize(uint32 frames) override
    {
        const bool refused =
            std::find(refusedFrameSizes.begin(), refusedFrameSizes.end(), frames) != refusedFrameSizes.end();
        return refused ? kAudioUnspecifiedError : kAudioOk;
    }

    // Makes one stream per channel count: {2, 1} gives a stereo and a mono stream. Each gets a
    // fresh id even if the counts are unchanged, so ids from before no longer name a stream. Once
    // the device is shared, the caller must hold its lock, as changeStreams does.
    void setStreams(AudioDirection d, const std::vector<uint32>& channels)
    {
        auto& streams = direction(d).streams;
        streams.clear();
        for (uint32 count : channels)
            streams.push_back({newAudioObjectId(), count, 32});
        // Drops the usage choices made for the old streams, whose bits would otherwise apply to
        // the new ones.
        direction(d).enabledStreams.store(~uint64(0));
    }

    const bool startFails;
    const std::vector<uint32> refusedFrameSizes;
    uint64 nextHostTime = 1000000000u;
    uint64 blocks = 0;
    // Kept by index and not by id, so the samples outlive a change of streams. They are not used
    // up: each block gets the same ones until setInputSamples replaces them.
    std::map<uint32, std::vector<float>> inputs;   // by input stream index
    std::vector<std::vector<float>> lastOutputs;  // by output stream index
};

// Owns the headless devices and hands them out on a scan. Its lock guards the owned list; the
// state of a device is under that device's own lock. The static pointer is how the test functions
// reach the instance that the registered factory creates.
class HeadlessBackend final : public AudioBackend
{
public:
    HeadlessBackend() { instance = this; }
    ~HeadlessBackend() override { instance = nullptr; }

    void scan(std::vector<std::shared_ptr<AudioDevice>>& devices) override
    {
        lock.lock();
        // Hands out shared pointers, so a device removed from the owned list lives on while
        // someone still holds it.
        devices.assign(owned.begin(), owned.end());
        lock.unlock();
    }
    bool contributesWhenHeadless() const override { return true; }

    std::shared_ptr<HeadlessDevice> find(AudioObjectId id)
    {
        lock.lock();
        std::shared_ptr<HeadlessDevice> found;
        for (auto& device : owned)
            if (device->id == id)
                found = device;
        lock.unlock();
        return found;
    }

    static HeadlessBackend* instance;
    Mutex lock{LockKind::Recursive};
    std::vector<std::shared_ptr<HeadlessDevice>> owned;
};

HeadlessBackend* HeadlessBackend::instance = nullptr;

const AudioBackendRegistration headlessRegistration(30, [] {
    return std::unique_ptr<AudioBackend>(new HeadlessBackend);
});

HeadlessBackend* backend()
{
    // The pointer is null until a backend has been constructed, so the layer is started before it
    // is read.
    startAudioHardware();
    return HeadlessBackend::instance;
}

std::shared_ptr<HeadlessDevice> findHeadless(AudioObjectId id)
{
    HeadlessBackend* headless = backend();
    return headless ? headless->find(id) : nullptr;
}

template <class T>
bool readInto(T& target, uint32 size, const void* data)
{
    // The size must match exactly. On failure the target keeps its value, so changeProperty can
    // report the error with the device untouched.
    if (size != sizeof(T) || !data)
        return false;
    std::memcpy(&target, data, sizeof(T));
    return true;
}

}  // namespace

AudioObjectId HeadlessAudio::addDevice(const HeadlessAudioDeviceFixture& fixture)
{
    HeadlessBackend* headless = backend();
    auto device = std::make_shared<HeadlessDevice>(fixture);
    headless->lock.lock();
    // Must come before the rescan, because scan reports just what is in this list.
    headless->owned.push_back(device);
    headless->lock.unlock();
    rescanAudioBackend(*headless);
    return device->id;
}

void HeadlessAudio::removeDevice(AudioObjectId id)
{
    HeadlessBackend* headless = backend();
    headless->lock.lock();
    // Erasing invalidates the iterator, so the loop ends at once. An unknown id removes nothing,
    // yet the rescan still runs.
    for (auto it = headless->owned.begin(); it != headless->owned.end(); ++it)
        if ((*it)->id == id) {
            headless->owned.erase(it);
            break;
        }
    headless->lock.unlock();
    rescanAudioBackend(*headless);
}

void HeadlessAudio::removeAllDevices()
{
    HeadlessBackend* headless = backend();
    headless->lock.lock();
    headless->owned.clear();
    headless->lock.unlock();
    rescanAudioBackend(*headless);
}

// Runs one I/O cycle on the caller's thread: buffers are built from the model under the lock, the
// I/O procs run without it, and the output is stored under it again. An unknown or stopped device
// gives false and nothing advances. The procs work on local buffers, so a change of streams or
// frame size during the run takes effect in the next block.
bool HeadlessAudio::runBlock(AudioObjectId id)
{
    auto device = findHeadless(id);
    if (!device || !device->running.load())
        return false;
    device->lock.lock();
    const uint32 frames = device->bufferFrameSize.load();
    std::vector<std::vector<float>> buffers[2];
    std::vector<uint8> lists[2];
    for (int d = 0; d < 2; ++d) {
        const auto& streams = device->directions[d].streams;
        lists[d].assign(audioIoBufferListSize(uint32(streams.size())), 0);
        auto* list = reinterpret_cast<AudioIoBufferList*>(lists[d].data());
        list->count = uint32(streams.size());
        for (size_t i = 0; i < streams.size(); ++i) {
            // Starts silent, so missing input and output that no proc writes read as zeros. Given
            // samples shorter than the block leave its tail at zero; longer ones are cut, and the
            // rest is not carried into the next block.
            std::vector<float> samples(size_t(frames) * streams[i].channels, 0.0f);
            auto given = device->inputs.find(uint32(i));
            if (AudioDirection(d) == AudioDirection::Input && given != device->inputs.end())
                std::copy_n(given->second.begin(), std::min(given->second.size(), samples.size()), samples.begin());
            buffers[d].push_back(std::move(samples));
            // The pointer is taken from the stored vector, and moving a vector keeps its heap
            // storage, so it stays valid as the outer vector grows. 512 frames of 2 channels are
            // 1024 floats, 4096 bytes.
            list->buffers[i] = {streams[i].channels, uint32(buffers[d][i].size() * 4), buffers[d][i].data()};
        }
    }
    const double rate = device->sampleRate.load();
    const uint64 hostNow = device->nextHostTime;
    // Adds the block's length in nanoseconds without the fraction: 512 frames at 48000 add
    // 10666666. hostNow was read before this, so the first block after a start carries the start
    // time itself.
    device->nextHostTime += uint64(double(frames) * 1e9 / rate);
    device->lock.unlock();

    auto* input = reinterpret_cast<AudioIoBufferList*>(lists[int(AudioDirection::Input)].data());
    auto* output = reinterpret_cast<AudioIoBufferList*>(lists[int(AudioDirection::Output)].data());
    AudioStamp now, inputTime, outputTime;
    device->stampBlock(hostNow, frames, now, inputTime, outputTime);
    // A direction without streams is passed as null, not as an empty list.
    device->runIoProcs(now, input->count ? input : nullptr, inputTime, output->count ? output : nullptr, outputTime);

    device->lock.lock();
    // Replaces the output of the block before, so outputSamples shows the latest block alone.
    device->lastOutputs = std::move(buffers[int(AudioDirection::Output)]);
    ++device->blocks;
    device->lock.unlock();
    return true;
}

void HeadlessAudio::setInputSamples(AudioObjectId id, uint32 stream, const std::vector<float>& samples)
{
    if (auto device = findHeadless(id)) {
        device->lock.lock();
        // The index is not checked against the model: samples for a stream that does not exist yet
        // wait until changeStreams adds it.
        device->inputs[stream] = samples;
        device->lock.unlock();
    }
}

std::vector<float> HeadlessAudio::outputSamples(AudioObjectId id, uint32 stream)
{
    std::vector<float> samples;
    if (auto device = findHeadless(id)) {
        device->lock.lock();
        // The result stays empty before the first block and for an index that the last block did
        // not have.
        if (stream < device->lastOutputs.size())
            samples = device->lastOutputs[stream];
        device->lock.unlock();
    }
    return samples;
}

// Counts over the device's whole life, as neither stopping nor starting resets it. An unknown id
// gives 0.
uint64 HeadlessAudio::blocksRun(AudioObjectId id)
{
    auto device = findHeadless(id);
    return device ? device->blocks : 0;
}

// Writes the model directly, without the writable flag, the limits or the backend, so it can
// change what setAudioDeviceProperty refuses, such as the latency. Listeners are told even when
// the value is the same as before.
AudioStatus HeadlessAudio::changeProperty(AudioObjectId id, AudioDirection d, AudioPropertyCode code, uint32 size,
                                          const void* data)
{
    auto device = findHeadless(id);
    if (!device)
        return kAudioBadDevice;
    AudioStatus status = kAudioOk;
    bool bothDirections = false;
    device->lock.lock();
    uint32 word = 0;
    double rate = 0;
    float level = 0;
    switch (code) {
    case kAudioPropertyBufferFrameSize:
        if (!readInto(word, size, data)) {
            status = kAudioBadPropertySize;
            break;
        }
        device->bufferFrameSize.store(word);
        // The configuration holds byte sizes worked out from the frame size, so it changes too; a
        // direction without streams has no buffers to report.
        for (AudioDirection each : {AudioDirection::Output, AudioDirection::Input})
            if (!device->direction(each).streams.empty())
                device->post(each, kAudioPropertyStreamConfiguration);
        bothDirections = true;
        break;
    case kAudioPropertyNominalSampleRate:
        if (!readInto(rate, size, data)) {
            status = kAudioBadPropertySize;
            break;
        }
        device->sampleRate.store(rate);
        bothDirections = true;
        break;
    case kAudioPropertyAlive:
    case kAudioPropertyRunning:
    case kAudioPropertyClockSource:
    case kAudioPropertyMute:
        if (!readInto(word, size, data)) {
            status = kAudioBadPropertySize;
            break;
        }
        if (code == kAudioPropertyAlive)
            device->alive.store(word != 0);
        else if (code == kAudioPropertyRunning)
            device->running.store(word != 0);
        else if (code == kAudioPropertyClockSource)
            device->clockSource = word;
        else
            device->muted = word;
        // Alive, running and clock source belong to the whole device, so both directions hear of
        // them. Mute tells just the direction named, as in setDeviceValue.
        bothDirections = code != kAudioPropertyMute;
        break;
    case kAudioPropertyLatency:
    case kAudioPropertySafetyOffset:
        if (!readInto(word, size, data)) {
            status = kAudioBadPropertySize;
            break;
        }
        (code == kAudioPropertyLatency ? device->direction(d).latency : device->direction(d).safetyOffset) = word;
        break;
    case kAudioPropertyVolumeScalar:
    case kAudioPropertyVolumeDecibels:
        if (!readInto(level, size, data)) {
            status = kAudioBadPropertySize;
            break;
        }
        (code == kAudioPropertyVolumeScalar ? device->volume : device->volumeDecibels) = level;
        break;
    default:
        status = kAudioUnknownProperty;
    }
    if (status == kAudioOk) {
        if (bothDirections) {
            device->post(AudioDirection::Output, code);
            device->post(AudioDirection::Input, code);
        } else {
            device->post(d, code);
        }
    }
    device->lock.unlock();
    flushAudioNotifications(*device);
    return status;
}

AudioStatus HeadlessAudio::changeStreams(AudioObjectId id, AudioDirection d,
                                         const std::vector<uint32>& channelsPerStream)
{
    auto device = findHeadless(id);
    if (!device)
        return kAudioBadDevice;
    device->lock.lock();
    device->setStreams(d, channelsPerStream);
    // The stream ids are new and the buffer layout follows the new channel counts, hence two
    // posts.
    device->post(d, kAudioPropertyStreams);
    device->post(d, kAudioPropertyStreamConfiguration);
    device->lock.unlock();
    flushAudioNotifications(*device);
    return kAudioOk;
}

void HeadlessAudio::notify(AudioObjectId id, AudioDirection d, AudioPropertyCode code)
{
    if (auto device = findHeadless(id)) {
        // Nothing in the model changes, so a test can see how a listener takes a notification
        // whose value is the old one.
        device->post(d, code);
        flushAudioNotifications(*device);
    }
}

}  // namespace tw::platform
