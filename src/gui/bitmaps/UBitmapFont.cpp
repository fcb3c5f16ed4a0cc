/*
 * Turns text into glyph rectangles of a bitmap grid and copies them to a drawing device, scaled
 * from the cell height to the font's size. The constructor derives the cell size from the bitmap
 * and fills two tables indexed by byte, one for cells and one for advances in unscaled pixels.
 * Drawing enters at drawString, which picks the fallback font or the bitmap glyphs; wrapped text
 * passes through a layout object that calls back into drawString line by line.
 */
#include "gui/bitmaps/UBitmapFont.h"

#include <cstring>

#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UFont.h"
#include "gui/views/ULanguageInfo.h"

namespace {

// The 121 codes after the standard set in the extended set.
constexpr uint8 kExtendedCodes[121] = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91,
    0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0x3F, 0xA1, 0xA2, 0xA3,
    0xA4, 0xB4, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xD0, 0xAE, 0xAF, 0xA1, 0xB1, 0x3F, 0x3F, 0xB4, 0xB5,
    0xA6, 0xE1, 0xFC, 0x3F, 0xBC, 0xBB, 0xBC, 0x3F, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xCC, 0x80, 0x81, 0xAE, 0xC7,
    0xC8, 0x83, 0xCB, 0xCC, 0xCD, 0xEB, 0x2D, 0xEC, 0x2D, 0x22, 0x27, 0xD6, 0x3F, 0xD8, 0xF4, 0xF2, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0xE1, 0x89, 0x8B, 0x8A, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xE8, 0xED, 0xEE,
    0xEF, 0x3F, 0xF1, 0xF2, 0xF3, 0xF4, 0x9B, 0x9A, 0xD6, 0xF8, 0x9D, 0x9C, 0x9E,
};

std::string standardSet()
{
    std::string text;
    // These 95 characters take cells 0 to 94, with the space in cell 0.
    for (int c = 0x20; c <= 0x7E; ++c)
        text.push_back(char(c));
    return text;
}

// Whether the interface language is a double-byte one, asked once a run.
bool doubleByteInterface()
{
    static const bool doubleByte = isDoubleByteLanguage(ULanguageInfo::getLanguage());
    return doubleByte;
}

}  // namespace

std::string UBitmapFont::characterSetText(const char* name)
{
    if (!name)
        return std::string();
    if (std::strcmp(name, "standard") == 0)
        return standardSet();
    if (std::strcmp(name, "capitals") == 0)
        return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (std::strcmp(name, "extended") == 0)
    {
        std::string text = standardSet();
        // The extended codes follow in cells 95 to 215. Where a code repeats, the constructor's
        // map keeps the later cell.
        for (uint8 code : kExtendedCodes)
            text.push_back(char(code));
        return text;
    }
    return name;
}

UBitmapFont* UBitmapFont::create(UBitmap* bitmap, const char* characterSet, int32 columns, int32 characterWidth)
{
    // The temporary string lives until the constructor returns, which is enough because the
    // characters are read into the map and the pointer is not kept.
    return new UBitmapFont(bitmap, characterSetText(characterSet).c_str(), columns, characterWidth);
}

CmObject* UBitmapFont::clone() const
{
    return new UBitmapFont(*this);
}

UBitmapFont::UBitmapFont(UBitmap* glyphs, const char* characterSet, int32 gridColumns, int32 characterWidth)
    : bitmap(glyphs)
{
    // The result is not needed here; the call settles the interface language no later than the
    // first font built by this constructor.
    doubleByteInterface();
    if (bitmap)
        bitmap->addRef();
    for (int32& cell : characterMap)
        cell = -1;
    const size_t length = characterSet ? std::strlen(characterSet) : 0;
    // Cells are indexed by the unsigned byte; a set too long for the cell
    // index, or no columns, gives no cells rather than a wrapped index.
    if (gridColumns > 0 && length <= size_t(kMaxCells))
    {
        columns = gridColumns;
        cellCount = int32(length);
        for (int32 i = 0; i < cellCount; ++i)
            characterMap[uint8(characterSet[i])] = i;
    }
    // Rounded up so that a partly filled last row counts: 95 characters in 16 columns give 6 rows,
    // and a bitmap 96 high then has cells 16 high.
    const int32 rows = columns > 0 ? (cellCount + columns - 1) / columns : 0;
    const int32 width = bitmap ? bitmap->getWidth() : 0;
    const int32 height = bitmap ? bitmap->getHeight() : 0;
    cellWidth = columns > 0 ? width / columns : 0;
    cellHeight = rows > 0 ? height / rows : 0;
    for (int32& advance : widths)
        advance = characterWidth >= 1 ? characterWidth : cellWidth;
    // Until setSize is called, glyphs are drawn at their original size.
    size = cellHeight;
    scaledCellWidth = cellWidth;
}

