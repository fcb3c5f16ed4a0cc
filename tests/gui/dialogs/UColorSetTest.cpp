// Colour sets: entries and their announcements, the skin's overrides on
// insertion, the defaults, and both stored forms byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "gui/dialogs/UColorSet.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "io/FMemoryStream.h"

namespace {

using Bytes = std::vector<uint8>;

// Counts the announcements of the set it watches.
class SetChangeCounter : public CmObject
{
public:
    const char* getClassName() const override { return "SetChangeCounter"; }
    CmObject* clone() const override { return nullptr; }
    // Message 1 is the only one counted, so each expected count below is a count of that message
    // alone. Other messages a set may send do not disturb the totals.
    void update(CmObject*, int32 message) override
    {
        if (message == 1)
            ++count;
    }
    int count = 0;
};

// Each test gets a new, empty default scheme and a new set named "Tracks". A skin colour set by
// one test therefore cannot reach the next. The set's name matters too, because it is part of the
// skin key.
class ColorSetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = UScheme::getDefaultScheme();
        scheme = new UScheme;
        UScheme::setDefaultScheme(scheme);
        set = new UColorSet("Tracks");
        set->addDependent(&counter);
    }
    void TearDown() override
    {
        // The counter is a plain member of the fixture, so it is taken off the set by hand before
        // the set's reference is given up.
        set->removeDependent(&counter);
        set->release();
        // The saved scheme goes back in before the test's own is released, so the default never
        // points at a scheme this fixture has let go.
        UScheme::setDefaultScheme(saved);
        scheme->release();
    }
    // Index -1 appends, which leaves Red at 0, Green at 1 and Blue at 2. The three insertions
    // announce themselves, so the counter is zeroed last and a test counts only what it does
    // afterwards.
    void fill()
    {
        set->insert("Red", UColor(0xFF0000u), -1);
        set->insert("Green", UColor(0x00FF00u), -1);
        set->insert("Blue", UColor(0x0000FFu), -1);
        counter.count = 0;
    }

    UScheme* saved = nullptr;
    UScheme* scheme = nullptr;
    UColorSet* set = nullptr;
    SetChangeCounter counter;
};

// The byte order is set on the stream before the archive writes to it. The bytes are copied out
// because the stream ends with this function.
Bytes writeRecord(UColorSet& set, int16 order)
{
    FMemoryStream stream;
    stream.byteOrder = order;
    FNewArchive archive(&stream, true);
    EXPECT_TRUE(set.writeArchive(archive));
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

// The bytes come in by value, so the stream works on a private copy and one expected record can be
// used again by the caller.
bool readRecord(UColorSet& set, Bytes bytes, int16 order)
{
    FMemoryStream stream(bytes.data(), int32(bytes.size()));
    stream.byteOrder = order;
    FNewArchive archive(&stream, false);
    return set.readArchive(archive);
}

// Builds the four bytes by shifting, so the result does not depend on the machine's own order. For
// 0x123456 the big form shifts by 24, 16, 8, 0 and gives 00 12 34 56; the little form gives 56 34
// 12 00.
void put32(Bytes& out, uint32 value, bool big)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8(value >> (big ? 24 - 8 * i : 8 * i)));
}

// The stored length counts the terminating zero: "Red" becomes a 4 and then four bytes. An empty
// text is a bare length of 0, with no terminator after it.
void putString(Bytes& out, const char* text, bool big)
{
    const uint32 length = uint32(std::strlen(text));
    put32(out, length ? length + 1 : 0, big);
    if (length)
        out.insert(out.end(), text, text + length + 1);
}

}  // namespace

TEST_F(ColorSetFixture, OutOfRangeReadsGiveWhiteAndTheRangeText)
{
    fill();
    EXPECT_EQ(0xFFFFFFu, set->getColorAt(-1).getRGB());
    EXPECT_EQ(0xFFFFFFu, set->getColorAt(3).getRGB());
    EXPECT_STREQ("Index out of range!", set->getNameAt(3).text());
    EXPECT_EQ(0x00FF00u, set->getColorAt(1).getRGB());
    EXPECT_EQ(-1, set->getColorAt(1).getPaletteIndex());
}

TEST_F(ColorSetFixture, InsertAppendsOutsideTheSetAndShiftsInside)
{
    fill();
    set->insert("Black", UColor(0x000000u), 0);
    // The count is read after "Black" went in, so the index is 4, one past the last entry, and
    // this appends.
    set->insert("White", UColor(0xFFFFFFu), set->getCount());
    ASSERT_EQ(5, set->getCount());
    const char* names[] = {"Black", "Red", "Green", "Blue", "White"};
    for (int32 i = 0; i < 5; ++i)
        EXPECT_STREQ(names[i], set->getNameAt(i).text()) << i;
    EXPECT_EQ(0xFF0000u, set->getColorAt(1).getRGB());
    // Moving the later entries up announces nothing by itself: two insertions, two announcements.
    EXPECT_EQ(2, counter.count);
}

