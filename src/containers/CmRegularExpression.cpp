#include "containers/CmRegularExpression.h"

#include <cstring>
#include <memory>
#include <new>

#include "archive/FArchive.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(CmRegularExpression, CmObject, 0);

// One match of the pattern against one text. Results depend only on the
// positions in the text and in the pattern, so the positions found not to
// match are remembered: patterns with many '*' or '?' would otherwise take
// time exponential in their length.
class CmRegularExpression::Matcher
{
public:
    Matcher(const FString& pattern, const char* text, bool caseSensitive)
        : pattern(pattern.text()),
          patternLength(pattern.length()),
          text(text),
          textLength(static_cast<int32>(std::strlen(text))),
          caseSensitive(caseSensitive)
    {
        const size_t positions = (size_t(textLength) + 1) * (size_t(patternLength) + 1);
        // Without room for the table the match still answers, only slower.
        if (std::strpbrk(this->pattern, "*?") && positions <= maxRememberedPositions)
            failures.reset(new (std::nothrow) uint8[(positions + 7) / 8]());
    }

    // Whether the text from t on fits the pattern from p on.
    bool matchFrom(int32 t, int32 p)
    {
        for (;;) {
            if (p >= patternLength)
                return t == textLength;
            const char c = pattern[p];
            if (c == '?') {
                if (failedBefore(t, p))
                    return false;
                if (matchFrom(t, p + 1) || (t < textLength && matchFrom(t + 1, p + 1)))
                    return true;
                return noteFailure(t, p);
            }
            if (c == '*') {
                // A star at the end of the text only matches as the last
                // character of the pattern: 'a*?' does not match 'a'.
                if (t == textLength)
                    return p == patternLength - 1;
                if (failedBefore(t, p))
                    return false;
                for (int32 from = t; from <= textLength; ++from)
                    if (matchFrom(from, p + 1))
                        return true;
                return noteFailure(t, p);
            }
            if (c == '\\') {
                ++p;
                // A backslash that ends the pattern escapes its end: the text
                // must end here too.
                if (p >= patternLength)
                    return t == textLength;
            }
            if (t >= textLength || !sameChar(pattern[p], text[t]))
                return false;
            ++t;
            ++p;
        }
    }

private:
    static constexpr size_t maxRememberedPositions = size_t(1) << 27;  // 16 MiB of bits

    bool sameChar(char a, char b) const
    {
        return caseSensitive ? a == b : FTypes::charToLower(a) == FTypes::charToLower(b);
    }

    size_t bit(int32 t, int32 p) const { return size_t(t) * (size_t(patternLength) + 1) + size_t(p); }
    bool failedBefore(int32 t, int32 p) const { return failures && (failures[bit(t, p) / 8] >> (bit(t, p) % 8)) & 1; }
    bool noteFailure(int32 t, int32 p)
    {
        if (failures)
            failures[bit(t, p) / 8] |= uint8(1u << (bit(t, p) % 8));
        return false;
    }

    const char* pattern;
    int32 patternLength;
    const char* text;
    int32 textLength;
    bool caseSensitive;
    std::unique_ptr<uint8[]> failures;
};

CmRegularExpression::CmRegularExpression() = default;

CmRegularExpression::CmRegularExpression(const char* patternText, bool isCaseSensitive)
    : pattern(patternText ? patternText : ""), caseSensitive(isCaseSensitive)
{
}

CmObject* CmRegularExpression::clone() const
{
    return new CmRegularExpression(*this);
}

bool CmRegularExpression::isLiteralForm() const
{
    const char* p = pattern.text();
    for (int32 i = 0; p[i] && p[i + 1]; ++i)
        if (p[i] == '*' && p[i + 1] == '*' && (i == 0 || p[i - 1] != '\\'))
            return true;
    return false;
}

bool CmRegularExpression::match(const char* text) const
{
    if (!text)
        text = "";
    if (isLiteralForm())
        return pattern.compare(text, caseSensitive ? 0 : 2) == 0;
    return Matcher(pattern, text, caseSensitive).matchFrom(0, 0);
}

// Binary form: the pattern in the string's form, then the case flag as a
// 16-bit 0 or 1. Only a pattern that cannot be read fails; a missing flag
// reads as case-insensitive.
bool CmRegularExpression::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !pattern.readArchive(archive))
        return false;
    bool sensitive = false;
    stream->readBool(sensitive);
    caseSensitive = sensitive;
    return true;
}

bool CmRegularExpression::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !pattern.writeArchive(archive))
        return false;
    stream->writeBool(caseSensitive);
    return true;
}
