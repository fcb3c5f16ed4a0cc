/*
 * Translates the library's C calls into calls on the current device, turning null pointers and a
 * missing device into fixed answers and bool results into 1 or 0. The name and info entries run
 * the device's one-time initialisation first, since its name and channels may come from there.
 * Opening and closing also bracket the device's work with the library's own open and close, in
 * opposite orders. Range checks are shared: entries limit what a record or a cast can hold, and
 * the device checks the bus index.
 */
#include "rewire-device/ReWireDeviceEntries.h"

#include <cstring>

#include "app/rewire/ReWireLoader.h"
#include "platform/rewire/ReWireInterface.h"
#include "rewire-device/ReWireDevice.h"

// The module's exported entries: each forwards to the current device. A
// mixer calling before the device exists (or after it is gone) gets empty
// answers, never a crash.

using ReWireFramework::ReWireDevice;
namespace rw = tw::platform::rewire;

// C linkage keeps the names unmangled so a host can look them up by plain name; default visibility
// keeps them exported even when the module is built with hidden symbols.
#define RWDEF_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

ReWireDevice* device()
{
    return ReWireDevice::getCurrentDevice();
}

// The version is written even without a device, while the name is then empty. Either pointer may
// be null, and that part is skipped.
void writeNameAndVersion(ReWireDevice* current, int32_t* version, char* name)
{
    if (version != nullptr)
        *version = ReWireFramework::kDeviceVersion;
    if (name != nullptr)
        ReWireFramework::copyRwName(name, current != nullptr ? current->getName() : "");
}

}  // namespace

RWDEF_EXPORT void RWDEFGetDeviceNameAndVersion(int32_t* version, char* name)
{
    ReWireDevice* current = device();
    if (current != nullptr)
        current->ensureInitialized();
    writeNameAndVersion(current, version, name);
}

// Without a device only the version and an empty name are filled in; the rest of the record stays
// as the caller left it.
RWDEF_EXPORT void RWDEFGetDeviceInfo(RwDeviceInfoRecord* info)
{
    if (info == nullptr)
        return;
    ReWireDevice* current = device();
    if (current != nullptr)
        current->ensureInitialized();
    writeNameAndVersion(current, &info->version, info->name);
    if (current == nullptr)
        return;
    info->infoValue = current->getInfoValue();
    int32_t count = current->getChannelCount();
    // The record names at most 256 channels.
    if (count < 0)
        count = 0;
    if (count > static_cast<int32_t>(kRwMaxChannels))
        count = kRwMaxChannels;
    info->channelCount = count;
    for (int32_t i = 0; i < count; ++i)
    {
        current->getChannelName(i, info->channelNames[i]);
        // getChannelName can be overridden, so the last byte is forced to zero here whatever the
        // override wrote.
        info->channelNames[i][kRwNameSize - 1] = '\0';
        if (current->isChannelDefaultOn(i))
            ReWireFramework::setBit(info->defaultOnChannels, static_cast<uint16_t>(i));
        // Pairs are asked for at their left channel: channel 4 asks for pair 2 and sets bit 2,
        // while channel 5 is skipped.
        if (i % 2 == 0 && current->isStereoPair(i / 2))
            ReWireFramework::setBit(info->stereoPairs, static_cast<uint16_t>(i / 2));
    }
}

RWDEF_EXPORT int32_t RWDEFOpenDevice(const RwOpenInfoRecord* info)
{
    ReWireDevice* current = device();
    if (current == nullptr || info == nullptr)
        return ReWireFramework::kDeviceRefuses;
    // The library comes first because a device may create its message channel through it while
    // opening. If this fails, the device is not touched.
    const int32_t opened = ReWireFramework::device::RWDOpen();
    if (opened != rw::kRwResultOK)
        return opened;
    const int32_t result = current->open(*info);
    if (result != rw::kRwResultOK)
    {
        // Whatever the refused open made goes again before the library closes.
        current->close();
        ReWireFramework::device::RWDClose();
    }
    return result;
}

RWDEF_EXPORT int32_t RWDEFIsCloseOK()
{
    ReWireDevice* current = device();
    // The conditional applies to the whole "or": no device at all also answers 1, as nothing is
    // left to hold the close up.
    return current == nullptr || current->isCloseOK() ? 1 : 0;
}

RWDEF_EXPORT int32_t RWDEFCloseDevice()
{
    // The device goes first: its message channel releases a library handle, which needs the
    // library still open. The library is closed even without a device, and its result is the one
    // returned.
    if (ReWireDevice* current = device())
        current->close();
    return ReWireFramework::device::RWDClose();
}

