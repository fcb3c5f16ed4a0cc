#pragma once
#include "gui/graphics/UColor.h"

class UBrush;
class UFont;
class UScheme;

// How the viewers of a tree draw it: nine colours (0 focus frame, 1 selection
// background, 2 expander box fill, 3 drop-target background, 4 folder symbol
// fill, 5 expander frame and lines, 6 spare, 7 grid lines, 8 text of
// highlighted labels), the default closed and open icons and an own
// background brush and font (owned; null means the scheme's "listback" and
// "list"). Held by value in a GTreeInformer. Main thread only.
class GTreeAppearance
{
public:
    static constexpr int32 kColorCount = 9;

    GTreeAppearance();
    ~GTreeAppearance();
    GTreeAppearance(const GTreeAppearance&) = delete;
    GTreeAppearance& operator=(const GTreeAppearance&) = delete;

    void reset();
    void setBackground(const UBrush& brush);
    void setBackgroundColor(int32 namedColor);
    void setFont(const UFont& newFont);
    void setIcons(int32 closed, int32 open);

    UColor& getColor(int32 index) { return colors[index >= 0 && index < kColorCount ? index : 0]; }
    int32 getClosedIcon() const { return closedIcon; }
    int32 getOpenIcon() const { return openIcon; }
    UBrush* getBackground();
    // One shared font, valid until the next call; highlighted sets colour 8.
    UFont* getLabelFont(bool highlighted = false);

private:
    UColor colors[kColorCount];
    int32 closedIcon = 0;
    int32 openIcon = 0;
    UBrush* background = nullptr;
    UFont* font = nullptr;
    UScheme* scheme = nullptr;
};
