#pragma once
#include <memory>

#include "containers/CmArray.h"
#include "containers/CmStack.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FUnknown.h"

class FStream;
class IXmlParser2;

// One attribute of a start tag: its name and its value (entities decoded).
// The parser lends these to startElement and recycles them afterwards, so a
// reader that keeps one keeps a clone. One thread at a time.
class FXmlAttribute : public CmObject
{
    CM_CLASS(FXmlAttribute, CmObject)

public:
    FXmlAttribute() = default;
    FXmlAttribute(const char* name, const char* value) : name(name), value(value) {}
    FXmlAttribute(const FXmlAttribute& other) : CmObject(other), name(other.name), value(other.value) {}

    FString name;
    FString value;
};

// The framework's XML reader: pulls 8-bit (Mac Roman) text from an FStream
// and calls startElement, endElement, characterData and comment on itself;
// readers of particular documents subclass it and override them. It does not
// validate: an element whose content begins with text takes everything up to
// its end tag as raw text, character data arrives undecoded (FXmlTextDecoder
// decodes it), attribute values arrive decoded. parse returns false on the
// first error; getErrorText and getErrorLine then tell what and where.
// Nesting deeper than kMaxDepth open elements is refused as malformed, so a
// hostile document cannot grow the tag stack (or a reader that recurses per
// element) without bound. A callback may call parse again to hand an
// element's content to a nested routine. No locks: one thread at a time.
class FXmlParser
{
public:
    enum Error : int32
    {
        kNoError = 0,
        kMalformed = 1,
        kRefused = 2,
        kUnexpectedEnd = 3,
        kMissingAttributes = 4,  // set by readers
        kUnexpectedTag = 5       // set by readers
    };

    // Option bits, set by subclasses.
    static constexpr uint32 kDeliverComments = 0x01;
    static constexpr uint32 kWhitespaceAsText = 0x08;
    static constexpr uint32 kStopAfterRoot = 0x10;

    static constexpr int32 kReadBufferSize = 2048;
    // Tokens, text blocks and comment blocks are built in a buffer this size.
    static constexpr int32 kTokenSize = 4096;
    static constexpr int32 kMaxAttributeName = 47;
    static constexpr int32 kMaxAttributeValue = 2047;
    // Real documents (settings, skins, key commands) nest a few dozen levels;
    // readers that parse each element's content in a nested call recurse
    // once per level, and this many frames stay well inside a thread's stack.
    static constexpr int32 kMaxDepth = 256;

    // Takes a reference on stream (which may be null). An unbuffered parser
    // reads the stream one byte at a time.
    explicit FXmlParser(FStream* stream, bool buffered = true);
    FXmlParser(const FXmlParser&) = delete;
    FXmlParser& operator=(const FXmlParser&) = delete;
    virtual ~FXmlParser();

    virtual bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* userData);
    virtual bool endElement(const char* name, void* userData);
    // text is not NUL-terminated; a call with length 0 ends a run of text.
    virtual void characterData(const char* text, int32 length, void* userData);
    // text is NUL-terminated; isFinal false: more of the same comment follows.
    virtual void comment(const char* text, void* userData, bool isFinal);

    // Releases the current stream and takes a reference on the new one.
    void setStream(FStream* stream);
    FStream* getStream() const { return stream; }
    // The stream offset of the next byte the parser will consume.
    int64 getStreamPosition() const;
    // Seeks the stream to getStreamPosition, so that its owner can go on
    // reading right after the parsed part; the bytes read ahead are dropped,
    // so a later parse reads on from the stream and sees none twice.
    void syncStream();

    // Parses until the data ends, the element that was innermost at the call
    // closes, or an error. True when no error was set. Open elements at the
    // end of the data are not an error; they stay on the tag stack.
    bool parse(void* userData);
    // parse with endElement and characterData suppressed: skips the rest of
    // the innermost open element.
    bool skipElement();

    int32 getError() const { return error; }
    const char* getErrorText() const;
    // "Line %d": the line of the last line end counted, from 1.
    void getErrorLine(FString& text) const;
    uint32 getLineCount() const { return lineCount; }
    // The innermost open element's name, or an empty string.
    const FString& getCurrentElementName() const;
    int32 getDepth() const { return depth; }

    uint32 getFlags() const { return flags; }

protected:
    void setFlags(uint32 value) { flags = value; }
    void setError(int32 code) { error = code; }

