/*
 * Pins down the bytes an archive writes and how it reads them back or refuses them. Many tests
 * build the expected stream by hand with small put helpers, compare it with what an FSimpleArchive
 * wrote to memory, and feed the same bytes to a SimpleReader. Small probe classes let a test
 * choose values, children and refusal. Numbering runs through it: classes and remembered objects
 * take numbers from one sequence starting at 1, and later tags refer back to those numbers. The
 * last tests send framework objects down the same path.
 */
#include "io/FSimpleArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "io/FMemoryStream.h"
#include "io/FUrl.h"

using namespace archivetest;

namespace {

// An object whose form the tests control: int32 value (a negative one makes
// its reader refuse), then a child object through the archive (remembered
// unless rememberChild is off). It records the version it saw while reading.
class SimpleProbe : public CmObject
{
    // The class body declares no clone(), yet one is defined for it further down, so the
    // declaration comes from this macro.
    CM_REGISTERED_CLASS(SimpleProbe, CmObject)

public:
    // Both constructors count up and the destructor counts down, so a test that compares alive
    // before and after a read sees a leaked or lost probe.
    SimpleProbe() { ++alive; }
    // Takes over the caller's reference to the child without adding one. A child given to two
    // probes therefore needs one addRef() before the second probe is built.
    explicit SimpleProbe(int32 v, CmObject* ownedChild = nullptr) : value(v), child(ownedChild) { ++alive; }
    ~SimpleProbe() override
    {
        // Gives back the one reference held through child. A probe that points at itself must have
        // child cleared before it is released, or this would release it a second time.
        if (child)
            child->release();
        --alive;
    }

    // Writes value first and the child second; readArchive() has to take them in the same order.
    // The child goes through the archive rather than the stream, so it can become a
    // back-reference.
    bool writeArchive(FArchive& archive) override
    {
        archive.getStream()->writeInt32(value);
        archive.writeObject(child, rememberChild);
        return archive.getError() == FArchive::kNoError;
    }
    bool readArchive(FArchive& archive) override
    {
        // Sampled before the child is read, because a child brings the stored version of its own
        // class.
        versionSeen = archive.getVersion();
        archive.getStream()->readInt32(value);
        // The child is read even when value is negative, so a refused probe has still consumed its
        // whole form and the stream stands at the next entry. The reference returned here is the
        // one the destructor releases.
        child = archive.readObject(nullptr, rememberChild);
        return value >= 0 && archive.getError() == FArchive::kNoError;
    }

    static int32 alive;
    int32 value = 0;
    CmObject* child = nullptr;
    // When off, the child is written in full each time and takes no number of its own, though its
    // class still does.
    bool rememberChild = true;
    // Stays -1 until a read has happened; stored versions are 16-bit unsigned values, so -1 cannot
    // be one of them.
    int32 versionSeen = -1;
};
int32 SimpleProbe::alive = 0;

// A second class, stored with class version 2, whose form is one int16.
class SimpleLeaf : public CmObject
{
    CM_REGISTERED_CLASS(SimpleLeaf, CmObject)

public:
    bool writeArchive(FArchive& archive) override { return archive.getStream()->writeInt16(value); }
    bool readArchive(FArchive& archive) override
    {
        versionSeen = archive.getVersion();
        return archive.getStream()->readInt16(value);
    }

