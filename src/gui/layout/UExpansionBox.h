#pragma once
#include "gui/controls/USwitch.h"
#include "gui/graphics/UColor.h"

class FControlNode;
class IController;
class UDrawPort;

// The plus/minus toggle of a collapsible section: a 9 by 9 box centred in
// the view, with a minus sign while its value is above its minimum and a
// plus sign at it, unless its style fixes the sign. Opaque boxes are filled
// and outlined in their colours, transparent ones drawn as the scheme's
// bevel. Skins create it as the "control" class "ExpansionBox". Main thread.
class UExpansionBox : public USwitchBase
{
    CM_CLASS(UExpansionBox, USwitchBase)

public:
    static constexpr int32 kOpaque = 0x01;
    static constexpr int32 kTransparent = 0x04;
    static constexpr int32 kAlwaysMinus = 0x08;
    static constexpr int32 kAlwaysPlus = 0x10;

    // A null value gives the box a value of its own; without a fixed sign
    // the box toggles its value on each click.
    UExpansionBox(const URect& frame, UValue* value, int32 boxStyle, int32 switchStyle);
    UExpansionBox(const UExpansionBox&) = delete;
    UExpansionBox& operator=(const UExpansionBox&) = delete;
    ~UExpansionBox() override;

    // The "control" creator: the value of the element's name, "boxStyle"
    // ("transparent", "plus", "minus"), "backCol" and "penCol".
    static UView* create(FControlNode* element, IController* controller);
    static bool registerControlClass();

    void setBackColor(const UColor& color) { backColor = color; }
    void setPenColor(const UColor& color) { penColor = color; }
    int32 getBoxStyle() const { return boxStyle; }
    bool showsMinus();

    static void drawBox(UDrawPort& port, const URect& rect, bool minus, bool opaque, const UColor& backColor,
                        const UColor& penColor);

    bool draw(const URect& rect) override;
    bool redraw(const URect& rect) override;

private:
    int32 boxStyle = kOpaque;
    UColor backColor;
    UColor penColor;
};
