/*
 * Exercises two archive records: one that holds an id, a class name and the pending attributes of
 * an object, and one that leads to such a record by id. The object is built on the first request:
 * its class is found by name, it restores itself from the pending set, and the set is gone
 * afterwards whether the build worked or not. Later requests answer from that first outcome. The
 * test class counts its restores in a static that is not reset, so tests compare it with a value
 * taken beforehand.
 */
#include "archive/FXmlObject.h"

#include <gtest/gtest.h>

#include "archive/FAttributes.h"
#include "core/CmString.h"

namespace {

// Restores from "v" and refuses without it; counts its restores.
class XmlTestValue : public CmObject
{
    CM_REGISTERED_CLASS(XmlTestValue, CmObject)

public:
    bool restoreAttributes(FAttributes& attributes) override
    {
        // Counted before anything can refuse, so a failed restore shows up too.
        ++restores;
        // The way back to its own instance, if the attributes hold one.
        if (CmObject* self = attributes.getObject("self")) {
            sawItself = true;
            // The lookup in the attributes hands out a reference that must be given back, unlike
            // FXmlInstance::getObject, which lends its pointer.
            self->release();
        }
        // The result of the lookup is the verdict: without "v" the restore answers false and the
        // build is given up.
        return attributes.getInt("v", value);
    }

    int32 value = 0;
    bool sawItself = false;
    static inline int restores = 0;
};

// Makes the class known by its name, which is what an FXmlInstance has to build from.
CM_REGISTER_CLASS(XmlTestValue, CmObject, 0);

CmObject* XmlTestValue::clone() const
{
    return new XmlTestValue(*this);
}

// The set goes to an FXmlInstance, which takes it over; the tests do not release it themselves.
FAttributes* pendingWith(int64 v)
{
    auto* set = new FAttributes;
    set->setInt("v", v);
    return set;
}

}  // namespace

TEST(FXmlObjectTest, RecordsCompareByIdAndOrderByItsLow32Bits)
{
    FXmlReference low(0x1'0000'0005LL);
    FXmlReference high(0x2'0000'0005LL);
    FXmlReference same(0x1'0000'0005LL);
    FXmlReference other(0x7);
    // Both low words are 5, so the order sees a tie, while isEqual looks at the whole id. Against
    // 7 the same low word gives 5 < 7, although the full id is far larger.
    EXPECT_EQ(low.compare(&high), 0);
    EXPECT_FALSE(low.isEqual(&high));
    EXPECT_TRUE(low.isEqual(&same));
    EXPECT_LT(low.compare(&other), 0);
    EXPECT_GT(other.compare(&low), 0);
    // Far apart low words must not wrap around into the wrong order.
    FXmlReference smallest(static_cast<int64>(0x80000000u));  // INT32_MIN
    // Subtracting the low words in 32 bits would give INT32_MIN - INT32_MAX, which wraps to 1 and
    // would put the smallest last.
    FXmlReference largest(0x7FFFFFFF);
    EXPECT_LT(smallest.compare(&largest), 0);
    EXPECT_GT(largest.compare(&smallest), 0);
    CmString text;
    EXPECT_FALSE(low.isEqual(&text));
    EXPECT_EQ(FXmlReference(0x35).hash(10), 3u);  // (0x35 >> 4) % 10
    // The shift must be unsigned: it gives 2^60 - 1, which leaves 0 modulo 7. A signed shift would
    // keep -1 and end in another bucket.
    EXPECT_EQ(FXmlReference(-16).hash(7), static_cast<uint32>((static_cast<uint64>(-16) >> 4) % 7));
    // A table size of zero answers 0 instead of dividing by it.
    EXPECT_EQ(low.hash(0), 0u);
}

