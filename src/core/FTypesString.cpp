// Storage, editing, comparison and search of FTypes::String.
#include "core/FTypesString.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace FTypes {

namespace {

// Lengths are int32 and the buffer holds one byte more.
constexpr int32 maxLength = 0x7FFFFFFE;

// Read where a mode is 0: nonzero means case-sensitive. Relaxed access is enough because the value
// stands alone and no other data is published through it.
std::atomic<int32> caseSensitivity{1};

// The number of characters to take from a source: up to its NUL for a
// negative length, and never past its NUL for an explicit one.
int32 measure(const char* text, int32 length)
{
    // Null counts as empty text, so callers can pass another string's null buffer straight
    // through.
    if (!text || length == 0)
        return 0;
    // With the text "abc", a length of -1 or 10 gives 3 and a length of 2 gives 2. The cap for a
    // negative length keeps the result within int32, with room left to add one for the NUL.
    size_t limit = length < 0 ? static_cast<size_t>(maxLength) : static_cast<size_t>(length);
    return static_cast<int32>(strnlen(text, limit));
}

bool isCaseSensitiveMode(int32 mode)
{
    if (mode == 2)
        return false;
    if (mode == 0)
        return caseSensitivity.load(std::memory_order_relaxed) != 0;
    return true;
}

int32 compareCount(const char* a, const char* b, size_t count, bool caseSensitive)
{
    // Both functions stop at a NUL, so count may be larger than either text.
    return caseSensitive ? std::strncmp(a, b, count) : strncasecmp(a, b, count);
}

bool sameChar(char a, char b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    // toupper is defined for unsigned char values and EOF, so a byte from 0x80 up, negative where
    // char is signed, has to be converted first.
    return std::toupper(static_cast<uchar>(a)) == std::toupper(static_cast<uchar>(b));
}

}  // namespace

// ---- StringRange ----------------------------------------------------------

int32 StringRange::compare(const char* text, int32 mode) const
{
    // An empty range has no characters to differ in, so it answers 0 against any text. Otherwise
    // this is a prefix test: the range "ab" matches "abc", while the range "abc" sorts after "ab"
    // because 'c' is compared with the NUL.
    if (length <= 0 || !start)
        return 0;
    return compareCount(start, text ? text : "", static_cast<size_t>(length), isCaseSensitiveMode(mode));
}

int32 StringRange::compare(const String& text, int32 mode) const
{
    return compare(text.text(), mode);
}

int32 StringRange::compare(const String* text, int32 mode) const
{
    return compare(text ? text->text() : "", mode);
}

String* StringRange::copyFrom(const char* text, int32 sourceLength)
{
    // A range that no longer lies inside its owner's text (the owner was edited
    // since) would write into memory the owner does not hold: write nothing.
    if (!owner || length <= 0 || !owner->ownsPointer(start))
        return owner;
    const auto offset = static_cast<size_t>(start - owner->buffer);
    // The whole range must still lie inside the current text. A range of 2 at offset 3 fits
    // "hello" (5 > 5 is false), but once a NUL has cut that text in place to "hell" the end 5
    // exceeds 4 and nothing is written.
    if (offset + static_cast<size_t>(length) > std::strlen(owner->buffer))
        return owner;
    int32 count = std::min(measure(text, sourceLength), length);
    // The source may lie in the owner's buffer, even overlapping the range.
    String source(text, count);
    char* destination = owner->buffer + offset;
    if (count > 0)
        std::memcpy(destination, source.text(), static_cast<size_t>(count));
    // Three characters written over a range of 5 leave two NULs here; when count equals the length
    // this sets nothing. The block keeps its size, so the owner may then hold more memory than its
    // text needs.
    std::memset(destination + count, 0, static_cast<size_t>(length - count));
    return owner;
}

String* StringRange::copyFrom(const String& text, int32 sourceLength)
{
    return copyFrom(text.text(), sourceLength);
}

String* StringRange::copyFrom(const StringRange& range, int32 sourceLength)
{
    // The limit must not be negative, since a negative length would make the other overload read
    // up to the NUL, past the end of the source range. For a range of 5, a sourceLength of 3 gives
    // 3, while 9 or -1 gives 5.
    int32 limit = std::max(range.length, 0);
    if (sourceLength >= 0 && sourceLength < limit)
        limit = sourceLength;
    return copyFrom(range.start, limit);
}

