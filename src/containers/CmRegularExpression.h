#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FTypes.h"

// A wildcard matcher, not a regular-expression engine: in the pattern '*'
// stands for any run of characters, '?' for zero or one character, and a
// backslash makes the next character literal. A pattern that holds two stars
// in a row (the first not escaped) is compared with the text as a plain
// string instead. Without case sensitivity, ASCII letters match either case.
// The pattern is fixed after construction; match does not change the object,
// but one matcher serves one thread at a time.
class CmRegularExpression : public CmObject
{
    CM_REGISTERED_CLASS(CmRegularExpression, CmObject)

public:
    // An empty, case-sensitive pattern: it matches only the empty text.
    CmRegularExpression();
    // A null pattern counts as empty.
    CmRegularExpression(const char* pattern, bool caseSensitive);
    CmRegularExpression(const CmRegularExpression& other) = default;
    CmRegularExpression& operator=(const CmRegularExpression& other) = default;

    // Whether the whole text (null counts as empty) fits the pattern.
    bool match(const char* text) const;

    const FString& getPattern() const { return pattern; }
    bool isCaseSensitive() const { return caseSensitive; }

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    class Matcher;

    bool isLiteralForm() const;

    FString pattern;
    bool caseSensitive = true;
};