    int16 value = 7;
    int32 versionSeen = -1;
};

// A registered class without a create function.
class SimpleAbstract : public CmObject
{
    CM_REGISTERED_CLASS(SimpleAbstract, CmObject)
};

CmObject* SimpleProbe::clone() const
{
    // The copy gets the value but no child, so no reference has to be shared between the two
    // probes.
    return new SimpleProbe(value);
}
CmObject* SimpleLeaf::clone() const
{
    return new SimpleLeaf;
}
[[maybe_unused]] CmObject* SimpleAbstract::clone() const
{
    return nullptr;
}

// The last argument is the class version, which the writer stores after the class name: 0 for the
// probe and 2 for the leaf, as the expected streams below spell out.
CM_REGISTER_CLASS(SimpleProbe, CmObject, 0);
CM_REGISTER_CLASS(SimpleLeaf, CmObject, 2);
CM_REGISTER_ABSTRACT_CLASS(SimpleAbstract, CmObject, 0);

// Little-endian byte helpers for expected streams.
void put32(Bytes& bytes, uint32 value)
{
    // Lowest byte first: 0x80000001 becomes 01 00 00 80.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8>(value >> (8 * i)));
}
void put16(Bytes& bytes, uint16 value)
{
    bytes.push_back(static_cast<uint8>(value));
    bytes.push_back(static_cast<uint8>(value >> 8));
}
void putName(Bytes& bytes, const char* name)
{
    // The stored length counts the terminating zero, and that zero is stored too: "SimpleProbe"
    // has 11 letters, so the length is 12 and 12 bytes follow.
    put32(bytes, static_cast<uint32>(std::strlen(name) + 1));
    bytes.insert(bytes.end(), name, name + std::strlen(name) + 1);
}
void putNewClass(Bytes& bytes, const char* name, uint16 version)
{
    // This tag announces a class that has not been numbered yet, spelled out by name and version.
    // For "SimpleProbe" the head takes 4 + 4 + 12 + 2 = 22 bytes.
    put32(bytes, 0xFFFFFFFFu);
    putName(bytes, name);
    put16(bytes, version);
}

// Writes the objects (remembered) through one archive; the bytes.
Bytes written(std::initializer_list<CmObject*> objects)
{
    FMemoryStream stream;
    // Declared after the stream it points to, so it is destroyed first. The bytes are collected
    // while it is still alive, so they must be in the stream by then and not held back for its
    // destructor.
    FSimpleArchive archive(&stream, true);
    for (CmObject* object : objects)
        EXPECT_TRUE(archive.writeObject(object));
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and cannot stand
    // in a function that returns Bytes.
    EXPECT_EQ(archive.getError(), FArchive::kNoError);
    return contentOf(stream);
}

// A reading archive over a copy of the bytes.
class SimpleReader
{
public:
    // An empty input still gets one byte of backing memory, so the stream has an address to work
    // on, while the length passed on stays 0 and the first read meets the end at once.
    explicit SimpleReader(const Bytes& bytes) : copy(bytes.empty() ? Bytes(1) : bytes),
        stream(copy.data(), int32(bytes.size())), archive(&stream, false)
    {
    }
    template <typename T = CmObject>
    Ref<T> read(const char* className = nullptr, bool remember = true)
    {
        // The Ref takes over the reference readObject() returns. The cast is unchecked: T has to
        // match what the bytes hold, or className has to make the archive refuse other classes.
        return Ref<T>(static_cast<T*>(archive.readObject(className, remember)));
    }

    // The order of these three members matters: the stream points into copy and the archive points
    // to stream, so they are built in this order and destroyed in reverse.
    Bytes copy;
    FMemoryStream stream;
    FSimpleArchive archive;
};

}  // namespace

// ---- the byte form ---------------------------------------------------------------

TEST(FSimpleArchiveTest, NullObjectIsFourZeroBytesAndReadsAsNullWithoutError)
{
    EXPECT_EQ(written({nullptr}), (Bytes{0, 0, 0, 0}));
    SimpleReader reader(Bytes{0, 0, 0, 0});
    EXPECT_EQ(reader.read(), nullptr);
    // Null alone does not tell an empty entry from a failed read; only the error code separates
    // them.
    EXPECT_EQ(reader.archive.getError(), FArchive::kNoError);
}

TEST(FSimpleArchiveTest, ObjectWrittenTwiceIsWrittenInFullOnceThenAsItsIndex)
{
    Ref<SimpleProbe> probe(new SimpleProbe(5));
    Bytes expected;
    putNewClass(expected, "SimpleProbe", 0);  // class: index 1
    put32(expected, 5);                       // object: index 2
    put32(expected, 0);                       // no child
    // A tag without the top bit names an object already numbered, so the second write adds just
    // these four bytes.
    put32(expected, 2);
    EXPECT_EQ(written({probe.get(), probe.get()}), expected);

    SimpleReader reader(expected);
    Ref<SimpleProbe> first = reader.read<SimpleProbe>();
    ASSERT_NE(first, nullptr);
    // Taken after the first read, when the archive's table already holds its reference. The second
    // read must then add exactly one, the caller's.
    const int32 count = first->getRefCount();
    Ref<SimpleProbe> second = reader.read<SimpleProbe>();
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(first->getRefCount(), count + 1);
    EXPECT_EQ(first->value, 5);
}

