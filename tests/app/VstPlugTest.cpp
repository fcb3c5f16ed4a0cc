/*
 * Checks VstPlug by calling a wrapper and then reading what reached the plug-in and what came
 * back. The earlier tests put a VstFakeEffect behind it, which records its calls and answers or
 * throws as told; it is declared before the Plug that borrows it and so outlives it. The
 * StandInInstrument tests load a real module through VstHost and steer it with a hook function
 * from that same module, which also hands out its log. Settings that shape the loaded effect go
 * through the hook before load(), and the records are cleared where a step's calls are to be read
 * alone.
 */
#include "app/VstPlug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/VstFakeEffect.h"
#include "app/VstHost.h"
#include "app/VstPlugEditorWind.h"
#include "core/FDynamicLibrary.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/instrument/InstrumentTestHook.h"

namespace {

using namespace tw::instrument;

// A VstPlug over a fake, released at the end of the test.
struct Plug
{
    VstPlug* plug;
    // A null fake leaves the VstPlug without an effect, the state in which the wrappers have to
    // answer by themselves.
    explicit Plug(VstFakeEffect* fake, const char* name = "plugin") : plug(new VstPlug(name))
    {
        if (fake)
            plug->setEffect(&fake->effect);
    }
    ~Plug() { plug->release(); }
    // A copy would release the same VstPlug a second time.
    Plug(const Plug&) = delete;
    Plug& operator=(const Plug&) = delete;
    VstPlug* operator->() const { return plug; }
};

VstPinProperties makePin(const char* label, int32_t flags, int32_t arrangement = 0)
{
    VstPinProperties pin{};
    // strncpy fills the rest of the field with zeros but adds no terminator once a label takes up
    // the whole field, so labels given here have to be shorter than that.
    std::strncpy(pin.label, label, sizeof(pin.label));
    pin.flags = flags;
    pin.arrangementType = arrangement;
    return pin;
}

// ---- the wrappers over an effect made in the test ----------------------------------

TEST(VstPlugWrappers, WithoutAnEffectEverythingAnswersNothing)
{
    // None of the calls below may reach through the missing effect. Queries fall back to zero,
    // false, one channel, "Out 3" or "M", and calls without a result simply return.
    Plug plug(nullptr);
    EXPECT_EQ(plug->dispatcher(effGetProgram, 0, 0, nullptr, 0.0f), 0);
    EXPECT_FALSE(plug->canDo("receiveVstMidiEvent"));
    EXPECT_FALSE(plug->canReplacing());
    EXPECT_FALSE(plug->setProgram(0));
    FString text("old");
    EXPECT_EQ(plug->getProgramName(text), 0);
    EXPECT_FALSE(plug->isOutputStereo(0));
    EXPECT_EQ(plug->getOutputChannelCount(0), 1);
    plug->getOutputName(text, 3);
    EXPECT_STREQ(text.text(), "Out 3");
    plug->getSpeakerLabel(0, 0, text);
    EXPECT_STREQ(text.text(), "M");
    plug->resume();
    plug->setSampleRate(48000.0f);
    plug->setBlockSize(64);
    EXPECT_FALSE(plug->openEditor());
    plug->closeEditor();
    FMessage idle("Idle");
    // Idle counts as handled even with nothing to pass it to, while an unknown message gives 0.
    EXPECT_EQ(plug->notify(&idle), 1);
    FMessage other("Timer");
    EXPECT_EQ(plug->notify(&other), 0);
    FMemoryStream stream;
    // Nothing written is reported as 0, and the stream stays empty, without even a header.
    EXPECT_EQ(plug->writeProgram(&stream), 0);
    EXPECT_EQ(plug->writeBank(&stream), 0);
    EXPECT_EQ(stream.getSize(), 0);
}

TEST(VstPlugWrappers, NameIsKeptWithinItsField)
{
    const std::string longName(400, 'n');
    Plug plug(nullptr, longName.c_str());
    // The 400 characters are cut to 255, and the result is still a terminated string.
    EXPECT_EQ(std::strlen(plug->getName()), 255u);
    Plug plain(nullptr, "plugin");
    EXPECT_STREQ(plain->getName(), "plugin");
    EXPECT_TRUE(plain->isSuspended());
    EXPECT_FALSE(plain->receivesMidi());
    EXPECT_FALSE(plain->needsIdle());
}

TEST(VstPlugWrappers, ResumeAndSuspendSendOnlyChanges)
{
    VstFakeEffect fake(1, 1);
    Plug plug(&fake);
    // A new VstPlug starts out suspended, so this is no change and the plug-in is not called.
    plug->suspend();  // already suspended
    EXPECT_EQ(fake.countOf(effMainsChanged), 0);
    plug->resume();
    plug->resume();
    // Two resumes make one call with value 1; the two suspends below add one more with value 0.
    ASSERT_EQ(fake.countOf(effMainsChanged), 1);
    EXPECT_EQ(fake.calls.back().value, 1);
    EXPECT_FALSE(plug->isSuspended());
    plug->suspend();
    plug->suspend();
    ASSERT_EQ(fake.countOf(effMainsChanged), 2);
    EXPECT_EQ(fake.calls.back().value, 0);
    EXPECT_TRUE(plug->isSuspended());
}

TEST(VstPlugWrappers, SetProgramChecksTheRangeAndCatchesThrows)
{
    VstFakeEffect fake(3, 1);
    Plug plug(&fake);
    EXPECT_TRUE(plug->setProgram(2));
    EXPECT_EQ(fake.current, 2);
    fake.calls.clear();
    // With three programs the valid indexes are 0 to 2. Both ends are refused before the plug-in
    // is called, as the empty record shows.
    EXPECT_FALSE(plug->setProgram(3));  // equal to numPrograms
    EXPECT_FALSE(plug->setProgram(-1));
    EXPECT_TRUE(fake.calls.empty());
    // The throw is caught and reported as false; the count of one shows that the plug-in really
    // was asked.
    fake.throwsFor[effSetProgram] = true;
    EXPECT_FALSE(plug->setProgram(1));
    EXPECT_EQ(fake.countOf(effSetProgram), 1);
}

TEST(VstPlugWrappers, ProgramNameIsTrimmedAndReadWithinItsBuffer)
{
    VstFakeEffect fake(1, 1);
    fake.programNames[0] = "  Soft Strings \t";
    Plug plug(&fake);
    FString name;
    // The result is the length after trimming: "Soft Strings" has 12 characters once two blanks in
    // front and a blank and a tab behind are gone.
    EXPECT_EQ(plug->getProgramName(name), 12);
    EXPECT_STREQ(name.text(), "Soft Strings");

    fake.hasAnswer[effGetProgramName] = true;
    fake.answers[effGetProgramName] = -1;
    name.assign("kept");
    // A negative answer is passed back as it is, and the caller's string keeps its old text.
    EXPECT_EQ(plug->getProgramName(name), -1);
    EXPECT_STREQ(name.text(), "kept");

    // A plug-in that fills all 128 bytes without a terminator.
    fake.effect.dispatcher = [](AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) -> intptr_t {
        if (opcode == effGetProgramName)
            std::memset(ptr, 'x', 128);
        // An answer of 0 does not mean that there is no name: the buffer is read all the same.
        return 0;
    };
    // The new dispatcher writes 128 bytes and no terminator, so the wrapper has to end the text
    // itself and must not read past them.
    EXPECT_EQ(plug->getProgramName(name), 128);
    EXPECT_EQ(std::string(name.text()), std::string(128, 'x'));
}

TEST(VstPlugWrappers, PinNames)
{
    VstFakeEffect fake(1, 1);
    Plug plug(&fake);
    FString name;
    plug->getInputName(name, 0);  // the plug-in answers 0
    EXPECT_STREQ(name.text(), "In 0");
    fake.hasPin = true;
    fake.pin = makePin("", kVstPinIsStereo);
    // The plug-in does describe the pin this time, but an empty label is treated like no answer
    // and the numbered name is used.
    plug->getOutputName(name, 2);
    EXPECT_STREQ(name.text(), "Out 2");
    fake.pin = makePin("Synth L", kVstPinIsStereo);
    plug->getOutputName(name, 0);
    EXPECT_STREQ(name.text(), "Synth L");
    plug->getInputName(name, 1);
    EXPECT_STREQ(name.text(), "Synth L");
    // Inputs and outputs share the fake's pin, so only the opcode and index show that the input
    // was asked for.
    EXPECT_EQ(fake.calls.back().opcode, effGetInputProperties);
    EXPECT_EQ(fake.calls.back().index, 1);
    // A label that fills its 64 bytes without a terminator.
    std::memset(fake.pin.label, 'q', sizeof(fake.pin.label));
    plug->getOutputName(name, 0);
    EXPECT_EQ(std::string(name.text()), std::string(64, 'q'));
}

TEST(VstPlugWrappers, ChannelCountsAndSpeakerLabels)
{
    struct Case
    {
        int32_t flags;
        int32_t arrangement;
        int32_t count;
        // A list longer than count asks past the last channel, which has to repeat the last label:
        // a stereo pin gives "R" for channel 2 as well.
        std::vector<const char*> labels;  // channels 0 .. 6
    };
    // Once kVstPinUseSpeaker is set, the arrangement alone decides: 15 gives six channels even
    // with the stereo flag. Values outside the known ones, here 16 and -1, count as mono.
    const Case cases[] = {
        {0, 0, 1, {"M", "M", "M"}},
        {kVstPinIsStereo, 0, 2, {"L", "R", "R"}},
        {kVstPinUseSpeaker, 0, 1, {"M", "M"}},
        {kVstPinUseSpeaker, 1, 2, {"L", "R", "R"}},
        {kVstPinUseSpeaker, 2, 2, {"Ls", "Rs"}},
        {kVstPinUseSpeaker, 3, 2, {"Lc", "Rc"}},
        {kVstPinUseSpeaker, 4, 2, {"Sl", "Sr"}},
        {kVstPinUseSpeaker, 5, 2, {"C", "Lfe", "Lfe"}},
        {kVstPinUseSpeaker, 6, 3, {"L", "R", "C", "C"}},
        {kVstPinUseSpeaker, 7, 3, {"L", "R", "S"}},
        {kVstPinUseSpeaker, 8, 4, {"L", "R", "C", "Lfe"}},
        {kVstPinUseSpeaker, 9, 4, {"L", "R", "Lfe", "S"}},
        {kVstPinUseSpeaker, 10, 4, {"L", "R", "C", "S"}},
        {kVstPinUseSpeaker, 11, 4, {"L", "R", "Ls", "Rs"}},
        {kVstPinUseSpeaker, 12, 5, {"L", "R", "C", "Lfe", "S"}},
        {kVstPinUseSpeaker, 13, 5, {"L", "R", "Lfe", "Ls", "Rs"}},
        {kVstPinUseSpeaker, 14, 5, {"L", "R", "C", "Ls", "Rs"}},
        {kVstPinUseSpeaker | kVstPinIsStereo, 15, 6, {"L", "R", "C", "Lfe", "Ls", "Rs", "Rs"}},
        {kVstPinUseSpeaker | kVstPinIsStereo, 16, 1, {"M", "M"}},
        {kVstPinUseSpeaker, -1, 1, {"M"}},
    };
    VstFakeEffect fake(1, 1);
    fake.hasPin = true;
    Plug plug(&fake);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", arrangement " << c.arrangement);
        fake.pin = makePin("x", c.flags, c.arrangement);
        // The fake has only two outputs, yet index 4 is not checked against that number; it is
        // handed on, as the last call's index shows.
        EXPECT_EQ(plug->getOutputChannelCount(4), c.count);
        // Follows the stereo flag alone: arrangement 1 without the flag has two channels and is
        // still not called stereo.
        EXPECT_EQ(plug->isOutputStereo(4), (c.flags & kVstPinIsStereo) != 0);
        for (size_t channel = 0; channel < c.labels.size(); ++channel) {
            FString label;
            plug->getSpeakerLabel(4, int32_t(channel), label);
            EXPECT_STREQ(label.text(), c.labels[channel]) << "channel " << channel;
        }
    }
    EXPECT_EQ(fake.calls.back().opcode, effGetOutputProperties);
    EXPECT_EQ(fake.calls.back().index, 4);
}

