/*
 * Turns PNG data into premultiplied A,R,G,B rows and images back into PNG through libpng. Decoding
 * runs in two phases, so that decodePng can check the size and get memory from the target between
 * readHeader and readRows. Encoding first builds straight-alpha rows, then hands them to
 * writeRows. The byte callbacks reach the source or sink through a state struct, which also
 * carries the error text back once a jump has ended a phase.
 */
#include "platform/draw/ImageCodecsInternal.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>

namespace tw::platform {
namespace {

// libpng reports errors by longjmp. Everything it can jump over lives in the
// callers below as plain data, and every C++ object is made outside the
// functions that call setjmp.
struct PngReadState
{
    ImageByteSource* source = nullptr;
    size_t maxInput = 0;
    size_t consumed = 0;
    char message[200] = {};
};

struct PngWriteState
{
    ImageByteSink* sink = nullptr;
    char message[200] = {};
};

void copyMessage(char (&to)[200], const char* text)
{
    size_t i = 0;
    // Stops at 199 characters to leave room for the closing zero; a null text gives an empty
    // message.
    for (; text && text[i] && i + 1 < sizeof(to); ++i)
        to[i] = text[i];
    to[i] = 0;
}

void onReadError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    copyMessage(state->message, message);
    // libpng requires that an error handler never returns, so control goes back to the setjmp of
    // the running phase, which then returns false.
    png_longjmp(png, 1);
}

void onWriteError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    copyMessage(state->message, message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    // Counted before the read, so a request that would pass the limit fails without touching the
    // source. With a limit of 100 and 96 bytes consumed, a request for 8 makes 104 and is refused.
    state->consumed += length;
    if (state->consumed > state->maxInput)
        png_error(png, "image data exceeds the input limit");
    if (state->source->read(data, length) != length)
        png_error(png, "image data ends early");
}

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    if (state->sink->write(data, length) != length)
        png_error(png, "cannot write image data");
}

void flushBytes(png_structp) {}

// Phase one: the header, with the pixel format set up for A,R,G,B rows.
bool readHeader(png_structp png, png_infop info, uint32_t& width, uint32_t& height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // Expands palette and low-bit gray images to 8 bits a channel and a tRNS chunk to full alpha;
    // with the next two calls every format ends as 8-bit RGB, with or without alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    const png_byte colorType = png_get_color_type(png, info);
    // The colour type is still the file's own here, so a palette image with transparency lacks the
    // alpha bit and is found only by its tRNS chunk.
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Both branches give four bytes with alpha first: R,G,B,A is reordered to A,R,G,B, and R,G,B
    // gets an opaque 0xFF in front.
    if (hasAlpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    // Has to be requested before the update below, which fixes the transformations and the row
    // size.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // A width of 100 must give 400 bytes a row. A mismatch returns false with no message set,
    // which decodePng reports as an unsupported pixel format.
    return png_get_rowbytes(png, info) == size_t(width) * 4;
}

// Phase two: the rows into memory the caller has allocated.
bool readRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    // Reads on to the end of the file, so data cut off after the last row still fails the decode.
    png_read_end(png, info);
    return true;
}

bool writeRows(png_structp png, png_infop info, uint32_t width, uint32_t height, bool alpha, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool decodePng(ImageByteSource& source, const ImageDecodeLimits& limits, ImagePixelTarget& target, std::string& error)
{
    PngReadState state;
    state.source = &source;
    state.maxInput = limits.maxInputBytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onReadError, onWarning);
    if (!png)
    {
        error = "cannot start the PNG decoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot start the PNG decoder";
        return false;
    }
    png_set_read_fn(png, &state, readBytes);
    // libpng refuses what no context could hold while it reads the header;
    // the caller's limits are checked right after it.
    png_set_user_limits(png, DrawContext::maxBitmapSide, DrawContext::maxBitmapSide);
    // The smaller of the input limit and 8 MiB: an input limit of 1 MiB also caps a chunk's memory
    // at 1 MiB.
    png_set_chunk_malloc_max(png, std::min<png_alloc_size_t>(limits.maxInputBytes, png_alloc_size_t(8) << 20));

    bool done = false;
    uint32_t width = 0, height = 0;
    if (!readHeader(png, info, width, height))
    {
        error = state.message[0] ? std::string("PNG: ") + state.message : "PNG: unsupported pixel format";
    }
    else if (sizeWithinLimits(width, height, limits, error))
    {
        size_t rowBytes = 0;
        uint8_t* pixels = nullptr;
        std::vector<png_bytep> rows;
        try
        {
            // Sized before the target is asked for pixels, so running out of memory here leaves
            // the target untouched.
            rows.resize(height);
            pixels = target.pixelsFor(int(width), int(height), PixelLayout::PremultipliedFirst, rowBytes);
        }
        catch (const std::bad_alloc&)
        {
            pixels = nullptr;
        }
        // A row may be longer than its pixels, since the row pointers step by rowBytes, but a
        // shorter one would let libpng write into the next row.
        if (!pixels || rowBytes < size_t(width) * 4)
        {
            error = "PNG: not enough memory for the pixels";
        }
        else
        {
            for (uint32_t y = 0; y < height; ++y)
                rows[y] = pixels + size_t(y) * rowBytes;
            if (readRows(png, info, rows.data()))
            {
                // Waits until all rows are complete, because the passes of an interlaced image
                // come back to rows already written.
                for (uint32_t y = 0; y < height; ++y)
                    premultiplyRow(rows[y], width);
                done = true;
            }
            else
            {
                error = std::string("PNG: ") + state.message;
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return done;
}

bool encodePng(const DrawImage& image, ImageByteSink& sink, std::string& error)
{
    std::vector<uint8_t> argb;
    image.copyPixels(argb);
    const bool alpha = image.layout() == PixelLayout::PremultipliedFirst;
    const uint32_t width = uint32_t(image.width());
    const uint32_t height = uint32_t(image.height());
    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> straight(size_t(width) * height * channels);
    // The input steps four bytes a pixel, the output three or four: for an opaque image the second
    // pixel is read at 4 and written at 3.
    for (size_t i = 0, o = 0; i < argb.size(); i += 4, o += channels)
    {
        unpremultiplyPixel(&argb[i], straight[o], straight[o + 1], straight[o + 2]);
        if (alpha)
            straight[o + 3] = argb[i];
    }
    // These point into straight, which must keep its size until writeRows is done.
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = &straight[size_t(y) * width * channels];

    PngWriteState state;
    state.sink = &sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onWriteError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot start the PNG encoder";
        return false;
    }
    png_set_write_fn(png, &state, writeBytes, flushBytes);
    const bool done = writeRows(png, info, width, height, alpha, rows.data());
    if (!done)
        error = std::string("PNG: ") + state.message;
    png_destroy_write_struct(&png, &info);
    return done;
}

}  // namespace tw::platform
