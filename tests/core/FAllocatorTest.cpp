#include "core/FAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/FClassRegistry.h"
#include "core/FMemoryAllocatorImp.h"

TEST(FAllocatorTest, ClassesAreRegisteredUnderFAllocator)
{
    for (const char* name : {"FAllocator", "FSharedAllocator", "FLockedAllocator"}) {
        CmObject* object = FClassRegistry::instance()->createInstance(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->isA(name));
        EXPECT_TRUE(object->isKindOf("FAllocator"));
        EXPECT_TRUE(object->isKindOf("CmObject"));
        object->release();
    }
}

TEST(FAllocatorTest, StaticInstancesUseTheCHeap)
{
    for (FAllocator* allocator :
         {&FAllocator::instance(), static_cast<FAllocator*>(&FSharedAllocator::instance()),
          static_cast<FAllocator*>(&FLockedAllocator::instance())}) {
        EXPECT_EQ(allocator->getRefCount(), 1);
        auto* block = static_cast<char*>(allocator->allocate(8));
        ASSERT_NE(block, nullptr);
        std::memcpy(block, "abcdefg", 8);
        block = static_cast<char*>(allocator->reallocate(block, 4096));
        ASSERT_NE(block, nullptr);
        EXPECT_STREQ(block, "abcdefg");
        EXPECT_TRUE(allocator->free(block));
    }
    EXPECT_TRUE(FSharedAllocator::instance().isA("FSharedAllocator"));
    EXPECT_TRUE(FLockedAllocator::instance().isA("FLockedAllocator"));
}

TEST(FMemoryAllocatorImpTest, AnswersItsInterfacesWithTheStaticObject)
{
    FMemoryAllocatorImp& imp = FMemoryAllocatorImp::instance();
    for (const FUID* iid : {&IMemoryAllocator::iid, &FUnknown::iid}) {
        void* obj = nullptr;
        EXPECT_EQ(imp.queryInterface(iid->bytes(), &obj), 0);
        EXPECT_EQ(obj, static_cast<IMemoryAllocator*>(&imp));
    }
    void* obj = &imp;
    EXPECT_EQ(imp.queryInterface(FUID(1, 2, 3, 4).bytes(), &obj), -1);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(imp.queryInterface(nullptr, &obj), -1);
    EXPECT_EQ(imp.queryInterface(IMemoryAllocator::iid.bytes(), nullptr), -1);
    EXPECT_EQ(IMemoryAllocator::iid, FUID(0x306627A6, 0x94D04879, 0x828E0215, 0x647EA9A3));

    EXPECT_EQ(imp.addRef(), 1);
    EXPECT_EQ(imp.release(), 1);
    EXPECT_EQ(imp.release(), 1) << "never deleted";
}

TEST(FMemoryAllocatorImpTest, AllocatesFromTheCHeap)
{
    IMemoryAllocator& allocator = FMemoryAllocatorImp::instance();
    auto* block = static_cast<char*>(allocator.allocate(6));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "hello", 6);
    EXPECT_EQ(allocator.reallocate(block, -1), nullptr);
    block = static_cast<char*>(allocator.reallocate(block, 100000));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "hello");
    allocator.free(block);
    allocator.free(nullptr);
    EXPECT_EQ(allocator.allocate(-5), nullptr);
}
