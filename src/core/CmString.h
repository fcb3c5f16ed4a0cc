#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FTypes.h"

// The reference-counted object form of an FString: the element of string
// lists and the key of dictionaries. It compares as its text (compareString in
// mode 0, so the global case switch decides) and hashes its bytes
// case-sensitively. Created with count 1 by its constructors, by name through
// the class registry, or by clone(); release() frees it. Reference counting is
// safe from any thread, the text belongs to one owner at a time.
class CmString : public CmObject, public FString
{
    CM_REGISTERED_CLASS(CmString, CmObject)

public:
    CmString();
    CmString(const char* text, int32 length = -1);
    CmString(const FTypes::String& text, int32 length = -1);
    CmString(int32 count, char character);
    CmString(const FTypes::StringRange& range);
    CmString(const CmString& other);
    ~CmString() override;

    CmString& operator=(const CmString& other);
    using FString::operator=;
    using FString::compare;  // the text comparison beside the object one

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;
    uint32 hash(uint32 tableSize) const override;

    // TODO: split needs the object container (CmContainer), not built yet.
    // TODO: readArchive/writeArchive (the FString stream form) and
    // storeAttributes/restoreAttributes (attribute "s") need archives and
    // attribute trees; until then CmObject's defaults answer.
};
