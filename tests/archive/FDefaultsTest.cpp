#include "archive/FDefaults.h"

#include <gtest/gtest.h>

#include "archive/FDefaultPool.h"
#include "archive/FPlugDefaults.h"
#include "archive/FAttributes.h"
#include "containers/TestElement.h"
#include "core/CmString.h"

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

// ---- typed values of one group ----

TEST(FDefaultsTest, GettersConvertTextsButNeverNumbersIntoEachOther)
{
    FDefaults group("G");
    group.setInt("int", -7);
    group.setInt64("wide", int64(1) << 40);
    group.setFloat("float", 2.5);
    group.setString("text", "42");
    group.setString("words", "abc");

    struct Case
    {
        const char* key;
        bool present;
        int32 asInt;
        int64 asInt64;
        double asFloat;
        const char* asText;
    };
    const Case cases[] = {
        {"int", true, -7, -7, 0.0, nullptr},
        {"wide", true, 0, int64(1) << 40, 0.0, nullptr},  // cut to 32 bits
        {"float", true, 0, 0, 2.5, nullptr},
        {"text", true, 42, 42, 42.0, "42"},
        {"words", true, 0, 0, 0.0, "abc"},
        {"absent", false, 99, 99, 9.5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int32 i = 99;
        int64 w = 99;
        double f = 9.5;
        EXPECT_EQ(group.getInt(c.key, i), c.present);
        EXPECT_EQ(group.getInt64(c.key, w), c.present);
        EXPECT_EQ(group.getFloat(c.key, f), c.present);
        EXPECT_EQ(i, c.asInt);
        EXPECT_EQ(w, c.asInt64);
        EXPECT_EQ(f, c.asFloat);
        EXPECT_EQ(group.getInt64(c.key), c.present ? c.asInt64 : 0);
        EXPECT_EQ(group.getFloat(c.key), c.present ? c.asFloat : 0.0);
        if (c.asText)
            EXPECT_STREQ(group.getString(c.key), c.asText);
        else
            EXPECT_EQ(group.getString(c.key), nullptr);
    }
}

TEST(FDefaultsTest, DefaultSettersKeepWhatIsThereAndKeysAreCaseSensitive)
{
    FDefaults group("G");
    EXPECT_TRUE(group.setIntDefault("Key", 1));
    EXPECT_FALSE(group.setIntDefault("Key", 2));
    EXPECT_FALSE(group.setStringDefault("Key", "x"));
    EXPECT_TRUE(group.setInt64Default("key", 3));
    EXPECT_TRUE(group.setFloatDefault("f", 1.5));
    EXPECT_FALSE(group.setFloatDefault("f", 2.5));
    EXPECT_TRUE(group.setStringDefault("s", "first"));
    EXPECT_FALSE(group.setStringDefault("s", "second"));
    EXPECT_EQ(group.getInt64("Key"), 1);
    EXPECT_EQ(group.getInt64("key"), 3);
    EXPECT_EQ(group.getFloat("f"), 1.5);
    EXPECT_STREQ(group.getString("s"), "first");

    EXPECT_TRUE(group.remove("Key"));
    EXPECT_FALSE(group.remove("Key"));
    EXPECT_EQ(group.getInt64("key"), 3);
}

TEST(FDefaultsTest, ObjectsAreOwnedAndLentOut)
{
    FDefaults group("G");
    auto* text = new CmString("held");
    text->addRef();  // the test's own, to watch the count
    EXPECT_TRUE(group.setObject("o", text));
    EXPECT_EQ(text->getRefCount(), 2);
    EXPECT_EQ(group.getObject("o"), text);
    EXPECT_EQ(group.getObject("o", "CmString"), text);
    EXPECT_EQ(group.getObject("o", "FAttributes"), nullptr);
    EXPECT_EQ(text->getRefCount(), 2) << "getObject lends";
    EXPECT_TRUE(group.setObject("o", nullptr));
    EXPECT_FALSE(group.contains("o"));
    EXPECT_EQ(text->getRefCount(), 1);
    text->release();
}

TEST(FDefaultsTest, AttributeFormLeavesOutVersionZeroAndTransientValues)
{
    FDefaults plain("Plain");
    plain.setInt("a", 1);
    plain.setString("b", "x");
    auto* set = new FAttributes;
    ASSERT_TRUE(plain.storeAttributes(*set));
    EXPECT_STREQ(set->getString("Group"), "Plain");
    EXPECT_FALSE(set->contains("Version"));
    ASSERT_NE(set->getMember("Values"), nullptr);

    FDefaults back("");
    back.setInt("kept", 5);
    ASSERT_TRUE(back.restoreAttributes(*set));
    EXPECT_STREQ(back.getName().text(), "Plain");
    EXPECT_EQ(back.getVersion(), 0);
    EXPECT_EQ(back.getInt64("a"), 1);
    EXPECT_STREQ(back.getString("b"), "x");
    EXPECT_EQ(back.getInt64("kept"), 5) << "restoring overwrites equal keys only";
    set->release();

    FDefaults transient("Scratch", 4);
    FAttributeList::setInt(transient.getValues().cell(), "t", 1, 1);
    int marker = 0;
    FAttributeList::setPointer(transient.getValues().cell(), "p", &marker);
    auto* second = new FAttributes;
    ASSERT_TRUE(transient.storeAttributes(*second));
    EXPECT_STREQ(second->getString("Group"), "Scratch");
    EXPECT_EQ(second->getInt64("Version"), 4);
    EXPECT_FALSE(second->contains("Values"));
    second->release();
}
