/*
 * Routes font queries to the installed service or, while none is set, to an adapter that asks the
 * process's text engine afresh on each call and converts its font references to int32 and back.
 */
#include "gui/bitmaps/UFontService.h"

#include "platform/draw/TextEngine.h"

namespace {

// The fonts of the process's text engine, whichever it is at each call.
class TextEngineFontService : public UFontService
{
public:
    bool activateFolder(const char* path) override { return tw::platform::textEngine().activateFontFolder(path); }
    std::vector<int32> listFonts() override
    {
        std::vector<int32> fonts;
        for (tw::platform::FontRef font : tw::platform::textEngine().listFonts())
            fonts.push_back(int32(font));
        return fonts;
    }
    // The wish for a Japanese name is not used; the engine's one name is returned either way.
    std::string fontName(int32 font, bool) override
    {
        return tw::platform::textEngine().fontName(tw::platform::FontRef(font));
    }
    int32 nearestFont(const char* name) override { return int32(tw::platform::textEngine().findFont(name)); }
};

UFontService* installedService = nullptr;

}  // namespace

UFontService& UFontService::get()
{
    static TextEngineFontService engineService;
    return installedService ? *installedService : engineService;
}

void UFontService::set(UFontService* service)
{
    installedService = service;
}
