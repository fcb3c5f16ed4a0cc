#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/files/VolumeBackends.h"

// The scripted volume table: what tests set, or the headless platform's one
// hard disk at "/".

namespace tw::platform {

namespace {

struct ScriptState
{
    std::mutex mutex;
    std::optional<std::vector<VolumeInfo>> table;
};

// Never destroyed: the native file system stops the watch from its own
// destructor, which may run after this unit's statics are gone.
ScriptState& scriptState()
{
    static ScriptState* state = new ScriptState;
    return *state;
}

bool headlessPlatform()
{
    const char* platform = std::getenv("TONEWRIGHT_PLATFORM");
    return platform && std::strcmp(platform, "headless") == 0;
}

std::vector<VolumeInfo> headlessDefault()
{
    VolumeInfo root;
    root.root = "/";
    root.name = root.root;
    root.fileSystemType = "headless";
    root.source = "headless";
    root.kind = VolumeKind::Harddisk;
    root.freeBytes = int64(1) << 30;
    root.totalBytes = int64(1) << 32;
    return {root};
}

}  // namespace

namespace volumes {

bool scriptedTableInUse()
{
    ScriptState& state = scriptState();
    std::lock_guard<std::mutex> hold(state.mutex);
    return state.table.has_value() || headlessPlatform();
}

std::vector<VolumeInfo> scriptedVolumes()
{
    ScriptState& state = scriptState();
    std::lock_guard<std::mutex> hold(state.mutex);
    return state.table ? *state.table : headlessDefault();
}

}  // namespace volumes

void setScriptedVolumes(const std::vector<VolumeInfo>& table)
{
    const std::vector<VolumeInfo> before = listVolumes();
    {
        ScriptState& state = scriptState();
        std::lock_guard<std::mutex> hold(state.mutex);
        state.table = table;
    }
    volumes::reportChanges(before, table);
}

void clearScriptedVolumes()
{
    ScriptState& state = scriptState();
    std::lock_guard<std::mutex> hold(state.mutex);
    state.table.reset();
}

}  // namespace tw::platform