TEST(VstPlugWrappers, SetUpCallsCarryTheirValues)
{
    VstFakeEffect fake(1, 1);
    Plug plug(&fake);
    plug->setSampleRate(44100.0f);
    plug->setBlockSize(256);
    // Exactly two calls, in the order they were made. The rate travels in the float argument and
    // the block size in the integer one.
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].opcode, effSetSampleRate);
    EXPECT_EQ(fake.calls[0].opt, 44100.0f);
    EXPECT_EQ(fake.calls[1].opcode, effSetBlockSize);
    EXPECT_EQ(fake.calls[1].value, 256);
    EXPECT_EQ(plug->getNumOutputs(), 2);
    EXPECT_EQ(plug->getNumInputs(), 0);
    EXPECT_TRUE(plug->canReplacing());
}

TEST(VstPlugWrappers, CanDoIsTrueOnlyForExactlyOne)
{
    VstFakeEffect fake(1, 1);
    Plug plug(&fake);
    fake.hasAnswer[effCanDo] = true;
    // In the interface 1 means yes, 0 don't know and -1 no. A check for non-zero would take -1,
    // and also 2, for a yes.
    for (intptr_t answer : {intptr_t(1), intptr_t(0), intptr_t(-1), intptr_t(2)}) {
        fake.answers[effCanDo] = answer;
        EXPECT_EQ(plug->canDo("receiveVstMidiEvent"), answer == 1) << answer;
    }
    EXPECT_EQ(fake.calls.back().text, "receiveVstMidiEvent");
}

