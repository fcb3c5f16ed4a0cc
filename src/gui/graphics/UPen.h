#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UColor.h"

// The stroke attributes a draw device takes: mode (0 stroke, 2 draw no line,
// others carried), style (0 solid, anything else dotted), width in pixels,
// colour, alpha (0.0 to 1.0) and an antialias switch. Binary form: colour,
// mode, style, width, alpha, antialias (20 bytes); no attribute form (store
// and restore report failure). Created by the name "UPen" as the default
// pen (Black, width 1). Assignment copies and keeps the reference count.
// One thread at a time.
class UPen : public CmObject
{
    CM_REGISTERED_CLASS(UPen, CmObject)

public:
    static constexpr int16 kStroke = 0;
    static constexpr int16 kNoStroke = 2;

    UPen();
    explicit UPen(int colorIndex);
    explicit UPen(const UColor& color);
    UPen(const UPen& other);
    ~UPen() override;

    UPen& operator=(const UPen& other);

    UColor& getColor() { return color; }
    const UColor& getColor() const { return color; }
    void setColor(const UColor& newColor) { color = newColor; }
    int16 getMode() const { return mode; }
    void setMode(int16 newMode) { mode = newMode; }
    int16 getStyle() const { return style; }
    void setStyle(int16 newStyle) { style = newStyle; }
    int32 getWidth() const { return width; }
    void setWidth(int32 newWidth) { width = newWidth; }
    float getAlpha() const { return alpha; }
    void setAlpha(float newAlpha) { alpha = newAlpha; }
    bool getAntialias() const { return antialias; }
    void setAntialias(bool on) { antialias = on; }

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    int16 mode = kStroke;
    int16 style = 0;
    int32 width = 1;
    UColor color;
    float alpha = 1.0f;
    bool antialias = false;
};
