/*
 * Drives the native file system object against a real temporary folder, usually by doing one
 * operation and then checking its return value, the disk and the change messages it caused. The
 * fixture holds the folder, the global file system instance and the paths it hands out, so a path
 * made inside an expression stays alive until the test ends. Change messages are queued, so a
 * recorder has to exist before the operation and is asked with take() afterwards. Tests that need
 * a second device or extended attributes skip themselves where the machine has none. The last
 * groups cover names, error texts and the component interface, whose calls answer with small
 * integers instead of bool.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/FMessenger.h"
#include "gui/values/CmTime.h"
#include "io/FFileStream.h"
#include "io/FNFileSystem.h"
#include "io/FNMonitor.h"
#include "io/FNPath.h"
#include "io/FUrl.h"
#include "io/FileError.h"
#include "io/FileSystemChange.h"
#include "io/FileTestFolder.h"
#include "io/IFileSystemListener.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/Volumes.h"

namespace {

namespace fs = std::filesystem;

// getFullPath() fills an FString given by the caller. The text is copied into a std::string, so it
// outlives that local and can be compared by value.
std::string fullOf(FPath* path)
{
    FString text;
    path->getFullPath(text);
    return text.text();
}

// Packs four characters into one number, the first in the highest byte: "TEST" gives 0x54455354.
// The parameter type accepts just literals of four characters plus the terminator; any other
// length does not compile.
constexpr uint32 fourCC(const char (&code)[5])
{
    // Each char passes through uint8 first. A plain char may be signed, and a code above 0x7F
    // would then fill the higher bytes with ones when widened.
    return (uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16) | (uint32(uint8(code[2])) << 8) |
           uint8(code[3]);
}

// Hears the "PathChanged" messages the file system posts, once the
// messenger delivers them.
class ChangeRecorder : public IFileSystemListener
{
public:
    // Registering for "/" is enough to hear changes several levels down in the test folder.
    // Pending messages are delivered before addListener(); after it they would end up in this
    // recorder's list.
    ChangeRecorder() : root(new FNPath("/", FPath::kFolder))
    {
        deliver();  // whatever earlier tests left behind
        FNMonitor::getMonitor()->addListener(this, root);
    }
    ~ChangeRecorder()
    {
        // The monitor is asked for again and tested, so the recorder can also be destroyed when
        // there is no monitor.
        if (FNMonitor* monitor = FNMonitor::getMonitor())
            monitor->removeListener(this, nullptr);
        // Gives up the path made in the constructor, after the listener has been removed.
        root->release();
    }
    // The monitor is given this object's address and the destructor releases root, so a copy would
    // not be registered and would release root a second time.
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    // Flattens a change into its kind and one string, so nothing points into the message after the
    // call. Renaming old.txt to new.txt becomes {4, "<folder>/new.txt <- <folder>/old.txt"};
    // without an old path the arrow is left out.
    void onFileSystemChange(FileSystemChange* change) override
    {
        std::string old = change->getOldPath() ? fullOf(change->getOldPath()) : "";
        changes.push_back({change->getKind(), fullOf(change->getPath()) + (old.empty() ? "" : " <- " + old)});
    }

    // Delivers what is pending and hands out what arrived since last time.
    std::vector<std::pair<int32, std::string>> take()
    {
        deliver();
        return std::exchange(changes, {});
    }

private:
    static void deliver() { FMessenger::instance()->processMessages(); }

    FNPath* root;
    // Entries in the order of delivery. The tests expect kind 1 for a new file or folder, 2 for a
    // removed one and 4 for a rename.
    std::vector<std::pair<int32, std::string>> changes;
};

// GoogleTest builds a new fixture for each test, so the folder object and the list of paths are
// never shared. The file system is the process-wide instance, and a setting changed on it lasts
// beyond the test unless it is put back.
class FNFileSystemTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no test works with an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Full path of a name in the test folder, in the same form that fullOf() gives, so the two can
    // be compared directly.
    std::string text(const std::string& name) const { return folder.file(name); }
    // A native path in the test folder, released with the fixture.
    FNPath* path(const std::string& name, int16 kind = FPath::kFile)
    {
        // Two calls with the same name give two separate objects. A test that checks how an
        // operation changed a path must therefore keep the pointer instead of calling path()
        // again.
        auto* made = new FNPath(text(name).c_str(), kind);
        held.push_back(made);
        return made;
    }
    // A test must not release what path() gave it, because this loop does so for everything in
    // held.
    ~FNFileSystemTest() override
    {
        for (FNPath* each : held)
            each->release();
    }

    // True only if opening, writing and closing all worked. closeStream() stands first in the
    // return expression, so a short write still closes the stream instead of being skipped by &&.
    // The default mode 2 is one whose close announces the file; mode 0 announces nothing.
    bool write(FNPath* target, const std::string& content, int32 mode = 2)
    {
        FStream* stream = system->openForWrite(target, mode, nullptr);
        if (!stream)
            return false;
        const bool written = stream->writeRaw(content.data(), static_cast<int64>(content.size())) ==
                             static_cast<int64>(content.size());
        return system->closeStream(stream) && written;
    }

    FileTestFolder folder;
    // Borrowed global instance; the fixture takes no reference and releases none.
    FNFileSystem* system = FNFileSystem::getInstance();
    std::vector<FNPath*> held;
};

// ---- the instance --------------------------------------------------------------------

TEST(FNFileSystemInstanceTest, NewestInstanceIsGlobalUntilItGoes)
{
    FNFileSystem* own = FNFileSystem::getInstance();
    ASSERT_NE(own, nullptr);
    // Construction alone makes this object the global instance. It has to be given up before the
    // test ends, so that own is back in place for the tests that follow.
    auto* passing = new FNFileSystem;
    EXPECT_EQ(FNFileSystem::getInstance(), passing);
    CmObject* copy = passing->clone();
    EXPECT_EQ(FNFileSystem::getInstance(), passing) << "a clone never becomes global";
    copy->decRef();
    passing->decRef();
    EXPECT_EQ(FNFileSystem::getInstance(), own);
}

// Both interface ids lead to the same face. addRef() and then release() answer 1 both times, where
// a real counter would have moved between the two calls.
TEST(FNFileSystemInstanceTest, FacesCountNoReferences)
{
    FNFileSystem* system = FNFileSystem::getInstance();
    void* face = nullptr;
    ASSERT_EQ(system->queryInterface(IFileSystem::iid.bytes(), &face), 0);
    // The result is a void pointer, so it must be compared with the address of the interface part.
    // That address can differ from the object's own when a class has several bases, and the cast
    // makes the adjustment.
    EXPECT_EQ(face, static_cast<IFileSystem2*>(system));
    ASSERT_EQ(system->queryInterface(IFileSystem2::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<IFileSystem2*>(system));
    EXPECT_EQ(static_cast<IFileSystem2*>(face)->addRef(), 1);
    EXPECT_EQ(static_cast<IFileSystem2*>(face)->release(), 1);
    EXPECT_TRUE(system->isKindOf("FFileSystem"));
    EXPECT_TRUE(system->isA("FNFileSystem"));
}

// ---- streams -------------------------------------------------------------------------

TEST_F(FNFileSystemTest, WritingCreatesMissingFoldersAndAnnouncesEach)
{
    ChangeRecorder recorder;
    FNPath* file = path("a/b/c.txt");
    ASSERT_TRUE(write(file, "hello"));
    EXPECT_EQ(folder.read("a/b/c.txt"), "hello");
    // Folders are announced from the outside in and the file comes last. Comparing whole vectors
    // also fails on an extra or repeated message.
    const std::vector<std::pair<int32, std::string>> expected = {
        {1, text("a")}, {1, text("a/b")}, {1, text("a/b/c.txt")}};
    EXPECT_EQ(recorder.take(), expected);
}

// The file lies directly in the existing folder, so no newly made folder can add a message of its
// own.
TEST_F(FNFileSystemTest, WriteOnlyStreamsAnnounceNothingOnClose)
{
    ChangeRecorder recorder;
    ASSERT_TRUE(write(path("plain.txt"), "x", 0));
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(FNFileSystemTest, OpeningForWriteEmptiesTheFileInEveryMode)
{
    for (const int32 mode : {0, 2, 0x20, 0x22}) {
        SCOPED_TRACE(mode);
        // Puts the long content back in every round, since the round before left just "ab".
        folder.write("old.txt", "0123456789");
        ASSERT_TRUE(write(path("old.txt"), "ab", mode));
        // The new content is shorter than the old one, so a file that was not emptied would read
        // back as "ab23456789".
        EXPECT_EQ(folder.read("old.txt"), "ab");
    }
}

TEST_F(FNFileSystemTest, StreamsCarryTheirPathAndMode)
{
    FNPath* file = path("song.fxp");
    auto* stream = static_cast<FFileStream*>(system->openForWrite(file, 0x22, nullptr));
    ASSERT_NE(stream, nullptr);
    // Compares addresses: the stream refers to the caller's path object itself, not to an equal
    // copy.
    EXPECT_EQ(stream->getPath(), file);
    EXPECT_EQ(stream->getMode(), 0x22);
    EXPECT_GE(stream->getDescriptor(), 0);
    EXPECT_EQ(stream->writeRaw("abcd", 4), 4);
    EXPECT_EQ(system->getStreamSize(stream), 4);
    EXPECT_TRUE(system->closeStream(stream));
    // The size is asked for by two routes, through the open stream above and through the path
    // after closing.
    EXPECT_EQ(system->getFileSize(file), 4);
}

TEST_F(FNFileSystemTest, ReadingAFolderFailsThoughItExists)
{
    // Made with the default kind kFile, although a folder of that name is created next. The last
    // check sees the kind corrected on this same object, so it has to come after folderExists().
    FNPath* sub = path("sub");
    fs::create_directory(text("sub"));
    EXPECT_EQ(system->openForRead(sub, 0, nullptr), nullptr);
    EXPECT_TRUE(system->fileExists(sub));
    EXPECT_TRUE(system->folderExists(sub));
    EXPECT_TRUE(sub->isFolder()) << "folderExists settles the kind";
}

TEST_F(FNFileSystemTest, OpenFailuresPassTheSystemError)
{
    int32 error = 0;
    EXPECT_EQ(system->openForRead(path("missing"), 0, &error), nullptr);
    EXPECT_EQ(error, ENOENT);
    // Cleared so that the second check cannot pass on the value left by the first open.
    error = 0;
    EXPECT_EQ(system->openForRead(path("missing"), 0x20, &error), nullptr);
    EXPECT_EQ(error, ENOENT);
    // A plain FPath is refused for reading and for writing, even though its text is a valid native
    // path.
    FPath notNative(text("x").c_str(), FPath::kFile);
    EXPECT_EQ(system->openForRead(&notNative, 0, nullptr), nullptr);
    EXPECT_EQ(system->openForWrite(&notNative, 0, nullptr), nullptr);
    // Closing null counts as success.
    EXPECT_TRUE(system->closeStream(nullptr));
}

TEST_F(FNFileSystemTest, ReadsWhatWasWrittenInBothModes)
{
    folder.write("data.bin", "abcdef");
    for (const int32 mode : {0, 0x20, 5}) {
        SCOPED_TRACE(mode);
        FStream* stream = system->openForRead(path("data.bin"), mode, nullptr);
        ASSERT_NE(stream, nullptr);
        // The zeroed buffer leaves a terminator behind the six bytes read, which EXPECT_STREQ
        // needs. Asking for 16 bytes and getting 6 also shows that a short read returns the number
        // of bytes it found.
        char buffer[16] = {};
        EXPECT_EQ(stream->readRaw(buffer, sizeof buffer), 6);
        EXPECT_STREQ(buffer, "abcdef");
        EXPECT_TRUE(system->closeStream(stream));
    }
}

TEST_F(FNFileSystemTest, CreatorCodeGoesToEveryNewFile)
{
    // Probes whether attributes can be stored here and also read back. The two can fail
    // separately, so both are tried before anything is expected of the file system.
    FNPath* probe = path("probe.zzq");
    ASSERT_TRUE(write(probe, "x"));
    if (!tw::platform::setTypeAndCreator(text("probe.zzq").c_str(), fourCC("TEST"), fourCC("TEST"))) {
        GTEST_SKIP() << "no extended attributes here";
    }
    uint32 type = 0;
    uint32 creator = 0;
    if (!tw::platform::getTypeAndCreator(text("probe.zzq").c_str(), type, creator))
        GTEST_SKIP() << "the file system drops extended attributes";

    system->setCreatorCode(fourCC("TWRT"));
    const bool written = write(path("new.zzq"), "x");
    // The code is a setting of the shared instance. It is reset before the assertions, because a
    // fatal one leaves the test at once and would keep the code set for later tests.
    system->setCreatorCode(FNFileSystem::kNoCreator);
    ASSERT_TRUE(written);
    ASSERT_TRUE(tw::platform::getTypeAndCreator(text("new.zzq").c_str(), type, creator));
    EXPECT_EQ(type, fourCC("????"));
    EXPECT_EQ(creator, fourCC("TWRT"));
}

// ---- files ---------------------------------------------------------------------------

TEST_F(FNFileSystemTest, RenameAnnouncesTheOldPathAndFailureKeepsTheName)
{
    folder.write("old.txt", "x");
    FNPath* file = path("old.txt");
    ChangeRecorder recorder;
    // The new name is given without a folder. On success the path object is renamed along with the
    // file, so file now stands for new.txt.
    ASSERT_TRUE(system->renameFile(file, "new.txt"));
    EXPECT_STREQ(file->getName().text(), "new.txt");
    EXPECT_TRUE(fs::exists(text("new.txt")));
    // One message of kind 4 carries both names, whereas moveFile() gives a removal and a creation.
    const std::vector<std::pair<int32, std::string>> expected = {{4, text("new.txt") + " <- " + text("old.txt")}};
    EXPECT_EQ(recorder.take(), expected);

    FNPath* missing = path("missing.txt");
    EXPECT_FALSE(system->renameFile(missing, "other.txt"));
    EXPECT_STREQ(missing->getName().text(), "missing.txt");
}

TEST_F(FNFileSystemTest, RemoveFileAnnouncesTheRemoval)
{
    folder.write("gone.txt", "x");
    ChangeRecorder recorder;
    EXPECT_TRUE(system->removeFile(path("gone.txt")));
    EXPECT_FALSE(fs::exists(text("gone.txt")));
    // The second removal fails because the file is gone, and it announces nothing: the list below
    // has a single entry.
    EXPECT_FALSE(system->removeFile(path("gone.txt")));
    const std::vector<std::pair<int32, std::string>> expected = {{2, text("gone.txt")}};
    EXPECT_EQ(recorder.take(), expected);
}

TEST_F(FNFileSystemTest, MoveRefusesAnExistingDestination)
{
    folder.write("a.txt", "A");
    folder.write("b.txt", "B");
    EXPECT_FALSE(system->moveFile(path("a.txt"), path("b.txt"), true));
    // Both files are read back, because a refusal that had already emptied or removed one of them
    // would not show in the return value.
    EXPECT_EQ(folder.read("a.txt"), "A");
    EXPECT_EQ(folder.read("b.txt"), "B");
    EXPECT_FALSE(system->moveFile(path("missing.txt"), path("c.txt"), true));
}

TEST_F(FNFileSystemTest, MoveAdoptsTheDestination)
{
    folder.write("a.txt", "A");
    FNPath* source = path("a.txt");
    ChangeRecorder recorder;
    ASSERT_TRUE(system->moveFile(source, path("moved.txt"), true));
    // moveFile() rewrites the source object, which now names the moved file. The old place has to
    // be spelled out again for the expected list.
    EXPECT_EQ(fullOf(source), text("moved.txt"));
    EXPECT_EQ(folder.read("moved.txt"), "A");
    // The removal of the old place comes first, then the creation of the new one.
    const std::vector<std::pair<int32, std::string>> expected = {{2, text("a.txt")}, {1, text("moved.txt")}};
    EXPECT_EQ(recorder.take(), expected);
}

// A second file system to move across; /dev/shm usually is one.
class CrossDeviceMoveTest : public FNFileSystemTest
{
protected:
    void SetUp() override
    {
        // An overriding SetUp() replaces the base one, so the check of the test folder has to be
        // called explicitly.
        FNFileSystemTest::SetUp();
        struct stat here{};
        struct stat there{};
        // Places on different file systems have different st_dev numbers, and rename() cannot
        // cross between them; equal numbers would just repeat the ordinary move. The stat() calls
        // stand first in the condition, so st_dev is compared only when both structures were
        // filled.
        if (::stat(folder.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
            here.st_dev == there.st_dev || ::access("/dev/shm", W_OK) != 0)
            GTEST_SKIP() << "no second file system to move across";
        // mkdtemp() writes the name it made over the six X characters, so the pattern must be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/dev/shm/tw-move-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        other = pattern;
    }
    // Runs after a skipped or failed SetUp() as well, and other is empty then. The overload with
    // an error code keeps a failed cleanup from throwing.
    void TearDown() override
    {
        std::error_code ignored;
        if (!other.empty())
            fs::remove_all(other, ignored);
    }

    // Counterpart of path() for the second file system. The path joins the same held list, so the
    // base destructor releases it.
    FNPath* otherPath(const std::string& name)
    {
        auto* made = new FNPath((other + "/" + name).c_str(), FPath::kFile);
        held.push_back(made);
        return made;
    }

    // Folder on the second file system, without a trailing slash; empty until SetUp() has made it.
    std::string other;
};

TEST_F(CrossDeviceMoveTest, CopiesThenRemovesTheSource)
{
    folder.write("a.txt", "across");
    FNPath* source = path("a.txt");
    ASSERT_TRUE(system->moveFile(source, otherPath("b.txt"), true));
    EXPECT_FALSE(fs::exists(text("a.txt")));
    // Read with a plain stream, because folder.read() takes names relative to the test folder and
    // this file lies outside it.
    std::ifstream in(other + "/b.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "across");
    EXPECT_EQ(fullOf(source), other + "/b.txt");
}

TEST_F(CrossDeviceMoveTest, FailedCopyKeepsTheSource)
{
    folder.write("a.txt", "precious");
    // A regular file stands where the destination needs a folder, so blocker/sub cannot be made
    // and the copy must fail. The temporary stream is closed at the end of the statement, before
    // the move starts.
    std::ofstream(other + "/blocker") << "a file where a folder is needed";
    EXPECT_FALSE(system->moveFile(path("a.txt"), otherPath("blocker/sub/b.txt"), true));
    // The source may go only after a complete copy; removing it earlier would lose the content
    // here.
    EXPECT_EQ(folder.read("a.txt"), "precious");
}

TEST_F(FNFileSystemTest, CopyIntoAFolderMakesAPathOfTheSourcesName)
{
    folder.write("song.bin", "data");
    fs::create_directory(text("into"));
    FNPath* into = path("into");
    FPath* copied = system->copyFile(path("song.bin"), into, nullptr, nullptr);
    ASSERT_NE(copied, nullptr);
    // A folder as target gives a new path object, while a file as target gives back the target
    // object itself.
    EXPECT_NE(copied, into);
    EXPECT_EQ(fullOf(copied), text("into/song.bin"));
    EXPECT_EQ(folder.read("into/song.bin"), "data");
    // This path did not come from path(), so it is not in held and has to be released here.
    copied->release();

    FNPath* plainTarget = path("copy.bin");
    // The result is plainTarget itself, which held already covers; releasing it here too would be
    // one release too many.
    EXPECT_EQ(system->copyFile(path("song.bin"), plainTarget, nullptr, nullptr), plainTarget);
    EXPECT_EQ(folder.read("copy.bin"), "data");
    EXPECT_EQ(system->copyFile(path("song.bin"), plainTarget, nullptr, nullptr), nullptr) << "no overwrite";
}

TEST_F(FNFileSystemTest, CopyRefusesFoldersAndMissingTargetFolders)
{
    folder.write("song.bin", "data");
    fs::create_directory(text("sub"));
    EXPECT_EQ(system->copyFile(path("sub"), path("x"), nullptr, nullptr), nullptr);
    // A missing folder as target is refused and not created, unlike openForWrite(), which makes
    // the folders it needs.
    EXPECT_EQ(system->copyFile(path("song.bin"), path("nowhere", FPath::kFolder), nullptr, nullptr), nullptr);
    EXPECT_FALSE(fs::exists(text("nowhere")));
}

TEST_F(FNFileSystemTest, CopyCarriesTypeAndCreator)
{
    folder.write("song.bin", "data");
    // The codes are put on the source directly through the platform layer, so they can reach
    // copy.bin only by way of the copy.
    if (!tw::platform::setTypeAndCreator(text("song.bin").c_str(), fourCC("FXPa"), fourCC("TWRT")))
        GTEST_SKIP() << "no extended attributes here";
    uint32 type = 0;
    uint32 creator = 0;
    if (!tw::platform::getTypeAndCreator(text("song.bin").c_str(), type, creator))
        GTEST_SKIP() << "the file system drops extended attributes";
    ASSERT_NE(system->copyFile(path("song.bin"), path("copy.bin"), nullptr, nullptr), nullptr);
    ASSERT_TRUE(tw::platform::getTypeAndCreator(text("copy.bin").c_str(), type, creator));
    EXPECT_EQ(type, fourCC("FXPa"));
    EXPECT_EQ(creator, fourCC("TWRT"));
}

TEST_F(FNFileSystemTest, DatesAndSizes)
{
    folder.write("ten.bin", "0123456789");
    FNPath* file = path("ten.bin");
    EXPECT_EQ(system->getFileSize(file), 10);
    // A missing file gives 0, which cannot be told from the size of an empty one.
    EXPECT_EQ(system->getFileSize(path("missing")), 0);
    CmTime modified;
    CmTime created;
    ASSERT_TRUE(system->getFileDates(file, &modified, &created));
    // Seconds since 1901: a file written now lies well past 2020.
    EXPECT_GT(modified.getSeconds(), 3786825600u);
    // The bound is 43829 days of 86400 seconds, about 120 years after the start of the count.
    EXPECT_GT(created.getSeconds(), 3786825600u);
    EXPECT_FALSE(system->getFileDates(path("missing"), &modified, nullptr));
}

// ---- folders -------------------------------------------------------------------------

TEST_F(FNFileSystemTest, CreateFolderMakesEveryLevel)
{
    ChangeRecorder recorder;
    FNPath* deep = path("x/y/z", FPath::kFolder);
    EXPECT_TRUE(system->createFolder(deep));
    EXPECT_TRUE(fs::is_directory(text("x/y/z")));
    EXPECT_TRUE(system->createFolder(deep)) << "an existing folder is fine";
    // Three levels, three messages: the second createFolder() call found the folder in place and
    // added none.
    EXPECT_EQ(recorder.take().size(), 3u);
    FNPath root("/", FPath::kFolder);
    EXPECT_TRUE(system->createFolder(&root));
    FNPath relative("rel", FPath::kFolder);
    EXPECT_FALSE(system->createFolder(&relative)) << "no folder to make it in";
}

TEST_F(FNFileSystemTest, RecursiveRemovalNeverFollowsLinks)
{
    FileTestFolder outside;
    outside.write("keep.txt", "keep");
    fs::create_directories(text("tree/sub"));
    folder.write("tree/sub/f.txt", "x");
    folder.write("tree/g.txt", "y");
    // The link leads out of the tree. Removal has to delete the link as an entry; going through it
    // would take keep.txt along.
    fs::create_directory_symlink(outside.path(), text("tree/link"));

    EXPECT_FALSE(system->removeFolder(path("tree", FPath::kFolder), false)) << "not empty";
    EXPECT_TRUE(system->removeFolder(path("tree", FPath::kFolder), true));
    EXPECT_FALSE(fs::exists(text("tree")));
    EXPECT_EQ(outside.read("keep.txt"), "keep");
}

TEST_F(FNFileSystemTest, CurrentFolder)
{
    // The current folder belongs to the whole process, so it is saved here and put back before the
    // test folder goes away.
    const fs::path before = fs::current_path();
    EXPECT_TRUE(system->setCurrentFolder(path("", FPath::kFolder)));
    // The system reports the current folder with links resolved, while the path of the test folder
    // may contain one, so the expected side is made canonical.
    EXPECT_EQ(fs::current_path(), fs::canonical(folder.path()));
    fs::current_path(before);
    EXPECT_FALSE(system->setCurrentFolder(path("missing", FPath::kFolder)));
}

// ---- names and queries -----------------------------------------------------------------

TEST(FNFileSystemNamesTest, ValidFileNames)
{
    struct Case
    {
        std::string in;
        char replacement;
        std::string out;
        bool changed;
    };
    // A replacement of 0 stands for the underscore, so "a/b*c?" becomes "a_b_c_". A name of 1030
    // characters is cut to 1024, and the cut alone counts as a change. An empty name stays empty
    // and counts as unchanged.
    const Case cases[] = {
        {"a/b*c?", 0, "a_b_c_", true},
        {"abc", 0, "abc", false},
        {"a/b", '-', "a-b", true},
        {"", 0, "", false},
        {std::string(1030, 'n'), 0, std::string(1024, 'n'), true},
    };
    for (const Case& c : cases) {
        // Shortened because one of the names is 1030 characters long.
        SCOPED_TRACE(c.in.substr(0, 20));
        FString name(c.in.c_str());
        EXPECT_EQ(FNFileSystem::getInstance()->makeValidFileName(name, c.replacement), c.changed);
        EXPECT_EQ(std::string(name.text()), c.out);
    }
}

TEST(FNFileSystemNamesTest, WildcardReplacement)
{
    struct Case
    {
        const char* in;
        char replacement;
        const char* out;
        bool changed;
    };
    // With 0 each wildcard has its own substitute, * becoming x and ? becoming S, so "a*b?c" gives
    // "axbSc". A given character replaces both. The slash stays, unlike in makeValidFileName().
    const Case cases[] = {
        {"a*b?c", 0, "axbSc", true},
        {"a*b?c", '_', "a_b_c", true},
        {"a/b", 0, "a/b", false},
    };
    for (const Case& c : cases) {
        FString name(c.in);
        EXPECT_EQ(replaceFileNameWildcards(name, c.replacement), c.changed) << c.in;
        EXPECT_STREQ(name.text(), c.out);
    }
}

TEST(FNFileSystemNamesTest, NativePathsUseTheFileSystemsRules)
{
    FNPath path("/dir*/na?me", FPath::kFile);
    // setName() takes the text as one name, slash included. makeValidName(0) then replaces the
    // slash and both wildcards, which gives "a_b__".
    path.setName("a/b*?");
    EXPECT_TRUE(path.makeValidName(0));
    EXPECT_STREQ(path.getName().text(), "a_b__");
    // The folder part follows the wildcard rule instead: its slashes stay and * becomes x.
    EXPECT_STREQ(path.getDirectory().text(), "/dirx/");
    FNPath root("/", FPath::kFolder);
    // The answer depends on the text passed in, so the same object says true for "/" and false for
    // "/a".
    EXPECT_TRUE(root.isRootPath("/"));
    EXPECT_FALSE(root.isRootPath("/a"));
}

