// audio-probe: lists the audio devices of every backend and, given a device
// index or name, plays a two-second sine on it.
//
//   audio-probe            list the devices
//   audio-probe 2          list, then play on device 2
//   audio-probe "JACK default"
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioHardware.h"
#include "platform/threads/Threads.h"

using namespace tw::platform;

namespace {

constexpr double toneHz = 440.0;
constexpr double toneSeconds = 2.0;
constexpr float toneLevel = 0.2f;

// A failed read gives "?", so the device still gets its line in the listing.
std::string textProperty(AudioObjectId device, AudioPropertyCode code)
{
    char text[256] = {};
    uint32 size = sizeof text;
    if (getAudioDeviceProperty(device, 0, AudioDirection::Output, code, &size, text) != kAudioOk)
        return "?";
    return text;
}

// T must be the type the property is delivered in, because its size is what the call is offered:
// double for the sample rate, uint32 for the transport. The status is ignored; value starts as the
// fallback and keeps it when the call writes nothing.
template <class T>
T valueProperty(AudioObjectId device, AudioDirection direction, AudioPropertyCode code, T fallback)
{
    T value = fallback;
    uint32 size = sizeof value;
    getAudioDeviceProperty(device, 0, direction, code, &size, &value);
    return value;
}

// Adds up the channels of all buffers in the stream configuration, so buffers of 2 and 6 channels
// give 8. The configuration varies in length, hence the size query before the read. A failure of
// either call counts as 0 channels, which play reports as no output.
uint32 channels(AudioObjectId device, AudioDirection direction)
{
    uint32 size = 0;
    if (getAudioDevicePropertyInfo(device, 0, direction, kAudioPropertyStreamConfiguration, &size, nullptr) != kAudioOk)
        return 0;
    std::vector<uint8> bytes(size);
    if (getAudioDeviceProperty(device, 0, direction, kAudioPropertyStreamConfiguration, &size, bytes.data()) != kAudioOk)
        return 0;
    const auto* list = reinterpret_cast<const AudioIoBufferList*>(bytes.data());
    uint32 total = 0;
    for (uint32 i = 0; i < list->count; ++i)
        total += list->buffers[i].channelCount;
    return total;
}

// Unpacks a four-character code from the high byte down: 0x41424344 gives "ABCD". A code of 0
// gives four null characters, which print as nothing through c_str().
std::string codeText(uint32 code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((code >> shift) & 0xFF);
    return text;
}

std::vector<AudioObjectId> deviceList()
{
    uint32 size = 0;
    getAudioHardwarePropertyInfo(kAudioPropertyDevices, &size, nullptr);
    std::vector<AudioObjectId> devices(size / sizeof(AudioObjectId));
    getAudioHardwareProperty(kAudioPropertyDevices, &size, devices.data());
    // The second call updates size, so the list is cut to what was really delivered if it shrank
    // between the two calls.
    devices.resize(size / sizeof(AudioObjectId));
    return devices;
}

// Handed to playTone through clientData. Once the device runs, phase belongs to the callback;
// frames is also polled by play, which is why it is atomic.
struct Tone
{
    double phase = 0;
    double step = 0;
    std::atomic<uint64> frames{0};
};

// Writes the same sample to every channel of every buffer that has data, so it serves both one
// interleaved buffer and separate buffers per channel.
AudioStatus playTone(AudioObjectId, const AudioStamp*, const AudioIoBufferList*, const AudioStamp*,
                     AudioIoBufferList* output, const AudioStamp*, void* clientData)
{
    auto& tone = *static_cast<Tone*>(clientData);
    if (!output || output->count == 0)
        return kAudioOk;
    const AudioIoBuffer& first = output->buffers[0];
    // A float sample takes 4 bytes, so 4096 bytes in 2 channels are 512 frames. The first buffer's
    // count is used for the others too, which must be equally long.
    const uint32 frames = first.channelCount ? first.byteSize / (4 * first.channelCount) : 0;
    for (uint32 frame = 0; frame < frames; ++frame) {
        const float sample = toneLevel * float(std::sin(tone.phase));
        // Wrapping at a full turn keeps the phase small, so its precision does not fall as the
        // tone goes on.
        tone.phase = std::fmod(tone.phase + tone.step, 2 * M_PI);
        for (uint32 b = 0; b < output->count; ++b) {
            AudioIoBuffer& buffer = output->buffers[b];
            if (!buffer.data)
                continue;
            auto* samples = static_cast<float*>(buffer.data);
            // Channels are interleaved within a buffer: frame 3, channel 1 of 2 lands at index 7.
            for (uint32 c = 0; c < buffer.channelCount; ++c)
                samples[frame * buffer.channelCount + c] = sample;
        }
    }
    tone.frames.fetch_add(frames);
    return kAudioOk;
}

int play(AudioObjectId device)
{
    const double rate = valueProperty<double>(device, AudioDirection::Output, kAudioPropertyNominalSampleRate, 0);
    // The fallback rate of 0 also catches a failed read, and keeps the division for the step below
    // from dividing by zero.
    if (rate <= 0 || channels(device, AudioDirection::Output) == 0) {
        std::fprintf(stderr, "audio-probe: device %u has no output\n", device);
        return 1;
    }
    Tone tone;
    // Radians per frame: 440 Hz at 48000 Hz gives about 0.0576.
    tone.step = 2 * M_PI * toneHz / rate;
    if (addAudioIoProc(device, &playTone, &tone) != kAudioOk) {
        std::fprintf(stderr, "audio-probe: cannot add an I/O procedure to device %u\n", device);
        return 1;
    }
    const AudioStatus started = startAudioIoProc(device, &playTone);
    if (started != kAudioOk) {
        std::fprintf(stderr, "audio-probe: device %u does not start ('%s')\n", device, codeText(uint32(started)).c_str());
        // The procedure is still registered after a failed start and holds a pointer to the local
        // tone, so it has to be removed before returning.
        removeAudioIoProc(device, &playTone);
        return 1;
    }
    std::printf("playing %g Hz for %g s at %g Hz...\n", toneHz, toneSeconds, rate);
    const uint64 wanted = uint64(rate * toneSeconds);
    // Waits for the frame count, 96000 at 48000 Hz, but for no more than 400 sleeps of 10 ms, so a
    // device that never calls back cannot hang the tool.
    for (int waited = 0; tone.frames.load() < wanted && waited < 4000; waited += 10)
        sleepMilliseconds(10);
    // Both calls must come before the return, because the callback uses the tone on this stack
    // frame.
    stopAudioIoProc(device, &playTone);
    removeAudioIoProc(device, &playTone);
    const uint64 played = tone.frames.load();
    std::printf("played %llu frames\n", static_cast<unsigned long long>(played));
    return played >= wanted ? 0 : 1;
}

}  // namespace

