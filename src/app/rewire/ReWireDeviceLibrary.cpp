// The device copy of the library loader: the device module's binding of the
// device entries.
#include "app/rewire/ReWireEntryTable.h"
#include "app/rewire/ReWireLoader.h"

namespace ReWireFramework::device {

namespace {

// The pointers of the device module's entries, null until bindAll fills them. A new entry needs a
// member here, a name in bindAll and a forwarding function below.
struct DeviceEntries
{
    RWDOpenProc open = nullptr;
    RWDCloseProc close = nullptr;
    RWDIsCloseOKProc isCloseOK = nullptr;
    RWIsReWireMixerAppRunningProc isMixerRunning = nullptr;
    RWDComCreateProc comCreate = nullptr;
    RWDComCheckConnectionProc comCheckConnection = nullptr;
    RWDComDestroyProc comDestroy = nullptr;
    RWDComDoesMessageFitProc comDoesMessageFit = nullptr;
    RWDComSendProc comSend = nullptr;
    RWDComReadProc comRead = nullptr;
    RWDComBytesAvailableProc comBytesAvailable = nullptr;
};

// The one table behind every function here: it holds the library state and the bound pointers
// together, so all callers in the process share one open library.
ReWireEntryTable<DeviceEntries> gTable;

// Pairs each pointer with the name it is looked up under. The compiler cannot check a name against
// its pointer's type, so a swapped pair would build and then call the wrong entry.
bool bindAll(ReWireEntryTable<DeviceEntries>& table)
{
    DeviceEntries& e = table.entries;
    return bindEntries([&table](const char* name) { return table.resolve(name); },
                       e.open, "RWDOpenImp",
                       e.close, "RWDCloseImp",
                       e.isCloseOK, "RWDIsCloseOKImp",
                       e.isMixerRunning, "RWIsReWireMixerAppRunningImp",
                       e.comCreate, "RWDComCreateImp",
                       e.comCheckConnection, "RWDComCheckConnectionImp",
                       e.comDestroy, "RWDComDestroyImp",
                       e.comDoesMessageFit, "RWDComDoesMessageFitImp",
                       e.comSend, "RWDComSendImp",
                       e.comRead, "RWDComReadImp",
                       e.comBytesAvailable, "RWDComBytesAvailableImp");
}

}  // namespace

// Hands out the table's own state and not a copy, so changes made through the reference act on the
// functions below.
ReWireLibraryState& libraryState()
{
    return gTable.library;
}

// Goes through the table instead of callEntry, because the entries must be bound before one can be
// called; bindAll is passed along for that step.
int32_t RWDOpen()
{
    return gTable.open(bindAll);
}

int32_t RWDClose()
{
    return gTable.close();
}

// The others forward unchanged; called only while the library is open.
int32_t RWDIsCloseOK(uint8_t* closeOK) { return callEntry(gTable.entries.isCloseOK, closeOK); }
int32_t RWIsReWireMixerAppRunning(uint8_t* running) { return callEntry(gTable.entries.isMixerRunning, running); }

// The handle returned through the last argument is the one the other RWDCom functions take.
int32_t RWDComCreate(const char* signature, uint32_t channelCount, const RwComChannelRecord* channels,
                     uint32_t* handle)
{
    return callEntry(gTable.entries.comCreate, signature, channelCount, channels, handle);
}

int32_t RWDComCheckConnection(uint32_t handle) { return callEntry(gTable.entries.comCheckConnection, handle); }
int32_t RWDComDestroy(uint32_t handle) { return callEntry(gTable.entries.comDestroy, handle); }

int32_t RWDComDoesMessageFit(uint32_t handle, uint32_t channel, uint32_t size, uint8_t* fits)
{
    return callEntry(gTable.entries.comDoesMessageFit, handle, channel, size, fits);
}

int32_t RWDComSend(uint32_t handle, uint32_t channel, uint32_t size, const void* bytes)
{
    return callEntry(gTable.entries.comSend, handle, channel, size, bytes);
}

// Unlike in RWDComSend, size is a pointer here and goes to the entry as it is.
int32_t RWDComRead(uint32_t handle, uint32_t channel, uint32_t* size, void* buffer)
{
    return callEntry(gTable.entries.comRead, handle, channel, size, buffer);
}

int32_t RWDComBytesAvailable(uint32_t handle, uint32_t channel, uint32_t* count)
{
    return callEntry(gTable.entries.comBytesAvailable, handle, channel, count);
}

}  // namespace ReWireFramework::device
