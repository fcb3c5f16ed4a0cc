/*
 * Checks how a named, ordered set of values stores, converts, lends, copies and searches its
 * entries, and who holds the references to the objects in it. Values are read along two paths:
 * typed getters that return whether they succeeded and leave their output alone on failure, and
 * the tagged-value interface that answers 0 for success and 1 for failure. A small registered
 * object serves the store, clone and snapshot tests, and its static count of living objects shows
 * when a snapshot has replaced a live one. Objects handed out by getObject and nextObject carry a
 * reference which the caller gives back, so the order of the release calls matters to the
 * reference counts checked along the way.
 */
#include "archive/FAttributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "archive/FAttrBuffer.h"
#include "archive/FAttrList.h"
#include "archive/FAttributeList.h"
#include "archive/FStringIDAttribute.h"
#include "archive/FXmlObject.h"
#include "containers/CmOrderedArray.h"
#include "containers/TestElement.h"
#include "core/CmBuffer.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"
#include "io/FMemoryStream.h"

namespace {

// A persistent object: "x" and "label"; restoring needs "x". Counts the
// living ones so a test sees snapshots built and freed.
class AttributesTestPoint : public CmObject
{
    // clone() is defined outside the class while the body does not declare it, so this macro has
    // to supply the declaration.
    CM_REGISTERED_CLASS(AttributesTestPoint, CmObject)

public:
    AttributesTestPoint() { ++alive; }
    AttributesTestPoint(int32 x, const char* label) : x(x), label(label) { ++alive; }
    // Written by hand because an implicit copy constructor would not raise alive while the
    // destructor still lowers it, and the count would drift with each clone. The base is
    // default-constructed, so no base state of the other object is carried over.
    AttributesTestPoint(const AttributesTestPoint& other) : CmObject(), x(other.x), label(other.label) { ++alive; }
    ~AttributesTestPoint() override { --alive; }

    bool storeAttributes(FAttributes& attributes) override
    {
        // The label is lent (last argument false): the set points into this object's string, so
        // the object must outlive that use and keep its label unchanged, unless the set is made
        // self-contained first. The order matters too, since x lands at index 0 and label at index
        // 1.
        return attributes.setInt("x", x) && attributes.setString("label", label.c_str(), false);
    }
    bool restoreAttributes(FAttributes& attributes) override
    {
        FString text;
        // The result is dropped on purpose of the rule that only "x" decides: a set without a
        // label still restores the object.
        attributes.getString("label", text);
        label = text.text();
        return attributes.getInt("x", x);
    }

    int32 x = 0;
    std::string label;
    // Shared by all tests in the process, so a test compares against the value it found at its
    // start, not against zero.
    static inline int alive = 0;
};

// Registration lets an object be made from its class name alone, which is what building a snapshot
// on demand relies on.
CM_REGISTER_CLASS(AttributesTestPoint, CmObject, 0);

CmObject* AttributesTestPoint::clone() const
{
    // The new object starts with one reference, which belongs to the caller.
    return new AttributesTestPoint(*this);
}

const AttributesTestPoint* pointOf(const CmObject* object)
{
    // The class is checked by name before the cast. The result is lent: no reference is added, so
    // the caller's own reference has to keep the object alive while it is used.
    return object && object->isA("AttributesTestPoint") ? static_cast<const AttributesTestPoint*>(object) : nullptr;
}

std::vector<std::string> namesOf(const FAttributes& set)
{
    std::vector<std::string> names;
    // Index order is the order in which names were first set, which lets a test compare content
    // and order in one step.
    for (int32 i = 0; i < set.countEntries(); ++i)
        names.push_back(set.entryAt(i)->getName().text());
    return names;
}

}  // namespace

TEST(FAttributesTest, ANewSetAnswersEveryQueryWithFailureAndLeavesOutValuesAlone)
{
    FAttributes set;
    // Each output starts with a value of its own, so a getter that wrote a default such as 0
    // before failing would be noticed.
    int64 integer = 11;
    int16 small = 12;
    double real = 1.5;
    float single = 2.5f;
    FString text("kept");
    EXPECT_FALSE(set.getInt("a", integer));
    EXPECT_FALSE(set.getInt("a", small));
    EXPECT_FALSE(set.getFloat("a", real));
    EXPECT_FALSE(set.getFloat("a", single));
    EXPECT_FALSE(set.getString("a", text));
    EXPECT_FALSE(set.nextInt("a", integer));
    EXPECT_EQ(integer, 11);
    EXPECT_EQ(small, 12);
    EXPECT_EQ(real, 1.5);
    EXPECT_EQ(single, 2.5f);
    EXPECT_STREQ(text.text(), "kept");
    EXPECT_EQ(set.getString("a"), nullptr);
    EXPECT_EQ(set.getObject("a"), nullptr);
    EXPECT_EQ(set.getMember("a"), nullptr);
    // The form that returns the value gives 0 for a missing name, so it cannot tell absence from a
    // stored 0; the form with an output argument can.
    EXPECT_EQ(set.getInt64("a"), 0);
    EXPECT_EQ(set.countList("a"), 0);
    // rewindList follows the interface convention, where 1 means failure, while resetList on the
    // next line returns a bool. Testing the first one as if it were a bool would turn its meaning
    // around.
    EXPECT_EQ(set.rewindList("a"), 1);
    EXPECT_FALSE(set.resetList("a"));
    EXPECT_FALSE(set.remove("a"));
    EXPECT_FALSE(set.contains("a"));
    EXPECT_EQ(set.getBinarySize("a"), 0);
}