TEST(FNFileSystemNamesTest, ErrorTexts)
{
    struct Case
    {
        int32 error;
        const char* text;
    };
    const char* notFound = "The file/folder could not be found at this location.";
    const char* readWrite = "A reading/writing error occurred. This disk is not working normaly.";
    // errno values and a set of negative numbers lead to the same texts: ENOENT, -43 and -35 all
    // say that nothing was found. -39 counts as no error although it is not 0.
    const Case cases[] = {
        {0, "No error occurred."},
        {EPERM, "This operation is not allowed."},
        {EACCES, "This operation is not allowed."},
        {ENOENT, notFound},
        {EIO, readWrite},
        {ENOSPC, "This disk is full."},
        {EROFS, "This disk is read only."},
        {ENAMETOOLONG, "This name is too long."},
        {-39, "No error occurred."},
        {-61, "This operation is not allowed."},
        {-54, "This operation is not allowed."},
        {-46, "This operation is not allowed."},
        {-45, "This operation is not allowed."},
        {-43, notFound},
        {-35, notFound},
        {-38, readWrite},
        {-36, readWrite},
        {-34, "This disk is full."},
        {-33, "This disk is full."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(getFileErrorText(c.error).text(), c.text) << c.error;

    // -44 lies between two listed numbers and still has no text of its own. EEXIST is a valid
    // errno value that also falls through to the general text.
    for (const int32 unknown : {12345, -44, EEXIST}) {
        // strerror() wording differs between systems, so the expected text is put together at run
        // time.
        const std::string expected =
            std::string("An unexpected error occurred. The system's description is: ") + std::strerror(unknown);
        EXPECT_EQ(std::string(getFileErrorText(unknown).text()), expected) << unknown;
    }
}

TEST(FNFileSystemNamesTest, FileErrorNumbers)
{
    // EROFS maps to the unexpected error here, although getFileErrorText() has a text for it.
    const std::pair<int32, FileError> cases[] = {
        {0, kFileErrorNone},          {EPERM, kFileErrorNotAllowed}, {EACCES, kFileErrorNotAllowed},
        {ENOENT, kFileErrorNotFound}, {EIO, kFileErrorReadWrite},    {ENOSPC, kFileErrorDiskFull},
        {ENAMETOOLONG, kFileErrorNameTooLong}, {EROFS, kFileErrorUnexpected}, {EEXIST, kFileErrorUnexpected},
    };
    for (const auto& [posix, expected] : cases)
        EXPECT_EQ(fileErrorFromPosix(posix), expected) << posix;
    // Pins two of the numeric values, so that renumbering the enumeration is noticed.
    EXPECT_EQ(kFileErrorNotAllowed, -2006);
    EXPECT_EQ(kFileErrorNameTooLong, -2003);
}

TEST_F(FNFileSystemTest, AbsoluteAndRootPaths)
{
    // A folder part alone does not make a path absolute; the bare name below covers the case
    // without one.
    FNPath relative("../x/y.txt", FPath::kFile);
    EXPECT_FALSE(system->isAbsolutePath(&relative));
    EXPECT_TRUE(system->isAbsolutePath(path("y.txt")));
    FNPath bare("y.txt", FPath::kFile);
    EXPECT_FALSE(system->isAbsolutePath(&bare));
    EXPECT_TRUE(system->isRootPath("/"));
    EXPECT_FALSE(system->isRootPath("/tmp"));
    EXPECT_FALSE(system->isRootPath(nullptr));
}

// The super-user may write to a file without any write bit, so asking access() would give answers
// that depend on who runs the test. The permission bits give the same answer to everyone.
TEST_F(FNFileSystemTest, WritableByPermissionBitsAlone)
{
    folder.write("w.txt", "x");
    FNPath* file = path("w.txt");
    fs::permissions(text("w.txt"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(system->isWritable(file));
    fs::permissions(text("w.txt"), fs::perms::owner_read);
    EXPECT_FALSE(system->isWritable(file)) << "even for the super-user";
    // Write permission for others counts as well, although the owner has none.
    fs::permissions(text("w.txt"), fs::perms::owner_read | fs::perms::others_write);
    EXPECT_TRUE(system->isWritable(file));
    EXPECT_FALSE(system->isWritable(path("missing")));
}

TEST_F(FNFileSystemTest, HiddenItems)
{
    folder.write(".secret", "x");
    folder.write("plain", "x");
    EXPECT_TRUE(system->isHidden(path(".secret")));
    EXPECT_FALSE(system->isHidden(path("plain")));
    // Missing items and null count as hidden, so false is given only for an item that exists.
    EXPECT_TRUE(system->isHidden(path("missing")));
    EXPECT_TRUE(system->isHidden(nullptr));
    // A new object for the same visible file: the flag on the path is enough to hide it.
    FNPath* flagged = path("plain");
    flagged->setFlags(FPath::kHidden);
    EXPECT_TRUE(system->isHidden(flagged));
}

TEST_F(FNFileSystemTest, ChangeFileTypeRenamesTheFile)
{
    folder.write("bank.txt", "x");
    FNPath* file = path("bank.txt");
    FFileType type("Bank", "FxBk", "fxb", "fxb");
    // The type's ending replaces the old one both on disk and in the path object, so bank.txt
    // becomes bank.fxb.
    EXPECT_TRUE(system->changeFileType(file, &type));
    EXPECT_STREQ(file->getName().text(), "bank.fxb");
    EXPECT_TRUE(fs::exists(text("bank.fxb")));
}

TEST_F(FNFileSystemTest, VolumesKnowTheRootAndTheirKindNames)
{
    tw::platform::VolumeInfo root;
    root.root = "/";
    root.kind = tw::platform::VolumeKind::Harddisk;
    // The scripted table takes the place of the real mounts, so the count does not depend on the
    // machine.
    tw::platform::setScriptedVolumes({root});
    CmLinkedList volumes;
    volumes.setOwnership(CmContainer::kOwned);
    system->enumerateVolumes(&volumes, FNFileSystem::kAllVolumes);
    // Cleared before the first assertion, since a failing ASSERT_EQ leaves the test at once and
    // the script would stay in force for later tests.
    tw::platform::clearScriptedVolumes();
    ASSERT_EQ(volumes.getCount(), 1);
    system->enumerateVolumes(&volumes, FNFileSystem::kVolumeArchive);
    // The list still holds the path from the first call: enumerateVolumes() adds to a list and
    // does not empty it.
    EXPECT_EQ(volumes.getCount(), 1) << "no archive mounted";
    EXPECT_STREQ(system->getVolumeKindName(FNFileSystem::kVolumeHarddisk), "Harddisk");
    EXPECT_STREQ(system->getVolumeKindName(FNFileSystem::kVolumeNetwork), "Network Drive");
    EXPECT_EQ(system->getVolumeKindName(16), nullptr);
    EXPECT_EQ(system->getVolumeKindName(64), nullptr);
}

// ---- the component face --------------------------------------------------------------

TEST_F(FNFileSystemTest, FaceChecksItsArguments)
{
    IFileSystem2* face = system->getInterface();
    folder.write("here.txt", "x");
    bool found = false;
    // exists() answers twice, in found and in its result, where 0 means there and 1 means not
    // there. A result of 2 marks an argument it cannot use, such as a web address or null.
    EXPECT_EQ(face->exists(path("here.txt")->getInterface(), &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(face->exists(path("gone.txt")->getInterface(), &found), 1);
    EXPECT_FALSE(found);
    FUrl url("http://example.com/x");
    EXPECT_EQ(face->exists(static_cast<IUrl*>(&url), &found), 2);
    EXPECT_EQ(face->exists(nullptr, nullptr), 2);
    EXPECT_EQ(face->existsFolder(path("")->getInterface()), 0);
    // Starts at a value other than the expected 0, so a call that leaves it unwritten is noticed.
    int32 flags = 7;
    EXPECT_EQ(face->getFlags(path("here.txt")->getInterface(), &flags), 0);
    EXPECT_EQ(flags, 0);
}

TEST_F(FNFileSystemTest, FaceStreamsRoundTrip)
{
    IFileSystem2* face = system->getInterface();
    IBStream* stream = nullptr;
    ASSERT_EQ(face->openWrite(path("f/out.txt")->getInterface(), 0x12, &stream), 0);
    ASSERT_NE(stream, nullptr);
    int32 written = 0;
    EXPECT_EQ(stream->write("abc", 3, &written), 0);
    EXPECT_EQ(face->close(stream), 0);
    EXPECT_EQ(folder.read("f/out.txt"), "abc");
    EXPECT_EQ(face->openRead(path("missing")->getInterface(), 0, &stream), 1);
    // The variable still held the closed stream before this call; a failed openRead() overwrites
    // it with null.
    EXPECT_EQ(stream, nullptr);
    // A path is passed where a stream belongs, and close() answers 2 instead of treating it as
    // one.
    EXPECT_EQ(face->close(path("f")->getInterface()), 2);
    // Removes a folder that still contains out.txt, although the path was made with kind kFile.
    EXPECT_EQ(face->remove(path("f")->getInterface()), 0);
    EXPECT_FALSE(fs::exists(text("f")));
}

TEST_F(FNFileSystemTest, FaceNamesPathsAndTimes)
{
    IFileSystem2* face = system->getInterface();
    // validateName() works in place, so it needs a writable array. Each bad character is replaced
    // by one other, which keeps the length.
    char name[] = "a/b?";
    EXPECT_EQ(face->validateName(name), 0);
    EXPECT_STREQ(name, "a_b_");
    char plain[] = "ok";
    // Here 1 means that there was nothing to change.
    EXPECT_EQ(face->validateName(plain), 1);

    // createPath() takes file URLs and plain paths alike. From the URL, the path keeps one leading
    // slash and %20 becomes a space.
    const std::pair<const char*, const char*> texts[] = {
        {"file:////tmp/a%20b.txt", "/tmp/a b.txt"},
        {"/tmp/plain.txt", "/tmp/plain.txt"},
    };
    for (const auto& [given, expected] : texts) {
        IPath* made = nullptr;
        ASSERT_EQ(face->createPath(given, &made), 0);
        char buffer[256];
        ASSERT_EQ(made->getFullPath(buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, expected) << given;
        // Each round gives back the path that createPath() handed out.
        made->release();
    }

    folder.write("t.txt", "x");
    CmTime time;
    EXPECT_EQ(face->getFileTime(path("t.txt")->getInterface(), 1, &time), 0);
    EXPECT_GT(time.getSeconds(), 0u);
    // The selectors 0 and 1 are accepted, 2 is not.
    EXPECT_EQ(face->getFileTime(path("t.txt")->getInterface(), 2, &time), 2);
    FNPath notATime(FPath::kFile);
    // The time is passed as an interface, so any object fits the parameter; one that is no CmTime
    // is refused with 2.
    EXPECT_EQ(face->getFileTime(path("t.txt")->getInterface(), 0, notATime.getInterface()), 2);
    // All arguments are valid here and just the file is missing, which gives 1 and not 2.
    EXPECT_EQ(face->getFileTime(path("missing")->getInterface(), 0, &time), 1);
}

}  // namespace
