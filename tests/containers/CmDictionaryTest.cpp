/*
 * Runs one set of typed tests against the list, B-tree and hash dictionaries, so that the three
 * kinds keep the same rules for keys, duplicates, ownership and copying. Plain tests then cover
 * class registration, string keys and the association class itself. Ownership is checked through
 * reference counts and through the shared counter TestElement::alive, which also counts elements
 * on the stack. Helpers walk a dictionary with its iterator and flatten the entry keys into a
 * vector, so that order and content can be compared in one step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestElement.h"
#include "containers/CmAssociation.h"
#include "containers/CmBTreeDictionary.h"
#include "containers/CmDictionary.h"
#include "containers/CmHashDictionary.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"

namespace {

// The cast is unchecked, so the object must really be a TestElement.
TestElement* element(CmObject* object)
{
    return static_cast<TestElement*>(object);
}

// Entry keys in iteration order.
std::vector<int> entryKeys(const CmContainer& dictionary)
{
    // An entry without a key is reported as -1, so tests that use this helper must not use -1 as a
    // real key.
    std::vector<int> keys;
    // newIterator hands the iterator over to the caller, and the unique_ptr frees it.
    std::unique_ptr<CmIterator> iterator(dictionary.newIterator());
    while (!iterator->isDone()) {
        CmObject* key = static_cast<CmAssociation*>(iterator->next())->key;
        keys.push_back(key ? element(key)->key : -1);
    }
    return keys;
}

template <typename D>
class Dictionary : public ::testing::Test
{
protected:
    // Runs after the test body has returned, when its dictionaries and stack elements are already
    // destroyed. Anything still counted was leaked, and a negative count would mean one
    // destruction too many.
    void TearDown() override { EXPECT_EQ(TestElement::alive, 0) << "keys or values leaked or freed too often"; }
};

using Kinds = ::testing::Types<CmDictionary, CmBTreeDictionary, CmHashDictionary>;
TYPED_TEST_SUITE(Dictionary, Kinds);

// twin equals the stored key 1 but is another object. That separates lookup by equality from
// lookup by identity: searching with twin must give back the objects that were stored.
TYPED_TEST(Dictionary, FindsByKeyAndRefusesDuplicateKeys)
{
    TypeParam dictionary;
    dictionary.setOwnership(CmContainer::kOwned);
    auto* one = new TestElement(1);
    auto* first = new TestElement(100);
    ASSERT_TRUE(dictionary.add(one, first));
    ASSERT_TRUE(dictionary.add(new TestElement(2), new TestElement(200)));

    // A refused add must leave both objects with the caller. They live on the stack, so a
    // dictionary that kept or released them would shift their counts away from 1.
    TestElement twin(1), rejectedValue(300);
    EXPECT_FALSE(dictionary.add(&twin, &rejectedValue));
    EXPECT_EQ(twin.getRefCount(), 1);
    EXPECT_EQ(rejectedValue.getRefCount(), 1);
    EXPECT_EQ(dictionary.getValue(&twin), first);
    EXPECT_EQ(dictionary.findEqual(&twin), one);  // the stored key object
    EXPECT_TRUE(dictionary.containsEqual(&twin));
    EXPECT_EQ(dictionary.countEqual(&twin), 1);
    EXPECT_EQ(dictionary.findAssociation(&twin)->value, first);

    TestElement absent(9);
    EXPECT_EQ(dictionary.getValue(&absent), nullptr);
    EXPECT_EQ(dictionary.findEqual(&absent), nullptr);
    EXPECT_EQ(dictionary.countEqual(&absent), 0);
    EXPECT_FALSE(dictionary.remove(&absent));

    // Only associations, and only with a new key.
    TestElement notAnAssociation(5);
    EXPECT_FALSE(dictionary.add(&notAnAssociation));
    // This goes through the one-argument add, which has to apply the same duplicate check as the
    // add taking key and value.
    CmAssociation duplicate(&twin, nullptr);
    EXPECT_FALSE(dictionary.add(&duplicate));
    EXPECT_EQ(dictionary.getCount(), 2);
}

// Runs each of the three ways to remove an entry under each of the three ownership modes, nine
// rounds in all. The extra references taken at the start keep key and value alive after the
// removal, so their counts can still be read.
TYPED_TEST(Dictionary, RemovalsReleaseKeyAndValueByTheMode)
{
    TestElement before(1), after(9);  // keys of the neighbouring entries
    for (int16 mode : {CmContainer::kNotOwned, CmContainer::kOwned, CmContainer::kShared}) {
        for (const std::string how : {"remove", "removeCurrent", "removeAt"}) {
            auto* key = new TestElement(7);
            auto* value = new TestElement(70);
            key->incRef();  // the test's own reference, kept across the removal
            value->incRef();
            TypeParam dictionary;
            dictionary.setOwnership(mode);
            // Keys go in as 1, 7, 9, so list order and sorted order agree and one expected
            // sequence serves every kind of dictionary.
            dictionary.add(new CmAssociation(&before, nullptr));
            ASSERT_TRUE(dictionary.add(key, value));
            dictionary.add(new CmAssociation(&after, nullptr));
            // Mode 1 takes over the creator's reference, mode 2 adds one.
            EXPECT_EQ(key->getRefCount(), mode == CmContainer::kShared ? 3 : 2);
            if (how == "remove") {
                TestElement probe(7);
                EXPECT_TRUE(dictionary.remove(&probe));
            } else {
                // The position is looked up rather than assumed, because each kind of dictionary
                // decides its own iteration order.
                const int32 index = dictionary.indexOfEqual(dictionary.findAssociation(key));
                ASSERT_GE(index, 0);
                if (how == "removeAt") {
                    EXPECT_TRUE(dictionary.removeAt(index));
                } else {
                    std::unique_ptr<CmIterator> iterator(dictionary.newIterator());
                    // After index steps the iterator stands on the entry to remove: for index 1, a
                    // single next() passes key 1 and stops at key 7.
                    for (int32 i = 0; i < index; ++i)
                        iterator->next();
                    EXPECT_TRUE(dictionary.removeCurrent(iterator.get()));
                }
            }
            // In kOwned the removal drops the creator's reference and leaves the test's own, 2 - 1
            // = 1. In kShared it drops the one the dictionary added, 3 - 1 = 2. In kNotOwned
            // nothing is dropped and the 2 stay.
            const int32 left = mode == CmContainer::kOwned ? 1 : 2;
            EXPECT_EQ(key->getRefCount(), left) << how << " mode " << mode;
            EXPECT_EQ(value->getRefCount(), left) << how << " mode " << mode;
            EXPECT_EQ(dictionary.getCount(), 2);
            EXPECT_EQ(entryKeys(dictionary), (std::vector<int>{1, 9}));
            // Gives back exactly the references that remain, so the last decRef destroys key and
            // value. The two elements still alive afterwards are before and after on the stack.
            for (int32 i = 0; i < left; ++i) {
                key->decRef();
                value->decRef();
            }
            EXPECT_EQ(TestElement::alive, 2) << how << " mode " << mode;
            if (mode == CmContainer::kOwned) {
                // Destroying the dictionary releases the neighbours' keys,
                // which live on the stack: give it a reference to drop.
                before.incRef();
                after.incRef();
            }
        }
    }
}

// The two modes that leave the caller's reference alone can use stack elements. kOwned would
// release that reference, so it gets heap elements in a separate dictionary below.
TYPED_TEST(Dictionary, RemoveAllReleasesEverythingAndKeepsTheMode)
{
    TestElement key(1), value(10);
    for (int16 mode : {CmContainer::kNotOwned, CmContainer::kShared}) {
        TypeParam dictionary;
        dictionary.setOwnership(mode);
        dictionary.add(&key, &value);
        dictionary.removeAll();
        EXPECT_TRUE(dictionary.isEmpty());
        EXPECT_EQ(dictionary.getOwnership(), mode);
        EXPECT_EQ(key.getRefCount(), 1);
        EXPECT_EQ(value.getRefCount(), 1);
        // The dictionary goes out of scope with this entry still in it, so its destructor has to
        // release the pair by the same mode.
        EXPECT_TRUE(dictionary.add(&key, &value));  // still usable
    }
    TypeParam owning;
    owning.setOwnership(CmContainer::kOwned);
    owning.add(new TestElement(1), new TestElement(2));
    owning.removeAll();
    // Only key and value on the stack remain; the owned pair is gone.
    EXPECT_EQ(TestElement::alive, 2);
    EXPECT_EQ(owning.getOwnership(), CmContainer::kOwned);
}

// Follows the count of fresh through the calls: 1 while the key is absent, 2 once stored, still 2
// when it replaces itself, and 1 after null takes its place. The entry is found by an equal key,
// so twin works as well as key.
TYPED_TEST(Dictionary, ReplaceValueReleasesTheOldOneByTheMode)
{
    TestElement key(1), old(10), fresh(11), twin(1);
    TypeParam dictionary;
    dictionary.setOwnership(CmContainer::kShared);
    dictionary.add(&key, &old);
    TestElement absent(2);
    EXPECT_FALSE(dictionary.replaceValue(&absent, &fresh));
    EXPECT_EQ(fresh.getRefCount(), 1);
    EXPECT_TRUE(dictionary.replaceValue(&twin, &fresh));
    EXPECT_EQ(dictionary.getValue(&key), &fresh);
    EXPECT_EQ(old.getRefCount(), 1);
    EXPECT_EQ(fresh.getRefCount(), 2);
    EXPECT_TRUE(dictionary.replaceValue(&key, &fresh));  // the same value: nothing changes
    EXPECT_EQ(fresh.getRefCount(), 2);
    EXPECT_TRUE(dictionary.replaceValue(&key, nullptr));
    EXPECT_EQ(fresh.getRefCount(), 1);
    EXPECT_EQ(dictionary.getValue(&key), nullptr);
    // getValue returns null both for a missing key and for a null value. Only containsEqual tells
    // the two apart, and here the entry must still exist.
    EXPECT_TRUE(dictionary.containsEqual(&key));
}

// Null never matches as a search key, not even against an entry stored without one. Two such
// entries can therefore exist side by side.
TYPED_TEST(Dictionary, AnEntryWithoutKeyIsStoredButNeverFoundByKey)
{
    TestElement value(5), one(1);
    TypeParam dictionary;
    dictionary.setOwnership(CmContainer::kShared);
    EXPECT_TRUE(dictionary.add(&one, nullptr));
    EXPECT_TRUE(dictionary.add(nullptr, &value));
    EXPECT_EQ(dictionary.getCount(), 2);
    EXPECT_EQ(dictionary.findAssociation(nullptr), nullptr);
    EXPECT_EQ(dictionary.getValue(nullptr), nullptr);
    EXPECT_FALSE(dictionary.containsEqual(nullptr));
    EXPECT_EQ(dictionary.countEqual(nullptr), 0);
    EXPECT_FALSE(dictionary.remove(nullptr));
    EXPECT_FALSE(dictionary.replaceValue(nullptr, &one));
    EXPECT_TRUE(dictionary.add(nullptr, &value));  // never a duplicate either
    // One reference from the creator and one for each of the two entries without a key.
    EXPECT_EQ(value.getRefCount(), 3);
    // Still removable by position.
    const std::vector<int> keys = entryKeys(dictionary);
    // Goes from the highest position down, because a removal shifts the later entries and would
    // make the remaining positions in keys wrong.
    for (int32 i = int32(keys.size()) - 1; i >= 0; --i)
        if (keys[std::size_t(i)] == -1) {
            EXPECT_TRUE(dictionary.removeAt(i));
        }
    EXPECT_EQ(value.getRefCount(), 1);
    EXPECT_EQ(entryKeys(dictionary), (std::vector<int>{1}));
}

// Copies, assignments, clones, copyFrom and addAll all give the copy
// associations of its own: destroying both must release every key and value
// exactly once per dictionary that held it.
TYPED_TEST(Dictionary, CopiesGetAssociationsOfTheirOwn)
{
    // kOwned is left out because copies clone their elements in that mode, which the next test
    // covers.
    for (int16 mode : {CmContainer::kNotOwned, CmContainer::kShared}) {
        TestElement k1(1), v1(10), k2(2), v2(20);
        {
            TypeParam source;
            source.setOwnership(mode);
            source.add(&k1, &v1);
            source.add(&k2, &v2);

            TypeParam copied(source);
            TypeParam assigned;
            assigned.add(new TestElement(3), nullptr);
            // Fetched before the assignment, which discards the old entry and with it the only
            // path to this key.
            CmObject* threeKey = static_cast<CmAssociation*>(assigned.at(0))->key;
            assigned = source;
            threeKey->decRef();  // mode 0: the dictionary never owned it
            // The clone is reference counted, so the deleter calls decRef instead of deleting it.
            std::unique_ptr<CmObject, void (*)(CmObject*)> cloned(source.clone(), [](CmObject* o) { o->decRef(); });
            TypeParam fromCopy;
            fromCopy.copyFrom(source);
            TypeParam added;
            // addAll brings in entries only, so the mode is set here by hand. The other four
            // copies are expected to take it from the source.
            added.setOwnership(mode);
            added.addAll(source);

            const CmContainer* copies[] = {&copied, &assigned, static_cast<CmContainer*>(cloned.get()), &fromCopy,
                                           &added};
            for (const CmContainer* copy : copies) {
                EXPECT_EQ(copy->getOwnership(), mode);
                ASSERT_EQ(copy->getCount(), 2);
                for (int32 i = 0; i < 2; ++i) {
                    auto* mine = static_cast<CmAssociation*>(copy->at(i));
                    // Looked up by key, so the check does not depend on both dictionaries having
                    // the same order.
                    auto* theirs = static_cast<CmAssociation*>(source.findAssociation(mine->key));
                    ASSERT_NE(theirs, nullptr);
                    EXPECT_NE(mine, theirs) << "an association shared between dictionaries";
                    EXPECT_EQ(mine->value, theirs->value);
                }
            }
            // Six dictionaries hold each element in kShared: the source and its five copies. With
            // the creator's reference that makes 7. In kNotOwned no dictionary adds one.
            const int32 expected = mode == CmContainer::kShared ? 1 + 6 : 1;
            for (TestElement* e : {&k1, &v1, &k2, &v2})
                EXPECT_EQ(e->getRefCount(), expected) << "mode " << mode;
        }
        // All six dictionaries are destroyed by now, so a count above 1 is a lost release and a
        // lower one a double release.
        for (TestElement* e : {&k1, &v1, &k2, &v2})
            EXPECT_EQ(e->getRefCount(), 1) << "mode " << mode;
    }
}

TYPED_TEST(Dictionary, AnOwningCopyHoldsClonesOfKeysAndValues)
{
    TypeParam source;
    source.setOwnership(CmContainer::kOwned);
    source.add(new TestElement(1), new TestElement(10));
    {
        TypeParam copy(source);
        // Two elements in the source plus two clones in the copy.
        EXPECT_EQ(TestElement::alive, 4);
        auto* mine = static_cast<CmAssociation*>(copy.at(0));
        auto* theirs = static_cast<CmAssociation*>(source.at(0));
        EXPECT_NE(mine->key, theirs->key);
        EXPECT_NE(mine->value, theirs->value);
        EXPECT_TRUE(mine->key->isEqual(theirs->key));
        EXPECT_TRUE(mine->value->isEqual(theirs->value));
        // Clones of a key already present are refused and freed.
        copy.addAll(source);
        EXPECT_EQ(TestElement::alive, 4);
    }
    EXPECT_EQ(TestElement::alive, 2);
}

// isA matches the exact class only, while isKindOf also accepts its bases. Each class is therefore
// checked against its direct base with both calls.
TEST(DictionaryClasses, AnswerForTheirBasesAndAreCreatedByName)
{
    struct Case
    {
        const char* name;
        const char* base;
    };
    const Case cases[] = {{"CmDictionary", "CmDLinkedList"},
                          {"CmBTreeDictionary", "CmBTree"},
                          {"CmHashDictionary", "CmHashTable"},
                          {"CmAssociation", "CmObject"}};
    for (const Case& c : cases) {
        CmObject* created = FClassRegistry::instance()->createInstance(c.name);
        ASSERT_NE(created, nullptr) << c.name;
        EXPECT_TRUE(created->isA(c.name));
        EXPECT_FALSE(created->isA(c.base));
        EXPECT_TRUE(created->isKindOf(c.base)) << c.name;
        EXPECT_TRUE(created->isKindOf("CmObject"));
        // The association is the only one of the four that is not a container.
        EXPECT_EQ(created->isKindOf("CmContainer"), std::string(c.name) != "CmAssociation");
        EXPECT_STREQ(created->getClassName(), c.name);
        created->decRef();
    }
    CmObject* tree = FClassRegistry::instance()->createInstance("CmBTreeDictionary");
    // Creation by name passes no arguments, so this pins the default order of the tree, and below
    // the default bucket count of the table.
    EXPECT_EQ(static_cast<CmBTree*>(tree)->getOrder(), 3);
    tree->decRef();
    CmObject* table = FClassRegistry::instance()->createInstance("CmHashDictionary");
    EXPECT_EQ(static_cast<CmHashTable*>(table)->getSize(), 10);
    table->decRef();
}

// Every entry must have a CmString as its key, as a missing key is not handled here.
std::vector<std::string> textKeys(const CmContainer& dictionary)
{
    std::vector<std::string> keys;
    std::unique_ptr<CmIterator> iterator(dictionary.newIterator());
    while (!iterator->isDone())
        keys.emplace_back(static_cast<CmString*>(static_cast<CmAssociation*>(iterator->next())->key)->text());
    return keys;
}

// The order of the hash dictionary is not compared, since it depends on how the strings hash.
// Lookup and removal are checked for all three.
TEST(DictionaryClasses, StringKeysIterateSortedInTheTreeAndAsAddedInTheList)
{
    CmBTreeDictionary sorted;
    CmDictionary listed;
    CmHashDictionary hashed(7);
    // The casts give the list one element type; it could not be deduced from three different
    // pointer types.
    for (CmContainer* d : {static_cast<CmContainer*>(&sorted), static_cast<CmContainer*>(&listed),
                           static_cast<CmContainer*>(&hashed)})
        d->setOwnership(CmContainer::kOwned);
    for (const char* text : {"pear", "apple", "quince", "fig"}) {
        // Each dictionary gets strings of its own. With kOwned, a string held by two of them would
        // be released twice.
        sorted.add(new CmString(text), new CmString(text));
        listed.add(new CmString(text), new CmString(text));
        hashed.add(new CmString(text), new CmString(text));
    }
    EXPECT_EQ(textKeys(sorted), (std::vector<std::string>{"apple", "fig", "pear", "quince"}));
    EXPECT_EQ(textKeys(listed), (std::vector<std::string>{"pear", "apple", "quince", "fig"}));
    CmString fig("fig");
    for (CmContainer* d : {static_cast<CmContainer*>(&sorted), static_cast<CmContainer*>(&listed),
                           static_cast<CmContainer*>(&hashed)}) {
        EXPECT_TRUE(d->containsEqual(&fig)) << d->getClassName();
        EXPECT_TRUE(d->remove(&fig));
        EXPECT_FALSE(d->containsEqual(&fig));
        EXPECT_EQ(d->getCount(), 3);
    }
}

// Searches from value to key by equality, so twin finds the stored value. Both b and c hold it,
// and the first in list order is returned. Null finds nothing, although a is stored with a null
// value.
TEST(DictionaryClasses, KeyOfSkipsEntriesWithoutAValue)
{
    TestElement a(1), b(2), c(3), value(50), twin(50);
    CmDictionary dictionary;
    dictionary.add(&a, nullptr);
    dictionary.add(&b, &value);
    dictionary.add(&c, &value);
    EXPECT_EQ(dictionary.keyOf(&twin), &b);
    EXPECT_EQ(dictionary.keyOf(nullptr), nullptr);
    TestElement other(51);
    EXPECT_EQ(dictionary.keyOf(&other), nullptr);
}

// An association stands for its key, so the value plays no part in comparing. One without a key
// equals nothing, not even itself, and sorts before one with a key.
TEST(Association, EqualsComparesAndHashesAsItsKey)
{
    TestElement one(1), two(2), otherOne(1);
    CmAssociation a(&one), b(&two), c(&otherOne), keyless(nullptr, &one);
    EXPECT_TRUE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&one));  // not an association
    EXPECT_FALSE(keyless.isEqual(&keyless));
    EXPECT_FALSE(a.isEqual(&keyless));
    EXPECT_LT(a.compare(&b), 0);
    EXPECT_GT(b.compare(&a), 0);
    EXPECT_EQ(a.compare(&c), 0);
    EXPECT_EQ(a.compare(&one), -1);
    EXPECT_EQ(keyless.compare(&a), -1);
    EXPECT_GT(a.compare(&keyless), 0);
    EXPECT_EQ(a.hash(7), one.hash(7));
    // Without a key to ask, the hash falls back to the one of the base class, called here
    // explicitly for comparison.
    EXPECT_EQ(keyless.hash(7), keyless.CmObject::hash(7));
}

// Copying an association clones key and value whatever container it came from. The association
// does not release them, so the test drops the clones itself.
TEST(Association, CopiesHoldClonesOfKeyAndValue)
{
    CmString key("k"), value("v");
    CmAssociation source(&key, &value);
    CmAssociation copy(source);
    ASSERT_NE(copy.key, nullptr);
    EXPECT_NE(copy.key, &key);
    EXPECT_TRUE(copy.key->isEqual(&key));
    EXPECT_TRUE(copy.value->isEqual(&value));
    copy.key->decRef();
    copy.value->decRef();

    CmAssociation empty;
    CmAssociation copyOfEmpty(empty);
    EXPECT_EQ(copyOfEmpty.key, nullptr);
    EXPECT_EQ(copyOfEmpty.value, nullptr);
    // The target holds no key or value yet, so the assignment has no earlier clones to lose.
    copyOfEmpty = source;
    EXPECT_STREQ(static_cast<CmString*>(copyOfEmpty.value)->text(), "v");
    copyOfEmpty.key->decRef();
    copyOfEmpty.value->decRef();
}

}  // namespace
