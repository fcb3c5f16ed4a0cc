#pragma once
#include "skin/FStyledViewNode.h"

// The "textview" element (kind 70): a text view; "just" is "center" or the
// Justify words, 1 ("left") when absent or without a Justify word. Main
// thread.
class FTextViewNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FTextViewNode, FStyledViewNode, 70)

public:
    FTextViewNode() : FStyledViewNode(1) {}

    int32 getJustification() const { return style; }

protected:
    void readStyle(const CmArray& attributes) override;
    void writeStyle(CmArray& attributes) const override;
};
