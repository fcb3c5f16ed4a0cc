/*
 * Checks the dependent list and the address-keyed table of records that holds one such list per
 * observed object. Made-up addresses serve as keys, and dependentsOf turns a record's list into a
 * vector for comparison. The table is run against a std::map through random adds and erases, and
 * separately through forEach, since both ways drop records whose list has become empty.
 */
#include "core/FDependenciesTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// Never dereferenced: the table keys by address alone.
CmObject* keyAt(std::uintptr_t address)
{
    return reinterpret_cast<CmObject*>(address);
}

std::vector<CmObject*> dependentsOf(const FObservedObject& record)
{
    std::vector<CmObject*> dependents;
    // The list hands out const pointers while the expected values are plain CmObject pointers,
    // hence the const_cast.
    for (int32 i = 0; i < record.dependents.getCount(); ++i)
        dependents.push_back(const_cast<CmObject*>(record.dependents.data()[i]));
    return dependents;
}

}  // namespace

TEST(FDependentListTest, KeepsTheOrderAddedAndRemovesEveryCopy)
{
    FDependentList list;
    for (std::uintptr_t d : {0x10, 0x20, 0x10, 0x30, 0x40})  // past the two kept in the list itself
        ASSERT_TRUE(list.add(keyAt(d)));
    FObservedObject record;
    record.dependents = list;  // a copy, the original left as it was
    EXPECT_EQ((std::vector<CmObject*>{keyAt(0x10), keyAt(0x20), keyAt(0x10), keyAt(0x30), keyAt(0x40)}), dependentsOf(record));
    // Both copies of 0x10 go in one call, leaving 0x20, 0x30 and 0x40, while the copied list keeps
    // its five.
    list.remove(keyAt(0x10));
    EXPECT_FALSE(list.contains(keyAt(0x10)));
    EXPECT_EQ(3, list.getCount());
    EXPECT_EQ(5, record.dependents.getCount());
    // Null removes every entry; the list must still take new ones afterwards.
    list.remove(nullptr);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.add(keyAt(0x50)));
    EXPECT_EQ(keyAt(0x50), list.data()[0]);
}

TEST(FObservedObjectsTest, HoldsAgainstAModelThroughGrowthErasesAndShrinking)
{
    // Addresses of a few kinds: neighbours 16 bytes apart, one per page, and
    // 4 GB apart (equal low 32 bits), added and erased in random order.
    std::vector<CmObject*> candidates;
    for (std::uintptr_t i = 0; i < 400; ++i) {
        candidates.push_back(keyAt(0x7f0000001000 + 16 * i));
        candidates.push_back(keyAt(0x7f0000100000 + 4096 * i));
        candidates.push_back(keyAt(0x100000000 * (i + 1) + 0x3000));
    }
    std::mt19937 random(1234);
    FObservedObjects table;
    std::map<CmObject*, std::vector<CmObject*>> model;
    for (int step = 0; step < 20000; ++step) {
        CmObject* object = candidates[random() % candidates.size()];
        // Grow for the first half, shrink in the second.
        const bool adding = (random() % 100) < (step < 10000 ? 70u : 25u);
        if (adding) {
            CmObject* dependent = keyAt(0x10 * (1 + random() % 4));
            FObservedObject* record = table.findOrAdd(object);
            ASSERT_NE(nullptr, record);
            ASSERT_TRUE(record->dependents.add(dependent));
            model[object].push_back(dependent);
        } else if (FObservedObject* record = table.find(object)) {
            // The list is emptied first, so that releaseIfUnused finds the record unused and drops
            // it; the pointer is not used again after that.
            record->dependents.remove(nullptr);
            table.releaseIfUnused(record);
            model.erase(object);
        }
        // Comparing all 1200 candidates costs far more than one step, so it is done at 21 of the
        // 20000 steps. Absent candidates are looked up too, which shows that erasing left no stale
        // record.
        if (step % 997 == 0) {
            ASSERT_EQ(static_cast<int32>(model.size()), table.getCount());
            for (CmObject* candidate : candidates) {
                const FObservedObject* record = table.find(candidate);
                const auto expected = model.find(candidate);
                ASSERT_EQ(expected != model.end(), record != nullptr);
                if (record) {
                    ASSERT_EQ(expected->second, dependentsOf(*record));
                }
            }
        }
    }
    // With 16 records or fewer the bound is 8 * 16 = 128, with 100 it is 800, so the table must
    // shrink as records go.
    EXPECT_LE(table.getCapacity(), 8 * std::max<int32>(16, table.getCount()));
}

TEST(FObservedObjectsTest, ForEachVisitsEveryRecordOnceAndErasesWhatItEmptied)
{
    FObservedObjects table;
    for (std::uintptr_t i = 0; i < 200; ++i)
        table.findOrAdd(keyAt(0x7f0000001000 + 16 * i))->dependents.add(keyAt(i % 2 == 0 ? 0x10 : 0x20));
    std::map<CmObject*, int> visits;
    table.forEach([&](FObservedObject& record) {
        ++visits[record.object];
        record.dependents.remove(keyAt(0x10));
    });
    EXPECT_EQ(200u, visits.size());
    for (const auto& [object, count] : visits)
        EXPECT_EQ(1, count);
    // The 100 even-numbered objects had only 0x10, so emptying their lists in the callback removed
    // their records; the odd ones keep 0x20.
    EXPECT_EQ(100, table.getCount());
    for (std::uintptr_t i = 0; i < 200; ++i)
        EXPECT_EQ(i % 2 == 1, table.find(keyAt(0x7f0000001000 + 16 * i)) != nullptr);
}