// ---- construction and assignment -------------------------------------------

String::String(const char* text, int32 length)
{
    // The buffer member starts as null, so assign has no old text to free, and a failed allocation
    // leaves an empty string.
    assign(text, length);
}

String::String(const String& other, int32 length)
{
    assign(other.buffer, length);
}

String::String(int32 count, char character)
{
    assignChars(character, count);
}

String::String(const StringRange& range)
{
    // A zero length leaves the string empty. A negative one must not reach assign, which would
    // take it as "up to the NUL" and copy characters behind the range.
    if (range.getLength() > 0)
        assign(range.getStart(), range.getLength());
}

String::String(String&& other) noexcept : buffer(other.buffer)
{
    // Both objects would otherwise free the same block.
    other.buffer = nullptr;
}

String::~String()
{
    std::free(buffer);
}

String& String::operator=(String&& other) noexcept
{
    // Without this test a move onto itself would free the text and then drop the pointer to it.
    if (&other != this)
    {
        std::free(buffer);
        buffer = other.buffer;
        other.buffer = nullptr;
    }
    return *this;
}

int32 String::length() const
{
    // The length is not stored but counted on each call, so its cost grows with the text. Methods
    // that need it repeatedly take it once into a local, which goes stale as soon as they edit the
    // text.
    return buffer ? static_cast<int32>(strnlen(buffer, static_cast<size_t>(maxLength))) : 0;
}

bool String::ownsPointer(const char* pointer) const
{
    if (!buffer || !pointer)
        return false;
    // Pointers into unrelated blocks have no dependable order in C++, so the addresses are
    // compared as integers. The end is inclusive: the NUL's own address counts as owned, which
    // makes four addresses for "abc".
    auto address = reinterpret_cast<std::uintptr_t>(pointer);
    auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    return address >= begin && address <= begin + std::strlen(buffer);
}

String& String::assign(const char* text, int32 length)
{
    // This holds for an explicit length as well: assigning the own buffer with length 2 does not
    // cut "hello" to "he".
    if (text && text == buffer)
        return *this;
    int32 count = measure(text, length);
    // The source is a later part of this string's own text, so it must be copied before the old
    // block goes. After the swap the temporary holds the old block and its destructor frees it.
    if (ownsPointer(text))
    {
        String copy(text, count);
        swap(copy);
        return *this;
    }
    if (count == 0)
    {
        std::free(buffer);
        buffer = nullptr;
        return *this;
    }
    // A block that holds a text of this length has room for the new one, so equal lengths are
    // overwritten in place without an allocation. Otherwise the new block is obtained before the
    // old one is freed, so a failure keeps the old text.
    if (count != this->length())
    {
        // A fresh block, not realloc: the old characters need no copying.
        auto* fresh = static_cast<char*>(std::malloc(static_cast<size_t>(count) + 1));
        if (!fresh)
            return *this;
        std::free(buffer);
        buffer = fresh;
    }
    std::memcpy(buffer, text, static_cast<size_t>(count));
    buffer[count] = 0;
    return *this;
}

String& String::assignString(const String& other, int32 length)
{
    if (&other == this)
        return *this;
    return assign(other.buffer, length);
}

String& String::assignChars(char character, int32 count)
{
    // A negative count is refused and keeps the text, whereas a count of 0 or a NUL character
    // empties the string.
    if (count < 0)
        return *this;
    if (count == 0 || character == 0)
    {
        std::free(buffer);
        buffer = nullptr;
        return *this;
    }
    if (count > maxLength)
        return *this;
    if (count != length())
    {
        auto* fresh = static_cast<char*>(std::malloc(static_cast<size_t>(count) + 1));
        if (!fresh)
            return *this;
        std::free(buffer);
        buffer = fresh;
    }
    std::memset(buffer, character, static_cast<size_t>(count));
    buffer[count] = 0;
    return *this;
}

void String::swap(String& other)
{
    std::swap(buffer, other.buffer);
}

