#pragma once
#include "skin/FTagNode.h"

// A comment of a skin file (kind 1), kept where it stood; the comment's
// text is the node's name. The reader makes one per XML comment it meets,
// the tree writer writes it back as an XML comment, and the "comment"
// attribute of a "comment" element holds it too. Main thread.
class FCommentNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCommentNode, FTagNode, 1)

public:
    FCommentNode() = default;
    explicit FCommentNode(const char* text) : FTagNode(text) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
};
