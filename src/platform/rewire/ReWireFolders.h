#pragma once
#include <string>
#include <vector>

// The file-system questions of the ReWire library loader: where the running
// program lies, the XDG data folders, and what a candidate path is. Reads the
// environment afresh on every call (a test may point the folders elsewhere).
// Any thread; links nothing but the C library.

namespace tw::platform::rewire {

// The folder holding the running program's bundle (<folder>/<Name>.<ext>/
// Contents/x86_64-linux/<executable>), else the executable's own folder.
bool runningApplicationFolder(std::string& folder);
// $XDG_DATA_HOME (else ~/.local/share), then every absolute entry of
// $XDG_DATA_DIRS (else /usr/local/share and /usr/share), in that order.
std::vector<std::string> dataFolders();
bool isExistingFolder(const std::string& path);
bool pathExists(const std::string& path);
// The path with every symbolic link resolved; false when it does not exist.
bool resolvedPath(const std::string& path, std::string& resolved);

}  // namespace tw::platform::rewire
