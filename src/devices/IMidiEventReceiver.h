#pragma once
#include "core/FTypes.h"

class PMidiEvent;

// Receives the MIDI events of a PMidiInput, on the thread that delivers them
// (for live input the MIDI thread). It must not keep the event without
// taking a reference to it.
class IMidiEventReceiver
{
public:
    virtual void onMidiEvent(int32 receiverId, PMidiEvent* event) = 0;

protected:
    ~IMidiEventReceiver() = default;
};
