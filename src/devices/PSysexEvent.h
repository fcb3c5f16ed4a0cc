#pragma once
#include "core/CmBuffer.h"
#include "devices/PMidiEvent.h"

// The bytes of one system-exclusive message, 0xF0 and 0xF7 included, in a
// buffer that grows 32 bytes at a time. Shared by reference between the
// copies of a PSysexEvent; filled by one thread before it is shared.
class PSysexChunk : public CmObject
{
    CM_REGISTERED_CLASS(PSysexChunk, CmObject)

public:
    PSysexChunk();
    PSysexChunk(const PSysexChunk& other);
    ~PSysexChunk() override;

    // Replaces the bytes with len bytes of data. With len < 1 the length runs
    // up to and including the first 0xF7 within maxLen bytes; without one
    // nothing is stored and the answer is false.
    bool setData(const uint8* data, int32 len, int32 maxLen = 0);
    bool appendByte(int b);
    bool appendBytes(const uint8* data, int32 len);
    int32 getSize() const;
    int getByte(int32 i) const;
    const uint8* getData() const;
    bool isComplete() const;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    CmBuffer buffer;
};

// A system-exclusive message as a MIDI event (status 0xF0). The bytes live
// in a PSysexChunk made on the first byte; copies share it.
class PSysexEvent : public PMidiEvent
{
    CM_REGISTERED_CLASS(PSysexEvent, PMidiEvent)

public:
    PSysexEvent();
    explicit PSysexEvent(PSysexChunk* chunk);
    PSysexEvent(const uint8* data, int32 len);
    PSysexEvent(const PSysexEvent& other);
    ~PSysexEvent() override;

    bool appendByte(int b);
    bool setSysexData(const uint8* data, int32 len);
    int32 getSize() const;
    int getByte(int32 i) const;
    const uint8* getData() const;
    bool isComplete() const;
    PSysexChunk* getChunk() const;
};
