#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rewire/ReWireInterface.h"

// Finds the ReWire library on disk, loads it, checks its major version and
// binds its entries by name. Each deliverable carries its own copy with its
// own process-wide state: the panel copy (namespace panel, the application)
// binds the panel entries, the device copy (namespace device, the device
// module) the device entries. No lock: open and close on one thread (the
// application's main thread, the module's open and close entries); the other
// functions only while the library is open.
//
// The library is looked for in the folder holding the running application's
// bundle, then in the ReWire folder of each XDG data folder, user first
// ($XDG_DATA_HOME, then each of $XDG_DATA_DIRS); where that ReWire folder is
// missing, in the data folder itself. Symbolic links are resolved.

namespace tw::platform {
class Bundle;
}

namespace ReWireFramework {

// The process-wide state of one loader copy.
struct ReWireLibraryState
{
    tw::platform::Bundle* bundle = nullptr;
    int32_t referenceCount = 0;
};

// The folders searched, in order: the application's folder (may be empty
// when unknown), then each data folder's chain.
struct ReWireSearchFolders
{
    std::string applicationFolder;
    std::vector<std::string> dataFolders;  // user first
};

// The folders of this process's environment.
ReWireSearchFolders reWireSearchFolders();
// The real path of the first existing candidate for name; false when none.
bool findReWireLibraryFile(const ReWireSearchFolders& folders, const char* name, std::string& path);

// 1 loaded (or one more reference), 9 not found, not loadable or wrong major
// version (the library is then unloaded again).
int32_t loadReWireLibrary(ReWireLibraryState& state);
int32_t loadReWireLibrary(ReWireLibraryState& state, const ReWireSearchFolders& folders);
void* resolveReWireEntry(ReWireLibraryState& state, const char* name);
// Drops one reference; the last one releases the bundle. Always 1.
int32_t unloadReWireLibrary(ReWireLibraryState& state);

namespace panel {
// The copy's state, for tests that look at the reference count.
ReWireLibraryState& libraryState();
// 1 open, 6 already open, 9 no usable library, 101 an entry missing, or the
// library's own answer.
int32_t RWPOpen();
int32_t RWPClose();
int32_t RWPIsCloseOK(uint8_t* closeOK);
int32_t RWIsReWireMixerAppRunning(uint8_t* running);
int32_t RWPLoadDevice(const char* devicePath);
int32_t RWPUnloadDevice(const char* devicePath);
int32_t RWPComConnect(const char* signature, uint32_t* handle);
int32_t RWPComCheckConnection(uint32_t handle);
int32_t RWPComDisconnect(uint32_t handle);
int32_t RWPComDoesMessageFit(uint32_t handle, uint32_t channel, uint32_t size, uint8_t* fits);
int32_t RWPComSend(uint32_t handle, uint32_t channel, uint32_t size, const void* bytes);
int32_t RWPComRead(uint32_t handle, uint32_t channel, uint32_t* size, void* buffer);
int32_t RWPComBytesAvailable(uint32_t handle, uint32_t channel, uint32_t* count);
int32_t RWPRegisterDevice(const char* devicePath);
int32_t RWPUnregisterDevice(const char* devicePath);
}  // namespace panel

namespace device {
ReWireLibraryState& libraryState();
int32_t RWDOpen();
int32_t RWDClose();
int32_t RWDIsCloseOK(uint8_t* closeOK);
int32_t RWIsReWireMixerAppRunning(uint8_t* running);
int32_t RWDComCreate(const char* signature, uint32_t channelCount, const RwComChannelRecord* channels,
                     uint32_t* handle);
int32_t RWDComCheckConnection(uint32_t handle);
int32_t RWDComDestroy(uint32_t handle);
int32_t RWDComDoesMessageFit(uint32_t handle, uint32_t channel, uint32_t size, uint8_t* fits);
int32_t RWDComSend(uint32_t handle, uint32_t channel, uint32_t size, const void* bytes);
int32_t RWDComRead(uint32_t handle, uint32_t channel, uint32_t* size, void* buffer);
int32_t RWDComBytesAvailable(uint32_t handle, uint32_t channel, uint32_t* count);
}  // namespace device

}  // namespace ReWireFramework
