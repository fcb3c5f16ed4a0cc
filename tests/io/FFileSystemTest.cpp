#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/FClassRegistry.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FFileIterator.h"
#include "io/FFileSystem.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "io/ScriptedStream.h"

namespace {

std::string fullOf(FPath* path)
{
    FString text;
    path->getFullPath(text);
    return text.text();
}

std::vector<uint8> bytes(int64 count)
{
    std::vector<uint8> content(static_cast<size_t>(count));
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8>(i * 7 + 3);
    return content;
}

// A file system in memory: files by full path text, streams that can be told
// to fail reading at a position, refuse writes or fail to close, and a size
// it may report instead of the real one.
class MemoryFileSystem : public FFileSystem
{
public:
    std::map<std::string, std::vector<uint8>> files;
    int64 failReadAt = -1;
    bool refuseWrites = false;
    bool failClose = false;
    int64 reportedSize = -1;
    int32 openCount = 0;

    FStream* openForRead(FPath* path, int32 mode, int32*) override
    {
        lastReadMode = mode;
        auto found = files.find(fullOf(path));
        if (found == files.end())
            return nullptr;
        auto* stream = new ScriptedStream(found->second);
        stream->failAt = failReadAt;
        ++openCount;
        return stream;
    }
    FStream* openForWrite(FPath* path, int32 mode, int32*) override
    {
        lastWriteMode = mode;
        auto* stream = new ScriptedStream;
        stream->refuseWrites = refuseWrites;
        writing[stream] = fullOf(path);
        ++openCount;
        return stream;
    }
    bool closeStream(FStream* stream) override
    {
        auto written = writing.find(stream);
        if (written != writing.end()) {
            files[written->second] = static_cast<ScriptedStream*>(stream)->content;
            writing.erase(written);
        }
        --openCount;
        stream->release();
        return !failClose;
    }
    bool fileExists(FPath* path) override { return files.count(fullOf(path)) > 0; }
    bool removeFile(FPath* path) override { return files.erase(fullOf(path)) > 0; }
    int64 getFileSize(FPath* path) override
    {
        if (reportedSize >= 0)
            return reportedSize;
        auto found = files.find(fullOf(path));
        return found == files.end() ? 0 : static_cast<int64>(found->second.size());
    }

    int32 lastReadMode = -1;
    int32 lastWriteMode = -1;

private:
    std::map<FStream*, std::string> writing;
};

// Records every call an operation makes on it, in order.
class RecordingHook : public UProgressHook
{
public:
    std::vector<std::string> calls;
    int32 cancelAfterValues = -1;  // sets the current cancel flag after that many non-zero values

    void begin() override
    {
        UProgressHook::begin();
        calls.push_back("begin");
    }
    void end() override
    {
        UProgressHook::end();
        calls.push_back("end");
    }
    void setMin(int32 value) override { calls.push_back("min " + std::to_string(value)); }
    void setMax(int32 value) override { calls.push_back("max " + std::to_string(value)); }
    void setText(const char* text) override { calls.push_back(std::string("text ") + text); }
    void setValue(int32 value) override
    {
        calls.push_back("value " + std::to_string(value));
        if (value > 0 && cancelAfterValues > 0 && --cancelAfterValues == 0 && getCancelFlag())
            *getCancelFlag() = true;
    }
};

class CopyBetweenTest : public ::testing::Test
{
protected:
    CopyBetweenTest()
    {
        source = new FPath("/in/song.bin", FPath::kFile);
        destination = new FPath("/out/song.bin", FPath::kFile);
    }
    ~CopyBetweenTest() override
    {
        source->release();
        destination->release();
        from->release();
        to->release();
    }

    FPath* copy(UProgressHook* hook, bool overwrite = false)
    {
        return copyFileBetween(from, source, to, destination, hook, overwrite, nullptr);
    }

