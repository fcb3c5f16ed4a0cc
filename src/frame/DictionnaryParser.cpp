/*
 * Reads a small XML-like text of language names and translations and hands each entry to a
 * UTranslator as soon as it is read. parseLevel walks the contents of one element, and
 * handleStartTag sets the context for a nested element and calls parseLevel again for its
 * contents. Names, values and texts are built in the shared token buffer, which the next token
 * overwrites, so whatever an open element still needs is copied into kept. On a failure the first
 * message and the position stay, and checkTranslationText builds its report from them.
 */
#include "frame/DictionnaryParser.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "frame/UTranslator.h"

namespace {

// Bytes 0x80-0xFF of Windows code page 1252 as Mac Roman bytes (the form
// before the euro sign, where 0xDB is the currency sign). Characters Mac
// Roman lacks become the nearest plain letter, or a space.
constexpr uint8 kCp1252ToMacRoman[128] = {
    0x20, 0x20, 0xE2, 0xC4, 0xE3, 0xC9, 0xA0, 0xE0, 0xF6, 0xE4, 0x53, 0xDC, 0xCE, 0x20, 0x5A, 0x20,
    0x20, 0xD4, 0xD5, 0xD2, 0xD3, 0xA5, 0xD0, 0xD1, 0xF7, 0xAA, 0x53, 0xDD, 0xCF, 0x20, 0x5A, 0xD9,
    0xCA, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0x7C, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0x2D, 0xA8, 0xF8,
    0xA1, 0xB1, 0x32, 0x33, 0xAB, 0xB5, 0xA6, 0xE1, 0xFC, 0x31, 0xBC, 0xC8, 0x2F, 0x2F, 0x2F, 0xC0,
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,
    0x44, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0x78, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0x59, 0x70, 0xA7,
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
    0x64, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0x79, 0x50, 0xD8,
};

constexpr const char* kReportMarker = "  <====== HERE ======  ";

bool isTranslationWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiLetterOrDigit(uint8 c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Looser than XML: a digit may start a name, and bytes from 0x80 up count as name bytes without
// being decoded.
bool isNameStartByte(uint8 c)
{
    return isAsciiLetterOrDigit(c) || c == '_' || c == ':' || c >= 0x80;
}

bool isNameByte(uint8 c)
{
    return isNameStartByte(c) || c == '-' || c == '.';
}

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The escaped character after a backslash, or 0 when the backslash is taken
// literally.
char unescapedByte(char next)
{
    switch (next) {
    case '"':
    case '<':
    case '\\':
        return next;
    case 'n':
        return '\n';
    case 't':
        return '\t';
    // The callers then keep the backslash and read the next byte on its own, so a backslash
    // followed by d stays as both characters.
    default:
        return 0;
    }
}

// Appends to a caller's buffer without ever writing past it; the text stays
// NUL-terminated.
class ReportWriter
{
public:
    // One byte is set aside for the NUL. With a null buffer or a size of 0 or less, append does
    // nothing.
    ReportWriter(char* buffer, int32 size) : buffer(size > 0 ? buffer : nullptr), room(size > 0 ? size - 1 : 0)
    {
        if (this->buffer)
            this->buffer[0] = 0;
    }
    void append(const char* text, size_t length)
    {
        if (!buffer)
            return;
        // used never exceeds room, so the subtraction can't wrap around.
        const size_t taken = std::min(length, room - used);
        std::memcpy(buffer + used, text, taken);
        used += taken;
        buffer[used] = 0;
    }
    void append(const char* text) { append(text, std::strlen(text)); }

private:
    char* buffer;
    size_t room;
    size_t used = 0;
};

// The start of the context shown before the stopping point: two lines
// above the line of the stopping point, more while the context is shorter
// than 30 bytes, none more once it reaches 300. Runs of line breaks count
// as one separator.
const char* reportContextStart(const char* start, const char* stop)
{
    const char* context = stop;
    // The start of the stopping point's own line.
    while (context > start && !isLineBreak(context[-1]))
        --context;
    // With lines of 20 bytes and a stop 5 bytes into its line, the length grows from 5 to 26 to
    // 47; then two lines are taken and 30 is reached, so it ends. The test comes before each step,
    // so the last line taken may carry the context past 300.
    for (int32 linesBack = 0; context > start; ++linesBack) {
        const ptrdiff_t length = stop - context;
        if ((linesBack >= 2 && length >= 30) || length >= 300)
            break;
        while (context > start && isLineBreak(context[-1]))
            --context;
        while (context > start && !isLineBreak(context[-1]))
            --context;
    }
    return context;
}

}  // namespace

// The text is not copied and must outlive the parser. Null data or a length of 0 or less reads as
// an empty text.
DictionnaryParser::DictionnaryParser(UTranslator* target, const char* data, int32 length, bool collect)
    : target(target), start(data ? data : ""), end(start), position(start), collectLanguages(collect),
      token(new char[kTokenSize])
{
    // A NUL ends the text early.
    if (data && length > 0)
        end = start + ::strnlen(data, size_t(length));
    current = position < end ? *position : 0;
}

DictionnaryParser::~DictionnaryParser() = default;

// Keeps current equal to the byte at position, or 0 at the end, where further calls change
// nothing.
void DictionnaryParser::advance()
{
    if (position < end)
        ++position;
    current = position < end ? *position : 0;
}

// Starts from a clean state, so it may be called again. The translator stays locked for the whole
// run. Entries read before a failure remain with it, as they are handed over at once.
bool DictionnaryParser::parse()
{
    std::unique_lock<std::recursive_mutex> hold;
    if (target)
        hold = std::unique_lock<std::recursive_mutex>(target->getLock());
    position = start;
    current = position < end ? *position : 0;
    errorMessage = nullptr;
    inStringTable = inLanguageTable = rawText = false;
    language = stringKey = -1;
    kept.clear();
    return parseLevel(-1, 0) == LevelEnd::InputEnd;
}

bool DictionnaryParser::fail(const char* message)
{
    // The first message wins, since it belongs to the place where reading stopped.
    if (!errorMessage)
        errorMessage = message;
    return false;
}

void DictionnaryParser::skipWhitespace()
{
    while (position < end && isTranslationWhitespace(*position))
        ++position;
    current = position < end ? *position : 0;
}

// Returns an offset and not a pointer, because kept may move its storage when it grows. Keeping a
// two-letter code in an empty store returns 0 and takes 3 bytes with its NUL, so the next text
// starts at 3.
int32 DictionnaryParser::keep(const char* text)
{
    const auto offset = int32(kept.size());
    kept.append(text);
    kept.push_back(0);
    return offset;
}

bool DictionnaryParser::isRawLanguageJapanese() const
{
    const char* code = keptText(language);
    return code && (code[0] == 'j' || code[0] == 'J') && (code[1] == 'p' || code[1] == 'P') && code[2] == 0;
}

// openName is the offset in kept of the element being read, or negative at the top. Only the
// matching end tag gives Closed; running out of input inside an element is an error.
DictionnaryParser::LevelEnd DictionnaryParser::parseLevel(int32 openName, int32 depth)
{
    // Inside an element the input must not end; at the top it may.
    const LevelEnd atInputEnd = openName < 0 ? LevelEnd::InputEnd : LevelEnd::Error;
    for (;;) {
        const char* stepStart = position;
        // Blanks between tags are skipped, or they would reach handleText as a text out of place.
        // Inside a translation a text made only of blanks is content and must be kept.
        if (!rawText)
            skipWhitespace();
        if (position >= end)
            return atInputEnd;
        if (current != '<') {
            // A text is taken whole, with the whitespace before it.
            position = stepStart;
            current = *position;
            const char* text = nullptr;
            if (!readText(text))
                return atInputEnd;
            if (!handleText(text))
                return LevelEnd::Error;
            continue;
        }
        const char next = position + 1 < end ? position[1] : 0;
        if (next == '/') {
            advance();
            advance();
            char* out = token.get();
            const char* name = out;
            if (!readName(out, token.get() + kTokenSize))
                return LevelEnd::Error;
            // The open name is compared from kept, since reading the end tag has just overwritten
            // the token buffer. Case matters.
            if (openName < 0 || std::strcmp(name, keptText(openName)) != 0) {
                fail("Non expected end tag");
                return LevelEnd::Error;
            }
            skipWhitespace();
            if (current != '>') {
                fail("syntax error at end tag");
                return LevelEnd::Error;
            }
            advance();
            return LevelEnd::Closed;
        }
        if (next == '?') {
            if (!skipDelimited(2, "?>", "Too long processing instruction",
                               "Non closed processing instruction ( '<? ... ?>')"))
                return LevelEnd::Error;
            continue;
        }
        if (next == '!') {
            if (position + 3 < end && position[2] == '-' && position[3] == '-') {
                if (!skipDelimited(4, "-->", "Too long comment", "Non closed comment"))
                    return LevelEnd::Error;
                continue;
            }
            fail("Non supported '<!' tag");
            return LevelEnd::Error;
        }
        advance();
        // Its names and values point into the token buffer and hold only until the next token is
        // read.
        StartTag tag;
        if (!readStartTag(tag) || !handleStartTag(tag, depth))
            return LevelEnd::Error;
    }
}

bool DictionnaryParser::readText(const char*& text)
{
    char* out = token.get();
    const char* limit = token.get() + kTokenSize - 1;  // room for the NUL
    const char* p = position;
    if (isRawLanguageJapanese()) {
        // Shift-JIS bytes are taken as they are: a backslash may be the
        // second byte of a character.
        const char* stop = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
        if (!stop)
            stop = end;
        if (stop - p > limit - out)
            return false;
        std::memcpy(out, p, size_t(stop - p));
        out += stop - p;
        p = stop;
    } else {
        while (p < end && *p != '<') {
            if (out == limit)
                return false;
            auto byte = uint8(*p++);
            if (byte >= 0x80) {
                byte = kCp1252ToMacRoman[byte - 0x80];
            } else if (byte == '\\' && p < end) {
                // The escaped character is consumed here, so an escaped '<' becomes part of the
                // text and does not end it. In the Japanese branch the first '<' byte ends the
                // text.
                if (const char escaped = unescapedByte(*p)) {
                    byte = uint8(escaped);
                    ++p;
                }
            }
            *out++ = char(byte);
        }
    }
    *out = 0;
    position = p;
    current = position < end ? *position : 0;
    text = token.get();
    return true;
}

bool DictionnaryParser::handleText(const char* text)
{
    // In a language table the text is the language's display name, passed on only when collecting;
    // in a string table it is the translation for the current key and language.
    if (inLanguageTable) {
        const char* code = keptText(language);
        if (!code)
            return fail("The language code is not set! Can't read a language name yet!");
        if (target && collectLanguages)
            target->addLanguage(code, text);
        return true;
    }
    if (inStringTable) {
        if (stringKey < 0)
            return fail("The key is not set!");
        if (language < 0)
            return fail("The language is not set!");
        if (target)
            target->addTranslation(keptText(stringKey), keptText(language), text);
        return true;
    }
    return fail("The context is not valid for raw text yet!");
}

// Copies the name with its NUL and leaves out just behind it, so that the names and values of one
// tag lie one after the other in the token buffer.
bool DictionnaryParser::readName(char*& out, const char* limit)
{
    if (!isNameStartByte(uint8(current)) || position >= end)
        return fail("Name is not legal");
    const char* p = position;
    while (p < end && isNameByte(uint8(*p))) {
        // Leaves a byte for the NUL: 4 bytes of room take a name of 3 characters.
        if (out + 1 >= limit)
            return fail("Name too long");
        *out++ = *p++;
    }
    *out++ = 0;
    position = p;
    current = position < end ? *position : 0;
    return true;
}

bool DictionnaryParser::readAttributeValue(char*& out, const char* limit)
{
    if (current != '"')
        return fail("Attribute value invalid (or too long)");
    const char* p = position + 1;
    while (p < end && *p != '"') {
        if (out + 1 >= limit) {
            position = p;
            current = *p;
            return fail("Attribute value invalid (or too long)");
        }
        char byte = *p++;
        if (byte == '\\' && p < end) {
            // An escaped quote is consumed here and so does not end the value. Unlike in a text,
            // bytes from 0x80 up are left unconverted.
            if (const char escaped = unescapedByte(*p)) {
                byte = escaped;
                ++p;
            }
        }
        *out++ = byte;
    }
    *out++ = 0;
    // The end of the input also ends a value.
    position = p < end ? p + 1 : p;
    current = position < end ? *position : 0;
    return true;
}

// Starts behind the '<'. A String tag with Key set to a and closed by '/>' gives the name String,
// one attribute and empty set to true.
bool DictionnaryParser::readStartTag(StartTag& tag)
{
    char* out = token.get();
    const char* limit = token.get() + kTokenSize;
    tag.name = out;
    if (!readName(out, limit))
        return false;
    for (;;) {
        skipWhitespace();
        if (current == '>') {
            advance();
            return true;
        }
        if (current == '/' && position + 1 < end && position[1] == '>') {
            advance();
            advance();
            tag.empty = true;
            return true;
        }
        // Checked before the index is used; count goes up only once the pair is complete.
        if (tag.count == kMaxAttributes)
            return fail("Too many attribute/value pairs");
        Attribute& attribute = tag.attributes[tag.count];
        attribute.name = out;
        if (!readName(out, limit))
            return false;
        skipWhitespace();
        if (current != '=')
            return fail("Attribute field not valid");
        advance();
        skipWhitespace();
        attribute.value = out;
        if (!readAttributeValue(out, limit))
            return false;
        ++tag.count;
    }
}

bool DictionnaryParser::skipDelimited(size_t openerLength, const char* closer, const char* tooLong,
                                      const char* notClosed)
{
    const size_t closerLength = std::strlen(closer);
    // The caller has seen the whole opener, so body is at most end. The search starts behind it,
    // so the dashes that open a comment can't also close it.
    const char* body = position + openerLength;
    const char* p = body;
    while (p + closerLength <= end && std::memcmp(p, closer, closerLength) != 0)
        ++p;
    const bool closed = p + closerLength <= end;
    // On a failure the position moves to where the limit was passed, or to the end of the input,
    // so that the report points there.
    if ((closed ? p : end) - body >= kTokenSize - 1) {
        position = body + kTokenSize - 1;
        current = position < end ? *position : 0;
        return fail(tooLong);
    }
    if (!closed) {
        position = end;
        current = 0;
        return fail(notClosed);
    }
    position = p + closerLength;
    current = position < end ? *position : 0;
    return true;
}

// Checks the tag against the context, reads its contents and restores the context. A StringTable
// holding a String with Key a, holding an en element with the text Hi, sets the table flag, then
// the key, then the language, and handleText adds Hi for a in en.
bool DictionnaryParser::handleStartTag(const StartTag& tag, int32 depth)
{
    const bool savedStringTable = inStringTable;
    const bool savedLanguageTable = inLanguageTable;
    const int32 savedLanguage = language;
    const int32 savedKey = stringKey;
    const bool savedRaw = rawText;
    // What this element keeps lies behind the mark and is cut off at the end; the offsets of the
    // outer elements lie before it and stay valid. The early returns restore nothing, because any
    // failure ends the whole parse.
    const size_t mark = kept.size();
    const auto isNamed = [&tag](const char* name) { return std::strcmp(tag.name, name) == 0; };
    const auto attributeIs = [&tag](const char* name) {
        return tag.count == 1 && std::strcmp(tag.attributes[0].name, name) == 0;
    };

    if (inLanguageTable) {
        if (!isNamed("language"))
            return fail("This tag is not supported in that context!");
        if (tag.count != 1)
            return fail("The language tag requires a single key/value pair!");
        if (!attributeIs("key"))
            return fail("This tag doesnt support this attribute name!");
        language = keep(tag.attributes[0].value);
    } else if (inStringTable) {
        if (isNamed("String")) {
            if (stringKey >= 0)
                return fail("The string key is already set!");
            if (tag.count != 1)
                return fail("The string tag requires a single 'key' attribute with value!");
            if (!attributeIs("Key"))
                return fail("The string tag doesn't support this attribute name!");
            stringKey = keep(tag.attributes[0].value);
        } else {
            if (stringKey < 0)
                return fail("You must set the string key first!");
            if (tag.count > 0)
                return fail("Attribute/value pairs are not supported in that context!");
            // So a translation can't contain tags; a '<' in its text has to be escaped.
            if (language >= 0)
                return fail("You haven't finished the previous translation!");
            // The tag name itself is the language code, whatever it is.
            language = keep(tag.name);
            rawText = true;
        }
    } else {
        if (tag.count > 0)
            return fail("This tag doesn't support attributes (or unknown tag)!");
        if (isNamed("LanguageTable"))
            inLanguageTable = true;
        else if (isNamed("StringTable"))
            inStringTable = true;
        else
            return fail("This tag is not supported in that context!");
    }

    bool ok = true;
    // An empty tag has no contents to read, so an empty language element adds no translation.
    if (!tag.empty) {
        if (depth + 1 >= kMaxNesting) {
            ok = fail("The elements are nested too deeply!");
        } else {
            // Copied before going deeper: the contents overwrite the token buffer, and the end tag
            // is compared with this name.
            const int32 openName = keep(tag.name);
            ok = parseLevel(openName, depth + 1) == LevelEnd::Closed;
        }
    }
    inStringTable = savedStringTable;
    inLanguageTable = savedLanguageTable;
    language = savedLanguage;
    stringKey = savedKey;
    rawText = savedRaw;
    kept.resize(mark);
    return ok;
}

// Parses without a translator, so nothing is stored or locked. Returns null when the text parses,
// otherwise the place in data where reading stopped; the report is filled only then.
const char* DictionnaryParser::checkTranslationText(const char* data, int32 length, char* report, int32 reportSize)
{
    DictionnaryParser parser(nullptr, data, length, false);
    ReportWriter writer(report, reportSize);
    if (parser.parse())
        return nullptr;
    const char* stop = parser.position;
    writer.append(parser.errorMessage ? parser.errorMessage : "");
    writer.append("\n\n");
    const char* context = reportContextStart(parser.start, stop);
    writer.append(context, size_t(stop - context));
    writer.append(kReportMarker);
    // The tail is cut at the end of the text, which may be nearer than kReportTail.
    writer.append(stop, size_t(std::min<ptrdiff_t>(kReportTail, parser.end - stop)));
    return data + (stop - parser.start);
}
