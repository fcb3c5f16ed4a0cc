/*
 * Runs FxmlParser on short texts through a subclass that turns callbacks into strings, then
 * compares return value, error text and recorded calls with what is expected. A test builds the
 * recorder on a text and calls parse(), which reports to the handlers; the start handler calls
 * parse() again for an element's content, so nesting in the text becomes recursion in the program.
 * Short inputs sit in one table, while limits on attributes, token length and depth, handler
 * refusal and the length argument have tests of their own.
 */
#include "app/rewire/FxmlParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every call as one line; an element with content is parsed nested.
class RecordingParser : public FxmlParser
{
public:
    // Tests that leave length at 0 pass a whole null-terminated string; a positive length ends the
    // text earlier.
    RecordingParser(const char* text, int32 length = 0) : FxmlParser(text, length) {}

    bool onText(const char* text) override
    {
        // LongTextArrivesInPieces subtracts the five characters of this prefix to measure the
        // text, so the two must change together.
        events.push_back(std::string("text:") + text);
        return true;
    }
    bool onProcessingInstruction(const char* text) override
    {
        events.push_back(std::string("pi:") + text);
        return true;
    }
    bool onComment(const char* text) override
    {
        events.push_back(std::string("comment:") + text);
        return true;
    }
    bool onStartElement(const char* name, bool empty, int32 count, const char* const* names,
                        const char* const* values) override
    {
        std::string line = std::string(empty ? "empty:" : "start:") + name;
        for (int32 i = 0; i < count; ++i)
            line += std::string(" ") + names[i] + "=" + values[i];
        // Recorded before the refusal check, so a refused element still shows up in events.
        events.push_back(line);
        if (std::string(name) == refuse)
            return false;
        // An empty element has no content to parse. Otherwise the nested parse() takes everything
        // up to the end tag matching name, and its result is passed on so that a failure inside
        // also ends the outer parse.
        return empty || parse(name);
    }

    std::vector<std::string> events;
    // Name of the element to refuse; set it before parse().
    std::string refuse;
};

struct ParseCase
{
    // Becomes the last part of the gtest name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    const char* text;
    bool result;
    const char* error;  // null: no error text
    // For a failing text, the calls made before the error was met.
    std::vector<std::string> events;
};

class FxmlParserTable : public testing::TestWithParam<ParseCase>
{
};

TEST_P(FxmlParserTable, ParsesAsExpected)
{
    const ParseCase& c = GetParam();
    RecordingParser parser(c.text);
    EXPECT_EQ(parser.parse(), c.result);
    // Result and error text are checked separately because a parse can fail without a text, as
    // UnclosedElement does.
    if (c.error)
    {
        ASSERT_NE(parser.getError(), nullptr);
        EXPECT_STREQ(parser.getError(), c.error);
    }
    else
        EXPECT_EQ(parser.getError(), nullptr) << parser.getError();
    EXPECT_EQ(parser.events, c.events);
}

// In Entities, &lt; gives <, &#65; gives A, &#x42; gives B, the unknown &nope; gives ? and &amp;
// gives &, hence "<AB?&". Attribute errors leave no event, since the attributes are read before
// the start handler is called; a wrong end tag comes after it, so "start:a" remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, FxmlParserTable,
    testing::Values(
        ParseCase{"EmptyElement", "<a/>", true, nullptr, {"empty:a"}},
        ParseCase{"EmptyText", "", true, nullptr, {}},
        ParseCase{"Nested", "<a x=\"1\" y='2'><b/>hi</a>", true, nullptr, {"start:a x=1 y=2", "empty:b", "text:hi"}},
        ParseCase{"LeadingWhiteSpaceBelongsToText", "<a>  t </a>", true, nullptr, {"start:a", "text:  t "}},
        ParseCase{"Declaration", "<?xml version=\"1.0\"?><a/>", true, nullptr, {"pi:xml version=\"1.0\"", "empty:a"}},
        ParseCase{"Comment", "<!-- c --><a/>", true, nullptr, {"comment: c ", "empty:a"}},
        ParseCase{"EndTagWithSpace", "<a></a  >", true, nullptr, {"start:a"}},
        ParseCase{"Entities", "<a v=\"&lt;&#65;&#x42;&nope;&amp;\"/>", true, nullptr, {"empty:a v=<AB?&"}},
        ParseCase{"TextEntities", "<a>&gt;&#x41;</a>", true, nullptr, {"start:a", "text:>A"}},
        ParseCase{"DocType", "<!DOCTYPE a><a/>", false, "Non supported '<!' tag", {}},
        ParseCase{"UnclosedElement", "<a>", false, nullptr, {"start:a"}},
        ParseCase{"WrongEndTag", "<a></b>", false, "Non expected end tag", {"start:a"}},
        ParseCase{"StrayEndTag", "</a>", false, "Non expected end tag", {}},
        ParseCase{"EndTagJunk", "<a></a x>", false, "syntax error at end tag", {"start:a"}},
        ParseCase{"IllegalName", "<-a/>", false, "Name is not legal", {}},
        ParseCase{"MissingEquals", "<a b \"1\"/>", false, "Attribute field not valid", {}},
        ParseCase{"UnquotedValue", "<a b=1/>", false, "Attribute value invalid", {}},
        ParseCase{"BadEntity", "<a b=\"&lt\"/>", false, "Bad token encountered", {}},
        ParseCase{"BadReference", "<a>&#;</a>", false, "Bad token encountered", {"start:a"}},
        ParseCase{"UnclosedPi", "<?xml", false, "Non closed processing instruction ( '<? ... ?>')", {}},
        ParseCase{"UnclosedComment", "<!-- x", false, "Non closed comment", {}},
        ParseCase{"CdataEndInText", "<a>x]]>y</a>", false, "Non expected ']]>'", {"start:a", "text:x"}}),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