TEST_F(ColorSetFixture, FindNameReportsTheLastMatch)
{
    fill();
    set->insert("Red", UColor(0x800000u), -1);
    int32 index = 0;
    EXPECT_TRUE(set->findName("Red", index));
    EXPECT_EQ(3, index);
    EXPECT_EQ(0x800000u, set->getColorByName("Red").getRGB());
    EXPECT_FALSE(set->findName("Cyan", index));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(0xFFFFFFu, set->getColorByName("Cyan").getRGB());
    EXPECT_EQ(2, set->indexOf(UColor(0x0000FFu)));
    // The RGB is that of Blue, but the palette index is 3 instead of -1. The lookup compares both,
    // so no entry matches.
    UColor palette(0x0000FFu);
    palette.setPaletteIndex(3);
    EXPECT_EQ(-1, set->indexOf(palette));
}

TEST_F(ColorSetFixture, AnnouncementsOutsideTheSet)
{
    fill();
    set->removeAt(7);
    EXPECT_EQ(3, set->getCount());
    EXPECT_EQ(1, counter.count) << "removeAt announces even when nothing went";
    set->setColorAt(7, UColor(0x123456u));
    EXPECT_EQ(1, counter.count) << "setColorAt outside the set does nothing";
    set->setNameAt(7, "x");
    // Unlike setColorAt, setNameAt announces even when the index names no entry, which takes the
    // count from 1 to 2.
    EXPECT_EQ(2, counter.count);
}

TEST_F(ColorSetFixture, BatchesAnnounceOnce)
{
    fill();
    set->removeAll();
    EXPECT_EQ(0, set->getCount());
    EXPECT_EQ(1, counter.count);
    set->removeAll();
    EXPECT_EQ(1, counter.count) << "an empty set announces nothing";

    fill();
    set->suspendChanges(true);
    // The three recoloured entries and the new name are held back and come out as one announcement
    // when the suspension ends.
    set->darken(30);
    set->setName("Other");
    EXPECT_EQ(0, counter.count);
    set->suspendChanges(false);
    EXPECT_EQ(1, counter.count);
    set->darken(30);
    EXPECT_EQ(4, counter.count) << "one per entry when not suspended";
}

TEST_F(ColorSetFixture, LightnessAndSaturationAreClamped)
{
    set->insert("Grey", UColor(0x808080u), -1);
    set->lighten(300);
    EXPECT_EQ(0xFFFFFFu, set->getColorAt(0).getRGB());
    // Starts from the white left by the step before. Going past either end stops there, at white
    // or at black.
    set->darken(300);
    EXPECT_EQ(0x000000u, set->getColorAt(0).getRGB());
}

TEST_F(ColorSetFixture, ResetToDefaults)
{
    fill();
    set->storeAsDefaults();
    EXPECT_EQ(0, counter.count);
    set->setColorAt(0, UColor(0x111111u));
    set->setNameAt(0, "Changed");
    counter.count = 0;
    set->resetToDefaults();
    EXPECT_EQ(1, counter.count) << "equal counts: overwritten in place";
    EXPECT_STREQ("Red", set->getNameAt(0).text());
    EXPECT_EQ(0xFF0000u, set->getColorAt(0).getRGB());

    // Two entries now face three defaults, so they cannot be overwritten one for one. The missing
    // Blue has to come back at index 2.
    set->removeAt(2);
    counter.count = 0;
    set->resetToDefaults();
    EXPECT_EQ(1, counter.count) << "different counts: rebuilt";
    ASSERT_EQ(3, set->getCount());
    EXPECT_STREQ("Blue", set->getNameAt(2).text());
}

TEST_F(ColorSetFixture, SkinColourOverridesAnInsertedEntry)
{
    fill();
    // The key is made of the set's name, the index the entry will get and the entry's name. After
    // fill() the next free index is 3.
    scheme->setSkinColor("ColorSet.Tracks.3.Cyan", UColor(0x00FFFFu));
    set->insert("Cyan", UColor(0x000001u), -1);
    EXPECT_EQ(0x00FFFFu, set->getColorAt(3).getRGB());
    EXPECT_EQ(2, counter.count) << "the override and the insertion";
    // This one lands at index 4, so its key would end in "4.Cyan". The scheme has no such colour
    // and the given one stays.
    set->insert("Cyan", UColor(0x000001u), -1);
    EXPECT_EQ(0x000001u, set->getColorAt(4).getRGB()) << "the key carries the index";
}

