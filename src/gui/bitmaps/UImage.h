#pragma once
#include "containers/CmArray.h"
#include "gui/views/UView.h"

class FNPath;
class UBitmap;

// A view that shows one of its bitmaps (the shown one; the view holds a
// reference on each bitmap of its list), drawn in drawBackground in its
// transfer mode (4 after construction): unscaled at its top-left corner,
// the rest left to the parent. A listener object hears of mouse clicks and
// moves ("MouseDown", "MouseUp", "MouseMove" with "Where" in view
// coordinates and "View") before the view's own handling. create chooses
// the class for a skin's style word. Main thread only.
class UImage : public UView
{
    CM_CLASS(UImage, UView)

public:
    // Style words of image elements.
    static constexpr int32 kScale = 0x1;
    static constexpr int32 kRepeatH = 0x2;
    static constexpr int32 kRepeatV = 0x4;
    static constexpr int32 kAnimate = 0x8;
    static constexpr int32 kCustom = 0x10;
    static constexpr int32 kTiledMargin = 0x20;
    static constexpr int32 kTiledBorder = 0x40;
    static constexpr int32 kKeepAspect = 0x100;

    UImage();
    // An empty width or height of frame becomes the bitmap's.
    UImage(const URect& frame, UBitmap* bitmap);
    // Bundle pictures firstId .. firstId + count - 1 (bundle null: the
    // application's), the first shown; the frame stays as given.
    UImage(const URect& frame, int32 firstId, int16 count, const FNPath* bundle);
    UImage(const UImage& other);
    ~UImage() override;

    static UImage* create(const URect& frame, UBitmap* bitmap, int32 style);

    bool drawBackground(const URect& updateRect) override;
    bool onMouseDown(const UPoint& point) override;
    bool onMouseUp(const UPoint& point) override;
    bool onMouseMove(const UPoint& point) override;
    bool onMouseEnter() override;

    void setTransferMode(int16 mode) { transferMode = mode; }
    int16 getTransferMode() const { return transferMode; }
    void setListener(CmObject* newListener) { listener = newListener; }
    CmObject* getListener() const { return listener; }
    // Appends (a reference is taken); shows it when nothing is shown.
    bool addBitmap(UBitmap* bitmap);
    bool addBitmapResource(int32 id, const FNPath* bundle);
    // Shows the bitmap at index (none outside the list).
    bool selectBitmap(int16 index);
    // Replaces the shown bitmap (removed from the list) by bitmap (appended).
    virtual bool setBitmap(UBitmap* bitmap);
    UBitmap* getBitmap() const { return bitmap; }
    int32 countBitmaps() const { return bitmaps.getCount(); }

protected:
    // The view's bounds from its own top-left corner.
    URect getDrawBounds() const { return URect(0, 0, getWidth(), getHeight()); }
    // Sends the listener a mouse message; true when there is a listener.
    bool tellListener(const char* message, const UPoint& point);

    UBitmap* bitmap = nullptr;
    CmArray bitmaps;
    CmObject* listener = nullptr;
    int16 transferMode = 4;
};

// An image view that tiles its bitmap: option 0x2 across, 0x4 down (0x2
// alone across only; without 0x2 down only).
class URepeatedImage : public UImage
{
    CM_CLASS(URepeatedImage, UImage)

public:
    URepeatedImage(const URect& frame, UBitmap* bitmap, int32 options);
    URepeatedImage(const URepeatedImage& other);
    bool drawBackground(const URect& updateRect) override;

private:
    int32 options;
};

// An image view that draws its bitmap with fixed corners and margins and
// repeated middle parts (UBitmap::drawTiledMargin), the centre included.
class UTiledMarginImage : public UImage
{
    CM_CLASS(UTiledMarginImage, UImage)

public:
    UTiledMarginImage(const URect& frame, UBitmap* bitmap, int32 options, const URect& margins);
    UTiledMarginImage(const URect& frame, UBitmap* bitmap, int32 options, int32 margin);
    UTiledMarginImage(const UTiledMarginImage& other);
    bool drawBackground(const URect& updateRect) override;
    // The tiling depends on the size: the whole view is invalidated.
    void syncBounds() override;

protected:
    URect margins;
};

// The same without the centre (UBitmap::drawTiledBorder).
class UTiledBorderImage : public UTiledMarginImage
{
public:
    UTiledBorderImage(const URect& frame, UBitmap* bitmap, int32 options, const URect& margins);
    UTiledBorderImage(const URect& frame, UBitmap* bitmap, int32 options, int32 margin);
    UTiledBorderImage(const UTiledBorderImage& other);
    const char* getClassName() const override { return "UTiledBorderImage"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;
    bool drawBackground(const URect& updateRect) override;
};
