#pragma once
#include "gui/graphics/UColor.h"
#include "skin/FTagNode.h"

// The "color" element of a skin (kind 22): a named colour, black with
// palette index -1 when new. Main thread.
// TODO: the scheme and font elements add reading and writing the "value"
// attribute and the binary record.
class FColorNode : public FTagNode
{
    TW_SKIN_ELEMENT(FColorNode, FTagNode, 22)

public:
    FColorNode();
    explicit FColorNode(const char* name);


    const UColor& getColor() const { return color; }
    void setColor(const UColor& newColor) { color = newColor; }

private:
    UColor color;
};
