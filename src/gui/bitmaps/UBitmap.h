#pragma once
#include <cstddef>
#include <memory>

#include "core/CmObject.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

namespace tw::platform {
class DrawContext;
class DrawImage;
}
class UPhysicalDrawDevice;

// The common bitmap: a size in pixels, an optional transparent colour, a
// changed flag (set = the cached image must be rebuilt) and one cached image
// of the pixels. The base keeps its pixels as 32-bit premultiplied A,R,G,B
// rows of width × 4 bytes, made on demand by loadPixels; subclasses such as
// UDIBitmap keep their own buffer and override most operations.
// Draw a bitmap through a draw device (draw, drawWithAlpha) or draw into it
// through an offscreen (drawInto). Every change of the pixels must end in
// pixelsChanged or invalidate so that the next drawing rebuilds the image.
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
    // The image of the pixels for the caller to keep, or null.
    virtual Image getImage();

    // Draws a part of bitmap with a constant opacity 0..255 (0 draws nothing).
    static void drawWithAlpha(UBitmap* bitmap, UPhysicalDrawDevice* device, const URect& sourceRect,
                              const URect& destRect, int32 alpha, int32 mode);

    bool isChanged() const { return changedFlag; }

    // An offscreen's context begins or ends drawing on the pixels (a deferred
    // bitmap context over them). The first one drawing alone stays deferred;
    // a second one makes every context on the pixels immediate. Ending
    // synchronizes the context.
    void beginDrawing(tw::platform::DrawContext* context);
    void endDrawing(tw::platform::DrawContext* context);
    // Bytes of the base's pixel memory: width × 4 × height (0 when none).
    size_t getPixelBytes() const;

protected:
    // Draws the source part of the image with a constant opacity 0..255.
    void drawImage(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 opacity,
                   int32 mode);
    // Plain drawing: the outline of destRect without pixels, else opacity 255.
    void drawPlain(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode);
    // Blended drawing (modes 5 and 8).
    void drawBlended(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, bool mode8);
    void markChanged();
    // Called before the pixels are read, or read and written, bypassing
    // drawing: a deferred offscreen's drawing is written into them first,
    // and after a write the offscreen reads them again before it draws.
    void pixelsWillBeRead() const;
    void pixelsWillBeWritten();
    // True when width and height are both within 1..kMaxSide.
    static bool isDrawableSize(int32 width, int32 height);

    UPoint size;
    UColor* transparentColor = nullptr;
    bool changedFlag = true;
    Image image;

private:
    uint8* pixels = nullptr;  // base form only, C allocator
    // The offscreen context drawing deferred on the pixels, if any, and how
    // many offscreen contexts draw on them.
    tw::platform::DrawContext* deferredDrawing = nullptr;
    int32 drawingContexts = 0;
};
