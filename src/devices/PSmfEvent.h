#pragma once
#include "devices/PEvent.h"

// A meta event of a standard MIDI file: a meta type, its data bytes (owned)
// and one word of the producer's. Lives on the ordinary heap. Its length is
// always 0. One thread fills it; read-only once shared.
class PSmfEvent : public PEvent
{
    CM_REGISTERED_CLASS(PSmfEvent, PEvent)

public:
    PSmfEvent();
    PSmfEvent(int type, const uint8* data, int32 len, int32 word);
    PSmfEvent(const PSmfEvent& other);
    ~PSmfEvent() override;

    double getLength() const override;

    int getMetaType() const { return metaType; }
    int32 getDataLength() const { return dataLength; }
    const uint8* getMetaData() const { return data; }
    int32 getWord() const { return word; }

private:
    uint8 metaType;
    int32 dataLength;
    int32 word;
    uint8* data;
};
