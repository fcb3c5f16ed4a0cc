#include "gui/controls/UFormatString.h"

#include <functional>
#include <string>

#include "gui/graphics/UDrawDevice.h"
#include "gui/views/ULanguageInfo.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr const char* kTabAsSpaces = "     ";
// Lines are drawn this far in from the rectangle's side.
constexpr int32 kLineMargin = 1;

// Where the break state machine stands after a line: the line ended for lack
// of width, at a CR, at an LF, or at a completed pair (CR LF or LF CR).
enum class BreakState
{
    None,
    AfterCr,
    AfterLf,
    AfterPair,
};

// The line break at pos (CR or LF, or in double-byte mode the escapes \r and
// \n); 0 when there is none there. length is set to the bytes it takes.
char formatBreakAt(const std::string& text, size_t pos, bool escapes, size_t& length)
{
    length = 1;
    if (pos >= text.size())
        return 0;
    const char c = text[pos];
    if (c == kCarriageReturn || c == kLineFeed)
        return c;
    if (escapes && c == '\\' && pos + 1 < text.size())
    {
        length = 2;
        if (text[pos + 1] == 'n')
            return kLineFeed;
        if (text[pos + 1] == 'r')
            return kCarriageReturn;
    }
    return 0;
}

// Consumes the breaks that follow a line, adding an empty line for every
// break beyond the first; answers where the next line starts.
size_t consumeFormatBreaks(const std::string& text, size_t pos, BreakState state, bool escapes,
                           const std::function<void()>& addEmptyLine)
{
    while (true)
    {
        size_t length = 1;
        const char c = formatBreakAt(text, pos, escapes, length);
        if (c == 0)
            return pos;
        switch (state)
        {
        case BreakState::None:
            state = c == kCarriageReturn ? BreakState::AfterCr : BreakState::AfterLf;
            break;
        case BreakState::AfterCr:
            if (c == kCarriageReturn)
                addEmptyLine();
            else
                state = BreakState::AfterPair;
            break;
        case BreakState::AfterLf:
            if (c == kLineFeed)
                addEmptyLine();
            else
                state = BreakState::AfterPair;
            break;
        case BreakState::AfterPair:
            addEmptyLine();
            state = c == kCarriageReturn ? BreakState::AfterCr : BreakState::AfterLf;
            break;
        }
        pos += length;
    }
}

bool isFormatSeparator(char c)
{
    return c == ' ' || c == '\t' || c == kCarriageReturn || c == kLineFeed;
}

using TextWidth = std::function<int32(const char*)>;

// The text shortened with "...", or unchanged; see UFormatString::truncate.
bool truncateFormatText(FString& text, int32 width, int32 mode, const TextWidth& widthOf)
{
    const int32 language = ULanguageInfo::getLanguage();
    const int32 count = doubleByteCharCount(language, text.text());
    if (count < 8)
        return false;
    if (widthOf(text.text()) <= width)
        return true;
    // Characters as the language counts them; nothing outside the text.
    auto chars = [&](int32 first, int32 number) {
        FString part;
        if (first >= 0 && first < count && number != 0)
            doubleByteSubString(language, text.text(), first, number, part);
        return std::string(part.text());
    };
    auto tryCandidate = [&](const std::string& candidate) {
        if (widthOf(candidate.c_str()) >= width)
            return false;
        text = candidate.c_str();
        return true;
    };
    if (mode == UFormatString::kTruncateMiddle)
    {
        const int32 half = count / 2;
        for (int32 i = 2; i < count; ++i)
        {
            const std::string head = half - i > 0 ? chars(0, half - i) : std::string();
            if (tryCandidate(head + "..." + chars(half + i, -1)))
                return true;
        }
    }
    else if (mode == UFormatString::kTruncateEnd)
    {
        for (int32 n = count - 5; n >= 3; --n)
            if (tryCandidate(chars(0, n) + "..." + chars(count - 2, 2)))
                return true;
    }
    return true;
}

}  // namespace

UFormatString::UFormatString(const char* text, const URect& area, const UFont& textFont, int32 flags)
    : font(textFont), rect(area), layoutFlags(flags)
{
    layout(text);
}

UFormatString::UFormatString(const URect& area, const UFont& textFont, int32 flags)
    : font(textFont), rect(area), layoutFlags(flags)
{
}

UFormatString::~UFormatString() = default;

int32 UFormatString::getTextWidth(const char* text)
{
    return UFont::getStringWidth(font, text);
}

void UFormatString::getTextRect(const char* text, URect& out)
{
    FTypes::Rect measured;
    UFont::getStringRect(font, text, measured);
    out = URect(measured.left, measured.top, measured.right, measured.bottom);
}

