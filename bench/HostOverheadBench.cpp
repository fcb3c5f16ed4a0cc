// The player's own CPU time per block around the instrument: one processing
// cycle of the audio processor (transport update, MIDI hand-over, rendering,
// routing and summing into the driver's float buffers) against calling the
// same instrument's processReplacing alone, both timed in the same loop,
// with eight voices sounding. With events > 0, that many MIDI messages wait
// for every block (eight notes ended and started again): the host takes them
// from the player's MIDI input (queued before the block, outside the timing)
// and hands them over, the bare loop hands the same messages to the
// instrument itself before its processReplacing. Counters: "bare_ns" and
// "host_ns" per block, "ratio" = host / bare (the target is at most 1.05),
// "overhead_ns" the difference. The stand-in instrument is loaded from its
// bundle; the driver is a headless device with as many channels as the
// instrument has outputs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ToneWrightAudio.h"
#include "app/ToneWrightMidi.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "archive/FAttributeList.h"
#include "archive/FDefaults.h"
#include "audio/AsioDriver.h"
#include "audio/AsioDriverNames.h"
#include "audio/AsioSetup.h"
#include "core/FDynamicLibrary.h"
#include "devices/PMidiEvent.h"
#include "frame/UController.h"
#include "io/FNPath.h"
#include "platform/audio/AudioHardware.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/instrument/InstrumentTestHook.h"

namespace {

using namespace tw::platform;
using namespace tw::instrument;
using Clock = std::chrono::steady_clock;

std::string folderOf(const char* path)
{
    std::string text(path);
    const size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : text.substr(0, slash);
}

// kMessagesPerBlock messages: each of eight notes ended, then started again,
// so that every block leaves the same eight voices sounding.
constexpr int32 kMessagesPerBlock = 16;

struct BlockMessages
{
    BlockMessages()
    {
        for (int32 i = 0; i < kMessagesPerBlock; ++i) {
            const int note = 48 + 3 * (i / 2);
            const bool on = i % 2 == 1;
            records[i].type = kVstMidiType;
            records[i].byteSize = sizeof(VstMidiEvent);
            records[i].midiData[0] = char(on ? 0x90 : 0x80);
            records[i].midiData[1] = char(note);
            records[i].midiData[2] = char(on ? 100 : 0);
            block.events[i] = reinterpret_cast<VstEvent*>(&records[i]);
            events[i] = new PMidiEvent(on ? 0x90 : 0x80, note, on ? 100 : 0);
        }
        block.numEvents = kMessagesPerBlock;
    }
    ~BlockMessages()
    {
        for (PMidiEvent* event : events)
            event->release();
    }
    BlockMessages(const BlockMessages&) = delete;
    BlockMessages& operator=(const BlockMessages&) = delete;

    VstMidiEvent records[kMessagesPerBlock] = {};
    struct
    {
        int32_t numEvents;
        intptr_t reserved;
        VstEvent* events[kMessagesPerBlock];
    } block{};
    PMidiEvent* events[kMessagesPerBlock] = {};
};

void noteOns(VstPlug& plug, int32 count)
{
    VstMidiEvent records[16] = {};
    struct
    {
        int32_t numEvents;
        intptr_t reserved;
        VstEvent* events[16];
    } block{};
    for (int32 i = 0; i < count && i < 16; ++i) {
        records[i].type = kVstMidiType;
        records[i].byteSize = sizeof(VstMidiEvent);
        records[i].midiData[0] = char(0x90);
        records[i].midiData[1] = char(48 + 3 * i);
        records[i].midiData[2] = 100;
        block.events[i] = reinterpret_cast<VstEvent*>(&records[i]);
    }
    block.numEvents = count;
    plug.dispatcher(effProcessEvents, 0, 0, &block, 0.0f);
}

void BM_HostCycleAgainstBareProcess(benchmark::State& state)
{
    const auto frames = int32(state.range(0));
    const auto outputs = int32(state.range(1));
    const bool withMessages = state.range(2) > 0;
    BlockMessages messages;
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);

