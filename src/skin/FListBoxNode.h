#pragma once
#include "skin/FStyledViewNode.h"

// The "listbox" element (kind 78): a list with a selection, and the base of
// the "matrix" element. Its style holds the List words ("hscroll" 0x1 ...
// "noscreencopy" 0x800) and the List selection words ("vlines" 0x20000 ...
// "close" 0x4000000); "extLastCol" stands in the table beyond 32 bits, so it
// reads as nothing. A present "style" adds to the bits held. Main thread.
class FListBoxNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FListBoxNode, FStyledViewNode, 78)

public:
    int32 getStyle() const { return style; }

protected:
    void readStyle(const CmArray& attributes) override;
    void writeStyle(CmArray& attributes) const override;
};
