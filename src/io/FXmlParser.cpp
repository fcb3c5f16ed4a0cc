/*
 * Reads XML from a stream token by token and turns it into callbacks for start tags, end tags,
 * text and comments. The loop in parse fetches tokens and passes each kind to its handler; the
 * open element names on tagStack, depth and error are members, so a callback may call parse again
 * to read just its own element, and an error left there ends the outer loop too. A component class
 * on top forwards elements and text to a handler interface, which has to be set by open before
 * parse. Static initialisers register the file type and offer the parser and writer as components.
 */
#include "io/FXmlParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "archive/FInterfaceCount.h"
#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "io/FFileType.h"
#include "io/FStream.h"
#include "io/FXmlEntities.h"
#include "io/FXmlWriter.h"

// Constant-initialised, so the ids are ready before any dynamic initialiser runs.
constinit const FUID IXmlParser::iid(0x1E918FA1, 0x96E911D5, 0xBECC00A0, 0xC9A636BC);
constinit const FUID IXmlParser2::iid(0x2537E8B9, 0xF40C4885, 0x8FFD8E5D, 0x5FE6C312);

namespace {

// ---- registration ---------------------------------------------------------

bool registerXmlFileType()
{
    // A function-local static is built on the first call, whatever the order of initialisers
    // between units, and it lives on after the call, so the pointer handed to registerType stays
    // valid.
    static FFileType xmlFileType("XML File", nullptr, "xml", "xml", "text/xml", nullptr);
    FFileType::registerType(&xmlFileType);
    return true;
}

FPreInitializer xmlFileTypeInitializer(registerXmlFileType, "FXmlParser", 0);

// Components get a new object with one reference.
FUnknown* createParserForComponent()
{
    return static_cast<IXmlParser2*>(new FPlugXmlParser);
}

FUnknown* createWriterForComponent()
{
    return static_cast<IXmlWriter*>(new FXmlWriter(nullptr, FXmlWriter::kEscapeValues));
}

void offerXmlParser()
{
    FHostClasses::addClass(IXmlParser::iid, createParserForComponent);
}

void offerXmlParser2()
{
    FHostClasses::addClass(IXmlParser2::iid, createParserForComponent);
}

void offerXmlWriter()
{
    FHostClasses::addClass(IXmlWriter::iid, createWriterForComponent);
}

// Exists for its side effect: initialising it queues the three functions, in this order by the
// comma operators. The classes are added only when those startup functions are run.
const bool xmlOffered =
    (addStartupFunction(offerXmlParser), addStartupFunction(offerXmlParser2), addStartupFunction(offerXmlWriter), true);

// After a '<' inside gathered text: these begin markup, anything else is text.
bool beginsMarkup(char c)
{
    // So in "1 < 2" the '<' is followed by a space and stays text, while in "x<b>" it ends the
    // text.
    return c == '/' || c == '?' || c == '!' || c == '_' || std::isalpha(static_cast<unsigned char>(c));
}

}  // namespace

// ---- construction ---------------------------------------------------------

CmObject* FXmlAttribute::clone() const
{
    return new FXmlAttribute(*this);
}

FXmlParser::FXmlParser(FStream* stream, bool buffered)
    : stream(stream),
      window(new char[static_cast<size_t>(kHistory + (buffered ? kReadBufferSize : 1))]),
      chunkSize(buffered ? kReadBufferSize : 1)
{
    if (stream)
        stream->addRef();
    // The stack owns its names, so those of elements still open when the parser is destroyed are
    // freed with it.
    tagStack.setOwnership(CmContainer::kOwned);
}

FXmlParser::~FXmlParser()
{
    if (stream)
        stream->release();
    // Each pooled attribute still carries the reference it was created with; it is given up here
    // by hand.
    for (int32 i = 0; i < attributePool.getCount(); ++i)
        attributePool.at(i)->release();
    attributePool.removeAll();
}

void FXmlParser::setStream(FStream* newStream)
{
    // The new stream is referenced before the old one is released, so passing the stream already
    // in use cannot destroy it. Bytes read ahead from the old stream are then dropped; depth and
    // tagStack are left alone.
    if (newStream)
        newStream->addRef();
    if (stream)
        stream->release();
    stream = newStream;
    resetWindow();
}

