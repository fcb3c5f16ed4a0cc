/*
 * Pins down the binary archive format and how its reader behaves on valid, newer, filtered and
 * damaged data. Objects are written to bytes, compared with hand-built bytes where the layout
 * matters, and read back. An entry starts with a 32-bit word that tells a null, a new class
 * record, an ancestor record, an earlier class or an earlier object apart; references are offsets
 * from the archive's start. The stored length of each object lets the reader step over what it
 * cannot or may not build. The helper classes are registered at start-up, and some cases take one
 * out of the registry only after writing.
 */
#include "archive/FNewArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "containers/CmArray.h"
#include "containers/CmHashTable.h"
#include "containers/CmOrderedArray.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"

using namespace archivetest;

namespace {

// An object whose stored form the tests control: int32 value, int32 refuse
// flag, a child object (owned), then extraWords zero words that its reader
// never reads, as a newer writer's additions. It records the version it saw.
class ArchiveProbe : public CmObject
{
    CM_REGISTERED_CLASS(ArchiveProbe, CmObject)

public:
    ArchiveProbe() = default;
    // The probe takes over the caller's reference to the child and releases it in the destructor.
    // A caller that wants to keep using the child needs a reference of its own.
    explicit ArchiveProbe(int32 v, CmObject* ownedChild = nullptr) : value(v), child(ownedChild) {}
    ~ArchiveProbe() override
    {
        if (child)
            child->release();
    }

    bool writeArchive(FArchive& archive) override
    {
        FStream* stream = archive.getStream();
        stream->writeInt32(value);
        stream->writeInt32(refuse ? 1 : 0);
        // A probe without a child writes a null object here, so the reader can read a child in
        // every case.
        if (!archive.writeObject(child))
            return false;
        for (int32 i = 0; i < extraWords; ++i)
            stream->writeInt32(0);
        return true;
    }
    bool readArchive(FArchive& archive) override
    {
        // Taken here because the version is only valid while the object is being read; outside a
        // read the archive answers 0.
        versionSeen = archive.getVersion();
        FStream* stream = archive.getStream();
        int32 refused = 0;
        stream->readInt32(value);
        stream->readInt32(refused);
        // Any class is accepted, and null without an error is a valid answer, as for a child of an
        // unknown class. The refusal is decided after the child was read, so a refused probe
        // already owns one and frees it in its destructor.
        child = archive.readObject(nullptr);
        return refused == 0 && archive.getError() == FArchive::kNoError;
    }

