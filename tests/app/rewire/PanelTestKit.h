#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/SoundMeasures.h"
#include "app/rewire/BridgeBuffers.h"
#include "app/rewire/ReWireLoader.h"
#include "app/rewire/ReWireMessages.h"
#include "app/rewire/ReWireRecords.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/rewire/ReWireBuilds.h"
#include "platform/rewire/ReWireInterface.h"
#include "WaitFor.h"

// What the panel-side tests share: an environment in which both loader
// copies find the stand-in "ReWire.bundle" and keep their sockets and
// registrations in the test's own folder, and a scripted device that plays
// the device module's side inside the test process: the library's device
// entries, the link's shared objects (created as the device creates them)
// and cycles driven the way the device's audio thread drives them.

namespace panel_test {

// Names no other test (nor another run at the same time) uses.
inline std::pair<std::string, std::string> uniquePanelNames()
{
    static std::atomic<int> counter{0};
    const unsigned value = static_cast<unsigned>(::getpid()) * 131u + static_cast<unsigned>(counter++);
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string signature = "P";
    unsigned rest = value;
    for (int i = 0; i < 3; ++i)
    {
        signature += digits[rest % 36];
        rest /= 36;
    }
    return {"PanelTest" + std::to_string(value), signature};
}

// The test's folders: run/ (sockets, 0700), data/ReWire/ReWire.bundle (a
// link to the stand-in), config/. withLibrary false leaves the library out.
class ReWireWorld
{
public:
    explicit ReWireWorld(bool withLibrary = true)
    {
        const std::string runtime = folder.file("run");
        ::mkdir(runtime.c_str(), 0700);
        std::filesystem::create_directories(folder.file("data/ReWire"));
        std::filesystem::create_directories(folder.file("config"));
        if (withLibrary)
            std::filesystem::create_directory_symlink(tw::platform::rewire::kLibraryBundleFolder,
                                                      folder.file("data/ReWire/ReWire.bundle"));
        environment.set("XDG_RUNTIME_DIR", runtime);
        environment.set("XDG_DATA_HOME", folder.file("data"));
        environment.set("XDG_DATA_DIRS", folder.file("nodata"));
        environment.set("XDG_CONFIG_HOME", folder.file("config"));
        auto names = uniquePanelNames();
        ipcName = names.first;
        signature = names.second;
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    std::string ipcName;
    std::string signature;
};

// Waits until the condition holds or milliseconds passed.
template <typename Condition>
bool waitFor(Condition condition, int milliseconds = int(tw::test::kNoProgress.count()))
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The device module's side, scripted.
class ScriptedDevice
{
public:
    ScriptedDevice() { libraryOpen = ReWireFramework::device::RWDOpen() == 1; }
    ~ScriptedDevice()
    {
        link.close();
        destroyChannel();
        retireMixer();
        if (libraryOpen)
            ReWireFramework::device::RWDClose();
    }
    ScriptedDevice(const ScriptedDevice&) = delete;
    ScriptedDevice& operator=(const ScriptedDevice&) = delete;

    bool isLibraryOpen() const { return libraryOpen; }

    // A mixer announces itself to the library (the stand-in's own entry).
    bool announceMixer()
    {
        auto announce = reinterpret_cast<RWMAnnounceMixerProc>(
            ReWireFramework::resolveReWireEntry(ReWireFramework::device::libraryState(), "RWMAnnounceMixerImp"));
        announced = announce != nullptr && announce() == 1;
        return announced;
    }
    void retireMixer()
    {
        if (!announced)
            return;
        auto retire = reinterpret_cast<RWMRetireMixerProc>(
            ReWireFramework::resolveReWireEntry(ReWireFramework::device::libraryState(), "RWMRetireMixerImp"));
        if (retire)
            retire();
        announced = false;
    }

    bool createChannel(const std::string& signature)
    {
        RwComChannelRecord channel{};
        ReWireFramework::prepareComChannel(&channel, 8192, 8192);
        return ReWireFramework::device::RWDComCreate(signature.c_str(), 1, &channel, &handle) == 1 && handle != 0;
    }
    void destroyChannel()
    {
        if (handle != 0)
            ReWireFramework::device::RWDComDestroy(handle);
        handle = 0;
    }
    int32_t connectionState() const { return ReWireFramework::device::RWDComCheckConnection(handle); }

    bool createLink(const std::string& ipcName, int32_t channels, int32_t frames = 0)
    {
        return link.create(ipcName.c_str(), channels, frames, 0);
    }

