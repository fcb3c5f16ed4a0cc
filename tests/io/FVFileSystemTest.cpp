/*
 * Mounts a temporary folder, a made-up archive type and a real resource archive as virtual file
 * systems and checks what callers get through them. The tests send slash-rooted virtual paths into
 * FVFileSystem and compare the answers with the files that the fixture put on disk. Paths, streams
 * and file systems are reference counted or handed back by explicit calls, so a test releases what
 * it creates. The made-up archive type is registered during static initialization, and its handler
 * reports through static fields because the mount, not the test, calls it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "archive/FResourceArchive.h"
#include "core/FClassRegistry.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FFileStream.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "io/FVFileSystem.h"
#include "io/FileTestFolder.h"

namespace fs = std::filesystem;

namespace {

// A virtual path as callers write one: a full text and a kind.
FPath* virtualPath(const char* text, int16 kind = FPath::kFile)
{
    // The caller owns the new path and gives it back with release().
    return new FPath(text, kind);
}

// Copies the path's text out of a local FString, so the result stays valid after the call and
// compares by value.
std::string fullText(FPath* path)
{
    FString text;
    path->getFullPath(text);
    return text.text();
}

// A folder "Skin" in a temporary folder, holding skin.xml and img/knob.png.
class FVFileSystemTest : public ::testing::Test
{
protected:
    // A fatal failure in here makes gtest skip the test body, so no test runs against a half-built
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        fs::create_directories(skin() / "img");
        folder.write("Skin/skin.xml", "<skin/>");
        folder.write("Skin/img/knob.png", "png");
        // Lies beside Skin, one level above the mount. It has to exist: when an escaping path is
        // then reported as missing, that shows a refusal and not just an absent file.
        folder.write("outside.txt", "secret");
        mountFolder = new FNPath((skin().string()).c_str(), FPath::kFolder);
    }
    void TearDown() override { mountFolder->release(); }

    fs::path skin() const { return folder.path() / "Skin"; }
    // The caller releases the result. True gives kReadable access alone, false adds kWritable.
    FVFileSystem* mount(bool readOnly) { return new FVFileSystem(mountFolder, readOnly); }

    FileTestFolder folder;
    FNPath* mountFolder = nullptr;
};

// A file system that answers one existing file, for archive mounts.
class OneFileSystem : public FFileSystem
{
public:
    // Counts the handler's calls over the whole process and is not reset between tests, so a test
    // compares it with a value taken beforehand.
    static int32 made;
    static std::string lastArchive;
    // Matches the exact virtual text, so it answers true only if the path arrives without a native
    // folder put in front.
    bool fileExists(FPath* path) override { return fullText(path) == "/inside.txt"; }
};
int32 OneFileSystem::made = 0;
std::string OneFileSystem::lastArchive;

// Defined above the registration that uses it, because objects in one source file are initialized
// from top to bottom.
FFileType gTestArchiveType("Test Archive", "TArc", "tarc", "tarc");

// Leaves a trace of the call in the static fields before it answers, which lets a test prove both
// that the handler ran and which archive it was given.
FFileSystem* mountTestArchive(FPath* archive)
{
    ++OneFileSystem::made;
    OneFileSystem::lastArchive = fullText(archive);
    return new OneFileSystem;
}

// The comma expression drops the result of the registration and yields true. Initializing this
// constant is what makes the handler known before the tests start.
const bool gTestArchiveRegistered = (FVFileSystem::registerHandler(&gTestArchiveType, mountTestArchive), true);

}  // namespace

// ---- mounting ---------------------------------------------------------------------------

TEST_F(FVFileSystemTest, AFolderMountsOnTheNativeFileSystem)
{
    FVFileSystem* system = mount(true);
    ASSERT_TRUE(system->isMounted());
    // The very same object is expected: a folder mount changes the paths and leaves the file work
    // to the shared native file system.
    EXPECT_EQ(system->getTarget(), FNFileSystem::getInstance());
    ASSERT_NE(system->getBaseFolder(), nullptr);
    // With its own copy the mount does not depend on what the caller later does with the path it
    // passed in.
    EXPECT_NE(system->getBaseFolder(), mountFolder) << "a copy";
    EXPECT_EQ(system->getAccess(), FVFileSystem::kReadable);
    // Access can change on a live mount: the writable bit is added and the readable one stays.
    system->setWritable(true);
    EXPECT_EQ(system->getAccess(), FVFileSystem::kReadable | FVFileSystem::kWritable);
    system->release();

    FVFileSystem* writable = mount(false);
    // 3 is kReadable and kWritable together, the same value that setWritable(true) produced above.
    EXPECT_EQ(writable->getAccess(), 3);
    writable->release();
}

// Covers the three ways a mount can go: a file type with a handler, a file type without one, and a
// path that is not native. The last two still give an object, which the caller must check with
// isMounted() and release.
TEST_F(FVFileSystemTest, ArchivesMountThroughTheirHandlerAndOthersStayUnmounted)
{
    ASSERT_TRUE(gTestArchiveRegistered);
    // The content is arbitrary, so the handler is found by the file's name and not by its bytes.
    folder.write("pack.tarc", "anything");
    FNPath archive(folder.file("pack.tarc").c_str(), FPath::kFile);
    const int32 before = OneFileSystem::made;
    FVFileSystem* system = new FVFileSystem(&archive, true);
    ASSERT_TRUE(system->isMounted());
    EXPECT_EQ(OneFileSystem::made, before + 1);
    EXPECT_EQ(OneFileSystem::lastArchive, folder.file("pack.tarc"));
    // Null here means there is no folder to put in front of a path, in contrast to a folder mount.
    EXPECT_EQ(system->getBaseFolder(), nullptr);
    FPath* inside = virtualPath("/inside.txt");
    EXPECT_TRUE(system->fileExists(inside)) << "the archive's file system reads virtual paths itself";
    inside->release();
    system->release();

    // The file really exists, so the failed mount comes from its unknown type and not from a
    // missing file.
    folder.write("notes.zzq", "x");
    FNPath unknown(folder.file("notes.zzq").c_str(), FPath::kFile);
    FVFileSystem* unmounted = new FVFileSystem(&unknown, false);
    EXPECT_FALSE(unmounted->isMounted());
    unmounted->release();

    FPath plain("/some/where", FPath::kFolder);
    FVFileSystem* notNative = new FVFileSystem(&plain, false);
    EXPECT_FALSE(notNative->isMounted()) << "only native paths mount";
    notNative->release();
}

// An object created by class name has no target. Each operation must then give its empty answer,
// which is null, false or 0 depending on its return type, instead of following a null target.
TEST_F(FVFileSystemTest, AnUnmountedSystemAnswersEveryOperationAsUnmounted)
{
    auto* system = static_cast<FVFileSystem*>(FClassRegistry::instance()->createInstance("FVFileSystem"));
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->isMounted());
    FPath* file = virtualPath("/skin.xml");
    FPath* dir = virtualPath("/img", FPath::kFolder);
    EXPECT_EQ(system->openForRead(file, 0, nullptr), nullptr);
    EXPECT_EQ(system->openForWrite(file, 0, nullptr), nullptr);
    EXPECT_FALSE(system->closeStream(nullptr));
    EXPECT_FALSE(system->fileExists(file));
    EXPECT_FALSE(system->removeFile(file));
    EXPECT_FALSE(system->renameFile(file, "x"));
    EXPECT_FALSE(system->moveFile(file, dir, false));
    EXPECT_EQ(system->copyFile(file, dir, nullptr, nullptr), nullptr);
    EXPECT_FALSE(system->createFolder(dir));
    EXPECT_FALSE(system->removeFolder(dir, true));
    EXPECT_FALSE(system->setCurrentFolder(dir));
    EXPECT_FALSE(system->getFileDates(file, nullptr, nullptr));
    EXPECT_EQ(system->getFileSize(file), 0);
    EXPECT_EQ(system->getStreamSize(nullptr), 0);
    // Starts with a text so the two calls can be told apart: makeValidFileName leaves the name as
    // it was, while getVolumeName empties it even though it fails.
    FString name("keep");
    EXPECT_FALSE(system->makeValidFileName(name, 0));
    EXPECT_STREQ(name.text(), "keep");
    EXPECT_FALSE(system->getVolumeName(file, name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(system->newIterator(dir, false), nullptr);
    EXPECT_EQ(system->browseForExistingFolder("t", dir), nullptr);
    file->release();
    dir->release();
    system->release();
}

// ---- translating paths ------------------------------------------------------------------

TEST_F(FVFileSystemTest, PathsTranslateToTheMountedFolderAndBack)
{
    FVFileSystem* system = mount(true);
    const std::string base = skin().string();
    struct Case
    {
        const char* virtualText;
        int16 kind;
        std::string target;
    };
    // Beyond the plain cases, the fourth shows that a doubled slash and a "." step vanish in
    // translation: //img/./knob.png becomes img/knob.png under the base. The root translates to
    // the base itself, with no slash added at its end.
    const Case cases[] = {
        {"/skin.xml", FPath::kFile, base + "/skin.xml"},
        {"/img/knob.png", FPath::kFile, base + "/img/knob.png"},
        {"/img", FPath::kFolder, base + "/img"},
        {"//img/./knob.png", FPath::kFile, base + "/img/knob.png"},
        {"/", FPath::kFolder, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtualText);
        FPath* in = virtualPath(c.virtualText, c.kind);
        FPath* out = system->toTargetPath(in);
        ASSERT_NE(out, nullptr);
        // The target works on native paths, so the translation has to change the class of the path
        // as well as its text.
        EXPECT_TRUE(out->isKindOf("FNPath"));
        EXPECT_EQ(fullText(out), c.target);
        out->release();
        in->release();
    }

    // The way back strips the base: what is left of the native text is the directory /img/, which
    // keeps its closing slash, and the name knob.png.
    FNPath listed((base + "/img/knob.png").c_str(), FPath::kFile);
    FPath* back = system->fromTargetPath(&listed);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->getDirectory().text(), "/img/");
    EXPECT_STREQ(back->getName().text(), "knob.png");
    EXPECT_TRUE(back->isFile());
    back->release();

    // A file directly in the base has the directory "/", not an empty one.
    FNPath top((base + "/skin.xml").c_str(), FPath::kFile);
    back = system->fromTargetPath(&top);
    EXPECT_STREQ(back->getDirectory().text(), "/");
    back->release();

    // Stripping the base from itself leaves nothing, and that must come back as the root and not
    // as null.
    FNPath itself(base.c_str(), FPath::kFolder);
    back = system->fromTargetPath(&itself);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isRoot());
    back->release();
    system->release();
}

// Escapes are refused with null, not cut back to the root. The mount is writable, so the refusals
// cannot come from missing write access.
TEST_F(FVFileSystemTest, NoPathLeavesTheMount)
{
    FVFileSystem* system = mount(false);
    // The last two would end inside the mount: /img/.. is the root, and /../Skin/skin.xml comes
    // back to an existing file. They are refused all the same, so climbing to or above the root is
    // enough for a refusal, wherever the path ends.
    for (const char* text : {"/../outside.txt", "/img/../../outside.txt", "..", "/img/..", "/../Skin/skin.xml"}) {
        SCOPED_TRACE(text);
        FPath* escape = virtualPath(text);
        EXPECT_EQ(system->toTargetPath(escape), nullptr);
        EXPECT_FALSE(system->fileExists(escape));
        EXPECT_EQ(system->openForRead(escape, 0, nullptr), nullptr);
        EXPECT_FALSE(system->removeFile(escape));
        escape->release();
    }
    // Two of the removeFile calls above aimed at this file, so its survival shows that the refusal
    // came before any work on disk.
    EXPECT_TRUE(fs::exists(folder.file("outside.txt")));

    // Only a leading base folder is stripped: a sibling sharing its prefix,
    // or a folder that merely contains the base text, lies outside.
    const std::string base = skin().string();
    // The first text becomes a path in SkinOther, which begins with the base text, so a match has
    // to end at a separator. The third holds the base further inside, which a plain text search
    // would accept.
    for (const std::string& text : {base + "Other/x.txt", folder.file("outside.txt"), "/elsewhere" + base + "/x.txt"}) {
        SCOPED_TRACE(text);
        FNPath target(text.c_str(), FPath::kFile);
        EXPECT_EQ(system->fromTargetPath(&target), nullptr);
    }

    FPath* file = virtualPath("/skin.xml");
    // The new name is joined to the file's folder, so a name with a ".." step would carry the file
    // out of the mount.
    EXPECT_FALSE(system->renameFile(file, "../escaped.xml"));
    EXPECT_FALSE(system->renameFile(file, ".."));
    EXPECT_TRUE(fs::exists(skin() / "skin.xml"));
    file->release();
    system->release();
}

// ---- forwarding -------------------------------------------------------------------------

TEST_F(FVFileSystemTest, ReadsAndWritesGoToTheTarget)
{
    FVFileSystem* system = mount(false);
    FPath* file = virtualPath("/skin.xml");
    EXPECT_TRUE(system->fileExists(file));
    // 7 is the length of <skin/>, the text written in SetUp.
    EXPECT_EQ(system->getFileSize(file), 7);
    FStream* in = system->openForRead(file, 0, nullptr);
    ASSERT_NE(in, nullptr);
    // The zero fill leaves a terminator behind the 7 bytes read, which the string comparison
    // needs.
    char buffer[16] = {};
    EXPECT_EQ(in->readFully(buffer, 7), 7);
    EXPECT_STREQ(buffer, "<skin/>");
    // Asked after all bytes were read, so this is the size of the whole stream and not of what
    // remains.
    EXPECT_EQ(system->getStreamSize(in), 7);
    EXPECT_TRUE(system->closeStream(in));

    FPath* made = virtualPath("/new/made.txt");
    FPath* madeFolder = virtualPath("/new", FPath::kFolder);
    // The folder is made first, so the new file has a place to go.
    EXPECT_TRUE(system->createFolder(madeFolder));
    FStream* out = system->openForWrite(made, 0, nullptr);
    ASSERT_NE(out, nullptr);
    // False leaves out a terminator: 5 bytes are written and the file holds exactly hello.
    EXPECT_EQ(out->writeString("hello", false), 5);
    EXPECT_TRUE(system->closeStream(out));
    EXPECT_EQ(folder.read("Skin/new/made.txt"), "hello");

    FPath* copy = virtualPath("/new/copy.txt");
    // The same object comes back, not a new path, so it is released just once at the end.
    EXPECT_EQ(system->copyFile(made, copy, nullptr, nullptr), copy) << "the caller's destination";
    EXPECT_EQ(folder.read("Skin/new/copy.txt"), "hello");

    // A successful rename also rewrites the name in the path object, and the move below depends on
    // that: copy must already name renamed.txt.
    EXPECT_TRUE(system->renameFile(copy, "renamed.txt"));
    EXPECT_STREQ(copy->getName().text(), "renamed.txt");
    EXPECT_TRUE(fs::exists(skin() / "new" / "renamed.txt"));

    FPath* moved = virtualPath("/moved.txt");
    // The source path follows its file, so afterwards copy and moved both name /moved.txt.
    EXPECT_TRUE(system->moveFile(copy, moved, true));
    EXPECT_EQ(fullText(copy), "/moved.txt");
    EXPECT_TRUE(fs::exists(skin() / "moved.txt"));

    EXPECT_TRUE(system->removeFile(moved));
    // The folder still holds made.txt; with true the content goes along with it.
    EXPECT_TRUE(system->removeFolder(madeFolder, true));
    EXPECT_FALSE(fs::exists(skin() / "new"));
    for (FPath* p : {file, made, madeFolder, copy, moved})
        p->release();
    system->release();
}

// Each call is checked by its result and the disk is looked at afterwards, so a refusal that came
// only after part of the work would show up.
TEST_F(FVFileSystemTest, AReadOnlyMountRefusesEveryChange)
{
    FVFileSystem* system = mount(true);
    FPath* file = virtualPath("/skin.xml");
    FPath* other = virtualPath("/other.xml");
    FPath* dir = virtualPath("/img", FPath::kFolder);
    FPath* newDir = virtualPath("/fresh", FPath::kFolder);
    EXPECT_EQ(system->openForWrite(other, 0, nullptr), nullptr);
    EXPECT_FALSE(system->createFolder(newDir));
    EXPECT_FALSE(system->removeFile(file));
    EXPECT_FALSE(system->renameFile(file, "x.xml"));
    EXPECT_FALSE(system->moveFile(file, other, false));
    EXPECT_FALSE(system->removeFolder(dir, true));
    EXPECT_EQ(system->copyFile(file, other, nullptr, nullptr), nullptr) << "a copy writes into the mount";
    EXPECT_EQ(system->browseForFolder("t", dir), nullptr);
    EXPECT_FALSE(fs::exists(skin() / "other.xml"));
    EXPECT_FALSE(fs::exists(skin() / "fresh"));
    EXPECT_TRUE(fs::exists(skin() / "img" / "knob.png"));
    // Since a successful rename rewrites the path object, a refused one must leave it alone.
    EXPECT_STREQ(file->getName().text(), "skin.xml");
    // Reading still works.
    FStream* in = system->openForRead(file, 0, nullptr);
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(system->closeStream(in));
    for (FPath* p : {file, other, dir, newDir})
        p->release();
    system->release();
}

// ---- iteration --------------------------------------------------------------------------

TEST_F(FVFileSystemTest, IteratorsListInVirtualTerms)
{
    FVFileSystem* system = mount(true);
    FPath* root = virtualPath("/", FPath::kFolder);
    FFileIterator* entries = system->newIterator(root, false);
    ASSERT_NE(entries, nullptr);
    EXPECT_TRUE(entries->isKindOf("FVFileIterator"));
    // A set, because the order in which a folder lists its entries is not fixed.
    std::set<std::string> seen;
    while (FPath* entry = entries->next())
        seen.insert(fullText(entry) + (entry->isFolder() ? "/" : ""));
    // The slash behind /img is added by the loop to mark a folder. The file knob.png is absent, so
    // the listing does not descend into subfolders.
    EXPECT_EQ(seen, (std::set<std::string>{"/skin.xml", "/img/"}));
    EXPECT_EQ(entries->current(), nullptr);
    // An iterator that has run to its end can be used again after a reset.
    entries->reset();
    EXPECT_NE(entries->next(), nullptr);
    entries->release();

    FPath* img = virtualPath("/img", FPath::kFolder);
    entries = system->newIterator(img, true);
    ASSERT_NE(entries, nullptr);
    FPath* knob = entries->next();
    ASSERT_NE(knob, nullptr);
    EXPECT_STREQ(knob->getDirectory().text(), "/img/");
    EXPECT_STREQ(knob->getName().text(), "knob.png");
    // current() gives the very object that next() returned last, not another path with the same
    // text.
    EXPECT_EQ(entries->current(), knob);
    EXPECT_EQ(entries->next(), nullptr);
    entries->release();

    // A missing folder gives null, so callers must check for it; an empty listing would look
    // different.
    FPath* missing = virtualPath("/nothing", FPath::kFolder);
    EXPECT_EQ(system->newIterator(missing, false), nullptr);
    for (FPath* p : {root, img, missing})
        p->release();
    system->release();
}

// These paths contain no ".." step, so comparing texts cannot catch them: the links have to be
// followed before the target is judged.
TEST_F(FVFileSystemTest, LinksLeadingOutOfTheFolderAreRefused)
{
    fs::create_symlink(folder.path() / "outside.txt", skin() / "secret.txt");
    fs::create_directory_symlink(folder.path(), skin() / "up");
    fs::create_symlink(skin() / "skin.xml", skin() / "img" / "alias.xml");
    FVFileSystem* system = mount(false);
    // /up/new.txt does not exist yet. Its folder part must be resolved all the same, or opening it
    // for writing would create a file outside the mount.
    for (const char* text : {"/secret.txt", "/up/outside.txt", "/up/new.txt"}) {
        SCOPED_TRACE(text);
        FPath* escape = virtualPath(text);
        EXPECT_EQ(system->toTargetPath(escape), nullptr);
        EXPECT_FALSE(system->fileExists(escape));
        EXPECT_EQ(system->openForRead(escape, 0, nullptr), nullptr);
        EXPECT_EQ(system->openForWrite(escape, 0, nullptr), nullptr);
        escape->release();
    }
    // Proves that the refused openForWrite left nothing behind on the other side of the link.
    EXPECT_FALSE(fs::exists(folder.path() / "new.txt"));
    FPath* inside = virtualPath("/img/alias.xml");
    EXPECT_TRUE(system->fileExists(inside)) << "a link that stays inside is followed";
    inside->release();
    system->release();
}

// The link's target lies outside the base and so has no virtual path. The iterator drops that
// entry and carries on, where returning null would end the caller's loop early.
TEST_F(FVFileSystemTest, AResolvedLinkLeadingOutsideIsPassedOver)
{
    fs::create_symlink(folder.path() / "outside.txt", skin() / "img" / "link.txt");
    FVFileSystem* system = mount(true);
    FPath* img = virtualPath("/img", FPath::kFolder);
    FFileIterator* entries = system->newIterator(img, true);
    ASSERT_NE(entries, nullptr);
    std::set<std::string> seen;
    while (FPath* entry = entries->next())
        seen.insert(fullText(entry));
    EXPECT_EQ(seen, (std::set<std::string>{"/img/knob.png"}));
    entries->release();
    img->release();
    system->release();
}

TEST_F(FVFileSystemTest, ACloneOutlivesItsOriginal)
{
    FVFileSystem* system = mount(false);
    auto* copy = static_cast<FVFileSystem*>(system->clone());
    // The original goes first, so the copy has to hold everything it needs by itself, the access
    // bits included.
    system->release();
    ASSERT_TRUE(copy->isMounted());
    EXPECT_EQ(copy->getAccess(), 3);
    FPath* file = virtualPath("/img/knob.png");
    EXPECT_TRUE(copy->fileExists(file));
    FPath* img = virtualPath("/img", FPath::kFolder);
    FFileIterator* entries = copy->newIterator(img, false);
    ASSERT_NE(entries, nullptr);
    auto* twin = static_cast<FFileIterator*>(entries->clone());
    // The same check for iterators: the twin must still list after the one it was cloned from is
    // gone.
    entries->release();
    EXPECT_NE(twin->next(), nullptr);
    twin->release();
    file->release();
    img->release();
    copy->release();
}

TEST_F(FVFileSystemTest, FilesCopyBetweenFileSystems)
{
    fs::create_directories(folder.path() / "Copy");
    FVFileSystem* from = mount(true);
    FNPath destinationFolder((folder.path() / "Copy").string().c_str(), FPath::kFolder);
    FVFileSystem* to = new FVFileSystem(&destinationFolder, false);
    // Differs from the source in text and length, so the comparison below shows that an existing
    // file is fully replaced.
    folder.write("Copy/skin.xml", "old");
    FPath* root = virtualPath("/", FPath::kFolder);
    UProgressHook progress;
    EXPECT_TRUE(FVFileSystem::copyFilesBetween(from, root, to, &progress));
    // Depth 0 means that each progress level opened during the copy was closed again.
    EXPECT_EQ(progress.getDepth(), 0);
    EXPECT_EQ(folder.read("Copy/skin.xml"), "<skin/>") << "overwritten";

    to->setWritable(false);
    // A new source file with no counterpart in the destination: had the refused copy written
    // anything, it would appear there.
    folder.write("Skin/second.xml", "2");
    EXPECT_FALSE(FVFileSystem::copyFilesBetween(from, root, to, nullptr)) << "a read-only destination";
    EXPECT_FALSE(fs::exists(folder.path() / "Copy" / "second.xml"));
    root->release();
    from->release();
    to->release();
}

// ---- a resource archive -----------------------------------------------------------------

TEST_F(FVFileSystemTest, AResourceArchiveMountsLikeAFolder)
{
    // Called here so the test does not rely on another one having prepared the archives.
    ASSERT_TRUE(FResourceArchive::preInitialize());
    FNPath archivePath(folder.file("Skin.qxb").c_str(), FPath::kFile);
    {
        // The archive is built and released in its own block, before the same file is opened again
        // by the mount.
        auto* archive = new FResourceArchive(&archivePath);
        // Without kIncludeSubFolders the archive would lack img/knob.png, which the loop below
        // reads.
        ASSERT_TRUE(archive->buildFromFolder(mountFolder, FResourceArchive::kIncludeSubFolders, nullptr, nullptr));
        archive->release();
    }
    FVFileSystem* packed = new FVFileSystem(&archivePath, true);
    FVFileSystem* plain = mount(true);
    ASSERT_TRUE(packed->isMounted());

    // The same calls read the same skin either way.
    for (FVFileSystem* system : {packed, plain}) {
        FPath* file = virtualPath("/img/knob.png");
        EXPECT_TRUE(system->fileExists(file));
        FStream* in = system->openForRead(file, 0, nullptr);
        ASSERT_NE(in, nullptr);
        char buffer[8] = {};
        EXPECT_EQ(in->readFully(buffer, 3), 3);
        EXPECT_STREQ(buffer, "png");
        EXPECT_TRUE(system->closeStream(in));

        FPath* img = virtualPath("/img", FPath::kFolder);
        FFileIterator* entries = system->newIterator(img, false);
        ASSERT_NE(entries, nullptr);
        std::set<std::string> seen;
        while (FPath* entry = entries->next())
            seen.insert(entry->getName().text());
        EXPECT_EQ(seen, (std::set<std::string>{"knob.png"}));
        entries->release();

        // The archive has no native folder to leave, yet it has to treat a climbing path just as
        // the folder mount does.
        FPath* escape = virtualPath("/img/../../outside.txt");
        EXPECT_FALSE(system->fileExists(escape));
        EXPECT_EQ(system->openForRead(escape, 0, nullptr), nullptr);
        EXPECT_EQ(system->openForWrite(file, 0, nullptr), nullptr) << "read-only";
        for (FPath* p : {file, img, escape})
            p->release();
    }
    packed->release();
    plain->release();
}
