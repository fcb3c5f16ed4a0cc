#pragma once
#include "devices/PPort.h"

// A MIDI port that events come out of (port type "midi"); its subtype is a
// static text (for example "system" for the driver sockets). Messages it
// does not handle go to its device. Threads as PPort.
class PMidiOutput : public PMultiOutput
{
    CM_REGISTERED_CLASS(PMidiOutput, PMultiOutput)

public:
    PMidiOutput();
    PMidiOutput(CmObject* device, const char* systemName, const char* subtype);
    PMidiOutput(const PMidiOutput& other);

    int32 notify(FMessage* message) override;
    const char* getTypeName() override;
    const char* getSubtypeName() override;

protected:
    const char* subtype;
};
