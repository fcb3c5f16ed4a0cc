#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FTypes.h"

class CmContainer;

// The reference-counted object form of an FString: the element of string
// lists and the key of dictionaries. It compares as its text (compareString in
// mode 0, so the global case switch decides) and hashes its bytes
// case-sensitively. split cuts a text into CmStrings added to a container,
// which it sets to own them. Created with count 1 by its constructors, by name through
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

    // Cuts text (null counts as empty) at every separator (found in the global
    // case mode, so a letter matches both cases while the switch is 0) and
    // adds each part that is not empty, trimmed of white space at both ends
    // when trim is set, as a new CmString. The container is set to own its
    // elements first. Answers the container's count, earlier elements included.
    static int32 split(const char* text, CmContainer& container, char separator, bool trim = false);

    // The binary form is FString's stream form; the attribute form is one
    // string attribute "s".
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
};