void FXmlParser::resetWindow()
{
    readPosition = 0;
    fillSize = 0;
}

int64 FXmlParser::getStreamPosition() const
{
    if (!stream)
        return 0;
    const int64 position = stream->tell();
    // The stream runs ahead of the parser by the bytes that are buffered but not yet consumed.
    // With tell() at 5000, fillSize 4096 and readPosition 96, 4000 bytes are pending and the
    // parser stands at 1000. A negative answer from tell() is passed on unchanged.
    return position < 0 ? position : position - (fillSize - readPosition);
}

void FXmlParser::syncStream()
{
    if (!stream)
        return;
    const int64 position = getStreamPosition();
    // The bytes read ahead are dropped only once the stream really stands at the parser's
    // position. If the seek fails they stay in the window, so parsing can go on without losing
    // input.
    if (position >= 0 && stream->seek(position, FStreamer::kSeekSet) == position)
        fillSize = readPosition;
}

bool FXmlParser::startElement(const char*, CmArray&, bool, void*)
{
    return true;
}

bool FXmlParser::endElement(const char*, void*)
{
    return true;
}

void FXmlParser::characterData(const char*, int32, void*) {}

void FXmlParser::comment(const char*, void*, bool) {}

const char* FXmlParser::getErrorText() const
{
    switch (error) {
    case kMalformed:
        return "Xml data malformed!";
    case kRefused:
        return "Unexpected tag or invalid attributes!";
    case kUnexpectedEnd:
        return "Unexpected end of file!";
    case kMissingAttributes:
        return "Not enough actual attributes in tag!";
    case kUnexpectedTag:
        return "Unexpected Tag!";
    default:
        return "";
    }
}

void FXmlParser::getErrorLine(FString& text) const
{
    text.format("Line %d", static_cast<int32>(lineCount + 1));
}

const FString& FXmlParser::getCurrentElementName() const
{
    // The answer refers to the entry on the stack, so it is valid only until that element's end
    // tag. During endElement the name is already popped: for "b" inside "a" this answers "a".
    const CmObject* top = tagStack.top();
    return top ? static_cast<const CmString&>(*top) : emptyFString;
}

// ---- the parse loop ---------------------------------------------------------

bool FXmlParser::parse(void* userData)
{
    error = kNoError;
    // A nested call made from startElement begins with its own element already counted. If that is
    // the second level, startDepth is 2, and the matching end tag lowers depth to 1, which is
    // startDepth - 1, so the call returns there. An outermost call starting at 0 never reaches -1,
    // as handleEndTag rejects an end tag without an open element; it ends at the end of input or,
    // with kStopAfterRoot, when depth is back at 0.
    const int32 startDepth = depth;
    // Heap buffers, not stack ones: readers may nest parse once per level.
    std::unique_ptr<char[]> buffers(new char[2 * kTokenSize]);
    char* buffer = buffers.get();
    // Two halves are needed because the tag name must stay intact in the first while the
    // attributes are read into the second.
    char* scratch = buffers.get() + kTokenSize;
    while (error == kNoError) {
        int64 size = kTokenSize;
        switch (nextToken(buffer, size, false)) {
        case Token::End:
            return error == kNoError;
        case Token::StartTag:
            // Skips the '<' that the token begins with.
            handleStartTag(buffer + 1, scratch, userData);
            break;
        case Token::EndTag:
            handleEndTag(buffer, userData);
            if (error == kNoError && (((flags & kStopAfterRoot) && depth == 0) || depth == startDepth - 1))
                return true;
            break;
        case Token::Text:
            handleText(buffer, size, textEndedAtMarkup, userData);
            break;
        case Token::LineEnd:
        case Token::Whitespace:
            break;
        case Token::PIStart:
            handleProcessingInstruction(scratch);
            break;
        case Token::CommentStart:
            scanComment(buffer, userData);
            break;
        case Token::CDataStart:
            skipCData();
            break;
        case Token::DoctypeStart:
            skipDoctype();
            break;
        default:
            error = kMalformed;
            return false;
        }
    }
    return false;
}

bool FXmlParser::skipElement()
{
    callbacksSuppressed = true;
    const bool result = parse(nullptr);
    callbacksSuppressed = false;
    return result;
}

