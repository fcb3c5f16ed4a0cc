/*
 * Checks VstHost from finding plugin.vst to unloading it, through failed loads, the callback a
 * plug-in makes into the host, and the time record. A test points a ContentsFolder at a directory
 * first and constructs the host after it, because the found count is examined as soon as the host
 * exists. Where the plug-in's side matters, an InstrumentHook holds the same library: it scripts
 * faults before loadPlugin, logs the opcodes sent, and keeps the instance counter readable after
 * the host has let go. The callback is static and reaches the host through the global instance, so
 * hosts live one at a time.
 */
#include "app/VstHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ContentsFolderScope.h"
#include "app/InstrumentHook.h"
#include "app/RewireSlaveMode.h"
#include "app/VstPlug.h"
#include "core/FDynamicLibrary.h"
#include "frame/UController.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/instrument/InstrumentTestHook.h"
#include "platform/loader/LoadableCode.h"

namespace {

namespace fs = std::filesystem;
using namespace tw::instrument;

using tw::test::ContentsFolder;
using tw::test::InstrumentHook;

// The path must not end in a slash: "a/b/plugin.vst" gives "a/b", but "a/b/plugin.vst/" would give
// the bundle folder itself.
std::string folderOf(const char* path)
{
    return fs::path(path).parent_path().string();
}

// Holders of the bundle besides the ones counted here; -1 when the folder is
// no bundle.
int otherBundleHolders(const std::string& folder)
{
    tw::platform::Bundle* bundle = tw::platform::openBundle(folder.c_str());
    if (!bundle)
        return -1;
    // Opening the bundle to ask adds a holder of its own, which is taken off again: with the
    // hook's library open the count is 2 and the result 1.
    const int holders = tw::platform::holderCount(bundle) - 1;
    // Gives the probe's hold back, so asking does not change what a later call counts.
    tw::platform::releaseBundle(bundle, tw::platform::LastHolder::KeepCode);
    return holders;
}

// The null for position 0 matters as much as the count: an unloaded plug-in must not stay
// reachable through the list.
void expectNothingLoaded(VstHost& host)
{
    EXPECT_EQ(host.getLoadedCount(), 0);
    EXPECT_EQ(host.getPlugin(0), nullptr);
}

// ---- finding and loading ---------------------------------------------------------------

TEST(VstHostFind, FindsTheBundleInTheContentsFolder)
{
    const std::string contents = folderOf(kBundleFolder);
    ContentsFolder folder(contents);
    VstHost host;
    EXPECT_EQ(VstHost::getInstance(), &host);
    ASSERT_EQ(host.getFoundCount(), 1);
    // folderOf leaves no trailing slash, so the one expected here is added on the way into the
    // host.
    EXPECT_EQ(std::string(host.getFolder()), contents + "/");

    char name[256];
    // The fill makes an untouched buffer tell itself from a written one. It has no terminator,
    // which is why the second check below compares a single character and not a string.
    std::memset(name, 'x', sizeof name);
    host.copyPluginFileName(name, sizeof name, 0);
    EXPECT_STREQ(name, "plugin.vst");
    std::memset(name, 'x', sizeof name);
    host.copyPluginFileName(name, sizeof name, 1);  // beyond the found list: untouched
    EXPECT_EQ(name[0], 'x');

    FString fileName;
    host.getPluginFileName(fileName);
    EXPECT_STREQ(fileName.text(), "plugin.vst");
}

TEST(VstHostFind, FindsNothingInAFolderWithoutThePlugin)
{
    FileTestFolder temporary;
    ContentsFolder folder(temporary.path().string());
    VstHost host;
    EXPECT_EQ(host.getFoundCount(), 0);
    // Capturing must be ended by GetCapturedStderr before another capture starts; googletest
    // allows one at a time.
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.loadPlugin(0), nullptr);
    // The application's alert, and where the plug-in was looked for; the
    // application tells the user, once.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(host.wasPluginMissing());
    // Read before the call with index -1 below, so the text belongs to the load of index 0.
    EXPECT_EQ(std::string(host.getLoadError()),
              "Plugin \"plugin.vst\" not found! (looked for " + (temporary.path() / "plugin.vst").string() + ")");
    EXPECT_EQ(host.loadPlugin(-1), nullptr);
    // The file name is the one the host looks for, so it is answered even though the found list is
    // empty.
    FString fileName;
    host.getPluginFileName(fileName);
    EXPECT_STREQ(fileName.text(), "plugin.vst");
}

TEST(VstHostFind, TheHostIsGlobalOnlyWhileItLives)
{
    {
        // Locals go in reverse order: the host first, then the folder setting, then the directory
        // it points to.
        FileTestFolder temporary;
        ContentsFolder folder(temporary.path().string());
        VstHost host;
        EXPECT_EQ(VstHost::getInstance(), &host);
    }
    EXPECT_EQ(VstHost::getInstance(), nullptr);
    // With no host alive even the version question gets 0; a living host answers 2400, as the
    // table of fixed opcodes shows.
    EXPECT_EQ(VstHost::audioMasterCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 0);
}