TEST(FAttributesTest, GettersConvertByTheStoredType)
{
    // Created with one reference that the test keeps to the end. The set stores it without
    // ownership, so the count must still be 1 after the loop.
    auto* text = new CmString("5.5");
    char borrowed[] = "-8 items";
    // Each row stores one value under "v" and lists what the three kinds of getter make of it.
    // Text differs between the numeric getters: "abc" reads as integer 0 with success, but as a
    // float it fails and leaves the output alone. "12abc" gives 12 both ways because the leading
    // digits are enough. A double is cut toward zero, so -2.7 becomes -2, and 1e300 is held at
    // INT64_MAX instead of overflowing.
    struct Case
    {
        const char* what;
        std::function<void(FAttributes&)> store;
        // When false, the output must keep its starting 99 and the value-returning getter must
        // give 0.
        bool intOk;
        int64 asInt;
        bool floatOk;
        double asFloat;
        const char* asString;  // null: none
    } cases[] = {
        {"integer", [](FAttributes& s) { s.setInt("v", 42); }, true, 42, true, 42.0, nullptr},
        {"negative double truncates toward zero", [](FAttributes& s) { s.setFloat("v", -2.7); }, true, -2, true, -2.7,
         nullptr},
        {"huge double saturates", [](FAttributes& s) { s.setFloat("v", 1e300); }, true, INT64_MAX, true, 1e300, nullptr},
        {"digits then letters", [](FAttributes& s) { s.setString("v", "12abc"); }, true, 12, true, 12.0, "12abc"},
        {"no digits", [](FAttributes& s) { s.setString("v", "abc"); }, true, 0, false, 0.0, "abc"},
        {"spaces and sign", [](FAttributes& s) { s.setString("v", "  -7.25"); }, true, -7, true, -7.25, "  -7.25"},
        {"borrowed text", [&](FAttributes& s) { s.setString("v", borrowed, false); }, true, -8, true, -8.0, borrowed},
        {"FString", [](FAttributes& s) { s.setString("v", FString("")); }, true, 0, false, 0.0, ""},
        {"null borrowed text", [](FAttributes& s) { s.setString("v", static_cast<const char*>(nullptr), false); }, false,
         0, false, 0.0, nullptr},
        {"CmString object", [&](FAttributes& s) { s.setObject("v", text, false); }, false, 0, false, 0.0, "5.5"},
        {"other object", [](FAttributes& s) { s.setObject("v", new TestElement, true); }, false, 0, false, 0.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for each row, so no entry of an earlier row can answer the query.
        FAttributes set;
        c.store(set);
        int64 integer = 99;
        double real = 99.0;
        EXPECT_EQ(set.getInt("v", integer), c.intOk);
        // The starting 99 occurs in no row as an expected value, so finding it proves that nothing
        // was written.
        EXPECT_EQ(integer, c.intOk ? c.asInt : 99);
        EXPECT_EQ(set.getInt64("v"), c.intOk ? c.asInt : 0);
        EXPECT_EQ(set.getFloat("v", real), c.floatOk);
        EXPECT_DOUBLE_EQ(real, c.floatOk ? c.asFloat : 99.0);
        if (c.asString)
            EXPECT_STREQ(set.getString("v"), c.asString);
        else
            EXPECT_EQ(set.getString("v"), nullptr);
    }
    EXPECT_EQ(text->getRefCount(), 1);  // pointed at, never counted
    text->release();
}

TEST(FAttributesTest, NarrowIntegersTakeTheLowBits)
{
    FAttributes set;
    // The value needs 33 bits, so every integer type below loses something. Its low byte is 0x89,
    // its low 16 bits are 0x6789 and its low 32 bits are 0x23456789; the leading 1 is lost in all
    // of them.
    set.setInt("v", 0x123456789LL);
    int8 i8 = 0;
    uint8 u8 = 0;
    int16 i16 = 0;
    uint16 u16 = 0;
    int32 i32 = 0;
    uint32 u32 = 0;
    bool flag = false;
    ASSERT_TRUE(set.getInt("v", i8) && set.getInt("v", u8) && set.getInt("v", i16) && set.getInt("v", u16) &&
                set.getInt("v", i32) && set.getInt("v", u32) && set.getInt("v", flag));
    // 0x89 has its top bit set, so the signed type reads it as -119 while the unsigned one reads
    // 137.
    EXPECT_EQ(i8, static_cast<int8>(0x89));
    EXPECT_EQ(u8, 0x89);
    EXPECT_EQ(i16, 0x6789);
    EXPECT_EQ(u16, 0x6789);
    EXPECT_EQ(u32, 0x23456789u);
    EXPECT_EQ(i32, 0x23456789);
    // The value is nonzero as a whole and in its low byte, so this holds whether the bool is made
    // from all bits or from the low ones.
    EXPECT_TRUE(flag);
    set.setInt("v", 70000);
    EXPECT_TRUE(set.getInt("v", u16));
    // 70000 - 65536 = 4464: the value wraps and is not held at the type's maximum, unlike the huge
    // double read as an integer.
    EXPECT_EQ(u16, 70000 - 65536);
    float single = 0;
    set.setFloat("v", 0.1);
    EXPECT_TRUE(set.getFloat("v", single));
    EXPECT_EQ(single, 0.1f);
}

// Replacing a value, even by one of another type, must not move the entry: code that walks the set
// by index, and the archives that write it in order, depend on the position.
TEST(FAttributesTest, ANameSetAgainKeepsItsPlace)
{
    FAttributes set;
    set.setInt("first", 1);
    set.setString("second", "two");
    set.setFloat("first", 3.5);
    EXPECT_EQ(namesOf(set), (std::vector<std::string>{"first", "second"}));
    EXPECT_DOUBLE_EQ(set.getFloat("first"), 3.5);
    // Names are compared with case.
    EXPECT_TRUE(set.contains("second") && !set.contains("Second"));
    EXPECT_TRUE(set.remove("first"));
    EXPECT_EQ(namesOf(set), (std::vector<std::string>{"second"}));
    // A null name is refused with false and adds no entry.
    EXPECT_FALSE(set.setInt(nullptr, 1));
    EXPECT_TRUE(set.removeAllEntries());
    EXPECT_EQ(set.countEntries(), 0);
}

TEST(FAttributesTest, ObjectReferencesFollowTheOwnershipOfEachStore)
{
    // The test's own reference, kept until the last line. The counts below are this one plus
    // whatever the set and the getters hold.
    auto* element = new TestElement(1);
    {
        FAttributes set;
        // Storing without ownership adds no reference, so the caller has to keep the object alive
        // for as long as the entry is used.
        set.setObject("plain", element, false);
        EXPECT_EQ(element->getRefCount(), 1);
        // Ownership passes a reference over instead of adding one, so the caller must have one to
        // spare; without this call the set would take the test's own.
        element->addRef();
        set.setObject("owned", element, true);  // the reference just taken passes
        EXPECT_EQ(element->getRefCount(), 2);

        CmObject* got = set.getObject("owned", "TestElement");
        EXPECT_EQ(got, element);
        EXPECT_EQ(element->getRefCount(), 3);  // the getter's reference
        got->release();
        // A class name that does not match gives null, and the count on the next line shows that
        // no reference is left behind by the failed request.
        EXPECT_EQ(set.getObject("owned", "CmString"), nullptr);
        EXPECT_EQ(element->getRefCount(), 2);

        // The two setters differ for a null object: this one succeeds and the name is still
        // present, while setObject removes the entry.
        EXPECT_TRUE(set.setOptionalObject("owned", nullptr, true));
        EXPECT_TRUE(set.contains("owned"));
        EXPECT_TRUE(set.setObject("owned", nullptr, true));  // removes: the reference goes
        EXPECT_FALSE(set.contains("owned"));
        EXPECT_EQ(element->getRefCount(), 1);

        element->addRef();
        EXPECT_TRUE(set.appendObject("list", element, true));
        // False goes with a count that stays at 2: no reference changed hands. It does not mean
        // that an object lent this way is missing from a list, as the snapshot tests find such
        // objects there.
        EXPECT_FALSE(set.appendObject("list", element, false));  // the caller keeps it
        EXPECT_EQ(element->getRefCount(), 2);
        set.setInt("list", 5);  // replacing the list releases what it owned
        EXPECT_EQ(element->getRefCount(), 1);
        element->addRef();
        // The list is filled again so that the end of the scope has an owned element to release;
        // only then does the final count prove anything about destruction.
        set.appendObject("list", element, true);
        auto* member = new FAttributes;
        EXPECT_TRUE(set.appendSubAttributes("sets", member));
        // The list took over the creator's reference, so the member must not be released here.
        EXPECT_EQ(member->getRefCount(), 1);
    }
    EXPECT_EQ(element->getRefCount(), 1);  // the set's destruction released the owned one
    element->release();
}

TEST(FAttributesTest, BinaryBlocksAreCopiedOrPointedAt)
{
    uint8 bytes[] = {1, 2, 3, 4};
    FAttributes set;
    EXPECT_TRUE(set.setBinary("copy", bytes, 4, true));
    EXPECT_TRUE(set.setBinary("view", bytes, 4, false));
    // A null block and a negative size are both refused; the name "bad" gets no usable block from
    // either.
    EXPECT_FALSE(set.setBinary("bad", nullptr, 4, true));
    EXPECT_FALSE(set.setBinary("bad", bytes, -1, true));
    // Changing the source separates the two modes: the copy still starts with 1, while the view is
    // the very same memory and now starts with 9.
    bytes[0] = 9;
    EXPECT_EQ(static_cast<const uint8*>(set.getBinaryData("copy"))[0], 1);
    EXPECT_EQ(set.getBinaryData("view"), bytes);
    EXPECT_EQ(set.getBinarySize("copy"), 4);

    // A stream stored as an object counts as binary data as well, and its size is the number of
    // bytes written to it.
    auto* stream = new FMemoryStream;
    stream->writeRaw("abcdef", 6);
    set.setObject("stream", stream, true);
    EXPECT_EQ(set.getBinarySize("stream"), 6);

    uint8 out[4] = {};
    EXPECT_FALSE(set.getBinary("copy", out, 5));  // not that many: nothing copied
    EXPECT_EQ(out[0], 0);
    // Asking for fewer bytes than are stored is allowed: out becomes 9, 2, 3 and its last byte
    // keeps the 0 it started with.
    EXPECT_TRUE(set.getBinary("view", out, 3));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[3], 0);
    // Even a request for zero bytes fails when the name is absent, so success does say that the
    // block exists.
    EXPECT_FALSE(set.getBinary("absent", out, 0));
    set.setInt("number", 4);
    EXPECT_EQ(set.getBinarySize("number"), 0);
    EXPECT_EQ(set.getBinaryData("number"), nullptr);
}

