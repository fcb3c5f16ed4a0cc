#include "gui/controls/UFormatString.h"

#include <functional>
#include <string>

#include "gui/graphics/UDrawDevice.h"

namespace {

using LineWidth = std::function<int32(const std::string&)>;

// Breaks one paragraph (no newline inside) into lines of at most width.
void breakParagraph(const std::string& paragraph, int32 width, const LineWidth& widthOf,
                    std::vector<std::string>& lines)
{
    if (width <= 0 || widthOf(paragraph) <= width)
    {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    size_t pos = 0;
    while (pos < paragraph.size())
    {
        size_t wordEnd = paragraph.find(' ', pos);
        if (wordEnd == std::string::npos)
            wordEnd = paragraph.size();
        const std::string word = paragraph.substr(pos, wordEnd - pos);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (widthOf(candidate) <= width)
            line = candidate;
        else
        {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            // A word wider than the line is cut between characters.
            std::string rest = word;
            while (!rest.empty() && widthOf(rest) > width)
            {
                size_t fit = 1;
                while (fit < rest.size() && widthOf(rest.substr(0, fit + 1)) <= width)
                    ++fit;
                lines.push_back(rest.substr(0, fit));
                rest.erase(0, fit);
            }
            line = rest;
        }
        pos = wordEnd + 1;
    }
    lines.push_back(line);
}

// The text's paragraphs (split at newlines) broken into lines.
std::vector<std::string> breakText(const char* text, int32 width, const LineWidth& widthOf)
{
    std::vector<std::string> lines;
    const std::string all = text ? text : "";
    size_t start = 0;
    while (true)
    {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
        {
            breakParagraph(all.substr(start), width, widthOf, lines);
            break;
        }
        breakParagraph(all.substr(start, end - start), width, widthOf, lines);
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> UFormatString::breakLines(const char* text, int32 width, const UFont& font)
{
    return breakText(text, width, [&font](const std::string& line) { return UFont::getStringWidth(font, line.c_str()); });
}

int32 UFormatString::lineHeight(const UFont& font)
{
    UFontInfo info;
    UFont::getFontMetrics(font, info);
    return info.ascent + info.descent + info.leading;
}

int32 UFormatString::measureHeight(const char* text, int32 width, const UFont& font)
{
    return int32(breakLines(text, width, font).size()) * lineHeight(font);
}

// ---- the object form ----------------------------------------------------------

UFormatString::UFormatString(const char* formatted, const URect& area, const UFont& textFont)
    : text(formatted ? formatted : ""), rect(area), font(textFont)
{
}

UFormatString::~UFormatString() = default;

std::vector<std::string> UFormatString::getLines()
{
    return breakText(text.text(), rect.getWidth(),
                     [this](const std::string& line) { return getLineWidth(line.c_str()); });
}

int32 UFormatString::getLineWidth(const char* line)
{
    return UFont::getStringWidth(font, line);
}

void UFormatString::getLineRect(const char* line, URect& lineRect)
{
    lineRect = URect(0, 0, getLineWidth(line), lineHeight(font));
}

void UFormatString::drawLine(const char* line, UDrawDevice* port, const URect& lineRect, int32 alignment, int32 margin)
{
    port->setFont(font);
    port->drawString(line, lineRect, alignment, margin);
}

void UFormatString::draw(UDrawDevice* port, int32 alignment)
{
    if (!port)
        return;
    const std::vector<std::string> lines = getLines();
    std::vector<int32> heights;
    int32 total = 0;
    for (const std::string& line : lines)
    {
        URect lineRect;
        getLineRect(line.c_str(), lineRect);
        heights.push_back(lineRect.getHeight());
        total += lineRect.getHeight();
    }
    int32 y = rect.top + (rect.getHeight() - total) / 2;
    // The vertical bits, whatever else (word wrap) the word holds.
    if ((alignment & 0x30) == 0x10)
        y = rect.top;
    else if ((alignment & 0x30) == 0x20)
        y = rect.bottom - total;
    // Each line at its own top, with the horizontal part of the alignment.
    const int32 lineAlignment = (alignment & 0x0F) | 0x10;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        drawLine(lines[i].c_str(), port, URect(rect.left, y, rect.right, y + heights[i]), lineAlignment, 0);
        y += heights[i];
    }
}
