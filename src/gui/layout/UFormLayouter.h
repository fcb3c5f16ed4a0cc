#pragma once
#include "core/CmObject.h"
#include "gui/graphics/URect.h"

class CmIterator;
class CmLinkedList;
class UFrame;
class ULabel;
class USeparator;
class UStringList;
class UTextButton;
class UTextEdit;
class UView;

// Builds a simple form in code: walks a container's area row by row and
// places labels, buttons, text edits, separator lines, frames and string
// lists, adding each to the container. Items go where the current position
// and alignment put them (centred, left to right, right to left, or spread
// over the width); spacing and row height come from the container's scheme
// ("margin", "datafieldheight", "buttonheight"). Nothing checks that items
// stay inside the area. A short-lived builder: it keeps no reference to the
// container or the items. Main thread.
class UFormLayouter : public CmObject
{
    CM_CLASS(UFormLayouter, CmObject)

public:
    enum Alignment : int16
    {
        kCenter = 0,
        kLeft = 1,
        kRight = 2,
        kDistribute = 3,
    };

    // Unusable until it has a container.
    UFormLayouter() = default;
    // container must not be null.
    explicit UFormLayouter(UView* container);
    UFormLayouter(const UFormLayouter& other);

    // ---- position ----
    // As after construction: spacing, start and row height from the scheme,
    // left alignment, no saved row.
    void reset();
    void setRowHeight(int32 height) { rowHeight = height; }
    int32 getRowHeight() const { return rowHeight; }
    int32 getSpacing() const { return spacing; }
    int32 getX() const { return x; }
    int32 getY() const { return y; }
    const URect& getArea() const { return area; }
    // 0 to 3 (Alignment); other values change nothing.
    void setAlignment(int32 mode);
    int32 getAlignment() const { return alignment; }
    void newRow();
    void rowUp();
    void halfRowDown();
    void halfRowUp();
    void moveDown(int32 distance);
    void moveUp(int32 distance);
    // Saves the current row and moves to a row of the height (the row
    // height for -1) at the bottom: buttons placed before the content.
    void startBottom(int32 height = -1);
    void startTop();

    // ---- rectangles ----
    // The next item's rectangle in the current row; left and right
    // alignment move on past it.
    void nextRect(int32 width, URect& rect);
    // The rest of the current row (left or right alignment only).
    void restOfRow(URect& rect);
    // The space left for content: down to the bottom, or to the bottom
    // section after startBottom.
    void remainingArea(URect& rect);
    // A full-width item of the height; the row moves below it.
    void addArea(int32 height, URect& rect);
    // Lays the list's URect elements side by side in the current row.
    void placeRects(int32 width, CmLinkedList& rects);

    // ---- items (added to the container, lent back) ----
    ULabel* addLabel(int32 width, const char* text, uint32 sizeMode = 0);
    // As wide as the text in the scheme's label font.
    ULabel* addLabel(const char* text, uint32 sizeMode = 0);
    // The row height becomes the button height for later rows too.
    UTextButton* addButton(int32 width, const char* title, uint32 sizeMode = 0, int32 style = 0);
    UTextButton* addButton(const char* title, uint32 sizeMode = 0, int32 style = 0);
    // A text edit ends its row; without a width it spans the area.
    UTextEdit* addTextEdit(int32 width, int32 extra, const char* name, const char* text, uint32 sizeMode = 0);
    UTextEdit* addTextEdit(int32 extra, const char* name, const char* text, uint32 sizeMode = 0);
    // A line across the whole area, half a spacing high.
    USeparator* addSeparator();
    UFrame* addFrame(int32 width, int32 height, int32 frameStyle, const char* title);
    UFrame* addFrame(int32 height, int32 frameStyle, const char* title);
    UStringList* addStringList(int32 width, int32 height);
    UStringList* addStringList(int32 height);

    // Gives the views one width: the largest of minimumWidth and their
    // widths; with a parent, each view not yet in a tree is added to it (the
    // parent takes a reference of its own). Answers the largest right edge
    // after the change (0 for no views) and deletes the iterator.
    static int32 equalizeWidths(CmIterator* views, UView* parent, int32 minimumWidth);

private:
    void restartRow();
    int32 fullWidth() const { return area.getWidth() - 2 * spacing; }
    int32 schemeMetric(int32 id) const;
    // Adds the item to the container with the size mode; answers it.
    template <class View>
    View* place(View* view, uint32 sizeMode);

    URect area;
    int32 x = 0;
    int32 y = 0;
    int32 rowHeight = 0;
    int32 spacing = 0;
    int32 savedRow = -1;
    int16 alignment = kLeft;
    UView* container = nullptr;
};
