/*
 * Fixes the binary form of attribute sets byte by byte and checks that reading it gives back the
 * same values, or fails on damaged input. Expected bytes are assembled by a small chained builder
 * and compared with what the writing archive puts into a memory stream; the same bytes are then
 * fed to a reading archive. A registered probe object with a value and an optional peer shows how
 * live objects are written once, referred to by ID and built only when asked for. Further tests
 * cover the older object forms, some of which need an enclosing object archive, and the two root
 * lists, which have to be read before their entries can be fetched.
 */
#include "archive/FBinArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/ArchiveBytes.h"
#include "archive/FAttrBuffer.h"
#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "archive/FStringIDAttribute.h"
#include "archive/FXmlObject.h"
#include "core/CmBuffer.h"
#include "io/FMemoryStream.h"
#include "io/FSimpleArchive.h"

using namespace archivetest;

namespace {

// An object that stores its value under "v" and, when it has one, a peer
// (not owned) under "peer". A negative value refuses to restore.
class BinProbe : public CmObject
{
    CM_REGISTERED_CLASS(BinProbe, CmObject)

public:
    BinProbe() = default;
    explicit BinProbe(int32 v) : value(v) {}
    ~BinProbe() override
    {
        // The peer is a counted reference, so whoever assigns it must have one to hand over; a
        // peer set by hand needs an addRef first.
        if (peer)
            peer->release();
    }

    bool storeAttributes(FAttributes& set) override
    {
        set.setInt("v", value);
        // The peer is only lent to the set, so it must live until the set has been written.
        // Without a peer the entry is missing altogether, which keeps the expected bytes of most
        // tests to "v" alone.
        if (peer)
            set.setObject("peer", peer, false);
        return true;
    }
    bool restoreAttributes(FAttributes& set) override
    {
        set.getInt("v", value);
        // getObject hands out a counted reference, or null when there is no entry, and peer keeps
        // it for the destructor. It is fetched before the value is judged, so a refusing object
        // cleans up in the same way.
        peer = set.getObject("peer");
        return value >= 0;
    }
    // The older binary form: one int32; a negative value refuses.
    bool writeArchive(FArchive& archive) override { return archive.getStream()->writeInt32(value); }
    // The four bytes are consumed before the value is judged. A refused object therefore leaves
    // the stream at the start of the next one, and the tests with refusing objects in older lists
    // depend on that.
    bool readArchive(FArchive& archive) override { return archive.getStream()->readInt32(value) && value >= 0; }

    int32 value = 0;
    CmObject* peer = nullptr;
};

CmObject* BinProbe::clone() const
{
    // Only the value is copied; the clone starts without a peer.
    return new BinProbe(value);
}

// Instances are built from the class name in the stream, so the probe has to be registered to be
// found.
CM_REGISTER_CLASS(BinProbe, CmObject, 0);

// Little-endian expected bytes.
struct Out
{
    // Kept public, so a test can append content that no builder method offers, such as a long run
    // of one letter.
    Bytes bytes;

    Out& u8(uint8 value)
    {
        bytes.push_back(value);
        return *this;
    }
    Out& u16(uint16 value)
    {
        // The lowest byte goes first by shifting, whatever the byte order of the machine: 0x0102
        // gives 02 01.
        for (int i = 0; i < 2; ++i)
            bytes.push_back(static_cast<uint8>(value >> (8 * i)));
        return *this;
    }
    Out& u32(uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8>(value >> (8 * i)));
        return *this;
    }
    Out& u64(uint64 value)
    {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8>(value >> (8 * i)));
        return *this;
    }
    Out& f64(double value)
    {
        uint64 bits = 0;
        // The bit pattern is copied and written like an integer: 0.5 is 0x3FE0000000000000, so its
        // last two bytes in the stream are E0 3F.
        std::memcpy(&bits, &value, 8);
        return u64(bits);
    }
    // The length-prefixed string form.
    Out& str(const char* text)
    {
        // The announced length includes the terminating zero: "a" gives the length 2, then the
        // letter, then 0. Text values (type 8) are different, as their length counts only the
        // characters.
        u32(static_cast<uint32>(std::strlen(text) + 1));
        bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
        return *this;
    }
    // An entry's name and type.
    Out& entry(const char* name, uint16 type) { return str(name).u16(type); }
    // Anything that is not a plain number or text has type 2 followed by a second code that tells
    // the form, for example 6 for a member set or 7 for a block.
    Out& object(const char* name, uint16 code) { return entry(name, 2).u16(code); }
    Out& raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

Bytes writtenBytes(FAttributes* set, bool expectOk = true)
{
    FMemoryStream stream;
    // The second argument selects writing; readInto passes false for reading.
    FBinArchive archive(&stream, true);
    // The result is checked here, so a test that expects a failed write passes false and can
    // ignore the returned bytes, which may then be incomplete.
    EXPECT_EQ(archive.write(set), expectOk);
    return contentOf(stream);
}