void FXmlParser::handleStartTag(const char* name, char* buffer, void* userData)
{
    CmArray attributes;
    bool isEmpty = false;
    while (error == kNoError) {
        int64 size = kTokenSize;
        const Token token = nextToken(buffer, size, true);
        if (token == Token::EmptyClose) {
            isEmpty = true;
            break;
        }
        if (token == Token::TagClose)
            break;
        if (token == Token::LineEnd || token == Token::Whitespace)
            continue;
        if (token != Token::Attribute || !parseAttribute(buffer, attributes))
            error = kMalformed;
    }
    // The name is pushed before startElement is called, so that a nested parse finds its element
    // open. An empty element is never pushed and gets no endElement call.
    if (error == kNoError && !isEmpty) {
        if (depth >= kMaxDepth) {
            error = kMalformed;
        } else {
            tagStack.push(new CmString(name));
            ++depth;
        }
    }
    // The second test of error comes after the callback: a code set during it, by stop or by a
    // nested parse, is kept instead of being replaced by kRefused.
    if (error == kNoError && !startElement(name, attributes, isEmpty, userData) && error == kNoError)
        error = kRefused;
    // From here on the attribute objects may be refilled for a later tag, so startElement must
    // copy whatever it wants to keep. During the callback they are not in the pool, so a nested
    // parse cannot overwrite them.
    recycle(attributes);
}

// Splits a token of the form name="value", with white space allowed around the '='. The token must
// be NUL-terminated, and its value part is overwritten by the decoding.
bool FXmlParser::parseAttribute(char* token, CmArray& attributes)
{
    int32 nameLength = 0;
    while (token[nameLength] && token[nameLength] != '=' && !isWhite(token[nameLength]))
        ++nameLength;
    if (nameLength > kMaxAttributeName)
        return false;
    char* p = token + nameLength;
    while (isWhite(*p))
        ++p;
    if (*p++ != '=')
        return false;
    while (isWhite(*p))
        ++p;
    const char quote = *p++;
    if (quote != '"' && quote != '\'')
        return false;
    char* value = p;
    // The closing quote is sought before references are decoded, so a quote written as a reference
    // does not end the value: x&quot;y is 8 bytes here and decodes to the 3 bytes x"y. The length
    // limit applies to the undecoded form.
    const char* end = std::strchr(value, quote);
    const auto valueLength = static_cast<int32>(end ? end - value : static_cast<int64>(std::strlen(value)));
    if (valueLength > kMaxAttributeValue)
        return false;
    const int32 decodedLength = decodeEntities(value, valueLength);

    FXmlAttribute* attribute = nullptr;
    // Taken from the end of the pool, and both strings are assigned anew, so nothing of the
    // earlier use remains.
    if (const int32 pooled = attributePool.getCount(); pooled > 0) {
        attribute = static_cast<FXmlAttribute*>(attributePool.at(pooled - 1));
        attributePool.removeAt(pooled - 1);
    } else {
        attribute = new FXmlAttribute;
    }
    attribute->name.assign(token, nameLength);
    attribute->value.assign(value, decodedLength);
    attributes.add(attribute);
    return true;
}

void FXmlParser::recycle(CmArray& attributes)
{
    for (int32 i = 0; i < attributes.getCount(); ++i)
        attributePool.add(attributes.at(i));
    attributes.removeAll();
}

void FXmlParser::handleEndTag(const char* token, void* userData)
{
    // pop hands the stack's reference to this method, which keeps the name alive through
    // endElement and releases it last.
    CmObject* top = depth > 0 ? tagStack.pop() : nullptr;
    if (!top) {
        error = kMalformed;
        return;
    }
    --depth;
    auto* name = static_cast<CmString*>(top);
    // Compared over the open name's length only: "</ab>" closes "a".
    if (name->compareN(token + 2, name->length(), 0) != 0)
        error = kMalformed;
    else if (!callbacksSuppressed && !endElement(name->text(), userData) && error == kNoError)
        error = kRefused;
    top->release();
}

