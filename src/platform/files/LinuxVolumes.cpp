/*
 * Turns the kernel's mount table into a list of volumes and reports when that list changes.
 * listMountedVolumes reads /proc/self/mountinfo, volumesFromMountInfo parses, filters and
 * classifies the text, and the result is then checked against the live file system and given udev
 * labels. A background thread blocks in poll on the mount table and on an eventfd; after a change
 * it lists the volumes again and hands the old and new lists to volumes::reportChanges. One
 * MountWatch holds that thread and its eventfd under a mutex; stopping writes to the eventfd,
 * joins the thread and only then closes the descriptor.
 */
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/files/VolumeBackends.h"

// The volumes of the real machine: /proc/self/mountinfo, statvfs and
// /sys/dev/block, and the thread that waits for the mount table to change.

namespace tw::platform {

namespace {

// mountinfo escapes space, tab, newline and backslash as \ooo.
std::string unescapeOctal(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The first digit stops at 3, so the largest value is 192 + 56 + 7 = 255 and fits a byte.
        // \040 gives 0 + 32 + 0 = 32, a space. A sequence that is cut short or has other digits is
        // copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
            text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
            out += char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// udev's labels escape unsafe bytes as \xHH.
std::string unescapeHex(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps isxdigit defined for bytes above 127, which a signed char would pass as
        // negative numbers. With both digits checked here, stoi below cannot throw: \x20 gives hex
        // 20, which is 32, a space.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && std::isxdigit(uint8(text[i + 2])) &&
            std::isxdigit(uint8(text[i + 3]))) {
            out += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool readWhole(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Reads to the end of the stream and not by file size, because files under /proc report a size
    // of 0.
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// A missing or empty file counts as an unset flag, so callers may probe paths that do not exist.
bool readFlag(const std::string& path)
{
    std::string text;
    return readWhole(path.c_str(), text) && !text.empty() && text[0] == '1';
}

bool startsWithFolder(const std::string& path, const char* folder)
{
    const size_t length = std::strlen(folder);
    // The prefix must end the path or be followed by a slash: "/proc" and "/proc/fs" match
    // "/proc", "/process" does not.
    return path.compare(0, length, folder) == 0 && (path.size() == length || path[length] == '/');
}

bool isNetworkType(const std::string& type)
{
    static const char* const kTypes[] = {"nfs",  "nfs4",      "cifs",   "smb3",        "smbfs",     "9p",
                                         "afs",  "ceph",      "coda",   "lustre",      "ncpfs",     "davfs",
                                         "fuse.sshfs", "fuse.davfs2", "fuse.s3fs", "fuse.glusterfs", "glusterfs"};
    for (const char* known : kTypes) {
        if (type == known)
            return true;
    }
    return false;
}

// Expects trailing slashes to be gone already, since one would leave an empty name. "/media/usb"
// gives "usb".
std::string lastComponent(const std::string& root)
{
    if (root == "/")
        return root;
    const size_t slash = root.rfind('/');
    return slash == std::string::npos ? root : root.substr(slash + 1);
}

// The label udev gives the device, found among /dev/disk/by-label's links.
std::string labelOf(const std::string& source)
{
    if (source.compare(0, 5, "/dev/") != 0)
        return {};
    char device[PATH_MAX];
    // The source and the label's entry may both be links, so each is resolved to its device node
    // before they are compared.
    if (!::realpath(source.c_str(), device))
        return {};
    DIR* folder = ::opendir("/dev/disk/by-label");
    if (!folder)
        return {};
    std::string label;
    while (dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string link = std::string("/dev/disk/by-label/") + entry->d_name;
        char target[PATH_MAX];
        if (::realpath(link.c_str(), target) && std::strcmp(target, device) == 0) {
            label = unescapeHex(entry->d_name);
            break;
        }
    }
    ::closedir(folder);
    return label;
}

bool isFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// ---- the watch ------------------------------------------------------------------------

struct MountWatch
{
    // Guards thread and wakeFd, so that starting and stopping cannot overlap.
    std::mutex mutex;
    std::thread thread;
    // Is -1 while no thread runs.
    int wakeFd = -1;

    // Does nothing when no thread runs. Otherwise it returns only after the loop has ended,
    // including a report it may be in the middle of. It must not be called on the watch thread
    // itself, because a thread cannot join itself.
    void stop()
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (!thread.joinable())
            return;
        // An eventfd takes its value as exactly eight bytes; any nonzero value makes it readable
        // and so ends the poll in watchLoop.
        const uint64_t one = 1;
        ssize_t written = ::write(wakeFd, &one, sizeof one);
        (void)written;
        thread.join();
        ::close(wakeFd);
        wakeFd = -1;
    }
};

// Never destroyed: the native file system stops the watch from its own
// destructor, which may run after this unit's statics are gone.
MountWatch& mountWatch()
{
    static MountWatch* watch = new MountWatch;
    return *watch;
}

void watchLoop(int wakeFd)
{
    // Opened before the first list is taken, so that a change between the two is still flagged by
    // poll.
    const int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    std::vector<VolumeInfo> known = listMountedVolumes();
    for (;;) {
        pollfd waits[2] = {{wakeFd, POLLIN, 0}, {table, POLLPRI, 0}};
        // Without the table the thread waits on wakeFd alone: it reports nothing but can still be
        // stopped.
        const nfds_t count = table >= 0 ? 2 : 1;
        const int ready = ::poll(waits, count, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // The stop request is looked at before the table, so a change that arrives together with
        // it is not reported.
        if (ready < 0 || (waits[0].revents & POLLIN))
            break;
        if (count == 2 && (waits[1].revents & (POLLPRI | POLLERR))) {
            // The table changed: the kernel flags it until it is read again.
            char buffer[4096];
            ::lseek(table, 0, SEEK_SET);
            while (::read(table, buffer, sizeof buffer) > 0) {
            }
            std::vector<VolumeInfo> now = listMountedVolumes();
            // While a scripted table is in use, real changes go unreported, but known still moves
            // on. After a switch back, only changes from then on are reported.
            if (!volumes::scriptedTableInUse())
                volumes::reportChanges(known, now);
            known = std::move(now);
        }
    }
    if (table >= 0)
        ::close(table);
}

}  // namespace

// Lines that do not fit the format are skipped, and the rest keep the order of the table.
// Splitting at white space works because the kernel escapes it inside paths; for the same reason
// the paths are unescaped only after the split.
std::vector<MountEntry> parseMountInfo(const std::string& text)
{
    std::vector<MountEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        std::string field;
        while (fields >> field)
            parts.push_back(field);
        // id parent major:minor root mount-point options [optional...] - type source super-options
        size_t separator = 0;
        // The number of optional fields varies, so the "-" has to be searched for, from index 6
        // on. In "36 25 8:1 / /mnt rw shared:1 - ext4 /dev/sda1 rw" it is at index 7, the type at
        // 8 and the source at 9. A separator of 0 means none was found.
        for (size_t i = 6; i < parts.size(); ++i) {
            if (parts[i] == "-") {
                separator = i;
                break;
            }
        }
        if (separator == 0 || separator + 2 >= parts.size())
            continue;
        MountEntry entry;
        unsigned major = 0;
        unsigned minor = 0;
        char tail = 0;
        // The extra %c catches trailing text: "8:1" yields 2 conversions and is accepted, "8:1x"
        // yields 3 and is refused.
        if (std::sscanf(parts[2].c_str(), "%u:%u%c", &major, &minor, &tail) != 2)
            continue;
        entry.major = major;
        entry.minor = minor;
        entry.mountPoint = unescapeOctal(parts[4]);
        if (entry.mountPoint.empty() || entry.mountPoint[0] != '/')
            continue;
        entry.fileSystemType = parts[separator + 1];
        entry.source = unescapeOctal(parts[separator + 2]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Compares whole names, so a type that is not listed counts as a real file system.
bool isPseudoFileSystem(const std::string& type)
{
    // squashfs: the read-only images of installed software packages.
    static const char* const kTypes[] = {
        "proc",     "sysfs",   "devtmpfs", "devpts",      "tmpfs",     "securityfs", "cgroup",  "cgroup2",
        "pstore",   "efivarfs", "bpf",     "debugfs",     "tracefs",   "mqueue",     "hugetlbfs", "configfs",
        "fusectl",  "autofs",  "binfmt_misc", "nsfs",     "rpc_pipefs", "ramfs",     "selinuxfs", "sockfs",
        "pipefs",   "squashfs", "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "none"};
    for (const char* pseudo : kTypes) {
        if (type == pseudo)
            return true;
    }
    return false;
}

// The file system type decides first, since network shares and optical discs are known by it
// without a look at the device. A null sysFolder skips the device lookup and leaves Harddisk for
// everything else.
VolumeKind classifyMount(const MountEntry& entry, const char* sysFolder)
{
    if (isNetworkType(entry.fileSystemType))
        return VolumeKind::Network;
    if (entry.fileSystemType == "iso9660" || entry.fileSystemType == "udf")
        return VolumeKind::Removable;
    // Major 0 marks a mount without a block device of its own, so there is no folder to look up.
    if (entry.major == 0 || !sysFolder)
        return VolumeKind::Harddisk;
    // The device's folder: a partition's removable flag lies with its disk,
    // one level up; disks on a USB bus count as removable whatever the flag.
    const std::string device =
        std::string(sysFolder) + "/dev/block/" + std::to_string(entry.major) + ":" + std::to_string(entry.minor);
    // The entry, such as /sys/dev/block/8:1, is a link into the device tree. The system follows it
    // before it applies "..", so the second path reaches the folder of the disk that holds the
    // partition.
    if (readFlag(device + "/removable") || readFlag(device + "/../removable"))
        return VolumeKind::Removable;
    char resolved[PATH_MAX];
    if (::realpath(device.c_str(), resolved) && std::strstr(resolved, "/usb"))
        return VolumeKind::Removable;
    return VolumeKind::Harddisk;
}

// Works on the text and sysFolder alone, without checking that the mount points exist. It does not
// fill in the free and total bytes.
std::vector<VolumeInfo> volumesFromMountInfo(const std::string& text, const char* sysFolder)
{
    std::vector<VolumeInfo> volumes;
    for (const MountEntry& entry : parseMountInfo(text)) {
        if (isPseudoFileSystem(entry.fileSystemType) || startsWithFolder(entry.mountPoint, "/proc") ||
            startsWithFolder(entry.mountPoint, "/sys") || startsWithFolder(entry.mountPoint, "/dev"))
            continue;
        std::string root = entry.mountPoint;
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        // A later mount on the same point hides the earlier one.
        for (auto it = volumes.begin(); it != volumes.end(); ++it) {
            if (it->root == root) {
                // Each root is in the list at most once, so the search can end here; it also has
                // to, as erase invalidates the iterator. The later mount is appended at the end.
                volumes.erase(it);
                break;
            }
        }
        VolumeInfo volume;
        volume.root = root;
        volume.name = lastComponent(root);
        volume.fileSystemType = entry.fileSystemType;
        volume.source = entry.source;
        volume.kind = classifyMount(entry, sysFolder);
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

// Returns an empty list when the mount table cannot be read. A udev label, where there is one,
// replaces the name taken from the mount point.
std::vector<VolumeInfo> listMountedVolumes()
{
    std::string text;
    if (!readWhole("/proc/self/mountinfo", text))
        return {};
    std::vector<VolumeInfo> volumes;
    for (VolumeInfo& volume : volumesFromMountInfo(text, "/sys")) {
        // Mounts of single files (a container's /etc/hosts) are no volumes.
        if (!isFolder(volume.root))
            continue;
        const std::string label = labelOf(volume.source);
        if (!label.empty())
            volume.name = label;
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

namespace volumes {

bool realVolumeSpace(const char* path, int64& freeBytes, int64& totalBytes)
{
    struct statvfs space {};
    if (!path || ::statvfs(path, &space) != 0)
        return false;
    // Both counts are in units of f_frsize: 1000 blocks of 4096 bytes make 4096000. f_bavail
    // leaves out blocks reserved for the superuser. Widening before the multiplication keeps large
    // disks from overflowing where the fields are 32 bits wide.
    freeBytes = int64(space.f_bavail) * int64(space.f_frsize);
    totalBytes = int64(space.f_blocks) * int64(space.f_frsize);
    return true;
}

// Calling it again while the thread runs changes nothing and returns true.
bool startMountWatch()
{
    MountWatch& watch = mountWatch();
    std::lock_guard<std::mutex> hold(watch.mutex);
    if (watch.thread.joinable())
        return true;
    watch.wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (watch.wakeFd < 0)
        return false;
    // The descriptor is passed by value, so the loop never reads the guarded field.
    watch.thread = std::thread(watchLoop, watch.wakeFd);
    return true;
}

void stopMountWatch()
{
    mountWatch().stop();
}

}  // namespace volumes

}  // namespace tw::platform
