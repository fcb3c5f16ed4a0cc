/*
 * Builds small Windows cursor files in memory, reads them through a stream, and checks the cursors
 * that come back: their record bytes, theme numbers, reference counts and what the platform
 * reports as shown. The helpers form a chain: one lays out the file bytes, some tests damage them,
 * and another turns them into a cursor that the test must release. Named cursors sit in a cache
 * shared by the whole run, so what one test replaces there must not reach the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/CmBuffer.h"
#include "core/FDependencies.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include <string>
#include "platform/window/Cursors.h"

namespace tp = tw::platform;

namespace {

// Only the directory entry takes these values; the pixel data is 32 × 32 whatever width and height
// say.
struct CursorImage
{
    uint8 width, height;
    uint16 hotX, hotY;
};

void putLittle(std::vector<uint8>& bytes, uint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8(value >> (8 * i)));
}

// A Windows cursor file with the images listed; every 32 × 32 image has in
// its top-left 16 × 16 pixels: in row 0, white (AND 0, XOR 1) in the first
// 8 pixels and black (AND 0, XOR 0) in the next 8; in row 1, inverting (AND
// 1, XOR 1) in the first 8; everything else transparent.
std::vector<uint8> cursorFile(const std::vector<CursorImage>& images, uint16 reserved = 0, uint16 type = 2)
{
    std::vector<uint8> file;
    putLittle(file, reserved, 2);
    putLittle(file, type, 2);
    putLittle(file, uint32(images.size()), 2);
    // 48 zero bytes ahead of the masks, then 128 bytes each for XOR and AND: 32 rows of 4 bytes,
    // one bit a pixel.
    const uint32 imageBytes = 48 + 256;
    // Pixel data starts after the 6-byte header and a 16-byte entry per image: with two images the
    // first is at 38 and the second at 342.
    uint32 offset = 6 + uint32(images.size()) * 16;
    for (const CursorImage& image : images)
    {
        file.push_back(image.width);
        file.push_back(image.height);
        file.push_back(2);
        file.push_back(0);
        putLittle(file, image.hotX, 2);
        putLittle(file, image.hotY, 2);
        putLittle(file, imageBytes, 4);
        putLittle(file, offset, 4);
        offset += imageBytes;
    }
    for (size_t i = 0; i < images.size(); ++i)
    {
        std::vector<uint8> xorMask(128, 0);
        std::vector<uint8> andMask(128, 0xFF);
        // Row r of the picture is file row 31 - r.
        xorMask[31 * 4] = 0xFF;
        andMask[31 * 4] = 0x00;
        andMask[31 * 4 + 1] = 0x00;
        xorMask[30 * 4] = 0xFF;
        file.insert(file.end(), 48, 0);
        file.insert(file.end(), xorMask.begin(), xorMask.end());
        file.insert(file.end(), andMask.begin(), andMask.end());
    }
    return file;
}

UCursor* readCursor(std::vector<uint8> bytes)
{
    auto* stream = new FMemoryStream(bytes.data(), int32(bytes.size()));
    UCursor* cursor = UCursor::createFromStream(stream);
    stream->release();
    return cursor;
}

// The named-cursor cache lives for the run; each test gives it back.
struct UCursors : ::testing::Test
{
    void TearDown() override { UCursor::releaseCache(); }
};

}  // namespace

TEST_F(UCursors, NamesAndIds)
{
    EXPECT_EQ(18, UCursor::getIdByName("speaker"));
    EXPECT_EQ(-1, UCursor::getIdByName("Arrow"));
    EXPECT_EQ(-1, UCursor::getIdByName(nullptr));
    EXPECT_STREQ("split-horizontal", UCursor::getName(8));
    EXPECT_EQ(nullptr, UCursor::getName(19));
    EXPECT_EQ(nullptr, UCursor::getCursorByName("nothing"));
    UCursor* wait = UCursor::getCursorByName("wait");
    ASSERT_NE(nullptr, wait);
    EXPECT_EQ(tp::kThemeWatchCursor, wait->getThemeCursor());
    wait->release();
}

TEST_F(UCursors, NamedCursorsAreCachedAndReplaceable)
{
    UCursor* first = UCursor::getCursor(2);
    UCursor* second = UCursor::getCursor(2);
    EXPECT_EQ(first, second);
    // Taken while the test holds both references, so the two releases below must lower it by
    // exactly 2.
    const int32 refs = first->getRefCount();
    first->release();
    second->release();
    EXPECT_EQ(refs - 2, first->getRefCount());  // the cache still holds it

    auto* replacement = new UCursor(tp::kThemeCrossCursor);
    UCursor::setSkinCursor(4, replacement);
    UCursor* found = UCursor::getCursor(4);
    EXPECT_EQ(replacement, found);
    found->release();
    replacement->release();
    // Null empties entry 4, so the next getCursor builds the standard cursor of that id instead of
    // returning the replacement.
    UCursor::setCursor(4, nullptr);
    UCursor* fresh = UCursor::getCursor(4);
    EXPECT_NE(replacement, fresh);
    EXPECT_EQ(tp::kThemePointingHandCursor, fresh->getThemeCursor());
    fresh->release();
}

TEST_F(UCursors, ThemeTableAndDrawnRecords)
{
    // The theme table has its own numbering: index 11 here gives theme cursor 1, while
    // getCursor(11) below gives the pencil. Index 12 is past the table's end and falls back to 0.
    UCursor* copyArrow = UCursor::createThemeCursor(11);
    EXPECT_EQ(1, copyArrow->getThemeCursor());
    copyArrow->release();
    UCursor* outside = UCursor::createThemeCursor(12);
    EXPECT_EQ(0, outside->getThemeCursor());
    outside->release();

    // The pencil has no theme cursor: its drawn record is shown.
    UCursor* pencil = UCursor::getCursor(11);
    ASSERT_TRUE(pencil->isResourceCursor());
    ASSERT_TRUE(pencil->show());
    EXPECT_EQ(tp::kResourceCursorShown, tp::getShownCursor());
    uint8 shown[UCursor::kRecordSize];
    ASSERT_TRUE(tp::getShownCursorResource(shown));
    EXPECT_EQ(0, std::memcmp(shown, pencil->getResource()->getData(), UCursor::kRecordSize));
    EXPECT_EQ(14, shown[65]);  // hot spot v
    EXPECT_EQ(1, shown[67]);   // hot spot h
    pencil->release();
    UCursor::showArrow();
}

TEST_F(UCursors, CursorFileGivesTheSixtyEightByteRecord)
{
    // The 16 × 16 entry comes first, with hot spot 1, 1. Finding 20, 20 in the record shows that
    // the 32 × 32 entry was chosen.
    UCursor* cursor = readCursor(cursorFile({{16, 16, 1, 1}, {32, 32, 20, 20}}));
    ASSERT_NE(nullptr, cursor->getResource());
    EXPECT_TRUE(cursor->ownsRecord());
    const auto* record = static_cast<const uint8*>(cursor->getResource()->getData());
    // The record is 16 data rows of 2 bytes, 16 mask rows of 2 bytes, then the hot spot as two
    // 16-bit numbers, high byte first. The mask is ~AND, so white (AND 0, XOR 1) gives data 0 and
    // mask 1, and black (0, 0) gives 1 and 1. Bytes not set below must be 0, since memcmp covers
    // the whole record.
    uint8 expected[UCursor::kRecordSize] = {};
    expected[1] = 0xFF;       // row 0 data: white, then black (XOR ^ ~AND)
    expected[2] = 0xFF;       // row 1 data: inverting = XOR ^ ~AND = 1
    expected[32] = 0xFF;      // row 0 mask: black and white pixels opaque
    expected[33] = 0xFF;
    expected[65] = 20;        // hot spot v, then h: kept although beyond 16
    expected[67] = 20;
    EXPECT_EQ(0, std::memcmp(expected, record, UCursor::kRecordSize));
    cursor->release();
}

// Two outcomes are told apart: bytes that can't be read give a resource cursor without a record,
// whose show fails, while a well-formed file with no 32 × 32 image gives the theme arrow. Either
// way a cursor object comes back.
TEST_F(UCursors, BadCursorFilesGiveNoRecordOrTheArrow)
{
    struct Case
    {
        const char* what;
        std::vector<uint8> bytes;
        bool arrow;
    };
    std::vector<uint8> truncated = cursorFile({{32, 32, 0, 0}});
    truncated.resize(truncated.size() - 10);
    std::vector<uint8> badOffset = cursorFile({{32, 32, 0, 0}});
    // Byte 18 is the low byte of the entry's offset field (6 + 12). The offset goes from 22 to
    // 240, and 240 + 304 is more than the file's 326 bytes.
    badOffset[18] = 0xF0;  // image offset far past the end
    std::vector<uint8> tooMany = cursorFile({{32, 32, 0, 0}});
    tooMany[4] = 0xFF;
    tooMany[5] = 0xFF;
    const Case cases[] = {
        {"reserved not 0", cursorFile({{32, 32, 0, 0}}, 1), false},
        {"an icon, not a cursor", cursorFile({{32, 32, 0, 0}}, 0, 1), false},
        {"short header", {0, 0, 2}, false},
        {"empty", {}, false},
        {"image cut short", truncated, false},
        {"offset beyond the file", badOffset, false},
        {"count beyond the file", tooMany, false},
        {"no images", cursorFile({}), true},
        {"no 32 x 32 image", cursorFile({{16, 16, 0, 0}, {48, 48, 0, 0}}), true},
    };
    for (const Case& c : cases)
    {
        UCursor* cursor = readCursor(c.bytes);
        EXPECT_FALSE(cursor->ownsRecord()) << c.what;
        if (c.arrow)
            EXPECT_TRUE(!cursor->isResourceCursor() && cursor->getThemeCursor() == tp::kThemeArrowCursor) << c.what;
        else
            EXPECT_TRUE(cursor->isResourceCursor() && !cursor->getResource()) << c.what;
        EXPECT_FALSE(c.arrow ? false : cursor->show()) << c.what;
        cursor->release();
    }
}

TEST_F(UCursors, CursorViewSetsItsCursorOnEntering)
{
    FDependencies dependencies;
    UController controller;
    auto* beam = new UCursor(tp::kThemeIBeamCursor, 2);
    auto* view = new UCursorView(URect(0, 0, 10, 10), beam, "cursor");
    beam->release();
    auto* bare = new UCursorView(URect(0, 0, 10, 10), nullptr, nullptr);
    EXPECT_FALSE(bare->onMouseEnter());
    EXPECT_TRUE(view->onMouseEnter());
    EXPECT_EQ(tp::kThemeIBeamCursor, tp::getShownCursor());
    EXPECT_EQ(view, controller.getCursorOwner());
    EXPECT_TRUE(view->isKindOf("UView"));
    auto* copy = static_cast<UCursorView*>(view->clone());
    EXPECT_EQ(beam, copy->getCursor());
    copy->release();
    // The view is still the controller's cursor owner. Clearing that before the releases keeps the
    // controller, which lives to the end of the test, from naming a view that is gone.
    controller.setCursor(nullptr, nullptr);
    bare->release();
    view->release();
}

TEST_F(UCursors, ReadsACursorFileFromDisk)
{
    FNPath file((std::string(TW_TEST_DATA_DIR) + "/cursors/cross.cur").c_str(), FPath::kFile);
    UCursor* cursor = UCursor::createFromFile(&file);
    ASSERT_NE(nullptr, cursor);
    ASSERT_NE(nullptr, cursor->getResource());
    const auto* record = static_cast<const uint8*>(cursor->getResource()->getData());
    EXPECT_EQ(0xFF, record[14]);  // row 7: black all across
    EXPECT_EQ(0xFF, record[15]);
    // The leftmost pixel is the highest bit, so 0x01 in byte 0 is pixel 7. Pixel 6 has mask 1 but
    // data 0, which makes it white.
    EXPECT_EQ(0x01, record[0]);   // row 0: the column at pixel 7
    EXPECT_EQ(0x03, record[32]);  // row 0 mask: pixels 6, 7, 8
    EXPECT_EQ(0x80, record[33]);
    EXPECT_EQ(7, record[65]);
    EXPECT_EQ(7, record[67]);
    cursor->release();
    FNPath missing("/nonexistent/cursor.cur", FPath::kFile);
    EXPECT_EQ(nullptr, UCursor::createFromFile(&missing));
}
