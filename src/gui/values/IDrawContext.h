#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

// What a hosted component view draws with (see UHostView). Rectangles are
// int[4] left, top, right, bottom (right and bottom excluded) and points
// int[2] h, v, in pixels in the hosted view's coordinates; colours are
// 0x00RRGGBB. Fonts, polygons and bitmaps are passed as the host's own
// objects (a font from IScheme::getFont, a polygon made through the
// host-class table, a bitmap from the GUI-description service); anything
// else is ignored. Shape modes: 0 frame, 1 fill, 2 fill then frame.
class IDrawContext : public FUnknown
{
public:
    virtual void setPen(int32 rgb, int32 width, float alpha) = 0;
    virtual void setBrush(int32 rgb, float alpha) = 0;
    // A font of the application's font table by name (the current face for
    // none or an empty name) at that size, style and factor.
    virtual void setFont(const char* name, int32 size, int32 style, float factor) = 0;
    virtual void setFontObject(FUnknown* font) = 0;
    virtual void setTextColor(int32 rgb) = 0;
    virtual void drawLine(const int32* from, const int32* to) = 0;
    virtual void drawRect(const int32* rect, int32 mode) = 0;
    virtual void drawEllipse(const int32* rect, int32 mode) = 0;
    virtual void drawPolygon(FUnknown* polygon, int32 mode) = 0;
    virtual void drawPolyline(FUnknown* polygon) = 0;
    // Alignment: low nibble 1 left plus margin, 2 right minus margin, else
    // centred; 0x10 to 0x1F top, 0x20 to 0x2F bottom, else centred.
    virtual void drawString(const char* text, const int32* rect, int32 align, int32 margin) = 0;
    // The width in the current font, also stored in *width.
    virtual int32 getStringWidth(const char* text, int32* width) = 0;
    virtual void drawBitmap(FUnknown* bitmap, const int32* point) = 0;
    virtual void setClipRect(const int32* rect) = 0;
    virtual void getClipRect(int32* rect) = 0;
    virtual void drawBitmapRect(FUnknown* bitmap, const int32* source, const int32* destination) = 0;
    virtual void scrollRect(const int32* rect, const int32* delta) = 0;
    virtual void drawBitmapAlpha(FUnknown* bitmap, const int32* source, const int32* destination,
                                 unsigned char alpha) = 0;

    static const FUID iid;

protected:
    ~IDrawContext() = default;
};

// A polygon for IDrawContext, made by the host (host-class table).
class IPolygon : public FUnknown
{
public:
    virtual void addPoint(const int32* point) = 0;
    virtual void reset() = 0;

    static const FUID iid;

protected:
    ~IPolygon() = default;
};
