#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive/ArchiveBytes.h"
#include "containers/CmArray.h"
#include "containers/CmBTreeDictionary.h"
#include "containers/CmBitSet.h"
#include "containers/CmDLinkedList.h"
#include "containers/CmDictionary.h"
#include "containers/CmHashDictionary.h"
#include "containers/CmHashTable.h"
#include "containers/CmLinkedList.h"
#include "containers/CmOrderedArray.h"
#include "containers/CmRegularExpression.h"
#include "core/CmString.h"
#include "core/CmUID.h"
#include "core/GModel.h"

using namespace archivetest;

namespace {

// Fills a container with new strings; mode 0 containers borrow them from
// keep, which owns them.
template <typename Container>
Ref<CmObject> filled(Container* container, int16 mode, std::initializer_list<const char*> texts)
{
    container->setOwnership(mode);
    for (const char* text : texts) {
        auto* string = new CmString(text);
        container->add(string);
        if (mode != CmContainer::kOwned)
            string->release();  // mode 2 took its own; the tests keep mode 0 apart
    }
    return Ref<CmObject>(container);
}

template <typename Dictionary>
Ref<CmObject> dictionary(Dictionary* dictionary, int16 mode)
{
    dictionary->setOwnership(mode);
    for (const char* key : {"one", "two", "three", "four"}) {
        auto* k = new CmString(key);
        auto* v = new CmString(std::string(key).append("!").c_str());
        dictionary->add(k, v);
        if (mode == CmContainer::kShared) {
            k->release();
            v->release();
        }
    }
    return Ref<CmObject>(dictionary);
}

struct RoundTripCase
{
    const char* what;
    std::function<Ref<CmObject>()> make;
};

std::vector<RoundTripCase> roundTripCases()
{
    return {
        {"array, mode 1", [] { return filled(new CmArray(0, 7), CmContainer::kOwned, {"a", "b", "c"}); }},
        {"array, mode 2", [] { return filled(new CmArray, CmContainer::kShared, {"x", "y"}); }},
        {"empty array", [] { return Ref<CmObject>(new CmArray(4, 0)); }},
        {"ordered array", [] { return filled(new CmOrderedArray, CmContainer::kOwned, {"q", "a", "m"}); }},
        {"linked list", [] { return filled(new CmLinkedList, CmContainer::kOwned, {"1", "2", "3"}); }},
        {"doubly linked list", [] { return filled(new CmDLinkedList, CmContainer::kShared, {"1", "2"}); }},
        {"hash table of 15 in 10 buckets",
         [] {
             return filled(new CmHashTable, CmContainer::kOwned,
                           {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"});
         }},
        {"hash dictionary, mode 1", [] { return dictionary(new CmHashDictionary, CmContainer::kOwned); }},
        {"hash dictionary, mode 2", [] { return dictionary(new CmHashDictionary, CmContainer::kShared); }},
        {"B-tree dictionary", [] { return dictionary(new CmBTreeDictionary(3), CmContainer::kOwned); }},
        {"list dictionary", [] { return dictionary(new CmDictionary, CmContainer::kOwned); }},
        {"bit set of 33",
         [] {
             auto* bits = new CmBitSet(33);
             bits->set(0);
             bits->set(32);
             return Ref<CmObject>(bits);
         }},
        {"empty bit set", [] { return Ref<CmObject>(new CmBitSet); }},
        {"identifier", [] { return Ref<CmObject>(new CmUID(0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185)); }},
        {"wildcard pattern", [] { return Ref<CmObject>(new CmRegularExpression("a*b?", false)); }},
        {"model", [] { return Ref<CmObject>(new GModel("Mixer")); }},
    };
}

}  // namespace

TEST(ContainerArchiveTest, EveryFormReadsBackAndWritesTheSameBytes)
{
    for (const RoundTripCase& test : roundTripCases()) {
        SCOPED_TRACE(test.what);
        Ref<CmObject> original = test.make();
        Bytes first;
        Bytes second;
        Ref<> copy = roundTrip(original.get(), first, second);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->getClassName(), original->getClassName());
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, second);
    }
}

TEST(ContainerArchiveTest, ArrayOfThreeInModeOneReadsBackAsThreeInModeOne)
{
    Ref<CmObject> original = filled(new CmArray, CmContainer::kOwned, {"a", "b", "c"});
    Bytes first;
    Bytes second;
    Ref<CmArray> copy(static_cast<CmArray*>(roundTrip(original.get(), first, second).release()));
    ASSERT_EQ(copy->getCount(), 3);
    EXPECT_EQ(copy->getOwnership(), CmContainer::kOwned);
    for (int32 i = 0; i < 3; ++i)
        EXPECT_EQ(copy->at(i)->getRefCount(), 1) << i;  // only the array's
    EXPECT_STREQ(static_cast<CmString*>(copy->at(2))->text(), "c");
}

