#pragma once
#include "skin/FTagNode.h"

// The "size" element of a skin (kind 23): a named integer, 0 when new.
// Main thread.
// TODO: the scheme and font elements add reading "value" (with the default
// scheme's metric of the same name when absent), writing and the record.
class FSizeNode : public FTagNode
{
    TW_SKIN_ELEMENT(FSizeNode, FTagNode, 23)

public:
    FSizeNode() = default;
    FSizeNode(const char* name, int32 value) : FTagNode(name), value(value) {}


    int32 getValue() const { return value; }
    void setValue(int32 newValue) { value = newValue; }

private:
    int32 value = 0;
};