TEST(FAttributesTest, ObjectsStoreAndRestoreThemselvesAsMembers)
{
    FAttributes set;
    AttributesTestPoint point(7, "seven");
    // storeObject lets the object write itself into a new member set, which is then kept under the
    // name. The label in it is lent, so point must stay alive while the member is read.
    EXPECT_TRUE(set.storeObject("point", &point));
    ASSERT_NE(set.getMember("point"), nullptr);
    EXPECT_EQ(set.getMember("point")->getInt64("x"), 7);

    AttributesTestPoint restored;
    EXPECT_TRUE(set.restoreObject("point", &restored));
    EXPECT_EQ(restored.x, 7);
    EXPECT_EQ(restored.label, "seven");
    EXPECT_FALSE(set.restoreObject("absent", &restored));

    // The base class does not write itself into a set. The failed store must leave no half-filled
    // member, and the list variant no element.
    CmObject plain;  // cannot store itself
    EXPECT_FALSE(set.storeObject("plain", &plain));
    EXPECT_FALSE(set.contains("plain"));
    EXPECT_FALSE(set.storeObjectInList("plainList", &plain));
    EXPECT_EQ(set.countList("plainList"), 0);
}

TEST(FAttributesTest, StoringASetIntoAnotherSharesItsEntries)
{
    auto* a = new FAttributes;
    auto* b = new FAttributes;
    b->setInt("lost", 1);
    // Afterwards both sets work on one list of entries, in place of a copy. What b held before is
    // given up, which is why "lost" disappears.
    EXPECT_TRUE(a->storeAttributes(*b));
    a->setString("name", "shared");
    EXPECT_STREQ(b->getString("name"), "shared");
    EXPECT_FALSE(b->contains("lost"));
    a->release();  // the list lives on with b
    EXPECT_STREQ(b->getString("name"), "shared");

    FAttributes c;
    // Sharing works in the other direction as well: c joins the list of b, so an entry added
    // through c is seen through b.
    EXPECT_TRUE(c.restoreAttributes(*b));
    c.setInt("more", 2);
    EXPECT_EQ(b->getInt64("more"), 2);
    b->release();
}

