/*
 * Checks the variant value type through its conversions, comparisons, text and object ownership,
 * tagged-value and attribute round trips, and then the expression parser and node trees built on
 * it. Most tests walk a table of cases: small helpers build the inputs, and textForm turns a
 * result back into a string that can be compared and shown in a failure trace. Ownership is
 * checked by comparing pointers, flags and reference counts before and after a copy or a release.
 * The expression tests rely on the same conversions, since operands are parsed as texts and
 * converted by the operators.
 */
#include "gui/values/CmVariant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "archive/FAttributes.h"
#include "core/CmString.h"
#include "core/FTaggedValue.h"
#include "gui/values/CmDate.h"
#include "gui/values/CmTime.h"
#include "gui/values/CmVariantExpr.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;

namespace {

CmVariant integer(int64 value)
{
    CmVariant variant;
    variant.setInt64(value);
    return variant;
}

CmVariant real(double value)
{
    CmVariant variant;
    variant.setReal(value);
    return variant;
}

CmVariant text(const char* value)
{
    CmVariant variant;
    variant.setString(value, true);
    return variant;
}

// The marker is put in before the call, so it survives only when toString leaves the output alone.
// A null text comes back as the empty string, which keeps a text without characters apart from a
// variant without a text form.
std::string textForm(const CmVariant& variant)
{
    FString out("(none)");
    variant.toString(out);
    return out.text() ? out.text() : "";
}

TEST(CmVariantTest, Conversions)
{
    struct Case
    {
        CmVariant value;
        int64 asInteger;
        double asReal;
        const char* asText;  // "(none)" when it has no text form
    };
    // Reals are cut toward zero, so -2.9 gives -2, and a value beyond the 64-bit range stops at
    // the limit, so 1e300 gives INT64_MAX. Texts give the number they begin with, leading spaces
    // skipped: "12abc" reads as 12 and "abc" as 0. The null in the 1e300 row means that its text
    // is not checked.
    const Case cases[] = {
        {integer(42), 42, 42.0, "42"},
        {integer(-7), -7, -7.0, "-7"},
        {real(2.5), 2, 2.5, "2.50"},
        {real(-2.9), -2, -2.9, "-2.90"},
        {real(NAN), 0, NAN, "nan"},
        {real(1e300), INT64_MAX, 1e300, nullptr},
        {text("12abc"), 12, 12.0, "12abc"},
        {text("abc"), 0, 0.0, "abc"},
        {text("  -3.75"), -3, -3.75, "  -3.75"},
        {text("99999999999999999999"), INT64_MAX, 1e20, "99999999999999999999"},
        {CmVariant(), 0, 0.0, "(none)"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(textForm(one.value));
        EXPECT_EQ(one.value.getInt64(), one.asInteger);
        // NaN is unequal to itself, so the ordinary comparison could not pass for that row.
        if (std::isnan(one.asReal))
            EXPECT_TRUE(std::isnan(one.value.getDouble()));
        else
            EXPECT_DOUBLE_EQ(one.value.getDouble(), one.asReal);
        if (one.asText) {
            EXPECT_EQ(textForm(one.value), one.asText);
        }
    }
    CmVariant borrowed;
    borrowed.setString(nullptr, false);
    EXPECT_EQ(borrowed.getKind(), CmVariant::kText);
    EXPECT_EQ(textForm(borrowed), "") << "a null text reads as the empty text";
}

TEST(CmVariantTest, ObjectsAndTheirTextForms)
{
    // The date text expected below depends on the locale and the time zone, so both are set for
    // the length of the test.
    ClockScope clock("en_US", "UTC0");
    // The test holds the one reference that the string starts with and gives it up in the last
    // line.
    auto* string = new CmString("words");
    CmVariant variant;
    variant.setObject(string);
    EXPECT_EQ(variant.getFlags(), CmVariant::kObject) << "a framework object is borrowed";
    EXPECT_EQ(variant.getObject("CmString"), string);
    // getObject takes a class name and answers null when the object held is of another class.
    EXPECT_EQ(variant.getObject("CmTime"), nullptr);
    EXPECT_EQ(textForm(variant), "words");
    EXPECT_EQ(variant.getInt64(), 0);

    // An object on the stack can be put in because the variant only borrows framework objects and
    // will not release them.
    CmTime moment(CmDate(5, 3, 2024), 15, 7, 0);
    variant.setObject(&moment);
    EXPECT_EQ(textForm(variant), "3/5/24 3:07 PM");
    UIntValue other(0, 1);
    variant.setObject(&other);
    EXPECT_EQ(textForm(variant), "(none)");
    // A null object still sets the kind, so a variant can be of kind object and hold nothing.
    variant.setObject(nullptr);
    EXPECT_EQ(variant.getKind(), CmVariant::kObject);
    EXPECT_EQ(textForm(variant), "(none)");

    // A copy owns a clone, not a second reference.
    variant.setObject(string);
    CmVariant copy(variant);
    EXPECT_EQ(copy.getFlags(), CmVariant::kObject | CmVariant::kOwned);
    EXPECT_NE(copy.getObject("CmString"), string);
    // The count is still 1 with two variants in play: the first borrows the string and the second
    // has its own clone.
    EXPECT_EQ(string->getRefCount(), 1);
    EXPECT_TRUE(copy.equals(variant));
    string->release();
}

// A component object the framework does not know.
class ForeignObject final : public FUnknown
{
public:
    // Only the base interface is answered. The output is cleared first, so a failed query leaves
    // null and no added reference.
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        if (!FUnknown::iid.equals(iid))
            return -1;
        *obj = this;
        ++references;
        return 0;
    }
    int32 addRef() override { return ++references; }
    // Nothing is deleted at zero, so the object can live on the stack and its count can be read
    // after the variant has gone.
    int32 release() override { return --references; }
    int32 references = 1;
};

TEST(CmVariantTest, ForeignObjectsAreWrappedAndCounted)
{
    ForeignObject foreign;
    {
        CmVariant variant;
        // The wrapper is a new object that belongs to the variant, hence the owned flag, and it
        // holds one reference to the foreign object: 1 from the start plus 1 makes 2. Leaving the
        // inner block destroys the variant and takes the count back to 1.
        variant.setObject(&foreign);
        EXPECT_EQ(variant.getFlags(), CmVariant::kObject | CmVariant::kOwned);
        EXPECT_NE(variant.getObject("CmDelegatingUnknown"), nullptr);
        EXPECT_EQ(foreign.references, 2);
    }
    EXPECT_EQ(foreign.references, 1);
}

TEST(CmVariantTest, EqualityAndOrdering)
{
    struct Case
    {
        CmVariant a;
        CmVariant b;
        bool equal;
        int32 order;
    };
    CmVariant nullText;
    nullText.setString(nullptr, false);
    CmVariant noObject;
    noObject.setObject(nullptr);
    // Equality and order are separate answers and need not agree: two null objects are unequal yet
    // order as 0, and so do an empty variant and integer 0. The left side matters too. Two texts
    // compare as texts, so "5" differs from "5.0", while real 5.0 against the text "5" compares as
    // numbers. Text order minds the case, so "abc" comes after "ABC".
    const Case cases[] = {
        {integer(5), integer(5), true, 0},
        {integer(5), real(5.0), true, 0},
        {text("5"), text("5.0"), false, -1},
        {real(5.0), text("5"), true, 0},
        {text("abc"), text("ABC"), false, 1},
        {nullText, text(""), true, 0},
        {noObject, noObject, false, 0},
        {noObject, integer(0), true, 0},
        {text("x"), integer(0), true, 0},
        {CmVariant(), CmVariant(), true, 0},
        {CmVariant(), integer(0), false, 0},
        {integer(0), CmVariant(), false, 0},
        {real(NAN), real(1.0), false, -1},
        {integer(3), integer(2), false, 1},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(textForm(one.a) + " vs " + textForm(one.b));
        EXPECT_EQ(one.a.equals(one.b), one.equal);
        EXPECT_EQ(one.a.compareValue(one.b), one.order);
        EXPECT_EQ(one.a.isEqual(&one.b), one.equal);
    }
    const CmVariant five = integer(5);
    // The string has the same characters as the number's text form, yet isEqual does not convert
    // an object that is no variant.
    CmString notAVariant("5");
    EXPECT_FALSE(five.isEqual(&notAVariant)) << "identity for other objects";
}

TEST(CmVariantTest, OwnershipOfTexts)
{
    char buffer[] = "borrowed";
    CmVariant variant;
    // With false the variant keeps the caller's pointer, so the buffer must outlive it or be
    // copied by makeOwned.
    variant.setString(buffer, false);
    EXPECT_EQ(variant.getFlags(), CmVariant::kText);
    EXPECT_EQ(variant.getString(), buffer);
    variant.makeOwned();
    EXPECT_EQ(variant.getFlags(), CmVariant::kText | CmVariant::kOwned);
    EXPECT_NE(variant.getString(), buffer);
    // Changing the buffer now shows that makeOwned took a copy of the characters.
    buffer[0] = 'X';
    EXPECT_STREQ(variant.getString(), "borrowed");
    variant.setOwned(false);
    EXPECT_EQ(variant.getFlags(), CmVariant::kText);
    // The owned mark is put back before clear, so that the copy made by makeOwned has an owner
    // again.
    variant.setOwned(true);
    CmVariant copy;
    copy.assign(variant);
    // Each variant has its own characters, which is why clearing the first leaves the second
    // readable.
    EXPECT_NE(copy.getString(), variant.getString());
    variant.clear();
    EXPECT_EQ(variant.getFlags(), 0);
    EXPECT_STREQ(copy.getString(), "borrowed");
}

TEST(CmVariantTest, WrittenIntoValues)
{
    UFloatValue floatValue(0.0f, 10.0f);
    real(2.75).writeTo(&floatValue);
    EXPECT_FLOAT_EQ(floatValue.getFloat(), 2.75f);
    UIntValue intValue(-10, 10);
    // The fraction is dropped toward zero, not rounded: -3.9 becomes -3.
    real(-3.9).writeTo(&intValue);
    EXPECT_EQ(intValue.getValue(), -3);
    // 0x100000004 is 2^32 + 4, so cutting it to 32 bits leaves 4. Clamping the wide number to the
    // range first would have given 10.
    integer(0x100000004LL).writeTo(&intValue);
    EXPECT_EQ(intValue.getValue(), 4) << "the low 32 bits";
    text("7").writeTo(&intValue);
    EXPECT_EQ(intValue.getValue(), 7);
    UStringValue stringValue("old");
    CmVariant().writeTo(&stringValue);
    EXPECT_STREQ(stringValue.getString().text(), "");
    CmVariant words;
    auto* string = new CmString("from an object");
    words.setObject(string);
    words.writeTo(&stringValue);
    EXPECT_STREQ(stringValue.getString().text(), "from an object");
    string->release();
}

TEST(CmVariantTest, TaggedValuesBothWays)
{
    FTaggedValue tagged = integer(-9).toTaggedValue();
    EXPECT_EQ(tagged.flags, FTaggedValue::kInt);
    // The braces make a temporary copy of the field, so the macro binds its reference to that copy
    // and not to the field itself.
    EXPECT_EQ(int64{tagged.intValue}, -9);
    const CmVariant words = text("shared");
    // The tagged value points at the characters of the variant, so it is valid only while that
    // variant keeps them.
    FTaggedValue shared = words.toTaggedValue();
    EXPECT_EQ(shared.flags, FTaggedValue::kText) << "shared, not owned";
    EXPECT_EQ(static_cast<const char*>(shared.text), words.getString());
    // The number is set beforehand to show that a variant with a null object writes nothing into a
    // given tagged value.
    FTaggedValue untouched;
    untouched.flags = FTaggedValue::kInt;
    untouched.intValue = 5;
    CmVariant noObject;
    noObject.setObject(nullptr);
    noObject.toTaggedValue(untouched);
    EXPECT_EQ(int64{untouched.intValue}, 5);
    EXPECT_EQ(noObject.toTaggedValue().flags, 0);

    CmVariant back;
    // Reading back copies the shared text, so the new variant does not depend on the one it came
    // from.
    back.assignTaggedValue(shared);
    EXPECT_EQ(back.getFlags(), CmVariant::kText | CmVariant::kOwned);
    EXPECT_NE(back.getString(), words.getString());
    FTaggedValue emptyText;
    emptyText.flags = FTaggedValue::kText;
    emptyText.text = "";
    back.assignTaggedValue(emptyText);
    EXPECT_EQ(back.getKind(), CmVariant::kText);
    EXPECT_EQ(back.getString(), nullptr);
    FTaggedValue odd;
    // Flags that the variant does not take over leave it empty, and what it held before is
    // dropped.
    odd.flags = 0x03;
    back.assignTaggedValue(odd);
    EXPECT_EQ(back.getFlags(), 0);
    FTaggedValue realTagged = real(0.5).toTaggedValue();
    back.assignTaggedValue(realTagged);
    EXPECT_DOUBLE_EQ(back.getDouble(), 0.5);
}

TEST(CmVariantTest, AttributeRoundTrips)
{
    char buffer[] = "borrowed";
    CmVariant borrowed;
    borrowed.setString(buffer, false);
    auto* string = new CmString("stored");
    CmVariant object;
    object.setObject(string);
    // Putting a variant in the array copies it, so the object row holds a clone of the string and
    // not the string itself.
    const CmVariant cases[] = {integer(-12), real(3.25), text("owned"), borrowed, object, CmVariant()};
    for (const CmVariant& one : cases) {
        SCOPED_TRACE(textForm(one));
        FAttributes attributes;
        EXPECT_TRUE(const_cast<CmVariant&>(one).storeAttributes(attributes));
        CmVariant restored;
        EXPECT_TRUE(restored.restoreAttributes(attributes));
        EXPECT_TRUE(restored.equals(one));
        if (one.getKind() == CmVariant::kText || one.getKind() == CmVariant::kObject) {
            EXPECT_TRUE(restored.isOwned()) << "a restored text or object is the variant's own";
        }
    }
    string->release();

    // It starts with a value so that the checks can tell a failed restore that empties the variant
    // from one that leaves it as it was.
    CmVariant restored = integer(3);
    FAttributes none;
    EXPECT_FALSE(restored.restoreAttributes(none));
    EXPECT_EQ(restored.getFlags(), 0);
    FAttributes strange;
    strange.setInt("type", 0x0C);
    EXPECT_FALSE(restored.restoreAttributes(strange));
    EXPECT_EQ(restored.getFlags(), 0);
}

// ---- expressions ----

TEST(CmVariantExprTest, TheRulesOfTheParser)
{
    struct Case
    {
        const char* expression;
        uint16 kind;
        const char* result;  // the text form; "(none)" for the empty variant
    };
    // Operators have no precedence and group from the left, so "1 + 2 * 3" is (1 + 2) * 3 = 9; all
    // three bracket kinds group. Operands are texts until an operator converts them: "5 == 5.0"
    // compares texts and gives 0, while (2 + 3) is already a real and equals 5. The logical
    // operators use whole numbers, so 0.5 counts as 0. A dot joins only with spaces around it, a
    // division by zero gives 0, and a missing closing bracket is accepted.
    const Case cases[] = {
        {"1 + 2 * 3", CmVariant::kReal, "9.00"},
        {"1 + (2 * 3)", CmVariant::kReal, "7.00"},
        {"[1 + 2] * {3}", CmVariant::kReal, "9.00"},
        {"5 == 5.0", CmVariant::kInteger, "0"},
        {"(2 + 3) == 5", CmVariant::kInteger, "1"},
        {"abc == ABC", CmVariant::kInteger, "0"},
        {"abc =~ \"A*\"", CmVariant::kInteger, "1"},
        {"abc =~ A*", CmVariant::kInteger, "0"},
        {"10 / 0", CmVariant::kReal, "0.00"},
        {"10 / x", CmVariant::kReal, "0.00"},
        {"2 && 0.5", CmVariant::kInteger, "0"},
        {"2 || 0", CmVariant::kInteger, "1"},
        {"3 > 2", CmVariant::kInteger, "1"},
        {"b < a", CmVariant::kInteger, "0"},
        {"1 != 2", CmVariant::kInteger, "1"},
        {"a . b", CmVariant::kText, "ab"},
        {"a.b", CmVariant::kText, "a.b"},
        {"\"a b\" == \"a b\"", CmVariant::kInteger, "1"},
        {"\"say \\\"hi\\\"\"", CmVariant::kText, "say \\\"hi\\\""},
        {"1 + ", CmVariant::kEmpty, "(none)"},
        {"1 +", CmVariant::kText, "1"},
        {"1 >= 0", CmVariant::kEmpty, "(none)"},
        {"a*(b)", CmVariant::kText, "a"},
        {"(1 + 2", CmVariant::kReal, "3.00"},
        {"1 + (2", CmVariant::kReal, "3.00"},
        {"\"open", CmVariant::kEmpty, "(none)"},
        {"", CmVariant::kEmpty, "(none)"},
        {"   ", CmVariant::kEmpty, "(none)"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.expression);
        const CmVariant result = CmVariantExprParser::evaluateText(one.expression);
        EXPECT_EQ(result.getKind(), one.kind);
        EXPECT_EQ(textForm(result), one.result);
    }
}

TEST(CmVariantExprTest, TreesCursorsAndCopies)
{
    CmVariantExprParser parser;
    // The second closing bracket has no partner. It ends the parse, which leaves the rest of the
    // text to the caller.
    const char* expression = "(x + 1) * 2) tail";
    const char* cursor = expression;
    // parse moves the cursor it is given, and the caller deletes the tree it returns.
    FExpressionNode<CmVariant>* root = parser.parse(cursor);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(cursor, " tail") << "the cursor stops after the closing bracket";
    FString operatorText;
    root->getText(operatorText);
    EXPECT_STREQ(operatorText.text(), "*");
    ASSERT_NE(root->getLeft(), nullptr);
    FString leaf;
    // The root is the multiplication, its left child the addition in brackets, and the left child
    // of that the operand x.
    root->getLeft()->getLeft()->getText(leaf);
    EXPECT_STREQ(leaf.text(), "x");

    FExpressionNode<CmVariant>* copy = root->clone();
    EXPECT_NE(dynamic_cast<CmVariantOperation*>(copy), nullptr) << "a copy keeps its class";
    // The word x has no number in it and counts as 0, so the result is (0 + 1) * 2 = 2.
    EXPECT_EQ(textForm(copy->evaluate(nullptr)), "2.00");
    delete copy;

    // Visitors see each node by its kind.
    struct Counter : FExpressionVisitor<CmVariant>
    {
        void visitOperation(FOperationNode<CmVariant>* node) override
        {
            ++operations;
            // Going down to the children is the visitor's task. accept only reports the node
            // itself; if it went down as well, the counts below would be too high.
            node->getLeft()->accept(*this);
            node->getRight()->accept(*this);
        }
        void visitData(FDataNode<CmVariant>*) override { ++data; }
        int operations = 0;
        int data = 0;
    } counter;
    root->accept(counter);
    // The two operations are * and +, and the three data nodes are x, 1 and 2.
    EXPECT_EQ(counter.operations, 2);
    EXPECT_EQ(counter.data, 3);
    delete root;

    CmVariantOperation direct(integer(4), kExprConcat, text("x"));
    EXPECT_EQ(textForm(direct.evaluate(nullptr)), "4x");
    CmVariantOperation lonely(kExprAdd);
    EXPECT_EQ(lonely.evaluate(nullptr).getKind(), CmVariant::kEmpty);
    // The operation node takes over both new data nodes, so the test does not delete them.
    FOperationNode<CmVariant> unknown(kExprMatch, new FDataNode<CmVariant>(text("a")),
                                      new FDataNode<CmVariant>(text("a")));
    EXPECT_EQ(textForm(unknown.evaluate(nullptr)), "0") << "the base node knows codes 1 to 10";
    // The text is filled beforehand to show that an unknown code empties it.
    FString unknownText("x");
    unknown.getText(unknownText);
    EXPECT_STREQ(unknownText.text(), "");
}

// No node counts as 0 and a single operand as 1, so "1 + 1" has height 2. The function calls
// itself once per level, which the height limit of the parser keeps shallow.
int heightOf(const FExpressionNode<CmVariant>* node)
{
    if (!node)
        return 0;
    const int left = heightOf(node->getLeft());
    const int right = heightOf(node->getRight());
    return (left > right ? left : right) + 1;
}

TEST(CmVariantExprTest, DeepOrLongExpressionsGiveNoTree)
{
    CmVariantExprParser parser;
    const std::string deep = std::string(10000, '(') + "1" + std::string(10000, ')');
    // The nesting is far beyond the limit, and the parser must refuse it without leaving the
    // cursor in the middle of the text.
    const char* cursor = deep.c_str();
    EXPECT_EQ(parser.parse(cursor), nullptr);
    EXPECT_EQ(*cursor, 0) << "the whole text is consumed";

    std::string chain = "1";
    for (int i = 0; i < 100000; ++i)
        chain += " + 1";
    cursor = chain.c_str();
    EXPECT_EQ(parser.parse(cursor), nullptr);

    // Chains of every length around the limit, in brackets that close or
    // run to the end of the text, behind operators at every nesting:
    // whatever tree comes back stays within the height limit.
    for (int length = 250; length <= 260; ++length) {
        // A chain leans to the left, so its height equals its number of operands: three ones make
        // two operators and height 3.
        std::string around = "1";
        for (int i = 1; i < length; ++i)
            around += " + 1";
        for (const std::string& text : {"a + (" + around, "a + (" + around + ")", "a + b + (" + around + ") + c",
                                        "1 + (1 + (1 + (" + around, "(" + around + ") + (" + around + ")",
                                        "[" + around + "] * [" + around}) {
            cursor = text.c_str();
            FExpressionNode<CmVariant>* root = parser.parse(cursor);
            // A refused expression gives a null tree of height 0 and passes as well; what must not
            // come back is a tree that is too high.
            EXPECT_LE(heightOf(root), FExpressionParser<CmVariant>::kMaxHeight) << length << ": " << text.substr(0, 16);
            delete root;
        }
    }

    // One operand and 100 more make 101 ones, which is also the height of the tree, still within
    // the limit.
    std::string fair = "1";
    for (int i = 0; i < 100; ++i)
        fair += " + 1";
    EXPECT_EQ(textForm(CmVariantExprParser::evaluateText(fair.c_str())), "101.00");
    const std::string nested = std::string(32, '(') + "7" + std::string(32, ')');
    // Brackets alone add no operation, so the operand stays a text and reads "7", not "7.00".
    EXPECT_EQ(textForm(CmVariantExprParser::evaluateText(nested.c_str())), "7");
}

}  // namespace
