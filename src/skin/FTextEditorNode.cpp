#include "skin/FTextEditorNode.h"

#include "containers/CmArray.h"
#include "gui/graphics/UColor.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/FPathSelectorNode.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kTextEditorWords[] = {{"border", 0x1}, {"wordwrap", 0x2}, {"sync-on-detach", 0x4},
                                     {"sync-on-focus", 0x8}, {nullptr, 0}};

// The first word is spelled so in skins; the correct spelling reads nothing.
const FlagWord kPathSelectorWords[] = {{"lable-top", 0x1},        {"allow-open-packages", 0x8},
                                       {"hide-inactive", 0x2},    {"path-must-exists", 0x4},
                                       {"files-only", 0x10},      {"dirs-only", 0x20},
                                       {nullptr, 0}};

}  // namespace

FTextEditorNode::~FTextEditorNode()
{
    replaceHeld<UColor>(backColor, nullptr);
}

const FlagWord* FTextEditorNode::getStyleWords() const
{
    return kTextEditorWords;
}

void FTextEditorNode::parseAttributes(const CmArray& attributes)
{
    FStyledViewNode::parseAttributes(attributes);
    UColor color;
    if (getColorAttribute(attributes, "bgcolor", color))
        replaceHeld(backColor, new UColor(color));
}

void FTextEditorNode::writeAttributes(CmArray& attributes) const
{
    FStyledViewNode::writeAttributes(attributes);
    if (backColor)
        setColorAttribute(attributes, "bgcolor", *backColor);
    else
        setAttribute(attributes, "bgcolor", "");
}

bool FTextEditorNode::writeBinary(FStream& stream) const
{
    return FStyledViewNode::writeBinary(stream) && writeFlaggedColor(stream, backColor);
}

bool FTextEditorNode::readBinary(FStream& stream)
{
    if (!FStyledViewNode::readBinary(stream))
        return false;
    bool withColor = false;
    UColor color;
    const bool ok = readFlaggedColor(stream, withColor, color);
    replaceHeld<UColor>(backColor, withColor ? new UColor(color) : nullptr);
    return ok;
}

const FlagWord* FPathSelectorNode::getStyleWords() const
{
    return kPathSelectorWords;
}
