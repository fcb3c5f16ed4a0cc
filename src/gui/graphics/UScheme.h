#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/graphics/FTypesGeometry.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"

class UDrawPort;
class UControl;
class UValue;
class UMenuItem;
class URect;
class FTagNode;
class UColorTheme;

// One further named colour that a skin defines beside the scheme's fixed
// colour table: a name and a colour. Held, owned, by a scheme's skin colour
// list. Main thread.
class USkinColorEntry : public CmObject
{
    CM_CLASS(USkinColorEntry, CmObject)

public:
    USkinColorEntry();
    USkinColorEntry(const char* name, const UColor& color);
    USkinColorEntry(const USkinColorEntry& other);
    ~USkinColorEntry() override;

    const char* getName() const { return name.text(); }
    UColor& getColor() { return color; }
    const UColor& getColor() const { return color; }
    void setColor(const UColor& newColor) { color = newColor; }

private:
    FString name;
    UColor color;
};

// The table of standard appearance: 39 colours by id (each held as a pen and
// a brush), 14 fonts, 16 metrics, the colour of transparent bitmap pixels and
// the further named colours of a skin. Views ask the scheme of their window
// (getScheme) by id; skins set entries by key (loadFromSkin, applyColorTheme).
// The scheme also makes the standard controls by kind and draws the standard
// elements of the platform look through a draw port (drawElement and the
// draw operations). A clone is independent of its original. Reference
// counted; main thread only, and the two scheme globals are unguarded.
class UScheme : public CmObject
{
    CM_CLASS(UScheme, CmObject)

public:
    static constexpr int32 kColorCount = 39;
    static constexpr int32 kFontCount = 14;
    static constexpr int32 kMetricCount = 16;

    // Colour ids (keys "buttonface" ... "datafieldledback").
    enum ColorId : int32
    {
        kButtonFace = 0, kButtonHilight, kButtonTop, kButtonBottom, kButtonTop2, kButtonBottom2,
        kFrame, kFrameTop, kFrameBottom, kFrame2, kFrameTop2, kFrameBottom2,
        kDataFieldBack, kDataFieldFore, kDataFieldForeInactive, kDataFieldTop, kDataFieldBottom,
        kWindowBack, kDialogBack, kPanelBack, kLabelColor, kLabelColorInactive, kWorkArea, kMultiPane,
        kFocus, kSelect, kText, kTextSelect, kListBack, kListFore, kListSelect, kListSelectText,
        kTooltipBack, kTooltipFore, kMenuBack, kHyperlink, kPreferenceHeader, kSortMarker, kDataFieldLedBack
    };
    // Metric ids (keys "margin" ... "columnheaderheight").
    enum MetricId : int32
    {
        kMargin = 0, kButtonHeight, kButtonWidth, kDataFieldHeight, kDataFieldWidth, kDataFieldBorder,
        kScrollBarWidth, kListRowHeight, kRadioButtonHeight, kCheckBoxHeight, kTextEditFrame,
        kListBoxFrame, kTabHeight, kTabWidth, kTabOverlap, kColumnHeaderHeight
    };
    // Font ids (keys "message" ... "smallsongpos").
    enum FontId : int32
    {
        kMessageFont = 0, kLabelFont, kSmallLabelFont, kTinyLabelFont, kDataFont, kSmallDataFont,
        kLargeDataFont, kMonospacedFont, kSmallMonospacedFont, kListFont, kTabFont, kColumnFont,
        kSongPosFont, kSmallSongPosFont
    };
    // Kinds of createControl.
    enum ControlKind : int32
    {
        kTextButton = 0, kHelpButton, kCheckBox, kRadioButton, kScrollBar, kSlider
    };
    // Flags of drawMenuItem.
    static constexpr int32 kMenuBold = 0x02;
    static constexpr int32 kMenuNoHighlight = 0x04;
    static constexpr int32 kMenuDisabled = 0x08;
    static constexpr int32 kMenuHighlight = 0x10;
    // The menu title of a separator row.
    static constexpr const char* kSeparatorTitle = "~-~";

    // Default pens (Black), brushes (White), fonts, the metric table's
    // values, transparent colour White and no skin colours. The colours and
    // fonts of the platform come with loadColors and loadFonts.
    UScheme();
    UScheme(const UScheme& other);
    UScheme& operator=(const UScheme&) = delete;
    ~UScheme() override;

    // The application's schemes. getScheme answers the current scheme when
    // one is set, else the default (null when neither is).
    static UScheme* getScheme();
    static UScheme* getDefaultScheme() { return defaultScheme; }
    static UScheme* getCurrentScheme() { return currentScheme; }
    // Both store the pointer only; the application and the windows keep the
    // references.
    static void setDefaultScheme(UScheme* scheme) { defaultScheme = scheme; }
    static void setCurrentScheme(UScheme* scheme) { currentScheme = scheme; }

    // Key and id tables: exact, case-sensitive keys; -1 for an unknown key,
    // null for an id outside its table.
    static int32 getColorId(const char* key);
    static int32 getMetricId(const char* key);
    static int32 getFontId(const char* key);
    static const char* getColorName(int32 id);
    static const char* getMetricName(int32 id);
    static const char* getFontName(int32 id);
    // The named colour index of the colour id's default.
    static int32 getDefaultColorIndex(int32 id);
    static int32 getDefaultMetric(int32 id);

