#pragma once
#include "core/CmObject.h"
#include "core/CmString.h"
#include "core/FTypes.h"

// Cuts its own copy of a text into tokens separated by runs of delimiter
// characters, one token per nextToken call; the delimiter set may change from
// call to call. getLastDelimiter tells which delimiter ended the last token:
// 0 once a token reached the end of the text (line feed before the first
// call), so a loop runs while it is not 0 and skips empty tokens. A token
// text stays valid until the next call. Copies restart at the beginning of
// the text but keep the last token and delimiter. One thread at a time.
class CmTokens : public CmObject
{
    CM_REGISTERED_CLASS(CmTokens, CmObject)

public:
    CmTokens();
    explicit CmTokens(const char* text);
    CmTokens(const CmTokens& other);
    CmTokens& operator=(const CmTokens& other);
    ~CmTokens() override;

    // The next token ("" when none is left); null delimiters count as none.
    const char* nextToken(const char* delimiters);
    // Rewinds to the start of the text; the last token and delimiter stay.
    void reset() { offset = 0; }

    char getLastDelimiter() const { return lastDelimiter; }
    // Characters of the text consumed so far.
    int32 getOffset() const { return offset; }
    const CmString& getText() const { return text; }
    const CmString& getToken() const { return token; }

    // By text, as CmString does; other objects by identity and address.
    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;
    uint32 hash(uint32 tableSize) const override;

private:
    CmString text;
    int32 offset = 0;
    CmString token;
    char lastDelimiter = '\n';
};
