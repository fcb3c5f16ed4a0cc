/*
 * Brings records to a known start state and sets, clears and tests bits in word arrays. The drive,
 * device and event functions zero the whole record before writing its size or type, so callers
 * fill in their own fields afterwards. Both drive functions hand their embedded list to
 * prepareEventList, which ties it to the caller's event array without taking ownership.
 */
#include "app/rewire/ReWireRecords.h"

#include <cstring>

namespace ReWireFramework {

void setBit(uint32_t* field, uint16_t index)
{
    // Index 37 lands in word 1, bit 5, so the field must hold at least index / 32 + 1 words.
    field[index / 32] |= uint32_t(1) << (index % 32);
}

void clearBit(uint32_t* field, uint16_t index)
{
    field[index / 32] &= ~(uint32_t(1) << (index % 32));
}

bool testBit(const uint32_t* field, uint16_t index)
{
    return (field[index / 32] >> (index % 32)) & 1u;
}

void setBitRange(uint32_t* field, uint16_t first, uint16_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        setBit(field, uint16_t(first + i));
}

void clearBitField(uint32_t* field, uint32_t bitCount)
{
    // Whole words are cleared: for 33 bits that is 2 words, so bits up to 63 become zero too.
    std::memset(field, 0, ((bitCount + 31) / 32) * sizeof(uint32_t));
}

namespace {

void prepareEvent(RwEventRecord* event, uint16_t type)
{
    std::memset(event, 0, sizeof(RwEventRecord));
    event->type = type;
}

}  // namespace

void prepareMidiEvent(RwEventRecord* event, const RwEventTargetRecord& target)
{
    prepareEvent(event, 10);
    // The target lies at bytes 12 to 15, inside the generic record's data, and is copied after the
    // zeroing that would wipe it.
    std::memcpy(reinterpret_cast<unsigned char*>(event) + offsetof(RwMidiEventRecord, target), &target,
                sizeof(target));
}

void prepareEvent11(RwEventRecord* event) { prepareEvent(event, 11); }
void prepareEvent12(RwEventRecord* event) { prepareEvent(event, 12); }
void prepareEvent13(RwEventRecord* event) { prepareEvent(event, 13); }
void prepareEvent14(RwEventRecord* event) { prepareEvent(event, 14); }
void prepareEvent15(RwEventRecord* event) { prepareEvent(event, 15); }
void prepareEvent16(RwEventRecord* event) { prepareEvent(event, 16); }
void prepareEvent100(RwEventRecord* event) { prepareEvent(event, 100); }
void prepareEvent101(RwEventRecord* event) { prepareEvent(event, 101); }

void prepareEventList(RwEventListRecord* list, uint32_t capacity, RwEventRecord* events)
{
    if (events != nullptr && capacity > 0)
        std::memset(events, 0, capacity * sizeof(RwEventRecord));
    list->recordSize = int32_t(sizeof(RwEventListRecord));
    list->eventSize = int32_t(sizeof(RwEventRecord));
    list->count = 0;
    // Without an array the capacity is 0 whatever was asked, so filling up to capacity never
    // reaches the null pointer.
    list->capacity = events != nullptr ? capacity : 0;
    list->events = events;
}

void prepareDriveInput(RwDriveInputRecord* record, uint32_t capacity, RwEventRecord* events)
{
    std::memset(record, 0, sizeof(RwDriveInputRecord));
    record->recordSize = int32_t(sizeof(RwDriveInputRecord));
    // Must follow the memset, which would erase the list's sizes and pointer.
    prepareEventList(&record->eventList, capacity, events);
}

void prepareDriveOutput(RwDriveOutputRecord* record, uint32_t capacity, RwEventRecord* events)
{
    std::memset(record, 0, sizeof(RwDriveOutputRecord));
    record->recordSize = int32_t(sizeof(RwDriveOutputRecord));
    prepareEventList(&record->eventList, capacity, events);
}

void prepareDeviceInfo(RwDeviceInfoRecord* record)
{
    std::memset(record, 0, sizeof(RwDeviceInfoRecord));
    record->recordSize = int32_t(sizeof(RwDeviceInfoRecord));
}

void prepareComChannel(RwComChannelRecord* record, int32_t sizeA, int32_t sizeB)
{
    // These three fields are the whole 12-byte record, so no zeroing is needed.
    record->recordSize = int32_t(sizeof(RwComChannelRecord));
    record->bufferSizeA = sizeA;
    record->bufferSizeB = sizeB;
}

RwMidiEventRecord* asMidiEvent(RwEventRecord* event)
{
    return event != nullptr && event->type == 10 ? reinterpret_cast<RwMidiEventRecord*>(event) : nullptr;
}

const RwMidiEventRecord* asMidiEvent(const RwEventRecord* event)
{
    return event != nullptr && event->type == 10 ? reinterpret_cast<const RwMidiEventRecord*>(event) : nullptr;
}

}  // namespace ReWireFramework
