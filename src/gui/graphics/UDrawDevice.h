#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UTransform2D.h"

class UBitmap;
class UBrush;
class UFont;
class UPen;
class UPhysicalDrawDevice;
class UPoint;
class UPolygon;
class URect;
class UShadow;
struct UFontInfo;

// A drawable outline: carries the transform a draw port sets before handing
// it on, and adds its outline to the current path of a physical device. The
// framework itself defines no shape; drawing code derives its own.
class UShape : public CmObject
{
public:
    UTransform2D transform;

    // Adds the outline, in device coordinates after applying transform.
    virtual void buildPath(UPhysicalDrawDevice& device) = 0;
};

// The drawing interface of the user interface: everything visible draws
// through these operations. Physical devices (UPhysicalDrawDevice and its
// screens and offscreens) render into a graphics context; a UDrawPort maps a
// view's local coordinates onto the device below it and clips to the view.
// Coordinates are integer pixels, h right and v down; rectangles exclude
// their right and bottom edges. A device keeps its own copies of pen, brush
// and font. Reference counted; main thread only.
class UDrawDevice : public CmObject
{
public:
    // Alignment word of drawString: low nibble horizontal, high nibble vertical.
    static constexpr int32 kAlignLeft = 0x01;
    static constexpr int32 kAlignRight = 0x02;
    static constexpr int32 kAlignTop = 0x10;
    static constexpr int32 kAlignBottom = 0x20;

    const char* getClassName() const override { return "UDrawDevice"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override = 0;
    ~UDrawDevice() override;

    virtual void lineTo(const UPoint& point) = 0;
    virtual void moveTo(const UPoint& point) = 0;
    virtual void move(const UPoint& delta) = 0;
    // count coordinates, four a segment: start h, v, end h, v.
    virtual void drawLines(int32* coords, int32 count) = 0;
    virtual void eraseRect(const URect& rect) = 0;
    virtual void drawRect(const URect& rect) = 0;
    virtual void fillRect(const URect& rect) = 0;
    virtual void fillRoundRect(const URect& rect, int radius) = 0;
    virtual void invertRect(const URect& rect) = 0;
    virtual void drawEllipse(const URect& rect) = 0;
    virtual void fillEllipse(const URect& rect) = 0;
    virtual void drawPolygon(const UPolygon& polygon) = 0;
    virtual void fillPolygon(const UPolygon& polygon) = 0;
    virtual void drawPolyline(const UPolygon& polygon) = 0;
    virtual void setPen(const UPen& pen) = 0;
    virtual void setPenColor(int colorIndex) = 0;
    virtual UPen& getPen() = 0;
    virtual void setBrush(const UBrush& brush) = 0;
    virtual void setBrushColor(int colorIndex) = 0;
    virtual UBrush& getBrush() = 0;
    virtual void setFont(const UFont& font) = 0;
    virtual UFont& getFont() = 0;
    virtual void drawString(const char* text, const URect& rect, int alignment, int margin) = 0;
    virtual void drawStringAt(const char* text, const UPoint& point) = 0;
    virtual void drawChar(int character, const UPoint& point) = 0;
    virtual int getStringWidth(const char* text) = 0;
    virtual void getStringRect(const char* text, URect& rect) = 0;
    // Height, ascent, descent and leading of the current font in pixels.
    virtual void getFontMetrics(UFontInfo& metrics) = 0;
    virtual void drawBitmap(UBitmap* bitmap, const UPoint& point, int16 mode) = 0;
    virtual void drawBitmapRect(UBitmap* bitmap, const URect& source, const URect& destination, int16 mode) = 0;
    virtual void scrollRect(const URect& rect, const UPoint& delta) = 0;
    virtual void drawBitmapAlpha(UBitmap* bitmap, const URect& source, const URect& destination, int alpha,
                                 int16 mode) = 0;
    virtual void strokeShape(UShape* shape, bool build) = 0;
    virtual void fillShape(UShape* shape, bool build) = 0;
    virtual void setShadow(const UShadow* shadow) = 0;
    virtual void setClipRect(const URect& rect) = 0;
    virtual void drawShape(UShape* shape) = 0;
    virtual void getClipRect(URect& rect) = 0;

    // The physical device behind this one (itself for a physical device), or
    // null for a device that has none.
    virtual UPhysicalDrawDevice* asPhysicalDevice() { return nullptr; }

    // Fills the rectangle with the theme's dialog background, outside the
    // device's clip handling. Windows paint their background with it.
    static void fillThemeBackground(UDrawDevice* device, const URect& rect);

    // Looks the optional platform drawing functions up again (the start-up
    // function does it once; a test that hides one runs it to take effect).
    static void lookupPlatformFunctions();

protected:
    UDrawDevice() = default;

    // The optional platform functions, null when absent (looked up by the
    // start-up function "UDrawDevice"); process-wide, main thread only.
    static void* strokeLineSegmentsFunction;
    static void* setThemeFillFunction;

    UDrawDevice(const UDrawDevice& other) : CmObject(other) {}
};
