#include "archive/FDefaults.h"

#include <gtest/gtest.h>

#include "archive/FDefaultPool.h"
#include "archive/FPlugDefaults.h"
#include "containers/TestElement.h"

TEST(FDefaultsTest, GroupsCompareByNameIgnoringCaseAndCopyAllButNoCopyValues)
{
    FDefaults group("Window Manager", 3);
    FAttributeList::setInt(group.getValues().cell(), "kept", 1);
    FAttributeList::setString(group.getValues().cell(), "private", "x", false, 2);
    FDefaults sameName("window manager");
    EXPECT_TRUE(group.isEqual(&sameName));
    EXPECT_TRUE(group.isKindOf("FDefaults") && group.isKindOf("CmObject"));

    auto* copy = static_cast<FDefaults*>(group.clone());
    EXPECT_STREQ(copy->getName().text(), "Window Manager");
    EXPECT_EQ(copy->getVersion(), 3);
    EXPECT_EQ(FAttributeList::find(copy->getValues().cell(), "kept")->getInt(), 1);
    EXPECT_EQ(FAttributeList::find(copy->getValues().cell(), "private"), nullptr);
    copy->release();
}

TEST(FDefaultsTest, PoolFaceIsUncountedAndAnswersBothPoolIdentifiers)
{
    auto* pool = new FDefaultPool;
    IDefaultPool2* face = pool;
    for (const FUID* iid : {&IDefaultPool::iid, &IDefaultPool2::iid}) {
        void* answer = nullptr;
        ASSERT_EQ(pool->queryInterface(iid->bytes(), &answer), 0);
        EXPECT_EQ(answer, static_cast<void*>(face));
        ASSERT_EQ(face->queryInterface(iid->bytes(), &answer), 0);
        EXPECT_EQ(answer, static_cast<void*>(face));
    }
    EXPECT_EQ(face->addRef(), 1);
    EXPECT_EQ(face->release(), 1);
    EXPECT_EQ(pool->getRefCount(), 1);  // the face never counts

    pool->getGroups().add(new FDefaults("G", 1));
    auto* copy = static_cast<FDefaultPool*>(pool->clone());
    ASSERT_EQ(copy->getGroups().getCount(), 1);
    EXPECT_NE(copy->getGroups().at(0), pool->getGroups().at(0));  // groups are cloned
    EXPECT_EQ(copy->getLegacyVersion(), -1);
    copy->release();
    pool->release();
}

TEST(FDefaultsTest, PrivatePoolIsCountedThroughEveryFace)
{
    IPlugDefaults* plug = FPlugDefaults::create();
    void* answer = nullptr;
    ASSERT_EQ(plug->queryInterface(IDefaultPool2::iid.bytes(), &answer), 0);
    auto* values = static_cast<IDefaultPool2*>(answer);
    EXPECT_EQ(values->addRef(), 3);
    EXPECT_EQ(values->release(), 2);
    ASSERT_EQ(values->queryInterface(IPlugDefaults::iid.bytes(), &answer), 0);
    EXPECT_EQ(answer, static_cast<void*>(plug));
    EXPECT_EQ(plug->release(), 2);
    EXPECT_EQ(values->release(), 1);
    EXPECT_EQ(plug->release(), 0);  // the last reference deletes it
}
