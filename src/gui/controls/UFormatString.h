#pragma once
#include <string>
#include <vector>

#include "core/FString.h"
#include "core/FTypes.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/URect.h"

class UDrawDevice;

// The framework's text layout for plain texts: a text broken into lines that
// fit a width (at newline characters, then between words; a word wider than
// the width is cut between characters), measured in a font without a device.
// The object form fits a text into a rectangle and draws it line by line
// through three operations a subclass may replace: a line's width, a line's
// rectangle, and drawing one line. Main thread (the fonts' text engine).
// TODO: the text-fitting work of the layout, buttons and text controls adds
// abbreviation (today in UTextDisplay::abbreviate), styled runs, tabs and the
// double-byte rules.
class UFormatString
{
public:
    UFormatString(const char* text, const URect& rect, const UFont& font);
    virtual ~UFormatString();
    UFormatString(const UFormatString&) = delete;
    UFormatString& operator=(const UFormatString&) = delete;

    // Lays the lines out in the rectangle (vertically by the alignment's
    // 0x10 top, 0x20 bottom, else centred) and draws each with its
    // horizontal alignment.
    void draw(UDrawDevice* port, int32 alignment);
    // The text broken into lines that fit the rectangle's width.
    std::vector<std::string> getLines();

    virtual int32 getLineWidth(const char* line);
    // (0, 0, width, height) of one line.
    virtual void getLineRect(const char* line, URect& rect);
    virtual void drawLine(const char* line, UDrawDevice* port, const URect& rect, int32 alignment, int32 margin);

    const URect& getRect() const { return rect; }
    const UFont& getFont() const { return font; }

    // The lines of the text laid out in width pixels (at least one line, ""
    // for an empty text); a width of 0 or less keeps only the newline breaks.
    static std::vector<std::string> breakLines(const char* text, int32 width, const UFont& font);
    // The height of one line of the font: ascent + descent + leading.
    static int32 lineHeight(const UFont& font);
    // The line count times the line height of the text laid out in width.
    static int32 measureHeight(const char* text, int32 width, const UFont& font);

protected:
    FString text;
    URect rect;
    UFont font;
};
