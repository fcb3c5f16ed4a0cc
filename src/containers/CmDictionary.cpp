#include "containers/CmDictionary.h"

#include <memory>

CM_REGISTER_CLASS(CmDictionary, CmDLinkedList, 0);

CmDictionary::CmDictionary(const CmDictionary& other) : CmDictionaryCore()
{
    copyFrom(other);
}

CmDictionary& CmDictionary::operator=(const CmDictionary& other)
{
    // The list's assignment empties and copies through this dictionary's own
    // removeAll and copyFrom.
    CmDLinkedList::operator=(other);
    return *this;
}

CmObject* CmDictionary::clone() const
{
    return new CmDictionary(*this);
}

bool CmDictionary::removeCurrent(CmIterator* iterator)
{
    CmObject* element = iterator ? iterator->current() : nullptr;
    return removeEntry(element, [&] { return CmDLinkedList::remove(element); });
}

bool CmDictionary::removeAt(int32 index)
{
    CmObject* element = at(index);
    return removeEntry(element, [&] { return CmDLinkedList::remove(element); });
}

CmObject* CmDictionary::keyOf(const CmObject* value) const
{
    if (!value)
        return nullptr;
    std::unique_ptr<CmIterator> walk(newIterator());
    while (walk && !walk->isDone()) {
        CmAssociation* association = CmAssociation::of(walk->next());
        if (association && association->value && association->value->isEqual(value))
            return association->key;
    }
    return nullptr;
}
