#pragma once
// A small in-test instrument whose outputs are known constants (so every sum
// the routing makes is exact), wrapped in a VstPlug, and a fixture that runs
// the audio processor through the driver layer on headless devices.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ToneWrightAudio.h"
#include "app/VstPlug.h"
#include "app/VstPlugRouting.h"
#include "archive/FDefaultPool.h"
#include "audio/AudioTestHost.h"
#include "platform/vst/Vst2Interface.h"

namespace tw::test {

// An AEffect that writes output i as the constant values[i] on every sample
// (replacing) or adds it (accumulating), answers its pins from a stereo
// table (or not at all, without answersPins) and logs what the host sends. The log is read by the test thread
// after the block ran (the headless device runs a block synchronously).
class ConstantEffect
{
public:
    struct Call
    {
        int32 opcode;
        intptr_t value;
        float opt;
    };

    explicit ConstantEffect(std::vector<float> outputValues, std::vector<bool> stereoPins = {},
                            int32 inputs = 0, bool replacing = true)
        : values(std::move(outputValues)), stereo(std::move(stereoPins))
    {
        effect.magic = kEffectMagic;
        effect.dispatcher = &dispatch;
        effect.process = &accumulate;
        effect.processReplacing = &replace;
        effect.numInputs = inputs;
        effect.numOutputs = int32(values.size());
        effect.flags = replacing ? effFlagsCanReplacing : 0;
        effect.object = this;
        stereo.resize(values.size(), false);
    }
    ConstantEffect(const ConstantEffect&) = delete;
    ConstantEffect& operator=(const ConstantEffect&) = delete;

    AEffect effect{};
    std::vector<float> values;
    std::vector<bool> stereo;
    bool answersPins = true;
    std::vector<Call> calls;
    // Each effProcessEvents block: its messages.
    std::vector<std::vector<std::array<int, 3>>> eventBlocks;
    int32 replacingCalls = 0;
    int32 accumulatingCalls = 0;
    int32 lastFrames = 0;
    // For accumulating calls: the largest magnitude found in the outputs on
    // entry (the host must hand over silence).
    float dirtOnEntry = 0;

    std::vector<int32> opcodes() const
    {
        std::vector<int32> list;
        for (const Call& c : calls)
            list.push_back(c.opcode);
        return list;
    }

private:
    static ConstantEffect& self(AEffect* e) { return *static_cast<ConstantEffect*>(e->object); }

    static intptr_t dispatch(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
    {
        ConstantEffect& s = self(e);
        s.calls.push_back({opcode, value, opt});
        if (opcode == effGetOutputProperties && s.answersPins && ptr && index >= 0 &&
            size_t(index) < s.stereo.size()) {
            auto* pin = static_cast<VstPinProperties*>(ptr);
            pin->flags = kVstPinIsActive | (s.stereo[size_t(index)] ? kVstPinIsStereo : 0);
            return 1;
        }
        if (opcode == effProcessEvents && ptr) {
            const auto* block = static_cast<const VstEvents*>(ptr);
            std::vector<std::array<int, 3>> messages;
            for (int32 i = 0; i < block->numEvents; ++i) {
                const auto* midi = reinterpret_cast<const VstMidiEvent*>(vstEventSlots(block)[i]);
                messages.push_back({uint8(midi->midiData[0]), uint8(midi->midiData[1]), uint8(midi->midiData[2])});
            }
            s.eventBlocks.push_back(std::move(messages));
            return 1;
        }
        return 0;
    }
    static void replace(AEffect* e, float**, float** outputs, int32_t frames)
    {
        ConstantEffect& s = self(e);
        ++s.replacingCalls;
        s.lastFrames = frames;
        for (size_t i = 0; i < s.values.size(); ++i)
            for (int32 k = 0; k < frames; ++k)
                outputs[i][k] = s.values[i];
    }
    static void accumulate(AEffect* e, float**, float** outputs, int32_t frames)
    {
        ConstantEffect& s = self(e);
        ++s.accumulatingCalls;
        s.lastFrames = frames;
        for (size_t i = 0; i < s.values.size(); ++i) {
            for (int32 k = 0; k < frames; ++k) {
                const float before = outputs[i][k] < 0 ? -outputs[i][k] : outputs[i][k];
                s.dirtOnEntry = before > s.dirtOnEntry ? before : s.dirtOnEntry;
                outputs[i][k] += s.values[i];
            }
        }
    }
};

// A VstPlug around an in-test effect, as the host would have made it.
inline VstPlug* wrap(ConstantEffect& fake, const char* name)
{
    auto* plug = new VstPlug(name);
    plug->setEffect(&fake.effect);
    return plug;
}

// Records what a routing tells its dependents.
class RoutingWatcher : public CmObject
{
public:
    std::vector<int32> messages;
    void update(CmObject*, int32 message) override { messages.push_back(message); }
};

// Headless devices and settings groups that are removed again after each
// test.
class AudioProcessorTest : public HeadlessAudioTest
{
protected:
    void SetUp() override
    {
        HeadlessAudioTest::SetUp();
        forgetSettings();
    }
    void TearDown() override
    {
        if (ToneWrightAudio::getInstance())
            stopAudio();
        if (plug)
            plug->release();
        plug = nullptr;
        forgetSettings();
        HeadlessAudioTest::TearDown();
    }

    // The instrument under test: constant outputs, optional stereo pins.
    VstPlug* makePlug(std::vector<float> values, std::vector<bool> stereo = {}, bool replacing = true,
                      const char* name = "fake")
    {
        fake = std::make_unique<ConstantEffect>(std::move(values), std::move(stereo), 0, replacing);
        plug = wrap(*fake, name);
        return plug;
    }

    // The routing group of the plug-in for a driver, removed after the test.
    std::string routingGroup(const char* driver)
    {
        std::string group = std::string("VstPlugRouting\\") + plug->getName() + "\\" + driver;
        remember(group);
        return group;
    }

    static ToneWrightAudio* audio() { return ToneWrightAudio::getInstance(); }
    static AsioSetup* setup() { return AsioSetup::getInstance(); }

    // A headless device with that many output channels in one stream.
    static tw::platform::AudioObjectId addOutputDevice(const char* name, uint32 channels, uint32 frames = 64)
    {
        Fixture f = device(name, {}, {channels});
        f.bufferFrameSize = frames;
        // The driver layer takes the preferred size from the preferences.
        FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference,
                               int32(frames));
        return Audio::addDevice(f);
    }

    // Channel c of the device's last block (one interleaved output stream).
    static std::vector<float> channelOf(tw::platform::AudioObjectId id, uint32 channels, uint32 c)
    {
        const std::vector<float> all = Audio::outputSamples(id, 0);
        std::vector<float> one;
        for (size_t k = c; k < all.size(); k += channels)
            one.push_back(all[k]);
        return one;
    }

    void remember(const std::string& group) { groups.push_back(group); }

    void forgetSettings()
    {
        FDefaultPool* pool = FDefaultPool::instance();
        pool->removeGroup("ToneWrightAudio", 0);
        for (const std::string& group : groups)
            pool->removeGroup(group.c_str(), 0);
    }

    std::vector<std::string> groups;
    std::unique_ptr<ConstantEffect> fake;
    VstPlug* plug = nullptr;
};

}  // namespace tw::test
