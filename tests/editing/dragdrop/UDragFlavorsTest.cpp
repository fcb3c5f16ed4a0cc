// Drags with other programs: the items of their drags become paths and
// text; ours offer a file as its URL and other objects in the types the
// converter writes, each item its own object.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "DragTestSupport.h"
#include "io/FileTestFolder.h"
#include "platform/files/Volumes.h"

namespace {

namespace fs = std::filesystem;
using Kind = tp::DragStep::Kind;

// The 80-byte HFS flavour record: type, creator, Finder flags, volume,
// parent folder id (both big-endian) and the name as a Pascal string.
std::string hfsRecord(const char* type, const std::string& name, size_t size = 80, int16 volume = 0, int32 parent = 0)
{
    // A size below 80 gives a record of zeros only, which stands for a flavour too short to be
    // read as a record.
    std::string record(size, '\0');
    if (size >= 80)
    {
        for (int i = 0; i < 4 && type[i]; ++i)
            record[size_t(i)] = type[i];
        // The high byte comes first: volume -2 is 0xFFFE as a uint16 and is written as FF FE.
        record[10] = char(uint16(volume) >> 8);
        record[11] = char(uint16(volume) & 0xFF);
        for (int i = 0; i < 4; ++i)
            record[size_t(12 + i)] = char(uint32(parent) >> (24 - 8 * i) & 0xFF);
        // The length byte sits at 16 and the name starts at 17, which leaves 63 bytes for it. A
        // longer name would make the string grow past the 80 bytes.
        record[16] = char(name.size());
        record.replace(17, name.size(), name);
    }
    return record;
}

constexpr tp::FlavorType kHFS = tp::kFlavorHFS;
constexpr tp::FlavorType kURL = tp::kFlavorFileURL;
constexpr tp::FlavorType kText = tp::kFlavorText;

class UDragFlavorsTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        tp::HeadlessDrag::reset();
        ensureTextFilter();
        window = makeWindow(URect(100, 100, 400, 300));
        target = new DragView(URect(10, 10, 200, 180), "target", &log, true, true, 2);
        window->addSubView(target);
    }
    void TearDown() override
    {
        // The setting is static and outlives the package, so it is put back here or the tests that
        // follow would get converted paths too.
        UDragPack::setResolvePaths(false);
        tp::HeadlessDrag::reset();
        HandledWindowFixture::TearDown();
    }
    // Another program drags the items onto the target and drops them.
    int32 dropForeign(const std::vector<tp::HeadlessDrag::Item>& items)
    {
        // The steps take global points, so the view's local 20,20 is converted first. All three
        // steps use the same point: the drag comes in, rests and drops.
        UPoint p(20, 20);
        target->localToGlobal(p);
        return tp::HeadlessDrag::runForeign(items, {step(Kind::Enter, window, p.h, p.v), step(Kind::Within, window, p.h, p.v),
                                                    step(Kind::Drop, window, p.h, p.v)});
    }

    DocWindow* window = nullptr;
    DragView* target = nullptr;
    EventLog log;
};

TEST_F(UDragFlavorsTest, ForeignItemsBecomePathsAndText)
{
    // In order: a record one byte short that gives way to its URL, a URL naming another host, text
    // beside an unknown type, a folder record that is enough alone, a record with a zero type that
    // gives way to its URL, and an item with no known type.
    const int32 result = dropForeign({
        {{kHFS, hfsRecord("TEXT", "short", 79)}, {kURL, "file:///tmp/My%20Song.aif"}},
        {{kURL, "file://elsewhere/etc/passwd"}},
        {{kText, "hello"}, {kText + 1, "never read"}},
        {{kHFS, hfsRecord("fold", "Samples")}},
        {{kHFS, hfsRecord("\0\0\0\0", "noextension")}, {kURL, "file://localhost/tmp/noextension"}},
        {{0, "skipped"}},
    });
    EXPECT_EQ(result, tp::noErr);
    EXPECT_EQ(target->dropped, (std::vector<std::string>{"path /tmp/My Song.aif", "text hello", "folder /Samples",
                                                         "path /tmp/noextension"}));
    // The calls show the order of preference: the HFS record is asked for first, and the URL only
    // when there is no record or it gave no path. Item 4 therefore has one call and items 1 and 5
    // have two. Item 6 has none, as nothing it offers is wanted.
    EXPECT_EQ(tp::HeadlessDrag::flavorCalls(),
              (std::vector<std::string>{"get hfs  1", "get furl 1", "get furl 2", "get TEXT 3", "get hfs  4",
                                        "get hfs  5", "get furl 5"}));
    EXPECT_EQ(UDragPack::getCurrent(), nullptr) << "the foreign package ends with the drag";
}

