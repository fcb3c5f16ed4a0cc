/*
 * Reads and writes uncompressed BMP files, turning file rows of 1 to 32 bits per pixel into 32-bit
 * A,R,G,B bitmap rows. Loading runs strictly forward: the headers fix depth, size and palette
 * length, these are checked, and then the pixel rows are read and converted one at a time. Saving
 * builds the header in memory and writes the rows from the bottom up. Both directions take their
 * padded row length from fileRowBytes and assemble numbers byte by byte, so the host's byte order
 * does not matter.
 */
#include "gui/graphics/UBitmapFileHandler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/FAttributeList.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UColor.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "io/FStream.h"

namespace {

UTranslatableString textBitmapFile("Bitmap File");

// The two header sizes add up to the 54 that save uses for the file size and the pixel offset.
constexpr int32 kFileHeaderSize = 14;
constexpr int32 kWrittenInfoSize = 40;

int32 readLE32(const uint8* p)
{
    // Each byte is widened to unsigned before shifting, so a top byte of 128 or more does not
    // shift into a sign bit. The bytes 78 56 34 12 (hex) give 0x12345678.
    return int32(uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24);
}

uint32 readLEU32(const uint8* p)
{
    return uint32(readLE32(p));
}

uint16 readLE16(const uint8* p)
{
    return uint16(p[0] | p[1] << 8);
}

void writeLE32(uint8* p, uint32 value)
{
    p[0] = uint8(value);
    p[1] = uint8(value >> 8);
    p[2] = uint8(value >> 16);
    p[3] = uint8(value >> 24);
}

void writeLE16(uint8* p, uint16 value)
{
    p[0] = uint8(value);
    p[1] = uint8(value >> 8);
}

FFileType* detectBmp(const unsigned char* bytes, int32 count)
{
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return &UBitmapFileHandler::getFileType();
    return nullptr;
}

// Bytes left between the stream's position and its end; 0 when a seek took
// the position past the end, -1 when the stream cannot tell.
int64 remainingBytes(FStream* stream)
{
    const int64 position = stream->tell();
    if (position < 0)
        return -1;
    const int64 end = stream->seek(0, FStreamer::kSeekEnd);
    // The position is put back before the result is judged, so the caller can go on reading where
    // it was.
    stream->seek(position, FStreamer::kSeekSet);
    if (end < 0)
        return -1;
    return end < position ? 0 : end - position;
}

// One file row into one bitmap row of width A,R,G,B pixels (alpha 255 except
// at depth 32). palette has 256 entries (0 beyond the file's table).
void convertRow(const uint8* source, uint8* target, int32 width, int32 depth, const uint32* palette)
{
    // The packed value holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; bits 24
    // and up are ignored.
    auto putPacked = [](uint8* pixel, uint32 packed) {
        pixel[0] = 255;
        pixel[1] = uint8(packed >> 16);
        pixel[2] = uint8(packed >> 8);
        pixel[3] = uint8(packed);
    };
    switch (depth)
    {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        for (int32 x = 0; x < width; ++x)
            putPacked(target + 4 * x, palette[(source[x >> 3] >> (7 - (x & 7))) & 1]);
        break;
    case 4:
        for (int32 x = 0; x < width; ++x)
        {
            const uint8 byte = source[x >> 1];
            // Even columns sit in the high half of the byte, odd ones in the low half.
            putPacked(target + 4 * x, palette[(x & 1) ? (byte & 0x0F) : (byte >> 4)]);
        }
        break;
    case 8:
        for (int32 x = 0; x < width; ++x)
            putPacked(target + 4 * x, palette[source[x]]);
        break;
    case 16:
        // X1R5G5B5, each channel widened to 8 bits.
        for (int32 x = 0; x < width; ++x)
        {
            const uint32 value = readLE16(source + 2 * x);
            const uint32 r = (value >> 10) & 31;
            const uint32 g = (value >> 5) & 31;
            const uint32 b = value & 31;
            // The top bits of each channel are repeated below it so that the full range is
            // reached: 31 becomes 248 + 7 = 255, and 16 becomes 128 + 4 = 132.
            putPacked(target + 4 * x, ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2));
        }
        break;
    case 24:
        for (int32 x = 0; x < width; ++x, source += 3, target += 4)
        {
            target[0] = 255;
            // The file holds blue, green, red; the bitmap wants red first.
            target[1] = source[2];
            target[2] = source[1];
            target[3] = source[0];
        }
        break;
    case 32:
        for (int32 x = 0; x < width; ++x, source += 4, target += 4)
        {
            // The fourth file byte is taken as alpha and the colours stay unmultiplied here; load
            // calls premultiply once all rows are in.
            target[0] = source[3];
            target[1] = source[2];
            target[2] = source[1];
            target[3] = source[0];
        }
        break;
    default:
        break;
    }
}

}  // namespace