TEST(VstHostLoad, LoadsAndOpensTheBundle)
{
    // The hook opens the bundle before the host does and keeps it open to the end of the test.
    // Both share one copy of the code, so the instance counter read through the hook counts what
    // the host creates, and can still be read after unloading.
    InstrumentHook hook(kBundleFolder);
    ASSERT_TRUE(hook.isValid());
    ContentsFolder folder(folderOf(kBundleFolder));
    VstHost host;
    ASSERT_EQ(host.getFoundCount(), 1);

    VstPlug* plug = host.loadPlugin(0);
    ASSERT_NE(plug, nullptr);
    EXPECT_STREQ(plug->getName(), "plugin");
    EXPECT_EQ(plug->getFoundIndex(), 0);
    EXPECT_EQ(plug->getPosition(), 0);
    EXPECT_EQ(host.getLoadedCount(), 1);
    EXPECT_EQ(host.getPlugin(0), plug);
    ASSERT_NE(plug->getEffect(), nullptr);
    EXPECT_EQ(host.getNumInputs(0), kDefaultNumInputs);
    EXPECT_EQ(host.getNumOutputs(0), kDefaultNumOutputs);
    EXPECT_EQ(host.getNumParams(0), plug->getEffect()->numParams);
    EXPECT_EQ(hook.call(kHookGetInstanceCount), 1);

    // Opened first; then the set-up calls and the MIDI question.
    const std::vector<TwHookLogEntry> log = hook.dispatcherLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().opcode, effOpen);
    bool sawRate = false;
    bool sawBlock = false;
    bool askedMidi = false;
    // Just the opening has a fixed place in the log. The rate, the block size and the MIDI
    // question are searched for anywhere, so their order among themselves is left free.
    for (const TwHookLogEntry& entry : log) {
        sawRate = sawRate || (entry.opcode == effSetSampleRate && entry.opt == 44100.0f);
        sawBlock = sawBlock || (entry.opcode == effSetBlockSize && entry.value == 1024);
        askedMidi = askedMidi || (entry.opcode == effCanDo && std::strcmp(entry.text, "receiveVstMidiEvent") == 0);
    }
    EXPECT_TRUE(sawRate);
    EXPECT_TRUE(sawBlock);
    EXPECT_TRUE(askedMidi);
    // Follows from the effCanDo question above: the plug-in's answer is kept on the VstPlug and
    // later steered by audioMasterWantMidi.
    EXPECT_TRUE(plug->receivesMidi());

    // Drops the entries from loading, so the comparison below covers the unload alone: exactly one
    // opcode, effClose.
    hook.call(kHookClearLog);
    EXPECT_TRUE(host.unloadPlugin(plug));
    EXPECT_EQ(hook.dispatcherOpcodes(), std::vector<int32_t>{effClose});
    expectNothingLoaded(host);
    EXPECT_EQ(hook.call(kHookGetInstanceCount), 0);
    EXPECT_EQ(otherBundleHolders(kBundleFolder), 1);  // only the hook's library
}

TEST(VstHostLoad, LoadsAPlainSharedObjectNamedPluginVst)
{
    FileTestFolder temporary;
    const std::string copy = temporary.file("plugin.vst");
    ASSERT_TRUE(fs::copy_file(kPlainLibrary, copy));
    // The hook has to open the copy and not kPlainLibrary: a different file would be a separate
    // mapping with its own instance counter.
    InstrumentHook hook(copy.c_str());
    ASSERT_TRUE(hook.isValid());
    ContentsFolder folder(temporary.path().string());
    VstHost host;
    ASSERT_EQ(host.getFoundCount(), 1);

    VstPlug* plug = host.loadPlugin(0);
    ASSERT_NE(plug, nullptr);
    EXPECT_STREQ(plug->getName(), "plugin");
    EXPECT_EQ(host.getNumOutputs(0), kDefaultNumOutputs);
    EXPECT_EQ(hook.call(kHookGetInstanceCount), 1);
    host.unloadAll();
    expectNothingLoaded(host);
    EXPECT_EQ(hook.call(kHookGetInstanceCount), 0);
}

TEST(VstHostLoad, FallsBackToMainWhenTheEntryIsMissing)
{
    {
        // Proves the premise first: the fixture exports the legacy name and not the usual one. The
        // inner scope closes this library again, so it does not count as a holder when the unload
        // is checked below.
        FDynamicLibrary library(kMainOnlyBundleFolder, false);
        ASSERT_TRUE(library.loaded);
        ASSERT_EQ(library.getFunctionPointer(kVstPluginMainName), nullptr);
        ASSERT_NE(library.getFunctionPointer(kVstLegacyMainName), nullptr);
    }
    ContentsFolder folder(kMainOnlyContentsFolder);
    VstHost host;
    ASSERT_EQ(host.getFoundCount(), 1);
    VstPlug* plug = host.loadPlugin(0);
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(host.getNumOutputs(0), kDefaultNumOutputs);
    EXPECT_TRUE(host.unloadPlugin(plug));
    // Can be asked for here because no hook holds this bundle; with one, the bundle would stay
    // loaded after the host's unload.
    EXPECT_FALSE(tw::platform::isBundleLoaded(kMainOnlyBundleFolder));
}

