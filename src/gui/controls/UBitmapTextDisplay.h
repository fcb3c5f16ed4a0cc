#pragma once
#include "gui/controls/UTextDisplay.h"

class UBitmapFont;
class UDIBitmap;
class UDrawDevice;

// A text display whose text is drawn with a bitmap font. With "fit-string"
// a text of 8 characters or more that is too wide loses its middle to
// "...". Characters the font lacks are left out. Main thread.
class UBitmapTextDisplay : public UTextDisplay
{
    CM_CLASS(UBitmapTextDisplay, UTextDisplay)

public:
    // Without a value the display's own string value holds its name. The
    // font gets a reference.
    UBitmapTextDisplay(const URect& frame, int32 style, UValue* value, UBitmapFont* font, const char* name,
                       int32 textExtent);
    ~UBitmapTextDisplay() override;
    UBitmapTextDisplay(const UBitmapTextDisplay&) = delete;
    UBitmapTextDisplay& operator=(const UBitmapTextDisplay&) = delete;

    UBitmapFont* getBitmapFont() const { return bitmapFont; }
    // The same font changes nothing; another is announced to dependents.
    virtual void setBitmapFont(UBitmapFont* font);
    virtual void drawBitmapText(UDrawDevice& device, const URect& rect);
    // Replaces the middle of text by "..." until it is narrower than rect.
    virtual void shortenText(FString& text, const URect& rect);

    void setBrush(const UBrush& newBrush) override;
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    void sizeToContent(int32 marginH, int32 marginV) override;
    void syncBounds() override;

private:
    UBitmapFont* bitmapFont = nullptr;
    bool ownBrush = false;
};

// The bitmap text rendered once into an image of the view's size and shown
// turned by 90 (reading upwards), 180 or 270 degrees, or unturned. The
// image is made at the first attachment and rendered again on each change
// of the value; it keeps its size. Main thread.
class UBitmapRotateTextDisplay : public UBitmapTextDisplay
{
    CM_CLASS(UBitmapRotateTextDisplay, UBitmapTextDisplay)

public:
    static constexpr int32 kRotate90 = 0x8000;
    static constexpr int32 kRotate180 = 0x10000;
    static constexpr int32 kRotate270 = 0x20000;
    static constexpr int32 kRotate360 = 0x40000;
    static constexpr int32 kOpaqueImage = 0x80000;

    UBitmapRotateTextDisplay(const URect& frame, int32 style, UValue* value, UBitmapFont* font, const char* name,
                             int32 textExtent);
    ~UBitmapRotateTextDisplay() override;
    UBitmapRotateTextDisplay(const UBitmapRotateTextDisplay&) = delete;
    UBitmapRotateTextDisplay& operator=(const UBitmapRotateTextDisplay&) = delete;

    UDIBitmap* getImage() const { return image; }
    // Renders the text into the image again.
    void renderImage();

    void update(CmObject* subject, int32 code) override;
    bool draw(const URect& updateRect) override;
    bool attached(UView* newParent) override;

private:
    UDIBitmap* image = nullptr;
};
