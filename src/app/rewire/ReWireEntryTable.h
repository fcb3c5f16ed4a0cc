#pragma once
#include <cstdint>

#include "app/rewire/ReWireLoader.h"
#include "rewire-device/ReWireDeviceEntries.h"

namespace ReWireFramework {

// Binds a table of entry addresses to the symbols a resolver answers for
// their names: bindEntries(resolve, slot, "Name", slot, "Name", ...). Every
// slot is written (null where the symbol is missing); true when all were
// found.
template <typename Resolve>
bool bindEntries(Resolve&&)
{
    return true;
}

template <typename Resolve, typename Proc, typename... Rest>
bool bindEntries(Resolve&& resolve, Proc& slot, const char* name, Rest&&... rest)
{
    slot = reinterpret_cast<Proc>(resolve(name));
    const bool found = slot != nullptr;
    return bindEntries(resolve, rest...) && found;
}

// Binds a device module's sixteen entries to the symbols a resolver answers
// for their exported names; true when all were found.
template <typename Resolve>
bool bindDeviceModuleEntries(Resolve&& resolve, DeviceModuleEntries& entries)
{
    return bindEntries(resolve,
                       entries.getDeviceNameAndVersion, "RWDEFGetDeviceNameAndVersion",
                       entries.getDeviceInfo, "RWDEFGetDeviceInfo",
                       entries.openDevice, "RWDEFOpenDevice",
                       entries.isCloseOK, "RWDEFIsCloseOK",
                       entries.closeDevice, "RWDEFCloseDevice",
                       entries.setAudioInfo, "RWDEFSetAudioInfo",
                       entries.launchPanelApp, "RWDEFLaunchPanelApp",
                       entries.isPanelAppLaunched, "RWDEFIsPanelAppLaunched",
                       entries.idle, "RWDEFIdle",
                       entries.driveAudio, "RWDEFDriveAudio",
                       entries.getEventInfo, "RWDEFGetEventInfo",
                       entries.getEventBusInfo, "RWDEFGetEventBusInfo",
                       entries.getEventChannelInfo, "RWDEFGetEventChannelInfo",
                       entries.getEventControllerInfo, "RWDEFGetEventControllerInfo",
                       entries.getEventNoteInfo, "RWDEFGetEventNoteInfo",
                       entries.quitPanelApp, "RWDEFQuitPanelApp");
}

// Calls a bound entry; "wrong state" while the library is closed (null).
template <typename Proc, typename... Args>
int32_t callEntry(Proc entry, Args... args)
{
    return entry != nullptr ? entry(args...) : tw::platform::rewire::kRwResultWrongState;
}

// One loader copy's library and its bound entries. Entries is a struct of
// entry addresses, all null while the library is closed, with at least
// `open` (taking the interface version) and `close`. The copy's open and
// close entries go through open() and close(); the others through
// callEntry(). Same thread rules as the loader: open and close on one
// thread.
template <typename Entries>
class ReWireEntryTable
{
public:
    ReWireLibraryState library;
    Entries entries;

    // Resolves one of the library's entries by name (for bindEntries).
    void* resolve(const char* name) { return resolveReWireEntry(library, name); }

    // Loads the library, binds the entries with bindAll(*this) and calls the
    // library's open entry. 6 already open, 9 no usable library, 101 an
    // entry missing, or the library's own answer; on any failure the entries
    // are forgotten and the library released.
    template <typename BindAll>
    int32_t open(BindAll bindAll)
    {
        if (entries.open != nullptr)
            return tw::platform::rewire::kRwResultAlreadyOpen;
        const int32_t loaded = loadReWireLibrary(library);
        if (loaded != tw::platform::rewire::kRwResultOK)
            return loaded;
        if (!bindAll(*this))
        {
            release();
            return tw::platform::rewire::kRwResultEntryMissing;
        }
        const int32_t result = entries.open(tw::platform::rewire::kInterfaceVersion);
        if (result != tw::platform::rewire::kRwResultOK)
            release();
        return result;
    }

    // The library's close entry; a successful close releases the library.
    int32_t close()
    {
        if (entries.close == nullptr)
            return tw::platform::rewire::kRwResultWrongState;
        const int32_t result = entries.close();
        if (result == tw::platform::rewire::kRwResultOK)
            release();
        return result;
    }

private:
    void release()
    {
        entries = Entries{};
        unloadReWireLibrary(library);
    }
};

}  // namespace ReWireFramework
