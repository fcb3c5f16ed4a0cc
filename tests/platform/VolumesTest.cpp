/*
 * Exercises the discovery of mounted volumes, the search for a folder by its id, the watch for
 * volume changes and the launching of programs. Parsing and classification run on a fixed mount
 * text and a temporary folder that stands in for /sys, so their results do not depend on the
 * machine. The folder search and the watch run on a scripted volume table instead. That table, the
 * launch record and the dry-run switch outlive a single test, so the tests that change them put
 * them back at their end.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EnvironmentScope.h"
#include "platform/files/Volumes.h"
#include "platform/system/ProcessLaunch.h"
#include "WaitFor.h"

namespace fs = std::filesystem;
using namespace tw::platform;

namespace {

// Lines as a desktop machine shows them, with the pseudo file systems, a
// name with an escaped space, optional fields, a mount hidden by a later one
// and two malformed lines.
const char* const kMountInfo =
    "22 1 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "23 1 0:22 / /sys rw,nosuid shared:7 - sysfs sysfs rw\n"
    "25 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "26 25 0:23 / /run rw,nosuid - tmpfs tmpfs rw,size=1600000k\n"
    "27 25 0:24 / /dev/shm rw - tmpfs tmpfs rw\n"
    "30 25 8:17 / /media/user/My\\040Stick rw,nosuid shared:300 master:2 - vfat /dev/sdb1 rw\n"
    "31 25 0:50 / /mnt/share rw - nfs4 server:/export rw,vers=4.2\n"
    "32 25 0:51 / /mnt/remote rw - fuse.sshfs user@host: rw\n"
    "33 25 8:3 / /home rw - ext4 /dev/sda3 rw\n"
    "34 25 8:4 / /home rw - xfs /dev/sda4 rw\n"
    "35 25 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
    "36 25 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "garbage line\n"
    "40 25 8:5 / /missing-separator rw shared:1 ext4 /dev/sda5 rw\n";

// Keeps the order of the volumes, so a comparison with the result checks the order as well as the
// roots.
std::vector<std::string> roots(const std::vector<VolumeInfo>& volumes)
{
    std::vector<std::string> out;
    for (const VolumeInfo& volume : volumes)
        out.push_back(volume.root);
    return out;
}

// Owns a fresh directory for the length of a test and deletes it with its contents. root stays
// empty if the directory could not be made.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tw-volumes-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why it gets the string's writable
        // data; it returns null on failure.
        if (mkdtemp(pattern.data()))
            root = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // The overload with an error_code reports file system errors through it, so a file that
        // cannot be deleted does not throw out of the destructor.
        fs::remove_all(root, ignored);
    }
    void write(const std::string& relative, const std::string& text) const
    {
        // An ofstream does not create missing directories. The temporary stream is closed at the
        // end of its statement, so the text can be read as soon as write returns.
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    fs::path root;
};

VolumeInfo scripted(const char* root, VolumeKind kind)
{
    VolumeInfo info;
    info.root = root;
    info.kind = kind;
    return info;
}

}  // namespace

// ---- mountinfo --------------------------------------------------------------------------

TEST(VolumesTest, MountInfoLinesAreParsed)
{
    const std::vector<MountEntry> entries = parseMountInfo(kMountInfo);
    // Fourteen lines less two. Both mounts on /home are still present here; dropping the hidden
    // one is left to volumesFromMountInfo.
    ASSERT_EQ(entries.size(), 12u) << "the two malformed lines are skipped";
    EXPECT_EQ(entries[2].mountPoint, "/");
    EXPECT_EQ(entries[2].fileSystemType, "ext4");
    EXPECT_EQ(entries[2].source, "/dev/sda2");
    EXPECT_EQ(entries[2].major, 8u);
    EXPECT_EQ(entries[2].minor, 2u);
    // A space would end the field, so the mount table writes it as a backslash and its octal code:
    // 040 is 32, the space.
    EXPECT_EQ(entries[5].mountPoint, "/media/user/My Stick") << "octal escapes undone";
    EXPECT_EQ(entries[5].fileSystemType, "vfat") << "after the optional fields";
    EXPECT_EQ(entries[6].source, "server:/export");
    EXPECT_TRUE(parseMountInfo("").empty());
    // A line with too few fields, an empty one and bare dashes give no entries, and none of them
    // stops the parse.
    EXPECT_TRUE(parseMountInfo("1 2 3\n\n- - -\n").empty());
}

TEST(VolumesTest, VolumesOfAMountInfoText)
{
    TemporaryFolder sys;  // an empty /sys: nothing is removable by its flags
    const std::vector<VolumeInfo> volumes = volumesFromMountInfo(kMountInfo, sys.root.c_str());
    // The twelve entries lose proc, sysfs, two tmpfs, the squashfs and the earlier /home, which
    // leaves six in the order of the text.
    EXPECT_EQ(roots(volumes), (std::vector<std::string>{"/", "/media/user/My Stick", "/mnt/share", "/mnt/remote",
                                                        "/home", "/media/cdrom"}));
    ASSERT_EQ(volumes.size(), 6u);
    EXPECT_EQ(volumes[0].kind, VolumeKind::Harddisk);
    EXPECT_EQ(volumes[0].name, "/");
    // The name is the last part of the mount point, with the escape already undone; the root has
    // no such part and is named "/".
    EXPECT_EQ(volumes[1].name, "My Stick");
    EXPECT_EQ(volumes[2].kind, VolumeKind::Network);
    EXPECT_EQ(volumes[3].kind, VolumeKind::Network);
    EXPECT_EQ(volumes[4].fileSystemType, "xfs") << "the later mount hides the earlier";
    // The sys folder is empty, so this answer can only come from the type iso9660.
    EXPECT_EQ(volumes[5].kind, VolumeKind::Removable) << "optical discs are removable";
}

TEST(VolumesTest, KindsComeFromTheTypeAndTheBlockDevice)
{
    TemporaryFolder sys;
    sys.write("dev/block/8:16/removable", "1\n");   // a removable disk itself
    sys.write("dev/block/8:0/removable", "0\n");
    sys.write("dev/block/8:1/removable", "0\n");    // partition of a fixed disk
    fs::create_directories(sys.root / "disk9");
    sys.write("disk9/removable", "1\n");
    fs::create_directories(sys.root / "disk9" / "part");
    // The partition has no removable file of its own, so the flag has to come from the directory
    // above the link's target. A path like dev/block/9:1/../removable follows the link first and
    // ends at disk9/removable. The writes above have already made dev/block, which the link needs.
    fs::create_directory_symlink(sys.root / "disk9" / "part", sys.root / "dev" / "block" / "9:1");

    struct Case
    {
        uint32 major;
        uint32 minor;
        const char* type;
        VolumeKind kind;
    };
    // The devices 0:40, 0:41 and 7:7 have nothing under sys, so the type alone decides: cifs is a
    // network type, udf a removable one, and overlay falls back to Harddisk.
    const Case cases[] = {
        {8, 16, "ext4", VolumeKind::Removable},
        {8, 0, "ext4", VolumeKind::Harddisk},
        {8, 1, "ext4", VolumeKind::Harddisk},
        {9, 1, "vfat", VolumeKind::Removable},  // the flag of the partition's disk
        {0, 40, "cifs", VolumeKind::Network},
        {0, 41, "overlay", VolumeKind::Harddisk},
        {7, 7, "udf", VolumeKind::Removable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + std::to_string(c.major) + ":" + std::to_string(c.minor));
        MountEntry entry;
        entry.major = c.major;
        entry.minor = c.minor;
        entry.fileSystemType = c.type;
        EXPECT_EQ(classifyMount(entry, sys.root.c_str()), c.kind);
    }
    EXPECT_TRUE(isPseudoFileSystem("proc"));
    EXPECT_TRUE(isPseudoFileSystem("tmpfs"));
    EXPECT_FALSE(isPseudoFileSystem("ext4"));
}

TEST(VolumesTest, TheRealMachineHasARootVolumeWithSpace)
{
    EnvironmentScope environment;
    environment.set("TONEWRIGHT_PLATFORM", nullptr);
    // findVolume answers from a scripted table while one is set, and this test wants the machine's
    // own volumes.
    clearScriptedVolumes();
    const std::vector<VolumeInfo> volumes = listMountedVolumes();
    ASSERT_FALSE(volumes.empty());
    for (const VolumeInfo& volume : volumes) {
        SCOPED_TRACE(volume.root);
        EXPECT_TRUE(fs::is_directory(volume.root));
        EXPECT_FALSE(isPseudoFileSystem(volume.fileSystemType));
        EXPECT_NE(volume.kind, VolumeKind::Unknown);
    }
    VolumeInfo root;
    ASSERT_TRUE(findVolume("/", root));
    EXPECT_EQ(root.root, "/");
    int64 freeBytes = 0;
    int64 totalBytes = 0;
    ASSERT_TRUE(getVolumeSpace(fs::temp_directory_path().c_str(), freeBytes, totalBytes));
    EXPECT_GT(totalBytes, 0);
    // The sizes differ from machine to machine, so only their relation is checked.
    EXPECT_LE(freeBytes, totalBytes);
    EXPECT_FALSE(getVolumeSpace("/no/such/folder/anywhere", freeBytes, totalBytes));
}

// ---- folders by number ------------------------------------------------------------------

// A folder id from outside is looked for within a count of directory
// entries: each folder opened and each entry read costs one. A folder
// "d/t" below a root that also holds some files costs the same in any
// order the disk lists them: the root opened, all its entries read, "d"
// opened and "t" read.
TEST(VolumesTest, AFolderIdIsLookedForWithinACountOfEntries)
{
    TemporaryFolder scratch;
    ASSERT_FALSE(scratch.root.empty());
    // Returns the low 32 bits of the inode number of "d/t" as a signed value, so inode 4294967303
    // would become 7. A failed stat gives 0, which the assertions below refuse.
    const auto makeTree = [&](const char* name, int files) {
        const fs::path root = scratch.root / name;
        fs::create_directories(root / "d" / "t");
        for (int i = 0; i < files; ++i)
            std::ofstream(root / ("file" + std::to_string(i)));
        struct stat status {};
        return ::stat((root / "d" / "t").c_str(), &status) == 0 ? int32(uint32(status.st_ino)) : 0;
    };
    const int32 near = makeTree("near", 0);
    // Found only one entry beyond what a search may cost.
    const int32 far = makeTree("far", kFolderIdSearchEntries - 3);
    ASSERT_NE(near, 0);
    ASSERT_NE(far, 0);
    const std::string nearRoot = (scratch.root / "near").string();
    const std::string found = nearRoot + "/d/t";
    // Volumes are numbered by their place in the table, from -1 downwards: -2 is near, -3 is far
    // and -5 lies past the end. -4 is near once more but as a network volume, so only its kind can
    // be the reason for a refusal.
    setScriptedVolumes({scripted("/", VolumeKind::Harddisk), scripted(nearRoot.c_str(), VolumeKind::Harddisk),
                        scripted((scratch.root / "far").c_str(), VolumeKind::Harddisk),
                        scripted(nearRoot.c_str(), VolumeKind::Network)});
    struct stat rootStatus {};
    ASSERT_EQ(::stat(nearRoot.c_str(), &rootStatus), 0);
    struct Case
    {
        const char* what;
        int16 volume;
        int32 folderId;
        int32 entries;
        const char* folder;  // "" when refused
        int32 left;
    };
    // The root itself is found without cost, by the id 2 or by its own number. near has no extra
    // files and costs 4, so 100 becomes 96. A count of 3 pays for opening the root, reading "d"
    // and opening it, and is used up before "t". A volume that is not searched leaves the count as
    // it was.
    const Case cases[] = {
        {"the root's id", -2, 2, 10, nearRoot.c_str(), 10},
        {"the root's own number", -2, int32(uint32(rootStatus.st_ino)), 10, nearRoot.c_str(), 10},
        {"two levels down", -2, near, 100, found.c_str(), 96},
        {"two levels down with too small a count", -2, near, 3, "", 0},
        {"beyond a search's work", -3, far, kFolderIdSearchEntries, "", 0},
        {"on a network volume", -4, near, 100, "", 100},
        {"on no volume", -5, 2, 10, "", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The marker shows that a refused search leaves the caller's string alone, even where it
        // has used up the count.
        std::string folder = "untouched";
        int32 entries = c.entries;
        EXPECT_EQ(findFolderById(c.volume, c.folderId, folder, entries), *c.folder != 0);
        EXPECT_EQ(folder, *c.folder ? c.folder : "untouched");
        EXPECT_EQ(entries, c.left);
    }
    // A search of its own has the same count.
    std::string folder;
    EXPECT_TRUE(findFolderById(-2, near, folder));
    EXPECT_FALSE(findFolderById(-3, far, folder));
    clearScriptedVolumes();
}

// ---- the scripted table and the watch ---------------------------------------------------

TEST(VolumesTest, TheScriptedTableReplacesTheMachineAndReportsChanges)
{
    // Guards events, so that the callback may run on a thread other than the test's.
    std::mutex mutex;
    std::vector<std::string> events;
    ASSERT_TRUE(startVolumeWatch([&](const char* event, const std::string& root) {
        std::lock_guard<std::mutex> hold(mutex);
        events.push_back(std::string(event) + " " + root);
    }));
    setScriptedVolumes({scripted("/", VolumeKind::Harddisk), scripted("/media/a", VolumeKind::Removable)});
    {
        std::lock_guard<std::mutex> hold(mutex);
        events.clear();  // the switch from the machine to the table
    }
    EXPECT_EQ(roots(listVolumes()), (std::vector<std::string>{"/", "/media/a"}));
    VolumeInfo found;
    // "/" contains this path too; the deeper root has to win.
    ASSERT_TRUE(findVolume("/media/a/x/y", found));
    EXPECT_EQ(found.root, "/media/a");
    // "/media/a" is a prefix of this text but not a parent folder of it, so a match must end at a
    // path separator.
    ASSERT_TRUE(findVolume("/media/ab", found));
    EXPECT_EQ(found.root, "/");
    EXPECT_FALSE(findVolume("relative/path", found));

    setScriptedVolumes({scripted("/", VolumeKind::Harddisk), scripted("/media/b", VolumeKind::Removable)});
    {
        std::lock_guard<std::mutex> hold(mutex);
        // There is no wait before this check: both reports must have arrived when
        // setScriptedVolumes returns, the unmount first. "/" is in both tables and gives no event.
        EXPECT_EQ(events, (std::vector<std::string>{"VolUnmount /media/a", "VolMount /media/b"}));
    }
    // The callback refers to the local mutex and events, so the watch has to end before they go
    // out of scope.
    stopVolumeWatch();
    setScriptedVolumes({scripted("/", VolumeKind::Harddisk)});
    {
        std::lock_guard<std::mutex> hold(mutex);
        EXPECT_EQ(events.size(), 2u) << "nothing after the watch stopped";
    }
    clearScriptedVolumes();
}

TEST(VolumesTest, TheHeadlessPlatformHasOneDisk)
{
    EnvironmentScope environment;
    environment.set("TONEWRIGHT_PLATFORM", "headless");
    clearScriptedVolumes();
    const std::vector<VolumeInfo> volumes = listVolumes();
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].root, "/");
    EXPECT_EQ(volumes[0].kind, VolumeKind::Harddisk);
}

TEST(VolumesTest, TheWatchStartsAndStopsQuickly)
{
    // More than one round shows that a stopped watch can be started again.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(startVolumeWatch([](const char*, const std::string&) {}));
        stopVolumeWatch();
    }
    stopVolumeWatch();  // twice is harmless
}

// ---- launching programs -----------------------------------------------------------------

TEST(ProcessLaunchTest, LaunchesAreRecordedAndRunWithoutAShell)
{
    TemporaryFolder folder;
    clearLaunchRecord();
    int32 id = 0;
    // touch receives the text as one argument: neither the ';' nor the
    // command substitution starts a second command.
    const std::string argument = (folder.root / "ran; touch injected $(touch injected)").string();
    ASSERT_TRUE(launchProcess({"touch", argument}, true, id));
    EXPECT_GT(id, 0);
    // launchProcess returns while the program may still be running, so its file is looked for only
    // after it has ended.
    tw::test::waitUntil([&] { return !isProcessRunning(id); });
    EXPECT_FALSE(isProcessRunning(id));
    EXPECT_TRUE(fs::exists(argument));
    // A shell would have created this relative name in the test's working directory.
    EXPECT_FALSE(fs::exists("injected"));
    EXPECT_EQ(getLaunchRecord(), (std::vector<std::vector<std::string>>{{"touch", argument}}));

    EXPECT_FALSE(launchProcess({"/no/such/program"}, false, id));
    // id still held the number of the earlier launch, so 0 shows that a failed start overwrites
    // it.
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(launchProcess({}, true, id));
    EXPECT_FALSE(isProcessRunning(0));

    // A dry run records the launch and reports success without starting anything, which is why a
    // program that does not exist succeeds here with the id 0.
    setLaunchDryRun(true);
    clearLaunchRecord();
    ASSERT_TRUE(launchProcess({"/no/such/program", "x"}, false, id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(getLaunchRecord().size(), 1u);
    setLaunchDryRun(false);
    clearLaunchRecord();
}

// A program that holds the stop signals back (all its threads do, the one
// that takes them aside) starts programs that take them as any program does.
TEST(ProcessLaunchTest, AProgramStartsWithoutTheStopSignalsHeldBack)
{
    TemporaryFolder folder;
    sigset_t stops, before;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // A signal mask is inherited through fork and exec, so the new program would start with both
    // signals blocked unless launchProcess clears them for it.
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    int32 id = 0;
    const fs::path status = folder.root / "status";
    // The name /proc/self is resolved by the process that opens it, so cp copies its own status
    // and not the test's.
    const bool launched = launchProcess({"cp", "/proc/self/status", status.string()}, true, id);
    // Restored before the first assertion, since a failed one leaves the test at once and would
    // keep the signals blocked for later tests.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(launched);
    ASSERT_TRUE(tw::test::waitUntil([&] { return !isProcessRunning(id); }));
    std::ifstream in(status);
    std::string line;
    // rfind with position 0 matches only at the start of the line. The loop ends with the wanted
    // line still in line.
    while (std::getline(in, line) && line.rfind("SigBlk:", 0) != 0) {
    }
    ASSERT_EQ(line.rfind("SigBlk:", 0), 0u) << "cp did not copy its status";
    // "SigBlk:" has seven characters; stoull skips the white space after it and reads the mask as
    // hexadecimal.
    const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
    // Signal n is bit n - 1: SIGINT, 2, gives 0x2 and SIGTERM, 15, gives 0x4000, so no bit of
    // 0x4002 may be set.
    EXPECT_EQ(blocked & ((1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1))), 0u) << line;
    clearLaunchRecord();
}
