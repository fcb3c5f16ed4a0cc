#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "archive/FAttributeList.h"
#include "gui/GraphicsArchive.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UBitmapFileHandler.h"
#include "gui/graphics/UColor.h"
#include "io/FMemoryStream.h"

namespace {

using Bytes = std::vector<uint8>;
using graphicstest::bytesOf;
using graphicstest::streamOf;
using Pixel = std::array<uint8, 4>;  // alpha, red, green, blue as stored

void put16(Bytes& b, uint32 v)
{
    b.push_back(uint8(v));
    b.push_back(uint8(v >> 8));
}

void put32(Bytes& b, uint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BMP file written byte by byte, independently of the handler: a 3 × 2
// picture (or the given size) at one header size and depth.
struct BmpSpec
{
    uint32 infoSize = 40;
    int32 width = 3;
    int32 height = 2;  // negative: rows stored top-down
    uint16 depth = 24;
    uint32 compression = 0;
    uint32 colorsUsed = 0;       // written for 40/64-byte headers
    int32 paletteEntries = -1;   // written entries; -1: 2^depth when depth <= 8
    int32 gap = 0;               // bytes between the palette and the pixels
    bool writePixels = true;
};

// Colour of palette entry i and of pixel (x, y) in the direct depths.
uint32 paletteColor(int32 i)
{
    return uint32((i * 37 + 11) & 0xFF) << 16 | uint32((i * 53 + 5) & 0xFF) << 8 | uint32((i * 91 + 1) & 0xFF);
}

int32 indexAt(int32 x, int32 y, uint16 depth)
{
    return (x + 2 * y + 1) % (1 << (depth < 4 ? depth : 4));
}

uint32 directColor(int32 x, int32 y)
{
    return uint32(40 * x + 8) << 16 | uint32(60 * y + 24) << 8 | uint32(100 + 10 * x + y);
}

uint8 alphaAt(int32 x, int32 y)
{
    static const uint8 alphas[] = {255, 128, 0, 64, 255, 200};
    return alphas[(x + 3 * y) % 6];
}

int32 rowLength(uint16 depth, int32 width)
{
    return (width * depth + 31) / 32 * 4;
}

Bytes makeBmp(const BmpSpec& s)
{
    const bool indexed = s.depth <= 8;
    const int32 entries = s.paletteEntries >= 0 ? s.paletteEntries : (indexed ? 1 << s.depth : 0);
    const int32 entrySize = s.infoSize == 12 ? 3 : 4;
    const int64 rows = s.height < 0 ? -int64(s.height) : int64(s.height);
    const uint32 offset = 14 + s.infoSize + uint32(entries * entrySize + s.gap);
    const int64 rowBytes = rowLength(s.depth, s.width);
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    put32(b, offset + uint32(rowBytes * rows));
    put32(b, 0);
    put32(b, offset);
    put32(b, s.infoSize);
    if (s.infoSize == 12)
    {
        put16(b, uint16(s.width));
        put16(b, uint16(s.height));
        put16(b, 1);
        put16(b, s.depth);
    }
    else
    {
        put32(b, uint32(s.width));
        put32(b, uint32(s.height));
        put16(b, 1);
        put16(b, s.depth);
        put32(b, s.compression);
        put32(b, uint32(rowBytes * rows));
        put32(b, 2835);
        put32(b, 3780);
        put32(b, s.colorsUsed);
        put32(b, 0);
        for (uint32 i = 40; i < s.infoSize; ++i)
            b.push_back(0);
    }
    for (int32 i = 0; i < entries; ++i)
    {
        const uint32 c = paletteColor(i);
        b.push_back(uint8(c));
        b.push_back(uint8(c >> 8));
        b.push_back(uint8(c >> 16));
        if (entrySize == 4)
            b.push_back(0);
    }
    b.insert(b.end(), size_t(s.gap), 0xEE);
    if (!s.writePixels)
        return b;
    for (int32 r = 0; r < int32(rows); ++r)
    {
        const int32 y = s.height < 0 ? r : int32(rows) - 1 - r;  // picture row stored at file row r
        Bytes row(size_t(rowBytes), 0);
        for (int32 x = 0; x < s.width; ++x)
        {
            const uint32 c = directColor(x, y);
            switch (s.depth)
            {
            case 1: row[size_t(x / 8)] |= uint8(indexAt(x, y, 1) << (7 - x % 8)); break;
            case 4: row[size_t(x / 2)] |= uint8(indexAt(x, y, 4) << (x % 2 ? 0 : 4)); break;
            case 8: row[size_t(x)] = uint8(indexAt(x, y, 8)); break;
            case 16:
            {
                const uint32 v = ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
                row[size_t(2 * x)] = uint8(v);
                row[size_t(2 * x + 1)] = uint8(v >> 8);
                break;
            }
            case 24:
                row[size_t(3 * x)] = uint8(c);
                row[size_t(3 * x + 1)] = uint8(c >> 8);
                row[size_t(3 * x + 2)] = uint8(c >> 16);
                break;
            case 32:
                row[size_t(4 * x)] = uint8(c);
                row[size_t(4 * x + 1)] = uint8(c >> 8);
                row[size_t(4 * x + 2)] = uint8(c >> 16);
                row[size_t(4 * x + 3)] = alphaAt(x, y);
                break;
            default: break;
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// The pixel the reader must make of (x, y).
Pixel expectedPixel(const BmpSpec& s, int32 x, int32 y)
{
    uint32 c = directColor(x, y);
    uint8 a = 255;
    if (s.depth <= 8)
        c = paletteColor(indexAt(x, y, s.depth));
    else if (s.depth == 16)
    {
        auto widen = [](uint32 v) { return (v << 3 | v >> 2) & 0xFF; };
        c = widen((c >> 19) & 31) << 16 | widen((c >> 11) & 31) << 8 | widen((c >> 3) & 31);
    }
    else if (s.depth == 32)
        a = alphaAt(x, y);
    Pixel p{a, uint8(c >> 16), uint8(c >> 8), uint8(c)};
    if (a == 0)
        return {0, 0, 0, 0};
    if (a != 255)
        for (int i = 1; i < 4; ++i)
            p[size_t(i)] = uint8((p[size_t(i)] * a) >> 8);
    return p;
}

Pixel pixelAt(const UDIBitmap& bitmap, int32 x, int32 y)
{
    const uint8* p = bitmap.getBits() + size_t(y) * bitmap.getRowBytes() + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

struct Loaded
{
    bool ok = false;
    std::string error;
};

Loaded loadInto(UBitmapFileHandler& handler, UDIBitmap& bitmap, const Bytes& bytes, int32 flags = 0,
                FAttributeList* attributes = nullptr)
{
    FMemoryStream* stream = streamOf(bytes);
    Loaded result;
    result.ok = handler.load(&bitmap, stream, 32, flags, attributes);
    result.error = handler.getErrorText();
    stream->release();
    return result;
}

}  // namespace

TEST(UBitmapFileHandlerTest, ReadsEveryAcceptedHeaderAndDepth)
{
    for (uint32 infoSize : {12u, 40u, 64u})
    {
        for (uint16 depth : {1, 4, 8, 16, 24, 32})
        {
            BmpSpec spec;
            spec.infoSize = infoSize;
            spec.depth = depth;
            SCOPED_TRACE("info header " + std::to_string(infoSize) + ", depth " + std::to_string(depth));
            UBitmapFileHandler handler;
            UDIBitmap bitmap;
            const Loaded loaded = loadInto(handler, bitmap, makeBmp(spec));
            ASSERT_TRUE(loaded.ok) << loaded.error;
            EXPECT_EQ(bitmap.getWidth(), 3);
            EXPECT_EQ(bitmap.getHeight(), 2);
            EXPECT_EQ(bitmap.getDepth(), 32);
            for (int32 y = 0; y < 2; ++y)
                for (int32 x = 0; x < 3; ++x)
                    EXPECT_EQ(pixelAt(bitmap, x, y), expectedPixel(spec, x, y)) << x << "," << y;
        }
    }
}

TEST(UBitmapFileHandlerTest, LayoutVariants)
{
    struct Case
    {
        const char* name;
        BmpSpec spec;
    };
    std::vector<Case> cases;
    {
        BmpSpec s;
        s.height = -2;  // top-down rows
        cases.push_back({"negative height", s});
    }
    {
        BmpSpec s;
        s.gap = 17;  // pixel data offset beyond the headers
        cases.push_back({"gap before pixels", s});
    }
    {
        BmpSpec s;
        s.width = 1;  // rows of 4 bytes: 3 pixel bytes and one padding byte
        cases.push_back({"width 1", s});
    }
    {
        BmpSpec s;
        s.depth = 1;
        s.width = 33;  // a row needs 5 bytes, padded to 8
        cases.push_back({"1 bit, width 33", s});
    }
    {
        BmpSpec s;
        s.depth = 4;
        s.width = 5;
        s.height = -3;
        cases.push_back({"4 bit top-down, odd width", s});
    }
    {
        BmpSpec s;
        s.depth = 8;
        s.colorsUsed = 16;  // a short palette
        s.paletteEntries = 16;
        cases.push_back({"8 bit, 16 colours used", s});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UBitmapFileHandler handler;
        UDIBitmap bitmap;
        const Loaded loaded = loadInto(handler, bitmap, makeBmp(c.spec));
        ASSERT_TRUE(loaded.ok) << loaded.error;
        const int32 rows = c.spec.height < 0 ? -c.spec.height : c.spec.height;
        ASSERT_EQ(bitmap.getWidth(), c.spec.width);
        ASSERT_EQ(bitmap.getHeight(), rows);
        for (int32 y = 0; y < rows; ++y)
            for (int32 x = 0; x < c.spec.width; ++x)
                EXPECT_EQ(pixelAt(bitmap, x, y), expectedPixel(c.spec, x, y)) << x << "," << y;
    }
}

TEST(UBitmapFileHandlerTest, PaletteCountsAndIndexes)
{
    // Colours used 0 at 8 bits: a 256-entry palette is read before the pixels.
    BmpSpec full;
    full.depth = 8;
    Bytes bytes = makeBmp(full);
    ASSERT_EQ(bytes.size(), size_t(14 + 40 + 1024 + 2 * 4));
    UBitmapFileHandler handler;
    UDIBitmap bitmap;
    ASSERT_TRUE(loadInto(handler, bitmap, bytes).ok);
    EXPECT_EQ(pixelAt(bitmap, 1, 1), expectedPixel(full, 1, 1));

    // An index beyond a 4-entry palette reads as black.
    BmpSpec shortTable;
    shortTable.depth = 8;
    shortTable.colorsUsed = 4;
    shortTable.paletteEntries = 4;
    bytes = makeBmp(shortTable);
    bytes[bytes.size() - 4] = 200;  // first pixel of the top row, index 200
    UDIBitmap black;
    ASSERT_TRUE(loadInto(handler, black, bytes).ok);
    EXPECT_EQ(pixelAt(black, 0, 0), (Pixel{255, 0, 0, 0}));

    // More colours claimed than the depth can index: only 2^depth are read.
    BmpSpec capped;
    capped.depth = 1;
    capped.colorsUsed = 1000000;
    UDIBitmap oneBit;
    ASSERT_TRUE(loadInto(handler, oneBit, makeBmp(capped)).ok);
    EXPECT_EQ(pixelAt(oneBit, 2, 0), expectedPixel(capped, 2, 0));
}

TEST(UBitmapFileHandlerTest, HeaderValuesAndHeaderOnlyReads)
{
    BmpSpec spec;
    spec.depth = 8;
    UBitmapFileHandler handler;
    UDIBitmap bitmap(FTypes::Point(5, 5), 32);
    FAttributeList attributes;
    ASSERT_TRUE(loadInto(handler, bitmap, makeBmp(spec), UBitmapFileHandler::kHeaderOnly, &attributes).ok);
    EXPECT_EQ(bitmap.getWidth(), 5);  // headers only: the bitmap stays as it was
    FIntIDAttribute* entry = FAttributeList::find(attributes.cell(), uint32(UBitmapFileHandler::kAttributeKey));
    ASSERT_NE(entry, nullptr);
    auto* format = static_cast<UGraphicFormat*>(entry->getObject());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->size.h, 3);
    EXPECT_EQ(format->size.v, 2);
    EXPECT_EQ(format->resolutionH, 2835);
    EXPECT_EQ(format->resolutionV, 3780);
    EXPECT_EQ(format->depth, 8);
    EXPECT_EQ(format->colorKind, 1);

    BmpSpec small;
    small.infoSize = 12;
    FAttributeList other;
    ASSERT_TRUE(loadInto(handler, bitmap, makeBmp(small), 0, &other).ok);
    auto* format12 = static_cast<UGraphicFormat*>(
        FAttributeList::find(other.cell(), uint32(UBitmapFileHandler::kAttributeKey))->getObject());
    EXPECT_EQ(format12->resolutionH, 72);
    EXPECT_EQ(format12->colorKind, 2);
}

TEST(UBitmapFileHandlerTest, HeightZeroLoadsAnEmptyBitmap)
{
    BmpSpec spec;
    spec.height = 0;
    UBitmapFileHandler handler;
    UDIBitmap bitmap;
    EXPECT_TRUE(loadInto(handler, bitmap, makeBmp(spec)).ok);
    EXPECT_EQ(bitmap.getWidth(), 3);
    EXPECT_EQ(bitmap.getHeight(), 0);
    EXPECT_EQ(bitmap.getBits(), nullptr);
}

TEST(UBitmapFileHandlerTest, BadFilesGiveTheirErrorAndLeaveTheBitmapAlone)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* error;  // null: false without a message
    };
    auto with = [](auto change) {
        BmpSpec s;
        change(s);
        return makeBmp(s);
    };
    Bytes good = makeBmp(BmpSpec());
    Bytes badSignature = good;
    badSignature[1] = 'A';
    Bytes truncatedInfo(good.begin(), good.begin() + 24);
    Bytes truncatedPixels(good.begin(), good.end() - 3);
    Bytes truncatedPalette = with([](BmpSpec& s) { s.depth = 8; });
    truncatedPalette.resize(14 + 40 + 100);
    Bytes info108 = with([](BmpSpec& s) { s.infoSize = 108; });
    // A side within the limit whose pixels the file does not hold: refused
    // before 4 GiB of rows would be asked for.
    Bytes hugeClaim = with([](BmpSpec& s) {
        s.width = 32767;
        s.height = 32767;
        s.writePixels = false;
    });

    // The pixel data offset points past the end of the file.
    Bytes offsetPastEnd = good;
    const uint32 pastEnd = uint32(good.size()) + 100;
    for (int i = 0; i < 4; ++i)
        offsetPastEnd[size_t(10 + i)] = uint8(pastEnd >> (8 * i));

    const std::vector<Case> cases = {
        {"empty", {}, UBitmapFileHandler::kNoSignature},
        {"one byte", {'B'}, UBitmapFileHandler::kNoSignature},
        {"wrong signature", badSignature, UBitmapFileHandler::kNoSignature},
        {"info header 108", info108, UBitmapFileHandler::kBadInfoHeader},
        {"info header cut short", truncatedInfo, UBitmapFileHandler::kBadInfoHeader},
        {"compression 1", with([](BmpSpec& s) { s.compression = 1; }), UBitmapFileHandler::kCompressed},
        {"compression 3", with([](BmpSpec& s) { s.compression = 3; }), UBitmapFileHandler::kCompressed},
        {"depth 0", with([](BmpSpec& s) { s.depth = 0; }), UBitmapFileHandler::kBadDepth},
        {"depth 2", with([](BmpSpec& s) { s.depth = 2; }), UBitmapFileHandler::kBadDepth},
        {"depth 48", with([](BmpSpec& s) { s.depth = 48; }), UBitmapFileHandler::kBadDepth},
        {"width 0", with([](BmpSpec& s) { s.width = 0; }), UBitmapFileHandler::kBadSize},
        {"negative width",
         with([](BmpSpec& s) {
             s.width = -4;
             s.writePixels = false;
         }),
         UBitmapFileHandler::kBadSize},
        {"width beyond the limit",
         with([](BmpSpec& s) {
             s.width = 40000;
             s.writePixels = false;
         }),
         UBitmapFileHandler::kBadSize},
        {"height beyond the limit",
         with([](BmpSpec& s) {
             s.height = -40000;
             s.writePixels = false;
         }),
         UBitmapFileHandler::kBadSize},
        {"smallest height",
         with([](BmpSpec& s) {
             s.height = int32(0x80000000u);
             s.writePixels = false;
         }),
         UBitmapFileHandler::kBadSize},
        {"pixels cut short", truncatedPixels, nullptr},
        {"palette cut short", truncatedPalette, nullptr},
        {"huge size, no pixels", hugeClaim, nullptr},
        {"pixel offset past the end", offsetPastEnd, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UBitmapFileHandler handler;
        UDIBitmap bitmap(FTypes::Point(2, 2), 32);
        bitmap.fill(UColor(0x1111, 0x2222, 0x3333));
        const Pixel before = pixelAt(bitmap, 1, 1);
        const Loaded loaded = loadInto(handler, bitmap, c.bytes);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, c.error ? c.error : "");
        ASSERT_EQ(bitmap.getWidth(), 2);
        ASSERT_EQ(bitmap.getHeight(), 2);
        ASSERT_NE(bitmap.getBits(), nullptr);
        EXPECT_EQ(pixelAt(bitmap, 1, 1), before);
    }
}

TEST(UBitmapFileHandlerTest, ErrorTextSurvivesALaterSuccess)
{
    UBitmapFileHandler handler;
    UDIBitmap bitmap;
    Bytes bad = makeBmp(BmpSpec());
    bad[0] = 'X';
    EXPECT_FALSE(loadInto(handler, bitmap, bad).ok);
    const Loaded good = loadInto(handler, bitmap, makeBmp(BmpSpec()));
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.error, UBitmapFileHandler::kNoSignature);
}

TEST(UBitmapFileHandlerTest, WritesByteExact24BitFiles)
{
    // 2 × 2, 32-bit: rows of 8 bytes (two 3-byte pixels, two zero bytes),
    // bottom row first; premultiplied colours written as they are.
    UDIBitmap bitmap(FTypes::Point(2, 2), 32);
    const Pixel pixels[2][2] = {{{255, 10, 20, 30}, {128, 128, 5, 6}}, {{255, 200, 100, 50}, {0, 0, 0, 0}}};
    for (int32 y = 0; y < 2; ++y)
        for (int32 x = 0; x < 2; ++x)
            std::memcpy(bitmap.getBits() + size_t(y) * bitmap.getRowBytes() + size_t(x) * 4, pixels[y][x].data(), 4);
    auto* stream = new FMemoryStream;
    stream->byteOrder = FStreamer::kBigEndian;  // the file is little-endian whatever the stream says
    UBitmapFileHandler handler;
    ASSERT_TRUE(handler.save(&bitmap, stream, 0));
    EXPECT_EQ(stream->byteOrder, FStreamer::kBigEndian);
    const Bytes expected = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,           // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,         // size, width, height, planes, depth
        0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,          // compression, image size, resolutions
        0, 0, 0, 0, 0, 0, 0, 0,                                   // colours used, important colours
        50, 100, 200, 0, 0, 0, 0, 0,                              // bottom row
        30, 20, 10, 6, 5, 128, 0, 0,                              // top row
    };
    EXPECT_EQ(bytesOf(*stream), expected);
    stream->release();
}

TEST(UBitmapFileHandlerTest, OpaqueBitmapsSurviveARoundTrip)
{
    UDIBitmap bitmap(FTypes::Point(7, 5), 24);
    for (int32 y = 0; y < 5; ++y)
        for (int32 x = 0; x < 7; ++x)
        {
            uint8* p = bitmap.getBits() + size_t(y) * bitmap.getRowBytes() + size_t(x) * 4;
            p[0] = 255;
            p[1] = uint8(x * 30);
            p[2] = uint8(y * 50);
            p[3] = uint8(x * y);
        }
    auto* stream = new FMemoryStream;
    UBitmapFileHandler handler;
    ASSERT_TRUE(handler.save(&bitmap, stream, 0));
    stream->rewind();
    UDIBitmap back;
    ASSERT_TRUE(handler.load(&back, stream, 32, 0, nullptr));
    stream->release();
    ASSERT_EQ(back.getWidth(), 7);
    ASSERT_EQ(back.getHeight(), 5);
    for (int32 y = 0; y < 5; ++y)
        for (int32 x = 0; x < 7; ++x)
            EXPECT_EQ(pixelAt(back, x, y), pixelAt(bitmap, x, y));
}

TEST(UBitmapFileHandlerTest, AFailedWriteIsReported)
{
    UDIBitmap bitmap(FTypes::Point(4, 4), 32);
    uint8 room[60];  // the headers fit, the rows do not
    auto* stream = new FMemoryStream(room, int32(sizeof room));
    UBitmapFileHandler handler;
    EXPECT_FALSE(handler.save(&bitmap, stream, 0));
    EXPECT_STREQ(handler.getErrorText(), UBitmapFileHandler::kWriteFailed);
    stream->release();

    UDIBitmap empty;  // no pixels to write
    auto* other = new FMemoryStream;
    EXPECT_FALSE(handler.save(&empty, other, 0));
    other->release();
}

TEST(UBitmapFileHandlerTest, DibPalette)
{
    UDibPalette palette(3);
    EXPECT_EQ(palette.getSize(), 3);
    EXPECT_EQ(palette.getColor(1), 0u);
    palette.setColorAt(1, 0x123456);
    palette.setColorAt(3, 0xFFFFFF);  // outside: nothing
    EXPECT_EQ(palette.getColor(1), 0x123456u);
    EXPECT_EQ(palette.getColor(-1), 0u);
    EXPECT_EQ(palette.findColor(0x123456), 1);
    EXPECT_EQ(palette.findColor(0xFFFFFF), -1);
    EXPECT_EQ(palette.useColor(0x123456), -1);
    UColor color;
    EXPECT_TRUE(palette.getColorInto(1, color));
    EXPECT_EQ(color.getRed() >> 8, 0x12);
    EXPECT_FALSE(palette.getColorInto(3, color));
    auto* copy = static_cast<UDibPalette*>(palette.clone());
    palette.setColorAt(1, 0);
    EXPECT_EQ(copy->getColor(1), 0x123456u);
    copy->release();
    UDibPalette none(0);
    EXPECT_EQ(none.getSize(), 0);
    EXPECT_EQ(none.getColor(0), 0u);
}
