/*
 * Runs documents through FXmlParser and compares the whole log of callbacks, the error code, the
 * error line and the depth. Most tests go through parseDocument, which wraps the text in a stream,
 * parses it with a RecordingParser and returns copies of the results, as parser and stream are
 * gone by then. One table of documents runs over three kinds of input, so the outcome cannot
 * depend on how the bytes arrive. Later tests steer the parser from inside its callbacks or use it
 * as a component, where results are numbers and a RecordingHandler takes the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/FInterfaceCount.h"
#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "io/FXmlParser.h"
#include "io/FXmlWriter.h"
#include "io/ScriptedStream.h"

namespace {

// Logs every callback as one word: S(name) or S(name/) with [n=v] per
// attribute, E(name), T(text) with T() for the end of a run, C(text) with
// C(text|) for a final comment block.
class RecordingParser : public FXmlParser
{
public:
    explicit RecordingParser(FStream* stream, bool buffered = true, uint32 options = 0) : FXmlParser(stream, buffered)
    {
        setFlags(options);
    }

    // Logs first and acts afterwards, so a refused element still shows in the log. Returning false
    // refuses the element; a name in nestInto starts a second parse from inside this callback.
    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void*) override
    {
        log += std::string("S(") + name + (isEmpty ? "/)" : ")");
        for (int32 i = 0; i < attributes.getCount(); ++i) {
            const auto* attribute = static_cast<const FXmlAttribute*>(attributes.at(i));
            log += std::string("[") + attribute->name.text() + "=" + attribute->value.text() + "]";
        }
        log += " ";
        // Element names are not empty, so the default empty text refuses nothing. The same holds
        // for nestInto.
        if (refuse == name)
            return false;
        if (nestInto == name) {
            // Reads on from just behind this start tag with the same stream and the same log. What
            // the inner parse finds therefore stands before nested-done.
            const bool nested = parse(nullptr);
            log += nested ? "nested-done " : "nested-failed ";
        }
        return true;
    }
    bool endElement(const char* name, void*) override
    {
        log += std::string("E(") + name + ") ";
        return true;
    }
    // Goes by the length and does not count on a terminator. A length of 0 marks the end of a run
    // and is logged as T().
    void characterData(const char* text, int32 length, void*) override
    {
        log += "T(" + std::string(text, static_cast<size_t>(length)) + ") ";
    }
    void comment(const char* text, void*, bool isFinal) override
    {
        log += std::string("C(") + text + (isFinal ? "|) " : ") ");
    }

    using FXmlParser::setFlags;

    // Grows over several parse calls and is not cleared between them.
    std::string log;
    // Name of the element to refuse, empty for none.
    std::string refuse;
    // Name of the element whose callback parses its own content, empty for none.
    std::string nestInto;
};

// Writing leaves the stream at its end, so without the rewind a parser would find no data. False
// keeps a terminator out of the document.
void setText(FMemoryStream& stream, const std::string& text)
{
    stream.writeString(text.c_str(), false);
    stream.rewind();
}

// The caller owns the stream and releases it.
FMemoryStream* streamWith(const std::string& text)
{
    auto* stream = new FMemoryStream;
    setText(*stream, text);
    return stream;
}

// What remains of a parse once its parser is gone; the texts are copies. Line and depth are filled
// after a clean parse too, not just after an error.
struct Outcome
{
    bool ok;
    int32 error;
    std::string log;
    std::string line;
    int32 depth;
};

// Buffered and Unbuffered differ in the parser's own read buffer. ShortReads keeps that buffer but
// gives it a stream that hands out little at a time.
enum class Source
{
    Buffered,
    Unbuffered,
    ShortReads
};

// The stream reads the caller's text in place where it can, which works because the document
// outlives the parser in here.
Outcome parseDocument(const std::string& document, uint32 options = 0, Source source = Source::Buffered)
{
    FStream* stream = nullptr;
    if (source == Source::ShortReads) {
        auto* scripted = new ScriptedStream(std::vector<uint8>(document.begin(), document.end()));
        // With at most 3 bytes per read, even <a/> with its 4 bytes is split, so the parser must
        // carry its state from one read to the next.
        scripted->maxChunk = 3;
        stream = scripted;
    } else {
        // The size is passed along, so a zero byte inside the document reaches the parser instead
        // of ending the text early. The cast drops const only to fit the constructor; the parser
        // just reads.
        stream = new FMemoryStream(const_cast<char*>(document.data()), static_cast<int32>(document.size()));
    }
    RecordingParser parser(stream, source != Source::Unbuffered, options);
    // The parser holds its own reference, so the stream lives on until the parser is destroyed at
    // the end of the function.
    stream->release();
    Outcome outcome;
    outcome.ok = parser.parse(nullptr);
    outcome.error = parser.getError();
    outcome.log = parser.log;
    FString line;
    parser.getErrorLine(line);
    outcome.line = line.text();
    outcome.depth = parser.getDepth();
    return outcome;
}

struct Case
{
    const char* title;
    // A std::string built with an explicit length can hold a zero byte: the text with <a/>, zero
    // and <b/> has 4 + 1 + 4 = 9 bytes.
    std::string document;
    uint32 options;
    int32 error;
    const char* log;
};

// Built on the first call and then shared, as the test walks through the table once per source.
const std::vector<Case>& documentCases()
{
    using P = FXmlParser;
    // Text right after a start tag runs raw to that element's end tag, so <b>y</b> behind an x
    // arrives as plain text; behind a skipped blank, the same <b> is an element. An end tag is
    // compared only over the length of the open name, so </ab> closes a. A start tag is reported
    // once it is complete, which is why truncated tags leave an empty log. Elements still open at
    // the end are no error, while an unclosed comment, CDATA section or doctype gives 3.
    static const std::vector<Case> cases = {
        {"empty child", "<a><b/></a>", 0, 0, "S(a) S(b/) E(a) "},
        {"text first: raw to the end tag", "<a>x<b>y</b></a>", 0, 0, "S(a) T(x<b>y</b>) T() E(a) "},
        {"whitespace skipped", "<a> <b>y</b></a>", 0, 0, "S(a) S(b) T(y) T() E(b) E(a) "},
        {"whitespace as text", "<a> <b>y</b></a>", P::kWhitespaceAsText, 0, "S(a) T( <b>y</b>) T() E(a) "},
        {"whitespace as text: space in a tag", "<a x='1'>", P::kWhitespaceAsText, 1, ""},
        {"whitespace as text: plain tags", "<a><b/></a>", P::kWhitespaceAsText, 0, "S(a) S(b/) E(a) "},
        {"text before the first element", "hi<a/>", 0, 0, "T(hi) T() S(a/) "},
        {"top-level text at the end is dropped", "<a/>tail", 0, 0, "S(a/) "},
        {"attributes decoded", "<a x = 'one' y=\"v&amp;2\" z='&#x41;&#65;' w='&#0;&#256;&foo;&amp'/>", 0, 0,
         "S(a/)[x=one][y=v&2][z=AA][w=&#0;&#256;&foo;&amp] "},
        {"attribute over lines", "<a\r\n x\r\n=\r\n'1'\r\n/>", 0, 0, "S(a/)[x=1] "},
        {"attribute without '='", "<a x>more text without any equals", 0, 1, ""},
        {"attribute without quote", "<a x=1>", 0, 1, ""},
        {"end tag with space", "<a></a >", 0, 1, "S(a) "},
        {"end tag matched over the open name", "<a></ab>", 0, 0, "S(a) E(a) "},
        {"end tag of another element", "<a></b>", 0, 1, "S(a) "},
        {"end tag with nothing open", "</a>", 0, 1, ""},
        {"open elements at the end", "<a><b>", 0, 0, "S(a) S(b) "},
        {"nested comment skipped", "<!-- a <!-- b --> c --><a/>", 0, 0, "S(a/) "},
        {"nested comment delivered", "<!-- a <!-- b --> c -->", P::kDeliverComments, 0, "C( a  b  c |) "},
        {"comment with dashes and '<'", "<!-- x-y <z -->", P::kDeliverComments, 0, "C( x-y <z |) "},
        {"comment closed by --->", "<!-- x ---><a/>", P::kDeliverComments, 0, "C( x -|) S(a/) "},
        {"empty comment", "<!----><a/>", P::kDeliverComments, 0, "S(a/) "},
        {"CDATA skipped", "<![CDATA[<x>]]>", 0, 0, ""},
        {"CDATA closed by ]]]>", "<a><![CDATA[x]]]></a>", 0, 0, "S(a) E(a) "},
        {"declaration passed over", "<?xml version='1.0'?><a/>", 0, 0, "S(a/) "},
        {"declaration with a line end", "<?xml version='1.0'\n?><a/>", 0, 1, ""},
        {"doctype with subset and quotes", "<!DOCTYPE x [ <!ENTITY y \"a>b\"> ]><a/>", 0, 0, "S(a/) "},
        {"byte 0 ends the data", std::string("<a/>\0<b/>", 9), 0, 0, "S(a/) "},
        {"byte 0 inside a text", std::string("<a>x\0y</a>", 10), 0, 0, "S(a) "},
        {"unclosed comment", "<a><!-- x", 0, 3, "S(a) "},
        {"unclosed CDATA", "<![CDATA[x", 0, 3, ""},
        {"unclosed doctype", "<!DOCTYPE x [ > ", 0, 3, ""},
        {"'<!' followed by other", "<!x>", 0, 1, ""},
        {"truncated start tag", "<a x='1'", 0, 1, ""},
        {"truncated start tag name", "<a", 0, 1, ""},
        {"truncated end tag", "<a></a", 0, 1, "S(a) "},
        {"truncated attribute value", "<a x='1", 0, 1, ""},
        {"text left open is dropped", "<a>never closed", 0, 0, "S(a) "},
        {"empty-close needs '>'", "<a /x>", 0, 1, ""},
    };
    return cases;
}

TEST(FXmlParserTest, DocumentsGiveTheirCallbacksAndErrors)
{
    // All three sources must give the same log and error for a document, so an expectation is
    // written just once.
    for (const Source source : {Source::Buffered, Source::Unbuffered, Source::ShortReads}) {
        for (const Case& c : documentCases()) {
            const Outcome outcome = parseDocument(c.document, c.options, source);
            SCOPED_TRACE(std::string(c.title) + " / source " + std::to_string(static_cast<int>(source)));
            EXPECT_EQ(outcome.error, c.error);
            EXPECT_EQ(outcome.ok, c.error == 0);
            EXPECT_EQ(outcome.log, c.log);
        }
    }
}

TEST(FXmlParserTest, ErrorTextsFollowTheCodes)
{
    struct Text
    {
        int32 code;
        const char* text;
    };
    // Codes from 1 to 5 have a text. Anything outside, here 6 and -1, gives an empty one and must
    // not read past the list.
    const Text texts[] = {{0, ""},
                          {1, "Xml data malformed!"},
                          {2, "Unexpected tag or invalid attributes!"},
                          {3, "Unexpected end of file!"},
                          {4, "Not enough actual attributes in tag!"},
                          {5, "Unexpected Tag!"},
                          {6, ""},
                          {-1, ""}};
    // Opens setError to the test, so codes can be set without a document that causes them. No
    // stream is needed, as nothing is parsed.
    class CodeParser : public FXmlParser
    {
    public:
        CodeParser() : FXmlParser(nullptr) {}
        using FXmlParser::setError;
    };
    CodeParser parser;
    for (const Text& t : texts) {
        parser.setError(t.code);
        EXPECT_STREQ(parser.getErrorText(), t.text) << t.code;
    }
}

TEST(FXmlParserTest, AttributesAreNamedObjectsThatCloneTheirTexts)
{
    FXmlAttribute attribute("x", "1");
    EXPECT_STREQ(attribute.getClassName(), "FXmlAttribute");
    // isA asks for the exact class, isKindOf accepts a base class as well.
    EXPECT_TRUE(attribute.isA("FXmlAttribute"));
    EXPECT_FALSE(attribute.isA("CmObject"));
    EXPECT_TRUE(attribute.isKindOf("CmObject"));
    auto* copy = static_cast<FXmlAttribute*>(attribute.clone());
    // Changed after cloning: the copy keeps 1, so it has a text of its own.
    attribute.value = "2";
    EXPECT_STREQ(copy->name.text(), "x");
    EXPECT_STREQ(copy->value.text(), "1");
    copy->release();
}

TEST(FXmlParserTest, AttributeLimits)
{
    struct Limit
    {
        std::string document;
        int32 error;
    };
    // The longest name has 47 bytes and the longest value 2047; one more gives error 1. The entity
    // in the last two rows takes 5 bytes as written: 2042 + 5 is 2047 and passes, 2043 + 5 is 2048
    // and fails, although it would decode to only 2044.
    const Limit limits[] = {
        {"<a " + std::string(47, 'n') + "='1'/>", 0},
        {"<a " + std::string(48, 'n') + "='1'/>", 1},
        {"<a x='" + std::string(2047, 'v') + "'/>", 0},
        {"<a x='" + std::string(2048, 'v') + "'/>", 1},
        // The limit holds for the value as written, not as decoded.
        {"<a x='" + std::string(2042, 'v') + "&amp;'/>", 0},
        {"<a x='" + std::string(2043, 'v') + "&amp;'/>", 1},
    };
    // A failure prints the size, because the documents themselves are too long to read.
    for (const Limit& limit : limits)
        EXPECT_EQ(parseDocument(limit.document).error, limit.error) << limit.document.size();
}

TEST(FXmlParserTest, ErrorLinesCountLineEndsOutsideText)
{
    // CR LF and LF CR count once, a lone CR or LF once each.
    EXPECT_EQ(parseDocument("<a>\r\n<b>\n\r</c>").line, "Line 3");
    EXPECT_EQ(parseDocument("<a>\r\r<b>\n\n</c>").line, "Line 5");
    // Comments, CDATA and declarations count their line ends too.
    EXPECT_EQ(parseDocument("<!--\n\n--><![CDATA[\n]]><!DOCTYPE x\n><a></b>").line, "Line 5");
    // Line ends inside a text are not counted.
    const Outcome outcome = parseDocument("<a>\nx\ny\n</a></b>");
    EXPECT_EQ(outcome.error, 1);
    EXPECT_EQ(outcome.line, "Line 2");
    // A clean parse leaves the count at the last line.
    EXPECT_EQ(parseDocument("<a>\n</a>\n").line, "Line 3");
}

TEST(FXmlParserTest, LongTextArrivesInBlocksAndEndsWithAnEmptyCall)
{
    const std::string text(5000, 'x');
    const Outcome outcome = parseDocument("<a>" + text + "</a>");
    EXPECT_TRUE(outcome.ok);
    // Text arrives in blocks of 4096: 5000 bytes come as 4096 and 904, and the empty call then
    // tells the reader that the run is complete. A reader therefore has to join blocks until that
    // call.
    EXPECT_EQ(outcome.log, "S(a) T(" + text.substr(0, 4096) + ") T(" + text.substr(4096) + ") T() E(a) ");
    // Text gathered past the first block must be closed.
    EXPECT_EQ(parseDocument("<a>" + text).error, 3);
    // Inside gathered text only '<' before '/', '?', '!', '_' or a letter is markup.
    const Outcome mixed = parseDocument("<a>" + text + "<1</a>");
    EXPECT_EQ(mixed.log, "S(a) T(" + text.substr(0, 4096) + ") T(" + text.substr(4096) + "<1) T() E(a) ");
}

TEST(FXmlParserTest, DepthIsLimited)
{
    // Each tag is followed by a line end, so the element at depth n stands on line n and the error
    // line tells which tag was refused.
    auto nested = [](int32 levels) {
        std::string document;
        for (int32 i = 0; i < levels; ++i)
            document += "<e>\n";
        return document;
    };
    const Outcome deepest = parseDocument(nested(FXmlParser::kMaxDepth));
    // The elements are left open, which is no error at the end of the data, so exactly kMaxDepth
    // levels still pass.
    EXPECT_TRUE(deepest.ok);
    EXPECT_EQ(deepest.depth, FXmlParser::kMaxDepth);

    const Outcome tooDeep = parseDocument(nested(FXmlParser::kMaxDepth + 1));
    EXPECT_EQ(tooDeep.error, 1);
    // The tag that goes too far is refused before it is opened, so the depth stays at the limit.
    EXPECT_EQ(tooDeep.depth, FXmlParser::kMaxDepth);
    EXPECT_EQ(tooDeep.line, "Line " + std::to_string(FXmlParser::kMaxDepth + 1));

    // A hostile document stops at the limit, whatever its size.
    EXPECT_EQ(parseDocument(nested(200000)).error, 1);
}

// The fixtures lie beside the tests: tests/data/xml.
std::string dataFolder()
{
    // The folder comes from the build as a macro, so the tests do not depend on the directory they
    // are started in.
    return std::string(TW_TEST_DATA_DIR) + "/xml/";
}

TEST(FXmlParserTest, HostileFixturesFailCleanly)
{
    struct Fixture
    {
        const char* file;
        int32 error;
        const char* line;
    };
    const Fixture fixtures[] = {
        {"truncated-settings.xml", 1, "Line 5"},
        {"unclosed-comment.xml", 3, "Line 5"},
        {"mismatched-end.xml", 1, "Line 3"},
        {"runaway-attribute.xml", 1, "Line 2"},
    };
    for (const Fixture& fixture : fixtures) {
        // Binary mode keeps the line ends as they are in the file, and the expected line numbers
        // rest on them.
        std::ifstream file(dataFolder() + fixture.file, std::ios::binary);
        // Without this check a missing fixture would be parsed as an empty document.
        ASSERT_TRUE(file) << fixture.file;
        std::stringstream content;
        content << file.rdbuf();
        const Outcome outcome = parseDocument(content.str());
        EXPECT_EQ(outcome.error, fixture.error) << fixture.file;
        EXPECT_EQ(outcome.line, fixture.line) << fixture.file;
    }
}

TEST(FXmlParserTest, CallbacksSteerTheParse)
{
    struct Steer
    {
        const char* title;
        const char* refuse;
        const char* nestInto;
        int32 error;
        const char* log;
        int32 depth;
    };
    // When b is refused, a and b are both open, hence depth 2. In the nested run the inner parse
    // takes <c/> and the end of b, and the outer one goes on with <d/> as if b had been read
    // normally, ending at depth 0.
    const Steer steers[] = {
        // The refused element was opened before its callback and stays open.
        {"refused", "b", "", 2, "S(a) S(b) ", 2},
        // A nested parse returns when the element of its call closes.
        {"nested", "", "b", 0, "S(a) S(b) S(c/) E(b) nested-done S(d/) E(a) ", 0},
    };
    for (const Steer& steer : steers) {
        FMemoryStream stream;
        setText(stream, "<a><b><c/></b><d/></a>");
        // Declared after the stream, so the parser is destroyed before the stream it reads.
        RecordingParser parser(&stream);
        parser.refuse = steer.refuse;
        parser.nestInto = steer.nestInto;
        EXPECT_EQ(parser.parse(nullptr), steer.error == 0) << steer.title;
        EXPECT_EQ(parser.getError(), steer.error) << steer.title;
        EXPECT_EQ(parser.log, steer.log) << steer.title;
        EXPECT_EQ(parser.getDepth(), steer.depth) << steer.title;
    }
}

TEST(FXmlParserTest, SkipElementSuppressesEndsAndText)
{
    FMemoryStream stream;
    setText(stream, "<a><b>text<c/></b><d/></a>");
    // A reader that does not want <b> skips the rest of it from its callback.
    class SkippingParser : public RecordingParser
    {
    public:
        using RecordingParser::RecordingParser;
        // The skip happens inside the callback, while b is the open element. The base class is
        // called first so that S(b) is logged before it. The log then shows no text, no c and no
        // E(b), and the outer parse goes on with d.
        bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* userData) override
        {
            RecordingParser::startElement(name, attributes, isEmpty, userData);
            if (std::string(name) == "b")
                log += skipElement() ? "skipped " : "skip-failed ";
            return true;
        }
    };
    SkippingParser skipping(&stream);
    EXPECT_TRUE(skipping.parse(nullptr));
    EXPECT_EQ(skipping.log, "S(a) S(b) skipped S(d/) E(a) ");
}

TEST(FXmlParserTest, StopAfterRootAndParsingOn)
{
    FMemoryStream stream;
    setText(stream, "<a></a><b></b>");
    RecordingParser parser(&stream, true, FXmlParser::kStopAfterRoot);
    // Stopping early counts as success, although <b> is still unread.
    EXPECT_TRUE(parser.parse(nullptr));
    EXPECT_EQ(parser.log, "S(a) E(a) ");
    // The parser keeps its place: another call goes on with the next root.
    EXPECT_TRUE(parser.parse(nullptr));
    EXPECT_EQ(parser.log, "S(a) E(a) S(b) E(b) ");
}

// ---- the component face -------------------------------------------------

class RecordingHandler : public IXmlParserHandler
{
public:
    virtual ~RecordingHandler() = default;

    // Attributes arrive as two parallel arrays with count entries each; names[i] belongs to
    // values[i]. The parser and the user data are noted so a test can check that both are passed
    // through unchanged.
    bool startElement(IXmlParser2* parser, const char* name, int32 count, const char** names, const char** values,
                      bool isEmpty, void* userData) override
    {
        seenParser = parser;
        seenUserData = userData;
        log += std::string("S(") + name + (isEmpty ? "/)" : ")");
        for (int32 i = 0; i < count; ++i)
            log += std::string("[") + names[i] + "=" + values[i] + "]";
        log += " ";
        // Asks the parser to stop from inside its own callback and still returns true, so the stop
        // is what ends the parse and not a refused element.
        if (stopReason >= 0 && stopAt == name)
            parser->stop(stopReason);
        return true;
    }
    bool endElement(IXmlParser2*, const char* name, void*) override
    {
        log += std::string("E(") + name + ") ";
        return true;
    }
    void characterData(IXmlParser2*, const char* text, int32 length, void*) override
    {
        log += "T(" + std::string(text, static_cast<size_t>(length)) + ") ";
    }

    std::string log;
    IXmlParser2* seenParser = nullptr;
    void* seenUserData = nullptr;
    std::string stopAt;
    // A negative value switches stopping off, whatever stopAt says.
    int32 stopReason = -1;
};

// The results seen here: 0 for success, 5 for parse or stop before open, 2 for an object that is
// no stream or is null, and 1 for a second open on a parser that already has its handler.
TEST(FXmlParserTest, ComponentParserAnswersByTheInterfaceResults)
{
    // Other tests may leave instances alive, so the count is compared with its value at the start.
    const int32 liveBefore = getInstanceCount();
    auto* parser = new FPlugXmlParser;
    EXPECT_EQ(getInstanceCount(), liveBefore + 1);
    IXmlParser2* face = parser;
    EXPECT_EQ(face->parse(nullptr), 5);
    EXPECT_EQ(face->stop(1), 5);

    CmString notAStream("x");
    RecordingHandler handler;
    // A CmString is an object without a stream face, so open fails. The casts pick one base of an
    // object that has several.
    EXPECT_EQ(face->open(static_cast<CmObject*>(&notAStream), &handler), 2);
    // The handler is kept even so and cannot be replaced.
    FMemoryStream* stream = streamWith("<?xml version='1.0'?>\n<a x='&lt;1'>hi</a><b/>");
    EXPECT_EQ(face->open(static_cast<CmObject*>(stream), &handler), 1);
    EXPECT_EQ(face->parse(nullptr), 0);  // no stream yet: nothing to read

    RecordingHandler second;
    auto* fresh = new FPlugXmlParser;
    EXPECT_EQ(fresh->open(nullptr, &second), 2);
    fresh->release();

    auto* other = new FPlugXmlParser;
    // The first parser refused this stream and read nothing from it, so it still stands at its
    // start. It is passed by its stream face this time, which has to work as well as the object
    // face did.
    EXPECT_EQ(other->open(static_cast<IBStream*>(stream), &second), 0);
    // Only its address matters: it must reach the handler unchanged.
    int userData = 0;
    EXPECT_EQ(other->parse(&userData), 0);
    EXPECT_EQ(second.log, "S(a)[x=<1] T(hi) T() E(a) S(b/) ");
    EXPECT_EQ(second.seenParser, static_cast<IXmlParser2*>(other));
    EXPECT_EQ(second.seenUserData, &userData);
    const char* current = nullptr;
    EXPECT_EQ(other->getCurrentElement(&current), 0);
    // With all elements closed there is no current one, and the answer is an empty text and not
    // null.
    EXPECT_STREQ(current, "");
    other->release();
    stream->release();

    // release returns the references that remain, so 0 means the parser is gone and the instance
    // count must have dropped with it.
    EXPECT_EQ(parser->release(), 0);
    EXPECT_EQ(getInstanceCount(), liveBefore);
}

TEST(FXmlParserTest, ComponentParserQueriesItsFaces)
{
    auto* parser = new FPlugXmlParser;
    // The three interfaces share one pointer. A successful query adds a reference, which the loop
    // gives back.
    for (const FUID* iid : {&FUnknown::iid, &IXmlParser::iid, &IXmlParser2::iid}) {
        void* face = nullptr;
        EXPECT_EQ(parser->queryInterface(iid->bytes(), &face), 0);
        EXPECT_EQ(face, static_cast<IXmlParser2*>(parser));
        static_cast<IXmlParser2*>(face)->release();
    }
    // Starts as a non-null value, so the check after the failed query shows that the pointer was
    // cleared and not just left alone.
    void* face = &face;
    EXPECT_EQ(parser->queryInterface(IBStream::iid.bytes(), &face), -1);
    EXPECT_EQ(face, nullptr);
    // Coming to 2 also proves that the queries above were balanced, since the count must have been
    // 1 before.
    EXPECT_EQ(parser->addRef(), 2);
    EXPECT_EQ(parser->release(), 1);
    EXPECT_EQ(parser->release(), 0);
}

TEST(FXmlParserTest, ComponentParserRefusesTooManyAttributesAndStops)
{
    // Parses one document with a new parser and returns the component result, with the parser's
    // own error code in the last argument.
    auto run = [](const std::string& document, const char* stopAt, int32 reason, int32& error) {
        FMemoryStream* stream = streamWith(document);
        auto* parser = new FPlugXmlParser;
        RecordingHandler handler;
        handler.stopAt = stopAt;
        handler.stopReason = reason;
        parser->open(static_cast<CmObject*>(stream), &handler);
        const int32 result = parser->parse(nullptr);
        // Read before the release below, which gives up the only reference to the parser.
        error = parser->getError();
        parser->release();
        stream->release();
        return result;
    };
    // Builds a start tag with the attributes n0 to n49 and leaves it open, so the caller can close
    // it or add one more.
    std::string fifty = "<a";
    for (int i = 0; i < 50; ++i)
        fifty += " n" + std::to_string(i) + "='v'";
    int32 error = 0;
    EXPECT_EQ(run(fifty + "/>", "", -1, error), 0);
    // The 51st attribute is too many. The component reports 1, the general failure, while the
    // error code 2 names the invalid attributes.
    EXPECT_EQ(run(fifty + " n50='v'/>", "", -1, error), 1);
    EXPECT_EQ(error, 2);

    // stop ends the parse after the current token; reason 1 means a refused tag.
    EXPECT_EQ(run("<a><b/><c/></a>", "b", 1, error), 1);
    EXPECT_EQ(error, 2);
    EXPECT_EQ(run("<a><b/><c/></a>", "b", 7, error), 1);
    // Another reason, here 7, is reported as the general error 1 and is not passed on as it is.
    EXPECT_EQ(error, 1);
}

TEST(FXmlParserTest, ComponentParserFlagsAndStreamPosition)
{
    // The document takes 3 + 1 + 4 + 4 = 12 bytes, so position 12 is the first byte of TRAILER.
    FMemoryStream* stream = streamWith("<a> <b/></a>TRAILER");
    auto* parser = new FPlugXmlParser;
    RecordingHandler handler;
    parser->open(static_cast<CmObject*>(stream), &handler);
    parser->setWhitespaceAsText(true);
    EXPECT_EQ(parser->getFlags(), FXmlParser::kWhitespaceAsText);
    // Taken back before the parse, so the comparison below also shows that clearing one flag
    // leaves just the other.
    parser->setWhitespaceAsText(false);
    parser->setStopAfterRoot();
    EXPECT_EQ(parser->getFlags(), FXmlParser::kStopAfterRoot);
    EXPECT_EQ(parser->parse(nullptr), 0);
    EXPECT_EQ(handler.log, "S(a) S(b/) E(a) ");
    // The whole document sits in the read buffer; syncing puts the stream
    // right after "</a>" so its owner reads the rest.
    EXPECT_EQ(parser->getStreamPosition(), 12);
    EXPECT_EQ(parser->syncStreamPosition(), 0);
    EXPECT_EQ(stream->tell(), 12);
    // One byte more than the 7 to be read, so the text stays terminated.
    char rest[8] = {};
    EXPECT_EQ(stream->readRaw(rest, 7), 7);
    EXPECT_STREQ(rest, "TRAILER");
    parser->release();
    stream->release();
}

TEST(FXmlParserTest, HostOffersParsersAndTheWriterAndTheFileType)
{
    // The classes are looked up only after the startup functions have run.
    runStartupFunctions();
    for (const FUID* iid : {&IXmlParser::iid, &IXmlParser2::iid}) {
        FUnknown* offered = FHostClasses::findClass(iid->bytes());
        ASSERT_NE(offered, nullptr);
        void* face = nullptr;
        ASSERT_EQ(offered->queryInterface(IXmlParser2::iid.bytes(), &face), 0);
        // A parser without a stream answers 5, so the host hands out a new one that has not been
        // opened.
        EXPECT_EQ(static_cast<IXmlParser2*>(face)->parse(nullptr), 5);
        static_cast<IXmlParser2*>(face)->release();
        // The parser was released above, so the offered object must be down to the caller's own
        // reference.
        EXPECT_EQ(offered->release(), 0);
    }
    FUnknown* offered = FHostClasses::findClass(IXmlWriter::iid.bytes());
    ASSERT_NE(offered, nullptr);
    void* object = nullptr;
    ASSERT_EQ(offered->queryInterface(FUID().bytes(), &object), 0);
    auto* writer = static_cast<CmObject*>(object);
    ASSERT_TRUE(writer->isA("FXmlWriter"));
    // A writer from the host starts with escaping on and no stream, so its user has to supply one.
    EXPECT_EQ(static_cast<FXmlWriter*>(writer)->getOptions(), FXmlWriter::kEscapeValues);
    EXPECT_EQ(static_cast<FXmlWriter*>(writer)->getStream(), nullptr);
    EXPECT_EQ(offered->release(), 0);

    // The file type is looked up after the pre-initializers have run.
    runPreInitializers();
    const FFileType* type = FFileType::findByExtension("xml");
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->getName().text(), "XML File");
    EXPECT_STREQ(type->getMimeType().text(), "text/xml");
    EXPECT_TRUE(type->getAltMimeType().isEmpty());
    EXPECT_EQ(type->getMacType(), 0u);
}

}  // namespace