TEST(VstPlugIdle, IdleReachesThePlugInOnlyWhenItAsked)
{
    VstFakeEffect fake(1, 1);
    Plug plug(&fake);
    FMessage idle("Idle");
    // The message counts as handled either way; whether it goes on to the plug-in depends on
    // setNeedsIdle.
    EXPECT_EQ(plug->notify(&idle), 1);
    EXPECT_EQ(fake.countOf(effIdle), 0);
    plug->setNeedsIdle(true);
    EXPECT_EQ(plug->notify(&idle), 1);
    EXPECT_EQ(fake.countOf(effIdle), 1);
}

TEST(VstPlugIdle, RegistersWithTheControllerForItsLife)
{
    auto* controller = new UController();
    const int32 before = controller->countIdleHandlers();
    {
        // Scoped so that the plug-in is gone before the count is read again. It registers even
        // without an effect.
        Plug plug(nullptr);
        EXPECT_EQ(controller->countIdleHandlers(), before + 1);
    }
    EXPECT_EQ(controller->countIdleHandlers(), before);
    controller->release();
}

// ---- the editor ------------------------------------------------------------------

TEST(VstPlugEditor, OpensAWindowOfTheEditorsSizeAndHandsItsReference)
{
    VstFakeEffect fake(1, 1);
    fake.rect = ERect{10, 30, 210, 430};  // top, left, bottom, right
    Plug plug(&fake);
    plug->setPosition(1);
    ASSERT_TRUE(plug->openEditor());
    VstPlugEditorWind* window = plug->getEditorWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getPlug(), plug.plug);
    EXPECT_NE(plug->getEditorView(), nullptr);
    // The window's native reference is what the plug-in receives as parent on effEditOpen, so all
    // three have to agree.
    EXPECT_EQ(plug->getEditorView(), static_cast<void*>(window->getWindowRef()));
    EXPECT_EQ(fake.countOf(effEditOpen), 1);
    EXPECT_EQ(fake.editorHandle, plug->getEditorView());
    UPoint size;
    window->getSize(size);
    // Width is right minus left, 430 - 30 = 400, and height is bottom minus top, 210 - 10 = 200.
    EXPECT_EQ(size.h, 400);
    EXPECT_EQ(size.v, 200);

    // A second open only brings the window forward.
    EXPECT_TRUE(plug->openEditor());
    // Still one request for the rectangle: with a window open the second call asks the plug-in for
    // nothing.
    EXPECT_EQ(fake.countOf(effEditGetRect), 1);
    EXPECT_EQ(plug->getEditorWindow(), window);

    plug->closeEditor();
    EXPECT_EQ(fake.countOf(effEditClose), 1);
    EXPECT_EQ(plug->getEditorWindow(), nullptr);
    EXPECT_EQ(plug->getEditorView(), nullptr);
    // A second close finds no editor and must not send effEditClose again.
    plug->closeEditor();
    EXPECT_EQ(fake.countOf(effEditClose), 1);
}

