#pragma once
#include <gtest/gtest.h>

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

// An element whose own isEqual accepts every object, while a TestElement
// never accepts it: it tells a search that asks the stored element from one
// that asks the argument.
class MatchesEverything : public TestElement
{
    CM_CLASS(MatchesEverything, TestElement)

public:
    using TestElement::TestElement;
    bool isEqual(const CmObject* other) const override { return other != nullptr; }
};

inline CmObject* MatchesEverything::clone() const { return new MatchesEverything(*this); }

// What a container does to the references of an element the test made (count
// 1) in each ownership mode: its count while held, and whether letting it go
// deletes it.
namespace TestOwnership {
struct Mode
{
    int16 mode;
    int32 countWhileHeld;
    bool removalDeletes;
};
inline constexpr Mode kModes[] = {
    {CmContainer::kNotOwned, 1, false}, {CmContainer::kOwned, 1, true}, {CmContainer::kShared, 2, false}};

// After the element left the container: deleted in mode 1 (one fewer alive
// than aliveBefore), else back to the test's own reference, which is then
// given back.
inline void expectLetGo(const Mode& mode, TestElement* element, int aliveBefore)
{
    if (mode.removalDeletes) {
        EXPECT_EQ(TestElement::alive, aliveBefore - 1);
        return;
    }
    EXPECT_EQ(element->getRefCount(), 1);
    element->release();
}

// Gives back the test's references to elements it kept.
inline void releaseEach(const std::vector<TestElement*>& elements)
{
    for (TestElement* element : elements)
        element->release();
}
}  // namespace TestOwnership
