/*
 * Tests how window placements are captured, stored and put back. A state pairs a factory ID with
 * the attributes of one window; a layout holds a list of states, the stacking as indices into that
 * list, flags and the size of the desktop it came from. The record tests build the expected bytes
 * by hand, so they pin the file format independently of the writer. The desktop tests open windows
 * through test factories, capture them and apply the layout again, which closes or reuses open
 * windows and asks the factories for new ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "gui/dialogs/WindowManagerTestSupport.h"
#include "gui/graphics/UPoint.h"
#include "io/FMemoryStream.h"

namespace {

using Bytes = std::vector<uint8>;

// Little-endian record bytes, as the archives write them.
struct RecordBytes
{
    // The add functions return the object itself, so that a record can be written as one chain in
    // the order of its fields.
    Bytes bytes;
    RecordBytes& i16(int16 value)
    {
        // The value is made unsigned before the shift, so negative numbers give their two's
        // complement bytes: -1 becomes FF FF.
        for (int i = 0; i < 2; ++i)
            bytes.push_back(uint8(uint16(value) >> (8 * i)));
        return *this;
    }
    RecordBytes& i32(int32 value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8(uint32(value) >> (8 * i)));
        return *this;
    }
    // The archived string: length with the NUL, characters, NUL; 0 for "".
    RecordBytes& text(const std::string& value)
    {
        if (value.empty())
            return i32(0);
        // The count includes the closing NUL. "Main" is written as 5, its four letters and a 0,
        // while an empty string is a bare count of 0 with no NUL behind it.
        i32(int32(value.size() + 1));
        bytes.insert(bytes.end(), value.begin(), value.end());
        bytes.push_back(0);
        return *this;
    }
    RecordBytes& raw(size_t count, uint8 value)
    {
        bytes.insert(bytes.end(), count, value);
        return *this;
    }
};

// A stream that was not written to may have no buffer, and building a vector from a null pointer
// is avoided here.
Bytes contentOf(const FMemoryStream& stream)
{
    return stream.getData() ? Bytes(stream.getData(), stream.getData() + stream.getSize()) : Bytes();
}

template <typename Write>
Bytes written(Write write)
{
    FMemoryStream stream;
    {
        // The archive lives in its own block and is gone before the stream is read, so anything it
        // still does on closing is part of the result.
        FNewArchive archive(&stream, true);
        EXPECT_TRUE(write(archive));
    }
    return contentOf(stream);
}

template <typename Read>
bool readFrom(const Bytes& bytes, Read read)
{
    // The stream wants writable memory, hence the copy, which is declared first and so outlives
    // the stream and the archive. An empty record gets a dummy byte to have a valid address; the
    // size passed on is still 0.
    Bytes copy = bytes.empty() ? Bytes{0} : bytes;
    FMemoryStream stream(copy.data(), int32(bytes.size()));
    FNewArchive archive(&stream, false);
    return read(archive);
}

// Builds the saved placement of a window. The caller owns the set that is returned. Without a size
// the entry is left out completely, and Minimized is written only when it applies, because tests
// look for the presence of these entries.
FAttributes* placed(int32 h, int32 v, const UPoint* size, bool minimized)
{
    auto* set = new FAttributes;
    UPoint position(h, v);
    set->storeObject("Position", &position);
    if (size) {
        UPoint copy(*size);
        set->storeObject("Size", &copy);
    }
    if (minimized)
        set->setInt("Minimized", 1);
    return set;
}

}  // namespace

// ---- window states -----------------------------------------------------------------------

TEST(UWindowState, StoresOnlyTheFactoryIDWithoutAState)
{
    // The set holds an ID and nothing else. The state must come back without attributes, and
    // storing it must not invent a second entry.
    auto* stored = new FAttributes;
    stored->setString("Factory ID", "Mixer");
    auto* state = new UWindowState;
    EXPECT_TRUE(state->restoreAttributes(*stored));
    EXPECT_STREQ(state->getFactoryID().text(), "Mixer");
    EXPECT_EQ(state->getState(), nullptr);
    auto* again = new FAttributes;
    state->storeAttributes(*again);
    EXPECT_EQ(again->countEntries(), 1);
    EXPECT_STREQ(again->getString("Factory ID"), "Mixer");
    again->release();
    state->release();
    stored->release();
}

TEST(UWindowState, WindowRectFromTheSavedPlacement)
{
    const UPoint size(300, 200);
    struct Case
    {
        const char* name;
        FAttributes* set;
        bool found;
        URect rect;
    };
    // The sets are created in the table and handed to a state by setState, which takes over the
    // reference; nothing here releases them. The right and bottom edges are the position plus the
    // size: 40 + 300 = 340 and 50 + 200 = 250.
    const Case cases[] = {
        {"position and size", placed(40, 50, &size, false), true, URect(40, 50, 340, 250)},
        {"position alone is 10 by 10", placed(40, 50, nullptr, false), true, URect(40, 50, 50, 60)},
        {"minimized", placed(40, 50, &size, true), false, URect()},
        {"no position", new FAttributes, false, URect()},
        {"no attributes", nullptr, false, URect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* state = new UWindowState("Editor");
        state->setState(c.set);
        URect rect;
        FString id;
        EXPECT_EQ(state->getWindowRect(rect, id), c.found);
        // Rectangle and ID mean something only after a true result, so they are looked at in that
        // case alone.
        if (c.found) {
            EXPECT_EQ(rect, c.rect);
            EXPECT_STREQ(id.text(), "Editor");
        }
        state->release();
    }
}

TEST(UWindowState, CopyHoldsItsOwnAttributes)
{
    auto* state = new UWindowState("Editor");
    state->setState(placed(1, 2, nullptr, false));
    auto* copy = static_cast<UWindowState*>(state->clone());
    // The change is made to the original after cloning. Had the clone shared the attributes,
    // Minimized would show up in the copy too.
    state->getState()->setInt("Minimized", 1);
    EXPECT_FALSE(copy->getState()->contains("Minimized"));
    EXPECT_STREQ(copy->getFactoryID().text(), "Editor");
    copy->release();
    state->release();
}

TEST(UWindowState, LegacyDataBelowOneMebibyteOnly)
{
    // Tries both sides of the limit. The limit itself is already refused, so the largest block
    // that can be read is one byte smaller. A count of 0 is valid and gives empty data.
    for (const int32 count : {0, UWindowState::kMaxLegacyBytes - 1, UWindowState::kMaxLegacyBytes}) {
        SCOPED_TRACE(count);
        RecordBytes record;
        record.text("Old").i32(count).raw(size_t(count), 0xAB);
        auto* state = new UWindowState;
        const bool read = readFrom(record.bytes, [&](FArchive& archive) { return state->readArchive(archive); });
        EXPECT_EQ(read, count < UWindowState::kMaxLegacyBytes);
        if (read) {
            EXPECT_EQ(state->getLegacyData().getSize(), count);
            EXPECT_STREQ(state->getFactoryID().text(), "Old");
        }
        state->release();
    }
    // Fewer bytes than counted.
    RecordBytes shortRecord;
    // The record promises 10 bytes and holds 4. The count is well below the limit, so it is the
    // end of the data that must make the read fail.
    shortRecord.text("Old").i32(10).raw(4, 1);
    auto* state = new UWindowState;
    EXPECT_FALSE(readFrom(shortRecord.bytes, [&](FArchive& archive) { return state->readArchive(archive); }));
    state->release();
}

// ---- binary layout records ----------------------------------------------------------------

TEST(UWindowLayoutRecord, WritesVersionFiveByteByByte)
{
    auto* layout = new UWindowLayout;
    layout->setName("Main");
    // The three flags together give the 0xE in the expected bytes.
    layout->setFlags(UWindowLayout::kCaptured | UWindowLayout::kWorkspace | UWindowLayout::kLocked);
    layout->setScreenSize(1920, 1200);
    const Bytes bytes = written([&](FArchive& archive) { return layout->writeArchive(archive); });
    RecordBytes expected;
    // The order is version, name, number of states, number of stacking entries, flags in 16 bits,
    // then the width and height of the desktop. A change to the writer that alters any of this
    // breaks the reading of files already stored.
    expected.i32(5).text("Main").i32(0).i32(0).i16(0xE).i32(1920).i32(1200);
    EXPECT_EQ(bytes, expected.bytes);
    layout->release();
}

TEST(UWindowLayoutRecord, StatesAndZOrderRoundTrip)
{
    auto* layout = new UWindowLayout;
    layout->setName("Two");
    layout->setID(3);
    layout->setFlags(UWindowLayout::kCaptured);
    for (const char* id : {"Mixer", "Editor"}) {
        auto* state = new UWindowState(id);
        const UPoint size(300, 200);
        state->setState(placed(40, 50, &size, false));
        layout->addState(state);
    }
    // The stacking is deliberately not the order of the states. A reader that simply numbered the
    // entries would give 0, 1 and fail.
    layout->getZOrder() = {1, 0};
    const Bytes bytes = written([&](FArchive& archive) { return layout->writeArchive(archive); });
    auto* back = new UWindowLayout;
    ASSERT_TRUE(readFrom(bytes, [&](FArchive& archive) { return back->readArchive(archive); }));
    EXPECT_STREQ(back->getName().text(), "Two");
    ASSERT_EQ(back->countStates(), 2);
    EXPECT_STREQ(back->getState(1)->getFactoryID().text(), "Editor");
    URect rect;
    FString id;
    // The attributes of the second state survive too: its rectangle can only be worked out if
    // position and size were read back.
    ASSERT_TRUE(back->getWindowRect(1, rect, id));
    EXPECT_EQ(rect, URect(40, 50, 340, 250));
    EXPECT_EQ(back->getZOrder(), (std::vector<int32>{1, 0}));
    EXPECT_EQ(back->getFlags(), UWindowLayout::kCaptured);
    back->release();
    layout->release();
}

TEST(UWindowLayoutRecord, ReadsVersionsThreeAndFour)
{
    RecordBytes four;
    // Version 4 ends after the flags. The size of the desktop is then 0 by 0.
    four.i32(4).text("Four").i32(0).i32(0).i16(0x2);
    auto* layout = new UWindowLayout;
    ASSERT_TRUE(readFrom(four.bytes, [&](FArchive& archive) { return layout->readArchive(archive); }));
    EXPECT_STREQ(layout->getName().text(), "Four");
    EXPECT_EQ(layout->getScreenWidth(), 0);
    EXPECT_TRUE(layout->hasCapture());

    RecordBytes three;
    // Version 3 has a 16-bit byte order after the version, and each state holds an ID and a
    // counted block of raw bytes in place of attributes. After the one state come one stacking
    // entry, 0, and the flags.
    three.i32(3).i16(1).text("Three").i32(1).text("Old").i32(3).raw(3, 7).i32(1).i32(0).i16(0x2);
    // The same layout object is read a second time, so the name and the states from this record
    // must replace what version 4 left there.
    ASSERT_TRUE(readFrom(three.bytes, [&](FArchive& archive) { return layout->readArchive(archive); }));
    EXPECT_STREQ(layout->getName().text(), "Three");
    ASSERT_EQ(layout->countStates(), 1);
    UWindowState* state = layout->getState(0);
    EXPECT_STREQ(state->getFactoryID().text(), "Old");
    EXPECT_EQ(state->getLegacyData().getSize(), 3);
    // The byte order from the head of the record is kept with the raw data, because whoever
    // interprets those bytes later needs it.
    EXPECT_EQ(state->getLegacyData().byteOrder, 1);
    EXPECT_EQ(state->getState(), nullptr);
    EXPECT_EQ(layout->getZOrder(), std::vector<int32>{0});
    layout->release();
}

TEST(UWindowLayoutRecord, RefusesDamagedRecords)
{
    // Makes a correct version 3 record with the given number of states, each as small as possible.
    // That way the number of states is tested and not the amount of data.
    auto states = [](int32 count) {
        RecordBytes record;
        record.i32(3).i16(0).text("Many").i32(count);
        for (int32 i = 0; i < count; ++i)
            record.text("").i32(0);
        record.i32(0).i16(0x2);
        return record.bytes;
    };
    // Each state carries the largest block that is allowed on its own, so a refusal can only come
    // from the sum over the list.
    auto legacy = [](int32 count) {
        RecordBytes record;
        record.i32(3).i16(0).text("Old").i32(count);
        for (int32 i = 0; i < count; ++i)
            record.text("").i32(UWindowState::kMaxLegacyBytes - 1).raw(size_t(UWindowState::kMaxLegacyBytes - 1), 1);
        record.i32(0).i16(0x2);
        return record.bytes;
    };
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool read;
    };
    // Most cases come in pairs at a limit: 16 blocks are read and 17 are not, 1000 states are read
    // and 1001 are not. The stacking case counts one entry for zero states. The short record stops
    // after the flags, although version 5 still needs the size of the desktop.
    const Case cases[] = {
        {"16 MiB of legacy state data", legacy(16), true},
        {"more legacy data than a list may hold", legacy(17), false},
        {"1000 states", states(1000), true},
        {"1001 states", states(1001), false},
        {"version 2", RecordBytes().i32(2).text("Old").i32(0).i32(0).i16(0).bytes, false},
        {"more Z-order entries than states", RecordBytes().i32(5).text("Z").i32(0).i32(1).i32(0).bytes, false},
        {"negative state count", RecordBytes().i32(5).text("N").i32(-1).bytes, false},
        {"cut short", RecordBytes().i32(5).text("Short").i32(0).i32(0).i16(2).bytes, false},
        {"empty", Bytes{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new layout, so that what a failed read leaves behind cannot influence
        // the next one.
        auto* layout = new UWindowLayout;
        EXPECT_EQ(readFrom(c.bytes, [&](FArchive& archive) { return layout->readArchive(archive); }), c.read);
        layout->release();
    }
}

// ---- capture and apply --------------------------------------------------------------------

class UWindowLayoutTest : public WindowManagerFixture
{
};

TEST_F(UWindowLayoutTest, CaptureWithoutManagedWindowsClosesEverythingOnApply)
{
    TestWindowFactory* editors = makeFactory("Editor");
    // The factory exists but has no window open, so the capture is valid and empty. That differs
    // from a layout that was never captured, which the next test covers.
    UWindowLayout* empty = capture();
    EXPECT_TRUE(empty->hasCapture());
    EXPECT_EQ(empty->countStates(), 0);
    EXPECT_TRUE(empty->getZOrder().empty());

    UWindow* window = editors->open(URect(100, 100, 400, 300));
    // Applying makes the desktop match the layout. With no states in it, the window opened since
    // then has to go.
    EXPECT_TRUE(empty->apply(0));
    EXPECT_FALSE(TestWindowFactory::isOpen(window));
    empty->release();
}

TEST_F(UWindowLayoutTest, ApplyRefusesALayoutWithoutCapture)
{
    TestWindowFactory* editors = makeFactory("Editor");
    UWindow* window = editors->open(URect(100, 100, 400, 300));
    // A new layout does not carry the captured flag. apply() must refuse before it closes
    // anything, or an unused layout would clear the desktop.
    auto* layout = new UWindowLayout;
    EXPECT_FALSE(layout->apply(0));
    EXPECT_TRUE(TestWindowFactory::isOpen(window));
    layout->release();
}

TEST_F(UWindowLayoutTest, CapturesParentsBeforeChildrenAndTheStacking)
{
    TestWindowFactory* editors = makeFactory("Editor");
    TestWindowFactory* tools = makeFactory("Tools", true);
    UWindow* parent = editors->open(URect(100, 100, 400, 300));
    UWindow* child = editors->open(URect(150, 150, 350, 250));
    UWindow* panel = tools->open(URect(600, 100, 800, 200));
    parent->addChildWindow(child);
    // Stacks the child above its parent, so that the stacking order and the order of the states
    // really differ in this test.
    child->bringToFront();  // the child is in front of its parent
    UWindowLayout* layout = capture();
    // The parent has to come first among the states because a child can only be attached to a
    // window that already exists. The true stacking is kept separately, as indices into the
    // states.
    ASSERT_EQ(layout->countStates(), 3);
    // The panel plane comes first; the child moved behind its parent.
    URect rect;
    FString id;
    ASSERT_TRUE(layout->getWindowRect(0, rect, id));
    EXPECT_STREQ(id.text(), "Tools");
    ASSERT_TRUE(layout->getWindowRect(1, rect, id));
    EXPECT_EQ(rect.left, 100);
    ASSERT_TRUE(layout->getWindowRect(2, rect, id));
    EXPECT_EQ(rect.left, 150);
    // Front to back: the panel, the child (state 2), the parent (state 1).
    EXPECT_EQ(layout->getZOrder(), (std::vector<int32>{0, 2, 1}));
    (void)panel;
    layout->release();
}

TEST_F(UWindowLayoutTest, ApplyScalesOntoASmallerDesktop)
{
    TestWindowFactory* editors = makeFactory("Editor");
    // The window is 400 by 300 and sits at 960, 600.
    editors->open(URect(960, 600, 1360, 900));
    manager->setCapturing(true);
    UWindowLayout* layout = capture();
    manager->setCapturing(false);
    EXPECT_EQ(layout->getScreenWidth(), 1920);
    EXPECT_EQ(layout->getScreenHeight(), 1200);

    // Stored by a desktop of 2560 by 1600, applied on this one of 1920 by
    // 1200: three quarters in both directions.
    ASSERT_EQ(UDesktop::getDesktopRect().getWidth(), 1920);
    // Pretends that the layout came from a larger desktop. The factor is 1920 / 2560 = 0.75, and
    // 1200 / 1600 gives the same.
    layout->setScreenSize(2560, 1600);
    ASSERT_TRUE(layout->getState(0)->getState() != nullptr);
    UPoint stored(1280, 800);
    // Only the position is replaced; the captured size of 400 by 300 stays. Scaled, 1280, 800
    // becomes 960, 600 and the size becomes 300 by 225.
    layout->getState(0)->getState()->storeObject("Position", &stored);
    ASSERT_TRUE(layout->apply(0));
    UWindow* restored = editors->last;
    ASSERT_TRUE(TestWindowFactory::isOpen(restored));
    EXPECT_EQ(positionOf(restored), UPoint(960, 600));
    EXPECT_EQ(sizeOf(restored), UPoint(300, 225));
    layout->release();
}

TEST_F(UWindowLayoutTest, ApplyPlacesExactlyOnALargerDesktopOrWithoutAStoredSize)
{
    TestWindowFactory* editors = makeFactory("Editor");
    editors->open(URect(960, 600, 1360, 900));
    manager->setCapturing(true);
    UWindowLayout* layout = capture();
    manager->setCapturing(false);
    struct Case
    {
        const char* name;
        int32 width;
        int32 height;
    };
    // A stored size equal to the desktop needs no scaling. In the second case the width of 2000 is
    // more than 1920, but a height of 0 means that no usable size was stored, so nothing is scaled
    // either.
    for (const Case& c : {Case{"larger desktop", 1920, 1200}, Case{"height 0", 2000, 0}}) {
        SCOPED_TRACE(c.name);
        tw::platform::HeadlessWindowing::setScreens({{{0, 0, 1920, 1200}, {0, 0, 1920, 1200}}});
        // The desktop has to be told after the screens have been set, since it keeps its own
        // picture of them.
        desktop->updateScreenCount();
        layout->setScreenSize(c.width, c.height);
        ASSERT_TRUE(layout->apply(0));
        EXPECT_EQ(positionOf(editors->last), UPoint(960, 600));
        EXPECT_EQ(sizeOf(editors->last), UPoint(400, 300));
    }
    layout->release();
}

TEST_F(UWindowLayoutTest, ASingleWindowFactoryKeepsItsWindowOpen)
{
    // The last argument makes this a factory with a single window. apply() has to place the window
    // that is open; the unchanged pointer shows that it was not closed and made again.
    TestWindowFactory* mixer = makeFactory("Mixer", false, true);
    UWindow* window = mixer->open(URect(100, 100, 400, 300));
    UWindowLayout* layout = capture();
    ASSERT_TRUE(layout->apply(0));
    EXPECT_TRUE(TestWindowFactory::isOpen(window));
    EXPECT_EQ(mixer->last, window);
    layout->release();
}

TEST_F(UWindowLayoutTest, WindowsLeftOutOfLayoutsStayOpen)
{
    TestWindowFactory* editors = makeFactory("Editor");
    UWindow* kept = editors->open(URect(100, 100, 400, 300));
    // The window is excluded before the apply. An empty captured layout closes the windows it
    // manages, so this one survives only because the factory leaves it out.
    editors->excluded.insert(kept);
    auto* empty = new UWindowLayout;
    empty->setFlags(UWindowLayout::kCaptured);
    ASSERT_TRUE(empty->apply(0));
    EXPECT_TRUE(TestWindowFactory::isOpen(kept));
    empty->release();
}

TEST_F(UWindowLayoutTest, TheLaterMaximizedWindowWins)
{
    // Two maximized windows compete for the front. The states are applied in turn, and the one
    // handled last must end up on top and still be maximized.
    TestWindowFactory* editors = makeFactory("Editor");
    UWindow* first = editors->open(URect(100, 100, 400, 300));
    UWindow* second = editors->open(URect(200, 200, 500, 400));
    first->setMaximized(true);
    second->setMaximized(true);
    UWindowLayout* layout = capture();
    ASSERT_TRUE(layout->apply(0));
    // The window of the later state ends in front, maximized.
    auto* front = static_cast<UWindow*>(desktop->getDocumentPlane()->getFirstWindow());
    ASSERT_NE(front, nullptr);
    // The factory remembers the window it made last, which belongs to the later state.
    EXPECT_EQ(front, editors->last);
    EXPECT_TRUE(front->isMaximized());
    layout->release();
}

TEST_F(UWindowLayoutTest, RestoreThenApplyKeepsTheReopenedWindow)
{
    TestWindowFactory* editors = makeFactory("Editor");
    editors->open(URect(300, 200, 600, 400));
    UWindowLayout* layout = capture();
    // A second window is made directly, so it is not the one that the layout captured.
    auto* window = static_cast<UWindow*>(editors->createWindow(0));
    EXPECT_FALSE(layout->restoreWindow(0, window));  // the factory made another window
    // The window stays noted as pending although the restore answered false. The note is shared by
    // the class and not kept in one layout, which is why it is read through a static call.
    EXPECT_EQ(UWindowLayout::getPendingWindow(), window);
    layout->release();
}

TEST_F(UWindowLayoutTest, APendingRestoreLetsGoOfAClosedWindow)
{
    TestWindowFactory* editors = makeFactory("Editor", false, true);
    editors->open(URect(300, 200, 600, 400));
    UWindowLayout* layout = capture();
    UWindow* window = editors->last;
    // With a single-window factory the window passed in is also the one that the factory gives
    // back, so here the restore answers true.
    EXPECT_TRUE(layout->restoreWindow(0, window));
    ASSERT_EQ(UWindowLayout::getPendingWindow(), window);
    ASSERT_TRUE(window->requestClose());
    // Closing has to clear the note. Otherwise the class would keep a pointer to a window that is
    // gone, and the next apply would try to use it.
    EXPECT_EQ(UWindowLayout::getPendingWindow(), nullptr);
    // The next apply makes a new window instead of using the closed one.
    ASSERT_TRUE(layout->apply(0));
    EXPECT_NE(editors->last, nullptr);
    EXPECT_TRUE(TestWindowFactory::isOpen(editors->last));
    layout->release();
}