// A clone treats objects by their ownership: an owned one is cloned too, so the two sets do not
// share it, and one that is only pointed at stays the same object in both.
TEST(FAttributesTest, CloneCopiesEntriesAndClonesOwnedObjects)
{
    FAttributes set;
    set.setInt("n", 3);
    set.setObject("owned", new AttributesTestPoint(1, "one"), true);
    AttributesTestPoint pointedAt(2, "two");
    set.setObject("plain", &pointedAt, false);
    set.appendString("texts", "t");

    // The clone arrives with one reference for the caller, given back at the end of the test.
    auto* copy = static_cast<FAttributes*>(set.clone());
    EXPECT_EQ(namesOf(*copy), namesOf(set));
    EXPECT_EQ(copy->getInt64("n"), 3);
    CmObject* ownedCopy = copy->getObject("owned");
    CmObject* owned = set.getObject("owned");
    EXPECT_NE(ownedCopy, owned);
    EXPECT_EQ(pointOf(ownedCopy)->x, 1);
    ownedCopy->release();
    owned->release();
    CmObject* plain = copy->getObject("plain");
    EXPECT_EQ(plain, &pointedAt);
    // pointedAt lives on the stack, so the reference added by the getter has to be returned before
    // the object goes out of scope.
    plain->release();
    EXPECT_EQ(copy->countList("texts"), 1);
    copy->release();
}

TEST(FAttributesTest, IsCreatedByNameAndByItsOldName)
{
    for (const char* name : {"FAttributes", "Attributes"}) {
        CmObject* made = FClassRegistry::instance()->createInstance(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->isA("FAttributes"));
        made->release();
    }
    // The older name is the persistent one, so changing it would change what the class is called
    // in stored data.
    EXPECT_STREQ(FAttributes::classRecord.getPersistentName(), "Attributes");
}

// ---- makeSelfContained -----------------------------------------------------------