// Reads the bytes through a reading FBinArchive (no object archive) into set.
bool readInto(FAttributes* set, const Bytes& bytes, int64* stoppedAt = nullptr,
              FAttributeArchiveBase::ClassFilter filter = {})
{
    // An empty vector may have a null data pointer. One spare byte gives the stream a real
    // address, while the size passed to it stays 0, so the input is still empty for the reader.
    Bytes copy = bytes.empty() ? Bytes(1) : bytes;
    FMemoryStream stream(copy.data(), int32(bytes.size()));
    FBinArchive archive(&stream, false);
    // The default filter is an empty function, which lets every class through; a test that wants a
    // restriction passes its own.
    archive.setClassFilter(std::move(filter));
    const bool ok = archive.readAttributes(set);
    // Taken before the stream goes away, so a test can check that reading ended exactly behind the
    // last entry.
    if (stoppedAt)
        *stoppedAt = stream.tell();
    return ok;
}

// The list object under the name when it is of the class, lent.
CmObject* heldObject(FAttributes& set, const char* name)
{
    // Returns what the entry really holds, such as an instance record, without building an object
    // from it as getObject would. No reference is added, so the result must not be released.
    for (int32 i = 0; i < set.countEntries(); ++i)
        if (std::strcmp(set.entryAt(i)->getName().text(), name) == 0)
            return set.entryAt(i)->getObject();
    return nullptr;
}

}  // namespace

// ---- the byte form ---------------------------------------------------------------

TEST(FBinArchiveTest, EmptySetIsItsCountAndReadsBackEmpty)
{
    // Ref takes over the reference from new, so the sets in these tests need no release of their
    // own.
    Ref<FAttributes> set(new FAttributes);
    EXPECT_EQ(writtenBytes(set.get()), (Bytes{0, 0, 0, 0}));
    Ref<FAttributes> copy(new FAttributes);
    EXPECT_TRUE(readInto(copy.get(), Bytes{0, 0, 0, 0}));
    EXPECT_EQ(copy->countEntries(), 0);
}

