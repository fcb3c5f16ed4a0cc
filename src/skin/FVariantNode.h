#pragma once
#include "skin/FTagNode.h"

// The "variant" element (kind 39): its children are built in its place when
// its condition (a text of blank-separated words, kept in the name field so
// the record carries it) holds; an empty condition builds nothing. It reads
// and writes only "condition". Main thread.
class FVariantNode : public FTagNode
{
    TW_SKIN_ELEMENT(FVariantNode, FTagNode, 39)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    const char* getCondition() const { return getName(); }
};
