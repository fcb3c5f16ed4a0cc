/*
 * Checks attribute values and the lists that hold them, from a single value up to a copied list
 * object. A value keeps its kind, ownership and marks in one flags word, compared here as exact
 * numbers: 0x01 int, 0x02 object, 0x04 float, 0x08 text, 0x10 shared or borrowed, 0x20 owned, 0x40
 * transient, 0x80 no-copy, 0x100 interface, 0x200 pointer. The list functions take the address of
 * a list pointer, create the list on the first set and replace the value of a name or id already
 * there. Reference counts and TestElement::alive show who holds an object.
 */
#include "archive/FAttributeList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "archive/FAttributeValue.h"
#include "archive/FStringIDAttribute.h"
#include "containers/CmArray.h"
#include "containers/CmOrderedArray.h"
#include "containers/TestElement.h"
#include "core/CmString.h"

namespace {

// Exposes the owned text so a test can see it replaced in place.
class InspectableValue : public FAttributeValue
{
public:
    using FAttributeValue::FAttributeValue;
    using FAttributeValue::ownedText;
};

// Reads the names in stored order; a null list gives an empty vector. The cast is unchecked, so
// the list must hold FStringIDAttribute entries, not entries keyed by id.
std::vector<std::string> namesOf(const CmOrderedArray* list)
{
    std::vector<std::string> names;
    for (int32 i = 0; list && i < list->getCount(); ++i)
        names.push_back(static_cast<FStringIDAttribute*>(list->at(i))->getName().text());
    return names;
}

// Owns the list pointer the way a message does.
struct FAttributeListTest : ::testing::Test
{
    // Copying from a null source deletes the list and sets the pointer to null.
    ~FAttributeListTest() override { FAttributeList::copyFrom(&list, nullptr); }
    CmOrderedArray* list = nullptr;
};

}  // namespace