    MemoryFileSystem* from = new MemoryFileSystem;
    MemoryFileSystem* to = new MemoryFileSystem;
    FPath* source;
    FPath* destination;
};

TEST_F(CopyBetweenTest, CopiesEveryByteAndReportsInOrder)
{
    from->files["/in/song.bin"] = bytes(100000);
    RecordingHook hook;
    EXPECT_EQ(copy(&hook), destination);
    EXPECT_EQ(to->files["/out/song.bin"], bytes(100000));
    EXPECT_EQ(from->lastReadMode, 5);
    EXPECT_EQ(to->lastWriteMode, 2);
    const std::vector<std::string> expected = {"begin",         "min 0",        "max 100000",
                                               "value 0",       "text Copying File: song.bin",
                                               "value 65536",   "value 100000", "end"};
    EXPECT_EQ(hook.calls, expected);
    EXPECT_EQ(hook.getCancelFlag(), nullptr) << "the lent flag is taken back";
    EXPECT_EQ(from->openCount + to->openCount, 0) << "both streams closed";
}

TEST_F(CopyBetweenTest, EmptySourceCopiesWithoutTouchingTheHook)
{
    from->files["/in/song.bin"] = {};
    RecordingHook hook;
    EXPECT_EQ(copy(&hook), destination);
    EXPECT_TRUE(to->files.count("/out/song.bin"));
    EXPECT_TRUE(hook.calls.empty());
}

TEST_F(CopyBetweenTest, HugeSourceScalesValuesIntoThirtyOneBits)
{
    // 5 GB: 5368709120 / 2147483647 + 1 = 3 steps.
    from->files["/in/song.bin"] = bytes(70000);
    from->reportedSize = 5368709120LL;
    RecordingHook hook;
    EXPECT_EQ(copy(&hook), destination);
    ASSERT_GE(hook.calls.size(), 7u);
    EXPECT_EQ(hook.calls[2], "max 1789569706");
    EXPECT_EQ(hook.calls[5], "value 21845");  // 65536 / 3
    EXPECT_EQ(hook.calls[6], "value 23333");  // 70000 / 3
}

TEST_F(CopyBetweenTest, StepOfTheHookIsKeptForHugeSources)
{
    from->files["/in/song.bin"] = bytes(1000);
    from->reportedSize = 5368709120LL;
    RecordingHook hook;
    hook.setStep(1024);
    EXPECT_EQ(copy(&hook), destination);
    EXPECT_EQ(hook.calls[2], "max 5242880");
}

TEST_F(CopyBetweenTest, ExistingDestinationStaysWithoutOverwrite)
{
    from->files["/in/song.bin"] = bytes(10);
    to->files["/out/song.bin"] = {1, 2, 3};
    EXPECT_EQ(copy(nullptr), nullptr);
    EXPECT_EQ(to->files["/out/song.bin"], (std::vector<uint8>{1, 2, 3}));
    EXPECT_EQ(copy(nullptr, true), destination);
    EXPECT_EQ(to->files["/out/song.bin"], bytes(10));
}

TEST_F(CopyBetweenTest, MissingSourceFailsBeforeOpening)
{
    EXPECT_EQ(copy(nullptr), nullptr);
    EXPECT_TRUE(to->files.empty());
}

TEST_F(CopyBetweenTest, FailuresRemoveThePartialDestination)
{
    struct Case
    {
        const char* what;
        int64 failReadAt;
        bool refuseWrites;
        bool failClose;
    };
    const Case cases[] = {
        {"a read error is no end of file", 65536, false, false},
        {"a read error at once", 0, false, false},
        {"a short write", -1, true, false},
        {"a close that loses buffered bytes", -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        from->files["/in/song.bin"] = bytes(100000);
        from->failReadAt = c.failReadAt;
        to->refuseWrites = c.refuseWrites;
        to->failClose = c.failClose;
        EXPECT_EQ(copy(nullptr), nullptr);
        EXPECT_EQ(to->files.count("/out/song.bin"), 0u);
        EXPECT_EQ(from->openCount + to->openCount, 0);
    }
}

TEST_F(CopyBetweenTest, CancelRemovesTheDestinationAndKeepsTheCallersFlag)
{
    from->files["/in/song.bin"] = bytes(200000);
    RecordingHook hook;
    bool callersFlag = false;
    hook.setCancelFlag(&callersFlag);
    hook.cancelAfterValues = 1;
    EXPECT_EQ(copy(&hook), nullptr);
    EXPECT_TRUE(callersFlag);
    EXPECT_EQ(hook.getCancelFlag(), &callersFlag);
    EXPECT_EQ(to->files.count("/out/song.bin"), 0u);
    EXPECT_EQ(hook.calls.back(), "end");
    EXPECT_EQ(hook.getDepth(), 0);
}

TEST_F(CopyBetweenTest, CancelThroughTheLentFlag)
{
    from->files["/in/song.bin"] = bytes(200000);
    RecordingHook hook;
    hook.cancelAfterValues = 2;
    EXPECT_EQ(copy(&hook), nullptr);
    EXPECT_EQ(hook.getCancelFlag(), nullptr);
    EXPECT_EQ(to->files.count("/out/song.bin"), 0u);
}

TEST(FFileSystemTest, BaseAnswersNothingButCopiesThroughItself)
{
    auto* system = new FFileSystem;
    FPath path("/a", FPath::kFile);
    FString name("a/b");
    EXPECT_EQ(system->openForRead(&path, 0, nullptr), nullptr);
    EXPECT_EQ(system->openForWrite(&path, 0, nullptr), nullptr);
    EXPECT_FALSE(system->closeStream(nullptr));
    EXPECT_FALSE(system->fileExists(&path));
    EXPECT_FALSE(system->createFolder(&path));
    EXPECT_TRUE(system->getFileDates(&path, nullptr, nullptr));
    EXPECT_EQ(system->getFileSize(&path), 0);
    EXPECT_EQ(system->reservedOperation(), 0);
    EXPECT_TRUE(system->makeValidFileName(name, 0));
    EXPECT_STREQ(name.text(), "a/b");
    EXPECT_EQ(system->newIterator(&path, true), nullptr);
    EXPECT_EQ(system->countEntries(&path, true, true, nullptr), 0);
    EXPECT_EQ(system->copyFile(&path, &path, nullptr, nullptr), nullptr);
    system->release();
}

TEST(FFileSystemTest, RegisteredClasses)
{
    FClassRegistry* registry = FClassRegistry::instance();
    EXPECT_EQ(registry->createInstance("FFileSystem"), nullptr) << "no factory";
    CmObject* iterator = registry->createInstance("FFileIterator");
    ASSERT_NE(iterator, nullptr);
    auto* lister = static_cast<FFileIterator*>(iterator);
    EXPECT_EQ(lister->getFolder(), nullptr);
    EXPECT_EQ(lister->next(), nullptr);
    EXPECT_EQ(lister->current(), nullptr);
    iterator->release();
}

TEST(FFileSystemTest, CountEntriesOfARealFolder)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    folder.write("one.txt", "12345");
    folder.write("two.txt", "123");
    std::filesystem::create_directory(folder.path() / "empty");
    std::filesystem::create_directory(folder.path() / "full");
    folder.write("full/three.txt", "1234567");
    FNPath path((folder.path().string() + "/").c_str(), FPath::kFolder);
    FNFileSystem* system = FNFileSystem::getInstance();

    EXPECT_EQ(system->countEntries(&path, false, false, nullptr), 2);
    EXPECT_EQ(system->countEntries(&path, true, false, nullptr), 4);
    int64 total = 0;
    EXPECT_EQ(system->countEntries(&path, false, true, &total), 3);
    EXPECT_EQ(total, 15);
    EXPECT_EQ(system->countEntries(&path, true, true, nullptr), 5);
}

}  // namespace