UBitmapFont::UBitmapFont(const UBitmapFont& other)
    : CmObject(other), cellWidth(other.cellWidth), cellHeight(other.cellHeight),
      scaledCellWidth(other.scaledCellWidth), size(other.size), bitmap(other.bitmap), columns(other.columns),
      cellCount(other.cellCount)
{
    if (bitmap)
        bitmap->addRef();
    std::memcpy(characterMap, other.characterMap, sizeof(characterMap));
    std::memcpy(widths, other.widths, sizeof(widths));
}

UBitmapFont::~UBitmapFont()
{
    if (fallbackFont)
        fallbackFont->release();
    if (bitmap)
        bitmap->release();
}

void UBitmapFont::setSize(int32 newSize)
{
    size = newSize;
    // The width keeps the cell's proportions: a cell 10 wide and 20 high at size 30 becomes 15
    // wide. Advances in the width table stay unscaled and are multiplied by this ratio when
    // measured or drawn.
    scaledCellWidth = cellHeight > 0 ? int32(float(size) * float(cellWidth) / float(cellHeight)) : 0;
}

void UBitmapFont::setCharWidth(uint8 character, int32 width)
{
    widths[character] = width;
}

void UBitmapFont::setCharWidthFactor(uint8 character, float factor)
{
    widths[character] = int32(float(cellWidth) * factor);
}

void UBitmapFont::setFallbackFont(const UFont* font)
{
    if (fallbackFont)
        fallbackFont->release();
    fallbackFont = font ? new UFont(*font) : nullptr;
}

int32 UBitmapFont::getStringWidth(const char* text)
{
    if (!text || cellWidth <= 0)
        return 0;
    int64 sum = 0;
    // The cast matters where char is signed: a byte above 0x7F would otherwise index before the
    // table.
    for (const char* c = text; *c; ++c)
        sum += widths[uint8(*c)];
    // Scaled once at the end: advances of 8, 6 and 8 sum to 22, and with a cell of 10 scaled to 15
    // the result is 33. The 64-bit sum leaves room for the product.
    return int32(sum * scaledCellWidth / cellWidth);
}

bool UBitmapFont::needsFallback(const char* text)
{
    if (!text)
        return false;
    const int32 language = ULanguageInfo::getLanguage();
    // One lead byte anywhere is enough to send the whole text to the fallback font.
    for (const char* c = text; *c; ++c)
        if (isDoubleByteLeadByte(language, uint8(*c)))
            return true;
    return false;
}

void UBitmapFont::drawString(const char* text, UDrawDevice* port, const URect& rect, int32 alignment, int32 margin,
                             int16 mode)
{
    // The scan of the text comes last, so it is skipped when the interface is not double-byte or
    // no fallback font is set.
    if (doubleByteInterface() && fallbackFont && needsFallback(text))
        drawStringWithFallback(text, port, rect, alignment, margin);
    else
        drawStringInRect(text, port, rect, alignment, margin, mode);
}

