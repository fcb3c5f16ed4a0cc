#include "skin/FTemplateNode.h"

#include "containers/CmArray.h"
#include "gui/bitmaps/IWindowShape.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kButtonWords[] = {{"ok", FTemplateNode::kOkButton}, {"cancel", FTemplateNode::kCancelButton},
                                 {nullptr, 0}};

// Each kind is a combination of window style bits with at least one flag
// word among them.
const FlagWord kStyleKinds[] = {{"windowstyle", 0xFF},
                                {"panelstyle", 0xD2},
                                {"dialogstyle", 0x400F2},
                                {"skinstyle", 0x10008200},
                                {nullptr, 0}};

const FlagWord kStyleFlags[] = {{"noframe", 0x10000000},      {"noerase", 0x200},       {"nooffscreen", 0x10000},
                                {"title", 0x40},              {"menu", 0x20},           {"sizable", 0x1},
                                {"remembersize", 0x1000},     {"rememberpos", 0x2000},  {"rememberviews", 0x4000},
                                {"sizegrip", 0x800},          {"transparent", 0x40000000}, {"clientmovable", 0x8000},
                                {"minimize", 0x8},            {"maximize", 0x4},        {nullptr, 0}};

}  // namespace

FTemplateNode::~FTemplateNode()
{
    replaceHeld<IWindowShape>(windowShape, nullptr);
}

FViewNode* FTemplateNode::getTemplate() const
{
    return const_cast<FTemplateNode*>(this);
}

void FTemplateNode::setShape(IWindowShape* shape)
{
    if (shape)
        shape->addRef();
    replaceHeld(windowShape, shape);
}

void FTemplateNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    background = getAttributeText(attributes, "background");
    shapeName = getAttributeText(attributes, "shape");
    schemeName = getAttributeText(attributes, "scheme");
    buttons = uint8(getFlagsAttribute(attributes, "buttons", kButtonWords));
    const char* styleText = getAttributeValue(attributes, "style");
    styleKind = parseChoiceWord(styleText, kStyleKinds);
    windowStyle = parseFlagWords(styleText, kStyleFlags) | styleKind;
    backgroundStyle = getFlagsAttribute(attributes, "background-style", kImageStyleWords);
    getRectAttribute(attributes, "sizelimit", sizeLimit);
    help = getAttributeText(attributes, "help");
}

void FTemplateNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "background", background.text());
    setAttribute(attributes, "shape", shapeName.text());
    setAttribute(attributes, "scheme", schemeName.text());
    setFlagsAttribute(attributes, "buttons", buttons, kButtonWords);
    FString styleText(writeChoiceWord(styleKind, kStyleKinds));
    FString flags;
    writeFlagWords(windowStyle, kStyleFlags, flags);
    joinWords(styleText, flags.text());
    setAttribute(attributes, "style", styleText.text());
    setFlagsAttribute(attributes, "background-style", backgroundStyle, kImageStyleWords);
    setRectAttribute(attributes, "sizelimit", sizeLimit);
    setAttribute(attributes, "help", help.text());
}

bool FTemplateNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && background.writeStream(stream) && shapeName.writeStream(stream) &&
           schemeName.writeStream(stream) && stream.writeInt8(int8(buttons)) && stream.writeInt32(windowStyle) &&
           help.writeStream(stream);
}

bool FTemplateNode::readBinary(FStream& stream)
{
    int8 buttonBits = 0;
    if (!FViewNode::readBinary(stream) || !background.readStream(stream) || !shapeName.readStream(stream) ||
        !schemeName.readStream(stream) || !stream.readInt8(buttonBits) || !stream.readInt32(windowStyle) ||
        !help.readStream(stream))
        return false;
    buttons = uint8(buttonBits);
    return true;
}
