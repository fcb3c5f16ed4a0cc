/*
 * Keeps the attached object alive by counting references: construction clones it, each copy adds a
 * reference and each destructor drops one.
 */
#include "io/NMessage.h"

CM_REGISTER_CLASS(NMessage, FMessage, 0);

NMessage::NMessage() = default;

NMessage::NMessage(const char* id, CmObject* attached) : FMessage(id), object(attached ? attached->clone() : nullptr)
{
}

NMessage::NMessage(const NMessage& other) : FMessage(other), object(other.object)
{
    if (object)
        object->incRef();
}

NMessage::~NMessage()
{
    if (object)
        object->release();
}

CmObject* NMessage::clone() const
{
    return new NMessage(*this);
}
