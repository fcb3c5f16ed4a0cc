// Feeds arbitrary bytes to the bitmap font's character-set reader: the first
// byte gives the columns, the rest (up to a zero byte) the set; the font
// measures and draws the set's own text into an offscreen, wrapped and not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/bitmaps/UBitmapFont.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UOffscreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (size_t(1) << 17))
        return 0;
    const int32 columns = int32(int8_t(data[0]));
    const std::string set(reinterpret_cast<const char*>(data + 1), size - 1);
    auto* glyphs = new UDIBitmap(FTypes::Point(64, 32), 32);
    UBitmapFont* font = UBitmapFont::create(glyphs, set.c_str(), columns, data[0] & 3);
    // A named set ("standard", "capitals", "extended") stands for its
    // characters: the first of them has the first cell.
    const std::string cells = UBitmapFont::characterSetText(set.c_str());
    if (font->hasCells() && !cells.empty() && font->getCell(uint8(cells[0])) < 0)
        __builtin_trap();
    font->getStringWidth(set.c_str());
    auto* target = new UDIBitmap(FTypes::Point(40, 40), 32);
    auto* offscreen = new UOffscreen(target);
    font->drawString(set.c_str(), offscreen, URect(0, 0, 40, 40), 0x11, 2, 4);
    font->setSize(int32(data[0]) % 64);
    font->drawString(set.c_str(), offscreen, URect(0, 0, 40, 40), 0x40, 0, 4);
    offscreen->release();
    target->release();
    font->release();
    glyphs->release();
    return 0;
}
