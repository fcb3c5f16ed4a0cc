#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "archive/FAttributes.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FClassRegistry.h"
#include "core/FHostClasses.h"
#include "frame/UTranslator.h"
#include "gui/GraphicsArchive.h"
#include "gui/graphics/UColor.h"
#include "gui/values/CmDate.h"
#include "gui/values/GCommandValue.h"
#include "gui/values/UColorValue.h"
#include "gui/values/UDateValue.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/URationalValue.h"
#include "gui/values/USecondsValue.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueClasses.h"
#include "gui/values/UYesNoValue.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;
using graphicstest::fieldsOf;
using graphicstest::readFields;

namespace {

using UNumericValueTest = ValueTest;

TEST_F(UNumericValueTest, EveryRegisteredValueClassIsMadeByNameAndCloned)
{
    struct Case
    {
        const char* name;
        int32 flags;  // the flag word of the default object, without the state bit
        int32 numberType;
    };
    const Case cases[] = {
        {"UValue", 0x201, 0},          {"UIntValue", 0x202, 1},          {"UIntDefValue", 0x202, 1},
        {"UFloatValue", 0x202, 2},     {"UFloatDefValue", 0x202, 2},     {"URationalValue", 0x202, 0},
        {"USecondsValue", 0x202, 1},   {"UDateValue", 0x8202, 1},        {"UColorValue", 0x202, 1},
        {"GCommandValue", 0x201, 0},   {"UStringValue", 0x201, 3},       {"UStringListValue", 0x203, 1},
        {"URecentStringListValue", 0x203, 1},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        CmObject* made = FClassRegistry::instance()->createInstance(one.name);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->isA(one.name));
        EXPECT_TRUE(made->isKindOf("UValue"));
        auto* value = static_cast<UValue*>(made);
        EXPECT_EQ(value->getFlags() & ~UValue::kState, static_cast<uint32>(one.flags));
        EXPECT_EQ(value->getNumberType(), one.numberType);
        value->setTag(17);
        CmObject* copy = value->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->isA(one.name));
        EXPECT_EQ(static_cast<UValue*>(copy)->getTag(), 17);
        EXPECT_EQ(static_cast<UValue*>(copy)->getValue(), value->getValue());
        EXPECT_EQ(shownText(*static_cast<UValue*>(copy)), shownText(*value));
        copy->release();
        made->release();
    }
}

TEST_F(UNumericValueTest, IntegerCalculator)
{
    struct Case
    {
        int32 before;
        const char* text;
        int32 after;
    };
    const Case cases[] = {
        {3, "2*", 6},  {3, "7/", 0},     {3, "0/", 3},    {3, "5,5", 5},     {3, "20", 10},  {3, "10+", 10},
        {8, "3-", 5},  {3, "-3", 0},     {3, "4/", 0},    {3, "", 0},        {3, "abc", 0},  {3, "1e99", 10},
        {3, "nan", 0}, {3, "-1e99", 0},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.text);
        Recorder owner;
        UIntValue value(0, 10);
        value.setValue(one.before);
        value.setController(&owner, 1);
        value.setText(one.text);
        EXPECT_EQ(value.getValue(), one.after);
        EXPECT_EQ(owner.count(1), 1) << "every text input is a user edit";
    }
    UIntValue wide(-2147483647 - 1, 2147483647);
    wide.setText("16777217");
    EXPECT_EQ(wide.getValue(), 16777217) << "read exactly beyond 2^24";
    wide.setText("2147483647");
    EXPECT_EQ(wide.getValue(), 2147483647);
    wide.setText("2+");
    EXPECT_EQ(wide.getValue(), 2147483647) << "an overflowing sum stays at the limit";
    wide.setText("-2147483648");
    EXPECT_EQ(wide.getValue(), -2147483647 - 1);
    wide.setText("99999999999999999999999");
    EXPECT_EQ(wide.getValue(), 2147483647);
}

