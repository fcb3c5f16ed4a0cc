/*
 * Supplies the colours, icons, background brush and font for drawing a tree. The setters keep
 * copies of the brush and font they are given; without them the getters ask the current scheme on
 * each call, whereas the colours are read from it only in reset.
 */
#include "editing/GTreeAppearance.h"

#include <memory>

#include "gui/graphics/UBrush.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"

GTreeAppearance::GTreeAppearance()
{
    // Relies on the null initialisers of the members, as reset releases whatever brush and font
    // are set.
    reset();
}

GTreeAppearance::~GTreeAppearance()
{
    if (background)
        background->release();
    if (font)
        font->release();
}

void GTreeAppearance::reset()
{
    if (background)
        background->release();
    if (font)
        font->release();
    background = nullptr;
    font = nullptr;
    scheme = UScheme::getScheme();
    const UColor select = scheme ? scheme->getColor(UScheme::kListSelect) : UColor(9);
    UColor focus = scheme ? scheme->getColor(UScheme::kFocus) : UColor(UColor::kRed);
    // A focus frame in the selection's colour could not be seen on a selected entry, so red is
    // used.
    if (focus == select)
        focus = UColor(UColor::kRed);
    colors[0] = focus;
    colors[1] = select;
    colors[2] = UColor(UColor::kWhite);
    colors[3] = UColor(9);
    colors[4] = UColor(24);
    colors[5] = UColor(7);
    colors[6] = UColor(UColor::kWhite);
    colors[7] = UColor(7);
    colors[8] = scheme ? scheme->getColor(UScheme::kListSelectText) : UColor(UColor::kWhite);
    closedIcon = 0;
    openIcon = 0;
}

void GTreeAppearance::setBackground(const UBrush& brush)
{
    if (background)
        background->release();
    background = new UBrush(brush);
}

void GTreeAppearance::setBackgroundColor(int32 namedColor)
{
    setBackground(UBrush(UColor(int(namedColor))));
}

void GTreeAppearance::setFont(const UFont& newFont)
{
    if (font)
        font->release();
    font = new UFont(newFont);
}

void GTreeAppearance::setIcons(int32 closed, int32 open)
{
    closedIcon = closed;
    openIcon = open;
}

// The brush belongs to this object or to the scheme, so the caller must not release it. Null if
// there is neither.
UBrush* GTreeAppearance::getBackground()
{
    if (background)
        return background;
    UScheme* current = UScheme::getScheme();
    return current ? &current->getBrush(UScheme::kListBack) : nullptr;
}

UFont* GTreeAppearance::getLabelFont(bool highlighted)
{
    // One font for every tree, made on first use and gone at exit.
    static std::unique_ptr<UFont, void (*)(UFont*)> shared(new UFont, [](UFont* f) { f->release(); });
    UScheme* current = UScheme::getScheme();
    // Copied afresh on each call, which also replaces the text colour that an earlier highlighted
    // call left in the shared font.
    if (font)
        *shared = *font;
    else if (current)
        *shared = current->getFont(UScheme::kListFont);
    if (highlighted)
        shared->setColor(colors[8]);
    return shared.get();
}
