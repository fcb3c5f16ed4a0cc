/*
 * Answers questions about a path with statx, realpath and extended attributes, keeping no state
 * between calls. getItemInfo looks at the item itself first and at a link's target second, then
 * adds what the name alone tells. The type and creator codes take a separate path through two
 * attributes, where a refusal by the file system counts as success on writing and as nothing
 * stored on reading.
 */
#include "platform/files/FileMetadata.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace tw::platform {

namespace {

constexpr const char* kTypeAttribute = "user.tonewright.type";
constexpr const char* kCreatorAttribute = "user.tonewright.creator";

const char* lastComponent(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

ItemKind kindOf(uint16_t mode)
{
    if (S_ISREG(mode))
        return ItemKind::File;
    if (S_ISDIR(mode))
        return ItemKind::Folder;
    if (S_ISLNK(mode))
        return ItemKind::Alias;
    return ItemKind::Other;
}

FileTime timeOf(const struct statx_timestamp& stamp)
{
    return FileTime{stamp.tv_sec, static_cast<int32>(stamp.tv_nsec)};
}

bool statItem(const char* path, int flags, struct statx& status)
{
    // The kernel reports in stx_mask which of these it filled in; the creation time may be absent.
    const unsigned mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    return ::statx(AT_FDCWD, path, flags, mask, &status) == 0;
}

// Stored big-endian, so that a copy made on another machine reads the same.
bool readCode(const char* path, const char* attribute, uint32& code)
{
    // A stored value of any length but four counts as no code. Bytes 12 34 56 78 (hex) give
    // 0x12345678 on every machine.
    unsigned char bytes[4];
    if (::getxattr(path, attribute, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes))
        return false;
    code = (uint32(bytes[0]) << 24) | (uint32(bytes[1]) << 16) | (uint32(bytes[2]) << 8) | bytes[3];
    return true;
}

bool unsupported(int error)
{
    // Errors that mean the attribute cannot be kept here, for lack of support or room. Others,
    // such as ENOENT or EACCES, stay failures.
    return error == ENOTSUP || error == EOPNOTSUPP || error == EPERM || error == ENOSPC || error == E2BIG;
}

bool writeCode(const char* path, const char* attribute, uint32 code)
{
    if (code == 0) {
        // Removing a code that was never stored is a success, so writing 0 twice is harmless.
        if (::removexattr(path, attribute) == 0 || errno == ENODATA)
            return true;
        return unsupported(errno);
    }
    const unsigned char bytes[4] = {static_cast<unsigned char>(code >> 24), static_cast<unsigned char>(code >> 16),
                                    static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
    if (::setxattr(path, attribute, bytes, sizeof bytes, 0) == 0)
        return true;
    return unsupported(errno);
}

}  // namespace

bool getItemInfo(const char* path, LinkHandling links, ItemInfo& info)
{
    // Reset first, so every failure below leaves the kind Missing.
    info = ItemInfo{};
    if (!path || !*path) {
        errno = ENOENT;
        return false;
    }
    struct statx status {};
    if (!statItem(path, AT_SYMLINK_NOFOLLOW, status))
        return false;
    info.kind = kindOf(status.stx_mode);
    if (info.kind == ItemKind::Alias) {
        // Kept apart from status, so that AsAlias still reports the link's own size and dates. A
        // broken link is told apart in both modes.
        struct statx target {};
        if (!statItem(path, 0, target))
            info.kind = ItemKind::BrokenAlias;
        else if (links == LinkHandling::Follow) {
            status = target;
            info.kind = kindOf(status.stx_mode);
        }
    }
    info.size = static_cast<int64>(status.stx_size);
    info.modified = timeOf(status.stx_mtime);
    info.created = (status.stx_mask & STATX_BTIME) ? timeOf(status.stx_btime) : info.modified;
    // The name comes from the path as given, even when a link was followed.
    info.invisible = isInvisibleName(lastComponent(path));
    info.package = info.kind == ItemKind::Folder && isPackageName(lastComponent(path));
    return true;
}

bool resolveAlias(const char* path, char* buffer, int32 size)
{
    if (!path || !buffer || size <= 0) {
        errno = EINVAL;
        return false;
    }
    char* resolved = ::realpath(path, nullptr);
    if (!resolved)
        return false;
    const size_t length = std::strlen(resolved);
    // The size must hold the terminating zero too: a path of 10 bytes needs 11.
    const bool fits = length + 1 <= static_cast<size_t>(size);
    if (fits)
        std::memcpy(buffer, resolved, length + 1);
    else {
        buffer[0] = 0;
        errno = ENAMETOOLONG;
    }
    std::free(resolved);
    return fits;
}

bool isInvisibleName(const char* name)
{
    return name && name[0] == '.';
}

bool isPackageName(const char* name)
{
    static constexpr const char* extensions[] = {"app", "bundle", "vst", "component", "plugin"};
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    // A leading dot starts a hidden name, not an extension: ".app" is no package, "My.App" is.
    if (!dot || dot == name)
        return false;
    for (const char* extension : extensions) {
        if (::strcasecmp(dot + 1, extension) == 0)
            return true;
    }
    return false;
}

bool getTypeAndCreator(const char* path, uint32& type, uint32& creator)
{
    if (!path)
        return false;
    uint32 storedType = 0;
    uint32 storedCreator = 0;
    const bool hasType = readCode(path, kTypeAttribute, storedType);
    const bool hasCreator = readCode(path, kCreatorAttribute, storedCreator);
    // One stored code is enough; the other then reads as 0. When neither exists, the caller's
    // values stay untouched.
    if (!hasType && !hasCreator)
        return false;
    type = storedType;
    creator = storedCreator;
    return true;
}

bool setTypeAndCreator(const char* path, uint32 type, uint32 creator)
{
    struct stat status {};
    if (!path || ::stat(path, &status) != 0)
        return false;
    // The creator is written only if the type did not fail outright.
    return writeCode(path, kTypeAttribute, type) && writeCode(path, kCreatorAttribute, creator);
}

}  // namespace tw::platform
