/*
 * Converts between attribute texts, held as FXmlAttribute objects in a CmArray, and typed values.
 * The typed readers fetch the text through getAttributeValue, whose null for a missing attribute
 * becomes false, a default or an empty result. The writers format a text and end in setAttribute,
 * which replaces an existing value or adds a new attribute. The number and comparison helpers
 * below work on plain text and also serve the rect expressions.
 */
#include "skin/SkinAttributes.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include <strings.h>

#include "containers/CmArray.h"
#include "frame/UTranslator.h"
#include "gui/graphics/FTypesGeometry.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "io/FXmlParser.h"
#include "skin/FTagNode.h"

namespace {

// The process runs in the C locale: case folds within ASCII.
constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

FXmlAttribute* findAttribute(const CmArray& list, const char* name)
{
    if (!name)
        return nullptr;
    for (int32 i = 0; i < list.getCount(); ++i)
    {
        auto* attribute = static_cast<FXmlAttribute*>(list.at(i));
        // The first letters decide most comparisons (in either case mode):
        // skip the call for them.
        if (attribute && asciiLower(attribute->name.text()[0]) == asciiLower(name[0]) &&
            attribute->name.compare(name, 0) == 0)
            return attribute;
    }
    return nullptr;
}

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// "%d" at text: white space, sign, digits. Saturates instead of overflowing.
const char* scanDecimal(const char* text, int32& value, bool& ok)
{
    const char* p = text;
    while (isBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
    {
        // Without a digit value stays untouched and the start is returned, so skipped blanks or a
        // lone sign are not consumed.
        ok = false;
        return text;
    }
    int64 number = 0;
    // Once number passes 2^31 further digits are consumed but not added. It stays below 2.2e10,
    // far from overflowing, and the returned pointer still lies behind the whole number.
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (number <= int64(std::numeric_limits<int32>::max()) + 1)
            number = number * 10 + (*p - '0');
    value = saturate32(negative ? -number : number);
    ok = true;
    return p;
}

}  // namespace

int32 compareDefaultCase(const char* a, const char* b)
{
    const bool aEmpty = !a || !*a;
    const bool bEmpty = !b || !*b;
    // Null and "" are equal and sort after any other text: "" against "a" gives 1. This also keeps
    // null away from strcmp.
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty ? 0 : (aEmpty ? 1 : -1);
    return FTypes::String::getCaseSensitivity() != 0 ? std::strcmp(a, b) : strcasecmp(a, b);
}

int32 saturate32(int64 value)
{
    if (value > std::numeric_limits<int32>::max())
        return std::numeric_limits<int32>::max();
    if (value < std::numeric_limits<int32>::min())
        return std::numeric_limits<int32>::min();
    return int32(value);
}

bool readDecimal(const char* text, int32& value)
{
    if (!text)
        return false;
    bool ok = false;
    int32 number = 0;
    scanDecimal(text, number, ok);
    // value is written only on success; getIntAttributeOr and others preset it with their default
    // and rely on that.
    if (ok)
        value = number;
    return ok;
}

int32 readNumberList(const char* text, int32* values, int32 count)
{
    if (!text)
        return 0;
    // Every '*' stands for the largest number before the numbers are read;
    // a text without one is read where it is.
    std::string expanded;
    const char* p = text;
    if (std::strchr(text, '*'))
    {
        for (const char* c = text; *c; ++c)
        {
            if (*c == '*')
                expanded += "2147483647";
            else
                expanded += *c;
        }
        // p now points into expanded, which is declared outside this block because the loop below
        // still reads from it.
        p = expanded.c_str();
    }
    int32 read = 0;
    while (read < count)
    {
        bool ok = false;
        p = scanDecimal(p, values[read], ok);
        // Numbers read so far stay in values, so the returned count tells the caller how many are
        // valid.
        if (!ok)
            break;
        ++read;
        if (read < count)
        {
            // The comma must follow the digits directly: "1, 2" gives two numbers, since
            // scanDecimal skips the blank, but "1 ,2" gives one. Text after the last wanted number
            // is ignored.
            if (*p != ',')
                break;
            ++p;
        }
    }
    return read;
}

bool isTruthWord(const char* text)
{
    if (!text)
        return false;
    FString lower(text);
    lower.toLower();
    // The words count anywhere in the text, so "10" is true because of its 1.
    return lower.findText("1") >= 0 || lower.findText("yes") >= 0 || lower.findText("true") >= 0;
}

// ---- lists ----------------------------------------------------------------

void initAttributeList(CmArray& list)
{
    list.removeAll();
    list.setOwnership(CmContainer::kOwned);
}

CmArray* copyAttributeList(const CmArray& list)
{
    // The copy gets attributes of its own, because both lists may own what they hold. Null entries
    // are dropped, so indexes can differ from the source. The caller receives the new array.
    auto* copy = new CmArray(0, 10);
    copy->setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < list.getCount(); ++i)
        if (auto* attribute = static_cast<FXmlAttribute*>(list.at(i)))
            copy->add(new FXmlAttribute(*attribute));
    return copy;
}