TEST(FSimpleArchiveTest, SecondObjectOfAClassRefersToTheClassByIndex)
{
    Ref<SimpleProbe> a(new SimpleProbe(1));
    Ref<SimpleProbe> b(new SimpleProbe(2));
    Bytes expected;
    putNewClass(expected, "SimpleProbe", 0);
    put32(expected, 1);
    put32(expected, 0);
    // The top bit marks a class reference and the remaining bits hold its number, so 0x80000001
    // starts a new object of class 1. This second probe becomes number 3.
    put32(expected, 0x80000001u);
    put32(expected, 2);
    put32(expected, 0);
    EXPECT_EQ(written({a.get(), b.get()}), expected);

    SimpleReader reader(expected);
    EXPECT_EQ(reader.read<SimpleProbe>()->value, 1);
    EXPECT_EQ(reader.read<SimpleProbe>()->value, 2);
    EXPECT_EQ(reader.archive.getError(), FArchive::kNoError);
}

TEST(FSimpleArchiveTest, ClassesAndObjectsShareOneNumberingInStreamOrder)
{
    // The outer object gets index 2 (its class 1), the contained leaf 4 (its
    // class 3); the probe then refers back to both.
    auto* leaf = new SimpleLeaf;
    Ref<SimpleProbe> outer(new SimpleProbe(9, leaf));
    // Each probe releases the leaf once in its destructor. Without this second reference the leaf
    // would be destroyed while one probe still pointed at it.
    leaf->addRef();
    Ref<SimpleProbe> again(new SimpleProbe(8, leaf));
    Bytes expected;
    putNewClass(expected, "SimpleProbe", 0);
    // An object is numbered before its contents are written, so the outer probe is 2 although its
    // leaf, number 4, is finished first.
    put32(expected, 9);
    putNewClass(expected, "SimpleLeaf", 2);
    put16(expected, 7);
    put32(expected, 0x80000001u);  // the second probe: class 1, index 5
    put32(expected, 8);
    put32(expected, 4);  // the leaf again
    put32(expected, 2);  // the first probe again
    EXPECT_EQ(written({outer.get(), again.get(), outer.get()}), expected);

    SimpleReader reader(expected);
    Ref<SimpleProbe> first = reader.read<SimpleProbe>();
    Ref<SimpleProbe> second = reader.read<SimpleProbe>();
    Ref<SimpleProbe> third = reader.read<SimpleProbe>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Compares addresses, not values: both probes must share one leaf, each with its own reference
    // to it.
    EXPECT_EQ(first->child, second->child);
    EXPECT_TRUE(first->child->isA("SimpleLeaf"));
    EXPECT_EQ(third.get(), first.get());
}

TEST(FSimpleArchiveTest, ObjectWrittenWithoutRememberIsWrittenInFullEachTime)
{
    auto* leaf = new SimpleLeaf;
    Ref<SimpleProbe> probe(new SimpleProbe(1, leaf));
    // The flag affects just the child. The probes themselves go through written(), which remembers
    // them, so they still take numbers 2 and 4.
    probe->rememberChild = false;
    leaf->addRef();
    Ref<SimpleProbe> other(new SimpleProbe(2, leaf));
    other->rememberChild = false;
    Bytes expected;
    putNewClass(expected, "SimpleProbe", 0);  // 1; the probe is 2
    put32(expected, 1);
    putNewClass(expected, "SimpleLeaf", 2);  // 3; the leaf gets no index
    put16(expected, 7);
    put32(expected, 0x80000001u);  // the other probe, 4
    put32(expected, 2);
    put32(expected, 0x80000003u);  // the leaf in full again
    put16(expected, 7);
    EXPECT_EQ(written({probe.get(), other.get()}), expected);
}

