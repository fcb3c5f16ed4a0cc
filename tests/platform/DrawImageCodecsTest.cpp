/*
 * Drives the image codecs through memory instead of files: an image is encoded into a growing byte
 * vector, and the bytes are then decoded from a cursor over a vector. The tests cover the round
 * trip of colours, format detection, the limits on size and bytes, damaged input, decoding into
 * rows the caller provides, and a sink that refuses bytes. The size tests encode a tiny picture
 * and then overwrite the dimensions in its header, so a small file claims a huge image. Sources,
 * sinks and targets are built anew for each decode or encode, because they carry a position,
 * contents or a call count.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/DrawTestBitmap.h"
#include "platform/PngTestSupport.h"
#include "platform/draw/ImageCodecs.h"

using namespace tw::platform;

namespace {

// A byte source over a vector it owns. The position never passes the end of the vector, which
// keeps the subtraction in read from wrapping around.
struct MemorySource : ImageByteSource
{
    explicit MemorySource(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    size_t read(void* buffer, size_t count) override
    {
        // A short count marks the end: with 10 bytes left a request for 16 gives 10, and the next
        // one gives 0.
        const size_t n = std::min(count, bytes.size() - position);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (n)
            std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        return n;
    }
    // Skipping beyond the end stops at the end, so the next read returns 0.
    void skip(size_t count) override { position = std::min(bytes.size(), position + count); }
    void rewind() override { position = 0; }
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

// A byte sink that takes a block whole or not at all: a block that would pass the capacity leaves
// the vector unchanged and returns 0.
struct MemorySink : ImageByteSink
{
    size_t write(const void* data, size_t count) override
    {
        if (bytes.size() + count > capacity)
            return 0;
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
        return count;
    }
    std::vector<uint8_t> bytes;
    // Room for 1 GiB by default, far above what these pictures need; a test lowers it to make
    // writing fail.
    size_t capacity = size_t(1) << 30;
};

// A 16 x 8 scene: left half opaque red, right half half-transparent blue.
std::shared_ptr<DrawImage> scene()
{
    std::vector<uint8_t> pixels(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Rows follow each other without padding, so pixel (8, 1) starts at byte (16 + 8) * 4
            // = 96. The bytes of a pixel are alpha, red, green, blue, with the colours already
            // multiplied by alpha: full blue at alpha 0x80 is stored as 0x80.
            uint8_t* p = &pixels[(size_t(y) * 16 + x) * 4];
            if (x < 8)
                std::memcpy(p, "\xFF\xFF\x00\x00", 4);
            else
                std::memcpy(p, "\x80\x00\x00\x80", 4);
        }
    return DrawImage::createOwning(std::move(pixels), 16, 8, PixelLayout::PremultipliedFirst);
}

// Encodes the image and returns the bytes. The check is an EXPECT because the fatal ASSERT macros
// need a function returning void; after a failure the caller still gets whatever the sink holds.
std::vector<uint8_t> encoded(const DrawImage& image, const char* type)
{
    MemorySink sink;
    std::string error;
    EXPECT_TRUE(encodeImage(image, type, sink, &error)) << error;
    return sink.bytes;
}

// Overwrites four bytes in place, highest byte first as PNG stores its integers: 100000 is
// 0x000186A0 and becomes 00 01 86 A0. The vector must already reach to at + 4.
void putBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

// A PNG of the scene whose header claims another size, with a valid checksum:
// only the limits can refuse it.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = encoded(*scene(), pngTypeIdentifier);
    tw::test::claimPngSize(png.data(), width, height);
    return png;
}

// A JPEG whose frame header claims another size.
std::vector<uint8_t> jpegClaiming(uint16_t width, uint16_t height)
{
    std::vector<uint8_t> pixels(8 * 8 * 4, 0xFF);
    std::vector<uint8_t> jpeg =
        encoded(*DrawImage::createOwning(pixels, 8, 8, PixelLayout::NoneSkipFirst), jpegTypeIdentifier);
    // Scans from behind the two-byte start marker for FF C0, the baseline frame header. After the
    // marker come two length bytes and one precision byte, so the height lies at i + 5 and the
    // width at i + 7, both big-endian. The bound keeps i + 8 inside the vector.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
        {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    // Without this failure an unpatched 8 x 8 file would go back to the caller and decode
    // normally.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

}  // namespace

TEST(DrawImageCodecsTest, OffersPngAndJpeg)
{
    const auto readable = readableImageTypes();
    // Fatal, since the lines below index both entries. The order is part of what is checked: PNG
    // first, then JPEG.
    ASSERT_EQ(readable.size(), 2u);
    EXPECT_EQ(readable[0].identifier, "public.png");
    EXPECT_EQ(readable[0].extension, "png");
    EXPECT_EQ(readable[0].mimeType, "image/png");
    EXPECT_EQ(readable[0].typeCode, 0x504E4766u);  // 'PNGf'
    EXPECT_EQ(readable[1].identifier, "public.jpeg");
    EXPECT_EQ(readable[1].mimeType, "image/jpeg");
    EXPECT_EQ(writableImageTypes().size(), 2u);
}

// PNG is recognised only by its full eight-byte signature, so its first four bytes alone give the
// empty string, as do an unlisted format and no data at all.
TEST(DrawImageCodecsTest, DetectsFormatsFromTheirFirstBytes)
{
    EXPECT_EQ(detectImageType("\x89PNG\r\n\x1A\n", 8), "public.png");
    EXPECT_EQ(detectImageType("\xFF\xD8\xFF\xE0", 4), "public.jpeg");
    EXPECT_EQ(detectImageType("BM", 2), "");
    EXPECT_EQ(detectImageType("\x89PNG", 4), "");
    EXPECT_EQ(detectImageType(nullptr, 0), "");
}

TEST(DrawImageCodecsTest, PngKeepsColoursAndAlpha)
{
    auto image = scene();
    MemorySource source(encoded(*image, pngTypeIdentifier));
    std::string error;
    // A null type leaves the decoder to find the format from the bytes.
    auto decoded = decodeImage(source, nullptr, ImageDecodeLimits(), &error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->width(), 16);
    EXPECT_EQ(decoded->height(), 8);
    std::vector<uint8_t> before, after;
    image->copyPixels(before);
    decoded->copyPixels(after);
    ASSERT_EQ(before.size(), after.size());
    // PNG stores colours not multiplied by alpha, so the half-transparent pixels are divided on
    // writing and multiplied again on reading. Rounding in those steps may move a byte by one.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(before[i], after[i], 1) << "byte " << i;
}

// JPEG is lossy, so a single flat colour is used and each channel may be off by 6. It has no alpha
// either: the decoded layout skips the first byte, which still reads as 255.
TEST(DrawImageCodecsTest, JpegKeepsFlatColoursClose)
{
    std::vector<uint8_t> pixels(32 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::memcpy(&pixels[i], "\xFF\x20\x80\xC0", 4);
    auto image = DrawImage::createOwning(pixels, 32, 16, PixelLayout::NoneSkipFirst);
    MemorySource source(encoded(*image, jpegTypeIdentifier));
    std::string error;
    auto decoded = decodeImage(source, jpegTypeIdentifier, ImageDecodeLimits(), &error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->layout(), PixelLayout::NoneSkipFirst);
    std::vector<uint8_t> after;
    decoded->copyPixels(after);
    EXPECT_EQ(after[0], 255);
    EXPECT_NEAR(after[1], 0x20, 6);
    EXPECT_NEAR(after[2], 0x80, 6);
    EXPECT_NEAR(after[3], 0xC0, 6);
}

TEST(DrawImageCodecsTest, RefusesAbsurdSizesBeforeAllocating)
{
    // A PNG whose header claims 100000 x 100000 pixels: refused from the
    // header alone (the file holds no pixel data at all).
    std::vector<uint8_t> png = encoded(*scene(), pngTypeIdentifier);
    // The width starts at byte 16, behind the 8-byte signature and the length and type of the
    // first chunk, 4 bytes each; the height follows at byte 20.
    putBigEndian32(png, 16, 100000);
    putBigEndian32(png, 20, 100000);
    MemorySource pngSource(png);
    std::string error;
    EXPECT_EQ(decodeImage(pngSource, nullptr, ImageDecodeLimits(), &error), nullptr);
    EXPECT_FALSE(error.empty());

    // Within libpng's own checks but beyond the caller's limits.
    ImageDecodeLimits small;
    // The scene is 16 pixels wide, so the width alone breaks this limit.
    small.maxWidth = 10;
    MemorySource wide(encoded(*scene(), pngTypeIdentifier));
    // The string still holds the message of the decode above; clearing it makes sure the word
    // looked for comes from this one.
    error.clear();
    EXPECT_EQ(decodeImage(wide, nullptr, small, &error), nullptr);
    EXPECT_NE(error.find("limit"), std::string::npos) << error;

    ImageDecodeLimits fewPixels;
    // 16 x 8 is 128 pixels, over the 100 allowed, though neither side is out of the ordinary.
    fewPixels.maxPixels = 100;
    MemorySource many(encoded(*scene(), pngTypeIdentifier));
    EXPECT_EQ(decodeImage(many, nullptr, fewPixels, &error), nullptr);

    // A JPEG whose frame header claims 60000 x 60000 pixels.
    std::vector<uint8_t> pixels(8 * 8 * 4, 0xFF);
    std::vector<uint8_t> jpeg =
        encoded(*DrawImage::createOwning(pixels, 8, 8, PixelLayout::NoneSkipFirst), jpegTypeIdentifier);
    // Records that the frame header was found, so that a file left at 8 x 8 stops the test instead
    // of being decoded.
    bool patched = false;
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
        {
            jpeg[i + 5] = 0xEA;  // height 0xEA60 = 60000
            jpeg[i + 6] = 0x60;
            jpeg[i + 7] = 0xEA;  // width
            jpeg[i + 8] = 0x60;
            patched = true;
            break;
        }
    ASSERT_TRUE(patched);
    MemorySource jpegSource(jpeg);
    error.clear();
    EXPECT_EQ(decodeImage(jpegSource, nullptr, ImageDecodeLimits(), &error), nullptr);
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
}

TEST(DrawImageCodecsTest, DecodedBytesBeyondTheCapAreRefusedBeforeAllocating)
{
    // 9000 x 9000 pixels would take 324 MB decoded: beyond the default cap
    // of 256 MB even when the pixel count is allowed, from a file of a few
    // hundred bytes.
    ImageDecodeLimits pixelsAllowed;
    // Raised far above the 81 million pixels claimed, so that the pixel count cannot be the reason
    // for the refusal.
    pixelsAllowed.maxPixels = int64_t(1) << 40;
    // Guards the premise: if the default cap grew beyond 324,000,000 bytes, the cases below would
    // no longer test it.
    EXPECT_GT(uint64_t(9000) * 9000 * 4, uint64_t(pixelsAllowed.maxDecodedBytes));
    for (auto bytes : {pngClaiming(9000, 9000), jpegClaiming(9000, 9000)})
    {
        MemorySource source(bytes);
        std::string error;
        EXPECT_EQ(decodeImage(source, nullptr, pixelsAllowed, &error), nullptr);
        // The message must name the claimed size, which shows that the header was read before the
        // refusal.
        EXPECT_NE(error.find("9000 x 9000"), std::string::npos) << error;
    }

    // The cap counts 4 bytes a pixel: the 16 x 8 scene fits in 512 bytes
    // exactly and not in one byte less.
    ImageDecodeLimits exact;
    exact.maxDecodedBytes = 16 * 8 * 4;
    MemorySource fits(encoded(*scene(), pngTypeIdentifier));
    EXPECT_NE(decodeImage(fits, nullptr, exact), nullptr);
    // Now 511 bytes against the 512 needed: the cap itself is still allowed, one byte less is not.
    exact.maxDecodedBytes -= 1;
    MemorySource over(encoded(*scene(), pngTypeIdentifier));
    EXPECT_EQ(decodeImage(over, nullptr, exact), nullptr);
}

TEST(DrawImageCodecsTest, DamagedDataFailsCleanly)
{
    const std::vector<uint8_t> png = encoded(*scene(), pngTypeIdentifier);
    std::vector<uint8_t> jpegPixels(8 * 8 * 4, 0x80);
    const std::vector<uint8_t> jpeg =
        encoded(*DrawImage::createOwning(jpegPixels, 8, 8, PixelLayout::NoneSkipFirst), jpegTypeIdentifier);
    // A null type asks for detection; a given type is binding, so PNG bytes declared as JPEG must
    // fail rather than be detected after all.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* type;
    };
    std::vector<Case> cases = {
        {"empty", {}, nullptr},
        {"unknown format", {'B', 'M', 0, 0, 0, 0, 0, 0}, nullptr},
        {"png cut after the header", std::vector<uint8_t>(png.begin(), png.begin() + 40), nullptr},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), nullptr},
        {"jpeg cut after the start", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), nullptr},
        {"png read as jpeg", png, jpegTypeIdentifier},
        {"unknown type", png, "public.tiff"},
    };
    for (auto& c : cases)
    {
        MemorySource source(c.bytes);
        std::string error;
        EXPECT_EQ(decodeImage(source, c.type, ImageDecodeLimits(), &error), nullptr) << c.name;
        // Every refusal has to come with a reason, not just a null image.
        EXPECT_FALSE(error.empty()) << c.name;
    }

    // Input beyond the byte limit stops the reading.
    ImageDecodeLimits tight;
    // The signature and the header chunk with its checksum take 8 + 25 = 33 bytes, so the limit
    // falls inside the header.
    tight.maxInputBytes = 30;
    MemorySource limited(png);
    EXPECT_EQ(decodeImage(limited, nullptr, tight), nullptr);
}

// Rows of the caller's stride, filled with a marker first: what the decoder
// writes shows, and so do the bytes it must leave alone.
struct PaddedTarget : ImagePixelTarget
{
    uint8_t* pixelsFor(int width, int height, PixelLayout pixelLayout, size_t& rowBytes) override
    {
        // Counted before the refusal, so a test can tell a target that refused from one that was
        // never asked.
        ++calls;
        if (refuse)
            return nullptr;
        w = width;
        h = height;
        layout = pixelLayout;
        // Twelve bytes more than the pixels need: a 16-pixel row holds 64 bytes and the next
        // starts at 76. A decoder that assumed packed rows would write into the padding and be
        // noticed.
        rowBytes = stride = size_t(width) * 4 + 12;
        memory.assign(stride * size_t(height), 0xCD);
        // The pointer stays good until the vector is assigned again, so the decoder may use it
        // only while the target lives and is not asked a second time.
        return memory.data();
    }
    bool refuse = false;
    int calls = 0;
    int w = 0, h = 0;
    PixelLayout layout = PixelLayout::PremultipliedFirst;
    size_t stride = 0;
    std::vector<uint8_t> memory;
};

TEST(DrawImageCodecsTest, DecodesIntoTheTargetsRowsAsIntoAnImage)
{
    std::vector<uint8_t> jpegPixels(24 * 10 * 4);
    for (size_t i = 0; i < jpegPixels.size(); i += 4)
        std::memcpy(&jpegPixels[i], "\xFF\x30\x90\xB0", 4);
    const std::vector<uint8_t> jpeg =
        encoded(*DrawImage::createOwning(jpegPixels, 24, 10, PixelLayout::NoneSkipFirst), jpegTypeIdentifier);
    for (const auto& bytes : {encoded(*scene(), pngTypeIdentifier), jpeg})
    {
        // The same bytes are decoded twice, each time from a new source: once into an image as the
        // yardstick, once into the target.
        MemorySource imageSource(bytes);
        auto image = decodeImage(imageSource, nullptr);
        ASSERT_NE(image, nullptr);
        std::vector<uint8_t> expected;
        image->copyPixels(expected);

        MemorySource source(bytes);
        PaddedTarget target;
        std::string error;
        ASSERT_TRUE(decodeImageInto(source, nullptr, target, ImageDecodeLimits(), &error)) << error;
        EXPECT_EQ(target.calls, 1);
        EXPECT_EQ(target.w, image->width());
        EXPECT_EQ(target.h, image->height());
        EXPECT_EQ(target.layout, image->layout());
        const size_t rowLength = size_t(target.w) * 4;
        for (int y = 0; y < target.h; ++y)
        {
            const uint8_t* row = target.memory.data() + size_t(y) * target.stride;
            // The copied pixels are packed while the target's rows are padded, so the two sides
            // step by different lengths and only the visible part of a row is compared.
            EXPECT_EQ(std::memcmp(row, &expected[size_t(y) * rowLength], rowLength), 0) << "row " << y;
            for (size_t pad = rowLength; pad < target.stride; ++pad)
            {
                EXPECT_EQ(row[pad], 0xCD) << "row " << y << " padding " << pad;
            }
        }
    }
}

TEST(DrawImageCodecsTest, DecodingIntoATargetFailsCleanly)
{
    const std::vector<uint8_t> png = encoded(*scene(), pngTypeIdentifier);
    // A target without memory stops the decoding with a reason.
    for (const char* type : {pngTypeIdentifier, jpegTypeIdentifier})
    {
        std::vector<uint8_t> pixels(8 * 8 * 4, 0xFF);
        // The type only selects which file is built; the decoder gets null and detects it.
        MemorySource source(type == pngTypeIdentifier
                                ? png
                                : encoded(*DrawImage::createOwning(pixels, 8, 8, PixelLayout::NoneSkipFirst), type));
        PaddedTarget refusing;
        refusing.refuse = true;
        std::string error;
        EXPECT_FALSE(decodeImageInto(source, nullptr, refusing, ImageDecodeLimits(), &error)) << type;
        EXPECT_EQ(refusing.calls, 1) << type;
        EXPECT_NE(error.find("memory"), std::string::npos) << error;
    }
    // Pixel data cut short after the target gave its memory: a failure,
    // never a half picture taken for a whole one.
    MemorySource cut(std::vector<uint8_t>(png.begin(), png.end() - 20));
    // The closing chunk of a PNG takes 12 bytes, so cutting 20 also takes 8 from the chunk before
    // it. The header is intact, which is why the target is still asked once.
    PaddedTarget target;
    std::string error;
    EXPECT_FALSE(decodeImageInto(cut, nullptr, target, ImageDecodeLimits(), &error));
    EXPECT_EQ(target.calls, 1);
    EXPECT_FALSE(error.empty());
    // A header beyond the limits never reaches the target.
    MemorySource huge(pngClaiming(9000, 9000));
    PaddedTarget untouched;
    EXPECT_FALSE(decodeImageInto(huge, nullptr, untouched));
    EXPECT_EQ(untouched.calls, 0);
}

TEST(DrawImageCodecsTest, WritingFailsWhenTheSinkRefusesBytes)
{
    for (const char* type : {pngTypeIdentifier, jpegTypeIdentifier})
    {
        MemorySink sink;
        // Neither format fits in ten bytes, so the sink must turn a write down and the encoder has
        // to report it.
        sink.capacity = 10;
        std::string error;
        EXPECT_FALSE(encodeImage(*scene(), type, sink, &error)) << type;
        EXPECT_FALSE(error.empty());
    }
    // This sink has its full capacity, so only the unlisted type can make the encoding fail.
    MemorySink sink;
    EXPECT_FALSE(encodeImage(*scene(), "public.gif", sink));
}

TEST(DrawImageCodecsTest, DecodedImagesDrawIntoContexts)
{
    MemorySource source(encoded(*scene(), pngTypeIdentifier));
    auto decoded = decodeImage(source, pngTypeIdentifier);
    ASSERT_NE(decoded, nullptr);
    DrawTestBitmap bitmap(16, 8);
    // Drawn at its own size onto zeroed memory, so the pixels arrive unscaled and keep their
    // alpha. The scene is the same in every row, so the checks below hold whichever way up it is
    // drawn.
    bitmap.context()->drawImage({0, 0, 16, 8}, *decoded);
    EXPECT_EQ(bitmap.pixel(2, 2), (DrawTestBitmap::Pixel{255, 255, 0, 0}));
    // Column 12 lies in the half-transparent half; the tolerance of one allows for rounding in
    // decoding and blending.
    EXPECT_NEAR(bitmap.pixel(12, 2).a, 128, 1);
    bitmap.writeSnapshot("decoded-png");
}