    int32 value = 0;
    bool refuse = false;
    int32 extraWords = 0;
    CmObject* child = nullptr;
    int32 versionSeen = -1;
};

// An array class that the tests make unknown to the registry for a while.
class ArchiveStranger : public CmArray
{
    CM_REGISTERED_CLASS(ArchiveStranger, CmArray)
};

CmObject* ArchiveProbe::clone() const
{
    // Copies the value alone; child, refuse flag, extra words and the version seen start from
    // their defaults.
    return new ArchiveProbe(value);
}

CmObject* ArchiveStranger::clone() const
{
    return new ArchiveStranger;
}

// The last argument is the class version that the writer stores. 3 can be told from 0, which the
// archive answers for a class it has not met.
CM_REGISTER_CLASS(ArchiveProbe, CmObject, 3);
CM_REGISTER_CLASS(ArchiveStranger, CmArray, 0);

// While it lives, the class is not registered.
class Unregistered
{
public:
    // The record is only taken out of the registry and put back, never destroyed. Bytes must be
    // written before this object is made, so that the class is stored normally and turns unknown
    // just for the reader.
    explicit Unregistered(FClass* record) : record(record) { FClassRegistry::instance()->removeClass(record); }
    ~Unregistered() { FClassRegistry::instance()->addClass(record); }

private:
    FClass* record;
};

void putInt32(Bytes& bytes, int32 value)
{
    // Lowest byte first. The value goes through uint32 so that shifting a negative number is well
    // defined: -2 becomes FE FF FF FF, the marker of an ancestor record.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8>(static_cast<uint32>(value) >> (8 * i)));
}

void putInt16(Bytes& bytes, int16 value)
{
    bytes.push_back(static_cast<uint8>(value));
    bytes.push_back(static_cast<uint8>(static_cast<uint16>(value) >> 8));
}

void putName(Bytes& bytes, const char* name)
{
    // The stored length counts the closing zero, so "CmArray" is stored as 8 followed by 8 bytes.
    putInt32(bytes, static_cast<int32>(std::strlen(name) + 1));
    bytes.insert(bytes.end(), name, name + std::strlen(name) + 1);
}

// A class record (marker -1) with its name, version and the object's length.
Bytes classRecord(const char* name, int32 length, int16 classVersion = 0)
{
    // The length is written as given and not checked against what follows. This lets the damaged
    // inputs claim 1000 bytes and supply 4.
    Bytes bytes;
    putInt32(bytes, -1);
    putName(bytes, name);
    putInt16(bytes, classVersion);
    putInt32(bytes, length);
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    // The left side is a copy, so it can be extended and returned without changing the caller's
    // bytes.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes int32s(std::initializer_list<int32> values)
{
    Bytes bytes;
    for (int32 value : values)
        putInt32(bytes, value);
    return bytes;
}

// [s, t, s] in a shared-mode array: the class records of the array with its
// two unstored ancestors, a string stored whole, a second string whose class
// is a back-reference, and the first string again as an object back-reference.
Bytes fixedGraphBytes()
{
    // An object's id is the offset of its length field. The first string's class record takes 19
    // bytes from 73, so its id is 92, hex 5C. The second string names its class by offset 73, hex
    // 49, with the top bit set to mark a class and not an object. The array's length of 58 runs
    // from 63 to the end at 121. An ancestor record has marker -2 and carries no length, since no
    // data follows it.
    return Bytes{
        0xFE, 0xFF, 0xFF, 0xFF, 0x0C, 0, 0, 0, 'C', 'm', 'C', 'o', 'n', 't', 'a', 'i', 'n', 'e', 'r', 0, 0, 0,  // @0
        0xFE, 0xFF, 0xFF, 0xFF, 0x09, 0, 0, 0, 'C', 'm', 'O', 'b', 'j', 'e', 'c', 't', 0, 0, 0,                // @22
        0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0, 0, 0, 'C', 'm', 'A', 'r', 'r', 'a', 'y', 0, 0, 0,                     // @41
        0x3A, 0, 0, 0,                                                                                          // @59 length 58
        0x0A, 0, 0, 0, 0x02, 0, 0x03, 0, 0, 0,                                   // @63 step 10, mode 2, count 3
        0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0, 0, 0, 'C', 'm', 'S', 't', 'r', 'i', 'n', 'g', 0, 0, 0,  // @73
        0x07, 0, 0, 0, 0x03, 0, 0, 0, 'a', 'b', 0,                               // @92 id 92: "ab"
        0x49, 0, 0, 0x80, 0x06, 0, 0, 0, 0x02, 0, 0, 0, 'c', 0,                  // @103 class @73, "c"
        0x5C, 0, 0, 0,                                                           // @117 object 92 again
    };
}

Ref<CmArray> fixedGraph()
{
    Ref<CmArray> array(new CmArray);
    // In shared mode the array holds references of its own, so the strings outlive the local
    // variables s and t.
    array->setOwnership(CmContainer::kShared);
    Ref<CmString> s(new CmString("ab"));
    Ref<CmString> t(new CmString("c"));
    array->add(s.get());
    array->add(t.get());
    array->add(s.get());
    return array;
}

}  // namespace

TEST(FNewArchiveTest, NullObjectIsFourZeroBytes)
{
    EXPECT_EQ(archiveOf({nullptr}), (Bytes{0, 0, 0, 0}));
    Reader reader(Bytes{0, 0, 0, 0});
    EXPECT_EQ(reader.read(), nullptr);
    // A stored null and a failed read both answer null; only the error tells them apart.
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
}

TEST(FNewArchiveTest, SmallGraphHasExactBytes)
{
    Ref<CmArray> array = fixedGraph();
    EXPECT_EQ(archiveOf({array.get()}), fixedGraphBytes());
}

TEST(FNewArchiveTest, SmallGraphReadsBackWithSharedElementOnce)
{
    Reader reader(fixedGraphBytes());
    Ref<CmArray> array = reader.read<CmArray>("CmArray");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(reader.position(), int64(fixedGraphBytes().size()));
    // The archive keeps references to the objects it read until it is finished. Reference counts
    // mean nothing before this call, so it precedes each check of them.
    reader.finish();
    ASSERT_EQ(array->getCount(), 3);
    EXPECT_EQ(array->getOwnership(), CmContainer::kShared);
    EXPECT_EQ(array->at(0), array->at(2));
    EXPECT_STREQ(static_cast<CmString*>(array->at(1))->text(), "c");
    // The array holds the shared string twice and nothing else holds it.
    EXPECT_EQ(array->at(0)->getRefCount(), 2);
    EXPECT_EQ(array->at(1)->getRefCount(), 1);
}

TEST(FNewArchiveTest, ObjectWrittenTwiceIsStoredOnceAndReadAsOne)
{
    Ref<CmString> s(new CmString("x"));
    const Bytes once = archiveOf({s.get()});
    const Bytes twice = archiveOf({s.get(), s.get()});
    // The second writing costs only the 4 bytes of the object's id.
    ASSERT_EQ(twice.size(), once.size() + 4);
    const int32 id = static_cast<int32>(once.size()) - 4 - 6;  // the length field before "x"'s 6 bytes
    EXPECT_EQ(Bytes(twice.begin() + once.size(), twice.end()), int32s({id}));

    Reader reader(twice);
    Ref<> first = reader.read();
    Ref<> second = reader.read();
    reader.finish();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->getRefCount(), 2);  // both references are the caller's
}

