#pragma once
#include "core/FTypes.h"

class UFont;

// The application font table: the faces the application offers by name
// ("Lucida Grande", the default, and "Osaka"), each a UFont resolved through
// the text engine. instance() makes it on first use. Main thread only.
// TODO: the bitmaps issue completes the table (skin fonts, bitmap fonts).
class UFontTable
{
public:
    static UFontTable* instance();
    // The table's font of that name (any case), or null.
    UFont* findFont(const char* name);
    // The font whose face serves fonts without a face of their own.
    UFont* getDefaultFont();
    // Resolves the faces again (after a text-engine change).
    void resolveFonts();

private:
    UFontTable();
    ~UFontTable();
    UFont* fonts[2];
};
