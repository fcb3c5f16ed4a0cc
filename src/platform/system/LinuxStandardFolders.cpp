/*
 * Finds the user's and the application's folders on Linux from environment variables, the password
 * database, user-dirs.dirs and the path of the running executable. Internal helpers build each
 * path as a string, with empty meaning "not found"; the public functions pass that string through
 * deliver, which turns it into the caller's buffer and a success flag. Asking for a folder can
 * also create it: the preferences folder and the user's media folders are made when missing.
 */
#include "platform/system/StandardFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fstream>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::platform {

namespace {

constexpr const char* kExecutableFolderName = "x86_64-linux";
constexpr const char* kContentsFolderName = "Contents";

// Copies the text whole or not at all: text that is empty or too long leaves an empty string and
// gives false. A size of 6 holds "/home" and its NUL; a size of 5 fails.
bool deliver(const std::string& text, char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return false;
    if (text.empty() || text.size() + 1 > static_cast<size_t>(size)) {
        buffer[0] = 0;
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// Only absolute values count: a relative one would depend on the working
// folder of whoever started the program.
std::string absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string withoutTrailingSlashes(std::string path)
{
    // Stops at one character, so "/" stays the root instead of becoming empty, which would mean
    // "not found".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// HOME wins over the password database, so a user can point the program at another home.
std::string homeFolder()
{
    std::string home = absoluteVariable("HOME");
    if (!home.empty())
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? std::string(entry->pw_dir) : std::string();
}

std::string executablePath()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    // readlink writes no NUL, so the string is built from the returned length.
    return std::string(path, static_cast<size_t>(length));
}

// Makes only the last part of the path, so the parent must exist already; preferencesFolder
// therefore calls it for the base first. A folder that is already there counts as success.
bool ensurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    struct stat status {};
    // errno is tested before stat runs, since stat may overwrite it.
    return errno == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string preferencesRoot();

std::string preferencesFolder()
{
    const std::string base = preferencesRoot();
    if (base.empty())
        return {};
    char name[256];
    if (!getApplicationName(name, sizeof name))
        return {};
    // A base of "/" is dropped so that the result is "/name" and not "//name".
    const std::string folder = (base == "/" ? "" : base) + "/" + name;
    if (!ensurePrivateFolder(base) || !ensurePrivateFolder(folder))
        return {};
    return folder;
}

std::string temporaryFolder()
{
    const std::string folder = absoluteVariable("TMPDIR");
    return folder.empty() ? std::string("/tmp") : withoutTrailingSlashes(folder);
}

// An absolute override from the environment is taken without checking the folder layout; only
// otherwise must the executable's own path have the expected form.
std::string contentsFolder()
{
    const std::string overridden = absoluteVariable(kContentsFolderVariable);
    if (!overridden.empty())
        return withoutTrailingSlashes(overridden);
    char folder[4096];
    const std::string executable = executablePath();
    return contentsFolderOfExecutable(executable.c_str(), folder, sizeof folder) ? std::string(folder)
                                                                                  : std::string();
}

// Takes the first absolute entry of the colon-separated list, whether or not that folder exists.
// "data::/srv/share/:/usr/share" skips the relative and the empty entry and gives "/srv/share".
std::string sharedDataFolder()
{
    const char* list = std::getenv("XDG_DATA_DIRS");
    std::string entries = list ? list : "";
    size_t start = 0;
    // start may equal the size after a trailing colon; substr then gives an empty entry, and the
    // loop ends.
    while (start <= entries.size()) {
        const size_t end = entries.find(':', start);
        const std::string entry = entries.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty() && entry[0] == '/')
            return withoutTrailingSlashes(entry);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "/usr/local/share";
}

std::string preferencesRoot()
{
    const std::string base = absoluteVariable("XDG_CONFIG_HOME");
    if (!base.empty())
        return withoutTrailingSlashes(base);
    const std::string home = homeFolder();
    return home.empty() ? std::string() : withoutTrailingSlashes(home) + "/.config";
}

// One user folder from user-dirs.dirs, else the home folder's fallback; made
// (0755, as a file manager makes it) when missing.
std::string userFolder(const char* key, const char* fallback)
{
    // The trimmed form matters: userFolderFromDirs compares values with home to recognise the
    // "none" setting.
    const std::string home = withoutTrailingSlashes(homeFolder());
    if (home.empty())
        return {};
    std::string folder;
    const std::string root = preferencesRoot();
    if (!root.empty()) {
        std::ifstream dirs(root + "/user-dirs.dirs");
        folder = userFolderFromDirs(dirs, key, home);
    }
    if (folder.empty())
        folder = home + "/" + fallback;
    // Something that exists under this name but is no folder gives an empty result; it is neither
    // replaced nor swapped for the fallback.
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? folder : std::string();
    return ::mkdir(folder.c_str(), 0755) == 0 ? folder : std::string();
}

std::string userDataFolder()
{
    const std::string folder = absoluteVariable("XDG_DATA_HOME");
    if (!folder.empty())
        return withoutTrailingSlashes(folder);
    const std::string home = homeFolder();
    return home.empty() ? std::string() : withoutTrailingSlashes(home) + "/.local/share";
}

}  // namespace

// Reads lines of the form KEY="value" that start right at the key and end at the closing quote;
// others are skipped. When a key occurs more than once, the last usable value wins.
std::string userFolderFromDirs(std::istream& dirs, const char* key, const std::string& home)
{
    std::string folder;
    const std::string prefix = std::string(key) + "=\"";
    for (std::string line; std::getline(dirs, line);) {
        // The prefix already holds the opening quote. The size test keeps a line that ends there
        // from using that quote as the closing one too, which would make the length below wrap
        // around.
        if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.compare(0, 6, "$HOME/") == 0)
            value = home + value.substr(5);
        else if (value == "$HOME")
            value = home;
        // Only absolute paths count; the home folder itself means "none".
        if (!value.empty() && value[0] == '/' && withoutTrailingSlashes(value) != home)
            folder = withoutTrailingSlashes(value);
    }
    return folder;
}

bool getStandardFolder(StandardFolder folder, char* buffer, int32 size)
{
    switch (folder) {
    case StandardFolder::Preferences:
        return deliver(preferencesFolder(), buffer, size);
    case StandardFolder::Temporary:
        return deliver(temporaryFolder(), buffer, size);
    case StandardFolder::BundleContents:
        return deliver(contentsFolder(), buffer, size);
    case StandardFolder::SharedData:
        return deliver(sharedDataFolder(), buffer, size);
    case StandardFolder::UserData:
        return deliver(userDataFolder(), buffer, size);
    case StandardFolder::PreferencesRoot:
        return deliver(preferencesRoot(), buffer, size);
    case StandardFolder::Home:
        return deliver(withoutTrailingSlashes(homeFolder()), buffer, size);
    case StandardFolder::Music:
        return deliver(userFolder("XDG_MUSIC_DIR", "Music"), buffer, size);
    case StandardFolder::Documents:
        return deliver(userFolder("XDG_DOCUMENTS_DIR", "Documents"), buffer, size);
    case StandardFolder::Videos:
        return deliver(userFolder("XDG_VIDEOS_DIR", "Videos"), buffer, size);
    case StandardFolder::Pictures:
        return deliver(userFolder("XDG_PICTURES_DIR", "Pictures"), buffer, size);
    }
    // Reached only by a value outside the cases above; it still leaves an empty string in the
    // buffer.
    return deliver({}, buffer, size);
}

bool getApplicationName(char* buffer, int32 size)
{
    const std::string executable = executablePath();
    const size_t slash = executable.rfind('/');
    return deliver(slash == std::string::npos ? executable : executable.substr(slash + 1), buffer, size);
}

// Works on the text of the path alone, without touching the disk.
// "/opt/App/Contents/x86_64-linux/app" gives "/opt/App/Contents"; any other pair of folder names
// above the executable gives an empty result and false.
bool contentsFolderOfExecutable(const char* executable, char* buffer, int32 size)
{
    if (!executable || executable[0] != '/')
        return deliver({}, buffer, size);
    const std::string path(executable);
    const size_t nameStart = path.rfind('/');
    // With the only slash at index 0 there is no folder name to look for, and nameStart - 1 is
    // never computed for it.
    const size_t folderStart = nameStart > 0 ? path.rfind('/', nameStart - 1) : std::string::npos;
    if (folderStart == std::string::npos || nameStart + 1 == path.size() ||
        path.compare(folderStart + 1, nameStart - folderStart - 1, kExecutableFolderName) != 0)
        return deliver({}, buffer, size);
    const std::string contents = path.substr(0, folderStart);
    const size_t contentsStart = contents.rfind('/');
    if (contentsStart == std::string::npos || contents.compare(contentsStart + 1, std::string::npos, kContentsFolderName) != 0)
        return deliver({}, buffer, size);
    return deliver(contents, buffer, size);
}


// The bundle is the parent of the contents folder, so "/opt/App/Contents" gives "/opt/App". A
// contents folder directly under the root is refused, as its parent would have no name.
bool getBundleFolder(char* buffer, int32 size)
{
    const std::string contents = contentsFolder();
    const size_t slash = contents.rfind('/');
    if (contents.empty() || slash == std::string::npos || slash == 0)
        return deliver({}, buffer, size);
    return deliver(contents.substr(0, slash), buffer, size);
}

bool getExecutableFolder(char* buffer, int32 size)
{
    const std::string executable = executablePath();
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos)
        return deliver({}, buffer, size);
    // An executable directly under the root needs "/" spelled out, since the text before its slash
    // is empty and deliver would report failure.
    return deliver(slash == 0 ? std::string("/") : executable.substr(0, slash), buffer, size);
}

// Prefers the full name, then the login name, and asks the USER variable only when the password
// database gave neither.
bool getUserName(char* buffer, int32 size)
{
    std::string name;
    if (const passwd* entry = ::getpwuid(::getuid())) {
        // The field may hold more entries after commas: "Studio User,Room 5" gives "Studio User".
        // Without a comma, find returns npos and the whole field is kept.
        if (entry->pw_gecos)
            name = std::string(entry->pw_gecos).substr(0, std::string(entry->pw_gecos).find(','));
        if (name.empty() && entry->pw_name)
            name = entry->pw_name;
    }
    if (name.empty())
        if (const char* login = std::getenv("USER"))
            name = login;
    return deliver(name, buffer, size);
}

bool getMachineName(char* buffer, int32 size)
{
    // Zero filling and the length one short of the array keep the name terminated even if
    // gethostname cuts it without writing a NUL.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return deliver({}, buffer, size);
    return deliver(host, buffer, size);
}

}  // namespace tw::platform
