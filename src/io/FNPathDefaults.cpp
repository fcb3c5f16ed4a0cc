// The settings form of a native path: its full text under a key of the
// settings group "Default Paths".

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "io/FNPath.h"

namespace {

constexpr const char* kGroup = "Default Paths";

}  // namespace

void FNPath::saveToDefaults(const char* key)
{
    if (!key || !*key)
        return;
    FDefaults* group = FDefaultPool::instance()->getGroup(kGroup, 0, true);
    if (!group)
        return;
    // The text in the application's encoding, as the path holds it.
    FString text;
    getFullPath(text);
    group->setString(key, text.text());
}

bool FNPath::loadFromDefaults(const char* key)
{
    FDefaults* group = FDefaultPool::instance()->getGroup(kGroup, 0, true);
    const char* text = group && key ? group->getString(key) : nullptr;
    // An empty path stored (no folder chosen yet) stays empty: parsed, it
    // would come back as the root folder.
    if (!text || !*text)
        return false;
    FNPath read(kind);
    read.setPosixPath(text);
    read.kind = kind;
    read.flags = flags;
    name = read.name;
    directory = read.directory;
    fileType = read.fileType;
    return true;
}
