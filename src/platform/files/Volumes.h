#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// The mounted volumes of the machine as the native file system shows them:
// the real ones come from /proc/self/mountinfo (pseudo file systems, mounts
// of single files and mounts hidden below a later mount are left out), their
// space from statvfs and their kind from the file-system type and
// /sys/block. A scripted table replaces them for tests and for the headless
// platform (TONEWRIGHT_PLATFORM=headless; its default table is one hard disk
// at "/"). Paths are UTF-8. Any thread; the scripted table is guarded.

enum class VolumeKind
{
    Unknown = 0,
    Harddisk,
    Removable,
    Network,
};

struct VolumeInfo
{
    std::string root;            // the mount point, no trailing '/' except "/" itself
    std::string name;            // the label when the device has one, else the last component
    std::string fileSystemType;  // "ext4", "nfs4", "fuse.sshfs" ...
    std::string source;          // "/dev/sda1", "server:/export" ...
    VolumeKind kind = VolumeKind::Unknown;
    // Only for scripted volumes: their space (real ones ask statvfs).
    int64 freeBytes = 0;
    int64 totalBytes = 0;
    bool readable = true;        // scripted: false makes space queries fail
};

// One line of a mountinfo text.
struct MountEntry
{
    uint32 major = 0;
    uint32 minor = 0;
    std::string mountPoint;  // with the \040-style escapes undone
    std::string fileSystemType;
    std::string source;
};

// ---- the list in use (scripted when a table is set or headless) ----
std::vector<VolumeInfo> listVolumes();
// The volume holding path: the one with the longest root that contains it.
bool findVolume(const char* path, VolumeInfo& volume);
// Free and total bytes of the volume holding path; false when unreadable.
bool getVolumeSpace(const char* path, int64& freeBytes, int64& totalBytes);

// ---- folders by number ----
// The folder that a volume reference and a folder id stand for, as the
// classic file records of drags and old archives name a place. Volume 0 is
// the root file system at "/", a negative reference -n the n-th volume of
// listVolumes(). The folder ids 0, 1 and 2 (none, the root's parent, the
// root) and the root's own inode number name the volume's root. Nothing on
// this system writes other ids, so a record holding one is outside data:
// the folder with that inode number is searched for breadth first from the
// root (no links followed, the volume's file system never left, a network
// volume not searched at all), and every folder opened and every entry read
// costs one of searchEntries, which goes down by what the search cost. The
// search stops when the count is spent, so its time and the paths it holds
// are bounded whatever the record says; one count serves all the records of
// one piece of outside data (a drag with many items). False, folder
// untouched, when there is no such volume or no such folder within the
// count. The count reaches a volume's root and the folders just below it.
inline constexpr int32 kFolderIdSearchEntries = 512;
bool findFolderById(int16 volume, int32 folderId, std::string& folder, int32& searchEntries);
// The same with a count of kFolderIdSearchEntries of its own.
bool findFolderById(int16 volume, int32 folderId, std::string& folder);

// ---- the real machine ----
// Parses a mountinfo text; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(const std::string& text);
// The kind of a mount: network types, then removable block devices under
// sysBlockFolder ("/sys" on the real machine), else hard disk.
VolumeKind classifyMount(const MountEntry& entry, const char* sysFolder = "/sys");
// True for file systems that hold no user files (proc, sysfs, tmpfs ...).
bool isPseudoFileSystem(const std::string& type);
// The volumes of a mountinfo text, filtered and classified.
std::vector<VolumeInfo> volumesFromMountInfo(const std::string& text, const char* sysFolder = "/sys");
// The volumes of /proc/self/mountinfo.
std::vector<VolumeInfo> listMountedVolumes();

// ---- the scripted table ----
// Replaces the table (and uses it from now on); a running watch hears
// "VolMount" and "VolUnmount" for the roots that came and went.
void setScriptedVolumes(const std::vector<VolumeInfo>& table);
// Back to the real machine (or the headless default).
void clearScriptedVolumes();

// ---- mount changes ----
// event is "VolMount" or "VolUnmount", root the volume's mount point. The
// real watch runs on a thread of its own that waits for mountinfo to change;
// the scripted one calls back from setScriptedVolumes.
using VolumeChangeCallback = std::function<void(const char* event, const std::string& root)>;
// Replaces any running watch.
bool startVolumeWatch(VolumeChangeCallback callback);
// Stops it and waits until no callback runs.
void stopVolumeWatch();

}  // namespace tw::platform