TEST(VstHostLoad, PositionsFollowTheLoadOrderAndCloseUpOnUnload)
{
    InstrumentHook hook(kBundleFolder);
    ContentsFolder folder(folderOf(kBundleFolder));
    VstHost host;
    // The index names an entry of the found list, not a loaded plug-in, so loading 0 three times
    // gives three separate instances at positions 0, 1 and 2.
    VstPlug* first = host.loadPlugin(0);
    VstPlug* second = host.loadPlugin(0);
    VstPlug* third = host.loadPlugin(0);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(third->getPosition(), 2);
    EXPECT_EQ(host.getLoadedCount(), 3);

    EXPECT_TRUE(host.unloadPlugin(second));
    EXPECT_EQ(host.getLoadedCount(), 2);
    EXPECT_EQ(host.getPlugin(0), first);
    EXPECT_EQ(host.getPlugin(1), third);
    // Removing position 1 moves the third plug-in from 2 to 1, so a position kept across an unload
    // can name another plug-in or none.
    EXPECT_EQ(third->getPosition(), 1);
    EXPECT_EQ(hook.call(kHookGetInstanceCount), 2);

    host.unloadAll();
    expectNothingLoaded(host);
    EXPECT_EQ(hook.call(kHookGetInstanceCount), 0);
}

TEST(VstHostLoad, UnloadingAPlugInThatIsNotLoadedChangesNothing)
{
    InstrumentHook hook(kBundleFolder);
    ContentsFolder folder(folderOf(kBundleFolder));
    VstHost host;
    VstPlug* plug = host.loadPlugin(0);
    ASSERT_NE(plug, nullptr);

    // Made outside the host, so it is in no list; the host has to recognise that before sending it
    // anything or taking it apart.
    auto* stranger = new VstPlug("stranger");
    hook.call(kHookClearLog);
    EXPECT_FALSE(host.unloadPlugin(stranger));
    EXPECT_FALSE(host.unloadPlugin(nullptr));
    EXPECT_EQ(host.getLoadedCount(), 1);
    EXPECT_EQ(host.getPlugin(0), plug);
    EXPECT_TRUE(hook.dispatcherOpcodes().empty());
    // The refusal left ownership with the test, which gives the object up through release() and
    // not delete.
    stranger->release();

    EXPECT_TRUE(host.unloadPlugin(plug));
    EXPECT_FALSE(host.unloadPlugin(plug));  // already gone; also not touched again
}

TEST(VstHostLoad, TheHostUnloadsWhatIsLeftWhenItGoesAway)
{
    InstrumentHook hook(kBundleFolder);
    ContentsFolder folder(folderOf(kBundleFolder));
    {
        // No unload is called in this scope, so the drop of the counter from 1 to 0 is the work of
        // the host's destructor.
        VstHost host;
        ASSERT_NE(host.loadPlugin(0), nullptr);
        EXPECT_EQ(hook.call(kHookGetInstanceCount), 1);
    }
    EXPECT_EQ(hook.call(kHookGetInstanceCount), 0);
    EXPECT_EQ(otherBundleHolders(kBundleFolder), 1);
}

// ---- failed loads ----------------------------------------------------------------------

// A copy of a shared object as plugin.vst: a plain file, or a bundle folder.
std::string installCopy(const FileTestFolder& temporary, const char* source, bool asBundle)
{
    if (!asBundle) {
        fs::copy_file(source, temporary.file("plugin.vst"));
        return temporary.file("plugin.vst");
    }
    const fs::path executable = temporary.path() / "plugin.vst" / "Contents" / "x86_64-linux" / "plugin.so";
    // copy_file does not create parent folders, so the path down to the executable has to exist
    // first.
    fs::create_directories(executable.parent_path());
    fs::copy_file(source, executable);
    // Both forms return the path of plugin.vst itself, since that is what the host loads; the
    // executable inside a bundle is the loader's business.
    return temporary.file("plugin.vst");
}

// The source picks what gets installed: null writes a text file, an empty string makes a bare
// folder, and other text is a path handed to installCopy. There asBundle chooses between a plain
// file and a bundle folder; it also decides whether the bundle is checked for being unloaded.
struct ForeignCase
{
    const char* name;
    const char* source;  // null: a text file
    bool asBundle;
    const char* reason;  // what the load error says after the file's name
};