// Another program's records find their folders within one search's work
// for the whole drag, however many it holds: each of these two costs more
// than half of it, so the second finds nothing and its URL is taken.
TEST_F(UDragFlavorsTest, ClassicRecordsOfOneDragShareOneSearch)
{
    FileTestFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    // The search opens the volume's root, reads all its entries, then opens
    // "d" and reads "t": half the count and two more.
    const fs::path folder = scratch.path() / "d" / "t";
    fs::create_directories(folder);
    // These files and "d" together make half the permitted entries. With two more for each search,
    // two searches would need the whole limit plus 4, so the second can't finish within it.
    for (int i = 0; i < tp::kFolderIdSearchEntries / 2 - 1; ++i)
        scratch.write("file" + std::to_string(i), "");
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    // The record has 32 bits for the parent folder, so the inode number is cut to that width
    // before it is written.
    const auto id = int32(uint32(status.st_ino));
    tp::VolumeInfo root;
    root.root = "/";
    tp::VolumeInfo disk;
    disk.root = scratch.path().string();
    // The records below name volume -2, and the path expected from them lies on the second volume
    // of this list. The assertions that can leave the test early stand before this call, so the
    // scripted volumes are cleared whenever they were set.
    tp::setScriptedVolumes({root, disk});
    // The first item has no URL, so its path can come only from the search. The second has one to
    // fall back on, and its different folder, /tmp, tells which way was taken.
    dropForeign({
        {{kHFS, hfsRecord("TEXT", "one.txt", 80, -2, id)}},
        {{kHFS, hfsRecord("TEXT", "two.txt", 80, -2, id)}, {kURL, "file:///tmp/two.txt"}},
    });
    tp::clearScriptedVolumes();
    EXPECT_EQ(target->dropped, (std::vector<std::string>{"path " + (folder / "one.txt").string(), "path /tmp/two.txt"}));
}

