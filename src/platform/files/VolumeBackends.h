#pragma once
#include "platform/files/Volumes.h"

// Between the volume list in use (Volumes.cpp) and its two backends; not for
// use outside this folder.

namespace tw::platform::volumes {

// ---- the real machine (LinuxVolumes.cpp) ----
bool realVolumeSpace(const char* path, int64& freeBytes, int64& totalBytes);
// Starts or stops the thread that waits for mountinfo to change; it calls
// reportChanges with the volumes before and after each change.
bool startMountWatch();
void stopMountWatch();

// ---- the scripted table (ScriptedVolumes.cpp) ----
bool scriptedTableInUse();
std::vector<VolumeInfo> scriptedVolumes();

// ---- shared (Volumes.cpp) ----
// Calls the watch's callback for every root that came or went.
void reportChanges(const std::vector<VolumeInfo>& before, const std::vector<VolumeInfo>& after);

}  // namespace tw::platform::volumes
