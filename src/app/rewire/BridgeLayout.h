#pragma once
#include <cstddef>
#include <cstdint>

#include "app/rewire/ReWireRecords.h"

// The fixed layout of the bridge's shared memory: the 128-byte control block
// at the start of the link and the 16-byte MIDI event of the event segment.
// Both sides map these from memory the other side writes, so every value read
// from them is untrusted and checked against what this side mapped.
// TODO: the shared-memory link itself (creation, mapping, semaphores) comes
// with the bridge; only the layout is fixed here.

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
