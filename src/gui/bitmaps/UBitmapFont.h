#pragma once
#include <string>

#include "core/CmObject.h"
#include "gui/controls/UFormatString.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class UBitmap;
class UDrawDevice;
class UFont;

// Lettering from a bitmap: the glyphs lie in a grid of equal cells, a
// character set says which character sits in which cell (a character listed
// twice takes its later cell), a width table how far each advances. Text is
// measured and drawn cell by cell, scaled to the font's size; double-byte
// text of a Japanese, Chinese or Korean interface goes to a fallback font.
// A character set of more than kMaxCells characters, or no columns, gives a
// font without cells that draws nothing. Reference counted; main thread.
class UBitmapFont : public CmObject
{
    CM_CLASS(UBitmapFont, CmObject)

public:
    static constexpr int32 kMaxCells = 32767;

    // Character sets by name ("standard", "capitals", "extended"); any other
    // text is the set itself.
    static UBitmapFont* create(UBitmap* bitmap, const char* characterSet, int32 columns, int32 characterWidth);
    // The set's characters in cell order ("standard" and so on by name).
    static std::string characterSetText(const char* characterSet);

    // characterWidth < 1: every character advances a cell width.
    UBitmapFont(UBitmap* bitmap, const char* characterSet, int32 columns, int32 characterWidth);
    UBitmapFont(const UBitmapFont& other);
    ~UBitmapFont() override;

    void setSize(int32 newSize);
    void setCharWidth(uint8 character, int32 width);
    void setCharWidthFactor(uint8 character, float factor);
    // Keeps a copy of font (null: none).
    void setFallbackFont(const UFont* font);

    virtual int32 getStringWidth(const char* text);
    virtual int32 getSize() const { return size; }
    virtual void drawString(const char* text, UDrawDevice* port, const URect& rect, int32 alignment, int32 margin,
                            int16 mode);
    virtual void drawStringAt(const char* text, UDrawDevice* port, const UPoint& topLeft, int16 mode);
    virtual void drawStringInRect(const char* text, UDrawDevice* port, const URect& rect, int32 alignment,
                                  int32 margin, int16 mode);
    virtual void drawStringWithFallback(const char* text, UDrawDevice* port, const URect& rect, int32 alignment,
                                        int32 margin);
    // Some byte of text leads a double-byte character of the interface's
    // language.
    static bool needsFallback(const char* text);

    bool hasCells() const { return columns > 0 && cellCount > 0; }
    int32 getCellWidth() const { return cellWidth; }
    int32 getCellHeight() const { return cellHeight; }
    int32 getScaledCellWidth() const { return scaledCellWidth; }
    // The cell of a character, -1 for none.
    int32 getCell(uint8 character) const { return characterMap[character]; }
    int32 getCharWidth(uint8 character) const { return widths[character]; }
    UBitmap* getBitmap() const { return bitmap; }

private:
    int32 cellWidth = 0;
    int32 cellHeight = 0;
    int32 scaledCellWidth = 0;
    int32 size = 0;
    UBitmap* bitmap = nullptr;
    int32 columns = 0;
    int32 cellCount = 0;
    int32 characterMap[256];
    int32 widths[256];
    UFont* fallbackFont = nullptr;
};

// A bitmap font of the standard set with default widths; it answers the
// class name of UBitmapFont.
class UBitmapStandardFont : public UBitmapFont
{
public:
    UBitmapStandardFont(UBitmap* bitmap, int32 columns);
};

// The text layout of a bitmap font: lines measured and drawn with it (not
// counted; it outlives the layout).
class UFormatBitmapFont : public UFormatString
{
public:
    UFormatBitmapFont(UBitmapFont* font, const char* text, const URect& rect, const UFont& baseFont);

    int32 getTextWidth(const char* line) override;
    void getTextRect(const char* line, URect& rect) override;
    void drawLine(UDrawDevice* port, const char* line, const URect& rect, int32 alignment, int32 margin) override;

private:
    UBitmapFont* bitmapFont;
};