char* String::take()
{
    // Ownership passes to the caller, and this string becomes empty without freeing anything.
    char* result = buffer;
    buffer = nullptr;
    return result;
}

String& String::adopt(char* heapBuffer)
{
    // Freeing first would leave the string pointing at its own freed block. Any other block handed
    // in must come from malloc, because later edits pass it to realloc and free.
    if (heapBuffer == buffer)
        return *this;
    std::free(buffer);
    buffer = heapBuffer;
    if (buffer && buffer[0] == 0)
    {
        // The empty string holds no buffer.
        std::free(buffer);
        buffer = nullptr;
    }
    return *this;
}

String& String::adoptString(String& other)
{
    if (&other == this)
        return *this;
    return adopt(other.take());
}

bool String::resize(int32 newLength)
{
    if (newLength < 0 || newLength > maxLength)
        return false;
    if (newLength == 0)
    {
        std::free(buffer);
        buffer = nullptr;
        return true;
    }
    // The old length has to be taken before realloc, which may free the block that buffer points
    // to.
    int32 oldLength = length();
    auto* resized = static_cast<char*>(std::realloc(buffer, static_cast<size_t>(newLength) + 1));
    if (!resized)
        return false;
    // Realloc of a null buffer acts as malloc, so the entire block is uninitialised and gets
    // cleared. When "abc" is resized to 5, the last branch clears 5 - 3 + 1 = 3 bytes, and
    // length() still answers 3; resizing it to 2 just writes a NUL at index 2.
    if (!buffer)
        std::memset(resized, 0, static_cast<size_t>(newLength) + 1);
    else if (newLength < oldLength)
        resized[newLength] = 0;
    else  // the new room holds NULs, so the text stays what it was
        std::memset(resized + oldLength, 0, static_cast<size_t>(newLength - oldLength) + 1);
    buffer = resized;
    return true;
}

// Replaces count characters at position by sourceLength characters of source
// (or copies of fill when source is null). The caller has checked the range and
// made sure that source does not lie in this string's own buffer.
bool String::splice(int32 position, int32 count, const char* source, int32 sourceLength, char fill)
{
    const int32 oldLength = length();
    // The sum is formed in 64 bits because two int32 lengths can add up to more than int32 holds.
    const int64 newLength64 = int64(oldLength) - count + sourceLength;
    if (newLength64 > maxLength)
        return false;
    const auto newLength = static_cast<int32>(newLength64);
    // Nothing would remain, and the empty string is kept as a null buffer rather than as a block
    // with a single NUL.
    if (newLength == 0)
    {
        std::free(buffer);
        buffer = nullptr;
        return true;
    }
    // Growing comes before the move, since the tail needs the new room. Shrinking waits until
    // after it, because the tail still lies at the old end.
    if (newLength > oldLength)
    {
        auto* grown = static_cast<char*>(std::realloc(buffer, static_cast<size_t>(newLength) + 1));
        if (!grown)
            return false;
        if (!buffer)
            grown[0] = 0;
        buffer = grown;
    }
    // The tail may overlap its new place, hence memmove. Replacing 2 characters at position 1 of
    // "abcdef" by "XYZ" grows the text to 7, moves the 3 characters "def" from index 3 to 4, and
    // writes "XYZ" at 1, which gives "aXYZdef".
    std::memmove(buffer + position + sourceLength, buffer + position + count,
                 static_cast<size_t>(oldLength - position - count));
    if (sourceLength > 0)
    {
        if (source)
            std::memcpy(buffer + position, source, static_cast<size_t>(sourceLength));
        else
            std::memset(buffer + position, fill, static_cast<size_t>(sourceLength));
    }
    // The moved tail does not include the old NUL, so the terminator is written anew.
    buffer[newLength] = 0;
    if (newLength < oldLength)
    {
        // A failed shrink keeps the larger block, which still holds the text.
        if (auto* shrunk = static_cast<char*>(std::realloc(buffer, static_cast<size_t>(newLength) + 1)))
            buffer = shrunk;
    }
    return true;
}

// ---- appending, inserting, replacing, removing -----------------------------

