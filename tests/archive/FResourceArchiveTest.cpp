/*
 * Tests the resource archive from its exact bytes up to its use as a mounted file system. An
 * archive is a header text, the data of the entries, a directory of records and a trailer that
 * describes the directory, so a reader begins at the end of the file. Most tests write source
 * files, build an archive that is closed again, and open it anew, so that they check what is on
 * disk and not what the writer remembers. Damaged files come from a hand-made image whose fields
 * can be set wrongly. Later tests cover packing engines, rebuilding, loose files, the cache
 * folder, extraction, mounting and progress.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/EngineTestKit.h"
#include "archive/FCompressionEngine.h"
#include "archive/FCompressionStream.h"
#include "archive/FEncryptionKey.h"
#include "archive/FFileArchive.h"
#include "archive/FResourceArchive.h"
#include "archive/ReadToEnd.h"
#include "archive/UFileArchiveLocalHook.h"
#include "core/FComponentRegistry.h"
#include "core/FConsole.h"
#include "editing/GTree.h"
#include "gui/dialogs/UProgressHook.h"
#include "gui/views/UAlert.h"
#include "io/FArchiveManager.h"
#include "io/FFileIterator.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FVFileSystem.h"
#include "io/FileTestFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace enginetest;

// Copies the value as it lies in memory, so the bytes come out in little-endian order on a
// little-endian machine: 25 gives 19 00 00 00.
std::string le32(int32 value)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &value, 4);
    return out;
}

std::string le64(int64 value)
{
    std::string out(8, '\0');
    std::memcpy(out.data(), &value, 8);
    return out;
}

// Makes repeatable test content. The generator starts from the same state on each call, so a test
// can call it again for the expected text instead of keeping it, and a shorter result is the
// beginning of a longer one of the same kind. Words repeat and compress well; noise hardly
// compresses at all.
std::string pattern(size_t size, bool noise = false)
{
    std::string text;
    uint32 state = 7;
    static const char* const kWords[] = {"tone ", "wright ", "skin ", "bitmap ", "\n"};
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        // Both branches take the upper bits of the state, since the low bits of such a generator
        // repeat after a few steps.
        if (noise)
            text.push_back(static_cast<char>(state >> 24));
        else
            text.append(kWords[(state >> 16) % 5]);
    }
    // The last word may run past the wanted size, so the text is cut to length.
    text.resize(size);
    return text;
}

using ReadResult = streamtest::ReadResult<std::string>;

// Everything a stream holds from its start, read the way a user reads: to
// the end, or -1 on the first failure.
ReadResult readAll(FStream* stream)
{
    // A stream that did not open gives a default result, so callers can pass on whatever
    // openForRead returned.
    if (!stream)
        return {};
    return streamtest::readToEnd<std::string>(*stream);
}

ReadResult readEntry(FFileSystem* system, const char* inner)
{
    FPath path(inner, FPath::kFile);
    FStream* stream = system->openForRead(&path, 5, nullptr);
    ReadResult result = readAll(stream);
    // The stream goes back to the system that opened it, which also keeps the archive's count of
    // open streams right.
    if (stream)
        system->closeStream(stream);
    return result;
}

// Builds resource archive images by hand: data, then records, then the
// trailer, with every field open to damage.
struct Image
{
    // One directory record. Flag 1 is a folder, or the end of one when the name is "..", and 2 is
    // a file. An added 4 marks packed data and puts the unpacked size into the record, so 6 is a
    // packed file.
    struct Record
    {
        int32 flags;
        int64 offset;
        int64 size;
        int64 unpacked;
        std::string name;  // written with its zero
    };
    std::string data;
    std::vector<Record> records;
    // Version 1 has 32-bit offsets and sizes and a 16-byte trailer. Version 2 adds 32 characters
    // of engine text, which makes the trailer 48 bytes. Version 3 keeps that trailer and widens
    // offsets and sizes to 64 bits.
    int16 version = 1;
    // This and the next field are added to the true values, so an image can give a wrong count or
    // directory size while its records stay intact.
    int32 countDelta = 0;
    int32 sizeDelta = 0;
    int32 trailerSize = -1;  // -1: the right one
    std::string engineText = std::string(32, '\0');

    // Returns the place of the bytes in the finished file: the 25 header bytes plus the data added
    // before. The first call therefore returns 25.
    int64 add(const std::string& bytes)
    {
        const int64 offset = 25 + static_cast<int64>(data.size());
        data += bytes;
        return offset;
    }
    // Puts the file together anew on each call, so a test can change a field and write the image
    // again.
    std::string bytes() const
    {
        std::string out = FResourceArchive::kHeader;
        out += data;
        std::string directory;
        for (const Record& r : records) {
            directory += le32(r.flags);
            // Only the offset and the two sizes change width with the version; the flags stay at
            // four bytes.
            auto width = [&](int64 v) { directory += version >= 3 ? le64(v) : le32(static_cast<int32>(v)); };
            width(r.offset);
            width(r.size);
            if (r.flags & 4)
                width(r.unpacked);
            directory += r.name;
            // Appending a string leaves out its terminator, so the zero is written separately.
            directory.push_back('\0');
        }
        out += directory;
        if (version >= 2)
            out += engineText;
        // The trailer is filled from the directory just written, so it is right unless one of the
        // deltas is set.
        out += le32(static_cast<int32>(directory.size()) + sizeDelta);
        out += le32(static_cast<int32>(records.size()) + countDelta);
        out += le32(trailerSize >= 0 ? trailerSize : version == 1 ? 16 : 48);
        out += version == 1 ? "QXBF" : version == 2 ? "QXB2" : "QXB3";
        return out;
    }
};

class RecordingConsole : public FConsole
{
public:
    CmObject* clone() const override { return new RecordingConsole(*this); }
    int32 write(const char* text) override
    {
        // Collects all writes into one text and reports each as fully written.
        output += text;
        return static_cast<int32>(std::strlen(text));
    }
    char readChar() override { return 0; }
    std::string output;
};

class MountArchive : public MountSource
{
public:
    // Borrows both arguments: the file system and the name must outlive the mount.
    MountArchive(FFileSystem* offered, const char* offeredName) : system(offered), name(offeredName) {}
    virtual ~MountArchive() = default;
    int32 queryInterface(const uint8*, void** obj) override
    {
        // Clears the result before refusing, so a caller is not left with a stray pointer.
        if (obj)
            *obj = nullptr;
        return -1;
    }
    // Counting is switched off here and in release(), because the object lives on the stack of the
    // test and must not be deleted through its interface.
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    bool getMountInfo(FFileSystem** offered, FString* scheme, FString* offeredName) override
    {
        *offered = system;
        *scheme = "qxb";
        *offeredName = name;
        return true;
    }
    void onUnmount() override {}
    FFileSystem* system;
    const char* name;
};

// Counts what reaches it; cancels after a number of values when asked.
class CountingHook : public UProgressHook
{
public:
    void setValue(int32 value) override
    {
        last = value;
        ++values;
        // Setting the member alone stops nothing; a test has to hand its address to setCancelFlag
        // first.
        if (cancelAfter > 0 && values >= cancelAfter)
            cancel = true;
    }
    int32 getValue() const override { return last; }
    int32 advance(int32 amount) override
    {
        // Moves the position but is not counted in values, which covers setValue calls only.
        last += amount;
        return amount;
    }
    int32 last = 0;
    int values = 0;
    int cancelAfter = 0;
    bool cancel = false;
};

class ResourceArchiveTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test builds paths from a folder
    // that does not exist.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The file goes below "src", the folder that build() packs; missing parent folders are made on
    // the way.
    std::string source(const std::string& relative, const std::string& content)
    {
        const fs::path file = folder.path() / "src" / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    void sourceFolder(const std::string& relative) { fs::create_directories(folder.path() / "src" / relative); }

    // Builds src into name; the archive is left closed.
    bool build(const std::string& name, int32 flags, const FUID* engine = nullptr,
               FResourceArchiveListener* listener = nullptr)
    {
        FNPath target(folder.file(name).c_str(), FPath::kFile);
        FNPath src((folder.path() / "src").string().c_str(), FPath::kFolder);
        // The reference ends when build() returns, which closes the file before a test reads its
        // bytes or opens it again.
        Ref<FResourceArchive> archive(new FResourceArchive(&target));
        archive->setListener(listener);
        return archive->buildFromFolder(&src, flags, nullptr, engine);
    }
    // The caller gets a reference to release, or null when the file is refused; a refused archive
    // is already released here.
    FResourceArchive* openArchive(const std::string& name, uint8 flags = 0)
    {
        FNPath path(folder.file(name).c_str(), FPath::kFile);
        auto* archive = new FResourceArchive(&path, flags);
        if (!archive->open()) {
            archive->release();
            return nullptr;
        }
        return archive;
    }
    bool opensImage(const Image& image)
    {
        const std::string name = "image.qxb";
        // The same file is overwritten by each image, so the archive is released below before the
        // next image is written.
        folder.write(name, image.bytes());
        FResourceArchive* archive = openArchive(name);
        if (archive)
            archive->release();
        return archive != nullptr;
    }

    FileTestFolder folder;
};

// ---- the file format ---------------------------------------------------------------------

TEST_F(ResourceArchiveTest, OneFileArchiveIsSixtyFourBytes)
{
    source("a.txt", "hello");
    ASSERT_TRUE(build("one.qxb", 0));
    // 25 header bytes, 5 of data, an 18-byte record and a 16-byte trailer make 64. The record is
    // three 4-byte fields plus "a.txt" with its zero, which the length of 6 takes from the
    // literal.
    const std::string expected = std::string("Korvalund Resource File\r\n") + "hello" + le32(2) + le32(25) + le32(5) +
                                 std::string("a.txt", 6) + le32(18) + le32(1) + le32(16) + "QXBF";
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(folder.read("one.qxb"), expected);
}

TEST_F(ResourceArchiveTest, FoldersAreClosedByEndMarkersAndCounted)
{
    source("d/x", "12");
    ASSERT_TRUE(build("folder.qxb", FResourceArchive::kIncludeSubFolders));
    // Folder records have zero offset and size. The directory takes 14 bytes for "d", 14 for "x"
    // and 15 for the end marker, 43 in all, and the marker counts as a record, so the trailer says
    // 3.
    const std::string directory = le32(1) + le32(0) + le32(0) + std::string("d", 2) + le32(2) + le32(25) + le32(2) +
                                  std::string("x", 2) + le32(1) + le32(0) + le32(0) + std::string("..", 3);
    const std::string expected = std::string(FResourceArchive::kHeader) + "12" + directory +
                                 le32(static_cast<int32>(directory.size())) + le32(3) + le32(16) + "QXBF";
    EXPECT_EQ(folder.read("folder.qxb"), expected);

    Ref<FResourceArchive> archive(openArchive("folder.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    RecordingConsole console;
    archive->dump(&console);
    // The dump shows the tree and not the records: the end marker appears nowhere, only in the
    // depth of the indentation.
    EXPECT_EQ(console.output, "<root>\n\t<d>\n\t\t\"x\" size = 2 Bytes, offset = 25\n");
}

TEST_F(ResourceArchiveTest, EmptyFilesAndOptionallyEmptyFoldersAreLeftOut)
{
    source("keep.txt", "k");
    source("empty.txt", "");
    source("hollow/nothing.txt", "");
    sourceFolder("bare");
    // The hollow folder contains nothing but an empty file. That file is dropped first, which
    // leaves the folder empty, so it is dropped as well.
    ASSERT_TRUE(build("a.qxb", FResourceArchive::kIncludeSubFolders | FResourceArchive::kSkipEmptyFolders));
    Ref<FResourceArchive> archive(openArchive("a.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    EXPECT_EQ(archive->countFiles(archive->getRoot(), true, true, nullptr), 1);
    FPath keep("/keep.txt", FPath::kFile), empty("/empty.txt", FPath::kFile), hollow("/hollow", FPath::kFolder);
    EXPECT_TRUE(archive->fileExists(&keep));
    EXPECT_FALSE(archive->fileExists(&empty));
    EXPECT_FALSE(archive->fileExists(&hollow));

    // Without sub-folders only the top level counts.
    ASSERT_TRUE(build("flat.qxb", 0));
    Ref<FResourceArchive> flat(openArchive("flat.qxb"));
    ASSERT_NE(flat.get(), nullptr);
    // Built without flags, and the empty top-level file is still missing: leaving out empty files
    // depends on no flag.
    EXPECT_EQ(flat->countFiles(flat->getRoot(), true, true, nullptr), 1);
}

TEST_F(ResourceArchiveTest, ReadsBackEveryEntryAsAFileSystem)
{
    source("Skin.xml", pattern(3000));
    source("Bitmaps/knob.png", pattern(70000, true));
    source("Bitmaps/Small/led.png", pattern(12));
    // The longest name that is allowed; one byte more is among the refused cases of the damaged
    // images.
    const std::string longName(255, 'n');
    source(longName, "long");
    ASSERT_TRUE(build("skin.qxb", FResourceArchive::kIncludeSubFolders));
    Ref<FResourceArchive> archive(openArchive("skin.qxb"));
    ASSERT_NE(archive.get(), nullptr);

    EXPECT_EQ(readEntry(archive.get(), "/Skin.xml").data, pattern(3000));
    // Differs from the stored name in case and has no leading slash, and must still find the
    // entry.
    EXPECT_EQ(readEntry(archive.get(), "bitmaps/KNOB.PNG").data, pattern(70000, true));
    EXPECT_EQ(readEntry(archive.get(), "/Bitmaps/Small/led.png").data, pattern(12));
    EXPECT_EQ(readEntry(archive.get(), ("/" + longName).c_str()).data, "long");
    // Case does not matter; climbing does not exist.
    FPath upper("/BITMAPS/SMALL/LED.PNG", FPath::kFile), climbing("/Bitmaps/../Skin.xml", FPath::kFile);
    // Looking up a path twice gives the same node, so callers may compare nodes by address.
    EXPECT_EQ(archive->findNode(&upper), archive->findNode(&upper));
    EXPECT_NE(archive->findNode(&upper), nullptr);
    // The target of this path exists, so a null result shows that ".." is not resolved rather than
    // that the file is missing.
    EXPECT_EQ(archive->findNode(&climbing), nullptr);
    EXPECT_EQ(archive->getFileSize(&upper), 12);

    // Two entry streams over the shared archive stream read alternately.
    FPath skin("/Skin.xml", FPath::kFile), knob("/Bitmaps/knob.png", FPath::kFile);
    FStream* first = archive->openForRead(&skin, 5, nullptr);
    FStream* second = archive->openForRead(&knob, 5, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(archive->getStreamSize(first), 3000);
    char a[10], b[10];
    ASSERT_EQ(first->readRaw(a, 10), 10);
    // The first read has moved the shared file position. Each entry stream must return to its own
    // place, or these ten bytes would come from the wrong entry.
    ASSERT_EQ(second->readRaw(b, 10), 10);
    EXPECT_EQ(std::string(a, 10), pattern(3000).substr(0, 10));
    EXPECT_EQ(std::string(b, 10), pattern(70000, true).substr(0, 10));
    archive->closeStream(first);
    archive->closeStream(second);

    // The iterator lists a folder's children as archive paths.
    FPath bitmaps("/Bitmaps", FPath::kFolder);
    FFileIterator* it = archive->newIterator(&bitmaps, false);
    ASSERT_NE(it, nullptr);
    std::vector<std::string> listed;
    while (FPath* entry = it->next()) {
        FString full;
        entry->getFullPath(full);
        // A slash is added to folders so the list below also checks the kind of each entry.
        listed.push_back(std::string(full.text()) + (entry->isFolder() ? "/" : ""));
    }
    it->release();
    // The order of the iterator is not relied on. Capital letters sort before small ones, so
    // "Small" comes before "knob.png". The file inside Small is not listed.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"/Bitmaps/Small/", "/Bitmaps/knob.png"}));
}

TEST_F(ResourceArchiveTest, TheTreeShowsTheRootAndIsMadeOnce)
{
    source("Skin.xml", pattern(10));
    ASSERT_TRUE(build("tree.qxb", FResourceArchive::kIncludeSubFolders));
    Ref<FResourceArchive> archive(openArchive("tree.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    GTree* tree = archive->getTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(archive->getTree(), tree);
    EXPECT_EQ(tree->getFlags(), uint32(GTree::kSorted));
    EXPECT_EQ(tree->getRoot()->getDataObject(), archive->getRoot());
    // getTree() hands out a borrowed pointer, so a caller must not release it.
    EXPECT_EQ(tree->getRefCount(), 1);  // the archive's own; released with it
}

TEST_F(ResourceArchiveTest, SeparateStreamsOpenTheFileAnew)
{
    source("a", "alpha");
    source("b", "bravo");
    ASSERT_TRUE(build("s.qxb", 0));
    Ref<FResourceArchive> archive(openArchive("s.qxb", FFileArchive::kSeparateStreams));
    ASSERT_NE(archive.get(), nullptr);
    FPath a("/a", FPath::kFile);
    FStream* stream = archive->openForRead(&a, 5, nullptr);
    ASSERT_NE(stream, nullptr);
    // With this flag an entry stream has a file handle of its own instead of sharing the archive's
    // stream, which the class of the stream makes visible.
    EXPECT_TRUE(stream->isKindOf("FFileArchiveSubStream"));
    EXPECT_EQ(archive->countOpenEntryStreams(), 1);
    EXPECT_EQ(readAll(stream).data, "alpha");
    archive->closeStream(stream);
    // Closing through the archive is what brings the count down.
    EXPECT_EQ(archive->countOpenEntryStreams(), 0);
}

// ---- damaged files -----------------------------------------------------------------------

TEST_F(ResourceArchiveTest, DamagedArchivesDoNotOpen)
{
    // Returns a fresh image for each case, so one kind of damage does not carry over into the
    // next.
    auto valid = []() {
        Image image;
        const int64 offset = image.add("hello");
        image.records = {{1, 0, 0, 0, "d"}, {2, offset, 5, 0, "a.txt"}, {1, 0, 0, 0, ".."}};
        return image;
    };
    // The undamaged image has to open first; otherwise the refusals below could all have the same
    // unrelated cause.
    ASSERT_TRUE(opensImage(valid()));

    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*damage)(Image&);
    };
    // The data "hello" fills bytes 25 to 29. A size of 6 would end at byte 31 where the data stops
    // at 30, and an offset of 3 lies inside the header. Flags 6 claim packed data although a
    // version 1 image names no engine.
    const Case cases[] = {
        {"empty name", [](Image& i) { i.records[1].name = ""; }},
        {"dot name", [](Image& i) { i.records[1].name = "."; }},
        {"dot-dot file", [](Image& i) { i.records[1].name = ".."; }},
        {"slash in name", [](Image& i) { i.records[1].name = "../x"; }},
        {"backslash in name", [](Image& i) { i.records[1].name = "a\\b"; }},
        {"folder named dot", [](Image& i) { i.records[0].name = "."; }},
        {"name of 256 bytes", [](Image& i) { i.records[1].name = std::string(256, 'x'); }},
        {"offset in the header", [](Image& i) { i.records[1].offset = 3; }},
        {"offset past the data", [](Image& i) { i.records[1].offset = 1000; }},
        {"negative offset", [](Image& i) { i.records[1].offset = -5; }},
        {"size past the data", [](Image& i) { i.records[1].size = 6; }},
        {"negative size", [](Image& i) { i.records[1].size = -1; }},
        {"unknown flags", [](Image& i) { i.records[1].flags = 8 | 2; }},
        {"packed without engine", [](Image& i) { i.records[1].flags = 6, i.records[1].unpacked = 5; }},
        {"missing end marker", [](Image& i) { i.records.pop_back(); }},
        {"end marker at the root", [](Image& i) { i.records.push_back({1, 0, 0, 0, ".."}); }},
        {"count too high", [](Image& i) { i.countDelta = 1; }},
        {"count too low", [](Image& i) { i.countDelta = -1; }},
        {"count negative", [](Image& i) { i.countDelta = -100; }},
        {"count huge", [](Image& i) { i.countDelta = 0x3FFFFFFF; }},
        {"directory size too large", [](Image& i) { i.sizeDelta = 1000; }},
        {"directory size short", [](Image& i) { i.sizeDelta = -1; }},
        {"directory size negative", [](Image& i) { i.sizeDelta = -10000; }},
        {"trailer size wrong", [](Image& i) { i.trailerSize = 20; }},
        {"trailer size huge", [](Image& i) { i.trailerSize = 0x7FFFFFF0; }},
        {"deep nesting", [](Image& i) {
             // Every folder that is opened is closed again, so the depth of 70 is the only thing
             // wrong with this image.
             i.records.clear();
             for (int n = 0; n < 70; ++n)
                 i.records.push_back({1, 0, 0, 0, "f"});
             for (int n = 0; n < 70; ++n)
                 i.records.push_back({1, 0, 0, 0, ".."});
         }},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to a failure message, since all cases share one check.
        SCOPED_TRACE(c.what);
        Image image = valid();
        c.damage(image);
        EXPECT_FALSE(opensImage(image));
    }

    // Nesting just inside the bound still opens.
    Image deep;
    for (int n = 0; n < FResourceArchive::kMaxDepth; ++n)
        deep.records.push_back({1, 0, 0, 0, "f"});
    for (int n = 0; n < FResourceArchive::kMaxDepth; ++n)
        deep.records.push_back({1, 0, 0, 0, ".."});
    EXPECT_TRUE(opensImage(deep));
}

TEST_F(ResourceArchiveTest, WrongHeadersMagicsAndCutFilesDoNotOpen)
{
    source("a.txt", "hello");
    ASSERT_TRUE(build("one.qxb", 0));
    const std::string good = folder.read("one.qxb");
    std::string header = good;
    // Changes only the case of the first letter: unlike entry names, the header is compared
    // exactly.
    header[0] = 'k';
    std::string lineFeed = good;
    // Bytes 23 and 24 are the line ending of the header. Replacing them with two line feeds keeps
    // the length, so nothing else moves.
    lineFeed.replace(23, 2, "\n\n");
    std::string magic = good;
    // The file has 64 bytes, so index 63 is the last letter of the magic.
    magic[63] = 'X';
    const std::string variants[] = {header, lineFeed, magic, std::string()};
    for (const std::string& bytes : variants) {
        folder.write("bad.qxb", bytes);
        FResourceArchive* archive = openArchive("bad.qxb");
        EXPECT_EQ(archive, nullptr);
        if (archive)
            archive->release();
    }
    // Every cut of the file is refused, and nothing reads out of bounds.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        folder.write("cut.qxb", good.substr(0, length));
        FResourceArchive* archive = openArchive("cut.qxb");
        EXPECT_EQ(archive, nullptr);
        if (archive)
            archive->release();
    }
}

// ---- compressed and encrypted entries ----------------------------------------------------

TEST_F(ResourceArchiveTest, AnEnginePacksWhatCompressesAndStoresTheRest)
{
    // The test engines have to be registered before the build asks for one by its class.
    installEngines();
    source("text.txt", pattern(200000));
    source("noise.bin", pattern(20000, true));
    ASSERT_TRUE(build("z.qxb", FResourceArchive::kUseEngine, &kZlibClass));
    const std::string bytes = folder.read("z.qxb");
    // Stops the test before the substr calls below could start outside a short file.
    ASSERT_GE(bytes.size(), 48u);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "QXB2");
    char hex[FUID::kHexTextSize];
    kZlibClass.formatHex(hex);
    // The engine text comes first in the 48-byte trailer and is written as 32 digits without a
    // terminating zero.
    EXPECT_EQ(bytes.substr(bytes.size() - 48, 32), std::string(hex, 32));

    Ref<FResourceArchive> archive(openArchive("z.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    ASSERT_NE(archive->getEngine(), nullptr);
    FPath text("/text.txt", FPath::kFile), noise("/noise.bin", FPath::kFile);
    auto* packed = static_cast<FResourceEntry*>(archive->findNode(&text));
    auto* plain = static_cast<FResourceEntry*>(archive->findNode(&noise));
    ASSERT_TRUE(packed && plain);
    EXPECT_TRUE(packed->isPacked());
    EXPECT_LT(packed->getSize(), 200000);
    EXPECT_EQ(packed->getUnpackedSize(), 200000);
    // Packing noise gains nothing, so it is stored as it is; one archive can hold packed and plain
    // entries side by side.
    EXPECT_FALSE(plain->isPacked());
    EXPECT_EQ(readEntry(archive.get(), "/text.txt").data, pattern(200000));
    EXPECT_EQ(readEntry(archive.get(), "/noise.bin").data, pattern(20000, true));

    FStream* stream = archive->openForRead(&text, 5, nullptr);
    ASSERT_NE(stream, nullptr);
    // Users of the stream see the unpacked size, although fewer bytes are stored.
    EXPECT_EQ(archive->getStreamSize(stream), 200000);
    archive->closeStream(stream);
}

TEST_F(ResourceArchiveTest, CorruptOrCutPackedDataIsAnErrorNeverShortData)
{
    installEngines();
    source("text.txt", pattern(100000));
    ASSERT_TRUE(build("z.qxb", FResourceArchive::kUseEngine, &kZlibClass));
    int64 offset = 0, size = 0;
    {
        Ref<FResourceArchive> archive(openArchive("z.qxb"));
        ASSERT_NE(archive.get(), nullptr);
        FPath text("/text.txt", FPath::kFile);
        FFileArchiveNode* node = archive->findNode(&text);
        // The node tells where the packed bytes lie in the file, so the damage below hits them and
        // not the directory.
        offset = node->getOffset();
        size = node->getSize();
    }
    const std::string good = folder.read("z.qxb");
    // A flipped byte in the middle of the packed data, and one in its checksum.
    for (int64 at : {offset + size / 2, offset + size - 2}) {
        std::string bad = good;
        // XOR with a non-zero value always changes the byte, whatever it was.
        bad[static_cast<size_t>(at)] ^= 0x5A;
        folder.write("bad.qxb", bad);
        Ref<FResourceArchive> archive(openArchive("bad.qxb"));
        // The archive itself still opens: damage inside an entry shows only when that entry is
        // read.
        ASSERT_NE(archive.get(), nullptr);
        EXPECT_FALSE(readEntry(archive.get(), "/text.txt").ok) << "byte " << at;
    }
    // A record that claims more content than the data holds.
    Image image;
    // Real packed data is placed into a hand-made image, so that its record can be given wrong
    // sizes.
    const std::string packed = good.substr(static_cast<size_t>(offset), static_cast<size_t>(size));
    const int64 at = image.add(packed);
    // Engine text is written only from version 2 on, and without it the packed flag would be
    // refused.
    image.version = 2;
    char hex[FUID::kHexTextSize];
    kZlibClass.formatHex(hex);
    image.engineText = std::string(hex, 32);
    // The data unpacks to 100000 bytes and the record claims one more. The reader must report an
    // error at the end instead of handing over 100000 bytes as if they were all.
    image.records = {{6, at, static_cast<int64>(packed.size()), 100001, "text.txt"}};
    folder.write("claims.qxb", image.bytes());
    {
        Ref<FResourceArchive> archive(openArchive("claims.qxb"));
        ASSERT_NE(archive.get(), nullptr);
        EXPECT_FALSE(readEntry(archive.get(), "/text.txt").ok);
    }
    // The packed data cut short, with a record that says so.
    image.records = {{6, at, static_cast<int64>(packed.size()) / 2, 100000, "text.txt"}};
    folder.write("cut.qxb", image.bytes());
    {
        Ref<FResourceArchive> archive(openArchive("cut.qxb"));
        ASSERT_NE(archive.get(), nullptr);
        EXPECT_FALSE(readEntry(archive.get(), "/text.txt").ok);
    }
    // An unpacked size beyond the best ratio is refused when the archive opens.
    image.records = {{6, at, 10, 10 * FCompressionStream::kMaxRatio + 1, "text.txt"}};
    // The record gives 10 packed bytes, so the highest unpacked size accepted is 10 times the
    // ratio. One byte more is refused, while the exact limit below opens.
    EXPECT_FALSE(opensImage(image));
    image.records = {{6, at, 10, 10 * FCompressionStream::kMaxRatio, "text.txt"}};
    EXPECT_TRUE(opensImage(image));
}

TEST_F(ResourceArchiveTest, AnEngineThatIsNotInstalledFailsTheOpenWithTheAlert)
{
    installEngines();
    Image image;
    const int64 at = image.add("hello");
    image.version = 2;
    char hex[FUID::kHexTextSize];
    kNotInstalled.formatHex(hex);
    image.engineText = std::string(hex, 32);
    // The entry itself is plain, so it is the engine named in the trailer that stops the archive
    // from opening.
    image.records = {{2, at, 5, 0, "a.txt"}};
    EXPECT_FALSE(opensImage(image));
    EXPECT_STREQ(UAlert::getLastMessage(), "Resource File Error: Compression not supported!");

    // An all-zero or unreadable engine class is a plain archive.
    image.engineText = std::string(32, '\0');
    EXPECT_TRUE(opensImage(image));
    image.engineText = std::string(32, 'z');
    EXPECT_TRUE(opensImage(image));
}

TEST_F(ResourceArchiveTest, AnEncryptingEnginePacksEveryFileAndNeedsTheKey)
{
    installEngines();
    source("noise.bin", pattern(5000, true));
    source("text.txt", pattern(5000));

    FNPath target(folder.file("c.qxb").c_str(), FPath::kFile);
    FEncryptionKey key;
    key.generate(32);
    {
        Ref<FResourceArchive> archive(new FResourceArchive(&target));
        // Done step by step because the key must be set after createFile has made the engine and
        // before any data is written; build() leaves no room in between.
        ASSERT_TRUE(archive->createFile(FResourceArchive::kUseEngine, &kToyCipherClass));
        ASSERT_NE(archive->getEngine(), nullptr);
        ASSERT_TRUE(archive->getEngine()->setKey(key));
        for (const char* name : {"noise.bin", "text.txt"}) {
            FNPath file((folder.path() / "src" / name).string().c_str(), FPath::kFile);
            FStream* stream = FNFileSystem::getInstance()->openForRead(&file, 5, nullptr);
            ASSERT_NE(stream, nullptr);
            auto* entry = static_cast<FResourceEntry*>(archive->createNode(false));
            entry->setName(name);
            // Fills in the entry's place and sizes while writing its data, so the entry is
            // complete when it joins the tree.
            EXPECT_TRUE(archive->writeEntryData(stream, entry, nullptr));
            archive->getRoot()->addChild(entry);
            FNFileSystem::getInstance()->closeStream(stream);
        }
        // The directory comes last, since its records need the offsets of all data written before.
        ASSERT_TRUE(archive->writeDirectory());
    }
    Ref<FResourceArchive> archive(openArchive("c.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    FPath noise("/noise.bin", FPath::kFile);
    // Noise that a compressing engine would store plain is packed here, because plain storage
    // would leave it readable without the key.
    EXPECT_TRUE(static_cast<FResourceEntry*>(archive->findNode(&noise))->isPacked());
    // Without the key nothing opens; with it everything reads back.
    EXPECT_FALSE(readEntry(archive.get(), "/noise.bin").ok);
    // The reopened archive has an engine of its own that knows no key until it is given one.
    ASSERT_TRUE(archive->getEngine()->setKey(key));
    EXPECT_EQ(readEntry(archive.get(), "/noise.bin").data, pattern(5000, true));
    EXPECT_EQ(readEntry(archive.get(), "/text.txt").data, pattern(5000));

    // A rebuild carries the key over to the new file's engine.
    ASSERT_TRUE(archive->rebuild(0, nullptr, nullptr));
    ASSERT_TRUE(archive->getEngine()->setKey(key));
    EXPECT_EQ(readEntry(archive.get(), "/text.txt").data, pattern(5000));
}

// ---- rebuild -----------------------------------------------------------------------------

TEST_F(ResourceArchiveTest, RebuildReplacesTheFileWithTheArchivesCurrentContent)
{
    installEngines();
    source("keep.txt", pattern(4000));
    source("drop.txt", "drop me");
    source("d/inner.txt", "inner");
    ASSERT_TRUE(build("r.qxb", FResourceArchive::kIncludeSubFolders));
    Ref<FResourceArchive> archive(openArchive("r.qxb"));
    ASSERT_NE(archive.get(), nullptr);

    FPath drop("/drop.txt", FPath::kFile), added("/d/new.txt", FPath::kFile), keep("/keep.txt", FPath::kFile);
    // The removal shows at once in lookups, before any rebuild.
    ASSERT_TRUE(archive->removeFile(&drop));
    EXPECT_FALSE(archive->fileExists(&drop));
    EXPECT_EQ(archive->openForRead(&drop, 5, nullptr), nullptr);
    // Adds an entry that the archive file has never held, inside a folder that already exists.
    FStream* written = archive->openForWrite(&added, 7, nullptr);
    ASSERT_NE(written, nullptr);
    written->writeRaw("fresh", 5);
    archive->closeStream(written);
    // Opening for change copies the entry to the cache; a second open reads the copy.
    FStream* changed = archive->openForRead(&keep, FFileSystem::kModeUpdate | 1, nullptr);
    ASSERT_NE(changed, nullptr);
    // Overwrites four bytes only. The remaining 3996 have to come from the copied original, which
    // the check below confirms.
    changed->writeRaw("KEEP", 4);
    archive->closeStream(changed);
    // Marks an entry whose content is read from a local copy instead of the archive file.
    EXPECT_TRUE(archive->findNode(&keep)->hasNodeFlag(FFileArchiveNode::kLocal));
    EXPECT_EQ(readEntry(archive.get(), "/keep.txt").data, "KEEP" + pattern(4000).substr(4));

    // Brings the four cases together: a removed, an added, a changed and an untouched entry.
    ASSERT_TRUE(archive->rebuild(0, nullptr, nullptr));
    // The old name holds the new file; no temporary file is left.
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder.path()))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"r.qxb", "src"}));

    EXPECT_FALSE(archive->fileExists(&drop));
    EXPECT_EQ(readEntry(archive.get(), "/d/new.txt").data, "fresh");
    EXPECT_EQ(readEntry(archive.get(), "/d/inner.txt").data, "inner");
    EXPECT_EQ(readEntry(archive.get(), "/keep.txt").data, "KEEP" + pattern(4000).substr(4));
    // After the rebuild the changed content lies in the archive itself, so the entry no longer
    // refers to its local copy.
    EXPECT_FALSE(archive->findNode(&keep)->hasNodeFlag(FFileArchiveNode::kLocal));
    EXPECT_EQ(folder.read("r.qxb").substr(folder.read("r.qxb").size() - 4), "QXBF");
}

TEST_F(ResourceArchiveTest, ARebuildThatFailsLeavesTheOldFileWhole)
{
    source("a.txt", "alpha");
    source("b.txt", "bravo");
    ASSERT_TRUE(build("r.qxb", 0));
    // The exact bytes are kept, so that even a partly overwritten file would be noticed.
    const std::string before = folder.read("r.qxb");
    Ref<FResourceArchive> archive(openArchive("r.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    // An entry whose local copy has gone cannot be read: the listener aborts.
    FPath b("/b.txt", FPath::kFile);
    FNPath gone(folder.file("gone.txt").c_str(), FPath::kFile);
    // Points the entry at a file that was never written, while its data in the archive is still
    // intact.
    ASSERT_TRUE(archive->setLocalPath(&b, &gone));
    EXPECT_FALSE(archive->rebuild(0, nullptr, nullptr));
    EXPECT_EQ(folder.read("r.qxb"), before);
    // The half-written new file has to be removed as well, not just kept apart from the old one.
    EXPECT_FALSE(fs::exists(folder.file("~r.qxb")));
}

TEST_F(ResourceArchiveTest, APackedEntryThatNoLongerCompressesIsStoredPlain)
{
    installEngines();
    source("t.txt", pattern(30000));
    ASSERT_TRUE(build("p.qxb", FResourceArchive::kUseEngine, &kZlibClass));
    Ref<FResourceArchive> archive(openArchive("p.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    FPath t("/t.txt", FPath::kFile);
    ASSERT_TRUE(static_cast<FResourceEntry*>(archive->findNode(&t))->isPacked());
    FStream* out = archive->openForWrite(&t, 7, nullptr);
    ASSERT_NE(out, nullptr);
    // As long as the old content, but it no longer compresses.
    const std::string noise = pattern(30000, true);
    out->writeRaw(noise.data(), static_cast<int64>(noise.size()));
    archive->closeStream(out);
    ASSERT_TRUE(archive->rebuild(0, nullptr, nullptr));
    // Whether an entry is packed is decided anew by the rebuild. Keeping the old flag would make a
    // reader unpack bytes that were never packed.
    EXPECT_FALSE(static_cast<FResourceEntry*>(archive->findNode(&t))->isPacked());
    EXPECT_EQ(readEntry(archive.get(), "/t.txt").data, noise);
}

TEST_F(ResourceArchiveTest, LooseFilesBesideTheArchiveOverrideItsEntries)
{
    source("a.txt", "archived");
    ASSERT_TRUE(build("pack.qxb", 0));
    // The loose files live in a folder named like the archive without its extension.
    fs::create_directories(folder.path() / "pack" / "new");
    folder.write("pack/a.txt", "loose");
    folder.write("pack/new/b.txt", "extra");
    Ref<FResourceArchive> archive(openArchive("pack.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    // With false, only entries the archive already has are replaced, so the extra file stays
    // unknown.
    ASSERT_TRUE(archive->attachFolder(false));
    EXPECT_EQ(readEntry(archive.get(), "/a.txt").data, "loose");
    FPath b("/new/b.txt", FPath::kFile);
    EXPECT_FALSE(archive->fileExists(&b));
    // With true, files the archive lacks are added too, here together with their new folder.
    ASSERT_TRUE(archive->attachFolder(true));
    EXPECT_EQ(readEntry(archive.get(), "/new/b.txt").data, "extra");

    Ref<FResourceArchive> alone(openArchive("pack.qxb"));
    fs::remove_all(folder.path() / "pack");
    // The folder was removed after this archive was opened, so there is nothing to attach, and
    // that is reported as a failure.
    EXPECT_FALSE(alone->attachFolder(true));
}

// ---- writing faults ----------------------------------------------------------------------

TEST_F(ResourceArchiveTest, ADirectoryThatCannotBeWrittenIsReported)
{
    // This device can be opened, but writes to it fail for lack of space. It does not exist on
    // every system, hence the skip.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    FNPath full("/dev/full", FPath::kFile);
    Ref<FResourceArchive> archive(new FResourceArchive(&full));
    // Creating must still succeed, so that the failure comes from writing the directory.
    ASSERT_TRUE(archive->createFile(0, nullptr));
    auto* entry = static_cast<FResourceEntry*>(archive->createNode(false));
    entry->setName("x");
    archive->getRoot()->addChild(entry);
    EXPECT_FALSE(archive->writeDirectory());
}

TEST_F(ResourceArchiveTest, OffsetsPastTwoGigabytesGetSixtyFourBitRecords)
{
    FNPath target(folder.file("big.qxb").c_str(), FPath::kFile);
    // 3221225479, beyond the signed 32-bit limit of 2147483647. The cast comes before the shift,
    // since a plain int would overflow.
    const int64 far = (int64(3) << 30) + 7;
    {
        Ref<FResourceArchive> archive(new FResourceArchive(&target));
        ASSERT_TRUE(archive->createFile(0, nullptr));
        // The gap stays a hole in a sparse file.
        ASSERT_EQ(archive->getArchiveStream()->seek(far, FStreamer::kSeekSet), far);
        FMemoryStream content;
        // The stream is not rewound afterwards, so writeEntryData has to start reading from its
        // beginning by itself.
        content.writeRaw("far away", 8);
        auto* entry = static_cast<FResourceEntry*>(archive->createNode(false));
        entry->setName("far.txt");
        ASSERT_TRUE(archive->writeEntryData(&content, entry, nullptr));
        archive->getRoot()->addChild(entry);
        ASSERT_TRUE(archive->writeDirectory());
    }
    std::ifstream in(folder.file("big.qxb"), std::ios::binary);
    // Reads only the last four bytes, so the large file is never loaded as a whole.
    in.seekg(-4, std::ios::end);
    char magic[4];
    in.read(magic, 4);
    // The wider format is chosen by need: the small archives above keep the shorter records.
    EXPECT_EQ(std::string(magic, 4), "QXB3");
    Ref<FResourceArchive> archive(openArchive("big.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    FPath path("/far.txt", FPath::kFile);
    EXPECT_EQ(archive->findNode(&path)->getOffset(), far);
    EXPECT_EQ(readEntry(archive.get(), "/far.txt").data, "far away");
}

// ---- the cache folder, extraction, mounting ----------------------------------------------

TEST_F(ResourceArchiveTest, TheCacheFolderIsPrivateUniqueAndRemovedWithoutFollowingLinks)
{
    source("a.txt", "alpha");
    ASSERT_TRUE(build("c.qxb", 0));
    Ref<FResourceArchive> first(openArchive("c.qxb"));
    Ref<FResourceArchive> second(openArchive("c.qxb"));
    ASSERT_TRUE(first.get() && second.get());
    // Both archives are opened from the same file and must still not share a folder, or one would
    // delete the other's copies.
    FNPath* one = first->getCacheFolder();
    FNPath* two = second->getCacheFolder();
    ASSERT_TRUE(one && two);
    char a[FNPath::kPosixBufferSize], b[FNPath::kPosixBufferSize];
    ASSERT_TRUE(one->getPosixPath(a, sizeof a) && two->getPosixPath(b, sizeof b));
    EXPECT_STRNE(a, b);
    // The word struct is needed because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(::stat(a, &info), 0);
    // Masks out the file type and leaves the permission bits: full access for the owner and none
    // for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Only this user can add to the folder that holds every cache.
    ASSERT_EQ(::stat(fs::path(a).parent_path().c_str(), &info), 0);
    // The mask covers write access for the group and for others.
    EXPECT_EQ(info.st_mode & 022, 0u);
    EXPECT_EQ(info.st_uid, ::getuid());

    // A link inside the cache folder is removed, never what it points at.
    const std::string outside = folder.write("precious.txt", "keep");
    // The link leads to the test's own folder. A removal that followed it would delete that
    // folder's content, including the file just written.
    fs::create_directory_symlink(folder.path(), fs::path(a) / "link");
    // Released by hand so that the folder can be checked now. The pointer is cleared afterwards,
    // or the Ref would release the archive a second time.
    first.object->release();
    first.object = nullptr;
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(outside));

    // With this flag the folder outlives the archive.
    Ref<FResourceArchive> persistent(openArchive("c.qxb", FFileArchive::kPersistentCache));
    ASSERT_NE(persistent.get(), nullptr);
    FNPath* kept = persistent->getCacheFolder();
    ASSERT_NE(kept, nullptr);
    const std::string name = kept->getName().text();
    // Four hexadecimal digits in parentheses, then the file name: 6 plus 5 characters.
    ASSERT_EQ(name.size(), std::string("(0000)c.qxb").size());
    EXPECT_EQ(name[0], '(');
    EXPECT_EQ(name[5], ')');
    // Only digits and capital letters are accepted. The cast keeps a negative char from reaching
    // isdigit, where it would be undefined.
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[i])) || (name[i] >= 'A' && name[i] <= 'F'));
    EXPECT_EQ(name.substr(6), "c.qxb");
    char keptPosix[FNPath::kPosixBufferSize];
    ASSERT_TRUE(kept->getPosixPath(keptPosix, sizeof keptPosix));
    const std::string keptText = keptPosix;
    persistent.object->release();
    persistent.object = nullptr;
    EXPECT_TRUE(fs::exists(keptText));
    // Nothing else removes a persistent folder, so the test does it.
    fs::remove_all(keptText);
}

TEST_F(ResourceArchiveTest, ExtractsEverythingAndStopsWhenCancelled)
{
    source("top.txt", "top");
    source("d/one.txt", pattern(1000));
    source("d/two.txt", pattern(2000));
    ASSERT_TRUE(build("x.qxb", FResourceArchive::kIncludeSubFolders));
    Ref<FResourceArchive> archive(openArchive("x.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    fs::create_directory(folder.path() / "out");
    FNPath out((folder.path() / "out").string().c_str(), FPath::kFolder);
    CountingHook hook;
    ASSERT_TRUE(archive->extractAll(&out, &hook));
    EXPECT_EQ(folder.read("out/top.txt"), "top");
    EXPECT_EQ(folder.read("out/d/two.txt"), pattern(2000));
    // Each progress level opened during the extraction has been closed again.
    EXPECT_EQ(hook.getDepth(), 0);

    fs::create_directory(folder.path() / "part");
    FNPath part((folder.path() / "part").string().c_str(), FPath::kFolder);
    CountingHook cancelling;
    cancelling.setCancelFlag(&cancelling.cancel);
    // Set before the start, so the extraction finds itself cancelled from the beginning.
    cancelling.cancel = true;
    FPath d("/d", FPath::kFolder);
    // Being cancelled is not reported as a failure: the result is true although files are missing,
    // so a caller has to ask the hook.
    EXPECT_TRUE(archive->extractFolder(&d, &part, &cancelling));
    EXPECT_FALSE(fs::exists(folder.path() / "part" / "d" / "two.txt"));
}

TEST_F(ResourceArchiveTest, AMountedArchiveIsReadThroughTheNativeFileSystem)
{
    source("Skin.xml", "<skin/>");
    source("Bitmaps/knob.png", "png!");
    ASSERT_TRUE(build("m.qxb", FResourceArchive::kIncludeSubFolders));
    Ref<FResourceArchive> archive(openArchive("m.qxb"));
    ASSERT_NE(archive.get(), nullptr);
    // From here on the local name hides the fixture's source() function, so the files had to be
    // made before.
    MountArchive source(archive.get(), "Skins");
    FArchiveManager* manager = FArchiveManager::getInstance();
    ASSERT_TRUE(manager->mount(&source));

    FNFileSystem* native = FNFileSystem::getInstance();
    // The scheme and the first part of the path are the two names given by getMountInfo; the rest
    // is looked up in the archive.
    FNPath skin("qxb://Skins/Skin.xml", FPath::kFile);
    EXPECT_TRUE(native->fileExists(&skin));
    FStream* stream = native->openForRead(&skin, 5, nullptr);
    EXPECT_EQ(readAll(stream).data, "<skin/>");
    if (stream)
        native->closeStream(stream);
    FNPath bitmaps("qxb://Skins/Bitmaps", FPath::kFolder);
    FFileIterator* it = native->newIterator(&bitmaps, false);
    ASSERT_NE(it, nullptr);
    std::vector<std::string> names;
    while (FPath* entry = it->next())
        names.push_back(entry->getName().text());
    it->release();
    EXPECT_EQ(names, std::vector<std::string>{"knob.png"});
    // The manager must let go of the source before this function ends and the object on its stack
    // disappears.
    EXPECT_TRUE(manager->unmount(&source));
}

TEST_F(ResourceArchiveTest, TheVirtualFileSystemMountsAResourceArchiveByItsType)
{
    // Makes the archive type known, so that the virtual file system can choose it for a .qxb file.
    ASSERT_TRUE(FResourceArchive::preInitialize());
    source("Skin.xml", "<skin/>");
    ASSERT_TRUE(build("v.qxb", 0));
    FNPath path(folder.file("v.qxb").c_str(), FPath::kFile);
    Ref<FVFileSystem> mounted(new FVFileSystem(&path, true));
    ASSERT_TRUE(mounted->isMounted());
    EXPECT_EQ(readEntry(mounted.get(), "/Skin.xml").data, "<skin/>");

    // A file of the type that is no archive is not mounted.
    folder.write("broken.qxb", "Korvalund Resource File\r\nnot really");
    FNPath broken(folder.file("broken.qxb").c_str(), FPath::kFile);
    Ref<FVFileSystem> refused(new FVFileSystem(&broken, true));
    EXPECT_FALSE(refused->isMounted());
}

TEST_F(ResourceArchiveTest, AnArchiveOverAStreamOpensAndReads)
{
    source("skin.xml", "<skin/>");
    ASSERT_TRUE(build("s.qxb", 0));
    const std::string bytes = folder.read("s.qxb");
    // Declared before the archive, so this reference to the stream is given up only after the
    // archive is gone.
    Ref<FMemoryStream> memory(new FMemoryStream);
    memory->writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
    Ref<FResourceArchive> archive(new FResourceArchive(memory.get()));
    // The stream still stands at its end after the write, so open() has to find its own way to the
    // header and trailer.
    ASSERT_TRUE(archive->open());
    EXPECT_EQ(readEntry(archive.get(), "/skin.xml").data, "<skin/>");
}

TEST_F(ResourceArchiveTest, TheFuzzSeedsAreArchivesThatOpenAndRead)
{
    // One of the seeds holds packed data, which cannot be read unless its engine is registered.
    installEngines();
    const fs::path seeds = fs::path(TW_TEST_DATA_DIR) / "resource-archive";
    struct Case
    {
        const char* file;
        const char* entry;
        int64 size;
    };
    const Case cases[] = {
        {"plain.qxb", "/d/e/y.txt", 3}, {"zlib.qxb", "/skin.xml", 41 * 40}, {"wide.qxb", "/Bitmaps/knob.png", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FNPath path((seeds / c.file).string().c_str(), FPath::kFile);
        Ref<FResourceArchive> archive(new FResourceArchive(&path));
        ASSERT_TRUE(archive->open());
        const ReadResult read = readEntry(archive.get(), c.entry);
        EXPECT_TRUE(read.ok);
        // Compares the size only, so the seeds' contents are not fixed by this test.
        EXPECT_EQ(static_cast<int64>(read.data.size()), c.size);
    }
}

// ---- progress hooks ----------------------------------------------------------------------

TEST(FileArchiveLocalHookTest, OffsetsValuesAndIgnoresTextAndRange)
{
    CountingHook target;
    target.setValue(100);
    // The second argument is added to each value on its way to the target: 7 arrives as 107, while
    // the local hook still reports 7.
    UFileArchiveLocalHook local(&target, 100);
    local.setText("ignored");
    // Not passed on and not used as a limit either: the 7 that follows is above this maximum and
    // still goes through.
    local.setMax(5);
    local.setValue(7);
    EXPECT_EQ(target.last, 107);
    EXPECT_EQ(local.getValue(), 7);
    bool cancel = true;
    // The flag is set on the target only; the local hook has none of its own and must ask the
    // target.
    target.setCancelFlag(&cancel);
    EXPECT_TRUE(local.isCanceled());
}

}  // namespace