TEST(FAttributeValueTest, GettersConvertTextsButNeverNumbers)
{
    // Starts with the test's one reference. The shared value adds one and drops it when its loop
    // pass ends, so the count is back at 1 below.
    CmString* text = new CmString("3.5");
    int pointee = 0;
    struct Case
    {
        const char* what;
        std::function<void(FAttributeValue&)> set;
        // Parsing stops at the first character that does not fit: "12abc" gives 12, and "3.5"
        // gives 3 as an integer but 3.5 as a float. A stored float or int gives 0 when asked for
        // the other.
        int64 asInt;
        double asFloat;
        const char* asString;  // null: no text form
    } cases[] = {
        {"owned text with a tail", [](FAttributeValue& v) { v.setString("12abc"); }, 12, 12.0, "12abc"},
        {"borrowed text", [](FAttributeValue& v) { v.setString("-42", true); }, -42, -42.0, "-42"},
        {"text that is no number", [](FAttributeValue& v) { v.setString("abc"); }, 0, 0.0, "abc"},
        {"CmString object", [&](FAttributeValue& v) { v.setObject(text, FAttributeValue::kShared); }, 3, 3.5, "3.5"},
        {"float", [](FAttributeValue& v) { v.setFloat(2.5); }, 0, 2.5, nullptr},
        {"int", [](FAttributeValue& v) { v.setInt(7); }, 7, 0.0, nullptr},
        {"pointer", [&](FAttributeValue& v) { v.setPointer(&pointee); }, 0, 0.0, nullptr},
        {"empty", [](FAttributeValue&) {}, 0, 0.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FAttributeValue value;
        c.set(value);
        EXPECT_EQ(value.getInt(), c.asInt);
        EXPECT_DOUBLE_EQ(value.getFloat(), c.asFloat);
        if (c.asString)
            EXPECT_STREQ(value.getString(), c.asString);
        else
            EXPECT_EQ(value.getString(), nullptr);
    }
    EXPECT_EQ(text->getRefCount(), 1);
    text->release();
}

TEST(FAttributeValueTest, KindBitsFollowTheSetterAndMarksSurviveEveryChange)
{
    TestElement element;
    int pointee = 0;
    struct Case
    {
        int32 marks;
        std::function<void(FAttributeValue&)> set;
        // Kind bits plus marks: marks 3 become 0xC0, and a copied text adds 0x08, giving 0xC8. A
        // borrowed text adds 0x10 as well, hence 0x18 without marks.
        uint16 flags;
    } cases[] = {
        {1, [](FAttributeValue& v) { v.setInt(1); }, 0x41},
        {2, [](FAttributeValue& v) { v.setFloat(1.0); }, 0x84},
        {3, [](FAttributeValue& v) { v.setString("x"); }, 0xC8},
        {0, [](FAttributeValue& v) { v.setString("x", true); }, 0x18},
        {0, [&](FAttributeValue& v) { v.setObject(&element, 0); }, 0x02},
        {0, [&](FAttributeValue& v) { v.setInterface(&element, 0); }, 0x140},
        {2, [&](FAttributeValue& v) { v.setInterface(&element, 0); }, 0x1C0},
        {0, [&](FAttributeValue& v) { v.setPointer(&pointee); }, 0x200},
        // An interface value's transient mark stays once the value changes.
        {0, [&](FAttributeValue& v) { v.setInterface(&element, 0); v.setInt(3); }, 0x41},
    };
    for (const Case& c : cases) {
        FAttributeValue value(c.marks);
        c.set(value);
        EXPECT_EQ(value.getFlags(), c.flags) << "marks " << c.marks;
    }
}

TEST(FAttributeValueTest, ObjectOwnershipDecidesTheReferences)
{
    // The count starts at 1, the test's own reference: shared adds one, plain adds none, and
    // leaving the block drops the one from shared.
    auto* object = new TestElement(1);
    {
        FAttributeValue shared;
        shared.setObject(object, FAttributeValue::kShared);
        EXPECT_EQ(object->getRefCount(), 2);

        FAttributeValue plain;
        plain.setObject(object, 0);
        EXPECT_EQ(object->getRefCount(), 2);
    }
    EXPECT_EQ(object->getRefCount(), 1);

    // Taken while object is alive, so the drop by one shows that setInt() destroyed it. The
    // pointer must not be used after that.
    const int aliveBefore = TestElement::alive;
    {
        FAttributeValue owning;
        owning.setObject(object, FAttributeValue::kOwned);  // the caller's reference passes
        owning.setInt(5);                                   // replacing releases it
        EXPECT_EQ(TestElement::alive, aliveBefore - 1);
    }
}

// Storing the held object again: a reference handed over with kOwned never
// stays behind. The value keeps the one it holds and drops the new one, or
// takes the new one over when it only pointed at the object.
TEST(FAttributeValueTest, TheSameObjectAgainLeavesNoReferenceBehind)
{
    using V = FAttributeValue;
    using Set = void (*)(V&, TestElement*, uint16);
    const Set object = [](V& v, TestElement* e, uint16 o) { v.setObject(e, o); };
    const Set face = [](V& v, TestElement* e, uint16 o) { v.setInterface(e, o); };
    // setInterface() adds the transient mark by itself, and an adopted interface shows the shared
    // bit rather than the owned one.
    constexpr uint16 kFace = V::kInterface | V::kTransient;
    struct Case
    {
        const char* what;
        Set set;
        uint16 first, again;
        // For "held, handed over" the count is 1 from the test, 2 once the value shares it, 3 with
        // the fresh reference, and 2 after the value drops the surplus one. "pointed at, handed
        // over" goes 1, 1, 2 and stays at 2, because the value keeps what it was handed.
        int32 countAfter;  // the value's references and the test's
        uint16 flags;
    } cases[] = {
        {"held, handed over", object, V::kShared, V::kOwned, 2, V::kShared | V::kObject},
        {"owned, handed over", object, V::kOwned, V::kOwned, 1, V::kOwned | V::kObject},
        {"pointed at, handed over", object, 0, V::kOwned, 2, V::kOwned | V::kObject},
        {"held, shared again", object, V::kShared, V::kShared, 2, V::kShared | V::kObject},
        {"pointed at, shared again", object, 0, V::kShared, 1, V::kObject},
        {"owned, pointed at again", object, V::kOwned, 0, 1, V::kOwned | V::kObject},
        {"interface held, handed over", face, V::kShared, V::kOwned, 2, V::kShared | kFace},
        {"interface adopted, handed over", face, V::kOwned, V::kOwned, 1, V::kShared | kFace},
        {"interface pointed at, handed over", face, 0, V::kOwned, 2, V::kShared | kFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int aliveBefore = TestElement::alive;
        auto* element = new TestElement(1);
        // With kOwned the creator's reference passes to the value.
        const bool testHolds = c.first != V::kOwned;
        {
            V value;
            c.set(value, element, c.first);
            if (c.again == V::kOwned)
                element->incRef();  // a fresh reference, handed over below
            c.set(value, element, c.again);
            EXPECT_EQ(element->getRefCount(), c.countAfter);
            EXPECT_EQ(value.getFlags(), c.flags);
        }
        // The value is gone by now. Where it took the creator's reference the element is already
        // destroyed, so only the other cases may touch it.
        if (testHolds) {
            EXPECT_EQ(element->getRefCount(), 1);
            element->release();
        }
        EXPECT_EQ(TestElement::alive, aliveBefore);
    }
}

TEST_F(FAttributeListTest, TheSameObjectHandedOverTwiceIsHeldOnce)
{
    const int aliveBefore = TestElement::alive;
    auto* element = new TestElement(1);
    ASSERT_TRUE(FAttributeList::setObject(&list, "held", element, 1));
    // A second reference to hand over. The entry already holds one, so the count goes 1, 2 and
    // back to 1, and remove() then destroys the element.
    element->incRef();
    ASSERT_TRUE(FAttributeList::setObject(&list, "held", element, 1));
    EXPECT_EQ(element->getRefCount(), 1);
    EXPECT_TRUE(FAttributeList::remove(&list, "held"));
    EXPECT_EQ(TestElement::alive, aliveBefore);
}

TEST(FAttributeValueTest, InterfaceWithSharedBitIsCountedWhileHeld)
{
    auto* object = new TestElement(1);
    {
        FAttributeValue value;
        // An interface set without the shared bit is not counted; with it the value takes a
        // reference. The value's own getObject() stays null for an interface, while
        // FAttributeList::getObject() does reach the object behind one.
        value.setInterface(object, FAttributeValue::kShared);
        EXPECT_EQ(object->getRefCount(), 2);
        EXPECT_EQ(value.getInterface(), static_cast<FUnknown*>(object));
        EXPECT_EQ(value.getObject(), nullptr);
    }
    EXPECT_EQ(object->getRefCount(), 1);
    object->release();
}

TEST(FAttributeValueTest, CopyingTextReplacesTheOwnedStringInPlace)
{
    InspectableValue value;
    value.setString("first");
    CmString* held = value.ownedText();
    ASSERT_NE(held, nullptr);
    // The CmString is kept and its content replaced, so a pointer to it stays good even when the
    // new text is longer.
    value.setString("second, and longer");
    EXPECT_EQ(value.ownedText(), held);
    EXPECT_STREQ(value.getString(), "second, and longer");

    char buffer[] = "changing";
    value.setString(buffer, true);
    EXPECT_EQ(value.getString(), buffer);  // borrowed: the same pointer
}

TEST(FAttributeValueTest, CopyClonesOwnedObjectsSharesCountedOnesAndCopiesText)
{
    const int aliveBefore = TestElement::alive;
    {
        // Mark 2 is the no-copy mark, 0x80. It matters when a list is copied: copying the value
        // itself still works and carries the mark along.
        FAttributeValue owning(2);
        owning.setObject(new TestElement(4), FAttributeValue::kOwned);
        FAttributeValue copy(owning);
        EXPECT_NE(copy.getObject(), owning.getObject());
        EXPECT_EQ(TestElement::of(copy.getObject())->key, 4);
        EXPECT_EQ(copy.getFlags(), 0xA2);  // owned object plus the source's marks
        EXPECT_EQ(TestElement::alive, aliveBefore + 2);
    }
    EXPECT_EQ(TestElement::alive, aliveBefore);

    // Declared before the values that share it, so it is destroyed after them. The count runs 1, 2
    // with shared, 3 with the copy, then back down.
    TestElement element;
    FAttributeValue shared;
    shared.setObject(&element, FAttributeValue::kShared);
    {
        FAttributeValue copy(shared);
        EXPECT_EQ(copy.getObject(), &element);
        EXPECT_EQ(element.getRefCount(), 3);
    }
    EXPECT_EQ(element.getRefCount(), 2);
    shared.clear();
    EXPECT_EQ(element.getRefCount(), 1);

    FAttributeValue text;
    text.setString("words");
    FAttributeValue textCopy(text);
    // Changes the source after the copy; if both used one string, textCopy would show the new
    // text.
    text.setString("changed");
    EXPECT_STREQ(textCopy.getString(), "words");
}

TEST(FAttributeValueTest, ClearKeepsTheFlagsAndDetachHandsTheReferenceOver)
{
    auto* object = new TestElement(1);
    FAttributeValue value;
    value.setObject(object, FAttributeValue::kShared);
    // Detaching empties the value without dropping its reference, so the test now owes two
    // releases: one just below and one at the end.
    EXPECT_EQ(value.detachObject(), object);
    EXPECT_EQ(value.getObject(), nullptr);
    EXPECT_EQ(object->getRefCount(), 2);  // the value's reference is now ours
    object->release();

    value.setInt(9);
    value.clear();
    // clear() drops the content but not the kind, so the value is still an int and reads 0.
    EXPECT_EQ(value.getFlags(), FAttributeValue::kInt);
    EXPECT_EQ(value.getInt(), 0);
    EXPECT_EQ(value.detachObject(), nullptr);
    object->release();
}

TEST(FStringIDAttributeTest, OrdersByNameCaseSensitivelyWithEmptyNamesLast)
{
    CmOrderedArray array;
    array.setOwnership(CmContainer::kOwned);
    // Added in the reverse of the expected order. Upper case comes first because 'B' (0x42) is
    // below 'a' (0x61).
    for (const char* name : {"", "a", "B"})
        array.add(new FStringIDAttribute(name));
    EXPECT_EQ(namesOf(&array), (std::vector<std::string>{"B", "a", ""}));

    FStringIDAttribute upper("Name"), lower("name"), same("Name");
    EXPECT_TRUE(upper.isEqual(&same));
    EXPECT_FALSE(upper.isEqual(&lower));
    EXPECT_LT(upper.compare(&lower), 0);
}

TEST_F(FAttributeListTest, SettersCreateTheListAndKeepOneEntryPerNameInOrder)
{
    // The list pointer is still null here, and a lookup through it simply finds nothing.
    EXPECT_EQ(FAttributeList::find(&list, "x"), nullptr);
    EXPECT_TRUE(FAttributeList::setInt(&list, "m", 1));
    EXPECT_TRUE(FAttributeList::setString(&list, "b", "text"));
    EXPECT_TRUE(FAttributeList::setFloat(&list, "x", 0.5));
    EXPECT_TRUE(FAttributeList::setInt(&list, "b", 2));  // replaces the text
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"b", "m", "x"}));
    EXPECT_EQ(FAttributeList::find(&list, "b")->getFlags(), FAttributeValue::kInt);
    EXPECT_EQ(FAttributeList::indexOf(&list, "x"), 2);
    EXPECT_EQ(FAttributeList::indexOf(&list, "X"), -1);
    EXPECT_FALSE(FAttributeList::setInt(&list, nullptr, 1));
    EXPECT_EQ(FAttributeList::find(&list, nullptr), nullptr);

    // Many names land in order and are all found again.
    for (int i = 99; i >= 0; --i)
        FAttributeList::setInt(&list, ("n" + std::to_string(i)).c_str(), i);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(FAttributeList::find(&list, ("n" + std::to_string(i)).c_str())->getInt(), i);
    EXPECT_TRUE(FAttributeList::remove(&list, "n50"));
    EXPECT_FALSE(FAttributeList::remove(&list, "n50"));
}

