#include "skin/FRowColumnNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/RectExpression.h"
#include "skin/SkinAttributes.h"

const FlagWord FRowColumnNode::kRowColumnWords[] = {{"vertical", FRowColumnNode::kVertical},
                                    {"horizontal", FRowColumnNode::kHorizontal},
                                    {"noautosize", 0x8},
                                    {"wordwrap", 0x10},
                                    {"clip", 0x20},
                                    {"clipfirst", 0x40},
                                    {"equalsize", 0x100},
                                    {"table", 0x400},
                                    {nullptr, 0}};

void FRowColumnNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    layoutStyle = getFlagsAttribute(attributes, "style", kRowColumnWords);
    readSpacing(attributes, margins, spacing, spacingExpression);
    getIntAttribute(attributes, cellSizeName(), cellSize);
}

void FRowColumnNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setFlagsAttribute(attributes, "style", layoutStyle, kRowColumnWords);
    setSizeAttribute(attributes, "spacing", margins, spacing.h, spacing.v);
    setIntAttribute(attributes, cellSizeName(), cellSize);
}

void FRowColumnNode::readSpacing(const CmArray& attributes, UPoint& margins, UPoint& spacing, FString& expression)
{
    int32 spacingH = 0;
    int32 spacingV = 0;
    if (getSizeAttribute(attributes, "spacing", margins, spacingH, spacingV)) {
        spacing = UPoint(spacingH, spacingV);
        expression = "";
    } else {
        expression = getAttributeText(attributes, "spacing");
    }
}

void FRowColumnNode::resolveSpacing(FViewNode* node, FString& expression, UPoint& margins, UPoint& spacing)
{
    if (expression.isEmpty())
        return;
    URect rect;
    if (evalRectExpression(node, expression.text(), rect, 0)) {
        margins = UPoint(rect.left, rect.top);
        spacing = UPoint(saturate32(int64(rect.right) - rect.left), saturate32(int64(rect.bottom) - rect.top));
    }
    expression = "";
}

void FRowColumnNode::resolve()
{
    resolveSpacing(this, spacingExpression, margins, spacing);
    FViewNode::resolve();
}

// The reserved field is written as 0 and read without effect.
bool FRowColumnNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(0) && stream.writeInt32(layoutStyle) &&
           stream.writeInt32(margins.h) && stream.writeInt32(margins.v) && stream.writeInt32(spacing.h) &&
           stream.writeInt32(spacing.v) && stream.writeInt32(cellSize);
}

bool FRowColumnNode::readBinary(FStream& stream)
{
    int32 ignored = 0;
    return FViewNode::readBinary(stream) && stream.readInt32(ignored) && stream.readInt32(layoutStyle) &&
           stream.readInt32(margins.h) && stream.readInt32(margins.v) && stream.readInt32(spacing.h) &&
           stream.readInt32(spacing.v) && stream.readInt32(cellSize);
}
