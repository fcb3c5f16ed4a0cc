#pragma once
#include <memory>
#include <new>
#include <vector>

#include "containers/CmContainer.h"
#include "core/CmObject.h"

// A key/value pair of object pointers that equals, compares and hashes as its
// key; the element of the dictionaries. It takes no reference on either and
// releases neither: whoever holds the association (a dictionary, by its
// ownership mode) manages them. Users read and write key and value directly.
// A null key never equals anything, sorts before every key and hashes by the
// association's address. Copies and clones hold clones of key and value,
// which the copy's holder must release.
class CmAssociation : public CmObject
{
    CM_REGISTERED_CLASS(CmAssociation, CmObject)

public:
    explicit CmAssociation(CmObject* key = nullptr, CmObject* value = nullptr) : key(key), value(value) {}
    CmAssociation(const CmAssociation& other);
    // Clones of the other's key and value; the previous ones are not released.
    CmAssociation& operator=(const CmAssociation& other);
    ~CmAssociation() override;

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;
    uint32 hash(uint32 tableSize) const override;

    // Binary form: the key, then the value, each through the archive's object
    // writer. Reading succeeds only when both come back; the references read
    // come with them, and whoever holds the association answers for them (a
    // dictionary reading itself does; see readDictionaryArchive).
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

    // The association the object is, null for anything else. Every key test
    // of a dictionary asks this, so the class record is tried before the
    // name comparison.
    static CmAssociation* of(CmObject* object)
    {
        if (!object)
            return nullptr;
        if (object->getClassMeta() == &classRecord || object->isKindOf("CmAssociation"))
            return static_cast<CmAssociation*>(object);
        return nullptr;
    }

    CmObject* key;
    CmObject* value;
};

// The binary reader of the dictionaries: the container's form, with the
// associations the dictionary's in every mode. In modes 1 and 2 each key and
// value keeps the reference it was read with; otherwise those references go
// to the archive, which keeps the objects alive until the graph is read.
bool readDictionaryArchive(CmContainer& dictionary, FArchive& archive);

// The dictionary operations over one of the object containers (Base), shared by
// CmDictionary, CmBTreeDictionary and CmHashDictionary. Elements are
// associations with unique keys; the searches, remove and replaceValue take a
// key and go through Base's own search with a probe association, so the key
// test is Base's. The ownership mode applies to keys and values; the
// associations belong to the dictionary in every mode: it frees them on
// removal, and a copy gets associations of its own (holding clones of keys
// and values in mode 1, the same ones otherwise). Add entries through add
// only: Base's other insertions know nothing of associations.
template <class Base>
class CmDictionaryCore : public Base
{
public:
    CmDictionaryCore() = default;
    explicit CmDictionaryCore(int32 sizing) : Base(sizing) {}
    CmDictionaryCore(const CmDictionaryCore&) = delete;
    ~CmDictionaryCore() override { CmDictionaryCore::removeAll(); }

    // Only an association, and only when no association with an equal key is
    // stored. In mode 2 its key and value gain a reference.
    bool add(CmObject* association) override;
    // Stores a new association of key and value. On a duplicate key nothing is
    // kept and nothing released: the caller still holds key and value.
    bool add(CmObject* key, CmObject* value);
    bool remove(CmObject* key) override;
    bool removeCurrent(CmIterator* iterator) override;
    bool removeAt(int32 index) override;
    void removeAll() override;
    // The stored key equal to the given one (not the value, not the association).
    CmObject* findEqual(const CmObject* key) const override;
    bool containsEqual(const CmObject* key) const override { return findAssociation(key) != nullptr; }
    int32 countEqual(const CmObject* key) const override;
    // Takes the other's mode and adds associations of its entries.
    void copyFrom(const CmContainer& other) override;
    // See readDictionaryArchive; a hash table without buckets gets 10 first.
    bool readArchive(FArchive& archive) override
    {
        if constexpr (requires(Base& base) { base.rehash(1); })
            if (this->getSize() < 1)
                this->rehash(10);
        return readDictionaryArchive(*this, archive);
    }
    // Adds associations of the other's entries in this dictionary's mode;
    // elements that are not associations and duplicate keys are skipped.
    bool addAll(const CmContainer& other);

    CmAssociation* findAssociation(const CmObject* key) const;
    CmObject* getValue(const CmObject* key) const
    {
        CmAssociation* association = findAssociation(key);
        return association ? association->value : nullptr;
    }
    // Releases the old value by the mode and stores the new one (taking it in
    // mode 2); false, the value untouched, when the key is absent.
    bool replaceValue(const CmObject* key, CmObject* value);

protected:
    // Runs a removal of Base with the association itself left alone, then lets
    // go of it: key and value by the mode, the association freed.
    template <typename Removal>
    bool removeEntry(CmObject* element, Removal removal)
    {
        if (!element)
            return false;
        bool removed = false;
        {
            PlainElements plain(*this);
            removed = removal();
        }
        if (removed)
            letGo(element);
        return removed;
    }

private:
    // Base's insertions and removals take and release elements by the mode;
    // while one runs on an association the mode is set aside.
    class PlainElements
    {
    public:
        explicit PlainElements(CmContainer& owner) : container(owner), mode(owner.getOwnership())
        {
            owner.setOwnership(CmContainer::kNotOwned);
        }
        PlainElements(const PlainElements&) = delete;
        PlainElements& operator=(const PlainElements&) = delete;
        ~PlainElements() { container.setOwnership(mode); }

