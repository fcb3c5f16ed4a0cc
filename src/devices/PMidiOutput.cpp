/*
 * Implements the MIDI output port, which names its type and subtype and passes messages on to its
 * device.
 */
#include "devices/PMidiOutput.h"

#include "core/FMessage.h"

CM_REGISTER_CLASS(PMidiOutput, PMultiOutput, 0);

PMidiOutput::PMidiOutput() : PMidiOutput(nullptr, nullptr, nullptr) {}

PMidiOutput::PMidiOutput(CmObject* d, const char* name, const char* sub) : PMultiOutput(d, name), subtype(sub)
{
    assignPortId();
}

// Copies the pointer to the subtype, not its text, so the text must outlive both ports.
PMidiOutput::PMidiOutput(const PMidiOutput& other) : PMultiOutput(other), subtype(other.subtype) {}

CmObject* PMidiOutput::clone() const
{
    return new PMidiOutput(*this);
}

int32 PMidiOutput::notify(FMessage* message)
{
    if (!message || !device)
        return 0;
    return device->notify(message);
}

const char* PMidiOutput::getTypeName()
{
    return "midi";
}

const char* PMidiOutput::getSubtypeName()
{
    return subtype;
}
