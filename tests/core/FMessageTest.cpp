#include "core/FMessage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "containers/TestElement.h"
#include "core/FClassRegistry.h"

TEST(FMessageTest, IsComparesTheIdUnderTheGlobalCaseSwitch)
{
    FMessage message("Idle");
    EXPECT_TRUE(message.is("Idle"));
    EXPECT_FALSE(message.is("idle"));
    EXPECT_FALSE(message.is("Timer"));
    EXPECT_TRUE(message.hasID("Idle"));
    EXPECT_STREQ(message.getID(), "Idle");
    EXPECT_EQ(message.setID("Timer"), 0);
    EXPECT_TRUE(message.is("Timer"));

    FMessage empty;
    EXPECT_STREQ(empty.getID(), "");
}

TEST(FMessageTest, CreatedByNameWithAnEmptyIdAndCountOne)
{
    CmObject* object = FClassRegistry::instance()->createInstance("FMessage");
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->isKindOf("FMessage"));
    EXPECT_STREQ(static_cast<FMessage*>(object)->getID(), "");
    EXPECT_EQ(object->getRefCount(), 1);
    object->release();
}

TEST(FMessageTest, AbsentAttributesReadAsZeroAndTheInterfaceFormsSayOne)
{
    FMessage message("m");
    EXPECT_EQ(message.getIntAttr("n"), 0);
    EXPECT_EQ(message.getFloatAttr("n"), 0.0);
    EXPECT_EQ(message.getStringAttr("n"), nullptr);
    EXPECT_EQ(message.getObjectAttr("n"), nullptr);
    EXPECT_EQ(message.getPointerAttr("n"), nullptr);

    int64 integer = 99;
    double real = 9.9;
    EXPECT_EQ(message.getInt("n", integer), 1);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(message.getFloat("n", real), 1);
    EXPECT_EQ(real, 0.0);

    EXPECT_EQ(message.setInt("n", 5), 0);
    EXPECT_EQ(message.getInt("n", integer), 0);
    EXPECT_EQ(integer, 5);
    EXPECT_EQ(message.setString("n", "2.25"), 0);
    EXPECT_EQ(message.getFloat("n", real), 0);
    EXPECT_EQ(real, 2.25);
    EXPECT_EQ(message.setInt(nullptr, 1), 1);
}

TEST(FMessageTest, AttributesKeepTheirKindsAndConvertOnReading)
{
    int pointee = 0;
    FMessage message("m");
    char text[] = "17";
    message.setStringAttr("s", text);
    text[0] = '2';  // the message holds its own copy
    message.setIntAttr("i", -3);
    message.setFloatAttr("f", 0.5);
    message.setPointerAttr("p", &pointee);

    EXPECT_STREQ(message.getStringAttr("s"), "17");
    EXPECT_EQ(message.getIntAttr("s"), 17);
    EXPECT_EQ(message.getIntAttr("i"), -3);
    EXPECT_EQ(message.getStringAttr("i"), nullptr);
    EXPECT_EQ(message.getFloatAttr("f"), 0.5);
    EXPECT_EQ(message.getIntAttr("f"), 0);
    EXPECT_EQ(message.getPointerAttr("p"), &pointee);
    EXPECT_EQ(message.getObjectAttr("p"), nullptr);
    EXPECT_EQ(message.getPointerAttr("i"), nullptr);

    EXPECT_TRUE(message.hasAttr("i"));
    EXPECT_FALSE(message.hasAttr("I"));
    EXPECT_TRUE(message.removeAttr("i"));
    EXPECT_FALSE(message.removeAttr("i"));
    EXPECT_FALSE(message.hasAttr("i"));
}

TEST(FMessageTest, ObjectAttributesLiveByTheirMode)
{
    const int aliveBefore = TestElement::alive;
    auto* object = new TestElement(1);
    {
        FMessage message("m");
        message.setObjectAttr("shared", object, 2);
        EXPECT_EQ(object->getRefCount(), 2);
        message.setObjectAttr("plain", object, 0);
        EXPECT_EQ(object->getRefCount(), 2);
        EXPECT_EQ(message.getObjectAttr("plain"), object);
    }
    EXPECT_EQ(object->getRefCount(), 1);
    {
        FMessage message("m");
        message.setObjectAttr("owned", object, 1);  // the only reference passes
        EXPECT_EQ(message.getObjectAttr("owned"), object);
    }
    EXPECT_EQ(TestElement::alive, aliveBefore);

    FMessage message("m");
    TestElement kept;
    message.setObjectAttr("o", &kept, 2);
    EXPECT_TRUE(message.setObjectAttr("o", nullptr, 2));
    EXPECT_FALSE(message.hasAttr("o"));
    EXPECT_EQ(kept.getRefCount(), 1);
}

TEST(FMessageTest, CopiesAndClonesHoldAttributesOfTheirOwn)
{
    FMessage original("Copy");
    original.setIntAttr("i", 1);
    original.setStringAttr("s", "text");
    FMessage copy(original);
    copy.setIntAttr("i", 2);
    copy.setStringAttr("s", "other");
    EXPECT_TRUE(copy.is("Copy"));
    EXPECT_EQ(original.getIntAttr("i"), 1);
    EXPECT_STREQ(original.getStringAttr("s"), "text");

    CmObject* clone = original.clone();
    ASSERT_TRUE(clone->isA("FMessage"));
    EXPECT_EQ(clone->getRefCount(), 1);
    EXPECT_EQ(static_cast<FMessage*>(clone)->getIntAttr("i"), 1);
    clone->release();
}

TEST(FMessageTest, QueryInterfaceHandsOutTheMessageFaceWithAReference)
{
    auto* message = new FMessage("Face");
    void* face = nullptr;
    ASSERT_EQ(message->queryInterface(IMessage::iid.bytes(), &face), 0);
    auto* imessage = static_cast<IMessage*>(face);
    EXPECT_EQ(message->getRefCount(), 2);
    EXPECT_TRUE(imessage->hasID("Face"));

    // Back to the framework object through the zero identifier, no reference.
    void* behind = nullptr;
    ASSERT_EQ(imessage->queryInterface(FUID().bytes(), &behind), 0);
    EXPECT_EQ(static_cast<CmObject*>(behind), static_cast<CmObject*>(message));
    EXPECT_EQ(imessage->release(), 1);

    const FUID unknown(1, 2, 3, 4);
    EXPECT_EQ(message->queryInterface(unknown.bytes(), &face), -1);
    EXPECT_EQ(face, nullptr);
    message->release();
}
