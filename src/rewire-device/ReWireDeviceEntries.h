#pragma once
#include <cstdint>

#include "app/rewire/ReWireRecords.h"

// The sixteen entries a ReWire device module exports, under these names, for
// the library (or a mixer) to call: name and channels, open and close, audio
// settings, one drive per audio cycle, idle in between, the MIDI buses. As
// everywhere on the library's interface, 16-bit arguments travel widened to
// 32 bits and results are int32 (1 success, 666 the device refuses).
// RWDEFDriveAudio runs on the mixer's audio thread, the others on one other
// thread of the mixer.

extern "C" {

using RWDEFGetDeviceNameAndVersionProc = void (*)(int32_t* version, char* name);
using RWDEFGetDeviceInfoProc = void (*)(RwDeviceInfoRecord* info);
using RWDEFOpenDeviceProc = int32_t (*)(const RwOpenInfoRecord* info);
using RWDEFIsCloseOKProc = int32_t (*)();
using RWDEFCloseDeviceProc = int32_t (*)();
using RWDEFSetAudioInfoProc = int32_t (*)(const RwAudioInfoRecord* info);
using RWDEFLaunchPanelAppProc = int32_t (*)();
using RWDEFIsPanelAppLaunchedProc = int32_t (*)();
using RWDEFIdleProc = int32_t (*)();
using RWDEFDriveAudioProc = int32_t (*)(const RwDriveInputRecord* input, RwDriveOutputRecord* output);
using RWDEFGetEventInfoProc = void (*)(RwEventInfoRecord* info);
using RWDEFGetEventBusInfoProc = int32_t (*)(uint32_t bus, RwBusInfoRecord* info);
using RWDEFGetEventChannelInfoProc = int32_t (*)(const RwEventTargetRecord* target, RwChannelInfoRecord* info);
using RWDEFGetEventControllerInfoProc = int32_t (*)(const RwEventTargetRecord* target, uint32_t controller,
                                                    RwControllerInfoRecord* info);
using RWDEFGetEventNoteInfoProc = int32_t (*)(const RwEventTargetRecord* target, uint32_t note,
                                              RwNoteInfoRecord* info);
using RWDEFQuitPanelAppProc = int32_t (*)();

}  // extern "C"

namespace ReWireFramework {

inline constexpr int32_t kDeviceVersion = 1000000;
inline constexpr int32_t kDeviceRefuses = 666;

// The exported names, in the order above.
inline constexpr const char* kDeviceEntryNames[16] = {
    "RWDEFGetDeviceNameAndVersion", "RWDEFGetDeviceInfo",       "RWDEFOpenDevice",
    "RWDEFIsCloseOK",               "RWDEFCloseDevice",         "RWDEFSetAudioInfo",
    "RWDEFLaunchPanelApp",          "RWDEFIsPanelAppLaunched",  "RWDEFIdle",
    "RWDEFDriveAudio",              "RWDEFGetEventInfo",        "RWDEFGetEventBusInfo",
    "RWDEFGetEventChannelInfo",     "RWDEFGetEventControllerInfo", "RWDEFGetEventNoteInfo",
    "RWDEFQuitPanelApp",
};

// A loaded device module's sixteen entries as a mixer calls them, null where
// unbound. bindDeviceModuleEntries (app/rewire/ReWireEntryTable.h) fills it
// from the module's symbols. Same thread rules as the entries themselves.
struct DeviceModuleEntries
{
    RWDEFGetDeviceNameAndVersionProc getDeviceNameAndVersion = nullptr;
    RWDEFGetDeviceInfoProc getDeviceInfo = nullptr;
    RWDEFOpenDeviceProc openDevice = nullptr;
    RWDEFIsCloseOKProc isCloseOK = nullptr;
    RWDEFCloseDeviceProc closeDevice = nullptr;
    RWDEFSetAudioInfoProc setAudioInfo = nullptr;
    RWDEFLaunchPanelAppProc launchPanelApp = nullptr;
    RWDEFIsPanelAppLaunchedProc isPanelAppLaunched = nullptr;
    RWDEFIdleProc idle = nullptr;
    RWDEFDriveAudioProc driveAudio = nullptr;
    RWDEFGetEventInfoProc getEventInfo = nullptr;
    RWDEFGetEventBusInfoProc getEventBusInfo = nullptr;
    RWDEFGetEventChannelInfoProc getEventChannelInfo = nullptr;
    RWDEFGetEventControllerInfoProc getEventControllerInfo = nullptr;
    RWDEFGetEventNoteInfoProc getEventNoteInfo = nullptr;
    RWDEFQuitPanelAppProc quitPanelApp = nullptr;
};

}  // namespace ReWireFramework