TEST_F(FAttributeListTest, PointerEntriesAreAlwaysTransient)
{
    int pointee = 0;
    FAttributeList::setInt(&list, "p", 1);  // an entry made for another kind
    FAttributeList::setPointer(&list, "p", &pointee);
    FAttributeList::setPointer(&list, "q", &pointee);
    for (const char* name : {"p", "q"}) {
        // 0x200 for the pointer and 0x40 for the transient mark. "p" shows that replacing an int
        // that had no mark adds it too.
        EXPECT_EQ(FAttributeList::find(&list, name)->getFlags(), 0x240) << name;
        EXPECT_EQ(FAttributeList::find(&list, name)->getPointer(), &pointee);
    }
}

TEST_F(FAttributeListTest, SetObjectTakesByKindAndNullRemoves)
{
    const int aliveBefore = TestElement::alive;
    auto* object = new TestElement(1);
    FAttributeList::setObject(&list, "shared", object, 2);
    // Kind 2 shares, 0 only points and 1 hands over. The count goes 1, 2, 2, stays 2 as "owned"
    // takes the test's reference, and falls to 1 when "shared" is removed.
    FAttributeList::setObject(&list, "plain", object, 0);
    EXPECT_EQ(object->getRefCount(), 2);
    FAttributeList::setObject(&list, "owned", object, 1);  // our reference passes
    EXPECT_TRUE(FAttributeList::setObject(&list, "shared", nullptr, 2));
    EXPECT_EQ(FAttributeList::find(&list, "shared"), nullptr);
    EXPECT_EQ(object->getRefCount(), 1);
    // The uncounted entry goes first, so it never points at an object that removing "owned" has
    // destroyed.
    FAttributeList::remove(&list, "plain");
    FAttributeList::remove(&list, "owned");
    EXPECT_EQ(TestElement::alive, aliveBefore);

    // A refused set still takes over an owned reference.
    EXPECT_FALSE(FAttributeList::setObject(&list, nullptr, new TestElement(2), 1));
    EXPECT_EQ(TestElement::alive, aliveBefore);
}