TEST(ContainerArchiveTest, GrowthStepIsRestoredBeforeAnyElementIsAdded)
{
    // The registry's array has capacity 0 and step 10; grown by the stored
    // step 7 it holds three elements in 7 slots.
    Ref<CmObject> original = filled(new CmArray(3, 7), CmContainer::kOwned, {"a", "b", "c"});
    Reader reader(archiveOf({original.get()}));
    Ref<CmArray> copy = reader.read<CmArray>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSize(), 7);
    EXPECT_EQ(copy->getCount(), 3);
    EXPECT_EQ(archiveOf({copy.get()}), archiveOf({original.get()}));
}

TEST(ContainerArchiveTest, ModeZeroContainersGiveBackTheReferencesTheyRead)
{
    // The index (mode 0) comes first: its elements' owner is read after it.
    Ref<CmArray> owner(static_cast<CmArray*>(filled(new CmArray, CmContainer::kOwned, {"a", "b"}).release()));
    Ref<CmArray> index(new CmArray);
    index->add(owner->at(1));
    index->add(owner->at(0));
    Ref<CmHashTable> table(new CmHashTable(5));
    table->add(owner->at(0));

    Reader reader(archiveOf({index.get(), table.get(), owner.get()}));
    Ref<CmArray> ownerCopy;  // outlives the containers that borrow from it
    Ref<CmArray> indexCopy = reader.read<CmArray>();
    Ref<CmHashTable> tableCopy = reader.read<CmHashTable>();
    ownerCopy = reader.read<CmArray>();
    reader.finish();
    ASSERT_TRUE(indexCopy && tableCopy && ownerCopy);
    EXPECT_EQ(indexCopy->getOwnership(), CmContainer::kNotOwned);
    EXPECT_EQ(indexCopy->at(0), ownerCopy->at(1));
    EXPECT_EQ(indexCopy->at(1), ownerCopy->at(0));
    EXPECT_TRUE(tableCopy->contains(ownerCopy->at(0)));
    EXPECT_EQ(ownerCopy->at(0)->getRefCount(), 1);
    EXPECT_EQ(ownerCopy->at(1)->getRefCount(), 1);
}

TEST(ContainerArchiveTest, ModeZeroDictionaryGivesBackKeysAndValues)
{
    Ref<CmArray> owner(static_cast<CmArray*>(filled(new CmArray, CmContainer::kOwned, {"k", "v"}).release()));
    Ref<CmHashDictionary> borrowed(new CmHashDictionary);
    borrowed->add(owner->at(0), owner->at(1));

    Reader reader(archiveOf({borrowed.get(), owner.get()}));
    Ref<CmArray> ownerCopy;  // outlives the dictionary that borrows from it
    Ref<CmHashDictionary> dictionary = reader.read<CmHashDictionary>();
    ownerCopy = reader.read<CmArray>();
    reader.finish();
    ASSERT_TRUE(dictionary && ownerCopy);
    EXPECT_EQ(dictionary->getOwnership(), CmContainer::kNotOwned);
    EXPECT_EQ(dictionary->getValue(ownerCopy->at(0)), ownerCopy->at(1));
    EXPECT_EQ(ownerCopy->at(0)->getRefCount(), 1);
    EXPECT_EQ(ownerCopy->at(1)->getRefCount(), 1);
}

TEST(ContainerArchiveTest, DictionaryReadInModeOneOwnsItsKeysAndValues)
{
    Ref<CmObject> original = dictionary(new CmBTreeDictionary(3), CmContainer::kOwned);
    Reader reader(archiveOf({original.get()}));
    Ref<CmBTreeDictionary> copy = reader.read<CmBTreeDictionary>();
    reader.finish();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getCount(), 4);
    CmString key("three");
    CmAssociation* entry = copy->findAssociation(&key);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(static_cast<CmString*>(entry->value)->text(), "three!");
    EXPECT_EQ(entry->key->getRefCount(), 1);
    EXPECT_EQ(entry->value->getRefCount(), 1);
    EXPECT_EQ(entry->getRefCount(), 1);
}

