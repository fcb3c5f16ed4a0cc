/*
 * Checks how a column list keeps order, widths, visibility and sorting consistent, how it notifies
 * dependents, and what its binary and attribute readers accept. Many tests start from
 * threeColumns, change the list, and then compare the column numbers or what a FlagWatcher
 * recorded during the notifications. For the readers, a ColumnListProbe is planted among the
 * columns, and its construction counter must stand still while the archive is read back. The test
 * class selects a fixed text engine and provides a default scheme first, because measuring a
 * column title needs a font.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "containers/CmBitSet.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/ColumnTestSupport.h"
#include "gui/layout/UColumnList.h"
#include "io/FMemoryStream.h"
#include "platform/draw/TextEngine.h"

using namespace archivetest;

using columntest::numbersOf;

namespace {

// An object that counts how often it was built: readers must never build
// one where a column belongs.
class ColumnListProbe : public CmObject
{
    // The macro also declares clone(), which is why its definition stands alone below the class.
    CM_REGISTERED_CLASS(ColumnListProbe, CmObject)

public:
    ColumnListProbe() { ++built; }
    // Copying counts as building too, so a clone made by a reader would be noticed.
    ColumnListProbe(const ColumnListProbe& other) : CmObject(other) { ++built; }
    bool storeAttributes(FAttributes&) override { return true; }
    bool restoreAttributes(FAttributes&) override { return true; }
    static int built;
};
// Nothing resets the counter, so tests compare it before and after a read and do not expect a
// fixed number.
int ColumnListProbe::built = 0;
CmObject* ColumnListProbe::clone() const
{
    return new ColumnListProbe(*this);
}

}  // namespace

// Registration needs the class outside the unnamed namespace block, which is closed and opened
// again around it. With the class registered, a reader could build it by name, so a counter that
// stands still really shows a refusal.
CM_REGISTER_CLASS(ColumnListProbe, CmObject, 0);

namespace {

// Records the list's flags and sorting column at each notification.
class FlagWatcher : public CmObject
{
public:
    CmObject* clone() const override { return new FlagWatcher; }
    // Only message 1, a change, is recorded. The cast is unchecked, so this watcher may be
    // attached to nothing but a UColumnList.
    void update(CmObject* subject, int32 message) override
    {
        if (message != 1)
            return;
        const auto* list = static_cast<UColumnList*>(subject);
        // Taken inside the notification, because the change bits are gone from the flags once it
        // is over.
        seen.push_back(list->getFlags());
        sorting.push_back(list->getSortingColumn());
    }
    std::vector<uint16> seen;
    std::vector<int16> sorting;
};

Bytes fixture(const char* name)
{
    // A file that cannot be opened gives an empty result and no error, so a caller has to check
    // for that.
    std::ifstream file(std::string(TW_TEST_DATA_DIR) + "/column-list/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Three movable columns 100 wide of a list with every option.
UColumnList* threeColumns(uint16 flags = 0x1F)
{
    // The caller owns the list. A minimum of -1 makes the starting width the minimum, so these
    // columns cannot go below 100 until setMinWidth lowers it.
    auto* list = new UColumnList(flags);
    list->addColumn(100, "A", -1, 0);
    list->addColumn(100, "B", -1, 0);
    list->addColumn(100, "C", -1, 0);
    return list;
}

class ColumnListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered so that TearDown can put the Pango engine back; otherwise later tests in the
        // same process would measure with the fixed one.
        wasPango = &tw::platform::textEngine() == &tw::platform::pangoTextEngine();
        tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
        // A scheme that is already there is left alone. The member stays null in that case, and
        // TearDown then knows there is nothing of its own to remove.
        if (!UScheme::getDefaultScheme()) {
            scheme = new UScheme;
            scheme->loadColors();
            scheme->loadFonts();
            UScheme::setDefaultScheme(scheme);
        }
    }
    void TearDown() override
    {
        if (scheme) {
            // The default pointer is cleared before the release, so it never points at a destroyed
            // scheme.
            UScheme::setDefaultScheme(nullptr);
            scheme->release();
        }
        if (wasPango)
            tw::platform::selectTextEngine(tw::platform::TextEngineKind::Pango);
    }
    UScheme* scheme = nullptr;
    bool wasPango = false;
};

TEST_F(ColumnListTest, AddingTakesWidthsAndAbilitiesFromTheList)
{
    Ref<UColumnList> list(new UColumnList(0x3));
    // A width of -1 asks for the title to be measured, which needs a title. A width of 0 is
    // refused as well, and neither attempt uses up a number: the two columns that follow get 0 and
    // 1.
    EXPECT_EQ(nullptr, list->addColumn(-1, nullptr, -1, 0));
    EXPECT_EQ(nullptr, list->addColumn(0, "Zero", -1, 0));
    UColumn* measured = list->addColumn(-1, "Port", 20, 0);
    ASSERT_NE(nullptr, measured);
    // The measured width is the title in the column font plus 11. The minimum of 20 given with it
    // does not replace that result.
    EXPECT_EQ(UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kColumnFont), "Port") + 11,
              measured->width);
    EXPECT_EQ(UColumn::kMovable | UColumn::kVisible | UColumn::kUntranslated, measured->flags);
    // Option 0x1 takes away the movable flag the list would have given, and 0x2 fixes the width.
    UColumn* fixed = list->addColumn(50, "Fixed", -1, 0x1 | 0x2);
    EXPECT_EQ(UColumn::kVisible | UColumn::kUntranslated | UColumn::kFixedWidth, fixed->flags);
    // Without a minimum of its own the column takes its width, 50, as the minimum.
    EXPECT_EQ(50, fixed->minWidth);
    EXPECT_EQ((std::vector<int32>{0, 1}), numbersOf(*list));

    Ref<UColumnList> full(new UColumnList(0x1F));
    // The list with 0x1F lets its columns hide, which the one with 0x3 does not. Added with option
    // 0x8, the column comes out without kUntranslated.
    UColumn* column = full->addColumn(30, "Name", -1, 0x8);
    EXPECT_EQ(UColumn::kMovable | UColumn::kVisible | UColumn::kHideable, column->flags);
    EXPECT_EQ("Name", std::string(column->title.text()));
}

TEST_F(ColumnListTest, InsertingRenumbersAndRemovingVisibleColumnsToo)
{
    Ref<UColumnList> list(threeColumns());
    list->insertFirstColumn(10, "First", -1, 0);
    // Insertion numbers the columns by position again, so A, which was 0, is now 1. A number kept
    // from before an insertion no longer names the same column.
    EXPECT_EQ((std::vector<int32>{0, 1, 2, 3}), numbersOf(*list));
    list->insertColumn(2, 10, "Middle", -1, 0);
    EXPECT_EQ((std::vector<int32>{0, 1, 2, 3, 4}), numbersOf(*list));
    EXPECT_EQ("Middle", std::string(list->getColumn(2)->name.text()));
    list->showColumn(0, false);
    EXPECT_TRUE(list->removeVisibleColumn(0));  // the first visible one, number 1
    EXPECT_EQ((std::vector<int32>{0, 1, 2, 3}), numbersOf(*list));
    // First, Middle, B and C remain: A was removed, and the hidden First was passed over in the
    // count but kept its place.
    EXPECT_EQ("Middle", std::string(list->getColumn(1)->name.text()));
    EXPECT_FALSE(list->removeVisibleColumn(-1));
    // Only three columns are visible here, so index 4 is out of range just as -1 is.
    EXPECT_FALSE(list->removeVisibleColumn(4));
    EXPECT_TRUE(list->removeColumn(list->getColumn(0)));
    EXPECT_FALSE(list->removeColumn(nullptr));
    EXPECT_EQ(3, list->getCount());
}

TEST_F(ColumnListTest, HidingTheSortingColumnResetsItDuringOneNotification)
{
    Ref<UColumnList> list(threeColumns());
    list->setSortingColumn(2);
    FlagWatcher watcher;
    list->addDependent(&watcher);
    EXPECT_TRUE(list->showColumn(2, false));
    ASSERT_EQ(1u, watcher.seen.size());
    // Hiding column 2 also takes the sorting away from it. Both change bits arrive together, and
    // the sorting column already reads 0 at that moment, so a dependent never sees the list sorted
    // by a hidden column.
    EXPECT_EQ(UColumnList::kSortingChanged | UColumnList::kVisibilityChanged,
              watcher.seen[0] & (UColumnList::kSortingChanged | UColumnList::kVisibilityChanged));
    EXPECT_EQ(0, watcher.sorting[0]);
    // The change bits last only for the notification; afterwards the flags are the options alone.
    EXPECT_EQ(0x1F, list->getFlags());
    EXPECT_FALSE(list->showColumn(2, false));  // already hidden
    EXPECT_FALSE(list->showColumn(7, true));   // no such column
    EXPECT_TRUE(list->showColumn(2, true));
    // Index 1 is the second notification in all, since the two refused calls sent none. The mask
    // takes in the sorting bit too, so this also shows that showing the column again leaves the
    // sorting as it is.
    EXPECT_EQ(UColumnList::kVisibilityChanged, watcher.seen[1] & 0x1C0);
    // The watcher is a local declared after the list and dies before it, so it has to be taken off
    // first.
    list->removeDependent(&watcher);
}

TEST_F(ColumnListTest, ColumnsThatCannotHideStayVisible)
{
    Ref<UColumnList> list(new UColumnList(0x3));
    list->addColumn(40, "Kept", -1, 0);
    list->addColumn(40, "Also", -1, 0);
    FlagWatcher watcher;
    list->addDependent(&watcher);
    EXPECT_FALSE(list->showColumn(0, false));
    // A set with no bits asks for every column to be hidden. The call still returns true, but both
    // columns stay and no notification goes out because nothing changed.
    CmBitSet none(2);
    EXPECT_TRUE(list->setVisibleColumns(none));
    EXPECT_EQ(2, list->countVisible());
    EXPECT_TRUE(watcher.seen.empty());
    list->removeDependent(&watcher);
}

TEST_F(ColumnListTest, VisibleSetsShowAndHideInOneNotification)
{
    Ref<UColumnList> list(threeColumns());
    FlagWatcher watcher;
    list->addDependent(&watcher);
    CmBitSet wanted(3);
    // Asks for B alone, so A and C are hidden in one call; the watcher must count one change and
    // not two.
    wanted.set(1);
    EXPECT_TRUE(list->setVisibleColumns(wanted));
    EXPECT_EQ(1u, watcher.seen.size());
    EXPECT_EQ(1, list->countVisible());
    CmBitSet visible;
    EXPECT_TRUE(list->getVisibleColumns(visible));
    // The set starts out empty and is sized by the call to one bit for each column, hidden ones
    // included.
    EXPECT_EQ(3, visible.getSize());
    EXPECT_TRUE(visible.test(1));
    EXPECT_FALSE(visible.test(0));
    CmBitSet ignored;
    EXPECT_FALSE(UColumnList().getVisibleColumns(ignored));
    list->removeDependent(&watcher);
}

TEST_F(ColumnListTest, MovingNeedsMovableColumnsAllTheWay)
{
    Ref<UColumnList> list(threeColumns());
    list->addColumn(100, "D", -1, 0x1);  // not movable
    // Moving A to the end would push D to the left, and D may not move, so the whole move is
    // refused. A move onto the same place is refused too.
    EXPECT_FALSE(list->moveColumn(0, 3));
    EXPECT_FALSE(list->moveColumn(1, 1));
    EXPECT_TRUE(list->moveColumn(0, 2));
    // B and C close up and A lands at position 2. Unlike insertion, moving keeps each column's
    // number, so the numbers now tell the original order.
    EXPECT_EQ((std::vector<int32>{1, 2, 0, 3}), numbersOf(*list));
    EXPECT_EQ(1, list->getColumn(2)->getRefCount());  // kept, not released
    EXPECT_FALSE(list->moveColumn(3, 0));
}

TEST_F(ColumnListTest, HitTestsAndExtentsWalkTheVisibleColumns)
{
    Ref<UColumnList> list(threeColumns());
    list->showColumn(1, false);
    EXPECT_EQ(200, list->getVisibleWidth());
    // With B hidden, A covers 0 to 100 and C 100 to 200. A left edge belongs to the column and a
    // right edge does not: 100 hits C, and 200 hits nothing. Points left of 0 count as the first
    // column.
    EXPECT_EQ(2, list->getColumnNumberAt(100));
    EXPECT_EQ(0, list->getColumnNumberAt(-5));
    EXPECT_EQ(-1, list->getColumnNumberAt(200));
    // Column 1 is hidden and has no visible index; column 2 moves up to index 1.
    EXPECT_EQ(-1, list->getVisibleIndex(1));
    EXPECT_EQ(1, list->getVisibleIndex(2));
    int32 left = 0;
    int32 right = 0;
    EXPECT_TRUE(list->getColumnExtent(1, left, right));  // hidden: still an extent
    EXPECT_EQ(100, left);
    EXPECT_EQ(200, right);
    EXPECT_TRUE(list->getColumnExtent(2, left, right));
    // The hidden column takes no room, so C starts at 100, where the extent given for B starts as
    // well.
    EXPECT_EQ(100, left);
    EXPECT_FALSE(list->getColumnExtent(9, left, right));
    EXPECT_FALSE(list->getExtentAt(3, left, right));
    // Names are compared with case.
    EXPECT_EQ(nullptr, list->findColumnByName("b"));
    EXPECT_NE(nullptr, list->findColumnByName("B"));
}

TEST_F(ColumnListTest, WidthsKeepTheirMinimum)
{
    Ref<UColumnList> list(threeColumns());
    FlagWatcher watcher;
    list->addDependent(&watcher);
    EXPECT_FALSE(list->setColumnWidth(0, 99));  // below the minimum (the width)
    // Lowering the minimum leaves the width at 100, so the watcher hears nothing.
    EXPECT_TRUE(list->setMinWidth(0, 20));
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_TRUE(list->setColumnWidth(0, 30));
    EXPECT_TRUE(list->setMinWidth(0, 40));
    // Raising the minimum to 40 widens the column from 30 to 40. That is the second notification;
    // the change to 30 was the first.
    EXPECT_EQ(40, list->findColumn(0)->width);
    EXPECT_EQ(2u, watcher.seen.size());
    EXPECT_FALSE(list->setMinWidth(5, 1));
    list->removeDependent(&watcher);
}

TEST_F(ColumnListTest, CopiesAreDeep)
{
    Ref<UColumnList> list(threeColumns());
    struct Provider : IColumnWidthProvider
    {
        int32 getColumnWidth(int32) override { return 1; }
    } provider;
    // The list keeps a plain pointer to the provider. A clone drops it, while assignment below
    // takes it over, so an assigned list depends on the provider's lifetime too.
    list->setWidthProvider(&provider);
    Ref<UColumnList> copy(static_cast<UColumnList*>(list->clone()));
    EXPECT_EQ(nullptr, copy->getWidthProvider());
    // The clone has column objects of its own, so changing one list cannot reach into the other.
    EXPECT_NE(list->getColumn(0), copy->getColumn(0));
    UColumnList assigned;
    assigned = *list;
    EXPECT_EQ(&provider, assigned.getWidthProvider());
    EXPECT_EQ(3, assigned.getCount());
}

// The archive of a list with flags 0x0B, sorting column 1 and two columns:
// "Name" (100, minimum 40, number 0, flags 0x17) and an unnamed fixed one
// (15, 15, number 1, flags 0x37). The fixture was written by hand from the
// class layout: the class records of "CmObject", "UColumnList" and "UColumn"
// (version 1), each object's length, the container's ownership (1) and
// count, each column's fields, then the list's int16 flags and sorting column.
TEST_F(ColumnListTest, BinaryArchiveMatchesTheFixtureByteForByte)
{
    Ref<UColumnList> list(new UColumnList(0x0B));
    list->addColumn(100, "Name", 40, 0);
    list->addColumn(15, nullptr, -1, 0x2);
    list->getColumn(1)->name = "";
    list->setSortingColumn(1);
    // Checked before the bytes are compared, so a wrong flag is reported as such and not as a
    // difference somewhere in the archive.
    ASSERT_EQ(0x17u, list->getColumn(0)->flags);
    ASSERT_EQ(0x37u, list->getColumn(1)->flags);
    const Bytes expected = fixture("columns-v1.bin");
    ASSERT_FALSE(expected.empty());
    // The writer and the reader are each held to the stored file. A change made alike in both
    // would still pass a mere round trip, but not this.
    EXPECT_EQ(expected, archiveOf({list.get()}));

    Reader reader(expected);
    Ref<UColumnList> back = reader.read<UColumnList>("UColumnList");
    ASSERT_NE(nullptr, back);
    // 0x0B with 0x4 added is 0x0F, so flags read from a binary archive need not equal those
    // written.
    EXPECT_EQ(0x0F, back->getFlags());  // the reader sets 0x4
    EXPECT_EQ(1, back->getSortingColumn());
    ASSERT_EQ(2, back->getCount());
    EXPECT_EQ(100, back->getColumn(0)->width);
    EXPECT_EQ(40, back->getColumn(0)->minWidth);
    EXPECT_EQ("Name", std::string(back->getColumn(0)->title.text()));
    EXPECT_EQ(0x37u, back->getColumn(1)->flags);
}

// The same list in the first layout: each column's flags word is a 16-bit
// "movable" (0, then 1) and the list's flags one int32 (0x00010003).
TEST_F(ColumnListTest, VersionZeroArchiveKeepsConstructorFlagsButMovable)
{
    Reader reader(fixture("columns-v0.bin"));
    Ref<UColumnList> back = reader.read<UColumnList>("UColumnList");
    ASSERT_NE(nullptr, back);
    // The low half of 0x00010003 is 0x0003, and the reader's 0x4 makes it 0x7. The upper half is
    // not taken for a sorting column, which stays 0.
    EXPECT_EQ(0x7, back->getFlags());
    EXPECT_EQ(0, back->getSortingColumn());
    ASSERT_EQ(2, back->getCount());
    // The stored 0 clears kMovable and the 1 of the next column sets it; the other flags are those
    // the constructor gives.
    EXPECT_EQ(UColumn::kVisible | UColumn::kUntranslated, back->getColumn(0)->flags);
    EXPECT_EQ(UColumn::kMovable | UColumn::kVisible | UColumn::kUntranslated, back->getColumn(1)->flags);
    EXPECT_EQ(1, back->getColumn(1)->number);
}

TEST_F(ColumnListTest, ArchiveReaderBuildsOnlyColumnsAndCapsTheCount)
{
    Ref<UColumnList> list(threeColumns());
    auto* probe = new ColumnListProbe;
    // Put straight into the container, since addColumn only makes columns. It sits between A and
    // B, so the reader has to get past it to reach the other two.
    list->getColumns().insertAt(1, probe);
    const Bytes bytes = archiveOf({list.get()});
    // Taken after writing, so only what the reader builds can change the count.
    const int before = ColumnListProbe::built;
    {
        Reader reader(bytes);
        Ref<UColumnList> back = reader.read<UColumnList>("UColumnList");
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(3, back->getCount());
        EXPECT_EQ(0, reader->getError());
    }
    EXPECT_EQ(before, ColumnListProbe::built);

    // A count beyond the cap is refused before any column is read.
    Bytes tooMany = fixture("columns-v1.bin");
    // The low byte of the column count stands here and the next higher byte after it. The check
    // for 2, the count in the file, guards the offset: a changed layout stops the test before the
    // wrong bytes are overwritten.
    const size_t countAt = 47;
    ASSERT_EQ(2, tooMany[countAt]);
    tooMany[countAt] = uint8(UColumnList::kMaxColumns + 1);
    tooMany[countAt + 1] = uint8((UColumnList::kMaxColumns + 1) >> 8);
    Reader refused(tooMany);
    EXPECT_EQ(nullptr, refused.read<UColumnList>("UColumnList"));
    // The refusal shows both ways: no list comes back and the archive carries an error.
    EXPECT_NE(0, refused->getError());
}

TEST_F(ColumnListTest, AttributeTreesRoundTripThroughXml)
{
    Ref<UColumnList> list(threeColumns(0x0B));
    list->setSortingColumn(2);
    // As a signed 16-bit number 0x8009 is 32777 - 65536 = -32759, and that is the value stored.
    list->setFlags(0x8009);  // the high bit is written sign-extended
    FAttributes stored;
    ASSERT_TRUE(list->storeAttributes(stored));
    EXPECT_EQ(int64(int16(0x8009)), stored.getInt64("Flags"));

    FMemoryStream stream;
    {
        // The block ends the writer before the stream is rewound and read.
        FXmlArchive writer(&stream, true);
        ASSERT_TRUE(writer.write("Table", stored));
    }
    stream.rewind();
    FAttributes read;
    {
        FXmlArchive reader(&stream, false);
        ASSERT_TRUE(reader.read("Table", read));
    }
    Ref<UColumnList> back(new UColumnList);
    EXPECT_TRUE(back->restoreAttributes(read));
    // Cut back to 16 bits, -32759 is 0x8009 again. This reader does not add 0x4 as the binary one
    // does.
    EXPECT_EQ(0x8009, back->getFlags());
    EXPECT_EQ(2, back->getSortingColumn());
    EXPECT_EQ((std::vector<int32>{0, 1, 2}), numbersOf(*back));
    EXPECT_EQ("C", std::string(back->getColumn(2)->title.text()));
}

TEST_F(ColumnListTest, AttributeReaderBuildsNothingButColumns)
{
    FAttributes stored;
    Ref<UColumn> column(new UColumn(70, "Kept", -1, false));
    // The tree is put together by hand, with a real column and a foreign object under the same
    // key, to reach the reader without a list that would write it.
    stored.appendObject("Columns", column.get(), false);
    Ref<ColumnListProbe> probe(new ColumnListProbe);
    stored.appendObject("Columns", probe.get(), false);
    FMemoryStream stream;
    {
        FXmlArchive writer(&stream, true);
        ASSERT_TRUE(writer.write("Table", stored));
    }
    stream.rewind();
    FAttributes read;
    {
        FXmlArchive reader(&stream, false);
        ASSERT_TRUE(reader.read("Table", read));
    }
    // The probe above and any copy made while writing are already counted here.
    const int before = ColumnListProbe::built;
    Ref<UColumnList> back(new UColumnList);
    back->restoreAttributes(read);
    EXPECT_EQ(before, ColumnListProbe::built);
    // The foreign entry is dropped and the column before it is kept, so one bad entry does not
    // cost the rest.
    ASSERT_EQ(1, back->getCount());
    EXPECT_EQ(70, back->getColumn(0)->width);
    EXPECT_EQ(0, back->getFlags());  // absent: 0

    FAttributes bare;
    bare.setString("Name", "Bare");
    UColumn defaults;
    // With only a name stored, the width falls back to 100 and the minimum to 50, and the title is
    // taken from the name.
    defaults.restoreAttributes(bare);
    EXPECT_EQ(100, defaults.width);
    EXPECT_EQ(50, defaults.minWidth);
    EXPECT_EQ("Bare", std::string(defaults.title.text()));
}

TEST_F(ColumnListTest, StoredWidthsBeyondAViewsReachAreKeptWithinIt)
{
    Ref<UColumnList> list(threeColumns());
    for (int32 i = 0; i < list->getCount(); ++i) {
        FAttributes stored;
        // The column's own attributes are stored first, so only the two widths differ from a
        // normal restore.
        list->getColumn(i)->storeAttributes(stored);
        stored.setInt("Width", 2000000000);
        stored.setInt("MinWidth", -5);
        list->getColumn(i)->restoreAttributes(stored);
        // Both ends are limited: 2000000000 comes back as 32767 and -5 as 0. Three such columns
        // add up to 98301, which an int32 holds easily; three of the stored widths would not fit.
        EXPECT_EQ(32767, list->getColumn(i)->width);
        EXPECT_EQ(0, list->getColumn(i)->minWidth);
    }
    // The sum over the columns is what a caller sees, never an overflow.
    EXPECT_EQ(3 * 32767, list->getVisibleWidth());
}

}  // namespace