TEST(FAttributesTest, MakeSelfContainedCopiesWhatTheSetOnlyPointedAt)
{
    // The buffers are writable arrays so that they can be overwritten after the pass; a set that
    // still pointed at them would then show the new content.
    char text[] = "borrowed";
    uint8 bytes[] = {5, 6, 7};
    char listText[] = "in a list";
    FAttributes set;
    set.setString("text", text, false);
    set.setBinary("block", bytes, 3, false);
    set.appendString("texts", listText, false);
    auto* member = new FAttributes;
    member->setString("inner", text, false);
    set.setObject("member", member, true);
    set.appendInt("ints", 1);
    set.appendInt("ints", 2);
    int64 skipped = 0;
    // Reading one element moves the list to its second one. Without this step the later check that
    // reading begins at 1 again would prove nothing.
    set.nextInt("ints", skipped);  // moved off the front

    ASSERT_TRUE(set.makeSelfContained());
    // "CHANGED!" has eight characters like "borrowed", so it fits the array together with its
    // terminator.
    std::strcpy(text, "CHANGED!");
    bytes[0] = 0;
    listText[0] = 'X';
    EXPECT_STREQ(set.getString("text"), "borrowed");
    // The pass also goes into member sets: the inner text pointed at the same buffer.
    EXPECT_STREQ(member->getString("inner"), "borrowed");
    // A block that was pointed at has become a memory stream held by the set. The class argument
    // makes the request fail for anything else.
    CmObject* block = set.getObject("block", "FMemoryStream");
    ASSERT_NE(block, nullptr);
    block->release();
    uint8 out[3] = {};
    EXPECT_TRUE(set.getBinary("block", out, 3));
    EXPECT_EQ(out[0], 5);
    FString read;
    EXPECT_TRUE(set.nextString("texts", read));
    EXPECT_STREQ(read.text(), "in a list");
    int64 first = 0;
    EXPECT_TRUE(set.nextInt("ints", first));  // lists start over
    EXPECT_EQ(first, 1);
}

TEST(FAttributesTest, MakeSelfContainedTurnsObjectsIntoSnapshotsBuiltOnDemand)
{
    const int aliveBefore = AttributesTestPoint::alive;
    auto* point = new AttributesTestPoint(3, "three");
    FAttributes set;
    // Three places lend the same object. The pass has to recognise it again by identity, otherwise
    // each place would get a snapshot of its own.
    set.setObject("point", point, false);
    set.setObject("again", point, false);
    set.appendObject("list", point, false);
    auto* owned = new AttributesTestPoint(4, "four");
    set.setObject("owned", owned, true);

    ASSERT_TRUE(set.makeSelfContained());
    EXPECT_EQ(point->getRefCount(), 1);  // the pass kept no reference
    // Two points were alive before the pass, point and owned. The set released the owned one once
    // its attributes were stored, so one is left, and owned must not be used from here on.
    EXPECT_EQ(AttributesTestPoint::alive, aliveBefore + 1);  // the owned one was given back
    point->x = 99;  // the snapshot does not follow the live object
    // Drops the last reference to the live object, so everything read below can come only from the
    // stored attributes.
    point->release();

    CmObject* stored = set.getObject("point");
    ASSERT_NE(stored, nullptr);
    // "owned" has not been asked for yet, so its attributes are still waiting. For "point" they
    // are gone, as the getter above has turned them into an object.
    ASSERT_NE(set.getPendingAttributes("owned"), nullptr);
    EXPECT_EQ(pointOf(stored)->x, 3);
    EXPECT_EQ(pointOf(stored)->label, "three");
    EXPECT_EQ(set.getPendingAttributes("point"), nullptr);  // built now
    // Every occurrence of the object yields the one snapshot.
    CmObject* again = set.getObject("again");
    CmObject* listed = set.nextObject("list", "AttributesTestPoint");
    EXPECT_EQ(again, stored);
    EXPECT_EQ(listed, stored);
    // Entry order decides the form: the first place holds the full instance, and later places hold
    // references to it.
    FXmlObject* record = static_cast<FXmlObject*>(set.entryAt(1)->getObject());
    EXPECT_TRUE(record->isA("FXmlReference"));
    EXPECT_TRUE(set.entryAt(0)->getObject()->isA("FXmlInstance"));
    // One reference held by the instance and one for each of stored, again and listed make 4.
    EXPECT_EQ(stored->getRefCount(), 4);  // the instance's and the three getters'
    stored->release();
    again->release();
    listed->release();
    CmObject* four = set.getObject("owned", "AttributesTestPoint");
    EXPECT_EQ(pointOf(four)->x, 4);
    four->release();
}

