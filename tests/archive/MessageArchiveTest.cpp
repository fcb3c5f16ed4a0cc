/*
 * Pins down the binary form of FMessage: the id as a length-prefixed string with its closing zero,
 * an int32 count, then the named attributes. Some tests write a message and look at the bytes or
 * read them back; others feed in bytes made by hand or altered after writing. The bare form goes
 * straight through writeArchive and readArchive, while whole archives come from the helpers in
 * ArchiveBytes.h, which also allow objects to refer back to one another.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/ArchiveBytes.h"
#include "core/CmString.h"
#include "core/FMessage.h"

using namespace archivetest;

namespace {

// The bytes of the message's own form, without the archive's framing.
Bytes formOf(FMessage& message)
{
    FMemoryStream stream;
    FNewArchive archive(&stream, true);
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and would not
    // compile here.
    EXPECT_TRUE(message.writeArchive(archive));
    return contentOf(stream);
}

}  // namespace

TEST(MessageArchiveTest, PointerValuesAreLeftOutOfTheCount)
{
    Ref<FMessage> message(new FMessage("Go"));
    message->setIntAttr("n", 5);
    int target = 0;
    // An address means nothing to a later reader, so of the two attributes set here the count must
    // cover one. Counting both would make a reader look for an entry that was not written.
    message->setPointerAttr("p", &target);
    const Bytes form = formOf(*message);
    // "Go" in the string form, then the count 1, then the one attribute.
    const Bytes head = {3, 0, 0, 0, 'G', 'o', 0, 1, 0, 0, 0};
    // The comparison below copies 11 bytes from the front, so a shorter form has to stop the test
    // first.
    ASSERT_GE(form.size(), head.size());
    EXPECT_EQ(Bytes(form.begin(), form.begin() + int(head.size())), head);
}

TEST(MessageArchiveTest, MessageReadsBackAndWritesTheSameBytes)
{
    Ref<FMessage> message(new FMessage("Timer"));
    message->setIntAttr("count", -3);
    message->setFloatAttr("rate", 0.25);
    message->setStringAttr("name", "tick");
    // With 1 the message takes over the new string, which is why the test does not release it.
    message->setObjectAttr("what", new CmString("thing"), 1);
    Bytes first;
    Bytes second;
    // roundTrip leaves the bytes of both writings in first and second. The release gives up its
    // result's hold so that the typed Ref can take it over.
    Ref<FMessage> copy(static_cast<FMessage*>(roundTrip(message.get(), first, second).release()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(copy->is("Timer"));
    EXPECT_EQ(copy->getIntAttr("count"), -3);
    EXPECT_EQ(copy->getFloatAttr("rate"), 0.25);
    EXPECT_STREQ(copy->getStringAttr("name"), "tick");
    ASSERT_NE(copy->getObjectAttr("what"), nullptr);
    EXPECT_STREQ(static_cast<CmString*>(copy->getObjectAttr("what"))->text(), "thing");
    // The message alone holds the string; a higher count would be a reference left behind by the
    // reading.
    EXPECT_EQ(copy->getObjectAttr("what")->getRefCount(), 1);
}

TEST(MessageArchiveTest, AttributeThatCannotBeResolvedIsDroppedAndReadingGoesOn)
{
    Ref<CmString> shared(new CmString("s"));
    Ref<FMessage> message(new FMessage("M"));
    message->setObjectAttr("a", shared.get(), 2);
    // The same object a second time, so it is stored as an id that leads back to the first.
    message->setObjectAttr("b", shared.get(), 2);
    message->setIntAttr("c", 9);
    Bytes bytes = archiveOf({message.get()});
    // "b" refers back to the string stored with "a": make it name nothing.
    const Bytes name = {2, 0, 0, 0, 'b', 0, 0x12, 0};  // name "b", shared object flags
    // The pattern includes the length and the flags, so that a stray 'b' elsewhere does not match.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // The id follows the 8 bytes of the pattern, low byte first, so offset 8 + 3 is its highest
    // byte. With 0x7F there the id is at least 0x7F000000.
    at[int(name.size()) + 3] = 0x7F;  // the id becomes far beyond the data

    Reader reader(bytes);
    Ref<FMessage> copy = reader.read<FMessage>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reader->getError(), FArchive::kNoError);
    EXPECT_TRUE(copy->hasAttr("a"));
    EXPECT_FALSE(copy->hasAttr("b"));
    // "c" comes after the dropped entry, so its value shows that reading went on at the right
    // place.
    EXPECT_EQ(copy->getIntAttr("c"), 9);
}

TEST(MessageArchiveTest, CountOfZeroKeepsTheAttributes)
{
    Ref<FMessage> message(new FMessage("Old"));
    message->setIntAttr("kept", 1);
    const Bytes form = {4, 0, 0, 0, 'N', 'e', 'w', 0, 0, 0, 0, 0};
    Reader reader(form);
    // Reads over a message already in use: the id is replaced, but an empty list does not clear
    // what was there.
    EXPECT_TRUE(message->readArchive(*reader));
    EXPECT_TRUE(message->is("New"));
    EXPECT_EQ(message->getIntAttr("kept"), 1);
}

TEST(MessageArchiveTest, TruncatedOrHostileFormsFailWithTheErrorSet)
{
    const Bytes forms[] = {
        {3, 0, 0, 0, 'G', 'o'},                                  // the id cut short
        {3, 0, 0, 0, 'G', 'o', 0, 1, 0},                         // the count cut short
        {3, 0, 0, 0, 'G', 'o', 0, 0xFF, 0xFF, 0xFF, 0x7F},       // two billion entries, no data
        {3, 0, 0, 0, 'G', 'o', 0, 2, 0, 0, 0, 2, 0, 0, 0, 'x'},  // an entry cut short
    };
    for (const Bytes& form : forms) {
        // The sizes 6, 9, 11 and 16 differ, so the trace tells which form failed.
        SCOPED_TRACE(form.size());
        Reader reader(form);
        Ref<FMessage> message(new FMessage);
        // The declared count must not be believed: 0x7FFFFFFF entries with no bytes behind them
        // have to end in an error at once.
        EXPECT_FALSE(message->readArchive(*reader));
        EXPECT_NE(reader->getError(), FArchive::kNoError);
    }
}