const char* getAttributeName(const CmArray& list, int32 index)
{
    auto* attribute = static_cast<FXmlAttribute*>(list.at(index));
    return attribute ? attribute->name.text() : nullptr;
}

const char* getAttributeValueAt(const CmArray& list, int32 index)
{
    auto* attribute = static_cast<FXmlAttribute*>(list.at(index));
    return attribute ? attribute->value.text() : nullptr;
}

// ---- reading --------------------------------------------------------------

const char* getAttributeValue(const CmArray& list, const char* name)
{
    FXmlAttribute* attribute = findAttribute(list, name);
    return attribute ? attribute->value.text() : nullptr;
}

const char* getAttributeText(const CmArray& list, const char* name)
{
    const char* value = getAttributeValue(list, name);
    // Gives callers a text they can dereference without a null check, at the price of not telling
    // a missing attribute from an empty one.
    return value ? value : "";
}

void getTranslatedAttribute(const CmArray& list, const char* name, FString& text)
{
    const char* value = getAttributeText(list, name);
    // An empty text is not looked up. With the option off or no translator, the text is taken as
    // written.
    if ((skinOptions & SkinOption::kTranslate) && *value)
        if (UTranslator* translator = UTranslator::instance())
            value = translator->lookup(value);
    text = value;
}

bool getIntAttribute(const CmArray& list, const char* name, int32& out)
{
    const char* value = getAttributeValue(list, name);
    if (!value)
        return false;
    // The result reports that the attribute exists. If its text is no number, out keeps what the
    // caller put there.
    readDecimal(value, out);
    return true;
}

int32 getIntAttributeOr(const CmArray& list, const char* name, int32 defaultValue)
{
    const char* value = getAttributeValue(list, name);
    if (!value)
        return defaultValue;
    if (*value == '#')
    {
        const char* p = value + 1;
        // A '#' without a hexadecimal digit behind it gives the default.
        if (!std::isxdigit(static_cast<unsigned char>(*p)))
            return defaultValue;
        uint32 number = 0;
        for (; std::isxdigit(static_cast<unsigned char>(*p)); ++p)
        {
            const int digit = std::isdigit(static_cast<unsigned char>(*p))
                                  ? *p - '0'
                                  : std::tolower(static_cast<unsigned char>(*p)) - 'a' + 10;
            // Each digit shifts the earlier ones up by four bits, so "#1F" is 31. Beyond eight
            // digits the highest fall out, and "#FFFFFFFF" comes back as -1.
            number = (number << 4) | uint32(digit);
        }
        return int32(number);
    }
    // The default survives a text without a leading number; "12px" gives 12.
    int32 number = defaultValue;
    readDecimal(value, number);
    return number;
}

namespace {

// The attribute's first count numbers; false unless all were read.
bool readAttributeNumbers(const CmArray& list, const char* name, int32* numbers, int32 count)
{
    const char* value = getAttributeValue(list, name);
    return value && readNumberList(value, numbers, count) == count;
}

}  // namespace

bool getPointAttribute(const CmArray& list, const char* name, FTypes::Point& point)
{
    // The numbers go to a local array first, so a short list such as "5" leaves point unchanged.
    int32 numbers[2];
    if (!readAttributeNumbers(list, name, numbers, 2))
        return false;
    point.set(numbers[0], numbers[1]);
    return true;
}