String& String::append(const char* text, int32 length)
{
    if (!text || text == buffer)
        return *this;
    int32 count = measure(text, length);
    if (count == 0)
        return *this;
    // Growing may move the block and leave text pointing into freed memory, so the characters are
    // copied out first. The copy has its own buffer, so the nested call does not come back here;
    // if copying failed, it receives null and appends nothing.
    if (ownsPointer(text))
    {
        String copy(text, count);
        return append(copy.buffer, count);
    }
    // The result can be ignored: when splice refuses, it has not touched the text.
    splice(this->length(), 0, text, count, 0);
    return *this;
}

String& String::appendString(const String& other, int32 length)
{
    if (&other == this)
        return *this;
    return append(other.buffer, length);
}

String& String::appendChars(char character, int32 count)
{
    if (count <= 0 || character == 0)
        return *this;
    splice(length(), 0, nullptr, count, character);
    return *this;
}

String& String::insert(int32 position, const char* text, int32 length)
{
    // A position equal to the length appends. Unlike append, this accepts the string's own buffer:
    // inserting the text of "ab" at 0 gives "abab".
    return replace(position, 0, text, length);
}

String& String::insertString(int32 position, const String& other, int32 length)
{
    return replace(position, 0, other.buffer, length);
}

String& String::insertChars(int32 position, char character, int32 count)
{
    return replaceChars(position, 0, character, count);
}

String& String::replace(int32 position, int32 count, const char* text, int32 length)
{
    const int32 ownLength = this->length();
    if (position < 0 || position > ownLength)
        return *this;
    // A count that reaches past the end (or a negative one) stops at the end.
    if (count < 0 || count > ownLength - position)
        count = ownLength - position;
    int32 sourceLength = measure(text, length);
    // The edit can move both the block and the characters within it, so a source inside this
    // string is copied beforehand.
    if (ownsPointer(text))
    {
        String copy(text, sourceLength);
        splice(position, count, copy.buffer, sourceLength, 0);
        return *this;
    }
    splice(position, count, text, sourceLength, 0);
    return *this;
}

String& String::replaceString(int32 position, int32 count, const String& other, int32 length)
{
    return replace(position, count, other.buffer, length);
}

String& String::replaceChars(int32 position, int32 count, char character, int32 number)
{
    // Replacing 3 characters at position 1 of "abcdef" by two 'x' gives "axxef". A negative number
    // counts as 0, which makes the call a plain removal.
    const int32 ownLength = length();
    if (position < 0 || position > ownLength)
        return *this;
    if (count < 0 || count > ownLength - position)
        count = ownLength - position;
    if (number < 0)
        number = 0;
    // NUL characters would end the text at the position: keep only what is before it.
    if (character == 0 && number > 0)
        splice(position, ownLength - position, nullptr, 0, 0);
    else
        splice(position, count, nullptr, number, character);
    return *this;
}

int32 String::replaceText(const char* searched, const char* replacement, bool all)
{
    if (!searched || !replacement)
        return 0;
    // Copies: either text may lie in this string's buffer, which the edits move.
    const String search(searched);
    const String with(replacement);
    const int32 searchLength = search.length();
    const int32 withLength = with.length();
    // Mode 0 makes the search follow the process-wide case switch. An empty searched text is not
    // found, so the method answers 0 for it.
    int32 position = findTextFrom(0, search.text(), searchLength, 0);
    if (position < 0 || !splice(position, searchLength, with.buffer, withLength, 0))
        return 0;
    if (!all)
        return 1;
    // "All" repeats the replacement on the changed text. A shorter replacement
    // can make a new occurrence with the text before it, so the search goes on
    // from the first position such an occurrence could start: everything
    // earlier was searched already and did not change. This follows the
    // repeated search exactly (runs collapse fully) and ends, because every
    // step shortens the text. A replacement as long or longer could contain
    // the searched text and would then be found again forever, so there the
    // search goes on behind it.
    const bool shorter = withLength < searchLength;
    int32 result = 1;
    for (;;)
    {
        // Removing "ab" from "aabb" hits at 1 and leaves "ab"; the search resumes at max(1 - 2 +
        // 1, 0) = 0, finds the new occurrence and empties the text. Replacing "a" by "aa" in "aba"
        // resumes at 0 + 2, behind the inserted text, and ends with "aabaa".
        const int32 from = shorter ? std::max(position - searchLength + 1, 0) : position + withLength;
        position = findTextFrom(from, search.text(), searchLength, 0);
        // A refused edit also ends the loop; the replacements made until then stay.
        if (position < 0 || !splice(position, searchLength, with.buffer, withLength, 0))
            break;
        // The result 2 stands for more than one replacement and is not a count.
        result = 2;
    }
    return result;
}

