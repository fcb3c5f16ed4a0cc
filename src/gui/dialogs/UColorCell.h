#pragma once
#include "gui/controls/UControl.h"

class FControlNode;
class IController;
class UColor;
class UColorValue;

// A small control that shows the colour of its UColorValue as a filled
// rectangle (square or rounded), with an optional sunken bevel, a black
// outline and a selection ring. A click never changes the colour: it sends
// "ColorCell Selected" (the cell under "ColorCell", its top-left corner in
// screen coordinates under "where") to the value's owner, which lets the
// user choose a colour and writes it back; the cell redraws as the value's
// dependent. Skins place cells as "control" elements of class "colorcell".
// Main thread.
class UColorCell : public UControl
{
    CM_CLASS(UColorCell, UControl)

public:
    // Style bits, the skin's "style" words.
    static constexpr int32 kOffscreen = 0x01;     // "offscreen"
    static constexpr int32 kBorder = 0x02;        // "border": sunken bevel
    static constexpr int32 kOutline = 0x04;       // "outline"
    static constexpr int32 kSelection = 0x08;     // "selection"
    static constexpr int32 kClick = 0x10;         // "click" (not tested)
    static constexpr int32 kDoubleClick = 0x20;   // "dblclick"
    static constexpr int32 kClickThrough = 0x40;  // "clickthrough"

    // Bound to the value (one reference, a dependent).
    UColorCell(const URect& frame, UValue* value, int32 style, int32 radius);
    // Bound to a new UColorValue of its own holding the colour.
    UColorCell(const URect& frame, const UColor& color, int32 style, int32 radius);
    UColorCell(const UColorCell&) = delete;
    UColorCell& operator=(const UColorCell&) = delete;
    ~UColorCell() override;

    // The colour of the bound value, in one shared object that the next
    // call overwrites: copy it to keep it.
    const UColor& getColor() const;
    // Sets the bound value, which announces the change.
    void setColor(const UColor& color);
    bool isSelected() const { return selected; }
    // Redraws the visible part at once when the flag changes.
    void setSelected(bool state);
    int32 getRadius() const { return radius; }

    // "Wheel" is refused with -1: the wheel never edits a colour.
    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool isEditable() const override { return false; }

    // The background of cells with the "selection" style; Black until the
    // skin's "dialogback" colour is copied in at start-up.
    static UColor& getDialogBackColor();
    // Registers the "colorcell" control class and copies "dialogback" from
    // the view builder's description; runs at start-up.
    static bool registerColorCell();
    // The "colorcell" control class: a cell on the controller's colour
    // value of the element's name (or, with "schemelookup" in the style,
    // on the default scheme's skin colour of that name); null when there
    // is none.
    static UView* createColorCell(FControlNode* node, IController* controller);

private:
    void drawCell(UDrawPort& port);

    bool selected = false;
    int32 radius = 0;
};