void FXmlParser::handleText(char* buffer, int64 length, bool endedAtMarkup, void* userData)
{
    // The buffer is passed with a length and is not to be read as a NUL-terminated string.
    if (!callbacksSuppressed)
        characterData(buffer, static_cast<int32>(length), userData);
    if (error != kNoError)
        return;
    if (!endedAtMarkup) {
        // The token filled its buffer: the rest of the text comes in blocks.
        int32 filled = 0;
        for (;;) {
            const char c = readChar();
            if (c == 0) {
                error = kUnexpectedEnd;
                return;
            }
            if (c == '<' && beginsMarkup(peekChar())) {
                unreadChar(c);
                break;
            }
            // Blocks are cut at kTokenSize bytes whatever they contain, so a reference such as
            // "&amp;" can be split over two calls; a receiver that decodes has to join the blocks
            // first.
            buffer[filled++] = c;
            if (filled == kTokenSize) {
                if (!callbacksSuppressed)
                    characterData(buffer, filled, userData);
                filled = 0;
                if (error != kNoError)
                    return;
            }
        }
        if (filled > 0 && !callbacksSuppressed)
            characterData(buffer, filled, userData);
    }
    // A call with length 0 marks the end of the text run, telling the receiver that no further
    // block belongs to it.
    if (error == kNoError && !callbacksSuppressed)
        characterData(buffer, 0, userData);
}

void FXmlParser::handleProcessingInstruction(char* buffer)
{
    while (error == kNoError) {
        int64 size = kTokenSize;
        const Token token = nextToken(buffer, size, true);
        if (token == Token::PIClose)
            return;
        // Attributes of the instruction are read and dropped, so an encoding named there has no
        // effect here.
        if (token != Token::Whitespace && token != Token::Attribute)
            error = kMalformed;
    }
}

void FXmlParser::scanComment(char* buffer, void* userData)
{
    const bool deliver = (flags & kDeliverComments) != 0;
    // Leaves room for the NUL that is written behind a full block.
    constexpr int32 kBlock = kTokenSize - 2;
    int32 filled = 0;
    auto collect = [&](char c) {
        if (!deliver)
            return;
        buffer[filled++] = c;
        if (filled == kBlock) {
            buffer[filled] = 0;
            comment(buffer, userData, false);
            filled = 0;
        }
    };
    // Comments nest: each "<!--" inside needs its own "-->". A counter, not
    // recursion, so any depth is safe.
    int64 nesting = 1;
    for (;;) {
        const char c = readChar();
        if (c == 0) {
            error = kUnexpectedEnd;
            return;
        }
        // A '-' not followed by "->" is text, and the bytes after it are
        // read again, so "--->" still closes.
        if (c == '-' && readExpected("->", 2, false)) {
            // In "<!-- a <!-- b --> c -->" nesting goes 1, 2, 1, 0. The inner delimiters are not
            // collected, so the delivered text is " a  b  c ".
            if (--nesting == 0)
                break;
            continue;
        }
        if (c == '<' && readExpected("!--", 3, false)) {
            ++nesting;
            continue;
        }
        if (isLineEnd(c))
            consumeLineEnd(c);
        collect(c);
    }
    // The remainder goes out with true as the last piece; an empty comment causes no call.
    if (filled > 0) {
        buffer[filled] = 0;
        comment(buffer, userData, true);
    }
}

void FXmlParser::skipCData()
{
    // Counts the run of ']' just before the current byte. "]]]>" closes with a count of 3, whereas
    // in "]>" the count is 1, so the '>' resets it and scanning goes on. The content is discarded,
    // not delivered as text.
    int32 brackets = 0;
    for (;;) {
        const char c = readChar();
        if (c == 0) {
            error = kUnexpectedEnd;
            return;
        }
        if (c == ']') {
            ++brackets;
            continue;
        }
        if (c == '>' && brackets >= 2)
            return;
        brackets = 0;
        if (isLineEnd(c))
            consumeLineEnd(c);
    }
}

void FXmlParser::skipDoctype()
{
    bool quoted = false;
    bool inSubset = false;
    for (;;) {
        const char c = readChar();
        if (c == 0) {
            error = kUnexpectedEnd;
            return;
        }
        // Tested before the quote state, so line ends inside quoted text are consumed the same way
        // as elsewhere. In a declaration like <!DOCTYPE a [<!ENTITY b "x>y">]> the first '>' is
        // quoted and the second lies in the subset; only the last one ends the scan.
        if (isLineEnd(c))
            consumeLineEnd(c);
        else if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '[')
            inSubset = true;
        else if (c == ']')
            inSubset = false;
        else if (c == '>' && !inSubset)
            return;
    }
}

