/*
 * Drives the synthesizer builds as a host would, through the entry they export and the dispatcher
 * and process calls of the effect it returns. loadedBuild finds the entry and the test hook,
 * Instance owns one effect, and testHost answers the plug-in and records its calls in hostCalls.
 * The hook changes the plug-in's behaviour and reads back its log. Loaded builds and hostCalls
 * outlive a test, so the fixtures reset them before each one. Hook settings for counts, flags and
 * ids must come before the Instance they are meant for, because instances made earlier keep
 * theirs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/InstrumentTestKit.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/instrument/InstrumentTestHook.h"
#include "platform/loader/LoadableCode.h"

using namespace tw::instrument;
using tw::instrument::testkit::frequencyByZeroCrossings;
using tw::instrument::testkit::noteFrequency;
using tw::instrument::testkit::peakOf;

namespace {

// The values serve as indexes into the arrays of three in loadedBuild, so a further build needs
// larger arrays as well.
enum class Build
{
    Bundle,
    Plain,
    MainOnly,
};

// What was found in one build. A pointer stays null when loading failed or the build does not
// export that name, so users check before calling. entry repeats vstPluginMain or main, whichever
// the build is entered by.
struct LoadedBuild
{
    VstPluginEntryProc entry = nullptr;
    TwInstrumentTestHookProc hook = nullptr;
    void* vstPluginMain = nullptr;
    void* main = nullptr;
};

// Turns the untyped address from a loader into a function pointer. It checks nothing: T must match
// the real signature of the symbol.
template <typename T>
T symbolAs(void* symbol)
{
    return reinterpret_cast<T>(symbol);
}

// Each build is loaded once for the whole program through the platform
// loader (plain shared objects are never unloaded anyway), so its hook
// settings live on between tests: every test starts with kHookReset.
LoadedBuild& loadedBuild(Build build)
{
    // Static storage keeps the returned references valid until the program ends, which lets the
    // fixtures hold plain pointers to them.
    static LoadedBuild builds[3];
    static bool tried[3] = {};
    const int slot = int(build);
    if (tried[slot])
        return builds[slot];
    // Set before loading, so a build that fails is tried once; later calls get the same null
    // pointers and each test reports the failure for itself.
    tried[slot] = true;
    LoadedBuild& loaded = builds[slot];
    // Shared objects and bundles are searched by different functions, so the search is passed in
    // and the three names are asked for in one place.
    auto find = [&](auto lookUp) {
        loaded.vstPluginMain = lookUp(kVstPluginMainName);
        loaded.main = lookUp(kVstLegacyMainName);
        loaded.hook = symbolAs<TwInstrumentTestHookProc>(lookUp(kTwInstrumentTestHookName));
    };
    if (build == Build::Plain) {
        void* image = tw::platform::loadSharedObject(kPlainLibrary);
        if (image)
            find([&](const char* name) { return tw::platform::findSharedObjectSymbol(image, name); });
    } else {
        const char* folder = build == Build::Bundle ? kBundleFolder : kMainOnlyBundleFolder;
        tw::platform::Bundle* bundle = tw::platform::openBundle(folder);
        if (bundle && tw::platform::loadBundleCode(bundle))
            find([&](const char* name) { return tw::platform::findBundleSymbol(bundle, name); });
    }
    // The main-only build has no vstPluginMain, so its entry comes from main. The choice goes by
    // the build asked for and not by what was found, so a missing export shows as a null entry.
    loaded.entry = symbolAs<VstPluginEntryProc>(build == Build::MainOnly ? loaded.main : loaded.vstPluginMain);
    return loaded;
}

// A small host: answers the version and records every call.
struct HostCall
{
    AEffect* effect;
    int32_t opcode;
    int32_t index;
    intptr_t value;
};
// Global because the host callback has no parameter for the test's own data. SetUp empties it, and
// a test that wants to count from a later moment clears it again.
std::vector<HostCall> hostCalls;

// The call is recorded before it is answered, so opcodes that get the default answer of 0 are seen
// too. Calls made while the entry is still running arrive here as well, before the Instance under
// construction has its effect.
intptr_t testHost(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float)
{
    hostCalls.push_back({effect, opcode, index, value});
    switch (opcode) {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetVendorString:
        if (!ptr)
            return 0;
        // Writes 10 bytes, nine characters and the terminator, so the caller's buffer must hold at
        // least that.
        std::strcpy(static_cast<char*>(ptr), "Test Host");
        return 1;
    default:
        return 0;
    }
}

constexpr double kRate = 44100.0;
constexpr int32_t kBlock = 512;

// One plug-in instance, closed when the test leaves it.
class Instance
{
public:
    // A missing entry or one that refuses leaves effect null. Tests must check get() before call()
    // or render(), which use the effect without looking.
    explicit Instance(const LoadedBuild& build) : effect(build.entry ? build.entry(testHost) : nullptr) {}
    ~Instance() { close(); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    AEffect* get() const { return effect; }
    intptr_t call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // Clearing the pointer makes a second close do nothing: a test may close early and the
    // destructor then sends no further effClose. After it get() returns null, so a test that still
    // needs the effect's address must take it first.
    void close()
    {
        if (effect)
            call(effClose);
        effect = nullptr;
    }

    // Sends the messages as one effProcessEvents call, all at the same deltaFrames. Bytes after
    // the third are dropped and missing ones stay 0. The records and the block go when this
    // returns, so the plug-in has to take what it needs during the call.
    void sendMidi(std::vector<std::vector<uint8_t>> messages, int32_t deltaFrames = 0)
    {
        // Sized once and not grown later, because the event slots keep pointers to its elements.
        std::vector<VstMidiEvent> records(messages.size());
        // VstEvents is followed by a list of event pointers whose length depends on the message
        // count, so the block is header plus one pointer for each message.
        std::vector<char> block(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*));
        auto* events = reinterpret_cast<VstEvents*>(block.data());
        events->numEvents = int32_t(messages.size());
        for (size_t i = 0; i < messages.size(); ++i) {
            records[i] = VstMidiEvent{};
            records[i].type = kVstMidiType;
            records[i].byteSize = sizeof(VstMidiEvent);
            records[i].deltaFrames = deltaFrames;
            for (size_t b = 0; b < 3 && b < messages[i].size(); ++b)
                records[i].midiData[b] = char(messages[i][b]);
            vstEventSlots(events)[i] = reinterpret_cast<VstEvent*>(&records[i]);
        }
        EXPECT_EQ(call(effProcessEvents, 0, 0, events), 1);
    }
    // The channel counts from 0 and fills the low four bits of the status byte: channel 1 gives
    // 0x91. It must stay within 0 to 15, since 0x90 | 32 would be 0xB0, a controller message.
    void noteOn(int note, int velocity = 100, int channel = 0)
    {
        sendMidi({{uint8_t(0x90 | channel), uint8_t(note), uint8_t(velocity)}});
    }
    void noteOff(int note, int channel = 0) { sendMidi({{uint8_t(0x80 | channel), uint8_t(note), 0}}); }

    // Renders frames samples of every output in blocks, with processReplacing.
    std::vector<std::vector<float>> render(int32_t frames)
    {
        std::vector<std::vector<float>> outputs(size_t(effect->numOutputs), std::vector<float>(size_t(frames)));
        std::vector<float*> pointers(outputs.size());
        // The last block may be short: 1000 frames are rendered as 512 and 488. With 0 frames the
        // plug-in is not called and the outputs come back empty.
        for (int32_t done = 0; done < frames; done += kBlock) {
            for (size_t o = 0; o < outputs.size(); ++o)
                pointers[o] = outputs[o].data() + done;
            effect->processReplacing(effect, nullptr, pointers.data(), std::min(kBlock, frames - done));
        }
        return outputs;
    }
    // Renders all outputs and keeps the first, so the effect needs at least one. Time moves on for
    // the whole synthesizer, and later calls carry on from there.
    std::vector<float> renderLeft(int32_t frames) { return render(frames)[0]; }

private:
    AEffect* effect;
};

// Turns a duration into a frame count at kRate, cutting any fraction: 0.5 gives 22050. A test at
// another rate has to work out its own counts.
int32_t seconds(double s)
{
    return int32_t(s * kRate);
}

class InstrumentBuildTest : public ::testing::TestWithParam<Build>
{
protected:
    // The main-only build exports no hook, so its reset is skipped; the other two start from
    // default settings whatever the test before them left behind.
    void SetUp() override
    {
        build = &loadedBuild(GetParam());
        ASSERT_NE(build->entry, nullptr) << "the build's entry could not be loaded";
        if (build->hook)
            build->hook(kHookReset, 0, 0, nullptr, 0);
        hostCalls.clear();
    }
    LoadedBuild* build = nullptr;
};

// Each build must export its own entry name and not the other's, since a host may look for either.
// The lookups behind these pointers ran once, in loadedBuild.
TEST_P(InstrumentBuildTest, ExportsItsEntryUnderItsOwnName)
{
    if (GetParam() == Build::MainOnly) {
        EXPECT_NE(build->main, nullptr);
        EXPECT_EQ(build->vstPluginMain, nullptr);
        EXPECT_EQ(build->hook, nullptr) << "the main-only build exports main alone";
    } else {
        EXPECT_NE(build->vstPluginMain, nullptr);
        EXPECT_NE(build->hook, nullptr);
        EXPECT_EQ(build->main, nullptr);
    }
}

TEST_P(InstrumentBuildTest, DescribesItselfAsASynthesizer)
{
    Instance synth(*build);
    AEffect* effect = synth.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->numPrograms, kDefaultNumPrograms);
    EXPECT_EQ(effect->numParams, kNumSynthParams);
    EXPECT_EQ(effect->numInputs, 0);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->flags, kDefaultFlags);
    EXPECT_EQ(effect->uniqueID, kDefaultUniqueId);
    EXPECT_NE(effect->processReplacing, nullptr);
    EXPECT_NE(effect->process, nullptr);
    EXPECT_EQ(synth.call(effOpen), 0);
    // The const_cast is needed because the dispatcher takes text through a plain void pointer; the
    // literal must not be written to.
    EXPECT_EQ(synth.call(effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent")), 1);
    EXPECT_EQ(synth.call(effCanDo, 0, 0, const_cast<char*>("receiveVstEvents")), 1);
    EXPECT_EQ(synth.call(effCanDo, 0, 0, const_cast<char*>("sendVstMidiEvent")), 0);
    char product[kVstMaxLabelLen] = {};
    EXPECT_EQ(synth.call(effGetProductString, 0, 0, product), 1);
    EXPECT_STREQ(product, kProductString);
    EXPECT_TRUE(hostCalls.empty()) << "an untold entry makes no host calls";
}

TEST_P(InstrumentBuildTest, PlaysNotesAtTheirPitchAndFallsSilentAfterRelease)
{
    // The notes run from 45 (110 Hz) to 93 (1760 Hz), each on a new instance, so nothing left
    // sounding by one can disturb the next.
    for (const int note : {45, 60, 69, 76, 93}) {
        SCOPED_TRACE("note " + std::to_string(note));
        Instance synth(*build);
        ASSERT_NE(synth.get(), nullptr);
        synth.call(effOpen);
        // Rate and block size are told before processing is switched on, the order in which a host
        // prepares a plug-in.
        synth.call(effSetSampleRate, 0, 0, nullptr, float(kRate));
        synth.call(effSetBlockSize, 0, kBlock);
        synth.call(effMainsChanged, 0, 1);
        EXPECT_EQ(peakOf(synth.renderLeft(kBlock)), 0.0f) << "silent before any note";

        synth.noteOn(note);
        const std::vector<std::vector<float>> held = synth.render(seconds(0.5));
        // Past the attack the note holds steady; both outputs sound.
        const std::vector<float> steady(held[0].begin() + seconds(0.1), held[0].end());
        EXPECT_GT(peakOf(steady), 0.05f);
        EXPECT_GT(peakOf(held[1]), 0.05f);
        const double expected = noteFrequency(note);
        // One percent is well under the step of about six percent between neighbouring semitones,
        // so a note one key off fails. At note 69 the frequency may be 4.4 Hz off.
        EXPECT_NEAR(frequencyByZeroCrossings(steady, kRate), expected, expected * 0.01);

        synth.noteOff(note);
        synth.render(seconds(0.2));  // well past the release
        const std::vector<std::vector<float>> after = synth.render(seconds(0.1));
        // Compared with exactly zero: a released voice has to end, and a tail that merely grows
        // very quiet would fail.
        EXPECT_EQ(peakOf(after[0]), 0.0f);
        EXPECT_EQ(peakOf(after[1]), 0.0f);
    }
}

// Guards against a rate fixed inside the plug-in. Were the note computed for 44100 and played at
// 96000, it would sound at about 958 Hz, far outside the 4.4 Hz allowed around 440.
TEST_P(InstrumentBuildTest, FollowsTheSampleRate)
{
    Instance synth(*build);
    ASSERT_NE(synth.get(), nullptr);
    const double rate = 96000.0;
    synth.call(effSetSampleRate, 0, 0, nullptr, float(rate));
    synth.noteOn(69);
    // Counts come from the local rate because seconds() works with kRate.
    const std::vector<float> left = synth.renderLeft(int32_t(rate * 0.4));
    const std::vector<float> steady(left.begin() + int32_t(rate * 0.1), left.end());
    EXPECT_NEAR(frequencyByZeroCrossings(steady, rate), 440.0, 4.4);
}

// The names become the endings of the test names and must differ. A new Build value without a case
// of its own would fall into the default and be named MainOnly a second time.
INSTANTIATE_TEST_SUITE_P(Builds, InstrumentBuildTest, ::testing::Values(Build::Bundle, Build::Plain, Build::MainOnly),
                         [](const ::testing::TestParamInfo<Build>& param) {
                             switch (param.param) {
                             case Build::Bundle:
                                 return std::string("Bundle");
                             case Build::Plain:
                                 return std::string("Plain");
                             default:
                                 return std::string("MainOnly");
                             }
                         });

// The rest runs on the plain build, whose test hook is reachable.
class InstrumentTest : public ::testing::Test
{
protected:
    // The reset comes before each test because the hook's settings live in the loaded library and
    // not in the fixture. Both pointers are asserted first, which lets hook() call through without
    // a check.
    void SetUp() override
    {
        build = &loadedBuild(Build::Plain);
        ASSERT_NE(build->entry, nullptr);
        ASSERT_NE(build->hook, nullptr);
        hook(kHookReset);
        hostCalls.clear();
    }
    intptr_t hook(int32_t op, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0)
    {
        return build->hook(op, index, value, ptr, opt);
    }
    // Copies the entries by index, oldest first, and does not clear the log. An entry that cannot
    // be read is reported as a failure and stays zeroed in the result.
    std::vector<TwHookLogEntry> log()
    {
        std::vector<TwHookLogEntry> entries(size_t(hook(kHookGetLogCount)));
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(hook(kHookGetLogEntry, int32_t(i), 0, &entries[i]), 1);
        return entries;
    }
    // Keeps the order within one kind but loses the place among the others; a test of the order
    // across kinds needs log().
    std::vector<TwHookLogEntry> logOf(TwLogKind kind)
    {
        std::vector<TwHookLogEntry> entries;
        for (const TwHookLogEntry& entry : log()) {
            if (entry.kind == kind)
                entries.push_back(entry);
        }
        return entries;
    }
    // The buffer takes 128 bytes and relies on the reply ending in a zero byte. A test that makes
    // the hook reply with 128 unterminated bytes must bring a larger buffer of its own.
    std::string programName(Instance& synth)
    {
        char name[128] = {};
        synth.call(effGetProgramName, 0, 0, name);
        return name;
    }

    LoadedBuild* build = nullptr;
};

TEST_F(InstrumentTest, ProgramsHaveNamesAndSwitch)
{
    Instance synth(*build);
    EXPECT_EQ(synth.call(effGetProgram), 0);
    EXPECT_EQ(programName(synth), "Sine");
    synth.call(effSetProgram, 0, 3);
    EXPECT_EQ(synth.call(effGetProgram), 3);
    EXPECT_EQ(programName(synth), "Square Bass");
    // Program 15 is the last of sixteen, and its name counts from one. The loop below tries the
    // neighbours -1 and 16 and a far value; each must leave 15 selected.
    synth.call(effSetProgram, 0, 15);
    EXPECT_EQ(programName(synth), "Init 16");
    for (const intptr_t outside : {intptr_t(-1), intptr_t(16), intptr_t(1000)}) {
        synth.call(effSetProgram, 0, outside);
        EXPECT_EQ(synth.call(effGetProgram), 15) << outside;
    }
    // Renaming touches the current program only; names are cut at 31.
    synth.call(effSetProgramName, 0, 0, const_cast<char*>("My Own Sound With A Very Long Name Indeed"));
    EXPECT_EQ(programName(synth), "My Own Sound With A Very Long N");
    synth.call(effSetProgram, 0, 14);
    EXPECT_EQ(programName(synth), "Init 15");
}

TEST_F(InstrumentTest, ParametersBelongToTheCurrentProgram)
{
    Instance synth(*build);
    AEffect* effect = synth.get();
    effect->setParameter(effect, 0, 0.25f);
    effect->setParameter(effect, 7, 0.75f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.25f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 7), 0.75f);
    synth.call(effSetProgram, 0, 1);
    // Parameter 0 was set to 0.25 while program 0 was current, so finding 0.7 here shows that the
    // write did not reach program 1.
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.7f) << "program 1 keeps its own";
    synth.call(effSetProgram, 0, 0);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.25f);
    // Indexes outside the parameters read 0 and change nothing.
    effect->setParameter(effect, 8, 0.5f);
    effect->setParameter(effect, -1, 0.5f);
    // The parameters are 0 to 7, so 8 is the first index past the end and -1 the last one before
    // the start.
    EXPECT_EQ(effect->getParameter(effect, 8), 0.0f);
    EXPECT_EQ(effect->getParameter(effect, -1), 0.0f);
}

TEST_F(InstrumentTest, VolumeAndTuneShapeTheSound)
{
    Instance synth(*build);
    AEffect* effect = synth.get();
    synth.noteOn(69, 127);
    synth.render(seconds(0.3));  // past attack and decay
    const float loud = peakOf(synth.renderLeft(seconds(0.1)));
    effect->setParameter(effect, 0, 0.35f);  // volume halved
    // The peak covers the whole time since the change, so a slow glide from the old volume would
    // leave a value near loud and fail. The note is already sounding: the new volume has to reach
    // it without a fresh note-on.
    const float quiet = peakOf(synth.renderLeft(seconds(0.3)));
    EXPECT_NEAR(quiet, loud / 2, loud * 0.02);
    effect->setParameter(effect, 6, 1.0f);  // a semitone up
    const std::vector<float> up = synth.renderLeft(seconds(0.3));
    // Note 69 now has to sound as note 70, from 440 to about 466 Hz. The one percent allowed is
    // some 4.7 Hz, much less than the 26 Hz between the two.
    EXPECT_NEAR(frequencyByZeroCrossings(up, kRate), noteFrequency(70), noteFrequency(70) * 0.01);
}

TEST_F(InstrumentTest, BankChunkBringsBackEveryProgram)
{
    Instance synth(*build);
    AEffect* effect = synth.get();
    synth.call(effSetProgram, 0, 2);
    synth.call(effSetProgramName, 0, 0, const_cast<char*>("Changed"));
    effect->setParameter(effect, 3, 0.125f);
    synth.call(effSetProgram, 0, 5);

    void* data = nullptr;
    const intptr_t size = synth.call(effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    ASSERT_NE(data, nullptr);
    // The plug-in hands out a pointer to memory of its own, so the bytes are copied before any
    // further call is made.
    const std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    // A header of 16 bytes and sixteen programs. With eight parameters a program takes 12 + 32 +
    // 32 = 76 bytes, and the bank 16 + 16 * 76 = 1232.
    EXPECT_EQ(size, 16 + 16 * (12 + 32 + 4 * kNumSynthParams));

    // A second instance takes the whole state.
    Instance other(*build);
    EXPECT_EQ(other.call(effSetChunk, 0, size, const_cast<uint8_t*>(bank.data())), 1);
    EXPECT_EQ(other.call(effGetProgram), 5);
    other.call(effSetProgram, 0, 2);
    EXPECT_EQ(programName(other), "Changed");
    EXPECT_FLOAT_EQ(other.get()->getParameter(other.get(), 3), 0.125f);
    void* again = nullptr;
    // The bank carries the current program, and looking at program 2 changed it. Without going
    // back to 5 the two banks would differ.
    ASSERT_EQ(other.call(effSetProgram, 0, 5), 0);
    ASSERT_EQ(other.call(effGetChunk, 0, 0, &again), size);
    EXPECT_EQ(std::memcmp(again, bank.data(), size_t(size)), 0) << "get, set, get gives the same bytes";
}

TEST_F(InstrumentTest, ProgramChunkReplacesTheCurrentProgramOnly)
{
    Instance synth(*build);
    AEffect* effect = synth.get();
    synth.call(effSetProgram, 0, 4);
    effect->setParameter(effect, 1, 0.9f);
    void* data = nullptr;
    // Index 1 asks for the current program alone, index 0 for the whole bank.
    const intptr_t size = synth.call(effGetChunk, 1, 0, &data);
    ASSERT_EQ(size, 12 + 32 + 4 * kNumSynthParams);
    const std::vector<uint8_t> program(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

    // The chunk was taken from program 4 and is put into program 0, which shows that it lands in
    // the program current at loading. Program 1 is then checked to still have its own name.
    synth.call(effSetProgram, 0, 0);
    EXPECT_EQ(synth.call(effSetChunk, 1, size, const_cast<uint8_t*>(program.data())), 1);
    EXPECT_EQ(programName(synth), "Pluck");
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.9f);
    synth.call(effSetProgram, 0, 1);
    EXPECT_EQ(programName(synth), "Triangle Pad");
}

TEST_F(InstrumentTest, MalformedChunksAreRefusedWithoutChange)
{
    Instance synth(*build);
    void* data = nullptr;
    const intptr_t size = synth.call(effGetChunk, 0, 0, &data);
    // Saved before the renaming, so a damaged copy that was taken after all would bring back the
    // old name and be noticed.
    std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    synth.call(effSetProgramName, 0, 0, const_cast<char*>("Keep Me"));

    std::vector<uint8_t> cut(bank.begin(), bank.end() - 1);
    std::vector<uint8_t> badMagic = bank;
    // Flipping all bits changes the byte whatever its value was.
    badMagic[0] ^= 0xFF;
    std::vector<uint8_t> badCount = bank;
    badCount[16 + 8] = 0xFF;  // the first program's parameter count
    for (std::vector<uint8_t>* bytes : {&cut, &badMagic, &badCount}) {
        EXPECT_EQ(synth.call(effSetChunk, 0, intptr_t(bytes->size()), bytes->data()), 0);
        EXPECT_EQ(programName(synth), "Keep Me");
    }
    // The bytes are a valid bank, but index 1 announces a single program: 1232 bytes arrive where
    // 76 are expected.
    EXPECT_EQ(synth.call(effSetChunk, 1, intptr_t(bank.size()), bank.data()), 0) << "a bank is no program";
    EXPECT_EQ(synth.call(effSetChunk, 0, 0, bank.data()), 0);
    EXPECT_EQ(synth.call(effSetChunk, 0, intptr_t(bank.size()), nullptr), 0);
    EXPECT_EQ(programName(synth), "Keep Me");
}

TEST_F(InstrumentTest, EditorRectangleHandleAndResize)
{
    Instance synth(*build);
    ERect* rect = nullptr;
    EXPECT_EQ(synth.call(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 400);
    EXPECT_EQ(rect->bottom - rect->top, 200);

    EXPECT_EQ(hook(kHookGetEditorHandle, 0, 0, synth.get()), 0);
    // The handle is a plain number and no window; the plug-in has to store it and give it back
    // without using it.
    synth.call(effEditOpen, 0, 0, reinterpret_cast<void*>(intptr_t(0x5A17)));
    EXPECT_EQ(hook(kHookGetEditorHandle, 0, 0, synth.get()), 0x5A17);
    EXPECT_EQ(hook(kHookGetEditorHandle), 0x5A17) << "null asks the latest instance";

    // The fields run top, left, bottom, right, so this is 500 wide and 250 high.
    ERect bigger{0, 0, 250, 500};
    hook(kHookSetEditorRect, 0, 0, &bigger);
    synth.call(effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 500);
    EXPECT_EQ(rect->bottom, 250);

    // Without a rectangle the hook makes effEditGetRect answer 0 and hand back null. The pointer
    // is first set to a non-null value, so the null found afterwards must have been written by the
    // plug-in.
    hook(kHookSetEditorRect);
    rect = reinterpret_cast<ERect*>(intptr_t(1));
    EXPECT_EQ(synth.call(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr);

    synth.call(effEditClose);
    EXPECT_EQ(hook(kHookGetEditorHandle, 0, 0, synth.get()), 0);
}

TEST_F(InstrumentTest, HookSetsCountsFlagsAndIdsOfNewInstances)
{
    // Made before the settings change, to show that they reach new instances and leave this one
    // with its two outputs.
    Instance before(*build);
    hook(kHookSetNumInputs, 0, 2);
    hook(kHookSetNumOutputs, 0, 6);
    hook(kHookSetNumPrograms, 0, -3);
    hook(kHookSetNumParams, 0, 3);
    hook(kHookSetFlags, 0, effFlagsCanReplacing);
    hook(kHookSetUniqueId, 0, 1234);
    hook(kHookSetVersion, 0, 7);
    Instance after(*build);
    AEffect* effect = after.get();
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 6);
    EXPECT_EQ(effect->numPrograms, -3) << "reported as told, however wrong";
    EXPECT_EQ(effect->numParams, 3);
    EXPECT_EQ(effect->flags, effFlagsCanReplacing);
    EXPECT_EQ(effect->uniqueID, 1234);
    EXPECT_EQ(effect->version, 7);
    EXPECT_EQ(before.get()->numOutputs, 2) << "instances made before keep theirs";
    // Three parameters: the fourth is outside.
    effect->setParameter(effect, 3, 0.5f);
    EXPECT_EQ(effect->getParameter(effect, 3), 0.0f);
    void* data = nullptr;
    // The size follows the instance's own count: three parameters make 12 + 32 + 12 = 56 bytes.
    EXPECT_EQ(after.call(effGetChunk, 1, 0, &data), 12 + 32 + 4 * 3);
    // Six outputs: the pair repeats on every later pair.
    after.noteOn(69);
    const std::vector<std::vector<float>> out = after.render(seconds(0.2));
    // Outputs 2 and 4 must equal output 0, and outputs 3 and 5 output 1, sample for sample.
    for (size_t o = 2; o < out.size(); ++o)
        EXPECT_EQ(out[o], out[o % 2]) << "output " << o;
}

TEST_F(InstrumentTest, PinsDefaultToStereoPairsAndTakeHookedArrangements)
{
    hook(kHookSetNumOutputs, 0, 3);
    hook(kHookSetNumInputs, 0, 1);
    Instance synth(*build);
    VstPinProperties pin{};
    ASSERT_EQ(synth.call(effGetOutputProperties, 0, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Synth 1");
    EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
    // With three outputs, pins 0 and 1 form a pair and pin 2 is left over, so its flags lack the
    // stereo bit. Index 3 is the first one refused.
    ASSERT_EQ(synth.call(effGetOutputProperties, 2, 0, &pin), 1);
    EXPECT_EQ(pin.flags, kVstPinIsActive) << "a last pin without partner is mono";
    EXPECT_EQ(synth.call(effGetOutputProperties, 3, 0, &pin), 0);
    EXPECT_EQ(synth.call(effGetOutputProperties, -1, 0, &pin), 0);
    ASSERT_EQ(synth.call(effGetInputProperties, 0, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "In 1");
    EXPECT_EQ(synth.call(effGetInputProperties, 1, 0, &pin), 0);

    // Every one of the sixteen arrangements reaches the host as set.
    for (int32_t arrangement = kSpeakerArrMono; arrangement <= kSpeakerArr51; ++arrangement) {
        VstPinProperties set{};
        std::snprintf(set.label, sizeof(set.label), "Arr %d", arrangement);
        set.flags = kVstPinIsActive | kVstPinUseSpeaker;
        set.arrangementType = arrangement;
        // The index is the pin and the value 1 addresses the outputs. The hook is told after the
        // instance was made, so pins, unlike the counts, can change on a live instance.
        ASSERT_EQ(hook(kHookSetPin, 1, 1, &set), 1);
        VstPinProperties got{};
        ASSERT_EQ(synth.call(effGetOutputProperties, 1, 0, &got), 1);
        EXPECT_EQ(std::memcmp(&got, &set, sizeof(set)), 0) << arrangement;
    }
    // An unterminated label is handed over exactly as it is.
    VstPinProperties full{};
    std::memset(full.label, 'x', sizeof(full.label));
    hook(kHookSetPin, 0, 1, &full);
    ASSERT_EQ(synth.call(effGetOutputProperties, 0, 0, &pin), 1);
    // The label fills its field with no terminator, so it is compared as bytes of known length; a
    // string comparison would read past its end.
    EXPECT_EQ(std::memcmp(pin.label, full.label, sizeof(full.label)), 0);
    hook(kHookSetPin, 0, 1, nullptr);
    synth.call(effGetOutputProperties, 0, 0, &pin);
    EXPECT_STREQ(pin.label, "Synth 1") << "null brings the default back";
}

TEST_F(InstrumentTest, HookAnswersTheBeginLoadCallsAndLogsWhatTheyCarried)
{
    Instance synth(*build);
    VstPatchChunkInfo info{1, 4321, 3, 8, {}};
    EXPECT_EQ(synth.call(effBeginLoadProgram, 0, 0, &info), 0) << "by default the host decides";
    // The loop ends on 0 so that this answer, too, is given on request after others were in force.
    for (const intptr_t answer : {intptr_t(-1), intptr_t(1), intptr_t(0)}) {
        hook(kHookSetAnswer, effBeginLoadBank, answer);
        hook(kHookSetAnswer, effBeginLoadProgram, answer);
        EXPECT_EQ(synth.call(effBeginLoadBank, 0, 0, &info), answer);
        EXPECT_EQ(synth.call(effBeginLoadProgram, 0, 0, &info), answer);
    }
    const std::vector<TwHookLogEntry> calls = logOf(kLogDispatcher);
    // One call before the loop and two in each of its three rounds make seven. Entry 1 is
    // therefore the first effBeginLoadBank, answered with -1, and its info holds the fields of the
    // record above in order: 4321 is the second and 8 the fourth.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].opcode, effBeginLoadBank);
    EXPECT_EQ(calls[1].result, -1);
    EXPECT_EQ(calls[1].info[1], 4321);
    EXPECT_EQ(calls[1].info[3], 8);
    // An answer stands in for the call's work; clearing it brings the work back.
    hook(kHookSetAnswer, effGetProgram, 9);
    EXPECT_EQ(synth.call(effGetProgram), 9);
    hook(kHookClearAnswer, -1);
    // Program 0 is still current: the 9 was an answer and did not select anything.
    EXPECT_EQ(synth.call(effGetProgram), 0);
}

TEST_F(InstrumentTest, HookRepliesWithExactBytesSuchAsUnterminatedNames)
{
    Instance synth(*build);
    std::vector<char> raw(128, 'A');
    ASSERT_EQ(hook(kHookSetReplyBytes, effGetProgramName, intptr_t(raw.size()), raw.data()), 1);
    // Two bytes longer than the reply and zeroed, so the string built from it ends after the 128
    // characters even though the reply brings no terminator.
    std::vector<char> got(130, 0);
    EXPECT_EQ(synth.call(effGetProgramName, 0, 0, got.data()), 1);
    EXPECT_EQ(std::string(got.data()), std::string(128, 'A')) << "no terminator of its own";
    // raw holds 128 bytes, fewer than the size claimed here, so the hook must refuse by the size
    // before it reads the data.
    EXPECT_EQ(hook(kHookSetReplyBytes, effGetProgramName, kMaxReplyBytes + 1, raw.data()), 0);
    hook(kHookSetReplyBytes, effGetProgramName, 0, nullptr);
    EXPECT_EQ(programName(synth), "Sine");
}

TEST_F(InstrumentTest, HookMakesGuardedCallsThrow)
{
    Instance synth(*build);
    for (const int32_t opcode : {effOpen, effSetProgram, effGetChunk, effSetChunk, effEditKeyDown,
                                 effVendorSpecific, effSetSampleRate, effCanDo}) {
        hook(kHookSetThrow, opcode, 1);
        EXPECT_ANY_THROW(synth.call(opcode)) << opcode;
        hook(kHookSetThrow, opcode, 0);
        // With throwing switched off the same call goes out with zeros and a null pointer, which
        // each of these opcodes has to bear.
        EXPECT_NO_THROW(synth.call(opcode)) << opcode;
    }
    const std::vector<TwHookLogEntry> calls = logOf(kLogDispatcher);
    ASSERT_FALSE(calls.empty());
    // The first call was the effOpen told to throw. It is in the log all the same, so a call that
    // ends in an exception still leaves a trace.
    EXPECT_STREQ(calls[0].text, "<throws>");
}

TEST_F(InstrumentTest, HookMakesTheEntryRefuseOrThrow)
{
    hook(kHookSetEntryBehaviour, 0, kEntryReturnsNull);
    EXPECT_EQ(build->entry(testHost), nullptr);
    hook(kHookSetEntryBehaviour, 0, kEntryThrows);
    EXPECT_ANY_THROW(build->entry(testHost));
    // Counted after both failures, one by returning null and one by throwing, so neither may keep
    // a slot.
    EXPECT_EQ(hook(kHookGetInstanceCount), 0) << "a failed entry leaves no instance";
    hook(kHookSetEntryBehaviour, 0, kEntryNormal);
    Instance synth(*build);
    EXPECT_NE(synth.get(), nullptr);
    EXPECT_EQ(build->entry(nullptr), nullptr) << "no host, no plug-in";
}

TEST_F(InstrumentTest, HookMakesTheEntryCallTheHost)
{
    TwHookCall needIdle{nullptr, audioMasterNeedIdle, 0, 0, nullptr, 0, 0};
    TwHookCall version{nullptr, audioMasterVersion, 0, 0, nullptr, 0, 0};
    TwHookCall vendor{nullptr, audioMasterGetVendorString, 0, 0, nullptr, 0, 0};
    hook(kHookAddEntryCallback, 0, 0, &needIdle);
    hook(kHookAddEntryCallback, 0, 0, &version);
    hook(kHookAddEntryCallback, 0, 0, &vendor);
    Instance synth(*build);
    // The calls are made while the entry runs, in the order in which they were added, so all three
    // are recorded by the time the constructor is done.
    ASSERT_EQ(hostCalls.size(), 3u);
    EXPECT_EQ(hostCalls[0].opcode, audioMasterNeedIdle);
    // The call was added with a null effect. The plug-in fills in its own, and that must be the
    // address which the entry returns afterwards.
    EXPECT_EQ(hostCalls[0].effect, synth.get()) << "the plug-in names itself while it is being made";
    EXPECT_EQ(hostCalls[1].opcode, audioMasterVersion);
    const std::vector<TwHookLogEntry> calls = logOf(kLogHostCall);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].result, kVstVersion);
    // testHost answers 0 when it gets no buffer, and the call was added with a null one. The 1 and
    // the text in the log show that the plug-in lent a buffer of its own.
    EXPECT_EQ(calls[2].result, 1);
    EXPECT_STREQ(calls[2].text, "Test Host");

    // The same calls can be made at any later time.
    hostCalls.clear();
    // The result starts at -1, so the 0 found afterwards was written from the host's answer.
    TwHookCall wantMidi{synth.get(), audioMasterWantMidi, 0, 1, nullptr, 0, -1};
    EXPECT_EQ(hook(kHookCallHost, 0, 0, &wantMidi), 1);
    EXPECT_EQ(wantMidi.result, 0);
    ASSERT_EQ(hostCalls.size(), 1u);
    EXPECT_EQ(hostCalls[0].value, 1);
}

TEST_F(InstrumentTest, LogRecordsDispatcherCallsMidiEventsAndBlocks)
{
    Instance synth(*build);
    synth.call(effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent"));
    synth.call(effSetBlockSize, 0, 256);
    synth.sendMidi({{0x90, 60, 100}, {0xB0, 64, 127}}, 17);
    synth.render(100);
    synth.get()->setParameter(synth.get(), 2, 0.5f);
    const std::vector<TwHookLogEntry> entries = log();
    // Two dispatcher calls, two MIDI events, the effProcessEvents that carried them, one block and
    // one parameter change. The 100 frames are fewer than kBlock, so render makes a single process
    // call.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].kind, kLogDispatcher);
    EXPECT_EQ(entries[0].opcode, effCanDo);
    EXPECT_EQ(entries[0].result, 1);
    EXPECT_STREQ(entries[0].text, "receiveVstMidiEvent");
    EXPECT_EQ(entries[1].opcode, effSetBlockSize);
    EXPECT_EQ(entries[1].value, 256);
    // A block's MIDI entries come right before its effProcessEvents entry.
    EXPECT_EQ(entries[2].kind, kLogMidi);
    EXPECT_EQ(entries[2].midi[0], 0x90);
    EXPECT_EQ(entries[2].midi[1], 60);
    EXPECT_EQ(entries[2].midi[2], 100);
    EXPECT_EQ(entries[2].deltaFrames, 17);
    EXPECT_EQ(entries[3].kind, kLogMidi);
    EXPECT_EQ(entries[3].midi[0], 0xB0);
    EXPECT_EQ(entries[4].opcode, effProcessEvents);
    EXPECT_EQ(entries[5].kind, kLogProcess);
    EXPECT_EQ(entries[5].value, 100);
    EXPECT_EQ(entries[5].index, 0);
    EXPECT_EQ(entries[6].kind, kLogSetParameter);
    EXPECT_EQ(entries[6].index, 2);
    EXPECT_FLOAT_EQ(entries[6].opt, 0.5f);
    EXPECT_EQ(entries[6].effect, synth.get());

    hook(kHookClearLog);
    // The mask has one bit for each kind. The note-off and the block would leave an
    // effProcessEvents and a process entry as well, but with the MIDI bit alone a single entry
    // remains.
    hook(kHookSetLogMask, 0, 1 << kLogMidi);
    synth.noteOff(60);
    synth.render(10);
    ASSERT_EQ(hook(kHookGetLogCount), 1);
    TwHookLogEntry entry{};
    EXPECT_EQ(hook(kHookGetLogEntry, 1, 0, &entry), 0) << "past the end";
}

TEST_F(InstrumentTest, NoteEventsStartWhereTheyArePlacedInTheBlock)
{
    Instance synth(*build);
    synth.sendMidi({{0x90, 69, 100}}, 300);
    const std::vector<float> left = synth.renderLeft(kBlock);
    // The event lies at frame 300 of a 512-frame block: the first 300 samples must be exactly
    // silent and the sound must begin in the 212 that follow.
    EXPECT_EQ(peakOf(left.data(), 300), 0.0f);
    EXPECT_GT(peakOf(left.data() + 300, kBlock - 300), 0.0f);
}

TEST_F(InstrumentTest, NoteOffsPedalAndControllersEndNotes)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<uint8_t>> ending;
        bool silent;
    };
    // Controller 64 is the sustain pedal, down at 127 and up at 0; 120, 121 and 123 are all sound
    // off, reset all controllers and all notes off. Status 0x81 is a note-off on channel 1, while
    // the note sounds on channel 0. The messages of a case share one frame, so their order in the
    // list decides: the pedal must be down before the note-off comes.
    const Case cases[] = {
        {"note-off", {{0x80, 64, 0}}, true},
        {"note-on velocity 0", {{0x90, 64, 0}}, true},
        {"all notes off", {{0xB0, 123, 0}}, true},
        {"all sound off", {{0xB0, 120, 0}}, true},
        {"note-off on another channel", {{0x81, 64, 0}}, false},
        {"note-off under the pedal", {{0xB0, 64, 127}, {0x80, 64, 0}}, false},
        {"pedal released after note-off", {{0xB0, 64, 127}, {0x80, 64, 0}, {0xB0, 64, 0}}, true},
        {"controllers reset after note-off", {{0xB0, 64, 127}, {0x80, 64, 0}, {0xB0, 121, 0}}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Instance synth(*build);
        synth.noteOn(64);
        synth.render(seconds(0.1));
        EXPECT_EQ(hook(kHookGetSoundingVoices, 0, 0, synth.get()), 1);
        synth.sendMidi(test.ending);
        // Long enough for a release to run out, so sound after it means that the note is still
        // held. The voice count must agree with what is heard.
        synth.render(seconds(0.3));
        EXPECT_EQ(peakOf(synth.renderLeft(kBlock)) == 0.0f, test.silent);
        EXPECT_EQ(hook(kHookGetSoundingVoices, 0, 0, synth.get()), test.silent ? 0 : 1);
    }
}

// A host suspends and resumes around a new block size or rate while the
// player's keys stay down: a held note sounds on at its pitch after the
// resume, and still ends at its release.
TEST_F(InstrumentTest, HeldNotesSoundOnThroughASuspendAndResume)
{
    Instance synth(*build);
    synth.call(effMainsChanged, 0, 1);
    synth.noteOn(69);
    synth.render(seconds(0.1));
    synth.call(effMainsChanged, 0, 0);
    // The size changes while processing is off. render still sends blocks of 512, within the new
    // limit of 1024.
    synth.call(effSetBlockSize, 0, 2 * kBlock);
    synth.call(effMainsChanged, 0, 1);
    EXPECT_EQ(hook(kHookGetSoundingVoices, 0, 0, synth.get()), 1);
    const std::vector<float> left = synth.renderLeft(int32_t(seconds(0.2)));
    // Looks at the first 512 samples after the resume, which a peak over the whole stretch could
    // not tell from a late return of the note.
    EXPECT_GT(peakOf(left.data(), kBlock), 0.05f) << "silent right after the resume";
    EXPECT_NEAR(frequencyByZeroCrossings(left, kRate), 440.0, 4.4);
    synth.noteOff(69);
    synth.render(seconds(0.3));
    EXPECT_EQ(peakOf(synth.renderLeft(kBlock)), 0.0f);
}

TEST_F(InstrumentTest, ChordsUseOneVoiceEachAndStealTheOldestBeyondTheVoices)
{
    Instance synth(*build);
    // The chord runs up from 60 and must stay below 100, the note played next: with more than 40
    // voices it would include 100, which would then retrigger a voice and steal none.
    for (int note = 60; note < 60 + kMaxVoices; ++note)
        synth.noteOn(note);
    synth.render(kBlock);
    EXPECT_EQ(hook(kHookGetSoundingVoices), kMaxVoices);
    synth.noteOn(100);
    synth.noteOff(60);  // stolen already: changes nothing
    synth.render(kBlock);
    EXPECT_EQ(hook(kHookGetSoundingVoices), kMaxVoices);
    for (int note = 61; note < 60 + kMaxVoices; ++note)
        synth.noteOff(note);
    synth.render(seconds(0.3));
    // The releases cover 61 to the top of the chord, and 60 lost its voice to 100, so 100 is the
    // one note left.
    EXPECT_EQ(hook(kHookGetSoundingVoices), 1) << "only the new note holds";
    // The same note again retriggers its voice rather than taking another.
    synth.noteOn(100, 50);
    synth.render(kBlock);
    EXPECT_EQ(hook(kHookGetSoundingVoices), 1);
}

TEST_F(InstrumentTest, AccumulatingProcessAddsAndOffsetsGiveExactSignals)
{
    hook(kHookSetNumOutputs, 0, 4);
    // Flags are taken over when an instance is made, so this has to come before the constructor.
    // processReplacing is still called below and has to work without its flag.
    hook(kHookSetFlags, 0, kDefaultFlags & ~effFlagsCanReplacing);
    Instance synth(*build);
    EXPECT_EQ(synth.get()->flags & effFlagsCanReplacing, 0);
    hook(kHookSetOutputOffset, 0, 0, nullptr, 0.25f);
    hook(kHookSetOutputOffset, 3, 0, nullptr, -0.5f);
    std::vector<std::vector<float>> outputs(4, std::vector<float>(64, 1.0f));
    std::vector<float*> pointers;
    for (auto& output : outputs)
        pointers.push_back(output.data());
    synth.get()->process(synth.get(), nullptr, pointers.data(), 64);
    for (size_t i = 0; i < 64; ++i) {
        // No note is played, so the offsets are the whole signal: 1 + 0.25, 1 + 0 and 1 - 0.5.
        // These values are exact in binary, which allows comparing without a tolerance.
        ASSERT_EQ(outputs[0][i], 1.25f);
        ASSERT_EQ(outputs[1][i], 1.0f);
        ASSERT_EQ(outputs[3][i], 0.5f);
    }
    synth.get()->processReplacing(synth.get(), nullptr, pointers.data(), 64);
    // The buffers still hold the sums from before. Replacing must give the offset alone, 0.25,
    // where adding again would give 1.5.
    EXPECT_EQ(outputs[0][10], 0.25f);
    EXPECT_EQ(outputs[2][10], 0.0f);
    const std::vector<TwHookLogEntry> blocks = logOf(kLogProcess);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].index, 1) << "accumulating";
    EXPECT_EQ(blocks[1].index, 0) << "replacing";
}

TEST_F(InstrumentTest, ALoneOutputGetsTheMonoMix)
{
    hook(kHookSetNumOutputs, 0, 1);
    Instance synth(*build);
    synth.noteOn(69);
    const std::vector<float> mono = synth.renderLeft(seconds(0.3));
    EXPECT_GT(peakOf(mono), 0.05f);
    EXPECT_NEAR(frequencyByZeroCrossings(mono, kRate), 440.0, 4.4);
}

TEST_F(InstrumentTest, InstancesAreIndependentAndLimited)
{
    // Held through pointers because an Instance can be neither copied nor moved, which a growing
    // vector would need.
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < kMaxInstances; ++i) {
        instances.push_back(std::make_unique<Instance>(*build));
        ASSERT_NE(instances.back()->get(), nullptr) << i;
    }
    // Fails unless the loop took all slots, so no other instance may be open when this test
    // starts.
    EXPECT_EQ(build->entry(testHost), nullptr) << "every slot taken";
    EXPECT_EQ(hook(kHookGetInstanceCount), kMaxInstances);
    instances[3]->call(effSetProgram, 0, 7);
    EXPECT_EQ(instances[4]->call(effGetProgram), 0);
    EXPECT_EQ(hook(kHookGetLatestEffect), reinterpret_cast<intptr_t>(instances.back()->get()));
    // Taken before close(), which clears the pointer inside the Instance. The effect itself has to
    // stay readable after effClose, because the next call goes through its dispatcher.
    AEffect* closed = instances[3]->get();
    instances[3]->close();
    EXPECT_EQ(closed->dispatcher(closed, effGetProgram, 0, 0, nullptr, 0), 0) << "a closed instance answers 0";
    Instance again(*build);
    EXPECT_NE(again.get(), nullptr) << "a closed slot is used again";
    // The closed instance had program 7 selected; starting at 0 shows that a reused slot does not
    // hand on the old state.
    EXPECT_EQ(again.call(effGetProgram), 0);
}

}  // namespace
