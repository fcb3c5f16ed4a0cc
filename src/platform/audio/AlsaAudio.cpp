// The ALSA backend: one device per sound card of the card list (its first
// PCM, through the plug layer so that every card takes 32-bit float) and one
// for the "default" PCM. Each direction is one interleaved float stream. An
// opened device runs one I/O thread that reads a block, calls the I/O
// procedures and writes the block; an xrun is recovered and reported as an
// overload. The mixer is never touched.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/system/HostTime.h"

namespace tw::platform {

namespace {

// Caps what probeChannels reports, which also bounds the sample buffers of startIo: 4096 frames of
// 32 channels at 4 bytes are 512 KiB for one direction.
constexpr uint32 alsaMaxChannels = 32;
// Serves both as the largest block size a device offers and as the frame count its sample buffers
// are allocated for, so the two cannot drift apart.
constexpr uint32 alsaMaxFrames = 4096;
constexpr int waitMilliseconds = 200;  // how long the I/O thread may take to notice a stop

// Replaces alsa-lib's default error handler, which prints to stderr; probing PCMs that are absent
// or busy would otherwise print on each scan.
void quiet(const char*, int, const char*, int, const char*, ...) {}

struct AlsaCandidate
{
    std::string pcmName;  // what the I/O opens
    std::string displayName;
    std::string driver;
    uint32 inputs = 0;
    uint32 outputs = 0;
};

// The channel count a PCM offers in one direction; 0 when it cannot be opened.
// A card held by another program still shows as stereo.
uint32 probeChannels(const std::string& name, snd_pcm_stream_t stream, bool busyMeansStereo)
{
    // Non-blocking, so that a PCM in use answers -EBUSY at once instead of holding up the scan
    // until it is free.
    snd_pcm_t* pcm = nullptr;
    const int opened = snd_pcm_open(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK);
    if (opened < 0)
        return opened == -EBUSY && busyMeansStereo ? 2 : 0;
    snd_pcm_hw_params_t* params = nullptr;
    unsigned int channels = 0;
    if (snd_pcm_hw_params_malloc(&params) == 0) {
        // If the configuration space cannot be read, channels stays 0 and the direction counts as
        // absent.
        if (snd_pcm_hw_params_any(pcm, params) >= 0)
            snd_pcm_hw_params_get_channels_max(params, &channels);
        snd_pcm_hw_params_free(params);
    }
    snd_pcm_close(pcm);
    return std::min<uint32>(channels, alsaMaxChannels);
}

std::vector<AlsaCandidate> listCards()
{
    std::vector<AlsaCandidate> found;
    int card = -1;
    // snd_card_next gives the first card when passed -1 and sets card back to -1 after the last
    // one, which ends the loop.
    while (snd_card_next(&card) == 0 && card >= 0) {
        const std::string control = "hw:" + std::to_string(card);
        snd_ctl_t* ctl = nullptr;
        if (snd_ctl_open(&ctl, control.c_str(), 0) < 0)
            continue;
        snd_ctl_card_info_t* info = nullptr;
        AlsaCandidate candidate;
        if (snd_ctl_card_info_malloc(&info) == 0) {
            if (snd_ctl_card_info(ctl, info) == 0) {
                candidate.displayName = snd_ctl_card_info_get_name(info);
                candidate.driver = snd_ctl_card_info_get_driver(info);
            }
            snd_ctl_card_info_free(info);
        }
        snd_ctl_close(ctl);
        // For card 1 this probes "hw:1,0" but opens "plughw:1,0" later. The probe goes past the
        // plug layer because plug converts channels, and its maximum would not be the card's own.
        const std::string hardware = control + ",0";
        candidate.pcmName = "plug" + hardware;
        // A card that a running device of this backend holds open is busy too. Counting it as
        // stereo keeps it among the candidates, so scan finds the existing device again.
        candidate.inputs = probeChannels(hardware, SND_PCM_STREAM_CAPTURE, true);
        candidate.outputs = probeChannels(hardware, SND_PCM_STREAM_PLAYBACK, true);
        // The card info could not be read or has no name, so the control name, such as "hw:1", is
        // shown instead.
        if (candidate.displayName.empty())
            candidate.displayName = control;
        if (candidate.inputs + candidate.outputs > 0)
            found.push_back(candidate);
    }
    // The default PCM converts anything; it is offered as stereo.
    AlsaCandidate fallback{"default", "ALSA default", "ALSA", 0, 0};
    // Only whether the PCM opens with any channels matters here; the count itself is replaced by
    // 2. Being added last, this entry comes after the cards in the device list.
    fallback.inputs = probeChannels("default", SND_PCM_STREAM_CAPTURE, false) > 0 ? 2 : 0;
    fallback.outputs = probeChannels("default", SND_PCM_STREAM_PLAYBACK, false) > 0 ? 2 : 0;
    if (fallback.inputs + fallback.outputs > 0)
        found.push_back(fallback);
    return found;
}

// Maps the driver name that ALSA reports for the card. Names not listed, including an empty one
// and the "ALSA" of the default PCM, count as PCI.
uint32 transportOf(const std::string& driver)
{
    if (driver == "USB-Audio")
        return kAudioTransportUsb;
    if (driver == "HDA-Intel")
        return kAudioTransportBuiltIn;
    return kAudioTransportPci;
}

class AlsaBackend;

// Its I/O thread owns the open PCMs while running; property hooks that need
// other hardware settings restart the I/O (on the caller's thread, under
// the device lock).
class AlsaDevice final : public AudioDevice
{
public:
    AlsaDevice(const AlsaCandidate& candidate, AlsaBackend& owner);
    ~AlsaDevice() override { stopIo(); }

