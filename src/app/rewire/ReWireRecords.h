#pragma once
#include <cstddef>
#include <cstdint>

// The records that cross between the system and the ReWire library, in the
// host's byte order, and the small functions that prepare them and handle
// their bit fields. Records without pointers keep their fixed layout; records
// with pointers take natural alignment on 64-bit processors and carry
// sizeof() in their size field. Everything here is plain data: no locks, any
// thread. Used by the application and the device module alike (standard
// library only).

// Bit fields: arrays of 32-bit words, bit i in word i / 32 at bit i % 32.
inline constexpr uint32_t kRwMaxChannels = 256;
inline constexpr uint32_t kRwNameSize = 32;

struct RwEventRecord
{
    uint16_t type;
    uint8_t data[22];
};

struct RwEventTargetRecord
{
    uint16_t busIndex;
    uint16_t channel;  // 0-15
};

struct RwMidiEventRecord
{
    uint16_t type;  // 10
    uint16_t unused1;
    int32_t frameOffset;
    uint8_t unused2[4];
    RwEventTargetRecord target;
    uint16_t status;  // upper four bits: the kind; the channel comes from the target
    uint16_t data1;
    uint16_t data2;
    uint16_t carried;
};

struct RwEventListRecord
{
    int32_t recordSize;  // sizeof(RwEventListRecord)
    int32_t eventSize;   // sizeof(RwEventRecord)
    uint32_t count;
    uint32_t capacity;
    RwEventRecord* events;
};

// The transport of one cycle, 36 bytes without pointers: the drive input
// record carries it and the bridge's control block passes it on unchanged
// (but for the frames, limited there to what the bridge holds).
struct RwTransportRecord
{
    int32_t songPosition;  // ticks of 15360 per quarter note
    int32_t framesToRender;
    int32_t playing;
    uint32_t tempo;  // thousandths of a beat per minute
    int32_t signatureNumerator;
    int32_t signatureDenominator;
    int32_t carried[3];
};

struct RwDriveInputRecord
{
    int32_t recordSize;  // sizeof(RwDriveInputRecord)
    RwEventListRecord eventList;
    uint32_t requestedChannels[kRwMaxChannels / 32];
    float* buffers[kRwMaxChannels];
    RwTransportRecord transport;
};

struct RwDriveOutputRecord
{
    int32_t recordSize;  // sizeof(RwDriveOutputRecord)
    RwEventListRecord eventList;
    uint32_t servedChannels[kRwMaxChannels / 32];
};

struct RwAudioInfoRecord
{
    int32_t recordSize;
    int32_t sampleRate;  // Hz
    int32_t maxFramesPerCycle;
};

struct RwOpenInfoRecord
{
    int32_t recordSize;
    RwAudioInfoRecord audioInfo;
};

struct RwDeviceInfoRecord
{
    int32_t recordSize;  // 8288
    char name[kRwNameSize];
    int32_t channelCount;  // at most 256
    char channelNames[kRwMaxChannels][kRwNameSize];
    uint32_t defaultOnChannels[kRwMaxChannels / 32];
    uint32_t stereoPairs[kRwMaxChannels / 64];  // bit p: channels 2p and 2p+1
    int32_t infoValue;                          // 512
    int32_t version;                            // 1000000
};

struct RwBusInfoRecord
{
    int32_t recordSize;
    uint32_t channelsInUse;
    char name[kRwNameSize];
};

struct RwChannelInfoRecord
{
    int32_t recordSize;
    uint32_t notesInUse[4];
    uint32_t controllersInUse[4];
    char name[kRwNameSize];
};

struct RwControllerInfoRecord
{
    int32_t recordSize;
    uint8_t inUse;
    uint8_t unused;
    uint16_t lowestValue;
    uint16_t highestValue;
    char name[kRwNameSize];
};

struct RwNoteInfoRecord
{
    int32_t recordSize;
    uint8_t inUse;
};

struct RwEventInfoRecord
{
    int32_t recordSize;
    uint32_t buses[kRwMaxChannels / 32];  // bit b: bus b
};

struct RwComChannelRecord
{
    int32_t recordSize;  // 12
    int32_t bufferSizeA;
    int32_t bufferSizeB;
};