TEST(FNewArchiveTest, SelfReferenceReadsBackAsOneObject)
{
    Ref<CmArray> array(new CmArray);
    array->add(array.get());  // mode 0: no reference to itself
    // The object's id must be known before its contents are handled, in both directions. Otherwise
    // the writer would go round without end, and the reader would find no object for the inner
    // reference.
    Reader reader(archiveOf({array.get()}));
    Ref<CmArray> copy = reader.read<CmArray>();
    reader.finish();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getCount(), 1);
    EXPECT_EQ(copy->at(0), copy.get());
    EXPECT_EQ(copy->getRefCount(), 1);  // the reference to itself went back
}

TEST(FNewArchiveTest, EveryClassIsStoredOncePerArchiveWithOnlyUnstoredAncestors)
{
    Ref<CmArray> array(new CmArray);
    Ref<CmOrderedArray> ordered(new CmOrderedArray);
    Ref<CmHashTable> table(new CmHashTable(3));
    Ref<CmArray> again(new CmArray);
    const Bytes bytes = archiveOf({array.get(), ordered.get(), table.get(), again.get()});
    // The array: ancestors CmContainer and CmObject, then its record; 10 bytes of data.
    const Bytes arrayEntry = fixedGraphBytes();
    ASSERT_GE(bytes.size(), 63u);
    // The comparison stops at 59, just before the length field: this array is empty and has length
    // 10, not the 58 of the fixed graph. With that field and its data the first object ends at 73.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 59), Bytes(arrayEntry.begin(), arrayEntry.begin() + 59));
    // A sibling class: its own record only, its ancestors are known.
    const Bytes sibling = classRecord("CmOrderedArray", 6);
    EXPECT_EQ(Bytes(bytes.begin() + 73, bytes.begin() + 73 + int(sibling.size())), sibling);
    // Worked through: the sibling's record with its length is 29 bytes and its data 6, so the
    // table starts at 73 + 29 + 6 = 108. Its record is 26 bytes and its data 6, so the last array
    // starts at 140.
    const size_t third = 73 + sibling.size() + 6;
    const Bytes tableRecord = classRecord("CmHashTable", 6);
    EXPECT_EQ(Bytes(bytes.begin() + int(third), bytes.begin() + int(third + tableRecord.size())), tableRecord);
    // The class met again: a back-reference to its record at offset 41.
    const size_t fourth = third + tableRecord.size() + 6;
    EXPECT_EQ(Bytes(bytes.begin() + int(fourth), bytes.begin() + int(fourth) + 4), int32s({int32(0x80000000u | 41u)}));
}

