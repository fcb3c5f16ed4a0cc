#pragma once
#include <string>
#include <vector>

#include "core/FString.h"
#include "core/FTypes.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class UDrawDevice;

// The framework's text layout for plain texts: a text laid out in lines that
// fit the width of a rectangle, measured, and drawn with an alignment; and the
// framework's way of shortening a one-line text with "..." to fit a width.
//
// Lines break between words at spaces and tabs (a word wider than the width
// stays whole on its own line, unless the layout flag kBreakLongWords asks
// that it be broken where the width ends), at CR, LF, CR LF and LF CR; every
// further break in a row adds an empty line. In a double-byte application language
// lines break between characters (a lead byte keeps its trail byte), and the
// escapes \n and \r break lines too. A tab counts as five spaces when
// measured; tabs at the start of a line are written as five spaces each. A
// line is measured as the sum of its words, separators (or characters) each
// measured once, so the layout's cost grows with the text's length (with
// kBreakLongWords, lines are measured whole, as they are drawn).
//
// It lives on the stack or inside its user. A subclass that measures and
// draws otherwise (bitmap fonts) replaces getTextWidth, getTextRect and
// drawLine. Main thread (the fonts' text engine).
class UFormatString
{
public:
    // Flags of draw: bits 0 and 1 the horizontal alignment (1 left, 2 right,
    // 0 and 3 centred); 0x20 lines from the bottom up; any other flag bit
    // puts the text at the top, none centres it vertically.
    static constexpr int32 kAlignmentBits = 0x03;
    static constexpr int32 kFromBottom = 0x20;
    // Modes of truncate: 0 the end goes (the last two characters stay),
    // 1 the middle goes.
    static constexpr int32 kTruncateEnd = 0;
    static constexpr int32 kTruncateMiddle = 1;
    // A layout flag, above the 16 bits of draw's flags (drawText takes both
    // in one word): every line fits the width as it is drawn (measured
    // whole, its drawing margin left free), and a word wider than that is
    // broken into pieces that fit, each filling its line (a message that
    // names a long path).
    static constexpr int32 kBreakLongWords = 0x10000;

    UFormatString(const char* text, const URect& rect, const UFont& font, int32 layoutFlags = 0);
    virtual ~UFormatString();
    UFormatString(const UFormatString&) = delete;
    UFormatString& operator=(const UFormatString&) = delete;

    // Replaces the lines by the layout of the text in the rectangle's width.
    void layout(const char* text);

    // Draws the lines into the rectangle; nothing is clipped.
    virtual void draw(UDrawDevice* port, int32 flags);
    virtual int32 getTextWidth(const char* text);
    virtual void getTextRect(const char* text, URect& rect);
    // One line into its line rectangle, with the port's drawString.
    virtual void drawLine(UDrawDevice* port, const char* text, const URect& lineRect, int32 alignment, int32 margin);

    // The widest non-empty line; 0 when there is none.
    int32 getMaxWidth();
    int32 getLineCount() const { return int32(lines.size()); }
    const std::string& getLine(int32 index) const { return lines[size_t(index)]; }
    // 0 until a non-empty line has been measured.
    int32 getLineHeight() const { return lineHeight; }
    int32 getTextHeight() const { return lineHeight * getLineCount(); }
    const URect& getRect() const { return rect; }
    const UFont& getFont() const { return font; }

    // The size of the text broken only at its explicit line breaks; true
    // when both width and height are non-zero.
    static bool measure(const char* text, const UFont& font, UPoint& size);
    // The height of the text laid out in width pixels (with the layout flags).
    static int32 measureHeight(const char* text, int32 width, const UFont& font, int32 layoutFlags = 0);
    // Lays the text out in the rectangle (with the layout flags among the
    // flags), draws it and answers its height.
    static int32 drawText(UDrawDevice* port, const char* text, const URect& rect, const UFont& font, int32 flags);
    // Shortens the text in place with "..." until it is narrower than the
    // rectangle, measured in the port's current font. A text of fewer than
    // 8 characters stays and answers false; otherwise true, also when it
    // already fits or no cut makes it fit (then it stays too).
    static bool truncate(UDrawDevice* port, FString& text, const URect& rect, int32 mode);
    // The same, measured in a font without a port.
    static bool truncate(const UFont& font, FString& text, int32 width, int32 mode);

protected:
    // No lines yet: a subclass that measures otherwise lays the text out
    // itself once it is built.
    UFormatString(const URect& rect, const UFont& font, int32 layoutFlags = 0);

private:
    void layoutSingleByte(const std::string& text, int32 width, int32 leading);
    void layoutDoubleByte(const std::string& text, int32 width, int32 leading, int32 language);
    void emitLine(const std::string& text, size_t start, size_t end, int32 leading);
    // The width of the text's range drawn as one line, tabs as five spaces.
    int32 measureLine(const std::string& text, size_t start, size_t end);
    // Where a line that starts at lineStart must end inside the word at
    // [wordStart, wordEnd) that does not fit: after the most of it that fits
    // with the line's start, at least one character.
    size_t breakInWord(const std::string& text, size_t lineStart, size_t wordStart, size_t wordEnd, int32 width);

    std::vector<std::string> lines;
    int32 lineHeight = 0;
    UFont font;
    URect rect;
    int32 layoutFlags = 0;
};
