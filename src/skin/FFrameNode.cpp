#include "skin/FFrameNode.h"

#include "containers/CmArray.h"
#include "gui/graphics/UScheme.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/FRowColumnNode.h"
#include "skin/SkinAttributes.h"

namespace {

// The kind of a frame carries its direction, never its style.
constexpr int32 kDirections = FRowColumnNode::kVertical | FRowColumnNode::kHorizontal;

int32 defaultMargin()
{
    const UScheme* scheme = UScheme::getDefaultScheme();
    return scheme ? scheme->getMetric(UScheme::getMetricId("margin")) : 0;
}

}  // namespace

void FFrameNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    getIntAttribute(attributes, "width", width);
    getIntAttribute(attributes, "height", height);
    if (!getIntAttribute(attributes, "margin", margin))
        margin = defaultMargin();
    if (!getIntAttribute(attributes, "spacing", spacing))
        spacing = defaultMargin();
    readAttachAttribute(attributes, attach);
    style = getFlagsAttribute(attributes, "style", FRowColumnNode::kRowColumnWords) & ~kDirections;
    getTranslatedAttribute(attributes, "title", title);
}

void FFrameNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setIntAttribute(attributes, "width", width);
    setIntAttribute(attributes, "height", height);
    setIntAttribute(attributes, "margin", margin);
    setIntAttribute(attributes, "spacing", spacing);
    writeAttachAttribute(attributes, attach);
    setFlagsAttribute(attributes, "style", style & ~kDirections, FRowColumnNode::kRowColumnWords);
    setAttribute(attributes, "title", title.text());
}

bool FFrameNode::readBinary(FStream& stream)
{
    attach = 0;
    title = "";
    return FTagNode::readBinary(stream) && stream.readInt32(width) && stream.readInt32(height) &&
           stream.readInt32(margin) && stream.readInt32(spacing) && stream.readInt32(style);
}

bool FFrameNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && stream.writeInt32(width) && stream.writeInt32(height) &&
           stream.writeInt32(margin) && stream.writeInt32(spacing) && stream.writeInt32(style & ~kDirections);
}