TEST(FNewArchiveTest, ObjectsOfUnknownClassAreSkippedAndTheReaderStaysInStep)
{
    Ref<CmString> after(new CmString("after"));
    Ref<ArchiveProbe> outer(new ArchiveProbe(5, new ArchiveStranger));
    Ref<ArchiveStranger> stranger(new ArchiveStranger);
    // The stranger's class record is stored inside the probe, where it first occurs. The stranger
    // at the top then refers back to it, so both forms of an unknown class are covered.
    const Bytes bytes = archiveOf({outer.get(), stranger.get(), after.get()});
    Unregistered hidden(&ArchiveStranger::classRecord);
    Reader reader(bytes);
    // Inside a known object: the child reads as null and the outer object on.
    Ref<ArchiveProbe> probe = reader.read<ArchiveProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 5);
    EXPECT_EQ(probe->child, nullptr);
    // At the top, through a class back-reference: null, without an error.
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
    Ref<CmString> string = reader.read<CmString>();
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->text(), "after");
    // Ending exactly at the last byte shows that both skips used the right lengths.
    EXPECT_EQ(reader.position(), int64(bytes.size()));
}

TEST(FNewArchiveTest, ClassFirstStoredInsideASkippedObjectIsFoundWhereItStands)
{
    Ref<ArchiveStranger> stranger(new ArchiveStranger);
    stranger->add(new ArchiveProbe(1));  // mode 0 would not own it
    // Owning its element, the array frees the probe when it goes.
    stranger->setOwnership(CmContainer::kOwned);
    Ref<ArchiveProbe> later(new ArchiveProbe(2));
    // The only full record of ArchiveProbe lies within the stranger's data, and the later probe
    // refers to it by offset. The reader steps over the stranger without looking inside, so it has
    // to go back to that offset to learn the class.
    const Bytes bytes = archiveOf({stranger.get(), later.get()});
    Unregistered hidden(&ArchiveStranger::classRecord);
    Reader reader(bytes);
    EXPECT_EQ(reader.read(), nullptr);
    Ref<ArchiveProbe> probe = reader.read<ArchiveProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 2);
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
    EXPECT_EQ(reader.position(), int64(bytes.size()));
}

TEST(FNewArchiveTest, DataANewerWriterAddedIsSkipped)
{
    Ref<ArchiveProbe> newer(new ArchiveProbe(7, new CmString("kid")));
    // Three zero words follow the child, 12 bytes that readArchive never asks for. The reader has
    // to continue at the end given by the stored length, or "next" would be read from the middle
    // of them.
    newer->extraWords = 3;
    Ref<CmString> next(new CmString("next"));
    const Bytes bytes = archiveOf({newer.get(), next.get()});
    Reader reader(bytes);
    Ref<ArchiveProbe> probe = reader.read<ArchiveProbe>();
    Ref<CmString> string = reader.read<CmString>();
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(probe->value, 7);
    EXPECT_STREQ(static_cast<CmString*>(probe->child)->text(), "kid");
    EXPECT_STREQ(string->text(), "next");
    EXPECT_EQ(reader.position(), int64(bytes.size()));
}

TEST(FNewArchiveTest, ReaderSeesTheStoredClassVersion)
{
    Ref<ArchiveProbe> probe(new ArchiveProbe(1));
    Bytes bytes = archiveOf({probe.get()});
    {
        Reader reader(bytes);
        EXPECT_EQ(reader->getClassVersion("ArchiveProbe"), 0);  // not met yet
        Ref<ArchiveProbe> copy = reader.read<ArchiveProbe>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->versionSeen, 3);
        EXPECT_EQ(reader->getClassVersion("ArchiveProbe"), 3);
        // Class names are compared with case. The class "CmString" answers 0 because it does not
        // occur in these bytes.
        EXPECT_EQ(reader->getClassVersion("archiveprobe"), 0);
        EXPECT_EQ(reader->getClassVersion("CmString"), 0);
        EXPECT_EQ(reader->getVersion(), 0);  // outside a read
    }
    // An older file: version 2 stored in the class record after "ArchiveProbe\0".
    const Bytes name = {'A', 'r', 'c', 'h', 'i', 'v', 'e', 'P', 'r', 'o', 'b', 'e', 0};
    // Finds the name together with its closing zero, 13 bytes in all, so index 13 from there is
    // the low byte of the 16-bit version. The high byte is already 0, and changing 3 to 2 leaves
    // all offsets as they were.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    at[int(name.size())] = 2;
    Reader reader(bytes);
    Ref<ArchiveProbe> copy = reader.read<ArchiveProbe>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->versionSeen, 2);
    EXPECT_EQ(reader->getClassVersion("ArchiveProbe"), 2);
}

