#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/CmObject.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

namespace tw::platform {
class DrawContext;
class DrawImage;
}
class UDIBitmap;
class UDrawDevice;
class UPhysicalDrawDevice;

// The common bitmap: a size in pixels, an optional transparent colour, a
// changed flag (set = the cached image must be rebuilt) and one cached image
// of the pixels. The base keeps its pixels as 32-bit premultiplied A,R,G,B
// rows of width × 4 bytes (alpha is a pixel's first byte), made on demand by
// loadPixels; a bitmap whose pixels cannot be had answers 0 × 0. Subclasses
// such as UDIBitmap keep their own buffer and override most operations.
// Draw a bitmap through a draw device (draw, drawImage) or draw into it
// through an offscreen (drawInto). Every change of the pixels must end in
// pixelsChanged or invalidate so that the next drawing rebuilds the image.
// Transfer modes: 3 hides White unless the bitmap has a transparent colour,
// 5 draws the disabled look, 8 the disabled look without the key colour;
// every other mode draws plainly. The keyed image (transparent colour
// removed), the image mode 3 lends White to and the disabled look are each
// built once per change and kept until the next (buildCount counts them).
// An offscreen drawing alone on a bitmap keeps its drawing in the drawing
// layer's own form until the pixels are read or written through the
// bitmap's calls (getPixels, getImage, and the subclasses' own), which bring
// them up to date first; several offscreens on one bitmap write every
// drawing into the pixels at once, so that each sees the others'.
// Reference counted; main thread only.
class UBitmap : public CmObject
{
    CM_CLASS(UBitmap, CmObject)

public:
    using Image = std::shared_ptr<tw::platform::DrawImage>;

    // Sides beyond this are refused: no pixels are made for them.
    static constexpr int32 kMaxSide = 32767;

    UBitmap();
    explicit UBitmap(const FTypes::Point& size);
    UBitmap(const UBitmap& other);
    ~UBitmap() override;

    virtual bool isValid() const;
    // Base form: the pixel memory (32 bits a pixel, width × 4 bytes a row),
    // made by loadPixels when there is none; null when it cannot be made.
    // UDIBitmap answers its cached image instead (a tw::platform::DrawImage*).
    virtual void* getPixels();
    virtual void getRect(URect& rect) const;
    virtual int32 getWidth() const;
    virtual int32 getHeight() const;
    virtual int32 getDepth() const;
    virtual void setTransparentColor(const UColor& color);
    virtual void invalidate();
    virtual void clearTransparentColor();
    virtual bool hasTransparentColor() const;
    virtual const UColor* getTransparentColor() const;
    virtual bool loadPixels();
    // Draws a part of source into a part of this bitmap; true when drawn.
    virtual bool drawInto(UBitmap* source, const URect& sourceRect, const URect& destRect, int32 mode);
    virtual bool pixelsChanged();
    virtual void fill(const UColor& color);
    // A new bitmap (reference for the caller) of the part inside rect, or null.
    virtual UBitmap* copyPart(const URect& rect);
    virtual void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode);
    virtual void endEdit();
    // The image of the pixels for the caller to keep, or null. With a
    // transparent colour its pixels of that colour are fully transparent.
    virtual Image getImage();

    // Draws sourceRect of the image into destRect with a constant opacity
    // 0..255 (0 draws nothing). A source of the bitmap's whole size places
    // the whole image, shifted by the source's corner and clipped to
    // destRect; a smaller source is cut out and scaled into destRect.
    void drawImage(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 alpha,
                   int32 mode);
    // Plain drawing: a black frame around destRect without pixels, else the
    // image at opacity 255 in the mode.
    void drawPlain(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode);
    // The disabled look: a dark grey silhouette at a third of the opacity
    // (alpha 80 for other depths); keyed also hides the scheme's key colour
    // when the bitmap has no transparent colour. False when no pixels could
    // be made for it.
    bool drawDisabled(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, bool keyed);
    // The draw device's drawBitmapAlpha: bitmap's drawImage.
    static void drawWithAlpha(UBitmap* bitmap, UPhysicalDrawDevice* device, const URect& sourceRect,
                              const URect& destRect, int32 alpha, int32 mode);

    // Filling a rectangle of a device (a view's draw port) with a bitmap;
    // pieces wholly outside updateRect are skipped. Repeated whole tiles keep
    // the bitmap's size; a last partial tile is cut. A bitmap of width or
    // height 0 draws nothing.
    static void drawRepeatedH(UDrawDevice* port, UBitmap* bitmap, const URect& rect, const URect& updateRect);
    static void drawRepeatedV(UDrawDevice* port, UBitmap* bitmap, const URect& rect, const URect& updateRect);
    static void drawRepeated(UDrawDevice* port, UBitmap* bitmap, const URect& rect, const URect& updateRect);
    // Fits the bitmap into rect keeping its proportions; a bitmap that fits
    // is drawn unscaled and centred (mode 3) unless alwaysScale.
    static void drawProportional(UDrawDevice* port, UBitmap* bitmap, const URect& rect, bool alwaysScale);
    // Fixed corners and margins (margins' left, top, right and bottom hold
    // the four widths), repeated edges and centre, tiles cut, mode 3.
    static void drawTiledMargin(UDrawDevice* port, const URect& rect, UBitmap* bitmap, const URect& margins);
    // The same without the centre; the side margins repeat down.
    static void drawTiledBorder(UDrawDevice* port, const URect& rect, UBitmap* bitmap, const URect& margins);

    bool isChanged() const { return changedFlag; }

    // An offscreen's context begins or ends drawing on the pixels (a deferred
    // bitmap context over them). The first one drawing alone stays deferred;
    // a second one makes every context on the pixels immediate. Ending
    // synchronizes the context.
    void beginDrawing(tw::platform::DrawContext* context);
    void endDrawing(tw::platform::DrawContext* context);
    // Bytes of the base's pixel memory: width × 4 × height (0 when none).
    size_t getPixelBytes() const;
    // Keyed, lent-White and disabled images built by this process so far.
    static uint64 buildCount();

protected:
    // Modes 5 and 8 under their former name.
    void drawBlended(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, bool mode8)
    {
        drawDisabled(device, sourceRect, destRect, mode8);
    }
    void markChanged();
    // Called before the pixels are read, or read and written, bypassing
    // drawing: a deferred offscreen's drawing is written into them first,
    // and after a write the offscreen reads them again before it draws.
    void pixelsWillBeRead() const;
    void pixelsWillBeWritten();
    // True when width and height are both within 1..kMaxSide and the pixel
    // bytes stay within the buffer limit.
    static bool isDrawableSize(int32 width, int32 height);
    // The size answered while pixels can be had, else 0 × 0.
    FTypes::Point loadedSize() const;
    // Drops the images built from the pixels (they are rebuilt on use).
    void dropDerivedImages();
    // The base's own pixel memory, null while none was made.
    uint8* getOwnPixels() const { return pixels; }

    UPoint size;
    UColor* transparentColor = nullptr;
    bool changedFlag = true;
    Image image;

private:
    struct Derived;
    // The image with White hidden, for mode 3 on a bitmap without a
    // transparent colour.
    Image getLentWhiteImage();
    // The disabled look of sourceRect, rebuilt after a change.
    UDIBitmap* getDisabledLook(const URect& sourceRect, bool keyed);

    uint8* pixels = nullptr;  // base form only, C allocator
    Derived* derived = nullptr;
    // The offscreen context drawing deferred on the pixels, if any, and how
    // many offscreen contexts draw on them.
    tw::platform::DrawContext* deferredDrawing = nullptr;
    int32 drawingContexts = 0;
};
