#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

// An "include" entry of a skin's header (kind 5): another description file
// to merge ("file", kept as the name with '/' separators, written back with
// '\') when its "condition" holds. The record carries only the file: an
// entry read back from a compiled skin has no condition. Main thread.
class FIncludeNode : public FTagNode
{
    TW_SKIN_ELEMENT(FIncludeNode, FTagNode, 5)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    const char* getFile() const { return getName(); }
    const char* getCondition() const { return condition.text(); }
    void setCondition(const char* text) { condition = text ? text : ""; }

private:
    FString condition;
};
