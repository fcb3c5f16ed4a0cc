#pragma once
#include "skin/FTagNode.h"

// The "set" element (kind 44): the view builder defines its condition word
// (kept in the name field, so the record carries it) while it builds the
// children, then removes it again. It reads and writes only "condition".
// Main thread.
class FConditionNode : public FTagNode
{
    TW_SKIN_ELEMENT(FConditionNode, FTagNode, 44)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    const char* getCondition() const { return getName(); }
};
