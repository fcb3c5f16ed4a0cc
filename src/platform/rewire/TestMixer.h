#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/rewire/ReWireLoader.h"
#include "app/rewire/ReWireRecords.h"
#include "rewire-device/ReWireDeviceEntries.h"

namespace tw::platform {
class Bundle;
}

namespace tw::platform::rewire {

// A small ReWire mixer for trials and tests: it loads one device module
// bundle, announces itself to the stand-in library as a running mixer and
// calls the module's entries in a mixer's order: name and version, device
// information, open with the audio settings, event information; then audio
// cycles with its own channel buffers, transport and MIDI notes, the idle
// entry in between (every 10-20 ms), and close at the end. It can change the
// audio settings, start and stop its transport and ask the module to quit
// its panel. Served channels can be recorded (bounded) for measuring.
// One thread: every call, the cycles included, on the thread that made the
// mixer; the module's synchronous link needs no audio thread of its own.
class TestMixer
{
public:
    // A MIDI event for the next cycle; status carries the kind (0x90 note
    // on, 0x80 note off), the channel comes from channel (0-15).
    struct Note
    {
        int32_t frame = 0;
        uint16_t status = 0x90;
        uint16_t data1 = 60;
        uint16_t data2 = 100;
        uint16_t channel = 0;
    };

    static constexpr int32_t kMaxFrames = 16384;
    static constexpr int32_t kMaxEvents = 256;
    static constexpr int32_t kMinRate = 8000;
    static constexpr int32_t kMaxRate = 192000;
    // Ticks of the song position per quarter note.
    static constexpr double kTicksPerQuarter = 15360.0;

    TestMixer();
    ~TestMixer();
    TestMixer(const TestMixer&) = delete;
    TestMixer& operator=(const TestMixer&) = delete;

    // Loads the module: a bundle folder "Name.bundle" or its shared object;
    // every one of the sixteen entries must be there. False with error().
    bool load(const std::string& bundlePath);
    // Opens the stand-in library through the mixer's own loader state and
    // holds the running-mixer announcement until retire (or the process
    // ends). False with error().
    bool announce();
    void retire();
    bool isAnnounced() const { return announced; }

    // Name, device information, open with these settings, event
    // information. rate kMinRate..kMaxRate, maxFrames 1..kMaxFrames. False
    // with error() (the module's answer in it) when the module refuses.
    bool open(int32_t sampleRate, int32_t maxFrames);
    bool isOpen() const { return opened; }
    // New audio settings; the module's answer (1 accepted), 2 when out of range.
    int32_t setAudioInfo(int32_t sampleRate, int32_t maxFrames);
    // RWDEFLaunchPanelApp / RWDEFIsPanelAppLaunched / RWDEFQuitPanelApp.
    int32_t launchPanel();
    bool isPanelLaunched() const;
    int32_t quitPanel();
    // RWDEFIdle.
    int32_t idle();
    // RWDEFIsCloseOK, then RWDEFCloseDevice; nothing when not open.
    void close();

    // The transport: the song position runs while playing.
    void play() { playing = true; }
    void stop() { playing = false; }
    bool isPlaying() const { return playing; }
    void setTempo(uint32_t thousandthsPerMinute) { tempo = thousandthsPerMinute; }

    // Queues an event for the next cycle; false when the cycle's list is full.
    bool queue(const Note& note);
    // One audio cycle of frames frames (1..largest frames): every channel's
    // buffer zeroed and requested, the queued events sent, the transport
    // advanced while playing. The module's answer; 2 when frames is out of
    // range or the device is not open.
    int32_t drive(int32_t frames);

    // What the module reported at open.
    const std::string& getDeviceName() const { return deviceName; }
    int32_t getChannelCount() const { return channelCount; }
    const std::string& getChannelName(int32_t channel) const;
    bool isStereoPair(int32_t pair) const;
    uint32_t getEventBuses() const { return eventBuses; }
    int32_t getSampleRate() const { return sampleRate; }
    int32_t getMaxFrames() const { return maxFrames; }

    // The last cycle: which channels were served, their buffers, the
    // events the module sent back (by type).
    bool isServed(int32_t channel) const;
    int32_t getServedCount() const;
    const std::vector<float>& getBuffer(int32_t channel) const;
    int32_t getLastFrames() const { return lastFrames; }
    int64_t getCycles() const { return cycles; }
    int64_t getServedCycles() const { return servedCycles; }
    // Events of one type the module sent back since open (10..16).
    int64_t getEventsReceived(uint16_t type) const;
    int32_t getSongPosition() const { return songPosition; }

    // Recording: each cycle appends every channel's buffer (served or not:
    // a channel left alone records the mixer's silence), keeping at least
    // the last limit frames per channel (at most twice as many); 0 records
    // nothing.
    void setRecordLimit(size_t frames);
    const std::vector<float>& getRecorded(int32_t channel) const;
    void clearRecorded();

    // Root mean square and frequency (from rising zero crossings, 0 when
    // fewer than ten) of the last frames recorded frames of a channel.
    double measureRms(int32_t channel, size_t frames) const;
    double measureFrequency(int32_t channel, size_t frames) const;

    const std::string& getError() const { return error; }

private:
    bool fail(const std::string& text);
    void resizeBuffers();

    tw::platform::Bundle* bundle = nullptr;
    ReWireFramework::ReWireLibraryState library;
    bool libraryLoaded = false;
    void* retireEntry = nullptr;
    bool announced = false;
    bool opened = false;

    ReWireFramework::DeviceModuleEntries rw;

    std::string deviceName;
    int32_t channelCount = 0;
    std::vector<std::string> channelNames;
    uint32_t stereoPairs[kRwMaxChannels / 64] = {};
    uint32_t eventBuses = 0;
    int32_t sampleRate = 0;
    int32_t maxFrames = 0;

    bool playing = false;
    uint32_t tempo = 120000;
    int32_t songPosition = 0;
    double songPositionTicks = 0.0;

    std::vector<RwEventRecord> inEvents;
    std::vector<RwEventRecord> outEvents;
    RwDriveInputRecord input{};
    RwDriveOutputRecord output{};
    std::vector<std::vector<float>> buffers;
    std::vector<std::vector<float>> recorded;
    size_t recordLimit = 0;
    int32_t lastFrames = 0;
    int64_t cycles = 0;
    int64_t servedCycles = 0;
    int64_t eventsReceived[8] = {};
    std::string error;
};

}  // namespace tw::platform::rewire