TEST_F(UNumericValueTest, IntegerRangeRules)
{
    Recorder dependent;
    UIntValue value(0, 10);
    value.setValue(8);
    deliver();
    value.addDependent(&dependent);
    value.setMax(5);
    EXPECT_EQ(value.getValue(), 5);
    deliver();
    EXPECT_EQ(dependent.count(1), 1);
    value.setMin(20);
    EXPECT_EQ(value.getMax(), 20);
    EXPECT_EQ(value.getValue(), 20);
    value.setMax(15);  // below the minimum: limit yields the maximum
    EXPECT_EQ(value.getValue(), 15);
    value.setValue(0);
    EXPECT_EQ(value.getValue(), 15);
    value.removeDependent(&dependent);

    UIntValue hundred(0, 100);
    hundred.setNormalized(0.004f);
    EXPECT_EQ(hundred.getValue(), 0);
    hundred.setNormalized(0.006f);
    EXPECT_EQ(hundred.getValue(), 1);
}

TEST_F(UNumericValueTest, FloatPrecisionStepsAndTexts)
{
    struct Case
    {
        int32 precision;
        float value;
        const char* text;
        float afterIncrement;
    };
    const Case cases[] = {
        {2, 1.0f, "1.00", 1.01f},    {4, 1.0f, "1.0000", 2.0f},   {1, 1.0f, "1.0", 1.1f},
        {-1, 2.5f, "2.5", 2.51f},    {-1, 3.0f, "3", 3.01f},      {-1, 1.25f, "1.25", 1.26f},
        {3, -0.0004f, "0.000", 0.9996f}, {0, 7.0f, "7", 8.0f},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.text);
        UFloatValue value(-10.0f, 10.0f);
        value.setPrecision(one.precision);
        value.setFloat(one.value);
        EXPECT_EQ(shownText(value), one.text);
        value.increment();
        EXPECT_FLOAT_EQ(value.getFloat(), one.afterIncrement);
    }
}

TEST_F(UNumericValueTest, FloatCalculatorRangeAndIntegerForms)
{
    UFloatValue value(0.0f, 10.0f);
    value.setFloat(3.0f);
    value.setText("2,5*");
    EXPECT_FLOAT_EQ(value.getFloat(), 7.5f);
    value.setText("0.5-");
    EXPECT_FLOAT_EQ(value.getFloat(), 7.0f);
    value.setText("0/");
    EXPECT_FLOAT_EQ(value.getFloat(), 7.0f);
    value.setText("2/");
    EXPECT_FLOAT_EQ(value.getFloat(), 3.5f);
    value.setText("1e39");
    EXPECT_FLOAT_EQ(value.getFloat(), 10.0f);
    value.setText("nan");
    EXPECT_FLOAT_EQ(value.getFloat(), 0.0f);
    value.setFloat(7.9f);
    EXPECT_EQ(value.getValue(), 7);
    value.setFloatValue(NAN, false);
    EXPECT_FLOAT_EQ(value.getFloat(), 0.0f) << "NaN is held at the minimum";
    value.setFloatMin(5.0f);
    EXPECT_FLOAT_EQ(value.getFloat(), 5.0f);
    value.setFloatMin(20.0f);
    EXPECT_FLOAT_EQ(value.getFloatMax(), 20.0f);
    value.setFloatMax(12.0f);
    EXPECT_FLOAT_EQ(value.getFloat(), 12.0f);

    UFloatValue ranged(-1.0f, 1.0f);
    ranged.setNormalized(0.75f);
    EXPECT_FLOAT_EQ(ranged.getFloat(), 0.5f);
    EXPECT_FLOAT_EQ(ranged.getNormalized(), 0.75f);
}