TEST(VstPlugEditor, SecondPlugInsEditorStandsLowerRight)
{
    VstFakeEffect fake(1, 1);
    Plug plug(&fake);
    plug->setPosition(1);
    ASSERT_TRUE(plug->openEditor());
    UPoint where;
    plug->getEditorWindow()->getPosition(where);
    EXPECT_EQ(where.h, 40);
    EXPECT_EQ(where.v, 70);
    plug->closeEditor();
}

TEST(VstPlugEditor, NoUsableRectangleNoEditor)
{
    struct Case
    {
        const char* what;
        bool give;
        ERect rect;
    };
    // The order is top, left, bottom, right: the inverted one is 50 - 100 = -50 high, and the last
    // has left and right both at 10. An area without size counts the same as no answer.
    const Case cases[] = {
        {"none", false, {}},
        {"empty", true, {0, 0, 0, 0}},
        {"inverted", true, {100, 100, 50, 200}},
        {"zero width", true, {0, 10, 100, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VstFakeEffect fake(1, 1);
        fake.giveRect = c.give;
        fake.rect = c.rect;
        Plug plug(&fake);
        EXPECT_FALSE(plug->openEditor());
        EXPECT_EQ(plug->getEditorWindow(), nullptr);
        EXPECT_EQ(plug->getEditorView(), nullptr);
        // Asked again once open, in vain: the editor is closed again.
        EXPECT_EQ(fake.countOf(effEditOpen), 1);
        // One request before opening and one after. Since neither helps, the open is undone by
        // effEditClose and the caller gets false.
        EXPECT_EQ(fake.countOf(effEditGetRect), 2);
        EXPECT_EQ(fake.countOf(effEditClose), 1);
        EXPECT_EQ(fake.editorHandle, nullptr);
    }
}

// Many editors say their size only once they are open: the editor opens in
// the window, which then takes its size before it shows.
TEST(VstPlugEditor, AnEditorThatSaysItsSizeOnlyOnceOpenGetsAWindowOfThatSize)
{
    ERect empty{0, 0, 0, 0};
    struct Case
    {
        const char* what;
        // What the fake answers until it is open; nullptr stands for no rectangle at all.
        ERect* before;
    };
    const Case cases[] = {{"no rectangle before", nullptr}, {"an empty one before", &empty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VstFakeEffect fake(1, 1);
        fake.sizeOnlyOnceOpen = true;
        fake.rectBeforeOpen = c.before;
        fake.rect = ERect{0, 0, 300, 500};  // top, left, bottom, right
        Plug plug(&fake);
        ASSERT_TRUE(plug->openEditor());
        VstPlugEditorWind* window = plug->getEditorWindow();
        ASSERT_NE(window, nullptr);
        std::vector<int32_t> editorCalls;
        // Picks out only the two opcodes whose order matters and leaves the other calls aside.
        for (const VstFakeEffect::Call& call : fake.calls)
            if (call.opcode == effEditGetRect || call.opcode == effEditOpen)
                editorCalls.push_back(call.opcode);
        // The size has to be asked for again after effEditOpen, because the first answer was of no
        // use.
        EXPECT_EQ(editorCalls, (std::vector<int32_t>{effEditGetRect, effEditOpen, effEditGetRect}));
        EXPECT_EQ(fake.editorHandle, plug->getEditorView());
        EXPECT_TRUE(plug->isInstrumentEditorOpen());
        UPoint size;
        window->getSize(size);
        EXPECT_EQ(size.h, 500);
        EXPECT_EQ(size.v, 300);
        EXPECT_TRUE(window->isVisible());
        plug->closeEditor();
        EXPECT_EQ(fake.countOf(effEditClose), 1);
    }
}

// An editor the host gave no idle time for a while (the program's end stops
// the loop first) may draw on a thread of its own until its next idle call:
// it gets one right before it closes, however it closes.
TEST(VstPlugEditor, TheEditorGetsIdleTimeRightBeforeItCloses)
{
    struct Case
    {
        const char* what;
        // The second argument is the effect to change to; only the last way of closing uses it.
        std::function<void(VstPlug&, VstFakeEffect& renewed)> close;
    };
    const Case cases[] = {
        {"closed with the plug-in", [](VstPlug& plug, VstFakeEffect&) { plug.closeEditor(); }},
        {"its window closed", [](VstPlug& plug, VstFakeEffect&) { plug.getEditorWindow()->close(); }},
        {"the instrument opened anew", [](VstPlug& plug, VstFakeEffect& renewed) { plug.swapEffect(&renewed.effect); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VstFakeEffect fake(1, 1);
        // Declared before the Plug, because after swapEffect the plug-in points at this effect and
        // must be gone before it.
        VstFakeEffect renewed(1, 1);
        Plug plug(&fake);
        ASSERT_TRUE(plug->openEditor());
        // Drops the calls made while opening, so that the record begins with the first call of the
        // close.
        fake.calls.clear();
        c.close(*plug.plug, renewed);
        std::vector<int32_t> opcodes;
        // Read from the old fake: after a swap the last idle call and the close still have to go
        // to the effect that owned the editor.
        for (const VstFakeEffect::Call& call : fake.calls)
            opcodes.push_back(call.opcode);
        ASSERT_GE(opcodes.size(), 2u);
        EXPECT_EQ(opcodes[0], effEditIdle);
        EXPECT_EQ(opcodes[1], effEditClose);
        EXPECT_EQ(fake.countOf(effEditClose), 1);
        // Closes whatever editor is still open after a swap, and does nothing when the step above
        // already closed it.
        plug->closeEditor();
    }
}

TEST(VstPlugEditor, ClosingTheWindowClosesTheEditorAndQuits)
{
    // A quit request goes through the controller's class, so one is made here and must start
    // without a request.
    auto* controller = new UController();
    VstFakeEffect fake(1, 1);
    Plug plug(&fake);
    ASSERT_TRUE(plug->openEditor());
    EXPECT_FALSE(UController::isQuitRequested());
    // Closing starts at the window here: it has to reach the plug-in, clear the VstPlug's window
    // and ask the program to quit.
    plug->getEditorWindow()->close();
    EXPECT_EQ(fake.countOf(effEditClose), 1);
    EXPECT_EQ(plug->getEditorWindow(), nullptr);
    EXPECT_TRUE(UController::isQuitRequested());
    controller->release();
}

// ---- the stand-in instrument -------------------------------------------------------

std::string folderOf(const char* path)
{
    return std::filesystem::path(path).parent_path().string();
}

// Loads the stand-in instrument through the host from its bundle, with the
// test hook reached through a library of the test's own on the same file.
class StandInInstrument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loading the same file twice gives the same module in the process, so what the hook sets
        // here acts on the instrument the host loads later.
        hookLibrary = std::make_unique<FDynamicLibrary>(kBundleFolder, false);
        hook = reinterpret_cast<TwInstrumentTestHookProc>(
            hookLibrary->getFunctionPointer(kTwInstrumentTestHookName));
        // When this fails gtest skips the test body but still runs TearDown, which is why TearDown
        // checks the hook before calling it.
        ASSERT_NE(hook, nullptr);
        call(kHookReset);
        // A copy, taken before the folder is changed; contents below is a reference, so its
        // setters change the controller's own path.
        savedContents = UController::getContentsFolder();
        FNPath& contents = UController::getContentsFolder();
        contents.setDirectory(folderOf(kBundleFolder).c_str());
        contents.setName("");
    }

    void TearDown() override
    {
        // The plug-in is unloaded through its host while that still exists, and the hook is reset
        // only after both are gone.
        if (host && plug)
            host->unloadPlugin(plug);
        host.reset();
        if (hook)
            call(kHookReset);
        UController::getContentsFolder() = savedContents;
    }

    // Each call makes a new host and drops the earlier one, so a plug-in loaded before has to be
    // unloaded first. A failed load gives nullptr.
    VstPlug* load()
    {
        host = std::make_unique<VstHost>();
        plug = host->loadPlugin(0);
        return plug;
    }

    intptr_t call(int32_t op, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return hook(op, index, value, ptr, opt);
    }

    // Reads the module's log oldest first and keeps only dispatcher entries; other kinds are
    // passed over.
    std::vector<int32_t> dispatcherOpcodes()
    {
        std::vector<int32_t> opcodes;
        const intptr_t count = call(kHookGetLogCount);
        for (intptr_t i = 0; i < count; ++i) {
            TwHookLogEntry entry{};
            call(kHookGetLogEntry, int32_t(i), 0, &entry);
            if (entry.kind == kLogDispatcher)
                opcodes.push_back(entry.opcode);
        }
        return opcodes;
    }

    // Stays open for the whole test, because hook points into this library.
    std::unique_ptr<FDynamicLibrary> hookLibrary;
    TwInstrumentTestHookProc hook = nullptr;
    FNPath savedContents;
    std::unique_ptr<VstHost> host;
    VstPlug* plug = nullptr;
};

TEST_F(StandInInstrument, AnswersPinsProgramsAndMidi)
{
    VstPinProperties left = makePin("Synth", kVstPinIsStereo | kVstPinUseSpeaker, kSpeakerArrStereo);
    // Set before loading, so that the instrument already describes this pin when it is created.
    call(kHookSetPin, 0, 1, &left);
    ASSERT_NE(load(), nullptr);
    EXPECT_TRUE(plug->receivesMidi());
    EXPECT_TRUE(plug->canReplacing());
    EXPECT_EQ(plug->getNumOutputs(), kDefaultNumOutputs);

    FString name;
    plug->getOutputName(name, 0);
    EXPECT_STREQ(name.text(), "Synth");
    EXPECT_EQ(plug->getOutputChannelCount(0), 2);
    plug->getSpeakerLabel(0, 1, name);
    EXPECT_STREQ(name.text(), "R");

    ASSERT_TRUE(plug->setProgram(1));
    EXPECT_GT(plug->getProgramName(name), 0);
    // Empties the log, so that it would show any call made by the refused setProgram; the index is
    // one past the last program.
    call(kHookClearLog);
    EXPECT_FALSE(plug->setProgram(kDefaultNumPrograms));
    EXPECT_TRUE(dispatcherOpcodes().empty());
    // Throws from inside the loaded module, so the exception has to be caught across the library's
    // boundary.
    call(kHookSetThrow, effSetProgram, 1);
    EXPECT_FALSE(plug->setProgram(0));
}

TEST_F(StandInInstrument, IdleAfterTheInstrumentAskedForIt)
{
    ASSERT_NE(load(), nullptr);
    FMessage idle("Idle");
    call(kHookClearLog);
    plug->notify(&idle);
    EXPECT_TRUE(dispatcherOpcodes().empty());
    // Makes the instrument call back into the host with audioMasterNeedIdle. The request names its
    // effect, and needsIdle() turns true on the VstPlug that wraps it.
    TwHookCall ask{plug->getEffect(), audioMasterNeedIdle, 0, 0, nullptr, 0.0f, 0};
    call(kHookCallHost, 0, 0, &ask);
    EXPECT_TRUE(plug->needsIdle());
    call(kHookClearLog);
    plug->notify(&idle);
    EXPECT_EQ(dispatcherOpcodes(), std::vector<int32_t>{effIdle});
}

TEST_F(StandInInstrument, BanksAndProgramsRoundTrip)
{
    for (bool chunks : {true, false}) {
        SCOPED_TRACE(chunks ? "chunks" : "parameters");
        // Clears the flags of the round before. Taking away effFlagsProgramChunks has to happen
        // before load, and it switches the files from chunks to single parameters.
        call(kHookReset);
        if (!chunks)
            call(kHookSetFlags, 0, kDefaultFlags & ~effFlagsProgramChunks);
        ASSERT_NE(load(), nullptr);
        plug->setProgram(2);
        plug->getEffect()->setParameter(plug->getEffect(), 0, 0.75f);

        FMemoryStream bank, program;
        EXPECT_GE(plug->writeBank(&bank), 1);
        EXPECT_GE(plug->writeProgram(&program), 1);
        // Writing leaves the position at the end, so reading would find nothing without this.
        bank.rewind();
        program.rewind();

        // Spoil the instrument, then read the files back.
        plug->getEffect()->setParameter(plug->getEffect(), 0, 0.0f);
        EXPECT_EQ(plug->readBank(&bank), 1);
        EXPECT_EQ(plug->readProgram(&program), 1);
        // 0.75 has an exact float form, so a plain comparison holds after both ways of storing.
        EXPECT_EQ(plug->getEffect()->getParameter(plug->getEffect(), 0), 0.75f);

        // Writing again and comparing all bytes covers the whole state, not just parameter 0. The
        // sizes are asserted first, so that memcmp stays inside both buffers.
        FMemoryStream bankAgain, programAgain;
        plug->writeBank(&bankAgain);
        plug->writeProgram(&programAgain);
        ASSERT_EQ(bankAgain.getSize(), bank.getSize());
        EXPECT_EQ(std::memcmp(bankAgain.getData(), bank.getData(), size_t(bank.getSize())), 0);
        ASSERT_EQ(programAgain.getSize(), program.getSize());
        EXPECT_EQ(std::memcmp(programAgain.getData(), program.getData(), size_t(program.getSize())), 0);
        host->unloadPlugin(plug);
        // Cleared so that TearDown does not unload the same plug-in again.
        plug = nullptr;
    }
}

TEST_F(StandInInstrument, EditorGetsTheWindowReference)
{
    ASSERT_NE(load(), nullptr);
    ASSERT_TRUE(plug->openEditor());
    // The hook gives the handle the instrument itself kept from effEditOpen, looked up by its
    // effect; after closing it has to be 0.
    const intptr_t handle = call(kHookGetEditorHandle, 0, 0, plug->getEffect());
    EXPECT_NE(handle, 0);
    EXPECT_EQ(handle, reinterpret_cast<intptr_t>(plug->getEditorView()));
    FString title;
    plug->getEditorWindow()->getTitle(title);
    // The instrument names its product: that is the title, not the file's name.
    EXPECT_STREQ(title.text(), "ToneWright Synth");
    plug->closeEditor();
    EXPECT_EQ(call(kHookGetEditorHandle, 0, 0, plug->getEffect()), 0);

    call(kHookSetEditorRect);  // no rectangle
    EXPECT_FALSE(plug->openEditor());
}

}  // namespace