TEST(VstHostFailedLoad, FilesThatAreNoPlugInLeaveNothingBehind)
{
    const ForeignCase cases[] = {
        {"text file", nullptr, false, "it is not a loadable library ("},
        {"shared object without an entry", TW_LOADER_FIXTURE, false,
         "it has no entry point \"VSTPluginMain\" or \"main\""},
        {"bundle without an entry", TW_LOADER_FIXTURE, true, "it has no entry point \"VSTPluginMain\" or \"main\""},
        {"record without the magic", TW_VST_WRONG_MAGIC_PLUGIN, false, "its entry point made no VST 2 plug-in"},
        {"bundle whose record lacks the magic", TW_VST_WRONG_MAGIC_PLUGIN, true,
         "its entry point made no VST 2 plug-in"},
        {"empty bundle folder", "", true, "it is not a loadable library (the bundle has no executable "},
    };
    for (const ForeignCase& each : cases) {
        SCOPED_TRACE(each.name);
        FileTestFolder temporary;
        std::string installed;
        // Null has to be ruled out before the first character is read in the next branch.
        if (!each.source)
            installed = temporary.write("plugin.vst", "not a library\n");
        else if (!*each.source)
            fs::create_directories(installed = temporary.file("plugin.vst"));
        else
            installed = installCopy(temporary, each.source, each.asBundle);
        ContentsFolder folder(temporary.path().string());
        VstHost host;
        ASSERT_EQ(host.getFoundCount(), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(host.loadPlugin(0), nullptr);
        const std::string report = testing::internal::GetCapturedStderr();
        const std::string expected = "Plugin \"" + std::string(host.getFolder()) + "plugin.vst\" cannot be loaded: ";
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        // Reasons that end in an open bracket leave the loader's own wording after it free.
        EXPECT_EQ(std::string(host.getLoadError()).rfind(expected + each.reason, 0), 0u) << host.getLoadError();
        EXPECT_EQ(report, "");
        // The file was found and then refused, which the host keeps apart from not finding one at
        // all.
        EXPECT_FALSE(host.wasPluginMissing());
        expectNothingLoaded(host);
        EXPECT_EQ(host.getNumOutputs(0), 0);
        // Limited to bundles, since a plain shared object stays mapped after a failed load.
        if (each.asBundle) {
            EXPECT_FALSE(tw::platform::isBundleLoaded(installed.c_str()));
        }
    }
}

TEST(VstHostFailedLoad, ARecordWithoutTheMagicIsNeverCalled)
{
    FileTestFolder temporary;
    // Installed as a plain file on purpose: a bundle would be unloaded after the failure and take
    // its counter with it.
    const std::string installed = installCopy(temporary, TW_VST_WRONG_MAGIC_PLUGIN, false);
    ContentsFolder folder(temporary.path().string());
    VstHost host;
    EXPECT_EQ(host.loadPlugin(0), nullptr);
    // Plain shared objects stay mapped, so the counter can be read afterwards.
    FDynamicLibrary library(installed.c_str(), false);
    using CallsProc = int (*)();
    // The fixture exports this counter under a plain name. Opening the same path again reaches the
    // mapping left by the failed load, so the number read is the one from that load.
    auto calls = reinterpret_cast<CallsProc>(library.getFunctionPointer("vstHostTestPluginCalls"));
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls(), 0);
}

// A row is one scripted fault: op, index and value go unchanged into hook.call. For example
// kHookSetThrow with effCanDo and 1 makes the plug-in throw when asked for its abilities.
struct MisbehaviourCase
{
    const char* name;
    int32_t op;
    int32_t index;
    intptr_t value;
    bool closed;  // the host sends effClose: the plug-in was opened
};

