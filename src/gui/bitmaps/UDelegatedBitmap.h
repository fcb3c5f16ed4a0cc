#pragma once
#include "gui/bitmaps/UBitmap.h"

class UAnimation;

// A bitmap that passes everything on to another bitmap (its source, held
// with a reference and never null): pixels, size, depth, transparent colour,
// drawing into and copying. Its own state (size 0 × 0, no pixels, no image)
// answers isValid, invalidate and getImage. Reference counted; main thread.
class UDelegatedBitmap : public UBitmap
{
    CM_CLASS(UDelegatedBitmap, UBitmap)

public:
    explicit UDelegatedBitmap(UBitmap* source);
    UDelegatedBitmap(const UDelegatedBitmap& other);
    ~UDelegatedBitmap() override;

    UBitmap* getSource() const { return source; }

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
    bool drawInto(UBitmap* from, const URect& sourceRect, const URect& destRect, int32 mode) override;
    bool pixelsChanged() override;
    void fill(const UColor& color) override;
    UBitmap* copyPart(const URect& rect) override;
    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override;
    void endEdit() override {}

protected:
    UBitmap* source;
};

// A delegated bitmap that a running animation draws: while one is set and
// its draw answers true, that drawing stands; otherwise the source is drawn.
// The animation is not counted (the skin's animation executor sets and
// clears it). Its class-name tests skip UDelegatedBitmap.
class UAnimatedBitmap : public UDelegatedBitmap
{
public:
    explicit UAnimatedBitmap(UBitmap* source);
    UAnimatedBitmap(const UAnimatedBitmap& other);

    const char* getClassName() const override { return "UAnimatedBitmap"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    void setAnimation(UAnimation* running) { animation = running; }
    UAnimation* getAnimation() const { return animation; }
    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override;

private:
    UAnimation* animation = nullptr;
};

// A rectangle of another bitmap shown as a bitmap of its own: its size is
// the section's, and rectangles in it address the section of the source.
class UBitmapSection : public UDelegatedBitmap
{
    CM_CLASS(UBitmapSection, UDelegatedBitmap)

public:
    UBitmapSection(UBitmap* source, const URect& section);
    UBitmapSection(const UBitmapSection& other);

    const URect& getSection() const { return section; }

    void getRect(URect& rect) const override;
    int32 getWidth() const override;
    int32 getHeight() const override;
    bool drawInto(UBitmap* from, const URect& sourceRect, const URect& destRect, int32 mode) override;
    UBitmap* copyPart(const URect& rect) override;
    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override;

private:
    // A rectangle of this bitmap in the source's coordinates.
    URect toSource(const URect& rect) const;

    URect section;
};
