#include "containers/CmTokens.h"

#include <cstring>

CM_REGISTER_CLASS(CmTokens, CmObject, 0);

CmTokens::CmTokens() = default;

CmTokens::CmTokens(const char* source) : text(source) {}

CmTokens::CmTokens(const CmTokens& other)
    : CmObject(other), text(other.text), token(other.token), lastDelimiter(other.lastDelimiter)
{
}

CmTokens& CmTokens::operator=(const CmTokens& other)
{
    if (this != &other) {
        text = other.text;
        token = other.token;
        lastDelimiter = other.lastDelimiter;
        offset = 0;
    }
    return *this;
}

CmTokens::~CmTokens() = default;

CmObject* CmTokens::clone() const
{
    return new CmTokens(*this);
}

const char* CmTokens::nextToken(const char* delimiters)
{
    if (!delimiters)
        delimiters = "";
    const char* position = text.text() + offset;
    if (*position == 0) {
        token = "";
        lastDelimiter = 0;
        return token.text();
    }
    const int32 skipped = static_cast<int32>(std::strspn(position, delimiters));
    position += skipped;
    offset += skipped;
    if (*position == 0) {
        // Trailing delimiters: lastDelimiter keeps the one that ended the
        // previous token, and the next call reports the end.
        token = "";
        return token.text();
    }
    const int32 length = static_cast<int32>(std::strcspn(position, delimiters));
    lastDelimiter = position[length];
    token.assign(position, length);
    offset += length;
    return token.text();
}

bool CmTokens::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf("CmTokens"))
        return text.isEqual(&static_cast<const CmTokens*>(other)->text);
    return CmObject::isEqual(other);
}

int32 CmTokens::compare(const CmObject* other) const
{
    if (other && other->isKindOf("CmTokens"))
        return text.compare(&static_cast<const CmTokens*>(other)->text);
    return CmObject::compare(other);
}

uint32 CmTokens::hash(uint32 tableSize) const
{
    return text.hash(tableSize);
}