TEST(VstHostFailedLoad, AMisbehavingInstrumentLeavesNothingBehind)
{
    // The last column turns on effOpen. A fault in the entry or in effOpen itself leaves nothing
    // open, so no effClose is due; from effSetSampleRate on, and for bad counts, the plug-in has
    // been opened and must be closed again.
    const MisbehaviourCase cases[] = {
        {"entry answers null", kHookSetEntryBehaviour, 0, kEntryReturnsNull, false},
        {"entry throws", kHookSetEntryBehaviour, 0, kEntryThrows, false},
        {"effOpen throws", kHookSetThrow, effOpen, 1, false},
        {"effSetSampleRate throws", kHookSetThrow, effSetSampleRate, 1, true},
        {"effCanDo throws", kHookSetThrow, effCanDo, 1, true},
        {"negative output count", kHookSetNumOutputs, 0, -1, true},
        {"output count beyond the ceiling", kHookSetNumOutputs, 0, 257, true},
        {"negative input count", kHookSetNumInputs, 0, -2, true},
        {"negative parameter count", kHookSetNumParams, 0, -1, true},
        {"negative program count", kHookSetNumPrograms, 0, -1, true},
    };
    ContentsFolder folder(folderOf(kBundleFolder));
    for (const MisbehaviourCase& each : cases) {
        SCOPED_TRACE(each.name);
        // A new hook for each row, declared before the host so that it outlives it and can still
        // be asked once the load has failed.
        InstrumentHook hook(kBundleFolder);
        ASSERT_TRUE(hook.isValid());
        // Has to come before loadPlugin, since the first faults strike while the entry runs.
        hook.call(each.op, each.index, each.value);
        VstHost host;
        testing::internal::CaptureStderr();
        EXPECT_EQ(host.loadPlugin(0), nullptr);
        // The text is not compared here, but the call is needed to end the capture before the next
        // row starts one.
        testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string(host.getLoadError()).find("cannot be loaded: "), std::string::npos);
        expectNothingLoaded(host);
        EXPECT_EQ(host.getNumOutputs(0), 0);
        const std::vector<int32_t> opcodes = hook.dispatcherOpcodes();
        // The log is empty when the entry itself fails, and back() on an empty vector is
        // undefined, so emptiness is tested first.
        const bool closed = !opcodes.empty() && opcodes.back() == effClose;
        EXPECT_EQ(closed, each.closed);
        // The counter is checked just for rows that send effClose; in the others the plug-in is
        // not told to go.
        if (each.closed) {
            EXPECT_EQ(hook.call(kHookGetInstanceCount), 0);
        }
        // Only the hook's own library still holds the bundle.
        EXPECT_EQ(otherBundleHolders(kBundleFolder), 1);

        // The host is still good for a sound plug-in.
        hook.call(kHookReset);
        VstPlug* plug = host.loadPlugin(0);
        ASSERT_NE(plug, nullptr);
        // A successful load clears the error text of the failed one, and position 0 below shows
        // that the failure used up no place in the list.
        EXPECT_STREQ(host.getLoadError(), "");
        EXPECT_EQ(plug->getPosition(), 0);
        host.unloadAll();
    }
}

// ---- host callback ---------------------------------------------------------------------

intptr_t ignoreAll(AEffect*, int32_t, int32_t, intptr_t, void*, float)
{
    return 0;
}

// A record that was never loaded: the callback cannot tell who it is.
AEffect makeStrangerRecord()
{
    // The braces set the remaining fields to zero or null, so only the magic and the dispatcher
    // make it look like a plug-in.
    AEffect record{};
    record.magic = kEffectMagic;
    record.dispatcher = ignoreAll;
    return record;
}

// The member order is needed: the folder reads the temporary path, and the host must be built
// after the folder is set. The directory is empty, so the host has no plug-in and the stranger
// matches none it knows.
class VstHostCallback : public ::testing::Test
{
protected:
    FileTestFolder temporary;
    ContentsFolder folder{temporary.path().string()};
    VstHost host;
    AEffect stranger = makeStrangerRecord();

    // The index and the float are fixed at 0, and the defaults give a question without value or
    // buffer.
    intptr_t ask(int32_t opcode, intptr_t value = 0, void* ptr = nullptr)
    {
        return VstHost::audioMasterCallback(&stranger, opcode, 0, value, ptr, 0.0f);
    }
};

struct AnswerCase
{
    int32_t opcode;
    intptr_t answer;
};

TEST_F(VstHostCallback, AnswersTheFixedOpcodes)
{
    // The rows given as bare numbers, negative ones included, must get a plain 0 like the known
    // opcodes the host does not act on.
    const AnswerCase cases[] = {
        {audioMasterVersion, 2400},
        {audioMasterWantMidi, 0},
        {audioMasterNeedIdle, 0},
        {audioMasterGetAutomationState, 1},
        {audioMasterGetVendorVersion, 1000},
        {audioMasterGetLanguage, 1},
        {audioMasterGetVendorString, 0},   // no buffer
        {audioMasterGetProductString, 0},  // no buffer
        {audioMasterCanDo, 0},             // no text
        {audioMasterGetChunkFile, 0},      // no buffer, no file operation
        {audioMasterAutomate, 0},
        {audioMasterCurrentId, 0},
        {audioMasterIdle, 0},
        {5, 0},
        {audioMasterIOChanged, 0},
        {audioMasterSizeWindow, 0},
        // No plug-in loaded: what the next one would be opened at.
        {audioMasterGetSampleRate, 44100},
        {audioMasterGetBlockSize, 1024},
        {audioMasterVendorSpecific, 0},
        {audioMasterUpdateDisplay, 0},
        {audioMasterBeginEdit, 0},
        {audioMasterEndEdit, 0},
        {47, 0},
        {49, 0},
        {1000, 0},
        {-1, 0},
    };
    for (const AnswerCase& each : cases) {
        SCOPED_TRACE(each.opcode);
        EXPECT_EQ(ask(each.opcode), each.answer);
        // A null caller gets the same answer as an unknown one, so none of these replies may
        // depend on finding the plug-in.
        EXPECT_EQ(VstHost::audioMasterCallback(nullptr, each.opcode, 0, 0, nullptr, 0.0f), each.answer);
    }
}

