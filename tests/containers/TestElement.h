#pragma once
#include <memory>
#include <vector>

#include "containers/CmContainer.h"
#include "core/CmObject.h"

// The element the object-container tests store: a counted object with a key
// that decides isEqual, compare and hash, and a tag that does not, so that two
// elements can be equal without being the same object. Counts how many are
// alive, so a test can see an owned element deleted.
class TestElement : public CmObject
{
    CM_CLASS(TestElement, CmObject)

public:
    explicit TestElement(int key = 0, int tag = 0) : key(key), tag(tag) { ++alive; }
    TestElement(const TestElement& other) : CmObject(), key(other.key), tag(other.tag) { ++alive; }
    ~TestElement() override { --alive; }

    bool isEqual(const CmObject* other) const override
    {
        auto* element = of(other);
        return element && element->key == key;
    }
    int32 compare(const CmObject* other) const override
    {
        auto* element = of(other);
        int otherKey = element ? element->key : 0;
        return key < otherKey ? -1 : key > otherKey ? 1 : 0;
    }
    uint32 hash(uint32 tableSize) const override
    {
        return tableSize ? static_cast<uint32>(key) % tableSize : 0;
    }

    static const TestElement* of(const CmObject* object)
    {
        return object && object->isA("TestElement") ? static_cast<const TestElement*>(object) : nullptr;
    }

    int key;
    int tag;
    static inline int alive = 0;
};

inline CmObject* TestElement::clone() const { return new TestElement(*this); }

// The keys of a container's elements in iteration order.
inline std::vector<int> keysOf(const CmContainer& container)
{
    std::vector<int> keys;
    std::unique_ptr<CmIterator> iterator(container.newIterator());
    while (!iterator->isDone())
        keys.push_back(static_cast<TestElement*>(iterator->next())->key);
    return keys;
}
