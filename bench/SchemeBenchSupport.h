#pragma once
// The headless window system with the display's text engine, and a default
// scheme of the platform's colours and fonts on top of it, for the
// benchmarks of windows of controls. Free of GLib, so that sources using our
// own GTree (whose name GLib also takes) can include it.
#include <cstdlib>

#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "platform/draw/TextEngine.h"
#include "platform/window/WindowSystem.h"

namespace tw::bench {

// The headless window system, with labels in the faces of the display as
// on X11.
struct HeadlessWithDisplayText
{
    HeadlessWithDisplayText()
    {
        setenv("TONEWRIGHT_PLATFORM", "headless", 1);
        tw::platform::HeadlessWindowing::reset();
        ATSUITextLayout::destroyCache();
        tw::platform::selectTextEngine(tw::platform::TextEngineKind::Pango);
        UFontTable::instance()->resolveFonts();
        UFont::initFamilyTables();
    }
};

// The headless window system with the display's text engine and a default
// scheme of the platform's colours and fonts.
struct SchemeInstalled : HeadlessWithDisplayText
{
    SchemeInstalled()
    {
        scheme = new UScheme;
        scheme->loadColors();
        scheme->loadFonts();
        UScheme::setDefaultScheme(scheme);
    }
    ~SchemeInstalled()
    {
        UScheme::setDefaultScheme(nullptr);
        scheme->release();
    }
    SchemeInstalled(const SchemeInstalled&) = delete;
    SchemeInstalled& operator=(const SchemeInstalled&) = delete;
    UScheme* scheme = nullptr;
};

}  // namespace tw::bench