TEST_F(VstHostCallback, AnswersTheTimeInfoRecord)
{
    // The answer is the address of the host's own record and not of a copy, so a plug-in reads
    // what setTimeInfo and updateTimeInfo last wrote.
    EXPECT_EQ(ask(audioMasterGetTime), reinterpret_cast<intptr_t>(host.getTimeInfo()));
}

struct StringCase
{
    int32_t opcode;
    const char* text;
};

TEST_F(VstHostCallback, WritesVendorAndProductWithTheirTerminator)
{
    const StringCase cases[] = {
        {audioMasterGetVendorString, "Korvalund"},
        {audioMasterGetProductString, "VST RQ Slave"},
    };
    for (const StringCase& each : cases) {
        SCOPED_TRACE(each.text);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(ask(each.opcode, 0, buffer), 1);
        // Counts the terminator: a text of 12 characters writes 13 bytes, so index 13 is the first
        // that must still hold the fill.
        const std::size_t written = std::strlen(each.text) + 1;
        EXPECT_EQ(std::memcmp(buffer, each.text, written), 0);
        EXPECT_EQ(buffer[written], 'x');  // nothing beyond the terminator
    }
}

// The same question has two expected answers, one for each state of gRewireSlaveMode.
struct CanDoCase
{
    const char* text;
    intptr_t standAlone;
    intptr_t slave;
};

TEST_F(VstHostCallback, CanDoAnswersExactlyTheHostsAbilities)
{
    // The lower rows are near misses: another case in the first letter, one letter more, a longer
    // text with a known beginning. They pin the match to the whole text, case included.
    const CanDoCase cases[] = {
        {"sendVstEvents", 1, 1},
        {"sendVstMidiEvent", 1, 1},
        {"receiveVstEvents", 1, 1},
        {"receiveVstMidiEvent", 1, 1},
        {"KorvalundRewireSlaveMode", 0, 1},
        {"ReceiveVstMidiEvent", 0, 0},
        {"receiveVstMidiEvents", 0, 0},
        {"sendVstMidiEventFlagIsRealtime", 0, 0},
        {"korvalundRewireSlaveMode", 0, 0},
        {"", 0, 0},
    };
    for (const CanDoCase& each : cases) {
        SCOPED_TRACE(each.text);
        char text[64];
        // The callback takes a void pointer, to which a const string does not convert, so the text
        // is put into a writable array.
        std::strcpy(text, each.text);
        gRewireSlaveMode = false;
        EXPECT_EQ(ask(audioMasterCanDo, 0, text), each.standAlone);
        // The switch is flipped under a living host, so the mode has to be read when the question
        // comes and not when the host is made.
        gRewireSlaveMode = true;
        EXPECT_EQ(ask(audioMasterCanDo, 0, text), each.slave);
    }
    // The flag is global and would otherwise carry slave mode into later tests of the same
    // process.
    gRewireSlaveMode = false;
}

TEST_F(VstHostCallback, ChunkFileIsThePathOfTheCurrentFileOperation)
{
    char buffer[VstHost::kChunkFilePathSize];
    std::memset(buffer, 'x', sizeof buffer);
    // Without a file operation the answer is 0 and the buffer stays as it was, even though it is
    // large enough.
    EXPECT_EQ(ask(audioMasterGetChunkFile, 0, buffer), 0);
    EXPECT_EQ(buffer[0], 'x');

    const std::string file = temporary.file("Bright Pad.fxp");
    FNPath path(file.c_str(), FPath::kFile);
    host.setCurrentFile(&path);
    // An operation is under way now, but without a buffer the answer is still 0.
    EXPECT_EQ(ask(audioMasterGetChunkFile, 0, nullptr), 0);
    EXPECT_EQ(ask(audioMasterGetChunkFile, 0, buffer), 1);
    EXPECT_STREQ(buffer, file.c_str());
    // The terminator sits at file.size(), so the byte after it shows that the rest of the buffer
    // was not filled.
    EXPECT_EQ(buffer[file.size() + 1], 'x');

    host.setCurrentFile(nullptr);
    EXPECT_EQ(ask(audioMasterGetChunkFile, 0, buffer), 0);
}

TEST_F(VstHostCallback, FlagsOfAnUnknownCallerOnlyReachTheHost)
{
    EXPECT_FALSE(host.needsIdle());
    // There is no plug-in to carry the MIDI flag, so the request is answered with 0 and leads
    // nowhere.
    EXPECT_EQ(ask(audioMasterWantMidi, 1), 0);
    EXPECT_EQ(ask(audioMasterNeedIdle), 0);
    EXPECT_TRUE(host.needsIdle());
}

