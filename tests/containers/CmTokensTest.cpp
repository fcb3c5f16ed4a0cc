/*
 * Checks the tokenizer's walk through a text: nextToken() skips leading delimiters, reads up to
 * the next delimiter and stops on it without passing it. The token, the last delimiter and the
 * offset are kept between calls, and callers loop until the last delimiter is 0. A table drives
 * the walk step by step. Further tests cover copies, comparison, hashing and creation by class
 * name.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "containers/CmTokens.h"
#include "core/FClassRegistry.h"

namespace {

struct Step
{
    // One nextToken() call: the delimiters passed in, then the token, last delimiter and offset
    // expected after it.
    const char* delimiters;
    std::string token;
    char lastDelimiter;
    int32 offset;
};

struct Case
{
    const char* name;
    const char* text;
    std::vector<Step> steps;
};

}  // namespace

TEST(CmTokens, TokensAndDelimiters)
{
    // In "a,,b" the first call stops on the comma at offset 1; the second skips offsets 1 and 2,
    // reads "b" and meets the end, which gives 0. If only delimiters are left, as at the end of
    // ",a,", the token is empty and the last delimiter keeps its old value. Only a call that
    // begins at the end sets it to 0.
    const Case cases[] = {
        {"double delimiter", "a,,b", {{",", "a", ',', 1}, {",", "b", 0, 4}, {",", "", 0, 4}}},
        {"delimiters at both ends", ",a,", {{",", "a", ',', 2}, {",", "", ',', 3}, {",", "", 0, 3}}},
        {"empty text", "", {{",", "", 0, 0}, {",", "", 0, 0}}},
        {"only delimiters", ",,,", {{",", "", '\n', 3}, {",", "", 0, 3}}},
        {"no delimiter in the text", "abc", {{",", "abc", 0, 3}, {",", "", 0, 3}}},
        {"arithmetic", "10+20-5", {{"+-*/", "10", '+', 2}, {"+-*/", "20", '-', 5}, {"+-*/", "5", 0, 7}}},
        {"path", "/a/bc/", {{"/", "a", '/', 2}, {"/", "bc", '/', 5}, {"/", "", '/', 6}, {"/", "", 0, 6}}},
        {"delimiters change", "a,b;c", {{";", "a,b", ';', 3}, {",", ";c", 0, 5}}},
        {"no delimiters", " a b", {{"", " a b", 0, 4}}},
        {"null delimiters", "x,y", {{nullptr, "x,y", 0, 3}}},
    };
    for (const Case& c : cases) {
        // One tokenizer serves all steps of a case, so each step starts at the offset that the one
        // before it left.
        CmTokens tokens(c.text);
        int step = 0;
        for (const Step& s : c.steps) {
            EXPECT_EQ(tokens.nextToken(s.delimiters), s.token) << c.name << " step " << step;
            EXPECT_EQ(tokens.getLastDelimiter(), s.lastDelimiter) << c.name << " step " << step;
            EXPECT_EQ(tokens.getOffset(), s.offset) << c.name << " step " << step;
            EXPECT_STREQ(tokens.getToken().text(), s.token.c_str()) << c.name << " step " << step;
            ++step;
        }
    }
}

TEST(CmTokens, NewTokenizerReportsLineFeed)
{
    CmTokens tokens("a");
    // The value before the first call must not be 0, or a loop on the last delimiter would never
    // start.
    EXPECT_EQ(tokens.getLastDelimiter(), '\n');
    EXPECT_EQ(tokens.getOffset(), 0);
    EXPECT_STREQ(tokens.getToken().text(), "");
    CmTokens empty;
    EXPECT_EQ(empty.getLastDelimiter(), '\n');
    EXPECT_STREQ(empty.getText().text(), "");
    // A null text counts as an empty one.
    CmTokens null(nullptr);
    EXPECT_STREQ(null.nextToken(","), "");
    EXPECT_EQ(null.getLastDelimiter(), 0);
}

TEST(CmTokens, LoopWhileLastDelimiterIsNotZeroEnds)
{
    const char* texts[] = {",a,", "a,,b", "", ",", "a,b,c"};
    for (const char* text : texts) {
        CmTokens tokens(text);
        std::vector<std::string> found;
        int calls = 0;
        // The limit of ten calls turns an endless loop into a failure below. None of the texts
        // needs that many: "a,b,c" takes three.
        while (tokens.getLastDelimiter() != 0 && calls++ < 10) {
            std::string token = tokens.nextToken(",");
            // An empty token can come before the end, as in ",a,", so the loop has to test the
            // delimiter and not the token.
            if (!token.empty())
                found.push_back(token);
        }
        EXPECT_LT(calls, 10) << text;
    }
}

