#pragma once
#include "gui/controls/UPopupSelector.h"
#include "gui/graphics/UColor.h"
#include "gui/views/UView.h"

class IWindowShape;
class UColorSet;

// The content of a colour-set pop-up: a row of cells, the first showing a
// default colour and cell i the set's entry i - 1, with an optional text
// box below that names the highlighted cell ("Default Color", the entry's
// name, or "No Change"). As the pop-up selector it answers hit tests by
// cell (column output), highlights and reports the highlighted cell.
// runPopup shows one and answers the chosen set index (-1 for the default
// colour). The set is lent: whoever opens the view keeps it alive. Main
// thread.
class UColorSetView : public UView, public UPopupSelector
{
public:
    UColorSetView(int32 cellWidth, int32 cellHeight, UColorSet* set, const UColor& defaultColor, bool withText);
    UColorSetView(const UColorSetView&) = delete;
    UColorSetView& operator=(const UColorSetView&) = delete;
    ~UColorSetView() override;

    const char* getClassName() const override { return "UColorSetView"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // The set's count + 1.
    int32 getCellCount() const;
    int32 getHighlighted() const { return highlighted; }
    // Redraws at once when visible.
    void setHighlighted(int32 cell);
    const URect& getCellRow() const { return cellRow; }
    const URect& getTextBox() const { return textBox; }
    // The cell whose column holds x: the whole view width is divided by the
    // cell count, which is wider than the drawn row when the text box is.
    int32 cellAt(int32 x) const;

    bool draw(const URect& updateRect) override;

    bool hitTest(const UPoint& where, int32* row, int32* column) override;
    void select(int32 row, int32 column, bool on) override;
    bool getSelection(int32* row, int32* column) override;
    IWindowShape* getWindowShape() override;

    // Shows the view at the anchor with cell highlighted; on a pick cell
    // becomes the chosen set index (cell - 1) and the answer is true; else
    // cell stays and the answer is false.
    static bool runPopup(UColorSet* set, int32& cell, const UPoint& anchor, const UColor& defaultColor,
                         int32 cellWidth, int32 cellHeight);

    // The pop-up window style of runPopup.
    static constexpr int32 kPopupStyle = 0x10000000;

    // The text under the row: the highlighted cell's name.
    const char* getHighlightedText() const;

private:

    UColorSet* set = nullptr;
    UColor defaultColor;
    int32 highlighted = -1;
    URect cellRow;
    URect textBox;
    IWindowShape* windowShape = nullptr;
};
