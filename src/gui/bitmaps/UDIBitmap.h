#pragma once
#include "gui/bitmaps/UBitmap.h"

class FNPath;
class FStream;

// The bitmap that owns its pixels in one fixed layout: 4 bytes a pixel in the
// memory order alpha, red, green, blue, colour bytes premultiplied by alpha,
// rows padded to a multiple of 64 bytes (getRowBytes). The buffer (getBits)
// is read and written directly by offscreens and file handlers, always
// through getRowBytes; whoever writes it calls pixelsChanged afterwards.
// getPixels and getImage hand out an image over the live buffer, valid until
// the next change. Storage depth is always 32; a depth below 32 at
// construction only marks the bitmap opaque. Sizes below 1 or above kMaxSide
// give a bitmap without pixels. Reference counted; main thread only.
class UDIBitmap : public UBitmap
{
    CM_CLASS(UDIBitmap, UBitmap)

public:
    // A bitmap without pixels, 1 × 1, alpha -1 (until loadPixels).
    UDIBitmap();
    // Zero-filled pixels of that size; opaque when depth < 32; alpha 255.
    UDIBitmap(const FTypes::Point& size, int32 depth);
    // A copy of other's pixels (the copy that clone makes).
    UDIBitmap(const UDIBitmap& other);
    // Loaded through the graphic file handler registry (UGraphicFileHandler)
    // from a file (type by extension), a stream (type detected from its
    // bytes) or a data resource (UResource kind 2; file 0 = the
    // application's). A failed load leaves a bitmap without pixels; alpha is
    // -1 for files and streams, 255 for resources; opaque when depth < 32.
    UDIBitmap(const FNPath& path, int32 depth);
    UDIBitmap(FStream* stream, int32 depth);
    UDIBitmap(int16 resourceId, int32 resourceFile, int32 depth);
    ~UDIBitmap() override;

    void* getPixels() override;
    void getRect(URect& rect) const override;
    int32 getWidth() const override;
    int32 getHeight() const override;
    int32 getDepth() const override;
    void setTransparentColor(const UColor& color) override;
    void clearTransparentColor() override;
    bool hasTransparentColor() const override;
    bool loadPixels() override;
    bool drawInto(UBitmap* source, const URect& sourceRect, const URect& destRect, int32 mode) override;
    void fill(const UColor& color) override;
    UBitmap* copyPart(const URect& rect) override;
    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override;
    Image getImage() override;

    // Replaces the pixels by the image (drawn into a new buffer of its size).
    virtual bool setImage(const Image& newImage);

    // Bytes of one row for a depth and width, rounded up to a multiple of 64.
    static size_t rowBytesFor(int32 depth, int32 width);
    size_t getRowBytes() const;
    // The buffer, up to date with an offscreen's drawing; the non-const form
    // is for writing too, after which the offscreen reads it again.
    uint8* getBits()
    {
        pixelsWillBeWritten();
        return bits;
    }
    const uint8* getBits() const
    {
        pixelsWillBeRead();
        return bits;
    }
    const void* getPalette() const { return nullptr; }
    int32 getPaletteSize() const { return 0; }
    // New pixels of the size, zero-filled; a reader that writes every pixel
    // before anything reads them may ask for them uncleared.
    bool allocate(int32 newDepth, bool cleared = true);
    // Frees the pixels and takes the new size (file readers, before allocate).
    void setSize(const FTypes::Point& newSize);
    int16 getAlpha() const { return alpha; }
    // The constant opacity draw uses: 0..255, or -1 for none.
    void setDrawAlpha(int16 value) { alpha = value; }
    void setAlpha(int32 value);
    bool isOpaque() const { return opaque; }
    void premultiply();
    void unpremultiply();
    // Quarter and half turns of source into this bitmap; false, nothing
    // copied, unless this bitmap has the turned size and both have pixels.
    bool rotateRight(const UDIBitmap& source);
    bool rotateLeft(const UDIBitmap& source);
    bool rotateHalf(const UDIBitmap& source);
    // Draws source turned by angle (radians) about both centres, nearest pixel.
    void rotateFrom(const UDIBitmap& source, float angle);

private:
    void freeBits();

    int16 alpha = -1;
    uint8* bits = nullptr;
    int32 depth = 32;
    bool opaque = false;
};
