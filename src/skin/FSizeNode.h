#pragma once
#include "skin/FTagNode.h"

// The "size" element of a skin (kind 23): a named integer, 0 when new.
// Without "value", a node named after a metric of the colour scheme
// ("margin", "buttonheight", ...) takes the default scheme's metric; any
// other name keeps its value. Main thread.
class FSizeNode : public FTagNode
{
    TW_SKIN_ELEMENT(FSizeNode, FTagNode, 23)

public:
    FSizeNode() = default;
    FSizeNode(const char* name, int32 value) : FTagNode(name), value(value) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getValue() const { return value; }
    void setValue(int32 newValue) { value = newValue; }

private:
    int32 value = 0;
};