TEST(FNewArchiveTest, RefusedObjectIsDiscardedAndItsIdNamesNothing)
{
    Ref<ArchiveProbe> probe(new ArchiveProbe(1, new CmString("inner")));
    probe->refuse = true;
    // The second entry is just a reference to the first object's id. Since the refused object was
    // thrown away, its id must be gone as well, or the reader would hand out a destroyed object.
    Reader reader(archiveOf({probe.get(), probe.get()}));
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kObjectRefused);
    // Cleared so that the error checked next is the second read's own.
    reader->clearError();
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kBadStream);
}

TEST(FNewArchiveTest, ObjectOfAnotherClassThanRequiredIsRefused)
{
    Ref<CmArray> array(new CmArray);
    const Bytes bytes = archiveOf({array.get(), array.get()});
    {
        Reader reader(bytes);
        // The required class is checked on a newly read object here and on a back-reference
        // further down, which takes another path through the reader.
        EXPECT_EQ(reader.read("CmString"), nullptr);
        EXPECT_EQ(reader->getError(), FArchive::kWrongClass);
    }
    Reader reader(bytes);
    // A base class is enough: a CmArray passes where a CmContainer is required.
    Ref<> first = reader.read("CmContainer");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reader.read("CmString"), nullptr);  // the back-reference
    EXPECT_EQ(reader->getError(), FArchive::kWrongClass);
    reader.finish();
    // The refused back-reference must not leave an extra reference behind, so only the one held by
    // first remains.
    EXPECT_EQ(first->getRefCount(), 1);
}

TEST(FNewArchiveTest, ArchiveMayBeginInsideALargerStream)
{
    Ref<CmArray> array = fixedGraph();
    FMemoryStream stream;
    stream.writeRaw("pre", 3);
    {
        FNewArchive archive(&stream, true);
        ASSERT_TRUE(archive.writeObject(array.get()));
    }
    const Bytes bytes = contentOf(stream);
    // The bytes match those of an archive at the start of a stream, so the offsets inside count
    // from where the archive begins, not from the start of the stream.
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.end()), fixedGraphBytes());
    // Reading has to start where writing did, at 3. From any other place the back-references, such
    // as the shared string's 92, would point to the wrong bytes.
    stream.seek(3, FStreamer::kSeekSet);
    FNewArchive archive(&stream, false);
    Ref<CmArray> copy(static_cast<CmArray*>(archive.readObject("CmArray")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->at(0), copy->at(2));
}

TEST(FNewArchiveTest, BareClassEntryReadsBackWithItsVersion)
{
    FMemoryStream stream;
    {
        FNewArchive archive(&stream, true);
        // A class entry on its own has the form of an object with length 0. The second call writes
        // only a back-reference and a zero length.
        EXPECT_TRUE(archive.writeClass(&ArchiveProbe::classRecord));
        EXPECT_TRUE(archive.writeClass(&ArchiveProbe::classRecord));
        EXPECT_EQ(archive.readClass(), nullptr);  // a writing archive reads nothing
    }
    const Bytes bytes = contentOf(stream);
    const Bytes expected = Bytes{0xFE, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 'C', 'm', 'O', 'b', 'j', 'e', 'c', 't', 0, 0, 0} +
                           classRecord("ArchiveProbe", 0, 3);
    ASSERT_EQ(Bytes(bytes.begin(), bytes.begin() + int(expected.size())), expected);
    // The record of CmObject takes 19 bytes, hex 13, so the record of ArchiveProbe starts at 19
    // and the back-reference is 0x80000013.
    EXPECT_EQ(Bytes(bytes.begin() + int(expected.size()), bytes.end()), int32s({int32(0x80000013u), 0}));
    stream.rewind();
    FNewArchive archive(&stream, false);
    EXPECT_EQ(archive.readClass(), &ArchiveProbe::classRecord);
    EXPECT_EQ(archive.getVersion(), 3);
    EXPECT_EQ(archive.readClass(), &ArchiveProbe::classRecord);
}

