#pragma once
#include <cstddef>
#include <cstdint>

#include "app/rewire/ReWireRecords.h"
#include "core/FTypes.h"
#include "platform/system/NamedSemaphore.h"

// The audio link between the device module (inside the mixer) and the
// application: shared memory and two named semaphores, all named from the
// link's IPC name N (the description's "deviceIPCName"):
//   N                control block (BridgeControlBlock, 128 bytes)
//   N "StartSignal"  posted by the device to start a render
//   N "StopSignal"   posted by the application when the render is done
//   N "AudioBuffer"  channels x frames 32-bit floats, channel after channel
//   N "EventBuffer"  events x BridgeMidiEvent
// The device creates the link (removing this user's leftovers of the same
// names first, then creating each object exclusively, for this user alone)
// and removes every name when it closes it; the application opens it and
// removes the names at once (unlinkNames): the objects then live only as long
// as the two sides hold them, so a side that dies leaves nothing behind once
// the other lets go, and the device makes the link anew for the next panel.
// Each side trusts only the sizes it mapped itself: counts and sizes read
// from the shared memory are checked against them before use.
// Threads: one object belongs to one thread at a time; in synchronous mode
// the two semaphores order every access to the shared memory.

// The fixed layout of the shared memory: the 128-byte control block at the
// start of the link and the 16-byte MIDI event of the event segment. Both
// sides map these from memory the other side writes, so every value read
// from them is untrusted and checked against what this side mapped.
struct BridgeControlBlock
{
    int32_t blockSize;          // 128
    int32_t audioSegmentSize;   // bytes
    int32_t eventSegmentSize;   // bytes
    int32_t channelCount;
    int32_t framesPerChannel;   // the most frames a cycle may render
    int32_t eventCapacity;
    uint32_t requestedChannels[8];  // 256-bit field
    uint32_t servedChannels[8];     // 256-bit field
    int32_t eventCount;
    RwTransportRecord transport;  // as the cycle's drive input record has it
};

struct BridgeMidiEvent
{
    int32_t frameOffset;
    uint16_t busIndex;
    uint16_t channel;  // the reader uses the low four bits
    uint16_t status;   // the reader uses the low byte
    uint16_t data1;
    uint16_t data2;
    uint16_t carried;
};

static_assert(sizeof(BridgeControlBlock) == 128);
static_assert(offsetof(BridgeControlBlock, requestedChannels) == 24);
static_assert(offsetof(BridgeControlBlock, servedChannels) == 56);
static_assert(offsetof(BridgeControlBlock, eventCount) == 88);
static_assert(offsetof(BridgeControlBlock, transport) == 92);
static_assert(sizeof(BridgeMidiEvent) == 16);
static_assert(offsetof(BridgeMidiEvent, busIndex) == 4);
static_assert(offsetof(BridgeMidiEvent, status) == 8);
static_assert(offsetof(BridgeMidiEvent, carried) == 14);

// One named shared memory segment. Names are given without the leading "/".
class BridgeSharedMemory
{
public:
    static constexpr int32 kMaxNameLength = 199;

    BridgeSharedMemory() = default;
    ~BridgeSharedMemory() { close(); }
    BridgeSharedMemory(const BridgeSharedMemory&) = delete;
    BridgeSharedMemory& operator=(const BridgeSharedMemory&) = delete;

    // An existing segment of this user, mapped size bytes; false when it is
    // missing, smaller than size or cannot be mapped.
    bool open(const char* name, int64 size);
    // A new segment of size bytes, for this user alone; a leftover of this
    // user with the same name is removed first.
    bool create(const char* name, int64 size);
    // Unmaps and closes; removes the name when this side created it.
    void close();
    // Removes the name; the mapping stays.
    void unlinkName();

    void* getAddress() const { return address; }
    int64 getSize() const { return size; }
    bool isCreated() const { return created; }
    const char* getName() const { return name; }

private:
    // Maps the open object when it is ready for segmentSize bytes; closes it
    // when it is not or mapping fails.
    bool map(int64 segmentSize, bool ready);

    int32 descriptor = -1;
    void* address = nullptr;
    char name[kMaxNameLength + 2] = {};  // with the leading "/"
    int64 size = 0;
    bool created = false;
};

// One named semaphore. Names are given without the leading "/".
class BridgeSemaphore
{
public:
    BridgeSemaphore() = default;
    ~BridgeSemaphore() { close(); }
    BridgeSemaphore(const BridgeSemaphore&) = delete;
    BridgeSemaphore& operator=(const BridgeSemaphore&) = delete;

    bool open(const char* name);
    // A new semaphore with the count 0, for this user alone; a leftover of
    // this user with the same name is removed first.
    bool create(const char* name);
    // Closes; removes the name when this side created it.
    void close();
    // Removes the name; the semaphore stays usable.
    void unlinkName();
    bool post();
    // Milliseconds, -1 for no limit; true when the semaphore was taken.
    bool wait(int32 milliseconds);
    // Until deadline, getBridgeNanoseconds() time; a deadline passed only
    // takes a count there is now.
    bool waitUntil(int64 deadline);
    // Takes every count it holds now; the number taken.
    int32 drain();
    bool isOpen() const { return handle != nullptr; }
    bool isCreated() const { return created; }
    const char* getName() const { return name; }

private:
    tw::platform::SemaphoreHandle handle = nullptr;
    char name[BridgeSharedMemory::kMaxNameLength + 2] = {};
    bool created = false;
};