    // The hook of the same image the host loads: fewer log entries, and the
    // number of outputs of instances made from now on.
    FDynamicLibrary library(kBundleExecutable, false);
    auto hook = reinterpret_cast<TwInstrumentTestHookProc>(library.getFunctionPointer(kTwInstrumentTestHookName));
    if (!hook) {
        state.SkipWithError("the instrument's test hook is missing");
        return;
    }
    hook(kHookReset, 0, 0, nullptr, 0.0f);
    hook(kHookSetLogMask, 0, 0, nullptr, 0.0f);
    hook(kHookSetNumOutputs, 0, outputs, nullptr, 0.0f);

    FNPath& contents = UController::getContentsFolder();
    const FNPath savedContents(contents);
    contents.setDirectory(folderOf(kBundleFolder).c_str());
    contents.setName("");

    HeadlessAudio::removeAllDevices();
    HeadlessAudioDeviceFixture fixture;
    fixture.name = "Bench";
    fixture.outputStreams = {uint32(outputs)};
    HeadlessAudio::addDevice(fixture);
    FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference, frames);
    {
        VstHost host;
        VstPlug* plug = host.getFoundCount() > 0 ? host.loadPlugin(0) : nullptr;
        if (!plug) {
            state.SkipWithError("the instrument did not load");
            contents = savedContents;
            hook(kHookReset, 0, 0, nullptr, 0.0f);
            return;
        }
        auto* midi = new ToneWrightMidi;
        auto* audio = new ToneWrightAudio(plug);
        auto* setup = new AsioSetup(audio, false);
        if (!setup->openDriver(setup->findDriver("Bench")) || setup->getBlockSize() != frames) {
            state.SkipWithError("the headless device did not open at the block size");
        } else {
            audio->restoreRouting();
            // Every channel on, so that both the copies and the sums happen.
            for (int32 c = 0; c < outputs; c += 2)
                setup->setOutputActive(c, true);
            setup->start();
            noteOns(*plug, 8);
            AEffect* effect = plug->getEffect();
            // The bare loop renders into buffers of its own.
            std::vector<std::vector<float>> bareData(static_cast<size_t>(outputs), std::vector<float>(static_cast<size_t>(frames)));
            std::vector<float*> bareOut;
            for (std::vector<float>& channel : bareData)
                bareOut.push_back(channel.data());
            float* bareIn[1] = {nullptr};
            double bareNs = 0;
            double hostNs = 0;
            for (auto _ : state) {
                if (withMessages)
                    for (PMidiEvent* event : messages.events)
                        midi->onMidiEvent(0, event);
                const auto t0 = Clock::now();
                if (withMessages)
                    effect->dispatcher(effect, effProcessEvents, 0, 0, &messages.block, 0.0f);
                effect->processReplacing(effect, bareIn, bareOut.data(), frames);
                const auto t1 = Clock::now();
                audio->process();
                const auto t2 = Clock::now();
                benchmark::DoNotOptimize(setup->getOutputBuffer(0));
                bareNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
                hostNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
                state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
            }
            const double n = double(state.iterations());
            state.counters["bare_ns"] = bareNs / n;
            state.counters["host_ns"] = hostNs / n;
            state.counters["overhead_ns"] = (hostNs - bareNs) / n;
            state.counters["ratio"] = bareNs > 0 ? hostNs / bareNs : 0;
            state.counters["voices"] = double(hook(kHookGetSoundingVoices, 0, 0, nullptr, 0.0f));
            setup->stop();
        }
        audio->release();
        delete setup;
        midi->savePort();
        midi->release();
        host.unloadPlugin(plug);
    }
    contents = savedContents;
    hook(kHookReset, 0, 0, nullptr, 0.0f);
    HeadlessAudio::removeAllDevices();
}

BENCHMARK(BM_HostCycleAgainstBareProcess)
    ->ArgNames({"frames", "outputs", "events"})
    ->Args({64, 2, 0})
    ->Args({64, 16, 0})
    ->Args({1024, 2, 0})
    ->Args({1024, 16, 0})
    ->Args({64, 2, kMessagesPerBlock})
    ->Args({64, 16, kMessagesPerBlock})
    ->UseManualTime();

}  // namespace