TEST(FSimpleArchiveTest, ClassReferenceAloneHasTheClassFormsWithoutData)
{
    FMemoryStream stream;
    {
        FSimpleArchive archive(&stream, true);
        EXPECT_TRUE(archive.writeClass(&SimpleLeaf::classRecord));
        EXPECT_TRUE(archive.writeClass(&SimpleLeaf::classRecord));
        // A null class is refused and leaves no trace: the expected bytes below hold the two
        // earlier references and nothing more.
        EXPECT_FALSE(archive.writeClass(nullptr));
    }
    Bytes expected;
    putNewClass(expected, "SimpleLeaf", 2);
    put32(expected, 0x80000001u);
    EXPECT_EQ(contentOf(stream), expected);

    SimpleReader reader(expected);
    EXPECT_EQ(reader.archive.readClass(), &SimpleLeaf::classRecord);
    EXPECT_EQ(reader.archive.readClass(), &SimpleLeaf::classRecord);
    EXPECT_EQ(reader.archive.getVersion(), 0);  // not stored by readClass
}

TEST(FSimpleArchiveTest, ByteOrderOfTheStreamIsUsed)
{
    FMemoryStream stream;
    // Set before the archive writes anything, since tag, length, version and values all follow the
    // stream's order. The put helpers are little-endian, so the expected bytes are spelled out
    // here instead.
    stream.byteOrder = 1;
    {
        FSimpleArchive archive(&stream, true);
        Ref<SimpleProbe> probe(new SimpleProbe(0x01020304));
        archive.writeObject(probe.get());
    }
    Bytes expected = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 12};
    const char* name = "SimpleProbe";
    expected.insert(expected.end(), name, name + 12);
    // Version 0 in two bytes, then 0x01020304 with its highest byte first, then four zero bytes
    // for the missing child.
    expected.insert(expected.end(), {0, 0, 1, 2, 3, 4, 0, 0, 0, 0});
    EXPECT_EQ(contentOf(stream), expected);
}

TEST(FSimpleArchiveTest, IndexTableFindsRegisteredAddressesOnly)
{
    FMemoryStream stream;
    FSimpleArchive archive(&stream, true);
    int a = 0;
    int b = 0;
    // 0 means not found, which is why numbering starts at 1. The two ints serve purely as distinct
    // addresses.
    EXPECT_EQ(archive.findIndex(&a), 0);
    archive.addIndex(&a);
    archive.addIndex(&b);
    EXPECT_EQ(archive.findIndex(&a), 1);
    EXPECT_EQ(archive.findIndex(&b), 2);
}

TEST(FSimpleArchiveTest, PointerKeysOrderByTheUnsignedAddress)
{
    Ref<FPointer> low(new FPointer(reinterpret_cast<void*>(0x10)));
    // The highest address would be -1 as a signed number and sort below 0x10; the comparisons hold
    // only if addresses are compared unsigned. Neither address is dereferenced.
    Ref<FPointer> high(new FPointer(reinterpret_cast<void*>(~uintptr_t(0))));
    EXPECT_EQ(low->compare(high.get()), -1);
    EXPECT_EQ(high->compare(low.get()), 1);
    Ref<FPointer> copy(static_cast<FPointer*>(high->clone()));
    EXPECT_EQ(copy->compare(high.get()), 0);
    Ref<FIndex> index(new FIndex(42));
    EXPECT_EQ(Ref<FIndex>(static_cast<FIndex*>(index->clone()))->getIndex(), 42);
}

// ---- reading: versions, errors -----------------------------------------------------

TEST(FSimpleArchiveTest, VersionIsTheStoredClassVersionWhileAnObjectReads)
{
    Bytes bytes;
    // The stored version 5 differs from the registered version 2, so the check shows that a
    // reading object sees the number from the stream.
    putNewClass(bytes, "SimpleLeaf", 5);
    put16(bytes, 1);
    SimpleReader reader(bytes);
    Ref<SimpleLeaf> leaf = reader.read<SimpleLeaf>();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->versionSeen, 5);
    EXPECT_EQ(reader.archive.getVersion(), 0);
}

TEST(FSimpleArchiveTest, UnregisteredClassNameReadsAsNullWithBadStream)
{
    Bytes bytes;
    putNewClass(bytes, "NoSuchClassAnywhere", 0);
    // These zeros would read as a valid null entry. The error code shows that the null returned
    // comes from the unknown name and not from them.
    put32(bytes, 0);
    SimpleReader reader(bytes);
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader.archive.getError(), FArchive::kBadStream);
}