// ---- UGraphicFormat -----------------------------------------------------------

CmObject* UGraphicFormat::clone() const
{
    return new UGraphicFormat(*this);
}

// ---- UDibPalette --------------------------------------------------------------

CmObject* UDibPalette::clone() const
{
    return new UDibPalette(*this);
}

// A negative count becomes 0, and the entries of a new table start as 0.
UDibPalette::UDibPalette(int32 count) : count(count > 0 ? count : 0)
{
    if (this->count > 0)
        colors = new uint32[size_t(this->count)]();
}

UDibPalette::UDibPalette(const UDibPalette& other) : UAbstractPalette(other), count(other.count)
{
    if (count > 0)
    {
        // The copy needs an array of its own, since each destructor deletes the one it holds.
        colors = new uint32[size_t(count)];
        std::memcpy(colors, other.colors, size_t(count) * sizeof(uint32));
    }
}

UDibPalette::~UDibPalette()
{
    delete[] colors;
}

uint32 UDibPalette::getColor(int32 index) const
{
    // The cast turns a negative index into a very large one, so a single comparison covers both
    // ends of the range.
    return uint32(index) < uint32(count) ? colors[index] : 0;
}

bool UDibPalette::getColorInto(int32 index, UColor& color) const
{
    if (index < 0 || index >= count)
        return false;
    color.setRGB(colors[index]);
    return true;
}

int32 UDibPalette::findColor(uint32 color) const
{
    // With duplicate colours the lowest index wins.
    for (int32 i = 0; i < count; ++i)
        if (colors[i] == color)
            return i;
    return -1;
}

void UDibPalette::setColorAt(int32 index, uint32 color)
{
    // An index outside the table is ignored without notice.
    if (index >= 0 && index < count)
        colors[index] = color;
}

// ---- UBitmapFileHandler -------------------------------------------------------

CmObject* UBitmapFileHandler::clone() const
{
    return new UBitmapFileHandler(*this);
}

FFileType& UBitmapFileHandler::getFileType()
{
    // Made on the first call and shared afterwards, so detectBmp and registerType hand out the
    // same object.
    static FFileType type("Bitmap File", "BMP", "bmp", "bmp", "image/bitmap");
    return type;
}

void UBitmapFileHandler::registerType()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a call made while they run returns at once.
    done = true;
    FFileType& type = getFileType();
    // The translated name replaces the literal one given at construction.
    type.setName(textBitmapFile.getText());
    FFileType::registerType(&type);
    FFileType::registerDetector(&detectBmp);
    UGraphicFileHandler::registerHandler(type, new UBitmapFileHandler());
}

// Returns a stream the caller must release in either case: the given one with an added reference,
// or a new memory stream holding the decompressed bytes. The copy is there because loading seeks,
// also to the end and back when measuring what remains.
FStream* UBitmapFileHandler::openSeekable(FStream* stream)
{
    if (!stream)
        return nullptr;
    if (!stream->isKindOf("FCompressionStream"))
    {
        stream->addRef();
        return stream;
    }
    auto* memory = new FMemoryStream;
    uint8 block[16384];
    for (;;)
    {
        // A read error and a short write end the copy just as the end of data does. What was
        // copied so far is kept, and load finds out when a later read comes up short.
        const int64 got = stream->readRaw(block, sizeof block);
        if (got <= 0 || memory->writeRaw(block, got) != got)
            break;
    }
    memory->rewind();
    return memory;
}

int64 UBitmapFileHandler::fileRowBytes(int32 depth, int64 width)
{
    int64 bytes = 0;
    switch (depth)
    {
    case 1: bytes = (width + 7) / 8; break;
    case 4: bytes = (width + 1) / 2; break;
    case 8: case 16: case 24: case 32: bytes = width * (depth / 8); break;
    default: return 0;
    }
    // Rows are padded to a multiple of 4 bytes: 10 pixels at depth 24 take 30 bytes, stored as 32;
    // at depth 1 they take 2, stored as 4. An unsupported depth has already returned 0.
    return (bytes + 3) / 4 * 4;
}

bool UBitmapFileHandler::fail(const char* text)
{
    errorText = text;
    return false;
}