void UBitmapFont::drawStringAt(const char* text, UDrawDevice* port, const UPoint& topLeft, int16 mode)
{
    if (!text || !port || !bitmap || !hasCells() || cellWidth <= 0)
        return;
    URect clip;
    port->getClipRect(clip);
    // Starts with no width; the loop sets the right edge for each glyph and moves the rectangle
    // along, while its height stays the font's size.
    URect dest(topLeft.h, topLeft.v, topLeft.h, topLeft.v + size);
    for (const char* c = text; *c; ++c)
    {
        const int32 cell = characterMap[uint8(*c)];
        // A character outside the set leaves a gap of one scaled cell.
        if (cell < 0)
        {
            dest.offset(scaledCellWidth, 0);
            continue;
        }
        const int32 w = widths[uint8(*c)];
        const int32 advance = int32(int64(w) * scaledCellWidth / cellWidth);
        // Cells run row by row: with 16 columns, cell 35 lies in column 3 of row 2, both counted
        // from 0.
        const int32 left = (cell % columns) * cellWidth;
        const int32 top = (cell / columns) * cellHeight;
        dest.right = dest.left + advance;
        // A glyph outside the clip is not drawn but still advances, so the ones after it keep
        // their places.
        if (dest.intersects(clip))
            port->drawBitmapRect(bitmap, URect(left, top, left + w, top + cellHeight), dest, mode);
        dest.offset(advance, 0);
        dest.right = dest.left;
    }
}

void UBitmapFont::drawStringInRect(const char* text, UDrawDevice* port, const URect& rect, int32 alignment,
                                   int32 margin, int16 mode)
{
    if (!text || !port)
        return;
    // This bit asks for the multi-line layout. Its drawLine clears the bit before calling
    // drawString again; otherwise each line would start a new layout without end.
    if (alignment & 0x40)
    {
        const UFont system(0, 12, 0, 0, 1.0f);
        UFormatBitmapFont layout(this, text, rect, system);
        layout.draw(port, alignment);
        return;
    }
    const int32 w = getStringWidth(text);
    // Centred unless the low four bits say 1 for left or 2 for right. The margin counts only for
    // those two: in a rectangle from 0 to 100, text 40 wide with margin 5 starts at 30 centred, 5
    // left and 55 right.
    int32 x = rect.left + (rect.getWidth() - w) / 2;
    if ((alignment & 0x0F) == 1)
        x = rect.left + margin;
    else if ((alignment & 0x0F) == 2)
        x = rect.right - w - margin;
    // The same scheme vertically, where 0x10 is top and 0x20 is bottom, without a margin.
    int32 y = rect.top + (rect.getHeight() - size) / 2;
    if ((alignment & 0xF0) == 0x10)
        y = rect.top;
    else if ((alignment & 0xF0) == 0x20)
        y = rect.bottom - size;
    drawStringAt(text, port, UPoint(x, y), mode);
}

void UBitmapFont::drawStringWithFallback(const char* text, UDrawDevice* port, const URect& rect, int32 alignment,
                                         int32 margin)
{
    if (!port || !fallbackFont)
        return;
    port->setFont(*fallbackFont);
    if (alignment & 0x40)
    {
        UFormatString layout(text, rect, *fallbackFont);
        layout.draw(port, 0x11);
        return;
    }
    port->drawString(text, rect, alignment, margin);
}

// ---- the standard set -------------------------------------------------------

UBitmapStandardFont::UBitmapStandardFont(UBitmap* glyphs, int32 gridColumns)
    : UBitmapFont(glyphs, characterSetText("standard").c_str(), gridColumns, -1)
{
}

// ---- the layout -------------------------------------------------------------

UFormatBitmapFont::UFormatBitmapFont(UBitmapFont* font, const char* text, const URect& area, const UFont& baseFont)
    : UFormatString(area, baseFont), bitmapFont(font)
{
    // Called here rather than left to the base constructor, because during that one the overrides
    // below are not yet in effect and bitmapFont is not set.
    layout(text);
}

int32 UFormatBitmapFont::getTextWidth(const char* line)
{
    return bitmapFont ? bitmapFont->getStringWidth(line) : 0;
}

void UFormatBitmapFont::getTextRect(const char* line, URect& lineRect)
{
    // Every line is as high as the font's size, whatever characters it holds.
    lineRect = URect(0, 0, getTextWidth(line), bitmapFont ? bitmapFont->getSize() : 0);
}

void UFormatBitmapFont::drawLine(UDrawDevice* port, const char* line, const URect& lineRect, int32 alignment,
                                 int32 margin)
{
    // Goes through drawString rather than straight to the glyphs, so each line can still choose
    // the fallback font.
    if (bitmapFont)
        bitmapFont->drawString(line, port, lineRect, alignment & ~0x40, margin, 4);
}
