#pragma once
// Inside the drawing folder only: the format codecs behind ImageCodecs.h.
#include "platform/draw/ImageCodecs.h"

namespace tw::platform {

bool decodePng(ImageByteSource& source, const ImageDecodeLimits& limits, ImagePixelTarget& target, std::string& error);
bool encodePng(const DrawImage& image, ImageByteSink& sink, std::string& error);
bool decodeJpeg(ImageByteSource& source, const ImageDecodeLimits& limits, ImagePixelTarget& target,
                std::string& error);
bool encodeJpeg(const DrawImage& image, ImageByteSink& sink, std::string& error);

// Rows of premultiplied A,R,G,B to straight alpha, and back.
void unpremultiplyPixel(const uint8_t* argb, uint8_t& red, uint8_t& green, uint8_t& blue);
void premultiplyRow(uint8_t* argb, size_t pixels);

// True when the header's size is within the limits; otherwise the reason.
bool sizeWithinLimits(uint32_t width, uint32_t height, const ImageDecodeLimits& limits, std::string& error);

}  // namespace tw::platform
