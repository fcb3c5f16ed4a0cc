#pragma once
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UTransform2D.h"

class UView;

// The device a view draws through: it converts the view's local coordinates
// into those of the physical device below (device = local × scale + offset,
// integer arithmetic), clips every operation to the visible part of the view
// and forwards. Make one on the stack for one drawing pass; the constructor
// saves the device's graphics state and clip, the destructor puts them back,
// so nested ports (a sub-view's inside its parent's) must end in reverse
// order. Setting a clip only narrows the port's own. A port without a device
// (the view is not in a window) ignores everything. Main thread only.
class UDrawPort : public UDrawDevice
{
public:
    // The port through which a view draws on its window or its own device.
    explicit UDrawPort(UView* view);
    // The port through which a view draws into a buffer device (taking over
    // the caller's reference); a buffer not usable for drawing is released
    // and the view's own device, clipped to the buffer's area, is used.
    UDrawPort(UView* view, UDrawDevice* buffer, const URect* updateRect, int transferMode);
    UDrawPort(const UDrawPort& other);
    UDrawPort& operator=(const UDrawPort&) = delete;
    ~UDrawPort() override;

    const char* getClassName() const override { return "UDrawPort"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    void lineTo(const UPoint& point) override;
    void moveTo(const UPoint& point) override;
    void move(const UPoint& delta) override;
    // Transforms the caller's coordinates in place: afterwards the array holds
    // device coordinates.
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
    void setPen(const UPen& pen) override;
    void setPenColor(int colorIndex) override;
    UPen& getPen() override;
    void setBrush(const UBrush& brush) override;
    void setBrushColor(int colorIndex) override;
    UBrush& getBrush() override;
    void setFont(const UFont& font) override;
    UFont& getFont() override;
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
    void setShadow(const UShadow* shadow) override;
    // Narrows the rectangle to the port's clip and sets it on the device; the
    // port's own clip stays.
    void setClipRect(const URect& rect) override;
    void drawShape(UShape* shape) override;
    void getClipRect(URect& rect) override;

    virtual void leaveFrameCoordinates();
    virtual void enterFrameCoordinates();
    virtual UTransform2D& getTransform() { return transform; }
    virtual void scale(const UPoint& factor);
    virtual UPoint getScale() const;
    virtual bool prepareText();
    virtual bool prepareFill();

    UView* getView() const { return view; }
    UDrawDevice* getDevice() const { return device; }

private:
    // Save state, remember the device clip, clip to the view's visible part.
    void beginDrawing();
    // Hands what was drawn into the buffer to the parent's device.
    void copyBufferToScreen();
    void transformRect(URect& rect) const;
    void transformPoint(UPoint& point) const;

    UView* view = nullptr;
    bool inFrameCoordinates = false;
    bool drawsIntoBuffer = false;
    URect savedDeviceClip;
    URect clip;
    UTransform2D transform;
    UDrawDevice* device = nullptr;
    const URect* updateRect = nullptr;
    int16 transferMode = 0;
};