TEST(FAttributesTest, MakeSelfContainedFailsAtAnObjectThatCannotStoreItself)
{
    CmObject plain;
    FAttributes set;
    char text[] = "before";
    // Placed ahead of the object that fails, to show that the pass works through the entries in
    // order and does not undo what it has converted.
    set.setString("text", text, false);
    set.setObject("plain", &plain, false);
    EXPECT_FALSE(set.makeSelfContained());
    text[0] = 'B';
    EXPECT_STREQ(set.getString("text"), "before");  // converted before the failure
    // The failing entry still holds the live object, so after a false result a set can be partly
    // converted and may still depend on outside objects.
    EXPECT_EQ(set.getObject("plain"), &plain);
    plain.release();  // the getter's reference
    EXPECT_EQ(plain.getRefCount(), 1);

    // The same failure inside a list must be reported too, and must not leave an extra reference
    // on the element.
    FAttributes listed;
    listed.appendObject("list", &plain, false);
    EXPECT_FALSE(listed.makeSelfContained());
    EXPECT_EQ(plain.getRefCount(), 1);
}

// An object whose attributes lead back to itself is stored once; the way
// back becomes a reference with its id instead of an endless walk, left
// unlinked (as an archive would store it) so the snapshot holds no cycle.
TEST(FAttributesTest, MakeSelfContainedEndsOnObjectsThatReferToThemselves)
{
    class Knot : public AttributesTestPoint
    {
    public:
        bool storeAttributes(FAttributes& attributes) override
        {
            // Adds "self" as the third entry, after the two of the base class, which is why it is
            // looked up at index 2 below. It is lent, so the object does not hold itself alive.
            return AttributesTestPoint::storeAttributes(attributes) && attributes.setObject("self", this, false);
        }
    };
    Knot knot;
    FAttributes set;
    set.setObject("knot", &knot, false);
    set.setObject("again", &knot, false);
    ASSERT_TRUE(set.makeSelfContained());
    auto* instance = static_cast<FXmlInstance*>(set.entryAt(0)->getObject());
    FAttributes* pending = set.getPendingAttributes("knot");
    ASSERT_NE(pending, nullptr);
    CmObject* self = pending->entryAt(2)->getObject();
    ASSERT_TRUE(self->isA("FXmlReference"));
    // Though unlinked, the reference compares equal to the instance it stands for.
    EXPECT_TRUE(self->isEqual(instance));
    EXPECT_EQ(static_cast<FXmlReference*>(self)->getInstance(), nullptr);
    // An occurrence after the instance is complete is linked to it.
    EXPECT_EQ(static_cast<FXmlReference*>(set.entryAt(1)->getObject())->getInstance(), instance);
    // One reference is the set's entry "knot", the other belongs to the linked reference under
    // "again". The unlinked way back adds none, so the snapshot can be freed.
    EXPECT_EQ(instance->getRefCount(), 2);
}

TEST(FAttributesTest, StoreObjectInListCanMakeTheSetSelfContained)
{
    auto* point = new AttributesTestPoint(1, "inner");
    class Holder : public CmObject
    {
    public:
        // Holder keeps a plain pointer and adds no reference; point therefore has to live until
        // the set has taken its snapshot.
        explicit Holder(CmObject* held) : held(held) {}
        bool storeAttributes(FAttributes& attributes) override { return attributes.setObject("held", held, false); }
        CmObject* held;
    } wrapper(point);
    FAttributes set;
    // The last argument asks for the self-contained form right after storing. Without it the
    // stored set would go on pointing at the held object, which is released next.
    ASSERT_TRUE(set.storeObjectInList("objects", &wrapper, true));
    point->release();  // the set holds a snapshot, not the object
    // The element comes with a reference for the caller, unlike getMember, whose result is used
    // without a release.
    FAttributes* stored = set.nextSubAttributes("objects");
    ASSERT_NE(stored, nullptr);
    CmObject* held = stored->getObject("held");
    EXPECT_EQ(pointOf(held)->label, "inner");
    held->release();
    stored->release();
}

// ---- deep search -----------------------------------------------------------------

TEST(FAttributesTest, DeepSearchFollowsPathsJoinedByBars)
{
    // The tree is root with n, outer, deep and list; outer holds inner, which holds leaf; deep
    // holds a set named "a|b"; list holds one set with x.
    FAttributes root;
    root.setInt("n", 1);
    auto* outer = new FAttributes;
    auto* inner = new FAttributes;
    inner->setString("leaf", "found");
    outer->setObject("inner", inner, true);
    root.setObject("outer", outer, true);
    auto* whole = new FAttributes;
    auto* deep = new FAttributes;
    deep->setObject("a|b", whole, true);
    auto* sub = new FAttributes;
    sub->setFloat("x", 2.5);
    root.setObject("deep", deep, true);
    root.appendSubAttributes("list", sub);

    EXPECT_EQ(root.findMember("outer|inner"), inner);
    // A single name does not have to sit at the top: inner is found one level down, inside outer.
    EXPECT_EQ(root.findMember("inner"), inner);
    EXPECT_EQ(root.findMember("a|b"), whole);  // a name that is the whole path, deeper down
    // The first part exists but the rest does not, and the search must not fall back to returning
    // outer.
    EXPECT_EQ(root.findMember("outer|absent"), nullptr);
    EXPECT_EQ(root.findMember("n"), nullptr);  // values are no members

    FTaggedValue value;
    // leaf is not a direct entry of outer but of inner, so the part after the bar is itself
    // searched for in depth.
    EXPECT_TRUE(root.findValue("outer|leaf", &value));
    EXPECT_EQ(value.kind(), FTaggedValue::kText);
    EXPECT_STREQ(value.text, "found");
    EXPECT_TRUE(root.findValue("x", &value));  // inside a list's set
    EXPECT_EQ(value.kind(), FTaggedValue::kFloat);
    EXPECT_EQ(double{value.floatValue}, 2.5);
    // The search went through the list without using it up or changing it; the next check shows
    // that a list of sets yields no integers.
    EXPECT_EQ(root.countList("list"), 1);
    int64 unused = 0;
    EXPECT_FALSE(root.nextInt("list", unused));
    EXPECT_FALSE(root.findValue("missing", &value));
}