TEST_F(UNumericValueTest, FloatReadsAreUserEdits)
{
    Recorder owner;
    UFloatValue value(0.0f, 10.0f);
    value.setController(&owner, 1);
    UFloatValue source(0.0f, 10.0f);
    source.setFloat(2.5f);
    EXPECT_TRUE(readFields(value, fieldsOf(source)));
    EXPECT_FLOAT_EQ(value.getFloat(), 2.5f);
    EXPECT_EQ(owner.count(1), 1);
    EXPECT_FALSE(readFields(value, {0x40}));
    EXPECT_FLOAT_EQ(value.getFloat(), 2.5f);

    FAttributes attributes;
    source.setFloat(6.25f);
    source.storeAttributes(attributes);
    EXPECT_FALSE(attributes.contains("Min"));
    EXPECT_TRUE(value.restoreAttributes(attributes));
    EXPECT_FLOAT_EQ(value.getFloat(), 6.25f);
    EXPECT_EQ(owner.count(1), 2);
}

TEST_F(UNumericValueTest, FloatDefaultsAndEditFrom)
{
    Recorder owner;
    UFloatDefValue value(0.0f, 10.0f, 2.5f);
    value.setController(&owner, 1);
    value.setNotifyOnEdit(true);
    EXPECT_TRUE(value.resetToDefault());
    EXPECT_FLOAT_EQ(value.getFloat(), 2.5f);
    EXPECT_EQ(owner.count(1), 3);
    int32 whole = 0;
    EXPECT_TRUE(value.getDefault(whole));
    EXPECT_EQ(whole, 2);
    float x = 0.0f;
    EXPECT_TRUE(value.getDefaultNormalized(x));
    EXPECT_FLOAT_EQ(x, 0.25f);
    UFloatValue plain(0.0f, 1.0f);
    EXPECT_FALSE(plain.resetToDefault());

    UFloatValue other(0.0f, 10.0f);
    other.setFloat(4.75f);
    value.editFrom(&other);
    EXPECT_FLOAT_EQ(value.getFloat(), 4.75f);
    URationalValue quarter;
    quarter.setRational(3, 4);
    value.editFrom(&quarter);
    EXPECT_FLOAT_EQ(value.getFloat(), 0.0f) << "the integer quotient";
    UIntValue integer(0, 10);
    integer.setValue(6);
    value.editFrom(&integer);
    EXPECT_FLOAT_EQ(value.getFloat(), 6.0f);
}

// A transform of plain positions 20 to 20000 on a logarithmic scale.
class LogTransform final : public IValueTransform
{
public:
    int32 queryInterface(const uint8*, void** obj) override
    {
        *obj = nullptr;
        return -1;
    }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    float toNormalized(float plain) override { return std::log10(plain / 20.0f) / 3.0f; }
    float toPlain(float normalized) override { return 20.0f * std::pow(10.0f, 3.0f * normalized); }

    int32 references = 1;
};

TEST_F(UNumericValueTest, TransformValuesMapPositionsAndHoldTheirTransform)
{
    LogTransform transform;
    auto* value = new UFloatTransformValue(&transform);
    EXPECT_EQ(transform.references, 2);
    EXPECT_FLOAT_EQ(value->getFloatMin(), 20.0f);
    EXPECT_FLOAT_EQ(value->getFloatMax(), 20000.0f);
    value->setNormalized(1.0f / 3.0f);
    EXPECT_NEAR(value->getFloat(), 200.0f, 0.01f);
    EXPECT_NEAR(value->getNormalized(), 1.0f / 3.0f, 1e-6f);

    auto* copy = static_cast<UFloatTransformValue*>(value->clone());
    EXPECT_EQ(transform.references, 3) << "the copy holds a reference of its own";
    value->release();
    EXPECT_EQ(transform.references, 2);
    void* face = nullptr;
    ASSERT_EQ(copy->queryInterface(IValueTransformTarget::iid.bytes(), &face), 0);
    auto* target = static_cast<IValueTransformTarget*>(face);
    EXPECT_EQ(target->getTransform(), &transform);
    target->setTransform(nullptr);
    EXPECT_EQ(transform.references, 1);
    copy->setNormalized(0.5f);
    EXPECT_FLOAT_EQ(copy->getFloat(), 10010.0f) << "linear without a transform";
    void* floatFace = nullptr;
    EXPECT_EQ(copy->queryInterface(IFloatValue::iid.bytes(), &floatFace), 0);
    static_cast<IFloatValue*>(floatFace)->setPrecision(1);
    EXPECT_EQ(copy->getPrecision(), 1);
    static_cast<IFloatValue*>(floatFace)->release();
    target->release();
    copy->release();
}