    // The getters take ids within their tables (an id outside answers entry 0).
    virtual UColor& getColor(int32 id);
    virtual UBrush& getBrush(int32 id);
    virtual UPen& getPen(int32 id);
    virtual UFont& getFont(int32 id);
    virtual bool findSkinColor(const char* name, UColor& color) const;
    // A new control of the kind (owned by the caller), or null for an
    // unknown kind.
    virtual UControl* createControl(int32 kind, const URect& frame, int32 style, UValue* value, const char* title);
    virtual bool drawElement(UDrawPort& port, const URect& rect, int32 kind, const char* extra);
    virtual int32 getMetric(int32 id) const;
    virtual UScheme& setMetric(int32 id, int32 value);
    virtual void drawListBoxFrame(UDrawPort& port, const URect& rect, bool flag);
    virtual void drawGroupBox(UDrawPort& port, const URect& rect, const char* title);
    virtual void drawSecondaryGroupBox(UDrawPort& port, const URect& rect, const char* title);
    virtual void drawButton(UDrawPort& port, const URect& rect);
    virtual void drawDefaultButton(UDrawPort& port, const URect& rect);
    virtual void drawButtonBorder(UDrawPort& port, const URect& rect, bool pressed);
    virtual void drawTextFieldFrame(UDrawPort& port, const URect& rect);
    virtual void drawInactiveListBoxFrame(UDrawPort& port, const URect& rect);
    virtual void drawButtonFace(UDrawPort& port, const URect& rect);
    virtual void drawDefaultButtonFace(UDrawPort& port, const URect& rect);
    virtual void drawTabPane(UDrawPort& port, const URect& rect, bool tabsOnTop);
    virtual void drawTab(UDrawPort& port, const URect& rect, bool front);
    virtual void drawBottomTab(UDrawPort& port, const URect& rect, bool front);
    virtual void drawSeparator(UDrawPort& port, const URect& rect);
    virtual void drawDataField(UDrawPort& port, const URect& rect, bool flag);
    virtual void drawDataBar(UDrawPort& port, const URect& rect, float fraction, const char* text);
    virtual void drawValueBar(UDrawPort& port, const URect& rect, float fraction, const char* text,
                              const UBrush& brush, const UFont& font);
    virtual void drawRaisedBevel(UDrawPort& port, const URect& rect);
    virtual void drawLabel(UDrawPort& port, const URect& rect, const char* text);
    virtual void drawTriangleMark(UDrawPort& port, const URect& rect, bool pointingDown);
    // size: h is the width, v the height.
    virtual void measureMenuItem(UMenuItem& item, FTypes::Point& size);
    virtual void drawMenuItem(UMenuItem& item, UDrawPort& port, const URect& rect, int32 flags);
    virtual void drawBevel(UDrawPort& port, const URect& rect, bool raised);
    virtual void drawCross(UDrawPort& port, const URect& rect, const UColor& color);
    virtual void drawCheckBox(UDrawPort& port, const URect& rect, bool checked, const UColor& color, int32 boxSize);
    virtual void drawCheckMark(UDrawPort& port, const URect& rect, const UColor& color);
    virtual bool loadColors();
    virtual bool loadFonts();

    // The platform elements the drawing operations use (element numbers as
    // drawElement's kinds 0 to 17); other numbers draw nothing.
    static void drawThemeElement(UDrawPort& port, const URect& rect, int32 element);

    // Skin colours.
    bool getSkinColor(const char* name, int32 namedColorIndex, UColor& color) const;
    bool getSkinColorRGB(const char* name, uint32 packed, UColor& color) const;
    bool getSkinColorOrScheme(const char* name, int32 colorId, UColor& color);
    void setSkinColor(const char* name, const UColor& color);
    // Gives the scheme's skin colour of that name the hue, stores it back
    // in the scheme and in the loaded skin's description. Answers one
    // process-wide colour holding the result (unchanged when the scheme has
    // no such colour).
    static UColor& setSkinColorHue(const char* name, int32 hue, UScheme& scheme);
    const CmLinkedList& getSkinColors() const { return skinColors; }

    const UColor& getTransparentColor() const { return transparentColor; }
    void setTransparentColor(const UColor& color) { transparentColor = color; }

    // Empties the skin colours, then loadColors and loadFonts.
    bool loadDefaults();
    // The children of a skin's scheme node: colour, size, font and cursor
    // nodes by key; other names and kinds are skipped or become skin colours.
    bool loadFromSkin(FTagNode& schemeNode);
    // Items named "scheme." followed by a colour key set that colour.
    bool applyColorTheme(const UColorTheme& theme);
    // Append one child node per id (removing the node's children of that
    // kind first when replace is set).
    void writeColors(FTagNode& node, bool replace) const;
    void writeFonts(FTagNode& node, bool replace) const;
    void writeMetrics(FTagNode& node, bool replace) const;

protected:
    // Sets pen and brush of the colour id to the colour.
    void setSchemeColor(int32 id, const UColor& color);

private:
    UPen pens[kColorCount];
    UBrush brushes[kColorCount];
    UFont fonts[kFontCount];
    int32 metrics[kMetricCount];
    UColor transparentColor;
    CmLinkedList skinColors;  // of USkinColorEntry, owning

    static UScheme* defaultScheme;
    static UScheme* currentScheme;
};

// A scheme that keeps the built-in grey colours instead of asking the
// platform theme; only the selection colour follows the user's highlight
// colour. Main thread.
class UGrayScheme : public UScheme
{
    CM_CLASS(UGrayScheme, UScheme)

public:
    UGrayScheme();
    UGrayScheme(const UGrayScheme& other);
    ~UGrayScheme() override;

    bool loadColors() override;
};
