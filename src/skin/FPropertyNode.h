#pragma once
#include "skin/FTagNode.h"

// The "property" element (kind 42): a name and a "value" attached to the
// enclosing element, which reads it through FTagNode::getProperty and its
// siblings. The value is kept in the data field (the record carries it);
// "data" itself is neither read nor written. Main thread.
class FPropertyNode : public FTagNode
{
    TW_SKIN_ELEMENT(FPropertyNode, FTagNode, 42)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    const char* getValue() const { return getData(); }
};
