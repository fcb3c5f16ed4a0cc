#pragma once
#include <cstring>

#include "core/CmString.h"

// A CmString over a text the caller owns, made only to look something up in
// a container of CmStrings (hash and equality are CmString's) without copying
// the text. It forgets the text before it goes, so it never frees it. Lives
// on the stack for one lookup; the text must stay unchanged meanwhile.
class CmTmpString : public CmString
{
public:
    // An empty text is not adopted: the string would free its buffer.
    explicit CmTmpString(const char* borrowed)
    {
        if (borrowed && *borrowed)
            adopt(const_cast<char*>(borrowed));
    }
    CmTmpString(const CmTmpString&) = delete;
    CmTmpString& operator=(const CmTmpString&) = delete;
    ~CmTmpString() override { take(); }

    const char* getClassName() const override { return "CmTmpString"; }
    bool isA(const char* name) const override { return name && std::strcmp(name, "CmTmpString") == 0; }
    bool isKindOf(const char* name) const override { return CmTmpString::isA(name) || CmString::isKindOf(name); }
    // A copy owns its text: it is a plain CmString.
    CmObject* clone() const override { return new CmString(text()); }
};
