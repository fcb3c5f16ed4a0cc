#include "gui/controls/UFormatString.h"

#include <string>

#include "gui/graphics/UFont.h"

namespace {

int32 widthOf(const UFont& font, const std::string& text)
{
    return UFont::getStringWidth(font, text.c_str());
}

// Breaks one paragraph (no newline inside) into lines of at most width.
void breakParagraph(const std::string& paragraph, int32 width, const UFont& font, std::vector<std::string>& lines)
{
    if (width <= 0 || widthOf(font, paragraph) <= width)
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
        if (widthOf(font, candidate) <= width)
            line = candidate;
        else
        {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            // A word wider than the line is cut between characters.
            std::string rest = word;
            while (!rest.empty() && widthOf(font, rest) > width)
            {
                size_t fit = 1;
                while (fit < rest.size() && widthOf(font, rest.substr(0, fit + 1)) <= width)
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

}  // namespace

std::vector<std::string> UFormatString::breakLines(const char* text, int32 width, const UFont& font)
{
    std::vector<std::string> lines;
    const std::string all = text ? text : "";
    size_t start = 0;
    while (true)
    {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
        {
            breakParagraph(all.substr(start), width, font, lines);
            break;
        }
        breakParagraph(all.substr(start, end - start), width, font, lines);
        start = end + 1;
    }
    return lines;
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
