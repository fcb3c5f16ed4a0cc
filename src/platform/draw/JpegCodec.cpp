/*
 * Decodes JPEG data into memory that a target supplies and encodes a DrawImage as JPEG, both
 * through libjpeg with small fixed buffers. Decoding creates the decoder, reads the header, checks
 * the size, asks the target for memory, reads the rows and destroys the decoder. Encoding flattens
 * the pixels to RGB, then creates, writes and destroys. libjpeg calls back for input, output,
 * progress and errors, and the callbacks cast its manager pointers back to the structs that hold
 * them. The helpers between create and destroy each arm setjmp anew, so a libjpeg error comes back
 * as false with its text in JpegErrors.
 */
#include "platform/draw/ImageCodecsInternal.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <new>

namespace tw::platform {
namespace {

// libjpeg reports errors by longjmp; as with PNG, the functions that call
// setjmp hold only plain data.
constexpr size_t bufferSize = 4096;
// Progressive files can hold thousands of tiny scans that each cost a pass
// over the whole image; real files have a dozen or so.
constexpr int maxScans = 256;

// The manager has to stay the first member: libjpeg hands back only a pointer to it, which onError
// casts to the whole struct. JpegSource and JpegSink depend on the same layout.
struct JpegErrors
{
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegSource
{
    jpeg_source_mgr manager;
    ImageByteSource* source;
    size_t maxInput;
    // Bytes read from the source so far, skipped ones included; fillInput holds this against
    // maxInput.
    size_t consumed;
    JOCTET buffer[bufferSize];
};

struct JpegSink
{
    jpeg_destination_mgr manager;
    ImageByteSink* sink;
    JOCTET buffer[bufferSize];
};

// libjpeg requires that this callback does not return. The jump lands in the helper that armed it
// last, so a libjpeg call that may fail has to be made while that helper is still running.
void onError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    longjmp(errors->jump, 1);
}

// Warnings and trace messages are dropped, so damage that libjpeg can work around neither prints
// anything nor fails the decoding.
void onMessage(j_common_ptr, int) {}

void onProgress(j_common_ptr info)
{
    // Scan 256 still passes; scan 257 ends the decoding.
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > maxScans)
    {
        info->err->msg_code = JERR_BAD_PROGRESSION;  // reported as a damaged file
        (*info->err->error_exit)(info);
    }
}

void initSource(j_decompress_ptr) {}

// Answers TRUE whenever it returns, so libjpeg never suspends to wait for more input.
boolean fillInput(j_decompress_ptr info)
{
    auto* src = reinterpret_cast<JpegSource*>(info->src);
    size_t got = 0;
    if (src->consumed < src->maxInput)
        got = src->source->read(src->buffer, std::min(bufferSize, src->maxInput - src->consumed));
    src->consumed += got;
    if (got == 0)
    {
        // The end of the data: an end-of-image marker lets the decoder finish
        // what it has; a truncated file shows as grey rows, as libjpeg does.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
        // Reaching the input bound is an error, unlike a plain end of data. With maxInput 10000
        // and full reads, the calls take 4096, 4096 and 1808 bytes; the next one reads nothing and
        // fails here.
        if (src->consumed >= src->maxInput)
        {
            info->err->msg_code = JERR_INPUT_EOF;
            (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
        }
    }
    src->manager.next_input_byte = src->buffer;
    src->manager.bytes_in_buffer = got;
    return TRUE;
}

// Skipped bytes are read through the buffer, so they count towards maxInput as well. With 1000
// bytes buffered and full reads, a skip of 10000 takes 1000, 4096, 4096 and 808. Past the end of
// the data the made-up marker bytes use up the rest of the count, so the loop still ends.
void skipInput(j_decompress_ptr info, long count)
{
    auto* src = reinterpret_cast<JpegSource*>(info->src);
    while (count > 0)
    {
        if (src->manager.bytes_in_buffer == 0)
            fillInput(info);
        const size_t step = std::min<size_t>(size_t(count), src->manager.bytes_in_buffer);
        src->manager.next_input_byte += step;
        src->manager.bytes_in_buffer -= step;
        count -= long(step);
    }
}

void termSource(j_decompress_ptr) {}

void initDestination(j_compress_ptr info)
{
    auto* dst = reinterpret_cast<JpegSink*>(info->dest);
    dst->manager.next_output_byte = dst->buffer;
    dst->manager.free_in_buffer = bufferSize;
}

boolean emptyOutput(j_compress_ptr info)
{
    auto* dst = reinterpret_cast<JpegSink*>(info->dest);
    // The whole buffer goes out whatever free_in_buffer says: libjpeg calls this when the buffer
    // is full and does not keep that field current here.
    if (dst->sink->write(dst->buffer, bufferSize) != bufferSize)
    {
        info->err->msg_code = JERR_FILE_WRITE;
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
    }
    dst->manager.next_output_byte = dst->buffer;
    dst->manager.free_in_buffer = bufferSize;
    return TRUE;
}

// jpeg_finish_compress calls this to write what is left in the buffer. An encoding that fails
// earlier never gets here, so the sink may be left with the first part of a file.
void termDestination(j_compress_ptr info)
{
    auto* dst = reinterpret_cast<JpegSink*>(info->dest);
    const size_t used = bufferSize - dst->manager.free_in_buffer;
    if (used && dst->sink->write(dst->buffer, used) != used)
    {
        info->err->msg_code = JERR_FILE_WRITE;
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
    }
}

bool createDecompress(jpeg_decompress_struct* info, JpegErrors* errors)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    return true;
}

bool createCompress(jpeg_compress_struct* info, JpegErrors* errors)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_compress(info);
    return true;
}