// ---- the component face -----------------------------------------------------

FPlugXmlParser::FPlugXmlParser() : FXmlParser(nullptr, true)
{
    incrementInstanceCount();
}

FPlugXmlParser::~FPlugXmlParser()
{
    decrementInstanceCount();
}

bool FPlugXmlParser::startElement(const char* name, CmArray& attributes, bool isEmpty, void* userData)
{
    const int32 count = attributes.getCount();
    // The arrays below have a fixed size, so a tag with more attributes is refused, which parse
    // reports as kRefused.
    if (!handler || count > kMaxHandlerAttributes)
        return false;
    const char* names[kMaxHandlerAttributes];
    const char* values[kMaxHandlerAttributes];
    for (int32 i = 0; i < count; ++i) {
        const auto* attribute = static_cast<const FXmlAttribute*>(attributes.at(i));
        // These pointers lead into the pooled attributes and hold only for the duration of the
        // handler's call.
        names[i] = attribute->name.text();
        values[i] = attribute->value.text();
    }
    return handler->startElement(this, name, count, names, values, isEmpty, userData);
}

bool FPlugXmlParser::endElement(const char* name, void* userData)
{
    return handler && handler->endElement(this, name, userData);
}

void FPlugXmlParser::characterData(const char* text, int32 length, void* userData)
{
    if (handler)
        handler->characterData(this, text, length, userData);
}

int32 FPlugXmlParser::open(FUnknown* object, IXmlParserHandler* newHandler)
{
    // While a handler is set, a further open changes nothing and answers kResultFalse.
    if (handler)
        return kResultFalse;
    handler = newHandler;
    void* behind = nullptr;
    if (!object || object->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return kInvalidArgument;
    auto* framework = static_cast<CmObject*>(behind);
    // The void pointer carries no type, so the class is checked before the cast to FStream;
    // setStream then takes the parser's own reference.
    if (!framework->isKindOf("FStream"))
        return kInvalidArgument;
    setStream(static_cast<FStream*>(framework));
    return kResultOk;
}

int32 FPlugXmlParser::parse(void* userData)
{
    if (!handler)
        return kNoHandler;
    return FXmlParser::parse(userData) ? kResultOk : kResultFalse;
}

int32 FPlugXmlParser::stop(int32 reason)
{
    if (!handler)
        return kNoHandler;
    // Takes effect when the running loop next tests error, so it is meant to be called from a
    // handler callback. Called before parse it is lost, because parse clears error on entry.
    setError(reason == 1 ? kRefused : kMalformed);
    return kResultOk;
}

int32 FPlugXmlParser::getCurrentElement(const char** name)
{
    if (name)
        *name = getCurrentElementName().text();
    return kResultOk;
}

void FPlugXmlParser::setWhitespaceAsText(bool on)
{
    setFlags(on ? (getFlags() | kWhitespaceAsText) : (getFlags() & ~kWhitespaceAsText));
}

void FPlugXmlParser::setStopAfterRoot()
{
    setFlags(getFlags() | kStopAfterRoot);
}

int32 FPlugXmlParser::syncStreamPosition()
{
    syncStream();
    return kResultOk;
}

int32 FPlugXmlParser::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid || !(FUnknown::iid.equals(iid) || IXmlParser::iid.equals(iid) || IXmlParser2::iid.equals(iid)))
        return -1;
    // One pointer serves all three ids, so IXmlParser2 has to keep the other two as its bases. The
    // cast matters: a void pointer cannot be adjusted later, so it must already point at the
    // interface part of the object.
    addRef();
    *obj = static_cast<IXmlParser2*>(this);
    return 0;
}

int32 FPlugXmlParser::addRef()
{
    return ++refCount;
}

int32 FPlugXmlParser::release()
{
    // The object is gone after the delete, so the final answer is a constant and not refCount.
    if (--refCount > 0)
        return refCount;
    delete this;
    return 0;
}