TEST(ContainerArchiveTest, DictionaryGivesBackAnEntryWithARepeatedKey)
{
    // A list of two associations with equal keys, stored under a dictionary's
    // name (both names have 12 letters): the second entry is refused.
    Ref<CmLinkedList> list(new CmLinkedList);
    list->setOwnership(CmContainer::kOwned);
    CmString* keys[] = {new CmString("k"), new CmString("k")};
    CmString* values[] = {new CmString("1"), new CmString("2")};
    list->add(new CmAssociation(keys[0], values[0]));
    list->add(new CmAssociation(keys[1], values[1]));
    Bytes bytes = archiveOf({list.get()});
    list.reset();  // associations never release their key and value
    for (CmString* object : {keys[0], keys[1], values[0], values[1]})
        object->release();
    const std::string from = "CmLinkedList";
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    std::copy_n("CmDictionary", 12, at);

    Reader reader(bytes);
    Ref<CmDictionary> dictionary = reader.read<CmDictionary>();
    reader.finish();
    ASSERT_NE(dictionary, nullptr);
    ASSERT_EQ(dictionary->getCount(), 1);
    CmString key("k");
    EXPECT_STREQ(static_cast<CmString*>(dictionary->getValue(&key))->text(), "1");
}

TEST(ContainerArchiveTest, AssociationReadAloneHandsItsKeyAndValueToItsHolder)
{
    Ref<CmString> key(new CmString("key"));
    Ref<CmString> value(new CmString("value"));
    Ref<CmAssociation> association(new CmAssociation(key.get(), value.get()));
    Reader reader(archiveOf({association.get()}));
    Ref<CmAssociation> copy = reader.read<CmAssociation>();
    reader.finish();
    ASSERT_NE(copy, nullptr);
    Ref<> keyCopy(copy->key);
    Ref<> valueCopy(copy->value);
    EXPECT_TRUE(keyCopy->isEqual(key.get()));
    EXPECT_TRUE(valueCopy->isEqual(value.get()));
    EXPECT_EQ(keyCopy->getRefCount(), 1);
}

TEST(ContainerArchiveTest, AssociationWithoutValueDoesNotRead)
{
    Ref<CmString> key(new CmString("key"));
    Ref<CmAssociation> association(new CmAssociation(key.get(), nullptr));
    Reader reader(archiveOf({association.get()}));
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kObjectRefused);
}

TEST(ContainerArchiveTest, BitSetWordsAreLittleEndianWhateverTheStreamOrder)
{
    CmBitSet bits(33);
    bits.set(0);
    bits.set(32);
    FMemoryStream stream;
    stream.byteOrder = FStreamer::kBigEndian;
    {
        FNewArchive archive(&stream, true);
        EXPECT_TRUE(bits.writeArchive(archive));
    }
    EXPECT_EQ(stream.byteOrder, FStreamer::kBigEndian);
    EXPECT_EQ(contentOf(stream), (Bytes{0, 0, 0, 33, 1, 0, 0, 0, 1, 0, 0, 0}));
    stream.rewind();
    FNewArchive archive(&stream, false);
    CmBitSet copy;
    EXPECT_TRUE(copy.readArchive(archive));
    EXPECT_EQ(copy.getSize(), 33);
    EXPECT_FALSE(copy.differs(bits));
    EXPECT_EQ(stream.byteOrder, FStreamer::kBigEndian);
}

TEST(ContainerArchiveTest, BitSetWithNegativeSizeKeepsItsBits)
{
    Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF};
    Reader reader(bytes);
    CmBitSet bits(5);
    bits.set(3);
    EXPECT_TRUE(bits.readArchive(*reader));
    EXPECT_EQ(bits.getSize(), 5);
    EXPECT_TRUE(bits.test(3));
}

TEST(ContainerArchiveTest, IdentifierReadsLeniently)
{
    Bytes bytes = {9, 0, 0, 0, '7', 'e', 'a', '3', 'd', 'd', 'a', '1', 0};
    Reader reader(bytes);
    CmUID id(0x11111111, 0x22222222, 0x33333333, 0x44444444);
    EXPECT_TRUE(id.readArchive(*reader));
    EXPECT_EQ(id.getWord0(), 0x7EA3DDA1u);
    EXPECT_EQ(id.getWord1(), 0x22222222u);
}

TEST(ContainerArchiveTest, HashTableWithoutBucketsGetsTen)
{
    Ref<CmObject> original = filled(new CmHashTable, CmContainer::kOwned, {"a", "b"});
    Reader reader(archiveOf({original.get()}));
    CmHashTable table(0);
    // Skip the class records and the length field of the stored table.
    ASSERT_EQ(reader->readClass(), &CmHashTable::classRecord);
    EXPECT_TRUE(table.readArchive(*reader));
    EXPECT_EQ(table.getSize(), 10);
    EXPECT_EQ(table.getCount(), 2);
}
