#pragma once
#include "core/FMessage.h"

// A message that carries one attached object along with its attributes. The
// object given at construction is cloned, so the sender may change or release
// its own; clones of the message share the attachment (each holds a
// reference). The attachment stays in the process: the network form of a
// message is that of FMessage. One thread at a time, like FMessage.
class NMessage : public FMessage
{
    CM_REGISTERED_CLASS(NMessage, FMessage)

public:
    NMessage();
    // A clone of object (when given) becomes the attachment.
    NMessage(const char* id, CmObject* object);
    NMessage(const NMessage& other);
    NMessage& operator=(const NMessage&) = delete;
    ~NMessage() override;

    // Lent: no reference added; null when none.
    CmObject* getObject() const { return object; }

private:
    CmObject* object = nullptr;
};