TEST(FxmlParser, SixtyFourAttributesParseAndTheSixtyFifthFails)
{
    auto element = [](int count) {
        std::string text = "<e";
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "=\"v\"";
        return text + "/>";
    };
    std::string ok = element(64);
    RecordingParser good(ok.c_str());
    EXPECT_TRUE(good.parse());
    // All 64 attributes arrive in a single call.
    ASSERT_EQ(good.events.size(), 1u);

    std::string tooMany = element(65);
    RecordingParser bad(tooMany.c_str());
    EXPECT_FALSE(bad.parse());
    EXPECT_STREQ(bad.getError(), "Too many attribute/value pairs");
}

TEST(FxmlParser, OverlongTokensFailWithReadableTexts)
{
    std::string longName = "<" + std::string(5000, 'n') + "/>";
    std::string longValue = "<a v=\"" + std::string(5000, 'v') + "\"/>";
    std::string longPi = "<?" + std::string(5000, 'p') + "?>";
    std::string longComment = "<!--" + std::string(5000, 'c') + "-->";
    struct
    {
        // Refers to the strings above, which outlive the loop, so the parser's pointer stays
        // valid.
        const std::string& text;
        const char* error;
    } cases[] = {
        {longName, "Name too long"},
        {longValue, "Attribute value too long"},
        {longPi, "Too long processing instruction"},
        {longComment, "Too long comment"},
    };
    for (const auto& c : cases)
    {
        RecordingParser parser(c.text.c_str());
        EXPECT_FALSE(parser.parse());
        ASSERT_NE(parser.getError(), nullptr);
        EXPECT_STREQ(parser.getError(), c.error);
    }
}

TEST(FxmlParser, LongTextArrivesInPieces)
{
    std::string text = "<a>" + std::string(10000, 't') + "</a>";
    RecordingParser parser(text.c_str());
    ASSERT_TRUE(parser.parse());
    size_t total = 0;
    // Starts at 1 because the first event is "start:a".
    for (size_t i = 1; i < parser.events.size(); ++i)
    {
        EXPECT_LT(parser.events[i].size() - 5, size_t(FxmlParser::kTokenBufferSize));
        total += parser.events[i].size() - 5;
    }
    // The start event plus at least three pieces of text.
    EXPECT_GT(parser.events.size(), 3u);
    EXPECT_EQ(total, 10000u);
}

TEST(FxmlParser, NestingIsLimited)
{
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<e>";
        for (int i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    // The document level takes one parse; each element's content another.
    std::string ok = nested(FxmlParser::kMaxDepth - 1);
    RecordingParser good(ok.c_str());
    EXPECT_TRUE(good.parse());

    // Each level uses real stack through onStartElement() and parse(), so the depth limit has to
    // stop this text long before its 10000 levels.
    std::string deep = nested(10000);
    RecordingParser bad(deep.c_str());
    EXPECT_FALSE(bad.parse());
    EXPECT_STREQ(bad.getError(), "Elements nested too deeply");
}

TEST(FxmlParser, HandlerRefusalStopsTheParse)
{
    RecordingParser parser("<a/><stop/><b/>");
    parser.refuse = "stop";
    EXPECT_FALSE(parser.parse());
    // The missing "empty:b" shows that nothing after the refused element is reported.
    EXPECT_EQ(parser.events, (std::vector<std::string>{"empty:a", "empty:stop"}));
}

TEST(FxmlParser, LengthBoundsTheTextAndNullIsEmpty)
{
    const char text[] = "<a/><b/>";
    // Four characters cover exactly "<a/>", so "<b/>" is never seen.
    RecordingParser parser(text, 4);
    EXPECT_TRUE(parser.parse());
    EXPECT_EQ(parser.events, std::vector<std::string>{"empty:a"});

    // A null text behaves like an empty one: the current character is 0 and parse() succeeds.
    RecordingParser none(nullptr);
    EXPECT_EQ(none.currentChar(), 0);
    EXPECT_TRUE(none.parse());
}

}  // namespace