TEST_F(UNumericValueTest, RationalRules)
{
    struct Case
    {
        bool positiveOnly;
        int32 numerator;
        int32 denominator;
        const char* stored;
    };
    const Case cases[] = {
        {false, 0, 0, "1/1"},       {false, 3, 4, "3/4"},        {false, -3, 4, "-3/4"},
        {false, 3, -4, "-3/4"},     {false, -3, -4, "3/4"},      {true, -3, -4, "-3/1"},
        {true, -3, 4, "1/4"},       {false, 0, 5, "1/5"},        {false, 1, 40000, "1/32767"},
        {false, 20000, 40000, "1/2"}, {false, 100000, 3, "32767/3"}, {false, -2147483647 - 1, -1, "32767/1"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::to_string(one.numerator) + "/" + std::to_string(one.denominator));
        URationalValue value;
        value.setPositiveOnly(one.positiveOnly);
        value.setRational(one.numerator, one.denominator);
        EXPECT_EQ(shownText(value), one.stored);
        // The 32-bit form carries the fraction unchanged (a positive-only
        // value may normalise a read-back negative numerator).
        if (one.positiveOnly)
            continue;
        URationalValue copy;
        copy.setPositiveOnly(one.positiveOnly);
        copy.setValue(value.getValue());
        EXPECT_EQ(copy.getNumerator(), value.getNumerator());
        EXPECT_EQ(copy.getDenominator(), value.getDenominator());
    }
    URationalValue packed;
    packed.setValue(3 << 16 | 0x8004);
    EXPECT_EQ(shownText(packed), "3/4") << "fifteen bits of denominator";
}

TEST_F(UNumericValueTest, RationalTextsAndEdits)
{
    Recorder owner;
    URationalValue value;
    value.setController(&owner, 1);
    value.setText("3/4");
    EXPECT_EQ(shownText(value), "3/4");
    value.setText("5");
    EXPECT_EQ(shownText(value), "5/1");
    value.setText("0/3");
    EXPECT_EQ(shownText(value), "1/3");
    value.setText("garbage");
    EXPECT_EQ(shownText(value), "1/1");
    value.setText("6,9/8");
    EXPECT_EQ(shownText(value), "6/8");
    value.increment();
    EXPECT_EQ(shownText(value), "7/8");
    value.decrement();
    value.decrement();
    EXPECT_EQ(shownText(value), "5/8");
    URationalValue other;
    other.setRational(2, 3);
    value.editFrom(&other);
    EXPECT_EQ(shownText(value), "2/3");
    EXPECT_EQ(owner.count(1), 9);
    EXPECT_EQ(value.getMin(), 0);
    EXPECT_EQ(value.getMax(), 100);
}

TEST_F(UNumericValueTest, ColourTexts)
{
    struct Case
    {
        const char* text;
        int32 after;
    };
    const Case cases[] = {
        {"#ff8000", 0xFF8000}, {"#FFFFFFFF", 0x123456}, {"-1", 0x123456},  {"red", 0x123456},
        {"", 0x123456},        {"#", 0x123456},         {"255", 255},      {"#7FFFFFFF", 0x7FFFFFFF},
        {"#FFFFFFFE", 0x7FFFFFFF}, {"#123456789ABCDEF0123", 0x7FFFFFFF}, {"-5", 0},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.text);
        UColorValue value;
        value.setValue(0x123456);
        value.setText(one.text);
        EXPECT_EQ(value.getValue(), one.after);
    }
    UColorValue value;
    value.setText("#ff8000");
    EXPECT_EQ(shownText(value), "#FF8000");
    value.setValue(0x12);
    EXPECT_EQ(shownText(value), "#000012");
    value.setColor(UColor(0x00336699u));
    EXPECT_EQ(value.getValue(), 0x336699);
    UColor colour;
    EXPECT_TRUE(value.getColor(colour));
    EXPECT_EQ(colour.getRGB(), 0x336699u);
}

