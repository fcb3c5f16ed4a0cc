/*
 * Checks the stored form of attribute values byte by byte. A record is the name or id if the class
 * has one, then a 16-bit flags word, then the payload: eight bytes for an int or float, or an
 * archived object, which is also how text is stored. written() saves a value to a memory stream
 * and returns the bytes; readBack() feeds bytes to a fresh instance of a named class, so a case
 * can start from a value or from hand-made bytes. The stream's byte order has to be set before the
 * archive uses it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "archive/FAttributeValue.h"
#include "archive/FIntIDAttribute.h"
#include "archive/FStringIDAttribute.h"
#include "archive/TestArchive.h"
#include "core/FClassRegistry.h"
#include "io/FMemoryStream.h"
#include "io/ScriptedStream.h"

// A registered object with a binary form of its own (one int32), to stand in
// for any archived object payload.
class ArchivedNumber : public CmObject
{
    CM_REGISTERED_CLASS(ArchivedNumber, CmObject)

public:
    explicit ArchivedNumber(int32 number = 0) : number(number) {}
    bool readArchive(FArchive& archive) override { return archive.getStream()->readInt32(number); }
    bool writeArchive(FArchive& archive) override { return archive.getStream()->writeInt32(number); }
    int32 number;
};

// The class name is stored with an archived object, and registration is what leads from that name
// back to the class on reading.
CM_REGISTER_CLASS(ArchivedNumber, CmObject, 0);

// The declaration comes from CM_REGISTERED_CLASS, as the class body has none of its own.
CmObject* ArchivedNumber::clone() const
{
    return new ArchivedNumber(*this);
}

namespace {

using Bytes = std::vector<uint8>;

struct Released
{
    void operator()(CmObject* object) const { object->release(); }
};
using Held = std::unique_ptr<CmObject, Released>;

Bytes contentOf(const FMemoryStream& stream)
{
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

Bytes written(CmObject& value, int16 byteOrder, bool* ok = nullptr)
{
    FMemoryStream stream;
    stream.byteOrder = byteOrder;
    TestArchive archive(&stream, true);
    // The bytes written so far are returned even when this fails, which is how the failure cases
    // see the flags word.
    const bool result = value.writeArchive(archive);
    if (ok)
        *ok = result;
    return contentOf(stream);
}

// Reads bytes into a fresh instance of className; the archive's error comes
// back through error.
Held readBack(const char* className, const Bytes& bytes, int16 byteOrder, bool& ok, int32& error)
{
    FMemoryStream stream;
    stream.byteOrder = byteOrder;
    stream.writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
    // Writing leaves the position at the end, so without this the read would find nothing.
    stream.rewind();
    Held value(FClassRegistry::instance()->createInstance(className));
    TestArchive archive(&stream, false);
    ok = value->readArchive(archive);
    error = archive.getError();
    return value;
}

// The cast is unchecked: held must own an FAttributeValue or a class derived from it, and the
// result is good only while held keeps its object.
FAttributeValue& asValue(const Held& held)
{
    return *static_cast<FAttributeValue*>(held.get());
}

}  // namespace

TEST(FAttributeValueArchiveTest, PlainValuesHaveExactBytesInEitherByteOrderAndReadBackTheSame)
{
    struct Case
    {
        const char* what;
        std::function<CmObject*()> make;
        int16 byteOrder;
        // The name's length counts its terminator: "ab" is stored as 3, then 'a', 'b', 0. The
        // flags follow, 0x41 for an int with the transient mark. A length of 0 has no terminator
        // after it. 1.5 is the double 0x3FF8000000000000, so in little-endian order its last two
        // bytes are 0xF8, 0x3F.
        Bytes bytes;
    } cases[] = {
        {"named int, little-endian",
         [] { auto* v = new FStringIDAttribute("ab", 1); v->setInt(0x0102030405060708); return v; },
         FStreamer::kLittleEndian,
         {3, 0, 0, 0, 'a', 'b', 0, 0x41, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"named int, big-endian",
         [] { auto* v = new FStringIDAttribute("ab", 1); v->setInt(0x0102030405060708); return v; },
         FStreamer::kBigEndian,
         {0, 0, 0, 3, 'a', 'b', 0, 0, 0x41, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"empty name stores length 0",
         [] { auto* v = new FStringIDAttribute(""); v->setFloat(0.0); return v; },
         FStreamer::kLittleEndian,
         {0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"id and double, little-endian",
         [] { auto* v = new FIntIDAttribute(0x61626364); v->setFloat(1.5); return v; },
         FStreamer::kLittleEndian,
         {0x64, 0x63, 0x62, 0x61, 4, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"id and double, big-endian",
         [] { auto* v = new FIntIDAttribute(0x61626364); v->setFloat(1.5); return v; },
         FStreamer::kBigEndian,
         {0x61, 0x62, 0x63, 0x64, 0, 4, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},
        {"owned text goes as a CmString object",
         [] { auto* v = new FAttributeValue(1); v->setString("hi"); return v; },
         FStreamer::kLittleEndian,
         {0x48, 0, 1, 0, 0, 0, 9, 0, 0, 0, 'C', 'm', 'S', 't', 'r', 'i', 'n', 'g', 0, 3, 0, 0, 0, 'h', 'i', 0}},
        {"bare value with the no-copy mark",
         [] { auto* v = new FAttributeValue(2); v->setInt(-1); return v; },
         FStreamer::kLittleEndian,
         {0x81, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Held value(c.make());
        bool ok = false;
        EXPECT_EQ(written(*value, c.byteOrder, &ok), c.bytes);
        EXPECT_TRUE(ok);

        int32 error = 0;
        Held back = readBack(value->getClassName(), c.bytes, c.byteOrder, ok, error);
        EXPECT_TRUE(ok);
        EXPECT_EQ(error, FArchive::kNoError);
        EXPECT_EQ(asValue(back).getFlags(), asValue(value).getFlags());
        // Writing the read value again also covers the name or id, which the flags do not show.
        EXPECT_EQ(written(*back, c.byteOrder), c.bytes);
    }
}

TEST(FAttributeValueArchiveTest, ObjectsComeBackOwnedAndSharedOnesStayShared)
{
    auto* number = new ArchivedNumber(7);
    FStringIDAttribute first("first");
    FStringIDAttribute second("second");
    first.setObject(number, FAttributeValue::kShared);
    second.setObject(number, FAttributeValue::kShared);
    // Both values hold a reference by now, so the test's own can go: 3 falls to 2.
    number->release();

    FMemoryStream stream;
    {
        // One archive has to write both values, since that lets the second refer back to the
        // object already stored. Reading uses a single archive for the same reason.
        TestArchive writer(&stream, true);
        ASSERT_TRUE(first.writeArchive(writer));
        ASSERT_TRUE(second.writeArchive(writer));
    }
    stream.rewind();
    FStringIDAttribute readFirst, readSecond;
    {
        TestArchive reader(&stream, false);
        ASSERT_TRUE(readFirst.readArchive(reader));
        ASSERT_TRUE(readSecond.readArchive(reader));
    }
    CmObject* object = readFirst.getObject();
    ASSERT_NE(object, nullptr);
    // number is still held by first and second, so its address cannot have been reused and a
    // different pointer means a new object.
    EXPECT_NE(object, number);
    EXPECT_EQ(static_cast<ArchivedNumber*>(object)->number, 7);
    EXPECT_EQ(readSecond.getObject(), object);  // the back-reference
    // Each value holds the reference its read handed over, and nothing more.
    EXPECT_EQ(object->getRefCount(), 2);
    EXPECT_EQ(readFirst.getFlags(), FAttributeValue::kOwned | FAttributeValue::kObject);
    readFirst.clear();
    EXPECT_EQ(object->getRefCount(), 1);
}

TEST(FAttributeValueArchiveTest, ValuesWithoutABinaryFormFailAfterTheirFlags)
{
    int pointee = 0;
    char text[] = "caller's";
    struct Case
    {
        const char* what;
        std::function<void(FAttributeValue&)> set;
        // The flags word in big-endian order and nothing after it: 0x0200 for the pointer, 0x0018
        // for borrowed text.
        Bytes bytes;
    } cases[] = {
        {"empty", [](FAttributeValue&) {}, {0, 0}},
        {"pointer", [&](FAttributeValue& v) { v.setPointer(&pointee); }, {2, 0}},
        {"borrowed text", [&](FAttributeValue& v) { v.setString(text, true); }, {0, 0x18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FAttributeValue value;
        c.set(value);
        bool ok = true;
        EXPECT_EQ(written(value, FStreamer::kBigEndian, &ok), c.bytes);
        EXPECT_FALSE(ok);
    }
}

TEST(FAttributeValueArchiveTest, StoredFlagsKeepKindAndMarksOnly)
{
    struct Case
    {
        const char* what;
        // 0x31 is int 0x01 with 0x10 and 0x20; both ownership bits go and 0x01 is left. An object
        // read as 0x02 becomes 0x22, as the value owns the reference it was given, but a null
        // object stays 0x02. A refused kind is cleared while its marks stay: 0x0140 leaves 0x40.
        Bytes bytes;  // little-endian flags word, then the payload
        bool ok;
        uint16 flags;
    } cases[] = {
        {"marks kept", {0xC1, 0, 5, 0, 0, 0, 0, 0, 0, 0}, true, 0xC1},
        {"ownership bits on an int dropped", {0x31, 0, 5, 0, 0, 0, 0, 0, 0, 0}, true, 0x01},
        {"plain object adopts the read reference", {0x02, 0, 1, 0, 0, 0, 15, 0, 0, 0, 'A', 'r', 'c', 'h', 'i',
                                                    'v', 'e', 'd', 'N', 'u', 'm', 'b', 'e', 'r', 0, 9, 0, 0, 0},
         true, 0x22},
        {"null object", {0x12, 0, 0, 0, 0, 0}, true, 0x02},
        {"borrowed text bit never reaches a read text", {0x18, 0, 0, 0, 0, 0}, true, 0x08},
        {"text that is another class", {0x18, 0, 1, 0, 0, 0, 15, 0, 0, 0, 'A', 'r', 'c', 'h', 'i', 'v', 'e', 'd',
                                        'N', 'u', 'm', 'b', 'e', 'r', 0, 9, 0, 0, 0},
         false, 0x00},
        {"two kinds at once", {0x03, 0, 5, 0, 0, 0, 0, 0, 0, 0}, false, 0x00},
        {"pointer", {0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0x00},
        {"interface", {0x40, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0x40},
        {"empty", {0x80, 0x00}, false, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = !c.ok;
        int32 error = 0;
        Held back = readBack("FAttributeValue", c.bytes, FStreamer::kLittleEndian, ok, error);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(asValue(back).getFlags(), c.flags);
        if (c.ok) {
            EXPECT_EQ(error, FArchive::kNoError);
        }
    }
}

TEST(FAttributeValueArchiveTest, EveryTruncationFailsAndLeavesTheValueEmpty)
{
    auto* number = new ArchivedNumber(3);
    FStringIDAttribute named("name");
    // The creator's reference passes to named, so number needs no release here.
    named.setObject(number, FAttributeValue::kOwned);
    FIntIDAttribute keyed(42);
    keyed.setInt(1);
    for (CmObject* value : {static_cast<CmObject*>(&named), static_cast<CmObject*>(&keyed)}) {
        const Bytes whole = written(*value, FStreamer::kLittleEndian);
        // Stops one short of the whole record, which would succeed. For keyed that record is 4
        // bytes of id, 2 of flags and 8 of payload, so the cuts run from 0 to 13.
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(testing::Message() << value->getClassName() << " cut to " << length);
            bool ok = true;
            int32 error = 0;
            Held back = readBack(value->getClassName(), Bytes(whole.begin(), whole.begin() + length),
                                 FStreamer::kLittleEndian, ok, error);
            EXPECT_FALSE(ok);
            EXPECT_NE(error, FArchive::kNoError);
            // Holds for cuts inside the payload too, where the flags were already read: the kind
            // must not outlast the failed read.
            EXPECT_EQ(asValue(back).getKind(), 0);
            EXPECT_EQ(asValue(back).getObject(), nullptr);
        }
    }
}

TEST(FAttributeValueArchiveTest, ForgedNameLengthsFailWithoutReadingOrTakingTheClaim)
{
    struct Case
    {
        const char* what;
        // The claims are 0x7FFFFFFF bytes with four left, -1, and 4 with three left. After the -1
        // comes a complete int value, so taking a negative length for an empty name would read
        // without error.
        Bytes bytes;
    } cases[] = {
        {"length far beyond the bytes", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 1, 0}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"one byte short", {4, 0, 0, 0, 'a', 'b', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedStream stream(c.bytes);
        TestArchive archive(&stream, false);
        FStringIDAttribute value;
        EXPECT_FALSE(value.readArchive(archive));
        EXPECT_EQ(archive.getError(), FArchive::kBadStream);
        // The claimed length must not become the size of a single read; the first case claims
        // 2147483647 bytes.
        EXPECT_LE(stream.largestRequest, 1024);
    }
}