// Exits with 0 after a plain listing or a complete tone, 1 when playing fails and 2 when the
// argument matches no device.
int main(int argc, char** argv)
{
    const std::vector<AudioObjectId> devices = deviceList();
    const AudioObjectId defaultOutput = [] {
        AudioObjectId id = 0;
        uint32 size = sizeof id;
        getAudioHardwareProperty(kAudioPropertyDefaultOutput, &size, &id);
        return id;
    }();
    for (size_t i = 0; i < devices.size(); ++i) {
        const AudioObjectId id = devices[i];
        std::printf("%zu%s %-32s %-12s %s in %u out %u  %g Hz  %u frames\n", i, id == defaultOutput ? "*" : " ",
                    textProperty(id, kAudioPropertyName).c_str(), textProperty(id, kAudioPropertyManufacturer).c_str(),
                    codeText(valueProperty<uint32>(id, AudioDirection::Output, kAudioPropertyTransport, 0)).c_str(),
                    channels(id, AudioDirection::Input), channels(id, AudioDirection::Output),
                    valueProperty<double>(id, AudioDirection::Output, kAudioPropertyNominalSampleRate, 0),
                    valueProperty<uint32>(id, AudioDirection::Output, kAudioPropertyBufferFrameSize, 0));
    }
    if (argc < 2)
        return 0;
    const std::string wanted = argv[1];
    // Names are tried before indexes, so a device actually named "2" wins over the device at index
    // 2.
    for (size_t i = 0; i < devices.size(); ++i)
        if (textProperty(devices[i], kAudioPropertyName) == wanted)
            return play(devices[i]);
    char* end = nullptr;
    const unsigned long index = std::strtoul(wanted.c_str(), &end, 10);
    // The whole argument must be a number: "2x" stops at the x and is refused. An empty argument
    // would parse as 0, hence its own test, and "-1" wraps to a huge value that fails the range
    // test.
    if (end && *end == 0 && !wanted.empty() && index < devices.size())
        return play(devices[index]);
    std::fprintf(stderr, "audio-probe: no device \"%s\"\n", wanted.c_str());
    return 2;
}