RWDEF_EXPORT int32_t RWDEFSetAudioInfo(const RwAudioInfoRecord* info)
{
    ReWireDevice* current = device();
    if (current == nullptr || info == nullptr)
        return rw::kRwResultBadArgument;
    return current->setAudioInfo(*info);
}

RWDEF_EXPORT int32_t RWDEFLaunchPanelApp()
{
    ReWireDevice* current = device();
    return current != nullptr ? current->launchPanelApp() : rw::kRwResultWrongState;
}

RWDEF_EXPORT int32_t RWDEFIsPanelAppLaunched()
{
    ReWireDevice* current = device();
    return current != nullptr && current->isPanelAppLaunched() ? 1 : 0;
}

RWDEF_EXPORT int32_t RWDEFIdle()
{
    ReWireDevice* current = device();
    // Having no device is not an error here, unlike in the launch entry, which then reports a
    // wrong state.
    return current != nullptr ? current->idle() : rw::kRwResultOK;
}

RWDEF_EXPORT int32_t RWDEFDriveAudio(const RwDriveInputRecord* input, RwDriveOutputRecord* output)
{
    ReWireDevice* current = device();
    if (current == nullptr || input == nullptr || output == nullptr)
        return rw::kRwResultBadArgument;
    return current->driveAudio(*input, *output);
}

RWDEF_EXPORT void RWDEFGetEventInfo(RwEventInfoRecord* info)
{
    ReWireDevice* current = device();
    if (current == nullptr || info == nullptr)
        return;
    // A negative count needs no check of its own, since the loop then runs zero times; the upper
    // limit keeps the bit index within the record.
    int32_t count = current->getEventBusCount();
    if (count > static_cast<int32_t>(kRwMaxChannels))
        count = kRwMaxChannels;
    for (int32_t bus = 0; bus < count; ++bus)
        ReWireFramework::setBit(info->buses, static_cast<uint16_t>(bus));
}

RWDEF_EXPORT int32_t RWDEFGetEventBusInfo(uint32_t bus, RwBusInfoRecord* info)
{
    ReWireDevice* current = device();
    // Tested while still unsigned: 0xFFFFFFFF would turn into -1 in the cast below. Values up to
    // 65535 pass, and the device then compares them with its own bus count.
    if (current == nullptr || info == nullptr || bus > 0xFFFF)
        return 0;
    return current->getEventBusInfo(static_cast<int32_t>(bus), *info) ? 1 : 0;
}

RWDEF_EXPORT int32_t RWDEFGetEventChannelInfo(const RwEventTargetRecord* target, RwChannelInfoRecord* info)
{
    ReWireDevice* current = device();
    if (current == nullptr || target == nullptr || info == nullptr)
        return 0;
    return current->getEventChannelInfo(target->busIndex, target->channel, *info) ? 1 : 0;
}

RWDEF_EXPORT int32_t RWDEFGetEventControllerInfo(const RwEventTargetRecord* target, uint32_t controller,
                                                 RwControllerInfoRecord* info)
{
    ReWireDevice* current = device();
    // The base device checks only the bus, so this limit is what bounds the controller number
    // before its cast.
    if (current == nullptr || target == nullptr || info == nullptr || controller > 0xFFFF)
        return 0;
    return current->getEventControllerInfo(target->busIndex, target->channel, static_cast<int32_t>(controller),
                                           *info)
               ? 1
               : 0;
}

RWDEF_EXPORT int32_t RWDEFGetEventNoteInfo(const RwEventTargetRecord* target, uint32_t note, RwNoteInfoRecord* info)
{
    ReWireDevice* current = device();
    if (current == nullptr || target == nullptr || info == nullptr || note > 0xFFFF)
        return 0;
    // The base device ignores the channel and the note: on an existing bus it reports each note as
    // in use.
    return current->getEventNoteInfo(target->busIndex, target->channel, static_cast<int32_t>(note), *info) ? 1
                                                                                                           : 0;
}

RWDEF_EXPORT int32_t RWDEFQuitPanelApp()
{
    ReWireDevice* current = device();
    // Asking a panel that is not there to quit counts as done, so the caller gets OK and no
    // message is sent.
    if (current == nullptr || !current->isPanelAppLaunched())
        return rw::kRwResultOK;
    return current->quitPanelApp();
}
