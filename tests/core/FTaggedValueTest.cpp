#include "core/FTaggedValue.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/CountedUnknown.h"

namespace {

void setText(FTaggedValue& value, const char* text, bool owned)
{
    value.flags = static_cast<uint16>(FTaggedValue::kText | (owned ? FTaggedValue::kOwner : 0));
    value.text = text;
}

char* duplicate(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

TEST(FTaggedValueTest, NumbersCopyAsTheyAre)
{
    FTaggedValue integer;
    integer.flags = FTaggedValue::kInt;
    integer.intValue = -1234567890123LL;
    FTaggedValue real;
    real.flags = FTaggedValue::kFloat;
    real.floatValue = 2.5;

    const FTaggedValue integerCopy(integer);
    const FTaggedValue realCopy(real);
    EXPECT_EQ(integerCopy.flags, FTaggedValue::kInt);
    EXPECT_EQ(int64{integerCopy.intValue}, -1234567890123LL);
    EXPECT_EQ(realCopy.flags, FTaggedValue::kFloat);
    EXPECT_EQ(double{realCopy.floatValue}, 2.5);
}

TEST(FTaggedValueTest, BorrowedTextCopiesIntoAnOwnedDuplicate)
{
    char source[] = "hello";
    FTaggedValue borrowed;
    setText(borrowed, source, false);
    {
        FTaggedValue copy(borrowed);
        EXPECT_EQ(copy.flags, FTaggedValue::kText | FTaggedValue::kOwner);
        EXPECT_NE(static_cast<const char*>(copy.text), source);
        EXPECT_STREQ(copy.text, "hello");
        copy.clear();  // frees the duplicate only (ASan checks the rest)
        EXPECT_EQ(copy.flags, 0);
        EXPECT_EQ(int64{copy.intValue}, 0);
    }
    EXPECT_STREQ(source, "hello");
    EXPECT_EQ(static_cast<const char*>(borrowed.text), source);
}

TEST(FTaggedValueTest, OwnedTextCopiesIntoItsOwnDuplicate)
{
    FTaggedValue owned;
    setText(owned, duplicate("abc"), true);
    FTaggedValue copy(owned);
    EXPECT_NE(static_cast<const char*>(copy.text), static_cast<const char*>(owned.text));
    owned.clear();
    EXPECT_STREQ(copy.text, "abc");
}

TEST(FTaggedValueTest, NullPayloadsCopyWithTheSourceFlags)
{
    FTaggedValue nullText;
    setText(nullText, nullptr, false);
    FTaggedValue nullObject;
    nullObject.flags = FTaggedValue::kObject | FTaggedValue::kOwner;
    nullObject.object = nullptr;

    const FTaggedValue textCopy(nullText);
    const FTaggedValue objectCopy(nullObject);
    EXPECT_EQ(textCopy.flags, FTaggedValue::kText);
    EXPECT_EQ(static_cast<const char*>(textCopy.text), nullptr);
    EXPECT_EQ(objectCopy.flags, FTaggedValue::kObject | FTaggedValue::kOwner);
    EXPECT_EQ(static_cast<FUnknown*>(objectCopy.object), nullptr);
}

TEST(FTaggedValueTest, ObjectCopyHoldsAReferenceThatClearGivesBack)
{
    auto* object = new CountedUnknown;
    FTaggedValue lent;
    lent.flags = FTaggedValue::kObject;
    lent.object = object;

    FTaggedValue copy(lent);
    EXPECT_EQ(copy.flags, FTaggedValue::kObject | FTaggedValue::kOwner);
    EXPECT_EQ(static_cast<FUnknown*>(copy.object), object);
    EXPECT_EQ(object->refs(), 2);
    copy.clear();
    EXPECT_EQ(object->refs(), 1);
    EXPECT_EQ(static_cast<FUnknown*>(copy.object), nullptr);
    object->release();
}

TEST(FTaggedValueTest, ClearingALentPayloadLeavesItAlone)
{
    bool destroyed = false;
    auto* object = new CountedUnknown(&destroyed);
    FTaggedValue lent;
    lent.flags = FTaggedValue::kObject;
    lent.object = object;
    lent.clear();
    EXPECT_EQ(lent.flags, 0);
    EXPECT_EQ(static_cast<FUnknown*>(lent.object), nullptr);
    EXPECT_EQ(object->refs(), 1);
    EXPECT_FALSE(destroyed);
    object->release();
    EXPECT_TRUE(destroyed);

    char text[] = "kept";
    FTaggedValue lentText;
    setText(lentText, text, false);
    lentText.clear();
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(lentText.flags, 0);
}

TEST(FTaggedValueTest, DestructorGivesBackWhatTheRecordOwns)
{
    bool destroyed = false;
    auto* object = new CountedUnknown(&destroyed);
    {
        FTaggedValue owner;
        owner.flags = FTaggedValue::kObject | FTaggedValue::kOwner;
        owner.object = object;  // the caller's reference passes to the record
    }
    EXPECT_TRUE(destroyed);
}

TEST(FTaggedValueTest, CopyReplacesWhatTheRecordOwned)
{
    auto* first = new CountedUnknown;
    auto* second = new CountedUnknown;
    FTaggedValue target;
    target.flags = FTaggedValue::kObject;
    target.object = first;
    target.copy(target);  // to itself: nothing changes
    EXPECT_EQ(target.flags, FTaggedValue::kObject);
    EXPECT_EQ(first->refs(), 1);

    FTaggedValue source;
    source.flags = FTaggedValue::kObject;
    source.object = first;
    target.copy(source);
    EXPECT_EQ(first->refs(), 2);

    FTaggedValue text;
    setText(text, "x", false);
    source.object = second;
    target = text;  // the owned reference on first goes
    EXPECT_EQ(first->refs(), 1);
    EXPECT_EQ(target.flags, FTaggedValue::kText | FTaggedValue::kOwner);
    EXPECT_STREQ(target.text, "x");
    target.clear();
    first->release();
    second->release();
}

TEST(FTaggedValueTest, CopyFromARecordLentWhatTheTargetOwns)
{
    bool destroyed = false;
    auto* object = new CountedUnknown(&destroyed);
    FTaggedValue target;
    target.flags = FTaggedValue::kObject | FTaggedValue::kOwner;
    target.object = object;  // the only reference
    FTaggedValue lent;
    lent.flags = FTaggedValue::kObject;
    lent.object = object;

    target.copy(lent);  // must not use the object after giving back its last reference
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->refs(), 1);
    target.clear();
    EXPECT_TRUE(destroyed);
}

}  // namespace
