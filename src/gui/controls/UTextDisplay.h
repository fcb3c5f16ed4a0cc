#pragma once
#include "core/FString.h"
#include "gui/controls/UControl.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UFont.h"

class UDrawPort;
class UScheme;

// Shows the text of its value in a data field, optionally followed by a unit
// text, with an optional frame and the title (the view's name) beside the
// field. The bounds are the data field inside the frame; the title is drawn
// in the rest. Font, brush and colours come from the colour scheme unless
// set. The base of the edit field, the value boxes and the option menu.
// getFont answers one shared font, valid until any display's next call.
// Main thread.
class UTextDisplay : public UControl
{
    CM_CLASS(UTextDisplay, UControl)

public:
    // Style bits (the skin's "style" words).
    static constexpr int32 kBorder = 0x1;          // "border"
    static constexpr int32 kNoTitle = 0x2;         // "no-title"
    static constexpr int32 kTitleRight = 0x4;      // "title-right"
    static constexpr int32 kHideInactive = 0x8;    // "hide-inactive"
    static constexpr int32 kSizeDisplay = 0x10;    // "size-display"
    static constexpr int32 kLed = 0x20;            // "led"
    static constexpr int32 kLedMixMap = 0x40;      // "ledmixmap"
    static constexpr int32 kFitString = 0x80;      // "fit-string"
    static constexpr int32 kNoNavigation = 0x100;  // "no-navigation"
    static constexpr int32 kTransparent = 0x200;   // "transparent"
    static constexpr int32 kShowDefault = 0x400;   // "showdefault"
    static constexpr int32 kDoubleClick = 0x800;   // "double-click"
    static constexpr int32 kAutoToolTip = 0x1000;  // "autotooltip"
    static constexpr int32 kNoDraw = 0x2000;       // "nodraw"
    static constexpr int32 kDropString = 0x4000;   // a dropped string becomes the text

    // A null value binds a new empty UStringValue. A negative display width
    // lets the title decide it.
    UTextDisplay(const URect& frame, int32 style, UValue* value, const char* title, int32 displayWidth);
    UTextDisplay();
    UTextDisplay(const UTextDisplay&) = delete;
    UTextDisplay& operator=(const UTextDisplay&) = delete;
    ~UTextDisplay() override;

    // ---- the display's operations ----
    virtual void setFont(const UFont& newFont);
    virtual void setAlignment(int32 newAlignment);
    virtual void setBrush(const UBrush& newBrush);
    void setStyle(int32 newStyle) override;
    int32 getStyle() const override;
    // The field's width, at most the frame's.
    virtual void setTextExtent(int32 width);
    virtual void getText(FString& out);
    // A user edit of the value; nothing while it is disabled.
    virtual void setText(const char* text);
    // The unit text shown after the value's text.
    virtual void setDisplayString(const char* text);
    virtual UFont* getFont();
    virtual void drawText(UDrawPort& port, const URect& rect);

    // The text and, after one blank, the unit text, as drawText shows them.
    void getShownText(FString& text);
    int32 getAlignment() const { return alignment; }
    int32 getDisplayWidth() const { return displayWidth; }
    const FString& getDisplayString() const { return unitText; }
    UBrush* getBackgroundBrush();
    void applyBrush(UDrawPort& port);
    void applyFont(UDrawPort& port);
    int32 getTextMargin() const;
    static UColor& getLedGadgetColor();
    static UColor& getDefaultTextColor();
    // The text cut around its middle with "..." until it is narrower than
    // width; texts under 8 characters, and texts no cut makes fit, stay.
    static void abbreviate(FString& text, int32 width, const UFont& font);

    // ---- control and view ----
    bool isEditable() const override;
    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool drawBackground(const URect& rect) override;
    bool redraw(const URect& rect) override;
    const UBrush& getBackColor() override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseEnter() override;
    void drawFocus(bool on) override;
    bool onDragEnter(const UPoint& where, UDragPack* drag) override;
    bool onDragLeave(const UPoint& where, UDragPack* drag) override;
    bool onDragOver(const UPoint& where, UDragPack* drag) override;
    int32 onDrop(const UPoint& where, UDragPack* drag) override;
    void setName(const char* text) override;
    bool setFrame(const URect& rect, bool redraw = true) override;
    bool onSizeChanged(const URect& oldBounds) override;
    void sizeToContent(int32 marginH, int32 marginV) override;
    void syncBounds() override;

protected:
    void setViewEnabled(bool on) override;
    // The scheme of the view, else the application's default one.
    UScheme& currentScheme();
    bool hasTitle() const { return !getName().isEmpty(); }
    // The title's font: "smalllabel" with "led", else "label".
    const UFont& titleFont();
    // The border's share of the frame width beside the field.
    int32 borderAllowance();
    void copyDisplayTo(UTextDisplay& copy) const;
    // The title beside the field rectangle (frame coordinates).
    void drawTitle(UDrawPort& port, const URect& field);

private:
    void applyInitialStyle();

    UFont font;
    UBrush brush;
    uint8 alignment = 0;
    uint8 setFlags = 0;
    int32 displayWidth = -1;
    FString unitText;
};
