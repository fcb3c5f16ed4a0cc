#include <cstring>
#include <deque>
#include <mutex>

#include <sys/stat.h>

#include "platform/files/Folders.h"

#include "platform/files/VolumeBackends.h"

// The volume list in use: the scripted table when tests set one or the
// platform is headless, the real machine otherwise; and the watch's one
// callback, shared by both backends.

namespace tw::platform {

namespace {

struct WatchState
{
    std::mutex mutex;  // held while a callback runs, so stopping waits for it
    VolumeChangeCallback callback;
};

// Never destroyed: the native file system stops the watch from its own
// destructor, which may run after this unit's statics are gone.
WatchState& watchState()
{
    static WatchState* state = new WatchState;
    return *state;
}

bool holds(const std::string& root, const char* path)
{
    if (root == "/")
        return path[0] == '/';
    const size_t length = root.size();
    return std::strncmp(path, root.c_str(), length) == 0 && (path[length] == 0 || path[length] == '/');
}

}  // namespace

namespace volumes {

void reportChanges(const std::vector<VolumeInfo>& before, const std::vector<VolumeInfo>& after)
{
    auto contains = [](const std::vector<VolumeInfo>& list, const std::string& root) {
        for (const VolumeInfo& volume : list) {
            if (volume.root == root)
                return true;
        }
        return false;
    };
    WatchState& state = watchState();
    std::lock_guard<std::mutex> hold(state.mutex);
    if (!state.callback)
        return;
    for (const VolumeInfo& volume : before) {
        if (!contains(after, volume.root))
            state.callback("VolUnmount", volume.root);
    }
    for (const VolumeInfo& volume : after) {
        if (!contains(before, volume.root))
            state.callback("VolMount", volume.root);
    }
}

}  // namespace volumes

std::vector<VolumeInfo> listVolumes()
{
    if (volumes::scriptedTableInUse())
        return volumes::scriptedVolumes();
    return listMountedVolumes();
}

bool findVolume(const char* path, VolumeInfo& volume)
{
    if (!path || path[0] != '/')
        return false;
    bool found = false;
    for (const VolumeInfo& candidate : listVolumes()) {
        if (holds(candidate.root, path) && (!found || candidate.root.size() > volume.root.size())) {
            volume = candidate;
            found = true;
        }
    }
    return found;
}

bool findFolderById(int16 volume, int32 folderId, std::string& folder, int32& searchEntries)
{
    std::string root = "/";
    bool network = false;
    if (volume < 0) {
        const std::vector<VolumeInfo> all = listVolumes();
        const size_t index = size_t(-int32(volume)) - 1;
        if (index >= all.size())
            return false;
        root = all[index].root;
        network = all[index].kind == VolumeKind::Network;
    } else if (volume > 0) {
        return false;
    }
    struct stat status {};
    if (::stat(root.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // Ids count as unsigned 32-bit numbers, as the records hold them.
    const auto wanted = ino_t(uint32(folderId));
    if ((folderId >= 0 && folderId <= 2) || status.st_ino == wanted) {
        folder = root;
        return true;
    }
    if (network)
        return false;
    const dev_t device = status.st_dev;
    // Every folder waiting was an entry read: the count bounds the memory
    // held as well as the time taken.
    std::deque<std::string> waiting{root};
    while (!waiting.empty() && searchEntries > 0) {
        const std::string current = std::move(waiting.front());
        waiting.pop_front();
        --searchEntries;
        FolderReader reader(current.c_str());
        for (const char* name = nullptr; searchEntries > 0 && (name = reader.next()) != nullptr;) {
            --searchEntries;
            std::string path = current;
            if (path != "/")
                path += '/';
            path += name;
            struct stat item {};
            if (::lstat(path.c_str(), &item) != 0 || !S_ISDIR(item.st_mode) || item.st_dev != device)
                continue;
            if (item.st_ino == wanted) {
                folder = std::move(path);
                return true;
            }
            waiting.push_back(std::move(path));
        }
    }
    return false;
}

bool findFolderById(int16 volume, int32 folderId, std::string& folder)
{
    int32 searchEntries = kFolderIdSearchEntries;
    return findFolderById(volume, folderId, folder, searchEntries);
}

bool getVolumeSpace(const char* path, int64& freeBytes, int64& totalBytes)
{
    if (volumes::scriptedTableInUse()) {
        VolumeInfo volume;
        if (!findVolume(path, volume) || !volume.readable)
            return false;
        freeBytes = volume.freeBytes;
        totalBytes = volume.totalBytes;
        return true;
    }
    return volumes::realVolumeSpace(path, freeBytes, totalBytes);
}

bool startVolumeWatch(VolumeChangeCallback callback)
{
    stopVolumeWatch();
    {
        WatchState& state = watchState();
        std::lock_guard<std::mutex> hold(state.mutex);
        state.callback = std::move(callback);
    }
    // The scripted table reports from setScriptedVolumes; the real watch
    // runs all the time so that a switch back to the machine is seen too.
    return volumes::startMountWatch();
}

void stopVolumeWatch()
{
    volumes::stopMountWatch();
    WatchState& state = watchState();
    std::lock_guard<std::mutex> hold(state.mutex);
    state.callback = nullptr;
}

}  // namespace tw::platform