    bool startIo() override;
    void stopIo() override;
    AudioStatus changeBufferFrameSize(uint32 frames) override;
    AudioStatus changeSampleRate(double rate) override;

    // The identity of the device across scans: AlsaBackend::scan matches candidates by this string
    // and not by the display name, which two equal cards may share.
    const std::string pcmName;

private:
    static void ioEntry(void* self) { static_cast<AlsaDevice*>(self)->ioLoop(); }
    bool openPcm(snd_pcm_stream_t stream, uint32 channels, snd_pcm_t*& pcm);
    void closePcms();
    void ioLoop();
    // Moves one whole block; false when the device went away or a stop came.
    bool transfer(snd_pcm_t* pcm, bool capture, float* samples, uint32 channels, uint32 frames);
    void prefill();
    void lost();

    AlsaBackend& backend;
    snd_pcm_t* capture = nullptr;
    snd_pcm_t* playback = nullptr;
    uint32 inputs = 0, outputs = 0;
    // The block size of the current run, copied from bufferFrameSize by startIo. The I/O thread
    // works with this copy, so its block length stays fixed until the next start.
    uint32 ioFrames = 0;
    std::unique_ptr<float[]> inputSamples, outputSamples;
    // Set from a successful startIo until stopIo. It stays set when ioLoop ended by itself after
    // an error, so stopIo still has to join the thread and close the PCMs.
    std::unique_ptr<Thread> thread;
    std::atomic<bool> quit{false};
};

class AlsaBackend final : public AudioBackend
{
public:
    AlsaBackend() { snd_lib_error_set_handler(quiet); }