TEST(FNewArchiveTest, OnlyObjectsItReadCanBeHandedToTheArchive)
{
    Ref<CmString> s(new CmString("s"));
    FMemoryStream stream;
    FNewArchive writer(&stream, true);
    // A writing archive has read nothing, so it accepts no object and reads none. A reading
    // archive likewise refuses s, which is the original and not the copy it made.
    EXPECT_FALSE(writer.addObjectReference(s.get()));
    EXPECT_EQ(writer.read(nullptr, true), nullptr);

    Reader reader(archiveOf({s.get()}));
    EXPECT_FALSE(reader->addObjectReference(s.get()));
    CmObject* copy = reader->readObject(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(reader->addObjectReference(copy));  // the archive now holds our reference
    // Trace of the count: the read gives us 1, handing it over leaves it at 1 but in the archive's
    // name, incRef makes it 2, and finish takes the archive's away, leaving the 1 released below.
    copy->incRef();
    reader.finish();
    EXPECT_EQ(copy->getRefCount(), 1);
    copy->release();
}

TEST(FNewArchiveTest, WritingStopsAtTheFirstError)
{
    Ref<ArchiveProbe> probe(new ArchiveProbe(1));
    FMemoryStream stream;
    FNewArchive archive(&stream, true);
    // The error is set by hand before anything is written. Even a null object, normally four zero
    // bytes, must then add nothing to the stream.
    archive.setError(FArchive::kBadStream);
    EXPECT_FALSE(archive.writeObject(probe.get()));
    EXPECT_FALSE(archive.writeObject(nullptr));
    EXPECT_EQ(stream.getSize(), 0);
}

// ---- damaged and hostile input ----

namespace {

// One damaged archive: a label that names the entry in a failure message, the bytes, and the error
// that the first read must set.
struct BadInput
{
    const char* what;
    Bytes bytes;
    int32 error;
};

std::vector<BadInput> badInputs()
{
    const Bytes graph = fixedGraphBytes();
    const Bytes arrayRecords(graph.begin(), graph.begin() + 59);
    // Complete in every field, but with a name length of 0, so it is the empty name that is
    // refused and not a short stream.
    Bytes noName;
    putInt32(noName, -1);
    putInt32(noName, 0);
    putInt16(noName, 0);
    putInt32(noName, 0);
    // An ancestor record ends after the version, so there is no length word here. It gets another
    // error than the class record without a name.
    Bytes ancestorNoName;
    putInt32(ancestorNoName, -2);
    putInt32(ancestorNoName, 0);
    putInt16(ancestorNoName, 0);
    // Claims a name of 2147483647 bytes and supplies 16. The length has to be held against what
    // the stream still has before it is used.
    Bytes hugeName;
    putInt32(hugeName, -1);
    putInt32(hugeName, 0x7FFFFFFF);
    hugeName.insert(hugeName.end(), 16, 'a');
    // In the two array entries the object length is a believable 10: 4 bytes of step, 2 of mode
    // and 4 of count. It is the step or the count inside that is out of range, so checking object
    // lengths alone would not catch them. The last entry has the form of a skippable object, but
    // its 100 bytes do not exist.
    return {
        {"empty stream", {}, FArchive::kBadStream},
        {"three bytes", {1, 2, 3}, FArchive::kBadStream},
        {"back-reference to nothing", int32s({5}), FArchive::kBadStream},
        {"back-reference beyond the data", int32s({0x7FFFFFFF}), FArchive::kBadStream},
        {"class record without a name", noName, FArchive::kBadStream},
        {"ancestor record without a name", ancestorNoName, FArchive::kWrongClass},
        {"name longer than the stream", hugeName, FArchive::kBadStream},
        {"length beyond the end", classRecord("CmString", 1000) + int32s({2}), FArchive::kBadStream},
        {"negative length", classRecord("CmString", -8) + int32s({2, 0}), FArchive::kBadStream},
        {"class that cannot be created", classRecord("CmContainer", 0), FArchive::kBadStream},
        {"bit set larger than the stream", classRecord("CmBitSet", 8) + int32s({0x7FFFFFFF, 0}), FArchive::kBadStream},
        {"array step of gigabytes", arrayRecords + int32s({10, 0x7FFFFFFF, 0, 0}), FArchive::kBadStream},
        {"array count beyond its elements", arrayRecords + int32s({10, 10}) + Bytes{1, 0} + int32s({0x7FFFFFFF}),
         FArchive::kBadStream},
        {"class back-reference with a length beyond the end", int32s({int32(0x80000000u), 100}), FArchive::kBadStream},
    };
}

}  // namespace

TEST(FNewArchiveTest, DamagedInputSetsTheErrorAndReadsAsNull)
{
    for (const BadInput& input : badInputs()) {
        SCOPED_TRACE(input.what);
        // A new reader for each entry, so no error carries over from the one before.
        Reader reader(input.bytes);
        EXPECT_EQ(reader.read(), nullptr);
        EXPECT_EQ(reader->getError(), input.error);
    }
}

TEST(FNewArchiveTest, EveryTruncationOfAValidArchiveFailsCleanly)
{
    const Bytes whole = fixedGraphBytes();
    // Runs through sizes 0 to 120 of 121. Cuts up to 62 hit the records or the length field; from
    // 63 on the array's stored length of 58 reaches past the end. An error is required each time,
    // because null alone could also be a stored null.
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Reader reader(Bytes(whole.begin(), whole.begin() + int(size)));
        EXPECT_EQ(reader.read(), nullptr);
        EXPECT_NE(reader->getError(), FArchive::kNoError);
    }
}

