/*
 * Converts shared style words, colours, brushes and attribute lists between members, attribute
 * text and binary records. The record functions are layered: a flagged brush is stored as a
 * flagged colour, and that as a presence flag before the plain colour record, so a change to the
 * colour layout reaches all three.
 */
#include "skin/FElementWords.h"

#include <cstring>

#include "containers/CmArray.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "io/FStream.h"
#include "io/FXmlParser.h"
#include "skin/SkinAttributes.h"

const FlagWord kJustifyWords[] = {{"left", 0x1}, {"right", 0x2}, {"top", 0x10}, {"bottom", 0x20}, {"wordwrap", 0x40},
                                  {nullptr, 0}};

int32 readJustification(const CmArray& list, int32 defaultValue)
{
    const char* text = getAttributeValue(list, "just");
    if (!text)
        return defaultValue;
    // Centre is the absence of flags, so it needs its own word: a 0 from the flag parser counts as
    // no word recognised and falls back to the default.
    if (std::strcmp(text, "center") == 0)
        return 0;
    const int32 flags = parseFlagWords(text, kJustifyWords);
    return flags ? flags : defaultValue;
}

void writeJustification(CmArray& list, int32 value, int32 defaultValue)
{
    // The default is tested before 0, so a class whose default is 0 writes empty text rather than
    // "center"; both read back as 0.
    if (value == defaultValue)
        setAttribute(list, "just", "");
    else if (value == 0)
        setAttribute(list, "just", "center");
    else
        setFlagsAttribute(list, "just", value, kJustifyWords);
}

void joinWords(FString& text, const char* more)
{
    if (!more || !*more)
        return;
    if (!text.isEmpty())
        text.append("|");
    text.append(more);
}

bool writeColorRecord(FStream& stream, const UColor& color)
{
    return stream.writeUInt16(color.getRed()) && stream.writeUInt16(color.getGreen()) &&
           stream.writeUInt16(color.getBlue());
}

bool readColorRecord(FStream& stream, UColor& color)
{
    uint16 red = 0;
    uint16 green = 0;
    uint16 blue = 0;
    // The channels go into locals first, so a stream that ends early leaves the colour untouched.
    if (!stream.readUInt16(red) || !stream.readUInt16(green) || !stream.readUInt16(blue))
        return false;
    // Saved before set and restored after it, so the index survives whatever set does to it.
    const int16 paletteIndex = color.getPaletteIndex();
    color.set(red, green, blue);
    color.setPaletteIndex(paletteIndex);
    return true;
}

bool writeFlaggedColor(FStream& stream, const UColor* color)
{
    if (!stream.writeInt32(color ? 1 : 0))
        return false;
    return !color || writeColorRecord(stream, *color);
}

// The colour read is a direct one (palette index -1).
bool readFlaggedColor(FStream& stream, bool& present, UColor& color)
{
    int32 flag = 0;
    // Cleared first so that an unreadable flag reports absent. A failed channel read leaves it
    // true, so callers have to test the result as well.
    present = false;
    if (!stream.readInt32(flag))
        return false;
    present = flag != 0;
    if (!present)
        return true;
    // A fresh colour is filled instead of the caller's, because readColorRecord would keep the
    // caller's palette index.
    UColor direct(0, 0, 0);
    if (!readColorRecord(stream, direct))
        return false;
    color = direct;
    return true;
}

const FlagWord kImageStyleWords[] = {{"scale", 0x1},       {"hrepeat", 0x2},      {"vrepeat", 0x4},
                                     {"animate", 0x8},     {"custom", 0x10},      {"tiledmargin", 0x20},
                                     {"tiledborder", 0x40}, {"keepaspect", 0x100}, {nullptr, 0}};

void writeModeAndFlags(CmArray& list, const char* name, const char* modeWord, int32 value, const FlagWord* flags)
{
    FString text(modeWord);
    FString flagWords;
    writeFlagWords(value, flags, flagWords);
    joinWords(text, flagWords.text());
    setAttribute(list, name, text.text());
}

void readBrushAttribute(const CmArray& list, const char* name, UBrush*& held)
{
    UColor color;
    // The new brush's own reference passes to held. The brush held before is released even when no
    // colour could be read.
    replaceHeld<UBrush>(held, getColorAttribute(list, name, color) ? new UBrush(color) : nullptr);
}

void writeBrushAttribute(CmArray& list, const char* name, const UBrush* held)
{
    if (held)
        setColorAttribute(list, name, held->getColor());
    else
        setAttribute(list, name, "");
}

bool writeFlaggedBrush(FStream& stream, const UBrush* held)
{
    return writeFlaggedColor(stream, held ? &held->getColor() : nullptr);
}

bool readFlaggedBrush(FStream& stream, UBrush*& held)
{
    bool present = false;
    UColor color;
    const bool ok = readFlaggedColor(stream, present, color);
    // A failed read also drops the old brush, so held never keeps a colour that the record did not
    // supply.
    replaceHeld<UBrush>(held, ok && present ? new UBrush(color) : nullptr);
    return ok;
}

namespace {

// The four side bits together: 0x100 | 0x200 | 0x400 | 0x800.
constexpr int32 kAttachAll = 0xF00;
constexpr FlagWord kAttachWords[] = {{"left", 0x100}, {"top", 0x200}, {"right", 0x400}, {"bottom", 0x800}, {nullptr, 0}};

}  // namespace

void readAttachAttribute(const CmArray& list, int32& attach)
{
    // The word "all" has no row in the table, so it is matched whole before flag parsing.
    if (const char* words = getAttributeValue(list, "attach"))
        attach = std::strcmp(words, "all") == 0 ? kAttachAll : parseFlagWords(words, kAttachWords);
}

void writeAttachAttribute(CmArray& list, int32 attach)
{
    if (attach == kAttachAll)
        setAttribute(list, "attach", "all");
    else
        setFlagsAttribute(list, "attach", attach, kAttachWords);
}

bool writeAttributeListRecord(FStream& stream, const CmArray* list)
{
    // A null list is stored as count 0, just like an empty one, so the record does not tell them
    // apart.
    const int32 count = list ? list->getCount() : 0;
    if (!stream.writeInt32(count))
        return false;
    for (int32 i = 0; i < count; ++i)
    {
        // The cast relies on each entry being an FXmlAttribute; lists of other objects must not be
        // passed.
        const auto* attribute = static_cast<const FXmlAttribute*>(list->at(i));
        if (!attribute->name.writeStream(stream) || !attribute->value.writeStream(stream))
            return false;
    }
    return true;
}
