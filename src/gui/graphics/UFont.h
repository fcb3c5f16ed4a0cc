#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FTypes.h"
#include "gui/graphics/FTypesGeometry.h"
#include "gui/graphics/UColor.h"

namespace tw::platform {
class TextLayout;
}
class UFontMetrics;

// Pixel metrics of a font at its size, as a draw device reports them: all
// four non-negative, height = ascent + descent.
struct UFontInfo
{
    int32 height = 0;
    int32 ascent = 0;
    int32 descent = 0;
    int32 leading = 0;
};

// The font value of the user interface: a face (a text-engine font reference
// and its name), a point size, style bits, a text mode (0 transparent, 1
// opaque: the device erases the text's box first) and a text colour. Views,
// controls and schemes hold fonts by value; copies share the cached
// horizontal metrics through a reference count. Six classic families
// ("System", "Geneva", "Helvetica", "Courier", "Times", "Symbol") map to faces
// through two tables, the second used when the application language is
// Japanese; initFamilyTables resolves them once at start-up.
// createTextLayout hands out the engine layout of the font from a bounded
// process-wide cache (see ATSUITextLayout). Measuring without a window:
// getStringWidth, getFontMetrics, getStringRect. Main thread only.
class UFont : public CmObject
{
    CM_REGISTERED_CLASS(UFont, CmObject)

public:
    // Style bits.
    static constexpr int16 kBold = 0x01;
    static constexpr int16 kItalic = 0x02;
    static constexpr int16 kUnderline = 0x04;
    static constexpr int16 kCondensed = 0x10;
    static constexpr int16 kExtended = 0x20;
    static constexpr int16 kShadow = 0x40;
    static constexpr int16 kOutline = 0x80;
    // Flag word: the font's bytes are symbols, not text in the UI encoding.
    static constexpr uint32 kSymbolFont = 0x2;

    static constexpr int32 kFamilyCount = 6;

    UFont();
    // A family font; an index outside 0..5 counts as 0 (System).
    UFont(int familyIndex, int size, short style, short mode, float factor);
    UFont(int fontRef, const char* name, int size, short style, short mode, float factor);
    UFont(const UFont& other);
    UFont(const UFont& other, int size);
    ~UFont() override;

    UFont& operator=(const UFont& other);
    // Same face (font reference); size, style and colour are not compared.
    bool operator==(const UFont& other) const { return fontRef == other.fontRef; }

    int32 getSize() const { return size; }
    void setSize(int32 newSize) { size = newSize; }
    int16 getStyle() const { return style; }
    void setStyle(int16 newStyle) { style = newStyle; }
    int16 addStyle(int16 bits);
    void removeStyle(int16 bits);
    int16 getMode() const { return mode; }
    void setMode(int16 newMode) { mode = newMode; }
    float getFactor() const { return factor; }
    uint32 getFlags() const { return flags; }
    void setFlags(uint32 newFlags) { flags = newFlags; }
    void setColor(const UColor& newColor);
    const UColor& getColor() const { return color; }
    uint32 getFontRef() const { return fontRef; }
    // The face's name; "" when unset.
    const char* getName() const;

    void setFontRef(uint32 newFontRef, const char* newName);
    void setFamily(int familyIndex);

    // 0..5 for a family name (any case), else -1.
    static int32 getFamilyIndex(const char* name);
    // The family name of 0..5; "" outside.
    static const char* getFamilyName(int32 index);
    // Resolves the family tables' font references through the application
    // font table; called once at start-up (again after a text-engine change).
    static void initFamilyTables();

    // The cached horizontal metrics of the face (for a 1-point font), made
    // on first use; owned by the font and its copies. Never null.
    UFontMetrics* getMetrics();

    // The engine layout for this font, from the process-wide cache or new;
    // a font without a face first takes the font table's default face. Null
    // (and false) when no layout can be made and the cache is empty. The
    // layout belongs to the cache: use it at once, do not keep it across
    // other fonts' layout requests.
    bool createTextLayout(tw::platform::TextLayout*& layout);

    // Measuring in a font without a device; null text measures 0.
    static int32 getStringWidth(const UFont& font, const char* text);
    static void getFontMetrics(const UFont& font, UFontInfo& metrics);
    static void getStringRect(const UFont& font, const char* text, FTypes::Rect& rect);

    // Fonts are not stored in binary archives: nothing is read or written.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    void releaseMetrics();

    int32 size = 12;
    int16 style = 0;
    int16 mode = 0;
    float factor = 1.0f;
    uint32 flags = 0;
    UColor color;
    UFontMetrics* metrics = nullptr;
    uint32 fontRef = 0;
    FString name;
};

// The horizontal metrics of a face for a 1-point font, as the text engine
// gives them (ascent positive, descent and underline position negative).
// Made by UFont::getMetrics and shared by copies of the font through the
// reference count. Main thread only.
class UFontMetrics : public CmObject
{
    CM_CLASS(UFontMetrics, CmObject)

public:
    UFontMetrics() = default;
    UFontMetrics(const UFontMetrics& other) = default;
    ~UFontMetrics() override;

    int32 version = 0;
    float ascent = 0;
    float descent = 0;
    float leading = 0;
    float avgAdvanceWidth = 0;
    float maxAdvanceWidth = 0;
    float minLeftSideBearing = 0;
    float minRightSideBearing = 0;
    float stemWidth = 0;
    float stemHeight = 0;
    float capHeight = 0;
    float xHeight = 0;
    float italicAngle = 0;
    float underlinePosition = 0;
    float underlineThickness = 0;
};
