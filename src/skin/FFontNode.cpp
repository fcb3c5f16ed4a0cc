#include "skin/FFontNode.h"

#include <string>
#include <vector>

#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/UFont.h"

namespace {

// The entries of a comma-separated list, trimmed, empty ones skipped.
std::vector<std::string> faceEntries(const char* list)
{
    std::vector<std::string> entries;
    std::string current;
    auto flush = [&]() {
        const size_t first = current.find_first_not_of(" \t");
        const size_t last = current.find_last_not_of(" \t");
        if (first != std::string::npos)
            entries.push_back(current.substr(first, last - first + 1));
        current.clear();
    };
    for (const char* p = list; p && *p; ++p)
    {
        if (*p == ',')
            flush();
        else
            current += *p;
    }
    flush();
    return entries;
}

}  // namespace

void FFontNode::setFont(const UFont& font)
{
    face = font.getName();
    size = font.getSize();
    style = font.getStyle();
    mode = font.getMode();
    color = font.getColor();
}

bool FFontNode::getFamilyFont(UFont& font) const
{
    for (const std::string& entry : faceEntries(face.text()))
    {
        const int32 family = UFont::getFamilyIndex(entry.c_str());
        if (family < 0)
            continue;
        font = UFont(family, size, style, int16(mode), 1.0f);
        font.setColor(color);
        return true;
    }
    return false;
}

bool FFontNode::getTableFont(UFont& font) const
{
    for (const std::string& entry : faceEntries(face.text()))
    {
        const UFont* tableFont = UFontTable::instance()->findFont(entry.c_str());
        if (!tableFont)
            continue;
        font = *tableFont;
        font.setSize(size);
        font.setStyle(style);
        font.setMode(int16(mode));
        font.setColor(color);
        return true;
    }
    return false;
}