TEST(FNewArchiveTest, ClassReferenceToNothingSkipsItsObject)
{
    // A class offset where no record stands: the object cannot be made and is
    // skipped like one of an unknown class.
    const Bytes bytes = int32s({int32(0x80000000u), 4, 0x12345678}) + archiveOf({nullptr});
    Reader reader(bytes);
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
    // Twelve bytes are the class reference, the length 4 and the one word skipped. The null object
    // after them is still unread.
    EXPECT_EQ(reader.position(), 12);
}

TEST(FNewArchiveTest, DeepNestingIsRefusedBeforeTheStackRunsOut)
{
    Ref<CmArray> outer(new CmArray);
    outer->setOwnership(CmContainer::kOwned);
    CmArray* inner = outer.get();
    // Builds a chain in which each array holds the next, ten deeper than the reader allows. Every
    // array owns its element, so releasing the outermost frees them all, and inner is merely a
    // borrowed pointer to the current end.
    for (int32 i = 0; i < FNewArchive::kMaxNesting + 10; ++i) {
        auto* next = new CmArray;
        next->setOwnership(CmContainer::kOwned);
        inner->add(next);
        inner = next;
    }
    Reader reader(archiveOf({outer.get()}));
    // The error arises at the innermost permitted level, yet the outermost read must answer null
    // as well, not a graph cut off somewhere inside.
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kBadStream);
}

// ---- class filter ----------------------------------------------------------------

namespace {

// Counts its constructions, so a test sees whether a reader built one. Its
// archive form is one int32; its attribute form the same under "v".
class FilterCounted : public CmObject
{
    CM_REGISTERED_CLASS(FilterCounted, CmObject)

public:
    // Both constructors count, so it does not matter whether an object is made by the registry, by
    // clone or by a test.
    FilterCounted() { ++made; }
    explicit FilterCounted(int32 v) : value(v) { ++made; }

    bool writeArchive(FArchive& archive) override { return archive.getStream()->writeInt32(value); }
    bool readArchive(FArchive& archive) override { return archive.getStream()->readInt32(value); }
    bool storeAttributes(FAttributes& set) override
    {
        set.setInt("v", value);
        return true;
    }
    bool restoreAttributes(FAttributes& set) override
    {
        set.getInt("v", value);
        return true;
    }

    // Runs on through the whole program and is not reset. Tests note it after making their own
    // objects and compare with that value later.
    static inline int32 made = 0;
    int32 value = 0;
};

CmObject* FilterCounted::clone() const
{
    // Goes through the counting constructor; a copy made by the implicit copy constructor would
    // not be counted.
    return new FilterCounted(value);
}

CM_REGISTER_CLASS(FilterCounted, CmObject, 0);

bool refuseCounted(const char* name)
{
    // True lets a class through, so every name but "FilterCounted" is allowed.
    return std::strcmp(name, "FilterCounted") != 0;
}

}  // namespace

TEST(FNewArchiveTest, RefusedClassIsNeverBuiltAndTheReaderStaysInStep)
{
    Ref<FilterCounted> counted(new FilterCounted(4));
    Ref<ArchiveProbe> holder(new ArchiveProbe(5, new FilterCounted(6)));
    Ref<CmString> after(new CmString("after"));
    // The class record is stored with the first object, which is skipped, and the child inside the
    // holder refers back to it. The reader must therefore know the class although it may not build
    // it.
    const Bytes bytes = archiveOf({counted.get(), holder.get(), after.get()});
    const int32 madeBefore = FilterCounted::made;
    Reader reader(bytes);
    reader->setClassFilter(refuseCounted);
    // At the top: skipped whole, null without an error.
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
    // Inside an allowed object: the child reads as null, the object reads on.
    Ref<ArchiveProbe> probe = reader.read<ArchiveProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 5);
    EXPECT_EQ(probe->child, nullptr);
    Ref<CmString> string = reader.read<CmString>();
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->text(), "after");
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
    EXPECT_EQ(reader.position(), int64(bytes.size()));
    EXPECT_EQ(FilterCounted::made, madeBefore);
    // The class record was read all the same.
    EXPECT_EQ(reader->getClassVersion("FilterCounted"), 0);
}

