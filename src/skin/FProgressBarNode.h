#pragma once
#include "skin/FViewNode.h"

// The "progressbar" element (kind 79): its style the Progress words
// ("border" 0x1, "nodigits" 0x2, "animated" 0x4). The style lives only in
// the XML form: a bar read from a record has the style 0. Main thread.
class FProgressBarNode : public FViewNode
{
    TW_SKIN_ELEMENT(FProgressBarNode, FViewNode, 79)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    int32 getStyle() const { return style; }

private:
    int32 style = 0;
};
