#include "platform/rewire/ReWireFolders.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::platform::rewire {

namespace {

std::string parentOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isAbsolute(const char* text)
{
    return text != nullptr && text[0] == '/';
}

}  // namespace

bool runningApplicationFolder(std::string& folder)
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const std::string executableFolder = parentOf(path);
    const std::string contents = parentOf(executableFolder);
    if (nameOf(executableFolder) == "x86_64-linux" && nameOf(contents) == "Contents")
    {
        const std::string bundle = parentOf(contents);
        if (nameOf(bundle).find('.') != std::string::npos)
        {
            folder = parentOf(bundle);
            return !folder.empty();
        }
    }
    folder = executableFolder;
    return !folder.empty();
}

std::vector<std::string> dataFolders()
{
    std::vector<std::string> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (isAbsolute(dataHome))
        folders.emplace_back(dataHome);
    else if (isAbsolute(home))
        folders.push_back(std::string(home) + "/.local/share");

    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dataDirs != nullptr && dataDirs[0] != '\0' ? dataDirs : "/usr/local/share:/usr/share";
    std::string::size_type start = 0;
    while (start <= list.size())
    {
        std::string::size_type end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string entry = list.substr(start, end - start);
        while (entry.size() > 1 && entry.back() == '/')
            entry.pop_back();
        if (!entry.empty() && entry[0] == '/')
            folders.push_back(entry);
        start = end + 1;
    }
    return folders;
}

bool isExistingFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool pathExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool resolvedPath(const std::string& path, std::string& resolved)
{
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return false;
    resolved = buffer;
    return true;
}

}  // namespace tw::platform::rewire
