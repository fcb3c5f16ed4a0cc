#pragma once
#include <memory>
#include <string>

#include "core/FTypes.h"

class UTranslator;

// The reader of translation texts ("translation.xml", the translation files
// a skin names, components' translation resources): a small XML-like byte
// format with rules of its own. A document holds LanguageTable elements
// (language elements, attribute key, content: the language's name) and
// StringTable elements (String elements, attribute Key: the English source
// text, holding one element per language named by its code whose content is
// the translation). No entity references; backslash escapes; texts of every
// language but "jp" are converted from Windows code page 1252 to Mac Roman.
// The parser works in one pass over the bytes in memory without a tree: one
// token buffer of kTokenSize bytes per parse holds each start tag, text,
// comment or instruction, and only what the translator keeps is copied into
// its pool. Elements nest at most kMaxNesting levels; a document nested
// deeper is refused. Without a target it only checks the text. One parse on
// one thread; the target's lock is held while it parses.
class DictionnaryParser
{
public:
    static constexpr int32 kTokenSize = 32000;
    static constexpr int32 kMaxAttributes = 8;
    // Real documents nest three levels (StringTable, String, translation).
    static constexpr int32 kMaxNesting = 32;
    // The report of checkTranslationText shows this much of the input after
    // the stopping point.
    static constexpr int32 kReportTail = 200;

    // The text ends at length bytes or at its first NUL.
    DictionnaryParser(UTranslator* target, const char* data, int32 length, bool collectLanguages);
    virtual ~DictionnaryParser();
    DictionnaryParser(const DictionnaryParser&) = delete;
    DictionnaryParser& operator=(const DictionnaryParser&) = delete;

    // Scans the whole input; true when it parsed to its end.
    bool parse();
    // The fixed message of the error that ended the parse, null when none
    // (a text that ended inside an element fails without one).
    const char* getErrorMessage() const { return errorMessage; }
    // Where the parse stopped, as an offset into the data.
    int32 getStopOffset() const { return int32(position - start); }

    // Parses without a target: null when the text is valid, otherwise the
    // position in data where parsing stopped, with the error report (the
    // message, the lines before the stopping point, a marker and what
    // follows) written into report, cut to reportSize bytes with its NUL.
    static const char* checkTranslationText(const char* data, int32 length, char* report, int32 reportSize);

protected:
    // Moves to the next byte; the current byte becomes 0 at the end.
    virtual void advance();

private:
    struct Attribute
    {
        const char* name;
        const char* value;
    };
    struct StartTag
    {
        const char* name = nullptr;
        Attribute attributes[kMaxAttributes] = {};
        int32 count = 0;
        bool empty = false;
    };
    enum class LevelEnd
    {
        Closed,     // the open element's end tag
        InputEnd,   // the end of the input (or a text too long for the buffer)
        Error,
    };

    LevelEnd parseLevel(int32 openName, int32 depth);
    bool handleText(const char* text);
    bool handleStartTag(const StartTag& tag, int32 depth);
    // Each writes its token at out (moved past its NUL) before limit.
    bool readName(char*& out, const char* limit);
    bool readAttributeValue(char*& out, const char* limit);
    bool readStartTag(StartTag& tag);
    // False when the text does not fit the token buffer: the level then
    // ends as at the end of the input.
    bool readText(const char*& text);
    // From the opener (openerLength bytes at position) to past the closer;
    // the body is read through the token buffer, so it must fit.
    bool skipDelimited(size_t openerLength, const char* closer, const char* tooLong, const char* notClosed);
    void skipWhitespace();
    bool fail(const char* message);
    bool isRawLanguageJapanese() const;
    // Keeps a text while its element is open (the token buffer is reused)
    // and answers its offset in kept.
    int32 keep(const char* text);
    const char* keptText(int32 offset) const { return offset < 0 ? nullptr : kept.data() + offset; }

    UTranslator* target;
    const char* start;
    const char* end;
    const char* position;
    const char* errorMessage = nullptr;
    signed char current = 0;
    bool inStringTable = false;
    bool inLanguageTable = false;
    // Offsets into kept, -1 for none: the language in effect (the key of
    // the open language element or the name of the open translation
    // element) and the Key of the open String element.
    int32 language = -1;
    int32 stringKey = -1;
    bool rawText = false;
    bool collectLanguages;
    std::unique_ptr<char[]> token;  // kTokenSize bytes
    std::string kept;  // open names, keys and languages of the open levels
};
