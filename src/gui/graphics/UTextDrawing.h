#pragma once
#include "core/FTypes.h"
#include "gui/graphics/FTypesGeometry.h"
#include "gui/graphics/UFont.h"

namespace tw::platform {
class DrawContext;
}

// Drawing and measuring one-line texts in a font on a draw device's context.
// Texts are 8-bit C strings in the application's encoding (Mac Roman, or
// Shift-JIS X0213 while the application language is Japanese); symbol fonts
// (UFont::kSymbolFont) map each byte b to the unit 0xF000 + b. A text that
// does not convert is neither drawn nor measured (width 0). A draw device
// calls these after its own prepare step: measuring needs no context, drawing
// does (null context: nothing drawn). The context is the device's flipped
// (v-down) context; antialias is the value the device's state cache holds,
// put back afterwards. Main thread only: one shared conversion buffer.
class UTextDrawing
{
public:
    // Width in pixels of the text in the font; 0 for null, empty or
    // unconvertible text or when the font has no layout. Never negative.
    static int32 getStringWidth(tw::platform::DrawContext* context, UFont& font, const char* text, bool antialias);
    // The same with the font's layout in hand (UFont::createTextLayout), for
    // measuring many texts in one font: the layout stays valid only until
    // the next layout is made.
    static int32 getStringWidth(tw::platform::TextLayout& layout, const UFont& font, const char* text);
    // Draws the text with its baseline origin at (h, v); no opaque erase
    // (the device erases getOpaqueRect with its brush first for mode 1).
    static void drawStringAt(tw::platform::DrawContext* context, UFont& font, const char* text, int32 h, int32 v,
                             bool antialias);
    // Pixel metrics of the font at its size (all 0 without metrics).
    static void getFontMetrics(UFont& font, UFontInfo& metrics);
    // The box an opaque text erases: ascent + 1 above to descent + 1 below
    // the baseline, width wide, at (h, v).
    static FTypes::Rect getOpaqueRect(int32 h, int32 v, int32 width, const UFontInfo& metrics);
    // Baseline origin of a text of the width aligned in rect: align & 0x0F
    // 1 left, 2 right, else centred; align & 0xF0 0x10 top, 0x20 bottom,
    // else centred; margin from the left or right edge.
    static FTypes::Point getStringPosition(const FTypes::Rect& rect, int32 align, int32 margin, int32 width,
                                           const UFontInfo& metrics);

    // The text as UTF-16 in the shared buffer (valid until the next call);
    // false for a null text, an unconvertible one or no memory.
    static bool convertText(const UFont& font, const char* text, const char16_t*& units, int32& count);
    // Frees the conversion buffer (at exit).
    static void disposeConverter();
};
