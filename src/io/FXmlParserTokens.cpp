// FXmlParser's byte window and its tokenizer; the parse loop and the
// constructs built from tokens are in FXmlParser.cpp.
#include <algorithm>
#include <cstring>

#include "io/FStream.h"
#include "io/FXmlParser.h"

namespace {

// Appends to a NUL-terminated token, keeping room for the NUL.
struct TokenWriter
{
    char* buffer;
    int64 capacity;
    int64 length = 0;

    bool put(char c)
    {
        if (length >= capacity - 1)
            return false;
        buffer[length++] = c;
        return true;
    }
    void finish() { buffer[length] = 0; }
};

}  // namespace

// ---- reading bytes ----------------------------------------------------------
//
// The window keeps up to kHistory consumed bytes in front of the unconsumed
// ones, so the tokenizer can step back over what it examined (at most an end
// tag's worth) without seeking the stream.

bool FXmlParser::refill()
{
    if (!stream)
        return false;
    const int32 keep = std::min(fillSize, kHistory);
    if (keep > 0 && fillSize > keep)
        std::memmove(window.get(), window.get() + fillSize - keep, static_cast<size_t>(keep));
    fillSize = keep;
    readPosition = keep;
    const int64 got = stream->readRaw(window.get() + fillSize, chunkSize);
    if (got <= 0)
        return false;
    fillSize += static_cast<int32>(std::min<int64>(got, chunkSize));
    return true;
}

void FXmlParser::unreadChar(char c)
{
    if (!c)
        return;
    if (readPosition > 0) {
        --readPosition;
        return;
    }
    // Beyond the history (only after setStream or a seek): step the stream
    // back. A stream that cannot seek loses the byte.
    if (!stream)
        return;
    const int64 position = stream->tell();
    const int64 target = position - fillSize - 1;
    if (position <= 0 || target < 0 || stream->seek(target, FStreamer::kSeekSet) != target)
        return;
    resetWindow();
    refill();
}

void FXmlParser::consumeLineEnd(char c)
{
    const char next = peekChar();
    if (isLineEnd(next) && next != c)
        readChar();
    ++lineCount;
}

// ---- tokens -----------------------------------------------------------------

FXmlParser::Token FXmlParser::nextToken(char* buffer, int64& size, bool tagMode)
{
    const int64 capacity = size;
    buffer[0] = 0;
    const char c = readChar();
    if (c == 0)
        return Token::End;
    if (!(flags & kWhitespaceAsText) && isBlank(c)) {
        // A longer run than the buffer comes as several whitespace tokens.
        TokenWriter token{buffer, capacity};
        token.put(c);
        while (token.length < capacity - 1) {
            const char next = peekChar();
            if (!isBlank(next))
                break;
            token.put(readChar());
        }
        token.finish();
        return Token::Whitespace;
    }
    if (isLineEnd(c)) {
        consumeLineEnd(c);
        buffer[0] = c;
        buffer[1] = 0;
        return Token::LineEnd;
    }
    if (tagMode)
        return readTagToken(c, buffer, capacity);
    if (c == '<')
        return readMarkupToken(buffer, capacity);
    return readTextToken(c, buffer, size);
}

FXmlParser::Token FXmlParser::readTagToken(char c, char* buffer, int64 size)
{
    if (c == '/' || c == '?') {
        const char next = readChar();
        if (next == 0)
            return Token::End;
        if (next != '>')
            return Token::Malformed;
        buffer[0] = c;
        buffer[1] = '>';
        buffer[2] = 0;
        return c == '/' ? Token::EmptyClose : Token::PIClose;
    }
    if (c == '>') {
        buffer[0] = '>';
        buffer[1] = 0;
        return Token::TagClose;
    }
    return readAttributeToken(c, buffer, size);
}

FXmlParser::Token FXmlParser::readAttributeToken(char c, char* buffer, int64 size)
{
    TokenWriter token{buffer, size};
    // Everything up to the '=' belongs to the token, a '>' included: a
    // missing '=' runs into the size limit or the end of the data.
    for (char next = c;; next = readChar()) {
        if (next == 0)
            return Token::End;
        if (!token.put(next))
            return Token::Malformed;
        if (next == '=')
            break;
    }
    char quote = readChar();
    while (isWhite(quote))
        quote = readChar();
    if (quote == 0)
        return Token::End;
    if ((quote != '"' && quote != '\'') || !token.put(quote))
        return Token::Malformed;
    for (;;) {
        const char next = readChar();
        if (next == 0)
            return Token::End;
        if (!token.put(next))
            return Token::Malformed;
        if (next == quote)
            break;
    }
    token.finish();
    return Token::Attribute;
}

