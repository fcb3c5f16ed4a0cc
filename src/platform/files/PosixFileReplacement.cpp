#include "platform/files/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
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

// Unique enough within the folder: the process, a counter and the clock;
// a clash only makes the next try.
std::string temporaryName(const std::string& target)
{
    static std::atomic<uint32> counter{0};
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%x%x%lx", static_cast<unsigned>(::getpid()), counter.fetch_add(1),
                  static_cast<unsigned long>(now.tv_nsec));
    std::string folder = folderOf(target);
    if (folder != "/")
        folder += '/';
    return folder + "." + nameOf(target) + suffix;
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
