#pragma once
#include "gui/graphics/UColor.h"
#include "skin/FTagNode.h"

// The "color" element of a skin (kind 22): a named colour, black with
// palette index -1 when new. Main thread.
// TODO: the skin description model adds reading and writing the "value"
// attribute and the binary record.
class FColorNode : public FTagNode
{
public:
    FColorNode();
    explicit FColorNode(const char* name);

    int32 getTagIndex() const override { return kColor; }
    bool isKindOf(int32 kind) const override { return kind == kColor || FTagNode::isKindOf(kind); }

    const UColor& getColor() const { return color; }
    void setColor(const UColor& newColor) { color = newColor; }

private:
    UColor color;
};
