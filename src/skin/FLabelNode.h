#pragma once
#include "skin/FViewNode.h"

// The "label" element (kind 69): a text; "just" is "center" or the Justify
// words, 1 ("left") when absent or without a Justify word; its style the
// Label words ("autowidth" 0x1). The record stores the style first. Main
// thread.
class FLabelNode : public FViewNode
{
    TW_SKIN_ELEMENT(FLabelNode, FViewNode, 69)

public:
    static constexpr int32 kAutoWidth = 0x1;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getJustification() const { return justification; }
    int32 getStyle() const { return style; }

private:
    int32 justification = 1;
    int32 style = 0;
};
