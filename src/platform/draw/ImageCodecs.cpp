/*
 * Routes image decoding and encoding to the PNG or JPEG codec named by a type identifier, and
 * supplies the alpha and size arithmetic for four-byte pixels. Decoding writes into a caller's
 * pixel target; the variant that returns an image passes in its own buffer and hands that over
 * once decoding succeeds. Codecs report a reason as text, which reaches the caller only on failure
 * and only if an error string was passed. No state is kept between calls.
 */
#include "platform/draw/ImageCodecsInternal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tw::platform {
namespace {

// The first character lands in the top byte, so "JPEG" gives 0x4A504547. Going through uint8_t
// keeps a char above 127 from sign-extending over the other bytes.
constexpr uint32_t fourCharCode(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

std::vector<ImageFileType> knownTypes()
{
    return {
        {pngTypeIdentifier, "png", "image/png", fourCharCode("PNGf"), "PNG image"},
        {jpegTypeIdentifier, "jpg", "image/jpeg", fourCharCode("JPEG"), "JPEG image"},
    };
}

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Pixels in a buffer of their own, which the image then takes.
class OwnedPixels : public ImagePixelTarget
{
public:
    uint8_t* pixelsFor(int width, int height, PixelLayout pixelLayout, size_t& rowBytes) override
    {
        // Widening width first makes the multiplication run in size_t rather than int. Rows are
        // packed without padding: 10 pixels take 40 bytes.
        rowBytes = size_t(width) * 4;
        pixels.resize(rowBytes * size_t(height));
        w = width;
        h = height;
        layout = pixelLayout;
        return pixels.data();
    }
    // Moves the buffer out, so this is for one call after a successful decode; the pointer given
    // by pixelsFor belongs to the image's data from then on.
    std::shared_ptr<DrawImage> takeImage() { return DrawImage::createOwning(std::move(pixels), w, h, layout); }

private:
    std::vector<uint8_t> pixels;
    int w = 0;
    int h = 0;
    PixelLayout layout = PixelLayout::PremultipliedFirst;
};

}  // namespace

std::vector<ImageFileType> readableImageTypes()
{
    return knownTypes();
}

std::vector<ImageFileType> writableImageTypes()
{
    return knownTypes();
}

std::string detectImageType(const void* header, size_t length)
{
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    // The length test comes before memcmp, so a short header is never compared past its end.
    if (header && length >= sizeof(png) && std::memcmp(header, png, sizeof(png)) == 0)
        return pngTypeIdentifier;
    if (header && length >= sizeof(jpeg) && std::memcmp(header, jpeg, sizeof(jpeg)) == 0)
        return jpegTypeIdentifier;
    return {};
}

bool decodeImageInto(ImageByteSource& source, const char* typeIdentifier, ImagePixelTarget& target,
                     const ImageDecodeLimits& limits, std::string* error)
{
    std::string type = typeIdentifier ? typeIdentifier : "";
    if (type.empty())
    {
        uint8_t header[8] = {};
        const size_t got = source.read(header, sizeof(header));
        // Detection has consumed up to eight bytes, and the decoder must see the signature again
        // from the start.
        source.rewind();
        type = detectImageType(header, got);
        if (type.empty())
        {
            setError(error, "unknown image format");
            return false;
        }
    }
    std::string reason;
    bool done = false;
    if (type == pngTypeIdentifier)
        done = decodePng(source, limits, target, reason);
    else if (type == jpegTypeIdentifier)
        done = decodeJpeg(source, limits, target, reason);
    else
        reason = "no decoder for " + type;
    if (!done)
        setError(error, reason);
    return done;
}

std::shared_ptr<DrawImage> decodeImage(ImageByteSource& source, const char* typeIdentifier,
                                       const ImageDecodeLimits& limits, std::string* error)
{
    OwnedPixels pixels;
    if (!decodeImageInto(source, typeIdentifier, pixels, limits, error))
        return nullptr;
    return pixels.takeImage();
}

bool encodeImage(const DrawImage& image, const char* typeIdentifier, ImageByteSink& sink, std::string* error)
{
    // A null type becomes empty and ends in the "no encoder" error, since there is no input here
    // to detect a format from.
    const std::string type = typeIdentifier ? typeIdentifier : "";
    std::string reason;
    bool done = false;
    if (type == pngTypeIdentifier)
        done = encodePng(image, sink, reason);
    else if (type == jpegTypeIdentifier)
        done = encodeJpeg(image, sink, reason);
    else
        reason = "no encoder for " + type;
    if (!done)
        setError(error, reason);
    return done;
}

void unpremultiplyPixel(const uint8_t* argb, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    const unsigned a = argb[0];
    // Zero alpha would divide by zero below and holds no recoverable colour, so it gives black;
    // full alpha needs no scaling.
    if (a == 0 || a == 255)
    {
        red = a ? argb[1] : 0;
        green = a ? argb[2] : 0;
        blue = a ? argb[3] : 0;
        return;
    }
    // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives 16384 / 128 = 128. The clamp handles
    // a colour larger than its alpha, which would otherwise wrap in uint8_t.
    const auto un = [a](unsigned c) { return uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
    red = un(argb[1]);
    green = un(argb[2]);
    blue = un(argb[3]);
}

void premultiplyRow(uint8_t* argb, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i, argb += 4)
    {
        const unsigned a = argb[0];
        if (a == 255)
            continue;
        // Alpha itself stays as it is. Adding 127 rounds to nearest: 200 at alpha 128 gives 25727
        // / 255 = 100.
        for (int c = 1; c < 4; ++c)
            argb[c] = uint8_t((argb[c] * a + 127) / 255);
    }
}

bool sizeWithinLimits(uint32_t width, uint32_t height, const ImageDecodeLimits& limits, std::string& error)
{
    if (width == 0 || height == 0)
    {
        error = "image has no pixels";
        return false;
    }
    // A negative side limit is raised to zero before the cast, so it rejects every image instead
    // of turning into a huge unsigned value. The products are 64-bit, and the side checks run
    // first to bound them.
    if (width > uint32_t(std::max(0, std::min(limits.maxWidth, DrawContext::maxBitmapSide))) ||
        height > uint32_t(std::max(0, std::min(limits.maxHeight, DrawContext::maxBitmapSide))) ||
        int64_t(width) * int64_t(height) > limits.maxPixels ||
        uint64_t(width) * uint64_t(height) * 4 > uint64_t(limits.maxDecodedBytes))
    {
        error = "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels exceeds the limits";
        return false;
    }
    return true;
}

bool encodeImageFile(const DrawImage& image, const char* typeIdentifier, const std::string& path, std::string* error)
{
    struct FileSink : ImageByteSink
    {
        FILE* file = nullptr;
        // With an element size of 1, fwrite returns a byte count, which falls below count when a
        // write fails.
        size_t write(const void* data, size_t count) override { return std::fwrite(data, 1, count, file); }
    } sink;
    sink.file = std::fopen(path.c_str(), "wb");
    if (sink.file == nullptr)
    {
        if (error)
            *error = "cannot create " + path;
        return false;
    }
    const bool written = encodeImage(image, typeIdentifier, sink, error);
    // Buffered bytes may reach the disk only at fclose, so success needs the close to succeed too.
    // The file is closed even after a failed encode, whose own reason is then kept.
    const bool closed = std::fclose(sink.file) == 0;
    if (written && !closed && error)
        *error = "cannot write " + path;
    return written && closed;
}

}  // namespace tw::platform
