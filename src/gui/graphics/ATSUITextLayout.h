#pragma once
#include <memory>

#include "core/CmObject.h"
#include "gui/graphics/UFont.h"

namespace tw::platform {
class TextLayout;
}

// One cached text layout: a copy of the font it was made for and the text
// engine's layout of that font's face, size, style and colour (owned). The
// process-wide cache (UFont::createTextLayout) keeps at most kMaxCachedLayouts
// records keyed by size, style, name and colour; when full, the oldest record
// goes. A clone makes a layout of its own, so a clone and its original never
// release the same engine layout. Main thread only.
class ATSUITextLayout : public CmObject
{
    CM_CLASS(ATSUITextLayout, CmObject)

public:
    static constexpr int32 kMaxCachedLayouts = 128;

    // Makes the engine layout for the font; isValid() tells whether it could.
    explicit ATSUITextLayout(const UFont& font);
    ATSUITextLayout(const ATSUITextLayout& other);
    ~ATSUITextLayout() override;

    bool isValid() const { return layout != nullptr; }
    const UFont& getFont() const { return font; }
    tw::platform::TextLayout* getLayout() const { return layout.get(); }
    // Whether this record serves the font: same size, style bits, name
    // (framework comparison) and colour.
    bool matches(const UFont& other) const;

    // The cache: find or make the layout of a font (see UFont::createTextLayout).
    static tw::platform::TextLayout* findOrCreate(const UFont& font);
    static int32 getCacheCount();
    // Releases every cached record (at exit, and when the engine changes).
    static void destroyCache();

private:
    UFont font;
    std::unique_ptr<tw::platform::TextLayout> layout;
};