void UFormatString::drawLine(UDrawDevice* port, const char* text, const URect& lineRect, int32 alignment,
                             int32 margin)
{
    port->drawString(text, lineRect, alignment, margin);
}

void UFormatString::layout(const char* text)
{
    lines.clear();
    lineHeight = 0;
    if (!text)
        return;
    const std::string source(text);
    const int32 width = rect.right - rect.left;
    const int32 language = ULanguageInfo::getLanguage();
    if (isDoubleByteLanguage(language))
        layoutDoubleByte(source, width, 2, language);
    else
        // Lines that must fit as drawn leave room for the drawing margin.
        layoutSingleByte(source, layoutFlags & kBreakLongWords ? width - kLineMargin : width, 1);
}

void UFormatString::emitLine(const std::string& text, size_t start, size_t end, int32 leading)
{
    if (start >= end)
        return;
    std::string line;
    size_t pos = start;
    for (; pos < end && text[pos] == '\t'; ++pos)
        line += kTabAsSpaces;
    line.append(text, pos, end - pos);
    if (lineHeight == 0)
    {
        URect measured;
        getTextRect(line.c_str(), measured);
        lineHeight = measured.getHeight() + leading;
    }
    lines.push_back(std::move(line));
}

void UFormatString::layoutSingleByte(const std::string& text, int32 width, int32 leading)
{
    auto addEmpty = [this] { lines.emplace_back(); };
    // The collected line is measured as the sum of its words and separators,
    // each measured once, so a long line costs as much as its words. Lines
    // that must fit as drawn (kBreakLongWords) are measured whole, as they
    // are drawn: the sum of the parts can come out a few pixels short.
    const bool asDrawn = (layoutFlags & kBreakLongWords) != 0;
    const int32 spaceWidth = getTextWidth(" ");
    const int32 tabWidth = getTextWidth(kTabAsSpaces);
    size_t lineStart = 0;
    while (lineStart < text.size())
    {
        int32 collected = 0;
        size_t wordStart = lineStart;
        size_t lastFit = std::string::npos;
        size_t pos = lineStart;
        while (true)
        {
            const char c = pos < text.size() ? text[pos] : 0;
            if (c != 0 && !isFormatSeparator(c))
            {
                ++pos;
                continue;
            }
            int32 wordWidth = 0;
            if (pos > wordStart)
                wordWidth = getTextWidth(text.substr(wordStart, pos - wordStart).c_str());
            collected += wordWidth;
            if (asDrawn && pos > lineStart)
                collected = measureLine(text, lineStart, pos);
            // A separator at the line's very start always fits, so every line
            // holds something and the layout moves on.
            if (collected > width && pos > lineStart)
            {
                // Back to the last separator that still fitted, else this one
                // (a word wider than the line stays whole unless asked to break).
                if (lastFit == std::string::npos && asDrawn && pos > wordStart)
                {
                    const size_t cut = breakInWord(text, lineStart, wordStart, pos, width);
                    if (cut < pos)
                    {
                        emitLine(text, lineStart, cut, leading);
                        lineStart = cut;
                        break;
                    }
                }
                const size_t end = lastFit != std::string::npos ? lastFit : pos;
                emitLine(text, lineStart, end, leading);
                size_t next = end;
                while (next < text.size() && text[next] == ' ')
                    ++next;
                lineStart = consumeFormatBreaks(text, next, BreakState::None, false, addEmpty);
                break;
            }
            if (c == 0)
            {
                emitLine(text, lineStart, pos, leading);
                return;
            }
            if (c == kCarriageReturn || c == kLineFeed)
            {
                emitLine(text, lineStart, pos, leading);
                lineStart = consumeFormatBreaks(text, pos + 1,
                                                c == kCarriageReturn ? BreakState::AfterCr : BreakState::AfterLf,
                                                false, addEmpty);
                break;
            }
            collected += c == '\t' ? tabWidth : spaceWidth;
            if (pos > lineStart)
                lastFit = pos;
            ++pos;
            wordStart = pos;
        }
    }
}

int32 UFormatString::measureLine(const std::string& text, size_t start, size_t end)
{
    std::string line;
    for (size_t pos = start; pos < end; ++pos)
        if (text[pos] == '\t')
            line += kTabAsSpaces;
        else
            line += text[pos];
    return getTextWidth(line.c_str());
}