String& String::replaceChar(char from, char to)
{
    if (from == to || from == 0 || !buffer)
        return *this;
    if (to == 0)
    {
        // A NUL ends the text at the first occurrence.
        int32 first = findChar(from, 1);
        if (first >= 0)
            resize(first);
        return *this;
    }
    for (char* c = buffer; *c; ++c)
        if (*c == from)
            *c = to;
    return *this;
}

String& String::remove(int32 position, int32 count)
{
    const int32 ownLength = length();
    if (position < 0 || position > ownLength)
        return *this;
    if (count < 0)
        count = ownLength - position;
    // Unlike replace, a count reaching past the end is refused, not shortened: remove(3, 5) leaves
    // "hello" alone, while remove(3) gives "hel".
    if (count == 0 || count > ownLength - position)
        return *this;
    splice(position, count, nullptr, 0, 0);
    return *this;
}

String& String::removeChar(char character)
{
    if (character == 0 || !buffer)
        return *this;
    const int32 ownLength = length();
    int32 kept = 0;
    // The kept characters are packed towards the front in place; kept cannot overtake i, so no
    // unread character is overwritten. Removing 'a' from "banana" leaves "bnn" with kept at 3.
    for (int32 i = 0; i < ownLength; ++i)
        if (buffer[i] != character)
            buffer[kept++] = buffer[i];
    if (kept == ownLength)
        return *this;
    // The text must be ended before resize, which measures it again. It then stays valid even if
    // the block cannot be made smaller; with nothing kept, resize frees the block.
    buffer[kept] = 0;
    resize(kept);
    return *this;
}

// ---- new strings -------------------------------------------------------------

String String::operator+(const char* text) const
{
    // The result has its own buffer, so append does not mistake this string's text for its own:
    // adding a string to itself doubles it.
    String result(*this);
    result.append(text);
    return result;
}

String String::operator+(const String& other) const
{
    String result(*this);
    result.appendString(other);
    return result;
}

String String::operator+(char character) const
{
    String result(*this);
    result.appendChars(character, 1);
    return result;
}

String operator+(const char* text, const String& string)
{
    String result(text);
    result.appendString(string);
    return result;
}

String operator+(char character, const String& string)
{
    // A NUL character makes an empty start, so the result is then just a copy of the string.
    String result(1, character);
    result.appendString(string);
    return result;
}

String String::subString(int32 position, int32 count) const
{
    const int32 ownLength = length();
    if (position < 0 || position >= ownLength)
        return String();
    // A negative count, or one that is too large, means up to the end: position 3 of "hello" with
    // count 9 gives "lo".
    if (count < 0 || count > ownLength - position)
        count = ownLength - position;
    return String(buffer + position, count);
}

StringRange String::getRange(int32 position, int32 count) const
{
    // The range may write through its owner (copyFrom): the buffer is heap
    // memory, never a const object, whatever the constness of this access.
    auto* owner = const_cast<String*>(this);
    const int32 ownLength = length();
    // With no characters the clamps below would get an upper bound of -1 under a lower bound of 0,
    // which std::clamp does not allow. The range points at the shared "" instead, and its length
    // of 0 keeps copyFrom from writing there.
    if (ownLength == 0)
        return StringRange(text(), 0, owner);
    // Bad values are pulled into the text instead of being refused: position 9 with count 3 on
    // "hello" gives the last character, position 4 and length 1. A negative count gives an empty
    // range, not the rest of the text as in subString.
    position = std::clamp(position, 0, ownLength - 1);
    count = std::clamp(count, 0, ownLength - position);
    return StringRange(buffer + position, count, owner);
}

