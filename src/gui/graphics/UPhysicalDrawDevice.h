#pragma once
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

namespace tw::platform {
class DrawContext;
class TextLayout;
}

// What a graphics context currently holds, so that unchanged settings are not
// sent again. A window keeps one for all its screens; an offscreen owns its
// own. forget() sets values that match no real colour or clip, so the next
// prepare step sends everything again. A plain record; main thread only.
struct UContextState
{
    UContextState() { forget(); }
    void forget();

    UColor fillColor;
    UColor strokeColor;
    int32 lineWidth = 0;
    bool antialias = false;
    const UShadow* shadow = nullptr;  // compared by identity, not owned
    float alpha = 1.0f;
    URect clip;
};

// The draw device over a graphics context (the platform's Cairo-backed
// DrawContext, flipped by the owner so that v grows downward). It maps every
// operation onto the context with a half-pixel offset for stroked shapes,
// limits coordinates to near the clip, and sends colours, widths, antialias
// and shadow only when they differ from the UContextState cache. Abstract:
// screens and offscreens supply the context and the cache and must save the
// context state once before drawing begins, since applying a new clip
// restores to that base state. Without a context nothing is drawn but the
// pen still moves. Reference counted; main thread only.
class UPhysicalDrawDevice : public UDrawDevice
{
public:
    const char* getClassName() const override { return "UPhysicalDrawDevice"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override = 0;
    ~UPhysicalDrawDevice() override;

    void lineTo(const UPoint& point) override;
    void moveTo(const UPoint& point) override;
    void move(const UPoint& delta) override;
    void drawLines(int32* coords, int32 count) override;
    void eraseRect(const URect& rect) override;
    void drawRect(const URect& rect) override;
    void fillRect(const URect& rect) override;
    void fillRoundRect(const URect& rect, int radius) override;
    void invertRect(const URect& rect) override;
    void drawEllipse(const URect& rect) override;
    void fillEllipse(const URect& rect) override;
    void drawPolygon(const UPolygon& polygon) override;
    void fillPolygon(const UPolygon& polygon) override;
    void drawPolyline(const UPolygon& polygon) override;
    void setPen(const UPen& newPen) override;
    void setPenColor(int colorIndex) override;
    UPen& getPen() override { return pen; }
    void setBrush(const UBrush& newBrush) override;
    void setBrushColor(int colorIndex) override;
    UBrush& getBrush() override { return brush; }
    void setFont(const UFont& newFont) override;
    UFont& getFont() override { return font; }
    void drawString(const char* text, const URect& rect, int alignment, int margin) override;
    void drawStringAt(const char* text, const UPoint& point) override;
    void drawChar(int character, const UPoint& point) override;
    int getStringWidth(const char* text) override;
    void getStringRect(const char* text, URect& rect) override;
    void getFontMetrics(UFontInfo& metrics) override;
    void drawBitmap(UBitmap* bitmap, const UPoint& point, int16 mode) override;
    void drawBitmapRect(UBitmap* bitmap, const URect& source, const URect& destination, int16 mode) override;
    void scrollRect(const URect& rect, const UPoint& delta) override;
    void drawBitmapAlpha(UBitmap* bitmap, const URect& source, const URect& destination, int alpha,
                         int16 mode) override;
    void strokeShape(UShape* shape, bool build) override;
    void fillShape(UShape* shape, bool build) override;
    void setShadow(const UShadow* newShadow) override;
    void setClipRect(const URect& rect) override;
    void drawShape(UShape* shape) override;
    void getClipRect(URect& rect) override;

    virtual bool prepareText();
    virtual bool prepareFill();
    virtual bool prepareStroke();
    virtual bool prepareErase();
    virtual bool canDraw();
    virtual bool applyClip();
    virtual void resetState();
    virtual tw::platform::DrawContext* getContext() { return context; }
    UPhysicalDrawDevice* asPhysicalDevice() override { return this; }
    virtual tw::platform::DrawContext* getNativeContext() { return context; }
    virtual void saveState();
    virtual void restoreState();
    virtual int32 getDrawLimitLow();
    virtual int32 getDrawLimitHigh();

    // The window or view the device belongs to, or null.
    CmObject* getOwner() const { return owner; }
    // The cache of what the context holds (may be null before an owner set it).
    UContextState* getContextState() const { return state; }
    const UShadow* getShadow() const { return shadow; }
    const UPoint& getPenPosition() const { return penPosition; }

protected:
    UPhysicalDrawDevice();
    UPhysicalDrawDevice(const UPhysicalDrawDevice& other);
    UPhysicalDrawDevice& operator=(const UPhysicalDrawDevice&) = delete;

    // The shadow step of the prepare operations.
    void applyShadow();
    void addEllipsePath(double x, double y, double w, double h);
    void addRoundRectPath(double x, double y, double w, double h, double cw, double ch);
    void strokePolygon(const UPolygon& polygon, bool close);

    tw::platform::DrawContext* context = nullptr;
    CmObject* owner = nullptr;
    UPoint penPosition;
    URect clip{-30000, -30000, 30000, 30000};
    UBrush brush;
    UPen pen;
    UFont font;
    UShadow* shadow = nullptr;
    UContextState* state = nullptr;
    bool fontChanged = true;
    tw::platform::TextLayout* textLayout = nullptr;

private:
    // Used until a concrete device supplies the record of its window or its own.
    UContextState ownState;
};
