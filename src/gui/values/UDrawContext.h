#pragma once
#include "core/CmObject.h"
#include "gui/values/IDrawContext.h"

class UDrawDevice;

// The draw context a host view hands its component for one draw call: each
// operation builds the pen, brush, font, rectangle or point it needs and
// passes it to the device (the view's draw port); nothing is kept between
// calls, the device's state carries the pen, brush and font set last. The
// device is not owned and must outlive the context. Main thread.
class UDrawContext : public CmObject, public IDrawContext
{
public:
    explicit UDrawContext(UDrawDevice* device);
    UDrawContext(const UDrawContext&) = delete;
    UDrawContext& operator=(const UDrawContext&) = delete;
    ~UDrawContext() override;

    // IDrawContext gives this face with a reference; the rest as CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    void setPen(int32 rgb, int32 width, float alpha) override;
    void setBrush(int32 rgb, float alpha) override;
    void setFont(const char* name, int32 size, int32 style, float factor) override;
    void setFontObject(FUnknown* font) override;
    void setTextColor(int32 rgb) override;
    void drawLine(const int32* from, const int32* to) override;
    void drawRect(const int32* rect, int32 mode) override;
    void drawEllipse(const int32* rect, int32 mode) override;
    void drawPolygon(FUnknown* polygon, int32 mode) override;
    void drawPolyline(FUnknown* polygon) override;
    void drawString(const char* text, const int32* rect, int32 align, int32 margin) override;
    int32 getStringWidth(const char* text, int32* width) override;
    void drawBitmap(FUnknown* bitmap, const int32* point) override;
    void setClipRect(const int32* rect) override;
    void getClipRect(int32* rect) override;
    void drawBitmapRect(FUnknown* bitmap, const int32* source, const int32* destination) override;
    void scrollRect(const int32* rect, const int32* delta) override;
    void drawBitmapAlpha(FUnknown* bitmap, const int32* source, const int32* destination,
                         unsigned char alpha) override;

    UDrawDevice* getDevice() const { return device; }

private:
    UDrawDevice* device;
};
