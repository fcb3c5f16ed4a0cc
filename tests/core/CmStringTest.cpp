#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/TestArchive.h"
#include "containers/CmArray.h"
#include "containers/CmLinkedList.h"
#include "containers/CmTArray.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"
#include "io/FMemoryStream.h"

namespace {

class CaseSwitchGuard
{
public:
    CaseSwitchGuard() : saved(FTypes::String::getCaseSensitivity()) {}
    ~CaseSwitchGuard() { FTypes::String::setCaseSensitivity(saved); }
    CaseSwitchGuard(const CaseSwitchGuard&) = delete;
    CaseSwitchGuard& operator=(const CaseSwitchGuard&) = delete;

private:
    int32 saved;
};

int sign(int32 value)
{
    return (value > 0) - (value < 0);
}

std::vector<std::string> textsOf(const CmContainer& container)
{
    std::vector<std::string> texts;
    std::unique_ptr<CmIterator> iterator(container.newIterator());
    while (!iterator->isDone()) {
        CmObject* element = iterator->next();
        texts.push_back(element->isA("CmString") ? static_cast<CmString*>(element)->text() : "?");
    }
    return texts;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(CmString, ConstructorsGiveTextAndCountOne)
{
    const FTypes::String source("abcdef");
    struct Case
    {
        const char* name;
        std::function<CmString*()> make;
        const char* expected;
    };
    const Case cases[] = {
        {"none", [] { return new CmString; }, ""},
        {"text", [] { return new CmString("abc"); }, "abc"},
        {"text and length", [] { return new CmString("abcdef", 2); }, "ab"},
        {"string and length", [&] { return new CmString(source, 4); }, "abcd"},
        {"count and character", [] { return new CmString(3, 'z'); }, "zzz"},
        {"range", [&] { return new CmString(source.getRange(3, 10)); }, "def"},
    };
    for (const Case& c : cases)
    {
        CmString* s = c.make();
        EXPECT_STREQ(s->text(), c.expected) << c.name;
        EXPECT_EQ(s->getRefCount(), 1) << c.name;
        EXPECT_EQ(s->release(), 0) << c.name;
    }
}

TEST(CmString, ClassIdentity)
{
    CmString s("x");
    EXPECT_STREQ(s.getClassName(), "CmString");
    EXPECT_TRUE(s.isA("CmString"));
    EXPECT_FALSE(s.isA("CmObject"));
    EXPECT_TRUE(s.isKindOf("CmObject"));
    EXPECT_FALSE(s.isKindOf("cmstring"));
    ASSERT_NE(s.getClassMeta(), nullptr);
    EXPECT_STREQ(s.getClassMeta()->getName(), "CmString");
    EXPECT_EQ(s.getClassMeta()->getParent(), &CmObject::classRecord);
    EXPECT_EQ(s.getClassMeta()->getClassVersion(), 0);
}

TEST(CmString, CreatedEmptyByName)
{
    ASSERT_NE(FClassRegistry::instance(), nullptr);
    CmObject* created = FClassRegistry::instance()->createInstance("CmString");
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(created->isA("CmString"));
    EXPECT_TRUE(static_cast<CmString*>(created)->isEmpty());
    EXPECT_EQ(created->release(), 0);
}

TEST(CmString, CloneCopiesTextWithCountOne)
{
    auto* s = new CmString("text");
    s->addRef();
    CmObject* copy = s->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, s);
    ASSERT_TRUE(copy->isA("CmString"));
    EXPECT_STREQ(static_cast<CmString*>(copy)->text(), "text");
    EXPECT_NE(static_cast<CmString*>(copy)->text(), s->text());
    EXPECT_EQ(copy->getRefCount(), 1);
    EXPECT_EQ(copy->release(), 0);
    EXPECT_EQ(s->release(), 1);
    EXPECT_EQ(s->release(), 0);
}

TEST(CmString, IsEqual)
{
    CaseSwitchGuard guard;
    CmString a("Name");
    CmString b("Name");
    CmString upper("NAME");
    CmObject plain;
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&upper));
    EXPECT_FALSE(a.isEqual(&plain));
    EXPECT_FALSE(a.isEqual(nullptr));
    EXPECT_TRUE(a.isEqual(&a));
    FTypes::String::setCaseSensitivity(0);
    EXPECT_TRUE(a.isEqual(&upper));
}