TEST_F(UDragFlavorsTest, OnlyLocalFileURLsBecomePaths)
{
    struct Case
    {
        const char* url;
        const char* path;  // null: refused
    };
    // The scheme is matched without regard to case, and an empty host or localhost counts as
    // local. Escapes are refused where decoding would change the meaning or fail: %2F would add a
    // separator, %00 would end the C string, %zz is not hexadecimal, and %C3 alone is half of a
    // two-byte UTF-8 character.
    const Case cases[] = {
        {"file:///a/b.txt", "/a/b.txt"},
        {"FILE:///a/%C3%A9t%C3%A9.wav", "/a/\xC3\xA9t\xC3\xA9.wav"},
        {"file://localhost/x", "/x"},
        {"file://host/x", nullptr},
        {"http://example.com/x", nullptr},
        {"file:///a/%2F..%2Fetc", nullptr},
        {"file:///a/%00b", nullptr},
        {"file:///a?query", nullptr},
        {"file:///a/%zz", nullptr},
        {"file:///a/%C3", nullptr},
        {"file:", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        // The path starts with a known value so that a refused URL can be seen to leave it as it
        // was, not emptied or half written.
        FNPath path("/unchanged", FPath::kFile);
        EXPECT_EQ(path.setURL(c.url), c.path != nullptr);
        char posix[1024];
        path.getPosixPath(posix, sizeof posix);
        EXPECT_STREQ(posix, c.path ? c.path : "/unchanged");
    }
    // The other direction: the space becomes %20, the percent sign %25 and the two UTF-8 bytes of
    // the accented letter %C3%A9, while the slashes stay as separators.
    FNPath spaced("/tmp/a b%/é", FPath::kFile);
    std::string url;
    ASSERT_TRUE(spaced.getURL(url));
    EXPECT_EQ(url, "file:///tmp/a%20b%25/%C3%A9");
}

TEST_F(UDragFlavorsTest, OversizedFlavoursAreRefusedBeforeTheyAreRead)
{
    // One byte over the limit is enough. The item is left out without ending the drop: the next
    // one still arrives and the result stays noErr.
    const std::string huge(tp::kDragFlavorMaxBytes + 1, 'a');
    EXPECT_EQ(dropForeign({{{kText, huge}}, {{kText, "small"}}}), tp::noErr);
    EXPECT_EQ(target->dropped, (std::vector<std::string>{"text small"}));
}

TEST_F(UDragFlavorsTest, ResolvedPathsArriveConverted)
{
    ScopedConverter converter(new PathToString);
    UDragPack::setResolvePaths(true);
    dropForeign({{{kText, "first"}}, {{kURL, "file:///tmp/take.aif"}}, {{kText, "third"}}});
    // Only the path is converted, and its text takes the path's place between the other two items.
    EXPECT_EQ(target->dropped, (std::vector<std::string>{"text first", "text take.aif", "text third"}));
}

TEST_F(UDragFlavorsTest, ADragThatOnlyPassesLeavesNoPackage)
{
    UPoint p(20, 20);
    target->localToGlobal(p);
    tp::HeadlessDrag::runForeign({{{kText, "passing"}}}, {step(Kind::Enter, window, p.h, p.v),
                                                         step(Kind::Within, window, p.h, p.v),
                                                         step(Kind::Leave, window, p.h, p.v)});
    // A leave ends the foreign package just as a drop does, though nothing was delivered.
    EXPECT_EQ(UDragPack::getCurrent(), nullptr);
    EXPECT_EQ(log, (EventLog{"target enter 20,20", "target over 20,20", "target leave 20,20"}));
}

TEST_F(UDragFlavorsTest, OurItemsOfferEachTheirOwnObject)
{
    // The path goes in through the constructor and becomes item 1; the two strings follow as items
    // 2 and 3. The pack holds its own references, so the test can release its own before the drag
    // is read.
    auto* path = new FNPath("/tmp/a b.txt", FPath::kFile);
    auto* first = new CmString("first");
    auto* second = new CmString("second");
    controller->setMouseLocation(UPoint(0, 0));
    UDragPack pack(path, nullptr, 0);
    pack.add(first);
    pack.add(second);
    for (CmObject* object : {static_cast<CmObject*>(path), static_cast<CmObject*>(first), static_cast<CmObject*>(second)})
        object->release();
    tp::DragRef drag = pack.getDragRef();
    ASSERT_EQ(tp::countDragItems(drag), 3);
    std::string bytes;
    // The URL is there without a request to the pack: the call log checked below holds only the
    // two text requests, which are answered when a reader asks.
    EXPECT_TRUE(tp::HeadlessDrag::readAsOtherClient(drag, 1, kURL, bytes));
    EXPECT_EQ(bytes, "file:///tmp/a%20b.txt");
    EXPECT_FALSE(tp::HeadlessDrag::readAsOtherClient(drag, 2, tp::kFlavorData, bytes)) << "ours alone";
    // Asked for the third item, the third object comes, not the first.
    EXPECT_TRUE(tp::HeadlessDrag::readAsOtherClient(drag, 3, kText, bytes));
    EXPECT_EQ(bytes, "second");
    EXPECT_TRUE(tp::HeadlessDrag::readAsOtherClient(drag, 2, kText, bytes));
    EXPECT_EQ(bytes, "first");
    // The order is that of the reads, with item 3 read before item 2. The number after the type is
    // therefore the object's own, counted from 0 among the pack's items, not a running count of
    // calls.
    EXPECT_EQ(tp::HeadlessDrag::flavorCalls(), (std::vector<std::string>{"send TEXT 2", "send TEXT 1"}));
    // The same type on the same drag, but with null and 0 as the second and third arguments: the
    // call answers -1 and no object's data is sent.
    EXPECT_EQ(UDragPack::sendFlavorData(kText, nullptr, 0, drag), -1);
}

}  // namespace