// The control block and the start and stop semaphores of one link.
class BridgeChannel
{
public:
    bool open(const char* ipcName);
    // Creates the three objects and drains both semaphores.
    bool create(const char* ipcName);
    void close();
    // Posts the start semaphore, then waits at most milliseconds for the
    // stop semaphore; false when the time ran out.
    bool signalAndWait(int32 milliseconds);
    // Drops signals left over from an earlier cycle (a late render's stop
    // signal, an unanswered start signal).
    void drainSignals();
    void unlinkNames();

    BridgeControlBlock* getControlBlock() const;
    BridgeSemaphore& getStartSignal() { return startSignal; }
    BridgeSemaphore& getStopSignal() { return stopSignal; }

private:
    bool setUp(const char* ipcName, bool create);

    BridgeSharedMemory controlMemory;
    BridgeSemaphore startSignal;
    BridgeSemaphore stopSignal;
};

// The whole link: the channel, the audio and event segments and the table of
// channel addresses.
class BridgeBuffers
{
public:
    static constexpr int32 kMaxChannels = 256;
    static constexpr int32 kDefaultChannels = 2;
    static constexpr int32 kDefaultFrames = 16384;
    static constexpr int32 kDefaultEvents = 1024;
    // The longest IPC name: the longest object name stays within 199.
    static constexpr int32 kMaxIpcNameLength = 180;

    BridgeBuffers() = default;
    ~BridgeBuffers() { close(); }
    BridgeBuffers(const BridgeBuffers&) = delete;
    BridgeBuffers& operator=(const BridgeBuffers&) = delete;

    // An IPC name fit for the objects' names: 1 to kMaxIpcNameLength letters,
    // digits, "_", "-", "." and spaces, not starting with "." or a space.
    static bool isValidIpcName(const char* ipcName);

    // Channels above 256 are refused; 0 or less takes the defaults above.
    // Writes the sizes into the control block. False, with nothing left
    // behind, when a step fails.
    bool create(const char* ipcName, int32 channels, int32 frames, int32 events);
    // The same segments of the device, mapped with this side's own sizes
    // (which the segments must hold); the control block is not written.
    bool open(const char* ipcName, int32 channels, int32 frames, int32 events);
    void close();
    // Application side, right after open: removes the five names.
    void unlinkNames();
    bool isOpen() const { return audioMemory.getAddress() != nullptr; }
    bool isCreated() const { return createdHere != 0; }

    // Builds the table of channel addresses from the control block's channel
    // count and frames, when they fit what this side mapped; otherwise every
    // entry stays empty and the answer is false.
    bool mapChannels();

    // Device side, one cycle: the input record's requested channels,
    // transport and frames (limited to this side's frames) into the control
    // block, the served channels cleared, and its MIDI events (type 10) into
    // the event segment, at most the capacity.
    void writeDriveInfo(const RwDriveInputRecord& input);
    // Device side: for each channel of this link whose served bit is set,
    // copies the cycle's frames to destinations[channel] when both are there
    // and sets the channel's bit in the output record.
    void copyOutputs(float* const* destinations, RwDriveOutputRecord& output);
    // Pipelined mode: the served channels become the requested ones.
    void serveRequestedChannels();
    // Device side, a cycle without a render: zeroes the cycle's frames of
    // each channel of this link that the input record requests and has a
    // buffer for. No served bit is set.
    void silenceOutputs(const RwDriveInputRecord& input);

    BridgeChannel& getChannel() { return channel; }
    BridgeControlBlock* getControlBlock() const { return channel.getControlBlock(); }
    BridgeMidiEvent* getEvents() const { return static_cast<BridgeMidiEvent*>(eventMemory.getAddress()); }
    // Entry index of the channel table; null outside it.
    float* getChannelBuffer(int32 index) const;

    // This side's own sizes.
    int32 getChannelCount() const { return channelCount; }
    int32 getFrames() const { return frames; }
    int32 getEventCapacity() const { return eventCapacity; }
    // Channels the table holds (after mapChannels).
    int32 getMappedChannelCount() const { return mappedChannels; }
    // The control block's counts, limited to what this side mapped.
    int32 checkedEventCount() const;
    int32 checkedFramesToRender() const;

private:
    bool setUp(const char* ipcName, int32 channels, int32 frames, int32 events, bool create);
    // The frames a cycle asking for requested frames renders.
    int32 limitFrames(int32 requested) const;

    BridgeChannel channel;
    BridgeSharedMemory audioMemory;
    BridgeSharedMemory eventMemory;
    float* channelTable[kMaxChannels] = {};
    int32 channelCount = 0;
    int32 frames = 0;
    int32 eventCapacity = 0;
    int32 mappedChannels = 0;
    int32 mappedFrames = 0;
    int32 cycleFrames = 0;  // frames of the cycle written last (device side)
    int32 createdHere = 0;
};

// A millisecond clock, the same monotonic clock in nanoseconds, and a wait.
int64 getBridgeTicks();
int64 getBridgeNanoseconds();
void bridgeDelay(int32 milliseconds);
// Process-wide hooks for the application object's birth and death; nothing
// to do on this platform.
void bridgeStartup();
void bridgeShutdown();