TEST(FSimpleArchiveTest, BackReferenceOfAnotherClassIsRefusedAndTheCountStays)
{
    Ref<SimpleProbe> probe(new SimpleProbe(3));
    SimpleReader reader(written({probe.get(), probe.get()}));
    Ref<SimpleProbe> first = reader.read<SimpleProbe>();
    ASSERT_NE(first, nullptr);
    const int32 count = first->getRefCount();
    EXPECT_EQ(reader.read("SimpleLeaf"), nullptr);
    EXPECT_EQ(reader.archive.getError(), FArchive::kWrongClass);
    // A refused back-reference must leave no extra reference behind, or the object would outlive
    // its last user.
    EXPECT_EQ(first->getRefCount(), count);
}

TEST(FSimpleArchiveTest, NewObjectOfAnotherClassThanAskedForIsRefused)
{
    Ref<SimpleProbe> probe(new SimpleProbe(3));
    // Already 1 here, since the probe being written counts too. The final comparison comes after
    // the reader is gone, so references held by its table cannot hide a leak.
    const int32 before = SimpleProbe::alive;
    {
        SimpleReader reader(written({probe.get()}));
        EXPECT_EQ(reader.read("SimpleLeaf"), nullptr);
        EXPECT_EQ(reader.archive.getError(), FArchive::kWrongClass);
    }
    EXPECT_EQ(SimpleProbe::alive, before);
}

TEST(FSimpleArchiveTest, ObjectThatRefusesItsDataIsDestroyedAndVersionRestored)
{
    Bytes bytes;
    putNewClass(bytes, "SimpleProbe", 0);
    put32(bytes, static_cast<uint32>(-1));  // refused value
    put32(bytes, 0);
    put32(bytes, 2);  // a back-reference to the refused object
    const int32 before = SimpleProbe::alive;
    {
        SimpleReader reader(bytes);
        EXPECT_EQ(reader.read(), nullptr);
        EXPECT_EQ(reader.archive.getError(), FArchive::kObjectRefused);
        EXPECT_EQ(reader.archive.getVersion(), 0);
        // Checked while the reader still exists: a refused object must be gone from the archive's
        // table as well, not just withheld from the caller.
        EXPECT_EQ(SimpleProbe::alive, before);
        // After the error is cleared, the back-reference finds nothing.
        reader.archive.clearError();
        EXPECT_EQ(reader.read(), nullptr);
        EXPECT_EQ(reader.archive.getError(), FArchive::kBadStream);
    }
}

TEST(FSimpleArchiveTest, BackReferenceReachesAnObjectItsCallerReleased)
{
    Ref<SimpleProbe> probe(new SimpleProbe(4));
    SimpleReader reader(written({probe.get(), probe.get()}));
    // A plain pointer instead of a Ref, so the caller's reference can be dropped before the
    // back-reference is read.
    CmObject* first = reader.archive.readObject(nullptr);
    ASSERT_NE(first, nullptr);
    first->release();  // the caller lets go; the archive's table still holds it
    Ref<SimpleProbe> second = reader.read<SimpleProbe>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->value, 4);
}

TEST(FSimpleArchiveTest, WriterHoldsRememberedObjectsUntilItGoes)
{
    Ref<SimpleProbe> probe(new SimpleProbe(1));
    FMemoryStream stream;
    {
        FSimpleArchive archive(&stream, true);
        archive.writeObject(probe.get());
        // One reference belongs to the Ref and one to the archive. Keeping the object alive also
        // keeps its address from being reused by another object, which would then be mistaken for
        // it in a table keyed by address.
        EXPECT_EQ(probe->getRefCount(), 2);
        archive.writeObject(probe.get(), false);
        EXPECT_EQ(probe->getRefCount(), 2);
    }
    EXPECT_EQ(probe->getRefCount(), 1);
}

