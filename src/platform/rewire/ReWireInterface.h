#pragma once
#include <cstdint>

// The C interface of the ReWire library ("ReWire.bundle"): the panel entries
// the application calls, the device entries the device module calls, and the
// stand-in's own entries. Both loader copies, the device module and the
// stand-in library are built against these signatures.
//
// Widened on every call: 16-bit channels, sizes and counts travel as uint32;
// handles are uint32 (0 = none); results int32. A file is named by a
// NUL-terminated POSIX path; a signature is four characters and a zero byte.
// Record layouts live with the records (app/rewire/ReWireRecords.h); only
// pointers to them cross here.

struct RwComChannelRecord;

extern "C" {

// Panel API.
using RWPOpenProc = int32_t (*)(int32_t version);
using RWPCloseProc = int32_t (*)();
using RWPIsCloseOKProc = int32_t (*)(uint8_t* closeOK);
using RWIsReWireMixerAppRunningProc = int32_t (*)(uint8_t* running);
using RWPLoadDeviceProc = int32_t (*)(const char* devicePath);
using RWPUnloadDeviceProc = int32_t (*)(const char* devicePath);
using RWPRegisterDeviceProc = int32_t (*)(const char* devicePath);
using RWPUnregisterDeviceProc = int32_t (*)(const char* devicePath);
using RWPComConnectProc = int32_t (*)(const char* signature, uint32_t* handle);
using RWPComCheckConnectionProc = int32_t (*)(uint32_t handle);
using RWPComDisconnectProc = int32_t (*)(uint32_t handle);
using RWPComDoesMessageFitProc = int32_t (*)(uint32_t handle, uint32_t channel, uint32_t size, uint8_t* fits);
using RWPComSendProc = int32_t (*)(uint32_t handle, uint32_t channel, uint32_t size, const void* bytes);
// size is in/out: the buffer's capacity in, the message's size out. A
// message larger than the capacity stays queued and the call answers
// kRwResultMessageTooLarge.
using RWPComReadProc = int32_t (*)(uint32_t handle, uint32_t channel, uint32_t* size, void* buffer);
// count: the size of the next waiting message on the channel, 0 for none.
using RWPComBytesAvailableProc = int32_t (*)(uint32_t handle, uint32_t channel, uint32_t* count);

// Device API.
using RWDOpenProc = int32_t (*)(int32_t version);
using RWDCloseProc = int32_t (*)();
using RWDIsCloseOKProc = int32_t (*)(uint8_t* closeOK);
using RWDComCreateProc = int32_t (*)(const char* signature, uint32_t channelCount,
                                     const RwComChannelRecord* channels, uint32_t* handle);
using RWDComCheckConnectionProc = int32_t (*)(uint32_t handle);
using RWDComDestroyProc = int32_t (*)(uint32_t handle);
using RWDComDoesMessageFitProc = int32_t (*)(uint32_t handle, uint32_t channel, uint32_t size, uint8_t* fits);
using RWDComSendProc = int32_t (*)(uint32_t handle, uint32_t channel, uint32_t size, const void* bytes);
using RWDComReadProc = int32_t (*)(uint32_t handle, uint32_t channel, uint32_t* size, void* buffer);
using RWDComBytesAvailableProc = int32_t (*)(uint32_t handle, uint32_t channel, uint32_t* count);

// The stand-in's own entries. The library's version (major version in the
// most significant byte); a mixer's announcement that it runs, held until it
// retires or its process ends.
using RWLibraryVersionProc = uint32_t (*)();
using RWMAnnounceMixerProc = int32_t (*)();
using RWMRetireMixerProc = int32_t (*)();

}  // extern "C"

namespace tw::platform::rewire {

inline constexpr char kLibraryBundleName[] = "ReWire.bundle";
inline constexpr char kLibraryFolderName[] = "ReWire";
inline constexpr int32_t kInterfaceVersion = 1000000;
inline constexpr uint32_t kLibraryMajorVersion = 1;
// Whole messages of at most this many bytes travel on a channel.
inline constexpr uint32_t kMaxMessageSize = 8192;
inline constexpr uint32_t kMaxChannels = 2;

inline constexpr int32_t kRwResultOK = 1;
inline constexpr int32_t kRwResultAlreadyOpen = 6;
inline constexpr int32_t kRwResultOutOfMemory = 8;
inline constexpr int32_t kRwResultNotFound = 9;
inline constexpr int32_t kRwResultEntryMissing = 101;
inline constexpr int32_t kRwResultAlreadyRegistered = 105;
inline constexpr int32_t kRwResultNotConnected = 110;
inline constexpr int32_t kRwResultConnected = 111;
inline constexpr int32_t kRwResultDisconnected = 112;
inline constexpr int32_t kRwResultDeviceRefuses = 666;
// The stand-in's own failure answers.
inline constexpr int32_t kRwResultBadArgument = 2;
inline constexpr int32_t kRwResultWrongState = 4;
inline constexpr int32_t kRwResultNoMessage = 120;
inline constexpr int32_t kRwResultMessageTooLarge = 121;
inline constexpr int32_t kRwResultIoError = 122;

}  // namespace tw::platform::rewire
