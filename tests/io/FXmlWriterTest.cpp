/*
 * Checks the XML writer in two ways: by comparing the exact bytes it leaves in a memory stream,
 * and by parsing those bytes again and comparing the events. The small helpers at the top turn
 * buffers into strings and brace lists into the pointer arrays the writer takes. CollectingParser
 * and readBack form the return path, recording what a reader sees as a flat list of prefixed
 * strings. The remaining tests cover refused input, failing streams, reference counts and cloning.
 * Each test builds its own streams and writers, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "containers/CmArray.h"
#include "core/CmString.h"
#include "core/FTypesBuffer.h"
#include "io/FMemoryStream.h"
#include "io/FXmlEntities.h"
#include "io/FXmlParser.h"
#include "io/FXmlWriter.h"
#include "io/ScriptedStream.h"

namespace {

// Returns a copy, so a result kept from earlier can be compared with the stream after more calls.
std::string written(const FMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize()));
}

std::string escaped(const char* text)
{
    FTypes::Buffer buffer;
    FXmlWriter::escapeText(buffer, text);
    return std::string(reinterpret_cast<const char*>(buffer.getData()), buffer.getFillSize());
}

// Only the size of names is passed as the count, so values must hold at least as many entries. The
// vectors keep the pointer arrays alive for the call; the strings themselves belong to the caller.
int32 startWith(IXmlWriter& writer, const char* name, std::vector<const char*> names, std::vector<const char*> values,
                bool isEmpty)
{
    return writer.startElement(name, static_cast<int32>(names.size()), names.data(), values.data(), isEmpty);
}

TEST(FXmlWriterTest, WritesIndentedLinesEndedByCrLf)
{
    FMemoryStream stream;
    FXmlWriter writer(&stream, FXmlWriter::kEscapeValues);
    EXPECT_EQ(startWith(writer, "a", {}, {}, false), 0);
    // An empty element is indented like any child but opens no level, so the end tag that follows
    // closes "a".
    EXPECT_EQ(startWith(writer, "b", {"x"}, {"1"}, true), 0);
    EXPECT_EQ(writer.endElement("a"), 0);
    EXPECT_EQ(written(stream), "<a>\r\n\t<b x=\"1\"/>\r\n</a>\r\n");
    EXPECT_EQ(writer.getDepth(), 0);
}

TEST(FXmlWriterTest, EscapeTextUsesTheTableAndNumbersForTheRest)
{
    struct Case
    {
        const char* text;
        const char* escaped;
    };
    // Bytes with a usable table name become that name, others a lower-case hex reference, as 0xA5
    // becomes &#xa5;. The apostrophe stays as it is, which is harmless because values are written
    // in double quotes.
    const Case cases[] = {
        {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
        {"x\ny\rz", "x&nl;y&cr;z"},
        {"$^`'", "&dollar;&circ;&grave;'"},
        {"\x8E", "&eacute;"},
        {"\xA5", "&#xa5;"},
        {"\xFF", "&nbsp;"},
        {"\xC0", "&iquest;"},
        // Its table name would read back as 0xC0.
        {"\xCB", "&#xcb;"},
        {"\x80\x81", "&Auml;&Aring;"},
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escaped(c.text), c.escaped) << c.text;
    EXPECT_EQ(escaped(nullptr), "");
}

TEST(FXmlWriterTest, EmptyValuesByOption)
{
    struct Case
    {
        int32 options;
        const char* line;
    };
    // Skipping drops the whole attribute, name included: x disappears from the first line, while y
    // is still written.
    const Case cases[] = {
        {FXmlWriter::kSkipEmptyValues | FXmlWriter::kEscapeValues, "<a y=\"&lt;\"/>\r\n"},
        {FXmlWriter::kEscapeValues, "<a x=\"\" y=\"&lt;\"/>\r\n"},
        // Without the table, only what would break the markup is escaped.
        {0, "<a x=\"\" y=\"&lt;\"/>\r\n"},
    };
    for (const Case& c : cases) {
        FMemoryStream stream;
        FXmlWriter writer(&stream, c.options);
        EXPECT_EQ(startWith(writer, "a", {"x", "y"}, {"", "<"}, true), 0);
        EXPECT_EQ(written(stream), c.line) << c.options;
    }
    FMemoryStream stream;
    FXmlWriter plain(&stream, 0);
    // With options 0 the quote and ampersand are still escaped, but 0xCB and the dollar sign go
    // out as raw bytes.
    EXPECT_EQ(startWith(plain, "a", {"v"}, {"\"&\xCB$"}, true), 0);
    EXPECT_EQ(written(stream), "<a v=\"&quot;&amp;\xCB$\"/>\r\n");
}

TEST(FXmlWriterTest, EndTagsMustMatchTheInnermostElement)
{
    FMemoryStream stream;
    FXmlWriter writer(&stream, 2);
    EXPECT_EQ(writer.endElement("a"), 1);
    startWith(writer, "a", {}, {}, false);
    // Kept to show that the refused end tags write nothing at all, not even part of a line.
    const std::string before = written(stream);
    EXPECT_EQ(writer.endElement("b"), 1);
    // Names are compared with case, so "A" does not close "a".
    EXPECT_EQ(writer.endElement("A"), 1);
    EXPECT_EQ(writer.endElement(nullptr), 1);
    EXPECT_EQ(written(stream), before);
    EXPECT_EQ(writer.getDepth(), 1);
    EXPECT_EQ(writer.endElement("a"), 0);
}

TEST(FXmlWriterTest, TextAndCommentsAreLinesAtTheContentDepth)
{
    FMemoryStream stream;
    FXmlWriter writer(&stream, 2);
    startWith(writer, "a", {}, {}, false);
    // Each line of the text gets its own indent and CRLF, and the empty line between the two is
    // dropped.
    EXPECT_EQ(writer.writeText("one\n\ntwo", 1), 0);
    // With 0 as the last argument the call answers 1 and "three" never reaches the stream.
    EXPECT_EQ(writer.writeText("three", 0), 1);
    EXPECT_TRUE(writer.writeComment("  hi  "));
    // A comment that is blank or null counts as success but leaves no line.
    EXPECT_TRUE(writer.writeComment(" \t\r\n"));
    EXPECT_TRUE(writer.writeComment(nullptr));
    EXPECT_EQ(writer.writeText(nullptr, 1), 0);
    EXPECT_EQ(written(stream), "<a>\r\n\tone\r\n\ttwo\r\n\t<!-- hi -->\r\n");
}

TEST(FXmlWriterTest, NoTextCanProduceMarkup)
{
    FMemoryStream stream;
    FXmlWriter writer(&stream, 2);
    startWith(writer, "a", {}, {}, false);
    // The ampersand of a ready-made entity is escaped too, so &amp; goes out as &amp;amp; and
    // reads back as the five characters given.
    writer.writeText("</a><b x='1'>&amp;", 1);
    // Escaping the > of --> keeps the text from closing its own comment early.
    writer.writeComment("--> <!-- x");
    writer.endElement("a");
    EXPECT_EQ(written(stream),
              "<a>\r\n\t&lt;/a&gt;&lt;b x='1'&gt;&amp;amp;\r\n\t<!-- --&gt; &lt;!-- x -->\r\n</a>\r\n");

    // Names cannot be escaped: one that would break the markup is refused,
    // and nothing is written or opened.
    const char* badNames[] = {"", "a b", "a>", "a/", "?a", "!a", "a=b", "a\"", "a'", "a&", "a\n", "<a"};
    for (const char* name : badNames) {
        FMemoryStream out;
        FXmlWriter refusing(&out, 2);
        EXPECT_EQ(startWith(refusing, name, {}, {}, false), 1) << name;
        // Attribute names follow the same rule as element names. The valid element "e" must not be
        // opened either when its attribute is refused.
        EXPECT_EQ(startWith(refusing, "e", {name}, {"v"}, false), 1) << name;
        EXPECT_EQ(out.getSize(), 0) << name;
        EXPECT_EQ(refusing.getDepth(), 0) << name;
    }
    EXPECT_EQ(startWith(writer, nullptr, {}, {}, false), 1);
}

// What the parser hands back: element names, attribute values, decoded text.
class CollectingParser : public FXmlParser
{
public:
    explicit CollectingParser(FStream* stream) : FXmlParser(stream) {}

    // The element event comes first, then its attributes in order. An empty element is marked by a
    // slash and has no matching E: event, so <e v="1"/> gives "S:e/", "A:v=1".
    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void*) override
    {
        events.push_back(std::string("S:") + name + (isEmpty ? "/" : ""));
        for (int32 i = 0; i < attributes.getCount(); ++i) {
            const auto* attribute = static_cast<const FXmlAttribute*>(attributes.at(i));
            events.push_back(std::string("A:") + attribute->name.text() + "=" + attribute->value.text());
        }
        return true;
    }
    bool endElement(const char* name, void*) override
    {
        events.push_back(std::string("E:") + name);
        return true;
    }
    // Text may arrive in pieces: a positive length adds to pending, and a length of zero ends the
    // run. Decoding waits for the end, because an entity split between two pieces could not be
    // recognised in either one.
    void characterData(const char* text, int32 length, void*) override
    {
        if (length > 0) {
            pending.append(text, static_cast<size_t>(length));
            return;
        }
        FXmlTextDecoder decoder(FXmlTextDecoder::kDecodeEntities);
        const int32 n = decoder.decode(pending.data(), static_cast<int32>(pending.size()));
        // The null check matters because building a std::string from a null pointer is undefined.
        events.push_back("T:" + std::string(decoder.getText() ? decoder.getText() : "", static_cast<size_t>(n)));
        pending.clear();
    }

    std::vector<std::string> events;
    std::string pending;
};

// Rewinds first, since writing leaves the position at the end. EXPECT is used because gtest's
// ASSERT macros need a function returning void; after a failed parse the events gathered so far
// are still returned.
std::vector<std::string> readBack(FMemoryStream& stream)
{
    stream.rewind();
    CollectingParser parser(&stream);
    EXPECT_TRUE(parser.parse(nullptr)) << parser.getErrorText();
    return parser.events;
}

TEST(FXmlWriterTest, EveryByteSurvivesAWriteAndReadInAValue)
{
    std::string all;
    // Starts at 1 because values are passed as C strings, which a zero byte would end.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    for (const int32 options : {FXmlWriter::kEscapeValues, 0}) {
        FMemoryStream stream;
        FXmlWriter writer(&stream, options);
        EXPECT_EQ(startWith(writer, "e", {"all", "cb"}, {all.c_str(), "\xCB"}, true), 0);
        const std::vector<std::string> expected = {"S:e/", "A:all=" + all, "A:cb=\xCB"};
        EXPECT_EQ(readBack(stream), expected) << options;
    }
}

// A model check: random texts and values, written and read back, give exactly
// the elements written, the values written and the texts written.
TEST(FXmlWriterTest, RandomTextsReadBackAsWritten)
{
    // A fixed seed repeats the same texts on each run with the same standard library, so a failing
    // round can be reproduced.
    std::mt19937 random(20240611);
    auto randomText = [&random](int from) {
        std::uniform_int_distribution<int> length(1, 40);
        std::uniform_int_distribution<int> byte(from, 255);
        // Markup bytes come often, so that every escape is exercised.
        const char markup[] = "<>&;/!?-\"'#x";
        // markup has 12 characters plus its terminator, so sizeof is 13 and pick yields 0 to 26.
        // Values 0 to 11 choose a markup byte, about 44 percent of the time; the rest draw a
        // random byte. The terminator is never picked.
        std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(sizeof markup));
        std::string text;
        for (int n = length(random); n > 0; --n) {
            const int p = pick(random);
            text += p < static_cast<int>(sizeof markup) - 1 ? markup[p] : static_cast<char>(byte(random));
        }
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        FMemoryStream stream;
        FXmlWriter writer(&stream, round % 2 ? FXmlWriter::kEscapeValues : 0);
        std::vector<std::string> expected = {"S:root"};
        startWith(writer, "root", {}, {}, false);
        for (int element = 0; element < 3; ++element) {
            const std::string value = randomText(1);
            // Text bytes from '!' on: the decoder drops leading blanks and
            // folds line ends, which is what text means to readers.
            const std::string text = randomText('!');
            startWith(writer, "e", {"v"}, {value.c_str()}, false);
            writer.writeText(text.c_str(), 1);
            writer.endElement("e");
            // The newline after the text is the CRLF that ends its line, folded by the decoder.
            // The line breaks and tabs between elements produce no T: event.
            expected.insert(expected.end(), {"S:e", "A:v=" + value, "T:" + text + "\n", "E:e"});
        }
        writer.endElement("root");
        expected.push_back("E:root");
        ASSERT_EQ(readBack(stream), expected) << written(stream);
    }
}

TEST(FXmlWriterTest, FailedWritesAnswerOne)
{
    ScriptedStream refusing;
    refusing.refuseWrites = true;
    FXmlWriter writer(&refusing, 2);
    EXPECT_EQ(startWith(writer, "a", {}, {}, false), 1);
    // The name was opened before its line failed.
    EXPECT_EQ(writer.getDepth(), 1);
    // The end tag fails to write as well, yet the element is still closed, so depth follows the
    // calls and not the bytes that got through.
    EXPECT_EQ(writer.endElement("a"), 1);
    EXPECT_EQ(writer.getDepth(), 0);
    EXPECT_FALSE(writer.writeIndented("x", 0));
    // Empty text succeeds even on a refusing stream, because there is nothing to write, not even
    // the indent.
    EXPECT_TRUE(writer.writeIndented("", 3));

    // A stream that takes only part of a line fails the line.
    ScriptedStream partial;
    partial.maxChunk = 2;
    FXmlWriter cut(&partial, 2);
    EXPECT_FALSE(cut.writeIndented("longer line", 0));

    FXmlWriter unconnected;
    EXPECT_EQ(startWith(unconnected, "a", {}, {}, true), 1);
    EXPECT_EQ(unconnected.writeText("x", 1), 0);  // whatever the writes gave
}

TEST(FXmlWriterTest, StreamsAreTakenThroughAnyFace)
{
    FMemoryStream stream;
    auto* writer = new FXmlWriter(nullptr, 2);
    IXmlWriter* face = writer;
    EXPECT_EQ(face->setStream(static_cast<IBStream*>(&stream)), 0);
    EXPECT_EQ(writer->getStream(), &stream);
    // One reference is the test's own and one is the writer's.
    EXPECT_EQ(stream.getRefCount(), 2);
    EXPECT_EQ(startWith(*face, "a", {}, {}, true), 0);
    EXPECT_EQ(written(stream), "<a/>\r\n");

    CmString notAStream("x");
    // An object that is not a stream still answers 0, but the writer lets go of its previous
    // stream, bringing that count back to 1.
    EXPECT_EQ(face->setStream(static_cast<CmObject*>(&notAStream)), 0);
    EXPECT_EQ(writer->getStream(), nullptr);
    EXPECT_EQ(stream.getRefCount(), 1);
    EXPECT_EQ(face->setStream(nullptr), 0);

    void* queried = nullptr;
    EXPECT_EQ(writer->queryInterface(IXmlWriter::iid.bytes(), &queried), 0);
    EXPECT_EQ(queried, face);
    // Gives back the reference queryInterface added; the one from new is released at the end of
    // the test.
    face->release();
    EXPECT_STREQ(writer->getClassName(), "FXmlWriter");
    // isKindOf accepts base classes, while isA matches the exact class only.
    EXPECT_TRUE(writer->isKindOf("CmObject"));
    EXPECT_FALSE(writer->isA("CmObject"));
    writer->release();
}

TEST(FXmlWriterTest, CloneSharesTheStreamAndCopiesOpenElements)
{
    FMemoryStream stream;
    FXmlWriter writer(&stream, 2);
    startWith(writer, "a", {}, {}, false);
    startWith(writer, "b", {}, {}, false);
    auto* copy = static_cast<FXmlWriter*>(writer.clone());
    EXPECT_EQ(copy->getStream(), &stream);
    EXPECT_EQ(copy->getOptions(), 2);
    // Refused because "b" is innermost in the copy too, which shows that the order of the open
    // names was copied.
    EXPECT_EQ(copy->endElement("a"), 1);
    EXPECT_EQ(copy->endElement("b"), 0);
    EXPECT_EQ(copy->endElement("a"), 0);
    // The copy closed both of its elements, but the original keeps its own list and still has two
    // open.
    EXPECT_EQ(writer.getDepth(), 2);
    copy->release();
    // The copy held a third reference to the stream; its release leaves the test's and the
    // original writer's.
    EXPECT_EQ(stream.getRefCount(), 2);
}

}  // namespace