// Damaged input: every row reads as null with the error given, and nothing
// after the damage is read.
struct DamagedCase
{
    const char* what;
    Bytes bytes;
    int32 error;
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class FSimpleArchiveDamageTest : public ::testing::TestWithParam<DamagedCase>
{
};

Bytes classThen(std::initializer_list<uint32> words)
{
    // Starts with one valid leaf so the table holds class 1 and object 2. Each following word is
    // then read as the tag of a new entry, such as 9, which lies past both.
    Bytes bytes;
    putNewClass(bytes, "SimpleLeaf", 0);
    put16(bytes, 1);  // a leaf: class 1, object 2
    for (uint32 word : words)
        put32(bytes, word);
    return bytes;
}

TEST_P(FSimpleArchiveDamageTest, ReadsAsNullWithTheError)
{
    const DamagedCase& row = GetParam();
    SimpleReader reader(row.bytes);
    Ref<> object;
    // Rows built by classThen() need two reads, the first giving the valid leaf and the second
    // meeting the damage. The limit of 4 ends the loop should no error ever come.
    for (int i = 0; i < 4 && reader.archive.getError() == FArchive::kNoError; ++i)
        object = reader.read();
    EXPECT_EQ(object, nullptr) << row.what;
    EXPECT_EQ(reader.archive.getError(), row.error) << row.what;
    // An error sticks: a further read has to return null without moving the stream, so leftover
    // bytes are not taken for entries.
    const int64 stopped = reader.stream.tell();
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader.stream.tell(), stopped) << row.what << ": read on after the error";
}

// The overlong name claims 0x7FFFFFFF bytes with one byte left, so its length must be checked
// against the stream. The classThen() rows mix up the two kinds of number: 1 is the class but is
// used as an object, and 2 is the object but is used as a class.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FSimpleArchiveDamageTest,
    ::testing::Values(
        DamagedCase{"empty stream", {}, FArchive::kBadStream},
        DamagedCase{"tag cut short", {1, 0}, FArchive::kBadStream},
        DamagedCase{"class name missing", {0xFF, 0xFF, 0xFF, 0xFF}, FArchive::kBadStream},
        DamagedCase{"class name of length 0", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}, FArchive::kBadStream},
        DamagedCase{"class name longer than the stream", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
                    FArchive::kBadStream},
        DamagedCase{"back-reference past the table", classThen({9}), FArchive::kBadStream},
        DamagedCase{"back-reference to a class entry", classThen({1}), FArchive::kBadStream},
        DamagedCase{"class reference to an object entry", classThen({0x80000002u}), FArchive::kBadStream},
        DamagedCase{"class reference past the table", classThen({0x80000010u}), FArchive::kBadStream},
        DamagedCase{"class reference to index 0", classThen({0x80000000u}), FArchive::kBadStream}));

TEST(FSimpleArchiveTest, ClassWithoutCreateFunctionStopsTheReader)
{
    // Its data cannot be read, so they must not be taken for later entries.
    Bytes bytes;
    putNewClass(bytes, "SimpleAbstract", 0);
    put32(bytes, 0);  // would read as a null entry
    SimpleReader reader(bytes);
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader.archive.getError(), FArchive::kBadStream);
    EXPECT_EQ(reader.read(), nullptr);
    // The stream stops right behind the class head, 4 + 4 + 15 + 2 = 25 bytes, with the last four
    // still unread.
    EXPECT_EQ(reader.stream.tell(), static_cast<int64>(bytes.size()) - 4);
}

TEST(FSimpleArchiveTest, ClassFilterRefusesClassesItDoesNotAllow)
{
    Ref<SimpleLeaf> leaf(new SimpleLeaf);
    const Bytes bytes = written({leaf.get()});
    {
        SimpleReader reader(bytes);
        // The filter gets the stored class name and refuses by returning false. The leaf class is
        // registered, so the filter alone causes this failure, which looks the same as an unknown
        // name.
        reader.archive.setClassFilter([](const char* name) { return std::strcmp(name, "SimpleProbe") == 0; });
        EXPECT_EQ(reader.read(), nullptr);
        EXPECT_EQ(reader.archive.getError(), FArchive::kBadStream);
    }
    SimpleReader reader(bytes);
    reader.archive.setClassFilter([](const char* name) { return std::strcmp(name, "SimpleLeaf") == 0; });
    EXPECT_NE(reader.read(), nullptr);
}

TEST(FSimpleArchiveTest, NestingDeeperThanTheLimitIsRefused)
{
    // Probes nested one inside the next, each a new object of class 1.
    Bytes bytes;
    putNewClass(bytes, "SimpleProbe", 0);
    put32(bytes, 0);
    // Each round adds a class tag and a value, and the next round's probe is its child. The zero
    // after the loop closes the innermost one, so the stream is well formed and depth is the only
    // ground for refusal.
    for (int32 i = 0; i < FSimpleArchive::kMaxNesting + 10; ++i) {
        put32(bytes, 0x80000001u);
        put32(bytes, 0);
    }
    put32(bytes, 0);
    const int32 before = SimpleProbe::alive;
    {
        SimpleReader reader(bytes);
        EXPECT_EQ(reader.read(), nullptr);
        EXPECT_NE(reader.archive.getError(), FArchive::kNoError);
    }
    EXPECT_EQ(SimpleProbe::alive, before);
}