bool UBitmapFileHandler::load(UDIBitmap* bitmap, FStream* input, int32, int32 flags, FAttributeList* attributes)
{
    if (!bitmap || !input)
        return false;
    FStream* stream = openSeekable(input);
    // Releases the stream on every way out below, early failures included.
    struct Releaser
    {
        FStream* stream;
        ~Releaser() { stream->release(); }
    } releaser{stream};

    // 1. File header and signature.
    uint8 fileHeader[kFileHeaderSize];
    const int64 headerRead = stream->readFully(fileHeader, kFileHeaderSize);
    // Input too short for the two letters counts as lacking the signature; a header cut off after
    // them is reported as a bad header.
    if (headerRead < 2 || fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return fail(kNoSignature);
    if (headerRead != kFileHeaderSize)
        return fail(kBadInfoHeader);
    const uint32 pixelOffset = readLEU32(fileHeader + 10);

    // 2. Info header, its size checked before the rest is read.
    uint8 info[64] = {};
    if (stream->readFully(info, 4) != 4)
        return fail(kBadInfoHeader);
    const uint32 infoSize = readLEU32(info);
    // The largest accepted size equals the info buffer, so this test also keeps the next read
    // within it.
    if (infoSize != 12 && infoSize != 40 && infoSize != 64)
        return fail(kBadInfoHeader);
    if (stream->readFully(info + 4, int64(infoSize) - 4) != int64(infoSize) - 4)
        return fail(kBadInfoHeader);

    // 3. The header's values.
    int64 width = 0;
    int64 height = 0;
    int32 depth = 0;
    // These values stand for the 12-byte header, from which no resolution is read.
    int32 resolutionH = 72;
    int32 resolutionV = 72;
    uint32 colorsUsed = 0;
    int32 entrySize = 0;
    if (infoSize == 12)
    {
        // The short header's sizes are unsigned 16-bit values, so its rows cannot be top-down, and
        // its palette entries take 3 bytes instead of 4.
        width = readLE16(info + 4);
        height = readLE16(info + 6);
        depth = readLE16(info + 10);
        entrySize = depth <= 8 ? 3 : 0;
    }
    else
    {
        if (readLE32(info + 16) != 0)
            return fail(kCompressed);
        width = readLE32(info + 4);
        height = readLE32(info + 8);
        depth = readLE16(info + 14);
        resolutionH = readLE32(info + 24);
        resolutionV = readLE32(info + 28);
        colorsUsed = readLEU32(info + 32);
        entrySize = depth <= 8 ? 4 : 0;
    }

    // 4. Depth and size, in 64 bits, before anything is allocated. A
    // negative height stores the rows top-down.
    const int64 rowLength = fileRowBytes(depth, 1);
    // A width of 1 turns the row calculation into a depth test: supported depths give 4 and others
    // 0. It has to pass before the depth is used as a shift count for the palette.
    if (rowLength == 0)
        return fail(kBadDepth);
    const bool topDown = height < 0;
    // The lowest 32-bit height can be negated here because the value is already 64 bits wide. A
    // height of 0 passes the size test and is dealt with before allocation.
    const int64 rows = topDown ? -height : height;
    if (width <= 0 || width > UBitmap::kMaxSide || rows > UBitmap::kMaxSide)
        return fail(kBadSize);
    const int64 fileRow = fileRowBytes(depth, width);

    // 5. The palette, never more entries than the depth can index.
    uint32 palette[256] = {};
    int64 colorCount = 0;
    if (entrySize > 0)
    {
        const int64 maximum = int64(1) << depth;
        // A count of 0 means the full table. At depth 4 that is 16 entries, and a file claiming 20
        // is cut to 16, which also keeps the index within palette.
        colorCount = colorsUsed < 1 ? maximum : std::min<int64>(colorsUsed, maximum);
        UDibPalette table{static_cast<int32>(colorCount)};
        uint8 entry[4];
        for (int32 i = 0; i < int32(colorCount); ++i)
        {
            if (stream->readFully(entry, entrySize) != entrySize)
                return false;
            // Entries are stored blue, green, red; a fourth byte, where present, is read but not
            // used.
            table.setColorAt(i, uint32(entry[2]) << 16 | uint32(entry[1]) << 8 | entry[0]);
        }
        for (int32 i = 0; i < int32(colorCount); ++i)
            palette[i] = table.getColor(i);
    }

    // 6. Skip to the pixels.
    const int64 skip = int64(pixelOffset) - kFileHeaderSize - int64(infoSize) - colorCount * entrySize;
    // A 40-byte header with 256 four-byte entries ends at 14 + 40 + 1024 = 1078, so an offset of
    // 1078 skips nothing. A smaller offset gives a negative skip and reading goes on from the
    // current position.
    if (skip > 0 && stream->seek(skip, FStreamer::kSeekCurrent) < 0)
        return false;

    // 7. The header values for the caller; the headers alone when asked.
    if (attributes)
    {
        auto* format = new UGraphicFormat;
        // The height goes in with its sign, so a top-down file reports a negative one.
        format->size.set(int32(width), int32(height));
        format->resolutionH = resolutionH;
        format->resolutionV = resolutionV;
        format->depth = depth;
        format->colorKind = depth < 24 ? 1 : 2;
        FAttributeList::setObject(attributes->cell(), uint32(kAttributeKey), format, 1);
    }
    // The bitmap is still untouched at this point.
    if (flags & kHeaderOnly)
        return true;

    // 8. The bitmap. Pixel data the stream cannot hold is refused before
    // the bitmap is touched.
    if (rows == 0)
    {
        bitmap->setSize(FTypes::Point(int32(width), 0));
        return true;
    }
    const int64 remaining = remainingBytes(stream);
    // At 100 by 50 pixels and depth 24 the stream must still hold 300 * 50 = 15000 bytes. A stream
    // that cannot tell (-1) passes, and a shortage then shows when a row read falls short.
    if (remaining >= 0 && remaining < fileRow * rows)
        return false;
    bitmap->setSize(FTypes::Point(int32(width), int32(rows)));
    if (!bitmap->allocate(32))
        return false;

    // 9. The rows, bottom-up unless the height was negative.
    std::vector<uint8> rowBuffer(size_t(fileRow), 0);
    uint8* bits = bitmap->getBits();
    const size_t rowBytes = bitmap->getRowBytes();
    for (int64 i = 0; i < rows; ++i)
    {
        if (stream->readFully(rowBuffer.data(), fileRow) != fileRow)
            return false;
        // With 3 rows stored bottom-up, file row 0 goes to bitmap row 2.
        const int64 row = topDown ? i : rows - 1 - i;
        convertRow(rowBuffer.data(), bits + size_t(row) * rowBytes, int32(width), depth, palette);
    }

    // 10. Colours premultiplied; opaque files need no pass over the pixels.
    if (depth == 32)
        bitmap->premultiply();
    else
        bitmap->pixelsChanged();
    return true;
}

bool UBitmapFileHandler::save(UDIBitmap* bitmap, FStream* stream, int32)
{
    if (!bitmap || !stream)
        return false;
    const uint8* bits = bitmap->getBits();
    const int32 width = bitmap->getWidth();
    const int32 height = bitmap->getHeight();
    if (!bits || width < 1 || height < 1)
        return fail(kWriteFailed);
    const int32 depth = std::min<int32>(bitmap->getDepth(), 24);
    const int64 fileRow = fileRowBytes(depth, width);
    const int64 colorCount = bitmap->getPaletteSize();
    const int64 imageSize = fileRow * height;
    // For 10 by 2 pixels at depth 24 without a palette: rows of 32 bytes, 64 for the image, 118
    // for the file.
    const int64 fileSize = imageSize + 4 * colorCount + 54;
    // The header's size field has 32 bits, so a larger file is refused before anything is written.
    if (fileRow == 0 || fileSize > int64(UINT32_MAX))
        return fail(kWriteFailed);
    // Room for the whole file at once: a memory stream grown row by row
    // would copy its block again and again.
    FMemoryStream::reserveFor(stream, fileSize);

    // Every value little-endian, whatever the stream's byte order.
    uint8 header[kFileHeaderSize + kWrittenInfoSize] = {};
    // The header starts as zeros; fields not set below, such as the compression that load checks,
    // stay 0.
    header[0] = 'B';
    header[1] = 'M';
    writeLE32(header + 2, uint32(fileSize));
    // The pixels start right after the headers and the palette; load reads this offset back from
    // byte 10.
    writeLE32(header + 10, uint32(4 * colorCount + 54));
    uint8* info = header + kFileHeaderSize;
    writeLE32(info, kWrittenInfoSize);
    writeLE32(info + 4, uint32(width));
    // A positive height declares bottom-up rows, so it must agree with the direction of the row
    // loop below.
    writeLE32(info + 8, uint32(height));
    writeLE16(info + 12, 1);
    writeLE16(info + 14, uint16(depth));
    writeLE32(info + 20, uint32(imageSize));
    writeLE32(info + 32, uint32(colorCount));
    if (stream->writeRaw(header, sizeof header) != int64(sizeof header))
        return fail(kWriteFailed);

    // Rows bottom to top, padding bytes 0; the premultiplied colour bytes
    // are written as they are and alpha is dropped.
    std::vector<uint8> row(size_t(fileRow), 0);
    const size_t rowBytes = bitmap->getRowBytes();
    for (int32 y = height - 1; y >= 0; --y)
    {
        const uint8* pixel = bits + size_t(y) * rowBytes;
        uint8* out = row.data();
        for (int32 x = 0; x < width; ++x, pixel += 4, out += 3)
        {
            // Bitmap bytes run alpha, red, green, blue; the file wants blue first, so they are
            // taken in reverse.
            out[0] = pixel[3];
            out[1] = pixel[2];
            out[2] = pixel[1];
        }
        if (stream->writeRaw(row.data(), fileRow) != fileRow)
            return fail(kWriteFailed);
    }
    return true;
}
