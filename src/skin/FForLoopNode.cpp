/*
 * Maps a loop's variable, range, offset, step, condition and failure style from attributes to
 * members. The loop variable is kept as the node's name, so writing takes it from getName.
 */
#include "skin/FForLoopNode.h"

#include "containers/CmArray.h"
#include "skin/SkinAttributes.h"

namespace {

// The bits come from the class constants, so parsing follows when those change.
const FlagWord kLoopFailureWords[] = {{"failskip", FForLoopNode::kFailSkip}, {"failspace", FForLoopNode::kFailSpace},
                                      {nullptr, 0}};

}  // namespace

void FForLoopNode::parseAttributes(const CmArray& attributes)
{
    setName(getAttributeText(attributes, "variable"));
    getPointAttribute(attributes, "range", range);
    getPointAttribute(attributes, "offset", offset);
    // A missing step is read as 1, not 0.
    step = getIntAttributeOr(attributes, "step", 1);
    condition = getAttributeText(attributes, "condition");
    style = getFlagsAttribute(attributes, "style", kLoopFailureWords);
}

void FForLoopNode::writeAttributes(CmArray& attributes) const
{
    setAttribute(attributes, "variable", getName());
    setPointAttribute(attributes, "range", range);
    setPointAttribute(attributes, "offset", offset);
    setIntAttribute(attributes, "step", step);
    setAttribute(attributes, "condition", condition.text());
}
