#pragma once
#include "core/CmObject.h"

// A binary attribute value that points at someone else's bytes: the set
// stores it when asked not to copy a block. It never frees the memory, so the
// owner keeps the bytes alive and unchanged while the set refers to them, or
// calls makeSelfContained on the set first. One thread at a time.
class FAttrBuffer : public CmObject
{
    CM_CLASS(FAttrBuffer, CmObject)

public:
    FAttrBuffer() : data(nullptr), size(0) {}
    FAttrBuffer(const void* data, uint32 size) : data(data), size(size) {}

    const void* getData() const { return data; }
    uint32 getSize() const { return size; }

private:
    const void* data;
    uint32 size;
};