TEST_F(UNumericValueTest, SecondsAndDatesThroughTheLocale)
{
    ClockScope clock("en_US", kEuropeanZone);
    USecondsValue seconds;
    seconds.setValue(3725);
    EXPECT_EQ(shownText(seconds), "1:02:05 AM");
    seconds.setValue(100 * 86400 + 3725);
    EXPECT_EQ(shownText(seconds), "1:02:05 AM") << "a count has no summer hour";
    seconds.setText("garbage");
    EXPECT_EQ(seconds.getValue(), 100 * 86400 + 3725);
    seconds.setText("3:07:09 PM");
    EXPECT_EQ(seconds.getValue(), 15 * 3600 + 7 * 60 + 9);

    UDateValue date(2);
    CmDate today;
    today.setToday();
    EXPECT_EQ(static_cast<uint32>(date.getValue()), today.getDayNumber());
    EXPECT_TRUE(date.isDiscrete());
    date.setDate(CmDate(5, 3, 2024));
    EXPECT_EQ(shownText(date), "March 5, 2024");
    Recorder dependent;
    date.addDependent(&dependent);
    date.setStyle(0);
    date.setStyle(0);
    deliver();
    EXPECT_EQ(dependent.count(1), 1);
    EXPECT_EQ(shownText(date), "3/5/24");
    date.setText("12/24/99");
    EXPECT_EQ(date.getValue(), static_cast<int32>(CmDate::julianDay(24, 12, 1999)));
    date.setText("2/30/24");
    EXPECT_EQ(date.getValue(), static_cast<int32>(CmDate::julianDay(24, 12, 1999)));
    date.setDate(CmDate(1, 1, 1500));
    EXPECT_EQ(date.getValue(), 2305814) << "clamped to 1601";
    date.removeDependent(&dependent);
}

// The words are the translator's shared records: showing one translates
// that record, and the value shows its text.
TEST_F(UNumericValueTest, YesNoShowsTheTranslatorsSharedWords)
{
    UYesNoValue value;
    value.setValue(1);
    const std::string yes = shownText(value);
    EXPECT_TRUE(kTextYes.isTranslated());
    EXPECT_EQ(yes, kTextYes.getText());
    value.setValue(0);
    const std::string no = shownText(value);
    EXPECT_TRUE(kTextNo.isTranslated());
    EXPECT_EQ(no, kTextNo.getText());
}

TEST_F(UNumericValueTest, YesNoReadsTheWordsItShows)
{
    UYesNoValue value;
    EXPECT_EQ(shownText(value), "No");
    value.setText("Yes");
    EXPECT_EQ(value.getValue(), 1);
    EXPECT_EQ(shownText(value), "Yes");
    value.setText("No");
    EXPECT_EQ(value.getValue(), 0);
    value.setText("On");
    EXPECT_EQ(value.getValue(), 1);
    value.setText("yes");
    EXPECT_EQ(value.getValue(), 0);
    EXPECT_EQ(value.getFlags(), 0x201u);
}