    bool send(ReWireFramework::MessageKind kind, int32_t maxFrames = 0, float rate = 0.0f)
    {
        ReWireFramework::ControlMessage message;
        message.kind = kind;
        message.maxFrames = maxFrames;
        message.sampleRate = rate;
        unsigned char record[ReWireFramework::kMessageBufferSize];
        const uint32_t size = ReWireFramework::encodeMessage(message, record, sizeof(record));
        return size != 0 && sendRaw(record, size);
    }
    // An 'AInf' record as a peer might write it, unchecked.
    bool sendAudioInfoRaw(int32_t maxFrames, float rate, uint32_t sizeField = 20)
    {
        unsigned char record[20] = {};
        const uint32_t tag = ReWireFramework::kMessageTag;
        const uint32_t kind = static_cast<uint32_t>(ReWireFramework::MessageKind::AudioInfo);
        std::memcpy(record, &tag, 4);
        std::memcpy(record + 4, &kind, 4);
        std::memcpy(record + 8, &sizeField, 4);
        std::memcpy(record + 12, &maxFrames, 4);
        std::memcpy(record + 16, &rate, 4);
        return sendRaw(record, 20);
    }
    bool sendRaw(const void* bytes, uint32_t size)
    {
        return ReWireFramework::device::RWDComSend(handle, 0, size, bytes) == 1;
    }

    // The next message on channel 0, decoded; false when none waits (after
    // waiting at most milliseconds) or it does not decode.
    bool receive(ReWireFramework::ControlMessage& message, int milliseconds = 0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;)
        {
            uint32_t count = 0;
            if (ReWireFramework::device::RWDComBytesAvailable(handle, 0, &count) == 1 && count > 0)
                break;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        unsigned char buffer[ReWireFramework::kMessageBufferSize];
        uint32_t size = sizeof(buffer);
        if (ReWireFramework::device::RWDComRead(handle, 0, &size, buffer) != 1)
            return false;
        return ReWireFramework::decodeMessage(buffer, size, message);
    }
    // Every waiting message's kind, in order.
    std::vector<ReWireFramework::MessageKind> receiveAll(int milliseconds = 0)
    {
        std::vector<ReWireFramework::MessageKind> kinds;
        ReWireFramework::ControlMessage message;
        while (receive(message, kinds.empty() ? milliseconds : 0))
            kinds.push_back(message.kind);
        return kinds;
    }

    struct Note
    {
        int32_t frame;
        uint16_t status;
        uint16_t data1;
        uint16_t data2;
        uint16_t channel;
    };

    // One cycle as the device drives it: the transport and the requested
    // channels into the control block, served ones cleared, the events into
    // the event segment; start signal, then at most milliseconds for the
    // stop signal. The rendered channels are appended to recorded (one
    // vector per channel of the link).
    bool cycle(int32_t frames, const std::vector<int>& requested, const std::vector<Note>& notes = {},
               int milliseconds = int(tw::test::kNoProgress.count()))
    {
        BridgeControlBlock* block = link.getControlBlock();
        std::memset(block->requestedChannels, 0, sizeof(block->requestedChannels));
        std::memset(block->servedChannels, 0, sizeof(block->servedChannels));
        for (int channel : requested)
            ReWireFramework::setBit(block->requestedChannels, static_cast<uint16_t>(channel));
        block->transport.framesToRender = frames;
        block->transport.songPosition = songPosition;
        block->transport.playing = 1;
        block->transport.tempo = 120000;
        block->transport.signatureNumerator = 4;
        block->transport.signatureDenominator = 4;
        BridgeMidiEvent* events = link.getEvents();
        int32_t count = 0;
        for (const Note& note : notes)
        {
            BridgeMidiEvent& event = events[count++];
            event = BridgeMidiEvent{};
            event.frameOffset = note.frame;
            event.status = note.status;
            event.data1 = note.data1;
            event.data2 = note.data2;
            event.channel = note.channel;
        }
        block->eventCount = count;
        // What the render leaves alone keeps the marker.
        for (int32_t c = 0; c < link.getMappedChannelCount(); ++c)
            std::fill(link.getChannelBuffer(c), link.getChannelBuffer(c) + frames, kUntouched);
        if (!link.getChannel().signalAndWait(milliseconds))
            return false;
        // 15360 ticks per quarter note, 120 beats per minute.
        songPosition += static_cast<int32_t>(frames / sampleRate * 2.0 * 15360.0);
        recorded.resize(static_cast<size_t>(link.getMappedChannelCount()));
        for (int32_t c = 0; c < link.getMappedChannelCount(); ++c)
        {
            const float* buffer = link.getChannelBuffer(c);
            served.resize(recorded.size());
            served[static_cast<size_t>(c)] = ReWireFramework::testBit(block->servedChannels, static_cast<uint16_t>(c));
            if (served[static_cast<size_t>(c)])
                recorded[static_cast<size_t>(c)].insert(recorded[static_cast<size_t>(c)].end(), buffer, buffer + frames);
        }
        return true;
    }

    static constexpr float kUntouched = -7.0f;

    BridgeBuffers link;
    uint32_t handle = 0;
    double sampleRate = 48000.0;
    int32_t songPosition = 0;
    std::vector<std::vector<float>> recorded;
    std::vector<bool> served;

private:
    bool libraryOpen = false;
    bool announced = false;
};

using tw::test::frequencyOf;
using tw::test::rms;

}  // namespace panel_test