// ---- the component face ------------------------------------------------------------

TEST(FAttributesTest, TheFaceSetsAndGetsTaggedValues)
{
    IAttributes* face = FAttributes::create();
    void* asked = nullptr;
    // The query adds a reference to the one from create(), and the release below returns it.
    ASSERT_EQ(face->queryInterface(IAttributes::iid.bytes(), &asked), 0);
    EXPECT_EQ(asked, face);
    face->release();
    void* behind = nullptr;
    ASSERT_EQ(face->queryInterface(FUID().bytes(), &behind), 0);
    // The void pointer stands for a CmObject, so it is cast back to that type first; a direct cast
    // to FAttributes could give a wrong address when a class has several bases. This query added
    // no reference, as the last release of the test returns 0 without one being given back for it.
    auto* set = static_cast<FAttributes*>(static_cast<CmObject*>(behind));

    FTaggedValue value;
    value.flags = FTaggedValue::kInt;
    value.intValue = 5;
    EXPECT_EQ(face->setValue("int", &value), 0);
    value.flags = FTaggedValue::kText;
    value.text = "words";
    EXPECT_EQ(face->setValue("text", &value), 0);
    // With no kind bit set there is nothing to store, so the call answers 1.
    value.flags = 0;
    EXPECT_EQ(face->setValue("empty", &value), 1);

    auto* element = new TestElement(3);
    value.flags = FTaggedValue::kObject | FTaggedValue::kOwner;
    value.object = element;
    EXPECT_EQ(face->setValue("object", &value), 0);
    EXPECT_EQ(value.flags, FTaggedValue::kObject);  // the set took the reference
    // The creator's reference has moved into the set, so the test must not release element itself.
    EXPECT_EQ(element->getRefCount(), 1);
    value.flags = 0;

    FTaggedValue out;
    EXPECT_EQ(face->getValue("int", &out), 0);
    EXPECT_EQ(out.kind(), FTaggedValue::kInt);
    EXPECT_EQ(int64{out.intValue}, 5);
    EXPECT_EQ(face->getValue("text", &out), 0);
    EXPECT_STREQ(out.text, "words");
    EXPECT_NE(static_cast<const char*>(out.text), static_cast<const char*>(value.text));  // stored as a copy
    EXPECT_EQ(face->getValue("object", &out), 0);
    EXPECT_EQ(out.flags, FTaggedValue::kObject);  // lent: no owner bit, no reference
    EXPECT_EQ(static_cast<FUnknown*>(out.object), static_cast<FUnknown*>(element));
    EXPECT_EQ(element->getRefCount(), 1);
    EXPECT_EQ(face->getValue("absent", &out), 1);
    // A failed read clears the flags, so the object from the read before cannot be mistaken for a
    // result.
    EXPECT_EQ(out.flags, 0);

    uint8 bytes[] = {1, 2};
    EXPECT_EQ(face->setBinary("bin", bytes, 2, true), 0);
    EXPECT_EQ(face->getBinarySize("bin"), 2);
    uint8 back[2] = {};
    EXPECT_EQ(face->getBinary("bin", back, 2), 0);
    EXPECT_EQ(face->getBinary("bin", back, 3), 1);
    EXPECT_EQ(back[1], 2);
    // Both pointers lead to one object, so what was set through the interface is visible to the
    // class's own getters.
    EXPECT_EQ(set->getInt64("int"), 5);
    // The returned count of 0 means that the object is gone, so neither face nor set may be used
    // afterwards.
    EXPECT_EQ(face->release(), 0);
}