// ---- comparing -------------------------------------------------------------

int32 String::compare(const char* text, int32 mode) const
{
    // Empty texts are settled first because they sort last here, against the order of strcmp. It
    // also means that buffer is not null in the comparison below.
    const bool ownEmpty = isEmpty();
    const bool otherEmpty = !text || !*text;
    if (ownEmpty || otherEmpty)
        return ownEmpty && otherEmpty ? 0 : (ownEmpty ? 1 : -1);
    return isCaseSensitiveMode(mode) ? std::strcmp(buffer, text) : strcasecmp(buffer, text);
}

int32 String::compareString(const String& other, int32 mode) const
{
    return compare(other.buffer, mode);
}

int32 String::compareN(const char* text, int32 count, int32 mode) const
{
    const char* other = text ? text : "";
    const bool caseSensitive = isCaseSensitiveMode(mode);
    // text() stands in for a null buffer here, so an empty string compares as "" and sorts before
    // other texts.
    if (count >= 0)
        return count == 0 ? 0 : compareCount(this->text(), other, static_cast<size_t>(count), caseSensitive);
    const int32 ownLength = length();
    const int32 otherLength = measure(other, -1);
    // Without a count the shared length is compared first and the lengths decide a tie: "ab"
    // against "abc" is equal over 2 characters, then 2 < 3 gives -1.
    const int32 common = std::min(ownLength, otherLength);
    if (common > 0)
        if (int32 result = compareCount(buffer, other, static_cast<size_t>(common), caseSensitive))
            return result;
    return ownLength == otherLength ? 0 : (ownLength < otherLength ? -1 : 1);
}

int32 String::compareNString(const String& other, int32 count, int32 mode) const
{
    return compareN(other.buffer, count, mode);
}

// ---- searching -------------------------------------------------------------

int32 String::findTextFrom(int32 from, const char* text, int32 length, int32 mode) const
{
    const int32 needleLength = measure(text, length);
    const int32 ownLength = this->length();
    if (needleLength == 0 || ownLength == 0 || ownLength < needleLength)
        return -1;
    // The mode is resolved once, so a change of the process-wide switch cannot alter the rule
    // halfway through a search.
    const bool caseSensitive = isCaseSensitiveMode(mode);
    // The last start tried is the one where the searched text still fits: for 2 characters in
    // "hello" that is index 3. A start beyond it skips the loop and answers -1.
    for (int32 i = std::max(from, 0); i <= ownLength - needleLength; ++i)
        if (compareCount(buffer + i, text, static_cast<size_t>(needleLength), caseSensitive) == 0)
            return i;
    return -1;
}

int32 String::findText(const char* text, int32 length, int32 mode) const
{
    return findTextFrom(0, text, length, mode);
}

int32 String::findString(const String& other, int32 length, int32 mode) const
{
    return findTextFrom(0, other.buffer, length, mode);
}

int32 String::findLastText(const char* text, int32 length, int32 mode) const
{
    const int32 needleLength = measure(text, length);
    const int32 ownLength = this->length();
    // Past this test the string holds at least one character, so buffer is not null in the loop.
    if (needleLength == 0 || ownLength < needleLength)
        return -1;
    const bool caseSensitive = isCaseSensitiveMode(mode);
    for (int32 i = ownLength - needleLength; i >= 0; --i)
        if (compareCount(buffer + i, text, static_cast<size_t>(needleLength), caseSensitive) == 0)
            return i;
    return -1;
}

int32 String::findLastString(const String& other, int32 length, int32 mode) const
{
    return findLastText(other.buffer, length, mode);
}

int32 String::findChar(char character, int32 mode) const
{
    const int32 ownLength = length();
    const bool caseSensitive = isCaseSensitiveMode(mode);
    // The loop ends before the terminator, so searching for NUL answers -1 here, whereas
    // findLastChar answers the length.
    for (int32 i = 0; i < ownLength; ++i)
        if (sameChar(buffer[i], character, caseSensitive))
            return i;
    return -1;
}

