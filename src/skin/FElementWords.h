#pragma once
#include "core/FString.h"
#include "skin/FlagWords.h"

class CmArray;
class FStream;
class UBrush;
class UColor;

// Option words and record pieces that several element classes share: the
// justification of texts ("center" or the Justify words, with a default per
// class), words joined by '|', and a colour stored behind a presence flag.
// Main thread.

// "left" 0x1, "right" 0x2, "top" 0x10, "bottom" 0x20, "wordwrap" 0x40.
extern const FlagWord kJustifyWords[];

// "just": exactly "center" gives 0, other texts their Justify flags; absent,
// or no Justify word, gives defaultValue.
int32 readJustification(const CmArray& list, int32 defaultValue);
// "just": "" for defaultValue, "center" for 0, else the flag words.
void writeJustification(CmArray& list, int32 value, int32 defaultValue);

// text := text, '|' when both are non-empty, more.
void joinWords(FString& text, const char* more);

// An int32 presence flag, then, when present, red, green and blue as uint16.
bool writeFlaggedColor(FStream& stream, const UColor* color);
// present answers the flag; color gets the channels only when all three
// were read. False when the flag or a channel cannot be read.
bool readFlaggedColor(FStream& stream, bool& present, UColor& color);

// A counted object held by a node: held takes over the caller's reference
// to object (which may be null) and releases the one it held. To keep an
// object someone else holds, take a reference first, so the same object
// given again survives.
template <typename Counted>
void replaceHeld(Counted*& held, Counted* object)
{
    if (held)
        held->release();
    held = object;
}

// A background brush: the attribute read as a colour gives a new solid
// brush, anything else none; written as the brush colour's text, or empty.
void readBrushAttribute(const CmArray& list, const char* name, UBrush*& held);
void writeBrushAttribute(CmArray& list, const char* name, const UBrush* held);
// The brush's colour behind a presence flag; reading replaces held with a
// brush of a colour read completely, or with none.
bool writeFlaggedBrush(FStream& stream, const UBrush* held);
bool readFlaggedBrush(FStream& stream, UBrush*& held);

// The image style words of a template's "background-style" and an image's
// "style": "scale" 0x1 ... "keepaspect" 0x100.
extern const FlagWord kImageStyleWords[];

// name := modeWord, then '|' and the flag words of value over flags (the
// '|' only when both are non-empty): the written form of a style that is
// one mode or kind word OR flags.
void writeModeAndFlags(CmArray& list, const char* name, const char* modeWord, int32 value, const FlagWord* flags);

// A colour as red, green and blue uint16; the palette index is not stored,
// and reading keeps the one the colour has.
bool writeColorRecord(FStream& stream, const UColor& color);
bool readColorRecord(FStream& stream, UColor& color);

// "attach" of views and shape areas: exactly "all" gives 0xF00, other texts
// their flags ("left" 0x100, "top" 0x200, "right" 0x400, "bottom" 0x800);
// absent leaves attach as it was. Written "all" for 0xF00, else the words.
void readAttachAttribute(const CmArray& list, int32& attach);
void writeAttachAttribute(CmArray& list, int32 attach);

// A kept attribute list in a record: the count (int32; 0 for none), then
// the name and value of each attribute.
bool writeAttributeListRecord(FStream& stream, const CmArray* list);
