/*
 * Checks a folder iterator against real files in a temporary folder. The iterator takes in the
 * names when it is opened and looks at an entry once it is reached, so files added later are not
 * seen and files removed meanwhile are skipped. Tests therefore fill the folder first and open the
 * iterator afterwards. Entries are borrowed from the iterator and not released, and the helpers
 * copy what they need before asking for the next one. The file system gives no order, so results
 * are looked up by name or sorted.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/FClassRegistry.h"
#include "io/FNFileIterator.h"
#include "io/FileTestFolder.h"

namespace {

namespace fs = std::filesystem;

// What one listed entry looked like when it was handed out.
struct Seen
{
    std::string full;
    // The -1 here and in size marks a value that was not filled in; it differs from an empty file,
    // whose size is 0.
    int16 kind = -1;
    bool hidden = false;
    int32 size = -1;
    std::string dos;
    std::string unix;
};

std::string fullOf(FPath& path)
{
    FString text;
    path.getFullPath(text);
    return text.text();
}

// Copies everything into plain strings and numbers, so the result can be checked after the
// iterator has moved on or is gone.
Seen describe(FPath* path)
{
    Seen seen;
    seen.full = fullOf(*path);
    seen.kind = path->getKind();
    seen.hidden = (path->getFlags() & FPath::kHidden) != 0;
    // The cached size belongs to FNPath, so the class is checked before the cast. Other paths keep
    // -1.
    if (path->isKindOf("FNPath"))
        seen.size = static_cast<FNPath*>(path)->getCachedSize();
    seen.dos = path->getFileType().getDosType().text();
    seen.unix = path->getFileType().getUnixType().text();
    return seen;
}

// Every entry by name, in one pass of next().
std::map<std::string, Seen> listAll(FFileIterator& iterator)
{
    std::map<std::string, Seen> entries;
    while (FPath* path = iterator.next())
        entries[path->getName().text()] = describe(path);
    return entries;
}

std::vector<std::string> namesOf(FFileIterator& iterator)
{
    std::vector<std::string> names;
    while (FPath* path = iterator.next())
        names.emplace_back(path->getName().text());
    // Directory order is unspecified, so the names are sorted before they are compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class FNFileIteratorTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a folder that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Returns the path by value. The iterator keeps a pointer to the path it is given, so callers
    // store the result in a local declared before the iterator.
    FNPath folderPath(const std::string& sub = "") const
    {
        const fs::path where = sub.empty() ? folder.path() : folder.path() / sub;
        return FNPath(where.c_str(), FPath::kFolder);
    }

    FileTestFolder folder;
};

TEST_F(FNFileIteratorTest, EmptyAndMissingFoldersListNothing)
{
    FNPath empty = folderPath();
    FNFileIterator emptyIterator(&empty, false);
    // The entries for the folder itself and its parent do not count: an empty folder gives 0,
    // while one that cannot be opened gives -1. next answers null in both cases.
    EXPECT_EQ(emptyIterator.getCount(), 0);
    EXPECT_EQ(emptyIterator.current(), nullptr);
    EXPECT_EQ(emptyIterator.next(), nullptr);

    FNPath missing = folderPath("not-there");
    FNFileIterator missingIterator(&missing, false);
    EXPECT_EQ(missingIterator.getCount(), -1);
    EXPECT_EQ(missingIterator.next(), nullptr);

    FNFileIterator unopened;
    EXPECT_EQ(unopened.next(), nullptr);
}

TEST_F(FNFileIteratorTest, HiddenFileAndExtensionsAreFilledIn)
{
    folder.write(".hidden", "x");
    folder.write("a.TXT", "hello");
    FNPath listed = folderPath();
    FNFileIterator iterator(&listed, false);
    const auto entries = listAll(iterator);
    ASSERT_EQ(entries.size(), 2u);

    const Seen& hidden = entries.at(".hidden");
    EXPECT_TRUE(hidden.hidden);
    // The leading dot does double duty: it hides the file, and the text behind it is still taken
    // as the extension.
    EXPECT_EQ(hidden.unix, "hidden");
    EXPECT_EQ(hidden.kind, FPath::kFile);

    const Seen& text = entries.at("a.TXT");
    EXPECT_FALSE(text.hidden);
    // Extensions are put into lower case for both types, while the name and the full path keep the
    // spelling on disk.
    EXPECT_EQ(text.dos, "txt");
    EXPECT_EQ(text.unix, "txt");
    EXPECT_EQ(text.size, 5);
    EXPECT_EQ(text.full, (folder.path() / "a.TXT").string());
}

TEST_F(FNFileIteratorTest, ExtensionsComeFromTheLastDotOfTheEntryOnly)
{
    struct Case
    {
        const char* name;
        const char* unix;
        const char* dos;  // null: not checked (no new DOS extension is set)
    };
    // The last dot decides, so archive.tar.gz gives gz and not tar.gz.
    const Case cases[] = {
        {"archive.tar.gz", "gz", "gz"},
        {"photo.jpeg", "jpeg", nullptr},
        {"MIXED.Wav", "wav", "wav"},
    };
    for (const Case& c : cases)
        folder.write(c.name, "");
    FNPath listed = folderPath();
    FNFileIterator iterator(&listed, false);
    const auto entries = listAll(iterator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops here if the entry is missing, since at() would throw.
        ASSERT_EQ(entries.count(c.name), 1u);
        EXPECT_EQ(entries.at(c.name).unix, c.unix);
        if (c.dos) {
            EXPECT_EQ(entries.at(c.name).dos, c.dos);
        }
    }
}

TEST_F(FNFileIteratorTest, NameWithoutDotTakesNothingFromTheFolderName)
{
    fs::create_directory(folder.path() / "my.folder");
    folder.write("my.folder/readme", "");
    FNPath listed = folderPath("my.folder");
    FNFileIterator iterator(&listed, false);
    const auto entries = listAll(iterator);
    ASSERT_EQ(entries.count("readme"), 1u);
    // The name has no dot, but the path has one in my.folder. A search for the last dot through
    // the whole path would end up in the folder's name.
    EXPECT_NE(entries.at("readme").unix, "folder");
    EXPECT_NE(entries.at("readme").dos, "folder");
    EXPECT_EQ(entries.at("readme").full, (folder.path() / "my.folder" / "readme").string());
}

TEST_F(FNFileIteratorTest, KindsOfFoldersPackagesAndFiles)
{
    fs::create_directory(folder.path() / "sub");
    // Still a directory on disk; its extension makes it a package, while the plain folder beside
    // it stays a folder.
    fs::create_directory(folder.path() / "Synth.vst");
    folder.write("file.bin", std::string(300, 'z'));
    // A named pipe is neither file, folder nor link. Four entries are made, and three must be
    // listed.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);

    FNPath listed = folderPath();
    FNFileIterator iterator(&listed, false);
    const auto entries = listAll(iterator);
    EXPECT_EQ(entries.size(), 3u) << "the pipe is passed over";
    EXPECT_EQ(entries.at("sub").kind, FPath::kFolder);
    EXPECT_EQ(entries.at("Synth.vst").kind, FPath::kPackage);
    EXPECT_EQ(entries.at("file.bin").kind, FPath::kFile);
    EXPECT_EQ(entries.at("file.bin").size, 300);
}

TEST_F(FNFileIteratorTest, LinksAreAliasesUnlessResolved)
{
    fs::create_directory(folder.path() / "target");
    folder.write("target/inside.txt", "abc");
    fs::create_directory(folder.path() / "list");
    fs::create_directory_symlink(folder.path() / "target", folder.path() / "list" / "toFolder");
    fs::create_symlink(folder.path() / "target" / "inside.txt", folder.path() / "list" / "toFile.txt");
    // Nothing called gone is ever created, so this link has no target.
    fs::create_symlink(folder.path() / "gone", folder.path() / "list" / "dangling");

    FNPath listed = folderPath("list");
    {
        FNFileIterator plain(&listed, false);
        const auto entries = listAll(plain);
        ASSERT_EQ(entries.size(), 3u);
        for (const auto& [name, seen] : entries) {
            SCOPED_TRACE(name);
            EXPECT_EQ(seen.kind, FPath::kAlias);
            // Without resolving, an entry keeps the path of the link itself and not that of its
            // target.
            EXPECT_EQ(seen.full, (folder.path() / "list" / name).string());
        }
    }
    // Resolving replaces the link by its target, name included: toFolder is listed as target and
    // toFile.txt as inside.txt. That is why the entries are looked up under the new names.
    FNFileIterator resolving(&listed, true);
    std::map<std::string, Seen> byName;
    while (FPath* path = resolving.next())
        byName[path->getName().text()] = describe(path);
    ASSERT_EQ(byName.size(), 3u);
    // A resolved path is the real one. The temporary folder may itself lie behind a link, so the
    // expected path has to be made canonical as well.
    const std::string real = fs::canonical(folder.path()).string();
    ASSERT_EQ(byName.count("target"), 1u);
    EXPECT_EQ(byName.at("target").kind, FPath::kFolder);
    EXPECT_EQ(byName.at("target").full, real + "/target");
    ASSERT_EQ(byName.count("inside.txt"), 1u);
    EXPECT_EQ(byName.at("inside.txt").kind, FPath::kFile);
    EXPECT_EQ(byName.at("inside.txt").size, 3);
    EXPECT_EQ(byName.at("inside.txt").unix, "txt") << "the link's type goes with the target";
    ASSERT_EQ(byName.count("dangling"), 1u) << "a broken alias stays as it is";
    EXPECT_EQ(byName.at("dangling").kind, FPath::kAlias);
}

TEST_F(FNFileIteratorTest, ResetReplaysTheListingReadAtOpening)
{
    folder.write("one", "");
    folder.write("two", "");
    FNPath listed = folderPath();
    FNFileIterator iterator(&listed, false);
    const auto first = namesOf(iterator);
    EXPECT_EQ(first, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(iterator.next(), nullptr);

    folder.write("three", "");
    // Goes back to the first name without reading the folder again, so three, created after
    // opening, stays out.
    iterator.reset();
    EXPECT_EQ(namesOf(iterator), first);
}

TEST_F(FNFileIteratorTest, EntriesThatVanishedArePassedOver)
{
    folder.write("stays", "");
    folder.write("goes", "");
    FNPath listed = folderPath();
    FNFileIterator iterator(&listed, false);
    // The name is already in the listing when the file goes. next must move on to an entry that
    // exists, as a null here would look like the end of the folder.
    fs::remove(folder.path() / "goes");
    EXPECT_EQ(namesOf(iterator), (std::vector<std::string>{"stays"}));
}

TEST_F(FNFileIteratorTest, CurrentDoesNotMoveAndNextDoes)
{
    folder.write("only", "");
    FNPath listed = folderPath();
    FNFileIterator iterator(&listed, false);
    FPath* peeked = iterator.current();
    ASSERT_NE(peeked, nullptr);
    EXPECT_STREQ(peeked->getName().text(), "only");
    // Asking again must return the same object, and next hands out that object too before it moves
    // on. A pointer from current therefore matches the entry that follows.
    EXPECT_EQ(iterator.current(), peeked);
    EXPECT_EQ(iterator.next(), peeked);
    EXPECT_EQ(iterator.current(), nullptr);
}

TEST_F(FNFileIteratorTest, CloneKeepsPositionAndListing)
{
    folder.write("a", "");
    folder.write("b", "");
    FNPath listed = folderPath();
    FNFileIterator iterator(&listed, false);
    // One of the two entries is used up before cloning, so the clone has exactly one left; after a
    // reset it has both. The file c comes after the listing was read and does not appear.
    ASSERT_NE(iterator.next(), nullptr);
    auto* copy = static_cast<FNFileIterator*>(iterator.clone());
    folder.write("c", "");
    // The clone points at the same folder path as the original, so that path must outlive both.
    EXPECT_EQ(copy->getFolder(), &listed);
    ASSERT_NE(copy->next(), nullptr);
    EXPECT_EQ(copy->next(), nullptr);
    copy->reset();
    EXPECT_EQ(namesOf(*copy), (std::vector<std::string>{"a", "b"}));
    copy->release();
}

TEST_F(FNFileIteratorTest, ComponentFaceOpensNativeFoldersOnly)
{
    folder.write("x.txt", "");
    FNPath listed = folderPath();
    auto* iterator = new FNFileIterator;

    // The face is a second reference to the same object, which is why both the face and the
    // iterator are released at the end.
    IFileIterator* face = nullptr;
    ASSERT_EQ(iterator->queryInterface(IFileIterator::iid.bytes(), reinterpret_cast<void**>(&face)), 0);
    ASSERT_NE(face, nullptr);

    // This path is a folder by kind but not an FNPath. open answers 2 for it, as it does for null,
    // and 0 on success.
    FPath plain("/tmp/", FPath::kFolder);
    EXPECT_EQ(face->open(&plain, false), 2);
    EXPECT_EQ(face->open(nullptr, false), 2);
    EXPECT_EQ(face->open(&listed, false), 0);

    IPath* entry = face->getNext();
    ASSERT_NE(entry, nullptr);
    char name[64];
    ASSERT_EQ(entry->getName(name, sizeof name), 0);
    EXPECT_STREQ(name, "x.txt");
    EXPECT_EQ(face->getNext(), nullptr);
    EXPECT_EQ(face->rewind(), 0);
    EXPECT_NE(face->getNext(), nullptr);

    face->release();
    iterator->release();
}

TEST(FNFileIteratorClassTest, RegisteredUnderTheRootButAFileIterator)
{
    FClass* meta = FClassRegistry::instance()->findClass("FNFileIterator");
    ASSERT_NE(meta, nullptr);
    ASSERT_NE(meta->getParent(), nullptr);
    // The registry names CmObject as the parent, although the instance below also reports being a
    // FFileIterator. The registered parent alone does not tell the whole ancestry.
    EXPECT_STREQ(meta->getParent()->getName(), "CmObject");

    CmObject* made = FClassRegistry::instance()->createInstance("FNFileIterator");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isA("FNFileIterator"));
    EXPECT_TRUE(made->isKindOf("FFileIterator"));
    EXPECT_TRUE(made->isKindOf("CmObject"));
    // An instance made by name has no folder yet, so next must cope with an iterator that was not
    // opened.
    EXPECT_EQ(static_cast<FNFileIterator*>(made)->next(), nullptr);
    made->release();
}

}  // namespace

namespace {

TEST_F(FNFileIteratorTest, NamesBecomeTheFrameworkText)
{
    folder.write("caf\xC3\xA9.txt", "");  // UTF-8 on disk
    FNPath listed = folderPath();
    FNFileIterator iterator(&listed, false);
    FNPath* entry = static_cast<FNPath*>(iterator.next());
    ASSERT_NE(entry, nullptr);
    // The two UTF-8 bytes C3 A9 become the single byte 8E in the entry's name. getPosixPath has to
    // turn it back, or the path would not match the file on disk.
    EXPECT_STREQ(entry->getName().text(), "caf\x8E.txt") << "Mac Roman in the framework";
    char posix[FNPath::kPosixBufferSize];
    ASSERT_TRUE(entry->getPosixPath(posix, sizeof posix));
    EXPECT_EQ(std::string(posix), folder.file("caf\xC3\xA9.txt"));
}

}  // namespace