bool readHeader(jpeg_decompress_struct* info, JpegErrors* errors, uint32_t* width, uint32_t* height)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_read_header(info, TRUE);
    // This has to come after jpeg_read_header, which sets a default, and before decompression
    // starts. libjpeg turns YCCK into CMYK but not into RGB, so readRows does that last conversion
    // itself.
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK)
        info->out_color_space = JCS_CMYK;
    else
        info->out_color_space = JCS_RGB;
    *width = info->image_width;
    *height = info->image_height;
    return true;
}

// Rows come out as RGB or CMYK and are widened in place to A,R,G,B.
bool readRows(jpeg_decompress_struct* info, JpegErrors* errors, uint8_t* pixels, size_t rowBytes, uint32_t width,
              uint32_t height)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_start_decompress(info);
    const bool cmyk = info->out_color_space == JCS_CMYK;
    // No libjpeg error is raised here, so the message stays empty and decodeJpeg reports
    // unsupported data.
    if (info->output_width != width || info->output_height != height ||
        info->output_components != (cmyk ? 4 : 3))
        return false;
    while (info->output_scanline < info->output_height)
    {
        uint8_t* row = pixels + size_t(info->output_scanline) * rowBytes;
        // The scanline is read into the row's tail so that widening it from
        // the front never overwrites bytes not yet read.
        JSAMPROW target = row + (cmyk ? 0 : width);
        if (jpeg_read_scanlines(info, &target, 1) != 1)
            return false;
        for (uint32_t x = 0; x < width; ++x)
        {
            // The colours are copied out before anything is written, because the last pixel
            // overlaps its own source: at width 4, pixel 3 reads bytes 13 to 15 and writes 12 to
            // 15.
            uint8_t r, g, b;
            if (cmyk)
            {
                // Adobe writes CMYK inverted, which is what nearly every
                // CMYK file holds.
                const unsigned c = row[x * 4], m = row[x * 4 + 1], y = row[x * 4 + 2], k = row[x * 4 + 3];
                // Inverted means 255 is no ink: c 128 with k 255 gives red 128, and k 0 gives
                // black whatever the other inks are.
                r = uint8_t(c * k / 255);
                g = uint8_t(m * k / 255);
                b = uint8_t(y * k / 255);
            }
            else
            {
                const uint8_t* rgb = row + width + size_t(x) * 3;
                r = rgb[0];
                g = rgb[1];
                b = rgb[2];
            }
            uint8_t* out = row + size_t(x) * 4;
            out[0] = 0xFF;
            out[1] = r;
            out[2] = g;
            out[3] = b;
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

bool writeRows(jpeg_compress_struct* info, JpegErrors* errors, const uint8_t* rgb, uint32_t width, uint32_t height)
{
    if (setjmp(errors->jump))
        return false;
    info->image_width = width;
    info->image_height = height;
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // jpeg_set_quality follows.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, 90, TRUE);
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(info->next_scanline) * width * 3);
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

bool decodeJpeg(ImageByteSource& source, const ImageDecodeLimits& limits, ImagePixelTarget& target, std::string& error)
{
    auto errors = std::make_unique<JpegErrors>();
    auto src = std::make_unique<JpegSource>();
    jpeg_decompress_struct info{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = onError;
    errors->manager.emit_message = onMessage;
    errors->message[0] = 0;
    if (!createDecompress(&info, errors.get()))
    {
        error = std::string("JPEG: ") + errors->message;
        return false;
    }
    // Creating the decoder clears the whole struct except err. That is why err is set before it,
    // and src and progress only after it.
    src->source = &source;
    src->maxInput = limits.maxInputBytes;
    src->consumed = 0;
    src->manager.init_source = initSource;
    src->manager.fill_input_buffer = fillInput;
    src->manager.skip_input_data = skipInput;
    src->manager.resync_to_restart = jpeg_resync_to_restart;
    src->manager.term_source = termSource;
    src->manager.bytes_in_buffer = 0;
    src->manager.next_input_byte = nullptr;
    info.src = &src->manager;
    progress.progress_monitor = onProgress;
    info.progress = &progress;

    bool done = false;
    uint32_t width = 0, height = 0;
    if (!readHeader(&info, errors.get(), &width, &height))
    {
        error = std::string("JPEG: ") + errors->message;
    }
    else if (sizeWithinLimits(width, height, limits, error))
    {
        // The decoder's own working memory stays near the size of the pixels
        // it may produce: a progressive file keeps up to 6 bytes of
        // coefficients a pixel, one and a half times the pixels' 4.
        const uint64_t pixelBytes =
            std::min<uint64_t>(uint64_t(limits.maxDecodedBytes), uint64_t(std::max<int64_t>(limits.maxPixels, 0)) * 4);
        // With the default limits both bounds are 268435456 bytes, so libjpeg is given 536870912.
        // This has to be set before readRows starts the decompression, which is when the large
        // buffers are allocated.
        info.mem->max_memory_to_use = long(std::min<uint64_t>(pixelBytes * 2, uint64_t(LONG_MAX)));
        size_t rowBytes = 0;
        uint8_t* pixels = nullptr;
        try
        {
            // Called outside the setjmp helpers, so no longjmp can cross the target's C++ code.
            pixels = target.pixelsFor(int(width), int(height), PixelLayout::NoneSkipFirst, rowBytes);
        }
        catch (const std::bad_alloc&)
        {
            pixels = nullptr;
        }
        // readRows fills width × 4 bytes in each row, so a shorter row would run into the next
        // one.
        if (!pixels || rowBytes < size_t(width) * 4)
            error = "JPEG: not enough memory for the pixels";
        else
        {
            if (readRows(&info, errors.get(), pixels, rowBytes, width, height))
                done = true;
            else
                error = errors->message[0] ? std::string("JPEG: ") + errors->message : "JPEG: unsupported data";
        }
    }
    jpeg_destroy_decompress(&info);
    return done;
}

bool encodeJpeg(const DrawImage& image, ImageByteSink& sink, std::string& error)
{
    std::vector<uint8_t> argb;
    image.copyPixels(argb);
    const uint32_t width = uint32_t(image.width());
    const uint32_t height = uint32_t(image.height());
    // JPEG has no alpha: premultiplied colour is the picture over black.
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    // Drops the alpha byte: pixel 2 goes from bytes 9 to 11 of argb to bytes 6 to 8 of rgb. This
    // relies on copyPixels giving width × height × 4 bytes with no padding between rows.
    for (size_t i = 0, o = 0; i < argb.size(); i += 4, o += 3)
    {
        rgb[o] = argb[i + 1];
        rgb[o + 1] = argb[i + 2];
        rgb[o + 2] = argb[i + 3];
    }
    auto errors = std::make_unique<JpegErrors>();
    auto dst = std::make_unique<JpegSink>();
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = onError;
    errors->manager.emit_message = onMessage;
    errors->message[0] = 0;
    if (!createCompress(&info, errors.get()))
    {
        error = std::string("JPEG: ") + errors->message;
        return false;
    }
    dst->sink = &sink;
    dst->manager.init_destination = initDestination;
    dst->manager.empty_output_buffer = emptyOutput;
    dst->manager.term_destination = termDestination;
    info.dest = &dst->manager;
    // The pixel vectors belong to this function and not to writeRows, so a longjmp there skips no
    // destructor.
    const bool done = writeRows(&info, errors.get(), rgb.data(), width, height);
    if (!done)
        error = std::string("JPEG: ") + errors->message;
    jpeg_destroy_compress(&info);
    return done;
}

}  // namespace tw::platform
