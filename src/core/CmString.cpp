#include "core/CmString.h"

#include "archive/FAttributes.h"
#include "containers/CmContainer.h"

CM_REGISTER_CLASS(CmString, CmObject, 0);

CmString::CmString() = default;

CmString::CmString(const char* text, int32 length) : FString(text, length) {}

CmString::CmString(const FTypes::String& text, int32 length) : FString(text, length) {}

CmString::CmString(int32 count, char character)
{
    assignChars(character, count);
}

CmString::CmString(const FTypes::StringRange& range) : FString(FTypes::String(range)) {}

// The copy starts with a count of 1 of its own (CmObject's copy constructor).
CmString::CmString(const CmString& other) : CmObject(other), FString(other) {}

CmString::~CmString() = default;

CmString& CmString::operator=(const CmString& other)
{
    CmObject::operator=(other);
    FString::operator=(other);
    return *this;
}

CmObject* CmString::clone() const
{
    return new CmString(*this);
}

bool CmString::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf("CmString"))
        return compareString(*static_cast<const CmString*>(other), 0) == 0;
    return CmObject::isEqual(other);
}

int32 CmString::compare(const CmObject* other) const
{
    if (other && other->isKindOf("CmString"))
        return compareString(*static_cast<const CmString*>(other), 0);
    return CmObject::compare(other);
}

uint32 CmString::hash(uint32 tableSize) const
{
    if (tableSize == 0)
        return 0;
    uint32 h = 0;
    for (const char* c = text(); *c; ++c)
        h = (h * 64 + static_cast<uchar>(*c)) % tableSize;
    return h;
}

int32 CmString::split(const char* text, CmContainer& container, char separator, bool trim)
{
    container.setOwnership(CmContainer::kOwned);
    auto addPart = [&](CmString* part) {
        if (trim)
            part->trim();
        // A part the container refuses must not leak.
        if (part->isEmpty() || !container.add(part))
            part->release();
    };
    FString rest(text ? text : "");
    for (int32 found = rest.findChar(separator, 0); found >= 0; found = rest.findChar(separator, 0)) {
        addPart(new CmString(rest, found));
        rest.remove(0, found + 1);
    }
    addPart(new CmString(rest));
    return container.getCount();
}

// The binary form is FString's stream form on the archive's stream.
bool CmString::readArchive(FArchive& archive)
{
    return FString::readArchive(archive);
}

bool CmString::writeArchive(FArchive& archive)
{
    return FString::writeArchive(archive);
}

// Attribute form: the string attribute "s". The tree points at this
// string's text rather than copying it: it is written out while the string
// lives (makeSelfContained copies it for a tree that is kept).
bool CmString::storeAttributes(FAttributes& attributes)
{
    return attributes.setString("s", *this, false);
}

bool CmString::restoreAttributes(FAttributes& attributes)
{
    return attributes.getString("s", *this);
}
