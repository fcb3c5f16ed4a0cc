#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/rewire/BridgeBuffers.h"
#include "app/rewire/ReWireEntryTable.h"
#include "app/rewire/ReWireLoader.h"
#include "app/rewire/ReWireMessages.h"
#include "app/rewire/ReWireRecords.h"
#include "io/FileTestFolder.h"
#include "platform/loader/LoadableCode.h"
#include "platform/rewire/ReWireBuilds.h"
#include "rewire-device/ReWireDeviceEntries.h"
#include "rewire-device/ZephonReWireBuild.h"
#include "WaitFor.h"

// What the ZephonReWire tests share: a private copy of the module's bundle
// in a temporary folder with a description of the test's own beside it (so
// each test gets a fresh module with its own device), an environment in which
// the library loaders find the stand-in "ReWire.bundle" and keep their
// sockets in the test's folder, the module's sixteen entries, and a scripted
// panel that plays the application's side: messages over the library's
// panel API, the link's shared memory and a render thread.

namespace zephon_test {

// One environment variable set for a test's lifetime.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : variable(name)
    {
        if (const char* old = std::getenv(name))
        {
            hadValue = true;
            oldValue = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (hadValue)
            ::setenv(variable, oldValue.c_str(), 1);
        else
            ::unsetenv(variable);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* variable;
    bool hadValue = false;
    std::string oldValue;
};

struct ChannelSpec
{
    std::string name;
    bool stereo = false;
};

struct DescriptionSpec
{
    std::string deviceName = "Zephon Test";
    std::string ipcName;
    std::string signature;
    int midiChannels = 16;
    std::string midiPrefix;  // not written when empty
    std::vector<ChannelSpec> channels = {{"Out L", true}, {"Out R", false}};
};

inline std::string describe(const DescriptionSpec& spec)
{
    std::string text = "<ReWireDeviceDescription>\n\t<ReWireDeviceInfos>\n";
    auto info = [&text](const std::string& name, const std::string& value) {
        text += "\t\t<info name=\"" + name + "\" value=\"" + value + "\"/>\n";
    };
    info("deviceName", spec.deviceName);
    info("deviceDLLName", "ZephonReWire");
    info("deviceIPCName", spec.ipcName);
    info("deviceSignature", spec.signature);
    info("numMidiChannels", std::to_string(spec.midiChannels));
    if (!spec.midiPrefix.empty())
        info("midiChannelPrefix", spec.midiPrefix);
    text += "\t</ReWireDeviceInfos>\n\n\t<ReWireChannels numChannels=\"" + std::to_string(spec.channels.size()) +
            "\">\n";
    for (const ChannelSpec& channel : spec.channels)
        text += "\t\t<channel name=\"" + channel.name + "\" stereo=\"" + (channel.stereo ? "1" : "0") + "\"/>\n";
    text += "\t</ReWireChannels>\n</ReWireDeviceDescription>\n";
    return text;
}

// Names no other test (nor another run at the same time) uses.
inline std::pair<std::string, std::string> uniqueNames()
{
    static std::atomic<int> counter{0};
    const unsigned value = static_cast<unsigned>(::getpid()) * 97u + static_cast<unsigned>(counter++);
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string signature = "Z";
    unsigned rest = value;
    for (int i = 0; i < 3; ++i)
    {
        signature += digits[rest % 36];
        rest /= 36;
    }
    return {"ZephonTest" + std::to_string(value), signature};
}

using DeviceEntries = ReWireFramework::DeviceModuleEntries;

// A copy of the module in a folder of its own, loaded through the platform
// loader, with the stand-in library reachable through XDG_DATA_HOME.
class ZephonModule
{
public:
    ZephonModule()
        : runtime(folder.file("run")),
          runtimeEnv("XDG_RUNTIME_DIR", runtime),
          dataEnv("XDG_DATA_HOME", folder.file("data")),
          dataDirsEnv("XDG_DATA_DIRS", folder.file("nodata")),
          configEnv("XDG_CONFIG_HOME", folder.file("config"))
    {
        ::mkdir(runtime.c_str(), 0700);
        std::filesystem::create_directories(folder.file("data/ReWire"));
        std::filesystem::create_directory_symlink(tw::platform::rewire::kLibraryBundleFolder,
                                                  folder.file("data/ReWire/ReWire.bundle"));
        auto names = uniqueNames();
        spec.ipcName = names.first;
        spec.signature = names.second;
    }
    ~ZephonModule() { unload(); }

    // Copies the module to <folder>/<bundleName> and writes the description
    // text (none when empty) at descriptionName beside it.
    bool install(const std::string& bundleName = "ZephonReWire.bundle",
                 const std::string& descriptionName = "ZephonReWire.rwdef", bool withDescription = true)
    {
        const std::string name = std::filesystem::path(bundleName).filename().string();
        const std::string base = name.substr(0, name.find('.'));
        const std::string executableFolder = folder.file(bundleName + "/Contents/x86_64-linux");
        std::error_code error;
        std::filesystem::create_directories(executableFolder, error);
        std::filesystem::copy_file(tw::zephon::kBundleExecutable, executableFolder + "/" + base + ".so", error);
        if (error)
            return false;
        bundlePath = folder.file(bundleName);
        if (withDescription)
            folder.write(descriptionName, describe(spec));
        return true;
    }

    bool load()
    {
        bundle = tw::platform::openBundle(bundlePath.c_str());
        if (bundle == nullptr || !tw::platform::loadBundleCode(bundle))
            return false;
        return bindAll();
    }

    bool installAndLoad() { return install() && load(); }

    // Unloads the module's code, as a mixer does when it lets a device go.
    void unload()
    {
        if (bundle != nullptr)
            tw::platform::releaseBundle(bundle, tw::platform::LastHolder::UnloadCode);
        bundle = nullptr;
        rw = DeviceEntries{};
    }

    void* symbol(const char* name) const { return tw::platform::findBundleSymbol(bundle, name); }

    int32_t open(int32_t sampleRate = 48000, int32_t maxFrames = 256)
    {
        RwOpenInfoRecord info{};
        info.recordSize = sizeof(info);
        info.audioInfo.recordSize = sizeof(RwAudioInfoRecord);
        info.audioInfo.sampleRate = sampleRate;
        info.audioInfo.maxFramesPerCycle = maxFrames;
        return rw.openDevice(&info);
    }

    int32_t setAudioInfo(int32_t sampleRate, int32_t maxFrames)
    {
        RwAudioInfoRecord info{};
        info.recordSize = sizeof(info);
        info.sampleRate = sampleRate;
        info.maxFramesPerCycle = maxFrames;
        return rw.setAudioInfo(&info);
    }

    // Idles like a mixer (every 10 ms) for about milliseconds.
    void idleFor(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do
        {
            rw.idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
    }

    FileTestFolder folder;
    DescriptionSpec spec;
    DeviceEntries rw;
    std::string bundlePath;

private:
    bool bindAll()
    {
        return ReWireFramework::bindDeviceModuleEntries([this](const char* name) { return symbol(name); }, rw);
    }

    std::string runtime;
    ScopedEnv runtimeEnv;
    ScopedEnv dataEnv;
    ScopedEnv dataDirsEnv;
    ScopedEnv configEnv;
    tw::platform::Bundle* bundle = nullptr;
};

// One audio cycle as a mixer prepares it: channel buffers filled with a
// marker value, the requested channels, events in and out.
struct MixerCycle
{
    static constexpr int kFrames = 512;
    static constexpr float kUntouched = -7.0f;

    explicit MixerCycle(int channels, int frames)
    {
        buffers.assign(static_cast<size_t>(channels), std::vector<float>(kFrames, kUntouched));
        ReWireFramework::prepareDriveInput(&input, 8, inEvents);
        ReWireFramework::prepareDriveOutput(&output, 4, outEvents);
        for (int c = 0; c < channels; ++c)
        {
            input.buffers[c] = buffers[static_cast<size_t>(c)].data();
            ReWireFramework::setBit(input.requestedChannels, static_cast<uint16_t>(c));
        }
        input.transport.framesToRender = frames;
        input.transport.tempo = 120000;
        input.transport.signatureNumerator = 4;
        input.transport.signatureDenominator = 4;
    }

    void addNote(int frame, uint16_t status, uint16_t data1, uint16_t data2, uint16_t channel)
    {
        RwEventRecord& event = inEvents[input.eventList.count++];
        RwEventTargetRecord target{0, channel};
        ReWireFramework::prepareMidiEvent(&event, target);
        RwMidiEventRecord* midi = ReWireFramework::asMidiEvent(&event);
        midi->frameOffset = frame;
        midi->status = status;
        midi->data1 = data1;
        midi->data2 = data2;
    }

    bool served(int channel) const
    {
        return ReWireFramework::testBit(output.servedChannels, static_cast<uint16_t>(channel));
    }
    int eventsOfType(uint16_t type) const
    {
        int count = 0;
        for (uint32_t i = 0; i < output.eventList.count; ++i)
            count += outEvents[i].type == type ? 1 : 0;
        return count;
    }
    // Every sample of the channel's first frames equals value, the rest is untouched.
    bool holds(int channel, int frames, float value) const
    {
        const std::vector<float>& buffer = buffers[static_cast<size_t>(channel)];
        for (int i = 0; i < kFrames; ++i)
            if (buffer[static_cast<size_t>(i)] != (i < frames ? value : kUntouched))
                return false;
        return true;
    }
    bool untouched(int channel) const { return holds(channel, 0, 0.0f); }

    std::vector<std::vector<float>> buffers;
    RwEventRecord inEvents[8] = {};
    RwEventRecord outEvents[4] = {};
    RwDriveInputRecord input{};
    RwDriveOutputRecord output{};
};

}  // namespace zephon_test

namespace zephon_test {

// The application's side, scripted: the panel API of the stand-in library
// (through the application's copy of the loader), the link opened over the
// device's shared objects, and a render thread that answers each start
// signal the way the test asks.
class ScriptedPanel
{
public:
    enum class Mode
    {
        Render,   // fill every requested channel, mark it served, post stop
        Silent,   // take the start signal, never answer
        Late,     // answer after 300 ms, too late for the device
        Hostile,  // render, then scribble nonsense over the control block
    };

    ScriptedPanel() { libraryOpen = ReWireFramework::panel::RWPOpen() == 1; }
    ~ScriptedPanel()
    {
        stopRenderer();
        disconnect();
        link.close();
        if (libraryOpen)
            ReWireFramework::panel::RWPClose();
    }
    ScriptedPanel(const ScriptedPanel&) = delete;
    ScriptedPanel& operator=(const ScriptedPanel&) = delete;

    bool isLibraryOpen() const { return libraryOpen; }

    bool connect(const std::string& signature)
    {
        return ReWireFramework::panel::RWPComConnect(signature.c_str(), &handle) == 1 && handle != 0;
    }
    void disconnect()
    {
        if (handle != 0)
            ReWireFramework::panel::RWPComDisconnect(handle);
        handle = 0;
    }

    bool send(ReWireFramework::MessageKind kind, int32_t value = 0)
    {
        ReWireFramework::ControlMessage message;
        message.kind = kind;
        message.pipelined = value;
        unsigned char record[ReWireFramework::kMessageBufferSize];
        const uint32_t size = ReWireFramework::encodeMessage(message, record, sizeof(record));
        return size != 0 && sendRaw(record, size);
    }
    bool sendRaw(const void* bytes, uint32_t size, uint32_t channel = 0)
    {
        return ReWireFramework::panel::RWPComSend(handle, channel, size, bytes) == 1;
    }

    // The next message waiting on channel 0, decoded; false when none waits
    // or it does not decode.
    bool receive(ReWireFramework::ControlMessage& message)
    {
        uint32_t count = 0;
        if (ReWireFramework::panel::RWPComBytesAvailable(handle, 0, &count) != 1 || count == 0)
            return false;
        unsigned char buffer[ReWireFramework::kMessageBufferSize];
        uint32_t size = sizeof(buffer);
        if (ReWireFramework::panel::RWPComRead(handle, 0, &size, buffer) != 1)
            return false;
        return ReWireFramework::decodeMessage(buffer, size, message);
    }

    // Opens the link and, as the application does, removes its names.
    bool openLink(const std::string& ipcName, int32_t channels)
    {
        if (!link.open(ipcName.c_str(), channels, 0, 0) || !link.mapChannels())
            return false;
        link.unlinkNames();
        return true;
    }

    void startRenderer(Mode firstMode = Mode::Render)
    {
        mode = firstMode;
        quit = false;
        renderer = std::thread([this] { renderLoop(); });
    }
    void stopRenderer()
    {
        quit = true;
        if (renderer.joinable())
            renderer.join();
    }

    // Waits until count renders started (or ms passed).
    bool waitForRenders(int count, int milliseconds = int(tw::test::kNoProgress.count())) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (renders.load() < count)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static float valueFor(int channel, float base) { return base + 0.25f * static_cast<float>(channel + 1); }

    BridgeBuffers link;
    std::atomic<Mode> mode{Mode::Render};
    std::atomic<float> base{0.0f};
    std::atomic<int> renders{0};
    std::atomic<int> lateAnswers{0};
    // Events of the last render (render thread writes, the test reads after
    // the cycle returned: the semaphores order the two).
    std::vector<BridgeMidiEvent> events;
    int32_t lastFrames = 0;

private:
    void renderLoop()
    {
        while (!quit)
        {
            if (!link.getChannel().getStartSignal().wait(20))
                continue;
            const Mode now = mode.load();
            if (now == Mode::Silent)
            {
                ++renders;
                continue;
            }
            if (now == Mode::Late)
            {
                ++renders;
                for (int i = 0; i < 30 && !quit; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                render();
                link.getChannel().getStopSignal().post();
                ++lateAnswers;
                continue;
            }
            render();
            if (now == Mode::Hostile)
                scribble();
            ++renders;
            link.getChannel().getStopSignal().post();
        }
    }

    void render()
    {
        BridgeControlBlock* block = link.getControlBlock();
        const int32_t frames = link.checkedFramesToRender();
        lastFrames = frames;
        for (int32_t c = 0; c < link.getMappedChannelCount(); ++c)
        {
            if (!ReWireFramework::testBit(block->requestedChannels, static_cast<uint16_t>(c)))
                continue;
            float* buffer = link.getChannelBuffer(c);
            for (int32_t i = 0; i < frames; ++i)
                buffer[i] = valueFor(c, base.load());
            ReWireFramework::setBit(block->servedChannels, static_cast<uint16_t>(c));
        }
        events.assign(link.getEvents(), link.getEvents() + link.checkedEventCount());
    }

    // What a broken or hostile application might leave behind.
    void scribble()
    {
        BridgeControlBlock* block = link.getControlBlock();
        block->channelCount = 256;
        block->framesPerChannel = 1 << 30;
        block->transport.framesToRender = 1 << 30;
        block->eventCount = -5;
        block->audioSegmentSize = 1 << 30;
        std::memset(block->servedChannels, 0xFF, sizeof(block->servedChannels));
    }

    bool libraryOpen = false;
    uint32_t handle = 0;
    std::thread renderer;
    std::atomic<bool> quit{false};
};

}  // namespace zephon_test
