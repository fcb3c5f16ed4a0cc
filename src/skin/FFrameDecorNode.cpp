#include "skin/FFrameDecorNode.h"

#include "containers/CmArray.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kFrameWords[] = {{"workarea", 0},        {"dialogframe", 2},     {"groupframe", 3},
                                {"solidrect", -1},      {"solidroundrect", -2}, {"framerect", -3},
                                {"invisible", -4},      {"mousedowntrue", -5},  {"wheelmovetrue", -6},
                                {"separator", 17},      {"toptab-inactive", 14}, {nullptr, 0}};

const FlagWord kDecorModeWords[] = {{"refresh-color", FFrameDecorNode::kRefreshColor}, {nullptr, 0}};

}  // namespace

FFrameDecorNode::~FFrameDecorNode()
{
    replaceHeld<UBrush>(brush, nullptr);
}

void FFrameDecorNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    frameStyle = getChoiceAttribute(attributes, "style", kFrameWords);
    colorText = getAttributeText(attributes, "bgcolor");
    readBrushAttribute(attributes, "bgcolor", brush);
    mode = getChoiceAttribute(attributes, "mode", kDecorModeWords);
}

void FFrameDecorNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setChoiceAttribute(attributes, "style", frameStyle, kFrameWords);
    writeBrushAttribute(attributes, "bgcolor", brush);
}

bool FFrameDecorNode::getBrush(UBrush& out) const
{
    if (mode != kRefreshColor) {
        if (!brush)
            return false;
        out = *brush;
        return true;
    }
    UScheme* scheme = UScheme::getDefaultScheme();
    if (!scheme)
        return true;
    const int32 id = UScheme::getColorId(colorText.text());
    if (id >= 0) {
        out = UBrush(scheme->getColor(id));
        return true;
    }
    UColor color;
    if (scheme->findSkinColor(colorText.text(), color))
        out = UBrush(color);
    return true;
}

bool FFrameDecorNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(frameStyle) && writeFlaggedBrush(stream, brush) &&
           stream.writeInt32(mode);
}

bool FFrameDecorNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && stream.readInt32(frameStyle) && readFlaggedBrush(stream, brush) &&
           stream.readInt32(mode);
}