TEST(CmString, CompareByText)
{
    CaseSwitchGuard guard;
    struct Case
    {
        const char* a;
        const char* b;
        int32 caseSwitch;
        int expectedSign;
    };
    const Case cases[] = {
        {"a", "b", 1, -1}, {"b", "a", 1, 1},   {"abc", "abc", 1, 0}, {"", "a", 1, 1},
        {"a", "", 1, -1},  {"", "", 1, 0},    {"abc", "ABC", 1, 1}, {"abc", "ABC", 0, 0},
    };
    for (const Case& c : cases)
    {
        FTypes::String::setCaseSensitivity(c.caseSwitch);
        CmString a(c.a);
        CmString b(c.b);
        EXPECT_EQ(sign(a.compare(&b)), c.expectedSign) << c.a << " / " << c.b << " switch " << c.caseSwitch;
    }
}

TEST(CmString, CompareWithOtherObjectsByAddress)
{
    CmString s("x");
    CmObject plain;
    EXPECT_EQ(sign(s.compare(&plain)), -sign(plain.compare(&s)));
    EXPECT_NE(s.compare(&plain), 0);
    // The text comparison stays available beside the object one.
    EXPECT_EQ(s.compare("x", 1), 0);
}

TEST(CmString, Hash)
{
    CaseSwitchGuard guard;
    struct Case
    {
        const char* text;
        uint32 size;
        uint32 expected;
    };
    const Case cases[] = {
        {"ab", 1000, 306},
        {"", 1000, 0},
        {"ab", 0, 0},
        {"ab", 1, 0},
        {"a", 0xFFFFFFFF, 97},
        {"\xFF", 1000, 255},  // bytes are unsigned
    };
    for (const Case& c : cases)
        EXPECT_EQ(CmString(c.text).hash(c.size), c.expected) << c.text << " / " << c.size;

    FTypes::String::setCaseSensitivity(0);
    EXPECT_NE(CmString("ab").hash(1000), CmString("AB").hash(1000));

    const char* texts[] = {"some", "longer text to hash", "Z"};
    for (const char* text : texts)
        EXPECT_LT(CmString(text).hash(7), 7u) << text;
}

TEST(CmString, CopyAndAssignmentKeepTheirOwnCounts)
{
    auto* a = new CmString("one");
    a->addRef();
    CmString b(*a);
    EXPECT_EQ(b.getRefCount(), 1);
    EXPECT_STREQ(b.text(), "one");
    CmString c("two");
    c = *a;
    EXPECT_EQ(c.getRefCount(), 1);
    EXPECT_STREQ(c.text(), "one");
    c = "three";
    EXPECT_STREQ(c.text(), "three");
    EXPECT_EQ(a->release(), 1);
    EXPECT_EQ(a->release(), 0);
}

TEST(CmString, SplitWithAndWithoutTrimming)
{
    CaseSwitchGuard guard;
    FTypes::String::setCaseSensitivity(1);
    struct Case
    {
        const char* text;
        char separator;
        bool trim;
        Texts expected;
    };
    const Case cases[] = {
        {" a,,b , ", ',', true, {"a", "b"}},
        {" a,,b , ", ',', false, {" a", "b ", " "}},
        {"a,b,c", ',', false, {"a", "b", "c"}},
        {",a,", ',', false, {"a"}},
        {"", ',', false, {}},
        {",,,", ',', false, {}},
        {" , \t,", ',', true, {}},
        {"no separator", ',', false, {"no separator"}},
        {"  padded  ", ',', true, {"padded"}},
        {"one two  three", ' ', false, {"one", "two", "three"}},
        {"aXbxc", 'x', false, {"aXb", "c"}},  // case-sensitive while the switch is 1
        {"a b", 0, false, {"a b"}},           // NUL never occurs inside a text
    };
    for (const Case& c : cases) {
        auto* list = new CmLinkedList;
        EXPECT_EQ(CmString::split(c.text, *list, c.separator, c.trim), int32(c.expected.size())) << c.text;
        EXPECT_EQ(textsOf(*list), c.expected) << c.text << (c.trim ? " trimmed" : "");
        EXPECT_EQ(list->getOwnership(), CmContainer::kOwned) << c.text;
        list->release();
    }
}

