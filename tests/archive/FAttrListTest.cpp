#include "archive/FAttrList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "archive/FAttributes.h"
#include "containers/TestElement.h"
#include "core/CmString.h"

TEST(FAttrListTest, KindsAnswerTheirOwnNames)
{
    FIntList ints;
    EXPECT_TRUE(ints.isA("FIntList"));
    EXPECT_FALSE(ints.isA("FAttrList"));
    EXPECT_TRUE(ints.isKindOf("FAttrList") && ints.isKindOf("CmObject"));
    FStringList texts;
    FSubList sets;
    FObjectList objects;
    FFloatList floats;
    for (const FAttrList* list : {static_cast<const FAttrList*>(&texts), static_cast<const FAttrList*>(&sets),
                                  static_cast<const FAttrList*>(&objects), static_cast<const FAttrList*>(&floats)}) {
        EXPECT_TRUE(list->isKindOf("FAttrList"));
        EXPECT_FALSE(list->isKindOf("FIntList")) << list->getClassName();
    }
}

// The same read-index walk over every list kind: two elements, then false (or
// null) once, then the first element again; resetList goes back to the front.
TEST(FAttrListTest, EveryKindReadsInOrderAndStartsOverPastTheEnd)
{
    struct Kind
    {
        const char* name;
        std::function<void(FAttributes&)> fill;          // appends "1" and "2"
        std::function<std::string(FAttributes&)> next;   // "" past the end
    } kinds[] = {
        {"ints", [](FAttributes& s) { s.appendInt("l", 1); s.appendInt("l", 2); },
         [](FAttributes& s) { int64 v = 0; return s.nextInt("l", v) ? std::to_string(v) : std::string(); }},
        {"floats", [](FAttributes& s) { s.appendFloat("l", 1.0); s.appendFloat("l", 2.0); },
         [](FAttributes& s) { double v = 0; return s.nextFloat("l", v) ? std::to_string(int(v)) : std::string(); }},
        {"texts", [](FAttributes& s) { s.appendString("l", "1"); s.appendString("l", "2", true); },
         [](FAttributes& s) { FString v; return s.nextString("l", v) ? std::string(v.text()) : std::string(); }},
        {"sets",
         [](FAttributes& s) {
             for (int i = 1; i <= 2; ++i) {
                 auto* set = new FAttributes;
                 set->setInt("i", i);
                 s.appendSubAttributes("l", set);
             }
         },
         [](FAttributes& s) {
             FAttributes* set = s.nextSubAttributes("l");
             std::string read = set ? std::to_string(set->getInt64("i")) : std::string();
             if (set)
                 set->release();
             return read;
         }},
        {"objects",
         [](FAttributes& s) { s.appendObject("l", new CmString("1"), true); s.appendObject("l", new CmString("2"), true); },
         [](FAttributes& s) {
             CmObject* object = s.nextObject("l", "CmString");
             std::string read = object ? std::string(static_cast<CmString*>(object)->text()) : std::string();
             if (object)
                 object->release();
             return read;
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        FAttributes set;
        kind.fill(set);
        EXPECT_EQ(set.countList("l"), 2);
        EXPECT_EQ(kind.next(set), "1");
        EXPECT_EQ(kind.next(set), "2");
        EXPECT_EQ(kind.next(set), "");
        EXPECT_EQ(kind.next(set), "1");
        EXPECT_TRUE(set.resetList("l"));
        EXPECT_EQ(kind.next(set), "1");
    }
}

TEST(FAttrListTest, NarrowNextIntTakesTheLowBits)
{
    FAttributes set;
    set.appendInt("l", 0x12345);
    int16 small = 0;
    EXPECT_TRUE(set.nextInt("l", small));
    EXPECT_EQ(small, 0x2345);
    int32 middle = 0;
    EXPECT_FALSE(set.nextInt("l", middle));
    EXPECT_TRUE(set.nextInt("l", middle));
    EXPECT_EQ(middle, 0x12345);
}

TEST(FAttrListTest, AppendsRefuseALaterRequestOfOtherOwnership)
{
    FAttributes set;
    char borrowed[] = "mine";
    EXPECT_TRUE(set.appendString("texts", "copied", true));
    EXPECT_FALSE(set.appendString("texts", borrowed, false));
    EXPECT_FALSE(set.appendString("texts", nullptr, true));
    EXPECT_EQ(set.countList("texts"), 1);

    TestElement element;
    EXPECT_TRUE(set.appendObject("objects", &element, false));
    auto* owned = new TestElement;
    EXPECT_FALSE(set.appendObject("objects", owned, true));
    owned->release();  // refused: still the caller's
    EXPECT_EQ(set.countList("objects"), 1);
    EXPECT_EQ(element.getRefCount(), 1);  // mode 0 only points at it
}

TEST(FAttrListTest, AValueOfAnotherKindIsNoListAndAnAppendReplacesIt)
{
    FAttributes set;
    set.setInt("name", 4);
    set.appendInt("ints", 1);
    int64 value = 0;
    FString text;
    EXPECT_FALSE(set.nextInt("name", value));
    EXPECT_EQ(set.countList("name"), 0);
    EXPECT_FALSE(set.resetList("name"));
    EXPECT_FALSE(set.nextString("ints", text));  // an int list is no text list
    EXPECT_EQ(set.nextObject("ints"), nullptr);
    EXPECT_TRUE(set.appendString("name", "now a list"));
    EXPECT_EQ(set.countList("name"), 1);
    EXPECT_EQ(set.getString("name"), nullptr);
}

TEST(FAttrListTest, NextObjectOfAnotherClassGivesNullButMovesOn)
{
    FAttributes set;
    set.appendObject("l", new TestElement(1), true);
    set.appendObject("l", new CmString("second"), true);
    EXPECT_EQ(set.nextObject("l", "CmString"), nullptr);
    CmObject* second = set.nextObject("l", "CmString");
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(static_cast<CmString*>(second)->text(), "second");
    EXPECT_EQ(second->getRefCount(), 2);  // the list's and the caller's
    second->release();
}

TEST(FAttrListTest, RestoreNextObjectReadsTheNextSet)
{
    FAttributes set;
    for (const char* text : {"a", "b"}) {
        auto* member = new FAttributes;
        member->setString("s", text);
        set.appendSubAttributes("l", member);
    }
    CmString string;
    EXPECT_TRUE(set.restoreNextObject("l", &string));
    EXPECT_STREQ(string.text(), "a");
    EXPECT_TRUE(set.restoreNextObject("l", &string));
    EXPECT_STREQ(string.text(), "b");
    EXPECT_FALSE(set.restoreNextObject("l", &string));
    EXPECT_FALSE(set.restoreNextObject("absent", &string));
}

TEST(FAttrListTest, RewindAllListsReachesNestedSetsAndSetsInLists)
{
    FAttributes root;
    auto* nested = new FAttributes;
    nested->appendInt("deep", 1);
    nested->appendInt("deep", 2);
    auto* listed = new FAttributes;
    listed->appendFloat("deeper", 1.0);
    listed->appendFloat("deeper", 2.0);
    root.setObject("nested", nested, true);
    root.appendSubAttributes("sets", listed);
    root.appendInt("top", 1);
    root.appendInt("top", 2);

    int64 integer = 0;
    double real = 0;
    nested->nextInt("deep", integer);
    listed->nextFloat("deeper", real);
    root.nextInt("top", integer);
    EXPECT_EQ(root.resetAllLists(), 0);
    EXPECT_TRUE(nested->nextInt("deep", integer));
    EXPECT_EQ(integer, 1);
    EXPECT_TRUE(listed->nextFloat("deeper", real));
    EXPECT_EQ(real, 1.0);
    EXPECT_TRUE(root.nextInt("top", integer));
    EXPECT_EQ(integer, 1);
}

TEST(FAttrListTest, ClonesCopyWhatTheyOwnAndShareWhatTheyBorrow)
{
    char borrowed[] = "borrowed";
    FStringList owning(true);
    owning.add("own");
    FStringList borrowing(false);
    borrowing.add(borrowed);
    auto* owningCopy = static_cast<FStringList*>(owning.clone());
    auto* borrowingCopy = static_cast<FStringList*>(borrowing.clone());
    EXPECT_NE(owningCopy->at(0), owning.at(0));
    EXPECT_STREQ(owningCopy->at(0), "own");
    EXPECT_EQ(borrowingCopy->at(0), borrowed);
    borrowingCopy->makeOwnCopies();
    EXPECT_NE(borrowingCopy->at(0), borrowed);
    EXPECT_STREQ(borrowingCopy->at(0), "borrowed");
    owningCopy->release();
    borrowingCopy->release();

    FObjectList objects(true);
    objects.add(new TestElement(5));
    auto* objectsCopy = static_cast<FObjectList*>(objects.clone());
    EXPECT_NE(objectsCopy->at(0), objects.at(0));
    EXPECT_TRUE(objects.at(0)->isEqual(objectsCopy->at(0)));
    EXPECT_TRUE(objectsCopy->isOwning());
    objectsCopy->release();

    FIntList ints;
    ints.add(3);
    ints.next();
    auto* intsCopy = static_cast<FIntList*>(ints.clone());
    EXPECT_EQ(intsCopy->count(), 1);
    EXPECT_EQ(intsCopy->getReadIndex(), 0);
    intsCopy->release();
}
