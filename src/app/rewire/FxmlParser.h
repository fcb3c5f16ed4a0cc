#pragma once
#include "core/FTypes.h"

// A small XML tokenizer over a text held in memory, allocating nothing. A
// derived class receives start elements with their attributes, text,
// comments and processing instructions; the handler of an element with
// content parses that content by calling parse with the element's name
// before it returns. Each element level takes one token buffer and two
// attribute tables on the stack, so nesting is limited to kMaxDepth levels.
// Any failure stores its text (getError) and makes parse answer false. Not
// the framework's XML parser: the device module carries this one. One parser
// belongs to one thread.
class FxmlParser
{
public:
    static constexpr int32 kTokenBufferSize = 4096;
    static constexpr int32 kMaxAttributes = 64;
    static constexpr int32 kMaxDepth = 16;

    // A length of 0 takes the text up to its zero byte; a null text is empty.
    FxmlParser(const char* text, int32 length);
    virtual ~FxmlParser() = default;
    FxmlParser(const FxmlParser&) = delete;
    FxmlParser& operator=(const FxmlParser&) = delete;

    // Text between elements, in pieces of less than the token buffer.
    virtual bool onText(const char* text) = 0;
    // The text between "<?" and "?>"; the result is ignored.
    virtual bool onProcessingInstruction(const char* text);
    // The text between "<!--" and "-->"; the result is ignored.
    virtual bool onComment(const char* text);
    virtual bool onStartElement(const char* name, bool empty, int32 attributeCount,
                                const char* const* attributeNames, const char* const* attributeValues) = 0;
    // Copy decoded characters into [buffer, bufferEnd) and answer the
    // position after the zero byte they wrote, or null on error.
    virtual char* readCharData(char* buffer, char* bufferEnd);
    virtual char* readAttributeValue(char* buffer, char* bufferEnd);
    virtual void nextChar();

    // Parses until the end of the text (expected null) or the end tag of
    // expected; true when that was reached without error.
    bool parse(const char* expected = nullptr);
    // The text of the last error, null when there was none.
    const char* getError() const { return error; }
    char currentChar() const { return current; }

protected:
    void setError(const char* text) { error = text; }

private:
    bool parseLevel(const char* expected);
    // Decodes one character or entity at the current position into out.
    bool readEntity(char& out);
    // A name into [buffer, bufferEnd); the position after its zero byte, or
    // null with the error set.
    char* readName(char* buffer, char* bufferEnd);
    void skipWhiteSpace();
    bool startsWith(const char* text) const;
    void advance(int32 count);
    void setPosition(const char* newPosition);

    const char* start = nullptr;
    const char* end = nullptr;
    const char* position = nullptr;
    char current = 0;
    const char* error = nullptr;
    int32 depth = 0;
};