TEST(VstHostCallbackFromPlugIn, WantMidiAndNeedIdleMarkTheCaller)
{
    InstrumentHook hook(kBundleFolder);
    ContentsFolder folder(folderOf(kBundleFolder));
    VstHost host;
    VstPlug* plug = host.loadPlugin(0);
    ASSERT_NE(plug, nullptr);
    ASSERT_TRUE(plug->receivesMidi());
    EXPECT_FALSE(plug->needsIdle());

    // The result starts at -1, so the 0 expected below can only come from a call that was
    // answered.
    TwHookCall call{plug->getEffect(), audioMasterWantMidi, 0, 0, nullptr, 0.0f, -1};
    hook.call(kHookCallHost, 0, 0, &call);
    EXPECT_EQ(call.result, 0);
    EXPECT_FALSE(plug->receivesMidi());
    // The value is the switch: 0 took the MIDI flag away above, and 1 brings it back.
    call.value = 1;
    hook.call(kHookCallHost, 0, 0, &call);
    EXPECT_TRUE(plug->receivesMidi());

    call.opcode = audioMasterNeedIdle;
    hook.call(kHookCallHost, 0, 0, &call);
    EXPECT_EQ(call.result, 0);
    EXPECT_TRUE(plug->needsIdle());
    EXPECT_TRUE(host.needsIdle());

    call.opcode = audioMasterGetVendorString;
    call.ptr = nullptr;  // the plug-in's own buffer
    hook.call(kHookCallHost, 0, 0, &call);
    // The plug-in supplies a buffer here, so the answer is 1 where the table of fixed opcodes,
    // asking without one, expects 0.
    EXPECT_EQ(call.result, 1);
    host.unloadAll();
}

TEST(VstHostCallbackFromPlugIn, CallsFromInsideTheEntryAreAnswered)
{
    InstrumentHook hook(kBundleFolder);
    // The effect is null because the entry has not yet returned one when these calls are made.
    TwHookCall needIdle{nullptr, audioMasterNeedIdle, 0, 0, nullptr, 0.0f, -1};
    TwHookCall version{nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f, -1};
    hook.call(kHookAddEntryCallback, 0, 0, &needIdle);
    hook.call(kHookAddEntryCallback, 0, 0, &version);
    ContentsFolder folder(folderOf(kBundleFolder));
    VstHost host;
    VstPlug* plug = host.loadPlugin(0);
    ASSERT_NE(plug, nullptr);
    // The caller was unknown then, but the host's flag carries over.
    EXPECT_TRUE(host.needsIdle());
    // The request came before there was a VstPlug to mark, so the host's own flag is what hands it
    // on to the new plug-in.
    EXPECT_TRUE(plug->needsIdle());

    std::vector<intptr_t> answers;
    // Walks the whole log, since the calls looked for here went from the plug-in to the host and
    // are told apart by their kind.
    const intptr_t count = hook.call(kHookGetLogCount);
    for (intptr_t i = 0; i < count; ++i) {
        TwHookLogEntry entry{};
        hook.call(kHookGetLogEntry, static_cast<int32_t>(i), 0, &entry);
        if (entry.kind == kLogHostCall && entry.opcode == audioMasterVersion)
            answers.push_back(entry.result);
    }
    // One element means the version was asked exactly once and answered from inside the entry as
    // it is at other times.
    EXPECT_EQ(answers, std::vector<intptr_t>{2400});
    host.unloadAll();
}

// ---- time info -------------------------------------------------------------------------

class VstHostTime : public ::testing::Test
{
protected:
    FileTestFolder temporary;
    ContentsFolder folder{temporary.path().string()};
    VstHost host;
    // Refers to the host's record itself, so a later call sees the values as they are then.
    const VstTimeInfo& info() { return *host.getTimeInfo(); }
};

TEST_F(VstHostTime, StartsAt48000Hz120BeatsFourFour)
{
    EXPECT_EQ(info().samplePos, 0.0);
    // Separate from the rate a plug-in is opened at: the callback answers 44100 for that while
    // this record still says 48000.
    EXPECT_EQ(info().sampleRate, 48000.0);
    EXPECT_EQ(info().nanoSeconds, 0.0);
    EXPECT_EQ(info().ppqPos, 0.0);
    EXPECT_EQ(info().tempo, 120.0);
    EXPECT_EQ(info().barStartPos, 0.0);
    EXPECT_EQ(info().cycleStartPos, 0.0);
    EXPECT_EQ(info().cycleEndPos, 0.0);
    EXPECT_EQ(info().timeSigNumerator, 4);
    EXPECT_EQ(info().timeSigDenominator, 4);
    EXPECT_EQ(info().smpteOffset, 0);
    EXPECT_EQ(info().smpteFrameRate, 30);
    EXPECT_EQ(info().samplesToNextClock, 0);
    EXPECT_EQ(info().flags, 0);
}

struct SetTimeCase
{
    double rate;
    double tempo;
    int32 numerator;
    int32 denominator;
    double expectedRate;
    double expectedTempo;
};