FXmlParser::Token FXmlParser::readMarkupToken(char* buffer, int64 size)
{
    TokenWriter token{buffer, size};
    token.put('<');
    const char kind = peekChar();
    if (kind == '/') {
        // A truncated end tag is malformed, not a quiet end of the data.
        for (;;) {
            const char next = readChar();
            if (next == 0 || isWhite(next) || !token.put(next))
                return Token::Malformed;
            if (next == '>')
                break;
        }
        token.finish();
        return Token::EndTag;
    }
    if (kind == '?') {
        token.put(readChar());
        for (char next = peekChar(); next && !isWhite(next); next = peekChar())
            if (!token.put(readChar()))
                return Token::Malformed;
        token.finish();
        return Token::PIStart;
    }
    if (kind == '!') {
        readChar();
        const char what = peekChar();
        int32 more = 0;
        Token result = Token::Malformed;
        if (what == '-') {
            more = 2;
            result = Token::CommentStart;
        } else if (what == '[') {
            more = 7;
            result = Token::CDataStart;
        } else if (what == 'D' || what == 'd') {
            more = 7;
            result = Token::DoctypeStart;
        }
        // The consumed bytes are not compared with "<!--", "<![CDATA[" or
        // "<!DOCTYPE": the first byte decides, as it always did.
        for (int32 i = 0; i < more; ++i)
            readChar();
        return result;
    }
    for (char next = peekChar(); next && !isWhite(next) && next != '/' && next != '>'; next = peekChar())
        if (!token.put(readChar()))
            return Token::Malformed;
    token.finish();
    return Token::StartTag;
}

// Reads ahead for the length bytes of expected. When all of them come they
// stay consumed, or are given back too with giveBack; on a mismatch every
// byte read is given back.
bool FXmlParser::readExpected(const char* expected, int32 length, bool giveBack)
{
    int32 matched = 0;
    while (matched < length) {
        const char c = readChar();
        if (c != expected[matched]) {
            unreadChar(c);
            break;
        }
        ++matched;
    }
    if (matched == length && !giveBack)
        return true;
    for (int32 i = matched; i > 0; --i)
        unreadChar(expected[i - 1]);
    return matched == length;
}

// After a '<' inside an element's text: whether '/' and the innermost open
// name follow. Every byte examined is given back.
bool FXmlParser::atInnermostEndTag()
{
    if (!readExpected("/", 1, false))
        return false;
    const FString& name = getCurrentElementName();
    const bool match = readExpected(name.text(), name.length(), true);
    unreadChar('/');
    return match;
}

FXmlParser::Token FXmlParser::readTextToken(char c, char* buffer, int64& size)
{
    const int64 capacity = size;
    int64 length = 0;
    textEndedAtMarkup = false;
    buffer[length++] = c;
    while (length < capacity) {
        // Plain bytes are copied straight out of the window.
        if (readPosition < fillSize) {
            const char* from = window.get() + readPosition;
            const auto room = static_cast<size_t>(std::min<int64>(fillSize - readPosition, capacity - length));
            const auto* lt = static_cast<const char*>(std::memchr(from, '<', room));
            size_t plain = lt ? static_cast<size_t>(lt - from) : room;
            if (const auto* zero = static_cast<const char*>(std::memchr(from, 0, plain)))
                plain = static_cast<size_t>(zero - from);
            std::memcpy(buffer + length, from, plain);
            length += static_cast<int64>(plain);
            readPosition += static_cast<int32>(plain);
            if (length >= capacity)
                break;
        }
        const char next = readChar();
        if (next == 0) {
            size = 0;
            return Token::End;  // text that never ends is dropped
        }
        if (next == '<') {
            if (depth == 0 || atInnermostEndTag()) {
                unreadChar('<');
                textEndedAtMarkup = true;
                break;
            }
        }
        buffer[length++] = next;
    }
    size = length;
    return Token::Text;
}
