/*
 * Checks how port keys compare, how copies of a key share the object set on it, how a system name
 * is cut from a port id, how unknowns are cast by class name, and the words at both ends of the
 * shared table. String comparison depends on one global case mode, which the tests change, so the
 * fixture resets it after each of them. Objects are followed through their reference counts, with
 * the test holding one reference of its own.
 */
#include "app/PPortKey.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/PSharedWords.h"
#include "core/CmString.h"
#include "devices/PMidiInput.h"

namespace {

// The global default case mode, put back after each test.
class PPortKeyTest : public ::testing::Test
{
protected:
    // Needed because the equality table ends with its case-insensitive row: without this, mode 0
    // would stay on for later tests in the process.
    void TearDown() override { FTypes::String::setCaseSensitivity(1); }
};

struct EqualityCase
{
    const char* what;
    PPortKey a;
    PPortKey b;
    bool caseInsensitive;
    bool equal;
};

TEST_F(PPortKeyTest, EqualityFollowsKindAndNames)
{
    // An index takes no part in equality (1 equals 7), but the kind does, and an empty key equals
    // nothing, not even itself.
    const EqualityCase cases[] = {
        {"kind 3, same names", PPortKey("Bus", "Keys"), PPortKey("Bus", "Keys"), false, true},
        {"kind 1, other index", PPortKey("Keys", 1), PPortKey("Keys", 7), false, true},
        {"kind 0", PPortKey("Keys"), PPortKey("Keys"), false, true},
        {"kinds 0 and 1, index 0", PPortKey("Keys"), PPortKey("Keys", 0), false, false},
        {"two empty keys", PPortKey(), PPortKey(), false, false},
        {"other port name", PPortKey("Bus", "Keys"), PPortKey("Bus", "Pads"), false, false},
        {"other device name", PPortKey("Bus", "Keys"), PPortKey("Hub", "Keys"), false, false},
        {"case differs, case-sensitive", PPortKey("Bus", "Keys"), PPortKey("bus", "KEYS"), false, false},
        {"case differs, case-insensitive", PPortKey("Bus", "Keys"), PPortKey("bus", "KEYS"), true, true},
    };
    for (const EqualityCase& c : cases) {
        // The keys were all built before this call, so the last row can only match if the mode is
        // read when == runs.
        FTypes::String::setCaseSensitivity(c.caseInsensitive ? 0 : 1);
        EXPECT_EQ(c.equal, c.a == c.b) << c.what;
    }
}

TEST_F(PPortKeyTest, ConstructorsFillTheirKind)
{
    const PPortKey none;
    EXPECT_EQ(PPortKey::kNone, none.kind);
    EXPECT_FALSE(none == none);
    const PPortKey indexed("Keys", 3);
    EXPECT_EQ(PPortKey::kNameAndIndex, indexed.kind);
    EXPECT_STREQ("Keys", indexed.firstName.text());
    EXPECT_EQ(3, indexed.index);
    // A null name still gives a key of kind kName, with empty text, not kNone.
    const PPortKey named(nullptr);
    EXPECT_EQ(PPortKey::kName, named.kind);
    EXPECT_TRUE(named.firstName.isEmpty());
    EXPECT_EQ(nullptr, named.getObject());
}

TEST_F(PPortKeyTest, ObjectsAreHeldByEveryCopy)
{
    // Counts run 1 from new, 2 with the first key, 3 with its copy, and back to 2 once reset()
    // destroys the first.
    auto* object = new CmString("held");
    std::optional<PPortKey> first(std::in_place, "Bus", "Keys");
    first->setObject(object);
    EXPECT_EQ(2, object->getRefCount());
    PPortKey copy(*first);
    EXPECT_EQ(object, copy.getObject());
    EXPECT_EQ(3, object->getRefCount());
    first.reset();
    EXPECT_EQ(2, object->getRefCount());

    // Self-assignment and setting the same object keep the reference.
    PPortKey& alias = copy;
    copy = alias;
    copy.setObject(object);
    EXPECT_EQ(2, object->getRefCount());

    PPortKey other;
    other = copy;
    EXPECT_EQ(3, object->getRefCount());
    EXPECT_EQ(PPortKey::kDeviceAndPort, other.kind);
    // Assigning an empty key must let go of the object held before: 3 falls to 2.
    other = PPortKey();
    EXPECT_EQ(nullptr, other.getObject());
    EXPECT_EQ(2, object->getRefCount());
    copy.setObject(nullptr);
    EXPECT_EQ(1, object->getRefCount());
    object->release();
}

TEST_F(PPortKeyTest, SystemNameIsTakenAfterTheLastBar)
{
    struct Case
    {
        const char* id;
        const char* name;  // null: no name
    };
    // Two bars are the minimum, and the text after the last must not be empty.
    const Case cases[] = {
        {"I|Bus|Keys", "Keys"},  {"O|a|b|c", "c"}, {"||Keys", "Keys"}, {"I|Keys", nullptr},
        {"Keys", nullptr},       {"I|Bus|", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a failed call leaves the output alone.
        FString out("unchanged");
        EXPECT_EQ(c.name != nullptr, getPortIdSystemName(FString(c.id), out)) << c.id;
        EXPECT_STREQ(c.name ? c.name : "unchanged", out.text()) << c.id;
    }
}

TEST_F(PPortKeyTest, UnknownsCastByClassName)
{
    auto* port = new PMidiInput(nullptr, "In", "system", nullptr, 0);
    FUnknown* unknown = static_cast<IPort*>(port);  // the face a component holds
    EXPECT_EQ(port, castUnknownToClass(unknown, "PPort"));
    EXPECT_EQ(port, castUnknownToClass(unknown, "PMidiInput"));
    EXPECT_EQ(nullptr, castUnknownToClass(unknown, "PDevice"));
    EXPECT_EQ(nullptr, castUnknownToClass(nullptr, "PPort"));
    // The successful casts added no reference, so their results are not to be released.
    EXPECT_EQ(1, port->getRefCount());
    port->release();
}

TEST_F(PPortKeyTest, SharedWordsKeepTheirOrder)
{
    EXPECT_STREQ("Add", kSharedWords[0].getEnglish());
    EXPECT_STREQ("Transport", kSharedWords[kSharedWordCount - 1].getEnglish());
    EXPECT_STREQ("Name", kTextName.getEnglish());
    EXPECT_STREQ("Undo", kTextUndo.getEnglish());
    EXPECT_FALSE(kTextName.isTranslated());
}

}  // namespace