TEST_F(VstHostTime, SetTimeInfoKeepsRatesAndTemposOutOfRange)
{
    // The rows build on each other and cannot be reordered. The rate 8000 is refused, so 44100
    // stays from the first row; the tempo 5 is refused, so 140 stays from the second. Rate and
    // tempo are judged separately, and the time signature is stored unchecked.
    const SetTimeCase cases[] = {
        {44100.0, 90.0, 3, 4, 44100.0, 90.0},
        {8000.0, 140.0, 7, 8, 44100.0, 140.0},    // rate too low: kept
        {96000.0, 5.0, 4, 4, 96000.0, 140.0},     // tempo too low: kept
        {16000.0, 10.0, 0, 4, 16000.0, 10.0},     // the limits themselves are taken; 0 is stored
        {15999.0, 9.99, 5, 0, 16000.0, 10.0},
    };
    for (const SetTimeCase& each : cases) {
        SCOPED_TRACE(each.rate);
        host.setTimeInfo(each.rate, each.tempo, each.numerator, each.denominator);
        EXPECT_EQ(info().sampleRate, each.expectedRate);
        EXPECT_EQ(info().tempo, each.expectedTempo);
        EXPECT_EQ(info().timeSigNumerator, each.numerator);
        EXPECT_EQ(info().timeSigDenominator, each.denominator);
    }
}

// A value of -1 for nanoSeconds or ppq means not known: the position is then worked out from
// samplePos, and the nanoseconds are not marked valid.
struct UpdateCase
{
    const char* name;
    int32 numerator;
    int32 denominator;
    double samplePos;
    double nanoSeconds;
    double ppq;
    bool playing;
    double expectedPpq;
    double expectedBarStart;
    int32 expectedFlags;
};

// The flags expected in all rows, whatever the input; bars, nanoseconds and transport come on top.
constexpr int32 kAlways = kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid;

TEST_F(VstHostTime, UpdateTimeInfoDerivesPositionsAndFlags)
{
    // At 44100 Hz and 120 beats a quarter note is 22050 samples, so 88200 gives 4.0. A bar has
    // numerator * 4 / denominator quarters: in 3/4 the position 4.0 lies in the bar from 3.0. In
    // 6/8 a bar is also 3 quarters, and 110250 samples give 5.0, again in the bar from 3.0.
    const UpdateCase cases[] = {
        {"two seconds in 4/4", 4, 4, 88200.0, -1.0, -1.0, false, 4.0, 4.0, kAlways | kVstBarsValid},
        {"two seconds in 3/4", 3, 4, 88200.0, -1.0, -1.0, false, 4.0, 3.0, kAlways | kVstBarsValid},
        {"inside a 6/8 bar", 6, 8, 44100.0 * 2.5, -1.0, -1.0, false, 5.0, 3.0, kAlways | kVstBarsValid},
        {"given ppq wins", 4, 4, 88200.0, -1.0, 9.5, false, 9.5, 8.0, kAlways | kVstBarsValid},
        {"nanoseconds known", 4, 4, 0.0, 123456.0, -1.0, false, 0.0, 0.0,
         kAlways | kVstBarsValid | kVstNanosValid},
        {"playing", 4, 4, 22050.0, -1.0, -1.0, true, 1.0, 0.0, kAlways | kVstBarsValid | kVstTransportPlaying},
        {"zero numerator", 0, 4, 88200.0, -1.0, -1.0, false, 4.0, 0.0, kAlways},
        {"zero denominator", 4, 0, 88200.0, -1.0, -1.0, true, 4.0, 0.0, kAlways | kVstTransportPlaying},
    };
    for (const UpdateCase& each : cases) {
        SCOPED_TRACE(each.name);
        host.setTimeInfo(44100.0, 120.0, each.numerator, each.denominator);
        host.updateTimeInfo(each.samplePos, each.nanoSeconds, each.ppq, each.playing);
        EXPECT_EQ(info().samplePos, each.samplePos);
        EXPECT_DOUBLE_EQ(info().ppqPos, each.expectedPpq);
        // A zero numerator makes a bar of length 0; dividing by it and multiplying back would give
        // NaN. The expected result is 0 with the bars flag left out.
        EXPECT_FALSE(std::isnan(info().barStartPos));
        EXPECT_DOUBLE_EQ(info().barStartPos, each.expectedBarStart);
        // Compares the whole word, so a flag left over from the row before would show: the playing
        // row follows the one with valid nanoseconds and must not carry that bit.
        EXPECT_EQ(info().flags, each.expectedFlags);
        if (each.nanoSeconds != -1.0) {
            EXPECT_EQ(info().nanoSeconds, each.nanoSeconds);
        }
    }
}

TEST_F(VstHostTime, UnknownNanosecondsKeepThePreviousValue)
{
    host.updateTimeInfo(0.0, 5000.0, -1.0, false);
    host.updateTimeInfo(512.0, -1.0, -1.0, false);
    EXPECT_EQ(info().nanoSeconds, 5000.0);
    // The old 5000 stays in the record but loses its valid bit, so the flag alone tells whether
    // the number belongs to the current position.
    EXPECT_EQ(info().flags & kVstNanosValid, 0);
}

}  // namespace
