#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UPoint.h"

// A drop shadow: an offset in device pixels (h right, v down), a colour with
// an opacity, a blur factor, and the device colour made from colour and
// opacity (rebuilt by every constructor, setColor, assignment and restore).
// Binary form: offset, colour, alpha, blur factor; attribute form "Offset"
// and "Color" (nested), "Alpha", "BlurFactor". Created by the name "UShadow"
// as the default: (1, 1), Black, opacity 0.333, no blur. Assignment copies
// and keeps the reference count. One thread at a time.
class UShadow : public CmObject
{
    CM_REGISTERED_CLASS(UShadow, CmObject)

public:
    static constexpr float kDefaultAlpha = 0.333f;

    UShadow();
    explicit UShadow(const UPoint& offset);
    UShadow(const UPoint& offset, const UColor& color, float blurFactor, float alpha);
    UShadow(const UShadow& other);
    ~UShadow() override;

    UShadow& operator=(const UShadow& other);
    bool operator==(const UShadow& other) const;
    bool operator!=(const UShadow& other) const { return !(*this == other); }

    void setColor(const UColor& newColor);
    const UColor& getColor() const { return color; }
    const UPoint& getOffset() const { return offset; }
    void setOffset(const FTypes::Point& newOffset) { offset = newOffset; }
    float getBlurFactor() const { return blurFactor; }
    float getAlpha() const { return alpha; }
    // Colour and opacity as the device applies them.
    const UDeviceColor& getCGColor() const { return cgColor; }

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    void rebuildDeviceColor();

    UPoint offset{1, 1};
    UColor color;
    float alpha = kDefaultAlpha;
    float blurFactor = 0.0f;
    UDeviceColor cgColor;
};