    private:
        CmContainer& container;
        int16 mode;
    };

    void takeEntry(CmAssociation* association) const
    {
        if (association->key)
            this->takeElement(association->key);
        if (association->value)
            this->takeElement(association->value);
    }
    void letGo(CmObject* element) const
    {
        CmAssociation* association = CmAssociation::of(element);
        if (!association) {
            // Not stored through add: Base took it by the mode.
            this->releaseElement(element);
            return;
        }
        if (association->key)
            this->releaseElement(association->key);
        if (association->value)
            this->releaseElement(association->value);
        association->decRef();
    }
    void addEntriesOf(const CmContainer& other);
};

template <class Base>
bool CmDictionaryCore<Base>::add(CmObject* element)
{
    CmAssociation* association = CmAssociation::of(element);
    if (!association || findAssociation(association->key))
        return false;
    {
        PlainElements plain(*this);
        if (!Base::add(association))
            return false;
    }
    takeEntry(association);
    return true;
}

template <class Base>
bool CmDictionaryCore<Base>::add(CmObject* key, CmObject* value)
{
    auto* association = new (std::nothrow) CmAssociation(key, value);
    if (!association)
        return false;
    if (CmDictionaryCore::add(association))
        return true;
    association->decRef();
    return false;
}

template <class Base>
CmAssociation* CmDictionaryCore<Base>::findAssociation(const CmObject* key) const
{
    if (!key)
        return nullptr;
    // The probe is never stored and takes no reference on the key.
    CmAssociation probe(const_cast<CmObject*>(key));
    return CmAssociation::of(Base::findEqual(&probe));
}

template <class Base>
CmObject* CmDictionaryCore<Base>::findEqual(const CmObject* key) const
{
    CmAssociation* association = findAssociation(key);
    return association ? association->key : nullptr;
}

template <class Base>
int32 CmDictionaryCore<Base>::countEqual(const CmObject* key) const
{
    if (!key)
        return 0;
    CmAssociation probe(const_cast<CmObject*>(key));
    return Base::countEqual(&probe);
}

template <class Base>
bool CmDictionaryCore<Base>::remove(CmObject* key)
{
    // Keys are unique, so Base's own remove (by identity, comparison or
    // equality) takes out exactly the association found.
    CmAssociation* association = findAssociation(key);
    return removeEntry(association, [&] { return Base::remove(association); });
}

template <class Base>
bool CmDictionaryCore<Base>::removeCurrent(CmIterator* iterator)
{
    return removeEntry(iterator ? iterator->current() : nullptr, [&] { return Base::removeCurrent(iterator); });
}

template <class Base>
bool CmDictionaryCore<Base>::removeAt(int32 index)
{
    return removeEntry(this->at(index), [&] { return Base::removeAt(index); });
}

template <class Base>
void CmDictionaryCore<Base>::removeAll()
{
    // Emptied first, so that nothing released can meet a freed association.
    std::vector<CmObject*> elements;
    std::unique_ptr<CmIterator> walk(this->newIterator());
    while (walk && !walk->isDone())
        elements.push_back(walk->next());
    walk.reset();
    {
        PlainElements plain(*this);
        Base::removeAll();
    }
    for (CmObject* element : elements)
        letGo(element);
}

template <class Base>
bool CmDictionaryCore<Base>::replaceValue(const CmObject* key, CmObject* value)
{
    CmAssociation* association = findAssociation(key);
    if (!association)
        return false;
    CmObject* old = association->value;
    // Storing the value already held changes nothing: releasing it first
    // could free what stays stored.
    if (old == value)
        return true;
    association->value = value;
    if (value)
        this->takeElement(value);
    if (old)
        this->releaseElement(old);
    return true;
}

template <class Base>
void CmDictionaryCore<Base>::addEntriesOf(const CmContainer& other)
{
    // Every key of this dictionary is already present in itself.
    if (&other == this)
        return;
    const bool owning = this->getOwnership() == CmContainer::kOwned;
    std::unique_ptr<CmIterator> walk(other.newIterator());
    while (walk && !walk->isDone()) {
        CmAssociation* source = CmAssociation::of(walk->next());
        if (!source)
            continue;
        // Never the other's association itself: each dictionary frees its own.
        CmAssociation* entry = owning ? static_cast<CmAssociation*>(source->clone())
                                      : new (std::nothrow) CmAssociation(source->key, source->value);
        if (!entry || CmDictionaryCore::add(entry))
            continue;
        if (owning) {
            // Clones nobody else holds.
            if (entry->key)
                entry->key->decRef();
            if (entry->value)
                entry->value->decRef();
        }
        entry->decRef();
    }
}

template <class Base>
void CmDictionaryCore<Base>::copyFrom(const CmContainer& other)
{
    this->setOwnership(other.getOwnership());
    addEntriesOf(other);
}

template <class Base>
bool CmDictionaryCore<Base>::addAll(const CmContainer& other)
{
    addEntriesOf(other);
    return true;
}