TEST(FSimpleArchiveTest, ObjectContainingItselfComesBackAsOneObject)
{
    auto* probe = new SimpleProbe(6);
    probe->child = probe;  // not a reference of its own
    // Writing ends because the probe is numbered before its child is written: the child becomes
    // the back-reference 2 instead of another full copy.
    Bytes bytes = written({probe});
    probe->child = nullptr;
    probe->release();
    SimpleReader reader(bytes);
    Ref<SimpleProbe> copy = reader.read<SimpleProbe>();
    ASSERT_NE(copy, nullptr);
    // Works only if the reader enters the object in its table before reading its data, since the
    // reference to it occurs inside that data.
    EXPECT_EQ(copy->child, copy.get());
    // The copy holds a reference to itself: undo it so it can go.
    copy->child = nullptr;
    copy->release();
}

// ---- framework objects through it ---------------------------------------------------

TEST(FSimpleArchiveTest, MessageReadsBackWithItsAttributes)
{
    Ref<FMessage> message(new FMessage("Reset MIDI"));
    message->setIntAttr("Channel", 3);
    message->setStringAttr("Port", "In 1");
    message->setObjectAttr("Tag", new CmString("shared"), 1);
    const Bytes bytes = written({message.get()});
    SimpleReader reader(bytes);
    Ref<FMessage> copy = reader.read<FMessage>("FMessage");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->is("Reset MIDI"));
    EXPECT_EQ(copy->getIntAttr("Channel"), 3);
    EXPECT_STREQ(copy->getStringAttr("Port"), "In 1");
    ASSERT_NE(copy->getObjectAttr("Tag"), nullptr);
    EXPECT_STREQ(static_cast<CmString*>(copy->getObjectAttr("Tag"))->text(), "shared");
    EXPECT_EQ(reader.archive.getError(), FArchive::kNoError);
    // Reading must use up exactly what was written, or a following entry would start at the wrong
    // place.
    EXPECT_EQ(reader.stream.tell(), static_cast<int64>(bytes.size()));
}

TEST(FSimpleArchiveTest, AttributeSetTravelsInTheBinaryAttributeForm)
{
    Ref<FAttributes> set(new FAttributes);
    set->setInt("a", 1);
    Bytes expected;
    putNewClass(expected, "FAttributes", 0);
    // Given as literal bytes, so a change made alike in writer and reader would still show here,
    // where a round trip alone would pass.
    expected.insert(expected.end(), {1, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(written({set.get()}), expected);
    SimpleReader reader(expected);
    Ref<FAttributes> copy = reader.read<FAttributes>("FAttributes");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getInt64("a"), 1);
}

TEST(FSimpleArchiveTest, UrlReadsBackWithItsPartsUnderItsClassVersion)
{
    Ref<FUrl> url(new FUrl("http", "example.org", 8080, "/a/b.txt", "me", "secret"));
    const Bytes bytes = written({url.get()});
    Bytes head;
    putNewClass(head, "FUrl", 1);
    // Guards the next line, which would build a range past the end if fewer bytes had been
    // written.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + int(head.size())), head);
    // The password is not stored in the clear.
    const std::string stored(bytes.begin(), bytes.end());
    EXPECT_EQ(stored.find("secret"), std::string::npos);

    SimpleReader reader(bytes);
    Ref<FUrl> copy = reader.read<FUrl>("FUrl");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getProtocol().text(), "http");
    EXPECT_STREQ(copy->getHost().text(), "example.org");
    EXPECT_EQ(copy->getPort(), 8080);
    EXPECT_STREQ(copy->getFile().text(), "/a/b.txt");
    EXPECT_STREQ(copy->getUser().text(), "me");
    EXPECT_STREQ(copy->getPassword().text(), "secret");
    EXPECT_EQ(reader.stream.tell(), static_cast<int64>(bytes.size()));
}