TEST(FNewArchiveTest, BackReferenceToARefusedObjectNamesNothing)
{
    // As for an object of an unknown class: its id was never entered.
    Ref<FilterCounted> counted(new FilterCounted(4));
    const int32 madeBefore = FilterCounted::made;
    // The second entry is only the id of the first object. The first read is a clean skip, but the
    // second finds no object under that id, which counts as damage.
    Reader reader(archiveOf({counted.get(), counted.get()}));
    reader->setClassFilter(refuseCounted);
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
    EXPECT_EQ(reader.read(), nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kBadStream);
    EXPECT_EQ(FilterCounted::made, madeBefore);
}

TEST(FNewArchiveTest, FilterIsAskedOfBackReferencesAtTheirDepth)
{
    // The string may appear at the top level only; the probe refers back to
    // it from one level down, where the filter refuses it.
    Ref<CmString> shared(new CmString("top"));
    // The holder releases its child when it goes, and the local variable does the same, so the
    // string needs two references.
    shared->incRef();
    Ref<ArchiveProbe> holder(new ArchiveProbe(2, shared.get()));
    const Bytes bytes = archiveOf({shared.get(), holder.get()});
    Reader reader(bytes);
    std::vector<std::pair<std::string, int32>> asked;
    FNewArchive& archive = *reader;
    // The nesting is read at the moment of the question: 0 for the two top-level objects and 1 for
    // the probe's child. The filter is asked again for an object already built, since a class
    // allowed at one depth may be refused at another. Such a refusal gives null without an error.
    reader->setClassFilter([&](const char* name) {
        asked.emplace_back(name, archive.getNesting());
        return std::strcmp(name, "CmString") != 0 || archive.getNesting() == 0;
    });
    Ref<CmString> top = reader.read<CmString>();
    ASSERT_NE(top, nullptr);
    Ref<ArchiveProbe> probe = reader.read<ArchiveProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->child, nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
    EXPECT_EQ(reader.position(), int64(bytes.size()));
    const std::vector<std::pair<std::string, int32>> expected{{"CmString", 0}, {"ArchiveProbe", 0}, {"CmString", 1}};
    EXPECT_EQ(asked, expected);
}

TEST(FNewArchiveTest, FilterReachesAttributeSetsInsideTheArchive)
{
    auto* set = new FAttributes;
    // The object sits in the set in its attribute form, not as an archive entry of its own. The
    // filter therefore has to be passed on to the set to have any effect on it.
    set->setObject("o", new FilterCounted(7), true);
    set->setInt("after", 1);
    Ref<ArchiveProbe> holder(new ArchiveProbe(3, set));
    const Bytes bytes = archiveOf({holder.get()});
    // The unfiltered pass shows that the object really is in the bytes and can be restored, so the
    // null in the filtered pass must come from the filter.
    for (const bool filtered : {true, false}) {
        SCOPED_TRACE(filtered ? "filtered" : "unfiltered");
        const int32 madeBefore = FilterCounted::made;
        Reader reader(bytes);
        if (filtered)
            reader->setClassFilter(refuseCounted);
        Ref<ArchiveProbe> probe = reader.read<ArchiveProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(reader->getError(), FArchive::kNoError);
        ASSERT_NE(probe->child, nullptr);
        ASSERT_TRUE(probe->child->isA("FAttributes"));
        auto* copy = static_cast<FAttributes*>(probe->child);
        Ref<> object(copy->getObject("o"));
        // The value stored beside the refused object must still be found, so a refusal costs the
        // set only that one entry.
        EXPECT_EQ(copy->getInt64("after"), 1);
        if (filtered) {
            EXPECT_EQ(object, nullptr);
            EXPECT_EQ(FilterCounted::made, madeBefore);
        } else {
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(static_cast<FilterCounted*>(object.get())->value, 7);
        }
    }
}