TEST_F(UNumericValueTest, EveryValueClassTakesBadTextCalmly)
{
    ClockScope clock("en_US", "UTC0");
    const std::string huge(100000, '9');
    const std::string longGarbage(100000, '#');
    const char* const texts[] = {"", "garbage", "\x01\xFF\x80", "1e999999", "-1e999999", "9999999999999999999999",
                                 "//**", "#", "nan", huge.c_str(), longGarbage.c_str(), nullptr};
    const char* const classes[] = {"UValue",       "UIntValue",     "UIntDefValue",    "UFloatValue",
                                   "UFloatDefValue", "URationalValue", "USecondsValue",  "UDateValue",
                                   "UColorValue",  "GCommandValue", "UStringValue",    "UStringListValue",
                                   "URecentStringListValue", "UValueProxy", "UAliasValue"};
    for (const char* name : classes) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(name) + " " + (text ? std::string(text).substr(0, 20) : "(null)"));
            auto* value = static_cast<UValue*>(FClassRegistry::instance()->createInstance(name));
            ASSERT_NE(value, nullptr);
            const int32 before = value->getValue();
            value->setText(text);
            value->setTextNotify(text, false);
            // A fraction has no range of its own; every other value stays in
            // its range.
            if (!value->isA("URationalValue")) {
                EXPECT_GE(value->getValue(), value->getMin());
                EXPECT_LE(value->getValue(), value->getMax());
            }
            // Dates, times and lists read no such text: they change nothing.
            if (value->isA("UDateValue") || value->isA("USecondsValue") || value->isA("UStringListValue") ||
                value->isA("URecentStringListValue")) {
                EXPECT_EQ(value->getValue(), before);
            }
            FString shownAfter;
            value->getText(shownAfter);
            value->formatValue(before, shownAfter);
            value->release();
        }
    }
}

// A command that counts how often it ran.
class CountingCommand : public GCommand
{
public:
    CountingCommand() : GCommand("Test", "Count", "Count") {}
    CmObject* clone() const override { return new CountingCommand; }
    int32 execute(int32) override
    {
        ++runs;
        return 1;
    }
    int runs = 0;
};

TEST_F(UNumericValueTest, CommandValuesRunTheirCommandWhenEditedOn)
{
    auto* command = new CountingCommand;
    GCommandValue value(command);
    EXPECT_EQ(value.getCommand(), command);
    value.edit(1);
    value.edit(0);
    value.setValue(1);
    EXPECT_EQ(command->runs, 1) << "only user edits to on";
    EXPECT_EQ(command->getRefCount(), 1) << "the value holds no reference";

    GCommandManager::instance()->registerCommand("Test Values", "Known", "Known");
    GCommandValue known("Test Values", "Known");
    ASSERT_NE(known.getCommand(), nullptr);
    EXPECT_STREQ(known.getCommand()->getName(), "Known");
    GCommandValue unknown("Test Values", "Unknown");
    EXPECT_EQ(unknown.getController(), nullptr);
    unknown.edit(1);  // tells nobody
    command->release();
}

TEST_F(UNumericValueTest, ComponentsGetNewValuesFromTheHostClassTable)
{
    offerHostClasses(UValueClasses::intDefValue);
    struct Case
    {
        const FUID* id;
        const char* className;
    };
    const Case cases[] = {
        {&UValueClasses::switchValue, "UValue"},
        {&UValueClasses::intDefValue, "UIntDefValue"},
        {&UValueClasses::floatDefValue, "UFloatDefValue"},
        {&UValueClasses::stringValue, "UStringValue"},
        {&UValueClasses::stringListValue, "UStringListValue"},
        {&UValueClasses::floatTransformValue, "UFloatTransformValue"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.className);
        FUnknown* made = FHostClasses::findClass(one.id->bytes());
        ASSERT_NE(made, nullptr);
        UValue* value = UValue::fromFace(made);
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(value->isA(one.className));
        EXPECT_EQ(value->getRefCount(), 1);
        EXPECT_EQ(made, static_cast<FUnknown*>(value->getFace()));
        made->release();
    }
    FUnknown* made = FHostClasses::findClass(UValueClasses::intDefValue.bytes());
    auto* face = static_cast<IValue2*>(made);
    EXPECT_TRUE(UValue::fromFace(face)->isDiscrete());
    EXPECT_EQ(face->getIntMin(), 0);
    EXPECT_EQ(face->getIntMax(), 1);
    EXPECT_EQ(face->getIntValue(), 0);
    face->release();
}

}  // namespace
