#include "archive/FAttrBuffer.h"

// A copy points at the same bytes: they are still not its own.
CmObject* FAttrBuffer::clone() const
{
    return new FAttrBuffer(data, size);
}