TEST(FXmlObjectTest, AnInstanceIsBuiltOnceAndSharedByItsReferences)
{
    const int restoresBefore = XmlTestValue::restores;
    auto* instance = new FXmlInstance(9, pendingWith(42), "XmlTestValue");
    EXPECT_TRUE(instance->isKindOf("FXmlObject"));
    EXPECT_STREQ(instance->getObjectClassName().text(), "XmlTestValue");
    ASSERT_NE(instance->getPendingAttributes(), nullptr);
    EXPECT_EQ(instance->getAttributes(), instance->getPendingAttributes());

    FXmlReference reference(9);
    EXPECT_EQ(reference.getObject(), nullptr);  // unresolved
    EXPECT_EQ(reference.getPendingAttributes(), nullptr);
    reference.resolve(instance);
    // One count is the test's from new, the other was added by resolve.
    EXPECT_EQ(instance->getRefCount(), 2);
    EXPECT_EQ(reference.getPendingAttributes(), instance->getPendingAttributes());

    CmObject* built = reference.getObject();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(static_cast<XmlTestValue*>(built)->value, 42);
    EXPECT_EQ(instance->getObject(), built);
    EXPECT_EQ(instance->getPendingAttributes(), nullptr);
    EXPECT_EQ(XmlTestValue::restores, restoresBefore + 1);
    EXPECT_EQ(built->getRefCount(), 1);  // the instance's only: getObject lends

    auto* copy = static_cast<FXmlReference*>(reference.clone());
    EXPECT_EQ(copy->getInstance(), instance);
    // The clone shares the instance rather than copying it: test, reference and copy hold one
    // count apiece.
    EXPECT_EQ(instance->getRefCount(), 3);
    copy->release();
    instance->release();
    EXPECT_EQ(reference.getObject(), built);  // the reference keeps it alive
}

TEST(FXmlObjectTest, AnInstanceThatCannotBeBuiltStaysEmpty)
{
    struct Case
    {
        const char* what;
        const char* className;
        // Each case needs a set of its own, because the instance built from it uses it up.
        FAttributes* pending;
    } cases[] = {
        {"unknown class", "NoSuchClassAnywhere", pendingWith(1)},
        {"refused restore", "XmlTestValue", new FAttributes},
        {"no class name", "", pendingWith(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int restoresBefore = XmlTestValue::restores;
        auto* instance = new FXmlInstance(1, c.pending, c.className);
        EXPECT_EQ(instance->getObject(), nullptr);
        EXPECT_EQ(instance->getPendingAttributes(), nullptr);
        EXPECT_EQ(instance->getObject(), nullptr);  // not retried
        // A case may fail before there is an object to restore, hence at most one; two would mean
        // that the second getObject built again.
        EXPECT_LE(XmlTestValue::restores, restoresBefore + 1);
        instance->release();
    }
}

TEST(FXmlObjectTest, AnInstanceWhoseAttributesLeadBackToItselfIsBuiltOnce)
{
    auto* pending = pendingWith(5);
    auto* instance = new FXmlInstance(77, pending, "XmlTestValue");
    auto* back = new FXmlReference(77);
    // Closes a ring: the instance keeps the set, the set will keep the reference, and the
    // reference counts on the instance.
    back->resolve(instance);
    pending->setObject("self", back, true);
    const int restoresBefore = XmlTestValue::restores;

    CmObject* built = instance->getObject();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(XmlTestValue::restores, restoresBefore + 1);
    // The nested request arrives while the outer build is still running. It gets null instead of
    // starting a second build, which would recurse without end.
    EXPECT_FALSE(static_cast<XmlTestValue*>(built)->sawItself);  // null while being built
    instance->release();  // the pending set went with the build, and the cycle with it
}

TEST(FXmlObjectTest, CloneOfAnInstanceKeepsIdClassAndAttributes)
{
    auto* instance = new FXmlInstance(3, pendingWith(8), "XmlTestValue");
    auto* copy = static_cast<FXmlInstance*>(instance->clone());
    EXPECT_TRUE(copy->isEqual(instance));
    // The pending set is copied, so building the copy cannot use up the original's attributes.
    EXPECT_NE(copy->getPendingAttributes(), instance->getPendingAttributes());
    CmObject* built = copy->getObject();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(static_cast<XmlTestValue*>(built)->value, 8);
    EXPECT_NE(instance->getPendingAttributes(), nullptr);  // the original is still pending

    instance->getObject();
    auto* builtCopy = static_cast<FXmlInstance*>(instance->clone());
    EXPECT_EQ(builtCopy->getObject(), instance->getObject());  // shared once built
    // One count for the original instance and one for its clone; the first copy built an object of
    // its own.
    EXPECT_EQ(instance->getObject()->getRefCount(), 2);
    builtCopy->release();
    copy->release();
    instance->release();
}