TEST(CmString, SplitFindsTheSeparatorInTheGlobalCaseMode)
{
    CaseSwitchGuard guard;
    FTypes::String::setCaseSensitivity(0);
    CmLinkedList list;
    EXPECT_EQ(CmString::split("aXbxc", list, 'x', false), 3);
    EXPECT_EQ(textsOf(list), (Texts{"a", "b", "c"}));
}

TEST(CmString, SplitAddsToWhatTheContainerHeldAndOwnsTheParts)
{
    CmArray array;
    array.add(new CmString("before"));
    EXPECT_EQ(CmString::split("x;y", array, ';', false), 3);
    EXPECT_EQ(textsOf(array), (Texts{"before", "x", "y"}));
    CmObject* part = array.at(1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getRefCount(), 1);  // the container's only reference
    EXPECT_EQ(CmString::split(nullptr, array, ';', true), 3);
}

// Typed containers of strings find equal texts through ==, in the global
// case mode.
TEST(CmString, TypedArraysFindEqualStrings)
{
    CaseSwitchGuard guard;
    FTypes::String::setCaseSensitivity(1);
    CmTArray<CmString> strings;
    strings.add(CmString("alpha"));
    strings.add(CmString("Beta"));
    strings.add(CmString("beta"));
    EXPECT_TRUE(strings.containsEqual(CmString("beta")));
    EXPECT_FALSE(strings.containsEqual(CmString("gamma")));
    EXPECT_EQ(strings.countEqual(CmString("beta")), 1);
    EXPECT_STREQ(strings.findEqual(CmString("Beta")).text(), "Beta");
    EXPECT_TRUE(strings.findEqual(CmString("none")).isEmpty());
    FTypes::String::setCaseSensitivity(0);
    EXPECT_EQ(strings.countEqual(CmString("BETA")), 2);

    CmTArray<FString> plain;
    plain.add(FString("x"));
    plain.add(FString(""));
    EXPECT_TRUE(plain.containsEqual(FString("X")));
    EXPECT_EQ(plain.countEqual(FString()), 1);
    EXPECT_EQ(plain.countEqual(FString("y")), 0);
}

// The binary archive form is FString's stream form: a tag, the class name and
// then the text, as the test archive lays objects out.
TEST(CmString, ArchiveFormIsTheStringsStreamForm)
{
    FMemoryStream stream;
    CmString text("ab");
    {
        TestArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&text, false));
        EXPECT_EQ(writer.getError(), FArchive::kNoError);
    }
    const std::vector<uint8> expected{1, 0, 0, 0,                                    // a new object
                                      9, 0, 0, 0, 'C', 'm', 'S', 't', 'r', 'i', 'n', 'g', 0,  // its class
                                      3, 0, 0, 0, 'a', 'b', 0};                      // its text
    EXPECT_EQ(std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize()), expected);

    stream.rewind();
    TestArchive reader(&stream, false);
    CmObject* read = reader.readObject("CmString", false);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isEqual(&text));
    EXPECT_STREQ(static_cast<CmString*>(read)->text(), "ab");
    read->release();
}

TEST(CmString, ArchivedTextCutShortIsRefusedByTheArchive)
{
    FMemoryStream stream;
    CmString text("abc");
    {
        TestArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&text, false));
    }
    stream.setSize(stream.getSize() - 2);
    stream.rewind();
    TestArchive reader(&stream, false);
    EXPECT_EQ(reader.readObject("CmString", false), nullptr);
    EXPECT_NE(reader.getError(), FArchive::kNoError);
}