private:
    enum class Token
    {
        End,
        Malformed,
        Whitespace,
        LineEnd,
        EmptyClose,    // "/>"
        PIClose,       // "?>"
        TagClose,      // ">"
        Attribute,     // name="value"
        EndTag,        // "</name>"
        PIStart,       // "<?target"
        CommentStart,  // "<!--"
        CDataStart,    // "<![CDATA["
        DoctypeStart,  // "<!DOCTYPE"
        StartTag,      // "<name"
        Text
    };

    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
    static bool isWhite(char c) { return isBlank(c) || isLineEnd(c); }

    // Bytes (FXmlParserTokens.cpp). A byte 0 is never consumed: it reads
    // as the end of the data from then on, like the stream's end, so
    // stepping back after it never lands on the wrong byte.
    char readChar()
    {
        if (readPosition >= fillSize && !refill())
            return 0;
        const char c = window[readPosition];
        if (c)
            ++readPosition;
        return c;
    }
    char peekChar() { return readPosition < fillSize || refill() ? window[readPosition] : 0; }
    void unreadChar(char c);
    bool refill();
    void resetWindow();

    // Tokens (FXmlParserTokens.cpp).
    Token nextToken(char* buffer, int64& size, bool tagMode);
    Token readTagToken(char c, char* buffer, int64 size);
    Token readAttributeToken(char c, char* buffer, int64 size);
    Token readMarkupToken(char* buffer, int64 size);
    Token readTextToken(char c, char* buffer, int64& size);
    bool readExpected(const char* expected, int32 length, bool giveBack);
    bool atInnermostEndTag();
    void consumeLineEnd(char c);

    // Constructs.
    bool handleToken(Token token, char* buffer, int64 size, void* userData, int32 startDepth);
    void handleStartTag(const char* name, char* buffer, void* userData);
    bool parseAttribute(char* token, CmArray& attributes);
    void handleEndTag(const char* token, void* userData);
    void handleText(char* buffer, int64 length, bool endedAtMarkup, void* userData);
    void handleProcessingInstruction(char* buffer);
    void scanComment(char* buffer, void* userData);
    void skipCData();
    void skipDoctype();
    void recycle(CmArray& attributes);

    FStream* stream = nullptr;
    uint32 lineCount = 0;
    bool callbacksSuppressed = false;
    int32 error = kNoError;
    uint32 flags = 0;
    int32 depth = 0;
    bool textEndedAtMarkup = false;  // how the last text token ended
    // The read window: bytes already consumed that may still be unread
    // (up to kHistory of them), then the unconsumed bytes of the last read.
    std::unique_ptr<char[]> window;
    int32 chunkSize;
    int32 readPosition = 0;
    int32 fillSize = 0;
    CmStack tagStack;      // owns CmString names, innermost on top
    CmArray attributePool;  // FXmlAttribute objects for reuse; released here

    static constexpr int32 kHistory = kTokenSize + 16;
};

// The parser's callbacks as a component implements them (not an FUnknown).
// parser is the face of the parser that calls; names and values are count
// NUL-terminated strings; userData is what was given to parse.
class IXmlParserHandler
{
public:
    virtual bool startElement(IXmlParser2* parser, const char* name, int32 count, const char** names,
                              const char** values, bool isEmpty, void* userData) = 0;
    virtual bool endElement(IXmlParser2* parser, const char* name, void* userData) = 0;
    virtual void characterData(IXmlParser2* parser, const char* text, int32 length, void* userData) = 0;

protected:
    ~IXmlParserHandler() = default;
};

// The XML parser as components see it. Results: 0 success, 1 failure,
// 2 (open) a stream that is not a framework stream, 5 no handler set yet.
// open once with a stream and the handler (which is kept for good), then
// parse; stop (reason 1: a refused tag) ends the parse after the current
// token. One thread at a time.
class IXmlParser : public FUnknown
{
public:
    enum Result : int32
    {
        kResultOk = 0,
        kResultFalse = 1,
        kInvalidArgument = 2,
        kNoHandler = 5
    };

    virtual int32 open(FUnknown* stream, IXmlParserHandler* handler) = 0;
    virtual int32 parse(void* userData) = 0;
    virtual int32 stop(int32 reason) = 0;
    virtual int32 getCurrentElement(const char** name) = 0;

    static const FUID iid;

protected:
    ~IXmlParser() = default;
};

// Adds: spaces and tabs as text, stopping when the root element closes, and
// moving the stream to just after the parsed part.
class IXmlParser2 : public IXmlParser
{
public:
    virtual void setWhitespaceAsText(bool on) = 0;
    virtual void setStopAfterRoot() = 0;
    virtual int32 syncStreamPosition() = 0;

    static const FUID iid;

protected:
    ~IXmlParser2() = default;
};

// The parser offered to components (host class IXmlParser or IXmlParser2):
// forwards the callbacks to the component's handler; comments are not
// forwarded, and a tag of more than kMaxHandlerAttributes attributes is
// refused. Its reference count starts at 1 and is not atomic: one thread.
class FPlugXmlParser : public FXmlParser, public IXmlParser2
{
public:
    static constexpr int32 kMaxHandlerAttributes = 50;

    FPlugXmlParser();
    ~FPlugXmlParser() override;

    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* userData) override;
    bool endElement(const char* name, void* userData) override;
    void characterData(const char* text, int32 length, void* userData) override;

    int32 open(FUnknown* stream, IXmlParserHandler* handler) override;
    int32 parse(void* userData) override;
    int32 stop(int32 reason) override;
    int32 getCurrentElement(const char** name) override;
    void setWhitespaceAsText(bool on) override;
    void setStopAfterRoot() override;
    int32 syncStreamPosition() override;
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

private:
    int32 refCount = 1;
    IXmlParserHandler* handler = nullptr;
};
