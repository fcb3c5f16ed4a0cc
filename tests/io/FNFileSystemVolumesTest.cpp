/*
 * Tests volumes, mount messages, file dialogs, folder trees and the starting of other programs.
 * Volumes and dialogs are scripted: SetUp() installs a made-up volume table and clears the dialog
 * answers, and a test queues the answer that the next dialog will give. TearDown() undoes these
 * process-wide settings, so they do not leak into the next test. Folder trees are real ones in a
 * temporary folder. Volume messages are posted, so a listener has them only after
 * processMessages() has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "io/FFileType.h"
#include "io/FNApplicationProcess.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "gui/dialogs/UFileSelector.h"
#include "platform/files/Volumes.h"
#include "platform/system/ProcessLaunch.h"

namespace fs = std::filesystem;
namespace platform = tw::platform;

namespace {

std::string fullText(FPath* path)
{
    FString text;
    path->getFullPath(text);
    return text.text();
}

// Keeps the order of the list, so a comparison with a vector checks the order too. The cast is
// unchecked; the list must contain paths and nothing else.
std::vector<std::string> texts(const CmLinkedList& list)
{
    std::vector<std::string> out;
    for (int32 i = 0; i < list.getCount(); ++i)
        out.push_back(fullText(static_cast<FPath*>(list.at(i))));
    return out;
}

// Builds one row of the scripted volume table. Tests that do not care about space get 100 free
// bytes of 1000.
platform::VolumeInfo volume(const char* root, platform::VolumeKind kind, int64 freeBytes = 100,
                            int64 totalBytes = 1000, bool readable = true)
{
    platform::VolumeInfo info;
    info.root = root;
    // filename() of "/" is empty, so the root is named by hand; "/media/Stick" gives "Stick".
    info.name = std::string(root) == "/" ? "/" : fs::path(root).filename().string();
    info.kind = kind;
    info.freeBytes = freeBytes;
    info.totalBytes = totalBytes;
    info.readable = readable;
    return info;
}

// Every test sees the same scripted machine: a hard disk at "/", a USB stick,
// a network share and an unreadable disk.
class FNFileSystemVolumesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed anew for every test, because a test may replace the table, as the one on mount
        // changes does.
        platform::setScriptedVolumes({volume("/", platform::VolumeKind::Harddisk, 5000, 9000),
                                      volume("/media/Stick", platform::VolumeKind::Removable),
                                      volume("/net/share", platform::VolumeKind::Network),
                                      volume("/broken", platform::VolumeKind::Harddisk, 0, 0, false)});
        UFileSelector::clearScript();
        ASSERT_TRUE(folder.isValid());
    }
    // Also runs when a test stopped at a failed assertion, so the resets do not depend on reaching
    // the end of the test body.
    void TearDown() override
    {
        platform::clearScriptedVolumes();
        UFileSelector::clearScript();
        platform::setLaunchDryRun(false);
        platform::clearLaunchRecord();
    }

    // Returned by value: the paths live in the test's own variables and must not be released.
    FNPath path(const std::string& relative, int16 kind = FPath::kFile) const
    {
        return FNPath(folder.file(relative).c_str(), kind);
    }

    FNFileSystem* files = FNFileSystem::getInstance();
    FileTestFolder folder;
};

// Collects the messages the messenger delivers.
class VolumeListener : public CmObject
{
public:
    // Stores the message id, a space and the root path. Without a root attribute the entry ends in
    // the space, as in "VolUnmount ".
    int32 notify(FMessage* message) override
    {
        std::string root;
        if (auto* path = static_cast<FPath*>(message->getObjectAttr("kRootPath")))
            root = fullText(path);
        received.push_back(std::string(message->getID()) + " " + root);
        return 1;
    }
    std::vector<std::string> received;
};

}  // namespace

// ---- volumes ----------------------------------------------------------------------------

TEST_F(FNFileSystemVolumesTest, VolumesAreListedByKind)
{
    struct Case
    {
        int32 mask;
        std::vector<std::string> roots;
    };
    // Kinds are bits and can be combined. The result follows the order of the table, so removable
    // plus network gives the second and third rows. A disk that cannot be read is still listed,
    // and a kind without volumes gives an empty list.
    const Case cases[] = {
        {FNFileSystem::kAllVolumes, {"/", "/media/Stick", "/net/share", "/broken"}},
        {FNFileSystem::kVolumeHarddisk, {"/", "/broken"}},
        {FNFileSystem::kVolumeRemovable | FNFileSystem::kVolumeNetwork, {"/media/Stick", "/net/share"}},
        {FNFileSystem::kVolumeCompactDisc, {}},
        {FNFileSystem::kVolumeArchive, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        CmLinkedList list;
        list.setOwnership(CmContainer::kOwned);
        files->enumerateVolumes(&list, c.mask);
        EXPECT_EQ(texts(list), c.roots);
        for (int32 i = 0; i < list.getCount(); ++i)
            EXPECT_TRUE(static_cast<FPath*>(list.at(i))->isFolder());
    }
}

TEST_F(FNFileSystemVolumesTest, APathKnowsItsVolume)
{
    struct Case
    {
        const char* path;
        int32 kind;
        const char* root;
        const char* name;
    };
    // The most specific root wins, but only at a folder boundary: "/media/Stick/Banks/a.fxb" lies
    // on the stick, while "/media/StickOther/a.fxb" merely shares its first letters and falls back
    // to "/".
    const Case cases[] = {
        {"/home/user/song.aif", FNFileSystem::kVolumeHarddisk, "/", "/"},
        {"/media/Stick/Banks/a.fxb", FNFileSystem::kVolumeRemovable, "/media/Stick", "Stick"},
        {"/media/StickOther/a.fxb", FNFileSystem::kVolumeHarddisk, "/", "/"},
        {"/net/share/x", FNFileSystem::kVolumeNetwork, "/net/share", "share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FNPath item(c.path, FPath::kFile);
        EXPECT_EQ(files->getVolumeKind(&item), c.kind);
        FNPath* root = files->getVolumeRoot(&item);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(fullText(root), c.root);
        EXPECT_TRUE(root->isFolder());
        // getVolumeRoot() made this path for the caller, who has to release it.
        root->release();
        FString name;
        // Comes last in the round, because for a file that does not exist this call changes the
        // path object, as the next test shows.
        EXPECT_TRUE(files->getVolumeName(&item, name));
        EXPECT_STREQ(name.text(), c.name);
    }
    FPath notNative("/home/user", FPath::kFolder);
    EXPECT_EQ(files->getVolumeKind(&notNative), 0);
    EXPECT_EQ(files->getVolumeRoot(&notNative), nullptr);
    EXPECT_EQ(files->getVolumeKind(nullptr), 0);
    FString name;
    EXPECT_FALSE(files->getVolumeName(nullptr, name));
}

TEST_F(FNFileSystemVolumesTest, VolumeNameOfAMissingFileMovesThePathToItsFolder)
{
    FNPath missing = path("gone.txt");
    FString name;
    EXPECT_TRUE(files->getVolumeName(&missing, name));
    // The caller's own object was changed: it names the folder now and gone.txt is lost from it.
    // Code that needs the file name afterwards has to keep a copy.
    EXPECT_EQ(fullText(&missing), folder.path().string());
    EXPECT_TRUE(missing.isFolder());
}

TEST_F(FNFileSystemVolumesTest, VolumeSpace)
{
    FNPath onRoot("/home/user/x", FPath::kFile);
    // Both start at -1, which no row of the table contains, so a value left unwritten would be
    // noticed.
    int64 freeBytes = -1;
    int64 totalBytes = -1;
    EXPECT_TRUE(files->getVolumeSpace(&onRoot, &freeBytes, &totalBytes));
    EXPECT_EQ(freeBytes, 5000);
    EXPECT_EQ(totalBytes, 9000);
    EXPECT_TRUE(files->getVolumeSpace(&onRoot, &freeBytes, nullptr));

    FNPath unreadable("/broken/file", FPath::kFile);
    EXPECT_FALSE(files->getVolumeSpace(&unreadable, &freeBytes, &totalBytes));
    // On failure the free space is the largest signed 32-bit number and not 0, so the return value
    // has to be checked before the figure is used.
    EXPECT_EQ(freeBytes, 2147483647);
    EXPECT_EQ(totalBytes, 0);

    FPath notNative("/x", FPath::kFile);
    // Changed from 0, so the check below proves that the total is written for a path that is not
    // native as well.
    totalBytes = 7;
    EXPECT_FALSE(files->getVolumeSpace(&notNative, &freeBytes, &totalBytes));
    EXPECT_EQ(totalBytes, 0);
}

TEST_F(FNFileSystemVolumesTest, MountChangesReachTheListeners)
{
    VolumeListener listener;
    VolumeListener other;
    ASSERT_TRUE(files->addVolumeListener(&listener));
    ASSERT_TRUE(files->addVolumeListener(&other));
    EXPECT_FALSE(files->addVolumeListener(nullptr));

    FNPath root("/media/New", FPath::kFolder);
    // Only the mount and unmount ids are accepted here. A refused call posts nothing, so neither
    // of these two appears in the list below.
    EXPECT_FALSE(files->notifyVolumeChange("VolEject", &root));
    EXPECT_FALSE(files->notifyVolumeChange(nullptr, &root));
    EXPECT_TRUE(files->notifyVolumeChange("VolMount", &root));
    // A change without a root is accepted and arrives with an empty path.
    EXPECT_TRUE(files->notifyVolumeChange("VolUnmount", nullptr));
    EXPECT_TRUE(listener.received.empty()) << "posted, delivered on the main loop";
    FMessenger::instance()->processMessages();
    EXPECT_EQ(listener.received, (std::vector<std::string>{"VolMount /media/New", "VolUnmount "}));
    EXPECT_EQ(other.received, listener.received);

    // A change of the (scripted) mount table is reported by itself.
    listener.received.clear();
    EXPECT_TRUE(files->removeVolumeListener(&other));
    // The second removal finds no such listener and says so.
    EXPECT_FALSE(files->removeVolumeListener(&other));
    platform::setScriptedVolumes({volume("/", platform::VolumeKind::Harddisk),
                                  volume("/media/Card", platform::VolumeKind::Removable)});
    FMessenger::instance()->processMessages();
    // Compared as sets, so the order of the messages does not matter. "/" is in both tables and
    // causes no message; three rows disappeared and one is new.
    const std::set<std::string> seen(listener.received.begin(), listener.received.end());
    EXPECT_EQ(seen, (std::set<std::string>{"VolUnmount /media/Stick", "VolUnmount /net/share", "VolUnmount /broken",
                                           "VolMount /media/Card"}));
    EXPECT_TRUE(files->removeVolumeListener(&listener));

    listener.received.clear();
    platform::setScriptedVolumes({volume("/", platform::VolumeKind::Harddisk)});
    FMessenger::instance()->processMessages();
    EXPECT_TRUE(listener.received.empty()) << "no listener, no watch";
}

// ---- dialogs ----------------------------------------------------------------------------

TEST_F(FNFileSystemVolumesTest, AnEmptyScriptCancelsEveryDialog)
{
    FFileType bank("Bank", "FxBk", "fxb", "fxb");
    FNPath start = path("", FPath::kFolder);
    EXPECT_EQ(files->browseOpenSingleType("Open", &bank, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(files->browseSaveSingleType("Save", &bank, nullptr, nullptr, 0, nullptr), nullptr);
    CmLinkedList results;
    EXPECT_EQ(files->browseOpenMultiple("Many", &results, nullptr, 0, nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(results.getCount(), 0);
    EXPECT_EQ(files->browseForFolder("Folder", &start), nullptr);
    EXPECT_EQ(files->browseForExistingFolder("Existing", &start), nullptr);
    // A cancelled dialog still counts as run. The mode and title below are those of the fifth and
    // last call.
    EXPECT_EQ(UFileSelector::getRunCount(), 5);
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kChooseExistingFolder);
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Existing");
    EXPECT_EQ(fullText(&start), folder.path().string()) << "a cancelled dialog leaves the folder";
}

TEST_F(FNFileSystemVolumesTest, SaveDialogsRememberTheFolderPerFileType)
{
    fs::create_directories(folder.path() / "Banks");
    FFileType bank("Bank", "FxBk", "fxb", "fxb");
    FFileType program("Program", "FxCk", "fxp", "fxp");
    const std::string chosen = folder.file("Banks/mine.fxb");
    // One queued answer serves one dialog. The identical call further down finds none left and is
    // cancelled.
    UFileSelector::scriptAnswer({chosen.c_str()});
    FNPath* saved = files->browseSaveSingleType("Save Bank", &bank, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(fullText(saved), chosen);
    EXPECT_TRUE(saved->isFile());
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kSave);
    saved->release();
    FNPath stored(FPath::kFolder);
    // What is stored is the folder of the chosen file, not the file, under a key built from the
    // type's ending.
    ASSERT_TRUE(stored.loadFromDefaults("Default Path for \".fxb\" Files"));
    EXPECT_EQ(fullText(&stored), folder.file("Banks"));

    // The next bank dialog starts there; a program dialog does not.
    EXPECT_EQ(files->browseSaveSingleType("Save Bank", &bank, nullptr, nullptr, 0, nullptr), nullptr);
    // The cancelled dialog still records where it would have started, which makes the remembered
    // folder visible.
    EXPECT_EQ(UFileSelector::getLastInitialPath().text(), folder.file("Banks"));
    FNPath unused(FPath::kFolder);
    // Has to hold first: the empty start folder below says something only if nothing is stored for
    // this ending.
    ASSERT_FALSE(unused.loadFromDefaults("Default Path for \".fxp\" Files"));
    EXPECT_EQ(files->browseOpenSingleType("Open Program", &program, nullptr, nullptr, 0), nullptr);
    EXPECT_STREQ(UFileSelector::getLastInitialPath().text(), "");

    // A folder given by the caller is used instead and becomes the chosen
    // file's folder; the stored key is left alone.
    FNPath given = path("", FPath::kFolder);
    const std::string elsewhere = folder.file("other.fxb");
    UFileSelector::scriptAnswer({elsewhere.c_str()});
    FNPath* opened = files->browseOpenSingleType("Open Bank", &bank, &given, nullptr, 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(UFileSelector::getLastInitialPath().text(), folder.path().string());
    // other.fxb lies directly in the folder that was given, so the update leaves the same text.
    EXPECT_EQ(fullText(&given), folder.path().string());
    opened->release();
    // Loaded again, so that the check sees the stored value and not the one read earlier.
    ASSERT_TRUE(stored.loadFromDefaults("Default Path for \".fxb\" Files"));
    EXPECT_EQ(fullText(&stored), folder.file("Banks"));
}

TEST_F(FNFileSystemVolumesTest, OpenMultipleHandsOutEveryChosenPath)
{
    FFileType bank("Bank", "FxBk", "fxb", "fxb");
    CmLinkedList types;
    // bank is a local variable, so the list must not own it.
    types.setOwnership(CmContainer::kNotOwned);
    types.append(&bank);
    const std::string a = folder.file("a.fxb");
    const std::string b = folder.file("b.fxb");
    UFileSelector::scriptAnswer({a.c_str(), b.c_str()});
    CmLinkedList results;
    EXPECT_EQ(files->browseOpenMultiple("Many", &results, &types, 0, nullptr, nullptr, 0, nullptr), 2);
    // The list comes back with shared ownership, and nothing here releases the paths one by one.
    EXPECT_EQ(results.getOwnership(), CmContainer::kShared);
    EXPECT_EQ(texts(results), (std::vector<std::string>{a, b}));
    EXPECT_EQ(types.getCount(), 1) << "the caller's type list is left as it was";
    EXPECT_EQ(types.getOwnership(), CmContainer::kNotOwned);

    // The single-path selectors take only the first path of an answer.
    UFileSelector::scriptAnswer({a.c_str(), b.c_str()});
    FNPath* one = files->browseOpen("One", &types, 0, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(fullText(one), a);
    one->release();
}

TEST_F(FNFileSystemVolumesTest, FolderChoosersCreateOrRequireTheFolder)
{
    // Two levels that do not exist yet; browseForFolder() has to make both.
    const std::string fresh = folder.file("fresh/deeper");
    FNPath start = path("", FPath::kFolder);
    UFileSelector::scriptAnswer({fresh.c_str()});
    FNPath* made = files->browseForFolder("Choose", &start);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_EQ(fullText(&start), fresh) << "the folder object becomes the choice";
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kChooseFolder);
    made->release();

    const std::string missing = folder.file("missing");
    UFileSelector::scriptAnswer({missing.c_str()});
    // A missing folder is turned down with the same null as a cancelled dialog. It is not created,
    // and start keeps the earlier choice.
    EXPECT_EQ(files->browseForExistingFolder("Existing", &start), nullptr);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(fullText(&start), fresh);

    UFileSelector::scriptAnswer({fresh.c_str()});
    // The start folder is optional; null still gives the chosen path.
    FNPath* existing = files->browseForExistingFolder("Existing", nullptr);
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(fullText(existing), fresh);
    existing->release();
}

// ---- sizes and folder utilities ---------------------------------------------------------

TEST_F(FNFileSystemVolumesTest, FileSizesAreFormattedWithThreeDecimals)
{
    struct Case
    {
        size_t bytes;
        int32 largestUnit;
        const char* text;
    };
    // KB begins above 1024, not at it: 1024 still counts in bytes, while 1025 / 1024 = 1.00098 is
    // shown as "1.001 KB". The last field limits the unit: 1 stays with bytes, 2 goes up to KB, so
    // three megabytes read 3072.000 KB, and 0 sets no such limit.
    const Case cases[] = {
        {512, 0, "0.512 Bytes"},
        {1024, 0, "1.024 Bytes"},
        {1025, 0, "1.001 KB"},
        {2048, 0, "2.000 KB"},
        {2048, 1, "2.048 Bytes"},
        {3 * 1024 * 1024, 2, "3072.000 KB"},
        {3 * 1024 * 1024, 0, "3.000 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        folder.write("sized", std::string(c.bytes, 'x'));
        FNPath file = path("sized");
        FString text("unchanged");
        EXPECT_TRUE(files->formatFileSize(&file, text, c.largestUnit));
        EXPECT_STREQ(text.text(), c.text);
    }
    folder.write("empty", "");
    FNPath empty = path("empty");
    FString text("unchanged");
    // A size of 0 gives no text at all: the call fails and leaves the caller's string as it was.
    EXPECT_FALSE(files->formatFileSize(&empty, text, 0));
    EXPECT_STREQ(text.text(), "unchanged");
}

TEST_F(FNFileSystemVolumesTest, FolderStructureIsCopiedWithoutFilesOrItself)
{
    fs::create_directories(folder.path() / "a" / "x" / "y");
    fs::create_directories(folder.path() / "a" / "z");
    folder.write("a/x/file.txt", "f");
    fs::create_directories(folder.path() / "a" / "b" / "old");
    FNPath source = path("a", FPath::kFolder);
    // The destination lies inside the source. A walk that did not leave it out would meet b among
    // the folders to copy and go on copying b into itself.
    FNPath destination = path("a/b", FPath::kFolder);
    EXPECT_TRUE(files->copyFolderStructure(&source, &destination));
    EXPECT_TRUE(fs::is_directory(folder.path() / "a" / "b" / "x" / "y"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "a" / "b" / "z"));
    EXPECT_FALSE(fs::exists(folder.path() / "a" / "b" / "x" / "file.txt"));
    EXPECT_FALSE(fs::exists(folder.path() / "a" / "b" / "b")) << "never into itself";
    // old was in the destination before the copy and must not be copied into itself either.
    EXPECT_FALSE(fs::exists(folder.path() / "a" / "b" / "old" / "old"));
}

TEST_F(FNFileSystemVolumesTest, EmptyFoldersArePrunedAndKeptFoldersStay)
{
    fs::create_directories(folder.path() / "top" / "e1" / "e2");
    fs::create_directories(folder.path() / "top" / "e3");
    FNPath top = path("top", FPath::kFolder);
    EXPECT_FALSE(files->isFolderEmpty(&top));
    // e1 becomes empty only after e2 is gone, so pruning has to work from the inside out. The top
    // folder stays even when nothing is left in it, and true reports that it is empty.
    EXPECT_TRUE(files->pruneEmptyFolders(&top));
    EXPECT_TRUE(fs::is_directory(folder.path() / "top"));
    EXPECT_TRUE(fs::is_empty(folder.path() / "top"));
    EXPECT_TRUE(files->isFolderEmpty(&top));

    fs::create_directories(folder.path() / "top" / "keep" / "empty");
    // A hidden file counts as content, so keep has to stay while its empty subfolder goes.
    folder.write("top/keep/.hidden", "h");
    fs::create_directories(folder.path() / "top" / "gone");
    fs::create_directory_symlink(folder.path() / "top" / "gone", folder.path() / "top" / "link");
    // False because keep and link are still in top. What could be pruned was pruned all the same,
    // as the checks below show.
    EXPECT_FALSE(files->pruneEmptyFolders(&top));
    EXPECT_TRUE(fs::exists(folder.path() / "top" / "keep" / ".hidden"));
    EXPECT_FALSE(fs::exists(folder.path() / "top" / "keep" / "empty"));
    EXPECT_FALSE(fs::exists(folder.path() / "top" / "gone")) << "the link stays, its empty target goes";
    EXPECT_TRUE(fs::is_symlink(folder.path() / "top" / "link"));
}

TEST_F(FNFileSystemVolumesTest, FindFilesSearchesTheTreeAndEndsOnLinkCycles)
{
    fs::create_directories(folder.path() / "t" / "sub" / ".hidden");
    folder.write("t/Preset.fxp", "1");
    folder.write("t/sub/Preset.fxp", "2");
    folder.write("t/sub/.hidden/Preset.fxp", "3");
    folder.write("t/sub/other.fxp", "4");
    // loop leads back to t. A search that followed it without remembering the folders it had
    // visited would not end, or would report the same files again under longer paths.
    fs::create_directory_symlink(folder.path() / "t", folder.path() / "t" / "sub" / "loop");
    FNPath top = path("t", FPath::kFolder);
    CmLinkedList results;
    results.setOwnership(CmContainer::kOwned);
    // The result is 0 although three files are found, so it is not a count; the list tells how
    // many there are.
    EXPECT_EQ(files->findFiles("Preset.fxp", &top, &results), 0);
    const std::vector<std::string> found = texts(results);
    // The set makes the check independent of the order in which folders are read. It would also
    // hide duplicates, so the sizes are compared afterwards.
    const std::set<std::string> unique(found.begin(), found.end());
    EXPECT_EQ(unique, (std::set<std::string>{folder.file("t/Preset.fxp"), folder.file("t/sub/Preset.fxp"),
                                             folder.file("t/sub/.hidden/Preset.fxp")}));
    EXPECT_EQ(found.size(), unique.size()) << "each folder searched once";
}

// ---- other applications -----------------------------------------------------------------

TEST_F(FNFileSystemVolumesTest, DocumentsAndFoldersOpenThroughArgumentVectors)
{
    // In a dry run launches are recorded but not carried out, so no program opens while the test
    // runs.
    platform::setLaunchDryRun(true);
    platform::clearLaunchRecord();
    // A shell would split this name at the semicolon and the spaces. Passed as an argument vector
    // it stays one element, as the expected rows show.
    folder.write("doc; rm -rf x.txt", "d");
    FNPath document = path("doc; rm -rf x.txt");
    EXPECT_TRUE(files->openDocumentsWith(nullptr, &document));
    EXPECT_TRUE(files->openDocumentsWith("/usr/bin/editor", &document));
    EXPECT_FALSE(files->openDocumentsWith("editor", &document)) << "no search on PATH";
    // Opens the folder that contains the document, so the last expected row names the folder and
    // not the file.
    EXPECT_TRUE(files->revealInFinder(&document));
    FNPath missing = path("missing.txt");
    EXPECT_FALSE(files->revealInFinder(&missing));
    FPath notNative("/x", FPath::kFile);
    EXPECT_FALSE(files->openDocumentsWith(nullptr, &notNative));

    const std::string text = folder.file("doc; rm -rf x.txt");
    // Three rows for six calls: the program name without a path, the missing file and the path
    // that is not native were refused and left no record.
    const std::vector<std::vector<std::string>> expected = {
        {"xdg-open", text},
        {"/usr/bin/editor", text},
        {"xdg-open", folder.path().string()},
    };
    EXPECT_EQ(platform::getLaunchRecord(), expected);
}

TEST_F(FNFileSystemVolumesTest, ApplicationProcessesLaunch)
{
    // No dry run here: /bin/true is really started, and the launches are recorded as well. The
    // record is cleared first because its size is checked below.
    platform::clearLaunchRecord();
    FNApplicationProcess process(FNPath("/bin/true", FPath::kFile));
    EXPECT_EQ(process.getProcessId(), 0);
    ASSERT_TRUE(process.launch());
    EXPECT_GT(process.getProcessId(), 0);
    // Sets the id back to 0, the state before a launch, so activateOrLaunch() has no known process
    // to go by.
    process.resetProcess();
    EXPECT_EQ(process.getProcessId(), 0);
    EXPECT_TRUE(process.activateOrLaunch());
    // 0 means success here, the reverse of the bool calls around it.
    EXPECT_EQ(process.bringToFront(), 0);
    // launch(), activateOrLaunch() and bringToFront() together leave three entries.
    EXPECT_EQ(platform::getLaunchRecord().size(), 3u);
    EXPECT_EQ(platform::getLaunchRecord()[0], (std::vector<std::string>{"/bin/true"}));

    FNApplicationProcess missing(FNPath("/no/such/program", FPath::kFile));
    EXPECT_FALSE(missing.launch());
    EXPECT_NE(missing.bringToFront(), 0);
    // Without a program path there is nothing to start, and launch() says so by its result.
    FNApplicationProcess empty;
    EXPECT_FALSE(empty.launch());
}