TEST(CmTokens, OwnsACopyOfTheText)
{
    std::string source = "one two";
    CmTokens tokens(source.c_str());
    // A tokenizer that had kept the caller's pointer could now read "xxx".
    source = "xxx xxx";
    EXPECT_STREQ(tokens.nextToken(" "), "one");
    EXPECT_STREQ(tokens.nextToken(" "), "two");
}

TEST(CmTokens, ResetRewindsButKeepsTheLastToken)
{
    CmTokens tokens("a,b");
    tokens.nextToken(",");
    EXPECT_EQ(tokens.getOffset(), 1);
    tokens.reset();
    EXPECT_EQ(tokens.getOffset(), 0);
    EXPECT_STREQ(tokens.getToken().text(), "a");
    EXPECT_EQ(tokens.getLastDelimiter(), ',');
    EXPECT_STREQ(tokens.nextToken(","), "a");
}

TEST(CmTokens, CopiesRestartAtTheBeginning)
{
    CmTokens half("a,b,c");
    // Two calls leave half at offset 3 with the token "b" and a comma as last delimiter. A copy
    // takes over the text, token and delimiter but starts again at offset 0.
    half.nextToken(",");
    half.nextToken(",");

    auto check = [](CmTokens& copy, const char* what) {
        EXPECT_EQ(copy.getOffset(), 0) << what;
        EXPECT_STREQ(copy.getToken().text(), "b") << what;
        EXPECT_EQ(copy.getLastDelimiter(), ',') << what;
        EXPECT_STREQ(copy.nextToken(","), "a") << what;
    };
    CmTokens copied(half);
    check(copied, "copy");
    CmTokens assigned("other");
    assigned = half;
    check(assigned, "assignment");
    CmObject* cloned = half.clone();
    // The exact class has to be confirmed before the cast in the next step.
    ASSERT_TRUE(cloned && cloned->isA("CmTokens"));
    check(*static_cast<CmTokens*>(cloned), "clone");
    // A result of 0 means that the clone came with a single reference, which the caller has to
    // give back.
    EXPECT_EQ(cloned->release(), 0);

    CmTokens& self = half;
    half = self;
    // An ordinary assignment would have rewound the offset to 0.
    EXPECT_EQ(half.getOffset(), 3);  // assignment to itself does nothing
}

TEST(CmTokens, EqualityComparisonAndHashFollowTheText)
{
    CmTokens a("same");
    CmTokens b("same");
    // Moves b on and changes its last token, which must not affect equality or comparison.
    b.nextToken("m");
    CmTokens c("other");
    CmString text("same");
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(&text));  // not a tokenizer: identity
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_EQ(a.compare(&b), 0);
    // "same" sorts after "other".
    EXPECT_GT(a.compare(&c), 0);
    // Other objects are ordered by address, consistently both ways.
    EXPECT_NE(a.compare(&text), 0);
    EXPECT_EQ(a.compare(&text) < 0, text.compare(&a) > 0);
    // A tokenizer and a string with the same text share a hash value although isEqual() tells them
    // apart.
    EXPECT_EQ(a.hash(1000), text.hash(1000));
}

TEST(CmTokens, ClassIdentityAndCreationByName)
{
    CmObject* created = FClassRegistry::instance()->createInstance("CmTokens");
    ASSERT_TRUE(created && created->isA("CmTokens"));
    auto* tokens = static_cast<CmTokens*>(created);
    EXPECT_EQ(tokens->getLastDelimiter(), '\n');
    EXPECT_EQ(tokens->getOffset(), 0);
    // An instance created by name has an empty text, so its first call already reports the end.
    EXPECT_STREQ(tokens->nextToken(","), "");
    EXPECT_EQ(tokens->getLastDelimiter(), 0);
    EXPECT_TRUE(created->isKindOf("CmObject"));
    EXPECT_FALSE(created->isKindOf("CmString"));
    EXPECT_EQ(created->getClassMeta()->getParent(), &CmObject::classRecord);
    EXPECT_EQ(created->release(), 0);
}