TEST(FAttributesTest, TheFaceReadsListsElementByElement)
{
    FAttributes set;
    IAttributes* face = &set;
    FTaggedValue value;
    value.flags = FTaggedValue::kFloat;
    value.floatValue = 1.5;
    EXPECT_EQ(face->appendToList("floats", &value), 0);
    value.flags = FTaggedValue::kText;
    value.text = "line";
    EXPECT_EQ(face->appendToList("texts", &value), 0);
    auto* member = new FAttributes;
    value.flags = FTaggedValue::kObject;  // not the owner: the list takes a reference of its own
    value.object = static_cast<CmObject*>(member);
    EXPECT_EQ(face->appendToList("sets", &value), 0);
    EXPECT_EQ(member->getRefCount(), 2);
    // Gives up the creator's reference; the one taken by the list now keeps the member alive.
    member->release();
    value.flags = 0;

    set.appendObject("objects", new CmString("text object"), true);
    set.appendObject("objects", new TestElement(8), true);

    FTaggedValue out;
    EXPECT_EQ(face->nextFromList("floats", &out), 0);
    EXPECT_EQ(double{out.floatValue}, 1.5);
    // The end is reported once with 1, and that same call moves the list back to its front, so the
    // next call yields the first element again.
    EXPECT_EQ(face->nextFromList("floats", &out), 1);  // past the end: rewound
    EXPECT_EQ(face->nextFromList("floats", &out), 0);
    EXPECT_EQ(face->nextFromList("texts", &out), 0);
    EXPECT_STREQ(out.text, "line");
    EXPECT_EQ(face->nextFromList("sets", &out), 0);
    // Unlike getValue, reading from a list hands over a reference: the count rises to 2 until
    // clear() returns it.
    EXPECT_EQ(out.flags, FTaggedValue::kObject | FTaggedValue::kOwner);
    EXPECT_EQ(member->getRefCount(), 2);
    out.clear();
    EXPECT_EQ(member->getRefCount(), 1);

    // The second pass succeeds only if the failing call at the end of the first one has rewound
    // the list.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(face->nextFromList("objects", &out), 0);
        EXPECT_EQ(out.flags, FTaggedValue::kText | FTaggedValue::kOwner);  // a copy of the text
        EXPECT_STREQ(out.text, "text object");
        EXPECT_EQ(face->nextFromList("objects", &out), 0);
        EXPECT_EQ(out.flags, FTaggedValue::kObject | FTaggedValue::kOwner);
        EXPECT_EQ(face->nextFromList("objects", &out), 1);
    }
    // The count covers the stored elements and does not depend on how far the list has been read.
    EXPECT_EQ(face->countList("objects"), 2);
    EXPECT_EQ(face->rewindList("objects"), 0);
    EXPECT_EQ(face->resetAllLists(), 0);
}

// ---- additional attributes -----------------------------------------------------------

TEST(FAttributesTest, AdditionalAttributesTravelBetweenAListAndAMember)
{
    // Lists are reached through the address of a pointer, so the first set call can create the
    // list from null.
    CmOrderedArray* source = nullptr;
    FAttributeList::setInt(&source, "count", 3);
    FAttributeList::setString(&source, "label", "tag");
    FAttributeList::setPointer(&source, "pointer", &source);
    FAttributeList::setFloat(&source, "hidden", 1.0, 1);  // transient

    FAttributes set;
    EXPECT_TRUE(set.storeAdditionalAttributes(&source));
    FAttributes* member = set.getMember("Additional Attributes");
    ASSERT_NE(member, nullptr);
    // The transient attribute and the pointer are left out: a flag keeps out the first, and the
    // second is an address that means nothing once stored.
    EXPECT_EQ(namesOf(*member), (std::vector<std::string>{"count", "label"}));

    CmOrderedArray* target = nullptr;
    FAttributeList::setInt(&target, "count", 10);
    // A null name selects the default member name, and the last argument keeps attributes the
    // target already has: count stays 10 instead of becoming 3, while the missing label is added.
    EXPECT_TRUE(set.restoreAdditionalAttributes(&target, nullptr, true));
    EXPECT_EQ(FAttributeList::find(&target, "count")->getInt(), 10);  // kept
    EXPECT_STREQ(FAttributeList::find(&target, "label")->getString(), "tag");
    // The lists hang on raw pointers that no destructor frees, so they are given up by copying
    // from null.
    FAttributeList::copyFrom(&source, nullptr);
    FAttributeList::copyFrom(&target, nullptr);

    CmOrderedArray* transient = nullptr;
    FAttributeList::setInt(&transient, "only", 1, 1);
    FAttributes none;
    // Having nothing to store counts as success, but no empty member is created, so a later
    // restore under that name returns false.
    EXPECT_TRUE(none.storeAdditionalAttributes(&transient, "extra"));
    EXPECT_FALSE(none.contains("extra"));
    EXPECT_FALSE(none.restoreAdditionalAttributes(&transient, "extra"));
    FAttributeList::copyFrom(&transient, nullptr);
}

TEST(FAttributesTest, AdditionalAttributesOfIdentifierListsAreNamedByTheIdBytes)
{
    CmOrderedArray* source = nullptr;
    // The name is made from the identifier's bytes starting at the lowest: 0x61, 0x62, 0x63, 0x64
    // are a, b, c, d.
    FAttributeList::setInt(&source, 0x64636261u, 7);  // "abcd"
    FAttributes set;
    set.storeAdditionalAttributes(&source, "ids");
    EXPECT_EQ(set.getMember("ids")->getInt64("abcd"), 7);
    CmOrderedArray* target = nullptr;
    // The last argument turns the names back into identifiers, so the attribute can be found by
    // number again.
    EXPECT_TRUE(set.restoreAdditionalAttributes(&target, "ids", false, true));
    ASSERT_NE(FAttributeList::find(&target, 0x64636261u), nullptr);
    EXPECT_EQ(FAttributeList::find(&target, 0x64636261u)->getInt(), 7);
    FAttributeList::copyFrom(&source, nullptr);
    FAttributeList::copyFrom(&target, nullptr);
}