bool getRectAttribute(const CmArray& list, const char* name, FTypes::Rect& rect)
{
    int32 numbers[4];
    if (!readAttributeNumbers(list, name, numbers, 4))
        return false;
    rect = FTypes::Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

bool getSizeAttribute(const CmArray& list, const char* name, FTypes::Point& point, int32& width, int32& height)
{
    // The rect only carries four numbers here, with width and height in the places of right and
    // bottom: "10,20,30,40" is the point 10,20 with width 30 and height 40.
    FTypes::Rect numbers;
    if (!getRectAttribute(list, name, numbers))
        return false;
    point.set(numbers.left, numbers.top);
    width = numbers.right;
    height = numbers.bottom;
    return true;
}

bool getColorAttribute(const CmArray& list, const char* name, UColor& color)
{
    const char* value = getAttributeValue(list, name);
    if (!value)
        return false;
    // The order decides between equal names: a colour text comes first, then a colour id of the
    // scheme, and last a colour of the skin. The names need a default scheme; a colour text does
    // not.
    if (UColor::fromText(value, color))
        return true;
    UScheme* scheme = UScheme::getDefaultScheme();
    if (!scheme)
        return false;
    const int32 id = UScheme::getColorId(value);
    if (id >= 0)
    {
        color = scheme->getColor(id);
        return true;
    }
    return scheme->findSkinColor(value, color);
}

bool getTruthAttribute(const CmArray& list, const char* name, bool defaultValue)
{
    const char* value = getAttributeValue(list, name);
    return value ? isTruthWord(value) : defaultValue;
}

int32 getFlagsAttribute(const CmArray& list, const char* name, const FlagWord* table)
{
    // A missing attribute arrives as a null text, which reads as 0, just like a text without a
    // matching word.
    return parseFlagWords(getAttributeValue(list, name), table);
}

int32 getChoiceAttribute(const CmArray& list, const char* name, const FlagWord* table)
{
    return parseChoiceWord(getAttributeValue(list, name), table);
}

// ---- writing --------------------------------------------------------------

bool setAttribute(CmArray& list, const char* name, const char* text)
{
    if (!name)
        return false;
    if (FXmlAttribute* attribute = findAttribute(list, name))
    {
        // A null text empties the attribute but does not remove it.
        attribute->value = text ? text : "";
        return true;
    }
    auto* attribute = new FXmlAttribute(name, text ? text : "");
    if (!list.add(attribute))
    {
        // The list did not take the new attribute, so the reference made here must be given back.
        attribute->release();
        return false;
    }
    return true;
}

void setIntAttribute(CmArray& list, const char* name, int32 value)
{
    setIntAttributeHex(list, name, value, false);
}

void setIntAttributeHex(CmArray& list, const char* name, int32 value, bool hexadecimal)
{
    FString text;
    if (hexadecimal)
        text.format("#%X", static_cast<unsigned>(value));
    else
        text.format("%d", static_cast<int>(value));
    setAttribute(list, name, text.text());
}

void setPointAttribute(CmArray& list, const char* name, const FTypes::Point& point)
{
    FString text;
    // No blank may stand before the comma, or readNumberList would stop after the first number.
    text.format("%d,%d", static_cast<int>(point.h), static_cast<int>(point.v));
    setAttribute(list, name, text.text());
}

void setRectAttribute(CmArray& list, const char* name, const FTypes::Rect& rect)
{
    FString text;
    text.format("%d,%d,%d,%d", static_cast<int>(rect.left), static_cast<int>(rect.top),
                static_cast<int>(rect.right), static_cast<int>(rect.bottom));
    setAttribute(list, name, text.text());
}

void setSizeAttribute(CmArray& list, const char* name, const FTypes::Point& point, int32 width, int32 height)
{
    // Packs the values the way getSizeAttribute unpacks them, so the last two numbers are a width
    // and a height, not edges.
    setRectAttribute(list, name, FTypes::Rect(point.h, point.v, width, height));
}

void setColorAttribute(CmArray& list, const char* name, const UColor& color)
{
    FString text;
    color.toText(text);
    setAttribute(list, name, text.text());
}

void setFlagsAttribute(CmArray& list, const char* name, int32 value, const FlagWord* table)
{
    FString text;
    writeFlagWords(value, table, text);
    setAttribute(list, name, text.text());
}

void setChoiceAttribute(CmArray& list, const char* name, int32 value, const FlagWord* table)
{
    // A value that equals no row is stored as an empty text, which reads back as 0.
    setAttribute(list, name, writeChoiceWord(value, table));
}

void appendAttribute(CmArray& list, const char* name, const char* text, char separator)
{
    // The joined text is built apart from the list and then stored as a whole. Appending "b" to
    // "a" with '|' gives "a|b"; an empty old value gets no separator.
    FString value(getAttributeText(list, name));
    const bool hasText = text && *text;
    if (!value.isEmpty() && hasText && separator != 0)
        value.appendChars(separator, 1);
    if (hasText)
        value.append(text);
    // This runs for an empty text too, so a missing attribute is created empty.
    setAttribute(list, name, value.text());
}

void copyAttributes(CmArray& list, const CmArray& other)
{
    // A name present in both lists takes the value from other; attributes found only in list stay
    // as they are.
    for (int32 i = 0; i < other.getCount(); ++i)
        if (auto* attribute = static_cast<FXmlAttribute*>(other.at(i)))
            setAttribute(list, attribute->name.text(), attribute->value.text());
}