    // Builds the list anew in card order. A live device with the same PCM name is reused, so its
    // object id and its I/O procedures survive the scan. One marked not alive is never reused: if
    // its card answers again, a new object with a new id takes its place.
    void scan(std::vector<std::shared_ptr<AudioDevice>>& devices) override
    {
        const std::vector<AlsaCandidate> present = listCards();
        std::vector<std::shared_ptr<AudioDevice>> kept;
        for (const AlsaCandidate& candidate : present) {
            auto same = std::find_if(devices.begin(), devices.end(), [&](const std::shared_ptr<AudioDevice>& d) {
                return static_cast<AlsaDevice&>(*d).pcmName == candidate.pcmName && d->alive.load();
            });
            kept.push_back(same != devices.end() ? *same : std::make_shared<AlsaDevice>(candidate, *this));
        }
        devices = std::move(kept);
    }
};

// Only describes the device; no PCM is opened before startIo. The sample rates are a fixed offer
// and not probed, so a rate the PCM refuses shows up when openPcm fails.
AlsaDevice::AlsaDevice(const AlsaCandidate& candidate, AlsaBackend& owner)
    : AudioDevice(NotificationDelivery::NotificationThread), pcmName(candidate.pcmName), backend(owner)
{
    name = candidate.displayName;
    manufacturer = candidate.driver;
    transport = transportOf(candidate.driver);
    sampleRates = {44100, 48000, 88200, 96000};
    sampleRate.store(48000);
    bufferFrameSize.store(256);
    minBufferFrameSize.store(32);
    maxBufferFrameSize.store(alsaMaxFrames);
    inputs = candidate.inputs;
    outputs = candidate.outputs;
    // A direction without channels gets no stream at all, so its channelCount() is 0 and
    // defaultDevice passes it over.
    if (inputs)
        direction(AudioDirection::Input).streams = {{newAudioObjectId(), inputs, 32}};
    if (outputs)
        direction(AudioDirection::Output).streams = {{newAudioObjectId(), outputs, 32}};
}

// Opens and configures one direction with ioFrames and the current sample rate. On failure pcm may
// still hold an open handle, so the caller must run closePcms, as startIo does.
bool AlsaDevice::openPcm(snd_pcm_stream_t stream, uint32 channels, snd_pcm_t*& pcm)
{
    if (snd_pcm_open(&pcm, pcmName.c_str(), stream, 0) < 0) {
        pcm = nullptr;
        return false;
    }
    snd_pcm_hw_params_t* params = nullptr;
    if (snd_pcm_hw_params_malloc(&params) != 0)
        return false;
    // One block is asked for as the period and three as the buffer: 256 frames give 256 and 768,
    // room for the two blocks of prefill and one more. ALSA may choose nearby sizes; transfer
    // copes because it moves a block in as many pieces as needed.
    snd_pcm_uframes_t period = ioFrames;
    snd_pcm_uframes_t size = snd_pcm_uframes_t(ioFrames) * 3;
    // The chain stops at the first refusal. The rate must match exactly, while the two sizes may
    // be rounded. The last call installs the configuration and leaves the PCM prepared, which
    // prefill and snd_pcm_start rely on.
    const bool ok = snd_pcm_hw_params_any(pcm, params) >= 0 &&
                    snd_pcm_hw_params_set_access(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
                    snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_FLOAT_LE) >= 0 &&
                    snd_pcm_hw_params_set_channels(pcm, params, channels) >= 0 &&
                    snd_pcm_hw_params_set_rate(pcm, params, unsigned(sampleRate.load()), 0) >= 0 &&
                    snd_pcm_hw_params_set_period_size_near(pcm, params, &period, nullptr) >= 0 &&
                    snd_pcm_hw_params_set_buffer_size_near(pcm, params, &size) >= 0 &&
                    snd_pcm_hw_params(pcm, params) >= 0;
    snd_pcm_hw_params_free(params);
    return ok;
}

void AlsaDevice::closePcms()
{
    // Goes over the addresses of the members so that the members themselves become null; a second
    // call then does nothing. The I/O thread must have ended, since it uses the same handles.
    for (snd_pcm_t** pcm : {&capture, &playback})
        if (*pcm) {
            // Drop discards what is still queued, so closing does not wait for it to be played.
            snd_pcm_drop(*pcm);
            snd_pcm_close(*pcm);
            *pcm = nullptr;
        }
}

bool AlsaDevice::startIo()
{
    ioFrames = bufferFrameSize.load();
    // Allocated here for the largest block, so the I/O thread need not allocate. A direction
    // without channels still gets a buffer, which keeps the pointer arithmetic in ioLoop valid.
    inputSamples = std::make_unique<float[]>(size_t(alsaMaxFrames) * std::max<uint32>(inputs, 1));
    outputSamples = std::make_unique<float[]>(size_t(alsaMaxFrames) * std::max<uint32>(outputs, 1));
    // Capture may already be open when playback fails; closePcms closes whichever handles are set.
    if ((inputs && !openPcm(SND_PCM_STREAM_CAPTURE, inputs, capture)) ||
        (outputs && !openPcm(SND_PCM_STREAM_PLAYBACK, outputs, playback))) {
        closePcms();
        return false;
    }
    prefill();
    // transfer waits before it reads, and a capture stream that is not running never becomes
    // ready, so it has to be started explicitly.
    if (capture)
        snd_pcm_start(capture);
    // An earlier stopIo left this true, and the new thread would end at once. It must be cleared
    // before the thread is created.
    quit.store(false);
    thread = std::make_unique<Thread>();
    thread->setScheduling({SchedulingPolicy::RoundRobin, 39});
    if (!thread->create(&AlsaDevice::ioEntry, this)) {
        thread.reset();
        closePcms();
        return false;
    }
    thread->open();
    return true;
}

// Does nothing when no thread exists. The join comes before closePcms because the thread may still
// be inside a call on those handles; a thread waiting for the card notices quit after at most 200
// ms. It must not be called on the I/O thread, which would wait for itself.
void AlsaDevice::stopIo()
{
    if (!thread)
        return;
    quit.store(true);
    thread->join(-1);
    thread.reset();
    closePcms();
}

// While stopped there is nothing to reopen: the layer stores the accepted value and the next
// startIo reads it.
AudioStatus AlsaDevice::changeBufferFrameSize(uint32 frames)
{
    if (!thread)
        return kAudioOk;
    stopIo();
    // Stored before the restart because startIo takes the block size from here.
    bufferFrameSize.store(frames);
    return startIo() ? kAudioOk : kAudioUnspecifiedError;
}

AudioStatus AlsaDevice::changeSampleRate(double rate)
{
    if (!thread)
        return kAudioOk;
    // The new rate has to be in place for startIo, as openPcm reads it. If the PCM refuses, say,
    // 96000 after 48000, then 48000 is put back before the second start and the caller gets an
    // error.
    const double old = sampleRate.exchange(rate);
    stopIo();
    if (startIo())
        return kAudioOk;
    sampleRate.store(old);
    startIo();
    return kAudioUnsupportedFormat;
}

// Two blocks of silence ahead, so the first writes do not run dry.
void AlsaDevice::prefill()
{
    if (!playback)
        return;
    std::fill(outputSamples.get(), outputSamples.get() + size_t(ioFrames) * outputs, 0.0f);
    for (int i = 0; i < 2; ++i)
        snd_pcm_writei(playback, outputSamples.get(), ioFrames);
}

// Runs on the I/O thread, so it cannot join or close anything itself. It marks the device dead
// before asking for the rescan, because scan checks alive: the object then drops out of the list,
// and retire stops it.
void AlsaDevice::lost()
{
    alive.store(false);
    post(AudioDirection::Output, kAudioPropertyAlive);
    post(AudioDirection::Input, kAudioPropertyAlive);
    backend.rescanRequested.store(true);
    wakeAudioNotifications();
}

bool AlsaDevice::transfer(snd_pcm_t* pcm, bool isCapture, float* samples, uint32 channels, uint32 frames)
{
    uint32 done = 0;
    // With 256 stereo frames, a first read of 160 moves on by 320 floats and asks for the
    // remaining 96.
    while (done < frames) {
        if (quit.load(std::memory_order_relaxed))
            return false;
        // A result of 0 is a timeout; going round again checks quit, which bounds how long a
        // silent card can delay a stop.
        int result = snd_pcm_wait(pcm, waitMilliseconds);
        if (result == 0)
            continue;
        if (result > 0) {
            float* at = samples + size_t(done) * channels;
            const snd_pcm_sframes_t moved =
                isCapture ? snd_pcm_readi(pcm, at, frames - done) : snd_pcm_writei(pcm, at, frames - done);
            if (moved >= 0) {
                done += uint32(moved);
                continue;
            }
            // From here on an error of the read or write is handled like one from the wait.
            result = int(moved);
        }
        if (result == -EAGAIN)
            continue;
        // -EPIPE is an xrun and -ESTRPIPE a suspended PCM. The frames already moved stay counted,
        // so the block goes on from where it was interrupted.
        if (result == -EPIPE || result == -ESTRPIPE) {
            post(AudioDirection::Output, kAudioPropertyOverload);
            if (snd_pcm_recover(pcm, result, 1) < 0) {
                lost();
                return false;
            }
            // Recovering an xrun leaves the PCM prepared but not running. Capture must be started
            // again, as in startIo; playback starts again through the writes that follow.
            if (isCapture)
                snd_pcm_start(pcm);
            continue;
        }
        lost();  // -ENODEV and the like: the card is gone
        return false;
    }
    return true;
}

void AlsaDevice::ioLoop()
{
    const uint32 frames = ioFrames;
    uint8 inputStorage[sizeof(AudioIoBufferList)];
    uint8 outputStorage[sizeof(AudioIoBufferList)];
    auto* input = reinterpret_cast<AudioIoBufferList*>(inputStorage);
    auto* output = reinterpret_cast<AudioIoBufferList*>(outputStorage);
    while (!quit.load(std::memory_order_relaxed)) {
        // The blocking transfers pace the loop: the read when there is capture, otherwise the
        // write at the end. On false the thread just ends, and stopIo cleans up later.
        if (capture && !transfer(capture, true, inputSamples.get(), inputs, frames))
            return;
        // Taken after the read, so the block's stamps count from the moment its input is complete.
        const uint64 now = currentHostTime();
        input->count = 1;
        // The byte size is frames × channels × 4 for 32-bit floats: 256 stereo frames are 2048
        // bytes.
        input->buffers[0] = {inputs, frames * inputs * 4, inputSamples.get()};
        output->count = 1;
        output->buffers[0] = {outputs, frames * outputs * 4, outputSamples.get()};
        // Cleared for each block, so whatever no procedure fills plays as silence and not as the
        // previous block.
        std::fill(outputSamples.get(), outputSamples.get() + size_t(frames) * outputs, 0.0f);
        AudioStamp stampNow, inputTime, outputTime;
        stampBlock(now, frames, stampNow, inputTime, outputTime);
        runIoProcs(stampNow, capture ? input : nullptr, inputTime, playback ? output : nullptr, outputTime);
        if (playback && !transfer(playback, false, outputSamples.get(), outputs, frames))
            return;
    }
}

// After JACK, before the headless and null devices.
const AudioBackendRegistration alsaRegistration(20, [] { return std::unique_ptr<AudioBackend>(new AlsaBackend); });

}  // namespace

}  // namespace tw::platform
