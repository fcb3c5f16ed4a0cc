#include "skin/FTextDisplayNode.h"

#include <cstring>

#include "skin/FBitmapTextDisplayNode.h"
#include "skin/FEditNode.h"
#include "skin/FOptionMenuNode.h"
#include "skin/FValueBoxNode.h"

#include "containers/CmArray.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

const FlagWord FTextDisplayNode::kTextStyleWords[] = {
    {"border", 0x1},           {"no-title", 0x2},       {"title-right", 0x4},   {"hide-inactive", 0x8},
    {"led", 0x20},             {"ledmixmap", 0x40},     {"fit-string", 0x80},   {"size-display", 0x10},
    {"transparent", 0x200},    {"showdefault", 0x400},  {"double-click", 0x800}, {"no-navigation", 0x100},
    {"nodraw", 0x2000},        {"autotooltip", 0x1000}, {nullptr, 0}};

const FlagWord FTextDisplayNode::kEditWords[] = {{"immediate", 0x8000}, {"always-notify", 0x10000}, {nullptr, 0}};

namespace {

const FlagWord kValueBoxWords[] = {{"no-updown", 0x8000},
                                   {"popup-slider", 0x10000},
                                   {"popup-verti-slider", 0x20000},
                                   {"horiz-valuebar", 0x80000},
                                   {"bilinear", 0x100000},
                                   {"no-slider", 0x40000},
                                   {"close-on-return-escape", 0x200000},
                                   {"close-after-change", 0x400000},
                                   {nullptr, 0}};

// "transparent" is a text word too: a menu with 0x200 writes it twice.
const FlagWord kOptionMenuWords[] = {{"transparent", 0x200}, {"nodropdown", 0x8000}, {"commandmenu", 0x20000},
                                     {"popdown", 0x10000},   {"menubreak", 0x80000}, {"popupselect", 0x100000},
                                     {"rollover", 0x200000}, {"invisible", 0x400000}, {"hidefirst", 0x800000},
                                     {nullptr, 0}};

const FlagWord kRotationWords[] = {{"rotate-90", 0x8000}, {"rotate-180", 0x10000}, {"rotate-270", 0x20000},
                                   {"rotate-360", 0x40000}, {nullptr, 0}};

}  // namespace

// ---- text ---------------------------------------------------------------------

FTextDisplayNode::~FTextDisplayNode()
{
    replaceHeld<UBrush>(brush, nullptr);
}

int32 FTextDisplayNode::readOwnStyle(const char* text) const
{
    return parseFlagWords(text, getOwnStyleWords());
}

void FTextDisplayNode::writeOwnStyle(FString& text) const
{
    FString words;
    writeFlagWords(style, getOwnStyleWords(), words);
    joinWords(text, words.text());
}

void FTextDisplayNode::readStyle(const CmArray& attributes)
{
    const char* styleText = getAttributeValue(attributes, "style");
    style = parseFlagWords(styleText, kTextStyleWords) | readOwnStyle(styleText);
}

void FTextDisplayNode::writeStyle(CmArray& attributes) const
{
    FString styleText;
    writeFlagWords(style, kTextStyleWords, styleText);
    writeOwnStyle(styleText);
    setAttribute(attributes, "style", styleText.text());
}

void FTextDisplayNode::parseAttributes(const CmArray& attributes)
{
    FStyledViewNode::parseAttributes(attributes);
    justification = readJustification(attributes, getDefaultJustification());
    readBrushAttribute(attributes, "bgcolor", brush);
    getIntAttribute(attributes, "displaywidth", displayWidth);
    units = getAttributeText(attributes, "units");
}

void FTextDisplayNode::writeAttributes(CmArray& attributes) const
{
    FStyledViewNode::writeAttributes(attributes);
    writeJustification(attributes, justification, getDefaultJustification());
    writeBrushAttribute(attributes, "bgcolor", brush);
    setIntAttribute(attributes, "displaywidth", displayWidth);
    setAttribute(attributes, "units", units.text());
}

bool FTextDisplayNode::writeBinary(FStream& stream) const
{
    return FStyledViewNode::writeBinary(stream) && stream.writeInt32(justification) &&
           writeFlaggedBrush(stream, brush) && stream.writeInt32(displayWidth) && units.writeStream(stream);
}

bool FTextDisplayNode::readBinary(FStream& stream)
{
    return FStyledViewNode::readBinary(stream) && stream.readInt32(justification) &&
           readFlaggedBrush(stream, brush) && stream.readInt32(displayWidth) && units.readStream(stream);
}

// ---- edit, value box ------------------------------------------------------------

const FlagWord* FEditNode::getOwnStyleWords() const
{
    return kEditWords;
}

const FlagWord* FValueBoxNode::getOwnStyleWords() const
{
    return kValueBoxWords;
}

// ---- option menu ----------------------------------------------------------------

const FlagWord* FOptionMenuNode::getOwnStyleWords() const
{
    return kOptionMenuWords;
}

// Without the word, the menu would pop down again when the text is read back.
void FOptionMenuNode::writeOwnStyle(FString& text) const
{
    FTextDisplayNode::writeOwnStyle(text);
    if (!(style & kPopDown))
        joinWords(text, "nopopdown");
}

void FOptionMenuNode::parseAttributes(const CmArray& attributes)
{
    FTextDisplayNode::parseAttributes(attributes);
    // Any "popdown" in the text, even inside "nopopdown", keeps the menu from
    // popping down by default.
    const char* styleText = getAttributeValue(attributes, "style");
    if (!styleText || !std::strstr(styleText, "popdown"))
        style |= kPopDown;
    FTypes::Point topLeft;
    int32 width = 0;
    int32 height = 0;
    if (getSizeAttribute(attributes, "popup-size", topLeft, width, height))
        popupRect = URect(topLeft.h, topLeft.v, saturate32(int64(topLeft.h) + width),
                          saturate32(int64(topLeft.v) + height));
    else
        popupRect = URect();
}

void FOptionMenuNode::writeAttributes(CmArray& attributes) const
{
    FTextDisplayNode::writeAttributes(attributes);
    const FTypes::Point topLeft(popupRect.left, popupRect.top);
    setSizeAttribute(attributes, "popup-size", topLeft, popupRect.right - popupRect.left,
                     popupRect.bottom - popupRect.top);
}

// ---- bitmap text ----------------------------------------------------------------

int32 FBitmapTextDisplayNode::readOwnStyle(const char* text) const
{
    return parseChoiceWord(text, kRotationWords);
}

void FBitmapTextDisplayNode::writeOwnStyle(FString& text) const
{
    for (const FlagWord* row = kRotationWords; row->word; ++row)
        if (style & row->bits) {
            joinWords(text, row->word);
            return;
        }
}

void FBitmapTextDisplayNode::parseAttributes(const CmArray& attributes)
{
    FTextDisplayNode::parseAttributes(attributes);
    bitmapFont = getAttributeText(attributes, "bitmapfont");
}

void FBitmapTextDisplayNode::writeAttributes(CmArray& attributes) const
{
    FTextDisplayNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmapfont", bitmapFont.text());
}

// A text record that went wrong fails the node too: what follows it would be
// read from the wrong place.
bool FBitmapTextDisplayNode::writeBinary(FStream& stream) const
{
    return FTextDisplayNode::writeBinary(stream) && bitmapFont.writeStream(stream);
}

bool FBitmapTextDisplayNode::readBinary(FStream& stream)
{
    return FTextDisplayNode::readBinary(stream) && bitmapFont.readStream(stream);
}
