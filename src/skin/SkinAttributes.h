#pragma once
#include "core/FString.h"
#include "skin/FlagWords.h"

class CmArray;
class UColor;
namespace FTypes {
struct Point;
struct Rect;
}  // namespace FTypes

// The attribute lists of skin elements and the value syntaxes of their
// attributes. A list is a CmArray of FXmlAttribute objects (owning, growth
// 10); names compare in the default case mode and the first of two equal
// names counts. Readers never fail loudly: an absent attribute gives the
// syntax's absent value, a malformed point, rect, size or colour gives false
// and leaves the target as it was, a malformed integer leaves it as it was.
// Numbers are read like "%d" but saturate to 32 bits instead of overflowing.
// Main thread.

// ---- lists ----
void initAttributeList(CmArray& list);
// An owning list of a clone of every attribute, in order; the caller owns it.
CmArray* copyAttributeList(const CmArray& list);
// Name or value at index ("" for an empty field), null outside the list.
const char* getAttributeName(const CmArray& list, int32 index);
const char* getAttributeValueAt(const CmArray& list, int32 index);

// ---- reading ----
// The value, null when absent.
const char* getAttributeValue(const CmArray& list, const char* name);
// The value, "" when absent (the text syntax).
const char* getAttributeText(const CmArray& list, const char* name);
// The text syntax of a user-visible text: translated under SkinOption
// kTranslate.
void getTranslatedAttribute(const CmArray& list, const char* name, FString& text);
// false (out unchanged) when absent; true otherwise, out unchanged when the
// text is no number.
bool getIntAttribute(const CmArray& list, const char* name, int32& out);
// '#' and hexadecimal digits, else a decimal number; defaultValue when absent
// or no number.
int32 getIntAttributeOr(const CmArray& list, const char* name, int32 defaultValue);
bool getPointAttribute(const CmArray& list, const char* name, FTypes::Point& point);
// Four numbers "l,t,r,b"; every '*' stands for 2147483647.
bool getRectAttribute(const CmArray& list, const char* name, FTypes::Rect& rect);
// Four numbers "h,v,width,height" with the same '*' rule.
bool getSizeAttribute(const CmArray& list, const char* name, FTypes::Point& point, int32& width, int32& height);
// A colour text of UColor, else a scheme colour name of the default scheme,
// else a skin colour of the default scheme; false when none of them.
bool getColorAttribute(const CmArray& list, const char* name, UColor& color);
// The truth word syntax; defaultValue when absent.
bool getTruthAttribute(const CmArray& list, const char* name, bool defaultValue);
// Flags and choice over a table; 0 when absent.
int32 getFlagsAttribute(const CmArray& list, const char* name, const FlagWord* table);
int32 getChoiceAttribute(const CmArray& list, const char* name, const FlagWord* table);

// ---- writing ----
// Replaces the value of the first attribute of that name in place, else
// appends a new attribute. False only for a null name or a full list.
bool setAttribute(CmArray& list, const char* name, const char* text);
void setIntAttribute(CmArray& list, const char* name, int32 value);
// "#%X" when hexadecimal, else "%d".
void setIntAttributeHex(CmArray& list, const char* name, int32 value, bool hexadecimal);
void setPointAttribute(CmArray& list, const char* name, const FTypes::Point& point);
void setRectAttribute(CmArray& list, const char* name, const FTypes::Rect& rect);
void setSizeAttribute(CmArray& list, const char* name, const FTypes::Point& point, int32 width, int32 height);
void setColorAttribute(CmArray& list, const char* name, const UColor& color);
void setFlagsAttribute(CmArray& list, const char* name, int32 value, const FlagWord* table);
void setChoiceAttribute(CmArray& list, const char* name, int32 value, const FlagWord* table);
// value := value, separator (when both sides are non-empty and it is not 0),
// text.
void appendAttribute(CmArray& list, const char* name, const char* text, char separator);
// setAttribute of every attribute of other, in its order.
void copyAttributes(CmArray& list, const CmArray& other);

// ---- value syntaxes on plain texts ----
// True when the text contains "1", or "yes" or "true" in any letter case.
bool isTruthWord(const char* text);
// "%d": optional white space and sign, then digits; saturated to 32 bits.
// False, value unchanged, when no digit follows.
bool readDecimal(const char* text, int32& value);
// Reads up to count comma-separated "%d" numbers (white space allowed before
// each); '*' counts as 2147483647. Answers how many were read.
int32 readNumberList(const char* text, int32* values, int32 count);
// Cuts an int64 into the 32-bit range.
int32 saturate32(int64 value);
// FString::compare in the default case mode, without copying either text: a
// null text counts as empty, and an empty text sorts after any other.
int32 compareDefaultCase(const char* a, const char* b);
