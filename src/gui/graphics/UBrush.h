#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UColor.h"

// The fill attributes a draw device takes: a colour, a mode (0 fill, 2 fill
// nothing, others carried), a pattern number and an optional pattern bitmap
// (both kept and copied, not drawn), an alpha (0.0 to 1.0) and an antialias
// switch. The brush holds one reference to its pattern bitmap. Binary form:
// colour, mode, pattern, alpha, antialias (the last read only from archives
// of version 2 and later); attribute form "Color" (nested), "Mode",
// "Pattern", "Alpha", "Antialias". Created by the name "UBrush" as the
// default brush (White). Assignment copies and keeps the reference count.
// One thread at a time.
class UBrush : public CmObject
{
    CM_REGISTERED_CLASS(UBrush, CmObject)

public:
    static constexpr int16 kFill = 0;
    static constexpr int16 kNoFill = 2;

    UBrush();
    explicit UBrush(int colorIndex);
    explicit UBrush(const UColor& color);
    explicit UBrush(CmObject* patternBitmap);
    UBrush(const UBrush& other);
    ~UBrush() override;

    UBrush& operator=(const UBrush& other);
    // Colour, mode, alpha and antialias; pattern and bitmap are not compared.
    bool operator==(const UBrush& other) const;
    bool operator!=(const UBrush& other) const { return !(*this == other); }

    UColor& getColor() { return color; }
    const UColor& getColor() const { return color; }
    void setColor(const UColor& newColor) { color = newColor; }
    int16 getMode() const { return mode; }
    void setMode(int16 newMode) { mode = newMode; }
    int16 getPattern() const { return pattern; }
    void setPattern(int16 newPattern) { pattern = newPattern; }
    float getAlpha() const { return alpha; }
    void setAlpha(float newAlpha) { alpha = newAlpha; }
    bool getAntialias() const { return antialias; }
    void setAntialias(bool on) { antialias = on; }

    void setPatternBitmap(CmObject* bitmap);
    CmObject* getPatternBitmap() const { return patternBitmap; }

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    int16 mode = kFill;
    int16 pattern = 1;
    UColor color;
    CmObject* patternBitmap = nullptr;
    float alpha = 1.0f;
    bool antialias = false;
};
