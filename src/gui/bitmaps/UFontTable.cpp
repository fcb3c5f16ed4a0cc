#include "gui/bitmaps/UFontTable.h"

#include <strings.h>

#include <string>

#include "gui/graphics/UFont.h"
#include "platform/draw/TextEngine.h"

namespace {

const char* const tableFaces[2] = {"Lucida Grande", "Osaka"};

}  // namespace

UFontTable* UFontTable::instance()
{
    static UFontTable* table = new UFontTable;
    return table;
}

UFontTable::UFontTable() : fonts{nullptr, nullptr}
{
    resolveFonts();
}

UFontTable::~UFontTable()
{
    for (UFont* font : fonts)
        if (font)
            font->release();
}

void UFontTable::resolveFonts()
{
    tw::platform::TextEngine& engine = tw::platform::textEngine();
    for (int i = 0; i < 2; ++i)
    {
        if (fonts[i])
            fonts[i]->release();
        fonts[i] = new UFont(int(engine.findFont(tableFaces[i])), tableFaces[i], 12, 0, 0, 1.0f);
    }
}

UFont* UFontTable::findFont(const char* name)
{
    if (!name)
        return nullptr;
    for (UFont* font : fonts)
        if (strcasecmp(font->getName(), name) == 0)
            return font;
    return nullptr;
}

UFont* UFontTable::getDefaultFont()
{
    return fonts[0];
}