static_assert(sizeof(RwEventRecord) == 24);
static_assert(sizeof(RwEventTargetRecord) == 4);
static_assert(sizeof(RwMidiEventRecord) == 24);
static_assert(offsetof(RwMidiEventRecord, frameOffset) == 4);
static_assert(offsetof(RwMidiEventRecord, target) == 12);
static_assert(offsetof(RwMidiEventRecord, status) == 16);
static_assert(offsetof(RwMidiEventRecord, carried) == 22);
static_assert(sizeof(RwComChannelRecord) == 12);
static_assert(sizeof(RwDeviceInfoRecord) == 8288);
static_assert(offsetof(RwDeviceInfoRecord, name) == 4);
static_assert(offsetof(RwDeviceInfoRecord, channelCount) == 36);
static_assert(offsetof(RwDeviceInfoRecord, channelNames) == 40);
static_assert(offsetof(RwDeviceInfoRecord, defaultOnChannels) == 8232);
static_assert(offsetof(RwDeviceInfoRecord, stereoPairs) == 8264);
static_assert(offsetof(RwDeviceInfoRecord, infoValue) == 8280);
static_assert(offsetof(RwDeviceInfoRecord, version) == 8284);
static_assert(offsetof(RwAudioInfoRecord, sampleRate) == 4);
static_assert(offsetof(RwAudioInfoRecord, maxFramesPerCycle) == 8);
static_assert(offsetof(RwOpenInfoRecord, audioInfo) == 4);
static_assert(offsetof(RwBusInfoRecord, channelsInUse) == 4);
static_assert(offsetof(RwBusInfoRecord, name) == 8);
static_assert(offsetof(RwChannelInfoRecord, notesInUse) == 4);
static_assert(offsetof(RwChannelInfoRecord, controllersInUse) == 20);
static_assert(offsetof(RwChannelInfoRecord, name) == 36);
static_assert(offsetof(RwControllerInfoRecord, inUse) == 4);
static_assert(offsetof(RwControllerInfoRecord, lowestValue) == 6);
static_assert(offsetof(RwControllerInfoRecord, highestValue) == 8);
static_assert(offsetof(RwControllerInfoRecord, name) == 10);
static_assert(offsetof(RwNoteInfoRecord, inUse) == 4);
static_assert(offsetof(RwEventInfoRecord, buses) == 4);
static_assert(sizeof(RwTransportRecord) == 36);
static_assert(offsetof(RwTransportRecord, framesToRender) == 4);
static_assert(offsetof(RwTransportRecord, playing) == 8);
static_assert(offsetof(RwTransportRecord, tempo) == 12);
static_assert(offsetof(RwTransportRecord, signatureNumerator) == 16);
static_assert(offsetof(RwTransportRecord, signatureDenominator) == 20);
static_assert(offsetof(RwTransportRecord, carried) == 24);
// 64-bit layout of the records with pointers.
static_assert(sizeof(void*) == 8, "the record layouts below are those of a 64-bit process");
static_assert(sizeof(RwEventListRecord) == 24);
static_assert(offsetof(RwEventListRecord, count) == 8);
static_assert(offsetof(RwEventListRecord, capacity) == 12);
static_assert(offsetof(RwEventListRecord, events) == 16);
static_assert(sizeof(RwDriveInputRecord) == 2152);
static_assert(offsetof(RwDriveInputRecord, eventList) == 8);
static_assert(offsetof(RwDriveInputRecord, requestedChannels) == 32);
static_assert(offsetof(RwDriveInputRecord, buffers) == 64);
static_assert(offsetof(RwDriveInputRecord, transport) == 2112);
static_assert(sizeof(RwDriveOutputRecord) == 64);
static_assert(offsetof(RwDriveOutputRecord, eventList) == 8);
static_assert(offsetof(RwDriveOutputRecord, servedChannels) == 32);

namespace ReWireFramework {

void setBit(uint32_t* field, uint16_t index);
void clearBit(uint32_t* field, uint16_t index);
bool testBit(const uint32_t* field, uint16_t index);
// Sets bits first to first + count - 1.
void setBitRange(uint32_t* field, uint16_t first, uint16_t count);
// Zeroes (bitCount + 31) / 32 words.
void clearBitField(uint32_t* field, uint32_t bitCount);

void prepareMidiEvent(RwEventRecord* event, const RwEventTargetRecord& target);
void prepareEvent11(RwEventRecord* event);
void prepareEvent12(RwEventRecord* event);
void prepareEvent13(RwEventRecord* event);
void prepareEvent14(RwEventRecord* event);
void prepareEvent15(RwEventRecord* event);
void prepareEvent16(RwEventRecord* event);
void prepareEvent100(RwEventRecord* event);
void prepareEvent101(RwEventRecord* event);

void prepareEventList(RwEventListRecord* list, uint32_t capacity, RwEventRecord* events);
void prepareDriveInput(RwDriveInputRecord* record, uint32_t capacity, RwEventRecord* events);
void prepareDriveOutput(RwDriveOutputRecord* record, uint32_t capacity, RwEventRecord* events);
void prepareDeviceInfo(RwDeviceInfoRecord* record);
void prepareComChannel(RwComChannelRecord* record, int32_t sizeA, int32_t sizeB);

// An event of type 10 seen as a MIDI event; null for any other type.
RwMidiEventRecord* asMidiEvent(RwEventRecord* event);
const RwMidiEventRecord* asMidiEvent(const RwEventRecord* event);

}  // namespace ReWireFramework