TEST_F(FAttributeListTest, CopyFromClonesAllButNoCopyEntriesAndNullDeletes)
{
    FAttributeList::setInt(&list, "kept", 1);
    FAttributeList::setString(&list, "private", "x", false, 2);  // no-copy mark
    FAttributeList::setFloat(&list, "transient", 1.5, 1);
    CmOrderedArray* copy = nullptr;
    // Gives the target an entry of its own, which is gone afterwards: copying replaces the whole
    // list and does not merge.
    FAttributeList::setInt(&copy, "stale", 0);
    FAttributeList::copyFrom(&copy, list);
    EXPECT_EQ(namesOf(copy), (std::vector<std::string>{"kept", "transient"}));
    FAttributeList::setInt(&copy, "kept", 2);
    EXPECT_EQ(FAttributeList::find(&list, "kept")->getInt(), 1);

    FAttributeList::copyFrom(&copy, copy);  // onto itself: unchanged
    EXPECT_EQ(namesOf(copy).size(), 2u);
    FAttributeList::copyFrom(&copy, nullptr);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(FAttributeListTest, NullObjectMakesTheListButNoEntryAndInterfacesTakeByKind)
{
    // Null asks for removal, which succeeds even with nothing to remove, but the list has been
    // created by then.
    EXPECT_TRUE(FAttributeList::setObject(&list, "absent", nullptr, 2));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEmpty());

    TestElement element;
    struct Case
    {
        int32 kind;
        // Leaves out the extra addRef() made for kind 1. That case also reaches 2: one reference
        // of the stack object and one taken over by the entry.
        int32 referencesWhileHeld;
        uint16 flags;
    } cases[] = {{0, 1, 0x140}, {1, 1, 0x150}, {2, 2, 0x150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.kind == 1)
            element.addRef();  // the reference the entry takes over
        FAttributeList::setUnknown(&list, "i", &element, c.kind);
        EXPECT_EQ(FAttributeList::find(&list, "i")->getFlags(), c.flags);
        EXPECT_EQ(element.getRefCount(), c.referencesWhileHeld + (c.kind == 1 ? 1 : 0));
        // The framework object behind the interface, checked against a class.
        EXPECT_EQ(FAttributeList::getObject(&list, "i"), &element);
        EXPECT_EQ(FAttributeList::getObject(&list, "i", "CmString"), nullptr);
        // Removes the entry before the next kind is tried and, above all, before element leaves
        // the stack: the fixture deletes its list later and would then release a counted entry.
        FAttributeList::setUnknown(&list, "i", nullptr, 0);
        EXPECT_EQ(element.getRefCount(), 1);
    }
}

