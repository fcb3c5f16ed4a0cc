#pragma once
#include "core/FString.h"
#include "editing/IDragFeedback.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class UDataPackage;

// A ready-made drag feedback that shows a short label next to the mouse
// while a drag is over a view: one framed, filled box per line of text,
// stacked so that the block ends just above and right of the mouse and
// never leaves the view's top and left edges. Derive from it and set the
// text in updateText, which runs for each mouse position; the class never
// sets one itself. The looks are the framework's built-in scheme's small
// label font and list selection colours. Main thread only.
class UStandardDragFeedback : public IDragFeedback
{
public:
    UStandardDragFeedback();
    UStandardDragFeedback(const UStandardDragFeedback&) = delete;
    UStandardDragFeedback& operator=(const UStandardDragFeedback&) = delete;
    ~UStandardDragFeedback() override = default;

    void show(UDragPack* package, UView* view) override;
    void hide(UDragPack* package, UView* view) override;
    void move(UDragPack* package, UView* view, const UPoint& global) override;

    // Decides the label for the mouse position (view coordinates); nothing
    // here.
    virtual void updateText(UDataPackage* package, UView* view, const UPoint& point);
    // Draws the label for the mouse position and keeps the area it covers.
    void drawText(const UPoint& position, UView* view);

    void setText(const char* label) { text = label ? label : ""; }
    const FString& getText() const { return text; }
    const URect& getArea() const { return area; }
    const UPoint& getOffset() const { return offset; }

private:
    FString text;
    UFont font;
    UBrush brush;
    UPen pen;
    UPoint offset{2, -2};
    URect area{0, 0, 0, 0};
};
