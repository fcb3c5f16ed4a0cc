#pragma once
// Runtime folders as deep as the one-instance channel can take. Its socket
// lies at <runtime folder>/tonewright-instances/<name>.socket, a socket's
// path holds at most 107 bytes, and the shortest name the channel makes of a
// long one is a '~' and four hex digits: a runtime folder of 73 bytes is the
// deepest that still serves.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

namespace tw::test {

inline constexpr size_t kDeepestRuntimeFolder =
    107 - std::string_view("/tonewright-instances/").size() - std::string_view("~0000.socket").size();

// A folder under root whose path has `length` bytes, made with the folders
// above it, each a level of at most 16 bytes; empty when root is too long.
inline std::filesystem::path runtimeFolderOfLength(const std::filesystem::path& root, size_t length)
{
    std::string path = root.string();
    if (path.size() + 2 > length)
        return {};
    while (path.size() < length) {
        const size_t level = std::min<size_t>(16, length - path.size() - 1);
        path.push_back('/');
        path.append(level, 'd');
        if (path.size() + 1 == length)  // no room for one more level: the last grows by one
            path.push_back('d');
    }
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace tw::test
