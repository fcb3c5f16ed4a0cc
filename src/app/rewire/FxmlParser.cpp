/*
 * Walks a block of markup text once, front to back, and reports what it meets through the on...
 * handlers: start tags with their attributes, text, comments and processing instructions. Progress
 * lives in position and current, which the helpers move together, so a handler that calls parse
 * continues exactly where its caller stopped. The read... helpers decode into a buffer owned by
 * the running parseLevel and return where the next string may start, or null after setError. End
 * tags are matched by recursion: an end tag is accepted only by the parse call that was given its
 * name.
 */
#include "app/rewire/FxmlParser.h"

#include <cstring>

namespace {

bool isWhiteSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Digits count as name starts here. The cast matters where char is signed: bytes from 128 up would
// be negative and fail the test, so names holding multi-byte UTF-8 letters would be refused.
bool isNameStart(char c)
{
    return isLetterOrDigit(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 128;
}

bool isNameChar(char c)
{
    return isNameStart(c) || c == '-' || c == '.';
}

struct EntityName
{
    const char* name;
    char character;
};

constexpr EntityName kEntities[] = {
    {"excl", '!'},   {"quot", '"'},   {"num", '#'},    {"dollar", '$'}, {"percnt", '%'},  {"amp", '&'},
    {"apos", '\''},  {"lpar", '('},   {"rpar", ')'},   {"ast", '*'},    {"plus", '+'},    {"comma", ','},
    {"hyphen", '-'}, {"period", '.'}, {"sol", '/'},    {"colon", ':'},  {"semi", ';'},    {"lt", '<'},
    {"equals", '='}, {"gt", '>'},     {"quest", '?'},  {"commat", '@'}, {"lsqb", '['},    {"bsol", '\\'},
    {"rsqb", ']'},   {"circ", '^'},   {"horbar", '_'}, {"grave", '`'},  {"lcub", '{'},    {"verbar", '|'},
    {"rcub", '}'},   {"tilde", '~'},
};

constexpr const char* kBadToken = "Bad token encountered";

}  // namespace

// The text is not copied, so it must outlive the parser. A length of 0 or less means the text is
// zero-terminated and is measured here.
FxmlParser::FxmlParser(const char* text, int32 length)
{
    if (!text)
        return;
    size_t size = length > 0 ? size_t(length) : std::strlen(text);
    start = text;
    end = text + size;
    setPosition(text);
}

bool FxmlParser::onProcessingInstruction(const char*)
{
    return true;
}

bool FxmlParser::onComment(const char*)
{
    return true;
}

// Keeps current equal to the character at position, or 0 once the end is reached; calling it at
// the end changes nothing. A zero byte inside the text looks the same as the end to the callers.
void FxmlParser::nextChar()
{
    if (position < end)
        ++position;
    current = position < end ? *position : 0;
}

void FxmlParser::setPosition(const char* newPosition)
{
    position = newPosition;
    current = position && position < end ? *position : 0;
}

void FxmlParser::advance(int32 count)
{
    for (int32 i = 0; i < count; ++i)
        nextChar();
}

bool FxmlParser::startsWith(const char* text) const
{
    size_t length = std::strlen(text);
    // The remaining length is compared first, so memcmp never reads beyond end.
    return position && size_t(end - position) >= length && std::memcmp(position, text, length) == 0;
}

void FxmlParser::skipWhiteSpace()
{
    while (current != 0 && isWhiteSpace(current))
        nextChar();
}

// Reads one output character: a plain character as it stands, or a whole reference up to its
// semicolon. For example "&#65;" gives 6 * 10 + 5 = 65 and "&#x41;" gives 4 * 16 + 1 = 65, both
// 'A'.
bool FxmlParser::readEntity(char& out)
{
    if (current != '&')
    {
        out = current;
        nextChar();
        return true;
    }
    nextChar();
    if (current == '#')
    {
        nextChar();
        bool hex = current == 'x';
        if (hex)
            nextChar();
        uint32 code = 0;
        int32 digits = 0;
        for (;; ++digits)
        {
            char c = current;
            uint32 digit;
            if (c >= '0' && c <= '9')
                digit = uint32(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = uint32(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                digit = uint32(c - 'A' + 10);
            else
                break;
            // Only the low eight bits are kept: no overflow can matter.
            code = ((code * (hex ? 16u : 10u)) + digit) & 0xffffu;
            nextChar();
        }
        if (digits == 0 || current != ';')
        {
            setError(kBadToken);
            return false;
        }
        nextChar();
        out = char(code & 0xffu);
        return true;
    }
    char name[64];
    int32 length = 0;
    while (isLetterOrDigit(current))
    {
        // Letters beyond 63 are consumed but dropped, which keeps room for the terminator; no
        // table name is that long, so such a name ends up unknown.
        if (length < 63)
            name[length++] = current;
        nextChar();
    }
    name[length] = 0;
    if (length == 0 || current != ';')
    {
        setError(kBadToken);
        return false;
    }
    nextChar();
    // A well-formed but unknown name is no error: "&foo;" becomes '?'.
    out = '?';
    for (const EntityName& entity : kEntities)
        if (std::strcmp(entity.name, name) == 0)
        {
            out = entity.character;
            break;
        }
    return true;
}

// Stops at the end, at '<', at "]]>" or when fewer than four bytes are left. A full buffer is not
// an error: the rest stays unread and parseLevel's next pass delivers it as a further onText call.
// A 10-byte buffer takes 7 characters and the terminator.
char* FxmlParser::readCharData(char* buffer, char* bufferEnd)
{
    if (!buffer || bufferEnd - buffer < 1)
    {
        setError("Char Data too long");
        return nullptr;
    }
    char* out = buffer;
    while (current != 0 && current != '<' && !startsWith("]]>") && bufferEnd - out >= 4)
    {
        // The loop tests only the raw text, so a decoded "&lt;" is stored as '<' without ending
        // the run.
        if (!readEntity(*out))
            return nullptr;
        ++out;
    }
    *out++ = 0;
    return out;
}

char* FxmlParser::readAttributeValue(char* buffer, char* bufferEnd)
{
    if (current != '"' && current != '\'')
    {
        setError("Attribute value invalid");
        return nullptr;
    }
    if (!buffer || bufferEnd - buffer < 1)
    {
        setError("Attribute value too long");
        return nullptr;
    }
    char quote = current;
    nextChar();
    char* out = buffer;
    while (current != 0 && current != quote && current != '<' && bufferEnd - out >= 4)
    {
        if (!readEntity(*out))
            return nullptr;
        ++out;
    }
    // A value that did not fit would otherwise be cut without a word and its
    // rest read as further attributes.
    if (current != 0 && current != quote && current != '<')
    {
        setError("Attribute value too long");
        return nullptr;
    }
    *out++ = 0;
    nextChar();
    return out;
}

// Returns the byte after the terminator, which lets the caller pack several strings into one
// buffer.
char* FxmlParser::readName(char* buffer, char* bufferEnd)
{
    if (!isNameStart(current))
    {
        setError("Name is not legal");
        return nullptr;
    }
    char* out = buffer;
    while (isNameChar(current))
    {
        // One byte is held back for the terminator.
        if (bufferEnd - out < 2)
        {
            setError("Name too long");
            return nullptr;
        }
        *out++ = current;
        nextChar();
    }
    *out++ = 0;
    return out;
}

// Each nested element costs a parseLevel frame with its own token buffer, so the depth limit
// bounds the stack that deeply nested input can use. The count is restored on failure too.
bool FxmlParser::parse(const char* expected)
{
    if (depth >= kMaxDepth)
    {
        setError("Elements nested too deeply");
        return false;
    }
    ++depth;
    bool result = parseLevel(expected);
    --depth;
    return result;
}

// Runs until the end tag named expected or, when expected is null, until the end of the text.
// Reaching the end with a name still expected gives false, as the element was never closed.
bool FxmlParser::parseLevel(const char* expected)
{
    char token[kTokenBufferSize];
    char* const tokenEnd = token + kTokenBufferSize;
    const char* names[kMaxAttributes];
    const char* values[kMaxAttributes];

    for (;;)
    {
        // Remembered because white space before a tag is dropped, while white space before text
        // has to be given back.
        const char* remembered = position;
        skipWhiteSpace();
        if (current == 0)
            return expected == nullptr;

        if (startsWith("</"))
        {
            advance(2);
            if (!readName(token, tokenEnd))
                return false;
            if (expected && std::strcmp(token, expected) == 0)
            {
                skipWhiteSpace();
                if (current == '>')
                {
                    nextChar();
                    return true;
                }
                setError("syntax error at end tag");
                return false;
            }
            setError("Non expected end tag");
            return false;
        }

        if (startsWith("<?"))
        {
            advance(2);
            char* out = token;
            while (!startsWith("?>"))
            {
                if (current == 0)
                {
                    setError("Non closed processing instruction ( '<? ... ?>')");
                    return false;
                }
                if (tokenEnd - out < 2)
                {
                    setError("Too long processing instruction");
                    return false;
                }
                *out++ = current;
                nextChar();
            }
            *out = 0;
            onProcessingInstruction(token);
            advance(2);
            continue;
        }

        if (startsWith("<!"))
        {
            if (!startsWith("<!--"))
            {
                setError("Non supported '<!' tag");
                return false;
            }
            advance(4);
            char* out = token;
            while (!startsWith("-->"))
            {
                if (current == 0)
                {
                    setError("Non closed comment");
                    return false;
                }
                if (tokenEnd - out < 2)
                {
                    setError("Too long comment");
                    return false;
                }
                *out++ = current;
                nextChar();
            }
            *out = 0;
            onComment(token);
            advance(3);
            continue;
        }

        // The "</", "<?" and "<!" forms were handled above, so this can only be a start tag.
        if (current == '<')
        {
            nextChar();
            char* out = readName(token, tokenEnd);
            if (!out)
                return false;
            int32 count = 0;
            bool empty = false;
            for (;;)
            {
                skipWhiteSpace();
                if (current == '>')
                {
                    nextChar();
                    break;
                }
                if (startsWith("/>"))
                {
                    advance(2);
                    empty = true;
                    break;
                }
                // Tested after both tag endings, so exactly kMaxAttributes pairs are accepted and
                // the arrays are never written past their last entry.
                if (count == kMaxAttributes)
                {
                    setError("Too many attribute/value pairs");
                    return false;
                }
                // Names and values lie one after another behind the element name. For <a b="c">
                // the token holds "a", "b", "c", each with its terminator: names[0] is token + 2
                // and values[0] is token + 4.
                names[count] = out;
                out = readName(out, tokenEnd);
                if (!out)
                    return false;
                skipWhiteSpace();
                if (current != '=')
                {
                    setError("Attribute field not valid");
                    return false;
                }
                nextChar();
                skipWhiteSpace();
                values[count] = out;
                out = readAttributeValue(out, tokenEnd);
                if (!out)
                    return false;
                ++count;
            }
            // The strings lie in this level's buffer, which the next pass overwrites, so the
            // handler must copy what it keeps. They do survive a nested parse, which has its own
            // buffer. For a non-empty element the handler has to call parse with the element's
            // name; otherwise its end tag is met at this level and judged against this level's
            // expected name.
            if (!onStartElement(token, empty, count, names, values))
                return false;
            continue;
        }

        // Text: its leading white space belongs to it.
        setPosition(remembered);
        if (startsWith("]]>"))
        {
            // Not allowed in text; taking it as text would stop nowhere.
            setError("Non expected ']]>'");
            return false;
        }
        if (!readCharData(token, tokenEnd))
            return false;
        if (!onText(token))
            return false;
    }
}
