#include "platform/files/Trash.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/Folders.h"

namespace tw::platform {

namespace {

std::string trashFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    return home && home[0] == '/' ? std::string(home) + "/.local/share/Trash" : std::string();
}

// The record's Path is a URI path: every byte but the unreserved ones and
// '/' is escaped, so names with any bytes survive the key=value format.
std::string escaped(const std::string& path)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char byte : path) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '_' ||
                           byte == '.' || byte == '~';
        if (plain)
            out += static_cast<char>(byte);
        else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        }
    }
    return out;
}

std::string deletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool writeAll(int descriptor, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(descriptor, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// The top folder of the file system that holds folder: the last folder up
// the tree on the same device.
std::string topFolderOf(const std::string& folder, dev_t device)
{
    std::string top = folder;
    while (top != "/") {
        const size_t cut = top.rfind('/');
        const std::string parent = cut == 0 ? "/" : top.substr(0, cut);
        struct stat status {};
        if (::stat(parent.c_str(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// A folder of the user's own for trash, made when missing: a real folder
// (not a link) that belongs to this user and to nobody else.
bool isOwnFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 0077) != 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

// The trash of another file system: "$topdir/.Trash/$uid" when the
// administrator made a shared ".Trash" (a real folder with the sticky bit),
// else "$topdir/.Trash-$uid". Empty when neither can be had.
std::string topTrashFolder(const std::string& top)
{
    const std::string base = top == "/" ? "" : top;
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    if (::lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
        const std::string own = base + "/.Trash/" + uid;
        if (isOwnFolder(own))
            return own;
    }
    const std::string own = base + "/.Trash-" + uid;
    return isOwnFolder(own) ? own : std::string();
}

// Moves original into the trash folder under a free slot, with a record
// whose Path is recorded (absolute, or relative to a file system's top).
bool moveInto(const std::string& trash, const std::string& original, const std::string& name,
              const std::string& recorded)
{
    if (!createFolder((trash + "/files").c_str(), FolderAccess::Private) ||
        !createFolder((trash + "/info").c_str(), FolderAccess::Private))
        return false;

    const std::string record = "[Trash Info]\nPath=" + escaped(recorded) + "\nDeletionDate=" + deletionDate() + "\n";
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const std::string slot = attempt == 0 ? name : name + "." + std::to_string(attempt);
        const std::string info = trash + "/info/" + slot + ".trashinfo";
        // The record claims the slot: O_EXCL makes a concurrent trasher move on.
        const int descriptor = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = writeAll(descriptor, record);
        ::close(descriptor);
        const std::string target = trash + "/files/" + slot;
        struct stat occupied {};
        if (written && ::lstat(target.c_str(), &occupied) == 0) {
            ::unlink(info.c_str());  // a leftover file without a record holds this slot
            continue;
        }
        if (written && ::rename(original.c_str(), target.c_str()) == 0)
            return true;
        const int error = written ? errno : EIO;
        ::unlink(info.c_str());
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

// The device of the home trash, or of the nearest folder above it that
// exists (the trash is made on first use).
bool homeTrashDevice(const std::string& trash, dev_t& device)
{
    std::string folder = trash;
    for (;;) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0) {
            device = status.st_dev;
            return true;
        }
        const size_t cut = folder.rfind('/');
        if (cut == std::string::npos || folder == "/")
            return false;
        folder = cut == 0 ? "/" : folder.substr(0, cut);
    }
}

}  // namespace

bool moveToTrash(const char* path)
{
    struct stat status {};
    if (!path || !*path) {
        errno = EINVAL;
        return false;
    }
    if (::lstat(path, &status) != 0)
        return false;
    // The item's own absolute path: its folder resolved, its name kept, so a
    // link is trashed itself and not what it points at.
    std::string text(path);
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const size_t cut = text.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : (cut == 0 ? "/" : text.substr(0, cut));
    const std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (!resolved)
        return false;
    const std::string parent(resolved);
    std::free(resolved);
    const std::string original = (parent == "/" ? "" : parent) + "/" + name;

    const std::string home = trashFolder();
    dev_t homeDevice = 0;
    if (!home.empty() && homeTrashDevice(home, homeDevice) && homeDevice == status.st_dev)
        return moveInto(home, original, name, original);

    // Another file system: its own trash, so nothing is copied across; the
    // record names the item relative to that file system's top, so it can be
    // put back wherever the medium is mounted next time.
    const std::string top = topFolderOf(parent, status.st_dev);
    const std::string trash = topTrashFolder(top);
    if (trash.empty())
        return false;
    const std::string relative = top == "/" ? original.substr(1) : original.substr(top.size() + 1);
    return moveInto(trash, original, name, relative);
}

}  // namespace tw::platform
