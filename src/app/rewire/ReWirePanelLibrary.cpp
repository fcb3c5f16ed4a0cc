// The panel copy of the library loader: the application's binding of the
// panel entries.
#include "app/rewire/ReWireEntryTable.h"
#include "app/rewire/ReWireLoader.h"

namespace ReWireFramework::panel {

namespace {

// The table's slots. ReWireEntryTable needs the names open and close; the other names matter only
// to this file. Null marks an entry as unbound, which is what callEntry() tests, and releasing the
// table puts every slot back to these defaults.
struct PanelEntries
{
    RWPOpenProc open = nullptr;
    RWPCloseProc close = nullptr;
    RWPIsCloseOKProc isCloseOK = nullptr;
    RWIsReWireMixerAppRunningProc isMixerRunning = nullptr;
    RWPLoadDeviceProc loadDevice = nullptr;
    RWPUnloadDeviceProc unloadDevice = nullptr;
    RWPComConnectProc comConnect = nullptr;
    RWPComCheckConnectionProc comCheckConnection = nullptr;
    RWPComDisconnectProc comDisconnect = nullptr;
    RWPComDoesMessageFitProc comDoesMessageFit = nullptr;
    RWPComSendProc comSend = nullptr;
    RWPComReadProc comRead = nullptr;
    RWPComBytesAvailableProc comBytesAvailable = nullptr;
    RWPRegisterDeviceProc registerDevice = nullptr;
    RWPUnregisterDeviceProc unregisterDevice = nullptr;
};

// The one table behind all the functions below. They share it without a lock, and its entry
// addresses point into the loaded library, so they are valid only until it is released.
ReWireEntryTable<PanelEntries> gTable;

// Run by the table's open() once the library is loaded. Each slot stands directly before its
// exported name, and the compiler cannot check the pairing: the address is cast to the slot's
// type, so a swapped name would call a function with the wrong signature. A new entry needs a slot
// above and a pair here.
bool bindAll(ReWireEntryTable<PanelEntries>& table)
{
    PanelEntries& e = table.entries;
    // A missing symbol does not stop the binding: the remaining slots are still filled, then false
    // makes open() release the library and answer 101.
    return bindEntries([&table](const char* name) { return table.resolve(name); },
                       e.open, "RWPOpenImp",
                       e.close, "RWPCloseImp",
                       e.isCloseOK, "RWPIsCloseOKImp",
                       e.isMixerRunning, "RWIsReWireMixerAppRunningImp",
                       e.loadDevice, "RWPLoadDeviceImp",
                       e.unloadDevice, "RWPUnloadDeviceImp",
                       e.comConnect, "RWPComConnectImp",
                       e.comCheckConnection, "RWPComCheckConnectionImp",
                       e.comDisconnect, "RWPComDisconnectImp",
                       e.comDoesMessageFit, "RWPComDoesMessageFitImp",
                       e.comSend, "RWPComSendImp",
                       e.comRead, "RWPComReadImp",
                       e.comBytesAvailable, "RWPComBytesAvailableImp",
                       e.registerDevice, "RWPRegisterDeviceImp",
                       e.unregisterDevice, "RWPUnregisterDeviceImp");
}

}  // namespace

// Hands out the live state, not a copy, so changes made through it affect the table.
ReWireLibraryState& libraryState()
{
    return gTable.library;
}

int32_t RWPOpen()
{
    // The table answers a second call with 6 before it reaches the loader, so no reference is
    // added.
    return gTable.open(bindAll);
}

int32_t RWPClose()
{
    // When the library refuses to close, the entries stay bound and the call can be repeated;
    // after a successful close it answers "wrong state".
    return gTable.close();
}

// The others forward unchanged; called only while the library is open.
int32_t RWPIsCloseOK(uint8_t* closeOK) { return callEntry(gTable.entries.isCloseOK, closeOK); }
// A null entry leaves the output unwritten, so callers should set it beforehand and check the
// result, as ReWirePanelApp::open() does with running = 0.
int32_t RWIsReWireMixerAppRunning(uint8_t* running) { return callEntry(gTable.entries.isMixerRunning, running); }
int32_t RWPLoadDevice(const char* devicePath) { return callEntry(gTable.entries.loadDevice, devicePath); }
int32_t RWPUnloadDevice(const char* devicePath) { return callEntry(gTable.entries.unloadDevice, devicePath); }

int32_t RWPComConnect(const char* signature, uint32_t* handle)
{
    // The signature and the handle's address go straight to the library; nothing about the
    // connection is kept here, so the caller must hold on to the handle.
    return callEntry(gTable.entries.comConnect, signature, handle);
}

int32_t RWPComCheckConnection(uint32_t handle) { return callEntry(gTable.entries.comCheckConnection, handle); }
int32_t RWPComDisconnect(uint32_t handle) { return callEntry(gTable.entries.comDisconnect, handle); }

int32_t RWPComDoesMessageFit(uint32_t handle, uint32_t channel, uint32_t size, uint8_t* fits)
{
    return callEntry(gTable.entries.comDoesMessageFit, handle, channel, size, fits);
}

int32_t RWPComSend(uint32_t handle, uint32_t channel, uint32_t size, const void* bytes)
{
    return callEntry(gTable.entries.comSend, handle, channel, size, bytes);
}

int32_t RWPComRead(uint32_t handle, uint32_t channel, uint32_t* size, void* buffer)
{
    // The size is passed by address, so the library can change the caller's value.
    return callEntry(gTable.entries.comRead, handle, channel, size, buffer);
}

int32_t RWPComBytesAvailable(uint32_t handle, uint32_t channel, uint32_t* count)
{
    return callEntry(gTable.entries.comBytesAvailable, handle, channel, count);
}

// Takes a path, not a bare file name; ReWirePanelApp::registerReWireDevice() finds it first.
int32_t RWPRegisterDevice(const char* devicePath) { return callEntry(gTable.entries.registerDevice, devicePath); }
int32_t RWPUnregisterDevice(const char* devicePath) { return callEntry(gTable.entries.unregisterDevice, devicePath); }

}  // namespace ReWireFramework::panel
