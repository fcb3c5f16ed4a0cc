#pragma once
#include <memory>

#include "core/FTypes.h"

// One named character entity of the XML reader and writer: the 8-bit (Mac
// Roman) byte it stands for, its name, and whether the writer may produce it.
// The table is fixed, built at compile time and only read, so any thread may
// use it. Lookups by name take the first entry of that name (case-sensitive);
// lookups by byte the first writable entry holding it. Some entries share a
// byte (byte 255 stands for sixteen characters Mac Roman lacks), and one name
// ("iquest") is given twice, so not every name maps back to the byte it
// holds: findWritableName answers only names that decode to their byte.
struct FXmlEntity
{
    uint8 character;
    const char* name;
    int32 writable;

    static constexpr int32 kCount = 130;
    // No entity name is longer; longer references are never looked up.
    static constexpr int32 kLongestName = 6;

    static const FXmlEntity table[kCount];

    // The byte of the first entry named exactly by the length bytes of name;
    // -1 when there is none.
    static int32 findByName(const char* name, int32 length);
    // The name of the first writable entry holding the byte; null when none.
    static const char* findByCharacter(uint8 character);
    // The name a writer may use for the byte: the first writable entry holding
    // it, provided that its name reads back as this very byte; null otherwise
    // (the writer then writes the byte numerically).
    static const char* findWritableName(uint8 character);
    // The byte that the text between '&' and ';' stands for: "#x" and a
    // hexadecimal number, '#' and a decimal number (low 8 bits), or an entity
    // name. 0 when the reference means nothing (or the byte 0).
    static uint8 decodeReference(const char* name, int32 length);
};

// Decodes the references of length bytes of text in place and answers the
// new length. A reference that decodes to a byte other than 0 replaces the
// text from '&' to ';'; any other '&' stays as written.
int32 decodeEntities(char* text, int32 length);
// The same on a NUL-terminated text (null does nothing).
void decodeEntities(char* text);

// Turns the character data that the XML parser delivers (undecoded) into
// plain text: spaces and tabs at the start of the data and of each line are
// dropped, every line end becomes one line feed (one space with
// kLineEndsAsSpaces), and with kDecodeEntities references are decoded. The
// output is never longer than the input; the decoder grows its text to the
// largest input it was given. One reader at a time.
class FXmlTextDecoder
{
public:
    static constexpr int32 kLineEndsAsSpaces = 1;
    static constexpr int32 kDecodeEntities = 2;
    // A reference name of more bytes is taken as plain text.
    static constexpr int32 kLongestReference = 10;

    explicit FXmlTextDecoder(int32 flags = kDecodeEntities, int32 capacity = 0);

    // Decodes length bytes of data into getText() and answers the bytes
    // written; no NUL is added. 0 for null data, a negative length, or when
    // the text cannot grow to the input's size.
    int32 decode(const char* data, int32 length);

    const char* getText() const { return text.get(); }
    int32 getFlags() const { return flags; }
    void setFlags(int32 value) { flags = value; }

private:
    bool reserve(int32 size);

    int32 flags;
    std::unique_ptr<char[]> text;
    int32 capacity = 0;
};
