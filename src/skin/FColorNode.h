#pragma once
#include "gui/graphics/UColor.h"
#include "skin/FTagNode.h"

// The "color" element of a skin (kind 22): a named colour, black with
// palette index -1 when new. "value" is a colour text, a scheme colour name
// or a skin colour; a text that is none of them leaves the colour. The
// record stores the three channels; a colour read back keeps the node's
// palette index. Main thread.
class FColorNode : public FTagNode
{
    TW_SKIN_ELEMENT(FColorNode, FTagNode, 22)

public:
    FColorNode();
    explicit FColorNode(const char* name);

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    const UColor& getColor() const { return color; }
    void setColor(const UColor& newColor) { color = newColor; }

private:
    UColor color;
};