TEST(FBinArchiveTest, OneIntegerUnderAOneLetterName)
{
    Ref<FAttributes> set(new FAttributes);
    set->setInt("a", 1);
    // The 20 bytes are the entry count 1 (four bytes), the name length 2, 'a' and its zero, type 1
    // (two bytes) and the value 1 (eight bytes).
    const Bytes expected = {1, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(writtenBytes(set.get()), expected);
}

TEST(FBinArchiveTest, BigEndianStreamReversesEveryNumber)
{
    Ref<FAttributes> set(new FAttributes);
    set->setInt("a", 1);
    FMemoryStream stream;
    // The order belongs to the stream and is set before the archive writes. Numbers are reversed
    // as a whole, so the count becomes 0, 0, 0, 1, but the characters of the name keep their
    // order.
    stream.byteOrder = 1;
    FBinArchive archive(&stream, true);
    ASSERT_TRUE(archive.write(set.get()));
    const Bytes expected = {0, 0, 0, 1, 0, 0, 0, 2, 'a', 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(contentOf(stream), expected);
}

// One set holding a value of every kind the writer knows, and its bytes.
class EveryKind : public ::testing::Test
{
protected:
    void SetUp() override
    {
        set.reset(new FAttributes);
        set->setInt("i", -2);
        set->setFloat("f", 0.5);
        set->setString("s", "hi");
        auto* member = new FAttributes;
        // A nested set is written in place with its own entry count, just like the outer one.
        member->setInt("x", 3);
        set->setObject("m", member, true);
        set->setBinary("b", block, 3, true);
        // Lent here and copied in the entry above, yet both are written with code 7 and the same
        // layout: ownership leaves no trace in the stream.
        set->setBinary("ab", block, 2, false);
        auto* memory = new FMemoryStream;
        memory->writeInt8(9);
        set->setObject("ms", memory, true);
        set->appendInt("il", 1);
        set->appendInt("il", 2);
        set->appendFloat("fl", 1.5);
        set->appendString("sl", "a");
        auto* item = new FAttributes;
        item->setInt("y", 4);
        set->appendSubAttributes("sub", item);
        auto* pending = new FAttributes;
        pending->setInt("v", 9);
        // The instance gets the fixed ID 7, so the expected bytes can be written down in advance;
        // a live object's ID is its address and changes from run to run. The pending attributes
        // pass to the instance.
        instance = new FXmlInstance(7, pending, "BinProbe");
        set->setObject("obj", instance, true);
        // The same instance two more times: these places must be written as references, which
        // carry nothing but the ID.
        set->setObject("ref", instance, false);
        set->appendObject("ol", instance, false);

        // The count 14 is the number of entries stored above, in the same order. -2 is written as
        // its 64-bit two's complement pattern. The object list gives each element a code of its
        // own, 20 for a full instance or 21 for a reference, so new objects and repeated ones can
        // be mixed in it.
        expected.u32(14)
            .entry("i", 1).u64(static_cast<uint64>(-2))
            .entry("f", 4).f64(0.5)
            .entry("s", 8).u32(2).u8('h').u8('i')
            .object("m", 6).u32(1).entry("x", 1).u64(3)
            .object("b", 7).u32(3).u8(1).u8(2).u8(3)
            .object("ab", 7).u32(2).u8(1).u8(2)
            .object("ms", 7).u32(1).u8(9)
            .object("il", 2).u32(2).u64(1).u64(2)
            .object("fl", 3).u32(1).f64(1.5)
            .object("sl", 4).u32(1).str("a")
            .object("sub", 5).u32(1).u32(1).entry("y", 1).u64(4)
            .object("obj", 20).str("BinProbe").u64(7).u32(1).entry("v", 1).u64(9)
            .object("ref", 21).u64(7)
            .object("ol", 201).u32(1).u16(21).u64(7);
    }

    // Declared ahead of set because members are destroyed in reverse order: the bytes outlive the
    // set pointing at them.
    const uint8 block[3] = {1, 2, 3};  // lent to the set, which points at it
    Ref<FAttributes> set;
    // Lent: the set owns the instance through the entry "obj".
    FXmlInstance* instance = nullptr;
    Out expected;
};

TEST_F(EveryKind, IsWrittenByteForByte)
{
    EXPECT_EQ(writtenBytes(set.get()), expected.bytes);
}

TEST_F(EveryKind, ReadsBackAsTheSameValues)
{
    Ref<FAttributes> copy(new FAttributes);
    int64 stopped = 0;
    ASSERT_TRUE(readInto(copy.get(), expected.bytes, &stopped));
    // Stopping exactly at the end shows that no entry was read too short or too long, which wrong
    // values alone might not reveal.
    EXPECT_EQ(stopped, static_cast<int64>(expected.bytes.size()));
    EXPECT_EQ(copy->getInt64("i"), -2);
    EXPECT_EQ(copy->getFloat("f"), 0.5);
    EXPECT_STREQ(copy->getString("s"), "hi");
    ASSERT_NE(copy->getMember("m"), nullptr);
    EXPECT_EQ(copy->getMember("m")->getInt64("x"), 3);
    EXPECT_EQ(copy->getBinarySize("b"), 3);
    EXPECT_EQ(std::memcmp(copy->getBinaryData("b"), "\1\2\3", 3), 0);
    // The block comes back as a memory stream owned by the set, even where the written set only
    // pointed at its bytes.
    EXPECT_TRUE(heldObject(*copy, "b")->isA("FMemoryStream"));
    EXPECT_EQ(copy->getBinarySize("ab"), 2);
    EXPECT_EQ(copy->getBinarySize("ms"), 1);
    int64 value = 0;
    // Reading advances through the list, so the two calls give the elements in their written
    // order.
    EXPECT_TRUE(copy->nextInt("il", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(copy->nextInt("il", value));
    EXPECT_EQ(value, 2);
    double real = 0;
    EXPECT_TRUE(copy->nextFloat("fl", real));
    EXPECT_EQ(real, 1.5);
    FString text;
    EXPECT_TRUE(copy->nextString("sl", text));
    EXPECT_STREQ(text.text(), "a");
    Ref<FAttributes> item(copy->nextSubAttributes("sub"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getInt64("y"), 4);

    // One object under three places.
    Ref<BinProbe> object(static_cast<BinProbe*>(copy->getObject("obj", "BinProbe")));
    ASSERT_NE(object, nullptr);
    // The probe is built by this request from the attributes stored with the instance, which give
    // "v" as 9.
    EXPECT_EQ(object->value, 9);
    Ref<> again(copy->getObject("ref"));
    EXPECT_EQ(again.get(), object.get());
    Ref<> inList(copy->nextObject("ol"));
    EXPECT_EQ(inList.get(), object.get());

    // And the copy writes the same bytes, the instances keeping their IDs.
    Ref<FAttributes> fresh(new FAttributes);
    // A second set is read so that the rewrite starts from records that nobody has asked to build,
    // with their ID 7 still in place.
    ASSERT_TRUE(readInto(fresh.get(), expected.bytes));
    EXPECT_EQ(writtenBytes(fresh.get()), expected.bytes);
}

TEST(FBinArchiveTest, LiveObjectUnderTwoNamesIsWrittenOnceAndReadAsOne)
{
    Ref<BinProbe> probe(new BinProbe(5));
    Ref<FAttributes> set(new FAttributes);
    // Neither entry owns the probe; the Ref above keeps it alive while it is written.
    set->setObject("first", probe.get(), false);
    set->setObject("second", probe.get(), false);
    // A live object's ID is its address, so the expected bytes can only be put together at run
    // time.
    const auto id = static_cast<uint64>(reinterpret_cast<uintptr_t>(probe.get()));
    Out expected;
    expected.u32(2)
        .object("first", 20).str("BinProbe").u64(id).u32(1).entry("v", 1).u64(5)
        .object("second", 21).u64(id);
    EXPECT_EQ(writtenBytes(set.get()), expected.bytes);

    Ref<FAttributes> copy(new FAttributes);
    ASSERT_TRUE(readInto(copy.get(), expected.bytes));
    Ref<> first(copy->getObject("first"));
    Ref<> second(copy->getObject("second"));
    ASSERT_NE(first, nullptr);
    // For the reader the ID is only a key that joins the two entries, so both must yield the same
    // new object.
    EXPECT_EQ(first.get(), second.get());
}

TEST(FBinArchiveTest, ObjectThatRefersBackToItselfReadsWithoutACycle)
{
    auto* probe = new BinProbe(1);
    probe->peer = probe;
    // The destructor will release peer, so pointing the probe at itself needs a reference to
    // match.
    probe->addRef();
    Ref<FAttributes> set(new FAttributes);
    set->setObject("p", probe, true);
    const Bytes bytes = writtenBytes(set.get());
    // The loop is undone by hand: the peer is cleared before its reference is given back.
    // Otherwise the probe would keep itself alive after the set has gone.
    probe->peer = nullptr;
    probe->release();
    set.reset();

    // Unbuilt, the instance and its attributes must go with the set (the
    // leak check of the sanitizer watches this).
    {
        Ref<FAttributes> copy(new FAttributes);
        ASSERT_TRUE(readInto(copy.get(), bytes));
    }
    Ref<FAttributes> copy(new FAttributes);
    ASSERT_TRUE(readInto(copy.get(), bytes));
    Ref<BinProbe> built(static_cast<BinProbe*>(copy->getObject("p")));
    ASSERT_NE(built, nullptr);
    // The peer stored in the stream leads back to the object that is just being built, so the
    // request made during its restore yields null.
    EXPECT_EQ(built->value, 1);
    EXPECT_EQ(built->peer, nullptr);  // as while being built
}

TEST(FBinArchiveTest, ObjectsMadeWhileStoringAreEachWrittenInFull)
{
    // Each maker stores a probe it makes on the spot; the first probe is gone
    // before the second exists, and must not pass for it.
    class Maker : public CmObject
    {
    public:
        // The set owns the new probe, so it is freed together with the temporary attributes once
        // they are written. As IDs are addresses, the next probe can receive the same address and
        // thus the same ID.
        bool storeAttributes(FAttributes& set) override { return set.setObject("made", new BinProbe(2), true); }
    };
    Ref<FAttributes> set(new FAttributes);
    set->setObject("a", new Maker, true);
    set->setObject("b", new Maker, true);
    const Bytes bytes = writtenBytes(set.get());
    Ref<FAttributes> copy(new FAttributes);
    ASSERT_TRUE(readInto(copy.get(), bytes));
    // Looks into the stored attributes without building: Maker is not registered, so an object
    // could not be made from its name.
    FAttributes* a = copy->getPendingAttributes("a");
    FAttributes* b = copy->getPendingAttributes("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->getPendingAttributes("made"), nullptr);
    EXPECT_NE(b->getPendingAttributes("made"), nullptr);
    // A reference here would mean that the second probe had been taken for the first one.
    EXPECT_TRUE(heldObject(*b, "made")->isA("FXmlInstance"));
}

TEST(FBinArchiveTest, EmptyListsAreWrittenWithCountZeroAndReadBackAsTheirKind)
{
    Ref<FAttributes> set(new FAttributes);
    // The empty lists are stored directly as objects, because appending would create a list with
    // an element already in it.
    set->setObject("il", new FIntList, true);
    set->setObject("fl", new FFloatList, true);
    set->setObject("sl", new FStringList, true);
    set->setObject("sub", new FSubList, true);
    set->setObject("ol", new FObjectList, true);
    Out expected;
    expected.u32(5).object("il", 2).u32(0).object("fl", 3).u32(0).object("sl", 4).u32(0).object("sub", 5).u32(0)
        .object("ol", 201).u32(0);
    EXPECT_EQ(writtenBytes(set.get()), expected.bytes);

    Ref<FAttributes> copy(new FAttributes);
    ASSERT_TRUE(readInto(copy.get(), expected.bytes));
    const char* kinds[][2] = {{"il", "FIntList"}, {"fl", "FFloatList"}, {"sl", "FStringList"},
                              {"sub", "FSubList"}, {"ol", "FObjectList"}};
    for (auto& [name, kind] : kinds) {
        // The list object itself is examined, as an absent name has a count of 0 too and the count
        // alone would not show that a list was read.
        CmObject* list = heldObject(*copy, name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_TRUE(list->isA(kind)) << name;
        EXPECT_EQ(copy->countList(name), 0) << name;
    }
}

TEST(FBinArchiveTest, TextsUpToTenThousandBytesReadAndEmptyOnesAreAbsent)
{
    struct Row
    {
        int32 length;
        bool reads;
    };
    // The limit itself is still accepted: 10000 bytes read and one more fails.
    for (const Row row : {Row{0, true}, Row{10000, true}, Row{10001, false}}) {
        Out bytes;
        bytes.u32(1).entry("t", 8).u32(static_cast<uint32>(row.length));
        // The announced characters are really there, so the row with 10001 can fail only because
        // of the limit and not because the stream ends early.
        bytes.bytes.insert(bytes.bytes.end(), static_cast<size_t>(row.length), 'x');
        Ref<FAttributes> copy(new FAttributes);
        EXPECT_EQ(readInto(copy.get(), bytes.bytes), row.reads) << row.length;
        if (row.length == 0) {
            EXPECT_FALSE(copy->contains("t"));  // an empty text is not stored
        } else if (row.reads) {
            EXPECT_EQ(std::strlen(copy->getString("t")), 10000u);
        }
    }
}

TEST(FBinArchiveTest, ReferenceWithoutInstanceFailsTheRead)
{
    Out bytes;
    // ID 99 belongs to no instance in the stream, and such a reference must not turn silently into
    // an empty entry.
    bytes.u32(1).object("r", 21).u64(99);
    Ref<FAttributes> copy(new FAttributes);
    EXPECT_FALSE(readInto(copy.get(), bytes.bytes));
}

TEST(FBinArchiveTest, ReferenceBeforeItsInstanceFailsTheRead)
{
    // The writer puts an object in full at its first place: a reference that
    // comes first is damage.
    Out bytes;
    // Both entries are well formed and their IDs match; only their order is wrong, so a reader
    // that collected references and linked them at the end would wrongly succeed.
    bytes.u32(2).object("r", 21).u64(5).object("o", 20).str("BinProbe").u64(5).u32(0);
    Ref<FAttributes> copy(new FAttributes);
    EXPECT_FALSE(readInto(copy.get(), bytes.bytes));
}

TEST(FBinArchiveTest, FirstInstanceOfAnIdKeepsIt)
{
    Out bytes;
    // Two instances claim ID 5, with the values 1 and 2. Both entries are kept, but the reference
    // that follows belongs to the first one.
    bytes.u32(3)
        .object("a", 20).str("BinProbe").u64(5).u32(1).entry("v", 1).u64(1)
        .object("b", 20).str("BinProbe").u64(5).u32(1).entry("v", 1).u64(2)
        .object("r", 21).u64(5);
    Ref<FAttributes> copy(new FAttributes);
    ASSERT_TRUE(readInto(copy.get(), bytes.bytes));
    Ref<> a(copy->getObject("a"));
    Ref<> r(copy->getObject("r"));
    EXPECT_EQ(a.get(), r.get());
}

TEST(FBinArchiveTest, ObjectEntryWithoutAnObjectIsLeftOut)
{
    Ref<FAttributes> set(new FAttributes);
    set->setObject("gone", new BinProbe(1), true);
    set->setInt("kept", 4);
    // Detaching hands the entry's reference to the caller, who releases it; the entry stays in the
    // set with its name but holds no object.
    CmObject* detached = set->entryAt(0)->detachObject();
    detached->release();
    Out expected;
    // The count has to be 1, not 2. If the writer announced the empty entry and then skipped it, a
    // reader would look for one entry too many.
    expected.u32(1).entry("kept", 1).u64(4);
    EXPECT_EQ(writtenBytes(set.get()), expected.bytes);
}

TEST(FBinArchiveTest, ObjectThatRefusesToStoreItselfFailsTheWrite)
{
    // Overrides nothing, so it keeps the base class's refusal to store itself.
    class Mute : public CmObject
    {
    };
    Ref<FAttributes> set(new FAttributes);
    auto* inner = new FAttributes;
    // Placed one level down, so the failure has to travel from the member up to the outer write.
    inner->setObject("o", new Mute, true);
    set->setObject("m", inner, true);
    writtenBytes(set.get(), false);
}

TEST(FBinArchiveTest, SetHoldingItselfFailsTheWriteInsteadOfRecursing)
{
    Ref<FAttributes> set(new FAttributes);
    // Lent, not owned: the set must not hold a reference to itself, or the Ref could not free it.
    set->setObject("self", set.get(), false);
    writtenBytes(set.get(), false);
}

TEST(FBinArchiveTest, UnknownClassInstanceReadsAndYieldsNull)
{
    Out bytes;
    // The attributes of an instance follow its name and ID in a form that the reader knows without
    // the class, so it can go past them and reach "after".
    bytes.u32(2).object("o", 20).str("NoSuchClassHere").u64(3).u32(0).entry("after", 1).u64(1);
    Ref<FAttributes> copy(new FAttributes);
    ASSERT_TRUE(readInto(copy.get(), bytes.bytes));
    // Reading succeeds although the class is unknown; only the later attempt to build the object
    // gives null.
    EXPECT_EQ(Ref<>(copy->getObject("o")), nullptr);
    EXPECT_EQ(copy->getInt64("after"), 1);
}

TEST(FBinArchiveTest, ClassFilterKeepsRefusedClassesFromBeingBuilt)
{
    Out bytes;
    // The three ways a class can be asked for: an instance built on demand, a reference to it, and
    // the older form 108, which creates its object while reading.
    bytes.u32(3)
        .object("o", 20).str("BinProbe").u64(3).u32(1).entry("v", 1).u64(1)
        .object("r", 21).u64(3)
        .object("c", 108).str("BinProbe").u32(0);
    // Allows plain sets only, so BinProbe is refused by name.
    auto onlySets = [](const char* name) { return std::strcmp(name, "FAttributes") == 0; };
    Ref<FAttributes> copy(new FAttributes);
    ASSERT_TRUE(readInto(copy.get(), bytes.bytes, nullptr, onlySets));
    EXPECT_EQ(Ref<>(copy->getObject("o")), nullptr);
    EXPECT_EQ(Ref<>(copy->getObject("r")), nullptr);
    // The older form has no record to keep for later, so a refused object leaves no entry. The
    // instance stays as an entry that yields null.
    EXPECT_FALSE(copy->contains("c"));

    // The same bytes without a filter build both objects, which shows that the nulls above come
    // from the filter and not from the data.
    Ref<FAttributes> allowed(new FAttributes);
    ASSERT_TRUE(readInto(allowed.get(), bytes.bytes));
    EXPECT_NE(Ref<>(allowed->getObject("o")), nullptr);
    EXPECT_NE(Ref<>(allowed->getObject("c")), nullptr);
}

// ---- damaged input ---------------------------------------------------------------

struct Damaged
{
    // Used as the printed form of the parameter and in failure messages, so each row should have a
    // text of its own.
    const char* what;
    Bytes bytes;
};

// Test names must not carry the bytes' heap address: ctest discovers them
// once and then runs them by name.
void PrintTo(const Damaged& damaged, std::ostream* out)
{
    *out << damaged.what;
}

class FBinArchiveDamageTest : public ::testing::TestWithParam<Damaged>
{
};

TEST_P(FBinArchiveDamageTest, FailsTheRead)
{
    Ref<FAttributes> copy(new FAttributes);
    // The set may keep entries read before the damage; only the result and the absence of "after"
    // are checked.
    EXPECT_FALSE(readInto(copy.get(), GetParam().bytes)) << GetParam().what;
    // Nothing after the damage was read as an entry.
    EXPECT_FALSE(copy->contains("after")) << GetParam().what;
}

Bytes withAfter(Out out)
{
    // Appends a well-formed entry behind the damage. A reader that ignored the damage and carried
    // on would store it, and the test would see it. The builder is passed by value, so the
    // caller's bytes stay as they are.
    return out.entry("after", 1).u64(1).bytes;
}

// Sizes are read as signed numbers, so 0xFFFFFFFF is a length of -1 and 0xFFFFFFF0 a block size of
// -16. A list of 0x7FFFFFFF integers would need about 16 GiB, so the count has to be compared with
// the bytes left before room is made for it. The member row nests a text of 20000 bytes, beyond
// the limit for texts. The object codes 1 and 8 fail because readInto provides no enclosing object
// archive.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FBinArchiveDamageTest,
    ::testing::Values(
        Damaged{"no count", {1, 0}},
        Damaged{"count beyond the bytes", Out().u32(1000).entry("a", 1).u64(1).bytes},
        Damaged{"name longer than the stream", Out().u32(1).u32(0x7FFFFFFF).u8('a').bytes},
        Damaged{"type cut short", Out().u32(1).str("a").u8(1).bytes},
        Damaged{"integer cut short", Out().u32(1).entry("a", 1).u32(1).bytes},
        Damaged{"negative text length", withAfter(Out().u32(2).entry("t", 8).u32(0xFFFFFFFF))},
        Damaged{"text shorter than announced", Out().u32(1).entry("t", 8).u32(5).u8('a').bytes},
        Damaged{"unknown object code", withAfter(Out().u32(2).object("o", 77))},
        Damaged{"object code cut short", Out().u32(1).entry("o", 2).u8(6).bytes},
        Damaged{"damaged member", withAfter(Out().u32(2).object("m", 6).u32(1).entry("t", 8).u32(20000))},
        Damaged{"block beyond the bytes", withAfter(Out().u32(2).object("b", 7).u32(100))},
        Damaged{"negative block size", withAfter(Out().u32(2).object("b", 7).u32(0xFFFFFFF0))},
        Damaged{"integer list beyond the bytes", withAfter(Out().u32(2).object("l", 2).u32(0x7FFFFFFF))},
        Damaged{"string list beyond the bytes", withAfter(Out().u32(2).object("l", 4).u32(0x10000000))},
        Damaged{"object list with an unknown element code",
                withAfter(Out().u32(2).object("l", 201).u32(1).u16(5))},
        Damaged{"object list with a damaged instance",
                withAfter(Out().u32(2).object("l", 201).u32(1).u16(20).str("BinProbe"))},
        Damaged{"sub-list with a damaged set", withAfter(Out().u32(2).object("l", 5).u32(1).u32(9))},
        Damaged{"instance without class name", withAfter(Out().u32(2).object("o", 20).u32(0).u64(1).u32(0))},
        Damaged{"old objects without an object archive", withAfter(Out().u32(2).object("o", 1).u32(0))},
        Damaged{"old object without an object archive", withAfter(Out().u32(2).object("o", 8))},
        Damaged{"old class list with a damaged set",
                withAfter(Out().u32(2).object("o", 101).u32(1).str("BinProbe").u32(3))}));

TEST(FBinArchiveTest, NestingDeeperThanTheLimitFailsTheRead)
{
    Out bytes;
    // Each round opens a set with a single member "m", so the depth grows by one every time.
    for (int32 i = 0; i < FBinArchive::kMaxNesting + 5; ++i)
        bytes.u32(1).object("m", 6);
    // The innermost set is empty, which makes the bytes complete and correct: only the depth can
    // make the read fail.
    bytes.u32(0);
    Ref<FAttributes> copy(new FAttributes);
    EXPECT_FALSE(readInto(copy.get(), bytes.bytes));

    // The counterpart of the deep case: 100 levels of the same shape must still be readable.
    Out shallow;
    for (int32 i = 0; i < 100; ++i)
        shallow.u32(1).object("m", 6);
    shallow.u32(0);
    EXPECT_TRUE(readInto(copy.get(), shallow.bytes));
}

TEST(FBinArchiveTest, OldClassFormsCreateAndRestoreObjects)
{
    Out bytes;
    // Each element carries its class name and a complete attribute set, so the reader can go on
    // after one that it cannot use. Of the three, the first is restored, the second has an unknown
    // class and the third refuses the value -1, which leaves one in the list.
    bytes.u32(3)
        .object("list", 101).u32(3)
        .str("BinProbe").u32(1).entry("v", 1).u64(1)
        .str("NoSuchClassHere").u32(0)
        .str("BinProbe").u32(1).entry("v", 1).u64(static_cast<uint64>(-1))  // refuses
        .object("one", 108).str("BinProbe").u32(1).entry("v", 1).u64(2)
        .entry("after", 1).u64(1);
    Ref<FAttributes> copy(new FAttributes);
    ASSERT_TRUE(readInto(copy.get(), bytes.bytes));
    // Left-out elements leave no gaps: the list holds one object, not three places with two nulls.
    EXPECT_EQ(copy->countList("list"), 1);
    Ref<BinProbe> first(static_cast<BinProbe*>(copy->nextObject("list", "BinProbe")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 1);
    Ref<BinProbe> one(static_cast<BinProbe*>(copy->getObject("one", "BinProbe")));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->value, 2);
    EXPECT_EQ(copy->getInt64("after"), 1);
}

// ---- older forms through the enclosing object archive ----------------------------

// The head of a simple object archive holding one attribute set: the class
// FAttributes gets index 1, the set index 2; objects inside follow from 3.
Out simpleArchiveOfSet()
{
    Out out;
    // 0xFFFFFFFF announces a class by its full name. A later object of the same class gives only
    // the class index with the top bit set, so 0x80000003 stands for the class with index 3.
    out.u32(0xFFFFFFFF).str("FAttributes").u16(0);
    return out;
}

Ref<FAttributes> readThroughSimpleArchive(const Bytes& bytes, int32* error = nullptr, int64* stoppedAt = nullptr)
{
    Bytes copy = bytes;
    FMemoryStream stream(copy.data(), int32(copy.size()));
    // The set is read as an object of this archive, which thereby becomes the enclosing one that
    // the older object codes need.
    FSimpleArchive archive(&stream, false);
    Ref<FAttributes> set(static_cast<FAttributes*>(archive.readObject("FAttributes")));
    // The error is passed on separately, as a null set alone does not say whether the archive
    // reported one.
    if (error)
        *error = archive.getError();
    if (stoppedAt)
        *stoppedAt = stream.tell();
    return set;
}

TEST(FBinArchiveTest, OldObjectListReadsThroughTheEnclosingArchiveAndSkipsRefusedObjects)
{
    Out bytes = simpleArchiveOfSet();
    // Classes and objects share one numbering: the class FAttributes is 1 and the set 2, so
    // BinProbe gets 3 and its first object 4. The null entry takes no number, so the last object
    // is 6. The refused object still uses up number 5 and its four bytes; later indices would be
    // wrong if it did not.
    bytes.u32(2)
        .object("old", 1).u32(4)
        .u32(0xFFFFFFFF).str("BinProbe").u16(0).u32(1)  // class 3, object 4
        .u32(0x80000003).u32(0xFFFFFFFF)                 // object 5 refuses
        .u32(0)                                          // a null entry
        .u32(0x80000003).u32(3)                          // object 6
        .entry("next", 1).u64(5);
    int32 error = -1;
    int64 stopped = 0;
    Ref<FAttributes> set = readThroughSimpleArchive(bytes.bytes, &error, &stopped);
    ASSERT_NE(set, nullptr);
    // A refusal by the object is no error of the archive, so the read goes on and "next" is found
    // at its place.
    EXPECT_EQ(error, FArchive::kNoError);
    EXPECT_EQ(stopped, static_cast<int64>(bytes.bytes.size()));
    // Four elements were announced; the refused one and the null are dropped, and the values 1 and
    // 3 stay in order.
    EXPECT_EQ(set->countList("old"), 2);
    Ref<BinProbe> first(static_cast<BinProbe*>(set->nextObject("old")));
    Ref<BinProbe> second(static_cast<BinProbe*>(set->nextObject("old")));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(second->value, 3);
    EXPECT_EQ(set->getInt64("next"), 5);
}

TEST(FBinArchiveTest, OldSingleObjectReadsThroughTheEnclosingArchive)
{
    Out bytes = simpleArchiveOfSet();
    // Code 8 holds one object in the same form as the elements of the older list. The second entry
    // uses the class index introduced by the first, so their order cannot be changed.
    bytes.u32(3)
        .object("one", 8).u32(0xFFFFFFFF).str("BinProbe").u16(0).u32(7)
        .object("refused", 8).u32(0x80000003).u32(0xFFFFFFFF)
        .entry("next", 1).u64(5);
    Ref<FAttributes> set = readThroughSimpleArchive(bytes.bytes);
    ASSERT_NE(set, nullptr);
    Ref<BinProbe> one(static_cast<BinProbe*>(set->getObject("one", "BinProbe")));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->value, 7);
    // The refused object leaves no entry under its name, and reading continues behind its data.
    EXPECT_FALSE(set->contains("refused"));
    EXPECT_EQ(set->getInt64("next"), 5);
}

TEST(FBinArchiveTest, OldObjectOfAnUnknownClassEndsTheRead)
{
    // The enclosing archive cannot step over the object's data: nothing
    // after it may be read as entries.
    Out bytes = simpleArchiveOfSet();
    // Unlike the class forms with attribute sets, this object's data has a layout known only to
    // its class, so the reader cannot tell where "next" would begin.
    bytes.u32(2)
        .object("old", 1).u32(1).u32(0xFFFFFFFF).str("NoSuchClassHere").u16(0).u32(0)
        .entry("next", 1).u64(5);
    int32 error = 0;
    // The failure inside the set reaches the enclosing archive, which returns no set at all, not
    // even a partly filled one.
    EXPECT_EQ(readThroughSimpleArchive(bytes.bytes, &error), nullptr);
    EXPECT_NE(error, FArchive::kNoError);
}

TEST(FBinArchiveTest, SetRoundTripsThroughTheGeneralObjectArchive)
{
    Ref<FAttributes> set(new FAttributes);
    set->setString("name", "x");
    auto* member = new FAttributes;
    member->setFloat("g", 2.0);
    set->setObject("m", member, true);
    Bytes first;
    Bytes second;
    Ref<> copy = roundTrip(set.get(), first, second);
    ASSERT_NE(copy, nullptr);
    // Both byte strings are filled by roundTrip; their being equal shows that nothing is lost or
    // reordered on the way.
    EXPECT_EQ(first, second);
    auto* read = static_cast<FAttributes*>(copy.get());
    EXPECT_STREQ(read->getString("name"), "x");
    EXPECT_EQ(read->getMember("m")->getFloat("g"), 2.0);
}

// ---- root lists -----------------------------------------------------------------

TEST(FBinArchiveTest, RootListsReadBackWhatWasWritten)
{
    Ref<BinProbe> shared(new BinProbe(4));
    Ref<BinProbe> state(new BinProbe(8));
    FMemoryStream stream;
    {
        FBinArchive archive(&stream, true);
        // The same object under two root names: as within a set, the first is written in full and
        // the second as a reference.
        archive.addRootReference("first", shared.get());
        archive.addRootReference("again", shared.get());
        archive.addRootObject("state", state.get());
        // The roots are only collected by the calls above; this one writes them, so it has to come
        // last.
        ASSERT_TRUE(archive.writeRootObjects());
    }
    const auto id = static_cast<uint64>(reinterpret_cast<uintptr_t>(shared.get()));
    Out expected;
    // The reference list comes first, with its count of 2 and a code for each entry. The object
    // list follows with its count of 1 and holds just a name and the attributes: no class name and
    // no ID.
    expected.u32(2)
        .str("first").u16(20).str("BinProbe").u64(id).u32(1).entry("v", 1).u64(4)
        .str("again").u16(21).u64(id)
        .u32(1).str("state").u32(1).entry("v", 1).u64(8);
    EXPECT_EQ(contentOf(stream), expected.bytes);

    // One stream serves both directions, so it has to go back to its start before it is read.
    stream.rewind();
    FBinArchive reader(&stream, false);
    ASSERT_TRUE(reader.readRootObjects());
    Ref<BinProbe> first(static_cast<BinProbe*>(reader.getRootReference("first", "BinProbe")));
    Ref<BinProbe> again(static_cast<BinProbe*>(reader.getRootReference("again")));
    ASSERT_NE(first, nullptr);
    // The shared ID makes both names yield one object, as they did when written.
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(first->value, 4);
    // As no class is stored for a root object, the caller supplies an object for the values to be
    // put into.
    BinProbe restored;
    EXPECT_TRUE(reader.restoreRootObject("state", &restored));
    EXPECT_EQ(restored.value, 8);
}

TEST(FBinArchiveTest, RootReferenceWithoutInstanceFailsTheRootRead)
{
    Out bytes;
    // The last number is the empty second list, so the bytes are complete and the unresolved ID 3
    // is the only reason to fail.
    bytes.u32(1).str("r").u16(21).u64(3).u32(0);
    Bytes copy = bytes.bytes;
    FMemoryStream stream(copy.data(), int32(copy.size()));
    FBinArchive reader(&stream, false);
    EXPECT_FALSE(reader.readRootObjects());
}
