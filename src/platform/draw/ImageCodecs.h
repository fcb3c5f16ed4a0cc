#pragma once
#include "platform/draw/DrawImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw::platform {

// An image file type the platform reads or writes: its uniform type
// identifier, preferred file-name extension, MIME type, four-character type
// code (0 when it has none) and description.
struct ImageFileType
{
    std::string identifier;
    std::string extension;
    std::string mimeType;
    uint32_t typeCode = 0;
    std::string description;
};

// Where encoded bytes come from: read answers the bytes given (0 at the end),
// skip moves forward, rewind goes back to where the source started.
class ImageByteSource
{
public:
    virtual ~ImageByteSource() = default;
    virtual size_t read(void* buffer, size_t count) = 0;
    virtual void skip(size_t count) = 0;
    virtual void rewind() = 0;
};

// Where encoded bytes go: write answers the bytes taken.
class ImageByteSink
{
public:
    virtual ~ImageByteSink() = default;
    virtual size_t write(const void* data, size_t count) = 0;
};

// Decoder limits, checked against the file's header before any pixel memory
// is allocated: a small file that claims a huge picture is refused rather
// than decoded into gigabytes.
struct ImageDecodeLimits
{
    int maxWidth = 16384;
    int maxHeight = 16384;
    int64_t maxPixels = int64_t(8192) * 8192;
    // Bytes the decoded pixels may take (4 a pixel); the decoder's own
    // working memory stays within the same bound.
    size_t maxDecodedBytes = size_t(256) << 20;
    // Bytes of the encoded data read at most (chunks, markers, metadata).
    size_t maxInputBytes = size_t(256) << 20;
};

// Where decodeImageInto puts the pixels. Once the header gave a size within
// the limits, pixelsFor answers memory of height rows of rowBytes (at least
// width × 4), or null to stop the decoding. The decoder writes each row's
// width × 4 bytes as premultiplied A,R,G,B in the layout given (opaque
// formats NoneSkipFirst, with alpha 255), so the memory needs no clearing;
// when the decoding fails after pixelsFor, rows may be partly written.
class ImagePixelTarget
{
public:
    virtual ~ImagePixelTarget() = default;
    virtual uint8_t* pixelsFor(int width, int height, PixelLayout layout, size_t& rowBytes) = 0;
};

// PNG (libpng) and JPEG (libjpeg) reading and writing. Decoded images own
// their pixels (premultiplied A,R,G,B); JPEG images are opaque. A type
// identifier of null lets the decoder detect the format from the first bytes.
// Failures answer null or false and say why in *error when it is given.
// Any thread may call these; calls share no state.
std::vector<ImageFileType> readableImageTypes();
std::vector<ImageFileType> writableImageTypes();
// The identifier of the format the bytes start with, or empty.
std::string detectImageType(const void* header, size_t length);
std::shared_ptr<DrawImage> decodeImage(ImageByteSource& source, const char* typeIdentifier,
                                       const ImageDecodeLimits& limits = ImageDecodeLimits(),
                                       std::string* error = nullptr);
// decodeImage into the target's memory, with no image and no copy between:
// false (and the reason in *error) when it fails.
bool decodeImageInto(ImageByteSource& source, const char* typeIdentifier, ImagePixelTarget& target,
                     const ImageDecodeLimits& limits = ImageDecodeLimits(), std::string* error = nullptr);
bool encodeImage(const DrawImage& image, const char* typeIdentifier, ImageByteSink& sink,
                 std::string* error = nullptr);
// encodeImage into the file at `path`, made or replaced; false when encoding,
// writing or closing fails.
bool encodeImageFile(const DrawImage& image, const char* typeIdentifier, const std::string& path,
                     std::string* error = nullptr);

inline constexpr char pngTypeIdentifier[] = "public.png";
inline constexpr char jpegTypeIdentifier[] = "public.jpeg";

}  // namespace tw::platform
