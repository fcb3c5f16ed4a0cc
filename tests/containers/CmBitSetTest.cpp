/*
 * Exercises a bit set that keeps its bits in 32-bit words and grows when a bit beyond its end is
 * touched. Most tests build a set with withBits, change it, and read it back through test, the
 * searches or setBits. Bits above the size in the last word can be on after setAll: reads and
 * counts must ignore them, growth must clear them, but differs does see them.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "containers/CmBitSet.h"
#include "core/FClassRegistry.h"

namespace {

// A bit at or above size would make the set grow past it, so callers keep the bits below size when
// the size matters.
CmBitSet withBits(int32 size, std::initializer_list<int32> bits)
{
    CmBitSet set(size);
    for (int32 bit : bits)
        set.set(bit);
    return set;
}

// Asks test for each index below the size, so bits that setAll leaves above the size don't appear
// in the result.
std::vector<int32> setBits(const CmBitSet& set)
{
    std::vector<int32> bits;
    for (int32 n = 0; n < set.getSize(); ++n)
        if (set.test(n))
            bits.push_back(n);
    return bits;
}

// Lets a unique_ptr give its reference back through release() instead of deleting a counted
// object.
struct Released
{
    void operator()(CmObject* object) const { object->release(); }
};

}  // namespace

TEST(CmBitSet, NewSetIsEmpty)
{
    CmBitSet empty;
    EXPECT_EQ(empty.getSize(), 0);
    EXPECT_TRUE(empty.isEmpty());
    CmBitSet sized(70);
    EXPECT_EQ(sized.getSize(), 70);
    EXPECT_TRUE(sized.isEmpty());
    EXPECT_EQ(sized.countSet(), 0);
}

TEST(CmBitSet, TestOutsideTheSetIsFalse)
{
    CmBitSet set(10);
    set.setAll();
    EXPECT_FALSE(set.test(-1));
    EXPECT_FALSE(set.test(10));
    EXPECT_FALSE(set.test(31));  // set by setAll, but above the size
    EXPECT_TRUE(set.test(9));
}

TEST(CmBitSet, SetClearAndToggleGrowTheSet)
{
    struct Case
    {
        const char* name;
        void (CmBitSet::*operation)(int32);
        int32 bit;
        int32 expectedSize;
        bool expectedBit;
    };
    // Growth goes to bit + 1: setting 40 in a set of 10 gives size 41, and clearing 100 gives 101
    // though the bit would read clear anyway. A negative bit changes nothing.
    const Case cases[] = {
        {"set 40", &CmBitSet::set, 40, 41, true},
        {"set 31", &CmBitSet::set, 31, 32, true},
        {"clear 100", &CmBitSet::clear, 100, 101, false},
        {"toggle 5", &CmBitSet::toggle, 5, 10, true},
        {"toggle 3 (set)", &CmBitSet::toggle, 3, 10, false},
        {"toggle 12", &CmBitSet::toggle, 12, 13, true},
        {"set -1", &CmBitSet::set, -1, 10, false},
        {"clear -1", &CmBitSet::clear, -1, 10, false},
        {"toggle -1", &CmBitSet::toggle, -1, 10, false},
    };
    for (const Case& c : cases) {
        CmBitSet set = withBits(10, {3});
        (set.*c.operation)(c.bit);
        EXPECT_EQ(set.getSize(), c.expectedSize) << c.name;
        EXPECT_EQ(set.test(c.bit), c.expectedBit) << c.name;
        // Bit 3 is on from the start and must survive growth; it ends clear only in the row that
        // toggles it.
        EXPECT_EQ(set.test(3), c.bit != 3) << c.name;
    }
}

TEST(CmBitSet, SetOnAnEmptySetTakesTwoWordsFor41Bits)
{
    CmBitSet set;
    set.set(40);
    EXPECT_EQ(set.getSize(), 41);
    EXPECT_EQ(setBits(set), std::vector<int32>{40});
    EXPECT_EQ(set.findFirstSet(), 40);
    EXPECT_EQ(set.findLastSet(), 40);
}

TEST(CmBitSet, TheHighestIndexIsRefused)
{
    CmBitSet set(3);
    // Holding this bit would need a size of 0x7FFFFFFF + 1, which int32 cannot represent, so both
    // calls must leave the size at 3.
    set.set(0x7FFFFFFF);
    set.clear(0x7FFFFFFF);
    EXPECT_EQ(set.getSize(), 3);
}

TEST(CmBitSet, Searches)
{
    struct Case
    {
        const char* name;
        CmBitSet set;
        int32 firstSet;
        int32 lastSet;
        int32 firstClear;
        int32 count;
    };
    CmBitSet full(40);
    full.setAll();
    CmBitSet almostFull(64);
    almostFull.setAll();
    almostFull.clear(63);
    // The searches for set bits give -2 when there are none. findFirstClear gives -2 only for size
    // 0 and -1 for a full set. In "across words", bits 33, 64 and 99 lie in words 1, 2 and 3, so
    // the forward search has to pass an empty word 0.
    const Case cases[] = {
        {"size 0", CmBitSet(), -2, -2, -2, 0},
        {"none set", CmBitSet(40), -2, -2, 0, 0},
        {"all set", full, 0, 39, -1, 40},
        {"all but the last", almostFull, 0, 62, 63, 63},
        {"across words", withBits(100, {33, 64, 99}), 33, 99, 0, 3},
        {"first bit", withBits(1, {0}), 0, 0, -1, 1},
        {"last of a word", withBits(32, {31}), 31, 31, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.set.findFirstSet(), c.firstSet) << c.name;
        EXPECT_EQ(c.set.findLastSet(), c.lastSet) << c.name;
        EXPECT_EQ(c.set.findFirstClear(), c.firstClear) << c.name;
        EXPECT_EQ(c.set.countSet(-1), c.count) << c.name;
        EXPECT_EQ(c.set.isEmpty(), c.count == 0) << c.name;
    }
}

TEST(CmBitSet, FindFirstClearAfterLeadingSetBits)
{
    CmBitSet set = withBits(70, {0, 1, 2});
    for (int32 n = 32; n < 40; ++n)
        set.set(n);
    // The gap at bit 3 wins over later ones. Once bits 3 to 31 are on as well, word 0 is full and
    // the search goes on into word 1, where 32 to 39 are on, and finds 40.
    EXPECT_EQ(set.findFirstClear(), 3);
    for (int32 n = 3; n < 32; ++n)
        set.set(n);
    EXPECT_EQ(set.findFirstClear(), 40);
}

TEST(CmBitSet, CountSetOfAPrefix)
{
    const CmBitSet set = withBits(40, {0, 5, 31, 32, 39});
    struct Case
    {
        int32 n;
        int32 expected;
    };
    // The argument is a number of bits, not an index: 5 leaves bit 5 out, 6 takes it in. -1 means
    // the whole set, -2 counts nothing, and 1000 is limited to the size.
    const Case cases[] = {{-1, 5}, {-2, 0}, {0, 0}, {1, 1}, {5, 1}, {6, 2}, {32, 3}, {33, 4}, {40, 5}, {1000, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(set.countSet(c.n), c.expected) << c.n;
}

TEST(CmBitSet, BitsAboveTheSizeAreNeverCounted)
{
    // 40 bits take two words, which leaves 24 bits above the size that setAll turns on too.
    CmBitSet set(40);
    set.setAll();
    EXPECT_EQ(set.countSet(-1), 40);
    EXPECT_EQ(set.findLastSet(), 39);
    set.clearAll();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set.getSize(), 40);
}

TEST(CmBitSet, SetSizeZeroFreesTheWords)
{
    CmBitSet set = withBits(50, {10, 45});
    set.setSize(0);
    EXPECT_EQ(set.getSize(), 0);
    EXPECT_TRUE(set.isEmpty());
    // A set of size 0 has no clear bit, but it isn't full either: the answer is -2, not -1.
    EXPECT_EQ(set.findFirstClear(), -2);
    set.setSize(-5);
    EXPECT_EQ(set.getSize(), 0);
}

TEST(CmBitSet, SetSizeKeepsTheBitsBelowTheNewSize)
{
    struct Case
    {
        const char* name;
        int32 from;
        int32 to;
        std::vector<int32> expected;
    };
    const Case cases[] = {
        {"cut within a word", 40, 35, {0, 33}},
        {"cut to fewer words", 100, 40, {0, 33, 38}},
        {"grow within a word", 40, 60, {0, 33, 38}},
        {"grow to more words", 40, 200, {0, 33, 38}},
    };
    for (const Case& c : cases) {
        CmBitSet set = withBits(c.from, {0, 33, 38});
        // Marks the old end. When the set grows, this bit must stay on; when it is cut, the bit
        // lies above the new size and must go. From 40 to 35, bits 38 and 39 vanish and 33 stays.
        set.set(c.from - 1);
        set.setSize(c.to);
        std::vector<int32> expected = c.expected;
        if (c.to > c.from)
            expected.push_back(c.from - 1);
        EXPECT_EQ(set.getSize(), c.to) << c.name;
        EXPECT_EQ(setBits(set), expected) << c.name;
    }
}

// Growing must not bring back bits that were cut off, nor the bits above the
// size that setAll fills: new bits read clear.
TEST(CmBitSet, GrownBitsReadClear)
{
    // Sizes 35 and 40 both need two words, so bit 36 doesn't disappear just because a word is
    // dropped.
    CmBitSet cut = withBits(40, {36});
    cut.setSize(35);
    cut.setSize(40);
    EXPECT_FALSE(cut.test(36));

    CmBitSet fewerWords = withBits(20, {3, 15});
    fewerWords.setSize(10);
    fewerWords.setSize(20);
    EXPECT_EQ(setBits(fewerWords), std::vector<int32>{3});

    CmBitSet full(40);
    full.setAll();
    // Grows the size to 46. setAll had also turned on bits 40 to 44, which now come into range and
    // must be cleared: 40 + 1 gives 41.
    full.set(45);
    EXPECT_EQ(full.countSet(), 41);
    full.setSize(100);
    EXPECT_EQ(full.countSet(), 41);
    EXPECT_EQ(full.findFirstClear(), 40);
}

TEST(CmBitSet, Differs)
{
    CmBitSet a = withBits(40, {1, 35});
    CmBitSet same = withBits(40, {1, 35});
    CmBitSet otherBit = withBits(40, {1, 36});
    CmBitSet otherSize = withBits(41, {1, 35});
    EXPECT_FALSE(a.differs(same));
    EXPECT_FALSE(a.differs(a));
    EXPECT_TRUE(a.differs(otherBit));
    EXPECT_TRUE(a.differs(otherSize));
    EXPECT_FALSE(CmBitSet().differs(CmBitSet()));

    // Whole words are compared, the bits above the size included.
    CmBitSet full(4);
    full.setAll();
    EXPECT_TRUE(full.differs(withBits(4, {0, 1, 2, 3})));
}

TEST(CmBitSet, CopyAndAssignment)
{
    const CmBitSet source = withBits(70, {2, 64, 69});
    CmBitSet copy(source);
    EXPECT_FALSE(copy.differs(source));
    EXPECT_EQ(copy.getRefCount(), 1);
    // Writing to the copy shows whether the two share their words: the source must still read
    // clear at 3.
    copy.set(3);
    EXPECT_FALSE(source.test(3));

    // The targets differ in word count: 10 bits need one word against the source's three, 65 bits
    // need three as well, and an empty source must bring the target down to size 0.
    CmBitSet fewerWords = withBits(10, {1});
    fewerWords = source;
    EXPECT_FALSE(fewerWords.differs(source));
    CmBitSet sameWords = withBits(65, {0});
    sameWords = source;
    EXPECT_EQ(setBits(sameWords), (std::vector<int32>{2, 64, 69}));
    CmBitSet emptied = withBits(10, {1});
    emptied = CmBitSet();
    EXPECT_EQ(emptied.getSize(), 0);

    CmBitSet& self = copy;
    // An assignment that freed the target's words before reading the source would lose the bits
    // here.
    copy = self;
    EXPECT_EQ(setBits(copy), (std::vector<int32>{2, 3, 64, 69}));
}

TEST(CmBitSet, ClassIdentityAndClone)
{
    const CmBitSet set = withBits(33, {0, 32});
    EXPECT_STREQ(set.getClassName(), "CmBitSet");
    EXPECT_TRUE(set.isA("CmBitSet"));
    EXPECT_TRUE(set.isKindOf("CmObject"));
    // isKindOf compares whole names along the chain of parents, so neither an unrelated class nor
    // the beginning of a name matches.
    EXPECT_FALSE(set.isKindOf("CmContainer"));
    EXPECT_FALSE(set.isKindOf("CmBitSe"));
    EXPECT_EQ(set.getClassMeta(), &CmBitSet::classRecord);
    EXPECT_EQ(set.getClassMeta()->getParent(), &CmObject::classRecord);

    std::unique_ptr<CmObject, Released> clone(set.clone());
    ASSERT_TRUE(clone && clone->isA("CmBitSet"));
    // The downcast relies on the assertion above, which leaves the test if the object is null or
    // of another class.
    EXPECT_FALSE(static_cast<CmBitSet*>(clone.get())->differs(set));
    EXPECT_EQ(clone->getRefCount(), 1);
}

TEST(CmBitSet, CreatedEmptyByName)
{
    std::unique_ptr<CmObject, Released> created(FClassRegistry::instance()->createInstance("CmBitSet"));
    ASSERT_TRUE(created && created->isA("CmBitSet"));
    EXPECT_EQ(static_cast<CmBitSet*>(created.get())->getSize(), 0);
    EXPECT_EQ(created->getRefCount(), 1);
}
