#include "containers/CmAssociation.h"

#include "archive/FArchive.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(CmAssociation, CmObject, 0);

namespace {

CmObject* cloneOf(const CmObject* object)
{
    return object ? object->clone() : nullptr;
}

}  // namespace

CmAssociation::CmAssociation(const CmAssociation& other)
    : CmObject(other), key(cloneOf(other.key)), value(cloneOf(other.value))
{
}

CmAssociation& CmAssociation::operator=(const CmAssociation& other)
{
    if (this != &other) {
        key = cloneOf(other.key);
        value = cloneOf(other.value);
    }
    return *this;
}

CmAssociation::~CmAssociation() = default;

CmObject* CmAssociation::clone() const
{
    return new CmAssociation(*this);
}

bool CmAssociation::isEqual(const CmObject* other) const
{
    const CmAssociation* association = CmAssociation::of(const_cast<CmObject*>(other));
    // A stored association without a key must not hand null to a key's isEqual.
    return key && association && association->key && key->isEqual(association->key);
}

int32 CmAssociation::compare(const CmObject* other) const
{
    const CmAssociation* association = CmAssociation::of(const_cast<CmObject*>(other));
    if (!key || !association)
        return -1;
    // Keys never see null: an association without a key sorts first.
    return association->key ? key->compare(association->key) : 1;
}

uint32 CmAssociation::hash(uint32 tableSize) const
{
    return key ? key->hash(tableSize) : CmObject::hash(tableSize);
}

bool CmAssociation::readArchive(FArchive& archive)
{
    key = archive.readObject("CmObject");
    value = archive.readObject("CmObject");
    if (key && value)
        return true;
    // A half-read pair is no pair: what did come is given back.
    for (CmObject** part : {&key, &value}) {
        if (*part)
            (*part)->release();
        *part = nullptr;
    }
    return false;
}

bool CmAssociation::writeArchive(FArchive& archive)
{
    return archive.writeObject(key) && archive.writeObject(value);
}

namespace {

// A reference read from the archive that nobody here keeps: the archive takes
// it over when it can (the object may be owned by something read later),
// else it is given back now.
void handToArchive(FArchive& archive, CmObject* object)
{
    if (object && !archive.addObjectReference(object))
        object->release();
}

}  // namespace

bool readDictionaryArchive(CmContainer& dictionary, FArchive& archive)
{
    dictionary.setOwnership(CmContainer::kNotOwned);
    int16 mode = CmContainer::kNotOwned;
    int32 count = 0;
    if (FStream* stream = archive.getStream()) {
        stream->readInt16(mode);
        stream->readInt32(count);
    }
    const bool holds = mode == CmContainer::kOwned || mode == CmContainer::kShared;
    for (int32 i = 0; i < count; ++i) {
        CmObject* element = archive.readObject("CmObject");
        if (!element) {
            dictionary.setOwnership(mode);
            return false;
        }
        // In mode 0 the dictionary takes nothing on add: the association's
        // reference is its own whatever the mode.
        const bool added = dictionary.add(element);
        if (CmAssociation* association = CmAssociation::of(element); association && (!added || !holds)) {
            handToArchive(archive, association->key);
            handToArchive(archive, association->value);
        }
        if (!added)
            element->release();
    }
    dictionary.setOwnership(mode);
    return true;
}
