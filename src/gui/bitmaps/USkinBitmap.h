#pragma once
#include "core/FString.h"
#include "gui/bitmaps/UBitmap.h"
#include "skin/ISkinDependent.h"

// A bitmap of the loaded skin by name: it holds the skin description's
// bitmap of that name (UIDescription::getBitmap) and passes every operation
// on to it, and follows the skin: after a skin change it holds the new
// skin's bitmap of that name, so views that hold it show the new picture at
// their next redraw. Without such a bitmap it answers as an empty bitmap
// (size 0, drawing nothing). Reference counted; main thread only.
class USkinBitmap : public UBitmap, public ISkinDependent
{
    CM_CLASS(USkinBitmap, UBitmap)

public:
    explicit USkinBitmap(const char* name);
    USkinBitmap(const USkinBitmap& other);
    ~USkinBitmap() override;

    const FString& getName() const { return name; }
    // The skin has a bitmap of that name with pixels.
    bool hasImage() const { return skinBitmap && skinBitmap->getWidth() > 0; }
    UBitmap* getSkinBitmap() const { return skinBitmap; }
    // Looks the name up in the global wizard's skin description again.
    virtual void reload();

    bool isValid() const override;
    void* getPixels() override;
    void getRect(URect& rect) const override;
    int32 getWidth() const override;
    int32 getHeight() const override;
    int32 getDepth() const override;
    void setTransparentColor(const UColor& color) override;
    void clearTransparentColor() override;
    bool hasTransparentColor() const override;
    const UColor* getTransparentColor() const override;
    bool loadPixels() override;
    bool drawInto(UBitmap* source, const URect& sourceRect, const URect& destRect, int32 mode) override;
    bool pixelsChanged() override;
    void fill(const UColor& color) override;
    UBitmap* copyPart(const URect& rect) override;
    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override;
    void endEdit() override;

    void skinChanged() override { reload(); }

private:
    UBitmap* skinBitmap = nullptr;
    FString name;
};