int32 String::findLastChar(char character, int32 mode) const
{
    // The empty string is tested before the NUL case, so it answers -1 even when NUL is searched.
    const int32 ownLength = length();
    if (ownLength == 0)
        return -1;
    if (character == 0)
        return ownLength;
    const bool caseSensitive = isCaseSensitiveMode(mode);
    for (int32 i = ownLength - 1; i >= 0; --i)
        if (sameChar(buffer[i], character, caseSensitive))
            return i;
    return -1;
}

// ---- case and white space ----------------------------------------------------

String& String::toUpper()
{
    // Plain range tests keep this independent of the C locale and leave bytes from 0x80 up as they
    // are, unlike charToUpper, which asks toupper.
    if (buffer)
        for (char* c = buffer; *c; ++c)
            if (*c >= 'a' && *c <= 'z')
                *c = static_cast<char>(*c - 'a' + 'A');
    return *this;
}

String& String::toLower()
{
    if (buffer)
        for (char* c = buffer; *c; ++c)
            if (*c >= 'A' && *c <= 'Z')
                *c = static_cast<char>(*c - 'A' + 'a');
    return *this;
}

char charToUpper(char character)
{
    return static_cast<char>(std::toupper(static_cast<uchar>(character)));
}

char charToLower(char character)
{
    return static_cast<char>(std::tolower(static_cast<uchar>(character)));
}

String& String::trimLeading()
{
    const int32 ownLength = length();
    int32 first = 0;
    while (first < ownLength && std::isspace(static_cast<uchar>(buffer[first])))
        ++first;
    // One splice removes the whole run, so the rest moves once; a text of white space alone ends
    // up with no buffer.
    if (first > 0)
        splice(0, first, nullptr, 0, 0);
    return *this;
}

String& String::trimTrailing()
{
    const int32 ownLength = length();
    int32 end = ownLength;
    while (end > 0 && std::isspace(static_cast<uchar>(buffer[end - 1])))
        --end;
    if (end < ownLength)
        splice(end, ownLength - end, nullptr, 0, 0);
    return *this;
}

String& String::trim()
{
    // Cutting the end first leaves fewer characters to move when the front is cut.
    trimTrailing();
    return trimLeading();
}

String& String::trimToAlpha(bool lettersOnly)
{
    // This decides where the two ends stop; characters between them stay whatever they are.
    // "12ab3c!" becomes "ab3c" with lettersOnly and "12ab3c" without it.
    auto keeps = [lettersOnly](char c) {
        return lettersOnly ? std::isalpha(static_cast<uchar>(c)) != 0 : std::isalnum(static_cast<uchar>(c)) != 0;
    };
    const int32 ownLength = length();
    int32 end = ownLength;
    while (end > 0 && !keeps(buffer[end - 1]))
        --end;
    if (end < ownLength)
        splice(end, ownLength - end, nullptr, 0, 0);
    int32 first = 0;
    // The bound is end and not ownLength, which is out of date after the cut above. If nothing was
    // kept, end is 0 and the freed buffer is not read.
    while (first < end && !keeps(buffer[first]))
        ++first;
    if (first > 0)
        splice(0, first, nullptr, 0, 0);
    return *this;
}

int32 String::copyTo(char* destination, int32 position, int32 count) const
{
    const int32 ownLength = length();
    if (!destination || position < 0)
        return 0;
    if (count == -1)
        count = ownLength;
    // The sum is taken in 64 bits so that a large position and count cannot overflow and pass the
    // test.
    if (count < 0 || int64(position) + count > ownLength)
        return 0;
    // An empty string has a null buffer and reaches this with count 0, so nothing is copied from
    // it.
    if (count > 0)
        std::memcpy(destination, buffer + position, static_cast<size_t>(count));
    // The destination needs count + 1 bytes. For an empty text this writes the NUL and returns 0,
    // the same value as a refused call.
    destination[count] = 0;
    return count;
}

int32 String::getCaseSensitivity()
{
    return caseSensitivity.load(std::memory_order_relaxed);
}

void String::setCaseSensitivity(int32 state)
{
    // Any nonzero state makes mode 0 case-sensitive, and getCaseSensitivity returns the number
    // exactly as it was set.
    caseSensitivity.store(state, std::memory_order_relaxed);
}

}  // namespace FTypes