TEST_F(FAttributeListTest, PointerFlagAddsTheNoCopyMark)
{
    int pointee = 0;
    FAttributeList::setPointer(&list, "plain", &pointee, 0);
    // The flag 2 adds 0x80 to the 0x240 of a plain pointer entry, giving 0x2C0.
    FAttributeList::setPointer(&list, "private", &pointee, 2);
    EXPECT_EQ(FAttributeList::find(&list, "plain")->getFlags(), 0x240);
    EXPECT_EQ(FAttributeList::find(&list, "private")->getFlags(), 0x2C0);
}

TEST(FAttributeListKindsTest, InsertionListKeepsOrderAndIdListSortsUnsigned)
{
    // With a CmArray new entries go to the end, so b, a, c stays as added, and setting "a" again
    // keeps its position and the count of 3.
    CmArray* named = nullptr;
    for (const char* name : {"b", "a", "c"})
        FAttributeList::setFloat(&named, name, 1.0);
    FAttributeList::setString(&named, "a", "again");  // replaced in place
    ASSERT_EQ(named->getCount(), 3);
    const char* expected[] = {"b", "a", "c"};
    for (int32 i = 0; i < 3; ++i)
        EXPECT_STREQ(static_cast<FStringIDAttribute*>(named->at(i))->getName().text(), expected[i]);
    EXPECT_STREQ(FAttributeList::find(&named, "a")->getString(), "again");
    auto* object = new TestElement(5);
    FAttributeList::setObject(&named, "o", object, 1);
    EXPECT_EQ(FAttributeList::getObject(&named, "o", "TestElement"), object);
    EXPECT_EQ(FAttributeList::getObject(&named, "a"), nullptr);  // not an object
    named->release();

    CmOrderedArray* keyed = nullptr;
    // Compared as signed numbers, 0x80000000 and 0xFFFFFFFF would be negative and come first; the
    // expected order puts them last. The id also serves as the stored value.
    for (uint32 id : {0x80000000u, 0x7FFFFFFFu, 1u, 0xFFFFFFFFu})
        FAttributeList::setInt(&keyed, id, id);
    FAttributeList::setString(&keyed, 1u, "one");
    const uint32 order[] = {1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    for (int32 i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<FIntIDAttribute*>(keyed->at(i))->getID(), order[i]);
    EXPECT_STREQ(FAttributeList::find(&keyed, 1u)->getString(), "one");
    EXPECT_EQ(FAttributeList::find(&keyed, 2u), nullptr);
    keyed->release();
}

TEST(FAttributeListKindsTest, ListObjectCopiesAllButNoCopyEntriesAndReleasesOnDestruction)
{
    const int aliveBefore = TestElement::alive;
    {
        FAttributeList original;
        // Kind 1 hands the new object over; the last argument, 2, marks the entry as no-copy.
        FAttributeList::setObject(original.cell(), "x", new TestElement(1), 1, 2);  // no-copy
        FAttributeList::setObject(original.cell(), "y", new TestElement(2), 1);
        FAttributeList copy(original);
        EXPECT_EQ(FAttributeList::find(copy.cell(), "x"), nullptr);
        CmObject* cloned = FAttributeList::getObject(copy.cell(), "y");
        ASSERT_NE(cloned, nullptr);
        EXPECT_NE(cloned, FAttributeList::getObject(original.cell(), "y"));  // owned objects are cloned
        // Three objects: x, y and the clone of y. The no-copy x was not cloned.
        EXPECT_EQ(TestElement::alive, aliveBefore + 3);

        FAttributeList empty;
        FAttributeList emptyCopy(empty);
        EXPECT_TRUE(emptyCopy.isEmpty());
        // Copying a list object whose list was never created creates none.
        EXPECT_EQ(*emptyCopy.cell(), nullptr);
    }
    EXPECT_EQ(TestElement::alive, aliveBefore);
}
