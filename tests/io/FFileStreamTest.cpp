/*
 * Runs the same checks over buffered stdio and over a plain descriptor, then covers what needs a
 * particular state or only one of them. Each parameterized test opens its files through the
 * fixture, which picks the backend, works in a fresh folder and reads the file back, usually after
 * closing, to see what really reached the disk. CountingHook stands in for a progress display and
 * can cancel a transfer. Streams are reference counted, so every test releases its own, and a hook
 * on the stack must outlive the stream that uses it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/FClassRegistry.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FFileStream.h"
#include "io/FNPath.h"
#include "io/FileError.h"
#include "io/FileTestFolder.h"

namespace {

using tw::platform::DescriptorAccess;

// The byte at offset n is 'a' + n % 26, so a single byte tells where a read took place: 96 % 26 is
// 18, which is 's'.
std::string letters(int32 count)
{
    std::string text;
    for (int32 i = 0; i < count; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// F_GETFD only asks for the descriptor's flags and changes nothing; it fails once the number no
// longer names an open file.
bool descriptorIsOpen(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) != -1;
}

// A hook with a value of its own, that cancels once the value passes a limit.
class CountingHook : public UProgressHook
{
public:
    // Hands out the address of the hook's own flag. A copied hook would still point to the flag of
    // the first one, so hooks are used in place.
    explicit CountingHook(int32 limit = INT32_MAX) : limit(limit) { setCancelFlag(&canceled); }
    void setValue(int32 newValue) override
    {
        value = newValue;
        // The limit itself is still allowed: with 3000, the value 3001 is the first to cancel. The
        // flag is never taken back here.
        if (value > limit)
            canceled = true;
    }
    int32 getValue() const override { return value; }

    bool canceled = false;
    int32 value = 0;
    int32 limit;
};

// The behaviour both kinds of open file share: buffered stdio and a plain
// descriptor, each over a real file in a fresh temporary folder.
enum class Backend
{
    Stdio,
    Descriptor,
};

class FFileStreamBackendTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The file, created or emptied, open for reading and writing.
    FFileStream* openForUpdate(const std::string& name)
    {
        const std::string path = folder.file(name);
        if (GetParam() == Backend::Stdio)
            return FileTestFolder::openStdio(path, "wb+", FFileStream::kModeUpdate);
        return FileTestFolder::openDescriptor(path, DescriptorAccess::CreateReadWrite);
    }

    FFileStream* openForReading(const std::string& path)
    {
        if (GetParam() == Backend::Stdio)
            return FileTestFolder::openStdio(path, "rb");
        return FileTestFolder::openDescriptor(path, DescriptorAccess::Read);
    }

    FileTestFolder folder;
};

INSTANTIATE_TEST_SUITE_P(Files, FFileStreamBackendTest, ::testing::Values(Backend::Stdio, Backend::Descriptor),
                         [](const auto& param) { return param.param == Backend::Stdio ? "Stdio" : "Descriptor"; });

TEST_P(FFileStreamBackendTest, WritesReadsBackAndReachesTheEnd)
{
    FFileStream* stream = openForUpdate("data");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->isOpen());
    const std::string text = letters(3000);
    EXPECT_EQ(stream->writeRaw(text.data(), 3000), 3000);
    EXPECT_EQ(stream->tell(), 3000);
    EXPECT_EQ(stream->getSize(), 3000);
    EXPECT_EQ(stream->tell(), 3000) << "getSize keeps the position";

    stream->rewind();
    std::string back(3100, '\0');
    // Asking for more than is left gives a short count, not a failure. The next read returns 0 and
    // still records no error, which keeps the end of the file apart from a failed read.
    EXPECT_EQ(stream->readRaw(back.data(), 3100), 3000);
    EXPECT_EQ(back.substr(0, 3000), text);
    EXPECT_TRUE(stream->isEof());
    EXPECT_EQ(stream->readRaw(back.data(), 10), 0);
    EXPECT_FALSE(stream->hasError());

    EXPECT_TRUE(stream->close());
    EXPECT_FALSE(stream->isOpen());
    EXPECT_EQ(folder.read("data"), text);
    stream->release();
}

TEST_P(FFileStreamBackendTest, SeeksInEveryMode)
{
    const std::string path = folder.write("data", letters(100));
    FFileStream* stream = openForReading(path);
    ASSERT_NE(stream, nullptr);
    // The cases run in order on one stream, and each successful one reads a byte, which moves the
    // position on by one. After 10 the stream stands at 11, so +5 gives 16; after 96 it stands at
    // 97, so -10 gives 87.
    const struct
    {
        int64 position;
        int32 mode;
        int64 expected;
        char byte;
    } cases[] = {
        {10, FStreamer::kSeekSet, 10, 'k'},
        {5, FStreamer::kSeekCurrent, 16, 'q'},  // after the byte read at 10
        {-4, FStreamer::kSeekEnd, 96, 's'},
        {-10, FStreamer::kSeekCurrent, 87, 'j'},
        {3, 7, 3, 'd'},  // unknown modes count from the start
        {-1, FStreamer::kSeekSet, -1, 0},
    };
    for (const auto& c : cases) {
        const int64 result = stream->seek(c.position, c.mode);
        EXPECT_EQ(result, c.expected) << c.position << " mode " << c.mode;
        if (result < 0)
            continue;
        char byte = 0;
        EXPECT_EQ(stream->readRaw(&byte, 1), 1);
        EXPECT_EQ(byte, c.byte);
    }
    int64 position = 0;
    // Origin 2 counts from the end, so the result is 100 + 2 = 102. Going past the end is allowed,
    // and the return value is a status while the position comes back through the pointer.
    EXPECT_EQ(stream->seek(2, 2, &position), 0);  // the IBStream face over the same position
    EXPECT_EQ(position, 102);
    stream->release();
}

TEST_P(FFileStreamBackendTest, TruncateCutsTheFileEvenWithBufferedBytes)
{
    FFileStream* stream = openForUpdate("data");
    ASSERT_NE(stream, nullptr);
    const std::string text = letters(100);
    ASSERT_EQ(stream->writeRaw(text.data(), 100), 100);
    // With stdio the 100 bytes may still sit in the buffer. They have to be dealt with before the
    // cut, or a later flush would write them out again behind it; the check after closing would
    // show that.
    EXPECT_TRUE(stream->truncate(10));
    EXPECT_EQ(stream->getSize(), 10);
    EXPECT_FALSE(stream->truncate(-1));
    EXPECT_TRUE(stream->close());
    stream->release();
    EXPECT_EQ(folder.read("data"), text.substr(0, 10));
}

TEST_P(FFileStreamBackendTest, AFailedReadIsAFailureForEveryCopy)
{
    // Reading a folder fails in the operating system, not at an end of file.
    FFileStream* failing = openForReading(folder.path().string());
    ASSERT_NE(failing, nullptr);
    FFileStream* destination = openForUpdate("copy");
    ASSERT_NE(destination, nullptr);

    char byte = 0;
    // A failed read gives -1, where the end of the file gives 0. The copies below depend on the
    // difference: taking -1 for an end would report an empty but successful copy.
    EXPECT_EQ(failing->readRaw(&byte, 1), -1);
    EXPECT_TRUE(failing->hasError());
    EXPECT_EQ(failing->getError(true), EISDIR);
    FString text;
    failing->getErrorText(text);
    EXPECT_FALSE(text.isEmpty());

    EXPECT_FALSE(failing->copyTo(destination));
    EXPECT_FALSE(failing->copyTo(destination, 10));
    EXPECT_FALSE(destination->copyFrom(failing));
    EXPECT_FALSE(destination->copyFrom(failing, 10));
    EXPECT_EQ(destination->getSize(), 0);
    failing->release();
    destination->release();
}

TEST_P(FFileStreamBackendTest, CopiesWholeAndCountedBetweenFiles)
{
    const std::string text = letters(2500);
    const std::string path = folder.write("source", text);
    FFileStream* source = openForReading(path);
    FFileStream* whole = openForUpdate("whole");
    FFileStream* counted = openForUpdate("counted");
    ASSERT_TRUE(source && whole && counted);

    source->seek(700, FStreamer::kSeekSet);
    // Without a count the copy starts at the beginning, so the seek to 700 has no effect. With a
    // count it starts at the current position: 100 + 1500 = 1600, which leaves 900 of the 2500
    // bytes.
    EXPECT_TRUE(source->copyTo(whole));  // from the start, wherever the source stands
    source->seek(100, FStreamer::kSeekSet);
    EXPECT_TRUE(source->copyTo(counted, 1500));
    EXPECT_EQ(source->tell(), 1600);
    EXPECT_FALSE(source->copyTo(counted, 1000)) << "only 900 bytes are left";
    EXPECT_TRUE(whole->isEqualContent(source));
    for (FFileStream* stream : {source, whole, counted})
        stream->release();
    EXPECT_EQ(folder.read("whole"), text);
    // The failed copy may have added some of the remaining bytes, so only the first 1500 are
    // compared.
    EXPECT_EQ(folder.read("counted").substr(0, 1500), text.substr(100, 1500));
}

TEST_P(FFileStreamBackendTest, CloneSharesTheFileWhichClosesOnce)
{
    const std::string path = folder.write("data", letters(20));
    FFileStream* original = openForReading(path);
    ASSERT_NE(original, nullptr);
    // The number is noted while the stream exists, since it is needed after the original is
    // released. A stdio stream supplies it through its FILE, the other backend directly.
    const int descriptor = original->getFile() ? ::fileno(original->getFile()) : original->getDescriptor();

    original->setFileType(FFileType("Data", nullptr, "dat", nullptr));
    original->byteOrder = FStreamer::kBigEndian;
    auto* clone = static_cast<FFileStream*>(original->clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->isA("FFileStream"));
    EXPECT_STREQ(clone->getFileType().getDosType().text(), "dat");
    EXPECT_EQ(clone->byteOrder, FStreamer::kBigEndian);
    char bytes[4] = {};
    EXPECT_EQ(original->readRaw(bytes, 4), 4);
    original->release();
    EXPECT_TRUE(descriptorIsOpen(descriptor)) << "the clone still holds the file";

    EXPECT_EQ(clone->tell(), 4) << "one shared position";
    EXPECT_EQ(clone->readRaw(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "efgh");
    // Closing through any one of the sharing streams closes the file itself; the release that
    // follows finds nothing left to close.
    EXPECT_TRUE(clone->close());
    EXPECT_FALSE(descriptorIsOpen(descriptor));
    clone->release();
}

TEST_P(FFileStreamBackendTest, ACancelledHookStopsTransfersAndCopies)
{
    const std::string text = letters(8000);
    const std::string path = folder.write("source", text);
    FFileStream* source = openForReading(path);
    FFileStream* destination = openForUpdate("copy");
    ASSERT_TRUE(source && destination);

    CountingHook stopAtOnce(-1);
    // Sets the flag by hand, so the transfers are already cancelled before the first byte. They
    // report -1, as for a failure, and not 0.
    stopAtOnce.canceled = true;
    destination->setProgress(&stopAtOnce);
    char byte = 'x';
    EXPECT_EQ(destination->writeRaw(&byte, 1), -1);
    EXPECT_EQ(destination->readRaw(&byte, 1), -1);
    EXPECT_EQ(destination->getSize(), 0) << "a cancelled write touches nothing";
    // The destination's hook is removed so that only the source's hook can stop the copy below.
    destination->setProgress(nullptr);

    CountingHook stopMidway(3000);
    source->setProgress(&stopMidway);
    // The copy has to work in pieces and look at the flag between them: some bytes arrive before
    // the value passes 3000, and the rest never does.
    EXPECT_FALSE(source->copyTo(destination));
    EXPECT_TRUE(stopMidway.canceled);
    const int64 copied = destination->getSize();
    EXPECT_GT(copied, 0);
    EXPECT_LT(copied, 8000);
    source->release();
    destination->release();
}

TEST(FFileStreamTest, ProgressFollowsTransfersAndSeeks)
{
    FileTestFolder folder;
    FFileStream* stream = FileTestFolder::openStdio(folder.write("data", letters(100)), "rb");
    ASSERT_NE(stream, nullptr);
    CountingHook hook;
    stream->setProgress(&hook);
    char bytes[200];
    EXPECT_EQ(stream->readRaw(bytes, 30), 30);
    EXPECT_EQ(hook.value, 30);
    EXPECT_EQ(stream->readRaw(bytes, 200), 70);
    // The second read delivers 70 bytes, but the hook advances by the 200 requested: 30 + 200 =
    // 230. The seeks from the start and from the current position correct the value again, to 40
    // and then to 40 - 15 = 25.
    EXPECT_EQ(hook.value, 230) << "counts the bytes asked for";
    stream->seek(-10, FStreamer::kSeekEnd);
    EXPECT_EQ(hook.value, 230) << "seeking from the end leaves the value";
    stream->seek(40, FStreamer::kSeekSet);
    EXPECT_EQ(hook.value, 40);
    stream->seek(-15, FStreamer::kSeekCurrent);
    EXPECT_EQ(hook.value, 25);
    stream->rewind();
    EXPECT_EQ(hook.value, 0);
    stream->release();
}

TEST(FFileStreamTest, UpdateModeSwitchesFromWritingToReadingWithoutASeek)
{
    FileTestFolder folder;
    const std::string path = folder.write("data", letters(20));
    FFileStream* stream = FileTestFolder::openStdio(path, "rb+", FFileStream::kModeUpdate);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->writeRaw("0123456789", 10), 10);
    char bytes[5] = {};
    // C stdio requires a flush or a reposition between writing and reading on one FILE, so the
    // stream must do that itself. Digits replace offsets 0 to 9, the read takes 10 to 14, and "XY"
    // replaces 15 and 16, leaving "rst".
    EXPECT_EQ(stream->readRaw(bytes, 5), 5);
    EXPECT_EQ(std::string(bytes, 5), "klmno");
    EXPECT_EQ(stream->writeRaw("XY", 2), 2);
    stream->release();
    EXPECT_EQ(folder.read("data"), "0123456789klmnoXYrst");
}

TEST(FFileStreamTest, NothingOpenReadsWritesAndSeeksNothing)
{
    CmObject* created = FClassRegistry::instance()->createInstance("FFileStream");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isKindOf("FStream"));
    auto* stream = static_cast<FFileStream*>(created);
    char byte = 0;
    EXPECT_FALSE(stream->isOpen());
    // With no file open, reads and writes report 0 bytes and not -1, while positions are -1.
    // Closing succeeds, as there is nothing to lose.
    EXPECT_EQ(stream->readRaw(&byte, 1), 0);
    EXPECT_EQ(stream->writeRaw(&byte, 1), 0);
    EXPECT_EQ(stream->seek(0, FStreamer::kSeekSet), -1);
    EXPECT_EQ(stream->tell(), -1);
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_TRUE(stream->isEof());
    EXPECT_FALSE(stream->truncate(0));
    EXPECT_EQ(stream->getPath(), nullptr);
    EXPECT_TRUE(stream->close());
    stream->release();
}

TEST(FFileStreamTest, StreamAndCloneEachReleaseTheirPathReference)
{
    auto* path = new FNPath("/tmp/x", FPath::kFile);
    auto* stream = new FFileStream(5);
    // setPath takes over a reference instead of adding one, so the caller adds it first. The count
    // goes from 1 to 2 here and to 3 with the clone; each stream gives one back and the test's own
    // remains.
    path->addRef();  // the opener's reference for the stream
    stream->setPath(path);
    auto* clone = static_cast<FFileStream*>(stream->clone());
    EXPECT_EQ(path->getRefCount(), 3);
    EXPECT_EQ(clone->getPath(), path);
    EXPECT_EQ(clone->getMode(), 5);
    stream->release();
    clone->release();
    EXPECT_EQ(path->getRefCount(), 1);
    path->release();
}

TEST(FFileStreamTest, ErrorsKeepTheFirstUntilCleared)
{
    auto* stream = new FFileStream;
    EXPECT_FALSE(stream->hasError());
    stream->setError(0);
    EXPECT_FALSE(stream->hasError());
    stream->setError(EIO);
    // The later error is dropped, because the first one usually names the cause. True asks for the
    // system's code, false for the library's own.
    stream->setError(ENOSPC);
    EXPECT_EQ(stream->getError(true), EIO);
    EXPECT_EQ(stream->getError(false), kFileErrorReadWrite);
    FString text;
    stream->getErrorText(text);
    EXPECT_STREQ(text.text(), "A reading/writing error occurred. This disk is not working normaly.");
    stream->clearError();
    EXPECT_FALSE(stream->hasError());
    stream->release();
}

TEST(FFileStreamTest, FailedFlushIsRecordedAndCloseReportsIt)
{
    // Writes to this device fail with ENOSPC although opening it succeeds, which gives a full disk
    // on demand. Where it is absent or not writable, the test is skipped.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not available";
    FFileStream* stream = FileTestFolder::openStdio("/dev/full", "wb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->writeRaw("0123456789", 10), 10) << "still in the buffer";
    stream->flush();
    EXPECT_EQ(stream->getError(true), ENOSPC);
    // The first failure is cleared, so the result of close() must come from its own attempt to
    // write the second ten bytes.
    stream->clearError();
    EXPECT_EQ(stream->writeRaw("0123456789", 10), 10);
    EXPECT_FALSE(stream->close()) << "the bytes could not be written";
    stream->release();
}

TEST(FFileStreamTest, FormatsByteSizes)
{
    // The unit changes only above 1024, not at it: 1024 stays in Bytes and 1024 * 1024 reads
    // "1024.00 KB", while 1536 KB becomes "1.50 MB". GB is the largest unit, so 5 * 1024 GB stays
    // "5120.00 GB". Negative sizes count as 0.
    const struct
    {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0 Bytes"},
        {512, "512 Bytes"},
        {1024, "1024 Bytes"},
        {2048, "2.00 KB"},
        {1536.0 * 1024, "1.50 MB"},
        {1024.0 * 1024, "1024.00 KB"},
        {3.0 * 1024 * 1024 * 1024, "3.00 GB"},
        {5.0 * 1024 * 1024 * 1024 * 1024, "5120.00 GB"},
        {9.2e18, "8568167686.46 GB"},
        {-5, "0 Bytes"},
    };
    for (const auto& c : cases) {
        // The buffer has to hold the longest result; the 9.2e18 case needs 17 bytes including the
        // terminator.
        char text[kByteSizeTextSize];
        formatByteSize(c.bytes, text);
        EXPECT_STREQ(text, c.text) << c.bytes;
    }
}

}  // namespace