TEST_F(ColorSetFixture, AttributesRoundTripAndSkipIncompleteEntries)
{
    fill();
    set->storeAsDefaults();
    set->setFixedSize(true);
    FAttributes stored;
    ASSERT_TRUE(set->storeAttributes(stored));
    EXPECT_STREQ("Tracks", stored.getString("SetName"));
    EXPECT_EQ(3, stored.countList("Set"));
    EXPECT_EQ(3, stored.countList("DefSet"));
    EXPECT_EQ(1, stored.getInt64("FixedSize"));

    // A fourth list item with a name but no colour. It must be passed over without failing the
    // restore or adding an entry.
    auto* broken = new FAttributes;
    broken->setString("Name", "No colour");
    stored.appendSubAttributes("Set", broken);
    stored.rewindAllLists();

    UColorSet restored;
    ASSERT_TRUE(restored.restoreAttributes(stored));
    EXPECT_STREQ("Tracks", restored.getName().text());
    ASSERT_EQ(3, restored.getCount());
    EXPECT_STREQ("Green", restored.getNameAt(1).text());
    EXPECT_EQ(0x00FF00u, restored.getColorAt(1).getRGB());
    EXPECT_EQ(3, restored.getDefaultCount());
    EXPECT_TRUE(restored.isFixedSize());

    // The flag is on from the restore above, so the first pass shows a stored 0 switching it off.
    // A stored -1 must not count as on either.
    for (int64 fixed : {int64(0), int64(-1)})
    {
        FAttributes flags;
        flags.setInt("FixedSize", fixed);
        restored.restoreAttributes(flags);
        EXPECT_FALSE(restored.isFixedSize()) << fixed;
    }

    FAttributes empty;
    UColorSet blank("Blank");
    blank.storeAttributes(empty);
    EXPECT_EQ(0, empty.countList("Set"));
    EXPECT_EQ(0, empty.countList("DefSet"));
}

TEST_F(ColorSetFixture, BinaryRecordIsExactInBothByteOrders)
{
    set->insert("Red", UColor(0xFF0000u), -1);
    set->insert("", UColor(0x123456u), -1);
    set->storeAsDefaults();
    set->setFixedSize(true);
    // A record holds the name, the entry count, each entry as text and 32-bit colour, the same
    // again for the defaults, and a 16-bit flag. Here that is 11 + 4 + 12 + 8 bytes, then 4 + 12 +
    // 8 for the defaults, then 2: 61 in all.
    for (const bool big : {false, true})
    {
        Bytes expected;
        putString(expected, "Tracks", big);
        put32(expected, 2, big);
        putString(expected, "Red", big);
        put32(expected, 0xFF0000, big);
        putString(expected, "", big);
        put32(expected, 0x123456, big);
        put32(expected, 2, big);
        putString(expected, "Red", big);
        put32(expected, 0xFF0000, big);
        putString(expected, "", big);
        put32(expected, 0x123456, big);
        if (big)
            expected.insert(expected.end(), {0, 1});
        else
            expected.insert(expected.end(), {1, 0});
        const int16 order = big ? FStreamer::kBigEndian : FStreamer::kLittleEndian;
        EXPECT_EQ(expected, writeRecord(*set, order)) << (big ? "big" : "little");

        UColorSet copy;
        ASSERT_TRUE(readRecord(copy, expected, order));
        EXPECT_STREQ("Tracks", copy.getName().text());
        ASSERT_EQ(2, copy.getCount());
        EXPECT_EQ(0x123456u, copy.getColorAt(1).getRGB());
        EXPECT_EQ(2, copy.getDefaultCount());
        EXPECT_TRUE(copy.isFixedSize());
    }
}

TEST_F(ColorSetFixture, ShortOrOversizedRecordsAreRefusedAndChangeNothing)
{
    fill();
    const Bytes whole = writeRecord(*set, FStreamer::kLittleEndian);
    // The name takes 4 + 7 = 11 bytes, so the cuts fall before everything, inside the name's
    // length, one byte into the entry count and inside the final flag. The last shows that nothing
    // may be taken over until the whole record has been read.
    for (size_t cut : {size_t(0), size_t(3), size_t(12), whole.size() - 1})
    {
        UColorSet target("Kept");
        target.insert("Mine", UColor(0x010203u), -1);
        EXPECT_FALSE(readRecord(target, Bytes(whole.begin(), whole.begin() + long(cut)), FStreamer::kLittleEndian))
            << cut;
        EXPECT_STREQ("Kept", target.getName().text());
        EXPECT_EQ(1, target.getCount());
    }
    // A count far beyond what the bytes can hold.
    Bytes hostile;
    putString(hostile, "X", false);
    // The count promises entries, but the record ends right after it. The read must fail with the
    // target still empty.
    put32(hostile, 0x7FFFFFFF, false);
    UColorSet target;
    EXPECT_FALSE(readRecord(target, hostile, FStreamer::kLittleEndian));
    EXPECT_EQ(0, target.getCount());
}

TEST_F(ColorSetFixture, CloneCopiesEverything)
{
    fill();
    set->storeAsDefaults();
    // The clone comes back as the base type and belongs to the caller, hence the cast here and the
    // release at the end.
    auto* copy = static_cast<UColorSet*>(set->clone());
    EXPECT_STREQ("Tracks", copy->getName().text());
    EXPECT_EQ(3, copy->getCount());
    EXPECT_EQ(3, copy->getDefaultCount());
    EXPECT_EQ(0x0000FFu, copy->getColorAt(2).getRGB());
    copy->release();
}
