#include "platform/files/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::platform {

namespace {

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A user's settings file may be a symbolic link into a folder of their own
// keeping: the file it names is replaced, and the link stays.
std::string followLink(const char* target)
{
    struct stat status {};
    if (::lstat(target, &status) == 0 && S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target, resolved))
            return resolved;
    }
    return target;
}

// A temporary file is named ".<target's name>.tw<process id>-<hex>": hidden,
// recognisable as ours, and telling whose it is. The hex part (a counter and
// the clock) makes it unique enough within the folder; a clash only makes
// the next try.
constexpr const char* kTemporaryMark = ".tw";

std::string temporaryName(const std::string& target)
{
    static std::atomic<uint32> counter{0};
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%s%u-%x%lx", kTemporaryMark, static_cast<unsigned>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned long>(now.tv_nsec));
    std::string folder = folderOf(target);
    if (folder != "/")
        folder += '/';
    return folder + "." + nameOf(target) + suffix;
}

// The process id in a name of temporaryName's form, or 0 for any other name.
pid_t ownerOfTemporary(const char* name)
{
    if (name[0] != '.')
        return 0;
    const char* mark = nullptr;
    for (const char* found = std::strstr(name + 1, kTemporaryMark); found;
         found = std::strstr(found + 1, kTemporaryMark))
        mark = found;
    if (!mark || mark == name + 1)
        return 0;
    const char* at = mark + std::strlen(kTemporaryMark);
    unsigned long owner = 0;
    int digits = 0;
    for (; *at >= '0' && *at <= '9' && digits < 10; ++at, ++digits)
        owner = owner * 10 + static_cast<unsigned long>(*at - '0');
    if (digits == 0 || *at != '-' || !at[1] || owner == 0 || owner > INT_MAX)
        return 0;
    for (++at; *at; ++at)
        if (!((*at >= '0' && *at <= '9') || (*at >= 'a' && *at <= 'f')))
            return 0;
    return static_cast<pid_t>(owner);
}

bool processIsAlive(pid_t process)
{
    return ::kill(process, 0) == 0 || errno == EPERM;
}

// A temporary file left behind is never older than this while its writer
// still works on it: the writer holds its lock until the content is written
// and synced, and renames it right after.
constexpr time_t kAbandonedAfterSeconds = 600;

// Removes the temporary files of ours in the folder that nobody writes any
// more: a save killed half-way leaves its file, and without this every
// such kill would add one. A file is left alone while a writer holds its
// lock, and while the process its name tells of lives, unless it is long
// unchanged (the process id then belongs to another process).
void removeAbandonedTemporaries(const std::string& folderPath)
{
    int folder;
    do
        folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (folder < 0 && errno == EINTR);
    if (folder < 0)
        return;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = ownerOfTemporary(entry->d_name);
        if (owner == 0)
            continue;
        int file;
        do
            file = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        while (file < 0 && errno == EINTR);
        if (file < 0)
            continue;
        struct stat status {};
        const bool regular = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
        const bool unlocked = regular && ::flock(file, LOCK_EX | LOCK_NB) == 0;
        const bool abandoned = !processIsAlive(owner) || now - status.st_mtime > kAbandonedAfterSeconds;
        if (unlocked && abandoned)
            ::unlinkat(folder, entry->d_name, 0);
        ::close(file);
    }
    ::closedir(listing);
}

bool syncFolderOf(const std::string& path)
{
    int folder;
    do
        folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (folder < 0 && errno == EINTR);
    if (folder < 0)
        return false;
    const bool synced = ::fsync(folder) == 0;
    ::close(folder);
    return synced;
}

bool renameOver(const char* from, const char* to)
{
    return ::rename(from, to) == 0;
}

}  // namespace

int32 createReplacement(const char* target, FileReplacement& replacement)
{
    if (!target || !*target) {
        errno = EINVAL;
        return -1;
    }
    replacement.target = followLink(target);
    removeAbandonedTemporaries(folderOf(replacement.target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        replacement.temporary = temporaryName(replacement.target);
        int descriptor;
        do
            descriptor = ::open(replacement.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            replacement.temporary.clear();
            return -1;
        }
        // Held until the file is closed: it tells others that the file is
        // still being written.
        ::flock(descriptor, LOCK_EX | LOCK_NB);
        struct stat status {};
        if (::stat(replacement.target.c_str(), &status) == 0)
            ::fchmod(descriptor, status.st_mode & 07777);
        return descriptor;
    }
    replacement.temporary.clear();
    errno = EEXIST;
    return -1;
}

std::FILE* fileForWriting(int32 descriptor)
{
    return ::fdopen(descriptor, "wb");
}

bool syncDescriptor(int32 descriptor)
{
    int result;
    do
        result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

BackupResult keepBackup(const FileReplacement& replacement, const char* backup)
{
    if (!backup) {
        errno = EINVAL;
        return BackupResult::Failed;
    }
    struct stat status {};
    if (::stat(replacement.target.c_str(), &status) != 0)
        return errno == ENOENT ? BackupResult::NoFile : BackupResult::Failed;
    if (::unlink(backup) != 0 && errno != ENOENT)
        return BackupResult::Failed;
    if (::link(replacement.target.c_str(), backup) == 0)
        return BackupResult::Linked;
    // File systems without hard links (FAT, some network mounts) refuse with
    // EPERM or ENOTSUP; the file itself becomes the backup then.
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK)
        return BackupResult::Failed;
    return renameOver(replacement.target.c_str(), backup) ? BackupResult::Moved : BackupResult::Failed;
}

bool commitReplacement(const FileReplacement& replacement)
{
    if (replacement.temporary.empty()) {
        errno = EINVAL;
        return false;
    }
    if (!renameOver(replacement.temporary.c_str(), replacement.target.c_str()))
        return false;
    // The new name is in place; a folder that cannot be synced (some network
    // file systems refuse) only loses the guarantee, not the file.
    syncFolderOf(replacement.target);
    return true;
}

void abandonReplacement(const FileReplacement& replacement)
{
    if (!replacement.temporary.empty())
        ::unlink(replacement.temporary.c_str());
}

}  // namespace tw::platform
