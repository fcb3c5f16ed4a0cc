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
    const std::string original = (std::string(resolved) == "/" ? "" : std::string(resolved)) + "/" + name;
    std::free(resolved);

    const std::string trash = trashFolder();
    if (trash.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!createFolder((trash + "/files").c_str(), FolderAccess::Private) ||
        !createFolder((trash + "/info").c_str(), FolderAccess::Private))
        return false;

    const std::string record = "[Trash Info]\nPath=" + escaped(original) + "\nDeletionDate=" + deletionDate() + "\n";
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

}  // namespace tw::platform
