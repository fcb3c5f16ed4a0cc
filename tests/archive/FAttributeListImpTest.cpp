/*
 * Drives an attribute list through its reference-counted interface and checks what a caller gets
 * back. The fixture's list starts empty with one reference; the cases store values by name, read
 * them as the same or another kind, and compare results and out-parameters. Objects are stored as
 * bare pointers while binaries are copied, so the two differ in who must keep the memory alive.
 * The last case puts a face over a list that belongs to somebody else.
 */
#include "archive/FAttributeListImp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "archive/FAttributeList.h"
#include "containers/CmOrderedArray.h"
#include "containers/TestElement.h"

namespace {

// Each case gets a fresh list, reached through its component face.
struct FAttributeListImpTest : ::testing::Test
{
    ~FAttributeListImpTest() override { list->release(); }
    IAttributeList2* list = FAttributeListImp::create();
};

}  // namespace

TEST_F(FAttributeListImpTest, BothIdentifiersAnswerTheSameFaceWithAReference)
{
    for (const FUID* iid : {&IAttributeList::iid, &IAttributeList2::iid}) {
        void* face = nullptr;
        ASSERT_EQ(list->queryInterface(iid->bytes(), &face), 0);
        EXPECT_EQ(face, static_cast<void*>(list));
        // release() answers the count that remains: 2 after the query, 1 once its reference is
        // given back.
        EXPECT_EQ(static_cast<IAttributeList2*>(face)->release(), 1);  // the query's reference
    }
    void* other = nullptr;
    EXPECT_EQ(list->queryInterface(FUID(1, 2, 3, 4).bytes(), &other), -1);
    EXPECT_EQ(other, nullptr);
}

TEST_F(FAttributeListImpTest, ReadsConvertTextsAndAnswerNothingForAbsentNames)
{
    EXPECT_TRUE(list->isEmpty());
    list->setString("text", "12abc");
    list->setFloat("float", 2.5);
    list->setInt("int", 7);
    list->setString("empty", "");
    EXPECT_FALSE(list->isEmpty());
    EXPECT_EQ(list->getInt("text"), 12);
    EXPECT_DOUBLE_EQ(list->getFloat("text"), 12.0);
    EXPECT_EQ(list->getInt("float"), 0);
    EXPECT_EQ(list->getString("int"), nullptr);
    EXPECT_STREQ(list->getString("empty"), "");

    // Start values that no entry holds, so a failed query that wrote to its out-parameter would
    // show. A kind mismatch is no failure: the float entry answers true and writes 0.
    int64 integer = -5;
    double real = -5.0;
    EXPECT_FALSE(list->queryInt("absent", &integer));
    EXPECT_FALSE(list->queryFloat("absent", &real));
    EXPECT_EQ(integer, -5);
    EXPECT_EQ(real, -5.0);
    EXPECT_TRUE(list->queryInt("float", &integer));
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(list->getString("absent"), nullptr);
    EXPECT_TRUE(list->contains("Int") == false && list->contains("int"));
    EXPECT_TRUE(list->remove("int"));
    EXPECT_FALSE(list->remove("int"));
}

TEST_F(FAttributeListImpTest, BinariesAreCopiedAndCheckedBySize)
{
    const char bytes[] = {1, 2, 3, 4};
    // A block of size 0 or with null data is refused and leaves no entry behind.
    EXPECT_FALSE(list->setBinary("b", bytes, 0));
    EXPECT_FALSE(list->setBinary("b", nullptr, 4));
    EXPECT_FALSE(list->contains("b"));
    ASSERT_TRUE(list->setBinary("b", bytes, 4));

    const void* data = nullptr;
    int32 size = 0;
    ASSERT_TRUE(list->queryBinary("b", &data, &size));
    EXPECT_EQ(size, 4);
    EXPECT_NE(data, static_cast<const void*>(bytes));
    EXPECT_EQ(std::memcmp(data, bytes, 4), 0);
    // The size out-parameter is required; without it the query fails although the block exists.
    EXPECT_FALSE(list->queryBinary("b", &data, nullptr));
    EXPECT_EQ(list->getBinary("b", 4), data);
    EXPECT_EQ(list->getBinary("b", 5), nullptr);
    list->setInt("n", 1);
    EXPECT_FALSE(list->queryBinary("n", &data, &size));  // not a block
}

TEST_F(FAttributeListImpTest, CopyToPassesNumbersAndTextsOnly)
{
    const char bytes[] = {9};
    list->setInt("a", 1);
    list->setFloat("b", 0.5);
    list->setString("c", "three");
    list->setBinary("d", bytes, 1);
    IAttributeList2* target = FAttributeListImp::create();
    // The answer matches the four entries in the source, not the three that arrive in target.
    EXPECT_EQ(list->copyTo(target), 4);
    EXPECT_EQ(target->getInt("a"), 1);
    EXPECT_DOUBLE_EQ(target->getFloat("b"), 0.5);
    EXPECT_STREQ(target->getString("c"), "three");
    EXPECT_FALSE(target->contains("d"));
    target->release();
}

TEST_F(FAttributeListImpTest, ObjectsAreLentAndAFaceOverACallersListLeavesItAlone)
{
    TestElement element;
    ASSERT_TRUE(list->setObject("o", &element));
    EXPECT_EQ(element.getRefCount(), 1);  // stored without a reference
    EXPECT_EQ(list->getObject("o"), static_cast<FUnknown*>(&element));
    EXPECT_EQ(list->getObject("absent"), nullptr);
    EXPECT_TRUE(list->setObject("o", nullptr));
    EXPECT_FALSE(list->contains("o"));

    FAttributeList owner;
    // The owner starts empty, so the list that setInt() creates has to land in the owner's cell
    // and outlive the face's last release().
    auto* face = new FAttributeListImp(owner.cell());
    face->setInt("x", 3);
    face->release();
    EXPECT_EQ(FAttributeList::find(owner.cell(), "x")->getInt(), 3);
}