size_t UFormatString::breakInWord(const std::string& text, size_t lineStart, size_t wordStart, size_t wordEnd,
                                  int32 width)
{
    // The longest head of the word that fits, found by halving: a long path
    // costs a few measurements per line, not one per character.
    size_t fits = 0;
    size_t tooLong = wordEnd - wordStart;
    while (tooLong - fits > 1)
    {
        const size_t middle = fits + (tooLong - fits) / 2;
        if (measureLine(text, lineStart, wordStart + middle) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    // A line holds at least one character, so the layout moves on.
    if (fits == 0 && wordStart == lineStart)
        fits = 1;
    return wordStart + fits;
}

void UFormatString::layoutDoubleByte(const std::string& text, int32 width, int32 leading, int32 language)
{
    auto addEmpty = [this] { lines.emplace_back(); };
    size_t lineStart = 0;
    // The collected characters' widths, each character measured once.
    int32 collected = 0;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t breakLength = 1;
        const char breakChar = formatBreakAt(text, pos, true, breakLength);
        if (breakChar != 0)
        {
            emitLine(text, lineStart, pos, leading);
            lineStart = consumeFormatBreaks(text, pos + breakLength,
                                            breakChar == kCarriageReturn ? BreakState::AfterCr : BreakState::AfterLf,
                                            true, addEmpty);
            pos = lineStart;
            collected = 0;
            continue;
        }
        const bool pair = isDoubleByteLeadByte(language, uint8(text[pos])) && pos + 1 < text.size();
        const size_t length = pair ? 2 : 1;
        const int32 charWidth = getTextWidth(text.substr(pos, length).c_str());
        // A character that alone is wider than the line still gets a line.
        if (pos > lineStart && collected + charWidth > width)
        {
            emitLine(text, lineStart, pos, leading);
            lineStart = pos;
            collected = 0;
            continue;
        }
        collected += charWidth;
        pos += length;
    }
    emitLine(text, lineStart, pos, leading);
}

int32 UFormatString::getMaxWidth()
{
    int32 widest = 0;
    for (const std::string& line : lines)
        if (!line.empty())
            widest = std::max(widest, getTextWidth(line.c_str()));
    return widest;
}

void UFormatString::draw(UDrawDevice* port, int32 flags)
{
    if (!port)
        return;
    flags &= 0xFFFF;
    int32 alignment = flags & kAlignmentBits;
    if (alignment == 3)
        alignment = 0;
    // Lines that the port's clip leaves no pixel of need no drawing; the
    // lines themselves are not clipped.
    URect clip;
    port->getClipRect(clip);
    auto shows = [&clip](const URect& lineRect) {
        return clip.isEmpty() || (lineRect.bottom > clip.top && lineRect.top < clip.bottom);
    };
    if (flags & kFromBottom)
    {
        URect lineRect(rect.left, rect.bottom - lineHeight, rect.right, rect.bottom);
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        {
            if (!line->empty() && shows(lineRect))
                drawLine(port, line->c_str(), lineRect, alignment, kLineMargin);
            lineRect.offset(0, -lineHeight);
        }
        return;
    }
    URect lineRect(rect.left, rect.top, rect.right, rect.top + lineHeight);
    if ((flags & ~kAlignmentBits) == 0 && getTextHeight() < rect.getHeight())
        lineRect.offset(0, (rect.getHeight() - getTextHeight()) / 2);
    for (const std::string& line : lines)
    {
        if (!line.empty() && shows(lineRect))
            drawLine(port, line.c_str(), lineRect, alignment, kLineMargin);
        lineRect.offset(0, lineHeight);
    }
}

bool UFormatString::measure(const char* text, const UFont& font, UPoint& size)
{
    UFormatString layout(text, URect(0, 0, 100000, 10), font);
    size = UPoint(layout.getMaxWidth(), layout.getTextHeight());
    return size.h != 0 && size.v != 0;
}

int32 UFormatString::measureHeight(const char* text, int32 width, const UFont& font, int32 flags)
{
    UFormatString layout(text, URect(0, 0, width, 10), font, flags);
    return layout.getTextHeight();
}

int32 UFormatString::drawText(UDrawDevice* port, const char* text, const URect& rect, const UFont& font, int32 flags)
{
    UFormatString layout(text, rect, font, flags);
    layout.draw(port, flags);
    return layout.getTextHeight();
}

bool UFormatString::truncate(UDrawDevice* port, FString& text, const URect& rect, int32 mode)
{
    if (!port)
        return false;
    return truncateFormatText(text, rect.getWidth(), mode,
                              [port](const char* candidate) { return int32(port->getStringWidth(candidate)); });
}

bool UFormatString::truncate(const UFont& font, FString& text, int32 width, int32 mode)
{
    return truncateFormatText(text, width, mode,
                              [&font](const char* candidate) { return UFont::getStringWidth(font, candidate); });
}
