/*
 * Reads margins and spacing through static helpers of FRowColumnNode, then settles any spacing
 * expression before the base class resolves the view.
 */
#include "skin/FCustomViewNode.h"

#include "skin/FRowColumnNode.h"

void FCustomViewNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    FRowColumnNode::readSpacing(attributes, margins, spacing, spacingExpression);
}

void FCustomViewNode::resolve()
{
    FRowColumnNode::resolveSpacing(this, spacingExpression, margins, spacing);
    FViewNode::resolve();
}
